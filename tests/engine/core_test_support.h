// Shared set-up for the engine core tests: a manual clock, a pool of our own,
// and a fresh director per test (none in the core-only build, which has no
// director: its tests do not run frames).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/SGObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#ifndef STAGE2D_CORE_ONLY
#include "engine/scene/SGDirector.h"
#endif

namespace stage2d {
namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::setManual(true);
    m_pool = new SGAutoreleasePool();
    m_liveAtStart = SGObject::liveObjects();
    m_sink = log::addSink([this](LogLevel, const std::string&, const std::string& text) { m_log.push_back(text); });
  }
  void TearDown() override {
    log::removeSink(m_sink);
#ifndef STAGE2D_CORE_ONLY
    SGDirector::destroyInstance();
#endif
    delete m_pool;
  }
#ifndef STAGE2D_CORE_ONLY
  // One frame of fixed length: the clock moves, then the director runs its loop.
  void frame(double dt = 1.0 / 60.0) {
    Clock::advance(dt);
    SGDirector::getInstance()->mainLoop();
  }
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
#endif
  bool logged(const std::string& part) const {
    for (const auto& line : m_log) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  SGAutoreleasePool* m_pool = nullptr;
  int m_liveAtStart = 0;
  int m_sink = 0;
  std::vector<std::string> m_log;
};

}  // namespace testing_support
}  // namespace stage2d
