// The figures the formats fix, checked on whichever processor runs the tests: the
// memory pool's chunk header is four 32-bit words on a 32-bit processor (the
// device's) and padded to 32 bytes on a 64-bit one, and nothing that is written
// out (value-format records, the frame header) depends on the word size.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/AutoExpandBuffer.h"
#include "net/DataFormat.h"
#include "net/MemoryPool.h"
#include "net/Packet.h"

namespace {

TEST(WordSizeTest, ChunkHeaderIsFourWordsOn32BitAndPaddedOn64Bit) {
  EXPECT_EQ(sizeof(memorypool::__CHUNK_HEADER), sizeof(void*) == 4 ? 16u : 32u);
  void* p = CSimplePool::GetInstance()->Alloc(100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<char*>(p) - reinterpret_cast<char*>(memorypool::header_of(p)),
            static_cast<long>(sizeof(memorypool::__CHUNK_HEADER)));
  // As aligned as the C allocator's own blocks: 8 bytes on armhf, 16 on x86-64.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(memorypool::chunk_capacity(p), 128u);  // class 6 whatever the header's size
  CSimplePool::GetInstance()->Release(p);
}

TEST(WordSizeTest, WrittenRecordsHaveTheSameSizesOnEveryProcessor) {
  static_assert(kDataHeaderSize == 5 && kEntryHeaderSize == 10, "record headers");
  static_assert(sizeof(__PACKET) == 16, "frame header");
  Dict d;
  const int32_t v = 7;
  ASSERT_TRUE(d.__Set(kKeyText, "a", kTagInt32, &v, 4));
  CAutoExpandBuffer<512> out;
  d.Dump(&out);
  // container header 5 + entry header 10 + key "a\0" 2 + value 4
  ASSERT_EQ(out.GetDataSize(), 21u);
  const std::string bytes(reinterpret_cast<const char*>(out.GetPtr()), out.GetDataSize());
  EXPECT_EQ(bytes, std::string("\x07\x01\x00\x00\x00" "\x03\x02\x00\x00\x00\x01\x04\x00\x00\x00" "a\0" "\x07\x00\x00\x00", 21));
}

}  // namespace
