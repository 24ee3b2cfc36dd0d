// The frame header: byte-exact frames, the packed word, and frames that
// cannot be built.
#include <gtest/gtest.h>

#include <string>

#include "net/Packet.h"

namespace {

// Checks the 16-byte header that goes before each payload, byte by byte and field by field. Pack
// appends header and payload to an output buffer and leaves the lengths in the header object,
// while PackedWord folds three fields into the header's last four bytes. The tests compare whole
// buffers as strings, so this helper copies by size and keeps embedded zeros.
std::string bytes(IAutoExpandBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.GetPtr()), buffer.GetDataSize());
}

TEST(Packet, FrameIsByteExact) {
  const std::string payload("\x07\x01\x00\x00\x00\x03\x02\x00\x00\x00\x01\x04\x00\x00\x00\x61\x00\x01\x00\x00\x00",
                            21);
  CAutoExpandBuffer<512> in, out;
  in.Append(payload.data(), static_cast<unsigned>(payload.size()));
  out.AppendStr("queued");  // frames go after what the queue already holds
  __PACKET header;
  ASSERT_TRUE(header.Pack(&in, &out));
  // In little-endian order: the values 0 and 4 in two bytes each, the payload length 21 (0x15),
  // the frame length 37 (0x25), then the packed word 0x04000025.
  const std::string expected = std::string("queued") +
                               std::string("\x00\x00\x04\x00\x15\x00\x00\x00\x25\x00\x00\x00\x25\x00\x00\x04", 16) +
                               payload;
  EXPECT_EQ(bytes(out), expected);
  EXPECT_EQ(header.payload_length, 21u);
  EXPECT_EQ(header.frame_length, 37u);
}

TEST(Packet, EmptyOrMissingPayloadIsAHeaderAlone) {
  CAutoExpandBuffer<512> empty, out;
  __PACKET header;
  ASSERT_TRUE(header.Pack(&empty, &out));
  ASSERT_TRUE(header.Pack(nullptr, &out));
  const std::string one("\x00\x00\x04\x00\x00\x00\x00\x00\x10\x00\x00\x00\x10\x00\x00\x04", 16);
  // Both calls append, so the buffer holds two headers of 16 bytes each, and a null payload gives
  // the same bytes as an empty one.
  EXPECT_EQ(bytes(out), one + one);
  EXPECT_FALSE(header.Pack(&empty, nullptr));
}

TEST(Packet, PackedWordTakesLowNibblesOfBytesZeroAndTwo) {
  struct Case {
    uint16_t first, second;
    uint32_t frameLength, packed;
  } cases[] = {
      {0, 4, 37, 0x04000025u},
      {0, 4, 0x01000010u, 0x04000010u},  // 16 MiB and more: the length wraps in 24 bits
      {0xff1f, 0x002a, 16, 0xfa000010u}, // only the low nibble of each low byte counts
      {0x0100, 0x0200, 0x00ffffffu, 0x00ffffffu},
  };
  for (const Case& c : cases) {
    __PACKET header;
    header.first = c.first;
    header.second = c.second;
    header.frame_length = c.frameLength;
    // The top nibble comes from first, the next from second, and the low 24 bits from the frame
    // length. For 0xff1f, 0x002a and 16 that is f, a and 000010, giving 0xfa000010.
    EXPECT_EQ(header.PackedWord(), c.packed) << std::hex << c.first << " " << c.second << " " << c.frameLength;
  }
}

TEST(Packet, LargePayloadGrowsTheQueueAndKeepsBytes) {
  CAutoExpandBuffer<512> in, out;
  std::string payload(100000, '\0');
  // The byte pattern varies along the payload, so bytes lost or moved while the buffer grows would
  // show in the comparison.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
  in.Append(payload.data(), static_cast<unsigned>(payload.size()));
  __PACKET header;
  ASSERT_TRUE(header.Pack(&in, &out));
  ASSERT_EQ(out.GetDataSize(), 100016u);
  EXPECT_EQ(__PACKET::ReadFrameLength(out.GetPtr()), 100016u);
  EXPECT_EQ(bytes(out).substr(16), payload);
}

}  // namespace
