// The engine's bridge to the Java side: the one JavaVM of the process, a JNIEnv
// for whichever thread asks (native threads are attached on demand and detached
// when they exit), look-ups of Java methods by class path, name and signature,
// and string conversion both ways.
//
// Classes are found with FindClass first, then through the application's class
// loader, kept from the thread that handed the VM over (or given explicitly):
// on a thread that Java did not create FindClass only sees the system classes.
//
// Without a VM every look-up fails cleanly: false and one log line.
#pragma once

#include <jni.h>

#include <string>

namespace stage2d {

struct SGJniMethodInfo {
  JNIEnv* env = nullptr;
  jclass classID = nullptr;  // a local reference: release with SGJniHelper::deleteLocalRefs
  jmethodID methodID = nullptr;
};

class SGJniHelper {
 public:
  // ---- the VM and the calling thread
  static void setJavaVM(JavaVM* vm);  // keeps the VM and the calling thread's class loader; null forgets both
  static JavaVM* getJavaVM();
  static JNIEnv* getEnv();                     // null without a VM or when attaching fails
  static bool setClassLoader(jobject loader);  // the loader used when FindClass fails; null forgets it

  // ---- look-ups
  static bool getStaticMethodInfo(SGJniMethodInfo& info, const char* classPath, const char* method,
                                  const char* signature);
  static bool getMethodInfo(SGJniMethodInfo& info, const char* classPath, const char* method,
                            const char* signature);
  static jclass findClass(JNIEnv* env, const char* classPath);  // a local reference, or null

  // ---- strings and references
  static std::string jstring2string(jstring text);
  static jstring newStringUTF(JNIEnv* env, const char* text);  // a local reference, or null
  static jstring string2jstring(const char* text);             // newStringUTF on this thread's env
  static void deleteLocalRef(jobject ref);
  static void deleteLocalRefs(SGJniMethodInfo& info);  // drops classID and clears it
};

}  // namespace stage2d
