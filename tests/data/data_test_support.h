// Shared by the data-utility tests: a fresh writable directory per test and a
// capture of the engine log's texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"

namespace stage2d {

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Points the engine's writable path at a new temporary directory for the test.
class WritableDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/stage2d-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = std::string(pattern) + "/";
    m_previous = SGFileUtils::getInstance()->getWritablePath();
    SGFileUtils::getInstance()->setWritablePath(m_dir);
  }
  void TearDown() override {
    SGFileUtils::getInstance()->setWritablePath(m_previous);
    std::string command = "rm -rf '" + m_dir + "'";
    if (system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << m_dir;
  }
  const std::string& dir() const { return m_dir; }

 private:
  std::string m_dir;
  std::string m_previous;
};

// Collects the texts logged while it lives.
class LogCapture {
 public:
  LogCapture() {
    m_id = log::addSink([this](LogLevel, const std::string&, const std::string& text) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_lines.push_back(text);
    });
  }
  ~LogCapture() { log::removeSink(m_id); }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
  }

 private:
  int m_id;
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

}  // namespace stage2d
