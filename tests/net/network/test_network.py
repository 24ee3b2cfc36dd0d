# SGNetwork as scripts use it: a real server on 127.0.0.1, frames driven
# through the engine's loop, packets decoded and handed to on_packet_in.
import os
import struct
import sys
import time
import unittest

import _socket
import _sock_test

SGNetwork = _sock_test.network_type()
WAIT = 3.0  # longest wait for anything on loopback, seconds


def frame(payload):
    length = len(payload) + 16
    return struct.pack('<HHIII', 0, 4, len(payload), length, 0x04000000 | (length & 0xffffff)) + payload


def until(done, step=lambda: _sock_test.frames(1)):
    end = time.time() + WAIT
    while not done():
        if time.time() > end:
            return False
        step()
        time.sleep(0.001)
    return True


class Server(object):
    """One client at a time; every wait bounded."""

    def __init__(self):
        self.listener = _socket.socket(_socket.AF_INET, _socket.SOCK_STREAM)
        self.listener.bind(('127.0.0.1', 0))
        self.listener.listen(4)
        self.listener.settimeout(0)
        self.port = self.listener.getsockname()[1]
        self.client = None

    def accept(self):
        def ready():
            try:
                self.client = self.listener.accept()[0]
                return True
            except _socket.error:
                return False
        ok = until(ready)
        if ok:
            self.client.settimeout(0)
        return ok

    def pending(self):
        try:
            self.listener.accept()[0].close()
            return True
        except _socket.error:
            return False

    def read(self, n):
        got = ['']
        def enough():
            try:
                chunk = self.client.recv(65536)
                if chunk == '':
                    return True
                got[0] += chunk
            except _socket.error:
                pass
            return len(got[0]) >= n
        until(enough)
        return got[0]

    def peer_closed(self):
        """True once the client has closed; self.unread is what came before the end."""
        self.unread = ''
        def closed():
            try:
                chunk = self.client.recv(65536)
                self.unread += chunk
                return chunk == ''
            except _socket.error:
                return False
        return until(closed, step=lambda: None)

    def close(self):
        if self.client:
            self.client.close()
        self.listener.close()


class Recorder(SGNetwork):
    def on_packet_in(self, packet):
        self.packets.append(packet)


def recorder():
    net = Recorder()
    net.packets = []
    return net


EMPTY_DICT = '\x07\x00\x00\x00\x00'
A_IS_1 = '\x07\x01\x00\x00\x00\x03\x02\x00\x00\x00\x01\x04\x00\x00\x00a\x00\x01\x00\x00\x00'


