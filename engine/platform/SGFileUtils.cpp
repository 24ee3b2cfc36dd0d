#include "engine/platform/SGFileUtils.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/Log.h"

// [SECTION] path helpers
// [SECTION] whole-file readers
// [SECTION] instance and settings
// [SECTION] name resolution
// [SECTION] reads and tests

namespace stage2d {
namespace {

// ---------------------------------------------------------------- [SECTION] path helpers

constexpr const char* kPackagePrefix = "assets/";
constexpr size_t kPackagePrefixLength = 7;

bool isRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string currentDirectory() {
  std::vector<char> buffer(256);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// "a" + "b" -> "a/b", without doubling or dropping the separator.
std::string joinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  size_t skip = b[0] == '/' ? 1 : 0;
  return a.back() == '/' ? a + b.substr(skip) : a + "/" + b.substr(skip);
}

// Drops empty and "." segments, so that "./ui//a.png" names the member "ui/a.png".
// ".." stays: inside a package it simply matches nothing.
std::string cleanRelative(const std::string& path) {
  std::string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    if (!segment.empty() && segment != ".") out = out.empty() ? segment : out + "/" + segment;
    start = end + 1;
  }
  return out;
}

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string makeAbsolute(const std::string& path) {
  return withoutTrailingSlashes(path[0] == '/' ? path : joinPath(currentDirectory(), path));
}

// mkdir -p with mode 0775; true when the folder exists afterwards.
bool makeDirectories(const std::string& path) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string prefix = path.substr(0, pos);
    if (mkdir(prefix.c_str(), 0775) != 0 && errno != EEXIST) return false;
  }
  return isDirectory(path);
}

// Only reading modes: a "w" or "a" mode would create or truncate the file.
bool isReadMode(const char* mode) { return mode[0] == 'r'; }

// ---------------------------------------------------------------- [SECTION] whole-file readers

// Reads the rest of the stream into a malloc'd buffer (at least one byte is
// allocated, so an empty file still gives a non-null buffer); null on a read
// error (a directory, an I/O error) or when memory runs out.
unsigned char* readStream(FILE* file, size_t sizeHint, unsigned long* size) {
  size_t capacity = sizeHint + 1;  // one spare byte lets the final read see EOF without a realloc
  unsigned char* buffer = static_cast<unsigned char*>(malloc(capacity));
  size_t length = 0;
  while (buffer) {
    size_t got = fread(buffer + length, 1, capacity - length, file);
    length += got;
    if (length < capacity) break;
    unsigned char* bigger = static_cast<unsigned char*>(realloc(buffer, capacity * 2));
    if (!bigger) free(buffer);
    buffer = bigger;
    capacity *= 2;
  }
  if (buffer && ferror(file)) {
    free(buffer);
    buffer = nullptr;
  }
  if (buffer && size) *size = length;
  return buffer;
}

unsigned char* readRegularFile(const std::string& path, const char* mode, unsigned long* size) {
  FILE* file = fopen(path.c_str(), mode);
  if (!file) return nullptr;
  struct stat st;
  unsigned char* data = nullptr;
  if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode)) {
    data = readStream(file, static_cast<size_t>(st.st_size), size);
  }
  fclose(file);
  return data;
}

// One member of an open archive, whole, in a malloc'd buffer; null when the
// member is missing, is a folder entry or cannot be inflated.
unsigned char* readZipMember(zip_t* archive, const char* member, unsigned long* size) {
  zip_stat_t st;
  zip_stat_init(&st);
  zip_int64_t index = zip_name_locate(archive, member, 0);
  if (index < 0 || zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    return nullptr;
  }
  if (st.name && st.name[0] && st.name[strlen(st.name) - 1] == '/') return nullptr;
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) return nullptr;
  unsigned char* data = static_cast<unsigned char*>(malloc(st.size + 1));
  zip_int64_t got = data ? zip_fread(file, data, st.size) : -1;
  zip_fclose(file);
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
    free(data);
    return nullptr;
  }
  if (size) *size = static_cast<unsigned long>(st.size);
  return data;
}

// ---------------------------------------------------------------- [SECTION] instance and settings

std::mutex g_instanceMutex;
SGFileUtils* g_instance = nullptr;

}  // namespace

SGFileUtils* SGFileUtils::getInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (!g_instance) g_instance = new SGFileUtils;
  return g_instance;
}

void SGFileUtils::destroyInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  delete g_instance;
  g_instance = nullptr;
}

SGFileUtils::SGFileUtils() : m_assetsRoot(currentDirectory()) {}

SGFileUtils::~SGFileUtils() { closePackage(); }

void SGFileUtils::closePackage() {
  if (m_package) zip_discard(m_package);
  m_package = nullptr;
}

