/*
 * Makes an autoreleased root node that reads the window size from the director once, in init();
 * when init() fails, create() returns null.
 */
#include "engine/scene/SGScene.h"

#include "engine/scene/SGDirector.h"

namespace stage2d {

SGScene* SGScene::create() {
  SGScene* scene = new SGScene();
  if (!scene->init()) {
    scene->release();
    return nullptr;
  }
  return autoreleased(scene);
}

bool SGScene::init() {
  if (!SGNode::init()) return false;
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(SGPoint(0.5f, 0.5f));
  setContentSize(SGDirector::getInstance()->getWinSize());
  return true;
}

}  // namespace stage2d
