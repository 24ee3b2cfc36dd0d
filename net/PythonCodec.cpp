#include "net/PythonCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>

// [SECTION] value classification
// [SECTION] encoder
// [SECTION] decoder

// ---------------------------------------------------------------- [SECTION] value classification
namespace {

// One Python value, ready to be written: either scalar bytes, or a nested
// container to encode in place. `owned` keeps a converted string alive.
struct Scalar {
  uint8_t tag = 0;
  const void* data = nullptr;
  unsigned length = 0;
  PyObject* nested = nullptr;  // dict or sequence for tags 7 and 8
  PyObject* owned = nullptr;   // new reference to release afterwards
  int32_t i32 = 0;
  int64_t i64 = 0;
  uint8_t byte = 0;
  double f64 = 0;

  ~Scalar() { Py_XDECREF(owned); }
};

void setInteger(Scalar& s, long long v) {
  if (v >= INT32_MIN && v <= INT32_MAX) {
    s.tag = kTagInt32;
    s.i32 = static_cast<int32_t>(v);
    s.data = &s.i32;
    s.length = 4;
  } else {
    s.tag = kTagInt64;
    s.i64 = v;
    s.data = &s.i64;
    s.length = 8;
  }
}

bool setString(Scalar& s, PyObject* str) {
  Py_ssize_t n = PyString_GET_SIZE(str);
  if (n > 0x7fffffff) return false;
  s.tag = kTagBytes;
  s.data = PyString_AS_STRING(str);
  s.length = static_cast<unsigned>(n);
  return true;
}

// Unicode travels as its UTF-8 bytes: as a sequence it would nest without end.
PyObject* utf8Of(PyObject* unicode) {
  PyObject* str = PyUnicode_AsUTF8String(unicode);
  if (!str) PyErr_Clear();
  return str;
}

// Finds the rule for a value. A dict value keeps bool as tag 5; a list item
// does not (bool is an int there). Ints beyond 32 bits take tag 2, as longs
// do, rather than being cut to 32 bits. False: the value is left out.
bool classify(Scalar& s, PyObject* v, bool boolAsTag5, unsigned depth) {
  if (boolAsTag5 && PyBool_Check(v)) {
    s.tag = kTagBool;
    s.byte = v == Py_True ? 1 : 0;
    s.data = &s.byte;
    s.length = 1;
    return true;
  }
  if (PyInt_Check(v)) {
    setInteger(s, PyInt_AS_LONG(v));
    return true;
  }
  if (PyLong_Check(v)) {
    long long x = PyLong_AsLongLong(v);
    if (x == -1 && PyErr_Occurred()) {  // beyond 64 bits: no form for it
      PyErr_Clear();
      return false;
    }
    setInteger(s, x);
    return true;
  }
  if (PyFloat_Check(v)) {
    s.tag = kTagDouble;
    s.f64 = PyFloat_AS_DOUBLE(v);
    s.data = &s.f64;
    s.length = 8;
    return true;
  }
  if (PyString_Check(v)) return setString(s, v);
  if (PyUnicode_Check(v)) {
    s.owned = utf8Of(v);
    return s.owned && setString(s, s.owned);
  }
  if (depth >= kMaxNestingDepth) return false;  // a nested container here would lie too deep
  if (PyDict_Check(v)) {
    s.tag = kTagDict;
    s.nested = v;
    return true;
  }
  if (PySequence_Check(v)) {
    s.tag = kTagList;
    s.nested = v;
    return true;
  }
  return false;
}

// Makes room for `len` more bytes before an encoder write. A buffer grows to
// exactly what an append needs, so a large encoding would pass every append after
// the first growth through the pool's expand and its class choice; instead, when
// the bytes do not fit, the encoder grows the buffer as an append would and then
// claims the whole pool chunk that growth gave it, so the writes that follow fit
// until the chunk is full. `atLeast` asks for that capacity at once (the size an
// encoding is expected to reach). The buffers' own growth rule is unchanged.
inline void makeRoom(IAutoExpandBuffer* buffer, unsigned len, unsigned atLeast = 0) {
  if (buffer->GetRemainSize() >= len) return;
  const uint64_t need = std::max<uint64_t>(uint64_t(buffer->GetDataSize()) + len, atLeast);
  if (need > 0xffffffffu || !buffer->Expand(static_cast<unsigned>(need))) return;
  const uint32_t chunk = memorypool::chunk_capacity(buffer->GetPtr());
  if (chunk > buffer->GetSize()) buffer->Expand(chunk);
}

// The encoder's write position in the buffer's block. Bytes are stored with
// plain copies into room made beforehand, so an entry costs no buffer call; the
// buffer learns the bytes written (SetOffset) before it is asked to grow, before
// code outside the encoder may run, and when the encoding ends. What lands in the
// buffer is what the buffer's appends would have put there; a write that finds
// no room (growth failed) is dropped, as a failed append is.
//
// Each growth copies the data so far, so a large encoding that doubles its way
// up copies about its own size again. The encoder keeps the size its last
// encoding that had to grow reached (`sizeHint`, at most kMaxSizeHint), and the
// first growth of the next one asks for that much at once: packets of one kind
// come in similar sizes, and what is asked for but not written is never touched.
constexpr unsigned kMaxSizeHint = 1u << 20;

class Out {
 public:
  Out(IAutoExpandBuffer* buffer, unsigned* sizeHint) : m_buffer(buffer), m_sizeHint(sizeHint) { load(); }
  ~Out() {
    flush();
    if (m_grew && m_sizeHint) *m_sizeHint = std::min(size(), kMaxSizeHint);
  }
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;

