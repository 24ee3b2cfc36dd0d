/*
 * Brings the game up on the engine and follows the application in and out of the background.
 * Launching configures the director and the texture key, then shows a logo scene whose action
 * sequence hands over to the Python side once the wait is over. That sequence holds a pointer to
 * the delegate, so the delegate must outlive it. Going to the background stops animation and
 * music, and returning restarts both.
 */
#include "host/AppDelegate.h"

#include <cstdint>

#include "build_keys.h"
#include "engine/actions/SGActionInstant.h"
#include "engine/actions/SGActionInterval.h"
#include "engine/audio/SGSimpleAudioEngine.h"
#include "engine/renderer/SGTextureCrypto.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGSprite.h"
#include "host/PythonImport.h"

namespace stage2d {
namespace host {
namespace {

constexpr const char* kBackgroundLogo = "images/logo/logob.png";
constexpr const char* kPartnerLogo = "images/logo/qz.png";
constexpr float kBackgroundLogoScale = 2.0f;
constexpr float kPartnerLogoScale = 3.0f;
constexpr float kLogoSeconds = 1.5f;
constexpr double kFrameInterval = 1.0 / 60;  // 0.016666666666666666

}  // namespace

AppDelegate::~AppDelegate() { SGSimpleAudioEngine::end(); }

bool AppDelegate::applicationDidFinishLaunching() {
  SGDirector* director = SGDirector::getInstance();
  // appInit returns early once the director has a view, so this call is also what keeps a
  // recreated surface from launching a second time.
  director->setOpenGLView(SGGLView::getInstance());
  director->setDisplayStats(false);
  director->setAnimationInterval(kFrameInterval);
  const uint32_t key[4] = {STAGE2D_TEXTURE_KEY_WORDS};
  // Set before the loading scene creates the first sprites, as their images may be encrypted
  // containers that need the key.
  SGTextureCrypto::setKey(key[0], key[1], key[2], key[3]);
  showLoadingScene();
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  SGDirector::getInstance()->stopAnimation();
  SGSimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
  SGDirector::getInstance()->startAnimation();
  SGSimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

void AppDelegate::showLoadingScene() {
  SGScene* scene = SGScene::create();
  SGSprite* background = SGSprite::create(kBackgroundLogo);
  SGSprite* partner = SGSprite::create(kPartnerLogo);
  SGSize win = SGDirector::getInstance()->getWinSize();
  // Half the window each way: 1280 by 720 gives (640, 360), shared by both logos.
  SGPoint centre(win.width * 0.5f, win.height * 0.5f);
  SGFiniteTimeAction* wait = SGDelayTime::create(kLogoSeconds);
  // The call-function action calls showGameScene on the delegate.
  SGFiniteTimeAction* start = SGCallFunc::create([this] { showGameScene(); });
  // The null pointer ends the variable argument list; without it create would read past the last
  // action.
  SGSequence* sequence = SGSequence::create(wait, start, nullptr);
  // Both sprites are needed; a package without its logos still starts the game.
  if (partner) partner->setScale(kPartnerLogoScale);
  if (background) background->setScale(kBackgroundLogoScale);
  if (partner) partner->setPosition(centre);
  if (background) background->setPosition(centre);
  if (background) scene->addChild(background);
  if (partner) scene->addChild(partner);
  SGDirector::getInstance()->runWithScene(scene);
  // Run on the scene rather than on a sprite, so the game still starts when neither logo could be
  // created.
  scene->runAction(sequence);
}

void AppDelegate::showGameScene() { CPythonImport::GetInstance()->load("game"); }

}  // namespace host
}  // namespace stage2d
