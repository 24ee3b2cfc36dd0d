// The application through libgame.so's entry points, as the device's Java side
// drives it: the logo scene, a second initialisation, going to the background.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/SGSimpleAudioEngine.h"
#include "engine/base/SGArray.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SGGLSurface.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGSprite.h"
#include "host/Entries.h"
#include "tests/audio/wav_file.h"
#include "tests/common/TempDirs.h"

namespace fs = std::filesystem;
using namespace stage2d;

namespace {

// Starts the application once for the whole suite, through its entry functions, and then checks it
// between frames driven by hand. The suite's set-up makes the surface and two sound files,
// switches the clock to manual, initialises the engine and draws one frame. All tests share that
// one application with its director and audio engine, so what one test changes the next one sees.
// Time moves only when the clock is advanced, by 1/60 s before each render.
constexpr int kWidth = 400, kHeight = 240;  // not square

class AppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set before the engine starts: SDL takes its audio driver from the environment, and the dummy
    // one needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    s_surface = SGGLSurface::createHeadless(kWidth, kHeight).release();
    s_dir = stage2d_test::makeTempDir("/tmp/stage2d-app-XXXXXX");
    std::ofstream(s_dir + "/music.wav", std::ios::binary) << stage2d_test::wavBytes(3000);
    std::ofstream(s_dir + "/effect.wav", std::ios::binary) << stage2d_test::wavBytes(3000);
    Clock::setManual(true);
    stage2d_set_paths(STAGE2D_TEST_ASSETS, (s_dir + "/writable/").c_str());
    stage2d_native_init(kWidth, kHeight);
    Clock::advance(1.0 / 60);
    stage2d_render();  // the first frame makes the logo scene the running one
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      Clock::advance(1.0 / 60);
      stage2d_render();
    }
  }
  static SGGLSurface* s_surface;
  static std::string s_dir;
};

SGGLSurface* AppTest::s_surface = nullptr;
std::string AppTest::s_dir;

}  // namespace

TEST_F(AppTest, LogoSceneCentresBothLogosWithThePartnerOnTop) {
  ASSERT_NE(s_surface, nullptr);
  SGScene* scene = SGDirector::getInstance()->getRunningScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->getChildrenCount(), 2u);
  auto* background = dynamic_cast<SGSprite*>(scene->getChildren()->objectAtIndex(0));
  auto* partner = dynamic_cast<SGSprite*>(scene->getChildren()->objectAtIndex(1));
  ASSERT_TRUE(background && partner);
  // The centre is (200, 120). As the sides differ, mixing up width and height would fail here.
  for (SGSprite* logo : {background, partner}) {
    EXPECT_FLOAT_EQ(logo->getPosition().x, kWidth * 0.5f);
    EXPECT_FLOAT_EQ(logo->getPosition().y, kHeight * 0.5f);
  }
  EXPECT_FLOAT_EQ(background->getScale(), 2.0f);
  EXPECT_FLOAT_EQ(partner->getScale(), 3.0f);
  EXPECT_EQ(SGDirector::getInstance()->getAnimationInterval(), 1.0 / 60);
  EXPECT_FALSE(SGDirector::getInstance()->isDisplayStats());
}

TEST_F(AppTest, ASecondInitialisationChangesNothing) {
  SGScene* scene = SGDirector::getInstance()->getRunningScene();
  // Asks for 800 by 480 while the frame must stay 400 wide: the second call may neither resize the
  // view nor replace the running scene.
  stage2d_native_init(kWidth * 2, kHeight * 2);
  EXPECT_EQ(SGDirector::getInstance()->getRunningScene(), scene);
  EXPECT_FLOAT_EQ(SGGLView::getInstance()->getFrameSize().width, kWidth);
}

TEST_F(AppTest, BackgroundStopsFramesAndPausesOnlyTheMusic) {
  SGSimpleAudioEngine* audio = SGSimpleAudioEngine::sharedEngine();
  audio->playBackgroundMusic((s_dir + "/music.wav").c_str(), true);
  unsigned int effect = audio->playEffect((s_dir + "/effect.wav").c_str(), true);
  ASSERT_TRUE(audio->isBackgroundMusicPlaying());
  ASSERT_TRUE(audio->isEffectPlaying(effect));
  // This count has to survive five stage2d_render() calls while paused, and to grow again after
  // the resume.
  unsigned int before = SGDirector::getInstance()->getTotalFrames();

  stage2d_pause();
  frames(5);
  EXPECT_TRUE(audio->isBackgroundMusicPaused());
  EXPECT_TRUE(audio->isEffectPlaying(effect)) << "effects are not touched";
  EXPECT_EQ(SGDirector::getInstance()->getTotalFrames(), before) << "no frame advances in the background";

  stage2d_resume();
  frames(5);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_GT(SGDirector::getInstance()->getTotalFrames(), before);
  // The audio engine belongs to the whole process, so sounds left on here would play on into the
  // next test.
  audio->stopAllEffects();
  audio->stopBackgroundMusic(true);
}
