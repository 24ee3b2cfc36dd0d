"""HttpClient, HttpRequest and HttpResponse as scripts use them, against
tests/http/http_server.py on 127.0.0.1 (its ports come in the environment)."""
import gc
import os
import re
import sys
import thread
import time
import unittest

import stage2d_test
from stage2d import HttpClient, HttpRequest, HttpResponse, SGObject

GET, POST, PUT, DELETE = 0, 1, 2, 3
MAIN_THREAD = thread.get_ident()
NUL_BODY = 'a\x00b\x00\x00c\x00'
FRAME = [0]


def url(path, port='STAGE2D_TEST_HTTP_PORT', scheme='http'):
    return '%s://127.0.0.1:%s%s' % (scheme, os.environ[port], path)


def frames_until(done, limit=20.0):
    """Frames, as the game runs them, until done() (False after `limit` seconds)."""
    end = time.time() + limit
    while not done():
        if time.time() > end:
            return False
        FRAME[0] += 1
        stage2d_test.step()
        time.sleep(0.001)
    return True


def request(path_or_url, tag='', kind=GET, body=None, headers=None, callback=None, cls=HttpRequest):
    r = cls()
    r.Url = path_or_url if '://' in path_or_url else url(path_or_url)
    r.RequestType = kind
    r.Tag = tag
    if body is not None:
        r.RequestData = body
    if headers is not None:
        r.Headers = headers
    if callback is not None:
        r.ResponseCallback = callback
    return r


class Collector(object):
    """A callable that keeps what each response said, read during the call."""

    def __init__(self):
        self.got = []

    def __call__(self, client, response):
        self.got.append(dict(
            client=type(client), tag=response.HttpRequest.Tag, succeed=response.Succeed,
            code=response.ResponseCode, data=response.ResponseData, header=response.ResponseHeader,
            error=response.ErrorBuffer, thread=thread.get_ident(), frame=FRAME[0]))

    def by_tag(self, tag):
        return [g for g in self.got if g['tag'] == tag][0]

    def wait(self, count):
        return frames_until(lambda: len(self.got) >= count)


def python_objects():
    """Objects the collector tracks. A collection stops tracking a tuple of
    untracked items, which makes its holder untrackable by the next one: a few
    passes settle nested constants."""
    for _ in xrange(4):
        gc.collect()
    return len(gc.get_objects())


def send(*requests):
    client = HttpClient()
    for r in requests:
        client.send(r)


class TypesTest(unittest.TestCase):
    def test_types_and_their_construction_lines(self):
        for cls, doc in ((HttpClient, 'Python SGHttpClient'), (HttpRequest, 'Python SGHttpRequest'),
                         (HttpResponse, 'Python SGHttpResponse')):
            self.assertEqual(cls.__doc__, doc)
            self.assertEqual(cls.__bases__, (SGObject,))
        stage2d_test.clear_log()
        client, req = HttpClient(), HttpRequest()
        texts = [text for (tag, text) in stage2d_test.log_lines()]
        for name, obj in (('CPyHttpClient', client), ('CPyHttpRequest', req)):
            self.assertIn(name + '::__new__ begin', texts)
            ends = [t for t in texts if t.startswith(name + '::__new__ end ')]
            self.assertEqual(len(ends), 1)
            self.assertEqual(int(ends[0].split()[-1], 16), id(obj))

    def test_a_script_made_response_holds_nothing(self):
        response = HttpResponse()
        for name in ('HttpRequest', 'Succeed', 'ResponseCode', 'ResponseData', 'ResponseHeader', 'ErrorBuffer'):
            self.assertIsNone(getattr(response, name), name)

    def test_time_outs_are_the_process_wide_clients(self):
        a, b = HttpClient(), HttpClient()
        keep = (a.TimeoutForConnect, a.TimeoutForRead)
        try:
            a.TimeoutForConnect, a.TimeoutForRead = 7, 9
            self.assertEqual((b.TimeoutForConnect, b.TimeoutForRead), (7, 9))
            b.TimeoutForRead = 'not a number'  # ignored, as for every property
            self.assertEqual(a.TimeoutForRead, 9)
        finally:
            a.TimeoutForConnect, a.TimeoutForRead = keep


