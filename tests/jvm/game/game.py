"""The JVM test's game: it starts, reads the device id and logs in on both platforms."""
import sys

import stage2d
import halvor.sdk.QZMobileSDK as qz


def on_login(code, first, second):
    print 'login result %d %s %s' % (code, first, second)


def __OnInterfaceResult__(code, message):
    print 'interface result %d %s' % (code, message)


def __GameMain__():
    print 'game main'
    print 'device id %r' % stage2d.GetDeviceId()
    print 'qz callback %s %s' % (qz.SetLoginCallback(on_login), qz.SetLoginCallback(5))
    print 'qz login %s' % qz.QzLogin('alice', 'pw')
    print 'halvor login %s' % stage2d.LoginToHalvor('bob', 'secret')
