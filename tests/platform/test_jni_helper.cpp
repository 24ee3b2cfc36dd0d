// The Java bridge against a real JVM started in this process (one per process:
// every case shares it).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SGJniHelper.h"

using stage2d::SGJniHelper;
using stage2d::SGJniMethodInfo;

namespace {

constexpr const char* kEcho = "org/stage2d/bridgetest/BridgeEcho";
// Kept off the class path given to the JVM, so a lookup of this class succeeds only through a
// class loader handed to the bridge.
constexpr const char* kHidden = "org/stage2d/bridgetest/hidden/HiddenEcho";

// Collects the text of log messages for as long as it lives. The sink holds `this`, so an instance
// must stay where it was built; a copy would also remove the same sink id a second time. `lines`
// is declared before `id` and so exists before the sink is registered.
struct LogLines {
  std::vector<std::string> lines;
  int id;
  LogLines()
      : id(stage2d::log::addSink([this](stage2d::LogLevel, const std::string&, const std::string& text) {
          lines.push_back(text);
        })) {}
  ~LogLines() { stage2d::log::removeSink(id); }
};

// The static's initialiser runs once, so a failed start is remembered as null and not tried again.
// The thread that gets here first creates the JVM and is attached by that very call, not by the
// bridge.
JavaVM* testVM() {
  static JavaVM* vm = [] {
    std::string classPath = std::string("-Djava.class.path=") + BRIDGE_TEST_CLASSES;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr}};
    // JNI_FALSE makes the JVM refuse to start on an option it doesn't recognise. `classPath` has
    // to outlive the JNI_CreateJavaVM call, because the option only points into it.
    JavaVMInitArgs args{JNI_VERSION_1_6, 2, options, JNI_FALSE};
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return (JavaVM*)nullptr;
    return created;
  }();
  return vm;
}

// A Java exception from a called method fails the test (and is cleared).
void expectNoJavaException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return;
  // Describe comes before clear because it prints the pending exception. Clearing matters even in
  // a failing test: ADD_FAILURE doesn't stop the caller, which goes on to make JNI calls that
  // aren't allowed with an exception pending.
  env->ExceptionDescribe();
  env->ExceptionClear();
  ADD_FAILURE() << "a Java exception was thrown";
}

// Calls a static String method taking one String, all through the bridge;
// "<lookup failed>" when the method is not found.
std::string callStringMethod(const char* classPath, const char* method, const std::string& argument) {
  SGJniMethodInfo info;
  if (!SGJniHelper::getStaticMethodInfo(info, classPath, method, "(Ljava/lang/String;)Ljava/lang/String;")) {
    return "<lookup failed>";
  }
  // c_str() ends at the first zero byte, so a U+0000 in the argument has to arrive as the bytes C0
  // 80.
  jstring text = SGJniHelper::newStringUTF(info.env, argument.c_str());
  jstring result = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, text));
  expectNoJavaException(info.env);
  std::string out = SGJniHelper::jstring2string(result);
  SGJniHelper::deleteLocalRef(text);
  SGJniHelper::deleteLocalRef(result);
  SGJniHelper::deleteLocalRefs(info);
  return out;
}

// Returns -1 when the lookup fails, so that a broken lookup can't pass for "no threads". The
// lookup itself needs an env, so a native thread calling this is attached by the time the count is
// taken.
int countAttachedThreads() {
  SGJniMethodInfo info;
  if (!SGJniHelper::getStaticMethodInfo(info, kEcho, "countThreads", "(Ljava/lang/String;)I")) return -1;
  jstring name = SGJniHelper::string2jstring("stage2d-native");
  int count = info.env->CallStaticIntMethod(info.classID, info.methodID, name);
  expectNoJavaException(info.env);
  SGJniHelper::deleteLocalRef(name);
  SGJniHelper::deleteLocalRefs(info);
  return count;
}

// Calls BridgeEcho.<method>(dir) returning an object (a class loader).
jobject callLoaderMethod(const char* method, const char* dir) {
  // The loader comes back as a local reference: the caller deletes it, and it is valid only on the
  // calling thread.
  SGJniMethodInfo info;
  if (!SGJniHelper::getStaticMethodInfo(info, kEcho, method, "(Ljava/lang/String;)Ljava/lang/ClassLoader;")) {
    return nullptr;
  }
  jstring path = SGJniHelper::string2jstring(dir);
  jobject loader = info.env->CallStaticObjectMethod(info.classID, info.methodID, path);
  expectNoJavaException(info.env);
  SGJniHelper::deleteLocalRef(path);
  SGJniHelper::deleteLocalRefs(info);
  return loader;
}

