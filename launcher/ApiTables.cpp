/*
 * Lets Python code read the method table, property table and flags of a type object straight from
 * its C structures. addApiTablesModule registers initModule, which the interpreter runs at the
 * first import of stage2d_desktop; that publishes kFunctions, whose two entries do the reading.
 * Nothing is kept between calls: each one builds new Python objects and hands them to the caller.
 */
#include "launcher/ApiTables.h"

#include <Python.h>

namespace stage2d {
namespace launcher {
namespace {

PyObject* textOrNone(const char* text) {
  if (text) return PyString_FromString(text);
  Py_RETURN_NONE;
}

PyObject* typeTables_Callable(PyObject*, PyObject* args) {
  PyObject* object = nullptr;
  if (!PyArg_ParseTuple(args, "O!", &PyType_Type, &object)) return nullptr;
  PyTypeObject* type = reinterpret_cast<PyTypeObject*>(object);
  PyObject* methods = PyList_New(0);
  PyObject* getsets = PyList_New(0);
  if (!methods || !getsets) goto fail;
  // Both tables end at an entry with a null name, and a type without a table has a null pointer,
  // which gives an empty list.
  for (PyMethodDef* m = type->tp_methods; m && m->ml_name; ++m) {
    PyObject* row = Py_BuildValue("(siN)", m->ml_name, m->ml_flags, textOrNone(m->ml_doc));
    if (!row || PyList_Append(methods, row) != 0) {
      Py_XDECREF(row);
      goto fail;
    }
    // The list holds its own reference to the row, so ours is dropped.
    Py_DECREF(row);
  }
  for (PyGetSetDef* g = type->tp_getset; g && g->name; ++g) {
    PyObject* row = Py_BuildValue("(sNNN)", g->name, PyBool_FromLong(g->get != nullptr),
                                  PyBool_FromLong(g->set != nullptr), textOrNone(g->doc));
    if (!row || PyList_Append(getsets, row) != 0) {
      Py_XDECREF(row);
      goto fail;
    }
    Py_DECREF(row);
  }
  // "N" hands both list references to the tuple, so this path must not release them as fail does.
  return Py_BuildValue("(NNl)", methods, getsets, type->tp_flags);
fail:
  Py_XDECREF(methods);
  Py_XDECREF(getsets);
  return nullptr;
}

PyObject* functionFlags_Callable(PyObject*, PyObject* function) {
  if (!PyCFunction_Check(function)) Py_RETURN_NONE;
  return PyInt_FromLong(PyCFunction_GET_FLAGS(function));
}

PyMethodDef kFunctions[] = {
    {"type_tables", typeTables_Callable, METH_VARARGS, "type_tables(T): T's method and property tables and flags"},
    {"function_flags", functionFlags_Callable, METH_O, "function_flags(f): the table flags of native function f"},
    {nullptr, nullptr, 0, nullptr},
};

void initModule() { Py_InitModule3("stage2d_desktop", kFunctions, "The binding's tables, read for the API reference"); }

}  // namespace

bool addApiTablesModule() { return PyImport_AppendInittab(const_cast<char*>("stage2d_desktop"), initModule) == 0; }

}  // namespace launcher
}  // namespace stage2d
