#include <jni.h>

#include "engine/platform/SGJniHelper.h"
#include "host/Entries.h"

// Hands the Java VM to the engine's Java bridge and asks for JNI 1.4.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  stage2d::SGJniHelper::setJavaVM(vm);
  return JNI_VERSION_1_4;
}
