// Growable buffers over the pool: growth by class, shrink-back, Align,
// Discard, and the reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "net/AutoExpandBuffer.h"
#include "net/BufferReader.h"

using Buffer = CAutoExpandBuffer<512>;
using memorypool::header_of;

namespace {

// Each byte is seed + 7 * i, cut to 8 bits: seed 1 gives 1, 8, 15. As 7 is odd, 256 neighbouring
// bytes all differ, so data shifted by a few bytes fails the comparison.
std::vector<uint8_t> pattern(unsigned n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (unsigned i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

// Copies the bytes out, because a later append may move the data to another chunk and leave an
// older GetPtr() result behind.
std::vector<uint8_t> contents(IAutoExpandBuffer& b) {
  return std::vector<uint8_t>(b.GetPtr(), b.GetPtr() + b.GetDataSize());
}

void* failingAlloc(size_t) { return nullptr; }

}  // namespace

// Class i holds 2^(i+1) bytes, so 512 bytes come from class 8 and 4096 from class 11. GetDataEnd()
// points at the last data byte rather than one past it, which is why an empty buffer gives null.
TEST(AutoExpandBufferTest, FreshBuffer) {
  Buffer b;
  EXPECT_EQ(b.GetSize(), 512u);
  EXPECT_EQ(b.GetDataSize(), 0u);
  EXPECT_EQ(b.GetRemainSize(), 512u);
  EXPECT_EQ(b.GetDataEnd(), nullptr);
  EXPECT_EQ(b.GetPtr(), b.GetRawBuffer());
  EXPECT_EQ(b.GetCurrPtr(), b.GetPtr());
  EXPECT_FALSE(b.IsDamaged());
  CAutoExpandBuffer<4096> big;
  EXPECT_EQ(big.GetSize(), 4096u);
  EXPECT_EQ(header_of(big.GetRawBuffer())->info, 11u);
  EXPECT_EQ(header_of(b.GetRawBuffer())->info, 8u);
}

// 500 + 100 + 300 + 200 bytes: class 8 -> 9 -> 9 -> 10, capacity always the need.
TEST(AutoExpandBufferTest, GrowthFollowsTheClassesAndShrinksBackOnReset) {
  Buffer b;
  uint8_t* initial = b.GetRawBuffer();
  std::vector<uint8_t> all;
  // Seeds each piece with the current total, so the pieces start differently and a lost or swapped
  // piece shows up in the final comparison.
  auto add = [&](unsigned n) {
    std::vector<uint8_t> p = pattern(n, static_cast<uint8_t>(all.size()));
    b.Append(p.data(), n);
    all.insert(all.end(), p.begin(), p.end());
  };
  add(500);
  EXPECT_EQ(b.GetPtr(), initial);
  add(100);
  EXPECT_EQ(b.GetSize(), 600u);
  uint8_t* class9 = b.GetPtr();
  EXPECT_NE(class9, initial);
  EXPECT_EQ(header_of(class9)->info, 9u);
  add(300);
  EXPECT_EQ(b.GetSize(), 900u);
  EXPECT_EQ(b.GetPtr(), class9);  // same chunk, only the capacity moved
  add(200);
  EXPECT_EQ(b.GetSize(), 1100u);
  EXPECT_EQ(header_of(b.GetPtr())->info, 10u);
  // The header can still be read after the release because the pool keeps freed chunks on its
  // lists.
  EXPECT_EQ(header_of(class9)->tag & 1u, 0u);  // the class-9 chunk went back to its list
  EXPECT_EQ(contents(b), all);
  EXPECT_EQ(*b.GetDataEnd(), all.back());

  b.Reset(false);
  EXPECT_EQ(b.GetPtr(), initial);
  EXPECT_EQ(b.GetSize(), 512u);
  EXPECT_EQ(b.GetDataSize(), 0u);
  EXPECT_EQ(header_of(initial)->tag & 1u, 1u);  // the initial block never left
}

TEST(AutoExpandBufferTest, FillingExactlyDoesNotGrowOneMoreByteDoes) {
  Buffer b;
  std::vector<uint8_t> p = pattern(513, 1);
  b.Append(p.data(), 512);
  EXPECT_EQ(b.GetSize(), 512u);
  EXPECT_EQ(b.GetRemainSize(), 0u);
  // The capacity becomes exactly 513, although the chunk behind it now belongs to a class of 1024
  // bytes.
  b.AppendChar(static_cast<char>(p[512]));
  EXPECT_EQ(b.GetSize(), 513u);
  EXPECT_EQ(contents(b), p);
}

// Align returns true when it dropped bytes and some are left. Nothing to drop, or nothing left,
// gives false: 650 of 700 leaves 50 and is true, then dropping those 50 is false. Asking for more
// than there is, 10 of 3, just empties the buffer.
TEST(AutoExpandBufferTest, AlignDropsTheFrontAndShrinksBackWhenEmptied) {
  Buffer b;
  uint8_t* initial = b.GetRawBuffer();
  EXPECT_FALSE(b.Align(0));
  std::vector<uint8_t> p = pattern(700, 3);
  b.Append(p.data(), 700);
  EXPECT_FALSE(b.Align(0));
  EXPECT_EQ(b.GetDataSize(), 700u);
  EXPECT_TRUE(b.Align(650));
  EXPECT_EQ(contents(b), std::vector<uint8_t>(p.begin() + 650, p.end()));
  EXPECT_FALSE(b.Align(50));  // everything: back on the initial block
  EXPECT_EQ(b.GetDataSize(), 0u);
  EXPECT_EQ(b.GetSize(), 512u);
  EXPECT_EQ(b.GetPtr(), initial);
  b.AppendStr("abc");
  EXPECT_FALSE(b.Align(10));
  EXPECT_EQ(b.GetDataSize(), 0u);
}

TEST(AutoExpandBufferTest, OperationsThatChangeNothing) {
  Buffer b;
  b.AppendStr("xy");
  b.Append(nullptr, 100);
  b.AppendStr(nullptr);
  EXPECT_EQ(b.GetDataSize(), 2u);
  // False here means that no growth was needed. A failed allocation also returns false, so a
  // caller has to check the capacity to tell the two apart.
  EXPECT_FALSE(b.Expand(512));
  EXPECT_FALSE(b.Expand(100));
  EXPECT_EQ(b.GetSize(), 512u);
  // The offset is added to the data size and writes no bytes itself. A step past the capacity is
  // ignored whole, not clamped; 2 + 510 = 512 just fits.
  b.SetOffset(511);  // 2 + 511 > 512
  EXPECT_EQ(b.GetDataSize(), 2u);
  b.SetOffset(510);
  EXPECT_EQ(b.GetDataSize(), 512u);
}

TEST(AutoExpandBufferTest, CopyFromReplacesTheContent) {
  Buffer b;
  b.AppendStr("old content");
  std::vector<uint8_t> p = pattern(600, 9);
  EXPECT_TRUE(b.CopyFrom(p.data(), 600));
  EXPECT_EQ(contents(b), p);
  // The 11 old bytes still count while room is made, so the capacity is 11 + 600 even though the
  // new content replaces them.
  EXPECT_EQ(b.GetSize(), 611u);  // it grew to data size + len
  EXPECT_TRUE(b.CopyFrom(b.GetPtr() + 100, 10));  // from its own bytes
  EXPECT_EQ(contents(b), std::vector<uint8_t>(p.begin() + 100, p.begin() + 110));
  EXPECT_FALSE(b.CopyFrom(b.GetPtr() + 5, 10));   // past the end of its own data
  EXPECT_EQ(b.GetDataSize(), 10u);
  // A null source is refused with a length, but with length 0 it is a valid way to empty the
  // buffer.
  EXPECT_FALSE(b.CopyFrom(nullptr, 4));
  EXPECT_TRUE(b.CopyFrom(nullptr, 0));
  EXPECT_EQ(b.GetDataSize(), 0u);
}

TEST(AutoExpandBufferTest, AppendFromItsOwnBytesSurvivesGrowth) {
  Buffer b;
  std::vector<uint8_t> p = pattern(400, 5);
  b.Append(p.data(), 400);
  // 400 + 400 exceeds 512, so the source pointer refers to the chunk being left. The copied bytes
  // must still be the old data after the move.
  b.Append(b.GetPtr(), 400);  // the data moves to a larger chunk first
  std::vector<uint8_t> twice = p;
  twice.insert(twice.end(), p.begin(), p.end());
  EXPECT_EQ(contents(b), twice);
  // 790 + 20 = 810 lies beyond the 800 bytes held, so the whole append is dropped rather than cut
  // to 10 bytes.
  b.Append(b.GetPtr() + 790, 20);  // runs past its own data: refused
  EXPECT_EQ(contents(b), twice);
}

TEST(AutoExpandBufferTest, FailedGrowthWritesNothing) {
  Buffer b;
  b.AppendStr("keep");
  memorypool::set_system_alloc(failingAlloc);
  // The size matters: a class with a free chunk on its list would be served without calling the
  // system allocator, and the failure would not happen.
  std::vector<uint8_t> p = pattern(1 << 20, 0);  // a class no list holds yet
  b.Append(p.data(), static_cast<unsigned>(p.size()));
  EXPECT_FALSE(b.Expand(1 << 20));
  EXPECT_FALSE(b.CopyFrom(p.data(), static_cast<unsigned>(p.size())));
  // The allocator hook is shared by the whole process; null puts the default back before later
  // tests allocate.
  memorypool::set_system_alloc(nullptr);
  EXPECT_EQ(b.GetDataSize(), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b.GetPtr()), 4), "keep");
  EXPECT_EQ(b.GetSize(), 512u);
}

