// A forward-only reader over bytes it does not own (a receive buffer, a
// container's value bytes). Build it on the stack; it must not outlive them.
#pragma once

#include <cstdint>

class CBufferReader {
 public:
  CBufferReader() = default;
  CBufferReader(const void* data, unsigned length)
      : m_cursor(static_cast<const uint8_t*>(data)), m_start(m_cursor),
        m_remain(data ? length : 0), m_total(m_remain) {}

  // The next n bytes, consumed; null (nothing consumed) when fewer remain.
  // Read(0) is the cursor.
  const uint8_t* Read(unsigned n) {
    if (n > m_remain) return nullptr;
    const uint8_t* at = m_cursor;
    m_cursor += n;
    m_remain -= n;
    return at;
  }

  // Steps back over n bytes already read (the decoder peeks at a 5-byte
  // header this way). False, nothing moved, when that would pass the start.
  bool Back(unsigned n) {
    if (n > m_total - m_remain) return false;
    m_cursor -= n;
    m_remain += n;
    return true;
  }

  const uint8_t* GetCursor() const { return m_cursor; }
  const uint8_t* GetStart() const { return m_start; }
  unsigned GetRemain() const { return m_remain; }
  unsigned GetTotal() const { return m_total; }

 private:
  const uint8_t* m_cursor = nullptr;  // next byte to read
  const uint8_t* m_start = nullptr;   // first byte of the range
  unsigned m_remain = 0;              // bytes left
  unsigned m_total = 0;               // length of the range
};
