/*
 * Turns printf-style calls into a string and hands it to write(), which prints it to stderr and
 * the log file under one mutex and then calls the sinks. The sink table, the file handle and the
 * stderr switch sit in one shared state guarded by that mutex.
 */
#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace stage2d {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, log::Sink> sinks;
  int nextId = 1;
  FILE* file = nullptr;
  bool toStderr = true;
};

LogState& state() {
  static LogState* s = new LogState;  // never destroyed: messages may come during exit
  return *s;
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warn: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}

std::string format(const char* fmt, va_list args) {
  char small[512];
  va_list copy;
  // vsnprintf uses up the list it is given, so the first pass takes a copy and args stays fresh
  // for a second one.
  va_copy(copy, args);
  int n = vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  // n leaves out the terminating zero: 511 characters fit the buffer, while 512 need the second
  // pass into a 513-byte string.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  vsnprintf(&big[0], big.size(), fmt, args);
  big.resize(static_cast<size_t>(n));
  return big;
}

}  // namespace

namespace log {

void write(LogLevel level, const char* tag, const char* text) {
  LogState& s = state();
  std::string t = tag ? tag : "";
  std::string x = text ? text : "";
  std::vector<Sink> sinks;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // A message is a line: one that ends with its own newline (a script's
    // print, each line of a traceback) gets no second one.
    const char* newline = !x.empty() && x.back() == '\n' ? "" : "\n";
    if (s.toStderr) fprintf(stderr, "%s/%s: %s%s", levelName(level), t.c_str(), x.c_str(), newline);
    if (s.file) {
      fprintf(s.file, "%s/%s: %s%s", levelName(level), t.c_str(), x.c_str(), newline);
      // Flushing each message hands it to the system at once, so it is not lost in the buffer if
      // the process crashes.
      fflush(s.file);
    }
    // The sinks are copied, so one removed by another thread after this point can still receive
    // this message.
    sinks.reserve(s.sinks.size());
    for (auto& kv : s.sinks) sinks.push_back(kv.second);
  }
  // Sinks run outside the lock, so a sink may log or detach itself.
  for (auto& sink : sinks) sink(level, t, x);
}

void print(const char* tag, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = format(fmt, args);
  va_end(args);
  write(LogLevel::Info, tag, text.c_str());
}

void printLevel(LogLevel level, const char* tag, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = format(fmt, args);
  va_end(args);
  write(level, tag, text.c_str());
}

int addSink(Sink sink) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Ids only go up, and the map is walked in id order, so sinks are called in the order they were
  // added.
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void removeSink(int id) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sinks.erase(id);
}

bool openFile(const std::string& path) {
  LogState& s = state();
  FILE* f = fopen(path.c_str(), "ae");  // "e": close on exec, so a restarted program opens its own
  if (!f) return false;
  // The new file is already open here, so a failed open leaves the current log file in use.
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) fclose(s.file);
  s.file = f;
  return true;
}

void closeFile() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) fclose(s.file);
  s.file = nullptr;
}

void setStderr(bool on) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.toStderr = on;
}

}  // namespace log

void SGLog(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = format(fmt, args);
  va_end(args);
  log::write(LogLevel::Info, log::kEngineTag, text.c_str());
}

}  // namespace stage2d
