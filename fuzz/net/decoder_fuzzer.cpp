// The Python decoder over any bytes, into a dict and into a list; what it
// gives back is encoded and decoded again.
#include <Python.h>

#include "host/PythonRuntime.h"
#include "net/PythonCodec.h"

// The interpreter's own objects live in its arenas, which the leak checker
// does not scan; leaks of our own allocations are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython2.7\n"; }

namespace {
CPythonCodec* g_codec;
}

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
