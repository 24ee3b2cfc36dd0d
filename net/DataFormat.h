// The binary value format: nested dictionaries and lists, little-endian.
//
//   container header   tag (7 dictionary, 8 list) u8 | count u32
//   dictionary entry   key type u8 | key length u32 | value tag u8 | value length u32 | key | value
//   list element       value tag u8 | value length u32 | value
//
// Dict and List parse a byte range lazily and without copying: entries point
// into the bytes they were loaded from, which must outlive the container.
// Values set one by one are copied into the container's own value cache.
// Nested containers stay bytes until __GetData parses them. docs/value-format.md
// describes the format in full.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "net/AutoExpandBuffer.h"
#include "net/BufferReader.h"
#include "net/Singleton.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the headers are written as they stand in memory");

// ---------------------------------------------------------------- tags and key types
enum : uint8_t {
  kTagNone = 0,      // value bytes ignored
  kTagInt32 = 1,     // 4 bytes, signed
  kTagInt64 = 2,     // 8 bytes, signed
  kTagString = 3,    // byte string
  kTagFloat = 4,     // 4 bytes, single precision
  kTagBool = 5,      // 1 byte, non-zero is true
  kTagDouble = 6,    // 8 bytes, double precision
  kTagDict = 7,      // a complete dictionary encoding
  kTagList = 8,      // a complete list encoding
  kTagString11 = 11, // byte string
  kTagBytes = 12,    // byte string (what the encoder writes)
  kTagInt32b = 13,   // 4 bytes, signed
  kTagInt16 = 14,    // 2 bytes, signed
  kTagUInt8 = 15,    // 1 byte, unsigned
};                   // 9, 10 and 16 and above have no meaning: readers skip them

enum : uint8_t {
  kKeyInt32 = 1,     // 4 bytes
  kKeyText = 3,      // text and one NUL
  kKeyInt16 = 14,    // 4 bytes, sign-extended from 16 bits
  kKeyUInt8 = 15,    // 4 bytes, zero-extended from 8 bits
};

constexpr unsigned kMaxKeyText = 254;  // longest text key, without its NUL
// Containers nested deeper than this (the outermost counts as 1) are refused:
// __GetData gives null, and the decoder skips them, so that no payload can
// exhaust the native stack.
constexpr unsigned kMaxNestingDepth = 64;

// ---------------------------------------------------------------- on-the-wire records
#pragma pack(push, 1)
struct __DATA_HEADER {         // container header, and the first 5 bytes of an entry
  uint8_t tag;
  uint32_t count;
};

struct __KEYVALUE_DATA_NODE {  // one dictionary entry; the first 10 bytes are its header
  uint8_t key_type;
  uint32_t key_length;
  uint8_t value_tag;
  uint32_t value_length;
  const uint8_t* external;     // value bytes in the loaded range, when cache_offset < 0
  int32_t cache_offset;        // value bytes in the value cache; -1 for none
};

struct __DATA_NODE {           // one list element; the first 5 bytes are its header
  uint8_t value_tag;
  uint32_t value_length;
  const uint8_t* external;
  int32_t cache_offset;
};
#pragma pack(pop)

constexpr unsigned kDataHeaderSize = 5;
constexpr unsigned kEntryHeaderSize = 10;

struct __HASH_KEY {
  uint8_t type = 0;
  int32_t value = 0;           // key types 1, 14, 15
  char text[kMaxKeyText + 1];  // key type 3: NUL-terminated (set by whoever fills the key)
  uint32_t Hash() const;
  bool operator==(const __HASH_KEY& other) const;
};

// ---------------------------------------------------------------- containers
class IData {
 public:
  virtual ~IData() {}
  virtual int GetDataType() = 0;                        // 7 Dict, 8 List
  virtual void Load(CBufferReader* reader) = 0;         // replace the content by a parsed range
  virtual void Dump(IAutoExpandBuffer* buffer) = 0;     // append the complete encoding
};

class Dict;
class List;

