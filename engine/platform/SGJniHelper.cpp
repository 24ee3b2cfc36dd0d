#include "engine/platform/SGJniHelper.h"

#include <pthread.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SGUtf8.h"

// [SECTION] process state
// [SECTION] text conversion
// [SECTION] the VM and the calling thread
// [SECTION] look-ups
// [SECTION] strings and references

namespace stage2d {
namespace {

// ---------------------------------------------------------------- [SECTION] process state

constexpr jint kJniVersion = JNI_VERSION_1_6;
constexpr const char* kAttachedThreadName = "stage2d-native";

std::atomic<JavaVM*> g_vm{nullptr};

std::mutex g_loaderMutex;
jobject g_loader = nullptr;       // a global reference to the application's class loader
jmethodID g_loadClass = nullptr;  // ClassLoader.loadClass(String)

pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;
pthread_key_t g_attachedKey;  // set (to the VM) on threads this bridge attached

// Runs at the exit of a thread that getEnv() attached; the value is the VM it
// was attached to, which may no longer be the current one.
void detachAtThreadExit(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }

void makeAttachedKey() { pthread_key_create(&g_attachedKey, detachAtThreadExit); }

void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  log::write(LogLevel::Warn, log::kEngineTag, text);
}

// ---------------------------------------------------------------- [SECTION] text conversion

constexpr jchar kReplacement = 0xFFFD;

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Standard UTF-8 (what Python's utf-8 codec reads): pairs are joined, a lone
// surrogate becomes U+FFFD, U+0000 stays a zero byte.
std::string utf16ToUtf8(const jchar* units, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t unit = units[i];
    if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(units[i + 1])) {
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
    } else {
      appendUtf8(out, isHighSurrogate(unit) || isLowSurrogate(unit) ? kReplacement : unit);
    }
  }
  return out;
}

// Bytes that are not well formed become one U+FFFD each, so that text of any
// origin makes a Java string (NewStringUTF aborts some VMs on such bytes).
std::vector<jchar> utf8ToUtf16(const char* text) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t length = strlen(text);
  std::vector<jchar> units;
  units.reserve(length);
  for (size_t i = 0; i < length;) {
    uint32_t cp = 0;
    if (!sgDecodeUtf8(bytes, length, i, cp)) {  // Java's own modified forms are taken too
      units.push_back(kReplacement);
      ++i;
    } else if (cp >= 0x10000) {
      units.push_back(static_cast<jchar>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<jchar>(cp));
    }
  }
  return units;
}

// A Java exception left pending by earlier code would make every later JNI
// call undefined; it is dropped with one line.
void clearPendingException(JNIEnv* env, const char* context) {
  if (!env->ExceptionCheck()) return;
  env->ExceptionClear();
  warn("Cleared a pending Java exception before looking up %s", context);
}

jobject contextClassLoader(JNIEnv* env) {
  jclass threadClass = env->FindClass("java/lang/Thread");
  jmethodID current =
      threadClass ? env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;") : nullptr;
  jmethodID getLoader =
      threadClass ? env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;")
                  : nullptr;
  jobject thread = current ? env->CallStaticObjectMethod(threadClass, current) : nullptr;
  if (env->ExceptionCheck()) env->ExceptionClear();
  jobject loader = thread && getLoader ? env->CallObjectMethod(thread, getLoader) : nullptr;
  if (env->ExceptionCheck()) env->ExceptionClear();
  env->DeleteLocalRef(thread);
  env->DeleteLocalRef(threadClass);
  return loader;
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] the VM and the calling thread

// Called once the VM exists (the library-load entry), on a thread Java made, so
// that thread's context class loader is the application's. A later call
// replaces both; null forgets them.
void SGJniHelper::setJavaVM(JavaVM* vm) {
  if (g_vm.load()) setClassLoader(nullptr);
  g_vm.store(vm);
  JNIEnv* env = vm ? getEnv() : nullptr;
  if (!env) return;
  jobject loader = contextClassLoader(env);
  if (loader) setClassLoader(loader);
  env->DeleteLocalRef(loader);
}

JavaVM* SGJniHelper::getJavaVM() { return g_vm.load(); }

// The calling thread's JNIEnv. A thread that is not attached yet is attached
// (named "stage2d-native") and detached automatically when it exits. Null,
// with one log line when something fails, if there is no VM or the VM refuses.
JNIEnv* SGJniHelper::getEnv() {
  JavaVM* vm = g_vm.load();
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  jint status = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
  if (status == JNI_OK) return env;
  if (status != JNI_EDETACHED) {
    warn("The JavaVM does not offer JNI version 1.6");
    return nullptr;
  }
  JavaVMAttachArgs args{kJniVersion, const_cast<char*>(kAttachedThreadName), nullptr};
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    warn("Failed to attach the current thread to the JavaVM");
    return nullptr;
  }
  pthread_once(&g_keyOnce, makeAttachedKey);
  pthread_setspecific(g_attachedKey, vm);
  return env;
}

