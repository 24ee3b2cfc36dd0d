#!/usr/bin/env python3
"""The demo's local servers, on loopback ports the system picks:

- the game server: packet frames carrying the binary value format. A
  {'cmd': 'submit', 'player': name, 'score': n} is answered with
  {'cmd': 'leaders', 'rows': [{'player', 'score'}, ...], 'rank': n};
- the news server: HTTP, GET /news gives one line of text.

  servers.py WRITABLE_DIR     serve until interrupted, with the settings file
                              (demo_settings.json) the game reads written there

Every exchange is printed as one line ("game server: ...", "news server: ...").
"""
import http.server
import json
import os
import socket
import socketserver
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import values  # noqa: E402

SETTINGS_FILE = "demo_settings.json"
NEWS = "Double points weekend: every gem counts twice in level 3!"
SEEDED = [("ada", 90), ("edsger", 80), ("grace", 60), ("barbara", 50), ("donald", 40), ("ken", 25), ("linus", 20),
          ("margaret", 15), ("alan", 10)]
SHOWN = 10  # rows a leaderboard reply carries
MAX_NAME = 32
READ_TIMEOUT = 5.0


class Exchange:
    """The lines of every exchange, in order, shared by both servers."""

    def __init__(self, echo=True):
        self.lines, self.lock, self.echo = [], threading.Lock(), echo

    def add(self, line):
        with self.lock:
            self.lines.append(line)
        if self.echo:
            print(line, flush=True)


class Leaderboard:
    def __init__(self):
        self.rows, self.lock = list(SEEDED), threading.Lock()

    def submit(self, player, score):
        with self.lock:
            self.rows.append((player, score))
            self.rows.sort(key=lambda r: -r[1])
            rank = self.rows.index((player, score)) + 1
            return [{"player": p, "score": s} for p, s in self.rows[:SHOWN]], rank


class GameHandler(socketserver.BaseRequestHandler):
    def handle(self):
        server = self.server
        self.request.settimeout(READ_TIMEOUT)
        reader = values.FrameReader()
        try:
            while True:
                data = self.request.recv(4096)
                if not data:
                    return
                for payload in reader.feed(data):
                    reply = self.answer(values.decode(payload))
                    if reply is not None:
                        self.request.sendall(values.frame(values.encode(reply)))
        except (OSError, values.FrameReader.BrokenStream) as e:
            server.exchange.add("game server: connection ended: %s" % e)

    def answer(self, packet):
        server = self.server
        if not isinstance(packet, dict) or packet.get("cmd") != "submit":
            server.exchange.add("game server: ignored %r" % (packet,))
            return None
        player, score = packet.get("player"), packet.get("score")
        if not isinstance(player, str) or not isinstance(score, int) or isinstance(score, bool) or score < 0:
            server.exchange.add("game server: refused a submit that is not well formed")
            return {"cmd": "error", "reason": "bad submit"}
        player = player[:MAX_NAME]
        rows, rank = server.board.submit(player, score)
        server.exchange.add("game server: submit %s %d -> rank %d of %d" % (player, score, rank, len(server.board.rows)))
        return {"cmd": "leaders", "rows": rows, "rank": rank}


class GameServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, exchange):
        super().__init__(("127.0.0.1", 0), GameHandler)
        self.exchange, self.board = exchange, Leaderboard()


class NewsHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path != "/news":
            self.send_error(404)
            self.server.exchange.add("news server: GET %s -> 404" % self.path)
            return
        body = (NEWS + "\n").encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.server.exchange.add("news server: GET /news -> 200")

    def log_message(self, *args):
        pass


class NewsServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, exchange):
        super().__init__(("127.0.0.1", 0), NewsHandler)
        self.exchange = exchange


class Servers:
    """Both servers on threads of their own; stop() ends them."""

    def __init__(self, echo=True):
        self.exchange = Exchange(echo)
        self.game, self.news = GameServer(self.exchange), NewsServer(self.exchange)
        self.threads = [threading.Thread(target=s.serve_forever, daemon=True) for s in (self.game, self.news)]
        for t in self.threads:
            t.start()

    def settings(self):
        return {"game_host": "127.0.0.1", "game_port": self.game.server_address[1],
                "news_url": "http://127.0.0.1:%d/news" % self.news.server_address[1]}

    def write_settings(self, writable):
        os.makedirs(writable, exist_ok=True)
        with open(os.path.join(writable, SETTINGS_FILE), "w") as f:
            json.dump(self.settings(), f)

    def stop(self):
        for s in (self.game, self.news):
            s.shutdown()
            s.server_close()


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    servers = Servers()
    servers.write_settings(sys.argv[1])
    print("servers: %s" % json.dumps(servers.settings()), flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    servers.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
