#include "net/DataFormat.h"

#include <cstring>
#include <type_traits>

// [SECTION] helpers
// [SECTION] __HASH_KEY
// [SECTION] Dict
// [SECTION] List
// [SECTION] __tmp_cache
// [SECTION] writers

// ---------------------------------------------------------------- [SECTION] helpers
namespace {

uint32_t readU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

int32_t readI32(const uint8_t* p) { return static_cast<int32_t>(readU32(p)); }

constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// Dictionaries of up to this many entries are searched linearly, by hash: the
// usual small packet dictionary then needs no index at all.
constexpr unsigned kLinearMax = 8;

// FNV-1a over the key type and the text or number. A plain byte sum would
// make every anagram collide, and entries come from the network.
uint32_t keyHash(uint8_t type, int32_t value, const char* text, unsigned length) {
  uint32_t h = (kFnvOffset ^ type) * kFnvPrime;
  if (type == kKeyText) {
    for (unsigned i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(text[i])) * kFnvPrime;
  } else {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i, v >>= 8) h = (h ^ (v & 0xffu)) * kFnvPrime;
  }
  return h;
}

// Index buckets for n entries: a power of two at least twice n, at least 8.
unsigned bucketsFor(unsigned n) {
  unsigned b = 8;
  while (b < n * 2u && b < (1u << 30)) b <<= 1;
  return b;
}

// Appends bytes to a container's value cache: their offset there, or -1 when
// nothing was added (length 0, null src, or the cache could not grow).
int appendToCache(CAutoExpandBuffer<512>& cache, const void* src, unsigned length) {
  if (!src || length == 0) return -1;
  unsigned before = cache.GetDataSize();
  if (before > 0x7fffffffu) return -1;
  cache.Append(src, length);
  return cache.GetDataSize() == before + length ? static_cast<int>(before) : -1;
}

// Where an entry's value bytes are: in the container's cache, or in the loaded source.
template <class Node>
const uint8_t* valueBytesOf(CAutoExpandBuffer<512>& cache, const Node& node) {
  if (node.value_length == 0) return nullptr;
  return node.cache_offset >= 0 ? cache.GetPtr() + node.cache_offset : node.external;
}

// Copies a value to be stored into a container's value cache, value as
// Dict::__Set takes it: its offset there (-1 for an empty value) and, for a
// container, the length of the encoding it wrote. False, nothing to store, for
// a missing value, a container that wrote nothing, or a cache that could not grow.
bool cacheValue(CAutoExpandBuffer<512>& cache, uint8_t tag, const void* value, unsigned* length, int* offset) {
  *offset = -1;
  if (tag == kTagDict || tag == kTagList) {
    IData* data = value ? *static_cast<IData* const*>(value) : nullptr;
    if (!data) return false;
    unsigned before = cache.GetDataSize();
    data->Dump(&cache);
    *length = cache.GetDataSize() - before;
    if (*length == 0) return false;
    *offset = static_cast<int>(before);
  } else if (*length > 0) {
    const void* bytes = value;
    if (tag == kTagString || tag == kTagString11) bytes = value ? *static_cast<const void* const*>(value) : nullptr;
    *offset = appendToCache(cache, bytes, *length);
    if (*offset < 0) return false;
  }
  return true;
}

// The container parsed for an entry of tag 7 or 8, or null when there is none.
template <class Slot>
IData* parsedChild(const Slot& slot) {
  uint8_t tag = slot.node.value_tag;
  return tag == kTagDict ? slot.dict_child : tag == kTagList ? slot.list_child : nullptr;
}

// Destroys the child containers parsed for an entry.
template <class Slot>
void dropChildContainers(Slot& slot) {
  if (!slot.dict_child && !slot.list_child) return;
  __tmp_cache* cache = __tmp_cache::GetInstance();
  cache->DestroyDict(slot.dict_child);
  cache->DestroyList(slot.list_child);
  slot.dict_child = nullptr;
  slot.list_child = nullptr;
}

template <class Slots>
void dropAllChildContainers(Slots& slots) {
  for (unsigned i = 0; i < slots.Size(); ++i) dropChildContainers(slots[i]);
}

// Points a loaded entry at its value bytes, which stay in the loaded range.
template <class Node>
void referToLoaded(Node& node, uint8_t tag, uint32_t length, const uint8_t* value) {
  node.value_tag = tag;
  node.value_length = length;
  node.external = value;
  node.cache_offset = -1;
}