using DictVisitor = bool (*)(unsigned index, unsigned count, const __HASH_KEY* key, __KEYVALUE_DATA_NODE* node,
                             const void* value_bytes, IData* child, void* user);
using ListVisitor = bool (*)(unsigned index, unsigned count, __DATA_NODE* node, const void* value_bytes,
                             IData* child, void* user);

// A growable array of plain records in a pool block.
template <typename T>
class __pool_array {
 public:
  __pool_array() = default;
  ~__pool_array();
  __pool_array(const __pool_array&) = delete;
  __pool_array& operator=(const __pool_array&) = delete;

  bool Reserve(unsigned n);
  T* PushBack();               // a zeroed record at the end, null when no room can be had
  T* PushBackUninitialised();  // a record at the end for the caller to fill in, or null
  bool Zeroes(unsigned n);     // exactly n zeroed records
  void Erase(unsigned i);
  void Clear() { m_size = 0; }
  unsigned Size() const { return m_size; }
  T& operator[](unsigned i) { return m_items[i]; }
  const T& operator[](unsigned i) const { return m_items[i]; }

 private:
  T* m_items = nullptr;
  unsigned m_size = 0;
  unsigned m_capacity = 0;
};

class Dict : public IData {
 public:
  Dict() = default;
  ~Dict() override;

  int GetDataType() override { return kTagDict; }
  void Load(CBufferReader* reader) override;
  void Dump(IAutoExpandBuffer* buffer) override;

  static bool BuildHashKey(__HASH_KEY& key, uint8_t type, const void* value, unsigned* out_length);
  int CacheData(const void* src, unsigned length);      // offset in the value cache, -1 when nothing was added
  bool __Set(uint8_t key_type, const void* key, uint8_t value_tag, const void* value, unsigned length);  // store one entry
  const void* __Get(uint8_t key_type, const void* key, unsigned& length);  // its value bytes, or null
  IData* __GetData(uint8_t key_type, const void* key);  // the parsed nested container, or null
  void __Remove(uint8_t key_type, const void* key);
  unsigned Each(DictVisitor visitor, void* user);       // number of visits that returned true
  unsigned GetCount() const { return m_entries.Size(); }

 private:
  friend class List;
  struct Slot {
    __HASH_KEY key;
    __KEYVALUE_DATA_NODE node;
    uint32_t hash;
    IData* dict_child;         // the Dict-child table
    IData* list_child;         // the List-child table
  };

  struct KeyView {             // a key to look up, its text not yet copied
    uint8_t type;
    int32_t value;
    const char* text;
    unsigned length;           // text bytes, without a NUL
    uint32_t hash;
  };
  static KeyView ViewOf(const __HASH_KEY& key);
  static bool SameKey(const Slot& slot, const KeyView& key);

  void Clear();
  int Find(const KeyView& key) const;                    // slot index or -1
  Slot* Upsert(const KeyView& key);                      // the key's slot, children dropped; null when full
  bool RebuildIndex(unsigned buckets);
  void DropChildren(Slot& slot);
  void OwnValues();                                      // copy every loaded value into the cache
  const uint8_t* ValueBytes(const __KEYVALUE_DATA_NODE& node);
  template <class EntrySlot>                             // an entry's parsed container, a Dict's or a List's
  static IData* ChildOf(EntrySlot& slot, CAutoExpandBuffer<512>& cache, unsigned depth);

  CAutoExpandBuffer<512> m_cache;  // value cache
  __pool_array<Slot> m_entries;    // entry table, in insertion order
  __pool_array<uint32_t> m_index;  // open-addressing index (slot + 1, 0 for free); empty: linear search
  unsigned m_depth = 1;            // 1 for an outermost container
};

class List : public IData {
 public:
  List() = default;
  ~List() override;

  int GetDataType() override { return kTagList; }
  void Load(CBufferReader* reader) override;
  void Dump(IAutoExpandBuffer* buffer) override;

