/*
 * Keeps a finger's start, previous and current points in view coordinates and converts them
 * through the director each time a GL position is asked for.
 */
#include "engine/input/SGTouch.h"

#include "engine/scene/SGDirector.h"

namespace stage2d {

SGTouch* SGTouch::create() { return autoreleased(new SGTouch()); }

void SGTouch::setTouchInfo(int id, float x, float y) {
  m_id = id;
  m_prevPoint = m_point;
  m_point = SGPoint(x, y);
  // With first (10, 20) and then (13, 24), the start stays (10, 20), previous becomes (10, 20) and
  // current (13, 24).
  if (!m_startPointCaptured) {
    m_startPoint = m_point;
    m_prevPoint = m_point;  // no movement before the first point
    m_startPointCaptured = true;
  }
}

SGPoint SGTouch::getLocation() const { return SGDirector::getInstance()->convertToGL(m_point); }
SGPoint SGTouch::getPreviousLocation() const { return SGDirector::getInstance()->convertToGL(m_prevPoint); }
SGPoint SGTouch::getStartLocation() const { return SGDirector::getInstance()->convertToGL(m_startPoint); }
SGPoint SGTouch::getDelta() const { return getLocation() - getPreviousLocation(); }

SGEvent* SGEvent::create() { return autoreleased(new SGEvent()); }

}  // namespace stage2d
