// CPythonImportImpl: the registrar of the engine modules. The script host calls
// its operations in this order: RegisterObjects (stage2d, then the standard
// streams), RegisterStageSoundObjects, RegisterExtensionObjects, RegisterHalvorObjects.
#pragma once

#include <functional>

namespace stage2d {
namespace binding {

class CPyModule;

class CPythonImportImpl {
 public:
  static CPythonImportImpl* GetInstance();

  void RegisterObjects();            // module stage2d; replaces sys.stdout and sys.stderr
  void RegisterStageSoundObjects();  // module StageSound
  void RegisterExtensionObjects();   // module stage2d.extension
  void RegisterHalvorObjects();      // module stage2d.halvor

  // The module functions of stage2d (the account bridge's) are added by their owner.
  using ModuleFunctions = std::function<void(CPyModule&)>;
  void addModuleFunctions(ModuleFunctions functions);

 private:
  CPythonImportImpl() = default;
  ModuleFunctions m_stage2dFunctions;
};

}  // namespace binding
}  // namespace stage2d
