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

class CSVParser {
 public:
  static constexpr size_t kMaxLineLength = 4095;
  static constexpr size_t kMaxColumns = 255;

  static CSVParser* GetInstance();                       // process-wide, never destroyed

  bool parseTable(const char* data, size_t length, const char* separators,
                  const char* commentPrefix, int key, CSVTable& table);   // false: no data
  PyObject* parse(const char* data, size_t length, const char* separators,
                  const char* commentPrefix, int key);   // list of dicts (new reference), or None

  static std::string buildText(const char* data, size_t length, int key);  // un-XORed text

 private:
  CSVParser() = default;
};

}  // namespace stage2d