// A folder becomes the root as it is; a regular file must be a zip archive
// (the package). Anything else leaves the current root and logs one line.
bool SGFileUtils::setAssetsRoot(const std::string& folderOrPackage) {
  if (folderOrPackage.empty()) {
    log::printLevel(LogLevel::Warn, log::kEngineTag, "Assets root not set: empty path");
    return false;
  }
  std::string root = makeAbsolute(folderOrPackage);
  zip_t* package = nullptr;
  if (!isDirectory(root)) {
    int error = 0;
    package = isRegularFile(root) ? zip_open(root.c_str(), ZIP_RDONLY, &error) : nullptr;
    if (!package) {
      log::printLevel(LogLevel::Warn, log::kEngineTag,
                      "Assets root not set: %s is neither a folder nor a zip package", root.c_str());
      return false;
    }
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  closePackage();
  m_package = package;
  m_assetsRoot = root;
  m_fullPathCache.clear();
  return true;
}

std::string SGFileUtils::getAssetsRoot() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_assetsRoot;
}

bool SGFileUtils::isAssetsPackage() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_package != nullptr;
}

// An empty path stays empty (files are then written relative to the current
// directory). A folder that cannot be made is logged; the path is kept anyway.
void SGFileUtils::setWritablePath(const std::string& dir) {
  std::string path = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  if (!path.empty() && !makeDirectories(withoutTrailingSlashes(path))) {
    log::printLevel(LogLevel::Warn, log::kEngineTag, "Writable path %s cannot be created", path.c_str());
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_writablePath = path;
  m_writablePathSet = true;
}

std::string SGFileUtils::getWritablePath() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_writablePathSet) return m_writablePath;
  }
  setWritablePath(joinPath(currentDirectory(), "writable/"));
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_writablePath;
}

// ---------------------------------------------------------------- [SECTION] name resolution

void SGFileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_searchPaths = paths;
  m_fullPathCache.clear();
}

void SGFileUtils::addSearchPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_searchPaths.push_back(path);
  m_fullPathCache.clear();
}

std::vector<std::string> SGFileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_searchPaths;
}

void SGFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& orders) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_resolutionsOrder = orders;
  m_fullPathCache.clear();
}

void SGFileUtils::addSearchResolutionsOrder(const std::string& order) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_resolutionsOrder.push_back(order);
  m_fullPathCache.clear();
}

std::vector<std::string> SGFileUtils::getSearchResolutionsOrder() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_resolutionsOrder;
}

void SGFileUtils::purgeCachedEntries() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_fullPathCache.clear();
}

bool SGFileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool SGFileUtils::isPackagePath(const std::string& path) const {
  return m_package && path.compare(0, kPackagePrefixLength, kPackagePrefix) == 0;
}

// `relative` is a path under the assets root; on success *fullPath is the
// package path or the file's path.
bool SGFileUtils::existsUnderRoot(const std::string& relative, std::string* fullPath) const {
  std::string clean = cleanRelative(relative);
  if (clean.empty()) return false;
  std::string candidate = m_package ? kPackagePrefix + clean : joinPath(m_assetsRoot, clean);
  bool found = false;
  if (m_package) {
    found = zip_name_locate(m_package, candidate.c_str(), 0) >= 0;
  } else {
    found = isRegularFile(candidate);
  }
  if (found && fullPath) *fullPath = candidate;
  return found;
}

bool SGFileUtils::existsInSearchPath(const std::string& searchPath, const std::string& relative,
                                     std::string* fullPath) const {
  if (!isAbsolutePath(searchPath)) return existsUnderRoot(joinPath(searchPath, relative), fullPath);
  std::string candidate = joinPath(searchPath, relative);
  if (!isRegularFile(candidate)) return false;
  *fullPath = candidate;
  return true;
}

std::string SGFileUtils::resolve(const std::string& name) const {
  size_t slash = name.rfind('/');
  std::string directory = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);

  std::vector<std::string> searchPaths = m_searchPaths;
  bool rootListed = false;
  for (const std::string& path : searchPaths) {
    rootListed = rootListed || (isAbsolutePath(path) ? withoutTrailingSlashes(path) == m_assetsRoot
                                                     : cleanRelative(path).empty());
  }
  if (!rootListed) searchPaths.push_back("");

  std::vector<std::string> orders = m_resolutionsOrder;
  bool plainListed = false;
  for (const std::string& order : orders) plainListed = plainListed || cleanRelative(order).empty();
  if (!plainListed) orders.push_back("");

  std::string fullPath;
  for (const std::string& path : searchPaths) {
    for (const std::string& order : orders) {
      if (existsInSearchPath(path, joinPath(joinPath(directory, order), base), &fullPath)) return fullPath;
    }
  }
  return name;
}

// Absolute and package paths come back as they are; an empty or null name
// gives "". Anything else goes through the search (see the header) and its
// result, found or not, is cached.
std::string SGFileUtils::fullPathForFilename(const char* name) {
  if (!name || !*name) return "";
  std::string key(name);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (isAbsolutePath(key) || isPackagePath(key)) return key;
  auto cached = m_fullPathCache.find(key);
  if (cached != m_fullPathCache.end()) return cached->second;
  std::string fullPath = resolve(key);
  m_fullPathCache.emplace(key, fullPath);
  return fullPath;
}

