#include "net/Network.h"

#include <cstdio>
#include <new>

#include "engine/platform/Log.h"

// A new network object, idle, without a remote address, its poll scheduled.
// Autoreleased: the scheduler holds it from init on, a parent once added.
CNetwork* CNetwork::create() {
  CNetwork* network = new (std::nothrow) CNetwork();
  if (!network) return nullptr;
  if (!network->init()) {
    network->release();
    return nullptr;
  }
  return stage2d::autoreleased(network);
}

bool CNetwork::init() {
  m_handler = nullptr;
  return CNetworkLayer::init();
}

// The engine destroys the object once nothing holds it; an open connection
// then has no one left to use it and is closed with it (by the socket).
CNetwork::~CNetwork() = default;

void CNetwork::OnPacketIn(CBufferReader* reader) {
  if (!reader) return;
  onPacket(reader->GetStart(), reader->GetTotal());
}

// Calls the handler with the payload. Without a handler the payload is dropped.
void CNetwork::onPacket(const uint8_t* data, unsigned length) {
  if (m_handler) m_handler(data, length);
}

void CNetwork::setPacketHandler(PacketHandler handler) { m_handler = std::move(handler); }

// Sends an encoded payload: false when it was dropped (no remote address, a
// connection attempt that failed at once, an empty or null payload).
bool CNetwork::SendPacketOut(IAutoExpandBuffer* payload) {
  if (!payload || payload->GetDataSize() == 0) return false;
  return Send(payload);
}

// Writes the whole payload to the dump file in the working directory,
// replacing its previous content. False, and nothing written, when the file
// cannot be opened; false too when the write comes up short.
bool CNetwork::DumpNullPacket(const void* data, unsigned length) {
  FILE* file = std::fopen(kNullPacketFile, "wb");
  if (!file) return false;
  size_t written = (data && length) ? std::fwrite(data, 1, length, file) : 0;
  bool ok = std::fclose(file) == 0 && written == (data ? length : 0);
  if (!ok) stage2d::SGLog("empty packet dump: %u bytes not fully written", length);
  return ok;
}