class NetworkTest(unittest.TestCase):
    def setUp(self):
        self.server = Server()
        self.net = recorder()
        self.assertTrue(_sock_test.add_to_scene(self.net))
        _sock_test.log_lines()

    def tearDown(self):
        _sock_test.remove(self.net)
        _sock_test.frames(1)
        self.server.close()

    def connect(self, net=None):
        net = net or self.net
        net.set_remote('127.0.0.1', self.server.port)
        net.send({'hello': 1})
        self.assertTrue(self.server.accept())
        self.assertTrue(until(net.alive))
        self.assertEqual(self.server.read(41), frame('\x07\x01\x00\x00\x00\x03\x06\x00\x00\x00\x01\x04\x00\x00\x00'
                                                     'hello\x00\x01\x00\x00\x00'))

    def test_send_without_remote_sends_and_logs_nothing(self):
        self.assertEqual(self.net.send({'cmd': 1}), None)
        _sock_test.frames(3)
        self.assertEqual(_sock_test.log_lines(), [])
        self.assertFalse(self.server.pending())

    def test_what_send_puts_on_the_wire(self):
        self.net.set_remote('127.0.0.1', self.server.port)
        self.assertEqual(_sock_test.log_lines(), ['set remote target: 127.0.0.1:%d!' % self.server.port])
        self.net.send(42)  # neither dict nor sequence: dropped, and no connection for it
        self.assertEqual(_sock_test.log_lines(), [])
        self.net.send({'a': 1})
        self.net.send([1, 2])
        self.assertIn('reconnect request create suscess!', _sock_test.log_lines())
        self.assertTrue(self.server.accept())
        got = self.server.read(37 + 16)
        self.assertEqual(got[:37], frame(A_IS_1))
        self.assertEqual(got[37 + 16], '\x08', 'a list is sent as a list')
        self.assertEqual(struct.unpack('<I', got[37 + 8:37 + 12])[0], len(got) - 37)

    def test_server_packets_reach_the_subclass_one_per_frame(self):
        self.connect()
        self.server.client.send(frame(A_IS_1) + frame('\x07\x01\x00\x00\x00\x03\x02\x00\x00\x00\x01\x04\x00\x00\x00b'
                                                      '\x00\x02\x00\x00\x00'))
        self.assertTrue(until(lambda: self.net.packets))
        self.assertEqual(self.net.packets, [{'a': 1}])
        _sock_test.frames(1)
        self.assertEqual(self.net.packets, [{'a': 1}, {'b': 2}])
        kept = self.net.packets[0]
        _sock_test.frames(3)
        self.assertEqual(kept, {'a': 1}, 'the script may keep what it was given')

    def test_packets_that_decode_to_nothing_go_to_the_dump_file(self):
        where = '/tmp/sock_pytest_%d' % os.getpid()
        os.mkdir(where)
        previous = os.getcwd()
        os.chdir(where)
        try:
            self.connect()
            listing = '\x08\x01\x00\x00\x00\x01\x04\x00\x00\x00\x05\x00\x00\x00'
            self.server.client.send(frame(EMPTY_DICT) + frame(listing) + frame(A_IS_1))
            self.assertTrue(until(lambda: self.net.packets))
            self.assertEqual(self.net.packets, [{'a': 1}], 'only the dict with entries is delivered')
            with open('d:\\nullpacket.data', 'rb') as dump:
                self.assertEqual(dump.read(), listing, 'the last undelivered payload, whole')
        finally:
            if os.path.exists(os.path.join(where, 'd:\\nullpacket.data')):
                os.remove(os.path.join(where, 'd:\\nullpacket.data'))
            os.chdir(previous)
            os.rmdir(where)

    def test_an_exception_in_on_packet_in_is_printed_and_polling_goes_on(self):
        class Faulty(SGNetwork):
            def on_packet_in(self, packet):
                self.packets.append(packet)
                if len(self.packets) == 1:
                    raise RuntimeError('bad packet')
        net = Faulty()
        net.packets = []
        _sock_test.add_to_scene(net)
        try:
            self.connect(net)
            self.server.client.send(frame(A_IS_1) + frame(A_IS_1))
            self.assertTrue(until(lambda: len(net.packets) == 2))
            self.assertTrue([l for l in _sock_test.log_lines() if 'bad packet' in l])
            self.assertEqual(sys.exc_info()[0], None)
        finally:
            _sock_test.remove(net)

    def test_new_remote_while_connected_closes_at_once(self):
        self.connect()
        other = Server()
        try:
            self.net.set_remote('localhost', other.port)
            self.assertFalse(self.net.alive())
            self.assertTrue(self.server.peer_closed())
            _sock_test.frames(2)
            self.assertFalse(self.net.alive())
            self.net.send({'a': 1})
            self.assertTrue(other.accept())
            self.assertTrue(until(self.net.alive))
            self.assertEqual(other.read(37), frame(A_IS_1))
        finally:
            other.close()

    def test_close_drops_unsent_packets(self):
        self.connect()
        for i in range(3):
            self.net.send({'n': i})
        self.net.close()
        self.assertFalse(self.net.alive())
        _sock_test.frames(2)
        self.assertTrue(self.server.peer_closed())
        self.assertEqual(self.server.unread, '')

    def test_a_forgotten_network_in_the_scene_keeps_working(self):
        received = []

        class Forgotten(SGNetwork):
            def on_packet_in(self, packet):
                received.append(packet)
        net = Forgotten()
        _sock_test.add_to_scene(net)
        net.set_remote('127.0.0.1', self.server.port)
        net.send({'a': 1})
        del net
        self.assertTrue(self.server.accept())
        self.assertEqual(self.server.read(37), frame(A_IS_1))
        self.server.client.send(frame(A_IS_1))
        self.assertTrue(until(lambda: received))
        self.assertEqual(received, [{'a': 1}])

    def test_a_destroyed_network_leaves_its_object_inert(self):
        self.connect()
        _sock_test.remove(self.net)
        _sock_test.frames(1)  # nothing holds the engine object any more
        self.assertTrue(self.server.peer_closed(), 'destroying it closes its connection')
        self.assertEqual(self.net.alive(), False)
        self.assertEqual(self.net.send({'a': 1}), None)
        self.assertEqual(self.net.set_remote('127.0.0.1', self.server.port), None)
        self.assertFalse(self.server.pending())

    def test_arguments_that_do_not_parse_change_nothing(self):
        for call in (lambda: self.net.set_remote('127.0.0.1'), lambda: self.net.set_remote(1, 2),
                     lambda: self.net.send()):
            self.assertEqual(call(), None)
        self.assertEqual(sys.exc_info()[0], None)
        self.assertEqual(self.net.on_packet_in({'x': 1}), None)
        self.assertEqual(SGNetwork().on_packet_in(), None)


if __name__ == '__main__':
    unittest.main()
