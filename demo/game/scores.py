"""High scores: the player's best rounds from the encrypted database in a list
view that scrolls with a drag, and the leaderboard exchanged with the local
game server through SGNetwork (dictionaries in the binary value format)."""
import stage2d
from stage2d import SGPoint, SGSize
from stage2d.extension import SGNetwork, UIImageView, UILayout, UIListView

import common

LIST_X, LIST_Y, LIST_W, LIST_H = 40, 110, 440, 380   # a list view's place, in points
ROW_W, ROW_H, ROW_GAP = 420, 40, 6
OFFLINE_AFTER = 1.0   # seconds without a reply before the leaderboard says it is offline


def rows_panel(root, x, title, lines):
    """A titled list view with one row (image and label) a line."""
    common.label(root, title, 30, x + LIST_W * 0.5, LIST_Y + LIST_H + 30, common.GOLD)
    rows = UIListView()
    rows.Size = SGSize(LIST_W, LIST_H)
    rows.Position = SGPoint(x, LIST_Y)
    rows.ItemsMargin = ROW_GAP
    rows.Gravity = 2  # centred across
    root.addChild(rows)
    fill(rows, lines)
    return rows


def fill(rows, lines):
    rows.removeAllItems()
    for text in lines:
        item = UILayout()
        item.Size = SGSize(ROW_W, ROW_H)
        image = UIImageView()
        image.loadTexture('images/row.png')
        image.Position = SGPoint(ROW_W * 0.5, ROW_H * 0.5)
        item.addChild(image)
        common.label(item, text, 24, ROW_W * 0.5, ROW_H * 0.5)
        rows.pushBackCustomItem(item)
    rows.refreshView()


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
                            for i, r in enumerate(rows[:10])])
        common.say('leaderboard received %d rows, rank %s' % (len(rows), packet.get('rank', '?')))


class Scrolled(object):
    """Says once that the leaderboard's list scrolled, and when it reached its bottom."""

    def __init__(self):
        self.said = set()

    def event(self, event):
        what = {4: 'scrolled', 1: 'scrolled to the bottom'}.get(event)
        if what and what not in self.said:
            self.said.add(what)
            common.say('leaderboard list %s' % what)


def scene():
    import menu
    best = common.best_scores(10)
    s = stage2d.SGScene()
    root = common.root_layout()
    common.background(root)
    common.label(root, 'High scores', 52, 480, 590)
    lines = ['%d.  %s  %d' % (i + 1, p, score) for i, (p, score, _) in enumerate(best)] or ['No rounds yet']
    rows_panel(root, LIST_X, 'Your best', lines)
    board = rows_panel(root, 960 - LIST_X - LIST_W, 'Leaderboard', ['Asking the server...'])
    board.addEventListenerScrollView(Scrolled().event)
    s.addChild(root)
    s.addChild(common.Keys().setup(lambda: common.go_to(menu.scene())))
    net = Leaderboard()
    s.addChild(net)
    net.start(board, best[0][1] if best else 0)
    common.say('high scores: %d rows (%s)' % (len(best), '; '.join(lines[:3])))
    return s
