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
// Every malloc-family call of the process (ours, operator new's and the
// interpreter's) resolves to these, which count while g_counting is set.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

#ifndef NET_BENCH_NO_ALLOC_HOOK  // sanitizer builds keep their own allocator
extern "C" char __executable_start;
extern "C" char etext;

namespace {
bool g_counting = false;
unsigned long g_calls = 0;
unsigned long g_ours = 0;  // calls made from this program's own code (ours is linked in statically)

inline void count(void* caller) {
  if (!g_counting) return;
  ++g_calls;
  if (caller >= static_cast<void*>(&__executable_start) && caller < static_cast<void*>(&etext)) ++g_ours;
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
  count(__builtin_return_address(0));
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
  count(__builtin_return_address(0));
  return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n) {
  count(__builtin_return_address(0));
  return __libc_realloc(p, n);
}
void free(void* p) {
  if (p) count(__builtin_return_address(0));
  __libc_free(p);
}
}

// operator new and delete of our code reach malloc from the C++ library; they
// are defined here so that their calls count as ours.
void* operator new(size_t n) {
  void* p = malloc(n ? n : 1);
  if (!p) std::abort();
  return p;
}
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
constexpr bool kCounting = true;
#else
namespace {
bool g_counting = false;
unsigned long g_calls = 0;
unsigned long g_ours = 0;
}  // namespace
constexpr bool kCounting = false;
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

// The containers alone: load the frame's dictionary and visit it, making no
// Python objects.
void loadAndVisit() {
  uint32_t total;
  std::memcpy(&total, g_recv.GetPtr() + 8, 4);
  CBufferReader reader(g_recv.GetPtr() + 16, total - 16);
  Dict dict;
  dict.Load(&reader);
  dict.Each(countNothing, nullptr);
}

unsigned long countCalls(int cycles, const std::function<void()>& cycle, unsigned long* ours = nullptr) {
  g_calls = 0;
  g_ours = 0;
  g_counting = true;
  for (int i = 0; i < cycles; ++i) cycle();
  g_counting = false;
  if (ours) *ours = g_ours;
  return g_calls;
}

// _net_bench.roundtrip(obj): our cycle, called from Python the way a script
// pays for it; returns the decoded dict.
PyObject* roundtrip_Callable(PyObject*, PyObject* obj) {
  if (!encodeAndFrame(obj)) Py_RETURN_NONE;
  return decodeFrame();
}

PyObject* encode_Callable(PyObject*, PyObject* obj) {
  g_scratch.Reset(false);
  g_codec.GetEncoder()->Encode(&g_scratch, obj);
  Py_RETURN_NONE;
}

PyObject* decode_Callable(PyObject*, PyObject*) {
  CBufferReader reader(g_scratch.GetPtr(), g_scratch.GetDataSize());
  PyObject* dict = PyDict_New();
  g_codec.GetDecoder()->Decode(&reader, dict);
  return dict;
}

PyMethodDef kBenchMethods[] = {
    {"encode", encode_Callable, METH_O, "encode(obj): into the scratch buffer only"},
    {"decode", decode_Callable, METH_NOARGS, "decode() -> the dict in the scratch buffer"},
    {"roundtrip", roundtrip_Callable, METH_O, "roundtrip(obj) -> the dict after encode, frame and decode"},
    {nullptr, nullptr, 0, nullptr},
};

void initBenchModule() { Py_InitModule3("_net_bench", kBenchMethods, "The value codec's cycle, for timing"); }