// After Discard the caller owns the block and must release it to the pool. The buffer forgets it
// and takes another initial block at the next append, so Reset goes back to that newer one.
TEST(AutoExpandBufferTest, DiscardHandsTheInitialBlockOver) {
  uint8_t* taken;
  {
    Buffer b;
    b.AppendStr("mine now");
    taken = b.GetRawBuffer();
    b.Discard();
    EXPECT_EQ(b.GetDataSize(), 0u);
    b.AppendStr("fresh");  // takes a new initial block
    EXPECT_NE(b.GetPtr(), taken);
    EXPECT_EQ(b.GetSize(), 512u);
    b.Reset(false);
    EXPECT_NE(b.GetPtr(), taken);
  }
  // The buffer is gone and did not return the discarded block.
  EXPECT_EQ(header_of(taken)->tag & 1u, 1u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(taken), 8), "mine now");
  CSimplePool::GetInstance()->Release(taken);
}

TEST(AutoExpandBufferTest, ResetZeroFillsTheInitialBlock) {
  Buffer b;
  std::vector<uint8_t> p = pattern(512, 1);
  b.Append(p.data(), 512);
  // The block was filled with a pattern first, so bytes that Reset(true) missed would show as
  // non-zero.
  b.Reset(true);
  for (unsigned i = 0; i < 512; ++i) ASSERT_EQ(b.GetRawBuffer()[i], 0) << i;
}

