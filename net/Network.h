// The network object behind a script's SGNetwork: the network layer with a
// delivery hook. The script side installs a packet handler that decodes the
// payload and calls the script; packets that decode to nothing go to the
// empty-packet dump file instead.
#pragma once

#include <functional>

#include "net/NetworkLayer.h"

class CNetwork : public CNetworkLayer {
 public:
  // One payload; the bytes are valid only during the call, copy what you keep.
  using PacketHandler = std::function<void(const uint8_t* data, unsigned length)>;
  static constexpr const char* kNullPacketFile = "d:\\nullpacket.data";

  static CNetwork* create();                        // autoreleased; null when init fails
  bool init() override;
  ~CNetwork() override;

  void OnPacketIn(CBufferReader* reader) override;  // the whole payload to onPacket
  virtual void onPacket(const uint8_t* data, unsigned length);  // default: the handler, if any
  void setPacketHandler(PacketHandler handler);     // replaces the handler; empty to remove
  bool hasPacketHandler() const { return static_cast<bool>(m_handler); }

  bool SendPacketOut(IAutoExpandBuffer* payload);   // encoded payload out through Send
  static bool DumpNullPacket(const void* data, unsigned length);  // the empty-packet dump file

 protected:
  CNetwork() = default;

 private:
  PacketHandler m_handler;
};
