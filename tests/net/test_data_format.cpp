// The binary value format: byte-exact encodings, lazy loading of cut and
// repeated entries, nested containers changed in place, and the writers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/DataFormat.h"

using Bytes = std::vector<uint8_t>;

namespace {

// Starts from a 512-byte buffer that grows as the container writes, and returns a copy that
// outlives it.
Bytes dump(IData& data) {
  CAutoExpandBuffer<512> out;
  data.Dump(&out);
  return Bytes(out.GetPtr(), out.GetPtr() + out.GetDataSize());
}

// The reader may end with this call, but the bytes may not: pass a named vector rather than a
// temporary if the container is used afterwards.
void load(IData& data, const Bytes& bytes) {
  CBufferReader reader(bytes.data(), static_cast<unsigned>(bytes.size()));
  data.Load(&reader);
}

// Gives -12345 when the key is absent or its value is not 4 bytes long, so a wrong type fails the
// comparison too. memcpy is used because a value inside loaded bytes can sit at any alignment, for
// example at offset 17 in kDictA1.
int32_t intAt(Dict& d, const char* key) {
  unsigned n = 0;
  const void* p = d.__Get(kKeyText, key, n);
  int32_t v = -12345;
  if (p && n == 4) std::memcpy(&v, p, 4);
  return v;
}

// Values carry a length and no terminator, so the string is built from both. An empty value also
// reads as "<absent>", since __Get returns null for it.
std::string stringAt(Dict& d, const char* key) {
  unsigned n = 0;
  const char* p = static_cast<const char*>(d.__Get(kKeyText, key, n));
  return p ? std::string(p, n) : std::string("<absent>");
}

// {"a": 1} in 21 bytes: 5 for the container tag and the count, 10 for the entry header (key type,
// key length, value tag, value length), 2 for the key with its terminating zero, and 4 for the
// value. Counts and lengths are 4 bytes, lowest byte first.
const Bytes kDictA1 = {0x07, 0x01, 0, 0, 0, 0x03, 0x02, 0, 0, 0, 0x01, 0x04, 0, 0, 0, 0x61, 0x00, 0x01, 0, 0, 0};
// List elements have no key, so their header is just a tag and a length, 5 bytes: 5 + (5 + 4) + (5
// + 2) = 21.
const Bytes kList1Hi = {0x08, 0x02, 0, 0, 0, 0x01, 0x04, 0, 0, 0, 0x01, 0, 0, 0, 0x0c, 0x02, 0, 0, 0, 0x68, 0x69};
// A nested container is stored as its own full dump. The value length 0x0e is 14: the inner list's
// 5-byte header plus 5 + 4 for its one element.
const Bytes kDictL1 = {0x07, 0x01, 0, 0, 0, 0x03, 0x02, 0, 0, 0, 0x08, 0x0e, 0, 0, 0, 0x6c, 0x00,
                       0x08, 0x01, 0, 0, 0, 0x01, 0x04, 0, 0, 0, 0x01, 0, 0, 0};

// {'k': 'v'} entries one after another, keys "k0", "k1", ...
Bytes textEntries(unsigned announced, unsigned present) {
  // The announced count is written separately from the entries, so a test can make the two
  // disagree. It goes into a single byte and must stay below 256.
  Bytes b = {0x07, static_cast<uint8_t>(announced), 0, 0, 0};
  for (unsigned i = 0; i < present; ++i) {
    // One entry takes 14 bytes: a 10-byte header, a 3-byte key with its zero, and a 1-byte value.
    // Key digits run from '0' to '9', so at most ten entries get a decimal digit.
    Bytes e = {0x03, 0x03, 0, 0, 0, 0x0c, 0x01, 0, 0, 0, 'k', static_cast<uint8_t>('0' + i), 0, static_cast<uint8_t>('a' + i)};
    b.insert(b.end(), e.begin(), e.end());
  }
  return b;
}

}  // namespace