  // True when n more bytes fit; when they do not, the buffer grows first: by
  // makeRoom when `claim`, else to exactly the size needed, as an append grows it.
  bool reserve(unsigned n, bool claim = true) {
    if (static_cast<size_t>(m_end - m_cur) >= n) return true;
    flush();
    if (claim) {
      makeRoom(m_buffer, n, !m_grew && m_sizeHint ? *m_sizeHint : 0);
      m_grew = true;
    } else {
      const uint64_t need = uint64_t(m_buffer->GetDataSize()) + n;
      if (need <= 0xffffffffu) m_buffer->Expand(static_cast<unsigned>(need));
    }
    load();
    return static_cast<size_t>(m_end - m_cur) >= n;
  }
  // Only after a reserve that covered the bytes.
  void put(const void* bytes, unsigned n) {
    std::memcpy(m_cur, bytes, n);
    m_cur += n;
  }
  void putByte(uint8_t b) { *m_cur++ = b; }
  void putU32(uint32_t v) { put(&v, 4); }

  unsigned size() const { return static_cast<unsigned>(m_cur - m_base); }  // data bytes so far
  // Overwrites the 4 bytes at offset; ignored when they lie outside the data.
  void patchU32(unsigned offset, uint32_t v) {
    if (m_base && uint64_t(offset) + 4 <= size()) std::memcpy(m_base + offset, &v, 4);
  }
  // Before code that may touch the buffer: it learns what was written, and the
  // position is read back afterwards (reload).
  void flush() {
    if (m_cur != m_mark) m_buffer->SetOffset(static_cast<unsigned>(m_cur - m_mark));
    m_mark = m_cur;
  }
  void reload() { load(); }

 private:
  void load() {
    m_base = m_buffer->GetPtr();
    m_cur = m_mark = m_buffer->GetCurrPtr();
    m_end = m_base ? m_base + m_buffer->GetSize() : m_cur;
  }

