// File access for the engine and the scripts: where the assets are, where the
// app may write, how a bare file name becomes a full path, and whole-file reads.
//
// The assets root stands for the app package. It is either a folder, or a zip
// file (.apk/.zip) whose members under "assets/" are the assets. A name found in
// a package resolves to the package path "assets/<relative path>", which the
// readers here understand; a name found in a folder resolves to an ordinary path.
//
// Name resolution: an absolute path (or a package path) is taken as it is.
// Otherwise every search path is tried in order (a relative search path lies
// under the assets root; an absolute one is a folder of its own), and within it
// every resolution directory in order, the resolution directory going between
// the name's own directory and its base name ("ui/a.png" with "hd" tries
// "ui/hd/a.png"). The assets root itself is searched after the given search
// paths unless one of them is the root, and the plain name is tried after the
// given resolution directories. The first existing file wins; when none exists
// the name itself is the result. Results, found or not, are cached until
// purgeCachedEntries() or any change of the root, the search paths or the order.
//
// Thread-safe: the asynchronous texture loader reads files from its own thread.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

typedef struct zip zip_t;

namespace stage2d {

class SGFileUtils {
 public:
  static SGFileUtils* getInstance();  // the process-wide instance, made on first use
  static void destroyInstance();      // forgets every setting; the next getInstance() starts afresh

  // ---- where things are
  bool setAssetsRoot(const std::string& folderOrPackage);  // false (root unchanged) if unusable
  std::string getAssetsRoot() const;                       // absolute; default: the current directory
  bool isAssetsPackage() const;                            // the root is a zip package
  void setWritablePath(const std::string& dir);  // made to end in "/" (unless empty); created if missing
  std::string getWritablePath();                 // default: "writable/" under the current directory

  // ---- name resolution
  void setSearchPaths(const std::vector<std::string>& paths);
  void addSearchPath(const std::string& path);
  std::vector<std::string> getSearchPaths() const;  // as given, in order; empty by default
  void setSearchResolutionsOrder(const std::vector<std::string>& orders);
  void addSearchResolutionsOrder(const std::string& order);
  std::vector<std::string> getSearchResolutionsOrder() const;  // as given, in order; empty by default
  std::string fullPathForFilename(const char* name);
  std::string fullPathFromRelativeFile(const char* file, const char* relativeTo) const;
  void purgeCachedEntries();

  // ---- reads and tests
  unsigned char* getFileData(const char* path, const char* mode, unsigned long* size);
  unsigned char* getFileDataFromZip(const char* zipPath, const char* member, unsigned long* size);
  std::string getStringFromFile(const char* path);
  bool isFileExist(const std::string& path);
  bool isAbsolutePath(const std::string& path) const;
  void setPopupNotify(bool notify) { m_popupNotify = notify; }  // log failed reads (default on)
  bool isPopupNotify() const { return m_popupNotify; }

  ~SGFileUtils();

 private:
  SGFileUtils();
  SGFileUtils(const SGFileUtils&) = delete;
  SGFileUtils& operator=(const SGFileUtils&) = delete;

  // Callers hold m_mutex.
  bool isPackagePath(const std::string& path) const;
  bool existsUnderRoot(const std::string& relative, std::string* fullPath) const;
  bool existsInSearchPath(const std::string& searchPath, const std::string& relative,
                          std::string* fullPath) const;
  std::string resolve(const std::string& name) const;
  unsigned char* readPackageMember(const std::string& path, unsigned long* size,
                                   bool* isPackaged);  // takes m_mutex
  void closePackage();

  void reportFailure(const char* path, const char* zipPath);

  mutable std::mutex m_mutex;
  std::string m_assetsRoot;    // absolute folder or package file
  zip_t* m_package = nullptr;  // open while the root is a package
  std::string m_writablePath;
  bool m_writablePathSet = false;
  std::vector<std::string> m_searchPaths;
  std::vector<std::string> m_resolutionsOrder;
  std::map<std::string, std::string> m_fullPathCache;
  std::atomic<bool> m_popupNotify{true};
};

}  // namespace stage2d
