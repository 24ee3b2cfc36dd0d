"""The menu: its widgets and the title's entrance come from the layout file
layouts/menu.json; the news line is fetched once a run from the local news
server over HTTP."""
import stage2d
from stage2d import HttpClient, HttpRequest
from stage2d.extension import UIHelper

import common

LAYOUT = 'layouts/menu.json'

NEWS = {'label': None, 'asked': False}


def on_news(client, response):
    if response.Succeed and response.ResponseCode == 200:
        text = response.ResponseData.strip().splitlines()
        common.STATE['news'] = 'News: ' + (text[0][:60] if text else '')
        common.say('news "%s"' % common.STATE['news'])
    else:
        common.STATE['news'] = 'News offline'
        common.say('news offline (%d)' % response.ResponseCode)
    show_news()


def show_news():
    shown = NEWS['label']
    if shown is not None and common.STATE['news']:
        try:
            shown.Text = common.STATE['news']
        except Exception:  # the menu that asked has gone
            NEWS['label'] = None


def ask_news(url):
    NEWS['asked'] = True
    if not url:
        common.STATE['news'] = 'News offline'
        common.say('news offline (no server)')
        return
    request = HttpRequest()
    request.Url = url
    request.RequestType = 0  # GET
    request.Tag = 'news'
    request.ResponseCallback = on_news
    client = HttpClient()
    client.TimeoutForConnect = 2
    client.TimeoutForRead = 2
    client.send(request)


def load_layout(handlers):
    """The layout's root widget, with each named button calling its handler; None
    when the file cannot be read (logged)."""
    root = UIHelper.createWidgetFromJsonFile(LAYOUT)
    if root is None:
        common.say('layout %s cannot be read' % LAYOUT)
        return None, {}
    widgets = {}
    for name in ('play', 'settings', 'scores', 'news'):
        try:
            widgets[name] = UIHelper.seekWidgetByName(root, name)
        except Exception:  # a layout without that widget: the menu goes on without it
            common.say('layout %s has no widget %s' % (LAYOUT, name))
    for name, on_tap in handlers.items():
        if name in widgets:
            widgets[name].addTouchEventListener(lambda event, on_tap=on_tap: event == 2 and on_tap())
    return root, widgets


def scene():
    import play
    import scores
    import settings
    s = stage2d.SGScene()
    root, widgets = load_layout({
        'play': lambda: common.go_to(play.scene()),
        'settings': lambda: common.go_to(settings.scene()),
        'scores': lambda: common.go_to(scores.scene()),
    })
    if root is not None:
        s.addChild(root)
        entrance = UIHelper.getActionByName(LAYOUT, 'title_in')
        if entrance is not None:
            entrance.play()
    s.addChild(common.Keys().setup(lambda: common.say('back on the menu: nothing to leave')))
    NEWS['label'] = widgets.get('news')
    if not NEWS['asked']:
        ask_news(common.server_settings()[2])
    show_news()
    titles = [widgets[n].TitleText for n in ('play', 'settings', 'scores') if n in widgets]
    common.say('menu (%s)' % ', '.join(titles))
    return s
