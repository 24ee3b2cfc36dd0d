/*
 * Reads sprite sheets from property lists into a shared map from frame name to retained frame,
 * with a second map from alias to frame name. A set of full paths marks the sheets already loaded,
 * so loading one again costs nothing. Removal by name, by texture or for lack of use clears those
 * marks, because a frame does not record its sheet; loading a sheet again then adds just the names
 * that are missing.
 */
#include "engine/scene/SGSpriteFrameCache.h"

#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCache.h"
#include "engine/scene/SGSpriteFrame.h"
#include "engine/scene/SGSpriteFramePlist.h"

namespace stage2d {

namespace {

SGSpriteFrameCache* g_sharedFrameCache = nullptr;

// A dot counts as an extension only after the last slash: "ui/hero.plist" becomes "ui/hero.png",
// while "ui.v2/hero" becomes "ui.v2/hero.png".
std::string withExtension(const std::string& path, const char* ext) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

// One frame's entry; false when its rectangle is missing or malformed.
bool readFrame(plist_t entry, SGRect* rect, SGPoint* offset, bool* rotated, SGSize* sourceSize) {
  if (!sgParseRect(sgPlistString(sgPlistItem(entry, "frame", PLIST_STRING)), rect)) return false;
  if (rect->size.width < 0 || rect->size.height < 0) return false;
  // A missing offset means zero and a missing source size means the frame's own size, but a
  // malformed value rejects the whole frame. The outputs count only when the result is true.
  std::string off = sgPlistString(sgPlistItem(entry, "offset", PLIST_STRING));
  *offset = SGPointZero;
  if (!off.empty() && !sgParsePoint(off, offset)) return false;
  *rotated = sgPlistBool(plist_dict_get_item(entry, "rotated"), false);
  std::string source = sgPlistString(sgPlistItem(entry, "sourceSize", PLIST_STRING));
  *sourceSize = rect->size;
  if (!source.empty() && !sgParseSize(source, sourceSize)) return false;
  return true;
}

}  // namespace

SGSpriteFrameCache* SGSpriteFrameCache::getInstance() {
  if (!g_sharedFrameCache) g_sharedFrameCache = new SGSpriteFrameCache();
  return g_sharedFrameCache;
}

// The next getInstance starts with an empty cache; frames retained elsewhere live on.
void SGSpriteFrameCache::purgeSharedSpriteFrameCache() { SG_SAFE_RELEASE_NULL(g_sharedFrameCache); }

SGSpriteFrameCache::~SGSpriteFrameCache() { removeSpriteFrames(); }

// ------------------------------------------------------------------ adding

bool SGSpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
  // The cast picks the file name overload; a bare nullptr would fit the texture overload equally
  // well.
  return addSpriteFramesWithFile(plist, static_cast<const char*>(nullptr));
}

bool SGSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName) {
  if (!plist || !*plist) return false;
  std::string full = SGFileUtils::getInstance()->fullPathForFilename(plist);
  return loadSheet(full, nullptr, textureFileName ? textureFileName : "");
}

bool SGSpriteFrameCache::addSpriteFramesWithFile(const char* plist, SGTexture2D* texture) {
  if (!plist || !*plist) return false;
  std::string full = SGFileUtils::getInstance()->fullPathForFilename(plist);
  return loadSheet(full, texture, "");
}

bool SGSpriteFrameCache::loadSheet(const std::string& fullPlist, SGTexture2D* texture, const std::string& textureFile) {
  // A sheet already loaded succeeds at once, whatever texture this call passes.
  if (m_loadedFiles.count(fullPlist)) return true;
  SGPlistDocument doc;
  if (!doc.load(fullPlist)) return false;
  plist_t frames = sgPlistItem(doc.root(), "frames", PLIST_DICT);
  plist_t metadata = sgPlistItem(doc.root(), "metadata", PLIST_DICT);
  double format = sgPlistNumber(plist_dict_get_item(metadata, "format"), 2);   // compared unconverted: any number may stand here
  // Comparing as a double refuses 2.5, which a conversion to int would let through as 2.
  if (!frames || format != 2) {
    SGLog("SGSpriteFrameCache: %s is not a sprite sheet of format 2", fullPlist.c_str());
    return false;
  }
  if (!texture) {
    std::string file = textureFile;
    // The caller's file name comes first, then the one in the metadata, taken relative to the
    // sheet, and last the sheet's own path with .png.
    if (file.empty()) {
      std::string named = sgPlistString(sgPlistItem(metadata, "textureFileName", PLIST_STRING));
      file = named.empty() ? withExtension(fullPlist, ".png")
                           : SGFileUtils::getInstance()->fullPathFromRelativeFile(named.c_str(), fullPlist.c_str());
    }
    texture = SGTextureCache::getInstance()->addImage(file.c_str());
    // Fails before any frame is added and before the sheet is marked, so a later call can try
    // again.
    if (!texture) {
      SGLog("SGSpriteFrameCache: cannot load the texture %s of %s", file.c_str(), fullPlist.c_str());
      return false;
    }
  }

  plist_dict_iter it = nullptr;
  plist_dict_new_iter(frames, &it);
  while (true) {
    char* key = nullptr;
    plist_t entry = nullptr;
    plist_dict_next_item(frames, it, &key, &entry);
    if (!key) break;
    std::string name = key;
    // libplist hands over the key for the caller to free; it is copied and freed before the
    // continues below can skip that.
    free(key);
    SGRect rect;
    SGPoint offset;
    bool rotated;
    SGSize sourceSize;
    if (!entry || plist_get_node_type(entry) != PLIST_DICT || !readFrame(entry, &rect, &offset, &rotated, &sourceSize)) {
      SGLog("SGSpriteFrameCache: %s: skipping the malformed frame %s", fullPlist.c_str(), name.c_str());
      continue;
    }
    // Skipping a known name skips its aliases too.
    if (m_frames.count(name)) continue;   // the first sheet to define a name keeps it
    addSpriteFrame(SGSpriteFrame::createWithTexture(texture, rect, rotated, offset, sourceSize), name.c_str());
    plist_t aliases = sgPlistItem(entry, "aliases", PLIST_ARRAY);
    for (uint32_t i = 0, n = aliases ? plist_array_get_size(aliases) : 0; i < n; ++i) {
      std::string alias = sgPlistString(plist_array_get_item(aliases, i));
      // Unlike frame names, an alias defined again points to the newest frame.
      if (!alias.empty()) m_aliases[alias] = name;
    }
  }
  free(it);
  m_loadedFiles.insert(fullPlist);
  return true;
}

