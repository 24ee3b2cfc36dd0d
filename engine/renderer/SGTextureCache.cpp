/*
 * Maps resolved file paths or caller-chosen keys to textures, each entry owning one reference to
 * its texture. A synchronous load runs lookup, decode, upload and insert in one call. An
 * asynchronous load splits these steps: the loader thread decodes into a request's result, and a
 * scheduled selector later uploads and inserts it on the engine thread. Only the request queues,
 * the quit flag and each request's result pass between the two threads, under one mutex; the
 * texture map, the pending count and the GL work stay on the engine side. The loader must be
 * joined before the cache goes away.
 */
#include "engine/renderer/SGTextureCache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/renderer/SGImage.h"
#include "engine/renderer/SGPVR.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureCrypto.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGScheduler.h"

namespace stage2d {

namespace {
SGTextureCache* g_sharedCache = nullptr;
}

// Decoding result without any GL object, so either thread can produce it. When ok is true, isPVR
// tells which of image and pvr was filled.
struct SGTextureCache::Decoded {
  bool ok = false;
  bool isPVR = false;
  SGImage image;
  SGPVRData pvr;
};

// ------------------------------------------------------------------ the shared cache

SGTextureCache* SGTextureCache::getInstance() {
  if (!g_sharedCache) g_sharedCache = new SGTextureCache();
  return g_sharedCache;
}

// The scheduler holds the cache while loads are pending: that hold goes first,
// so the release below really ends the cache.
void SGTextureCache::purgeSharedTextureCache() {
  if (!g_sharedCache) return;
  g_sharedCache->cancelAsyncLoads();
  SG_SAFE_RELEASE_NULL(g_sharedCache);
}

// Stopping the loader comes first: once it is joined, no thread can still be writing a result into
// a request dropped below. A later addImageAsync starts a new loader and schedules the selector
// again.
void SGTextureCache::cancelAsyncLoads() {
  stopLoader();
  if (m_scheduled) {
    m_scheduled = false;
    SGDirector::getInstance()->getScheduler()->unscheduleSelector(
        schedule_selector(SGTextureCache::deliverLoadedTextures), this);
  }
  // The requests are swapped out under the lock and their targets released after it, so a target
  // destroyed by that release may call into the cache without blocking on m_mutex.
  std::deque<std::shared_ptr<Request>> requests;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    requests.swap(m_requests);
  }
  for (auto& request : requests) SG_SAFE_RELEASE(request->target);
  m_pendingAsync = 0;
}

// The thread has to be joined before the members go: it uses the mutex and the queue, and
// destroying a joinable std::thread ends the process.
SGTextureCache::~SGTextureCache() {
  stopLoader();
  for (auto& request : m_requests) SG_SAFE_RELEASE(request->target);
  m_requests.clear();
  removeAllTextures();
}

// ------------------------------------------------------------------ loading

std::string SGTextureCache::resolve(const char* path) const {
  return SGFileUtils::getInstance()->fullPathForFilename(path);
}

// The returned pointer is borrowed: the cache keeps its reference, and a caller who needs the
// texture longer must retain it.
SGTexture2D* SGTextureCache::findByPath(const std::string& fullPath) const {
  auto it = m_textures.find(fullPath);
  return it == m_textures.end() ? nullptr : it->second.texture;
}

// Runs on any thread: touches nothing but the file and its bytes.
std::shared_ptr<SGTextureCache::Decoded> SGTextureCache::decodeFile(const std::string& fullPath) {
  auto decoded = std::make_shared<Decoded>();
  std::vector<uint8_t> bytes;
  if (!sgReadWholeFile(fullPath, &bytes, false)) {
    SGLog("SGTextureCache: cannot read %s", fullPath.c_str());
    return decoded;
  }
  bool pvr = false;
  // A container is replaced by its payload, after which both sorts of file take the same path. The
  // kind stored in the container can mark the payload as PVR even where SGPVR::isPVR does not
  // recognise the bytes.
  if (SGTextureCrypto::isContainer(bytes.data(), bytes.size())) {
    std::vector<uint8_t> payload;
    SGTextureCrypto::PayloadKind kind;
    if (!SGTextureCrypto::open(bytes.data(), bytes.size(), &payload, &kind)) {
      SGLog("SGTextureCache: cannot open the texture container %s", fullPath.c_str());
      return decoded;
    }
    bytes.swap(payload);
    pvr = kind == SGTextureCrypto::kPayloadPVR;
  }
  decoded->isPVR = pvr || SGPVR::isPVR(bytes.data(), bytes.size());
  if (decoded->isPVR)
    decoded->ok = SGPVR::parse(bytes.data(), bytes.size(), SGTexture2D::pvrImagesHavePremultipliedAlpha(), &decoded->pvr);
  else
    decoded->ok = decoded->image.initWithImageData(bytes.data(), bytes.size());
  if (!decoded->ok) SGLog("SGTextureCache: cannot decode %s", fullPath.c_str());
  return decoded;
}

