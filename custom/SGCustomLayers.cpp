/*
 * Gives scene nodes behaviour of their own, driven by the frame update or by touches: an endless
 * roll of queued nodes, a layer that shifts against a followed node, a layer that hands touches to
 * its children, and a sprite that searches a node tree for collisions. The classes work
 * independently of each other. Those that refer to outside nodes hold them through SGWeakNode,
 * which takes no reference, so they fetch the pointer anew and test it for null at each use.
 */
#include "custom/SGCustomLayers.h"

#include <algorithm>

#include "engine/actions/SGActionInterval.h"
#include "engine/actions/SGActionTransform.h"
#include "engine/input/SGTouch.h"
#include "engine/input/SGTouchDispatcher.h"
#include "engine/scene/SGDirector.h"

namespace stage2d {

namespace {

template <class T>
T* made(T* object) {
  if (!object->init()) SG_SAFE_RELEASE_NULL(object);
  return autoreleased(object);
}

}  // namespace

// The link is registered under the address of m_object, so the old node must be unlinked before
// that pointer is overwritten. Setting the same node again returns early and so never links twice;
// null just unlinks.
void SGWeakNode::set(SGNode* node) {
  SGObject* object = node;
  if (object == m_object) return;
  if (m_object) m_object->removeWeakLink(&m_object);
  m_object = object;
  if (m_object) m_object->addWeakLink(&m_object);
}

// ================================================================== SGRoll

SGRoll* SGRoll::create() { return made(new SGRoll()); }

bool SGRoll::init() {
  m_direction = sgroll_rd_up;
  m_rolling = false;
  clearRollQueue();
  m_size = SGDirector::getInstance()->getWinSize();
  scheduleUpdate();
  return SGLayer::init();
}

SGRoll::~SGRoll() { clearRollQueue(); }

void SGRoll::setRollParam(float step, float speed) {
  // Values below 1 become 1, which also keeps start() from dividing by a zero speed.
  m_step = step > 1 ? step : 1;
  m_speed = speed > 1 ? speed : 1;
}

// Each entry owns one reference on its node, given back together with the entry.
void SGRoll::clearRollQueue() {
  while (m_head) {
    _SGRollNodeInfo* next = m_head->next;
    m_head->node->release();
    delete m_head;
    m_head = next;
  }
  m_tail = nullptr;
}

// On true the layer owns the entries and their node references; on false, for fewer than two
// entries, they stay with the caller and the current queue is untouched.
bool SGRoll::setRollQueue(_SGRollNodeInfo* queue) {
  if (!queue || !queue->next) return false;
  stop();
  removeAllChildrenWithCleanup(true);
  clearRollQueue();
  m_head = queue;
  for (_SGRollNodeInfo* e = queue; e; e = e->next) {
    m_tail = e;
    addChild(e->node, 0, e->node->getTag());
  }
  return true;
}

// The queue's nodes in order; anything but a node is left out. Under two
// nodes the list is dropped and the old queue stays.
bool SGRoll::setRollQueue(SGArray* nodes) {
  _SGRollNodeInfo *head = nullptr, *tail = nullptr;
  unsigned int count = 0;
  if (nodes) {
    for (SGObject* o : *nodes) {
      auto* node = dynamic_cast<SGNode*>(o);
      if (!node) continue;
      node->retain();
      auto* entry = new _SGRollNodeInfo{node, nullptr};
      (tail ? tail->next : head) = entry;
      tail = entry;
      ++count;
    }
  }
  // After success the entries belong to the layer and must not be freed; the loop below frees only
  // a refused list, such as one with a single node.
  if (count >= 2 && setRollQueue(head)) return true;
  while (head) {
    _SGRollNodeInfo* next = head->next;
    head->node->release();
    delete head;
    head = next;
  }
  return false;
}

// With no parameters yet, step and speed are raised to their minimum of 1:
// a move of 0 points over 0 / 0 seconds would be no motion at all.
void SGRoll::start() {
  // Ends a roll still running, so that two repeated moves never add up.
  stop();
  if (m_step < 1 || m_speed < 1) setRollParam(m_step, m_speed);
  m_savedPosition = getPosition();
  m_rolling = true;
  SGPoint move;
  switch (m_direction) {
    case sgroll_rd_up: move = SGPoint(0, m_step); break;
    case sgroll_rd_down: move = SGPoint(0, -m_step); break;
    case sgroll_rd_left: move = SGPoint(-m_step, 0); break;
    case sgroll_rd_right: move = SGPoint(m_step, 0); break;
    default: break;
  }
  // The layer itself moves and carries its nodes along: step 60 at speed 120 gives 60 points every
  // 0.5 seconds.
  runAction(SGRepeatForever::create(SGMoveBy::create(m_step / m_speed, move)));
}

void SGRoll::stop() {
  m_rolling = false;
  stopAllActions();
}

// Returns the layer to where the last start() found it; the queue order and the nodes' own
// positions stay as rolled.
void SGRoll::reset() {
  stop();
  setPosition(m_savedPosition);
}

// Treats the node's position as its centre. Rolling up in a window 320 high, a node 100 high has
// left once its centre reaches 370, when its lower edge touches the top.
bool SGRoll::hasLeft(SGNode* node) {
  SGPoint center = convertToWorldSpace(node->getPosition());
  SGSize box = node->boundingBox().size;
  switch (m_direction) {
    case sgroll_rd_up: return center.y - box.height / 2 >= m_size.height;
    case sgroll_rd_down: return center.y + box.height / 2 <= 0;
    case sgroll_rd_left: return center.x + box.width / 2 <= 0;
    case sgroll_rd_right: return center.x - box.width / 2 >= m_size.width;
    default: return false;
  }
}

// Against the tail, overlapping it by one point so no seam shows.
void SGRoll::placeAfterTail(SGNode* node) {
  SGNode* tail = m_tail->node;
  SGPoint p = node->getPosition(), t = tail->getPosition();
  SGSize box = tail->boundingBox().size;
  switch (m_direction) {
    // With a tail 100 high at y = 50, the node goes to -49: if equally high and centred, it spans
    // -99 to 1 and overlaps the tail's 0 to 100 by one point. Only the tail's size is used.
    case sgroll_rd_up: p.y = t.y - box.height + 1; break;
    case sgroll_rd_down: p.y = t.y + box.height - 1; break;
    case sgroll_rd_left: p.x = t.x + box.width - 1; break;
    case sgroll_rd_right: p.x = t.x - box.width + 1; break;
    default: break;
  }
  node->setPosition(p);
}

void SGRoll::update(float) {
  if (!m_rolling || !m_head || !m_head->next) return;
  _SGRollNodeInfo* head = m_head;
  if (!hasLeft(head->node)) return;
  // Must come before the relinking, while m_tail is still the old tail. The queue A B C then
  // becomes B C A, one node per frame at most.
  placeAfterTail(head->node);
  m_head = head->next;
  head->next = nullptr;
  m_tail->next = head;
  m_tail = head;
}

// ================================================================== SGFollowLayer

SGFollowLayer* SGFollowLayer::create() { return made(new SGFollowLayer()); }

bool SGFollowLayer::init() {
  m_target.set(nullptr);
  scheduleUpdate();
  return SGLayer::init();
}

void SGFollowLayer::setFollowTarget(SGNode* node) {
  m_target.set(node);
  reload();
}

// Takes the present position as the origin and allows half the size difference each way: a width
// of 1000 in a window of 480 gives 260 points left or right. Bounds are not recomputed in update,
// so a new size needs another reload.
void SGFollowLayer::reload() {
  m_origin = getPosition();
  SGSize win = SGDirector::getInstance()->getWinSize();
  float dx = m_size.width * 0.5f - win.width * 0.5f;
  float dy = m_size.height * 0.5f - win.height * 0.5f;
  m_max = SGPoint(m_origin.x + dx, m_origin.y + dy);
  m_min = SGPoint(m_origin.x - dx, m_origin.y - dy);
}

// The minimum wins when the bounds cross (an area smaller than the window).
void SGFollowLayer::update(float) {
  SGNode* target = m_target.get();
  if (!target) return;
  SGPoint p = target->getPosition();
  // The layer moves against the target: 30 points right of m_center puts it 30 left of its origin.
  float x = m_origin.x - (p.x - m_center.x), y = m_origin.y - (p.y - m_center.y);
  x = std::max(std::min(x, m_max.x), m_min.x);
  y = std::max(std::min(y, m_max.y), m_min.y);
  setPosition(SGPoint(x, y));
}

// ================================================================== SGSceneTouch

SGSceneTouch* SGSceneTouch::create() { return made(new SGSceneTouch()); }

bool SGSceneTouch::init() {
  setTouchMode(kSGTouchesOneByOne);
  setTouchPriority(kPriority);
  return SGLayer::init();
}

void SGSceneTouch::onEnter() {
  SGLayer::onEnter();
  SGDirector::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kPriority, true);
}

