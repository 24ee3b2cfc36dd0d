// The TCP socket against a real server on 127.0.0.1: what goes out, how
// incoming frames are reassembled and delivered, broken streams, and the
// connection's states.
#include <gtest/gtest.h>

#include <netinet/in.h>

#include <random>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "loopback_server.h"
#include "net/DataFormat.h"
#include "net/NetworkInterface.h"
#include "net/Socket.h"

namespace {

using namespace sock_test;

// Tests the socket one poll at a time against a loopback server. This subclass records delivered
// payloads and exposes the descriptors of the confirmed connection and of the attempt under way.
// Calling lookup() is what moves a connection on: it confirms an attempt, hands over at most one
// complete frame, then reads, and it writes what send() has queued. Because delivery comes before
// reading, a frame read in one poll is delivered in the next at the earliest, and the poll counts
// in the tests depend on that.
class RecordingSocket : public CTCPSocket {
 public:
  // The bytes are copied, so a recorded packet does not depend on the receive buffer after the
  // callback returns.
  void on_recv(void* data, unsigned length) override {
    packets.emplace_back(static_cast<const char*>(data), length);
  }
  int fd() const { return m_connected; }
  // This is -1 when no attempt is under way, which is how a test sees that a failed attempt has
  // been closed.
  int attemptFd() const { return m_connecting; }
  std::vector<std::string> packets;
};

class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sink = stage2d::log::addSink(
        [this](stage2d::LogLevel, const std::string&, const std::string& text) { log.push_back(text); });
  }
  void TearDown() override { stage2d::log::removeSink(m_sink); }

  // Connects the socket to the server and polls until the connection is confirmed.
  void connectToServer(RecordingSocket& s) {
    ASSERT_TRUE(s.connect("127.0.0.1", server.port()));
    ASSERT_TRUE(server.accept());
    // A successful connect() only means that the attempt is under way; alive() turns true in a
    // later poll, even though the server has already accepted.
    ASSERT_TRUE(waitFor([&] { s.lookup(); return s.alive(); }));
  }
  // The server writes bytes; returns once the socket's side has them all.
  void serverWrites(RecordingSocket& s, const std::string& bytes) {
    ASSERT_TRUE(server.write(bytes));
    // Waiting until the bytes are readable makes the next lookup() deterministic: it cannot run
    // before the data has arrived.
    ASSERT_TRUE(waitReadable(s.fd(), static_cast<int>(bytes.size())));
  }
  // Matches any part of a line, so a caller can leave out text that varies.
  bool logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  LoopbackServer server;
  std::vector<std::string> log;
  int m_sink = 0;
};

TEST_F(SocketTest, DictArrivesAsItsExactBytesInACorrectFrame) {
  Dict dict;
  int32_t one = 1;
  ASSERT_TRUE(dict.__Set(kKeyText, "cmd", kTagInt32, &one, 4));
  ASSERT_TRUE(dict.__Set(kKeyText, "name", kTagBytes, "player", 6));
  CAutoExpandBuffer<512> payload;
  dict.Dump(&payload);
  const std::string encoded(reinterpret_cast<const char*>(payload.GetPtr()), payload.GetDataSize());

  RecordingSocket s;
  connectToServer(s);
  ASSERT_TRUE(s.send(&payload));
  EXPECT_EQ(server.drain(), "") << "nothing reaches the network before the next poll";
  // This single poll both writes the frame and empties the queue, as the two checks after it
  // require.
  s.lookup();
  EXPECT_EQ(server.read(encoded.size() + 16), frame(encoded));
  EXPECT_EQ(s.pendingSendBytes(), 0u);
}

