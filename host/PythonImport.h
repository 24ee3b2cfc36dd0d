// The script host: owns the embedded interpreter, copies the script archives out
// of the assets on first start, registers the binding's modules, sends Python's
// output to the log, imports the game's main module and starts it.
#pragma once

#include <Python.h>

#include <string>

namespace stage2d {
namespace host {

class CPythonImport {
 public:
  // The single host. The first call creates it and runs Initialize() before
  // publishing it; later calls return the same object.
  static CPythonImport* GetInstance();
  static bool HasInstance();

  virtual ~CPythonImport();                  // logs "Py_Finalize" and finalises the interpreter

  void Initialize();                         // the start-up sequence (archives, interpreter, modules, sys.path)
  bool load(const char* name);               // import `name`, keep __OnInterfaceResult__, call __GameMain__()

  PyObject* GetInterfaceResultCallable() const { return m_pInterfaceResult; }  // borrowed, or null

  // Logs and clears the pending Python error with its traceback (nothing when none is pending).
  static void ReportPythonError();

  // Desktop only: the game's modules come from this folder of loose .py files,
  // which takes the place of game.ppk on sys.path (no byte code is written there).
  // Set before the host is created; empty (the default) for game.ppk.
  static void SetScriptFolder(const std::string& dir);
  enum class Status { Waiting, Started, ImportFailed, MainFailed };
  static Status GameStatus();                // how the last load() went

 private:
  CPythonImport() = default;
  PyObject* m_pModule = nullptr;             // the game's main module
  PyObject* m_pInterfaceResult = nullptr;    // the game's __OnInterfaceResult__, when callable
};

// File operations of the host.
class CIOUtils {
 public:
  static CIOUtils* GetInstance();
  // Copies the whole asset (read "rb" through the engine's file utilities) to
  // `destination`, through a temporary file renamed when complete. False (and no
  // file left behind) when the asset cannot be read or is empty, or the copy
  // cannot be written completely.
  bool CopyAssertFileToCwd(const char* assetName, const char* destination);
};

}  // namespace host
}  // namespace stage2d