TEST(DataFormatTest, ByteExactExamples) {
  Dict emptyDict;
  List emptyList;
  EXPECT_EQ(dump(emptyDict), (Bytes{0x07, 0, 0, 0, 0}));
  EXPECT_EQ(dump(emptyList), (Bytes{0x08, 0, 0, 0, 0}));

  Dict a1;
  int32_t one = 1;
  ASSERT_TRUE(a1.__Set(kKeyText, "a", kTagInt32, &one, 4));
  EXPECT_EQ(dump(a1), kDictA1);

  List l;
  ASSERT_TRUE(l.__Add(kTagInt32, &one, 4));
  ASSERT_TRUE(l.__Add(kTagBytes, "hi", 2));
  EXPECT_EQ(dump(l), kList1Hi);

  List inner;
  inner.__Add(kTagInt32, &one, 4);
  IData* p = &inner;
  Dict nested;
  // For container tags the value argument is the address of an IData pointer, and the length
  // passed is 0 because the child's dump decides it.
  ASSERT_TRUE(nested.__Set(kKeyText, "l", kTagList, &p, 0));
  EXPECT_EQ(dump(nested), kDictL1);
}

// Loading and dumping without a change must give back the same bytes, including for a nested list
// that has not been asked for.
TEST(DataFormatTest, LoadedContainersDumpWhatTheyLoaded) {
  for (const Bytes* b : {&kDictA1, &kDictL1}) {
    Dict d;
    load(d, *b);
    EXPECT_EQ(d.GetCount(), 1u);
    EXPECT_EQ(dump(d), *b);
  }
  List l;
  load(l, kList1Hi);
  EXPECT_EQ(l.GetCount(), 2u);
  EXPECT_EQ(dump(l), kList1Hi);
  Dict d;
  load(d, kDictA1);
  EXPECT_EQ(intAt(d, "a"), 1);
}

TEST(DataFormatTest, WrongContainerOrMissingHeaderLoadsNothing) {
  Dict d;
  load(d, kDictA1);
  load(d, kList1Hi);  // a list given to a dictionary: emptied, not filled
  EXPECT_EQ(d.GetCount(), 0u);
  List l;
  load(l, kDictA1);
  EXPECT_EQ(l.GetCount(), 0u);
  // The container header is 5 bytes, so none of these cuts, 0 to 4 bytes long, holds a whole one.
  for (unsigned n = 0; n < 5; ++n) {
    const Bytes cut(kDictA1.begin(), kDictA1.begin() + n);
    load(d, cut);
    EXPECT_EQ(d.GetCount(), 0u) << n;
  }
  d.Load(nullptr);
  EXPECT_EQ(dump(d), (Bytes{0x07, 0, 0, 0, 0}));
}

// Every cut of a three-entry dictionary keeps exactly the entries wholly inside it.
// (Loaded containers point into the bytes: every test keeps them alive.)
TEST(DataFormatTest, CutEntriesEndTheLoad) {
  const Bytes full = textEntries(3, 3);
  for (size_t cut = 5; cut <= full.size(); ++cut) {
    Dict d;
    const Bytes part(full.begin(), full.begin() + cut);
    load(d, part);
    // 5 bytes of header, then 14 for each entry: a cut at 18 keeps 0 entries, at 19 it keeps 1,
    // and the full 47 bytes keep 3.
    EXPECT_EQ(d.GetCount(), (cut - 5) / 14) << "cut at " << cut;
  }
  Dict d;
  const Bytes promised = textEntries(3, 2);  // the header promises more than there is
  load(d, promised);
  EXPECT_EQ(d.GetCount(), 2u);
  EXPECT_EQ(stringAt(d, "k1"), "b");
  List l;
  const Bytes list = kList1Hi;
  // Without its last byte the second element announces 2 bytes and has 1. It is dropped whole, and
  // the first element stays.
  const Bytes shortList(list.begin(), list.end() - 1);
  load(l, shortList);
  EXPECT_EQ(l.GetCount(), 1u);
}

TEST(DataFormatTest, RepeatedKeyKeepsTheLastValue) {
  // The header announces 2 entries and one is present; the appended entry, with the same key, is
  // the second. The dump must then count 1, since the count comes from the entries kept and not
  // from the header that was read.
  Bytes b = textEntries(2, 1);
  Bytes again = {0x03, 0x03, 0, 0, 0, 0x0c, 0x01, 0, 0, 0, 'k', '0', 0, 'z'};
  b.insert(b.end(), again.begin(), again.end());
  Dict d;
  load(d, b);
  EXPECT_EQ(d.GetCount(), 1u);
  EXPECT_EQ(stringAt(d, "k0"), "z");
  EXPECT_EQ(dump(d), (Bytes{0x07, 0x01, 0, 0, 0, 0x03, 0x03, 0, 0, 0, 0x0c, 0x01, 0, 0, 0, 'k', '0', 0, 'z'}));
}