TEST_F(SocketTest, FrameInTwoPiecesIsDeliveredOnceOnThePollAfterTheLastPiece) {
  RecordingSocket s;
  connectToServer(s);
  const std::string f = frame(std::string("\x07\x01\x00\x00\x00\x03\x02\x00\x00\x00\x01\x04\x00\x00\x00\x61\x00"
                                          "\x01\x00\x00\x00", 21));
  ASSERT_EQ(f.size(), 37u);
  // Ten bytes do not even complete the header. The frame length takes bytes 8 to 11, so only half
  // of it has arrived and the frame's size cannot be known yet.
  serverWrites(s, f.substr(0, 10));
  s.lookup();
  s.lookup();
  EXPECT_TRUE(s.packets.empty());
  serverWrites(s, f.substr(10));
  s.lookup();  // reads the second piece
  EXPECT_TRUE(s.packets.empty());
  s.lookup();
  ASSERT_EQ(s.packets.size(), 1u);
  // The payload starts at byte 16; the header is not passed to on_recv.
  EXPECT_EQ(s.packets[0], f.substr(16));
  s.lookup();
  EXPECT_EQ(s.packets.size(), 1u);
  EXPECT_EQ(s.pendingRecvBytes(), 0u);
}

TEST_F(SocketTest, FramesArrivingTogetherAreDeliveredOnePerPollInOrder) {
  RecordingSocket s;
  connectToServer(s);
  const std::vector<std::string> payloads = {"first", "", std::string(700, 'x')};  // the last spans two reads
  // An empty payload sits in the middle, so it must use up a poll of its own and count as a packet
  // like the others.
  serverWrites(s, frame(payloads[0]) + frame(payloads[1]) + frame(payloads[2]));
  s.lookup();
  EXPECT_TRUE(s.packets.empty()) << "delivery comes before reading in a poll";
  for (size_t i = 0; i < payloads.size(); ++i) {
    s.lookup();
    ASSERT_EQ(s.packets.size(), i + 1);
    EXPECT_EQ(s.packets[i], payloads[i]);
  }
  // An extra poll shows that no frame is delivered twice.
  s.lookup();
  EXPECT_EQ(s.packets.size(), 3u);
}

TEST_F(SocketTest, LargeFrameInManyReadsArrivesIntact) {
  RecordingSocket s;
  connectToServer(s);
  std::string payload(300000, '\0');
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (char& c : payload) c = static_cast<char>(random());
  ASSERT_TRUE(server.write(frame(payload)));
  ASSERT_TRUE(waitFor([&] { s.lookup(); return !s.packets.empty(); }));
  ASSERT_EQ(s.packets.size(), 1u);
  EXPECT_EQ(s.packets[0], payload);
}

// The empty packet is a frame of its header alone: sixteen bytes held are a whole
// frame, whether the stream stays open or ends there.
TEST_F(SocketTest, ALoneEmptyFrameEndingTheStreamIsDelivered) {
  for (bool peerCloses : {false, true}) {
    SCOPED_TRACE(peerCloses);
    RecordingSocket s;
    connectToServer(s);
    serverWrites(s, frame(""));
    s.lookup();  // reads the frame
    if (peerCloses) {
      server.closeClient();
      ASSERT_TRUE(waitPeerClosed(s.fd()));
    }
    for (int i = 0; i < 3; ++i) s.lookup();
    // A list holding one empty string is not an empty list: the handler must be called once with
    // length 0, and the later polls must not call it again.
    EXPECT_EQ(s.packets, std::vector<std::string>{""});
    EXPECT_EQ(s.pendingRecvBytes(), 0u);
    EXPECT_EQ(s.alive(), !peerCloses);
  }
}

TEST_F(SocketTest, FewerThanSixteenBytesDeliverNothing) {
  RecordingSocket s;
  connectToServer(s);
  serverWrites(s, std::string(15, '\0'));  // a frame length of 0 would break the stream, were it whole
  for (int i = 0; i < 5; ++i) s.lookup();
  EXPECT_TRUE(s.packets.empty());
  // Too few bytes for a header is a normal waiting state, not an error, so the connection stays
  // open and the bytes stay held.
  EXPECT_TRUE(s.alive());
  EXPECT_EQ(s.pendingRecvBytes(), 15u);
}

