#include "net/Socket.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "net/NetworkInterface.h"
#include "net/Packet.h"

using stage2d::SGLog;

CTCPSocket::~CTCPSocket() {
  // A destroyed socket must not leave its descriptor open for the process' life.
  if (m_connecting != -1) ::close(m_connecting);
}

// Starts a non-blocking connection to host:port. True, with nothing else done,
// while an attempt is under way or the connection stands. Otherwise makes a
// descriptor and connects it: an immediate success makes the socket connected;
// an attempt in progress gives true; any other failure gives false but keeps
// the descriptor as the attempt's, for the next polls to find and close (the
// check reports the socket's error, or the first read fails).
bool CTCPSocket::connect(const char* host, unsigned port) {
  if (m_connecting != -1) return true;
  CNetworkInterface* net = CNetworkInterface::GetInstance();
  m_connecting = ::socket(AF_INET, SOCK_STREAM, 0);
  if (m_connecting != -1) net->SetTCPUnBlock(m_connecting, 0);
  struct sockaddr_in* address = net->MakeSockAddr(host, port);
  if (::connect(m_connecting, reinterpret_cast<struct sockaddr*>(address), sizeof(*address)) == 0) {
    SGLog("reconnect direct suscess! %d", m_connecting);
    m_connected = m_connecting;
    return true;
  }
  int error = errno;
  SGLog("reconnect wait for suscess... %d", m_connecting);
  return error == EAGAIN || error == EINPROGRESS;
}

// Drops the unsent bytes and the connection (or attempt). Received complete
// frames stay and are still delivered by later polls; a trailing partial frame
// can never be completed and is dropped, so that the next connection's bytes
// do not land behind it. Nothing happens to an idle socket's buffers beyond that.
void CTCPSocket::close() {
  if (m_send.GetDataSize()) m_send.Reset(false);
  if (m_connecting != -1) ::close(m_connecting);
  m_connecting = -1;
  m_connected = -1;
  keepCompleteFrames();
}

// Frames payload into the send queue; nothing reaches the network before the
// next poll. False only when the frame cannot be queued (too large, or the
// queue cannot grow); the queue then holds what it held before.
bool CTCPSocket::send(IAutoExpandBuffer* payload) {
  __PACKET header;
  return header.Pack(payload, &m_send);
}

// The poll, once per rendered frame: deliver at most one complete frame,
// confirm a pending connection (and stop there that poll), flush the send
// queue with one write, then read everything that has arrived. Always true.
bool CTCPSocket::lookup() {
  if (!deliverOne()) return true;
  if (!alive()) {
    if (check_connect()) m_connected = m_connecting;
    return true;
  }
  flush();
  readAll();
  return true;
}

// Hands the first frame's payload to on_recv when the whole frame is held,
// then drops it. A frame length below the header size cannot be framed past:
// the stream is broken, and is dropped with its connection (false).
bool CTCPSocket::deliverOne() {
  unsigned held = pendingRecvBytes();
  if (held < __PACKET::kHeaderSize) return true;
  uint32_t length = __PACKET::ReadFrameLength(recvData());
  if (length < __PACKET::kHeaderSize) {
    dropBrokenStream(length);
    return false;
  }
  if (length > held) return true;
  on_recv(const_cast<uint8_t*>(recvData()) + __PACKET::kHeaderSize, length - __PACKET::kHeaderSize);
  // on_recv may have closed the socket, which keeps this complete frame in place.
  consume(length);
  return true;
}

// A delivered frame's bytes are skipped, not moved out: the bytes behind them
// move to the front only once the delivered ones are at least as many (or all
// are delivered, which empties the buffer), so each byte is moved at most about
// once however long the backlog, and delivering a backlog costs time linear in
// its bytes.
void CTCPSocket::consume(unsigned length) {
  m_recvHead += length;
  const unsigned rest = m_recv.GetDataSize() - m_recvHead;
  if (rest == 0) {
    m_recv.Reset(false);
    m_recvHead = 0;
  } else if (m_recvHead >= rest) {
    m_recv.Align(m_recvHead);
    m_recvHead = 0;
  }
}

void CTCPSocket::dropBrokenStream(unsigned frameLength) {
  SGLog("Drop broken stream: frame length %u, %u bytes held!", frameLength, pendingRecvBytes());
  m_recv.Reset(false);
  m_recvHead = 0;
  close();
}

// True once the pending attempt has connected. Waits at most 1 ms for the
// descriptor to become writable (poll rather than select, so any descriptor
// number works); a socket error closes the socket.
bool CTCPSocket::check_connect() {
  if (m_connecting == -1) return false;
  struct pollfd entry = {m_connecting, POLLOUT, 0};
  if (::poll(&entry, 1, 1) <= 0) return false;
  // A descriptor is "writable" in select's sense when it can write or has an error.
  if (!(entry.revents & (POLLOUT | POLLERR))) {
    SGLog("Check connect FD_ISSET return false!");
    return false;
  }
  int code = -1;
  socklen_t size = sizeof(code);
  getsockopt(m_connecting, SOL_SOCKET, SO_ERROR, &code, &size);
  if (code != 0) {
    SGLog("Check %d connect has error, code: %d!", m_connecting, code);
    close();
    return false;
  }
  return true;
}

// One write of everything queued. Bytes not written stay for the next poll.
// MSG_NOSIGNAL: a peer that has gone away must give an error, not SIGPIPE.
void CTCPSocket::flush() {
  unsigned size = m_send.GetDataSize();
  if (!size) return;
  ssize_t n = ::send(m_connected, m_send.GetPtr(), size, MSG_NOSIGNAL);
  if (n > 0) m_send.Align(static_cast<unsigned>(n));
}

// Reads in 512-byte chunks until a short read. End of stream, or an error
// other than "nothing yet" / "interrupted", closes the socket.
void CTCPSocket::readAll() {
  uint8_t chunk[kReadChunk];
  for (;;) {
    ssize_t n = ::recv(m_connected, chunk, sizeof(chunk), 0);
    if (n > 0) {
      unsigned before = m_recv.GetDataSize();
      m_recv.Append(chunk, static_cast<unsigned>(n));
      if (m_recv.GetDataSize() != before + n) {  // the buffer could not grow: bytes lost, stream broken
        dropBrokenStream(pendingRecvBytes() >= __PACKET::kHeaderSize ? __PACKET::ReadFrameLength(recvData()) : 0);
        return;
      }
      if (n == static_cast<ssize_t>(sizeof(chunk))) continue;
      return;
    }
    if (n == 0) {
      close();
      return;
    }
    if (errno == 0 || errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return;
    close();
    return;
  }
}

// Truncates the receive buffer after its last complete frame. A frame length
// below the header size ends the walk: nothing from there on can be delivered.
void CTCPSocket::keepCompleteFrames() {
  unsigned held = pendingRecvBytes();
  const uint8_t* data = recvData();
  unsigned keep = 0;
  while (held - keep >= __PACKET::kHeaderSize) {
    uint32_t length = __PACKET::ReadFrameLength(data + keep);
    if (length < __PACKET::kHeaderSize || length > held - keep) break;
    keep += length;
  }
  if (keep == held) return;
  if (keep == 0) {
    m_recv.Reset(false);
  } else {
    m_recv.CopyFrom(const_cast<uint8_t*>(data), keep);
  }
  m_recvHead = 0;
}
