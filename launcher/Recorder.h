// Writes a window session's input as an --input file: each event under the frame
// before which it was delivered, so that a replay with the same frame step delivers
// it at the same point of the game.
#pragma once

#include <cstdio>
#include <string>

#include "launcher/Options.h"

namespace stage2d {
namespace launcher {

class Recorder {
 public:
  ~Recorder();
  // Starts FILE with comment lines saying how to replay it; false with *error.
  bool open(const std::string& path, const Options& options, std::string* error);
  void add(const InputEvent& e);  // one line, written at once (a killed session keeps its input)
  void finish(long frames);       // the closing comment with the number of frames, then closes

 private:
  FILE* m_file = nullptr;
  std::string m_path;
  double m_fixedDt = 0;
  int m_width = 0, m_height = 0;
};

}  // namespace launcher
}  // namespace stage2d
