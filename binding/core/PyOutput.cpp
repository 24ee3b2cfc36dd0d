#include "binding/core/PyOutput.h"

#include "binding/core/Conventions.h"
#include "engine/platform/Log.h"

namespace stage2d {
namespace binding {
namespace {

constexpr const char* kHostTag = "python-host";

// Each write is one log line "<tag> >>> <text>", up to the first zero byte;
// an empty text or a lone newline logs nothing.
PyObject* write_Callable(PyObject* self, PyObject* args) {
  const char* text = nullptr;
  Py_ssize_t length = 0;
  if (!PyArg_ParseTuple(args, "s#", &text, &length)) return argsFailed();
  if (length == 0 || (length == 1 && text[0] == '\n')) Py_RETURN_NONE;
  auto* record = reinterpret_cast<CPyOutputRecord*>(self);
  log::print(record->m_tag, "%s >>> %s", record->m_tag, text);
  Py_RETURN_NONE;
}

// `print a, b` keeps its "space before the next item" flag on the stream; without
// it the separating space would never be written.
PyObject* getter_softspace(PyObject* self, void*) {
  return PyInt_FromLong(reinterpret_cast<CPyOutputRecord*>(self)->m_softspace);
}

int setter_softspace(PyObject* self, PyObject* value, void*) {
  long v = value ? PyInt_AsLong(value) : 0;
  if (PyErr_Occurred()) return setterFailed();
  reinterpret_cast<CPyOutputRecord*>(self)->m_softspace = v != 0;
  return 0;
}

// Makes an Output without calling its __init__; null if it cannot be made.
PyObject* newOutput(const char* tag) {
  PyTypeObject* type = __CPyClassBase::GetType<CPyOutput>();
  PyObject* out = type->tp_alloc(type, 0);
  Py_DECREF(type);
  if (out) reinterpret_cast<CPyOutputRecord*>(out)->m_tag = tag;
  return out;
}

}  // namespace

PyMethodDef CPyOutput::__methods__[] = {
    {"write", write_Callable, METH_VARARGS, ""},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef CPyOutput::__getsets__[] = {
    {const_cast<char*>("softspace"), getter_softspace, setter_softspace, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

void CPyOutput::redirectStandardStreams() {
  // The reference newOutput gives stays with the host for the rest of the run,
  // so the stdout object outlives a script that replaces sys.stdout.
  PyObject* out = newOutput("[python]");
  if (!out) {
    PyErr_Clear();
    log::print(kHostTag, "set stdout: pyOutput new fail!");
    return;
  }
  PySys_SetObject(const_cast<char*>("stdout"), out);
  log::print(kHostTag, "(stdout) already redirect.");
  PyObject* err = newOutput("[python-error]");
  if (!err) {
    PyErr_Clear();
    log::print(kHostTag, "set stderr: pyOutput new fail!");
    return;
  }
  PySys_SetObject(const_cast<char*>("stderr"), err);
  Py_DECREF(err);
  log::print(kHostTag, "(stderr) already redirect.");
}

}  // namespace binding
}  // namespace stage2d
