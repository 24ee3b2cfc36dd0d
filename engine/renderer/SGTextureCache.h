// The texture cache: each image file is loaded once and kept under its full
// path; images made in memory are kept under a key of the caller's choosing.
//
// Asynchronous loading: addImageAsync reads and decodes the file on the cache's
// loader thread; the GL upload and the callback happen on the engine thread, in
// a scheduled selector of the cache that the director's scheduler runs every
// frame while loads are pending. The callback is always called on a later frame,
// never from inside addImageAsync; a load that fails is logged and calls nothing.
//
// File contents decide how a file is read, not its name: image files (PNG, JPEG,
// WEBP, TIFF), PVR containers, and encrypted texture containers holding either.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/SGObject.h"
#include "engine/base/SGSelectors.h"

namespace stage2d {

class SGImage;
class SGTexture2D;
struct SGPVRData;

class SGTextureCache : public SGObject {
 public:
  static SGTextureCache* getInstance();
  static void purgeSharedTextureCache();   // destroys the cache (waits for the loader thread)

  // ---------------------------------------------------------------- adding
  SGTexture2D* addImage(const char* path);                  // null (logged) when loading fails
  SGTexture2D* addPVRImage(const char* path) { return addImage(path); }
  SGTexture2D* addUIImage(SGImage* image, const char* key); // key null or empty: made, not cached
  void addImageAsync(const char* path, SGObject* target, SEL_CallFuncO selector);
  void cancelAsyncLoads();                                  // pending loads end without callbacks

  // ---------------------------------------------------------------- finding and removing
  SGTexture2D* textureForKey(const char* key) const;        // the key as given, else as a file name
  void removeTexture(SGTexture2D* texture);
  void removeTextureForKey(const char* key);
  void removeAllTextures();
  void removeUnusedTextures();                              // those only the cache holds
  unsigned int getTextureCount() const { return static_cast<unsigned int>(m_textures.size()); }
  unsigned int getPendingAsyncCount() const { return m_pendingAsync; }

  // ---------------------------------------------------------------- context loss and reports
  void reloadAllTextures();                 // after the GL context was re-created
  std::string dumpCachedTextureInfo() const; // one log line per texture and a total; returns the text

  ~SGTextureCache() override;

 private:
  struct Entry {
    SGTexture2D* texture = nullptr;         // retained
    std::string file;                       // full path the texture came from, or empty
    SGImage* image = nullptr;               // retained source of an in-memory texture, for reloads
  };
  struct Decoded;                           // what the loader thread hands back
  struct Request {
    std::string fullPath;
    SGObject* target;                       // retained until the callback
    SEL_CallFuncO selector;
    std::shared_ptr<Decoded> result;        // null while loading
  };

  SGTextureCache() = default;
  std::string resolve(const char* path) const;
  SGTexture2D* findByPath(const std::string& fullPath) const;
  SGTexture2D* insert(const std::string& key, SGTexture2D* texture, const std::string& file, SGImage* image);
  static std::shared_ptr<Decoded> decodeFile(const std::string& fullPath);
  static SGTexture2D* textureFrom(const Decoded& decoded);

  void startLoader();
  void stopLoader();
  void loaderMain();
  void deliverLoadedTextures(float dt);

  std::map<std::string, Entry> m_textures;

  // Shared with the loader thread: guarded by m_mutex.
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::shared_ptr<Request>> m_queue;     // waiting for the loader
  std::deque<std::shared_ptr<Request>> m_requests;  // every pending request, in order
  bool m_quit = false;
  std::thread m_loader;
  unsigned int m_pendingAsync = 0;
  bool m_scheduled = false;
};

}  // namespace stage2d
