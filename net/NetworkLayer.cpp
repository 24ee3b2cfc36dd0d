#include "net/NetworkLayer.h"

#include <cstring>

#include "engine/platform/Log.h"

using stage2d::SGLog;

// Initialises the layer, forgets any remote address and schedules the poll.
// False when the layer itself cannot be initialised.
bool CNetworkLayer::init() {
  if (!SGLayer::init()) return false;
  ClearRemote();
  scheduleUpdateWithPriority(kUpdatePriority);
  return true;
}

// The per-frame update is the poll; the scheduler runs it only while the layer
// is in the running scene.
void CNetworkLayer::update(float) { lookup(); }

// Wraps exactly the payload's bytes; they are dropped right after the call.
void CNetworkLayer::on_recv(void* data, unsigned length) {
  CBufferReader reader(data, length);
  OnPacketIn(&reader);
}

// Queues payload as one frame. While not connected it needs a stored remote
// address (else false, silently: the payload is dropped) and starts a
// connection attempt; an attempt that fails at once drops the payload (false).
// A frame queued during an attempt is written once the connection is confirmed.
bool CNetworkLayer::Send(IAutoExpandBuffer* payload) {
  if (!alive()) {
    if (m_remoteHost[0] == '\0' || m_remotePort == 0) return false;
    if (!connect(m_remoteHost, m_remotePort)) {
      SGLog("reconnect request create fail!");
      return false;
    }
    SGLog("reconnect request create suscess!");
  }
  return send(payload);
}

// Closes the current connection, then stores host:port as the remote address.
// A host that is null, empty or longer than 255 characters, or a port outside
// 1..65535, is refused (false): the remote address is cleared rather than
// truncated, so that nothing is ever sent to a host or port the caller did not
// name, and later sends drop their payloads silently.
bool CNetworkLayer::SetRemote(const char* host, unsigned port) {
  close();
  size_t length = host ? strnlen(host, kMaxHostLength + 1) : 0;
  if (length == 0 || length > kMaxHostLength || port == 0 || port > 0xffffu) {
    ClearRemote();
    SGLog("set remote target refused: host of %zu%s characters, port %u!", length,
          length > kMaxHostLength ? " or more" : "", port);
    return false;
  }
  std::memcpy(m_remoteHost, host, length + 1);
  m_remotePort = port;
  SGLog("set remote target: %s:%d!", m_remoteHost, static_cast<int>(m_remotePort));
  return true;
}

void CNetworkLayer::ClearRemote() {
  m_remoteHost[0] = '\0';
  m_remotePort = 0;
}