// The key type is part of a key's identity. The text "a" and the integer 97 share the byte 0x61,
// and three integer widths all hold 5, so comparing values alone would merge entries.
TEST(DataFormatTest, KeysOfDifferentTypesAreDifferent) {
  Dict d;
  int32_t v97 = 97, v5 = 5;
  int16_t s5 = 5;
  uint8_t b5 = 5;
  const struct { uint8_t type; const void* key; uint8_t value; } sets[] = {
      {kKeyText, "a", 1}, {kKeyInt32, &v97, 2}, {kKeyInt32, &v5, 3}, {kKeyInt16, &s5, 4}, {kKeyUInt8, &b5, 5},
  };
  for (const auto& s : sets) ASSERT_TRUE(d.__Set(s.type, s.key, kTagUInt8, &s.value, 1));
  EXPECT_EQ(d.GetCount(), 5u);
  for (const auto& s : sets) {
    unsigned n = 0;
    const uint8_t* p = static_cast<const uint8_t*>(d.__Get(s.type, s.key, n));
    ASSERT_TRUE(p && n == 1);
    EXPECT_EQ(*p, s.value);
  }
  // Round trip through the bytes keeps them apart, with their 4-byte key forms.
  Bytes bytes = dump(d);
  Dict back;
  load(back, bytes);
  EXPECT_EQ(back.GetCount(), 5u);
  // Equal bytes also mean that the order of the entries survives the round trip.
  EXPECT_EQ(dump(back), bytes);
}

