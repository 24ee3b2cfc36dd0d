"""High scores: the player's best rounds from the encrypted database in a list
that scrolls with a drag, and the leaderboard exchanged with the local game
server through SGNetwork (dictionaries in the binary value format)."""
import stage2d
from stage2d import SGPoint, SGSize
from stage2d.extension import SGNetwork, UIImageView, UILayout

import common

LIST_X, LIST_Y, LIST_W, LIST_H = 40, 110, 440, 380   # the list's clipped panel, in points
ROW_H = 46
OFFLINE_AFTER = 1.0   # seconds without a reply before the leaderboard says it is offline


def rows_panel(root, x, title, lines):
    """A clipped panel with a title and one row image and label per line; its moving content."""
    common.label(root, title, 30, x + LIST_W * 0.5, LIST_Y + LIST_H + 30, common.GOLD)
    panel = UILayout()
    panel.Size = SGSize(LIST_W, LIST_H)
    panel.ClippingEnabled = True
    panel.Position = SGPoint(x, LIST_Y)
    content = UILayout()
    content.Size = SGSize(LIST_W, LIST_H)
    panel.addChild(content)
    root.addChild(panel)
    fill(content, lines)
    return content


def fill(content, lines):
    content.removeAllChildren()
    for i, text in enumerate(lines):
        y = LIST_H - ROW_H * (i + 0.5)
        row = UIImageView()
        row.loadTexture('images/row.png')
        row.Position = SGPoint(LIST_W * 0.5, y)
        content.addChild(row)
        common.label(content, text, 24, LIST_W * 0.5, y)


class Leaderboard(SGNetwork):
    """The game server's side of the screen."""

    def start(self, content, best):
        self.content, self.got, self.waited = content, False, 0.0
        host, port, _ = common.server_settings()
        if not port:
            self.offline('no server named')
            return self
        self.set_remote(host, port)
        self.send({'cmd': 'submit', 'player': common.STATE['player'], 'score': best})
        common.say('leaderboard: sent %s %d to %s:%d' % (common.STATE['player'], best, host, port))
        self.schedule('wait', 0.0)
        return self

    def wait(self, dt):
        self.waited += dt
        if not self.got and self.waited >= OFFLINE_AFTER:
            self.unschedule('wait')
            self.offline('no reply')

    def offline(self, why):
        fill(self.content, ['Leaderboard offline'])
        common.say('leaderboard offline (%s)' % why)

    def on_packet_in(self, packet):
        if packet.get('cmd') != 'leaders' or self.got:
            return
        self.got = True
        self.unschedule('wait')
        rows = [r for r in packet.get('rows', []) if isinstance(r, dict)]
        fill(self.content, ['%d.  %s  %d' % (i + 1, r.get('player', '?'), int(r.get('score', 0)))
                            for i, r in enumerate(rows[:8])])
        common.say('leaderboard received %d rows, rank %s' % (len(rows), packet.get('rank', '?')))


class Drag(stage2d.SGLayer):
    """Scrolls the list by the vertical drag of a touch that starts on it."""

    def setup(self, content, count, on_back):
        self.content, self.on_back, self.start_y, self.base = content, on_back, None, 0.0
        self.limit = max(0.0, count * ROW_H - LIST_H)
        self.TouchMode = stage2d.kSGTouchesOneByOne
        self.TouchEnabled = True
        self.KeypadEnabled = True
        return self

    def sgTouchBegan(self, touch):
        p = touch.Location
        if not (LIST_X <= p.x <= LIST_X + LIST_W and LIST_Y <= p.y <= LIST_Y + LIST_H):
            return False
        self.start_y = p.y
        return True

    def sgTouchMoved(self, touch):
        offset = min(self.limit, max(0.0, self.base + touch.Location.y - self.start_y))
        self.content.Position = SGPoint(0, offset)

    def sgTouchEnded(self, touch):
        self.base = min(self.limit, max(0.0, self.base + touch.Location.y - self.start_y))
        common.say('list scrolled to %d' % self.base)

    def keyBackClicked(self):
        self.on_back()


def scene():
    import menu
    best = common.best_scores(10)
    s = stage2d.SGScene()
    root = common.root_layout()
    common.background(root)
    common.label(root, 'High scores', 52, 480, 590)
    lines = ['%d.  %s  %d' % (i + 1, p, score) for i, (p, score, _) in enumerate(best)] or ['No rounds yet']
    mine = rows_panel(root, LIST_X, 'Your best', lines)
    board = rows_panel(root, 960 - LIST_X - LIST_W, 'Leaderboard', ['Asking the server...'])
    s.addChild(root)
    s.addChild(Drag().setup(mine, len(lines), lambda: common.go_to(menu.scene())), 3)
    net = Leaderboard()
    s.addChild(net)
    net.start(board, best[0][1] if best else 0)
    common.say('high scores: %d rows (%s)' % (len(best), '; '.join(lines[:3])))
    return s