// `file` taken relative to the folder of `relativeTo` (everything up to its
// last "/"); an absolute `file`, or a `relativeTo` without a folder, gives
// `file` unchanged. Null arguments count as empty.
std::string SGFileUtils::fullPathFromRelativeFile(const char* file, const char* relativeTo) const {
  std::string name = file ? file : "";
  std::string other = relativeTo ? relativeTo : "";
  size_t slash = other.rfind('/');
  if (name.empty() || isAbsolutePath(name) || slash == std::string::npos) return name;
  return other.substr(0, slash + 1) + name;
}

// ---------------------------------------------------------------- [SECTION] reads and tests

void SGFileUtils::reportFailure(const char* path, const char* zipPath) {
  if (!m_popupNotify) return;
  if (zipPath) {
    log::printLevel(LogLevel::Warn, log::kEngineTag, "Get data from file(%s) in zip(%s) failed!", path,
                    zipPath);
  } else {
    log::printLevel(LogLevel::Warn, log::kEngineTag, "Get data from file(%s) failed!", path);
  }
}

// *isPackaged tells whether `path` is a package path at all, so that a member
// missing from the package is never looked for on disk instead.
unsigned char* SGFileUtils::readPackageMember(const std::string& path, unsigned long* size,
                                              bool* isPackaged) {
  std::lock_guard<std::mutex> lock(m_mutex);  // an archive handle serves one reader at a time
  *isPackaged = isPackagePath(path);
  return *isPackaged ? readZipMember(m_package, path.c_str(), size) : nullptr;
}

// Reads the whole file that `path` resolves to (fullPathForFilename), from the
// package when it resolves to a package path (never from the disk then). A
// name that resolves to nothing is opened as it is, relative to the current
// directory, so that files under a relative writable path can be read. `mode` is the C library's open
// mode and must be a reading one ("r", "rb", ...; null means "rb"); other modes
// are refused so that a read never creates or truncates a file. Returns a
// malloc'd buffer that the caller frees with free(), and its length in *size;
// an empty file gives a non-null buffer and 0. On failure: null, *size = 0, and
// one log line when popup-notify is on. `size` may be null.
unsigned char* SGFileUtils::getFileData(const char* path, const char* mode, unsigned long* size) {
  if (size) *size = 0;
  if (!mode) mode = "rb";
  if (!path || !*path || !isReadMode(mode)) {
    reportFailure(path ? path : "", nullptr);
    return nullptr;
  }
  std::string fullPath = fullPathForFilename(path);
  bool packaged = false;
  unsigned char* data = readPackageMember(fullPath, size, &packaged);
  if (!packaged) data = readRegularFile(fullPath, mode, size);
  if (!data) reportFailure(path, nullptr);
  return data;
}

// Reads one member of the zip archive that `zipPath` resolves to (which may
// itself lie in the package). Same buffer, size and failure rules as
// getFileData; a missing archive, a missing member or a folder entry fails.
unsigned char* SGFileUtils::getFileDataFromZip(const char* zipPath, const char* member, unsigned long* size) {
  if (size) *size = 0;
  if (!zipPath || !*zipPath || !member || !*member) {
    reportFailure(member ? member : "", zipPath ? zipPath : "");
    return nullptr;
  }
  std::string fullPath = fullPathForFilename(zipPath);
  unsigned long packedSize = 0;
  bool packaged = false;
  unsigned char* packed = readPackageMember(fullPath, &packedSize, &packaged);
  zip_t* archive = nullptr;
  int error = 0;
  if (packed) {
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    zip_source_t* source = zip_source_buffer_create(packed, packedSize, 0, &sourceError);
    archive = source ? zip_open_from_source(source, ZIP_RDONLY, &sourceError) : nullptr;
    if (source && !archive) zip_source_free(source);
    zip_error_fini(&sourceError);
  } else if (!packaged) {
    archive = zip_open(fullPath.c_str(), ZIP_RDONLY, &error);
  }
  unsigned char* data = archive ? readZipMember(archive, member, size) : nullptr;
  if (archive) zip_discard(archive);
  free(packed);
  if (!data) reportFailure(member, zipPath);
  return data;
}

// The whole file as bytes (zero bytes kept); "" when it cannot be read.
std::string SGFileUtils::getStringFromFile(const char* path) {
  unsigned long size = 0;
  unsigned char* data = getFileData(path, "rb", &size);
  std::string text(reinterpret_cast<const char*>(data ? data : reinterpret_cast<const unsigned char*>("")),
                   size);
  free(data);
  return text;
}

// Whether a regular file (or a package member) exists: an absolute path is
// tested as it is, a package path in the package, any other path under the
// assets root (the search paths are not consulted). "" is never a file.
bool SGFileUtils::isFileExist(const std::string& path) {
  if (path.empty()) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (isAbsolutePath(path)) return isRegularFile(path);
  if (isPackagePath(path)) return path.back() != '/' && zip_name_locate(m_package, path.c_str(), 0) >= 0;
  return existsUnderRoot(path, nullptr);
}

}  // namespace stage2d
