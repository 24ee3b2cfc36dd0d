#include "net/MemoryPool.h"

#include <cstdlib>
#include <cstring>

#include "net/BitUtils.h"
#include "net/TimeUtils.h"

namespace memorypool {
namespace {

constexpr uint32_t kInUse = 1u;
constexpr uint32_t kLargestClassed = 1u << 30;  // bigger requests fit no class
system_alloc_fn g_systemAlloc = nullptr;
uint32_t g_lastId = 0xffffffffu;

void* systemAlloc(size_t size) { return g_systemAlloc ? g_systemAlloc(size) : std::malloc(size); }

void* userPointer(__CHUNK_HEADER* header) { return reinterpret_cast<char*>(header) + sizeof(__CHUNK_HEADER); }

uint32_t poolId(uint32_t tag) { return tag >> 1; }

// Two pools made within the same millisecond would share an id and accept
// each other's chunks; the second one takes the next id instead.
uint32_t newPoolId() {
  uint32_t id = static_cast<uint32_t>(CTimeUtils::GetTimestamp()) % 0x7fffffffu;
  if (id == g_lastId) id = (id + 1) % 0x7fffffffu;
  g_lastId = id;
  return id;
}

void pushFront(__pool* pool, int list, __CHUNK_HEADER* chunk) {
  __CHUNK_HEADER* head = pool->heads[list];
  chunk->next = reinterpret_cast<uintptr_t>(head);
  chunk->back = 0;
  if (head) head->back = reinterpret_cast<uintptr_t>(&chunk->next);
  pool->heads[list] = chunk;
}

// Unlinks chunk, whose predecessor's `next` field is at link (null for the head).
void unlink(__pool* pool, int list, __CHUNK_HEADER* chunk, uintptr_t* link) {
  __CHUNK_HEADER* next = reinterpret_cast<__CHUNK_HEADER*>(chunk->next);
  if (link) *link = chunk->next;
  else pool->heads[list] = next;
  if (next) next->back = reinterpret_cast<uintptr_t>(link);
  chunk->next = 0;
  chunk->back = 0;
}

__CHUNK_HEADER* newChunk(__pool* pool, size_t bytes, uint32_t info) {
  void* raw = systemAlloc(sizeof(__CHUNK_HEADER) + bytes);
  if (!raw) return nullptr;
  __CHUNK_HEADER* chunk = static_cast<__CHUNK_HEADER*>(raw);
  std::memset(chunk, 0, sizeof(*chunk));
  chunk->tag = (pool->id << 1) | kInUse;
  chunk->info = info;
  return chunk;
}

}  // namespace

void set_system_alloc(system_alloc_fn fn) { g_systemAlloc = fn; }

// Both sizes must be powers of two; their bit indices bound the classes.
// Null when they are not, or when the control block cannot be allocated.
__pool* create(uint32_t min_size, uint32_t max_size) {
  CBitUtils* bits = CBitUtils::GetInstance();
  int minIndex = bits->PowerOfTwoIndex(min_size);
  int maxIndex = bits->PowerOfTwoIndex(max_size);
  if (minIndex < 0 || maxIndex < 0) return nullptr;
  __pool* pool = static_cast<__pool*>(std::calloc(1, sizeof(__pool)));
  if (!pool) return nullptr;
  pool->min_index = minIndex;
  pool->max_index = maxIndex;
  pool->min_size = min_size;
  pool->max_size = max_size;
  pool->id = newPoolId();
  return pool;
}

// Frees the control block and the chunks waiting in its free lists (so that
// leak checkers stay quiet at exit). Chunks still handed out stay allocated:
// their holders may outlive the pool while the process exits, and their later
// release must not be made. Uses the C allocator's free even for chunks made
// through a test allocator, which must therefore be malloc-compatible.
void destroy(__pool* pool) {
  if (!pool) return;
  for (int list = 0; list < kClassCount; ++list) {
    __CHUNK_HEADER* chunk = pool->heads[list];
    while (chunk) {
      __CHUNK_HEADER* next = reinterpret_cast<__CHUNK_HEADER*>(chunk->next);
      std::free(chunk);
      chunk = next;
    }
  }
  std::free(pool);
}

// The first class from the minimum up whose 2^(i+1) bytes hold size. Requests
// above 2^30 bytes fit no class (2^31 and 2^32 do not fit a signed 32-bit
// size), and neither do requests above the maximum class.
int choose_class(const __pool* pool, uint32_t size) {
  if (!pool || size > kLargestClassed) return -1;
  // The smallest i with 2^(i+1) >= size, that is ceil(log2(size)) - 1.
  int i = size <= 2 ? 0 : 31 - __builtin_clz(size - 1);
  if (i < pool->min_index) i = pool->min_index;
  return i <= pool->max_index && i < 30 ? i : -1;
}

// A class chunk when size fits a class and one can be had; otherwise a chunk
// from the system list. Null only when the C allocator fails.
void* alloc(__pool* pool, uint32_t size) {
  if (!pool) return nullptr;
  int index = choose_class(pool, size);
  if (index >= 0) {
    if (void* ptr = pop_available_chunk(pool, index, size)) return ptr;
  }
  return alloc_from_system(pool, size);
}

// Head of the class's free list, or a new chunk of 2^(index+1) bytes when the
// list is empty. Null for an index outside the pool's classes or when the C
// allocator fails.
void* pop_available_chunk(__pool* pool, int index, uint32_t size) {
  if (!pool || index < pool->min_index || index > pool->max_index || index >= 30) return nullptr;
  __CHUNK_HEADER* chunk = pool->heads[index];
  if (chunk) {
    unlink(pool, index, chunk, nullptr);
    chunk->tag |= kInUse;
    return userPointer(chunk);
  }
  chunk = newChunk(pool, size_t(1) << (index + 1), static_cast<uint32_t>(index));
  return chunk ? userPointer(chunk) : nullptr;
}

// First fit on the system list, else a new chunk of size bytes. A system chunk
// records at least kMinSystemChunk bytes, so that its size word can never be
// mistaken for a class index (0 to 31) when it is released.
void* alloc_from_system(__pool* pool, uint32_t size) {
  if (!pool) return nullptr;
  if (size < kMinSystemChunk) size = kMinSystemChunk;
  uintptr_t* link = nullptr;
  for (__CHUNK_HEADER* chunk = pool->heads[kSystemList]; chunk;
       chunk = reinterpret_cast<__CHUNK_HEADER*>(chunk->next)) {
    if (chunk->info >= size) {
      unlink(pool, kSystemList, chunk, link);
      chunk->tag |= kInUse;
      return userPointer(chunk);
    }
    link = &chunk->next;
  }
  __CHUNK_HEADER* chunk = newChunk(pool, size, size);
  return chunk ? userPointer(chunk) : nullptr;
}

// Pushes the chunk at the front of its free list. Null pointers, chunks of
// another pool and chunks that are already free are ignored.
void release(__pool* pool, void* ptr) {
  if (!pool || !ptr) return;
  __CHUNK_HEADER* chunk = header_of(ptr);
  if (poolId(chunk->tag) != pool->id) return;
  if (!(chunk->tag & kInUse)) return;  // defensive: a second release would link the chunk twice
  chunk->tag &= ~kInUse;
  int32_t info = static_cast<int32_t>(chunk->info);
  bool classed = chunk->info <= 31u && info >= pool->min_index && info <= pool->max_index;
  pushFront(pool, classed ? info : kSystemList, chunk);
}

// Keeps ptr when size maps to the class ptr already has; otherwise moves its
// first used bytes into a chunk for size and releases ptr. Null (ptr kept) when
// no chunk can be had. A null ptr is a plain alloc.
void* expand(__pool* pool, void* ptr, uint32_t used, uint32_t size) {
  if (!pool) return nullptr;
  if (!ptr) return alloc(pool, size);
  int index = choose_class(pool, size);
  __CHUNK_HEADER* chunk = header_of(ptr);
  if (index >= 0 && static_cast<uint32_t>(index) == chunk->info) return ptr;
  void* fresh = index >= 0 ? pop_available_chunk(pool, index, size) : nullptr;
  if (!fresh) fresh = alloc_from_system(pool, size);
  if (!fresh) return nullptr;
  uint32_t keep = used;
  uint32_t have = chunk_capacity(ptr);
  if (keep > have) keep = have;
  if (keep > size) keep = size;
  std::memcpy(fresh, ptr, keep);
  release(pool, ptr);
  return fresh;
}

__CHUNK_HEADER* header_of(const void* ptr) {
  return reinterpret_cast<__CHUNK_HEADER*>(const_cast<char*>(static_cast<const char*>(ptr)) -
                                           sizeof(__CHUNK_HEADER));
}

uint32_t chunk_capacity(const void* ptr) {
  const __CHUNK_HEADER* chunk = header_of(ptr);
  return chunk->info < 30u ? (1u << (chunk->info + 1)) : chunk->info;
}

}  // namespace memorypool

CSimplePool::CSimplePool() : m_pool(memorypool::create(16, 0x80000000u)) {}

CSimplePool::~CSimplePool() { memorypool::destroy(m_pool); }
