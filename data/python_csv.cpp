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
#include "binding/core/Conventions.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"

namespace stage2d {
namespace {

using binding::PyRef;

// Builds the list of dicts while the table is read, so no value is copied twice.
// The column names are made once and shared by every record as its keys.
class PyTableSink : public CSVSink {
 public:
  PyTableSink() : m_names(PyList_New(0)), m_list(PyList_New(0)) {}

  bool header(const std::vector<CSVPiece>& names) override {
    if (!m_names || !m_list) return false;
    for (const CSVPiece& piece : names) {
      PyRef name(newString(piece));
      if (!name || PyList_Append(m_names.get(), name.get()) < 0) return false;
    }
    return true;
  }

  bool record(const std::vector<CSVPiece>& values) override {
    // Sized so that all the fields fit without a resize: a dict grows once it is
    // two thirds full, so a table made for just n entries would be rebuilt (at
    // four times the size) while the record is stored.
    PyRef dict(_PyDict_NewPresized(static_cast<Py_ssize_t>(values.size() * 3 / 2 + 1)));
    if (!dict) return false;
    for (size_t j = 0; j < values.size(); ++j) {
      PyRef value(newString(values[j]));
      // A repeated column name keeps the later field.
      if (!value || PyDict_SetItem(dict.get(), PyList_GET_ITEM(m_names.get(), j), value.get()) < 0) return false;
    }
    return PyList_Append(m_list.get(), dict.get()) == 0;
  }

  PyObject* release() { return m_list.release(); }

 private:
  static PyObject* newString(const CSVPiece& piece) {
    return PyString_FromStringAndSize(piece.data, static_cast<Py_ssize_t>(piece.size));
  }


  PyRef m_names;
  PyRef m_list;
};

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
  if (!data || length == 0) Py_RETURN_NONE;
  PyTableSink sink;
  try {
    if (!read(data, length, separators, commentPrefix, key, sink)) return PyErr_Occurred() ? nullptr : PyErr_NoMemory();
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  }
  return sink.release();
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
    return binding::argsFailed(Py_False);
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
    {"parse", binding::keywordMethod(parse_Callable), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"combine", binding::keywordMethod(combine_Callable), METH_VARARGS | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace data
}  // namespace stage2d
