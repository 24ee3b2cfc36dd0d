/*
 * Prepares a desktop run around the engine's file search, archives and log. supplyBuiltinLogos and
 * endBuiltinLogos are a pair that shares g_savedSearchPaths: the first saves the search paths and
 * adds a folder, the second puts the saved list back. checkWritableArchives compares archives byte
 * by byte and either warns or deletes the old copy. filterLog swaps the log's own stderr output
 * for a sink that filters by level.
 */
#include "launcher/Desktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"

namespace stage2d {
namespace launcher {

const char* const kLogoImages[2] = {"images/logo/logob.png", "images/logo/qz.png"};

namespace {

bool isFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Files of different length end the loop at the shorter one's end, and the last test then fails
// because only one iterator is at its end.
bool sameContent(const std::string& a, const std::string& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  std::istreambuf_iterator<char> ia(fa), ib(fb), end;
  for (; ia != end && ib != end; ++ia, ++ib)
    if (*ia != *ib) return false;
  return ia == end && ib == end;
}

std::string joined(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::vector<std::string> g_savedSearchPaths;

}  // namespace

bool supplyBuiltinLogos(const std::string& assets, const std::string& builtinDir) {
  std::string missing;
  for (const char* image : kLogoImages)
    if (!isFile(joined(assets, image))) missing += std::string(missing.empty() ? "" : ", ") + image;
  if (missing.empty()) return false;
  log::printLevel(LogLevel::Warn, log::kEngineTag,
                  "stage2d-run: the assets have no %s: the start-up shows the built-in logos (a game ships its "
                  "own as images/logo/logob.png and images/logo/qz.png)",
                  missing.c_str());
  SGFileUtils* files = SGFileUtils::getInstance();
  g_savedSearchPaths = files->getSearchPaths();
  std::vector<std::string> paths = g_savedSearchPaths;
  if (paths.empty()) paths.push_back("");  // the assets first, as without search paths
  paths.push_back(builtinDir);
  files->setSearchPaths(paths);
  return true;
}

// Call this only after supplyBuiltinLogos returned true: before that the saved list is empty, and
// setting it would drop the current search paths.
void endBuiltinLogos() { SGFileUtils::getInstance()->setSearchPaths(g_savedSearchPaths); }

void checkWritableArchives(const std::string& assets, const std::string& writable, bool scriptsFolder, bool fresh) {
  for (const char* archive : {"bin/game.ppk", "bin/system.ppk"}) {
    if (scriptsFolder && std::string(archive) == "bin/game.ppk") continue;
    const std::string packaged = joined(assets, archive), copy = joined(writable, archive);
    // A copy is judged only when both files exist, so --fresh-writable never deletes an archive
    // that the assets cannot supply again.
    if (!isFile(copy) || !isFile(packaged) || sameContent(packaged, copy)) continue;
    if (fresh) {
      if (unlink(copy.c_str()) == 0)
        log::print(log::kEngineTag, "stage2d-run: --fresh-writable: %s is copied from the assets again", copy.c_str());
      continue;
    }
    log::printLevel(LogLevel::Warn, log::kEngineTag,
                    "stage2d-run: %s differs from %s: an archive already in the writable folder is kept (as on the "
                    "device), so this run uses the old one; run with --fresh-writable to copy the assets' archives "
                    "again",
                    copy.c_str(), packaged.c_str());
  }
}

namespace {

// The level is the index, so the letters must stay in the order of LogLevel, from 0 for debug to 3
// for error.
const char* levelLetter(LogLevel level) {
  static const char* const letters[] = {"D", "I", "W", "E"};
  return letters[static_cast<int>(level)];
}

struct FilteredLog {
  std::mutex mutex;
  FILE* file = nullptr;
  int minLevel = 0;
};

}  // namespace

bool filterLog(int minLevel, const std::string& logFile) {
  static FilteredLog* out = new FilteredLog;  // never destroyed: messages may come during exit
  out->minLevel = minLevel;
  // Not inherited by a --watch restart, which opens it again.
  if (!logFile.empty() && !(out->file = fopen(logFile.c_str(), "ae"))) return false;
  // The file is opened before this point, so a failed open leaves the log's outputs as they were.
  // The sink below writes to stderr itself, so the log's own output is turned off.
  log::setStderr(false);
  log::addSink([](LogLevel level, const std::string& tag, const std::string& text) {
    // Only the threshold treats this tag as an error; the printed letter stays that of the real
    // level. With minLevel 3, an info line with this tag still appears, as "I/[python-error]:
    // ...".
    const int shown = tag == "[python-error]" ? static_cast<int>(LogLevel::Error) : static_cast<int>(level);
    if (shown < out->minLevel) return;
    std::lock_guard<std::mutex> lock(out->mutex);
    fprintf(stderr, "%s/%s: %s\n", levelLetter(level), tag.c_str(), text.c_str());
    if (out->file) {
      fprintf(out->file, "%s/%s: %s\n", levelLetter(level), tag.c_str(), text.c_str());
      fflush(out->file);
    }
  });
  return true;
}

}  // namespace launcher
}  // namespace stage2d
