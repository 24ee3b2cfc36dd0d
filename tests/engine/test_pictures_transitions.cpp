// Pictures of transitions between a red and a blue scene, rendered headless:
// half way the picture is neither scene, at the end it is the blue one.
#include <functional>

#include "engine/scene/SGLayer.h"
#include "engine/scene/SGTransition.h"
#include "gl_test_support.h"

namespace stage2d {
namespace {

constexpr int kWidth = 160, kHeight = 120;

using TransitionPicturesTest = testing_support::GLSceneTest<kWidth, kHeight, kSGDirectorProjectionDefault, 3>;

// Builds a new scene on each call, with the colour layer as its one child, so no two rounds of a
// test share a scene.
SGScene* colourScene(const sgColor4B& colour) {
  SGScene* scene = SGScene::create();
  scene->addChild(SGLayerColor::create(colour));
  return scene;
}

// Pairs a label for traces and picture names with a factory. The common signature hides the
// differing return types and the extra argument that the page turn takes.
struct Kind {
  const char* name;
  std::function<SGTransitionScene*(float, SGScene*)> make;
};

TEST_F(TransitionPicturesTest, HalfWayIsNeitherSceneAndTheEndIsTheIncomingOne) {
  const Kind kinds[] = {
      {"fade", [](float t, SGScene* s) { return SGTransitionFade::create(t, s); }},
      {"slide", [](float t, SGScene* s) { return SGTransitionSlideInL::create(t, s); }},
      {"split_cols", [](float t, SGScene* s) { return SGTransitionSplitCols::create(t, s); }},
      {"page_turn", [](float t, SGScene* s) { return SGTransitionPageTurn::create(t, s, false); }},
  };
  const sgColor4B red = sgc4(255, 0, 0, 255), blue = sgc4(0, 0, 255, 255);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    SGDirector* director = SGDirector::getInstance();
    // Each round starts again from a new red scene, because the round before ended on blue.
    director->replaceScene(colourScene(red));
    frames(2);
    render((std::string("transition_") + kind.name + "_start").c_str());
    // Copied, because the next render puts its own picture into m_pixels.
    const std::vector<uint8_t> redPicture = m_pixels;
    SGScene* blueScene = colourScene(blue);
    director->replaceScene(kind.make(1.0f, blueScene));
    // At 60 frames a second this is 0.5 of the 1.0 second transition; the 34 frames further down
    // bring the total to 64, just past the end.
    frames(30);
    render((std::string("transition_") + kind.name + "_half").c_str());
    const std::vector<uint8_t> half = m_pixels;
    frames(34);
    render((std::string("transition_") + kind.name + "_end").c_str());
    EXPECT_EQ(director->getRunningScene(), blueScene);
    const std::vector<uint8_t> bluePicture = m_pixels;
    // Samples every seventh pixel: 23 columns (x 0 to 154) by 18 rows (y 0 to 119).
    for (int y = 0; y < kHeight; y += 7)
      for (int x = 0; x < kWidth; x += 7) expectPixel(x, y, {0, 0, 255, 255});
    // Vectors of different lengths compare unequal, so without this check the next one could pass
    // on size alone.
    EXPECT_EQ(redPicture.size(), half.size());
    EXPECT_NE(half, redPicture);
    EXPECT_NE(half, bluePicture);
  }
}

// The outgoing scene's exit comes once, after the incoming scene entered; the
// incoming scene hears that the transition finished once, at the end.
TEST_F(TransitionPicturesTest, ScenesHearTheirCallbacksInTheEnginesOrder) {
  // Each override runs the base class first and logs afterwards. A null log turns recording off.
  struct Recording : SGScene {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override { SGScene::onEnter(); if (log) log->push_back(name + " enter"); }
    void onEnterTransitionDidFinish() override { SGScene::onEnterTransitionDidFinish(); if (log) log->push_back(name + " finished"); }
    void onExitTransitionDidStart() override { SGScene::onExitTransitionDidStart(); if (log) log->push_back(name + " leaving"); }
    void onExit() override { SGScene::onExit(); if (log) log->push_back(name + " exit"); }
  };
  std::vector<std::string> log;
  auto make = [&](const char* name) {
    auto* scene = new Recording;
    scene->init();
    scene->autorelease();
    scene->log = &log;
    scene->name = name;
    return scene;
  };
  SGDirector* director = SGDirector::getInstance();
  director->replaceScene(make("old"));
  frames(2);
  // Drops what the old scene logged while entering, so the list holds the transition's callbacks
  // only.
  log.clear();
  Recording* incoming = make("new");
  director->replaceScene(SGTransitionCrossFade::create(0.2f, incoming));
  frames(20);
  // Comparing whole lists checks the order and also fails on a repeated or extra callback.
  EXPECT_EQ(log, (std::vector<std::string>{"old leaving", "new enter", "old exit", "new finished"}));
  EXPECT_EQ(director->getRunningScene(), incoming);
  // The scene is still running and can outlive the local log, so a later exit must not write to
  // it.
  incoming->log = nullptr;
}

}  // namespace
}  // namespace stage2d
