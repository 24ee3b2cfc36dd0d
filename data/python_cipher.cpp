// Cipher: class-level methods over the one HVCipher, always with the default key.
#include <Python.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "data/HVCipher.h"
#include "data/python_data.h"
#include "binding/core/Conventions.h"
#include "import/objects/sg/python_object_sg_halvor.h"

namespace stage2d {
namespace data {
namespace {

PyObject* newString(const std::string& text) {
  return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// encrypt(text) -> upper-case hex text (16 characters for up to 8 bytes, then 8
// more per started 4 bytes). None when the argument does not parse.
PyObject* encrypt_Callable(PyObject* self, PyObject* args) {
  const char* text = nullptr;
  if (!PyArg_ParseTuple(args, "s", &text)) return binding::argsFailed(Py_None);
  try {
    return newString(HVCipher::getInstance()->encode(text));
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  }
}

// decrypt(hexText) -> the text (up to its first NUL); "" for under 9 characters.
// Hex text of another key or no hex at all gives meaningless bytes, not an error.
PyObject* decrypt_Callable(PyObject* self, PyObject* args) {
  const char* hexText = nullptr;
  if (!PyArg_ParseTuple(args, "s", &hexText)) return binding::argsFailed(Py_None);
  try {
    return newString(HVCipher::getInstance()->decode(hexText));
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  }
}

// saveFile(text, fileName) -> None; writes the hex text to the writable directory
// ("save file error." in the log when the file cannot be opened).
PyObject* saveFile_Callable(PyObject* self, PyObject* args) {
  const char* text = nullptr;
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "ss", &text, &name)) return binding::argsFailed(Py_None);
  try {
    HVCipher::getInstance()->saveFile(text, name, strlen(text));
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  }
  Py_RETURN_NONE;
}

// getFile(fileName) -> the text decrypted from that file of the writable
// directory; None when the name is empty or the file is missing or empty.
PyObject* getFile_Callable(PyObject* self, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return binding::argsFailed(Py_None);
  if (!name[0]) Py_RETURN_NONE;
  HVCipher* cipher = HVCipher::getInstance();
  size_t size = 0;
  unsigned char* content = cipher->getFileByName(name, &size);
  if (!content || size == 0) {
    free(content);
    Py_RETURN_NONE;
  }
  PyObject* result = nullptr;
  try {
    const char* text = reinterpret_cast<const char*>(content);
    result = newString(cipher->decode(std::string(text, strnlen(text, size))));
  } catch (const std::bad_alloc&) {
    result = PyErr_NoMemory();
  }
  free(content);
  return result;
}

// destroyInstance() -> None; the next call makes a new cipher object.
PyObject* destroyInstance_Callable(PyObject* self, PyObject* args) {
  HVCipher::destroyInstance();
  Py_RETURN_NONE;
}

}  // namespace

PyMethodDef Cipher_methods[] = {
    {"encrypt", encrypt_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"decrypt", decrypt_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"saveFile", saveFile_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"getFile", getFile_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"destroyInstance", destroyInstance_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace data

namespace binding {

PyObject* cipherNew(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  PyObject* self = CPyCipher::PyClass::__new__(type, args, kwds);
  if (self && self != Py_None) setEngineObject(self, HVCipher::getInstance());
  return self;
}

}  // namespace binding
}  // namespace stage2d
