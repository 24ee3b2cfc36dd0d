"""What every screen of the demo shares: the screen size, colours, the run's
settings file, the saved data (the encrypted database), sounds, and a few
widget helpers."""
import json

import stage2d
from stage2d import SGPoint, SGSize, sgColor3B, sharedFileUtils
from stage2d.extension import UIButton, UIImageView, UILabel, UILayout
from stage2d.halvor import HVSqlite
from StageSound import sharedSimpleAudioEngine as audio

WIDTH, HEIGHT = 960, 640
WHITE = sgColor3B(255, 255, 255)
GOLD = sgColor3B(255, 220, 120)
HIT_SOUND = 'sounds/hit.wav'
MUSIC = 'sounds/music.wav'
SETTINGS_FILE = 'demo_settings.json'   # in the writable folder, written by whoever starts the servers
DATABASE = 'demo.db'

# The state of the run that outlives a scene.
STATE = {'player': 'guest', 'news': None, 'volume': 50, 'music': True, 'last_score': None}


def say(text):
    """One line of the game's story in the log; the main job reads these."""
    print 'demo: %s' % text


def asset_text(name):
    """An asset file's bytes as a str, or None when it cannot be read."""
    data = sharedFileUtils.getFileData(name, 'rb')
    return data if data else None


def server_settings():
    """The local servers named by the settings file: (host, port, news_url), any
    of them None when absent or not well formed."""
    path = sharedFileUtils.getWritablePath() + SETTINGS_FILE
    try:
        with open(path) as f:
            settings = json.load(f)
    except (IOError, ValueError):
        return None, None, None
    host, port, news = settings.get('game_host'), settings.get('game_port'), settings.get('news_url')
    if (not isinstance(host, basestring) or not isinstance(port, int) or isinstance(port, bool)
            or not 0 < port < 65536):
        host, port = None, None
    if not isinstance(news, basestring) or not news.startswith('http://'):
        news = None
    return (str(host) if host else None), port, (str(news) if news else None)

# ---------------------------------------------------------------- saved data


def open_database():
    HVSqlite.Connection(DATABASE)
    HVSqlite.createTable('create table scores (id integer primary key autoincrement, player text, '
                         'score integer, level integer)', 'scores')
    HVSqlite.createTable('create table settings (name text primary key, value integer)', 'settings')
    for row in HVSqlite.getDataInfo('select name, value from settings') or []:
        if row['name'] == 'volume':
            STATE['volume'] = max(0, min(100, int(row['value'])))
        elif row['name'] == 'music':
            STATE['music'] = row['value'] != '0'


def sql_text(value):
    """A text as an SQL literal: quotes doubled, so a name can never end the literal."""
    return "'" + value.replace("'", "''") + "'"


def save_score(score, level):
    HVSqlite.insertData('insert into scores (player, score, level) values (%s, %d, %d)'
                        % (sql_text(STATE['player']), int(score), int(level)))


def best_scores(limit=10):
    rows = HVSqlite.getDataInfo('select player, score, level from scores order by score desc, id limit %d'
                                % int(limit))
    return [(r['player'], int(r['score']), int(r['level'])) for r in rows or []]


def save_setting(name, value):
    HVSqlite.insertData('insert or replace into settings (name, value) values (%s, %d)'
                        % (sql_text(name), int(value)))

# ---------------------------------------------------------------- sound


def apply_volume():
    audio.setEffectsVolume(STATE['volume'] / 100.0)
    audio.setBackgroundMusicVolume(STATE['volume'] / 100.0)


def start_music():
    if STATE['music'] and not audio.isBackgroundMusicPlaying():
        audio.playBackgroundMusic(MUSIC, True)

# ---------------------------------------------------------------- widgets


def root_layout():
    root = UILayout()
    root.Size = SGSize(WIDTH, HEIGHT)
    return root


def background(root):
    bg = UIImageView()
    bg.loadTexture('images/background.png')
    bg.ScaleX = WIDTH / 32.0
    bg.ScaleY = HEIGHT / 128.0
    bg.Position = SGPoint(WIDTH * 0.5, HEIGHT * 0.5)
    root.addChild(bg)
    return bg


def label(parent, text, size, x, y, color=WHITE):
    l = UILabel()
    l.FontSize = size
    l.Text = text
    l.Color = color
    l.Position = SGPoint(x, y)
    parent.addChild(l)
    return l


def button(parent, title, x, y, on_tap, width=260, height=70):
    """A labelled button that calls on_tap() when a touch ends on it."""
    b = UIButton()
    b.loadTextures('images/button.png', 'images/button_down.png')
    if (width, height) != (260, 70):  # the button image's own size
        b.Scale9Enabled = True
        b.Size = SGSize(width, height)
    b.TitleText = title
    b.TitleFontSize = 30
    b.Position = SGPoint(x, y)

    def on_event(event):
        if event == 2:
            on_tap()
    b.addTouchEventListener(on_event)
    parent.addChild(b)
    return b


def go_to(scene, seconds=0.4):
    stage2d.sharedDirector.replaceScene(stage2d.SGTransitionFade(seconds, scene))


class Keys(stage2d.SGLayer):
    """Answers the back key with a function of the screen."""

    def setup(self, on_back):
        self.on_back = on_back
        self.KeypadEnabled = True
        return self

    def keyBackClicked(self):
        self.on_back()
