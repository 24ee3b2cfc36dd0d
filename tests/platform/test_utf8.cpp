// The one UTF-8 decoder of the engine (text rendering, the Java bridge): what is
// well formed, what is not, and the two forms of Java's own that it takes.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/SGUtf8.h"

namespace stage2d {
namespace {

TEST(Utf8Test, DecodesWellFormedAndReplacesEachBadByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
  };
  const char32_t R = kReplacementCharacter;
  const Case cases[] = {
      {"ascii", "ab", U"ab"},
      {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", U"\u00e9\u20ac\U0001F600"},
      {"stray continuation byte", "a\x80z", {U'a', R, U'z'}},
      {"overlong slash", "\xc0\xaf", {R, R}},
      {"overlong three-byte form", "\xe0\x80\xaf", {R, R, R}},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}},
      {"not a lead byte", "\xf8\x88\x80\x80\x80", {R, R, R, R, R}},
      {"sequence cut by the end", "x\xe2\x82", {U'x', R, R}},
      {"continuation missing", "\xe2\x28\xa1", {R, U'(', R}},
      {"Java's two-byte U+0000", std::string("\xc0\x80", 2), std::u32string(1, U'\0')},
      {"a surrogate as three bytes (Java's form)", "\xed\xa0\xbd", std::u32string(1, char32_t(0xD83D))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sgUtf8ToCodePoints(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
  }
}

TEST(Utf8Test, AFailedSequenceLeavesThePositionWhereItWas) {
  const unsigned char bytes[] = {0xe2, 0x82};
  size_t i = 0;
  uint32_t cp = 7;
  EXPECT_FALSE(sgDecodeUtf8(bytes, sizeof bytes, i, cp));
  EXPECT_EQ(i, 0u);
  EXPECT_EQ(cp, 7u);
}

}  // namespace
}  // namespace stage2d
