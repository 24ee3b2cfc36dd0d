// Temporary folders of a test program: each is made fresh, so that test programs
// running in parallel never share one, and goes with everything in it when the
// program ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace stage2d_test {

// A new folder named `pattern`, whose last six characters are "XXXXXX"; its path,
// or the empty string when it cannot be made.
inline std::string makeTempDir(const std::string& pattern) {
  struct Made {
    std::mutex lock;
    std::vector<std::string> dirs;
    ~Made() {
      for (const std::string& dir : dirs) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
      }
    }
  };
  static Made made;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) return std::string();
  std::lock_guard<std::mutex> hold(made.lock);
  made.dirs.emplace_back(name.data());
  return made.dirs.back();
}

}  // namespace stage2d_test
