"""Particles for scripts: systems loaded from a description file or made with a
count, the ready-made effects and their default counts, isFull, an emitter that
stops and removes itself, description files that are missing or not property
lists, the property kinds, the write-only transform properties, the argument
failure of initWithTotalParticles, the batch node, and reproducible motion."""
import os
import sys
import unittest

import stage2d
import stage2d_test
from stage2d import (SGLayer, SGNode, SGParticleBatchNode, SGParticleSystem, SGParticleSystemQuad, SGPoint, SGRect,
                     SGScene, sgColor3B, sgColor4F)

D = stage2d.sharedDirector


def step(n=1):
    stage2d_test.step(n)


# The runner's own temporary folder is on the path: the test files go in a folder there.
FOLDER = os.path.join(os.path.dirname(sys.path[0]), '..', 'particle-files')


def setUpModule():
    if not os.path.isdir(FOLDER):
        os.mkdir(FOLDER)
    step()


def tearDownModule():
    for name in os.listdir(FOLDER):
        os.remove(os.path.join(FOLDER, name))
    os.rmdir(FOLDER)


def write_file(name, data):
    path = os.path.join(FOLDER, name)
    with open(path, 'wb') as f:
        f.write(data)
    return path


DESCRIPTION = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>maxParticles</key><integer>40</integer>
  <key>emitterType</key><real>0</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>15</real>
  <key>speed</key><real>120</real>
  <key>speedVariance</key><real>10</real>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>-50</real>
  <key>particleLifespan</key><real>1.5</real>
  <key>startParticleSize</key><real>24</real>
  <key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0.25</real>
  <key>startColorAlpha</key><real>1</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>positionType</key><integer>2</integer>
  <key>rotationIsDir</key><true/>
  <key>textureFileName</key><string>absent.png</string>
