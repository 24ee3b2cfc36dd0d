// Round trip of a typical server packet through the value codec, against the
// interpreter's own marshal and cPickle (protocol 2), in one run; and a count
// of C allocator calls during warm cycles.
//
//   net_codec_bench [cycles]
//
// Our cycle is what one packet costs on its way out and back in: encode into
// the 4096-byte scratch buffer, frame (16-byte header) into a send queue,
// move the frame to a receive queue, decode the payload into a new dict, drop
// the frame and the dict.
#include <Python.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "host/PythonRuntime.h"
#include "net/PythonCodec.h"

// ---------------------------------------------------------------- counting allocator
// Every malloc-family call of the process (ours, libstdc++'s operator new and
// the interpreter's) resolves to these, which count while g_counting is set.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
bool g_counting = false;
unsigned long g_calls = 0;
}  // namespace

#ifndef NET_BENCH_NO_HOOK
extern "C" {
void* malloc(size_t n) {
  if (g_counting) ++g_calls;
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
  if (g_counting) ++g_calls;
  return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n) {
  if (g_counting) ++g_calls;
  return __libc_realloc(p, n);
}
void free(void* p) {
  if (g_counting && p) ++g_calls;
  __libc_free(p);
}
}
#endif

namespace {

const char* kPacket =
    "{'cmd': 1021, 'uid': 1234567, 'ok': True, 'name': 'player_one', 'gold': 2**40, 'pos': [12.5, 33.25],"
    " 'items': [{'id': i, 'n': 'item%d' % i, 'cnt': i * 3, 'lv': 1.5} for i in range(20)],"
    " 'flags': [1, 0, 1, 1], 'msg': 'x' * 64}";

CPythonCodec g_codec;
CAutoExpandBuffer<4096> g_scratch;  // the outgoing packet path's scratch
CAutoExpandBuffer<512> g_send;      // the socket's queues
CAutoExpandBuffer<512> g_recv;

void frame(IAutoExpandBuffer* payload, IAutoExpandBuffer* out) {
  uint32_t length = payload->GetDataSize();
  uint8_t header[16] = {0, 0, 4, 0};
  uint32_t total = length + 16;
  uint32_t packed = 0x04000000u | (total & 0xffffffu);
  std::memcpy(header + 4, &length, 4);
  std::memcpy(header + 8, &total, 4);
  std::memcpy(header + 12, &packed, 4);
  out->Append(header, 16);
  out->Append(payload->GetPtr(), length);
}

// Encode and frame; the frame then "arrives" in the receive queue.
bool encodeAndFrame(PyObject* packet) {
  g_scratch.Reset(false);
  if (!g_codec.GetEncoder()->Encode(&g_scratch, packet)) return false;
  frame(&g_scratch, &g_send);
  g_recv.Append(g_send.GetPtr(), g_send.GetDataSize());
  g_send.Align(g_send.GetDataSize());
  return true;
}

PyObject* decodeFrame() {
  uint32_t total;
  std::memcpy(&total, g_recv.GetPtr() + 8, 4);
  CBufferReader reader(g_recv.GetPtr() + 16, total - 16);
  PyObject* dict = PyDict_New();
  g_codec.GetDecoder()->Decode(&reader, dict);
  g_recv.Align(total);
  return dict;
}

void ourCycle(PyObject* packet) {
  encodeAndFrame(packet);
  Py_DECREF(decodeFrame());
}

bool countNothing(unsigned, unsigned, const __HASH_KEY*, __KEYVALUE_DATA_NODE*, const void*, IData*, void*) {
  return true;
}

// The native half of decoding: load the frame's dictionary and walk it,
// making no Python objects.
void nativeLoadAndWalk() {
  uint32_t total;
  std::memcpy(&total, g_recv.GetPtr() + 8, 4);
  CBufferReader reader(g_recv.GetPtr() + 16, total - 16);
  Dict dict;
  dict.Load(&reader);
  dict.Each(countNothing, nullptr);
  if (Dict* items = dynamic_cast<Dict*>(dict.__GetData(kKeyText, "no-such-key"))) items->Each(countNothing, nullptr);
}

unsigned long countCalls(int cycles, const std::function<void()>& cycle) {
  g_calls = 0;
  g_counting = true;
  for (int i = 0; i < cycles; ++i) cycle();
  g_counting = false;
  return g_calls;
}

// _net_bench.roundtrip(obj): our cycle, called from Python the way a script
// pays for it; returns the decoded dict.
PyObject* roundtrip_Callable(PyObject*, PyObject* obj) {
  if (!encodeAndFrame(obj)) Py_RETURN_NONE;
  return decodeFrame();
}

PyObject* encodeOnly_Callable(PyObject*, PyObject* obj) {
  g_scratch.Reset(false);
  g_codec.GetEncoder()->Encode(&g_scratch, obj);
  Py_RETURN_NONE;
}
PyObject* decodeOnly_Callable(PyObject*, PyObject*) {
  CBufferReader reader(g_scratch.GetPtr(), g_scratch.GetDataSize());
  PyObject* dict = PyDict_New();
  g_codec.GetDecoder()->Decode(&reader, dict);
  return dict;
}
bool walkD(unsigned, unsigned, const __HASH_KEY*, __KEYVALUE_DATA_NODE* node, const void* b, IData*, void*);
bool walkL(unsigned, unsigned, __DATA_NODE* node, const void* b, IData*, void*) {
  if (node->value_tag == 7) { CBufferReader r(b, node->value_length); Dict d; d.Load(&r); d.Each(walkD, nullptr); }
  if (node->value_tag == 8) { CBufferReader r(b, node->value_length); List d; d.Load(&r); d.Each(walkL, nullptr); }
  return true;
}
bool walkD(unsigned, unsigned, const __HASH_KEY*, __KEYVALUE_DATA_NODE* node, const void* b, IData*, void*) {
  if (node->value_tag == 7) { CBufferReader r(b, node->value_length); Dict d; d.Load(&r); d.Each(walkD, nullptr); }
  if (node->value_tag == 8) { CBufferReader r(b, node->value_length); List d; d.Load(&r); d.Each(walkL, nullptr); }
  return true;
}
PyObject* loadOnly_Callable(PyObject*, PyObject*) {
  CBufferReader reader(g_scratch.GetPtr(), g_scratch.GetDataSize());
  Dict d; d.Load(&reader);
  d.Each(walkD, nullptr);
  Py_RETURN_NONE;
}
PyMethodDef kBenchMethods[] = {
    {"encode_only", encodeOnly_Callable, METH_O, ""},
    {"decode_only", decodeOnly_Callable, METH_NOARGS, ""},
    {"load_only", loadOnly_Callable, METH_NOARGS, ""},
    {"roundtrip", roundtrip_Callable, METH_O, "roundtrip(obj) -> the dict after encode, frame and decode"},
    {nullptr, nullptr, 0, nullptr},
};

void initBenchModule() { Py_InitModule3("_net_bench", kBenchMethods, "The value codec's cycle, for timing"); }

// Times the three round trips in the same Python loop form, interleaved so
// that each sees the same machine, keeping the best of 15 rounds.
const char* kTiming =
    "import time, marshal, cPickle\n"
    "from _net_bench import roundtrip\n"
    "def _time(f, n):\n"
    "    t = time.time()\n"
    "    for _ in xrange(n):\n"
    "        f()\n"
    "    return (time.time() - t) / n\n"
    "_cycles = [lambda: roundtrip(packet), lambda: marshal.loads(marshal.dumps(packet)),\n"
    "           lambda: cPickle.loads(cPickle.dumps(packet, 2))]\n"
    "for f in _cycles:\n"
    "    _time(f, 2000)\n"
    "_best = [1e9] * 3\n"
    "for _ in range(15):\n"
    "    for i, f in enumerate(_cycles):\n"
    "        _best[i] = min(_best[i], _time(f, cycles))\n"
    "t_ours, t_marshal, t_pickle = _best\n";

double globalFloat(const char* name) {
  PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
  PyObject* v = PyDict_GetItemString(globals, name);
  return v ? PyFloat_AsDouble(v) : -1.0;
}

PyObject* evaluate(const char* expr) {
  PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
  return PyRun_String(expr, Py_eval_input, globals, globals);
}

}  // namespace

