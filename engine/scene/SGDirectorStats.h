// The director's statistics overlay: frames per second, seconds per frame and
// draw calls of the last frame, drawn as three lines of digits at the bottom left.
#pragma once

namespace stage2d {

void sgDrawStats(float winWidth, float winHeight, float framesPerSecond, float secondsPerFrame,
                 unsigned int drawCalls);

}  // namespace stage2d
