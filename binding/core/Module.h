// CPyModule: builds one Python module (functions, integer constants, classes)
// and attaches it to the interpreter, under a parent module where one is given.
#pragma once

#include <Python.h>

#include <map>
#include <string>
#include <vector>

#include "binding/core/ClassBase.h"

namespace stage2d {
namespace binding {

class CPyModule {
 public:
  CPyModule(const char* name, const char* doc);   // makes the shared class-base instance if needed
  ~CPyModule();

  void RegisterIntValue(const char* name, int value);            // the first value of a name wins
  void RegisterCallable(const char* name, PyCFunction function, int flags, const char* doc);
  template <class T>
  void RegisterClass() {
    addClass(T::__name__, __CPyClassBase::GetType<T>());
  }
  void addClass(const char* name, PyTypeObject* readyType);      // takes over one reference

  // Creates the module and fills it. With a parent, the module also becomes the
  // parent's attribute `name`. Returns the module (borrowed), or null if the
  // interpreter could not create it.
  PyObject* Embed(const char* parent, const char* name);

  static PyObject* m_pClassBase;                                  // the shared class-base instance

  // After the interpreter is finalised: frees the method tables of every module
  // made (the interpreter points into them as long as it runs).
  static void freeMethodTables();

 private:
  const char* m_name;
  const char* m_doc;
  std::vector<PyMethodDef> m_functions;
  std::vector<std::pair<std::string, int>> m_constants;           // in registration order
  std::vector<std::pair<std::string, PyTypeObject*>> m_classes;   // in registration order
};

}  // namespace binding
}  // namespace stage2d
