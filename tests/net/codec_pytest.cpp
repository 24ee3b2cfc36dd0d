// net_codec_pytest: runs one Python test file in the embedded interpreter with
// the test-only built-in module `_codec_test` over the value codec:
//   encode(obj)              -> str of the encoding, or None when nothing is encodable
//   encode_via_data(obj)     -> str: encoded into a container (Encode(IData*)), then dumped
//   decode(payload)          -> dict or list (by the payload's first byte), or None
//   decode_into(payload, t)  -> bool: decodes into the given object t
//
//   net_codec_pytest TEST.py
#include <Python.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/PythonRuntime.h"
#include "tests/harness/UnitTestRun.h"
#include "net/PythonCodec.h"

namespace {

CPythonCodec& codec() {
  static CPythonCodec c;
  return c;
}

PyObject* asBytes(IAutoExpandBuffer& b) {
  return PyString_FromStringAndSize(reinterpret_cast<const char*>(b.GetPtr()), b.GetDataSize());
}

PyObject* encode_Callable(PyObject*, PyObject* args) {
  PyObject* obj;
  if (!PyArg_ParseTuple(args, "O", &obj)) return nullptr;
  CAutoExpandBuffer<512> out;
  if (!codec().GetEncoder()->Encode(&out, obj)) Py_RETURN_NONE;
  return asBytes(out);
}

PyObject* encodeViaData_Callable(PyObject*, PyObject* args) {
  PyObject* obj;
  if (!PyArg_ParseTuple(args, "O", &obj)) return nullptr;
  PyObject* probe = PyDict_Check(obj) ? nullptr : obj;
  Dict dict;
  List list;
  IData* data = probe ? static_cast<IData*>(&list) : &dict;
  if (!codec().GetEncoder()->Encode(data, obj)) Py_RETURN_NONE;
  CAutoExpandBuffer<512> out;
  data->Dump(&out);
  return asBytes(out);
}

PyObject* decode_Callable(PyObject*, PyObject* args) {
  const char* bytes;
  int length;
  if (!PyArg_ParseTuple(args, "s#", &bytes, &length)) return nullptr;
  PyObject* target = length > 0 && bytes[0] == kTagList ? PyList_New(0) : PyDict_New();
  CBufferReader reader(bytes, static_cast<unsigned>(length));
  if (!codec().GetDecoder()->Decode(&reader, target)) {
    Py_DECREF(target);
    Py_RETURN_NONE;
  }
  return target;
}

PyObject* decodeInto_Callable(PyObject*, PyObject* args) {
  const char* bytes;
  int length;
  PyObject* target;
  if (!PyArg_ParseTuple(args, "s#O", &bytes, &length, &target)) return nullptr;
  CBufferReader reader(bytes, static_cast<unsigned>(length));
  return PyBool_FromLong(codec().GetDecoder()->Decode(&reader, target));
}

PyMethodDef kMethods[] = {
    {"encode", encode_Callable, METH_VARARGS, "encode(obj) -> str or None"},
    {"encode_via_data", encodeViaData_Callable, METH_VARARGS, "encode_via_data(obj) -> str or None"},
    {"decode", decode_Callable, METH_VARARGS, "decode(payload) -> dict, list or None"},
    {"decode_into", decodeInto_Callable, METH_VARARGS, "decode_into(payload, target) -> bool"},
    {nullptr, nullptr, 0, nullptr},
};

void initCodecTest() { Py_InitModule3("_codec_test", kMethods, "The value codec, for tests"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: net_codec_pytest TEST.py\n");
    return 2;
  }
  std::string testFile = argv[1];
  PyImport_AppendInittab(const_cast<char*>("_codec_test"), initCodecTest);
  if (!stage2d::host::startInterpreter({STAGE2D_TEST_SYSTEM_PPK, stage2d::testing::folderOf(testFile)})) return 3;
  int code = stage2d::testing::runUnitTestFile(testFile);
  stage2d::host::stopInterpreter();
  return code;
}