// Times the three round trips in the same Python loop form, interleaved so
// that each sees the same machine, keeping the best of 15 rounds.
const char* kTiming =
    "import time, marshal, cPickle\n"
    "from _net_bench import roundtrip, encode, decode\n"
    "def _time(f, n):\n"
    "    t = time.time()\n"
    "    for _ in xrange(n):\n"
    "        f()\n"
    "    return (time.time() - t) / n\n"
    "_m = marshal.dumps(packet)\n"
    "_cycles = [lambda: roundtrip(packet), lambda: marshal.loads(marshal.dumps(packet)),\n"
    "           lambda: cPickle.loads(cPickle.dumps(packet, 2)),\n"
    "           lambda: encode(packet), lambda: marshal.dumps(packet), decode, lambda: marshal.loads(_m)]\n"
    "for f in _cycles:\n"
    "    _time(f, 2000)\n"
    "_best = [1e9] * len(_cycles)\n"
    "for _ in range(15):\n"
    "    for i, f in enumerate(_cycles):\n"
    "        _best[i] = min(_best[i], _time(f, cycles))\n"
    "encode(packet)\n"
    "t_ours, t_marshal, t_pickle, t_enc, t_mdumps, t_dec, t_mloads = _best\n";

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
  unsigned long nativeDecodeCalls = countCalls(counted, loadAndVisit);
  g_recv.Reset(false);
  unsigned long fullOurs = 0;
  unsigned long fullCalls = countCalls(counted, ours, &fullOurs);
  unsigned long marshalLoadCalls = countCalls(counted, [&] { Py_DECREF(PyObject_CallFunctionObjArgs(mLoads, ms, nullptr)); });

  printf("packet: %u bytes in our format, %zd with marshal, %zd with cPickle protocol 2\n", ourSize,
         PyString_GET_SIZE(ms), PyString_GET_SIZE(ps));
  printf("round trip per packet, timed in Python loops (best of 15 rounds of %d):\n"
         "  ours %.2f us (encode, frame, queue, decode), marshal.loads(marshal.dumps(p)) %.2f us,\n"
         "  cPickle.loads(cPickle.dumps(p, 2)) %.2f us\n", cycles, tOurs * 1e6, tMarshal * 1e6, tPickle * 1e6);
  printf("  halves: our encode %.2f us, marshal.dumps %.2f us; our decode %.2f us, marshal.loads %.2f us\n",
         globalFloat("t_enc") * 1e6, globalFloat("t_mdumps") * 1e6, globalFloat("t_dec") * 1e6,
         globalFloat("t_mloads") * 1e6);
  printf("ratio ours/marshal: %.2f (goal <= 1.0)\n", tOurs / tMarshal);
  printf("ratio ours/cPickle: %.2f (goal <= 0.5)\n", tOurs / tPickle);
  if (!kCounting) {
    printf("C allocator calls: not counted in sanitizer builds\n");
    Py_DECREF(ms);
    Py_DECREF(ps);
    return 0;
  }
  printf("C allocator calls (malloc, calloc, realloc, free), per warm cycle, over %d cycles:\n", counted);
  printf("  encode + frame + queue moves:             %.2f\n", double(encodeCalls) / counted);
  printf("  Dict::Load + Each of the frame:           %.2f\n", double(nativeDecodeCalls) / counted);
  printf("  whole cycle, with the decoded Python objects: %.2f, of them from our code: %.2f\n",
         double(fullCalls) / counted, double(fullOurs) / counted);
  printf("  marshal.loads of the same packet:         %.2f\n", double(marshalLoadCalls) / counted);
  unsigned long probe = 0;
  countCalls(1, [] { __tmp_cache::GetInstance()->DestroyDict(__tmp_cache::GetInstance()->CreateDict()); }, &probe);
  printf("  (check that our calls are seen: making and deleting one heap Dict counts %lu as ours)\n", probe);
  printf("  (counted: every malloc, calloc, realloc and free of the process. Our own code makes none once\n"
         "   warm; what the whole cycle shows is the interpreter's own storage for the decoded objects\n"
         "   (list item arrays, the large dict's table; small objects come from pymalloc's arenas),\n"
         "   which marshal.loads needs as well)\n");
  Py_DECREF(ms);
  Py_DECREF(ps);
  return 0;
}