// On the engine thread: the GL upload. Returns a new texture (one reference) or null.
SGTexture2D* SGTextureCache::textureFrom(const Decoded& decoded) {
  if (!decoded.ok) return nullptr;
  auto* texture = new SGTexture2D();
  bool ok = decoded.isPVR ? texture->initWithPVRData(decoded.pvr)
                          : texture->initWithImage(const_cast<SGImage*>(&decoded.image));
  if (!ok) SG_SAFE_RELEASE_NULL(texture);
  return texture;
}

// Stores the texture under the key, replacing whatever entry was there. The image is retained
// before the old one is released, so passing the image the entry already holds does not destroy it
// in between.
SGTexture2D* SGTextureCache::insert(const std::string& key, SGTexture2D* texture, const std::string& file,
                                    SGImage* image) {
  Entry& entry = m_textures[key];
  SG_SAFE_RETAIN(image);
  SG_SAFE_RELEASE(entry.texture);
  SG_SAFE_RELEASE(entry.image);
  entry.texture = texture;                   // takes over the caller's reference
  entry.file = file;
  entry.image = image;
  return texture;
}

// A null or empty path, a missing file or undecodable contents: null, logged.
SGTexture2D* SGTextureCache::addImage(const char* path) {
  if (!path || !*path) return nullptr;
  std::string full = resolve(path);
  // The lookup uses the resolved path, so two spellings that resolve to the same file share one
  // texture.
  if (SGTexture2D* cached = findByPath(full)) return cached;
  auto decoded = decodeFile(full);
  SGTexture2D* texture = textureFrom(*decoded);
  if (!texture) {
    SGLog("SGTextureCache: cannot make a texture of %s", path);
    return nullptr;
  }
  return insert(full, texture, full, nullptr);
}

// With a key already cached, that texture is returned and the image ignored.
SGTexture2D* SGTextureCache::addUIImage(SGImage* image, const char* key) {
  if (!image) return nullptr;
  bool cache = key && *key;
  if (cache) {
    if (SGTexture2D* cached = textureForKey(key)) return cached;
  }
  auto* texture = new SGTexture2D();
  if (!texture->initWithImage(image)) {
    texture->release();
    return nullptr;
  }
  // Without a key nothing in the cache owns the texture, so it is handed out autoreleased and the
  // caller must retain it to keep it.
  if (!cache) return autoreleased(texture);
  // The file stays empty because there is none to read again; the retained image is what
  // reloadAllTextures rebuilds from.
  return insert(key, texture, "", image);
}

SGTexture2D* SGTextureCache::textureForKey(const char* key) const {
  if (!key || !*key) return nullptr;
  if (SGTexture2D* t = findByPath(key)) return t;
  return findByPath(resolve(key));
}

// ------------------------------------------------------------------ asynchronous loading

// A null or empty path is ignored. The target is retained until its callback.
void SGTextureCache::addImageAsync(const char* path, SGObject* target, SEL_CallFuncO selector) {
  if (!path || !*path) return;
  auto request = std::make_shared<Request>();
  request->fullPath = resolve(path);
  request->target = target;
  request->selector = selector;
  SG_SAFE_RETAIN(target);
  bool cached = findByPath(request->fullPath) != nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A path already cached skips the loader: the non-null result marks the request as finished,
    // and delivery then finds the texture by path. It still joins m_requests, so it keeps its
    // place in the callback order.
    if (cached) request->result = std::make_shared<Decoded>();  // delivered from the cache
    else m_queue.push_back(request);
    m_requests.push_back(request);
  }
  ++m_pendingAsync;
  if (!cached) startLoader();
  if (!m_scheduled) {
    SGDirector::getInstance()->getScheduler()->scheduleSelector(
        schedule_selector(SGTextureCache::deliverLoadedTextures), this, 0, false);
    m_scheduled = true;
  }
  // The wake-up cannot be lost if the new thread is not waiting yet, since loaderMain tests the
  // queue itself before it sleeps.
  m_wake.notify_one();
}

// A joined thread is no longer joinable, so this also restarts loading after stopLoader. m_quit
// can be reset without the lock because no loader thread exists at this point.
void SGTextureCache::startLoader() {
  if (m_loader.joinable()) return;
  m_quit = false;
  m_loader = std::thread(&SGTextureCache::loaderMain, this);
}

// Drops the files not yet begun and waits for the one being decoded, so the call can last as long
// as one decode. The lock must be released before join, because the loader needs it to store its
// result and see m_quit.
void SGTextureCache::stopLoader() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  if (m_loader.joinable()) m_loader.join();
}

void SGTextureCache::loaderMain() {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (true) {
    m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
    if (m_quit) return;
    std::shared_ptr<Request> request = m_queue.front();
    m_queue.pop_front();
    // Reading and decoding run unlocked, so the engine thread can queue and deliver other requests
    // meanwhile. The local shared_ptr keeps the request alive during that time.
    lock.unlock();
    std::shared_ptr<Decoded> decoded = decodeFile(request->fullPath);
    lock.lock();
    request->result = decoded;
  }
}

