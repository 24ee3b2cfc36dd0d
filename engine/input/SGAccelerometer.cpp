/*
 * Stores each new reading in one shared record and passes its address to the registered delegates
 * through the delegate list, which also handles changes made during a dispatch.
 */
#include "engine/input/SGAccelerometer.h"

#include "engine/platform/Log.h"

namespace stage2d {

SGAccelerometer* SGAccelerometer::create() { return autoreleased(new SGAccelerometer()); }

bool SGAccelerometer::hasDelegate(SGAccelerometerDelegate* delegate) const { return m_delegates.has(delegate); }

void SGAccelerometer::addDelegate(SGAccelerometerDelegate* delegate) { m_delegates.add(delegate); }

void SGAccelerometer::removeDelegate(SGAccelerometerDelegate* delegate) { m_delegates.remove(delegate); }

void SGAccelerometer::setAccelerometerInterval(float interval) {
  // Written as a negated test so that NaN, which compares false with everything, is refused along
  // with 0 and negatives; the previous interval, 1/60 at first, then stays.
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
  // A reading that arrives from inside a delegate's call is kept, not delivered again.
  m_delegates.dispatch([this](SGAccelerometerDelegate* d) { d->didAccelerate(&m_acceleration); });
}

}  // namespace stage2d