// Runs body on a fresh thread and hands back its result. The result type must be default
// constructible and not void, since it is assigned from inside the thread. The join means captures
// by reference stay alive, and that the thread has fully exited before the caller goes on.
template <class F>
auto onNewThread(F body) -> decltype(body()) {
  decltype(body()) result{};
  std::thread worker([&] { result = body(); });
  worker.join();
  return result;
}

TEST(JniHelperWithoutVMTest, EveryLookupFailsCleanly) {
  JavaVM* previous = SGJniHelper::getJavaVM();
  SGJniHelper::setJavaVM(nullptr);
  EXPECT_EQ(SGJniHelper::getEnv(), nullptr);
  // Installed after the getEnv check, so the two lines expected below come from the two failed
  // lookups alone.
  LogLines log;
  SGJniMethodInfo info;
  EXPECT_FALSE(
      SGJniHelper::getStaticMethodInfo(info, kEcho, "echo", "(Ljava/lang/String;)Ljava/lang/String;"));
  EXPECT_FALSE(SGJniHelper::getMethodInfo(info, kEcho, "toString", "()Ljava/lang/String;"));
  EXPECT_EQ(info.env, nullptr);
  EXPECT_EQ(info.methodID, nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(SGJniHelper::jstring2string(nullptr), "");
  EXPECT_EQ(SGJniHelper::string2jstring("x"), nullptr);
  EXPECT_FALSE(SGJniHelper::setClassLoader(nullptr));
  SGJniHelper::deleteLocalRef(nullptr);
  // Puts back whatever VM was set before, so the order of the tests doesn't matter. The checks
  // above are EXPECTs, which let a failing run still reach this line.
  SGJniHelper::setJavaVM(previous);
}

class JniHelperTest : public ::testing::Test {
 protected:
  // Resets the bridge's shared state before each test. The loader is cleared after setJavaVM
  // because setting the VM can itself keep the calling thread's context loader; the other order
  // could leave one in place.
  void SetUp() override {
    ASSERT_NE(testVM(), nullptr) << "the JVM could not be started";
    SGJniHelper::setJavaVM(testVM());
    ASSERT_TRUE(SGJniHelper::setClassLoader(nullptr));
  }
};

TEST_F(JniHelperTest, StringsCrossBothWays) {
  struct Case {
    std::string sent, returned;
  };
  // The number after the bar counts UTF-16 units, not bytes. In the last row FF and C3 each become
  // U+FFFD, "(" survives, and the cut-off E4 B8 gives two more: five units.
  const Case cases[] = {
      {"hello", "hello|5"},
      {"", "|0"},
      {"h\xC3\xA9llo \xE4\xB8\xAD", "h\xC3\xA9llo \xE4\xB8\xAD|7"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80|2"},          // one character, two UTF-16 units
      {"\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80|2"},  // the same, as Java writes it
      {"a\xC0\x80z", std::string("a\0z|3", 5)},            // Java's form of U+0000
      {"\xFF\xC3(\xE4\xB8", "\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD|5"},  // malformed bytes
  };
  for (const Case& c : cases) EXPECT_EQ(callStringMethod(kEcho, "echo", c.sent), c.returned) << c.sent;
}

TEST_F(JniHelperTest, MissingClassesAndMethodsFailWithOneLogLine) {
  struct Case {
    const char *classPath, *method, *signature;
  };
  const Case cases[] = {
      {"org/stage2d/bridgetest/Missing", "echo", "(Ljava/lang/String;)Ljava/lang/String;"},
      {kEcho, "missing", "(Ljava/lang/String;)Ljava/lang/String;"},
      {kEcho, "echo", "(I)Ljava/lang/String;"},
      {kEcho, "echo", "not a signature"},
      {kHidden, "hello", "(Ljava/lang/String;)Ljava/lang/String;"},  // not on the class path, no loader kept
      {"", "echo", "()V"},
  };
  for (const Case& c : cases) {
    // A new collector for each row, so the count of one belongs to this lookup only.
    LogLines log;
    SGJniMethodInfo info;
    EXPECT_FALSE(SGJniHelper::getStaticMethodInfo(info, c.classPath, c.method, c.signature))
        << c.classPath << "." << c.method;
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    ASSERT_EQ(log.lines.size(), 1u) << c.classPath << "." << c.method;
    EXPECT_NE(log.lines[0].find(c.classPath), std::string::npos) << log.lines[0];
    // An exception left pending here would spoil the next row's JNI calls.
    EXPECT_FALSE(SGJniHelper::getEnv()->ExceptionCheck());
  }
  SGJniMethodInfo info;
  EXPECT_FALSE(SGJniHelper::getStaticMethodInfo(info, kEcho, "toString", "()Ljava/lang/String;"))
      << "an instance method";
  EXPECT_TRUE(SGJniHelper::getMethodInfo(info, kEcho, "toString", "()Ljava/lang/String;"));
  SGJniHelper::deleteLocalRefs(info);
}

TEST_F(JniHelperTest, NativeThreadsAreAttachedAndDetachedAtExit) {
  JNIEnv* mainEnv = SGJniHelper::getEnv();
  ASSERT_NE(mainEnv, nullptr);
  EXPECT_EQ(countAttachedThreads(), 0) << "the main thread came from the JVM itself";

  // Carries the worker's findings back so that the checks run on the main thread. The defaults are
  // values that fail them.
  struct Seen {
    std::string echoed;
    int attached = -1;
    bool sameEnvTwice = false;
    bool otherEnv = false;
  };
  Seen seen = onNewThread([&] {
    Seen s;
    JNIEnv* env = SGJniHelper::getEnv();
    s.sameEnvTwice = env && env == SGJniHelper::getEnv();
    s.otherEnv = env != mainEnv;
    s.echoed = callStringMethod(kEcho, "echo", "from a thread");
    // The one thread counted is the worker itself, attached by its first getEnv call.
    s.attached = countAttachedThreads();
    return s;
  });
  EXPECT_EQ(seen.echoed, "from a thread|13");
  EXPECT_TRUE(seen.sameEnvTwice);
  EXPECT_TRUE(seen.otherEnv);
  EXPECT_EQ(seen.attached, 1);
  EXPECT_EQ(countAttachedThreads(), 0) << "the thread is detached when it exits";
}

TEST_F(JniHelperTest, KeptClassLoaderFindsApplicationClassesFromAnyThread) {
  jobject loader = callLoaderMethod("loaderFor", BRIDGE_TEST_HIDDEN_CLASSES);
  ASSERT_NE(loader, nullptr);
  JNIEnv* env = SGJniHelper::getEnv();
  jclass direct = env->FindClass(kHidden);
  // A failed FindClass leaves an exception pending, which must go before the bridge is used again.
  env->ExceptionClear();
  EXPECT_EQ(direct, nullptr) << "the class must be out of FindClass' sight for this test to mean anything";

  EXPECT_TRUE(SGJniHelper::setClassLoader(loader));
  // Dropped before the lookups, which shows that the bridge doesn't lean on the caller's local
  // reference.
  SGJniHelper::deleteLocalRef(loader);
  EXPECT_EQ(callStringMethod(kHidden, "hello", "main"), "hello main");
  EXPECT_EQ(onNewThread([] { return callStringMethod(kHidden, "hello", "worker"); }), "hello worker");

  // A valid, non-null Java object of the wrong type.
  jstring notALoader = SGJniHelper::string2jstring("loader");
  EXPECT_FALSE(SGJniHelper::setClassLoader(notALoader));
  SGJniHelper::deleteLocalRef(notALoader);
  EXPECT_EQ(callStringMethod(kHidden, "hello", "still"), "hello still") << "a refused loader changes nothing";
}

TEST_F(JniHelperTest, SetJavaVMKeepsTheCallingThreadsContextLoader) {
  jobject previous = callLoaderMethod("useContextLoader", BRIDGE_TEST_HIDDEN_CLASSES);
  // SetUp's call came before the context loader was changed, so the VM is set again. No
  // setClassLoader call follows, so the worker can find the hidden class only through what this
  // call kept.
  SGJniHelper::setJavaVM(testVM());
  EXPECT_EQ(onNewThread([] { return callStringMethod(kHidden, "hello", "worker"); }), "hello worker");

  // The context loader belongs to the main thread and outlasts this test, so the earlier one is
  // put back for those that follow.
  SGJniMethodInfo info;
  ASSERT_TRUE(
      SGJniHelper::getStaticMethodInfo(info, kEcho, "restoreContextLoader", "(Ljava/lang/ClassLoader;)V"));
  info.env->CallStaticVoidMethod(info.classID, info.methodID, previous);
  expectNoJavaException(info.env);
  SGJniHelper::deleteLocalRefs(info);
  SGJniHelper::deleteLocalRef(previous);
}

}  // namespace
