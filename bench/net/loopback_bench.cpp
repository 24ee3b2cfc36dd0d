// The server link's throughput through a loopback echo server on 127.0.0.1,
// with the poll called in a tight loop, and C allocator calls per warm packet.
//
//   net_loopback_bench [packets]
//
// One packet: encode a small dict into the 4096-byte scratch buffer, frame it
// into the send queue, write it, the echo server sends it back, read it,
// deliver it (one frame per poll), decode it into a new dict. Measured one
// packet at a time (round-trip bound) and with 32 packets in flight, each against
// its floor: the same frames through a plain non-blocking socket polled the same
// way, without our encoding, framing, buffers and decoding.
#include <Python.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "engine/base/SGObject.h"
#include "engine/platform/Log.h"
#include "host/PythonRuntime.h"
#include "net/Network.h"
#include "net/Packet.h"
#include "net/PythonCodec.h"

// ---------------------------------------------------------------- counting allocator
// Every malloc-family call of the process resolves to these, which count while
// g_counting is set (the echo thread makes none: it reads into a static buffer).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<bool> g_counting{false};
std::atomic<unsigned long> g_calls{0};
}  // namespace

extern "C" {
void* malloc(size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_calls.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
  if (g_counting.load(std::memory_order_relaxed)) g_calls.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_calls.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void free(void* p) {
  if (p && g_counting.load(std::memory_order_relaxed)) g_calls.fetch_add(1, std::memory_order_relaxed);
  __libc_free(p);
}
}

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- echo server
class EchoServer {
 public:
  EchoServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(m_listen, 4);
    socklen_t size = sizeof(address);
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
  }
  ~EchoServer() {
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    m_thread.join();
  }
  unsigned port() const { return m_port; }

 private:
  // Serves clients one after another until the listening socket closes.
  void run() {
    static char buffer[1 << 16];
    for (;;) {
      int client = ::accept(m_listen, nullptr, nullptr);
      if (client < 0) return;
      int on = 1;
      setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
      ssize_t n;
      while ((n = ::recv(client, buffer, sizeof(buffer), 0)) > 0) {
        for (ssize_t done = 0; done < n;) {
          ssize_t w = ::send(client, buffer + done, n - done, MSG_NOSIGNAL);
          if (w <= 0) break;
          done += w;
        }
      }
      ::close(client);
    }
  }

  int m_listen = -1;
  unsigned m_port = 0;
  std::thread m_thread;
};

// ---------------------------------------------------------------- the link
CPythonCodec g_codec;
CAutoExpandBuffer<4096> g_scratch;  // the outgoing packet path's scratch
unsigned long g_delivered = 0;
bool g_decode = true;

bool sendPacket(CNetwork* net, PyObject* packet) {
  g_scratch.Reset(false);
  if (!g_codec.GetEncoder()->Encode(&g_scratch, packet)) return false;
  return net->SendPacketOut(&g_scratch);
}

void onPacket(const uint8_t* data, unsigned length) {
  ++g_delivered;
  if (!g_decode) return;
  CBufferReader reader(data, length);
  PyObject* dict = PyDict_New();
  g_codec.GetDecoder()->Decode(&reader, dict);
  Py_DECREF(dict);
}

// Sends `inFlight` packets, then polls until all have come back; repeated
// until `packets` have made the trip. False when the link stalls for 5 s.
bool pump(CNetwork* net, PyObject* packet, unsigned long packets, unsigned inFlight) {
  unsigned long done = 0;
  while (done < packets) {
    unsigned burst = static_cast<unsigned>(std::min<unsigned long>(inFlight, packets - done));
    unsigned long target = g_delivered + burst;
    for (unsigned i = 0; i < burst; ++i) sendPacket(net, packet);
    auto until = Clock::now() + std::chrono::seconds(5);
    while (g_delivered < target) {
      net->lookup();
      if (Clock::now() > until) return false;
    }
    done += burst;
  }
  return true;
}

