// The frame that carries one value over the server link (little-endian):
//
//   offset  width  contents
//   0       2      first field (written as 0)
//   2       2      second field (written as 4)
//   4       4      payload length
//   8       4      frame length = payload length + 16
//   12      4      packed word: bits 28-31 low nibble of byte 0, bits 24-27 low
//                  nibble of byte 2, bits 0-23 frame length modulo 2^24
//   16      ...    payload
//
// A receiver relies on the frame length alone; the other fields are written for
// the peer and never checked. docs/network.md has an example frame.
#pragma once

#include <cstdint>
#include <cstring>

#include "net/AutoExpandBuffer.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the frame header is written as it stands in memory");

#pragma pack(push, 1)
struct __PACKET {
  uint16_t first = 0;
  uint16_t second = 4;
  uint32_t payload_length = 0;
  uint32_t frame_length = 0;
  uint32_t packed = 0;

  static constexpr unsigned kHeaderSize = 16;
  static constexpr unsigned kFrameLengthOffset = 8;
  static constexpr unsigned kMaxPayload = 0xffffffffu - kHeaderSize;

  // Fills the length fields from the payload's data size and the packed word
  // from the first and second fields, then appends header and payload to out.
  // A null payload counts as empty. False, out untouched, when out is null, the
  // frame length would not fit in 32 bits or out cannot grow: a half-written
  // frame would break the stream for every frame after it.
  bool Pack(IAutoExpandBuffer* payload, IAutoExpandBuffer* out) {
    if (!out) return false;
    unsigned size = payload ? payload->GetDataSize() : 0;
    unsigned before = out->GetDataSize();
    if (size > kMaxPayload || uint64_t(before) + size + kHeaderSize > 0xffffffffu) return false;
    payload_length = size;
    frame_length = size + kHeaderSize;
    packed = PackedWord();
    out->Append(this, kHeaderSize);
    if (size) out->Append(payload->GetPtr(), size);
    if (out->GetDataSize() == before + frame_length) return true;
    out->CopyFrom(out->GetPtr(), before);  // growth failed part-way: take back what was appended
    return false;
  }

  uint32_t PackedWord() const {
    uint32_t byte0 = first & 0xffu;  // the low byte of a little-endian field is its byte 0
    uint32_t byte2 = second & 0xffu;
    return ((byte0 & 0xfu) << 28) | ((byte2 & 0xfu) << 24) | (frame_length & 0xffffffu);
  }

  // The frame length field of a header that starts at `header` (16 bytes readable).
  static uint32_t ReadFrameLength(const uint8_t* header) {
    uint32_t length;
    std::memcpy(&length, header + kFrameLengthOffset, sizeof(length));
    return length;
  }
};
#pragma pack(pop)

static_assert(sizeof(__PACKET) == __PACKET::kHeaderSize, "the frame header is 16 bytes");