// `loader` must be a java.lang.ClassLoader (false otherwise, the kept one
// unchanged). Null drops the kept loader. False without a VM.
bool SGJniHelper::setClassLoader(jobject loader) {
  JNIEnv* env = getEnv();
  if (!env) return false;
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  jmethodID loadClass =
      loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;")
                  : nullptr;
  bool usable = loadClass && (!loader || env->IsInstanceOf(loader, loaderClass));
  if (env->ExceptionCheck()) env->ExceptionClear();
  env->DeleteLocalRef(loaderClass);
  if (!usable) {
    warn("Not a class loader: the kept class loader is unchanged");
    return false;
  }
  std::lock_guard<std::mutex> lock(g_loaderMutex);
  if (g_loader) env->DeleteGlobalRef(g_loader);
  g_loader = loader ? env->NewGlobalRef(loader) : nullptr;
  g_loadClass = loadClass;
  return true;
}

// ---------------------------------------------------------------- [SECTION] look-ups

// FindClass, then the kept class loader. Null (no exception left pending)
// when neither knows the class, or for a null/empty path or env.
jclass SGJniHelper::findClass(JNIEnv* env, const char* classPath) {
  if (!env || !classPath || !*classPath) return nullptr;
  jclass found = env->FindClass(classPath);
  if (found) return found;
  env->ExceptionClear();
  jobject loader = nullptr;
  jmethodID loadClass = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    loader = g_loader ? env->NewLocalRef(g_loader) : nullptr;
    loadClass = g_loadClass;
  }
  if (!loader) return nullptr;
  std::string binaryName(classPath);
  for (char& c : binaryName) c = c == '/' ? '.' : c;
  jstring name = env->NewStringUTF(binaryName.c_str());
  if (name) found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    found = nullptr;
  }
  env->DeleteLocalRef(name);
  env->DeleteLocalRef(loader);
  return found;
}

namespace {

// The shared body of both look-ups: fills `info` or leaves it empty, logging
// one line for each way it can fail.
bool lookUpMethod(SGJniMethodInfo& info, const char* classPath, const char* method, const char* signature,
                  bool isStatic) {
  info = SGJniMethodInfo();
  const char* kind = isStatic ? "static method" : "method";
  if (!classPath || !method || !signature) {
    warn("Cannot look up a %s without a class path, a name and a signature", kind);
    return false;
  }
  JNIEnv* env = SGJniHelper::getEnv();
  if (!env) {
    warn("No JavaVM: cannot look up %s.%s%s", classPath, method, signature);
    return false;
  }
  clearPendingException(env, classPath);
  jclass classID = SGJniHelper::findClass(env, classPath);
  if (!classID) {
    warn("Failed to find class %s", classPath);
    return false;
  }
  jmethodID methodID = isStatic ? env->GetStaticMethodID(classID, method, signature)
                                : env->GetMethodID(classID, method, signature);
  if (!methodID) {
    env->ExceptionClear();
    env->DeleteLocalRef(classID);
    warn("Failed to find %s %s.%s%s", kind, classPath, method, signature);
    return false;
  }
  info.env = env;
  info.classID = classID;
  info.methodID = methodID;
  return true;
}

}  // namespace

// Fills env, classID (a local reference the caller releases with
// deleteLocalRefs) and methodID of a static method; false, `info` empty, no
// Java exception pending and one log line when there is no VM, the class is
// not found, or it has no such static method.
bool SGJniHelper::getStaticMethodInfo(SGJniMethodInfo& info, const char* classPath, const char* method,
                                      const char* signature) {
  return lookUpMethod(info, classPath, method, signature, true);
}

// The same for an instance method.
bool SGJniHelper::getMethodInfo(SGJniMethodInfo& info, const char* classPath, const char* method,
                                const char* signature) {
  return lookUpMethod(info, classPath, method, signature, false);
}

// ---------------------------------------------------------------- [SECTION] strings and references

// The Java string as standard UTF-8; "" for null, without a VM, or when the
// VM cannot give the characters.
std::string SGJniHelper::jstring2string(jstring text) {
  JNIEnv* env = text ? getEnv() : nullptr;
  if (!env) return "";
  const jchar* units = env->GetStringChars(text, nullptr);
  if (!units) {
    env->ExceptionClear();
    return "";
  }
  std::string out = utf16ToUtf8(units, static_cast<size_t>(env->GetStringLength(text)));
  env->ReleaseStringChars(text, units);
  return out;
}

// A new Java string from the bytes of `text`, read as UTF-8 or modified UTF-8;
// malformed bytes become U+FFFD each. Null for a null env or text, or when
// the VM is out of memory (the exception is cleared).
jstring SGJniHelper::newStringUTF(JNIEnv* env, const char* text) {
  if (!env || !text) return nullptr;
  std::vector<jchar> units = utf8ToUtf16(text);
  jstring result = env->NewString(units.data(), static_cast<jsize>(units.size()));
  if (!result) env->ExceptionClear();
  return result;
}

jstring SGJniHelper::string2jstring(const char* text) { return newStringUTF(getEnv(), text); }

void SGJniHelper::deleteLocalRef(jobject ref) {
  JNIEnv* env = ref ? getEnv() : nullptr;
  if (env) env->DeleteLocalRef(ref);
}

void SGJniHelper::deleteLocalRefs(SGJniMethodInfo& info) {
  if (info.env && info.classID) info.env->DeleteLocalRef(info.classID);
  info.classID = nullptr;
}

}  // namespace stage2d