// Appends a container's encoding: its header, each entry as write_entry
// appends it, and the entry count written into the header.
template <class Slots, class WriteEntry>
void dumpContainer(IAutoExpandBuffer* buffer, uint8_t tag, const Slots& slots, WriteEntry write_entry) {
  unsigned headerOffset = __write_header(buffer, tag);
  unsigned count = slots.Size();
  for (unsigned i = 0; i < count; ++i) write_entry(slots[i]);
  __write_u32_at(buffer, headerOffset + 1, count);
}

// Appends an entry's value after its header, whose value length lies at
// length_offset: a parsed child's own encoding, with that length set to what
// it wrote, or else the stored bytes.
template <class Slot>
void dumpValue(IAutoExpandBuffer* buffer, CAutoExpandBuffer<512>& cache, const Slot& slot, unsigned length_offset) {
  if (IData* child = parsedChild(slot)) {
    unsigned before = buffer->GetDataSize();
    child->Dump(buffer);
    __write_u32_at(buffer, length_offset, buffer->GetDataSize() - before);
  } else {
    buffer->Append(valueBytesOf(cache, slot.node), slot.node.value_length);
  }
}

// Calls visit(index, count, slot, value_bytes, child) once for every entry, as
// Dict::Each describes; how many calls returned true. A visit that removes
// entries ends the walk at the new end.
template <class Slots, class Visit>
unsigned visitSlots(Slots& slots, CAutoExpandBuffer<512>& cache, Visit visit) {
  unsigned visited = 0;
  unsigned count = slots.Size();
  for (unsigned i = 0; i < count && i < slots.Size(); ++i) {
    auto& slot = slots[i];
    IData* child = parsedChild(slot);
    const void* bytes = child ? nullptr : valueBytesOf(cache, slot.node);
    if (visit(i, count, slot, bytes, child)) ++visited;
  }
  return visited;
}

// Copies every value still in the loaded bytes into the value cache, for a
// child parsed from its parent's cache (which moves when the parent grows).
template <class Slots>
void ownLoadedValues(Slots& slots, CAutoExpandBuffer<512>& cache) {
  for (unsigned i = 0; i < slots.Size(); ++i) {
    auto& node = slots[i].node;
    if (node.cache_offset >= 0 || node.value_length == 0) continue;
    int offset = appendToCache(cache, node.external, node.value_length);
    if (offset < 0) continue;
    node.cache_offset = offset;
    node.external = nullptr;
  }
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] __HASH_KEY
uint32_t __HASH_KEY::Hash() const {
  return type == kKeyText ? keyHash(type, 0, text, static_cast<unsigned>(std::strlen(text))) : keyHash(type, value, nullptr, 0);
}

bool __HASH_KEY::operator==(const __HASH_KEY& other) const {
  if (type != other.type) return false;
  return type == kKeyText ? std::strcmp(text, other.text) == 0 : value == other.value;
}

// ---------------------------------------------------------------- [SECTION] Dict
Dict::~Dict() { dropAllChildContainers(m_entries); }

// Fills key from a key value: type 1 from an int32_t, 14 from an int16_t
// (sign-extended), 15 from a uint8_t (zero-extended), 3 from a NUL-terminated
// text (copied). out_length receives the key's length in the format (4, or
// text length + 1). False for a null value, any other type, or a text longer
// than kMaxKeyText bytes: such keys cannot be stored.
bool Dict::BuildHashKey(__HASH_KEY& key, uint8_t type, const void* value, unsigned* out_length) {
  key.type = type;
  key.value = 0;
  key.text[0] = 0;
  if (!value) return false;
  unsigned length = 4;
  switch (type) {
    case kKeyInt32: std::memcpy(&key.value, value, 4); break;
    case kKeyInt16: {
      int16_t v;
      std::memcpy(&v, value, 2);
      key.value = v;
      break;
    }
    case kKeyUInt8: key.value = *static_cast<const uint8_t*>(value); break;
    case kKeyText: {
      const char* text = static_cast<const char*>(value);
      size_t n = strnlen(text, kMaxKeyText + 1);
      if (n > kMaxKeyText) return false;
      std::memcpy(key.text, text, n);
      key.text[n] = 0;
      length = static_cast<unsigned>(n) + 1;
      break;
    }
    default: return false;
  }
  if (out_length) *out_length = length;
  return true;
}

