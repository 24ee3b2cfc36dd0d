/*
 * Writes messages through each of the logger's entry points to a temporary file, then compares the
 * whole file with the expected text, level letter and tag included.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/Log.h"

namespace stage2d {
namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every message is one line of the log file, whether or not it brings its own newline.
TEST(Log, MessagesAreLinesOfTheFile) {
  const std::string path = testing::TempDir() + "log_lines.txt";
  std::remove(path.c_str());
  ASSERT_TRUE(log::openFile(path));
  log::setStderr(false);
  log::write(LogLevel::Info, "python", "python >>>   File \"main.py\", line 3, in <module>\n");
  log::print("engine", "scheduled %d", 2);
  // The inner newline stays as it is, and the final one isn't doubled.
  log::printLevel(LogLevel::Error, "python-error", "%s", "two\nlines\n");
  log::write(LogLevel::Warn, "t", "");
  // Closed before reading, so that no line is still waiting in a buffer.
  log::closeFile();
  log::setStderr(true);
  EXPECT_EQ(readAll(path),
            "I/python: python >>>   File \"main.py\", line 3, in <module>\n"
            "I/engine: scheduled 2\n"
            "E/python-error: two\nlines\n"
            "W/t: \n");
}

}  // namespace
}  // namespace stage2d
