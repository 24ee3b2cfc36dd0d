#include "host/PythonImport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "binding/core/ErrorReport.h"
#include "binding/core/Handlers.h"
#include "binding/core/Module.h"
#include "binding/core/PythonImportImpl.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/ui/UITimeline.h"
#include "host/PythonRuntime.h"
#include "sdk/QZMobileSDK.h"

namespace stage2d {
namespace host {
namespace {

constexpr const char* kTag = "python-host";
constexpr const char* kArchiveDir = "bin/";
constexpr const char* kGameArchive = "game.ppk";
constexpr const char* kSystemArchive = "system.ppk";
constexpr const char* kGameAsset = "bin/game.ppk";
constexpr const char* kSystemAsset = "bin/system.ppk";

CPythonImport* g_instance = nullptr;
std::string g_scriptFolder;
CPythonImport::Status g_status = CPythonImport::Status::Waiting;

// The interpreter's own printing of an uncaught error reads source lines from files
// only, so a traceback through modules inside an archive shows none; the traceback
// module reads them through the module's loader. Errors of engine callbacks go
// through sys.excepthook, which this hook replaces.
constexpr const char* kErrorHook =
    "import sys\n"
    "def __stage2d_excepthook(kind, value, tb):\n"
    "    import traceback\n"
    "    traceback.print_exception(kind, value, tb)\n"
    "sys.excepthook = __stage2d_excepthook\n"
    "del __stage2d_excepthook\n";

// Destroys the host at normal process exit.
struct HostKeeper {
  ~HostKeeper() {
    delete g_instance;
    g_instance = nullptr;
  }
};
HostKeeper g_keeper;

bool isDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The statement the host runs to extend sys.path; paths holding a quote, or a
// statement over 2047 bytes, are not supported (the append is skipped).
void extendSysPath(const std::string& writable, const std::string& gameArchive) {
  std::string dir = writable.empty() ? "." : writable.substr(0, writable.size() - 1);
  if (dir.find('\'') != std::string::npos || gameArchive.find('\'') != std::string::npos) {
    log::print(kTag, "cannot add %s to sys.path: the path holds a quote", gameArchive.c_str());
    return;
  }
  char statement[2048];
  int n = snprintf(statement, sizeof statement, "import sys;sys.path.append(r'%s');sys.path.append(r'%s');print sys.path",
                   dir.c_str(), gameArchive.c_str());
  if (n < 0 || n >= static_cast<int>(sizeof statement)) {
    log::print(kTag, "cannot add the archives to sys.path: the paths are too long");
    return;
  }
  PyRun_SimpleString(statement);
}

}  // namespace

CPythonImport* CPythonImport::GetInstance() {
  if (!g_instance) {
    auto* host = new CPythonImport;
    host->Initialize();
    g_instance = host;
  }
  return g_instance;
}

bool CPythonImport::HasInstance() { return g_instance != nullptr; }

CPythonImport::~CPythonImport() {
  binding::FlushRepeatedErrors();
  log::print(kTag, "Py_Finalize");
  if (Py_IsInitialized()) {
    Py_CLEAR(m_pModule);
    Py_CLEAR(m_pInterfaceResult);
    binding::releaseScriptReferences();  // script-made objects still link to their Python objects
  }
  extension::UIActionStore::getInstance()->clear();  // the timelines that layout files brought
  stopInterpreter();
  // What the binding allocated for objects the interpreter never frees.
  binding::freeHandlerTables();
  binding::CPyModule::freeMethodTables();
}

void CPythonImport::Initialize() {
  SGFileUtils* files = SGFileUtils::getInstance();
  const std::string writable = files->getWritablePath();
  const std::string archiveDir = writable + kArchiveDir;
  const std::string gameArchive = archiveDir + kGameArchive;
  const std::string systemArchive = archiveDir + kSystemArchive;

  if (!isDirectory(archiveDir)) mkdir(archiveDir.c_str(), 0775);
  // An archive that is there already is never replaced.
  if (g_scriptFolder.empty() && access(gameArchive.c_str(), F_OK) != 0)
    CIOUtils::GetInstance()->CopyAssertFileToCwd(kGameAsset, gameArchive.c_str());
  if (access(systemArchive.c_str(), F_OK) != 0)
    CIOUtils::GetInstance()->CopyAssertFileToCwd(kSystemAsset, systemArchive.c_str());
  log::print(kTag, "%s", systemArchive.c_str());

  startInterpreter({systemArchive});

  binding::CPyModule halvor("halvor", "A python wrapper for halvor");
  halvor.Embed(nullptr, nullptr);
  binding::CPyModule sdk("halvor.sdk", "A python wrapper for halvor sdks");
  sdk.Embed("halvor", "sdk");

  binding::CPythonImportImpl* registrar = binding::CPythonImportImpl::GetInstance();
  registrar->addModuleFunctions(sdk::addStage2dFunctions);
  sdk::setInterfaceResultTarget([] { return HasInstance() ? GetInstance()->GetInterfaceResultCallable() : nullptr; });
  registrar->RegisterObjects();
  registrar->RegisterStageSoundObjects();
  registrar->RegisterExtensionObjects();
  registrar->RegisterHalvorObjects();
  sdk::registerPartnerModule();
  PyErr_Clear();

  PyRun_SimpleString(kErrorHook);
  extendSysPath(writable, g_scriptFolder.empty() ? gameArchive : g_scriptFolder);
  Py_CLEAR(m_pModule);
}

void CPythonImport::SetScriptFolder(const std::string& dir) { g_scriptFolder = dir; }

CPythonImport::Status CPythonImport::GameStatus() { return g_status; }

bool CPythonImport::load(const char* name) {
  Py_CLEAR(m_pModule);
  m_pModule = PyImport_ImportModule(name);
  if (!m_pModule) {
    g_status = Status::ImportFailed;
    ReportPythonError();
    return false;
  }
  g_status = Status::MainFailed;  // until __GameMain__ has returned
  PyObject* dict = PyModule_GetDict(m_pModule);  // borrowed
  if (!dict) {
    ReportPythonError();
    return false;
  }
  Py_CLEAR(m_pInterfaceResult);
  PyObject* result = PyDict_GetItemString(dict, "__OnInterfaceResult__");
  if (result && PyCallable_Check(result) && !PyErr_Occurred()) {
    Py_INCREF(result);
    m_pInterfaceResult = result;
  } else {
    PyErr_Clear();
  }
  PyObject* main = PyDict_GetItemString(dict, "__GameMain__");
  if (!main || !PyCallable_Check(main) || PyErr_Occurred()) {
    ReportPythonError();
    return false;
  }
  PyObject* ret = PyObject_CallObject(main, nullptr);
  Py_XDECREF(ret);
  if (PyErr_Occurred()) {
    ReportPythonError();
    return false;
  }
  g_status = Status::Started;
  return true;
}

void CPythonImport::ReportPythonError() { binding::ReportPythonError(); }

CIOUtils* CIOUtils::GetInstance() {
  static CIOUtils* instance = new CIOUtils;
  return instance;
}

// The whole file goes to "<destination>.part" first and takes the destination's
// name only once it is complete and on disk: an archive is never replaced, so a
// cut one under the real name would break every later start.
bool CIOUtils::CopyAssertFileToCwd(const char* assetName, const char* destination) {
  unsigned long size = 0;
  unsigned char* data = SGFileUtils::getInstance()->getFileData(assetName, "rb", &size);
  if (!data || size == 0) {
    free(data);
    return false;
  }
  const std::string partial = std::string(destination) + ".part";
  FILE* out = fopen(partial.c_str(), "wb");
  if (!out) {
    free(data);
    log::printLevel(LogLevel::Error, kTag, "cannot write %s", partial.c_str());
    return false;
  }
  bool complete = fwrite(data, 1, size, out) == size && fflush(out) == 0 && fsync(fileno(out)) == 0;
  complete = fclose(out) == 0 && complete;
  free(data);
  if (complete && rename(partial.c_str(), destination) == 0) return true;
  unlink(partial.c_str());
  log::printLevel(LogLevel::Error, kTag, "copying %s to %s failed", assetName, destination);
  return false;
}

}  // namespace host
}  // namespace stage2d
