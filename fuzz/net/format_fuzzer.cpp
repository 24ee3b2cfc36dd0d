// Dict::Load / List::Load over any bytes, every nested container parsed down
// to the depth limit, walked, and dumped. What a dump holds must load and
// dump again to the very same bytes.
#include <cstdlib>
#include <cstring>

#include "net/DataFormat.h"

namespace {

// Being volatile, it forces the compiler to keep every read that touch makes, so a sanitizer sees
// each byte a node claims to hold.
volatile uint8_t g_sink;

void touch(const void* bytes, unsigned length) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  for (unsigned i = 0; i < length; ++i) g_sink = g_sink ^ p[i];
}

bool visitEntry(unsigned, unsigned, const __HASH_KEY* key, __KEYVALUE_DATA_NODE* node, const void* bytes, IData*,
                void*) {
  touch(key->text, static_cast<unsigned>(strlen(key->text)));
  if (bytes) touch(bytes, node->value_length);
  return true;
}

bool visitElement(unsigned, unsigned, __DATA_NODE* node, const void* bytes, IData*, void*) {
  if (bytes) touch(bytes, node->value_length);
  return true;
}

void parseAll(IData* data);

bool parseEntry(unsigned, unsigned, const __HASH_KEY* key, __KEYVALUE_DATA_NODE*, const void*, IData*, void* user) {
  Dict* dict = static_cast<Dict*>(user);
  const void* k = key->type == kKeyText ? static_cast<const void*>(key->text) : &key->value;
  if (key->type == kKeyInt16 || key->type == kKeyUInt8) return false;  // their key value is stored widened
  parseAll(dict->__GetData(key->type, k));
  return true;
}

// Children are parsed before this container is walked, so the visitor sees entries whose nested
// data has already been through the loader. The recursion ends at whatever is neither a Dict nor a
// List, null included, since dynamic_cast of null gives null.
void parseAll(IData* data) {
  if (Dict* dict = dynamic_cast<Dict*>(data)) {
    dict->Each(parseEntry, dict);
    dict->Each(visitEntry, nullptr);
  } else if (List* list = dynamic_cast<List*>(data)) {
    for (unsigned i = 0; i < list->GetCount(); ++i) parseAll(list->__GetData(i));
    list->Each(visitElement, nullptr);
  }
}

// The input itself is never compared with a dump, because arbitrary bytes need not be in the form
// Dump writes; only the two dumps must agree. The second container is dumped without parseAll, so
// children that were parsed and children left as loaded have to dump alike.
void checkStable(IData& first, IData& second, const uint8_t* data, size_t size) {
  CBufferReader reader(data, static_cast<unsigned>(size));
  first.Load(&reader);
  parseAll(&first);
  CAutoExpandBuffer<512> once;
  first.Dump(&once);
  CBufferReader again(once.GetPtr(), once.GetDataSize());
  second.Load(&again);
  CAutoExpandBuffer<512> twice;
  second.Dump(&twice);
  // Sizes are compared first, which keeps memcmp within both buffers.
  if (once.GetDataSize() != twice.GetDataSize() ||
      std::memcmp(once.GetPtr(), twice.GetPtr(), once.GetDataSize()) != 0)
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Caps the input at 16777215 bytes, so the casts to unsigned lose nothing.
  if (size > 0xffffff) return 0;
  Dict d1, d2;
  checkStable(d1, d2, data, size);
  List l1, l2;
  checkStable(l1, l2, data, size);
  return 0;
}
