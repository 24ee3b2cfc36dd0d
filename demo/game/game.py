"""The demo game, Gem Tapper: after the logo a menu (from a layout file), a
round of tapping gems for points, settings, and high scores kept in the
encrypted database beside a leaderboard from the local game server."""
import stage2d
import halvor.sdk.QZMobileSDK as qz

import common
import menu


def on_login(code, name, token):
    if code == 0 and name:
        common.STATE['player'] = name
        common.say('logged in as %s' % name)
    else:
        common.say('login failed (%d): playing as %s' % (code, common.STATE['player']))


def login():
    """Through the account bridge; without the Java side the player is a guest."""
    qz.SetLoginCallback(on_login)
    if not qz.QzLogin('player', stage2d.GetDeviceId() or 'desktop'):
        common.say('no account bridge: playing as guest')


def __GameMain__():
    common.say('started')
    common.open_database()
    stored = common.best_scores(1)
    common.say('database: best %s' % (stored[0][1] if stored else 'none'))
    login()
    common.apply_volume()
    common.start_music()
    stage2d.sharedDirector.replaceScene(menu.scene())