  int CacheData(const void* src, unsigned length);
  bool __Add(uint8_t value_tag, const void* value, unsigned length);             // append one element
  const void* __Get(unsigned index, unsigned& length, __DATA_NODE* node_out);   // its value bytes, or null
  IData* __GetData(unsigned index);                                             // the parsed nested container, or null
  void __Remove(unsigned index);                                                // later elements move down
  unsigned Each(ListVisitor visitor, void* user);                               // number of visits that returned true
  unsigned GetCount() const { return m_elements.Size(); }

 private:
  friend class Dict;
  struct Slot {
    __DATA_NODE node;
    IData* dict_child;
    IData* list_child;
  };

  void Clear();
  void DropChildren(Slot& slot);
  void OwnValues();
  const uint8_t* ValueBytes(const __DATA_NODE& node);

  __pool_array<Slot> m_elements;   // element vector
  CAutoExpandBuffer<512> m_cache;
  unsigned m_depth = 1;
};

// Makes and destroys the nested containers that Dict and List parse.
class __tmp_cache : public Singleton<__tmp_cache> {
 public:
  Dict* CreateDict() { return new Dict(); }
  List* CreateList() { return new List(); }
  void DestroyDict(IData* data);   // deletes data when it is a Dict, else ignores it
  void DestroyList(IData* data);   // deletes data when it is a List, else ignores it
};

// ---------------------------------------------------------------- writers
unsigned __write_header(IAutoExpandBuffer* buffer, uint8_t tag);
unsigned __write_value(IAutoExpandBuffer* buffer, void* header_bytes, unsigned header_size, const void* data,
                       unsigned length, __DATA_HEADER* header, uint8_t tag);
unsigned __write_key_value(IAutoExpandBuffer* buffer, unsigned entry_offset, const void* data, unsigned length,
                           uint8_t tag);
void __write_u32_at(IAutoExpandBuffer* buffer, unsigned offset, uint32_t value);  // patch a count or length

// ---------------------------------------------------------------- __pool_array
template <typename T>
inline __pool_array<T>::~__pool_array() {
  static_assert(std::is_trivially_copyable<T>::value, "records move with memcpy");
  CSimplePool::GetInstance()->Release(m_items);
}

// Room for n records. False, nothing changed, when the pool cannot supply it.
template <typename T>
inline bool __pool_array<T>::Reserve(unsigned n) {
  if (n <= m_capacity) return true;
  uint64_t cap = m_capacity ? uint64_t(m_capacity) * 2 : 4;
  if (cap < n) cap = n;
  if (cap * sizeof(T) > 0x7fffffffu) {
    cap = n;
    if (cap * sizeof(T) > 0x7fffffffu) return false;
  }
  void* items = CSimplePool::GetInstance()->Expand(m_items, m_size * sizeof(T), static_cast<uint32_t>(cap * sizeof(T)));
  if (!items) return false;
  m_items = static_cast<T*>(items);
  m_capacity = static_cast<unsigned>(cap);
  return true;
}

template <typename T>
inline T* __pool_array<T>::PushBack() {
  if (!Reserve(m_size + 1)) return nullptr;
  T* item = &m_items[m_size++];
  std::memset(static_cast<void*>(item), 0, sizeof(T));
  return item;
}

template <typename T>
inline T* __pool_array<T>::PushBackUninitialised() {
  if (!Reserve(m_size + 1)) return nullptr;
  return &m_items[m_size++];
}

template <typename T>
inline bool __pool_array<T>::Zeroes(unsigned n) {
  m_size = 0;
  if (!Reserve(n)) return false;
  std::memset(static_cast<void*>(m_items), 0, n * sizeof(T));
  m_size = n;
  return true;
}

template <typename T>
inline void __pool_array<T>::Erase(unsigned i) {
  if (i >= m_size) return;
  std::memmove(static_cast<void*>(&m_items[i]), &m_items[i + 1], (m_size - i - 1) * sizeof(T));
  --m_size;
}
