// The server link's transport: a non-blocking TCP socket that queues framed
// payloads and reassembles incoming frames, driven by a poll once per frame.
//
//   state        connecting fd   connected fd   alive()
//   idle         -1              -1             false
//   connecting   a descriptor    -1             false
//   connected    a descriptor    the same       true
//
// Nothing blocks except host name resolution in connect(). The poll delivers
// at most one frame, confirms a pending connection, flushes, then reads;
// docs/network.md walks through it and the choices for broken streams.
#pragma once

#include "net/AutoExpandBuffer.h"

class ISocket {
 public:
  virtual ~ISocket() {}
  virtual bool connect(const char* host, unsigned port) = 0;  // start an attempt; true when under way or made
  virtual bool alive() = 0;                                   // connected
  virtual void close() = 0;                                   // drop the connection and unsent bytes
  virtual bool send(IAutoExpandBuffer* payload) = 0;          // frame payload into the send queue
  virtual bool lookup() = 0;                                  // the poll
  virtual void on_recv(void* data, unsigned length) = 0;      // one delivered payload
};

class CTCPSocket : public ISocket {
 public:
  static constexpr unsigned kReadChunk = 512;

  CTCPSocket() = default;
  ~CTCPSocket() override;                    // closes a descriptor still open
  CTCPSocket(const CTCPSocket&) = delete;
  CTCPSocket& operator=(const CTCPSocket&) = delete;

  bool connect(const char* host, unsigned port) override;
  bool alive() override { return m_connected != -1; }
  void close() override;
  bool send(IAutoExpandBuffer* payload) override;
  bool lookup() override;
  void on_recv(void* data, unsigned length) override {}

  bool connecting() const { return m_connecting != -1 && m_connected == -1; }
  unsigned pendingSendBytes() { return m_send.GetDataSize(); }
  unsigned pendingRecvBytes() { return m_recv.GetDataSize() - m_recvHead; }

 protected:
  bool deliverOne();                         // step 1 of the poll; false when the stream broke
  bool check_connect();
  void flush();
  void readAll();
  void dropBrokenStream(unsigned frameLength);
  void keepCompleteFrames();                 // drop a trailing partial frame
  const uint8_t* recvData() { return m_recv.GetPtr() + m_recvHead; }  // the first byte not yet delivered
  void consume(unsigned length);             // after a delivery: the frame's bytes are done

  int m_connecting = -1;                     // descriptor of the attempt or connection
  int m_connected = -1;                      // m_connecting once established
  CAutoExpandBuffer<512> m_send;             // framed bytes not yet written
  CAutoExpandBuffer<512> m_recv;             // bytes read; the first m_recvHead are delivered
  unsigned m_recvHead = 0;                   // delivered bytes still at the front of m_recv
};
