// The audio engine with real decoding and mixing: SDL's dummy driver plays in
// real time without a sound card, so playback states are the mixer's own.
// Sounds are WAV files written here; tracks are short so that the few tests
// that wait for a sound to end wait a fraction of a second.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SGSimpleAudioEngine.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "tests/audio/wav_file.h"

namespace fs = std::filesystem;
using stage2d::SGFileUtils;
using stage2d::SGSimpleAudioEngine;

namespace {

using stage2d_test::wavBytes;

// Creates missing parent folders first. The stream is a temporary, so it is flushed and closed
// before the function returns and the engine can read the whole file.
void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Polls `done` for up to two seconds; the dummy driver needs real time to play.
bool waitFor(const std::function<bool()>& done) {
  // The steady clock keeps the limit right if the system time is changed. The condition is tested
  // before the deadline, so one that already holds returns true without sleeping.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Every test starts from a fresh engine on the dummy driver, with sounds in a
// folder of its own, and collects the engine log.
class AudioTest : public ::testing::Test {
 protected:
  // The driver is chosen before an engine can open the device, and the process id in the folder
  // name keeps test programs that run at the same time apart. Ending the engine last drops any
  // that an earlier user left, so the test's first audio() call makes a new one.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    m_dir = fs::temp_directory_path() / ("sg_audio_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    writeFile(m_dir / "short.wav", wavBytes(40));
    writeFile(m_dir / "long.wav", wavBytes(3000));
    writeFile(m_dir / "hit.wav", wavBytes(200));
    // Starts like a WAV file but has no valid content, so reading it succeeds and decoding fails,
    // unlike missing.wav, which no test creates.
    writeFile(m_dir / "noise.wav", "RIFF this is not a sound at all, only text");
    m_sink = stage2d::log::addSink([this](stage2d::LogLevel, const std::string&, const std::string& text) {
      m_log.push_back(text);
    });
    SGSimpleAudioEngine::end();
  }

  // The engine goes first, while the files it may be playing from still exist. Destroying the file
  // utilities drops an assets root set by a test. The sink has to be removed before the fixture
  // dies, because its lambda writes to m_log through this.
  void TearDown() override {
    SGSimpleAudioEngine::end();
    SGFileUtils::destroyInstance();
    stage2d::log::removeSink(m_sink);
    fs::remove_all(m_dir);
  }

  // Returns a temporary, so path(...).c_str() is valid just for the call it is passed to.
  std::string path(const char* name) const { return (m_dir / name).string(); }
  // Asks for the shared engine on each use, so a test that has called end() gets the next engine
  // and not a stale pointer.
  SGSimpleAudioEngine* audio() const { return SGSimpleAudioEngine::sharedEngine(); }

  int logLinesWith(const std::string& part) const {
    int count = 0;
    // The comparison adds 1 or 0, so a line that holds the text twice still counts once.
    for (const auto& line : m_log) count += line.find(part) != std::string::npos;
    return count;
  }

  fs::path m_dir;
  int m_sink = 0;
  std::vector<std::string> m_log;
};

// Separates two questions: isBackgroundMusicPlaying asks whether the track is sounding now,
// willPlayBackgroundMusic whether one is loaded. Pausing and stop(false) end the first but not the
// second; stop(true) ends both.
TEST_F(AudioTest, MusicGoesThroughPlayPauseResumeStop) {
  audio()->pauseBackgroundMusic();   // what going to the background does before any sound
  audio()->resumeBackgroundMusic();
  EXPECT_FALSE(audio()->isDeviceOpen()) << "pausing must not open the device";
  EXPECT_FALSE(audio()->willPlayBackgroundMusic());

  audio()->playBackgroundMusic(path("long.wav").c_str(), false);
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  EXPECT_TRUE(audio()->willPlayBackgroundMusic());

  audio()->pauseBackgroundMusic();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  EXPECT_TRUE(audio()->isBackgroundMusicPaused());

  audio()->resumeBackgroundMusic();
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  EXPECT_FALSE(audio()->isBackgroundMusicPaused());

  audio()->stopBackgroundMusic(false);
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  EXPECT_TRUE(audio()->willPlayBackgroundMusic()) << "the track stays loaded";
  audio()->resumeBackgroundMusic();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "resume does not restart stopped music";

  // Playing again after stop(false) must work, and gives stop(true) a sounding track to release.
  audio()->playBackgroundMusic(path("long.wav").c_str(), false);
  audio()->stopBackgroundMusic(true);
  EXPECT_FALSE(audio()->willPlayBackgroundMusic());
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

// Preloading loads the track and opens the way for play, but starts nothing. Looping is decided by
// the later play call, not by the preload.
TEST_F(AudioTest, PreloadedMusicWaitsForPlay) {
  audio()->preloadBackgroundMusic(path("long.wav").c_str());
  EXPECT_TRUE(audio()->willPlayBackgroundMusic());
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  audio()->playBackgroundMusic(path("long.wav").c_str(), true);
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  EXPECT_TRUE(audio()->isBackgroundMusicLooping());
}

TEST_F(AudioTest, OnlyLoopingMusicOutlivesItsTrack) {
  audio()->playBackgroundMusic(path("short.wav").c_str(), false);
  EXPECT_FALSE(audio()->isBackgroundMusicLooping());
  // An assertion, because the looping half below proves nothing if the short track does not end by
  // itself.
  ASSERT_TRUE(waitFor([&] { return !audio()->isBackgroundMusicPlaying(); }));

  audio()->playBackgroundMusic(path("short.wav").c_str(), true);
  // A fixed sleep and not waitFor: the point is that nothing changes, and there is no event to
  // wait for.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // several times the track's length
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

// Finished and stopped music both report not playing, yet rewind treats them differently: a track
// that ran out starts again, and so does a paused one, while an explicit stop(false) is respected
// although the track stays loaded.
TEST_F(AudioTest, RewindRestartsFinishedOrPausedMusicButNotStoppedMusic) {
  audio()->rewindBackgroundMusic();  // nothing loaded: nothing happens
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

  audio()->playBackgroundMusic(path("short.wav").c_str(), false);
  ASSERT_TRUE(waitFor([&] { return !audio()->isBackgroundMusicPlaying(); }));
  audio()->rewindBackgroundMusic();
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

  audio()->playBackgroundMusic(path("long.wav").c_str(), false);
  audio()->pauseBackgroundMusic();
  audio()->rewindBackgroundMusic();
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

  audio()->stopBackgroundMusic(false);
  audio()->rewindBackgroundMusic();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

// One row of the volume table: the value passed to a setter and what the getter must return
// afterwards.
struct VolumeCase {
  float given;
  float expected;  // starting from 0.25
};

// Each case first sets 0.25, so an ignored value shows up as 0.25 left standing: -0.5 and NaN give
// 0.25, while 1.5 is accepted and clamped to 1. Negative zero is not below zero, so it counts as 0
// and silences the sound.
TEST_F(AudioTest, VolumesClampAboveOneAndIgnoreNegativeValues) {
  const VolumeCase cases[] = {
      {0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.0f},
      {-0.5f, 0.25f}, {-0.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.25f},
  };
  using Getter = float (SGSimpleAudioEngine::*)() const;
  using Setter = void (SGSimpleAudioEngine::*)(float);
  // Member pointers let the music and effects volumes run through the same table.
  const std::pair<Getter, Setter> volumes[] = {
      {&SGSimpleAudioEngine::getBackgroundMusicVolume, &SGSimpleAudioEngine::setBackgroundMusicVolume},
      {&SGSimpleAudioEngine::getEffectsVolume, &SGSimpleAudioEngine::setEffectsVolume},
  };
  // The closed pass has to come first, since nothing in the loop closes the device again.
  // Preloading an effect is what opens it for the second pass.
  for (bool deviceOpen : {false, true}) {
    if (deviceOpen) audio()->preloadEffect(path("hit.wav").c_str());
    ASSERT_EQ(audio()->isDeviceOpen(), deviceOpen);
    for (const auto& volume : volumes) {
      // This holds in the second pass too because the first one sets the volume back to 1 after
      // its cases.
      EXPECT_FLOAT_EQ((audio()->*volume.first)(), 1.0f) << "default";
      for (const auto& c : cases) {
        (audio()->*volume.second)(0.25f);
        (audio()->*volume.second)(c.given);
        EXPECT_FLOAT_EQ((audio()->*volume.first)(), c.expected) << "given " << c.given;
      }
      (audio()->*volume.second)(1.0f);
    }
  }
  // Two different values are set and the earlier one is read back last, so a shared store would
  // show 0.6 here.
  audio()->setEffectsVolume(0.3f);
  audio()->setBackgroundMusicVolume(0.6f);
  EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.3f) << "the two volumes are separate";
}

// Volumes set before the device opens reach the mixer when it opens, and
// channels added later for more voices play at the effects volume too.
TEST_F(AudioTest, TheMixerPlaysAtTheGivenVolumes) {
  // SDL_mixer's full volume is 128, so 0.5 must reach it as 64 and 0.25 as 32. Both are set while
  // the device is still closed; the preload then opens it.
  audio()->setBackgroundMusicVolume(0.5f);
  audio()->setEffectsVolume(0.25f);
  audio()->preloadEffect(path("hit.wav").c_str());
  ASSERT_TRUE(audio()->isDeviceOpen());
  // An argument of -1 asks for the current volume without changing it.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  // Forty looping voices are more than the eight channels SDL_mixer starts with by default, and
  // none of them ends to free a channel, so the engine has to allocate more.
  for (int i = 0; i < 40; ++i) audio()->playEffect(path("hit.wav").c_str(), true);
  ASSERT_GE(Mix_AllocateChannels(-1), 40);
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
    ASSERT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4) << "channel " << channel;
  audio()->setEffectsVolume(1.0f);
  audio()->setBackgroundMusicVolume(0.0f);
  // For channel -1 SDL_mixer reports the average over all channels. No channel can exceed the
  // maximum, so an average equal to it means that each one was changed, including those added
  // later.
  EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

// The voices loop, so all forty are alive together and none can pass its channel on. Zero is the
// failure value of playEffect; a repeated id would leave the set smaller than 40.
TEST_F(AudioTest, EffectIdsAreUniqueAndNonZeroBeyondTheFirstChannels) {
  std::set<unsigned int> ids;
  for (int i = 0; i < 40; ++i) {
    unsigned int id = audio()->playEffect(path("hit.wav").c_str(), true);
    ASSERT_NE(id, 0u) << "effect " << i;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 40u);
  for (unsigned int id : ids) EXPECT_TRUE(audio()->isEffectPlaying(id)) << id;
}

// Both voices play the same file, so the calls must tell them apart by id and not by path. The
// music runs alongside to show that effect calls and music calls leave each other alone.
TEST_F(AudioTest, PauseResumeStopOneEffectOrAll) {
  unsigned int a = audio()->playEffect(path("hit.wav").c_str(), true);
  unsigned int b = audio()->playEffect(path("hit.wav").c_str(), true);
  audio()->playBackgroundMusic(path("long.wav").c_str(), true);

  audio()->pauseEffect(a);
  EXPECT_TRUE(audio()->isEffectPaused(a));
  EXPECT_TRUE(audio()->isEffectPlaying(b));
  audio()->resumeEffect(a);
  EXPECT_TRUE(audio()->isEffectPlaying(a));

  audio()->pauseAllEffects();
  EXPECT_TRUE(audio()->isEffectPaused(a));
  EXPECT_TRUE(audio()->isEffectPaused(b));
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "effects only";
  audio()->resumeAllEffects();
  EXPECT_TRUE(audio()->isEffectPlaying(a));
  EXPECT_TRUE(audio()->isEffectPlaying(b));

  audio()->pauseBackgroundMusic();
  EXPECT_TRUE(audio()->isEffectPlaying(a)) << "music only";
  audio()->resumeBackgroundMusic();

  audio()->stopEffect(a);
  // A stopped voice is neither playing nor paused, which tells it from a paused one.
  EXPECT_FALSE(audio()->isEffectPlaying(a));
  EXPECT_FALSE(audio()->isEffectPaused(a));
  EXPECT_TRUE(audio()->isEffectPlaying(b));
  audio()->stopAllEffects();
  EXPECT_FALSE(audio()->isEffectPlaying(b));
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

  for (unsigned int unknown : {0u, 12345u}) {  // ids that never were: ignored
    audio()->pauseEffect(unknown);
    audio()->resumeEffect(unknown);
    audio()->stopEffect(unknown);
  }
}

// An id stands for one voice, not for the channel it used. Once that voice has ended, its id must
// be dead even when a newer voice sits on the same channel.
TEST_F(AudioTest, AnEndedEffectsIdDoesNotControlTheVoiceOnItsChannel) {
  unsigned int first = audio()->playEffect(path("short.wav").c_str(), false);
  ASSERT_NE(first, 0u);
  ASSERT_TRUE(waitFor([&] { return !audio()->isEffectPlaying(first); }));
  audio()->stopAllEffects();
  // Every channel is free again, so the next voice may well take the first one's channel.
  unsigned int second = audio()->playEffect(path("hit.wav").c_str(), true);
  ASSERT_NE(second, 0u);
  audio()->pauseEffect(first);
  audio()->stopEffect(first);
  EXPECT_TRUE(audio()->isEffectPlaying(second));

  // The same check without stopAllEffects in between: the second voice still loops on its own
  // channel, and the fourth may take the one that the third has just left by ending naturally.
  unsigned int third = audio()->playEffect(path("short.wav").c_str(), false);
  ASSERT_TRUE(waitFor([&] { return !audio()->isEffectPlaying(third); }));
  unsigned int fourth = audio()->playEffect(path("hit.wav").c_str(), true);
  audio()->stopEffect(third);
  EXPECT_TRUE(audio()->isEffectPlaying(fourth));
}

// Loading is tracked by file, so having one effect in memory says nothing about another.
TEST_F(AudioTest, PreloadAndUnloadEffects) {
  audio()->preloadEffect(path("hit.wav").c_str());
  EXPECT_TRUE(audio()->isEffectLoaded(path("hit.wav").c_str()));
  EXPECT_FALSE(audio()->isEffectLoaded(path("short.wav").c_str()));

  // This voice loops and would go on sounding, so its silence after the unload can come from the
  // unload alone. The other voice uses a different file and has to survive.
  unsigned int looping = audio()->playEffect(path("hit.wav").c_str(), true);
  unsigned int other = audio()->playEffect(path("long.wav").c_str(), false);
  audio()->unloadEffect(path("hit.wav").c_str());
  EXPECT_FALSE(audio()->isEffectLoaded(path("hit.wav").c_str()));
  EXPECT_FALSE(audio()->isEffectPlaying(looping)) << "unloading silences its voices";
  EXPECT_TRUE(audio()->isEffectPlaying(other));

  audio()->unloadEffect(path("hit.wav").c_str());  // twice, and never loaded: ignored
  audio()->unloadEffect(path("missing.wav").c_str());
  audio()->unloadEffect(nullptr);
  // Unloading drops the sound from memory but does not bar the file: playEffect loads it again
  // when needed.
  EXPECT_NE(audio()->playEffect(path("hit.wav").c_str(), false), 0u) << "loads again";
  EXPECT_TRUE(audio()->isEffectLoaded(path("hit.wav").c_str()));
}

TEST_F(AudioTest, MissingOrUndecodableFilesPlayNothing) {
  for (const char* name : {"missing.wav", "noise.wav"}) {
    // Cleared for each name, so that the counts below belong to one file.
    m_log.clear();
    EXPECT_EQ(audio()->playEffect(path(name).c_str(), false), 0u) << name;
    EXPECT_FALSE(audio()->isEffectLoaded(path(name).c_str())) << name;
    // Either message is accepted, because a missing file fails at reading and the noise file at
    // decoding, but together they must come to exactly one line.
    EXPECT_EQ(logLinesWith("SGSimpleAudioEngine: cannot read effect file " + path(name)) +
                  logLinesWith("SGSimpleAudioEngine: cannot decode effect file " + path(name)),
              1)
        << name;
    audio()->playBackgroundMusic(path(name).c_str(), true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << name;
    EXPECT_FALSE(audio()->willPlayBackgroundMusic()) << name;
    // The effect messages above say "effect file", so they do not match this text and the music
    // failure is counted alone.
    EXPECT_EQ(logLinesWith("music file " + path(name)), 1) << name;
  }
  // Null and the empty path give the same answers as a bad file: id 0 for effects, no track for
  // music.
  EXPECT_EQ(audio()->playEffect(nullptr, false), 0u);
  EXPECT_EQ(audio()->playEffect("", true), 0u);
  audio()->playBackgroundMusic(nullptr, false);
  audio()->preloadBackgroundMusic("");
  EXPECT_FALSE(audio()->willPlayBackgroundMusic());
}

// The old track must not play on when its replacement cannot be loaded. Afterwards the engine
// holds no track at all, neither the old nor the new one.
TEST_F(AudioTest, AFailedTrackSwitchLeavesNoMusicPlaying) {
  audio()->playBackgroundMusic(path("long.wav").c_str(), true);
  audio()->playBackgroundMusic(path("missing.wav").c_str(), true);
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  EXPECT_FALSE(audio()->willPlayBackgroundMusic());
}

// The first engine is given volumes other than the default, a loaded effect and playing music, so
// that anything carried over would show in the next one. Its pointer must not be used once end()
// has run.
TEST_F(AudioTest, EndFreesEverythingAndTheNextEngineStartsAfresh) {
  SGSimpleAudioEngine* first = audio();
  first->setEffectsVolume(0.2f);
  first->setBackgroundMusicVolume(0.4f);
  unsigned int id = first->playEffect(path("hit.wav").c_str(), true);
  first->playBackgroundMusic(path("long.wav").c_str(), true);
  ASSERT_TRUE(first->isBackgroundMusicPlaying());

  SGSimpleAudioEngine::end();
  SGSimpleAudioEngine::end();  // twice is harmless

  SGSimpleAudioEngine* fresh = audio();
  EXPECT_FALSE(fresh->isDeviceOpen());
  EXPECT_FALSE(fresh->willPlayBackgroundMusic());
  EXPECT_FALSE(fresh->isBackgroundMusicPlaying());
  EXPECT_FALSE(fresh->isEffectLoaded(path("hit.wav").c_str()));
  EXPECT_FLOAT_EQ(fresh->getEffectsVolume(), 1.0f);
  EXPECT_FLOAT_EQ(fresh->getBackgroundMusicVolume(), 1.0f);
  EXPECT_NE(fresh->playEffect(path("hit.wav").c_str(), false), 0u);
  fresh->stopEffect(id);  // an id of the ended engine means nothing here
  fresh->playBackgroundMusic(path("long.wav").c_str(), false);
  EXPECT_TRUE(fresh->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, WithoutADeviceEverythingAnswersWithFailureValuesAndLogsOnce) {
  // Set before the first audio() call, since the engine opens the device when a sound first needs
  // it.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(audio()->playEffect(path("hit.wav").c_str(), true), 0u);
  EXPECT_EQ(audio()->playEffect(path("hit.wav").c_str(), false), 0u);
  audio()->preloadEffect(path("hit.wav").c_str());
  audio()->preloadBackgroundMusic(path("long.wav").c_str());
  audio()->playBackgroundMusic(path("long.wav").c_str(), true);
  audio()->pauseBackgroundMusic();
  audio()->resumeBackgroundMusic();
  audio()->rewindBackgroundMusic();
  audio()->stopBackgroundMusic(true);
  audio()->pauseAllEffects();
  audio()->resumeAllEffects();
  audio()->stopAllEffects();
  audio()->unloadEffect(path("hit.wav").c_str());
  audio()->setEffectsVolume(0.5f);

  EXPECT_FALSE(audio()->isDeviceOpen());
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  EXPECT_FALSE(audio()->willPlayBackgroundMusic());
  EXPECT_FALSE(audio()->isEffectLoaded(path("hit.wav").c_str()));
  // A volume is remembered even without a device to apply it to.
  EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.5f);
  // Many calls above needed the device, yet one line is logged in all: the first failure reports
  // it and the later calls stay quiet.
  EXPECT_EQ(m_log.size(), 1u);
  EXPECT_EQ(logLinesWith("sounds are off"), 1);

  // A later engine tries the device again.
  SGSimpleAudioEngine::end();
  // The environment belongs to the whole process, so the working driver is put back before the new
  // engine tries to open the device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_NE(audio()->playEffect(path("hit.wav").c_str(), false), 0u);
}

// Package members exist only as bytes in memory: the music decoder reads from
// them for as long as the track plays.
TEST_F(AudioTest, SoundsPlayFromInsideTheAssetsPackage) {
  // These strings must live until zip_close: the last argument 0 of zip_source_buffer leaves them
  // owned by the test, and libzip reads the bytes when it closes the archive.
  const std::string shortWav = wavBytes(40), longWav = wavBytes(3000);
  fs::path package = m_dir / "game.apk";
  int error = 0;
  zip_t* archive = zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  zip_file_add(archive, "assets/sounds/bgm.wav", zip_source_buffer(archive, longWav.data(), longWav.size(), 0), 0);
  zip_file_add(archive, "assets/sounds/hit.wav", zip_source_buffer(archive, shortWav.data(), shortWav.size(), 0), 0);
  // Closing is what writes the package to disk, so it has to come before the assets root is
  // pointed at it.
  ASSERT_EQ(zip_close(archive), 0);
  ASSERT_TRUE(SGFileUtils::getInstance()->setAssetsRoot(package.string()));

  // Names are given relative to the package's assets folder: "sounds/bgm.wav" finds the member
  // "assets/sounds/bgm.wav".
  audio()->playBackgroundMusic("sounds/bgm.wav", true);
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  EXPECT_NE(audio()->playEffect("sounds/hit.wav", false), 0u);
  EXPECT_TRUE(audio()->isEffectLoaded("sounds/hit.wav"));
  // Lets the mixer go on decoding after the play call has returned, so the track has to keep
  // reading from memory that is still held.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  EXPECT_EQ(audio()->playEffect("sounds/none.wav", false), 0u);
}

}  // namespace
