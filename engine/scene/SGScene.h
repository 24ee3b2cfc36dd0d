// The root of what the director shows. Its anchor point is the centre and it is
// positioned by its bottom-left corner; its content size is the window size.
#pragma once

#include "engine/scene/SGNode.h"

namespace stage2d {

class SGScene : public SGNode {
 public:
  static SGScene* create();
  bool init() override;
  // A transition scene answers true: the director then leaves the entering and
  // leaving callbacks of the scenes it swaps to the transition.
  virtual bool isTransition() const { return false; }

 protected:
  SGScene() = default;
};

}  // namespace stage2d
