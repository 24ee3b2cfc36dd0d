// Small value objects that let plain values live in engine containers.
#pragma once

#include <string>

#include "engine/base/SGObject.h"

namespace stage2d {

// Text held as bytes. No method changes it after construction, so holders that share one object
// keep seeing the same text.
class SGString : public SGObject {
 public:
  static SGString* create(const std::string& text);
  // The attribute lets the compiler check the arguments against the format; a static method has no
  // hidden this, so the format is argument 1.
  static SGString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static SGString* createWithData(const unsigned char* data, unsigned long length);

  // The pointer belongs to this object and ends with it; retain the object or copy the text to
  // keep it longer.
  const char* getCString() const { return m_text.c_str(); }
  const std::string& getString() const { return m_text; }
  // Counts bytes, not characters: "é" in UTF-8 has length 2.
  unsigned int length() const { return static_cast<unsigned int>(m_text.size()); }
  int compare(const char* other) const;   // strcmp order; null sorts first
  int intValue() const;                   // 0 when the text is not a number
  unsigned int uintValue() const;
  float floatValue() const;
  double doubleValue() const;
  bool boolValue() const;                 // false for "", "0", "false" (any case); true otherwise

  bool isEqual(const SGObject* other) const override;  // same text
  SGObject* copy() const override;

 protected:
  // Protected, so outside code gets its objects from the create functions or copy(), already on
  // the heap and counted.
  explicit SGString(std::string text) : m_text(std::move(text)) {}

 private:
  std::string m_text;
};

// A fixed int for containers that hold only SGObject pointers; a new value needs a new object.
class SGInteger : public SGObject {
 public:
  static SGInteger* create(int value);
  int getValue() const { return m_value; }
  bool isEqual(const SGObject* other) const override;
  SGObject* copy() const override;

 protected:
  explicit SGInteger(int v) : m_value(v) {}

 private:
  int m_value;
};

class SGFloat : public SGObject {
 public:
  static SGFloat* create(float value);
  float getValue() const { return m_value; }
  // Exact comparison without tolerance; a NaN equals nothing, not even itself.
  bool isEqual(const SGObject* other) const override;
  SGObject* copy() const override;

 protected:
  explicit SGFloat(float v) : m_value(v) {}

 private:
  float m_value;
};

class SGDouble : public SGObject {
 public:
  static SGDouble* create(double value);
  double getValue() const { return m_value; }
  bool isEqual(const SGObject* other) const override;
  SGObject* copy() const override;

 protected:
  explicit SGDouble(double v) : m_value(v) {}

 private:
  double m_value;
};

class SGBool : public SGObject {
 public:
  static SGBool* create(bool value);
  bool getValue() const { return m_value; }
  bool isEqual(const SGObject* other) const override;
  SGObject* copy() const override;

 protected:
  explicit SGBool(bool v) : m_value(v) {}

 private:
  bool m_value;
};

}  // namespace stage2d