// Each frame: every finished request, in the order they were made, is uploaded
// (or found in the cache) and its callback called. Requests behind an
// unfinished one wait, so callbacks come in request order.
void SGTextureCache::deliverLoadedTextures(float) {
  while (true) {
    std::shared_ptr<Request> request;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // A null result at the front means the loader has not finished it. With requests A, B and C
      // where only B is still loading, A is delivered now and C waits behind B.
      if (m_requests.empty() || !m_requests.front()->result) break;
      request = m_requests.front();
      m_requests.pop_front();
    }
    // Counted down before the callback: a callback that cancels all loads sets the count to zero,
    // and a later decrement would wrap it round. The lock is already released here, so the
    // callback may also call addImageAsync.
    --m_pendingAsync;
    // The path is looked up again because an earlier request or a synchronous load may have cached
    // it since. Two requests for one file thus share the first one's texture.
    SGTexture2D* texture = findByPath(request->fullPath);
    if (!texture) {
      texture = textureFrom(*request->result);
      if (texture) insert(request->fullPath, texture, request->fullPath, nullptr);
    }
    if (!texture) SGLog("SGTextureCache: asynchronous load of %s failed", request->fullPath.c_str());
    if (texture && request->target && request->selector) (request->target->*request->selector)(texture);
    SG_SAFE_RELEASE(request->target);
  }
  // Tested after the loop, so requests added by a callback keep the selector scheduled.
  if (m_pendingAsync == 0 && m_scheduled) {
    SGDirector::getInstance()->getScheduler()->unscheduleSelector(
        schedule_selector(SGTextureCache::deliverLoadedTextures), this);
    m_scheduled = false;
  }
}

// ------------------------------------------------------------------ removing

void SGTextureCache::removeTexture(SGTexture2D* texture) {
  if (!texture) return;
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (it->second.texture == texture) {
      SG_SAFE_RELEASE(it->second.image);
      it->second.texture->release();
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

void SGTextureCache::removeTextureForKey(const char* key) {
  if (!key || !*key) return;
  // The key is tried as given, then as a file name, the same order as textureForKey.
  auto it = m_textures.find(key);
  if (it == m_textures.end()) it = m_textures.find(resolve(key));
  if (it == m_textures.end()) return;
  SG_SAFE_RELEASE(it->second.image);
  it->second.texture->release();
  m_textures.erase(it);
}

void SGTextureCache::removeAllTextures() {
  for (auto& kv : m_textures) {
    SG_SAFE_RELEASE(kv.second.image);
    kv.second.texture->release();
  }
  m_textures.clear();
}

void SGTextureCache::removeUnusedTextures() {
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    // A count of one is the cache's own reference, so releasing it destroys the texture.
    if (it->second.texture->retainCount() == 1) {
      SGLog("SGTextureCache: removing unused texture: %s", it->first.c_str());
      SG_SAFE_RELEASE(it->second.image);
      it->second.texture->release();
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

// ------------------------------------------------------------------ context loss and reports

// The old GL names died with the old context: they are dropped, not deleted,
// and every texture is made again from its file or its kept image.
void SGTextureCache::reloadAllTextures() {
  // The texture objects themselves are kept and filled again, so pointers held elsewhere stay
  // valid. Files are read and decoded here on the calling thread, one after another.
  for (auto& kv : m_textures) {
    Entry& e = kv.second;
    e.texture->forgetGLName();
    bool ok = false;
    if (e.image) {
      ok = e.texture->initWithImage(e.image);
    } else if (!e.file.empty()) {
      auto decoded = decodeFile(e.file);
      ok = decoded->ok && (decoded->isPVR ? e.texture->initWithPVRData(decoded->pvr)
                                          : e.texture->initWithImage(&decoded->image));
    }
    if (!ok) SGLog("SGTextureCache: cannot reload %s", kv.first.c_str());
  }
}

std::string SGTextureCache::dumpCachedTextureInfo() const {
  std::string text;
  char line[1024];
  size_t totalBytes = 0;
  for (auto& kv : m_textures) {
    const SGTexture2D* t = kv.second.texture;
    size_t bytes = t->byteSize();
    // Bytes are summed before rounding, so the total can exceed the sum of the lines: three
    // textures of 1536 bytes each show 1 KB, while the total shows 4 KB.
    totalBytes += bytes;
    snprintf(line, sizeof line, "SGTextureCache: %s: retain count %u, GL name %u, %u x %u, %u bits a pixel, %zu KB",
             kv.first.c_str(), t->retainCount(), t->getName(), t->getPixelsWide(), t->getPixelsHigh(),
             t->bitsPerPixelForFormat(), bytes / 1024);
    SGLog("%s", line);
    text += line;
    text += '\n';
  }
  snprintf(line, sizeof line, "SGTextureCache: %zu textures, %zu KB in all (%.2f MB)", m_textures.size(),
           totalBytes / 1024, totalBytes / (1024.0 * 1024.0));
  SGLog("%s", line);
  text += line;
  text += '\n';
  return text;
}

}  // namespace stage2d
