#include <jni.h>

#include "host/Entries.h"

namespace {
JavaVM* g_vm = nullptr;
}

// Hands the Java VM to the engine's Java bridge and asks for JNI 1.4.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  g_vm = vm;
  return JNI_VERSION_1_4;
}