class RequestTest(unittest.TestCase):
    def test_plain_properties_read_back(self):
        r = HttpRequest()
        r.Url, r.RequestType, r.Tag = 'http://example.invalid/x', PUT, 'mine'
        self.assertEqual((r.Url, r.RequestType, r.Tag), ('http://example.invalid/x', PUT, 'mine'))
        with self.assertRaises(AttributeError):
            r.ResponseCallback  # write-only

    def test_headers_writes(self):
        r = HttpRequest()
        self.assertEqual(r.Headers, ())
        cases = [
            (('X-A: 1', 'X-B: 2'), ('X-A: 1', 'X-B: 2')),
            (['X-C: 3'], ('X-C: 3',)),
            ('abc', ('a', 'b', 'c')),  # a str is a sequence of one-character strs
        ]
        for value, expected in cases:
            r.Headers = value
            self.assertEqual(r.Headers, expected)
        for value, message in (([1], 'Invalid string'), (('X-D: 4', None), 'Invalid string'),
                               (5, 'A tuple of strings is expected'), ({}, 'A tuple of strings is expected')):
            with self.assertRaises(ValueError) as caught:
                r.Headers = value
            self.assertEqual(str(caught.exception), message)
            self.assertEqual(r.Headers, ('a', 'b', 'c'), 'the list is unchanged')

    def test_request_data_keeps_every_byte(self):
        r = HttpRequest()
        self.assertIsNone(r.RequestData)
        r.RequestData = 'a\x00b'
        self.assertEqual(r.RequestData, 'a\x00b')
        r.RequestData = 5  # not bytes: ignored
        self.assertEqual(r.RequestData, 'a\x00b')
        r.RequestData = bytearray('xy')
        self.assertEqual(r.RequestData, 'xy')
        for empty in ('', None):
            r.RequestData = 'z'
            r.RequestData = empty
            self.assertIsNone(r.RequestData)

    def test_send_of_anything_but_a_request(self):
        client = HttpClient()
        for value in (42, None, 'http://x/', HttpResponse(), client, HttpRequest.__new__(HttpRequest)):
            with self.assertRaises(ValueError) as caught:
                client.send(value)
            self.assertEqual(str(caught.exception), 'Not a valid HttpRequest')


