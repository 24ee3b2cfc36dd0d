// The engine log: one call writes one message, made of a tag and a text.
// Messages go to stderr (unless switched off), to an optional log file and to
// every attached sink. Safe to call from any thread.
#pragma once

#include <functional>
#include <string>

namespace stage2d {

enum class LogLevel { Debug, Info, Warn, Error };

namespace log {

using Sink = std::function<void(LogLevel level, const std::string& tag, const std::string& text)>;

void write(LogLevel level, const char* tag, const char* text);            // one message
void print(const char* tag, const char* format, ...)                      // printf-style, Info level
    __attribute__((format(printf, 2, 3)));
void printLevel(LogLevel level, const char* tag, const char* format, ...) // printf-style, any level
    __attribute__((format(printf, 3, 4)));

int addSink(Sink sink);                 // returns an id for removeSink
void removeSink(int id);
bool openFile(const std::string& path); // appends every later message to the file; false if it cannot be opened
void closeFile();
void setStderr(bool on);                // default on

constexpr const char* kEngineTag = "stage2d";

}  // namespace log

// The engine's everyday log call: tag "stage2d", printf-style.
void SGLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace stage2d
