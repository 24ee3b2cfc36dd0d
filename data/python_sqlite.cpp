// HVSqlite: class-level methods over the one DBUtil. An empty or missing string
// argument fails the call: False for the True/False methods, None or 0 otherwise.
#include <Python.h>

#include <algorithm>
#include <new>
#include <string>

#include "data/DBUtil.h"
#include "data/python_data.h"
#include "binding/core/Conventions.h"

namespace stage2d {
namespace data {
namespace {

using binding::PyRef;

const size_t kMaxNameLength = 254;
const size_t kMaxColumns = 255;

enum class Parsed { Failed, Empty, Ok };

// One or two string arguments. Failed: they do not parse (the error is cleared);
// Empty: one of them is "".
Parsed parseStrings(PyObject* args, const char* format, const char** a, const char** b = nullptr) {
  const bool parsed = b ? PyArg_ParseTuple(args, format, a, b) : PyArg_ParseTuple(args, format, a);
  if (!parsed) {
    PyErr_Clear();
    return Parsed::Failed;
  }
  return (*a)[0] == '\0' || (b && (*b)[0] == '\0') ? Parsed::Empty : Parsed::Ok;
}

bool parseText(PyObject* args, const char* format, const char** a, const char** b = nullptr) {
  return parseStrings(args, format, a, b) == Parsed::Ok;
}

template <class Run>
PyObject* guarded(PyObject* failure, Run run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  } catch (...) {
    Py_INCREF(failure);
    return failure;
  }
}

// Connection(fileName): connects to the named file of the writable directory.
PyObject* Connection_Callable(PyObject* self, PyObject* args) {
  const char* name = nullptr;
  if (!parseText(args, "s", &name)) Py_RETURN_NONE;
  return guarded(Py_None, [&] {
    DBUtil::getInstance()->Connection(name);
    return binding::pyNone();
  });
}

// Close(): closes the connection; the next call reconnects to the same file.
PyObject* Close_Callable(PyObject* self, PyObject* args) {
  DBUtil::destroyInstance();
  Py_RETURN_NONE;
}

// createTable(sql, tableName) -> True if the statement ran; False if the table exists or it failed.
PyObject* createTable_Callable(PyObject* self, PyObject* args) {
  const char* sql = nullptr;
  const char* table = nullptr;
  if (!parseText(args, "ss", &sql, &table)) return binding::pyBool(false);
  return guarded(Py_False, [&] { return binding::pyBool(DBUtil::getInstance()->createTable(sql, table)); });
}

// deleteTable(tableName) -> True if the table existed and was dropped.
PyObject* deleteTable_Callable(PyObject* self, PyObject* args) {
  const char* table = nullptr;
  if (!parseText(args, "s", &table)) return binding::pyBool(false);
  return guarded(Py_False, [&] { return binding::pyBool(DBUtil::getInstance()->deleteTable(table)); });
}

template <bool (DBUtil::*Run)(const std::string&)>
PyObject* runStatement(PyObject* args) {
  const char* sql = nullptr;
  if (!parseText(args, "s", &sql)) return binding::pyBool(false);
  return guarded(Py_False, [&] { return binding::pyBool((DBUtil::getInstance()->*Run)(sql)); });
}

// insertData(sql), updateData(sql), deleteData(sql) -> True if the statement ran.
PyObject* insertData_Callable(PyObject* self, PyObject* args) { return runStatement<&DBUtil::insertData>(args); }
PyObject* updateData_Callable(PyObject* self, PyObject* args) { return runStatement<&DBUtil::updateData>(args); }
PyObject* deleteData_Callable(PyObject* self, PyObject* args) { return runStatement<&DBUtil::deleteData>(args); }

// getDataCount(sql) -> the number of columns of the last result row (0: no row or failure).
PyObject* getDataCount_Callable(PyObject* self, PyObject* args) {
  const char* sql = nullptr;
  const Parsed parsed = parseStrings(args, "s", &sql);
  if (parsed == Parsed::Failed) Py_RETURN_NONE;
  if (parsed == Parsed::Empty) return PyInt_FromLong(0);
  return guarded(Py_None, [&] { return PyInt_FromLong(DBUtil::getInstance()->getDataCount(sql)); });
}

PyObject* resultToList(const DBResult& result) {
  const size_t columns = std::min(result.columns.size(), kMaxColumns);
  PyRef names(PyList_New(0));
  if (!names) return nullptr;
  for (size_t c = 0; c < columns; ++c) {
    const std::string& column = result.columns[c];
    PyRef name(PyString_FromStringAndSize(column.data(), static_cast<Py_ssize_t>(std::min(column.size(), kMaxNameLength))));
    if (!name || PyList_Append(names.get(), name.get()) < 0) return nullptr;
  }
  PyRef list(PyList_New(static_cast<Py_ssize_t>(result.rows.size())));
  if (!list) return nullptr;
  for (size_t r = 0; r < result.rows.size(); ++r) {
    PyObject* dict = PyDict_New();
    if (!dict) return nullptr;
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(r), dict);  // steals
    for (size_t c = 0; c < columns && c < result.rows[r].size(); ++c) {
      const auto& value = result.rows[r][c];
      PyRef item(value ? PyString_FromStringAndSize(value->data(), static_cast<Py_ssize_t>(value->size())) : binding::pyNone());
      // Two columns of one name: the later one wins.
      if (!item || PyDict_SetItem(dict, PyList_GET_ITEM(names.get(), c), item.get()) < 0) return nullptr;
    }
  }
  return list.release();
}

// getDataInfo(sql) -> list of dicts (column name -> str, None for NULL); None if
// the query failed or gave no row.
PyObject* getDataInfo_Callable(PyObject* self, PyObject* args) {
  const char* sql = nullptr;
  if (!parseText(args, "s", &sql)) Py_RETURN_NONE;
  return guarded(Py_None, [&] {
    DBResult result;
    if (!DBUtil::getInstance()->getDataInfo(sql, result) || result.rows.empty()) return binding::pyNone();
    return resultToList(result);
  });
}

}  // namespace

PyMethodDef Sqlite_methods[] = {
    {"Connection", Connection_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"Close", Close_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"createTable", createTable_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"deleteTable", deleteTable_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"insertData", insertData_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"updateData", updateData_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"deleteData", deleteData_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"getDataCount", getDataCount_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {"getDataInfo", getDataInfo_Callable, METH_VARARGS | METH_STATIC, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace data
}  // namespace stage2d