  IAutoExpandBuffer* m_buffer;
  unsigned* m_sizeHint;       // the encoder's; null: none
  bool m_grew = false;        // the buffer grew for this encoding
  uint8_t* m_base = nullptr;  // the first data byte (data starts at the block's start)
  uint8_t* m_cur = nullptr;   // the next byte to write
  uint8_t* m_mark = nullptr;  // how far the buffer knows
  uint8_t* m_end = nullptr;   // the end of the block
};

void encodeMap(Out& out, PyObject* dict, unsigned depth);
void encodeList(Out& out, PyObject* sequence, unsigned depth);

// A container header with a count of 0 (patched when the count is known); its offset.
unsigned writeHeader(Out& out, uint8_t tag) {
  const unsigned offset = out.size();
  if (out.reserve(kDataHeaderSize, false)) {
    out.putByte(tag);
    out.putU32(0);
  }
  return offset;
}

// The nested container of a value, after its header whose length lies at
// `lengthOffset`, which is then set to the bytes the container took.
void writeNested(Out& out, const Scalar& s, unsigned lengthOffset, unsigned depth) {
  const unsigned before = out.size();
  if (s.tag == kTagDict) encodeMap(out, s.nested, depth + 1);
  else encodeList(out, s.nested, depth + 1);
  out.patchU32(lengthOffset, out.size() - before);
}

// One dictionary entry: key type, key length, value tag, value length, key
// bytes, value bytes (a nested container's length set once it is written).
void writeEntry(Out& out, uint8_t keyType, const void* key, unsigned keyLength, const Scalar& s, unsigned depth) {
  const unsigned valueLength = s.nested ? 0 : s.length;
  if (!out.reserve(kEntryHeaderSize + keyLength + (s.nested ? kDataHeaderSize : valueLength))) return;
  const unsigned offset = out.size();
  out.putByte(keyType);
  out.putU32(keyLength);
  out.putByte(s.tag);
  out.putU32(valueLength);
  out.put(key, keyLength);
  if (s.nested) writeNested(out, s, offset + 6, depth);
  else out.put(s.data, valueLength);
}

// Writes the dict's entries in its own order. Keys: int (bool included) in
// 32 bits as key type 1, str (or unicode, as UTF-8) of at most kMaxKeyText
// bytes as key type 3; entries with any other key, or with a value no rule
// takes, are left out and not counted.
void encodeMap(Out& out, PyObject* dict, unsigned depth) {
  const unsigned headerOffset = writeHeader(out, kTagDict);
  unsigned written = 0;
  Py_ssize_t pos = 0;
  PyObject* key;
  PyObject* value;
  while (PyDict_Next(dict, &pos, &key, &value)) {
    // Held while a nested sequence's own code might change the dict.
    Py_INCREF(key);
    Py_INCREF(value);
    int32_t intKey = 0;
    const void* keyBytes = nullptr;
    unsigned keyLength = 0;
    uint8_t keyType = 0;
    PyObject* keyText = nullptr;
    if (PyInt_Check(key)) {
      long k = PyInt_AS_LONG(key);
      if (k >= INT32_MIN && k <= INT32_MAX) {
        intKey = static_cast<int32_t>(k);
        keyType = kKeyInt32;
        keyBytes = &intKey;
        keyLength = 4;
      }
    } else if (PyString_Check(key) || PyUnicode_Check(key)) {
      keyText = PyString_Check(key) ? (Py_INCREF(key), key) : utf8Of(key);
      if (keyText && PyString_GET_SIZE(keyText) <= Py_ssize_t(kMaxKeyText)) {
        keyType = kKeyText;
        keyBytes = PyString_AS_STRING(keyText);  // its NUL terminator is the key's
        keyLength = static_cast<unsigned>(PyString_GET_SIZE(keyText)) + 1;
      }
    }
    Scalar s;
    if (keyType != 0 && classify(s, value, true, depth)) {
      writeEntry(out, keyType, keyBytes, keyLength, s, depth);
      ++written;
    }
    Py_XDECREF(keyText);
    Py_DECREF(value);
    Py_DECREF(key);
  }
  out.patchU32(headerOffset + 1, written);
}

// Writes one list item (tag, length, value); false when no rule takes it.
bool writeItem(Out& out, PyObject* item, unsigned depth) {
  Scalar s;
  if (!classify(s, item, false, depth)) return false;
  const unsigned valueLength = s.nested ? 0 : s.length;
  if (!out.reserve(kDataHeaderSize + (s.nested ? kDataHeaderSize : valueLength))) return true;
  const unsigned offset = out.size();
  out.putByte(s.tag);
  out.putU32(valueLength);
  if (s.nested) writeNested(out, s, offset + 1, depth);
  else out.put(s.data, valueLength);
  return true;
}

// Writes the items in sequence order; items no rule takes (None, arbitrary
// objects) are left out and not counted. A sequence whose length or items
// cannot be had ends there, its error cleared.
void encodeList(Out& out, PyObject* sequence, unsigned depth) {
  const unsigned headerOffset = writeHeader(out, kTagList);
  unsigned written = 0;
  if (PyList_Check(sequence)) {
    // The size is read again each time: a nested sequence's code may shrink it.
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(sequence); ++i) {
      PyObject* item = PyList_GET_ITEM(sequence, i);
      Py_INCREF(item);
      if (writeItem(out, item, depth)) ++written;
      Py_DECREF(item);
    }
  } else if (PyTuple_Check(sequence)) {
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(sequence); ++i) {
      if (writeItem(out, PyTuple_GET_ITEM(sequence, i), depth)) ++written;
    }
  } else {
    // Any other sequence runs its own code for its length and items.
    out.flush();
    Py_ssize_t n = PySequence_Size(sequence);
    if (n < 0) PyErr_Clear();
    for (Py_ssize_t i = 0; i < n; ++i) {
      out.flush();
      PyObject* item = PySequence_GetItem(sequence, i);
      out.reload();
      if (!item) {
        PyErr_Clear();
        break;
      }
      if (writeItem(out, item, depth)) ++written;
      Py_DECREF(item);
    }
  }
  out.patchU32(headerOffset + 1, written);
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] encoder
// Appends object's encoding: a dict (or subclass) as a dictionary, a unicode
// object as the list its UTF-8 str gives, any other sequence as a list.
// False, nothing written, for anything else.
bool CPythonEncoder::Encode(IAutoExpandBuffer* buffer, void* object) {
  PyObject* o = static_cast<PyObject*>(object);
  if (!buffer || !o) return false;
  if (PyDict_Check(o)) {
    EncodeMapData(buffer, o);
    return true;
  }
  if (PyUnicode_Check(o)) {
    PyObject* str = utf8Of(o);
    if (!str) return false;
    EncodeListData(buffer, str);
    Py_DECREF(str);
    return true;
  }
  if (PySequence_Check(o)) {
    EncodeListData(buffer, o);
    return true;
  }
  return false;
}

