/*
 * Carries login requests from Python scripts to static Java methods over JNI, and brings the
 * results back into Python callables. A request answers with whether the Java method returned
 * nonzero; the outcome comes separately, through the two exported JNI functions at the end. Those
 * copy their strings and hand a closure to onRenderingThread, which runs it at once or queues it
 * for deliverPendingResults. Partner results end in the callable kept by the singleton, the others
 * in the callable that interfaceResultTarget supplies. Queuing starts once setRenderingThread has
 * recorded its thread.
 */
#include "sdk/QZMobileSDK.h"

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "binding/core/ErrorReport.h"
#include "binding/core/Conventions.h"
#include "binding/core/Module.h"
#include "engine/platform/SGJniHelper.h"

namespace stage2d {
namespace sdk {
namespace {

// Joins adjacent literals at compile time, so text has to be a string literal and not a variable.
#define SDK_DOC(text) "\n==============================\n" text "\n=============================="

// Calls the static Java method `(String, String)I`; false when it is missing or returns 0.
bool callStaticLogin(const char* classPath, const char* method, const char* first, const char* second) {
  SGJniMethodInfo info;
  if (!SGJniHelper::getStaticMethodInfo(info, classPath, method, "(Ljava/lang/String;Ljava/lang/String;)I"))
    return false;
  jstring a = SGJniHelper::newStringUTF(info.env, first);
  jstring b = SGJniHelper::newStringUTF(info.env, second);
  jint result = info.env->CallStaticIntMethod(info.classID, info.methodID, a, b);
  // After a Java exception the returned int means nothing, so it is replaced by 0, the failure
  // value. The exception is cleared because most JNI calls are not allowed while one is pending.
  if (info.env->ExceptionCheck()) {
    info.env->ExceptionClear();
    result = 0;
  }
  // Local references otherwise last until native code returns to Java, so a long-running native
  // thread would pile them up with each login.
  info.env->DeleteLocalRef(a);
  info.env->DeleteLocalRef(b);
  SGJniHelper::deleteLocalRefs(info);
  return result != 0;
}

PyObject* QzLogin_Callable(PyObject*, PyObject* args) {
  const char *first = nullptr, *second = nullptr;
  if (!PyArg_ParseTuple(args, "ss", &first, &second)) return binding::argsFailed(Py_False);
  return binding::pyBool(callStaticLogin("com/halvor/mobile/platform/QzInterFace", "doLogin", first, second));
}

// Answers False for a value that is not callable, such as None, and the callback set before stays
// in place; Destroy is the way to remove it.
PyObject* SetLoginCallback_Callable(PyObject*, PyObject* args) {
  PyObject* callable = nullptr;
  if (!PyArg_ParseTuple(args, "O", &callable)) return binding::argsFailed(Py_False);
  return binding::pyBool(CPythonQZMobileSDKUtils::GetInstance()->setLoginCallback(callable));
}

PyObject* Destroy_Callable(PyObject*, PyObject*) {
  CPythonQZMobileSDKUtils::GetInstance()->destroy();
  Py_RETURN_TRUE;
}

PyObject* LoginToHalvor_Callable(PyObject*, PyObject* args) {
  const char *first = nullptr, *second = nullptr;
  if (!PyArg_ParseTuple(args, "ss", &first, &second)) return binding::argsFailed(Py_False);
  return binding::pyBool(callStaticLogin("com/halvor/mobile/sdk/Platform", "login", first, second));
}

// The device identifier from Java, kept in one string that every call overwrites.
const char* GetDeviceId() {
  // The returned pointer is good until the next call. When the method is missing or gives null,
  // the string stays empty, and the script receives an empty string, not None.
  static std::string kept;
  kept.clear();
  SGJniMethodInfo info;
  if (SGJniHelper::getStaticMethodInfo(info, "com/halvor/mobile/sdk/System", "getDeviceId", "()Ljava/lang/String;")) {
    auto id = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    if (info.env->ExceptionCheck()) info.env->ExceptionClear();
    if (id) {
      kept = SGJniHelper::jstring2string(id);
      info.env->DeleteLocalRef(id);
    }
    SGJniHelper::deleteLocalRefs(info);
  }
  return kept.c_str();
}

// PyString_FromString copies the characters, so a later call that overwrites the kept string does
// not change the script's value.
PyObject* GetDeviceId_Callable(PyObject*, PyObject*) { return PyString_FromString(GetDeviceId()); }

PyMethodDef kPartnerFunctions[] = {
    {"QzLogin", QzLogin_Callable, METH_VARARGS, SDK_DOC("Login to qz mobile-platform")},
    {"SetLoginCallback", SetLoginCallback_Callable, METH_VARARGS, SDK_DOC("Set login and login callback")},
    {"Destroy", Destroy_Callable, METH_VARARGS, SDK_DOC("Set Destroy")},
    {nullptr, nullptr, 0, nullptr},
};

// ---- hand-over to the rendering thread
std::mutex g_pendingMutex;
std::deque<std::function<void()>> g_pending;
std::thread::id g_renderingThread;
bool g_renderingThreadKnown = false;

// Before the rendering thread is known, work runs directly on whichever thread calls. Afterwards a
// foreign thread queues it, while the rendering thread runs it without waiting for the next
// delivery, and so possibly ahead of results still queued.
void onRenderingThread(std::function<void()> work) {
  if (g_renderingThreadKnown && std::this_thread::get_id() != g_renderingThread) {
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    g_pending.push_back(std::move(work));
    return;
  }
  work();
}

// A function-local static is built on first use, so the target exists whichever source file's
// initialisation comes first.
std::function<PyObject*()>& interfaceResultTarget() {
  static std::function<PyObject*()> target;
  return target;
}

void deliverInterfaceResult(int code, const std::string& message) {
  if (!Py_IsInitialized() || !interfaceResultTarget()) return;
  // The target is asked anew for each result, so a callable that the host has replaced in the
  // meantime is picked up. The reference is borrowed and is not released here.
  PyObject* callable = interfaceResultTarget()();
  if (!callable || !PyCallable_Check(callable)) return;
  PyObject* result = PyObject_CallFunction(callable, const_cast<char*>("is#"), code, message.data(),
                                           static_cast<Py_ssize_t>(message.size()));
  Py_XDECREF(result);
  if (PyErr_Occurred()) binding::PrintPythonError();
}

}  // namespace

void setInterfaceResultTarget(std::function<PyObject*()> target) { interfaceResultTarget() = std::move(target); }

// Allocated once and never deleted, so the pointer stays valid until the process ends.
CPythonQZMobileSDKUtils* CPythonQZMobileSDKUtils::GetInstance() {
  static CPythonQZMobileSDKUtils* instance = new CPythonQZMobileSDKUtils;
  return instance;
}

bool CPythonQZMobileSDKUtils::setLoginCallback(PyObject* callable) {
  if (!callable || !PyCallable_Check(callable)) return false;
  Py_INCREF(callable);
  Py_XDECREF(m_pLoginCallable);
  m_pLoginCallable = callable;
  return true;
}

void CPythonQZMobileSDKUtils::destroy() { Py_CLEAR(m_pLoginCallable); }

// The callable gets (code, first, second), not the order of these parameters. A missing callable
// or a Python error already pending leads to the lower branch, which clears the error and forgets
// the callable.
void CPythonQZMobileSDKUtils::onLoginResult(const std::string& first, int code, const std::string& second) {
  if (!Py_IsInitialized()) return;
  if (m_pLoginCallable && PyCallable_Check(m_pLoginCallable) && !PyErr_Occurred()) {
    PyObject* result = PyObject_CallFunction(m_pLoginCallable, const_cast<char*>("is#s#"), code, first.data(),
                                             static_cast<Py_ssize_t>(first.size()), second.data(),
                                             static_cast<Py_ssize_t>(second.size()));
    Py_XDECREF(result);
    if (PyErr_Occurred()) binding::PrintPythonError();
    return;
  }
  PyErr_Clear();
  Py_CLEAR(m_pLoginCallable);  // later results are dropped until a new callback is set
}

void registerPartnerModule() {
  PyObject* module = Py_InitModule4("halvor.sdk.QZMobileSDK", kPartnerFunctions, "A python wrapper for QZMobileSDK",
                                    binding::CPyModule::m_pClassBase, PYTHON_API_VERSION);
  if (!module) return;
  PyObject* parent = PyImport_ImportModule("halvor.sdk");
  if (!parent) return;
  // Py_InitModule4 returns a borrowed reference, while PyModule_AddObject takes one over when it
  // succeeds. The extra reference is what it takes, and it is given back on failure. The parent is
  // a new reference, and halvor.sdk must already be importable.
  Py_INCREF(module);
  if (PyModule_AddObject(parent, "QZMobileSDK", module) != 0) Py_DECREF(module);
  Py_DECREF(parent);
}

void addStage2dFunctions(binding::CPyModule& module) {
  module.RegisterCallable("LoginToHalvor", LoginToHalvor_Callable, METH_VARARGS,
                          SDK_DOC("Login to halvor mobile-platform"));
  module.RegisterCallable("GetDeviceId", GetDeviceId_Callable, METH_VARARGS,
                          SDK_DOC("Get current device's Id\n\tAndroid: [DeviceId/Wifi-Mac/new UUID].\n\tIOS: [unique id].\n\tWin32: [new UUID]."));
}

void setRenderingThread() {
  g_renderingThread = std::this_thread::get_id();
  g_renderingThreadKnown = true;
}

// The queue is swapped out under the lock and run without it, so other threads can add results
// while scripts are busy. Those wait for the next call; the ones taken run in order of arrival.
void deliverPendingResults() {
  std::deque<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    work.swap(g_pending);
  }
  for (auto& w : work) w();
}

}  // namespace sdk
}  // namespace stage2d

extern "C" {

// Java finds this function by its name, which spells out package, class and method, so a rename on
// either side must be made on both. The strings are converted here because the jstring references
// end with this call, whereas the closure may run later on another thread.
JNIEXPORT void JNICALL Java_com_halvor_mobile_platform_QzInterFace_onLoginResult(JNIEnv* env, jobject, jstring first,
                                                                                  jint code, jstring second) {
  std::string a = stage2d::SGJniHelper::jstring2string(first), b = stage2d::SGJniHelper::jstring2string(second);
  stage2d::sdk::onRenderingThread(
      [a, code, b] { stage2d::sdk::CPythonQZMobileSDKUtils::GetInstance()->onLoginResult(a, code, b); });
}

JNIEXPORT void JNICALL Java_com_halvor_mobile_sdk_Platform_onResult(JNIEnv* env, jobject, jint code, jstring message) {
  std::string m = stage2d::SGJniHelper::jstring2string(message);
  stage2d::sdk::onRenderingThread([code, m] { stage2d::sdk::deliverInterfaceResult(code, m); });
}

}  // extern "C"
