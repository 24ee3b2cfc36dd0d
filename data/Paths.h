// Paths of the data utilities' files (internal).
#pragma once

#include <unistd.h>

#include <string>

#include "engine/platform/SGFileUtils.h"

namespace stage2d {
namespace data {

// `path` made absolute against the current directory, so the engine's file
// utilities read exactly that file instead of resolving the name in the assets.
inline std::string absolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

// A file of the writable directory.
inline std::string writableFile(const std::string& name) {
  return absolutePath(SGFileUtils::getInstance()->getWritablePath() + name);
}

}  // namespace data
}  // namespace stage2d