class ExchangeTest(unittest.TestCase):
    def setUp(self):
        self.collector = Collector()
        HttpClient().TimeoutForRead = 60
        HttpClient().TimeoutForConnect = 30

    def test_get_and_post_echo_body_and_headers_byte_for_byte(self):
        headers = ('X-Game: one', 'X-Spaces:  two  ', 'Content-Type: application/octet-stream')
        body = 'body\x00with\xffbytes\r\n'
        start = FRAME[0]
        send(request('/echo', 'get', GET, headers=headers, callback=self.collector),
             request('/echo', 'post', POST, body, headers, self.collector))
        self.assertEqual(self.collector.got, [], 'never called from send()')
        self.assertTrue(self.collector.wait(2))
        for tag, method, sent in (('get', 'GET', ''), ('post', 'POST', body)):
            got = self.collector.by_tag(tag)
            self.assertEqual((got['succeed'], got['code'], got['error']), (True, 200, ''))
            self.assertIs(got['client'], HttpClient)
            self.assertEqual(got['thread'], MAIN_THREAD)
            self.assertGreater(got['frame'], start)
            self.assertTrue(got['data'].startswith(method + ' /echo HTTP/1.1\r\n'), got['data'])
            self.assertIn('\r\n' + '\r\n'.join(headers) + '\r\n', got['data'])
            self.assertTrue(got['data'].endswith('\r\n\r\n' + sent), repr(got['data']))
            self.assertTrue(got['header'].startswith('HTTP/1.1 200 OK\r\n'))
            self.assertIn('\r\nX-Echo: yes\r\n', got['header'])

    def test_bodies_come_whole(self):
        send(request('/bytes/1048576', 'big', callback=self.collector),
             request('/nul', 'nul', callback=self.collector),
             request('/empty', 'empty', callback=self.collector))
        self.assertTrue(self.collector.wait(3))
        big = self.collector.by_tag('big')['data']
        self.assertEqual(len(big), 1048576)
        self.assertEqual(big, ''.join(chr(i % 251) for i in xrange(1048576)))
        self.assertEqual(self.collector.by_tag('nul')['data'], NUL_BODY)
        self.assertEqual(self.collector.by_tag('empty')['data'], '')

    def test_failures_are_responses(self):
        cases = [
            ('404', url('/status/404'), 404, '404'),
            ('refused', url('/', 'STAGE2D_TEST_REFUSED_PORT'), 0, 'onnect'),
            ('unknown host', 'http://no-such-host.invalid/', 0, 'esolv'),  # or 'Resolving timed out'
            ('untrusted', url('/nul', 'STAGE2D_TEST_HTTPS_PORT', 'https'), 0, 'certificate'),
        ]
        HttpClient().TimeoutForConnect = 5  # a name server that never answers ends in time
        send(*[request(u, tag, callback=self.collector) for (tag, u, _, _) in cases])
        self.assertTrue(self.collector.wait(len(cases)))
        for tag, _, code, error in cases:
            got = self.collector.by_tag(tag)
            self.assertEqual((got['succeed'], got['code']), (False, code), tag)
            self.assertIn(error, got['error'], tag)
        self.assertEqual(self.collector.by_tag('404')['data'], 'status 404')

    def test_a_silent_server_ends_with_the_read_time_out(self):
        HttpClient().TimeoutForRead = 1
        send(request('/hang', 'hang', callback=self.collector))
        self.assertTrue(self.collector.wait(1))
        got = self.collector.got[0]
        self.assertEqual((got['succeed'], got['code']), (False, 0))
        self.assertNotEqual(got['error'], '')

    def test_tls_peer_accepted_with_the_ca_setting(self):
        os.environ['STAGE2D_HTTP_CA_BUNDLE'] = os.environ['STAGE2D_TEST_CA_FILE']
        try:
            send(request(url('/nul', 'STAGE2D_TEST_HTTPS_PORT', 'https'), 'tls', callback=self.collector))
        finally:
            del os.environ['STAGE2D_HTTP_CA_BUNDLE']
        self.assertTrue(self.collector.wait(1))
        got = self.collector.got[0]
        self.assertEqual((got['succeed'], got['code'], got['data']), (True, 200, NUL_BODY), got['error'])

    def test_a_raising_callable_is_reported_and_the_next_response_still_comes(self):
        def raising(client, response):
            raise RuntimeError('callback failed on purpose')
        stage2d_test.clear_log()
        send(request('/empty', 'raises', callback=raising))
        self.assertTrue(frames_until(lambda: any('callback failed on purpose' in text
                                                 for (tag, text) in stage2d_test.log_lines())))
        send(request('/empty', 'next', callback=self.collector))
        self.assertTrue(self.collector.wait(1))
        self.assertEqual(self.collector.got[0]['tag'], 'next')

    def test_a_response_kept_past_the_call_holds_nothing_unless_retained(self):
        kept = []
        def keep(client, response):
            kept.append(response)
            if response.HttpRequest.Tag == 'retained':
                response.retain()
        send(request('/empty', 'kept', callback=keep), request('/empty', 'retained', callback=keep))
        self.assertTrue(frames_until(lambda: len(kept) == 2))
        stage2d_test.step()
        states = dict((r.HttpRequest and r.HttpRequest.Tag or 'gone', r.Succeed) for r in kept)
        self.assertEqual(states, {'gone': None, 'retained': True})
        [r for r in kept if r.Succeed][0].release()


class CountsTest(unittest.TestCase):
    def test_objects_back_where_they_were_after_1000_requests(self):
        class Request(HttpRequest):
            pass
        done = [0]
        def count(client, response):
            done[0] += response.Succeed and 1 or 0

        def round_of(n):
            for i in xrange(n):
                send(request('/empty', str(i), callback=count, cls=Request))
            target = done[0] + n
            self.assertTrue(frames_until(lambda: done[0] >= target))

        stage2d_test.step(120)  # past the start-up's logo scene, whose end frees objects of its own
        for _ in xrange(2):
            round_of(10)  # warm: the client, its worker, the connection cache, the callback's paths
        stage2d_test.step(2)
        before = (stage2d_test.engine_objects(), python_objects(), sys.getrefcount(count), sys.getrefcount(Request))
        for _ in xrange(10):
            round_of(100)
        stage2d_test.step(2)
        after = (stage2d_test.engine_objects(), python_objects(), sys.getrefcount(count), sys.getrefcount(Request))
        self.assertEqual(done[0], 1020)
        self.assertEqual(after, before)


if __name__ == '__main__':
    unittest.main()
