// What the benchmarks that draw share: the engine set up on a headless surface
// the way the game's start-up sets it up, without the scripts.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/SGObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGGLSurface.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"

namespace stage2d {
namespace bench {

// A headless surface of width x height, the engine log kept off stderr, a manual
// clock, a bottom autorelease pool, a view of that size and the director in 2D
// projection, running an empty scene unless told not to. Lives as long as the
// benchmark draws.
class HeadlessStage {
 public:
  // False, with a line on stderr naming `who`, when no surface can be made.
  bool start(int width, int height, const char* who, bool runEmptyScene = true) {
    log::setStderr(false);
    std::string error;
    m_surface = SGGLSurface::createHeadless(width, height, &error);
    if (!m_surface || !m_surface->makeCurrent()) {
      std::fprintf(stderr, "%s: no headless GL surface: %s\n", who, error.c_str());
      return false;
    }
    Clock::setManual(true);
    m_pool = std::make_unique<SGAutoreleasePool>();
    SGGLView* view = SGGLView::create();
    view->setFrameSize(width, height);
    view->setDesignResolutionSize(width, height, kResolutionShowAll);
    SGDirector* director = SGDirector::getInstance();
    director->setOpenGLView(view);
    director->setProjection(kSGDirectorProjection2D);
    if (runEmptyScene) director->runWithScene(SGScene::create());
    return true;
  }

 private:
  std::unique_ptr<SGGLSurface> m_surface;
  std::unique_ptr<SGAutoreleasePool> m_pool;
};

}  // namespace bench
}  // namespace stage2d
