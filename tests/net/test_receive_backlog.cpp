// The receive buffer under a backlog: many frames held at once are delivered one
// per poll, in order and intact, across the points where delivered bytes are
// dropped from its front, with a partial frame behind them and after a close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/AutoExpandBuffer.h"
#include "net/Packet.h"
#include "net/Socket.h"

namespace {

// A socket whose receive buffer the test fills directly, as reads would.
class BacklogSocket : public CTCPSocket {
 public:
  void on_recv(void* data, unsigned length) override { packets.emplace_back(static_cast<const char*>(data), length); }
  void arrive(const std::string& bytes) { m_recv.Append(bytes.data(), static_cast<unsigned>(bytes.size())); }
  bool deliver() { return deliverOne(); }
  void dropPartial() { keepCompleteFrames(); }
  std::vector<std::string> packets;
};

std::string frameOf(const std::string& payload) {
  CAutoExpandBuffer<512> in, out;
  in.Append(payload.data(), static_cast<unsigned>(payload.size()));
  __PACKET header;
  EXPECT_TRUE(header.Pack(&in, &out));
  return std::string(reinterpret_cast<const char*>(out.GetPtr()), out.GetDataSize());
}

std::string payloadOf(int i) { return std::string(static_cast<size_t>(i % 37), static_cast<char>('a' + i % 26)); }

TEST(ReceiveBacklogTest, FramesOfABacklogArriveInOrderWhileMoreArrive) {
  BacklogSocket s;
  std::string all;
  for (int i = 0; i < 300; ++i) all += frameOf(payloadOf(i));
  const std::string tail = frameOf("last one");
  s.arrive(all + tail.substr(0, 5));  // a partial frame behind the backlog
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(s.deliver());
  s.arrive(tail.substr(5));           // completed while half the backlog waits
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(s.deliver());
  ASSERT_EQ(s.packets.size(), 301u);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(s.packets[static_cast<size_t>(i)], payloadOf(i)) << i;
  EXPECT_EQ(s.packets.back(), "last one");
  EXPECT_EQ(s.pendingRecvBytes(), 0u);
}

TEST(ReceiveBacklogTest, HeldBytesCountOnlyWhatIsNotDelivered) {
  BacklogSocket s;
  const std::string a = frameOf("first"), b = frameOf("second"), c = frameOf("third");
  s.arrive(a + b + c.substr(0, 20));
  ASSERT_TRUE(s.deliver());
  EXPECT_EQ(s.pendingRecvBytes(), b.size() + 20);
  s.dropPartial();  // as a close does: the partial third frame goes, the second stays
  EXPECT_EQ(s.pendingRecvBytes(), b.size());
  ASSERT_TRUE(s.deliver());
  EXPECT_EQ(s.packets, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(s.pendingRecvBytes(), 0u);
  s.arrive(c);
  ASSERT_TRUE(s.deliver());
  EXPECT_EQ(s.packets.back(), "third");
}

}  // namespace
