#include "engine/input/SGAccelerometer.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace stage2d {
namespace {

void retainDelegate(SGAccelerometerDelegate* d) { SG_SAFE_RETAIN(dynamic_cast<SGObject*>(d)); }
void releaseDelegate(SGAccelerometerDelegate* d) { SG_SAFE_RELEASE(dynamic_cast<SGObject*>(d)); }

}  // namespace

SGAccelerometer* SGAccelerometer::create() { return autoreleased(new SGAccelerometer()); }

SGAccelerometer::~SGAccelerometer() {
  for (auto* d : m_delegates) releaseDelegate(d);
  for (auto& p : m_pending) {
    if (p.first) releaseDelegate(p.second);
  }
}

bool SGAccelerometer::hasDelegate(SGAccelerometerDelegate* delegate) const {
  for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
    if (it->second == delegate) return it->first;
  }
  return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void SGAccelerometer::addDelegate(SGAccelerometerDelegate* delegate) {
  if (!delegate || hasDelegate(delegate)) return;
  retainDelegate(delegate);
  if (m_locked) m_pending.emplace_back(true, delegate);
  else m_delegates.push_back(delegate);
}

void SGAccelerometer::removeDelegate(SGAccelerometerDelegate* delegate) {
  if (!delegate || !hasDelegate(delegate)) return;
  if (m_locked) {
    m_pending.emplace_back(false, delegate);
    return;
  }
  m_delegates.erase(std::find(m_delegates.begin(), m_delegates.end(), delegate));
  releaseDelegate(delegate);
}

void SGAccelerometer::applyPending() {
  std::vector<std::pair<bool, SGAccelerometerDelegate*>> pending;
  pending.swap(m_pending);
  for (auto& p : pending) {
    if (p.first) {
      m_delegates.push_back(p.second);
      continue;
    }
    auto it = std::find(m_delegates.begin(), m_delegates.end(), p.second);
    if (it != m_delegates.end()) {
      m_delegates.erase(it);
      releaseDelegate(p.second);
    }
  }
}

void SGAccelerometer::setAccelerometerInterval(float interval) {
  if (!(interval > 0)) {
    SGLog("SGAccelerometer: interval %f refused; it stays %f", interval, m_interval);
    return;
  }
  m_interval = interval;
}

void SGAccelerometer::update(double x, double y, double z, double timestamp) {
  m_acceleration.x = x;
  m_acceleration.y = y;
  m_acceleration.z = z;
  m_acceleration.timestamp = timestamp;
  if (m_locked) return;
  m_locked = true;
  std::vector<SGAccelerometerDelegate*> delegates(m_delegates);
  for (auto* d : delegates) {
    if (hasDelegate(d)) d->didAccelerate(&m_acceleration);
  }
  m_locked = false;
  applyPending();
}

}  // namespace stage2d