TEST_F(SocketTest, FrameLengthBelowSixteenDropsTheStreamAndTheConnection) {
  for (uint32_t length : {0u, 1u, 15u}) {
    SCOPED_TRACE(length);
    RecordingSocket s;
    connectToServer(s);
    std::string header = frame("");
    // Overwrites the frame length at bytes 8 to 11. It counts the header too, so 16 is the
    // smallest valid value and 15 is the nearest invalid one.
    header.replace(8, 4, reinterpret_cast<const char*>(&length), 4);
    serverWrites(s, header + frame("after"));
    s.lookup();
    // The first poll only reads; this one examines the held header, finds the bad length and
    // closes.
    s.lookup();
    EXPECT_FALSE(s.alive());
    EXPECT_EQ(s.pendingRecvBytes(), 0u);
    EXPECT_TRUE(waitPeerClosed(server.client()));
    for (int i = 0; i < 3; ++i) s.lookup();
    // The well-formed frame behind the bad header is lost as well. After a bad length the start of
    // the next frame cannot be known, so everything held is dropped.
    EXPECT_TRUE(s.packets.empty());
  }
}

TEST_F(SocketTest, GarbageNeverCrashesOrHangs) {
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    RecordingSocket s;
    connectToServer(s);
    // Sizes run from 1 to 2000 bytes, so some rounds may be shorter than a header.
    std::string garbage(1 + random() % 2000, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    ASSERT_TRUE(server.write(garbage));
    for (int i = 0; i < 50; ++i) s.lookup();  // bounded: every poll returns
    // Random bytes may happen to form a valid frame, so a delivery is allowed, but a payload and
    // its header can never exceed what was written.
    for (const std::string& p : s.packets) EXPECT_LE(p.size() + 16, garbage.size());
  }
}