</dict>
</plist>
"""


# A 4 x 4 green PNG: as a file, and gzip-compressed in base64 as a description's inline image.
GREEN_IMAGE = ('H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0iwgzMEGJFd+nFcHpPg9XRxDKuYkJ/zoZ/MUZ2DQCZB/+OdKfzhQisHT1c9lnVNCEwD/'
               'E0z7SAAAAA==')


GREEN_PNG = ('\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04'
             '\x08\x06\x00\x00\x00\xa9\xf1\x9e\x7e\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63\x60\xf8\x8f\x06'
             '\x49\x17\x00\x00\x2c\x50\x1f\xe1\xfc\xd4\x8f\x57\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82')


def colour(c):
    return (round(c.r, 3), round(c.g, 3), round(c.b, 3), round(c.a, 3))


class FileTest(unittest.TestCase):
    def write(self, name, text):
        return write_file(name, text)

    def test_a_system_loaded_from_a_description_file(self):
        path = self.write('fountain.plist', DESCRIPTION)
        for kind in (SGParticleSystemQuad, SGParticleSystem):
            system = kind(path)
            self.assertEqual(system.TotalParticles, 40, kind)
            self.assertEqual((system.Speed, system.SpeedVar), (120.0, 10.0))
            self.assertEqual((system.Gravity.x, system.Gravity.y), (0.0, -50.0))
            self.assertEqual(colour(system.StartColor), (1.0, 0.5, 0.25, 1.0))
            self.assertEqual((system.EmitterMode, system.PositionType), (stage2d.kSGParticleModeGravity,
                                                                       stage2d.kSGPositionTypeGrouped))
            self.assertIs(system.RotationIsDir, True)
            self.assertIs(system.BlendAdditive, True)  # source alpha, one
        # Keywords, and the file wins over a count.
        self.assertEqual(SGParticleSystemQuad(plistFile=path, numberOfParticles=5).TotalParticles, 40)

    def centre_of_a_white_system(self, extra='', name='absent.png', texture=None):
        """The centre pixel of a white, still system from the description, with `extra` keys."""
        text = (DESCRIPTION.replace('<real>120</real>', '<real>0</real>')
                .replace('<real>0.5</real>', '<real>1</real>').replace('<real>0.25</real>', '<real>1</real>')
                .replace('absent.png', name).replace('</dict>', extra + '</dict>'))
        system = SGParticleSystemQuad(self.write('white.plist', text))
        if texture is not None:
            system.Texture = texture
        system.Position = SGPoint(480, 320)
        system.Gravity = SGPoint(0, 0)
        system.SpeedVar = 0.0
        scene = SGScene()
        scene.addChild(system)
        D.replaceScene(scene)
        step(10)
        return stage2d_test.pixel(480, 320)[:3]

    def test_where_the_texture_comes_from(self):
        green = lambda (r, g, b): g > 200 and r < 60 and b < 60
        white = lambda (r, g, b): min(r, g, b) > 200
        png = self.write('green.png', GREEN_PNG)
        cases = [
            ('the file beside the description', dict(name='green.png'), green),
            ('the inline image when the file is absent',
             dict(extra='<key>textureImageData</key><string>%s</string>' % GREEN_IMAGE), green),
            ('neither: the built-in white dot', dict(), white),
            ('a texture the script sets', dict(texture=stage2d.sharedTextureCache.addImage(png)), green),
            ('something else the script sets: ignored', dict(texture='green.png'), white),
        ]
        for what, arguments, looks in cases:
            centre = self.centre_of_a_white_system(**arguments)
            self.assertTrue(looks(centre), (what, centre))

    def test_values_out_of_range_take_their_defaults(self):
        # Faults the fuzzer found: a negative blend factor, and a life so short that
        # the count over it is no finite rate.
        text = (DESCRIPTION.replace('<integer>770</integer>', '<integer>-50</integer>')
                .replace('<real>1.5</real>', '<real>1e-40</real>'))
        system = SGParticleSystemQuad(self.write('odd.plist', text))
        self.assertEqual(system.TotalParticles, 40)
        self.assertIs(system.BlendAdditive, False)      # the source factor fell back to its default
        self.assertTrue(0 < system.EmissionRate < float('inf'))

    def test_missing_or_broken_description_files_make_nothing(self):
        cases = {
            'missing': os.path.join(FOLDER, 'nowhere.plist'),
            'not a property list': self.write('text.plist', 'particles, please'),
            'not a dictionary': self.write('array.plist', DESCRIPTION.replace('<dict>', '<array>')
                                           .replace('</dict>', '</array>')),
            'no count': self.write('empty.plist', DESCRIPTION.replace('<integer>40</integer>', '<integer>0</integer>')),
            'a count beyond the limit': self.write('huge.plist', DESCRIPTION.replace('<integer>40</integer>',
                                                                                  '<integer>4000000000</integer>')),
            'a number that is not one': self.write('nan.plist', DESCRIPTION.replace('<real>120</real>',
                                                                                 '<string>nan</string>')),
        }
        for what, path in sorted(cases.items()):
            system = SGParticleSystemQuad(path)
            # No engine object: every property reads None, every method does nothing.
            self.assertIsNone(system.TotalParticles, what)
            self.assertIsNone(system.addParticle(), what)


class ConstructorTest(unittest.TestCase):
    def test_effects_take_their_default_count_for_none_or_zero(self):
        defaults = {'Fire': 250, 'Fireworks': 1500, 'Sun': 350, 'Galaxy': 200, 'Flower': 250, 'Meteor': 150,
                    'Spiral': 500, 'Explosion': 700, 'Smoke': 200, 'Snow': 700, 'Rain': 1000}
        for name, count in sorted(defaults.items()):
            kind = getattr(stage2d, 'SGParticle' + name)
            self.assertEqual(kind().TotalParticles, count, name)
            self.assertEqual(kind(0).TotalParticles, count, name)
            self.assertEqual(kind(numberOfParticles=10).TotalParticles, 10, name)
            self.assertEqual(kind.__doc__, 'Python SGParticle%s Object' % name)

    def test_general_types_need_a_file_or_a_count(self):
        self.assertIsNone(SGParticleSystemQuad().TotalParticles)
        self.assertIsNone(SGParticleSystemQuad(numberOfParticles=0).TotalParticles)
        self.assertIsNone(SGParticleSystem('x', 'y').TotalParticles)        # does not parse
        self.assertIsNone(SGParticleSystem(numberOfParticles=10 ** 7).TotalParticles)  # beyond the limit
        system = SGParticleSystemQuad(numberOfParticles=100)
        self.assertEqual(system.TotalParticles, 100)
        self.assertIs(system.isActive, True)
        self.assertIs(system.isFull, False)

    def test_init_with_total_particles(self):
        system = SGParticleSystemQuad(numberOfParticles=8)
        self.assertIs(system.initWithTotalParticles('x'), False)   # the argument failure's value
        self.assertEqual(system.TotalParticles, 8)
        self.assertIs(system.initWithTotalParticles(0), False)
        self.assertEqual(system.TotalParticles, 8)
        self.assertIs(system.initWithTotalParticles(30), True)
        self.assertEqual(system.TotalParticles, 30)


class PropertyTest(unittest.TestCase):
    def test_value_kinds_and_writes_of_the_wrong_kind(self):
        system = SGParticleSystemQuad(numberOfParticles=10)
        system.StartColor = sgColor4F(0.1, 0.2, 0.3, 0.4)
        system.StartColor = sgColor3B(255, 255, 255)  # not an sgColor4F: nothing changes
        self.assertEqual(colour(system.StartColor), (0.1, 0.2, 0.3, 0.4))
        got = system.StartColor
        got.r = 1.0  # a copy
        self.assertEqual(colour(system.StartColor)[0], 0.1)
        system.Gravity = SGPoint(3, 4)
        system.Gravity = (5, 6)
        self.assertEqual((system.Gravity.x, system.Gravity.y), (3.0, 4.0))
        for name in ('BlendAdditive', 'RotationIsDir', 'AutoRemoveOnFinish'):
            setattr(system, name, 1)
            self.assertIs(getattr(system, name), False, name)
            setattr(system, name, True)
            self.assertIs(getattr(system, name), True, name)
        system.EmitterMode = stage2d.kSGParticleModeRadius
        system.PositionType = stage2d.kSGPositionTypeRelative
        system.EmitterMode = 7  # not a mode: ignored
        self.assertEqual((system.EmitterMode, system.PositionType), (1, 1))
        system.EmissionRate = 12.5
        self.assertEqual(system.EmissionRate, 12.5)

    def test_transform_properties_are_write_only_on_particle_systems(self):
        system = SGParticleSystemQuad(numberOfParticles=10)
        for name in ('Scale', 'Rotation', 'ScaleX', 'ScaleY'):
            with self.assertRaises(AttributeError):
                getattr(system, name)
        system.Scale = 2.0
        self.assertEqual(SGNode().Scale, 1.0)


class LifeTest(unittest.TestCase):
    def setUp(self):
        self.layer = SGLayer()
        scene = SGScene()
        scene.addChild(self.layer)
        D.replaceScene(scene)
        step(2)

    def test_is_full_once_the_count_is_reached(self):
        system = SGParticleSystemQuad(numberOfParticles=5)
        self.assertEqual([system.addParticle() for _ in range(6)], [True] * 5 + [False])
        self.assertIs(system.isFull, True)
        # A system made with a count has no life for its particles: emitting, they die at once.
        emitting = SGParticleSystemQuad(numberOfParticles=20)
        self.layer.addChild(emitting)
        emitting.EmissionRate = 600.0
        step(5)
        self.assertIs(emitting.isFull, False)

    def test_an_effect_fills_up_and_stops_when_told(self):
        fire = stage2d.SGParticleFire(30)
        self.layer.addChild(fire)
        step(30)
        self.assertIs(fire.isFull, True)
        fire.stopSystem()
        self.assertIs(fire.isActive, False)
        fire.resetSystem()
        self.assertIs(fire.isActive, True)
        self.assertIs(fire.isFull, False)

    def test_a_stopped_emitter_removes_itself_with_auto_remove(self):
        for auto_remove in (True, False):
            explosion = stage2d.SGParticleExplosion(20)   # emits for 0.1 s
            explosion.AutoRemoveOnFinish = auto_remove
            explosion.Speed = 0.0
            self.layer.addChild(explosion)
            step(12)
            self.assertIs(explosion.isActive, False)
            self.assertEqual(self.layer.ChildrenCount, 1)
            step(7 * 60 + 10)   # the longest life is 7 s
            self.assertEqual(self.layer.ChildrenCount, 0 if auto_remove else 1, auto_remove)
            self.layer.removeAllChildren()

    def test_a_reset_system_shows_the_same_particles_again(self):
        fire = stage2d.SGParticleFire()
        self.layer.addChild(fire)

        def picture():
            step(20)
            return [stage2d_test.pixel(x, y) for x in range(380, 580, 7) for y in range(380, 620, 7)]

        first = picture()
        fire.resetSystem()
        self.assertEqual(picture(), first)
        self.assertTrue(any(p[0] > 60 for p in first))  # the fire is there to be seen

    def test_batched_systems_draw_in_one_call(self):
        batch = SGParticleBatchNode()
        self.layer.addChild(batch)
        for x in (200, 480, 760):
            system = stage2d.SGParticleSun(40)
            system.Position = SGPoint(x, 320)
            batch.addChild(system)
        # Only quad systems with the batch's texture join it.
        self.assertIsNotNone(batch.Texture)   # taken from the first system
        batch.addChild(SGNode())
        other = SGParticleSystemQuad(numberOfParticles=5)
        other.Texture = stage2d.sharedTextureCache.addImage(write_file('green.png', GREEN_PNG))
        batch.addChild(other)
        self.assertEqual(batch.ChildrenCount, 3)
        step(10)
        self.assertEqual(stage2d_test.draw_calls(), 1)
        self.assertTrue(stage2d_test.pixel(200, 320)[0] > 60 and stage2d_test.pixel(760, 320)[0] > 60)
        # Quad-system methods that take other kinds do nothing.
        sun = stage2d.SGParticleSun(5)
        for call in (lambda: sun.setBatchNode(SGLayer()), lambda: sun.setDisplayFrame('frame'),
                     lambda: sun.initTexCoordsWithRect((0, 0, 1, 1)), lambda: sun.initTexCoordsWithRect(SGRect(0, 0, 8, 8)),
                     sun.initIndices, lambda: sun.listenBackToForeground(None)):
            self.assertIsNone(call())


if __name__ == '__main__':
    unittest.main()
