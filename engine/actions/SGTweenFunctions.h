// The easing curves as plain functions of the progress t in [0, 1]. Every curve
// maps 0 to 0 and 1 to 1; the elastic and back curves leave [0, 1] in between
// on purpose (overshoot). The ease actions are thin wrappers around these.
#pragma once

namespace stage2d {
namespace tween {

float easeIn(float t, float rate);            // t^rate
float easeOut(float t, float rate);           // t^(1/rate)
float easeInOut(float t, float rate);         // easeIn on the first half, its mirror on the second

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float elasticIn(float t, float period);       // a period <= 0 takes the default 0.3
float elasticOut(float t, float period);
float elasticInOut(float t, float period);    // a period <= 0 takes 0.45

float bounceTime(float t);                    // the bouncing-ball curve that bounceOut follows
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

float backIn(float t);
float backOut(float t);
float backInOut(float t);

}  // namespace tween
}  // namespace stage2d
