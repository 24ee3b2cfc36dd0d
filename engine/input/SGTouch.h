// One finger on the screen. Points "in view" are in screen points with the
// origin at the top left, as the device reports them; the others are the same
// points in GL coordinates (origin bottom left), converted by the director.
#pragma once

#include "engine/base/SGObject.h"
#include "engine/base/SGTypes.h"

namespace stage2d {

class SGTouch : public SGObject {
 public:
  static SGTouch* create();              // id 0, every point at the origin, autoreleased
  SGTouch() = default;                   // public: a touch may also live inside another object

  int getID() const { return m_id; }
  // The current point becomes the previous one and (x, y) (view coordinates)
  // the current one; the first call also makes it the start point.
  void setTouchInfo(int id, float x, float y);

  SGPoint getLocationInView() const { return m_point; }
  SGPoint getPreviousLocationInView() const { return m_prevPoint; }
  SGPoint getStartLocationInView() const { return m_startPoint; }
  SGPoint getLocation() const;           // GL coordinates
  SGPoint getPreviousLocation() const;
  SGPoint getStartLocation() const;
  SGPoint getDelta() const;              // current minus previous, GL coordinates

 private:
  int m_id = 0;
  bool m_startPointCaptured = false;
  SGPoint m_point, m_prevPoint, m_startPoint;
};

// The event that goes with a touch callback. It carries nothing yet; delegates
// receive it so the callback signatures need not change when it does.
class SGEvent : public SGObject {
 public:
  static SGEvent* create();
  SGEvent() = default;
};

}  // namespace stage2d