int main(int argc, char** argv) {
  int cycles = argc > 1 ? atoi(argv[1]) : 20000;
  if (cycles <= 0) cycles = 20000;
  PyImport_AppendInittab(const_cast<char*>("_net_bench"), initBenchModule);
  if (!stage2d::host::startInterpreter({STAGE2D_BENCH_SYSTEM_PPK})) return 3;
  PyObject* packet = evaluate(kPacket);
  PyObject* marshal = PyImport_ImportModule("marshal");
  PyObject* pickle = PyImport_ImportModule("cPickle");
  if (!packet || !marshal || !pickle) {
    PyErr_Print();
    return 3;
  }
  PyObject* mDumps = PyObject_GetAttrString(marshal, "dumps");
  PyObject* mLoads = PyObject_GetAttrString(marshal, "loads");
  PyObject* pDumps = PyObject_GetAttrString(pickle, "dumps");
  PyObject* protocol = PyInt_FromLong(2);

  // The decoded packet must be the packet.
  encodeAndFrame(packet);
  PyObject* back = decodeFrame();
  int same = PyObject_RichCompareBool(back, packet, Py_EQ);
  Py_DECREF(back);
  if (same != 1) {
    fprintf(stderr, "round trip changed the packet\n");
    return 1;
  }
  g_scratch.Reset(false);
  g_codec.GetEncoder()->Encode(&g_scratch, packet);
  unsigned ourSize = g_scratch.GetDataSize();

  auto ours = [&] { ourCycle(packet); };
  PyObject* ms = PyObject_CallFunctionObjArgs(mDumps, packet, nullptr);
  PyObject* ps = PyObject_CallFunctionObjArgs(pDumps, packet, protocol, nullptr);

  PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
  PyDict_SetItemString(globals, "packet", packet);
  PyObject* n = PyInt_FromLong(cycles);
  PyDict_SetItemString(globals, "cycles", n);
  Py_DECREF(n);
  if (getenv("PHASE")) { FILE* f = fopen(getenv("PHASE"), "r"); PyRun_SimpleFile(f, "phase"); return 0; }
  if (PyRun_SimpleString(kTiming) != 0) return 3;
  double tOurs = globalFloat("t_ours");
  double tMarshal = globalFloat("t_marshal");
  double tPickle = globalFloat("t_pickle");

  const int counted = 1000;
  unsigned long encodeCalls = countCalls(counted, [&] {
    encodeAndFrame(packet);
    g_recv.Align(g_recv.GetDataSize());
  });
  encodeAndFrame(packet);
  unsigned long nativeDecodeCalls = countCalls(counted, nativeLoadAndWalk);
  g_recv.Reset(false);
  unsigned long fullCalls = countCalls(counted, ours);
  unsigned long marshalLoadCalls = countCalls(counted, [&] { Py_DECREF(PyObject_CallFunctionObjArgs(mLoads, ms, nullptr)); });

  printf("packet: %u bytes in our format, %zd with marshal, %zd with cPickle protocol 2\n", ourSize,
         PyString_GET_SIZE(ms), PyString_GET_SIZE(ps));
  printf("round trip per packet, timed in Python loops (best of 15 rounds of %d):\n"
         "  ours %.2f us (encode, frame, queue, decode), marshal.loads(marshal.dumps(p)) %.2f us,\n"
         "  cPickle.loads(cPickle.dumps(p, 2)) %.2f us\n", cycles, tOurs * 1e6, tMarshal * 1e6, tPickle * 1e6);
  printf("ratio ours/marshal: %.2f (goal <= 1.0)\n", tOurs / tMarshal);
  printf("ratio ours/cPickle: %.2f (goal <= 0.5)\n", tOurs / tPickle);
  printf("C allocator calls (malloc, calloc, realloc, free), per warm cycle, over %d cycles:\n", counted);
  printf("  encode + frame + queue moves:           %.2f\n", double(encodeCalls) / counted);
  printf("  native decode (load + walk, no objects): %.2f\n", double(nativeDecodeCalls) / counted);
  printf("  whole cycle incl. Python objects:       %.2f\n", double(fullCalls) / counted);
  printf("  marshal.loads of the same packet:       %.2f\n", double(marshalLoadCalls) / counted);
  printf("  (small Python objects come from pymalloc and are not C allocator calls; what remains in the\n"
         "   whole cycle is the interpreter's own storage for list items and the large dict's table,\n"
         "   which marshal.loads needs as well)\n");
  Py_DECREF(ms);
  Py_DECREF(ps);
  return 0;
}
