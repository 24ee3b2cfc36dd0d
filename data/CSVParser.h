// The data-table reader: delimited text, one header line naming the columns, then
// one record per line, optionally scrambled with a one-byte XOR key. There is no
// quoting or escaping: a separator character always separates.
//
// Limits: a line holds at most 4095 bytes (a longer one ends the table), a header
// at most 255 column names, and every name and value is cut to its first 254 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct _object;
typedef struct _object PyObject;

namespace stage2d {

// A parsed table: records[i][j] is the value of column j (j < columns.size();
// a short record has fewer values). Column names may repeat.
struct CSVTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> records;
};

// A name or value as the reader found it: trimmed, cut to 254 bytes, pointing
// into the text being read (valid only during the sink's call).
struct CSVPiece {
  const char* data;
  size_t size;
};

// Receives a table while it is read: first the header's names, then each record's
// values in column order (no more values than names). Returning false stops the
// reading and makes it fail.
class CSVSink {
 public:
  virtual ~CSVSink() = default;
  virtual bool header(const std::vector<CSVPiece>& names) = 0;
  virtual bool record(const std::vector<CSVPiece>& values) = 0;
};

class CSVParser {
 public:
  static constexpr size_t kMaxLineLength = 4095;
  static constexpr size_t kMaxColumns = 255;

  static CSVParser* GetInstance();                       // process-wide, never destroyed

  bool read(const char* data, size_t length, const char* separators,
            const char* commentPrefix, int key, CSVSink& sink);           // false: no data, or the sink stopped
  bool parseTable(const char* data, size_t length, const char* separators,
                  const char* commentPrefix, int key, CSVTable& table);   // false: no data
  PyObject* parse(const char* data, size_t length, const char* separators,
                  const char* commentPrefix, int key);   // list of dicts (new reference), or None

  static std::string buildText(const char* data, size_t length, int key);  // un-XORed text

 private:
  CSVParser() = default;
};

}  // namespace stage2d