// Encodes object into the scratch buffer and loads data from it; data then
// refers to the scratch bytes, valid until the next encode.
bool CPythonEncoder::Encode(IData* data, void* object) {
  if (!data) return false;
  m_scratch.Reset(false);
  if (!Encode(&m_scratch, object)) return false;
  CBufferReader reader(m_scratch.GetPtr(), m_scratch.GetDataSize());
  data->Load(&reader);
  return true;
}

void CPythonEncoder::EncodeMapData(IAutoExpandBuffer* buffer, PyObject* dict, unsigned depth) {
  Out out(buffer, &m_sizeHint);
  encodeMap(out, dict, depth);
}

void CPythonEncoder::EncodeListData(IAutoExpandBuffer* buffer, PyObject* sequence, unsigned depth) {
  Out out(buffer, &m_sizeHint);
  encodeList(out, sequence, depth);
}

// ---------------------------------------------------------------- [SECTION] decoder
// One decode's shared state: the key strings made so far, so that the keys
// repeated in every item of a list of dicts are made once (and share their
// cached hash).
struct __PY_DECODE_CONTEXT {
  static constexpr unsigned kKeySlots = 64;       // direct-mapped
  static constexpr unsigned kMaxKeyLength = 32;   // longer keys are made each time
  PyObject* keys[kKeySlots] = {};

