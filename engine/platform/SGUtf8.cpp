/*
 * Decodes UTF-8 one sequence at a time; the whole-text function calls the decoder in a loop and
 * steps over one byte itself after each failure, since the decoder then leaves the index alone.
 */
#include "engine/platform/SGUtf8.h"

namespace stage2d {

bool sgDecodeUtf8(const unsigned char* text, size_t length, size_t& i, uint32_t& cp) {
  const unsigned char lead = text[i];
  const size_t extra = lead < 0x80             ? 0
                       : (lead & 0xE0) == 0xC0 ? 1
                       : (lead & 0xF0) == 0xE0 ? 2
                       : (lead & 0xF8) == 0xF0 ? 3
                                               : 9;
  // Testing for 9 here also keeps extra within the two tables below.
  if (extra == 9 || length - i <= extra) return false;  // not a lead byte, or a cut sequence
  static const uint32_t kMask[] = {0x7F, 0x1F, 0x0F, 0x07};
  static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  uint32_t value = lead & kMask[extra];
  for (size_t k = 1; k <= extra; ++k) {
    if ((text[i + k] & 0xC0) != 0x80) return false;
    value = (value << 6) | (text[i + k] & 0x3F);
  }
  const bool modifiedNul = extra == 1 && value == 0;
  // C1 81 gives 0x41, below the two-byte minimum 0x80, and is refused as overlong; C0 80 gives 0
  // and passes.
  if ((value < kMinimum[extra] && !modifiedNul) || value > 0x10FFFF) return false;
  cp = value;
  i += extra + 1;
  return true;
}

std::u32string sgUtf8ToCodePoints(const char* text, size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::u32string out;
  out.reserve(length);
  for (size_t i = 0; i < length;) {
    uint32_t cp = 0;
    if (sgDecodeUtf8(bytes, length, i, cp)) {
      out.push_back(static_cast<char32_t>(cp));
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
    }
  }
  return out;
}

}  // namespace stage2d
