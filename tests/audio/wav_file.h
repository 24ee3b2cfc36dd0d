// Small WAV files for audio tests, made in memory.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace stage2d_test {

inline void putLE(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV file of a sine tone lasting `ms` milliseconds.
inline std::string wavBytes(int ms) {
  const uint32_t rate = 22050;
  const uint32_t frames = rate * static_cast<uint32_t>(ms) / 1000;
  std::string wav = "RIFF";
  putLE(&wav, 36 + frames * 2, 4);
  wav += "WAVEfmt ";
  putLE(&wav, 16, 4);        // format chunk size
  putLE(&wav, 1, 2);         // PCM
  putLE(&wav, 1, 2);         // mono
  putLE(&wav, rate, 4);
  putLE(&wav, rate * 2, 4);  // bytes per second
  putLE(&wav, 2, 2);         // bytes per frame
  putLE(&wav, 16, 2);        // bits per sample
  wav += "data";
  putLE(&wav, frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    auto sample = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    putLE(&wav, static_cast<uint16_t>(sample), 2);
  }
  return wav;
}

}  // namespace stage2d_test
