"""The game leaves while requests are still in flight: the client's worker stops
before the interpreter ends, and no callback runs after it (the program's clean
exit code is what this test shows; its one case only leaves the requests behind)."""
import os
import unittest

import stage2d_test
from stage2d import HttpClient, HttpRequest


class LeavingTest(unittest.TestCase):
    def test_requests_left_in_flight(self):
        calls = []
        client = HttpClient()
        client.TimeoutForRead = 0
        for scheme, port in (('http', 'STAGE2D_TEST_HTTP_PORT'), ('https', 'STAGE2D_TEST_HTTPS_PORT')):
            for _ in xrange(3):
                r = HttpRequest()
                r.Url = '%s://127.0.0.1:%s/hang' % (scheme, os.environ[port])
                r.ResponseCallback = lambda client, response: calls.append(response.ErrorBuffer)
                client.send(r)
        stage2d_test.step(5)
        self.assertEqual(calls, [])


if __name__ == '__main__':
    unittest.main()