  __PY_DECODE_CONTEXT() = default;
  __PY_DECODE_CONTEXT(const __PY_DECODE_CONTEXT&) = delete;
  __PY_DECODE_CONTEXT& operator=(const __PY_DECODE_CONTEXT&) = delete;
  ~__PY_DECODE_CONTEXT() {
    for (PyObject* k : keys) Py_XDECREF(k);
  }

  // A new reference to a str of the key text, or null.
  PyObject* Key(const char* text) { return Key(text, std::strlen(text)); }
  PyObject* Key(const char* text, size_t n) {
    if (n > kMaxKeyLength || n == 0) return PyString_FromStringAndSize(text, static_cast<Py_ssize_t>(n));
    unsigned h = (static_cast<unsigned>(n) * 31u + static_cast<unsigned char>(text[0]) * 7u +
                  static_cast<unsigned char>(text[n - 1])) & (kKeySlots - 1);
    PyObject*& k = keys[h];
    if (k && size_t(PyString_GET_SIZE(k)) == n && std::memcmp(PyString_AS_STRING(k), text, n) == 0) {
      Py_INCREF(k);
      return k;
    }
    return Remember(k, text, n);
  }

  // The key of a text entry from its `length` raw bytes: the text before the
  // first NUL (all of them without one), or null when that text is longer
  // than kMaxKeyText (the entry is skipped) or no str can be made (error set).
  // A key met before is recognised without searching for the NUL: the cached
  // str holds no NUL, so when the bytes start with its text and a NUL follows,
  // that NUL is the first. Its slot is chosen from the raw bytes; it shares the
  // table with Key, whose entries it may find or replace (a found str is always
  // checked against the bytes).
  PyObject* TextKey(const uint8_t* bytes, uint32_t length, bool* tooLong) {
    *tooLong = false;
    if (length >= 2) {
      const unsigned h = (length * 31u + bytes[0] * 7u + bytes[(length - 1) / 2]) & (kKeySlots - 1);
      PyObject*& k = keys[h];
      if (k) {
        const size_t n = size_t(PyString_GET_SIZE(k));
        if (n < length && bytes[n] == 0 && std::memcmp(PyString_AS_STRING(k), bytes, n) == 0) {
          Py_INCREF(k);
          return k;
        }
      }
      const void* nul = std::memchr(bytes, 0, length);
      const size_t n = nul ? static_cast<const uint8_t*>(nul) - bytes : length;
      if (n > kMaxKeyText) {
        *tooLong = true;
        return nullptr;
      }
      const char* text = reinterpret_cast<const char*>(bytes);
      if (!nul || n == 0 || n > kMaxKeyLength) return Key(text, n);
      return Remember(k, text, n);
    }
    const size_t n = length == 1 && bytes[0] != 0 ? 1 : 0;
    return Key(reinterpret_cast<const char*>(bytes), n);
  }

 private:
  // A new str of the text, also kept in `slot` (one reference) in place of what it held.
  static PyObject* Remember(PyObject*& slot, const char* text, size_t n) {
    PyObject* str = PyString_FromStringAndSize(text, static_cast<Py_ssize_t>(n));
    if (!str) return nullptr;
    Py_XDECREF(slot);
    Py_INCREF(str);
    slot = str;
    return str;
  }
};

