// The account bridge: the partner platform's module halvor.sdk.QZMobileSDK, the
// maker platform's stage2d functions LoginToHalvor and GetDeviceId, and the two
// result entries that the Java side calls.
#pragma once

#include <Python.h>
#include <jni.h>

#include <functional>
#include <string>

namespace stage2d {
namespace binding {
class CPyModule;
}

namespace sdk {

// Holds the partner platform's login callable.
class CPythonQZMobileSDKUtils {
 public:
  static CPythonQZMobileSDKUtils* GetInstance();
  bool setLoginCallback(PyObject* callable);   // false (nothing stored) unless callable
  void destroy();                              // releases and forgets the callable
  void onLoginResult(const std::string& first, int code, const std::string& second);

 private:
  PyObject* m_pLoginCallable = nullptr;
};

// Where the platform's interface results go: the script host's result callable
// (borrowed, or null while it has none), set by the host when it starts.
void setInterfaceResultTarget(std::function<PyObject*()> target);

// Creates halvor.sdk.QZMobileSDK (attribute QZMobileSDK of halvor.sdk).
void registerPartnerModule();
// Adds LoginToHalvor and GetDeviceId to the stage2d module builder.
void addStage2dFunctions(binding::CPyModule& module);

// Results that the Java side reported from other threads wait here until the
// rendering thread delivers them (once per frame, and at once when Java calls
// on the rendering thread).
void setRenderingThread();                     // the calling thread is the rendering thread
void deliverPendingResults();

}  // namespace sdk
}  // namespace stage2d

extern "C" {
JNIEXPORT void JNICALL Java_com_halvor_mobile_platform_QzInterFace_onLoginResult(JNIEnv* env, jobject thiz,
                                                                                  jstring first, jint code,
                                                                                  jstring second);
JNIEXPORT void JNICALL Java_com_halvor_mobile_sdk_Platform_onResult(JNIEnv* env, jobject thiz, jint code,
                                                                     jstring message);
}
