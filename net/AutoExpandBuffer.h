// Growable byte buffers whose blocks come from the process-wide pool.
//
// A buffer takes an N-byte initial block on first need and keeps it for its
// whole life; when data outgrows it, the data moves to a grown block from the
// pool, which goes back on Reset (and on an Align that consumes everything),
// so a buffer that grew for one large message shrinks back to N bytes once it
// is emptied. Data always starts at the start of the block in use.
#pragma once

#include <cstdint>
#include <cstring>

#include "net/MemoryPool.h"

class IAutoExpandBuffer {
 public:
  virtual ~IAutoExpandBuffer() {}
  virtual uint8_t* GetRawBuffer() = 0;                    // the initial block (taken on first call)
  virtual uint8_t* GetCurrPtr() = 0;                      // one past the last data byte
  virtual uint8_t* GetDataEnd() = 0;                      // the last data byte, null when empty
  virtual uint8_t* GetPtr() = 0;                          // the first data byte
  virtual void SetOffset(unsigned n) = 0;                 // claim n bytes written through GetCurrPtr
  virtual unsigned GetSize() = 0;                         // capacity
  virtual unsigned GetDataSize() = 0;                     // bytes held
  virtual unsigned GetRemainSize() = 0;                   // capacity - bytes held
  virtual bool Align(unsigned n) = 0;                     // drop the first n bytes
  virtual bool Expand(unsigned n) = 0;                    // grow the capacity to n
  virtual void Reset(bool zero) = 0;                      // empty, back on the initial block
  virtual bool CopyFrom(void* src, unsigned len) = 0;     // replace the content
  virtual void Append(const void* src, unsigned len) = 0; // add bytes at the end
  virtual void AppendChar(char c) = 0;
  virtual void AppendStr(const char* s) = 0;              // without the NUL
  virtual bool IsDamaged() = 0;
  virtual void Discard() = 0;                             // forget the initial block
};

template <unsigned N>
class CAutoExpandBuffer : public IAutoExpandBuffer {
 public:
  CAutoExpandBuffer() { Reset(false); }
  ~CAutoExpandBuffer() override {
    CSimplePool* pool = CSimplePool::GetInstance();
    pool->Release(m_grown);
    pool->Release(m_initial);
  }
  CAutoExpandBuffer(const CAutoExpandBuffer&) = delete;
  CAutoExpandBuffer& operator=(const CAutoExpandBuffer&) = delete;

  // The initial block, taken from the pool on first call. Null only when the
  // pool cannot supply N bytes.
  uint8_t* GetRawBuffer() override {
    if (!m_initial) m_initial = static_cast<uint8_t*>(CSimplePool::GetInstance()->Alloc(N));
    return m_initial;
  }
  uint8_t* GetCurrPtr() override { return m_write; }
  uint8_t* GetDataEnd() override { return m_write != m_data ? m_write - 1 : nullptr; }
  uint8_t* GetPtr() override { return m_data; }

  // Moves the write position forward over n bytes the caller filled in place;
  // ignored when they would pass the capacity.
  void SetOffset(unsigned n) override {
    if (m_data && uint64_t(GetDataSize()) + n <= m_capacity) m_write += n;
  }
  unsigned GetSize() override { return m_capacity; }
  unsigned GetDataSize() override { return static_cast<unsigned>(m_write - m_data); }
  unsigned GetRemainSize() override { return m_capacity - GetDataSize(); }

  // Drops the first n data bytes, keeping the rest in order. n = 0: false,
  // nothing changes. n >= data size: the buffer is reset (back on its initial
  // block) and the result is false. Otherwise true.
  bool Align(unsigned n) override {
    if (n == 0) return false;
    unsigned size = GetDataSize();
    if (n >= size) {
      Reset(false);
      return false;
    }
    std::memmove(m_data, m_data + n, size - n);
    m_write -= n;
    return true;
  }

