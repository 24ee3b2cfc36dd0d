// What the entry points drive: the game application on the engine.
#pragma once

namespace stage2d {
namespace host {

void appSetPaths(const char* assetsDir, const char* writableDir);
void appInit(int width, int height);
void appFrame();
void appTouch(int kind, int id, float x, float y);
bool appKey(int keyCode);
void appAccelerometer(float x, float y, float z, double timestamp);
void appPause();
void appResume();

}  // namespace host
}  // namespace stage2d