TEST(DataFormatTest, EmptyValuesAndAbsentKeys) {
  Dict d;
  ASSERT_TRUE(d.__Set(kKeyText, "e", kTagBytes, "", 0));
  // Starts at 7 to prove that __Get writes the length even when it returns null. An empty value
  // and a missing key look the same to the caller, and just GetCount() shows that the entry
  // exists.
  unsigned n = 7;
  EXPECT_EQ(d.__Get(kKeyText, "e", n), nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(d.GetCount(), 1u);
  n = 7;
  EXPECT_EQ(d.__Get(kKeyText, "missing", n), nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(d.__GetData(kKeyText, "e"), nullptr);
  const char* text = "hello";
  ASSERT_TRUE(d.__Set(kKeyText, "s", kTagString, &text, 5));  // tag 3: pointer to the bytes
  EXPECT_EQ(stringAt(d, "s"), "hello");
  // __GetData is for containers; a value with another tag gives null, as an absent key does.
  EXPECT_EQ(d.__GetData(kKeyText, "s"), nullptr);
  EXPECT_FALSE(d.__Set(kKeyText, nullptr, kTagBytes, "x", 1));
  EXPECT_FALSE(d.__Set(9, "x", kTagBytes, "x", 1));  // not a key type
  // A text key may take at most 255 bytes including its terminating zero: 254 letters fit and 255
  // do not.
  EXPECT_FALSE(d.__Set(kKeyText, std::string(255, 'k').c_str(), kTagBytes, "x", 1));
  EXPECT_TRUE(d.__Set(kKeyText, std::string(254, 'k').c_str(), kTagBytes, "x", 1));
  Dict nothing;
  IData* p = &nothing;
  EXPECT_TRUE(d.__Set(kKeyText, "n", kTagDict, &p, 0));
  // An empty child is a valid value, but a null child pointer is refused and adds no entry.
  p = nullptr;
  EXPECT_FALSE(d.__Set(kKeyText, "m", kTagDict, &p, 0));
  List l;
  EXPECT_EQ(l.__Get(0, n, nullptr), nullptr);
  EXPECT_EQ(l.__GetData(3), nullptr);
  l.__Remove(0);
}

// Key bytes as a careless peer might send them: the key is what a reader
// would make of them, and Dump writes them in their exact form.
TEST(DataFormatTest, LoosePeerKeysAreNormalised) {
  // Three entries are announced and two survive. The text key ends at its first zero, giving "ab".
  // The integer key with 2 bytes is too short and is skipped without ending the load. The one with
  // 6 bytes uses the first 4 and gives 7.
  Bytes b = {0x07, 0x03, 0, 0, 0,
             0x03, 0x04, 0, 0, 0, 0x0f, 0x01, 0, 0, 0, 'a', 'b', 0, 'x', 0x01,  // text with trailing junk
             0x01, 0x02, 0, 0, 0, 0x0f, 0x01, 0, 0, 0, 0x05, 0x00, 0x02,         // integer key cut to 2 bytes
             0x01, 0x06, 0, 0, 0, 0x0f, 0x01, 0, 0, 0, 0x07, 0, 0, 0, 0xaa, 0xbb, 0x03};  // padded integer key
  Dict d;
  load(d, b);
  EXPECT_EQ(d.GetCount(), 2u);
  unsigned n;
  EXPECT_NE(d.__Get(kKeyText, "ab", n), nullptr);
  int32_t seven = 7;
  EXPECT_NE(d.__Get(kKeyInt32, &seven, n), nullptr);
  Dict back;
  const Bytes once = dump(d);
  load(back, once);
  EXPECT_EQ(back.GetCount(), 2u);
  EXPECT_EQ(dump(back), once);
}

TEST(DataFormatTest, NestedChangesAreWrittenWithTheirNewLength) {
  Dict top;
  load(top, kDictL1);
  // The parent keeps ownership of the returned child, so the pointer is not deleted here and must
  // not be used once the entry is replaced or removed.
  List* inner = dynamic_cast<List*>(top.__GetData(kKeyText, "l"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(top.__GetData(kKeyText, "l"), inner);  // parsed once, kept
  std::string big(3000, 'q');  // the output buffer must grow while the child writes
  ASSERT_TRUE(inner->__Add(kTagBytes, big.data(), static_cast<unsigned>(big.size())));
  Bytes out = dump(top);
  // 17 bytes come before the nested list (5 header, 10 entry header, 2 key), 14 are the old list,
  // and the new element adds 5 + 3000.
  ASSERT_EQ(out.size(), 17u + 14u + 5u + 3000u);
  uint32_t length;
  // The value length starts at offset 11: 5 for the container header, 1 for the key type, 4 for
  // the key length and 1 for the value tag.
  std::memcpy(&length, &out[11], 4);
  EXPECT_EQ(length, 14u + 5u + 3000u);

  Dict back;
  load(back, out);
  List* again = dynamic_cast<List*>(back.__GetData(kKeyText, "l"));
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->GetCount(), 2u);
  unsigned n = 0;
  const char* p = static_cast<const char*>(again->__Get(1, n, nullptr));
  EXPECT_EQ(std::string(p, n), big);

  // A dictionary inside a list, changed through the list.
  List outer;
  IData* child = &back;
  outer.__Add(kTagDict, &child, 0);
  Dict* viaList = dynamic_cast<Dict*>(outer.__GetData(0));
  ASSERT_NE(viaList, nullptr);
  viaList->__Remove(kKeyText, "l");
  // The change made through the child reaches the outer dump: the element's length is now 5, the
  // bare header of an empty dictionary.
  EXPECT_EQ(dump(outer), (Bytes{0x08, 0x01, 0, 0, 0, 0x07, 0x05, 0, 0, 0, 0x07, 0, 0, 0, 0}));
}

// A child parsed from bytes in its parent's value cache must not point into
// it: the cache moves when the parent grows.
TEST(DataFormatTest, ChildOfACachedValueSurvivesTheCacheMoving) {
  Dict inner;
  const char* text = "still here";
  inner.__Set(kKeyText, "t", kTagString, &text, 10);
  Dict top;
  IData* p = &inner;
  top.__Set(kKeyText, "n", kTagDict, &p, 0);
  Dict* child = dynamic_cast<Dict*>(top.__GetData(kKeyText, "n"));
  ASSERT_NE(child, nullptr);
  // Two values of 5000 bytes push the parent's cache well past its earlier size, after the child
  // has been parsed.
  std::string big(5000, 'b');
  top.__Set(kKeyText, "big", kTagBytes, big.data(), static_cast<unsigned>(big.size()));
  top.__Set(kKeyText, "bigger", kTagBytes, big.data(), static_cast<unsigned>(big.size()));
  // Reuse and scribble over whatever blocks the cache gave back.
  CSimplePool* pool = CSimplePool::GetInstance();
  void* scribble[4];
  for (auto& s : scribble) {
    // The pool hands out the newest free chunk of a class first, and 5000 and 8192 bytes fall in
    // the same class. Blocks just given back are therefore likely to be overwritten here, which
    // would spoil a child still pointing into them.
    s = pool->Alloc(8192);
    std::memset(s, 0xee, 8192);
  }
  EXPECT_EQ(stringAt(*child, "t"), "still here");
  Dict back;
  Bytes out = dump(top);
  load(back, out);
  Dict* n = dynamic_cast<Dict*>(back.__GetData(kKeyText, "n"));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(stringAt(*n, "t"), "still here");
  for (auto& s : scribble) pool->Release(s);
}

TEST(DataFormatTest, RemoveAndReplaceDropChildren) {
  Dict top;
  load(top, kDictL1);
  // Parses the list first, so that the replacement below has a live child to drop.
  ASSERT_NE(top.__GetData(kKeyText, "l"), nullptr);
  int32_t two = 2;
  top.__Set(kKeyText, "l", kTagInt32, &two, 4);  // replaced: the child goes
  EXPECT_EQ(top.__GetData(kKeyText, "l"), nullptr);
  EXPECT_EQ(intAt(top, "l"), 2);
  top.__Remove(kKeyText, "l");
  // Removing an absent key does nothing, so the second call is harmless.
  top.__Remove(kKeyText, "l");
  EXPECT_EQ(top.GetCount(), 0u);

  List l;
  for (int32_t i = 0; i < 4; ++i) l.__Add(kTagInt32, &i, 4);
  // Later elements move down: 0, 1, 2, 3 becomes 0, 2, 3, so index 1 then holds 2. Index 9 is out
  // of range and is ignored.
  l.__Remove(1);
  l.__Remove(9);
  ASSERT_EQ(l.GetCount(), 3u);
  __DATA_NODE node;
  unsigned n;
  // The optional last argument receives the element's tag and length; callers that don't need them
  // pass null.
  const void* p = l.__Get(1, n, &node);
  int32_t v;
  std::memcpy(&v, p, 4);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(int{node.value_tag}, int{kTagInt32});
  EXPECT_EQ(uint32_t{node.value_length}, 4u);  // a packed field: compared by value
}

namespace {

// Totals handed to the callback through the untyped user pointer of Each.
struct Visits {
  unsigned calls = 0, children = 0, withBytes = 0;
};

// The count argument is the size of the whole dictionary, 3 on each call, not a running number.
// The result is true for text keys, so the return value of Each can be told apart from the number
// of calls.
bool countDict(unsigned, unsigned count, const __HASH_KEY* key, __KEYVALUE_DATA_NODE*, const void* bytes,
               IData* child, void* user) {
  Visits* v = static_cast<Visits*>(user);
  ++v->calls;
  if (child) ++v->children;
  if (bytes) ++v->withBytes;
  EXPECT_EQ(count, 3u);
  return key->type == kKeyText;
}

}  // namespace

TEST(DataFormatTest, EachPassesChildOrBytesAndCountsTrueResults) {
  Dict d;
  load(d, kDictL1);
  // Parses the list so that its entry is visited with a child and no bytes; the two entries added
  // below are visited with bytes and no child.
  d.__GetData(kKeyText, "l");
  int32_t one = 1;
  d.__Set(kKeyInt32, &one, kTagInt32, &one, 4);
  d.__Set(kKeyText, "s", kTagBytes, "x", 1);
  Visits v;
  EXPECT_EQ(d.Each(countDict, &v), 2u);  // false for the integer key, and the visit went on
  EXPECT_EQ(v.calls, 3u);
  EXPECT_EQ(v.children, 1u);
  EXPECT_EQ(v.withBytes, 2u);
  // A null callback visits nothing and returns 0.
  EXPECT_EQ(d.Each(nullptr, nullptr), 0u);
}

TEST(DataFormatTest, NestingDeeperThanTheLimitIsNotParsed) {
  // {'a': {'a': ... {} ...}} 100 levels deep, built inside out.
  Bytes b = {0x07, 0, 0, 0, 0};
  // 99 wrappers around one empty dictionary make 100 levels. Each adds 17 bytes and stores the
  // size of what it encloses at offset 11, so the nesting has to be built from the innermost
  // outwards.
  for (int i = 0; i < 99; ++i) {
    Bytes outer = {0x07, 0x01, 0, 0, 0, 0x03, 0x02, 0, 0, 0, 0x07, 0, 0, 0, 0, 'a', 0};
    uint32_t n = static_cast<uint32_t>(b.size());
    std::memcpy(&outer[11], &n, 4);
    outer.insert(outer.end(), b.begin(), b.end());
    b = outer;
  }
  Dict top;
  load(top, b);
  Dict* at = &top;
  unsigned depth = 1;
  // __GetData returns null at the first level that is not parsed, and dynamic_cast passes the null
  // on, which ends the loop. The depth starts at 1 because the top dictionary counts as a level.
  while (Dict* next = dynamic_cast<Dict*>(at->__GetData(kKeyText, "a"))) {
    at = next;
    ++depth;
  }
  EXPECT_EQ(depth, kMaxNestingDepth);
  EXPECT_EQ(dump(top), b);  // what is not parsed is written as it stands
}

TEST(DataFormatTest, WritersBuildAnEntryByOffsets) {
  CAutoExpandBuffer<512> out;
  out.AppendStr("pad");
  // The writers return offsets instead of pointers because the buffer can move when it grows. The
  // padding makes the header's offset 3, so code that assumed a start at 0 would fail.
  unsigned header = __write_header(&out, kTagDict);
  EXPECT_EQ(header, 3u);
  uint8_t entry[kEntryHeaderSize] = {0};
  // Fills in the key's type and length in the first part of the entry header, then appends the
  // header and the key. The result is the header's offset, 3 + 5 = 8.
  unsigned at = __write_value(&out, entry, kEntryHeaderSize, "a", 2, reinterpret_cast<__DATA_HEADER*>(entry), kKeyText);
  EXPECT_EQ(at, 8u);
  int32_t one = 1;
  // Completes the value's tag and length in the header already written at offset 8, then appends
  // the value. It starts at 8 + 10 + 2 = 20, which is the result.
  EXPECT_EQ(__write_key_value(&out, at, &one, 4, kTagInt32), 20u);
  // The count sits right after the one-byte tag and is filled in once the number of entries is
  // known.
  __write_u32_at(&out, header + 1, 1);
  __write_u32_at(&out, out.GetDataSize(), 99);  // outside the data: ignored
  EXPECT_EQ(Bytes(out.GetPtr() + 3, out.GetPtr() + out.GetDataSize()), kDictA1);

  CAutoExpandBuffer<512> list;
  __DATA_HEADER element = {0, 0};
  EXPECT_EQ(__write_value(&list, &element, kDataHeaderSize, "hi", 2, &element, kTagBytes), 0u);
  EXPECT_EQ(Bytes(list.GetPtr(), list.GetPtr() + list.GetDataSize()), (Bytes{0x0c, 0x02, 0, 0, 0, 'h', 'i'}));
}

// Past a handful of entries the dictionary keeps a hash index: every entry
// must stay reachable through growth, removal, reload and repeated keys.
TEST(DataFormatTest, LargeDictionariesFindEveryKey) {
  Dict d;
  char name[16];
  // Each number is stored under a text key and an integer key, 600 entries in all. Removing the
  // 150 even text keys leaves 450.
  for (int32_t i = 0; i < 300; ++i) {
    snprintf(name, sizeof name, "k%d", i);
    ASSERT_TRUE(d.__Set(kKeyText, name, kTagInt32, &i, 4));
    ASSERT_TRUE(d.__Set(kKeyInt32, &i, kTagInt32, &i, 4));
  }
  for (int32_t i = 0; i < 300; i += 2) {
    snprintf(name, sizeof name, "k%d", i);
    d.__Remove(kKeyText, name);
  }
  EXPECT_EQ(d.GetCount(), 450u);
  const Bytes bytes = dump(d);
  Dict back;
  load(back, bytes);
  ASSERT_EQ(back.GetCount(), 450u);
  for (int32_t i = 0; i < 300; ++i) {
    snprintf(name, sizeof name, "k%d", i);
    unsigned n = 0;
    EXPECT_EQ(back.__Get(kKeyText, name, n) != nullptr, i % 2 == 1) << name;
    const void* p = back.__Get(kKeyInt32, &i, n);
    ASSERT_TRUE(p && n == 4) << i;
    int32_t v;
    std::memcpy(&v, p, 4);
    EXPECT_EQ(v, i);
  }
  // Ten keys, then the same ten again without their own container header (begin() + 5). The first
  // header announces 20, so both runs are read, and the repeats must find the existing entries.
  Bytes twice = textEntries(20, 10);
  const Bytes more = textEntries(10, 10);
  twice.insert(twice.end(), more.begin() + 5, more.end());
  Dict repeated;
  load(repeated, twice);
  EXPECT_EQ(repeated.GetCount(), 10u);
}
