/*
 * Forwards C calls from a launcher and JNI calls from Java to one set of app functions, so both
 * routes drive the game identically. The entries mostly convert: Java strings to C strings, touch
 * arrays to single touches, booleans to int or jboolean, sensor time to seconds. Script folder,
 * game status and error count go to the script host and the binding instead. The only state held
 * here is the headless test surface, which must be created before a PNG can be saved from it.
 */
#include "host/Entries.h"

#include <memory>
#include <string>
#include <vector>

#include "binding/core/ErrorReport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SGGLSurface.h"
#include "engine/platform/SGJniHelper.h"
#include "host/App.h"
#include "host/PythonImport.h"

using namespace stage2d::host;

namespace {

// Calls `each(id, x, y)` for every touch of the three parallel Java arrays.
template <class F>
void forEachTouch(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, F each) {
  if (!env || !ids || !xs || !ys) return;
  jsize n = env->GetArrayLength(ids);
  // The id array sets the count. With 3 ids and 2 x values the whole batch is dropped, since the
  // region copies below would otherwise raise a Java exception for reading past the end; surplus
  // coordinates are ignored.
  if (env->GetArrayLength(xs) < n || env->GetArrayLength(ys) < n) return;
  std::vector<jint> id(static_cast<size_t>(n));
  std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  // The region calls copy into the vectors, so there are no array elements to release afterwards.
  env->GetIntArrayRegion(ids, 0, n, id.data());
  env->GetFloatArrayRegion(xs, 0, n, x.data());
  env->GetFloatArrayRegion(ys, 0, n, y.data());
  for (jsize i = 0; i < n; ++i) each(id[i], x[i], y[i]);
}

// Returned by reference so that nativeCreate can replace the surface; it starts out null and the
// static owner destroys it at process exit.
std::unique_ptr<stage2d::SGGLSurface>& testSurface() {
  static std::unique_ptr<stage2d::SGGLSurface> surface;
  return surface;
}

}  // namespace

extern "C" {

void stage2d_set_paths(const char* assetsDir, const char* writableDir) { appSetPaths(assetsDir, writableDir); }

void stage2d_native_init(int width, int height) { appInit(width, height); }
void stage2d_render(void) { appFrame(); }
void stage2d_touch(int kind, int id, float x, float y) { appTouch(kind, id, x, y); }
int stage2d_key_down(int keyCode) { return appKey(keyCode) ? 1 : 0; }
void stage2d_accelerometer(float x, float y, float z, double timestamp) { appAccelerometer(x, y, z, timestamp); }
void stage2d_pause(void) { appPause(); }
void stage2d_resume(void) { appResume(); }
// Null becomes the empty string, which selects game.ppk. The host reads the folder only in
// Initialize(), so a later call does not change sys.path.
void stage2d_set_script_folder(const char* dir) { CPythonImport::SetScriptFolder(dir ? dir : ""); }
// The cast relies on CPythonImport::Status listing its values in the same order as
// Stage2dGameStatus, 0 to 3; change both together.
int stage2d_game_status(void) { return static_cast<int>(CPythonImport::GameStatus()); }
long stage2d_script_error_count(void) { return stage2d::binding::ReportedErrorCount(); }

JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeInit(JNIEnv*, jobject, jint w, jint h) {
  appInit(w, h);
}
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeRender(JNIEnv*, jobject) { appFrame(); }
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeTouchesBegin(JNIEnv*, jobject, jint id, jfloat x,
                                                                                jfloat y) {
  appTouch(STAGE2D_TOUCH_DOWN, id, x, y);
}
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeTouchesEnd(JNIEnv*, jobject, jint id, jfloat x,
                                                                              jfloat y) {
  appTouch(STAGE2D_TOUCH_UP, id, x, y);
}
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeTouchesMove(JNIEnv* env, jobject, jintArray ids,
                                                                               jfloatArray xs, jfloatArray ys) {
  // One Java call may carry several fingers; each becomes its own appTouch call, in array order.
  forEachTouch(env, ids, xs, ys, [](int id, float x, float y) { appTouch(STAGE2D_TOUCH_MOVE, id, x, y); });
}
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeTouchesCancel(JNIEnv* env, jobject, jintArray ids,
                                                                                 jfloatArray xs, jfloatArray ys) {
  forEachTouch(env, ids, xs, ys, [](int id, float x, float y) { appTouch(STAGE2D_TOUCH_CANCEL, id, x, y); });
}
JNIEXPORT jboolean JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeKeyDown(JNIEnv*, jobject, jint keyCode) {
  return appKey(keyCode) ? JNI_TRUE : JNI_FALSE;
}
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeOnPause(JNIEnv*, jobject) { appPause(); }
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeOnResume(JNIEnv*, jobject) { appResume(); }
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dHelper_nativeSetPaths(JNIEnv* env, jclass, jstring assets,
                                                                       jstring writable) {
  using stage2d::SGJniHelper;
  // The temporary strings live only until appSetPaths returns, so it must copy whatever it keeps.
  appSetPaths(SGJniHelper::jstring2string(assets).c_str(), SGJniHelper::jstring2string(writable).c_str());
}

JNIEXPORT jboolean JNICALL Java_org_stage2d_lib_Stage2dTestSurface_nativeCreate(JNIEnv*, jclass, jint w, jint h) {
  // A second call creates the new surface before the assignment destroys the old one. If creation
  // fails, the old one is still dropped and the owner is left null.
  testSurface() = stage2d::SGGLSurface::createHeadless(w, h);
  return testSurface() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_stage2d_lib_Stage2dTestSurface_nativeSavePNG(JNIEnv* env, jclass, jstring path) {
  // Without a surface the test stops at the null check and the result is false.
  return testSurface() && testSurface()->savePNG(stage2d::SGJniHelper::jstring2string(path)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dTestSurface_nativeAdvanceClock(JNIEnv*, jclass, jdouble seconds) {
  // Set on every step, so the caller needs no separate set-up call; nothing here switches the
  // clock back.
  stage2d::Clock::setManual(true);
  stage2d::Clock::advance(seconds);
}

JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dAccelerometer_onSensorChanged(JNIEnv*, jclass, jfloat x, jfloat y,
                                                                                 jfloat z, jlong timestamp) {
  // Converting before dividing keeps the fraction: 2500000000 becomes 2.5 seconds, where integer
  // division would give 2.
  appAccelerometer(x, y, z, static_cast<double>(timestamp) / 1e9);  // the sensor's nanoseconds
}

}  // extern "C"
