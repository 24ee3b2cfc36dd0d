// Round trips of server packets of two shapes and four sizes (100 B to 100 KB)
// through the value codec, against the interpreter's own marshal and cPickle
// (protocol 2), in one run; and a count of C allocator calls during warm cycles.
//
//   net_codec_bench [budget]     (scales the timing loops; default 1.0)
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

// The two packet shapes, each scaled by k (found per target size):
//   mixed  the fields of a typical server packet: numbers, names, a text, a list
//          of numbers, a list of names and a dict of numbers, each k long
//   rows   a list of k small dicts, as a table or an inventory arrives
const char* kShapes = R"PY(
def mixed(k):
    return {'cmd': 1021, 'uid': 1234567, 'ok': True, 'name': 'player_one', 'gold': 2**40,
            'pos': [12.5, 33.25], 'flags': [i & 1 for i in range(k)], 'msg': 'x' * (4 * k),
            'names': ['name%d' % i for i in range(k)], 'stats': dict(('s%d' % i, i * 1.5) for i in range(k))}

def rows(k):
    return {'cmd': 2002, 'rows': [{'id': i, 'n': 'item%d' % i, 'cnt': i * 3, 'lv': 1.5} for i in range(k)]}
)PY";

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

// Makes the packet of `shape` whose encoding is closest to `target` bytes from
// below (k grows until the next step would pass it). New reference, or null.
PyObject* packetOfSize(const char* shape, unsigned target, unsigned* size) {
  PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
  PyObject* make = PyDict_GetItemString(globals, shape);
  PyObject* best = nullptr;
  for (long k = 1;; k = k < 8 ? k + 1 : k + k / 8) {
    PyObject* packet = PyObject_CallFunction(make, const_cast<char*>("l"), k);
    if (!packet) return nullptr;
    g_scratch.Reset(false);
    g_codec.GetEncoder()->Encode(&g_scratch, packet);
    if (best && g_scratch.GetDataSize() > target) {
      Py_DECREF(packet);
      break;
    }
    Py_XDECREF(best);
    best = packet;
    *size = g_scratch.GetDataSize();
    if (*size >= target) break;
  }
  return best;
}

struct Row {
  double ours, marshal, pickle, encode, dumps, decode, loads;
  unsigned long calls, ours_calls, marshalCalls;
};

// Times one packet (see kTiming) and counts the allocator calls of its warm cycles.
bool measure(PyObject* packet, int cycles, Row* row) {
  encodeAndFrame(packet);
  PyObject* back = decodeFrame();
  const int same = PyObject_RichCompareBool(back, packet, Py_EQ);
  Py_DECREF(back);
  if (same != 1) {
    fprintf(stderr, "round trip changed the packet\n");
    return false;
  }
  PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
  PyDict_SetItemString(globals, "packet", packet);
  PyObject* n = PyInt_FromLong(cycles);
  PyDict_SetItemString(globals, "cycles", n);
  Py_DECREF(n);
  if (PyRun_SimpleString(kTiming) != 0) return false;
  *row = {globalFloat("t_ours"), globalFloat("t_marshal"), globalFloat("t_pickle"), globalFloat("t_enc"),
          globalFloat("t_mdumps"), globalFloat("t_dec"), globalFloat("t_mloads"), 0, 0, 0};
  PyObject* marshal = PyImport_ImportModule("marshal");
  PyObject* mLoads = PyObject_GetAttrString(marshal, "loads");
  PyObject* mDumps = PyObject_GetAttrString(marshal, "dumps");
  PyObject* ms = PyObject_CallFunctionObjArgs(mDumps, packet, nullptr);
  const int counted = 200;
  g_recv.Reset(false);
  ourCycle(packet);  // warm
  row->calls = countCalls(counted, [&] { ourCycle(packet); }, &row->ours_calls);
  row->marshalCalls = countCalls(counted, [&] {
    PyObject* loaded = PyObject_CallFunctionObjArgs(mLoads, ms, nullptr);  // once: Py_DECREF evaluates twice
    Py_XDECREF(loaded);
  });
  Py_DECREF(ms);
  Py_DECREF(mDumps);
  Py_DECREF(mLoads);
  Py_DECREF(marshal);
  return true;
}

constexpr double kMarshalGoal = 0.9;
constexpr double kPickleGoal = 0.45;

}  // namespace

int main(int argc, char** argv) {
  const double budget = argc > 1 ? atof(argv[1]) : 1.0;  // scales every loop's length
  PyImport_AppendInittab(const_cast<char*>("_net_bench"), initBenchModule);
  if (!stage2d::host::startInterpreter({STAGE2D_BENCH_SYSTEM_PPK})) return 3;
  if (PyRun_SimpleString(kShapes) != 0) return 3;

  printf("value codec round trip (encode, frame, queue, decode) against marshal and cPickle protocol 2,\n"
         "best of 15 rounds; goals: ours/marshal <= %.2f and ours/cPickle <= %.2f at every size,\n"
         "0 allocator calls from our code per warm cycle\n\n", kMarshalGoal, kPickleGoal);
  printf("%-6s %8s %9s %9s %9s  %6s %6s  %7s %7s  %6s %6s  %s\n", "shape", "bytes", "ours us", "marshal", "cPickle",
         "/mar", "/pkl", "enc/dmp", "dec/lds", "calls", "ours", "marshal.loads calls");
  bool allMet = true;
  for (const char* shape : {"mixed", "rows"}) {
    for (unsigned target : {100u, 1000u, 10000u, 100000u}) {
      unsigned size = 0;
      PyObject* packet = packetOfSize(shape, target, &size);
      if (!packet) {
        PyErr_Print();
        return 3;
      }
      const int cycles = std::max(50, static_cast<int>(budget * 2e6 / (size + 200)));
      Row r;
      if (!measure(packet, cycles, &r)) return 3;
      Py_DECREF(packet);
      const double toMarshal = r.ours / r.marshal, toPickle = r.ours / r.pickle;
      const bool met = toMarshal <= kMarshalGoal && toPickle <= kPickleGoal && r.ours_calls == 0;
      allMet = allMet && met;
      printf("%-6s %8u %9.2f %9.2f %9.2f  %6.2f %6.2f  %7.2f %7.2f  %6.2f %6.2f  %6.2f  %s\n", shape, size,
             r.ours * 1e6, r.marshal * 1e6, r.pickle * 1e6, toMarshal, toPickle, r.encode / r.dumps,
             r.decode / r.loads, double(r.calls) / 200, double(r.ours_calls) / 200, double(r.marshalCalls) / 200,
             met ? "ok" : "MISSES A GOAL");
    }
  }
  if (kCounting) {
    unsigned long probe = 0;
    countCalls(1, [] { __tmp_cache::GetInstance()->DestroyDict(__tmp_cache::GetInstance()->CreateDict()); }, &probe);
    printf("\ncalls: every malloc, calloc, realloc and free of the process per warm cycle (ours: from our own\n"
           "code; making and deleting one heap Dict counts %lu as ours, so they are seen). What the whole\n"
           "cycle shows beyond ours is the interpreter's storage for the decoded objects, which\n"
           "marshal.loads needs as well.\n", probe);
  } else {
    printf("\nallocator calls are not counted in sanitizer builds\n");
  }
  return allMet ? 0 : 1;
}
