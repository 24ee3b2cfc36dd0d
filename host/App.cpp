// The application behind the entry points: the engine's director, view and
// dispatchers, driven the way the device's Java side drives them.
#include "host/App.h"

#include <string>

#include "engine/input/SGAccelerometer.h"
#include "engine/input/SGKeypadDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "host/AppDelegate.h"
#include "host/Entries.h"
#include "sdk/QZMobileSDK.h"

namespace stage2d {
namespace host {

void appSetPaths(const char* assetsDir, const char* writableDir) {
  SGFileUtils* files = SGFileUtils::getInstance();
  if (assetsDir && *assetsDir) files->setAssetsRoot(assetsDir);
  if (writableDir && *writableDir) files->setWritablePath(writableDir);
}

// The renderer's native initialisation: a process that already has a view (the
// surface was made again) changes nothing.
void appInit(int width, int height) {
  SGDirector* director = SGDirector::getInstance();
  if (director->getOpenGLView()) return;
  SGGLView::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  log::print(log::kEngineTag, "surface %dx%d", width, height);
  sdk::setRenderingThread();
  AppDelegate* delegate = new AppDelegate;  // the one delegate; it lives as long as the process
  delegate->run();
}

void appFrame() {
  sdk::deliverPendingResults();
  SGDirector::getInstance()->mainLoop();
}

void appTouch(int kind, int id, float x, float y) {
  SGGLView* view = SGGLView::getInstance();
  switch (kind) {
    case STAGE2D_TOUCH_DOWN: view->handleTouchesBegin(1, &id, &x, &y); break;
    case STAGE2D_TOUCH_MOVE: view->handleTouchesMove(1, &id, &x, &y); break;
    case STAGE2D_TOUCH_UP: view->handleTouchesEnd(1, &id, &x, &y); break;
    case STAGE2D_TOUCH_CANCEL: view->handleTouchesCancel(1, &id, &x, &y); break;
    default: break;
  }
}

bool appKey(int keyCode) {
  SGKeypadDispatcher* keypad = SGDirector::getInstance()->getKeypadDispatcher();
  if (keyCode == STAGE2D_KEY_BACK) return keypad->dispatchKeypadMSG(kTypeBackClicked);
  if (keyCode == STAGE2D_KEY_MENU) return keypad->dispatchKeypadMSG(kTypeMenuClicked);
  return false;
}

void appAccelerometer(float x, float y, float z, double timestamp) {
  SGDirector::getInstance()->getAccelerometer()->update(x, y, z, timestamp);
}

void appPause() {
  if (SGApplication* app = SGApplication::sharedApplication()) app->applicationDidEnterBackground();
}

void appResume() {
  if (SGApplication* app = SGApplication::sharedApplication()) app->applicationWillEnterForeground();
}

}  // namespace host
}  // namespace stage2d
