#include "binding/core/Module.h"

#include <algorithm>

namespace stage2d {
namespace binding {

PyObject* CPyModule::m_pClassBase = nullptr;

namespace {

// "ClassBase": the type of the shared instance; no docstring, header-only record.
PyTypeObject* classBaseType() {
  static PyTypeObject type = [] {
    PyTypeObject t;
    memset(&t, 0, sizeof t);
    Py_REFCNT(&t) = 1;
    Py_TYPE(&t) = &PyType_Type;
    t.tp_name = "ClassBase";
    t.tp_basicsize = sizeof(__CPyClassBaseRecord);
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    return t;
  }();
  if (!(type.tp_flags & Py_TPFLAGS_READY)) PyType_Ready(&type);
  return &type;
}

// The method tables handed to the interpreter, freed after it is finalised (at
// process exit, so the list itself is never destroyed).
std::vector<PyMethodDef*>& methodTables() {
  static auto* tables = new std::vector<PyMethodDef*>;
  return *tables;
}

template <class Pairs>
bool hasName(const Pairs& pairs, const char* name) {
  return std::any_of(pairs.begin(), pairs.end(), [name](const auto& p) { return p.first == name; });
}

}  // namespace

PyObject* __CPyClassBase::instance() { return CPyModule::m_pClassBase; }

void CPyModule::freeMethodTables() {
  if (Py_IsInitialized()) return;  // still in use
  for (PyMethodDef* table : methodTables()) delete[] table;
  methodTables().clear();
}

CPyModule::CPyModule(const char* name, const char* doc) : m_name(name), m_doc(doc) {
  if (!m_pClassBase) m_pClassBase = PyObject_New(PyObject, classBaseType());  // never released
}

CPyModule::~CPyModule() {
  for (auto& c : m_classes) Py_XDECREF(c.second);
}

void CPyModule::RegisterIntValue(const char* name, int value) {
  if (!hasName(m_constants, name)) m_constants.emplace_back(name, value);
}

void CPyModule::RegisterCallable(const char* name, PyCFunction function, int flags, const char* doc) {
  m_functions.push_back({name, function, flags, doc});
}

void CPyModule::addClass(const char* name, PyTypeObject* readyType) {
  if (hasName(m_classes, name)) {
    Py_XDECREF(readyType);
    return;
  }
  m_classes.emplace_back(name, readyType);
}

PyObject* CPyModule::Embed(const char* parent, const char* name) {
  PyMethodDef* table = nullptr;
  if (!m_functions.empty()) {
    // The interpreter keeps pointers into the table for the life of the process.
    table = new PyMethodDef[m_functions.size() + 1];
    std::copy(m_functions.begin(), m_functions.end(), table);
    table[m_functions.size()] = {nullptr, nullptr, 0, nullptr};
    methodTables().push_back(table);
  }
  PyObject* module = Py_InitModule4(m_name, table, m_doc, m_pClassBase, PYTHON_API_VERSION);
  if (!module) return nullptr;
  if (parent && name) {
    PyObject* parentModule = PyImport_ImportModule(parent);
    if (parentModule) {
      Py_INCREF(module);
      if (PyModule_AddObject(parentModule, name, module) != 0) Py_DECREF(module);
      Py_DECREF(parentModule);
    } else {
      PyErr_Clear();  // the module exists, unattached
    }
  }
  for (auto& c : m_constants) PyModule_AddIntConstant(module, c.first.c_str(), c.second);
  for (auto& c : m_classes) {
    PyModule_AddObject(module, c.first.c_str(), reinterpret_cast<PyObject*>(c.second));  // steals
    c.second = nullptr;
  }
  return module;
}

}  // namespace binding
}  // namespace stage2d
