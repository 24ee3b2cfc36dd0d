// The engine side of the server link: a layer node that owns the TCP socket,
// polls it from its per-frame update (priority 100, so while the layer is in
// the running scene), connects lazily to the stored remote address when a
// payload is sent, and hands each complete incoming payload to OnPacketIn.
#pragma once

#include "engine/scene/SGLayer.h"
#include "net/BufferReader.h"
#include "net/Socket.h"

class CNetworkLayer : public stage2d::SGLayer, public CTCPSocket {
 public:
  static constexpr unsigned kMaxHostLength = 255;    // without the NUL
  static constexpr int kUpdatePriority = 100;

  bool init() override;                              // empty remote, update scheduled
  void update(float dt) override;                    // the poll
  void on_recv(void* data, unsigned length) override;
  virtual void OnPacketIn(CBufferReader* reader) = 0;  // one payload, valid only during the call

  bool Send(IAutoExpandBuffer* payload);             // connect when needed, then queue the frame
  bool SetRemote(const char* host, unsigned port);   // close, then store the remote address
  const char* GetRemoteHost() const { return m_remoteHost; }
  unsigned GetRemotePort() const { return m_remotePort; }

 protected:
  CNetworkLayer() = default;
  void ClearRemote();

  char m_remoteHost[kMaxHostLength + 1] = {0};       // NUL-terminated; empty for none
  uint32_t m_remotePort = 0;                         // 0 for none
};