TEST_F(SocketTest, PeerThatClosesTurnsTheSocketIdleAndCompleteFramesStillArrive) {
  RecordingSocket s;
  connectToServer(s);
  // The whole frame would be 16 + 14 = 30 bytes; 20 of them give a complete header whose payload
  // never finishes.
  const std::string partial = frame("never finished").substr(0, 20);
  serverWrites(s, frame("one") + frame("two") + partial);
  s.lookup();  // reads all three
  server.closeClient();
  ASSERT_TRUE(waitPeerClosed(s.fd()));
  s.lookup();  // delivers "one", then reads the end of the stream
  EXPECT_FALSE(s.alive());
  // The 19 bytes are the header and payload of "two". Had the 20 partial bytes been kept, the
  // count would be 39.
  EXPECT_EQ(s.pendingRecvBytes(), 19u) << "the partial frame is dropped with the connection";
  for (int i = 0; i < 3; ++i) s.lookup();
  EXPECT_EQ(s.packets, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(s.pendingRecvBytes(), 0u);
}

TEST_F(SocketTest, CloseDiscardsUnsentFramesOnly) {
  RecordingSocket s;
  connectToServer(s);
  serverWrites(s, frame("kept"));
  s.lookup();  // read
  CAutoExpandBuffer<512> payload;
  payload.AppendStr("dropped");
  // With no poll in between, all three frames are still queued at the close, and the server must
  // see none of them.
  for (int i = 0; i < 3; ++i) s.send(&payload);
  s.close();
  EXPECT_FALSE(s.alive());
  EXPECT_EQ(s.pendingSendBytes(), 0u);
  s.close();  // a second close does nothing more
  s.lookup();
  // The frame was read before the close and is delivered after it: closing empties the send queue
  // but keeps complete received frames.
  EXPECT_EQ(s.packets, std::vector<std::string>{"kept"});
  std::string unread;
  EXPECT_TRUE(waitPeerClosed(server.client(), &unread));
  EXPECT_EQ(unread, "");
}

TEST_F(SocketTest, QueueLargerThanOneWriteIsFlushedAcrossPollsInOrder) {
  RecordingSocket s;
  connectToServer(s);
  std::string payload(8 << 20, '\0');  // more than the kernel takes in one write
  // The value changes every 4093 bytes, so a block that is lost, repeated or out of order shifts
  // the pattern and shows in the comparison.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i / 4093);
  CAutoExpandBuffer<512> in;
  in.Append(payload.data(), static_cast<unsigned>(payload.size()));
  s.send(&in);
  std::string got;
  ASSERT_TRUE(waitFor([&] {
    s.lookup();
    // The server must read between polls. Otherwise the kernel's buffers would fill up and the
    // socket could not write the rest.
    got += server.drain();
    return got.size() >= payload.size() + 16;
  }, 20000));
  EXPECT_EQ(got, frame(payload));
  EXPECT_EQ(s.pendingSendBytes(), 0u);
}

TEST_F(SocketTest, ConnectWhileConnectingOrConnectedChangesNothing) {
  RecordingSocket s;
  ASSERT_TRUE(s.connect("127.0.0.1", server.port()));
  const int fd = s.attemptFd();
  ASSERT_NE(fd, -1);
  log.clear();
  // A different port is given on purpose: had this call started anything, the log or the attempt's
  // descriptor would change. It still returns true because an attempt is under way.
  EXPECT_TRUE(s.connect("127.0.0.1", refusedPort()));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(s.attemptFd(), fd);
  ASSERT_TRUE(server.accept());
  ASSERT_TRUE(waitFor([&] { s.lookup(); return s.alive(); }));
  EXPECT_TRUE(s.connect("127.0.0.1", server.port()));
  // The confirmed connection keeps the descriptor of the attempt; it moves from one field to the
  // other without a new socket.
  EXPECT_EQ(s.fd(), fd);
  EXPECT_FALSE(server.pending(50)) << "no second connection";
}

TEST_F(SocketTest, RefusedConnectionEndsIdle) {
  RecordingSocket s;
  const bool underWay = s.connect("127.0.0.1", refusedPort());
  EXPECT_FALSE(s.alive());
  // Refused at once, or found by the connection check: either way the polls
  // close the attempt and the socket ends idle.
  ASSERT_TRUE(waitFor([&] { s.lookup(); return s.attemptFd() == -1; }));
  // The log line is expected only if connect() reported an attempt under way, since a refusal at
  // once does not pass through the later check. Code 111 is ECONNREFUSED on Linux.
  if (underWay) {
    EXPECT_TRUE(logged("connect has error, code: 111!"));
  }
  for (int i = 0; i < 3; ++i) s.lookup();
  EXPECT_FALSE(s.alive());
}

TEST_F(SocketTest, DestroyingASocketClosesItsConnection) {
  // Allocated on the heap so the test decides when the destructor runs, while the server is still
  // there to see the close.
  auto* s = new RecordingSocket();
  connectToServer(*s);
  delete s;
  EXPECT_TRUE(waitPeerClosed(server.client()));
}

TEST_F(SocketTest, AddressLookupLogsAndResults) {
  struct Case {
    const char* host;
    std::vector<std::string> lines;
    uint32_t address;  // host byte order
    unsigned port;
  } cases[] = {
      {"127.0.0.1", {"inet_addr: 127.0.0.1"}, INADDR_LOOPBACK, 9000},
      {"localhost", {"inet_addr: localhost", "nslookup hostname: localhost..."}, INADDR_LOOPBACK, 9000},
      {"no-such-host.invalid",
       {"inet_addr: no-such-host.invalid", "nslookup hostname: no-such-host.invalid...",
        "nslookup hostname: no-such-host.invalid fail"},
       INADDR_NONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    log.clear();
    sockaddr_in* address = CNetworkInterface::GetInstance()->MakeSockAddr(c.host, 9000);
    // The full list is compared, so a numeric address must log one line and start no name lookup,
    // while a name logs the lookup as well.
    EXPECT_EQ(log, c.lines);
    EXPECT_EQ(address->sin_family, AF_INET);
    EXPECT_EQ(ntohl(address->sin_addr.s_addr), c.address);
    // A failed lookup gives port 0 although 9000 was asked for, together with INADDR_NONE, so both
    // fields mark the result as unusable.
    EXPECT_EQ(ntohs(address->sin_port), c.port);
  }
}

}  // namespace