int Dict::CacheData(const void* src, unsigned length) { return appendToCache(m_cache, src, length); }

const uint8_t* Dict::ValueBytes(const __KEYVALUE_DATA_NODE& node) { return valueBytesOf(m_cache, node); }

void Dict::DropChildren(Slot& slot) { dropChildContainers(slot); }

void Dict::Clear() {
  dropAllChildContainers(m_entries);
  m_entries.Clear();
  m_index.Clear();
  m_cache.Reset(false);
}

Dict::KeyView Dict::ViewOf(const __HASH_KEY& key) {
  KeyView view = {key.type, key.value, nullptr, 0, 0};
  if (key.type == kKeyText) {
    view.value = 0;
    view.text = key.text;
    view.length = static_cast<unsigned>(std::strlen(key.text));
  }
  view.hash = keyHash(view.type, view.value, view.text, view.length);
  return view;
}

bool Dict::SameKey(const Slot& slot, const KeyView& key) {
  if (slot.hash != key.hash || slot.key.type != key.type) return false;
  if (key.type != kKeyText) return slot.key.value == key.value;
  return slot.node.key_length == key.length + 1 && std::memcmp(slot.key.text, key.text, key.length) == 0;
}

int Dict::Find(const KeyView& key) const {
  unsigned buckets = m_index.Size();
  if (buckets == 0) {
    for (unsigned i = 0; i < m_entries.Size(); ++i) {
      const Slot& slot = m_entries[i];
      if (SameKey(slot, key)) return static_cast<int>(i);
    }
    return -1;
  }
  unsigned mask = buckets - 1;
  for (unsigned b = key.hash & mask;; b = (b + 1) & mask) {
    uint32_t at = m_index[b];
    if (at == 0) return -1;
    const Slot& slot = m_entries[at - 1];
    if (SameKey(slot, key)) return static_cast<int>(at - 1);
  }
}

bool Dict::RebuildIndex(unsigned buckets) {
  if (!m_index.Zeroes(buckets)) return false;
  unsigned mask = buckets - 1;
  for (unsigned i = 0; i < m_entries.Size(); ++i) {
    unsigned b = m_entries[i].hash & mask;
    while (m_index[b] != 0) b = (b + 1) & mask;
    m_index[b] = i + 1;
  }
  return true;
}

Dict::Slot* Dict::Upsert(const KeyView& key) {
  int found = Find(key);
  if (found >= 0) {
    DropChildren(m_entries[found]);
    return &m_entries[found];
  }
  unsigned n = m_entries.Size() + 1;
  // Filled field by field: the text is copied up to its end, not all 255 bytes.
  Slot* slot = m_entries.PushBackUninitialised();
  if (!slot) return nullptr;
  slot->key.type = key.type;
  slot->key.value = key.value;
  if (key.type == kKeyText) std::memcpy(slot->key.text, key.text, key.length);
  slot->key.text[key.type == kKeyText ? key.length : 0] = 0;
  std::memset(&slot->node, 0, sizeof(slot->node));
  slot->node.key_length = key.type == kKeyText ? key.length + 1 : 4;
  slot->hash = key.hash;
  slot->dict_child = nullptr;
  slot->list_child = nullptr;
  if (m_index.Size() == 0 && n <= kLinearMax) return slot;
  if (n * 2u > m_index.Size()) {
    if (!RebuildIndex(bucketsFor(n))) {
      m_entries.Erase(n - 1);
      return nullptr;
    }
    return &m_entries[n - 1];
  }
  unsigned mask = m_index.Size() - 1;
  unsigned b = key.hash & mask;
  while (m_index[b] != 0) b = (b + 1) & mask;
  m_index[b] = n;
  return slot;
}

