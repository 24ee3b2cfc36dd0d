// UTF-8 decoding for the engine: one strict decoder that the text renderer and
// the Java bridge share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace stage2d {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads the sequence at text[i] (i < length) into `cp` and moves i past it. False,
// i unchanged, when it is not well formed: a byte that cannot lead a sequence, a
// continuation byte missing or a sequence cut by the end, an overlong form, a
// value beyond U+10FFFF. Two forms Java writes are taken as well: C0 80 for U+0000
// and surrogates as three-byte sequences (CESU-8); a caller that wants neither
// checks for them itself.
bool sgDecodeUtf8(const unsigned char* text, size_t length, size_t& i, uint32_t& cp);

// The code points of the first `length` bytes of `text`; each byte that does not
// start a well-formed sequence becomes one U+FFFD.
std::u32string sgUtf8ToCodePoints(const char* text, size_t length);

}  // namespace stage2d
