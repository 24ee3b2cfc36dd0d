// Frame statistics of stage2d-run: --stats draws them over the game, --stats-file
// writes one CSV row a frame. A frame is one call of the library's render entry.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "binding/core/CallbackTimes.h"

namespace stage2d {
class SGNode;
class SGTexture2D;

namespace launcher {

struct FrameSample {
  long frame = 0;                // from 0
  double frameMs = 0;            // the render call and the swap, wall clock
  double updateMs = 0;           // scheduler and scene change
  double drawMs = 0;             // the scene's visit
  unsigned drawCalls = 0;
  unsigned nodes = 0;            // the running scene and everything below it
  double pythonMs = 0;           // in Python code called from native code
  std::vector<binding::CallbackCost> costliest;  // the frame's most expensive Python callables
};

const char* statsCsvHeader();                        // the column names, with a line end
std::string statsCsvRow(const FrameSample& sample);  // one line, with a line end
unsigned countNodes(const SGNode* node);             // node and its descendants; 0 for null

class FrameStats {
 public:
  ~FrameStats();
  // Starts the statistics: the CSV file (when `csvFile` is not empty) gets its
  // header, Python callback timing is switched on (from the interpreter's start).
  // False with *error when the file cannot be written.
  bool start(const std::string& csvFile, bool overlay, std::string* error);
  bool active() const { return m_active; }
  void beginFrame();                           // before the render call
  void drawOverlay(int width, int height);     // after it, before the swap (with --stats)
  void endFrame(long frame);                   // after the swap: the frame's row
  void finish();                                     // closes the file, timing off

 private:
  bool m_active = false, m_overlay = false;
  FILE* m_csv = nullptr;
  double m_frameStart = 0, m_lastStart = -1;
  FrameSample m_last;                           // the last whole frame, as the overlay shows it
  std::deque<double> m_history;                 // the last frames' times, ms
  std::deque<double> m_intervals;               // seconds between frame starts, for the rate
  SGTexture2D* m_text = nullptr;
  double m_textAge = 1e9;                       // seconds since the text was made
};

}  // namespace launcher
}  // namespace stage2d