// Replaces the content by the dictionary at the reader: nothing when the
// header is missing or is not a dictionary's; the entries before the first
// one cut short otherwise. Values are not copied: they stay in the reader's
// bytes. A repeated key keeps its first place and its last value. Entries
// that cannot be keys (integer keys under 4 bytes, texts over kMaxKeyText
// bytes) are skipped. Key lengths are kept as Dump writes them.
void Dict::Load(CBufferReader* reader) {
  Clear();
  if (!reader) return;
  const uint8_t* header = reader->Read(kDataHeaderSize);
  if (!header || header[0] != kTagDict) return;
  uint32_t count = readU32(header + 1);
  // The count comes from outside: reserve no more than the bytes can hold.
  uint32_t fit = reader->GetRemain() / kEntryHeaderSize;
  uint32_t expect = count < fit ? count : fit;
  m_entries.Reserve(expect);
  if (expect > kLinearMax) RebuildIndex(bucketsFor(expect));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = reader->Read(kEntryHeaderSize);
    if (!entry) break;
    uint32_t keyLength = readU32(entry + 1);
    uint32_t valueLength = readU32(entry + 6);
    const uint8_t* keyBytes = reader->Read(keyLength);
    if (!keyBytes) break;
    const uint8_t* value = reader->Read(valueLength);
    if (!value) break;
    KeyView key = {entry[0], 0, nullptr, 0, 0};
    unsigned canonical = 4;
    if (key.type == kKeyText) {
      const void* nul = std::memchr(keyBytes, 0, keyLength);
      size_t n = nul ? static_cast<const uint8_t*>(nul) - keyBytes : keyLength;
      if (n > kMaxKeyText) continue;
      key.text = reinterpret_cast<const char*>(keyBytes);
      key.length = static_cast<unsigned>(n);
      canonical = key.length + 1;
    } else {
      if (keyLength < 4) continue;
      key.value = readI32(keyBytes);
    }
    key.hash = keyHash(key.type, key.value, key.text, key.length);
    Slot* slot = Upsert(key);
    if (!slot) break;
    slot->node.key_type = entry[0];
    slot->node.key_length = canonical;
    referToLoaded(slot->node, entry[5], valueLength, value);
  }
}

// Appends the complete encoding. A parsed child is written in place of its
// entry's stored bytes, with the entry's value length set to what it wrote.
void Dict::Dump(IAutoExpandBuffer* buffer) {
  if (!buffer) return;
  dumpContainer(buffer, kTagDict, m_entries, [&](const Slot& slot) {
    unsigned entryOffset = buffer->GetDataSize();
    buffer->Append(&slot.node, kEntryHeaderSize);
    if (slot.node.key_type == kKeyText) buffer->Append(slot.key.text, slot.node.key_length);
    else buffer->Append(&slot.key.value, 4);
    dumpValue(buffer, m_cache, slot, entryOffset + 6);
  });
}

// Stores one entry, replacing any entry of that key and dropping its parsed
// children. value: for tags 3 and 11 a pointer to a pointer to the bytes;
// for 7 and 8 a pointer to an IData*, whose encoding is what gets stored (and
// length is then ignored); otherwise the length value bytes themselves.
// False, nothing changed, for a key that cannot be built, a missing value, a
// container that wrote nothing, or a cache that could not grow.
bool Dict::__Set(uint8_t key_type, const void* key, uint8_t value_tag, const void* value, unsigned length) {
  __HASH_KEY hashKey;
  unsigned keyLength = 0;
  if (!BuildHashKey(hashKey, key_type, key, &keyLength)) return false;
  int offset = -1;
  if (!cacheValue(m_cache, value_tag, value, &length, &offset)) return false;
  Slot* slot = Upsert(ViewOf(hashKey));
  if (!slot) return false;
  slot->node.key_type = key_type;
  slot->node.key_length = keyLength;
  slot->node.value_tag = value_tag;
  slot->node.value_length = length;
  slot->node.external = nullptr;
  slot->node.cache_offset = offset;
  return true;
}

// The entry's value bytes and their length; null and 0 for an absent key or
// an empty value.
const void* Dict::__Get(uint8_t key_type, const void* key, unsigned& length) {
  length = 0;
  __HASH_KEY hashKey;
  if (!BuildHashKey(hashKey, key_type, key, nullptr)) return nullptr;
  int at = Find(ViewOf(hashKey));
  if (at < 0) return nullptr;
  length = m_entries[at].node.value_length;
  return ValueBytes(m_entries[at].node);
}

