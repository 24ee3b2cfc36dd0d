// Delivering a backlog of queued frames from the socket's receive buffer, one
// frame per poll as the transport does, each payload read once as a decoder
// reads it: the time per byte for backlogs of 100,
// 1,000 and 10,000 frames of the same size, in one run. Delivery that moved the
// whole remaining backlog on every frame would cost time quadratic in it; the
// goal is time linear in the bytes: per byte at most 1.5x the 100-frame figure.
//
//   net_backlog_bench [--repeat R]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "net/AutoExpandBuffer.h"
#include "net/Packet.h"
#include "net/Socket.h"

namespace {

// The transport's socket with its receive buffer filled directly, as reads would.
class BacklogSocket : public CTCPSocket {
 public:
  // Reads every payload byte, as the decoder of a delivered frame does.
  void on_recv(void* data, unsigned length) override {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (unsigned i = 0; i < length; ++i) sum += p[i];
    delivered += length;
  }
  void arrive(const std::string& bytes) { m_recv.Append(bytes.data(), static_cast<unsigned>(bytes.size())); }
  bool deliver() { return deliverOne(); }
  unsigned long delivered = 0;
  unsigned long sum = 0;
};

std::string framesOf(unsigned count, unsigned payload) {
  CAutoExpandBuffer<512> in, out;
  std::string body(payload, 'p');
  in.Append(body.data(), payload);
  __PACKET header;
  header.Pack(&in, &out);
  std::string frame(reinterpret_cast<const char*>(out.GetPtr()), out.GetDataSize()), all;
  all.reserve(frame.size() * count);
  for (unsigned i = 0; i < count; ++i) all += frame;
  return all;
}

// Best time of `repeat` runs to deliver the whole backlog, in seconds.
double deliverSeconds(const std::string& backlog, unsigned count, int repeat) {
  double best = 1e9;
  for (int r = 0; r < repeat; ++r) {
    BacklogSocket s;
    s.arrive(backlog);
    auto start = std::chrono::steady_clock::now();
    for (unsigned i = 0; i < count; ++i) s.deliver();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (s.pendingRecvBytes() != 0 || s.sum == 1) std::fprintf(stderr, "backlog not delivered\n");
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 5;
  if (argc == 3 && std::strcmp(argv[1], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[2]));
  std::printf("delivering a backlog of queued frames, one per poll, best of %d (goal: per byte <= 1.5x the 100-frame figure)\n",
              repeat);
  bool met = true;
  for (unsigned payload : {100u, 1000u}) {
    double base = 0;
    for (unsigned count : {100u, 1000u, 10000u}) {
      const std::string backlog = framesOf(count, payload);
      const double seconds = deliverSeconds(backlog, count, repeat);
      const double perByte = seconds / backlog.size() * 1e9;
      if (count == 100) base = perByte;
      const double ratio = perByte / base;
      met = met && ratio <= 1.5;
      std::printf("  %5u frames of %4u B (%8zu B held): %9.3f ms, %.3f ns per byte, %.2fx  %s\n", count, payload,
                  backlog.size(), seconds * 1e3, perByte, ratio, ratio <= 1.5 ? "ok" : "ABOVE GOAL");
    }
  }
  return met ? 0 : 1;
}
