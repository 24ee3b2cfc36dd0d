// The animation cache: animations by name, added one by one or loaded from an
// animation property list (format in docs/sprite-sheet.md).
#pragma once

#include <map>
#include <string>

#include "engine/base/SGObject.h"

namespace stage2d {

class SGAnimation;

class SGAnimationCache : public SGObject {
 public:
  static SGAnimationCache* getInstance();
  static void purgeSharedAnimationCache();

  void addAnimation(SGAnimation* animation, const char* name);   // retained; replaces one of that name
  SGAnimation* animationByName(const char* name) const;          // null when absent
  void removeAnimationByName(const char* name);
  unsigned int getAnimationCount() const { return static_cast<unsigned int>(m_animations.size()); }

  // Loads the sprite sheets the file lists, then its animations. False (logged)
  // when the file cannot be read; an animation naming a frame the sprite-frame
  // cache lacks keeps its other frames, one with no frame at all is skipped.
  bool addAnimationsWithFile(const char* plist);

  ~SGAnimationCache() override;

 private:
  SGAnimationCache() = default;
  std::map<std::string, SGAnimation*> m_animations;
};

}  // namespace stage2d
