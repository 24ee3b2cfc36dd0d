#include "net/NetworkInterface.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstring>

#include "engine/platform/Log.h"

// Makes fd non-blocking, sets SO_LINGER with on/off value `linger` and a
// linger time of 0, and turns Nagle's algorithm off. Each option is set even
// when an earlier one failed; the result is false when any of them failed
// (a bad descriptor fails all three).
bool CNetworkInterface::SetTCPUnBlock(int fd, int linger) {
  bool ok = true;
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags == -1 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1) ok = false;
  struct linger option;
  option.l_onoff = linger;
  option.l_linger = 0;
  if (setsockopt(fd, SOL_SOCKET, SO_LINGER, &option, sizeof(option)) != 0) ok = false;
  int nodelay = 1;
  if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nodelay, sizeof(nodelay)) != 0) ok = false;
  return ok;
}

// Fills the one static IPv4 address for host:port and returns it. A dotted
// address is taken as it is; anything else (including "255.255.255.255",
// which parses to the all-ones failure value) is resolved by name, blocking.
// When resolution fails the address is left all ones with port 0, so that a
// connection attempt to it fails. A null host counts as empty (and fails).
struct sockaddr_in* CNetworkInterface::MakeSockAddr(const char* host, unsigned port) {
  if (!host) host = "";
  std::memset(&m_address, 0, sizeof(m_address));
  m_address.sin_family = AF_INET;
  stage2d::SGLog("inet_addr: %s", host);
  m_address.sin_addr.s_addr = inet_addr(host);
  if (m_address.sin_addr.s_addr == INADDR_NONE) {
    stage2d::SGLog("nslookup hostname: %s...", host);
    struct hostent* entry = gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0]) {
      stage2d::SGLog("nslookup hostname: %s fail", host);
      return &m_address;
    }
    std::memcpy(&m_address.sin_addr, entry->h_addr_list[0], sizeof(m_address.sin_addr));
  }
  m_address.sin_port = htons(static_cast<uint16_t>(port));
  return &m_address;
}
