#include "host/PythonRuntime.h"

#include <Python.h>
#include <dlfcn.h>

#include <array>
#include <cstring>
#include <utility>

#include "build_paths.h"
#include "engine/platform/Log.h"

namespace stage2d {
namespace host {
namespace {

const char* kTag = "python-host";

// Where the interpreter's own files live on this platform. The stdlib under the
// prefix is used only for what the interpreter imports while it starts (the
// codec of the locale); the game's modules come from the archives on sys.path.
const char* dynloadDir() {
  const char* env = getenv("STAGE2D_PYTHON_DYNLOAD");
  return env && *env ? env : STAGE2D_PYTHON27_DYNLOAD;
}

const char* pythonHome() {
  const char* env = getenv("STAGE2D_PYTHON_HOME");
  return env && *env ? env : STAGE2D_PYTHON27_PREFIX;
}

bool isCompiledIn(const std::string& name) {
  for (const struct _inittab* p = PyImport_Inittab; p && p->name; ++p)
    if (name == p->name) return true;
  return false;
}

using InitFunction = void (*)(void);

// The init function of lib-dynload/<name>.so, or null with the reason in `error`.
InitFunction loadFromDynload(const std::string& name, std::string* error) {
  std::string path = std::string(dynloadDir()) + "/" + name + ".so";
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    *error = "cannot load built-in module " + name + ": " + dlerror();
    return nullptr;
  }
  std::string symbol = "init" + name;
  void* init = dlsym(handle, symbol.c_str());
  if (!init) *error = "module " + name + " has no " + symbol;
  return reinterpret_cast<InitFunction>(init);
}

// PyImport_AppendInittab keeps the name pointer: it must outlive the interpreter.
bool appendInittab(const std::string& name, InitFunction init) {
  return PyImport_AppendInittab(strdup(name.c_str()), init) == 0;
}

// Loads lib-dynload/<name>.so and registers its init function, so the module
// becomes a built-in one. Returns false (logged) when it cannot be had.
bool registerFromDynload(const std::string& name) {
  std::string error;
  InitFunction init = loadFromDynload(name, &error);
  if (!init) {
    log::printLevel(LogLevel::Error, kTag, "%s", error.c_str());
    return false;
  }
  return appendInittab(name, init);
}

// Built-in extension modules registered after the start-up ones, whose library is
// loaded only when a script first imports them.
constexpr const char* kOnFirstUse[] = {"_io",        "unicodedata", "_multibytecodec", "_codecs_cn", "_codecs_hk",
                                       "_codecs_iso2022", "_codecs_jp", "_codecs_kr",   "_codecs_tw"};
constexpr size_t kOnFirstUseCount = sizeof kOnFirstUse / sizeof kOnFirstUse[0];

// The modules built in on first use are registered with a stand-in init function
// of their own: the library is loaded only when a script first imports the module.
template <size_t I>
void initOnFirstUse() {
  std::string error;
  if (InitFunction init = loadFromDynload(kOnFirstUse[I], &error)) init();
  else PyErr_SetString(PyExc_ImportError, error.c_str());
}

template <size_t... I>
constexpr std::array<InitFunction, sizeof...(I)> onFirstUseInits(std::index_sequence<I...>) {
  return {&initOnFirstUse<I>...};
}

bool registerBuiltins() {
  static bool done = false;  // the inittab may be extended only once per process
  if (done) return true;
  done = true;
  bool ok = true;
  for (const std::string& name : builtinExtensionModules())
    if (!isCompiledIn(name)) ok = registerFromDynload(name) && ok;
  constexpr auto inits = onFirstUseInits(std::make_index_sequence<kOnFirstUseCount>());
  for (size_t i = 0; i < kOnFirstUseCount; ++i)
    if (!isCompiledIn(kOnFirstUse[i])) ok = appendInittab(kOnFirstUse[i], inits[i]) && ok;
  return ok;
}

}  // namespace

const std::vector<std::string>& builtinExtensionModules() {
  static const std::vector<std::string> modules = {
      "zlib",     "thread",   "_symtable", "strop",     "_socket",  "signal",      "_sha",   "_sha256",
      "_sha512",  "select",   "parser",    "operator",  "_md5",     "math",        "itertools", "gc",
      "fcntl",    "_weakref", "_struct",   "_random",   "_locale",  "_json",       "_functools", "_sre",
      "time",     "errno",    "datetime",  "_csv",      "cStringIO", "cPickle",    "_collections", "_codecs",
      "cmath",    "_bisect",  "binascii",  "array",     "posix"};
  return modules;
}

bool startInterpreter(const std::vector<std::string>& sysPath) {
  if (Py_IsInitialized()) {
    log::printLevel(LogLevel::Warn, kTag, "interpreter already running");
    return false;
  }
  registerBuiltins();
  Py_NoSiteFlag = 1;
  Py_IgnoreEnvironmentFlag = 1;
  Py_DontWriteBytecodeFlag = 1;
  static std::string home;  // Py_SetPythonHome keeps the pointer
  home = pythonHome();
  Py_SetPythonHome(&home[0]);
  static char program[] = "stage2d";
  Py_SetProgramName(program);
  Py_InitializeEx(1);  // with the usual signal set-up
  if (!Py_IsInitialized()) {
    log::printLevel(LogLevel::Error, kTag, "interpreter did not start");
    return false;
  }
  PyObject* path = PyList_New(0);
  for (const std::string& entry : sysPath) {
    PyObject* item = PyString_FromString(entry.c_str());
    PyList_Append(path, item);
    Py_DECREF(item);
  }
  PySys_SetObject(const_cast<char*>("path"), path);
  Py_DECREF(path);
  // unittest.main, doctest and optparse read sys.argv; the path is left as set above.
  static char emptyArgument[] = "";
  static char* argv[] = {emptyArgument, nullptr};
  PySys_SetArgvEx(1, argv, 0);
  // Drop importer cache entries computed for the default search path.
  PyObject* cache = PySys_GetObject(const_cast<char*>("path_importer_cache"));
  if (cache && PyDict_Check(cache)) PyDict_Clear(cache);
  return true;
}

void stopInterpreter() {
  if (Py_IsInitialized()) Py_Finalize();
}

bool interpreterRunning() { return Py_IsInitialized() != 0; }

}  // namespace host
}  // namespace stage2d
