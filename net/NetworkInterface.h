// Socket utilities shared by every connection: descriptor options and the
// IPv4 address of a host.
#pragma once

#include <netinet/in.h>

#include "net/Singleton.h"

class CNetworkInterface : public Singleton<CNetworkInterface> {
 public:
  bool SetTCPUnBlock(int fd, int linger);                  // non-blocking, SO_LINGER (linger, 0 s), TCP_NODELAY
  struct sockaddr_in* MakeSockAddr(const char* host, unsigned port);  // one static address, valid until the next call

 private:
  friend class Singleton<CNetworkInterface>;
  CNetworkInterface() = default;

  struct sockaddr_in m_address;
};
