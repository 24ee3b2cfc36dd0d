START = 'no main here'
