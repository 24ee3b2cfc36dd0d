// SGSmartCSV: data tables as a list of dictionaries, column name -> value (str).
#include <Python.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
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

PyObject* newString(const CSVPiece& piece) {
  return PyString_FromStringAndSize(piece.data, static_cast<Py_ssize_t>(piece.size));
}

// Values repeat down a table (kinds, levels, counts, icon names), so a short
// value equal to one made recently is shared rather than made again: strings
// cannot change, and a large table then needs a fraction of the memory. A
// direct-mapped table of recent values, by the bytes' hash; a column whose
// values keep missing (ids, names) stops being looked up.
class SharedValues {
 public:
  ~SharedValues() {
    for (PyObject* value : m_slots) Py_XDECREF(value);
  }

  PyObject* get(size_t column, const CSVPiece& piece) {
    if (piece.size < 2 || piece.size > kMaxLength) return newString(piece);  // CPython shares "" and one byte
    if (column >= m_columns.size()) m_columns.resize(column + 1);
    Column& stats = m_columns[column];
    if (stats.skipped) return newString(piece);
    PyObject*& slot = m_slots[hash(piece) & (kSlots - 1)];
    if (slot && static_cast<size_t>(PyString_GET_SIZE(slot)) == piece.size &&
        memcmp(PyString_AS_STRING(slot), piece.data, piece.size) == 0) {
      ++stats.hits;
      Py_INCREF(slot);
      return slot;
    }
    if (++stats.misses == kTrial) stats.skipped = stats.hits < kTrial / 4;
    PyObject* value = newString(piece);
    if (!value) return nullptr;
    Py_XDECREF(slot);
    slot = value;
    Py_INCREF(value);
    return value;
  }

 private:
  static constexpr size_t kSlots = 4096;    // a power of two
  static constexpr size_t kMaxLength = 32;  // longer values are rarely repeated
  static constexpr unsigned kTrial = 256;   // misses after which a column with few hits is skipped

  struct Column {
    unsigned hits = 0;
    unsigned misses = 0;
    bool skipped = false;
  };

  static uint32_t hash(const CSVPiece& piece) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < piece.size; ++i) h = (h ^ static_cast<unsigned char>(piece.data[i])) * 16777619u;
    return h ^ (h >> 15);
  }

  std::vector<PyObject*> m_slots = std::vector<PyObject*>(kSlots, nullptr);
  std::vector<Column> m_columns;
};

// Sized so that all of a record's fields fit without a resize: a dict grows once
// it is two thirds full, so a table made for just n entries would be rebuilt (at
// four times the size) while the record is stored.
PyObject* newRecord(size_t fields) { return _PyDict_NewPresized(static_cast<Py_ssize_t>(fields * 3 / 2 + 1)); }

// Where each column's entry lands in a record's hash table. Every record has the
// same keys, inserted in the same order into a table of the same size, so each
// key takes the same slot in all of them (also in a short record: a key's slot
// depends only on the keys stored before it). The first record is stored the
// ordinary way and its slots are noted; the others are written straight into
// their tables, which saves a lookup a field. Only for distinct string names.
class RecordShape {
 public:
  // False (and nothing learnt) when the records must be stored the ordinary way.
  bool learn(PyObject* names, PyObject* record) {
    auto* dict = reinterpret_cast<PyDictObject*>(record);
    const Py_ssize_t count = PyList_GET_SIZE(names);
    if (dict->ma_used != count) return false;  // a repeated name
    m_mask = dict->ma_mask;
    m_slots.assign(static_cast<size_t>(count), 0);
    for (Py_ssize_t i = 0; i <= dict->ma_mask; ++i) {
      PyObject* key = dict->ma_table[i].me_key;
      if (!key) continue;  // a fresh record has no deleted entries
      for (Py_ssize_t j = 0; j < count; ++j) {
        if (PyList_GET_ITEM(names, j) == key) m_slots[static_cast<size_t>(j)] = i;
      }
    }
    m_known = true;
    return true;
  }

  bool known() const { return m_known; }

  // Stores the fields (new references, taken over) as the first values.size()
  // columns of a fresh record; false, taking nothing, when the record's table
  // is not the learnt one.
  bool fill(PyObject* names, PyObject* record, const std::vector<PyObject*>& values) const {
    auto* dict = reinterpret_cast<PyDictObject*>(record);
    if (!m_known || dict->ma_mask != m_mask || dict->ma_fill != 0) return false;
    for (size_t j = 0; j < values.size(); ++j) {
      PyDictEntry& entry = dict->ma_table[m_slots[j]];
      PyObject* key = PyList_GET_ITEM(names, static_cast<Py_ssize_t>(j));
      Py_INCREF(key);
      entry.me_key = key;
      entry.me_hash = reinterpret_cast<PyStringObject*>(key)->ob_shash;
      entry.me_value = values[j];
    }
    dict->ma_fill = dict->ma_used = static_cast<Py_ssize_t>(values.size());
    return true;
  }

 private:
  bool m_known = false;
  Py_ssize_t m_mask = 0;
  std::vector<Py_ssize_t> m_slots;
};

// Builds the list of dicts while the table is read, so no value is copied twice.
// The column names are made once and shared by every record as its keys.
class PyTableSink : public CSVSink {
 public:
  PyTableSink() : m_names(PyList_New(0)), m_list(PyList_New(0)) {}

  bool header(const std::vector<CSVPiece>& names) override {
    if (!m_names || !m_list) return false;
    for (const CSVPiece& piece : names) {
      PyRef name(newString(piece));
      // The hash is kept in the string; the shaped records copy it from there.
      if (!name || PyObject_Hash(name.get()) == -1 || PyList_Append(m_names.get(), name.get()) < 0) return false;
    }
    return true;
  }

  bool record(const std::vector<CSVPiece>& values) override {
    const auto names = static_cast<size_t>(PyList_GET_SIZE(m_names.get()));
    PyRef dict(newRecord(names));
    if (!dict || !makeValues(values)) return false;
    if (!m_shape.known() || !m_shape.fill(m_names.get(), dict.get(), m_fields)) {
      const bool stored = storeEach(dict.get());
      dropValues();
      if (!stored) return false;
      if (!m_triedShape && values.size() == names) {
        m_triedShape = true;
        m_shape.learn(m_names.get(), dict.get());
      }
    }
    m_fields.clear();  // taken over by the record
    return PyList_Append(m_list.get(), dict.get()) == 0;
  }

  PyObject* release() { return m_list.release(); }

 private:
  // m_fields: the record's values, new references.
  bool makeValues(const std::vector<CSVPiece>& values) {
    m_fields.clear();
    for (size_t j = 0; j < values.size(); ++j) {
      PyObject* value = m_values.get(j, values[j]);
      if (!value) return dropValues();
      m_fields.push_back(value);
    }
    return true;
  }

  bool dropValues() {
    for (PyObject* made : m_fields) Py_DECREF(made);
    m_fields.clear();
    return false;
  }

  // The ordinary way; a repeated column name keeps the later field.
  bool storeEach(PyObject* dict) const {
    for (size_t j = 0; j < m_fields.size(); ++j) {
      if (PyDict_SetItem(dict, PyList_GET_ITEM(m_names.get(), static_cast<Py_ssize_t>(j)), m_fields[j]) < 0)
        return false;
    }
    return true;
  }

  PyRef m_names;
  PyRef m_list;
  SharedValues m_values;
  RecordShape m_shape;
  bool m_triedShape = false;
  std::vector<PyObject*> m_fields;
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