  // Grows the capacity to exactly n, keeping the data. False, with nothing
  // changed, when n does not exceed the capacity or no block can be had. The
  // initial block is never handed back on growth; a grown block is, once the
  // data leaves it.
  bool Expand(unsigned n) override {
    if (n <= m_capacity) return false;
    CSimplePool* pool = CSimplePool::GetInstance();
    unsigned size = GetDataSize();
    uint8_t* block;
    if (m_grown) {
      block = static_cast<uint8_t*>(pool->Expand(m_grown, size, n));
    } else {
      block = static_cast<uint8_t*>(pool->Alloc(n));
      if (block && size) std::memcpy(block, m_data, size);
    }
    if (!block) return false;
    m_grown = block;
    m_data = block;
    m_write = block + size;
    m_capacity = n;
    return true;
  }

  // Empties the buffer onto its initial block with capacity N, returning any
  // grown block; zero fills the N bytes with 0.
  void Reset(bool zero) override {
    if (m_grown) {
      CSimplePool::GetInstance()->Release(m_grown);
      m_grown = nullptr;
    }
    m_data = m_write = GetRawBuffer();
    m_capacity = m_data ? N : 0;
    if (zero && m_data) std::memset(m_data, 0, N);
  }

  // Replaces the content by len bytes at src (which may lie in this buffer's
  // data). False, content unchanged, when growth was needed and failed, src is
  // null with len > 0, or src is our data but len runs past its end.
  bool CopyFrom(void* src, unsigned len) override {
    if (len == 0) {
      m_write = m_data;
      return true;
    }
    if (!src) return false;
    if (!m_data) Reset(false);
    if (Owns(src)) {  // a range of our own data: it fits where it is
      if (static_cast<const uint8_t*>(src) + len > m_write) return false;
      std::memmove(m_data, src, len);
      m_write = m_data + len;
      return true;
    }
    uint64_t need = uint64_t(GetDataSize()) + len;
    if (need > 0xffffffffu) return false;
    if (need > m_capacity && !Expand(static_cast<unsigned>(need))) return false;
    std::memcpy(m_data, src, len);
    m_write = m_data + len;
    return true;
  }

  // Adds len bytes at the end, growing to exactly the needed size first when
  // they do not fit. src may lie in the buffer's own data. Nothing happens
  // for a null src, a range running past our own data, or a failed growth.
  void Append(const void* src, unsigned len) override {
    if (!src || len == 0) return;
    if (Owns(src) && static_cast<const uint8_t*>(src) + len > m_write) return;  // past our own data
    unsigned size = GetDataSize();
    uint64_t need = uint64_t(size) + len;
    if (need > m_capacity || !m_data) {
      if (need > 0xffffffffu) return;
      // src may point into our own data, which growth moves.
      long offset = Owns(src) ? static_cast<const uint8_t*>(src) - m_data : -1;
      if (!m_data) Reset(false);
      if (need > m_capacity && !Expand(static_cast<unsigned>(need))) return;
      if (!m_data) return;
      if (offset >= 0) src = m_data + offset;
    }
    std::memmove(m_write, src, len);  // src may be our own data
    m_write += len;
  }
  void AppendChar(char c) override { Append(&c, 1); }
  void AppendStr(const char* s) override {
    if (s) Append(s, static_cast<unsigned>(std::strlen(s)));
  }
  bool IsDamaged() override { return m_damaged; }

  // Forgets the initial block without returning it: whoever took it through
  // GetRawBuffer now owns it. When it was the block in use, the buffer is left
  // empty and takes a fresh initial block on its next write or Reset.
  void Discard() override {
    if (m_data == m_initial) {
      m_data = m_write = nullptr;
      m_capacity = 0;
    }
    m_initial = nullptr;
  }

 private:
  bool Owns(const void* p) const {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return m_data && b >= m_data && b < m_write;
  }

  uint8_t* m_initial = nullptr;   // N bytes, kept for the buffer's life
  uint8_t* m_grown = nullptr;     // the block in use once data outgrew N bytes
  uint8_t* m_write = nullptr;     // one past the last data byte
  uint8_t* m_data = nullptr;      // the first data byte: start of the block in use
  uint32_t m_capacity = N;
  bool m_damaged = false;         // no operation sets it
};

extern template class CAutoExpandBuffer<512>;
extern template class CAutoExpandBuffer<4096>;
