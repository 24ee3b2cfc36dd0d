// The native entry points of libgame.so.
//
// The Java side (on the device, or the JVM harness here) calls the JNI entries of
// the renderer class org.stage2d.lib.Stage2dRenderer; the desktop launcher calls
// the plain C entries below, which do the same thing without a Java VM. All of
// them run on the rendering thread, with the GL context current.
#pragma once

#include <jni.h>

extern "C" {

// ---- plain entries (desktop launcher)
// Where the app package's assets and the writable directory are (the Java side
// gives these on the device). Call before stage2d_native_init.
JNIEXPORT void stage2d_set_paths(const char* assetsDir, const char* writableDir);
enum Stage2dTouchKind { STAGE2D_TOUCH_DOWN = 0, STAGE2D_TOUCH_MOVE = 1, STAGE2D_TOUCH_UP = 2, STAGE2D_TOUCH_CANCEL = 3 };
enum Stage2dKey { STAGE2D_KEY_BACK = 4, STAGE2D_KEY_MENU = 82 };  // the device's key codes

JNIEXPORT void stage2d_native_init(int width, int height);        // surface made: start the game
JNIEXPORT void stage2d_render(void);                               // one frame
JNIEXPORT void stage2d_touch(int kind, int id, float x, float y);  // pixels, origin top left
JNIEXPORT int stage2d_key_down(int keyCode);                       // 1 when the game took the key
JNIEXPORT void stage2d_accelerometer(float x, float y, float z, double timestamp);
JNIEXPORT void stage2d_pause(void);                                // the app goes to the background
JNIEXPORT void stage2d_resume(void);                               // and comes back

// ---- desktop-only entries (the launcher's developer loop)
// The game's modules come from this folder of loose .py files instead of game.ppk.
// Call before stage2d_native_init.
JNIEXPORT void stage2d_set_script_folder(const char* dir);
enum Stage2dGameStatus {
  STAGE2D_GAME_WAITING = 0,        // the logo is still showing
  STAGE2D_GAME_STARTED = 1,        // __GameMain__ returned
  STAGE2D_GAME_IMPORT_FAILED = 2,  // the module game cannot be imported
  STAGE2D_GAME_MAIN_FAILED = 3     // game has no callable __GameMain__, or it raised
};
JNIEXPORT int stage2d_game_status(void);
JNIEXPORT long stage2d_script_error_count(void);                   // script errors reported so far

// ---- JNI entries
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeInit(JNIEnv* env, jobject thiz, jint w, jint h);
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeRender(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeTouchesBegin(JNIEnv* env, jobject thiz, jint id,
                                                                                jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeTouchesEnd(JNIEnv* env, jobject thiz, jint id,
                                                                              jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeTouchesMove(JNIEnv* env, jobject thiz,
                                                                               jintArray ids, jfloatArray xs,
                                                                               jfloatArray ys);
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeTouchesCancel(JNIEnv* env, jobject thiz,
                                                                                 jintArray ids, jfloatArray xs,
                                                                                 jfloatArray ys);
JNIEXPORT jboolean JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeKeyDown(JNIEnv* env, jobject thiz,
                                                                              jint keyCode);
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeOnPause(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dRenderer_nativeOnResume(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dHelper_nativeSetPaths(JNIEnv* env, jclass cls, jstring assets,
                                                                       jstring writable);
// Test stand-in for the device's GL surface: a headless GLES 2 surface made current.
JNIEXPORT jboolean JNICALL Java_org_stage2d_lib_Stage2dTestSurface_nativeCreate(JNIEnv* env, jclass cls, jint w,
                                                                                jint h);
JNIEXPORT jboolean JNICALL Java_org_stage2d_lib_Stage2dTestSurface_nativeSavePNG(JNIEnv* env, jclass cls,
                                                                                 jstring path);
// Test stand-in: moves the engine's clock by a fixed step (it stops following real time).
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dTestSurface_nativeAdvanceClock(JNIEnv* env, jclass cls,
                                                                                  jdouble seconds);
JNIEXPORT void JNICALL Java_org_stage2d_lib_Stage2dAccelerometer_onSensorChanged(JNIEnv* env, jclass cls,
                                                                                 jfloat x, jfloat y, jfloat z,
                                                                                 jlong timestamp);
}
