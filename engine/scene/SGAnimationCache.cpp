/*
 * Keeps named animations in a map that holds one reference to each, and fills it from property
 * lists. Loading a list first hands its sprite sheets to the sprite-frame cache, then turns each
 * dictionary under "animations" into an animation whose frames are looked up there by name. Bad
 * numbers fall back to defaults and missing frames are left out, so one poor entry does not stop
 * the rest.
 */
#include "engine/scene/SGAnimationCache.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/scene/SGAnimation.h"
#include "engine/scene/SGSpriteFrameCache.h"
#include "engine/scene/SGSpriteFramePlist.h"

namespace stage2d {

namespace {

SGAnimationCache* g_sharedAnimationCache = nullptr;

// A number of the list as a float: `otherwise` for a negative one or one that
// is not finite as a float (1e40 would make every duration infinite).
float finiteOr(double value, float otherwise) {
  // The test follows the narrowing because 1e40 is still finite as a double. NaN is refused as
  // well, while 0 passes.
  float v = static_cast<float>(value);
  return std::isfinite(v) && v >= 0 ? v : otherwise;
}

// One animation entry; null when none of its frames can be found.
SGAnimation* readAnimation(const std::string& name, plist_t entry) {
  plist_t frames = sgPlistItem(entry, "frames", PLIST_ARRAY);
  float delayPerUnit = finiteOr(sgPlistNumber(plist_dict_get_item(entry, "delayPerUnit"), 0), 0);
  double loops = sgPlistNumber(plist_dict_get_item(entry, "loops"), 1);
  SGArray* animationFrames = SGArray::create();
  SGSpriteFrameCache* cache = SGSpriteFrameCache::getInstance();
  for (uint32_t i = 0, n = frames ? plist_array_get_size(frames) : 0; i < n; ++i) {
    plist_t f = plist_array_get_item(frames, i);
    std::string frameName = sgPlistString(sgPlistItem(f, "spriteframe", PLIST_STRING));
    // The lookup only finds frames that are already in the sprite-frame cache, so the sheets must
    // have been added before this runs.
    SGSpriteFrame* frame = frameName.empty() ? nullptr : cache->spriteFrameByName(frameName.c_str());
    if (!frame) {
      SGLog("SGAnimationCache: animation %s refers to the missing frame %s", name.c_str(), frameName.c_str());
      continue;
    }
    // A frame without units, or with negative or zero units, lasts one unit; 2.5 is kept as it is.
    // The second test is needed because finiteOr lets 0 through.
    float units = finiteOr(sgPlistNumber(plist_dict_get_item(f, "delayUnits"), 1), 1);
    animationFrames->addObject(SGAnimationFrame::create(frame, units > 0 ? units : 1));
  }
  if (animationFrames->count() == 0) {
    SGLog("SGAnimationCache: animation %s has no usable frames", name.c_str());
    return nullptr;
  }
  // The range is checked before the cast, since converting a double that does not fit an unsigned
  // int is undefined. A fraction is cut off, so 2.7 gives 2 loops; -1, NaN and numbers too large
  // give 1.
  unsigned int loopCount = loops >= 0 && loops < 4294967295.0 ? static_cast<unsigned int>(loops) : 1;
  SGAnimation* animation = SGAnimation::create(animationFrames, delayPerUnit, loopCount);
  animation->setRestoreOriginalFrame(sgPlistBool(plist_dict_get_item(entry, "restoreOriginalFrame"), false));
  return animation;
}

}  // namespace

SGAnimationCache* SGAnimationCache::getInstance() {
  if (!g_sharedAnimationCache) g_sharedAnimationCache = new SGAnimationCache();
  return g_sharedAnimationCache;
}

// Drops the cache's references with it; the next getInstance call starts an empty cache.
void SGAnimationCache::purgeSharedAnimationCache() { SG_SAFE_RELEASE_NULL(g_sharedAnimationCache); }

SGAnimationCache::~SGAnimationCache() {
  for (auto& kv : m_animations) kv.second->release();
}

void SGAnimationCache::addAnimation(SGAnimation* animation, const char* name) {
  if (!animation || !name || !*name) return;
  // Retained before the old entry is released, so adding the same animation again under its name
  // cannot destroy it.
  animation->retain();
  auto it = m_animations.find(name);
  if (it != m_animations.end()) {
    it->second->release();
    it->second = animation;
  } else {
    m_animations[name] = animation;
  }
}

// The result is not retained for the caller, who must retain it to keep it past a removal or
// replacement of that name.
SGAnimation* SGAnimationCache::animationByName(const char* name) const {
  if (!name) return nullptr;
  auto it = m_animations.find(name);
  return it == m_animations.end() ? nullptr : it->second;
}

void SGAnimationCache::removeAnimationByName(const char* name) {
  if (!name) return;
  auto it = m_animations.find(name);
  if (it == m_animations.end()) return;
  it->second->release();
  m_animations.erase(it);
}

bool SGAnimationCache::addAnimationsWithFile(const char* plist) {
  if (!plist || !*plist) return false;
  SGFileUtils* files = SGFileUtils::getInstance();
  std::string full = files->fullPathForFilename(plist);
  SGPlistDocument doc;
  if (!doc.load(full)) return false;
  plist_t animations = sgPlistItem(doc.root(), "animations", PLIST_DICT);
  if (!animations) {
    SGLog("SGAnimationCache: %s has no animations", full.c_str());
    return false;
  }
  plist_t sheets = sgPlistItem(sgPlistItem(doc.root(), "properties", PLIST_DICT), "spritesheets", PLIST_ARRAY);
  for (uint32_t i = 0, n = sheets ? plist_array_get_size(sheets) : 0; i < n; ++i) {
    std::string sheet = sgPlistString(plist_array_get_item(sheets, i));
    if (sheet.empty()) continue;
    // Sheet names are resolved against the full path of the list, not against the working
    // directory.
    std::string sheetPath = files->fullPathFromRelativeFile(sheet.c_str(), full.c_str());
    SGSpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetPath.c_str());
  }
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(animations, &it);
  while (true) {
    char* key = nullptr;
    plist_t entry = nullptr;
    plist_dict_next_item(animations, it, &key, &entry);
    if (!key) break;
    std::string name = key;
    // libplist allocates the key for the caller, so it is freed once copied; a null key marks the
    // end of the dictionary.
    free(key);
    if (!entry || plist_get_node_type(entry) != PLIST_DICT) continue;
    if (SGAnimation* animation = readAnimation(name, entry)) addAnimation(animation, name.c_str());
  }
  free(it);
  // True means that the list was read and has an "animations" dictionary, even if no entry in it
  // was usable.
  return true;
}

}  // namespace stage2d
