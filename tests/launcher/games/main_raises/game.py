def __GameMain__():
    raise RuntimeError('cannot start')
