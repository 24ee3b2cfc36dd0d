// The TCP socket's frame splitting over any byte stream. The bytes reach the
// socket the way the server's would, through the other end of a connected
// socket pair (no network address involved), in pieces whose sizes the first
// input byte sets; the socket is polled as the network layer polls it. What it
// delivers must be exactly the frames a plain reading of the stream finds, in
// order, one per poll at most, until the first header whose frame length is
// below 16 (a broken stream: the socket drops it and closes). Each delivered
// payload is sent back, and must come out framed as the frame header says.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "net/AutoExpandBuffer.h"
#include "net/Socket.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

uint32_t rd32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

std::string frameOf(const std::string& payload) {
  uint32_t length = static_cast<uint32_t>(payload.size()) + 16;
  uint32_t fields[4] = {0x00040000u, length - 16, length, 0x04000000u | (length & 0xffffffu)};
  return std::string(reinterpret_cast<const char*>(fields), 16) + payload;
}

// The frames a plain reading of the stream finds before it breaks or runs out.
std::vector<std::string> expectedFrames(const uint8_t* data, size_t size, bool* broken) {
  std::vector<std::string> frames;
  size_t at = 0;
  *broken = false;
  while (size - at >= 16) {
    uint32_t length = rd32(data + at + 8);
    if (length < 16) {
      *broken = true;
      break;
    }
    if (length > size - at) break;
    frames.emplace_back(reinterpret_cast<const char*>(data + at + 16), length - 16);
    at += length;
  }
  return frames;
}

// A connected socket whose far end is ours; it records what it delivers.
class PairedSocket : public CTCPSocket {
 public:
  explicit PairedSocket(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_connecting = m_connected = fd;
  }
  void on_recv(void* data, unsigned length) override { delivered.emplace_back(static_cast<char*>(data), length); }
  std::vector<std::string> delivered;
};

// Writes what fits without blocking; returns how much went.
size_t writeSome(int fd, const uint8_t* data, size_t size) {
  ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  return n > 0 ? static_cast<size_t>(n) : 0;
}

void readAvailable(int fd, std::string* out) {
  char chunk[4096];
  for (;;) {
    ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n <= 0) return;
    out->append(chunk, static_cast<size_t>(n));
  }
}

// One poll as the network layer makes it; a delivered payload is queued back.
void poll(PairedSocket& s, int peer, std::string* echoed) {
  size_t before = s.delivered.size();
  s.lookup();
  check(s.delivered.size() <= before + 1);
  if (s.delivered.size() > before && s.alive()) {
    CAutoExpandBuffer<512> payload;
    const std::string& p = s.delivered.back();
    payload.Append(p.data(), static_cast<unsigned>(p.size()));
    check(payload.GetDataSize() == p.size() && s.send(&payload));
  }
  readAvailable(peer, echoed);
}

}  // namespace

// Undefined behaviour is a finding like a crash: stop at the first report.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  stage2d::log::setStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  size_t piece = 1 + input[0] * 3;   // 1 to 766 bytes a piece: frames cut anywhere, reads of 512 and more
  const uint8_t* data = input + 1;
  size = size - 1;
  bool broken = false;
  std::vector<std::string> expected = expectedFrames(data, size, &broken);

  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
  int peer = fds[1];
  std::string echoed;
  {
    PairedSocket s(fds[0]);
    size_t sent = 0;
    unsigned idle = 0;
    // Feed piece by piece, polling after each; then poll until nothing more can come.
    while (s.alive() && idle < 3) {
      size_t before = s.delivered.size();
      if (sent < size) sent += writeSome(peer, data + sent, std::min(piece, size - sent));
      poll(s, peer, &echoed);
      idle = sent == size && s.delivered.size() == before ? idle + 1 : 0;
    }
    // The last echoes go out; a payload larger than the pair's buffer takes several writes.
    for (int i = 0; i < 3 || (s.alive() && s.pendingSendBytes() && i < 10000); ++i) poll(s, peer, &echoed);

    check(s.delivered == expected);
    check(s.alive() == !broken);   // the peer stays open: only a broken stream closes the socket
    if (s.alive()) {
      std::string framed;
      for (const std::string& p : expected) framed += frameOf(p);
      check(echoed == framed);
    }
  }
  check(fcntl(fds[0], F_GETFD) == -1);   // the socket gave its descriptor back
  ::close(peer);
  return 0;
}
