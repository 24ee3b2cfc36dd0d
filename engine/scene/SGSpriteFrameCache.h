// The sprite-frame cache: frames by name, loaded from sprite-sheet property
// lists (format in docs/sprite-sheet.md) or added one by one. A sheet file is
// loaded once; loading it again changes nothing until its frames are removed.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/SGObject.h"

namespace stage2d {

class SGSpriteFrame;
class SGTexture2D;

class SGSpriteFrameCache : public SGObject {
 public:
  static SGSpriteFrameCache* getInstance();
  static void purgeSharedSpriteFrameCache();

  // ---------------------------------------------------------------- adding
  // The texture is the one given, else the image file given, else the image the
  // sheet names, else the sheet's name with ".png". False (logged) when the
  // sheet or its texture cannot be loaded; bad frames are skipped (logged).
  bool addSpriteFramesWithFile(const char* plist);
  bool addSpriteFramesWithFile(const char* plist, const char* textureFileName);
  bool addSpriteFramesWithFile(const char* plist, SGTexture2D* texture);
  void addSpriteFrame(SGSpriteFrame* frame, const char* name);   // retained; replaces a frame of that name

  // ---------------------------------------------------------------- finding
  SGSpriteFrame* spriteFrameByName(const char* name) const;      // by name or alias; null (logged) if absent
  unsigned int getSpriteFrameCount() const { return static_cast<unsigned int>(m_frames.size()); }

  // ---------------------------------------------------------------- removing
  void removeSpriteFrames();
  void removeUnusedSpriteFrames();                 // those only the cache holds
  void removeSpriteFrameByName(const char* name);  // by name or alias
  void removeSpriteFramesFromFile(const char* plist);
  void removeSpriteFramesFromTexture(SGTexture2D* texture);

  ~SGSpriteFrameCache() override;

 private:
  SGSpriteFrameCache() = default;
  bool loadSheet(const std::string& fullPlist, SGTexture2D* texture, const std::string& textureFile);
  void removeFrame(std::map<std::string, SGSpriteFrame*>::iterator it);

  std::map<std::string, SGSpriteFrame*> m_frames;   // retained
  std::map<std::string, std::string> m_aliases;     // alias -> frame name
  std::set<std::string> m_loadedFiles;              // full paths of the sheets loaded
};

}  // namespace stage2d
