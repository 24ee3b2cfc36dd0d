// Data utilities: CSV tables, the cipher and the encrypted database.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "data/python_data.h"

namespace stage2d {
namespace binding {

struct CPySmartCSV : PyClass<CPySmartCSV, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGSmartCSV";
  static constexpr const char* __doc__ = "Python SGSmartCSV Object";
  static inline PyMethodDef* const __methods__ = data::SmartCSV_methods;
};

// Cipher() refers to the one cipher, without holding a reference on it.
PyObject* cipherNew(PyTypeObject* type, PyObject* args, PyObject* kwds);  // data/python_cipher.cpp

struct CPyCipher : PyClass<CPyCipher, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "Cipher";
  static constexpr const char* __doc__ = "Python Cipher Object";
  static inline PyMethodDef* const __methods__ = data::Cipher_methods;
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds) { return cipherNew(type, args, kwds); }
};

struct CPySqlite : PyClass<CPySqlite, CPyPlainRecord> {
  static constexpr const char* __name__ = "HVSqlite";
  static constexpr const char* __doc__ = "Python HVSqlite Object";
  static inline PyMethodDef* const __methods__ = data::Sqlite_methods;
};

}  // namespace binding
}  // namespace stage2d
