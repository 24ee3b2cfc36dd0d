// What both layout fuzzers check of one input: a loaded tree keeps to the
// reader's depth limit, and once the pool is drained and the loaded timelines
// forgotten nothing the input made lives on.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/SGObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGDirector.h"
#include "engine/ui/UILayoutReader.h"
#include "engine/ui/UITimeline.h"

namespace layout_fuzz {

#define check(condition)                                                   \
  do {                                                                     \
    if (!(condition)) {                                                    \
      fprintf(stderr, "layout fuzzer: %s does not hold\n", #condition);    \
      abort();                                                             \
    }                                                                      \
  } while (0)

inline int depthOf(stage2d::extension::UIWidget* w) {
  int deepest = 0;
  for (stage2d::extension::UIWidget* c : w->getWidgetChildren()) {
    const int d = depthOf(c) + 1;
    if (d > deepest) deepest = d;
  }
  return deepest;
}

// One load, its pool drained and the loaded timelines forgotten.
template <class Load>
void loadOnce(Load& load) {
  stage2d::SGAutoreleasePool pool;
  if (stage2d::extension::UIWidget* root = load()) {
    // Scroll views put their content one level further down.
    check(depthOf(root) <= 2 * stage2d::extension::UILayoutReader::kMaxDepth);
  }
  stage2d::extension::UIActionStore::getInstance()->clear();
  pool.drain();
}

// The input loaded twice: the first load may fill the engine's caches (fonts,
// glyphs), the second must leave exactly as many objects alive as it found.
template <class Load>
int run(Load&& load) {
  static bool quiet = (stage2d::log::setStderr(false), true);
  (void)quiet;
  stage2d::SGDirector::getInstance();
  loadOnce(load);
  const int before = stage2d::SGObject::liveObjects();
  loadOnce(load);
  check(stage2d::SGObject::liveObjects() == before);
  return 0;
}

}  // namespace layout_fuzz
