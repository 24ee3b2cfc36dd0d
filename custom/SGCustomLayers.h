// The game's own layers and sprite:
//
//   SGRoll           an endlessly scrolling strip: the layer moves itself at a
//                    constant speed and recycles the nodes of its queue from the
//                    leading end to the trailing end.
//   SGFollowLayer    a camera layer: it shifts itself so that a target stays at a
//                    chosen screen point, clamped so an area never shows its edges.
//   SGSceneTouch     a touch layer of high priority that hands each touch to the
//                    first child that claims it, and drags a follow node with the
//                    finger inside the visible area.
//   SGCollideSprite  a sprite that checks every frame whether it touches a node
//                    of a container subtree, and reports the first hit.
//
// The nodes they follow, drag or search are not owned: they are held by weak
// links, so a node that dies while in use is simply forgotten.
#pragma once

#include "engine/scene/SGLayer.h"
#include "engine/scene/SGSprite.h"

namespace stage2d {

// A pointer to a node that does not own it and becomes null when the node dies.
class SGWeakNode {
 public:
  SGWeakNode() = default;
  ~SGWeakNode() { set(nullptr); }
  SGWeakNode(const SGWeakNode&) = delete;
  SGWeakNode& operator=(const SGWeakNode&) = delete;
  void set(SGNode* node);
  SGNode* get() const { return static_cast<SGNode*>(m_object); }

 private:
  SGObject* m_object = nullptr;
};

enum SGRollDirection : int { sgroll_rd_up = 0, sgroll_rd_down = 1, sgroll_rd_left = 2, sgroll_rd_right = 3 };

class SGRoll : public SGLayer {
 public:
  // A node of the queue holds a reference of its own: a tile a script takes out
  // of the layer stays valid for the queue (it is recycled but not drawn).
  struct _SGRollNodeInfo {
    SGNode* node;                  // retained
    _SGRollNodeInfo* next;
  };

  static SGRoll* create();
  bool init() override;
  ~SGRoll() override;

  void setRollDirect(int direction) { m_direction = direction; }   // not range-checked
  int getRollDirect() const { return m_direction; }
  void setRollParam(float step, float speed);            // each at least 1
  float getStep() const { return m_step; }
  float getSpeed() const { return m_speed; }
  bool setRollQueue(_SGRollNodeInfo* queue);             // takes the list and its references; false under 2 entries
  bool setRollQueue(SGArray* nodes);                     // the nodes in order
  void clearRollQueue();
  _SGRollNodeInfo* getRollQueue() const { return m_head; }
  void start();                                          // restarts the move and saves the position
  void stop();                                           // stops every action of the layer
  void reset();                                          // stop, back to the saved position
  bool isRolling() const { return m_rolling; }
  void update(float dt) override;                        // recycles at most one node a frame

 protected:
  SGRoll() = default;
  bool hasLeft(SGNode* node);
  void placeAfterTail(SGNode* node);

  int m_direction = sgroll_rd_up;
  float m_step = 0, m_speed = 0;
  bool m_rolling = false;
  SGSize m_size;
  SGPoint m_savedPosition;
  _SGRollNodeInfo* m_head = nullptr;
  _SGRollNodeInfo* m_tail = nullptr;
};

class SGFollowLayer : public SGLayer {
 public:
  static SGFollowLayer* create();
  bool init() override;

  void setCenter(const SGPoint& center) { m_center = center; }
  void setSize(const SGSize& size) { m_size = size; }
  void setFollowTarget(SGNode* node);                    // then reload()
  SGNode* getFollowTarget() const { return m_target.get(); }
  void reload();                                         // the bounds from the layer's position now
  const SGPoint& getMaxPosition() const { return m_max; }
  const SGPoint& getMinPosition() const { return m_min; }
  void update(float dt) override;

 protected:
  SGFollowLayer() = default;

  SGWeakNode m_target;
  SGPoint m_origin, m_max, m_min, m_center;
  SGSize m_size;
};

class SGSceneTouch : public SGLayer {
 public:
  static constexpr int kPriority = -129;

  static SGSceneTouch* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void setFollowNode(SGNode* node) { m_followNode.set(node); }
  SGNode* getFollowNode() const { return m_followNode.get(); }
  SGNode* getSelectedChild() const { return m_selected.get(); }

  bool sgTouchBegan(SGTouch* touch, SGEvent* event) override;   // always claims
  void sgTouchMoved(SGTouch* touch, SGEvent* event) override;
  void sgTouchEnded(SGTouch* touch, SGEvent* event) override;
  void sgTouchCancelled(SGTouch* touch, SGEvent* event) override;   // reaches the child as ended

 protected:
  SGSceneTouch() = default;
  SGTouchDelegate* selectedDelegate() const;

  SGWeakNode m_followNode;
  SGWeakNode m_selected;
};

class SGCollideSprite : public SGSprite {
 public:
  static SGCollideSprite* create();
  bool init() override;

  void setContainer(SGNode* container, bool pointMode);  // null: the check stops, the container stays
  SGNode* getContainer() const { return m_container.get(); }
  bool isPointMode() const { return m_pointMode; }
  SGNode* checkCollideNode(SGNode* node);                // the first hit, depth first, or null
  void update(float dt) override;
  virtual void onCollided(SGNode* hit) {}                // the binding reports hits to the script

 protected:
  SGCollideSprite() = default;

  SGWeakNode m_container;
  bool m_pointMode = false;
};

}  // namespace stage2d
