// A small TCP server on 127.0.0.1 for the transport tests: an ephemeral port,
// one client at a time, every wait bounded. It runs on the test's own thread:
// the test alternates between the server's calls and the socket's polls.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace sock_test {

constexpr int kWaitMs = 3000;  // longest wait for anything on loopback

inline bool waitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Bytes queued for reading on fd (0 on error).
inline int bytesReadable(int fd) {
  int n = 0;
  if (fd < 0 || ioctl(fd, FIONREAD, &n) != 0) return 0;
  return n;
}

// True once fd has at least n bytes to read.
inline bool waitReadable(int fd, int n) {
  return waitFor([&] { return bytesReadable(fd) >= n; });
}

// True once the peer of fd has closed: reads until the end of the stream,
// adding the bytes read on the way to *unread when given.
inline bool waitPeerClosed(int fd, std::string* unread = nullptr) {
  return waitFor([&] {
    char chunk[4096];
    ssize_t n;
    while ((n = ::recv(fd, chunk, sizeof(chunk), MSG_DONTWAIT)) > 0)
      if (unread) unread->append(chunk, static_cast<size_t>(n));
    return n == 0;
  });
}

class LoopbackServer {
 public:
  LoopbackServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(m_listen, 4);
    socklen_t size = sizeof(address);
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
  }
  ~LoopbackServer() {
    closeClient();
    if (m_listen != -1) ::close(m_listen);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  unsigned port() const { return m_port; }
  int client() const { return m_client; }

  // Accepts the next client (closing the previous one); false on timeout.
  bool accept(int timeoutMs = kWaitMs) {
    pollfd entry{m_listen, POLLIN, 0};
    if (::poll(&entry, 1, timeoutMs) <= 0) return false;
    closeClient();
    m_client = ::accept(m_listen, nullptr, nullptr);
    return m_client != -1;
  }
  // True when a client is waiting to be accepted.
  bool pending(int timeoutMs = 0) {
    pollfd entry{m_listen, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
  }

  bool write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::send(m_client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  // Reads until n bytes have come (or the wait ends); returns what came.
  std::string read(size_t n, int timeoutMs = kWaitMs) {
    std::string got;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < n && std::chrono::steady_clock::now() < until) {
      pollfd entry{m_client, POLLIN, 0};
      if (::poll(&entry, 1, 10) <= 0) continue;
      char chunk[65536];
      size_t want = std::min(sizeof(chunk), n - got.size());
      ssize_t r = ::recv(m_client, chunk, want, 0);
      if (r <= 0) break;
      got.append(chunk, static_cast<size_t>(r));
    }
    return got;
  }

  // Everything readable now, without waiting.
  std::string drain() {
    std::string got;
    char chunk[65536];
    ssize_t r;
    while ((r = ::recv(m_client, chunk, sizeof(chunk), MSG_DONTWAIT)) > 0) got.append(chunk, static_cast<size_t>(r));
    return got;
  }

  void closeClient() {
    if (m_client != -1) ::close(m_client);
    m_client = -1;
  }

 private:
  int m_listen = -1;
  int m_client = -1;
  unsigned m_port = 0;
};

// A port on 127.0.0.1 that nothing listens on: bound, then let go.
inline unsigned refusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t size = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// A frame as the server writes it: the 16-byte header, then the payload.
inline std::string frame(const std::string& payload) {
  uint32_t size = static_cast<uint32_t>(payload.size());
  uint32_t length = size + 16;
  uint32_t packed = 0x04000000u | (length & 0xffffffu);
  std::string out("\x00\x00\x04\x00", 4);
  out.append(reinterpret_cast<const char*>(&size), 4);
  out.append(reinterpret_cast<const char*>(&length), 4);
  out.append(reinterpret_cast<const char*>(&packed), 4);
  return out + payload;
}

}  // namespace sock_test
