// The Python decoder over any bytes, into a dict and into a list; what it
// gives back is encoded and decoded again. A fresh target is decoded straight
// from the bytes: that must give what walking a loaded container (with its
// nested containers parsed) gives.
#include <Python.h>

#include "host/PythonRuntime.h"
#include "net/PythonCodec.h"

// The interpreter's own objects live in its arenas, which the leak checker
// does not scan; leaks of our own allocations are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython2.7\nleak:Python-2.7.18/\n"; }

namespace {

CPythonCodec* g_codec;

// Equality that holds NaN equal to NaN.
bool same(PyObject* a, PyObject* b) {
  if (PyFloat_Check(a) && PyFloat_Check(b)) {
    double x = PyFloat_AS_DOUBLE(a), y = PyFloat_AS_DOUBLE(b);
    return x == y || (x != x && y != y);
  }
  if (PyDict_Check(a) && PyDict_Check(b)) {
    if (PyDict_Size(a) != PyDict_Size(b)) return false;
    Py_ssize_t pos = 0;
    PyObject *k, *v;
    while (PyDict_Next(a, &pos, &k, &v)) {
      PyObject* w = PyDict_GetItem(b, k);
      if (!w || !same(v, w)) return false;
    }
    return true;
  }
  if (PyList_Check(a) && PyList_Check(b)) {
    if (PyList_GET_SIZE(a) != PyList_GET_SIZE(b)) return false;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(a); ++i)
      if (!same(PyList_GET_ITEM(a, i), PyList_GET_ITEM(b, i))) return false;
    return true;
  }
  return PyObject_RichCompareBool(a, b, Py_EQ) == 1;
}

void parseAll(IData* data);

bool parseEntry(unsigned, unsigned, const __HASH_KEY* key, __KEYVALUE_DATA_NODE*, const void*, IData*, void* user) {
  if (key->type == kKeyText) parseAll(static_cast<Dict*>(user)->__GetData(kKeyText, key->text));
  else if (key->type == kKeyInt32) parseAll(static_cast<Dict*>(user)->__GetData(kKeyInt32, &key->value));
  return true;
}

void parseAll(IData* data) {
  if (Dict* dict = dynamic_cast<Dict*>(data)) dict->Each(parseEntry, dict);
  else if (List* list = dynamic_cast<List*>(data))
    for (unsigned i = 0; i < list->GetCount(); ++i) parseAll(list->__GetData(i));
}

// The same bytes through a loaded container whose children are parsed.
void checkAgainstContainer(const uint8_t* data, size_t size, PyObject* streamed) {
  CBufferReader reader(data, static_cast<unsigned>(size));
  bool isDict = PyDict_Check(streamed);
  Dict dict;
  List list;
  IData* loaded = isDict ? static_cast<IData*>(&dict) : &list;
  loaded->Load(&reader);
  parseAll(loaded);
  PyObject* walked = isDict ? PyDict_New() : PyList_New(0);
  g_codec->GetDecoder()->Decode(loaded, walked);
  if (!same(streamed, walked)) __builtin_trap();
  Py_DECREF(walked);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!stage2d::host::startInterpreter({})) return 1;
  g_codec = new CPythonCodec();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xffffff) return 0;
  PyObject* targets[2] = {PyDict_New(), PyList_New(0)};
  for (PyObject* target : targets) {
    CBufferReader reader(data, static_cast<unsigned>(size));
    g_codec->GetDecoder()->Decode(&reader, target);
    checkAgainstContainer(data, size, target);
    CAutoExpandBuffer<512> out;
    if (g_codec->GetEncoder()->Encode(&out, target)) {
      CBufferReader back(out.GetPtr(), out.GetDataSize());
      PyObject* again = PyDict_Check(target) ? PyDict_New() : PyList_New(0);
      if (!g_codec->GetDecoder()->Decode(&back, again)) __builtin_trap();  // our own encoding must decode
      Py_DECREF(again);
    }
    if (PyErr_Occurred()) __builtin_trap();  // no error may be left pending
    Py_DECREF(target);
  }
  return 0;
}
