"""The audio engine for scripts (module StageSound), playing for real through
SDL's dummy driver: the music's states as the queries report them, effect ids,
volume rules, and missing or broken sound files."""
import os

os.environ['SDL_AUDIODRIVER'] = 'dummy'  # before the engine opens the device on first use

import unittest

import stage2d_test
import support_sprites as fx
from StageSound import sharedSimpleAudioEngine as audio

MUSIC = fx.write('audio/music.wav', fx.wav_bytes(3.0))
HIT = fx.write('audio/hit.wav', fx.wav_bytes(0.2))
BROKEN = fx.write('audio/broken.wav', 'RIFF this is not a sound, only text')
MISSING = fx.path('audio/missing.wav')


def log_texts():
    return [t for (_, t) in stage2d_test.log_lines()]


def state():
    return (audio.willPlayBackgroundMusic(), audio.isBackgroundMusicPlaying())


class MusicTest(unittest.TestCase):
    def tearDown(self):
        audio.stopBackgroundMusic(True)

    def test_play_pause_resume_rewind_stop(self):
        self.assertEqual(state(), (False, False))
        audio.preloadBackgroundMusic(MUSIC)
        self.assertEqual(state(), (True, False))
        audio.playBackgroundMusic(MUSIC, True)
        self.assertEqual(state(), (True, True))
        audio.pauseBackgroundMusic()
        self.assertEqual(state(), (True, False))
        audio.resumeBackgroundMusic()
        self.assertEqual(state(), (True, True))
        audio.rewindBackgroundMusic()
        self.assertEqual(state(), (True, True))
        audio.stopBackgroundMusic()
        self.assertEqual(state(), (True, False))  # the track stays loaded
        audio.stopBackgroundMusic(bReleaseData=True)
        self.assertEqual(state(), (False, False))

    def test_keywords_and_the_loop_flag(self):
        audio.playBackgroundMusic(pszFilePath=MUSIC, bLoop=1)  # only True loops
        self.assertIs(audio.isBackgroundMusicPlaying(), True)
        self.assertIsNone(audio.playBackgroundMusic(5))  # not parsed: nothing

    def test_volume_rules(self):
        for get, set_ in ((audio.getBackgroundMusicVolume, audio.setBackgroundMusicVolume),
                          (audio.getEffectsVolume, audio.setEffectsVolume)):
            set_(0.25)
            self.assertAlmostEqual(get(), 0.25)
            set_(-0.5)  # ignored
            self.assertAlmostEqual(get(), 0.25)
            set_(3)  # clamped
            self.assertAlmostEqual(get(), 1.0)
            set_(0)
            self.assertAlmostEqual(get(), 0.0)
            set_(1)

    def test_missing_and_broken_music_fail_clearly(self):
        for path in (MISSING, BROKEN):
            stage2d_test.clear_log()
            audio.playBackgroundMusic(path)
            self.assertEqual(state(), (False, False), path)
            self.assertTrue(log_texts(), path)
            audio.pauseBackgroundMusic()
            audio.resumeBackgroundMusic()
            audio.rewindBackgroundMusic()
            self.assertEqual(state(), (False, False), path)


class EffectTest(unittest.TestCase):
    def tearDown(self):
        audio.stopAllEffects()

    def test_ids_and_controls(self):
        audio.preloadEffect(HIT)
        first = audio.playEffect(HIT)
        second = audio.playEffect(pszFilePath=HIT, bLoop=True)
        self.assertTrue(first > 0 and second > 0)
        self.assertNotEqual(first, second)
        for control in (audio.pauseEffect, audio.resumeEffect, audio.stopEffect):
            self.assertIsNone(control(second))
        audio.pauseAllEffects()
        audio.resumeAllEffects()
        self.assertIsNone(audio.stopEffect(123456))  # no such effect: nothing
        self.assertIsNone(audio.pauseEffect(-1))  # wraps to an id that was never given: nothing
        audio.unloadEffect(HIT)
        self.assertTrue(audio.playEffect(HIT) > 0)  # loaded again on demand

    def test_missing_and_broken_effects_give_zero(self):
        for path in (MISSING, BROKEN, ''):
            stage2d_test.clear_log()
            self.assertEqual(audio.playEffect(path), 0, path)
            self.assertTrue(log_texts(), path)
            audio.preloadEffect(path)
            audio.unloadEffect(path)

    def test_an_instance_reaches_the_same_engine(self):
        self.assertAlmostEqual(audio('ignored').getEffectsVolume(), audio.getEffectsVolume())


if __name__ == '__main__':
    unittest.main()
