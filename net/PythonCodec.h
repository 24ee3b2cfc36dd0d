// The codec between Python values and the binary value format.
//
// The encoder writes straight from Python objects into a buffer, without
// building containers. The decoder walks a Dict or List with two visitors
// that build Python dicts and lists; bytes decoded into a fresh dict or list
// are read straight into it, with the result the container walk would give
// (see CPythonDecoder::Decode). Rendering thread only: the caller holds the
// interpreter lock. docs/value-format.md lists what each Python type becomes
// and what comes back.
#pragma once

#include <Python.h>

#include "net/AutoExpandBuffer.h"
#include "net/BufferReader.h"
#include "net/DataFormat.h"

class IEncoder {
 public:
  virtual ~IEncoder() {}
  virtual bool Encode(IAutoExpandBuffer* buffer, void* object) = 0;  // append object's encoding
  virtual bool Encode(IData* data, void* object) = 0;                // encode object, load it into data
};

class IDecoder {
 public:
  virtual ~IDecoder() {}
  virtual bool Decode(CBufferReader* reader, void* target) = 0;      // the container at the reader into target
  virtual bool Decode(IData* data, void* target) = 0;                // a loaded container into target
};

class ICodec {
 public:
  virtual IEncoder* GetEncoder() = 0;
  virtual IDecoder* GetDecoder() = 0;

 protected:
  ~ICodec() = default;
};

class CPythonEncoder : public IEncoder {
 public:
  bool Encode(IAutoExpandBuffer* buffer, void* object) override;
  bool Encode(IData* data, void* object) override;

  void EncodeMapData(IAutoExpandBuffer* buffer, PyObject* dict, unsigned depth = 1);
  void EncodeListData(IAutoExpandBuffer* buffer, PyObject* sequence, unsigned depth = 1);

 private:
  CAutoExpandBuffer<512> m_scratch;  // what Encode(IData*, ...) loads from
  unsigned m_sizeHint = 0;           // what the last encoding that grew its buffer reached
};

class CPythonDecoder : public IDecoder {
 public:
  bool Decode(CBufferReader* reader, void* target) override;
  bool Decode(IData* data, void* target) override;
};

class CPythonCodec : public ICodec {
 public:
  IEncoder* GetEncoder() override { return &m_encoder; }
  IDecoder* GetDecoder() override { return &m_decoder; }

 private:
  CPythonEncoder m_encoder;
  CPythonDecoder m_decoder;
};

// What one decode shares between its visitors: the key strings made so far
// and the scratch containers of each nesting depth (see PythonCodec.cpp).
struct __PY_DECODE_CONTEXT;

// What the visitors' user argument points at: the target container (made on
// the first visit when null), its nesting depth (1 for the outermost) and the
// decode's context (none when null).
struct __PY_DECODE_SLOT {
  PyObject* target;
  unsigned depth;
  __PY_DECODE_CONTEXT* context;
};

bool PY_EACH_MAP_CALLBACK(unsigned index, unsigned count, const __HASH_KEY* key, __KEYVALUE_DATA_NODE* node,
                          const void* value_bytes, IData* child, void* user);
bool PY_EACH_LIST_CALLBACK(unsigned index, unsigned count, __DATA_NODE* node, const void* value_bytes, IData* child,
                           void* user);