namespace {

template <typename T>
T readAs(const void* bytes) {
  T v;
  std::memcpy(&v, bytes, sizeof(T));
  return v;
}

void streamInto(CBufferReader& reader, uint8_t tag, PyObject* target, unsigned depth, __PY_DECODE_CONTEXT* context,
                bool presized = false);

// A new container for the nested bytes of a dict (7) or list (8) that are decoded
// straight from them, made at its final size: the header carries the count, and
// since every element takes at least its header's bytes, a count beyond what the
// bytes can hold (cut or lying input) cannot make a larger container than they
// could fill. A list is made with that many empty slots for streamInto to fill.
PyObject* makeContainerFor(uint8_t tag, unsigned length, const void* bytes) {
  uint32_t count = 0;
  if (length >= kDataHeaderSize) std::memcpy(&count, static_cast<const uint8_t*>(bytes) + 1, 4);
  const unsigned perElement = tag == kTagDict ? kEntryHeaderSize : kDataHeaderSize;
  const Py_ssize_t most = length >= kDataHeaderSize ? (length - kDataHeaderSize) / perElement : 0;
  const Py_ssize_t n = std::min<Py_ssize_t>(count, most);
  return tag == kTagDict ? _PyDict_NewPresized(n) : PyList_New(n);
}

// The Python value of a scalar entry, a new reference; null when the entry is
// skipped (unknown tag, value shorter than its tag needs). Not for 7 and 8.
PyObject* decodeScalar(uint8_t tag, unsigned length, const void* bytes) {
  switch (tag) {
    case kTagNone: Py_RETURN_NONE;
    case kTagInt32:
    case kTagInt32b: return length >= 4 ? PyInt_FromLong(readAs<int32_t>(bytes)) : nullptr;
    case kTagInt64: {
      if (length < 8) return nullptr;
      int64_t v = readAs<int64_t>(bytes);
      if (v >= LONG_MIN && v <= LONG_MAX) return PyInt_FromLong(static_cast<long>(v));
      return PyLong_FromLongLong(v);
    }
    case kTagString:
    case kTagString11:
    case kTagBytes: return PyString_FromStringAndSize(static_cast<const char*>(bytes), length);
    case kTagFloat: return length >= 4 ? PyFloat_FromDouble(readAs<float>(bytes)) : nullptr;
    case kTagBool:
      if (length < 1) return nullptr;
      return PyBool_FromLong(*static_cast<const uint8_t*>(bytes) != 0);
    case kTagDouble: return length >= 8 ? PyFloat_FromDouble(readAs<double>(bytes)) : nullptr;
    case kTagInt16: return length >= 2 ? PyInt_FromLong(readAs<int16_t>(bytes)) : nullptr;
    case kTagUInt8: return length >= 1 ? PyInt_FromLong(*static_cast<const uint8_t*>(bytes)) : nullptr;
    default: return nullptr;  // 9, 10, 16 and above mean nothing
  }
}

// The Python value of one entry of a container at `depth`, a new reference;
// null when the entry is skipped (as decodeScalar, or nesting too deep). A
// nested container comes from its parsed child when there is one, else
// straight from its bytes.
PyObject* decodeValue(uint8_t tag, unsigned length, const void* bytes, IData* child, unsigned depth,
                      __PY_DECODE_CONTEXT* context) {
  if (tag != kTagDict && tag != kTagList) return decodeScalar(tag, length, bytes);
  if (depth >= kMaxNestingDepth) return nullptr;
  if (!child) {
    PyObject* made = makeContainerFor(tag, length, bytes);
    if (!made) return nullptr;
    CBufferReader reader(bytes, length);
    streamInto(reader, tag, made, depth + 1, context, true);
    return made;
  }
  PyObject* made = tag == kTagDict ? PyDict_New() : PyList_New(0);
  if (!made) return nullptr;
  {
    __PY_DECODE_SLOT inner = {made, depth + 1, context};
    if (Dict* d = dynamic_cast<Dict*>(child)) d->Each(PY_EACH_MAP_CALLBACK, &inner);
    else if (List* l = dynamic_cast<List*>(child)) l->Each(PY_EACH_LIST_CALLBACK, &inner);
  }
  return made;
}

// Decodes the container at the reader straight into target, a fresh (empty)
// dict for tag 7 or list for tag 8, at nesting `depth`. The result is what
// loading a Dict or List and walking it gives, without building it: entries
// are read as Load reads them (a cut entry ends the container, keys that a
// Dict cannot hold are skipped), and since the container keeps only the last
// entry of a repeated key, a repeated key whose last value is skipped is left
// out. Consumes the container's bytes from the reader. A presized list (from
// makeContainerFor) is filled slot by slot and cut to the elements it got.
void streamInto(CBufferReader& reader, uint8_t tag, PyObject* target, unsigned depth, __PY_DECODE_CONTEXT* context,
                bool presized) {
  Py_ssize_t filled = 0;  // of a presized list
  struct Cut {            // on every way out: a presized list keeps only its filled slots
    PyObject* list;
    Py_ssize_t& filled;
    ~Cut() {
      if (list) Py_SIZE(list) = filled;
    }
  } cut{presized && tag == kTagList ? target : nullptr, filled};
  const uint8_t* header = reader.Read(kDataHeaderSize);
  if (!header || header[0] != tag) return;
  uint32_t count;
  std::memcpy(&count, header + 1, 4);
  for (uint32_t i = 0; i < count; ++i) {
    PyObject* key = nullptr;
    if (tag == kTagDict) {
      const uint8_t* entry = reader.Read(kEntryHeaderSize);
      if (!entry) return;
      uint32_t keyLength = readAs<uint32_t>(entry + 1);
      uint32_t valueLength = readAs<uint32_t>(entry + 6);
      const uint8_t* keyBytes = reader.Read(keyLength);
      if (!keyBytes) return;
      const uint8_t* value = reader.Read(valueLength);
      if (!value) return;
      if (entry[0] == kKeyText) {
        bool tooLong = false;
        key = context->TextKey(keyBytes, keyLength, &tooLong);
        if (tooLong) continue;
      } else if (entry[0] == kKeyInt32) {
        if (keyLength < 4) continue;
        key = PyInt_FromLong(readAs<int32_t>(keyBytes));
      } else {
        continue;  // key types the decoder does not read
      }
      if (!key) {
        PyErr_Clear();
        continue;
      }
      PyObject* v = decodeValue(entry[5], valueLength, valueLength ? value : nullptr, nullptr, depth, context);
      if (v) {
        if (PyDict_SetItem(target, key, v) != 0) PyErr_Clear();
        Py_DECREF(v);
      } else {
        PyErr_Clear();
        if (PyDict_DelItem(target, key) != 0) PyErr_Clear();
      }
      Py_DECREF(key);
    } else {
      const uint8_t* element = reader.Read(kDataHeaderSize);
      if (!element) return;
      uint32_t valueLength = readAs<uint32_t>(element + 1);
      const uint8_t* value = reader.Read(valueLength);
      if (!value) return;
      PyObject* v = decodeValue(element[0], valueLength, valueLength ? value : nullptr, nullptr, depth, context);
      if (!v) {
        PyErr_Clear();
        continue;
      }
      if (cut.list && filled < Py_SIZE(target)) {
        PyList_SET_ITEM(target, filled++, v);  // takes the reference
        continue;
      }
      if (PyList_Append(target, v) != 0) PyErr_Clear();
      Py_DECREF(v);
    }
  }
}


PyObject* slotTarget(__PY_DECODE_SLOT* slot, bool dict) {
  if (!slot->target) slot->target = dict ? PyDict_New() : PyList_New(0);
  if (!slot->target) return nullptr;
  if (dict ? !PyDict_Check(slot->target) : !PyList_Check(slot->target)) return nullptr;
  return slot->target;
}

}  // namespace

