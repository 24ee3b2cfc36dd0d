#!/usr/bin/env python3
"""The HTTP client tests' server: plain HTTP and HTTPS on free loopback ports.

Each answer closes its connection. Paths:
  /echo          200; the body is the raw request, head and body, byte for byte
  /status/N      status N, body "status N"
  /bytes/N       200; N bytes, byte i being i % 251
  /nul           200; a body with NUL bytes
  /empty         200; no body
  /hang          reads the request and never answers
  /slow/MS       200 after MS milliseconds; body "slow"
  /moved         302 to /echo

  http_server.py run CMD...   runs CMD with the servers up; their ports and the
                              certificate in STAGE2D_TEST_HTTP_PORT,
                              STAGE2D_TEST_HTTPS_PORT, STAGE2D_TEST_REFUSED_PORT
                              (nothing listens there), STAGE2D_TEST_CA_FILE
  http_server.py serve FILE   writes "HTTP HTTPS REFUSED CAFILE" on one line to
                              FILE and serves until stdin closes
"""
import os
import socket
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time

STOP = threading.Event()
NUL_BODY = b"a\x00b\x00\x00c\x00"


def read_request(sock):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        chunk = sock.recv(65536)
        if not chunk:
            break
        body += chunk
    return head, body


def answer(sock, status, body, extra=b""):
    reason = {200: b"OK", 404: b"Not Found"}.get(status, b"Status")
    head = b"HTTP/1.1 %d %s\r\nContent-Length: %d\r\nConnection: close\r\n%s\r\n" % (
        status, reason, len(body), extra)
    sock.sendall(head + body)


class Handler(socketserver.BaseRequestHandler):
    def setup(self):
        context = getattr(self.server, "tls", None)
        if context is not None:
            self.request = context.wrap_socket(self.request, server_side=True)

    def handle(self):
        request = read_request(self.request)
        if request is None:
            return
        head, body = request
        path = head.split(b"\r\n", 1)[0].split(b" ")[1].decode("latin-1")
        if path == "/echo":
            answer(self.request, 200, head + b"\r\n\r\n" + body, b"X-Echo: yes\r\n")
        elif path.startswith("/status/"):
            code = int(path[8:])
            answer(self.request, code, b"status %d" % code)
        elif path.startswith("/bytes/"):
            n = int(path[7:])
            answer(self.request, 200, bytes(i % 251 for i in range(n)))
        elif path == "/nul":
            answer(self.request, 200, NUL_BODY)
        elif path == "/empty":
            answer(self.request, 200, b"")
        elif path == "/hang":
            STOP.wait(60)
        elif path == "/moved":
            answer(self.request, 302, b"", b"Location: /echo\r\n")
        elif path.startswith("/slow/"):
            STOP.wait(int(path[6:]) / 1000.0)
            answer(self.request, 200, b"slow")
        else:
            answer(self.request, 404, b"no such path")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 256

    def handle_error(self, request, client_address):
        pass  # clients that give up (time-outs, refused certificates) are part of the tests


def make_certificate(folder):
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def start(folder):
    """The two servers running on threads, and a bound port nothing listens on."""
    cert, key = make_certificate(folder)
    plain = Server(("127.0.0.1", 0), Handler)
    secure = Server(("127.0.0.1", 0), Handler)
    secure.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    secure.tls.load_cert_chain(cert, key)
    refused = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    refused.bind(("127.0.0.1", 0))  # bound, never listening: connections are refused
    for server in (plain, secure):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    return plain, secure, refused, cert


PRELOAD_KEPT = "STAGE2D_TEST_KEPT_LD_PRELOAD"


def without_preload(argv):
    """A library preloaded for the test program (a sanitizer's runtime) is not
    this server's: it starts again without it and hands it to the program."""
    if os.environ.get("LD_PRELOAD"):
        env = dict(os.environ)
        env[PRELOAD_KEPT] = env.pop("LD_PRELOAD")
        os.execve(sys.executable, [sys.executable] + argv, env)


def main(argv):
    without_preload(argv)
    if len(argv) < 3 or argv[1] not in ("run", "serve"):
        sys.stderr.write(__doc__)
        return 2
    with tempfile.TemporaryDirectory(prefix="stage2d-http-") as folder:
        plain, secure, refused, cert = start(folder)
        ports = (plain.server_address[1], secure.server_address[1], refused.getsockname()[1])
        try:
            if argv[1] == "serve":
                with open(argv[2] + ".part", "w") as out:
                    out.write("%d %d %d %s\n" % (ports + (cert,)))
                os.rename(argv[2] + ".part", argv[2])  # whole when it appears
                sys.stdin.read()
                return 0
            env = dict(os.environ, STAGE2D_TEST_HTTP_PORT=str(ports[0]), STAGE2D_TEST_HTTPS_PORT=str(ports[1]),
                       STAGE2D_TEST_REFUSED_PORT=str(ports[2]), STAGE2D_TEST_CA_FILE=cert)
            env.pop("STAGE2D_HTTP_CA_BUNDLE", None)  # the tests choose the CA themselves
            if PRELOAD_KEPT in env:
                env["LD_PRELOAD"] = env.pop(PRELOAD_KEPT)
            return subprocess.call(argv[2:], env=env)
        finally:
            STOP.set()
            plain.shutdown()
            secure.shutdown()
            refused.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
