/*
 * Turns delivered input events into the lines of a replayable text file. open writes a comment
 * header and keeps the path, step and size; add appends a line for an event; finish uses the kept
 * values for a closing replay command and closes the file. While no file is open, add and finish
 * return at once.
 */
#include "launcher/Recorder.h"

#include <cstdlib>

#include "engine/platform/Log.h"

namespace stage2d {
namespace launcher {

Recorder::~Recorder() {
  if (m_file) fclose(m_file);
}

bool Recorder::open(const std::string& path, const Options& options, std::string* error) {
  m_file = fopen(path.c_str(), "w");
  if (!m_file) {
    *error = "cannot write the record file " + path;
    return false;
  }
  m_path = path;
  m_fixedDt = options.fixedDt > 0 ? options.fixedDt : 1.0 / 60;
  m_width = options.width;
  m_height = options.height;
  fprintf(m_file, "# A window session recorded by stage2d-run at %dx%d. Frames count from the start\n"
                  "# of the run, the logo included. Replay it with the same size, scripts and assets.\n",
          m_width, m_height);
  fflush(m_file);
  return true;
}

void Recorder::add(const InputEvent& e) {
  if (!m_file) return;
  const std::string line = inputLine(e);
  if (line.empty()) {
    // Blank typed text has no input line: the replay goes on without it.
    log::printLevel(LogLevel::Warn, log::kEngineTag, "stage2d-run: frame %ld: typed text %s is not recorded",
                    e.frame, quoteForMessage(e.text).c_str());
    return;
  }
  fprintf(m_file, "%s\n", line.c_str());
  fflush(m_file);
}

void Recorder::finish(long frames) {
  if (!m_file) return;
  // The shortest text of the step that reads back as the same number.
  char step[32];
  // 17 significant digits are enough for a double to read back exactly, so the loop ends with a
  // faithful text: 0.05 passes at six digits, while 1.0 / 60 gives 0.0166667 there, reads back as
  // another number and goes on.
  for (int digits = 6; digits <= 17; ++digits) {
    snprintf(step, sizeof step, "%.*g", digits, m_fixedDt);
    if (strtod(step, nullptr) == m_fixedDt) break;
  }
  fprintf(m_file, "# %ld frames: stage2d-run --input %s --frames %ld --fixed-dt %s --size %dx%d\n", frames,
          m_path.c_str(), frames, step, m_width, m_height);
  fclose(m_file);
  m_file = nullptr;
}

}  // namespace launcher
}  // namespace stage2d