void SGSceneTouch::onExit() {
  SGLayer::onExit();
  SGDirector::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

SGTouchDelegate* SGSceneTouch::selectedDelegate() const { return dynamic_cast<SGTouchDelegate*>(m_selected.get()); }

// The first child in child-list order that claims the touch gets it; the
// layer claims every touch, so delegates of lower priority never see one.
bool SGSceneTouch::sgTouchBegan(SGTouch* touch, SGEvent* event) {
  SGLayer::sgTouchBegan(touch, event);
  // Cleared first, so a touch that no child claims is not passed on to the child chosen by an
  // earlier one.
  m_selected.set(nullptr);
  if (m_children) {
    for (unsigned int i = 0; i < m_children->count(); ++i) {
      auto* child = static_cast<SGNode*>(m_children->objectAtIndex(i));
      auto* delegate = dynamic_cast<SGTouchDelegate*>(child);
      if (delegate && delegate->sgTouchBegan(touch, event)) {
        m_selected.set(child);
        break;
      }
    }
  }
  return true;
}

// The follow node moves with the finger, its centre kept half its size inside
// the visible area (the left and bottom limits win on a node larger than it).
void SGSceneTouch::sgTouchMoved(SGTouch* touch, SGEvent* event) {
  SGLayer::sgTouchMoved(touch, event);
  if (SGTouchDelegate* delegate = selectedDelegate()) delegate->sgTouchMoved(touch, event);
  // Fetched after the delegate's handler, which may have changed the follow node.
  SGNode* node = m_followNode.get();
  if (!node || !touch) return;
  SGPoint d = touch->getLocation() - touch->getPreviousLocation();
  SGSize visible = SGDirector::getInstance()->getVisibleSize();
  SGSize box = node->boundingBox().size;
  float x = node->getPosition().x + d.x, y = node->getPosition().y + d.y;
  // With a visible width of 480, a node 100 wide stays within 50 to 430. One 600 wide gets 180
  // here, then 300 from the left limit, which is applied last.
  if (!(visible.width - box.width / 2 > x)) x = visible.width - box.width / 2;
  if (!(x > box.width / 2)) x = box.width / 2;
  if (!(visible.height - box.height / 2 > y)) y = visible.height - box.height / 2;
  if (!(y > box.height / 2)) y = box.height / 2;
  node->setPosition(SGPoint(x, y));
}

void SGSceneTouch::sgTouchEnded(SGTouch* touch, SGEvent* event) {
  SGLayer::sgTouchEnded(touch, event);
  if (SGTouchDelegate* delegate = selectedDelegate()) delegate->sgTouchEnded(touch, event);
}

// The selected child therefore receives sgTouchEnded for a cancelled touch as well.
void SGSceneTouch::sgTouchCancelled(SGTouch* touch, SGEvent* event) { sgTouchEnded(touch, event); }

// ================================================================== SGCollideSprite

SGCollideSprite* SGCollideSprite::create() { return made(new SGCollideSprite()); }

bool SGCollideSprite::init() {
  m_container.set(nullptr);
  m_pointMode = false;
  return SGSprite::init();
}

void SGCollideSprite::setContainer(SGNode* container, bool pointMode) {
  // Null only stops the checks; the stored container and mode remain.
  if (!container) {
    unscheduleUpdate();
    return;
  }
  m_container.set(container);
  m_pointMode = pointMode;
  scheduleUpdate();
}

// Both boxes as their nodes report them, each in its own parent's space.
SGNode* SGCollideSprite::checkCollideNode(SGNode* node) {
  SGArray* children = node ? node->getChildren() : nullptr;
  if (!children) return nullptr;
  SGRect mine = boundingBox();
  // Searches depth first and returns the first hit, each child before its own descendants: A, then
  // A's children, then B. The node passed in is not tested itself.
  for (unsigned int i = 0; i < children->count(); ++i) {
    auto* child = dynamic_cast<SGNode*>(children->objectAtIndex(i));
    if (!child) continue;
    bool hit = m_pointMode ? mine.containsPoint(child->getPosition()) : mine.intersectsRect(child->boundingBox());
    if (hit) return child;
    if (SGNode* below = checkCollideNode(child)) return below;
  }
  return nullptr;
}

void SGCollideSprite::update(float) {
  SGNode* container = m_container.get();
  if (!container) return;
  // Reports at most one node per frame, and again on each following frame while the contact lasts.
  if (SGNode* hit = checkCollideNode(container)) onCollided(hit);
}

}  // namespace stage2d