// The nested container of an entry (of a Dict or a List), parsed on first call
// and kept; null for a value that is not tagged 7 (or 8) with bytes that begin
// so, or a container that would lie deeper than kMaxNestingDepth.
template <class EntrySlot>
IData* Dict::ChildOf(EntrySlot& slot, CAutoExpandBuffer<512>& cache, unsigned depth) {
  uint8_t tag = slot.node.value_tag;
  const uint8_t* bytes = valueBytesOf(cache, slot.node);
  if ((tag != kTagDict && tag != kTagList) || !bytes || bytes[0] != tag) return nullptr;
  if (IData* parsed = parsedChild(slot)) return parsed;
  if (depth >= kMaxNestingDepth) return nullptr;
  CBufferReader reader(bytes, slot.node.value_length);
  auto load = [&](auto* child) {
    child->m_depth = depth + 1;
    child->Load(&reader);
    if (slot.node.cache_offset >= 0) child->OwnValues();  // the parent's cache may move on its next store
    return child;
  };
  if (tag == kTagDict) return slot.dict_child = load(__tmp_cache::GetInstance()->CreateDict());
  return slot.list_child = load(__tmp_cache::GetInstance()->CreateList());
}

// The entry's nested container, parsed on first call and kept, so that
// changes made to it are what Dump and Each see. Null for an absent key, a
// value that is not tagged 7 (or 8) with bytes that begin so, or a container
// that would lie deeper than kMaxNestingDepth.
IData* Dict::__GetData(uint8_t key_type, const void* key) {
  __HASH_KEY hashKey;
  if (!BuildHashKey(hashKey, key_type, key, nullptr)) return nullptr;
  int at = Find(ViewOf(hashKey));
  if (at < 0) return nullptr;
  return ChildOf(m_entries[at], m_cache, m_depth);
}

void Dict::__Remove(uint8_t key_type, const void* key) {
  __HASH_KEY hashKey;
  if (!BuildHashKey(hashKey, key_type, key, nullptr)) return;
  int at = Find(ViewOf(hashKey));
  if (at < 0) return;
  DropChildren(m_entries[at]);
  m_entries.Erase(static_cast<unsigned>(at));
  if (m_index.Size() != 0) RebuildIndex(m_index.Size());
}

// Visits every entry once, in Dump's order: child is the parsed container of
// a tag 7 or 8 entry that has one (value_bytes null then), else value_bytes
// are the entry's bytes. Returns how many visits returned true.
unsigned Dict::Each(DictVisitor visitor, void* user) {
  if (!visitor) return 0;
  return visitSlots(m_entries, m_cache, [&](unsigned i, unsigned count, Slot& slot, const void* bytes, IData* child) {
    return visitor(i, count, &slot.key, &slot.node, bytes, child, user);
  });
}

void Dict::OwnValues() { ownLoadedValues(m_entries, m_cache); }

// ---------------------------------------------------------------- [SECTION] List
List::~List() { dropAllChildContainers(m_elements); }

int List::CacheData(const void* src, unsigned length) { return appendToCache(m_cache, src, length); }

const uint8_t* List::ValueBytes(const __DATA_NODE& node) { return valueBytesOf(m_cache, node); }

void List::DropChildren(Slot& slot) { dropChildContainers(slot); }

void List::Clear() {
  dropAllChildContainers(m_elements);
  m_elements.Clear();
  m_cache.Reset(false);
}

// Replaces the content by the list at the reader: nothing when the header is
// missing or is not a list's; the elements before the first one cut short
// otherwise. Values stay in the reader's bytes.
void List::Load(CBufferReader* reader) {
  Clear();
  if (!reader) return;
  const uint8_t* header = reader->Read(kDataHeaderSize);
  if (!header || header[0] != kTagList) return;
  uint32_t count = readU32(header + 1);
  uint32_t fit = reader->GetRemain() / kDataHeaderSize;
  m_elements.Reserve(count < fit ? count : fit);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* element = reader->Read(kDataHeaderSize);
    if (!element) break;
    uint32_t valueLength = readU32(element + 1);
    const uint8_t* value = reader->Read(valueLength);
    if (!value) break;
    Slot* slot = m_elements.PushBack();
    if (!slot) break;
    referToLoaded(slot->node, element[0], valueLength, value);
  }
}

// Appends the complete encoding, parsed children in place of their stored
// bytes (with the element's length set to what they wrote).
void List::Dump(IAutoExpandBuffer* buffer) {
  if (!buffer) return;
  dumpContainer(buffer, kTagList, m_elements, [&](const Slot& slot) {
    unsigned elementOffset = buffer->GetDataSize();
    buffer->Append(&slot.node, kDataHeaderSize);
    dumpValue(buffer, m_cache, slot, elementOffset + 1);
  });
}