// Stores one dictionary entry in the slot's dict. False (entry skipped) for a
// key type other than 1 and 3, a value the table has no form for, or a
// target that is not a dict.
bool PY_EACH_MAP_CALLBACK(unsigned index, unsigned count, const __HASH_KEY* key, __KEYVALUE_DATA_NODE* node,
                          const void* value_bytes, IData* child, void* user) {
  __PY_DECODE_SLOT* slot = static_cast<__PY_DECODE_SLOT*>(user);
  if (!slot || !key || !node || (key->type != kKeyInt32 && key->type != kKeyText)) return false;
  PyObject* target = slotTarget(slot, true);
  if (!target) {
    PyErr_Clear();
    return false;
  }
  PyObject* value = decodeValue(node->value_tag, node->value_length, value_bytes, child, slot->depth, slot->context);
  if (!value) {
    PyErr_Clear();
    return false;
  }
  PyObject* k = key->type == kKeyInt32 ? PyInt_FromLong(key->value)
               : slot->context            ? slot->context->Key(key->text)
                                          : PyString_FromString(key->text);
  bool stored = k && PyDict_SetItem(target, k, value) == 0;
  if (!stored) PyErr_Clear();
  Py_XDECREF(k);
  Py_DECREF(value);
  return stored;
}

// Appends one list element to the slot's list; false when it is skipped.
bool PY_EACH_LIST_CALLBACK(unsigned index, unsigned count, __DATA_NODE* node, const void* value_bytes, IData* child,
                           void* user) {
  __PY_DECODE_SLOT* slot = static_cast<__PY_DECODE_SLOT*>(user);
  if (!slot || !node) return false;
  PyObject* target = slotTarget(slot, false);
  if (!target) {
    PyErr_Clear();
    return false;
  }
  PyObject* value = decodeValue(node->value_tag, node->value_length, value_bytes, child, slot->depth, slot->context);
  if (!value) {
    PyErr_Clear();
    return false;
  }
  bool stored = PyList_Append(target, value) == 0;
  if (!stored) PyErr_Clear();
  Py_DECREF(value);
  return stored;
}

