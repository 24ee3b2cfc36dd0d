// Accelerometer readings, delivered to every registered delegate. The reading
// handed to delegates is the accelerometer's own record, updated in place, so a
// pointer kept from one call shows the newest values later.
#pragma once

#include "engine/base/SGObject.h"
#include "engine/input/SGDelegateList.h"

namespace stage2d {

struct SGAcceleration {
  double x = 0, y = 0, z = 0;
  double timestamp = 0;     // seconds
};

class SGAccelerometerDelegate {
 public:
  virtual ~SGAccelerometerDelegate() = default;
  virtual void didAccelerate(SGAcceleration* acceleration) {}
};

class SGAccelerometer : public SGObject {
 public:
  static SGAccelerometer* create();

  void addDelegate(SGAccelerometerDelegate* delegate);  // retained when it is an SGObject; twice is ignored
  void removeDelegate(SGAccelerometerDelegate* delegate);
  bool hasDelegate(SGAccelerometerDelegate* delegate) const;
  // How often the platform should sample, seconds; values <= 0 are refused.
  void setAccelerometerInterval(float interval);
  float getAccelerometerInterval() const { return m_interval; }

  using SGObject::update;                                        // the scheduler's call stays visible
  void update(double x, double y, double z, double timestamp);  // a new reading from the platform
  SGAcceleration* getAcceleration() { return &m_acceleration; }

 protected:
  SGAccelerometer() = default;

 private:
  SGDelegateList<SGAccelerometerDelegate> m_delegates;
  float m_interval = 1.0f / 60.0f;
  SGAcceleration m_acceleration;
};

}  // namespace stage2d
