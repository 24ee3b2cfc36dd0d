// SGSmartCSV: data tables as a list of dictionaries, column name -> value (str).
#include <Python.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "data/CSVParser.h"
#include "data/Paths.h"
#include "data/python_data.h"
#include "data/python_support.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"

namespace stage2d {
namespace {

using data::PyRef;

PyObject* tableToList(const CSVTable& table) {
  std::vector<PyObject*> names;  // borrowed from `keep`
  PyRef keep(PyList_New(0));
  if (!keep) return nullptr;
  for (const std::string& column : table.columns) {
    PyRef name(PyString_FromStringAndSize(column.data(), static_cast<Py_ssize_t>(column.size())));
    if (!name || PyList_Append(keep.get(), name.get()) < 0) return nullptr;
    names.push_back(name.get());
  }
  PyRef list(PyList_New(static_cast<Py_ssize_t>(table.records.size())));
  if (!list) return nullptr;
  for (size_t i = 0; i < table.records.size(); ++i) {
    PyObject* dict = PyDict_New();
    if (!dict) return nullptr;
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), dict);  // steals
    const std::vector<std::string>& record = table.records[i];
    for (size_t j = 0; j < record.size(); ++j) {
      PyRef value(PyString_FromStringAndSize(record[j].data(), static_cast<Py_ssize_t>(record[j].size())));
      // A repeated column name keeps the later field.
      if (!value || PyDict_SetItem(dict, names[j], value.get()) < 0) return nullptr;
    }
  }
  return list.release();
}

// True for a readable regular file of the file system (not a packaged asset).
bool isReadableFile(const char* path) {
  struct stat st;
  return path && path[0] && stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, R_OK) == 0;
}

}  // namespace

// The table as a new list of dicts; None (new reference) when `data` is null or
// `length` is 0; null with a Python error set only when memory runs out.
PyObject* CSVParser::parse(const char* data, size_t length, const char* separators,
                           const char* commentPrefix, int key) {
  CSVTable table;
  try {
    if (!parseTable(data, length, separators, commentPrefix, key, table)) Py_RETURN_NONE;
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  }
  return tableToList(table);
}

namespace data {
namespace {

// parse(filepath, data="", fs=0, delim=",", comment="#", zip_make=0)
// `data` is parsed when it is non-empty and exactly `fs` bytes long; otherwise the
// file `filepath` if it is a readable file ("rb" when zip_make is non-zero, else
// "r"). The low 8 bits of zip_make are the XOR key. Result: list of dicts, None
// when there is nothing to parse, False when the arguments do not parse.
PyObject* parse_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"filepath", "data", "fs", "delim", "comment", "zip_make", nullptr};
  const char* filepath = nullptr;
  const char* text = "";
  unsigned int fs = 0;
  const char* delim = ",";
  const char* comment = "#";
  int zipMake = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "s|sIssi", const_cast<char**>(keywords), &filepath, &text,
                                   &fs, &delim, &comment, &zipMake))
    return argumentFailure(Py_False);
  CSVParser* parser = CSVParser::GetInstance();
  const size_t textLength = strlen(text);
  if (textLength > 0 && textLength == fs) return parser->parse(text, textLength, delim, comment, zipMake);
  if (!isReadableFile(filepath)) Py_RETURN_NONE;
  unsigned long size = 0;
  const std::string path = absolutePath(filepath);
  unsigned char* content = SGFileUtils::getInstance()->getFileData(path.c_str(), zipMake ? "rb" : "r", &size);
  if (!content) Py_RETURN_NONE;
  PyObject* result = parser->parse(reinterpret_cast<const char*>(content), static_cast<size_t>(size),
                                   delim, comment, zipMake);
  free(content);
  return result;
}

// combine(...): kept for scripts that call it; does nothing.
PyObject* combine_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  Py_RETURN_NONE;
}

}  // namespace

PyMethodDef SmartCSV_methods[] = {
    {"parse", keywordMethod(parse_Callable), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"combine", keywordMethod(combine_Callable), METH_VARARGS | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace data
}  // namespace stage2d