// Decodes the container at the reader into target (a dict for a dictionary,
// a list for a list; a target of the other kind gets nothing). False for a
// null target, fewer than 5 bytes, or a payload that is neither. Everything is
// copied into Python objects: nothing refers to the bytes afterwards. A fresh
// target (the usual case: a new dict per packet) is filled straight from the
// bytes; any other through a temporary container and the visitors, the same
// result without the container's cost.
bool CPythonDecoder::Decode(CBufferReader* reader, void* target) {
  if (!reader || !target || reader->GetRemain() < kDataHeaderSize) return false;
  const uint8_t* header = reader->Read(kDataHeaderSize);
  reader->Back(kDataHeaderSize);
  PyObject* t = static_cast<PyObject*>(target);
  // A fresh target of the payload's kind takes it straight from the bytes;
  // anything else goes through a temporary container and the visitors.
  bool fresh = header[0] == kTagDict ? PyDict_CheckExact(t) && PyDict_Size(t) == 0
                                     : header[0] == kTagList && PyList_CheckExact(t) && PyList_GET_SIZE(t) == 0;
  if (fresh) {
    __PY_DECODE_CONTEXT context;
    streamInto(*reader, header[0], t, 1, &context);
    return true;
  }
  if (header[0] == kTagDict) {
    Dict dict;
    dict.Load(reader);
    return Decode(&dict, target);
  }
  if (header[0] == kTagList) {
    List list;
    list.Load(reader);
    return Decode(&list, target);
  }
  return false;
}

// Walks a loaded container into target. Entries that cannot be decoded are
// skipped; the result is true for any Dict or List.
bool CPythonDecoder::Decode(IData* data, void* target) {
  if (!data) return false;
  __PY_DECODE_CONTEXT context;
  __PY_DECODE_SLOT slot = {static_cast<PyObject*>(target), 1, &context};
  if (data->GetDataType() == kTagDict) {
    Dict* dict = dynamic_cast<Dict*>(data);
    if (!dict) return false;
    dict->Each(PY_EACH_MAP_CALLBACK, &slot);
    if (!target) Py_XDECREF(slot.target);
    return true;
  }
  List* list = dynamic_cast<List*>(data);
  if (!list) return false;
  list->Each(PY_EACH_LIST_CALLBACK, &slot);
  if (!target) Py_XDECREF(slot.target);  // made by the visitors, and nobody to hand it to
  return true;
}
