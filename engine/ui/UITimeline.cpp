// [SECTION] action node: key frames
// [SECTION] action object: playing
// [SECTION] store of loaded timelines
#include "engine/ui/UITimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SGDirector.h"
#include "engine/scene/SGScheduler.h"

namespace stage2d {
namespace extension {

// ---------------------------------------------------------------- [SECTION] action node: key frames

ActionNode* ActionNode::create() {
  // The caller gets an autoreleased node and must retain it, or add it to an action object, to
  // keep it.
  auto* node = new ActionNode();
  node->autorelease();
  return node;
}

ActionNode::~ActionNode() {
  // The link is the address of this object's m_target, so it must be withdrawn before that memory
  // goes away.
  if (m_target) m_target->removeWeakLink(&m_target);
}

void ActionNode::setTarget(UIWidget* widget) {
  // Has to happen while m_target still points to the old widget, since the link is registered
  // there.
  if (m_target) m_target->removeWeakLink(&m_target);
  m_target = widget;
  if (m_target) m_target->addWeakLink(&m_target);
}

void ActionNode::addFrame(const ActionFrame& frame) {
  // Keeps the frames sorted and their numbers unique, which getLastFrame and bracket rely on. With
  // frames 0, 10 and 20, adding 15 goes in before 20, while adding 10 replaces the whole old
  // frame, including properties that the new one does not set.
  auto it = std::lower_bound(m_frames.begin(), m_frames.end(), frame.frame,
                             [](const ActionFrame& f, int n) { return f.frame < n; });
  if (it != m_frames.end() && it->frame == frame.frame) *it = frame;
  else m_frames.insert(it, frame);
}

namespace {

float mix(float a, float b, float t) { return a + (b - a) * t; }
uint8_t mixByte(int a, int b, float t) {
  // Rounds, then clamps, because an opacity in a key frame is a plain int and may lie outside a
  // byte. Halfway from 0 to 255 is 127.5, which gives 128.
  return static_cast<uint8_t>(std::max(0, std::min(255, static_cast<int>(std::lround(mix(a, b, t))))));
}

// The key frame at or before `frame` that sets the property, and the next one after it that does.
template <class Has>
void bracket(const std::vector<ActionFrame>& frames, float frame, Has has, const ActionFrame** before,
             const ActionFrame** after) {
  *before = *after = nullptr;
  // Relies on the frame order: the last match at or before the time wins, and the first one after
  // it. With position set at 0 and 20 and opacity at 10, position at frame 12 is bracketed by 0
  // and 20.
  for (const ActionFrame& f : frames) {
    if (!has(f)) continue;
    if (f.frame <= frame) *before = &f;
    else if (!*after) *after = &f;
  }
}

// Hands apply the two key frames and the fraction between them. With a key on one side alone, that
// key is passed twice with fraction 0, which holds its value. Frame 12 between 0 and 20 gives 0.6;
// the divisor is at least 1, as a lies at or before the time and b after it.
template <class Has, class Apply>
void applyProperty(const std::vector<ActionFrame>& frames, float frame, Has has, Apply apply) {
  const ActionFrame *a, *b;
  bracket(frames, frame, has, &a, &b);
  if (!a && !b) return;
  if (!a) apply(*b, *b, 0.0f);
  else if (!b) apply(*a, *a, 0.0f);
  else apply(*a, *b, (frame - a->frame) / static_cast<float>(b->frame - a->frame));
}

}  // namespace

// Properties are worked out separately, so key frames may set different ones; a property that no
// key frame sets is left as the widget has it.
void ActionNode::applyAt(float frame) {
  UIWidget* w = getTarget();
  if (!w || m_frames.empty()) return;
  applyProperty(m_frames, frame, [](const ActionFrame& f) { return f.hasPosition; },
                [w](const ActionFrame& a, const ActionFrame& b, float t) {
                  w->setPosition(SGPoint(mix(a.position.x, b.position.x, t), mix(a.position.y, b.position.y, t)));
                });
  applyProperty(m_frames, frame, [](const ActionFrame& f) { return f.hasScale; },
                [w](const ActionFrame& a, const ActionFrame& b, float t) {
                  w->setScaleX(mix(a.scaleX, b.scaleX, t));
                  w->setScaleY(mix(a.scaleY, b.scaleY, t));
                });
  applyProperty(m_frames, frame, [](const ActionFrame& f) { return f.hasRotation; },
                [w](const ActionFrame& a, const ActionFrame& b, float t) { w->setRotation(mix(a.rotation, b.rotation, t)); });
  applyProperty(m_frames, frame, [](const ActionFrame& f) { return f.hasOpacity; },
                [w](const ActionFrame& a, const ActionFrame& b, float t) { w->setOpacity(mixByte(a.opacity, b.opacity, t)); });
  applyProperty(m_frames, frame, [](const ActionFrame& f) { return f.hasColor; },
                [w](const ActionFrame& a, const ActionFrame& b, float t) {
                  w->setColor(sgColor3B{mixByte(a.color.r, b.color.r, t), mixByte(a.color.g, b.color.g, t),
                                        mixByte(a.color.b, b.color.b, t)});
                });
}

// ---------------------------------------------------------------- [SECTION] action object: playing

ActionObject* ActionObject::create() {
  auto* action = new ActionObject();
  action->m_nodes = SGArray::create();
  action->m_nodes->retain();
  action->autorelease();
  return action;
}

ActionObject::~ActionObject() {
  if (m_playing) SGDirector::getInstance()->getScheduler()->unscheduleUpdateForTarget(this);
  SG_SAFE_RELEASE(m_nodes);
}

void ActionObject::setUnitTime(float time) {
  // updateToFrameByTime divides by the unit time, so a bad value leaves the former one in place.
  if (time > 0 && std::isfinite(time)) m_unitTime = time;
}

float ActionObject::getTotalTime() const {
  int last = 0;
  for (SGObject* o : *m_nodes) last = std::max(last, static_cast<ActionNode*>(o)->getLastFrame());
  // The end is the highest key frame of the nodes: frame 20 at 0.1 seconds per frame gives 2
  // seconds.
  return static_cast<float>(last) * m_unitTime;
}

void ActionObject::addActionNode(ActionNode* node) {
  if (node && !m_nodes->containsObject(node)) m_nodes->addObject(node);
}

void ActionObject::removeActionNode(ActionNode* node) {
  if (node) m_nodes->removeObject(node);
}

void ActionObject::play() {
  if (m_playing) return;
  // An action that has run to its end starts over; one paused midway goes on from there.
  if (m_currentTime >= getTotalTime()) m_currentTime = 0;
  if (getTotalTime() <= 0) {  // a single frame or none: shown, and over at once
    updateToFrameByTime(0);
    return;
  }
  m_playing = true;
  retain();  // the scheduler does not keep its targets: playing keeps the object
  SGDirector::getInstance()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
  // Shows the starting frame now instead of after the first scheduler tick.
  updateToFrameByTime(m_currentTime);
}

void ActionObject::pause() {
  if (!m_playing) return;
  m_playing = false;
  SGDirector::getInstance()->getScheduler()->unscheduleUpdateForTarget(this);
  // Gives back the reference play took; the m_playing test above keeps a second pause from
  // releasing twice.
  release();
}

void ActionObject::stop() {
  pause();
  m_currentTime = 0;
}

void ActionObject::updateToFrameByTime(float time) {
  if (!std::isfinite(time)) return;
  m_currentTime = time;
  const float frame = time / m_unitTime;
  // Iterates over a copy, so a change of the node list while widgets are being moved cannot
  // invalidate the loop.
  const std::vector<SGObject*> nodes(m_nodes->begin(), m_nodes->end());
  for (SGObject* o : nodes) static_cast<ActionNode*>(o)->applyAt(frame);
}

void ActionObject::update(float dt) {
  const float total = getTotalTime();
  float t = m_currentTime + dt;
  if (t >= total) {
    if (m_loop && total > 0) {
      // Carries the overshoot into the next round: with a total of 2, time 1.9 plus a step of 0.25
      // goes on at 0.15.
      t = std::fmod(t, total);
    } else {
      // Applies the last frame exactly, however far the step overshot. The current time stays at
      // the end, which makes the next play restart from 0.
      updateToFrameByTime(total);
      pause();
      return;
    }
  }
  updateToFrameByTime(t);
}

// ---------------------------------------------------------------- [SECTION] store of loaded timelines

// Never destroyed: the objects it holds are given up by clear() at the host's
// end, which runs while the process exits, after the function-local statics.
UIActionStore* UIActionStore::getInstance() {
  static auto* store = new UIActionStore;
  return store;
}

void UIActionStore::add(const std::string& file, ActionObject* action) {
  if (!action) return;
  // Retained before the old entry is released, so adding the same object again under its name does
  // not destroy it.
  action->retain();
  ActionObject*& slot = m_actions[file][action->getName()];
  SG_SAFE_RELEASE(slot);
  slot = action;
}

ActionObject* UIActionStore::get(const std::string& file, const std::string& name) const {
  auto f = m_actions.find(file);
  if (f == m_actions.end()) return nullptr;
  auto a = f->second.find(name);
  return a == f->second.end() ? nullptr : a->second;
}

void UIActionStore::removeFile(const std::string& file) {
  auto f = m_actions.find(file);
  if (f == m_actions.end()) return;
  // The map holds raw pointers, so their references must be released before the entry is erased.
  for (auto& entry : f->second) entry.second->release();
  m_actions.erase(f);
}

void UIActionStore::clear() {
  for (auto& f : m_actions)
    for (auto& entry : f.second) entry.second->release();
  m_actions.clear();
}

}  // namespace extension
}  // namespace stage2d