TEST(BufferReaderTest, ReadsForwardAndStepsBack) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
  CBufferReader r(bytes, sizeof bytes);
  // Read returns a pointer into the caller's bytes, not a copy, so they must outlive its use. A
  // length of 0 gives the cursor without moving it.
  EXPECT_EQ(r.Read(0), bytes);
  EXPECT_EQ(r.Read(8), nullptr);  // more than there is: nothing consumed
  EXPECT_EQ(r.GetRemain(), 7u);
  EXPECT_EQ(r.Read(5), bytes);
  EXPECT_EQ(r.Read(3), nullptr);
  EXPECT_EQ(r.GetCursor(), bytes + 5);
  EXPECT_TRUE(r.Back(5));
  EXPECT_EQ(r.GetRemain(), 7u);
  EXPECT_FALSE(r.Back(1));  // never before the start
  EXPECT_EQ(r.Read(7), bytes);
  EXPECT_EQ(r.Read(1), nullptr);
  EXPECT_EQ(r.GetTotal(), 7u);
  // A null source counts as empty whatever length is claimed, so the 10 never leads to a read
  // through null.
  CBufferReader none(nullptr, 10);
  EXPECT_EQ(none.GetRemain(), 0u);
  EXPECT_EQ(none.Read(1), nullptr);
}
