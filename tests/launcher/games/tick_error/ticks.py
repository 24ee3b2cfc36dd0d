def fail(dt):
    raise ValueError('the tick failed')