// Appends one element; value follows Dict::__Set's conventions.
bool List::__Add(uint8_t value_tag, const void* value, unsigned length) {
  int offset = -1;
  if (!cacheValue(m_cache, value_tag, value, &length, &offset)) return false;
  Slot* slot = m_elements.PushBack();
  if (!slot) return false;
  slot->node.value_tag = value_tag;
  slot->node.value_length = length;
  slot->node.external = nullptr;
  slot->node.cache_offset = offset;
  return true;
}

// The element's value bytes and length (null and 0 past the end or for an
// empty value); node_out, when given, receives the element.
const void* List::__Get(unsigned index, unsigned& length, __DATA_NODE* node_out) {
  length = 0;
  if (index >= m_elements.Size()) return nullptr;
  const __DATA_NODE& node = m_elements[index].node;
  if (node_out) *node_out = node;
  length = node.value_length;
  return ValueBytes(node);
}

// The element's nested container, parsed on first call and kept; null past
// the end, for a value that is not a container, or beyond kMaxNestingDepth.
IData* List::__GetData(unsigned index) {
  if (index >= m_elements.Size()) return nullptr;
  return Dict::ChildOf(m_elements[index], m_cache, m_depth);
}

// Removes the element and its parsed children; later elements move down.
// An index past the end changes nothing.
void List::__Remove(unsigned index) {
  if (index >= m_elements.Size()) return;
  DropChildren(m_elements[index]);
  m_elements.Erase(index);
}

// Visits every element once, in order, as Dict::Each does.
unsigned List::Each(ListVisitor visitor, void* user) {
  if (!visitor) return 0;
  return visitSlots(m_elements, m_cache, [&](unsigned i, unsigned count, Slot& slot, const void* bytes, IData* child) {
    return visitor(i, count, &slot.node, bytes, child, user);
  });
}

void List::OwnValues() { ownLoadedValues(m_elements, m_cache); }

// ---------------------------------------------------------------- [SECTION] __tmp_cache
void __tmp_cache::DestroyDict(IData* data) { delete dynamic_cast<Dict*>(data); }

void __tmp_cache::DestroyList(IData* data) { delete dynamic_cast<List*>(data); }

// ---------------------------------------------------------------- [SECTION] writers
// Appends an empty container header (tag, count 0); returns its offset, for
// filling in the count later.
unsigned __write_header(IAutoExpandBuffer* buffer, uint8_t tag) {
  unsigned offset = buffer->GetDataSize();
  const uint8_t header[kDataHeaderSize] = {tag, 0, 0, 0, 0};
  buffer->Append(header, kDataHeaderSize);
  return offset;
}

// Sets header's tag and length (header lies within header_bytes: the whole
// 5-byte element, or the key type and key length of a 10-byte entry), appends
// the header_size header bytes and then, when data is given, length bytes of
// data. Returns the header's offset.
unsigned __write_value(IAutoExpandBuffer* buffer, void* header_bytes, unsigned header_size, const void* data,
                       unsigned length, __DATA_HEADER* header, uint8_t tag) {
  header->tag = tag;
  header->count = length;
  unsigned offset = buffer->GetDataSize();
  buffer->Append(header_bytes, header_size);
  if (data) buffer->Append(data, length);
  return offset;
}

// Sets the value tag and length of the entry header entry_offset bytes into
// the buffer, then appends length bytes of data when given. Returns the data
// size before that append. Offsets, not pointers: the buffer moves as it grows.
unsigned __write_key_value(IAutoExpandBuffer* buffer, unsigned entry_offset, const void* data, unsigned length,
                           uint8_t tag) {
  uint8_t* base = buffer->GetPtr();
  unsigned size = buffer->GetDataSize();
  if (base && uint64_t(entry_offset) + kEntryHeaderSize <= size) {
    base[entry_offset + 5] = tag;
    std::memcpy(base + entry_offset + 6, &length, 4);
  }
  if (data) buffer->Append(data, length);
  return size;
}

// Overwrites the 4 bytes at offset; ignored when they lie outside the data.
void __write_u32_at(IAutoExpandBuffer* buffer, unsigned offset, uint32_t value) {
  uint8_t* base = buffer->GetPtr();
  if (base && uint64_t(offset) + 4 <= buffer->GetDataSize()) std::memcpy(base + offset, &value, 4);
}

