// The size-class pool: class choice, header words, free lists, system chunks,
// foreign chunks and allocator failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/Clock.h"
#include "net/BitUtils.h"
#include "net/MemoryPool.h"

using namespace memorypool;

namespace {

// Gives each test its own pool with classes 4 to 31, so free lists start empty and can be checked
// exactly.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { pool = create(16, 0x80000000u); ASSERT_NE(pool, nullptr); }
  void TearDown() override {
    // Restores the allocator even when a test stopped early with the failing one set; the hook is
    // global and would affect the next test.
    set_system_alloc(nullptr);
    destroy(pool);
  }
  __pool* pool = nullptr;
};

void* failingAlloc(size_t) { return nullptr; }

}  // namespace

// The index is the position of the single set bit. Zero has none and 24 has two, so both give -1.
TEST(BitUtilsTest, IndexOfPowersOfTwoAndMinusOneForOthers) {
  const struct { uint32_t value; int index; } cases[] = {
      {1, 0}, {2, 1}, {16, 4}, {512, 9}, {4096, 12}, {0x80000000u, 31},
      {0, -1}, {3, -1}, {24, -1}, {0xffffffffu, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CBitUtils::GetInstance()->PowerOfTwoIndex(c.value), c.index) << c.value;
}

TEST(PoolCreateTest, SizesMustBePowersOfTwo) {
  EXPECT_EQ(create(24, 64), nullptr);
  EXPECT_EQ(create(16, 100), nullptr);
  EXPECT_EQ(create(0, 64), nullptr);
  __pool* p = create(16, 64);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->min_index, 4);
  EXPECT_EQ(p->max_index, 6);
  EXPECT_EQ(p->min_size, 16u);
  EXPECT_EQ(p->max_size, 64u);
  // A chunk's tag holds the id shifted left by one with the in-use bit below it, so the id has to
  // fit in 31 bits.
  EXPECT_LT(p->id, 0x7fffffffu);
  destroy(p);
}

