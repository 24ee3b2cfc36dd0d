// Weak links: pointers that do not own an object and become null when it dies.
#include <gtest/gtest.h>

#include "engine/base/SGObject.h"

namespace stage2d {
namespace {

// Records what a weak link to itself held while its destructor ran.
class Probe : public SGObject {
 public:
  explicit Probe(SGObject** link) : m_link(link) {}
  ~Probe() override { *m_seen = *m_link; }
  void reportTo(SGObject** seen) { m_seen = seen; }

 private:
  SGObject** m_link;
  SGObject** m_seen = nullptr;
};

TEST(WeakLinks, LinksBecomeNullWhenTheObjectDies) {
  SGObject *a = nullptr, *b = nullptr, *forgotten = nullptr;
  auto* probe = new Probe(&a);
  SGObject* seen = probe;
  probe->reportTo(&seen);
  a = b = forgotten = probe;
  probe->addWeakLink(&a);
  probe->addWeakLink(&b);
  probe->addWeakLink(&forgotten);
  probe->removeWeakLink(&forgotten);
  probe->retain();
  probe->release();
  EXPECT_EQ(a, static_cast<SGObject*>(probe)) << "alive while references remain";
  SGObject* address = probe;
  probe->release();
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(seen, nullptr) << "cleared before the destructors ran";
  EXPECT_EQ(forgotten, address) << "a link taken back is left alone";
}

}  // namespace
}  // namespace stage2d
