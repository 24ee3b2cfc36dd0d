#include "data/CSVParser.h"

#include <cstring>

#include "data/StringUtils.h"

namespace stage2d {
namespace {

// The line without its leading non-text bytes and trailing spaces, as offsets into
// `line`. Unlike CStringUtils::trim it is not cut at 254 bytes: a line is judged
// (empty, comment, has a separator) on its whole length.
struct LineView {
  size_t begin;
  size_t end;
  size_t size() const { return end - begin; }
};

LineView trimmedLine(const std::string& line) {
  size_t begin = 0;
  while (begin < line.size() && !CStringUtils::isText(static_cast<unsigned char>(line[begin]))) ++begin;
  size_t end = line.size();
  while (end > begin && CStringUtils::isSpace(static_cast<unsigned char>(line[end - 1]))) --end;
  return LineView{begin, end};
}

bool isComment(const std::string& line, LineView view, const std::string& prefix) {
  return view.size() > prefix.size() && line.compare(view.begin, prefix.size(), prefix) == 0;
}

bool hasSeparator(const std::string& line, LineView view, const std::string& delim) {
  if (delim.empty()) return true;
  size_t at = line.find(delim, view.begin);
  return at != std::string::npos && at + delim.size() <= view.end;
}

std::string trimmed(const std::string& field) {
  return CStringUtils::trim(field.data(), field.size());
}

}  // namespace

CSVParser* CSVParser::GetInstance() {
  static CSVParser* instance = new CSVParser;
  return instance;
}

// The text to parse. Key 0: the first `length` bytes, ending early at a NUL.
// Otherwise every byte is XORed with the key's low 8 bits and bytes that become 0
// are dropped, so the text never holds a NUL.
std::string CSVParser::buildText(const char* data, size_t length, int key) {
  const unsigned char k = static_cast<unsigned char>(key & 0xFF);
  if (k == 0) {
    const void* nul = memchr(data, '\0', length);
    return std::string(data, nul ? static_cast<const char*>(nul) - data : length);
  }
  std::string text;
  text.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const char c = static_cast<char>(static_cast<unsigned char>(data[i]) ^ k);
    if (c != '\0') text.push_back(c);
  }
  return text;
}

// Parses `length` bytes of `data` into `table` (which is cleared first). Empty and
// comment lines are skipped; the first other line is the header; reading stops
// silently at a line over 4095 bytes or at a record line without the `separators`
// string in it. A comment is a line whose trimmed text is longer than
// `commentPrefix` and begins with it (so an empty prefix makes every line one).
// Returns false, leaving the table empty, when `data` is null or `length` is 0.
// Uses the static trim buffer: rendering thread only.
bool CSVParser::parseTable(const char* data, size_t length, const char* separators,
                           const char* commentPrefix, int key, CSVTable& table) {
  table.columns.clear();
  table.records.clear();
  if (!data || length == 0) return false;
  const std::string text = buildText(data, length, key);
  const std::string delim = separators ? separators : "";
  const std::string prefix = commentPrefix ? commentPrefix : "";
  bool haveHeader = false;
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    const size_t stop = eol == std::string::npos ? text.size() : eol;
    if (stop - pos > kMaxLineLength) break;
    const std::string line = text.substr(pos, stop - pos);
    pos = eol == std::string::npos ? text.size() : eol + 1;

    const LineView view = trimmedLine(line);
    if (view.size() == 0 || isComment(line, view, prefix)) continue;
    if (haveHeader && !hasSeparator(line, view, delim)) break;
    fields.clear();
    CStringUtils::split(line, delim, fields);
    if (!haveHeader) {
      haveHeader = true;
      for (size_t j = 0; j < fields.size() && j < kMaxColumns; ++j) table.columns.push_back(trimmed(fields[j]));
      continue;
    }
    std::vector<std::string> record;
    const size_t n = std::min(fields.size(), table.columns.size());
    record.reserve(n);
    for (size_t j = 0; j < n; ++j) record.push_back(trimmed(fields[j]));
    table.records.push_back(std::move(record));
  }
  return true;
}

}  // namespace stage2d
