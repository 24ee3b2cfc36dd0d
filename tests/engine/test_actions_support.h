// Shared set-up for the action tests: an action manager of the test's own,
// stepped with a fixed step that floats add up exactly (1/64 s).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/actions/SGActions.h"
#include "engine/scene/SGNode.h"

namespace stage2d {
namespace testing_support {

constexpr float kStep = 1.0f / 64;

class ActionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    manager = SGActionManager::create();
    manager->retain();
  }
  void TearDown() override {
    manager->release();
    EngineTest::TearDown();
  }
  // Adds the action and takes its first step, which counts as time 0.
  void start(SGAction* action, SGNode* node) {
    manager->addAction(action, node, false);
    manager->update(kStep);
  }
  // Steps until `seconds` have passed (a step that goes past the end included).
  void advance(float seconds, float step = kStep) {
    const int steps = static_cast<int>(std::ceil(seconds / step - 1e-3f));
    for (int i = 0; i < steps; ++i) manager->update(step);
  }

  SGActionManager* manager = nullptr;
};

// Collects the calls that call-function actions make, in order.
class Recorder : public SGObject {
 public:
  static Recorder* create() { return autoreleased(new Recorder()); }
  void a() { calls.push_back("a"); }
  void b() { calls.push_back("b"); }
  void c() { calls.push_back("c"); }
  void node(SGNode* n) { calls.push_back("node:" + std::to_string(n ? n->getTag() : -1)); }
  void nodeData(SGNode* n, void* d) { calls.push_back("nd:" + std::to_string(n->getTag()) + ":" + *static_cast<std::string*>(d)); }
  void object(SGObject* o) { calls.push_back(o ? "object" : "null"); }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls) n += c == name;
    return n;
  }
  std::vector<std::string> calls;
};

}  // namespace testing_support
}  // namespace stage2d