// Class i serves up to 2^(i+1) bytes: 32 fits class 4 and 33 needs class 5. The last size with a
// class is 1 << 30, in class 29; one byte more gives -1 and is left to the system list.
TEST_F(PoolTest, ClassChoice) {
  const struct { uint32_t size; int index; } cases[] = {
      {0, 4}, {1, 4}, {32, 4}, {33, 5}, {64, 5}, {512, 8}, {513, 9}, {600, 9},
      {1100, 10}, {4096, 11}, {1u << 30, 29}, {(1u << 30) + 1, -1}, {0x80000000u, -1}, {0xffffffffu, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_class(pool, c.size), c.index) << c.size;
}

TEST_F(PoolTest, ClassChunkHeaderWords) {
  void* p = alloc(pool, 33);
  ASSERT_NE(p, nullptr);
  __CHUNK_HEADER* h = header_of(p);
  EXPECT_EQ(reinterpret_cast<char*>(p) - reinterpret_cast<char*>(h), static_cast<long>(sizeof(__CHUNK_HEADER)));
  EXPECT_EQ(h->tag, (pool->id << 1) | 1u);  // in use, made by this pool
  EXPECT_EQ(h->info, 5u);                  // class 5: 64 bytes
  EXPECT_EQ(chunk_capacity(p), 64u);
  // Writing all 64 bytes must not touch a header, or the checks after the release would fail.
  std::memset(p, 0xab, 64);                // the whole class size is usable
  release(pool, p);
  EXPECT_EQ(h->tag, pool->id << 1);
  EXPECT_EQ(pool->heads[5], h);
}

TEST_F(PoolTest, FreeListIsLastInFirstOutWithLinks) {
  void* a = alloc(pool, 100);
  void* b = alloc(pool, 100);
  release(pool, a);
  release(pool, b);
  __CHUNK_HEADER* ha = header_of(a);
  __CHUNK_HEADER* hb = header_of(b);
  EXPECT_EQ(pool->heads[6], hb);
  EXPECT_EQ(hb->next, reinterpret_cast<uintptr_t>(ha));
  EXPECT_EQ(hb->back, 0u);
  EXPECT_EQ(ha->next, 0u);
  // The back link holds the address of the previous chunk's next field, not of the chunk, and is 0
  // at the head. Taking the head off must therefore clear it in the new head, as checked below.
  EXPECT_EQ(ha->back, reinterpret_cast<uintptr_t>(&hb->next));

  EXPECT_EQ(alloc(pool, 128), b);  // same class, newest first
  EXPECT_EQ(pool->heads[6], ha);
  EXPECT_EQ(ha->back, 0u);
  EXPECT_EQ(alloc(pool, 65), a);
  EXPECT_EQ(pool->heads[6], nullptr);
  release(pool, a);
  release(pool, b);
}

// The cleared in-use bit makes the second release a no-op. Otherwise the chunk would link to
// itself and two later requests would share the same memory.
TEST_F(PoolTest, SecondReleaseOfAChunkIsIgnored) {
  void* a = alloc(pool, 40);
  release(pool, a);
  release(pool, a);
  EXPECT_EQ(header_of(a)->next, 0u);  // not linked to itself
  EXPECT_EQ(alloc(pool, 40), a);
  void* b = alloc(pool, 40);
  EXPECT_NE(b, a);
  release(pool, a);
  release(pool, b);
}

TEST(PoolSystemTest, LargeRequestsUseTheSystemListFirstFit) {
  // The top class, 6, serves up to 128 bytes, so these requests go to the system. For such chunks
  // info holds the size in bytes instead of a class index.
  __pool* small = create(16, 64);  // classes 4 to 6 only
  void* big = alloc(small, 1000);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(header_of(big)->info, 1000u);
  void* bigger = alloc(small, 3000);
  release(small, big);
  release(small, bigger);              // system list: bigger, big
  EXPECT_EQ(small->heads[kSystemList], header_of(bigger));
  // The 3000-byte chunk heads the list and is taken for 900 bytes although the 1000-byte one would
  // be closer.
  EXPECT_EQ(alloc(small, 900), bigger);  // first fit, not best fit
  EXPECT_EQ(alloc(small, 900), big);
  void* fresh = alloc(small, 1001);
  EXPECT_NE(fresh, big);
  EXPECT_EQ(header_of(fresh)->info, 1001u);
  release(small, big);
  release(small, bigger);
  release(small, fresh);
  destroy(small);
}

TEST_F(PoolTest, TinySystemChunksAreNeverTakenForClassChunks) {
  void* p = alloc_from_system(pool, 5);
  ASSERT_NE(p, nullptr);
  // A request for 5 bytes is raised to the minimum, because an info value of 5 would read as class
  // 5 and the release would put the chunk on the wrong list.
  EXPECT_EQ(header_of(p)->info, kMinSystemChunk);
  release(pool, p);
  EXPECT_EQ(pool->heads[kSystemList], header_of(p));
  for (int i = 4; i <= 31; ++i) EXPECT_EQ(pool->heads[i], nullptr) << i;
}

TEST_F(PoolTest, ChunksOfAnotherPoolAreIgnored) {
  stage2d::Clock::setManual(true);
  // Moves the clock before the second pool is created, so that the two pools get different ids;
  // release tells them apart by the id in the tag.
  stage2d::Clock::advance(0.005);
  __pool* other = create(16, 0x80000000u);
  ASSERT_NE(other->id, pool->id);
  void* mine = alloc(pool, 64);
  void* theirs = alloc(other, 64);
  release(other, mine);
  release(pool, theirs);
  release(nullptr, mine);
  release(pool, nullptr);
  EXPECT_EQ(pool->heads[5], nullptr);
  EXPECT_EQ(other->heads[5], nullptr);
  EXPECT_EQ(header_of(mine)->tag & 1u, 1u);
  release(pool, mine);
  release(other, theirs);
  EXPECT_EQ(pool->heads[5], header_of(mine));
  EXPECT_EQ(other->heads[5], header_of(theirs));
  destroy(other);
  stage2d::Clock::setManual(false);
}

TEST_F(PoolTest, ExpandKeepsTheChunkWithinItsClassAndMovesOtherwise) {
  char* p = static_cast<char*>(alloc(pool, 600));
  std::memcpy(p, "payload", 8);
  // The 8 is the number of bytes to carry over in a move: "payload" and its terminating zero.
  EXPECT_EQ(expand(pool, p, 8, 900), p);   // still class 9
  char* q = static_cast<char*>(expand(pool, p, 8, 1100));
  ASSERT_NE(q, p);
  EXPECT_STREQ(q, "payload");
  EXPECT_EQ(header_of(q)->info, 10u);
  EXPECT_EQ(pool->heads[9], header_of(p));  // the old chunk went back
  char* r = static_cast<char*>(expand(pool, q, 8, (1u << 30) + 1));  // no class: system chunk
  if (r) {  // 1 GiB may not be available on every machine
    EXPECT_STREQ(r, "payload");
    EXPECT_EQ(header_of(r)->info, (1u << 30) + 1);
    release(pool, r);
  } else {
    // A failed expand leaves the old chunk with the caller, who still has to release it; a
    // successful one has already given it back.
    release(pool, q);
  }
}

TEST_F(PoolTest, AllocatorFailureYieldsNull) {
  set_system_alloc(failingAlloc);
  EXPECT_EQ(alloc(pool, 64), nullptr);
  EXPECT_EQ(pop_available_chunk(pool, 5, 64), nullptr);
  EXPECT_EQ(alloc_from_system(pool, 5000), nullptr);
  set_system_alloc(nullptr);
  // Puts one class-5 chunk on its free list while the allocator works, so that the next request
  // can succeed without it.
  void* p = alloc(pool, 64);
  release(pool, p);
  set_system_alloc(failingAlloc);
  EXPECT_EQ(alloc(pool, 64), p);  // warm lists still serve
  // 200 bytes need class 7, whose list is empty, so the move fails before the old chunk is given
  // up.
  EXPECT_EQ(expand(pool, p, 64, 200), nullptr);  // the chunk stays with its holder
  EXPECT_EQ(header_of(p)->tag & 1u, 1u);
  release(pool, p);
}

// The shared pool has the same class range as the fixture's pool, so the class rules tested above
// hold for it too.
TEST(SimplePoolTest, TheOnePoolCoversClassesFourToThirtyOne) {
  CSimplePool* simple = CSimplePool::GetInstance();
  ASSERT_EQ(simple, CSimplePool::GetInstance());
  EXPECT_EQ(simple->GetPool()->min_index, 4);
  EXPECT_EQ(simple->GetPool()->max_index, 31);
}
