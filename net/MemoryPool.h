// The size-class memory pool every buffer block comes from.
//
// Class i holds 2^(i+1) bytes (class 4: 32 bytes, class 8: 512, class 11: 4096).
// Each class has a last-in-first-out free list, and requests that fit no class
// go to the system list (first fit). Chunks are never given back to the C
// allocator: a released chunk waits in its list, so once the lists are warm
// the per-packet cycle makes no call to it.
//
// Every chunk is preceded by its header; the user pointer is the header address
// plus sizeof(__CHUNK_HEADER). With 32-bit pointers the header is the 16 bytes
// of four 32-bit words; with 64-bit pointers the two link fields are pointer
// wide and the header is padded to 32 bytes so that user pointers stay
// 16-byte aligned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/Singleton.h"

namespace memorypool {

struct __CHUNK_HEADER {
  uint32_t tag;     // bit 0: in use (informational); bits 1-31: id of the pool that made it
  uint32_t info;    // class chunk: class index; system chunk: its byte size
  uintptr_t next;   // next chunk in the free list (header address), 0 at the end
  uintptr_t back;   // address of the `next` field pointing at this chunk, 0 at the head
#if UINTPTR_MAX > 0xffffffffu
  uint64_t pad;
#endif
};
static_assert(sizeof(void*) != 4 || sizeof(__CHUNK_HEADER) == 16, "32-bit header is four words");
static_assert(sizeof(__CHUNK_HEADER) % 16 == 0, "user pointers stay 16-byte aligned");

constexpr int kClassCount = 33;        // free-list heads, indexed by class index
constexpr int kSystemList = 0;         // head 0: chunks of no class
constexpr uint32_t kMinSystemChunk = 32;  // system chunks record at least this size (see alloc_from_system)

struct __pool {
  int32_t min_index;
  int32_t max_index;
  uint32_t min_size;
  uint32_t max_size;
  uint32_t id;
  __CHUNK_HEADER* heads[kClassCount];
};

__pool* create(uint32_t min_size, uint32_t max_size);     // null unless both are powers of two
void destroy(__pool* pool);                                // frees the control block and the free chunks
int choose_class(const __pool* pool, uint32_t size);       // class index for size, -1 for none
void* alloc(__pool* pool, uint32_t size);                  // a chunk of at least size bytes, or null
void* pop_available_chunk(__pool* pool, int index, uint32_t size);  // from class `index`, or null
void* alloc_from_system(__pool* pool, uint32_t size);      // from the system list, or null
void release(__pool* pool, void* ptr);                     // back to its free list
void* expand(__pool* pool, void* ptr, uint32_t used, uint32_t size);  // a chunk for size holding ptr's first used bytes

__CHUNK_HEADER* header_of(const void* ptr);                // the header in front of a user pointer
uint32_t chunk_capacity(const void* ptr);                  // bytes a chunk can hold

// The C allocator the pool takes new chunks from (malloc by default); tests
// swap in a failing one. Null restores malloc.
using system_alloc_fn = void* (*)(size_t size);
void set_system_alloc(system_alloc_fn fn);

}  // namespace memorypool

// The system's one pool: create(16, 0x80000000), classes 4 to 31.
class CSimplePool : public Singleton<CSimplePool> {
 public:
  CSimplePool();
  ~CSimplePool();

  memorypool::__pool* GetPool() const { return m_pool; }
  void* Alloc(uint32_t size) { return memorypool::alloc(m_pool, size); }
  void Release(void* ptr) { memorypool::release(m_pool, ptr); }
  void* Expand(void* ptr, uint32_t used, uint32_t size) { return memorypool::expand(m_pool, ptr, used, size); }

 private:
  memorypool::__pool* m_pool;
};