void SGSpriteFrameCache::addSpriteFrame(SGSpriteFrame* frame, const char* name) {
  if (!frame || !name || !*name) return;
  // Retained before the old frame is released, in case both are the same object.
  frame->retain();
  auto it = m_frames.find(name);
  if (it != m_frames.end()) {
    it->second->release();
    it->second = frame;
  } else {
    m_frames[name] = frame;
  }
}

// ------------------------------------------------------------------ finding

SGSpriteFrame* SGSpriteFrameCache::spriteFrameByName(const char* name) const {
  if (!name) return nullptr;
  auto it = m_frames.find(name);
  if (it == m_frames.end()) {
    auto alias = m_aliases.find(name);
    // Tried only when no frame has that name, so a real name wins over an equal alias. An alias
    // leads to a frame name, not to another alias.
    if (alias != m_aliases.end()) it = m_frames.find(alias->second);
  }
  if (it == m_frames.end()) {
    SGLog("SGSpriteFrameCache: frame %s not found", name);
    return nullptr;
  }
  return it->second;
}

// ------------------------------------------------------------------ removing

void SGSpriteFrameCache::removeFrame(std::map<std::string, SGSpriteFrame*>::iterator it) {
  // The aliases go first because the comparison reads the frame's name from the map entry erased
  // below.
  for (auto a = m_aliases.begin(); a != m_aliases.end();) {
    if (a->second == it->first) a = m_aliases.erase(a);
    else ++a;
  }
  it->second->release();
  m_frames.erase(it);
}

void SGSpriteFrameCache::removeSpriteFrames() {
  for (auto& kv : m_frames) kv.second->release();
  m_frames.clear();
  m_aliases.clear();
  m_loadedFiles.clear();
}

// The sheets lose their "loaded" mark, so loading one again restores what went.
void SGSpriteFrameCache::removeUnusedSpriteFrames() {
  bool removed = false;
  for (auto it = m_frames.begin(); it != m_frames.end();) {
    // Taken before removeFrame erases the current entry; erasing from a std::map leaves other
    // iterators valid.
    auto next = std::next(it);
    // A count of 1 is the cache's own reference. A frame just loaded also has its autorelease
    // pending, so it counts as used until the pool drains.
    if (it->second->retainCount() == 1) {
      SGLog("SGSpriteFrameCache: removing unused frame: %s", it->first.c_str());
      removeFrame(it);
      removed = true;
    }
    it = next;
  }
  if (removed) m_loadedFiles.clear();
}

void SGSpriteFrameCache::removeSpriteFrameByName(const char* name) {
  if (!name) return;
  auto it = m_frames.find(name);
  if (it == m_frames.end()) {
    // Removing by an alias removes the frame itself, along with its other aliases.
    auto alias = m_aliases.find(name);
    if (alias == m_aliases.end()) return;
    it = m_frames.find(alias->second);
    if (it == m_frames.end()) return;
  }
  removeFrame(it);
  m_loadedFiles.clear();
}

// Reads the sheet again to learn its frame names and removes the frames stored under them, even
// one that another sheet defined first. If the sheet cannot be read, nothing changes and its mark
// stays.
void SGSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
  if (!plist || !*plist) return;
  std::string full = SGFileUtils::getInstance()->fullPathForFilename(plist);
  SGPlistDocument doc;
  if (!doc.load(full)) return;
  plist_t frames = sgPlistItem(doc.root(), "frames", PLIST_DICT);
  if (!frames) return;
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(frames, &it);
  while (true) {
    char* key = nullptr;
    plist_t entry = nullptr;
    plist_dict_next_item(frames, it, &key, &entry);
    if (!key) break;
    auto found = m_frames.find(key);
    if (found != m_frames.end()) removeFrame(found);
    free(key);
  }
  free(it);
  m_loadedFiles.erase(full);
}

void SGSpriteFrameCache::removeSpriteFramesFromTexture(SGTexture2D* texture) {
  if (!texture) return;
  for (auto it = m_frames.begin(); it != m_frames.end();) {
    auto next = std::next(it);
    // getTexture loads the file of a frame that has no texture yet, so this comparison can trigger
    // loading.
    if (it->second->getTexture() == texture) removeFrame(it);
    it = next;
  }
  m_loadedFiles.clear();
}

}  // namespace stage2d
