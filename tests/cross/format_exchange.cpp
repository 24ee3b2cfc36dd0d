// format_exchange: one value-format file, written and read on either processor,
// for the exchange test between this machine and the device's 32-bit ARM.
//
//   format_exchange write FILE   writes the reference dictionary's encoding
//   format_exchange check FILE   loads FILE, checks every value of the reference
//                                dictionary, and that dumping it again and
//                                encoding the reference here both give FILE's bytes
//
// Exit status 0 when the file is written or checks out, 1 otherwise (with a line
// on stderr saying what differs), 2 for a bad command line.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "net/AutoExpandBuffer.h"
#include "net/BufferReader.h"
#include "net/DataFormat.h"

namespace {

std::string bytesOf(IData& data) {
  CAutoExpandBuffer<512> out;
  data.Dump(&out);
  return std::string(reinterpret_cast<const char*>(out.GetPtr()), out.GetDataSize());
}

template <class T>
bool setValue(Dict& d, const char* key, uint8_t tag, T value) {
  return d.__Set(kKeyText, key, tag, &value, sizeof value);
}

// Every scalar kind, text and int keys, a nested list and a nested dictionary,
// values with the high bits set: what would show a byte-order, width or
// alignment difference between the two processors.
std::string reference() {
  Dict inner;
  setValue<int32_t>(inner, "deep", kTagInt32, -7);
  List list;
  const int32_t one = 1;
  const double half = 0.5;
  list.__Add(kTagInt32, &one, 4);
  list.__Add(kTagDouble, &half, 8);
  list.__Add(kTagBytes, "two", 3);
  IData* innerData = &inner;  // containers are given as a pointer to the container
  list.__Add(kTagDict, &innerData, 0);

  Dict d;
  setValue<int32_t>(d, "int32", kTagInt32, -123456789);
  setValue<int64_t>(d, "int64", kTagInt64, INT64_C(-1234567890123456789));
  setValue<float>(d, "float", kTagFloat, 3.25f);
  setValue<double>(d, "double", kTagDouble, -1.0 / 3.0);
  setValue<uint8_t>(d, "bool", kTagBool, 1);
  setValue<int16_t>(d, "int16", kTagInt16, -32000);
  setValue<uint8_t>(d, "uint8", kTagUInt8, 250);
  const char* text = "h\xc3\xa9llo";  // tag 3 texts are given as a pointer to their bytes
  d.__Set(kKeyText, "text", kTagString, &text, 6);
  d.__Set(kKeyText, "bytes", kTagBytes, "\x00\xff\x80\x7f", 4);
  d.__Set(kKeyText, "none", kTagNone, nullptr, 0);
  const int32_t intKey = -42;
  const uint32_t big = 0xfedcba98u;
  d.__Set(kKeyInt32, &intKey, kTagInt32, &big, 4);
  IData* listData = &list;
  d.__Set(kKeyText, "list", kTagList, &listData, 0);
  d.__Set(kKeyText, "dict", kTagDict, &innerData, 0);
  return bytesOf(d);
}

bool fail(const std::string& what) {
  std::fprintf(stderr, "format_exchange: %s\n", what.c_str());
  return false;
}

template <class T>
bool expectValue(Dict& d, const char* key, T expected) {
  unsigned length = 0;
  const void* bytes = d.__Get(kKeyText, key, length);
  if (!bytes || length != sizeof(T)) return fail(std::string("no value of the right size for ") + key);
  T value;
  std::memcpy(&value, bytes, sizeof value);
  if (std::memcmp(&value, &expected, sizeof value) != 0) return fail(std::string("another value for ") + key);
  return true;
}

bool check(const std::string& file) {
  CBufferReader reader(file.data(), static_cast<unsigned>(file.size()));
  Dict d;
  d.Load(&reader);
  if (d.GetCount() != 13) return fail("13 entries expected, " + std::to_string(d.GetCount()) + " loaded");
  bool ok = expectValue<int32_t>(d, "int32", -123456789) && expectValue<int64_t>(d, "int64", INT64_C(-1234567890123456789)) &&
            expectValue<float>(d, "float", 3.25f) && expectValue<double>(d, "double", -1.0 / 3.0) &&
            expectValue<uint8_t>(d, "bool", 1) && expectValue<int16_t>(d, "int16", -32000) &&
            expectValue<uint8_t>(d, "uint8", 250);
  unsigned length = 0;
  const void* text = d.__Get(kKeyText, "text", length);
  ok = ok && (text && length == 6 && std::memcmp(text, "h\xc3\xa9llo", 6) == 0 ? true : fail("another text"));
  const int32_t intKey = -42;
  const void* big = d.__Get(kKeyInt32, &intKey, length);
  ok = ok && (big && length == 4 && std::memcmp(big, "\x98\xba\xdc\xfe", 4) == 0 ? true : fail("another int-keyed value"));
  List* list = dynamic_cast<List*>(d.__GetData(kKeyText, "list"));
  ok = ok && (list && list->GetCount() == 4 ? true : fail("the nested list is not there"));
  if (ok) {
    Dict* inList = dynamic_cast<Dict*>(list->__GetData(3));
    ok = inList && expectValue<int32_t>(*inList, "deep", -7);
  }
  Dict* inner = dynamic_cast<Dict*>(d.__GetData(kKeyText, "dict"));
  ok = ok && inner && expectValue<int32_t>(*inner, "deep", -7);
  ok = ok && (bytesOf(d) == file ? true : fail("dumping the loaded file gives other bytes"));
  ok = ok && (reference() == file ? true : fail("this processor encodes the reference into other bytes"));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "write") != 0 && std::strcmp(argv[1], "check") != 0)) {
    std::fprintf(stderr, "usage: format_exchange write|check FILE\n");
    return 2;
  }
  if (std::strcmp(argv[1], "write") == 0) {
    std::ofstream out(argv[2], std::ios::binary);
    out << reference();
    return out.good() ? 0 : 1;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) return fail(std::string("cannot read ") + argv[2]) ? 0 : 1;
  std::ostringstream content;
  content << in.rdbuf();
  return check(content.str()) ? 0 : 1;
}
