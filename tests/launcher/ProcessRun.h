// Helpers of the launcher and JVM tests: run a command, read files and pixels.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TempDirs.h"

namespace stage2d_test {

// Small helpers that let a test run a shell command to its end and look at what it left: its
// output and status, a file's text, or one pixel of an image.
struct RunResult {
  int code;
  std::string output;  // stdout and stderr together
};

// Blocks until the command ends. The code is -1 when it could not be started or a signal ended it.
inline RunResult run(const std::string& command) {
  RunResult r{-1, ""};
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string tempDir() { return makeTempDir("/tmp/stage2d-launcher-XXXXXX"); }

inline std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Pixel {
  int r, g, b;
};

inline Pixel pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  // Rows follow one another at four bytes a pixel: (5, 5) at width 300 starts at byte 6020.
  const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
  return {p[0], p[1], p[2]};
}

}  // namespace stage2d_test
