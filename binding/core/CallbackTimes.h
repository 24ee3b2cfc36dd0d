// Time the game's Python code takes when the engine calls into it, for the
// launcher's frame statistics. Off by default: nothing is installed and the
// callback paths pay nothing. On, the interpreter's profile hook of the
// rendering thread notes each call that enters Python from native code (a call
// at Python depth 0) and how long it took, by its callable's name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace stage2d {
namespace binding {

struct CallbackCost {
  std::string name;      // "Class.method (file.py:line)" or "function (file.py:line)"
  double seconds = 0;    // time in it since the last take
  unsigned calls = 0;
};

// Rendering thread. On before the interpreter runs takes effect at the first take
// after it started; on again restarts the counts.
void setCallbackTiming(bool on);
bool isCallbackTiming();
// The seconds spent in Python since the last take, and the `count` costliest
// callables of that time, most expensive first. Resets the counts.
double takeCallbackTimes(std::vector<CallbackCost>* costliest, size_t count);

}  // namespace binding
}  // namespace stage2d