double secondsFor(const std::function<bool()>& run) {
  auto start = Clock::now();
  if (!run()) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

unsigned long countCalls(const std::function<void()>& run) {
  g_calls = 0;
  g_counting = true;
  run();
  g_counting = false;
  return g_calls;
}

// The floor: the same frame bytes through a plain non-blocking socket polled in a
// tight loop, as ours is: `inFlight` frames written in one call, then read back
// until all have returned. No encoding, framing, buffers or decoding.
double rawPingPong(unsigned port, const std::string& frameBytes, unsigned long packets, unsigned inFlight) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return -1;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string burst;
  for (unsigned i = 0; i < inFlight; ++i) burst += frameBytes;
  std::string back(burst.size(), '\0');
  double seconds = secondsFor([&] {
    for (unsigned long done = 0; done < packets;) {
      const unsigned count = static_cast<unsigned>(std::min<unsigned long>(inFlight, packets - done));
      const size_t size = count * frameBytes.size();
      auto until = Clock::now() + std::chrono::seconds(5);
      for (size_t sent = 0; sent < size;) {
        ssize_t n = ::send(fd, burst.data() + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) sent += static_cast<size_t>(n);
        else if (errno != EAGAIN || Clock::now() > until) return false;
      }
      for (size_t got = 0; got < size;) {
        ssize_t n = ::recv(fd, &back[got], size - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
        else if (n == 0 || errno != EAGAIN || Clock::now() > until) return false;
      }
      done += count;
    }
    return true;
  });
  ::close(fd);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long packets = argc > 1 ? strtoul(argv[1], nullptr, 10) : 20000;
  if (packets == 0) packets = 20000;
  stage2d::log::setStderr(false);
  if (!stage2d::host::startInterpreter({STAGE2D_BENCH_SYSTEM_PPK})) return 3;
  PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
  PyObject* packet = PyRun_String("{'cmd': 1021, 'uid': 1234567, 'ok': True, 'name': 'player_one', 'pos': [12.5, 33.25]}",
                                  Py_eval_input, globals, globals);
  if (!packet) {
    PyErr_Print();
    return 3;
  }

  EchoServer server;
  stage2d::SGAutoreleasePool pool;
  CNetwork* net = CNetwork::create();
  if (!net) return 3;
  net->retain();
  net->setPacketHandler(onPacket);
  net->SetRemote("127.0.0.1", server.port());

  // Connect and warm up every buffer and the interpreter's free lists.
  if (!pump(net, packet, 2000, 1) || !pump(net, packet, 2000, 32)) {
    fprintf(stderr, "the link stalled while warming up\n");
    return 1;
  }
  g_scratch.Reset(false);
  g_codec.GetEncoder()->Encode(&g_scratch, packet);
  CAutoExpandBuffer<512> framed;
  __PACKET header;
  header.Pack(&g_scratch, &framed);
  const std::string frameBytes(reinterpret_cast<const char*>(framed.GetPtr()), framed.GetDataSize());
  const unsigned payloadBytes = g_scratch.GetDataSize();  // the scratch is reused by the runs below

  double tOne = secondsFor([&] { return pump(net, packet, packets, 1); });
  double tBurst = secondsFor([&] { return pump(net, packet, packets, 32); });
  const unsigned long counted = 1000;
  unsigned long fullCalls = countCalls([&] { pump(net, packet, counted, 1); });
  unsigned long burstCalls = countCalls([&] { pump(net, packet, counted, 32); });
  g_decode = false;
  unsigned long transportCalls = countCalls([&] { pump(net, packet, counted, 1); });
  g_decode = true;
  PyObject* flat = PyRun_String("{'cmd': 1021, 'uid': 1234567, 'ok': True, 'name': 'player_one'}", Py_eval_input,
                                globals, globals);
  pump(net, flat, 100, 1);
  unsigned long flatCalls = countCalls([&] { pump(net, flat, counted, 1); });
  Py_XDECREF(flat);
  net->close();
  double tRaw = rawPingPong(server.port(), frameBytes, packets, 1);
  double tRawBurst = rawPingPong(server.port(), frameBytes, packets, 32);
  if (tOne < 0 || tBurst < 0 || tRaw < 0 || tRawBurst < 0) {
    fprintf(stderr, "the link stalled\n");
    return 1;
  }

  printf("packet: %u payload bytes, %zu framed; %lu packets per run\n", payloadBytes, frameBytes.size(), packets);
  printf("packets per second (encode, frame, send, echo, receive, deliver, decode; poll in a tight loop):\n");
  printf("  one in flight:  %10.0f  (%.2f us per round trip)\n", packets / tOne, tOne / packets * 1e6);
  printf("  32 in flight:   %10.0f\n", packets / tBurst);
  printf("floor: the same frames through a plain non-blocking socket polled the same way:\n");
  printf("  one in flight:  %10.0f\n", packets / tRaw);
  printf("  32 in flight:   %10.0f\n", packets / tRawBurst);
  printf("ratio ours/floor (time per packet): one in flight %.2f, 32 in flight %.2f\n", tOne / tRaw,
         tBurst / tRawBurst);
  printf("C allocator calls (malloc, calloc, realloc, free) per warm packet, over %lu packets (goal 0):\n", counted);
  printf("  transport only (no decode), one in flight: %.3f\n", double(transportCalls) / counted);
  printf("  whole path incl. decode, one in flight:    %.3f\n", double(fullCalls) / counted);
  printf("  whole path incl. decode, 32 in flight:     %.3f\n", double(burstCalls) / counted);
  printf("  whole path, the packet without its list:   %.3f\n", double(flatCalls) / counted);
  printf("  (a decoded list's item storage is the interpreter's own, from the C allocator)\n");

  net->release();
  Py_DECREF(packet);
  return 0;
}
