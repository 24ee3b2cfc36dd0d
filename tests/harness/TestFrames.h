// What the Python test runner does to drive the game: a headless surface, the
// scripts' start and stop, and one frame with a fixed time step. Kept apart from
// the runner so that the way frames are driven grows with the engine.
#pragma once

#include <string>
#include <vector>

namespace stage2d {
namespace testing {

bool startFrames(int width, int height);              // headless GL surface, engine set up
bool startScripts(const std::vector<std::string>& extraPaths);  // the host, then extra sys.path entries
void stepFrame(double dt);                             // advance the clock by dt, run one frame
bool savePNG(const std::string& path);                 // the last frame as a PNG file
std::vector<unsigned char> readPixels(int* width, int* height);  // RGBA8 of the last frame, top row first
void stopScripts();
void stopFrames();

}  // namespace testing
}  // namespace stage2d
