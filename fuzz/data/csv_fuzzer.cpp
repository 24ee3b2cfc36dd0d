// Feeds arbitrary bytes to the data-table reader. The first byte picks the XOR key,
// the second the separators and comment prefix; the rest is the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/CSVParser.h"

namespace {

const char* const kSeparators[] = {",", ";,", "\t", ""};
const char* const kComments[] = {"#", "//", "", "#"};

void check(bool condition) {
  if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int key = data[0] & 1 ? data[0] : 0;
  const char* separators = kSeparators[data[1] & 3];
  const char* comment = kComments[(data[1] >> 2) & 3];
  stage2d::CSVTable table;
  const bool parsed = stage2d::CSVParser::GetInstance()->parseTable(reinterpret_cast<const char*>(data + 2), size - 2,
                                                                   separators, comment, key, table);
  check(parsed == (size > 2));
  check(table.columns.size() <= stage2d::CSVParser::kMaxColumns);
  for (const auto& name : table.columns) check(name.size() <= 254);
  for (const auto& record : table.records) {
    check(record.size() <= table.columns.size());
    for (const auto& value : record) check(value.size() <= 254);
  }
  return 0;
}
