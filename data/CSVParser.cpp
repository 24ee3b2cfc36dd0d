#include "data/CSVParser.h"

#include <cstring>
#include <string_view>

#include "data/StringUtils.h"

namespace stage2d {
namespace {

// The separator characters. One character (the usual case) is found with memchr;
// several through a byte table.
class Separators {
 public:
  explicit Separators(const std::string& chars) : m_chars(chars), m_single(chars.size() == 1) {
    for (char c : chars) m_is[static_cast<unsigned char>(c)] = true;
  }
  // The first separator in [p, end), or end. Fields are short: a byte loop
  // reaches the end of one sooner than a library call.
  const char* next(const char* p, const char* end) const {
    if (m_single) {
      const char c = m_chars[0];
      while (p < end && *p != c) ++p;
      return p;
    }
    while (p < end && !m_is[static_cast<unsigned char>(*p)]) ++p;
    return p;
  }
  // A record line must hold the whole separator string between its trimmed edges.
  bool foundIn(const char* line, size_t length, size_t begin, size_t end) const {
    if (m_chars.empty()) return true;
    const size_t at = std::string_view(line + begin, length - begin).find(m_chars);
    return at != std::string_view::npos && begin + at + m_chars.size() <= end;
  }

 private:
  std::string m_chars;
  bool m_single;
  bool m_is[256] = {};
};

// A name or value: its first 254 bytes, trimmed as CStringUtils::trim trims them,
// but left where it lies. The text holds no NUL, so the copy trim() makes would
// hold the same bytes.
CSVPiece trimmedPiece(const char* text, size_t length) {
  if (length > CStringUtils::kTrimMaxInput) length = CStringUtils::kTrimMaxInput;
  size_t begin = 0, end = 0;
  CStringUtils::trimBounds(text, length, &begin, &end);
  return CSVPiece{text + begin, end - begin};
}

// The first `maxFields` fields of the line, each trimmed, into `pieces`: the
// fields of CStringUtils::split, where a field never depends on the ones after it.
void splitTrimmed(const char* line, size_t length, const Separators& separators, size_t maxFields,
                  std::vector<CSVPiece>& pieces) {
  pieces.clear();
  const char* p = line;
  const char* const end = line + length;
  while (pieces.size() < maxFields) {
    const char* stop = separators.next(p, end);
    pieces.push_back(trimmedPiece(p, static_cast<size_t>(stop - p)));
    if (stop == end) return;
    p = stop + 1;
  }
}

// Collects the table as strings.
class TableSink : public CSVSink {
 public:
  explicit TableSink(CSVTable& table) : m_table(table) {}
  bool header(const std::vector<CSVPiece>& names) override {
    for (const CSVPiece& name : names) m_table.columns.emplace_back(name.data, name.size);
    return true;
  }
  bool record(const std::vector<CSVPiece>& values) override {
    std::vector<std::string> record;
    record.reserve(values.size());
    for (const CSVPiece& value : values) record.emplace_back(value.data, value.size);
    m_table.records.push_back(std::move(record));
    return true;
  }

 private:
  CSVTable& m_table;
};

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

// Reads `length` bytes of `data` into `sink`. Empty and comment lines are skipped;
// the first other line is the header; reading stops silently at a line over 4095
// bytes or at a record line without the `separators` string in it. A comment is a
// line whose trimmed text (judged on the whole line, not on 254 bytes) is longer
// than `commentPrefix` and begins with it, so an empty prefix makes every line
// one. Returns false when `data` is null, `length` is 0 or the sink stopped.
// Plain text is read where it lies; only a keyed text is copied.
bool CSVParser::read(const char* data, size_t length, const char* separators, const char* commentPrefix,
                     int key, CSVSink& sink) {
  if (!data || length == 0) return false;
  std::string unscrambled;
  const char* text = data;
  size_t size = length;
  if (key & 0xFF) {
    unscrambled = buildText(data, length, key);
    text = unscrambled.data();
    size = unscrambled.size();
  } else if (const void* nul = memchr(data, '\0', length)) {
    size = static_cast<size_t>(static_cast<const char*>(nul) - data);
  }
  const Separators delim(separators ? separators : "");
  const std::string_view prefix(commentPrefix ? commentPrefix : "");
  std::vector<CSVPiece> pieces;
  size_t columns = 0;  // 0 until the header is read (a header has at least one name)
  size_t pos = 0;
  while (pos < size) {
    const char* line = text + pos;
    const void* eol = memchr(line, '\n', size - pos);
    const size_t lineLength = eol ? static_cast<size_t>(static_cast<const char*>(eol) - line) : size - pos;
    if (lineLength > kMaxLineLength) break;
    pos += lineLength + (eol ? 1 : 0);

    size_t begin = 0, end = 0;
    CStringUtils::trimBounds(line, lineLength, &begin, &end);
    const std::string_view trimmed(line + begin, end - begin);
    if (trimmed.empty() || (trimmed.size() > prefix.size() && trimmed.compare(0, prefix.size(), prefix) == 0))
      continue;
    if (columns == 0) {
      splitTrimmed(line, lineLength, delim, kMaxColumns, pieces);
      if (!sink.header(pieces)) return false;
      columns = pieces.size();
      continue;
    }
    if (!delim.foundIn(line, lineLength, begin, end)) break;
    splitTrimmed(line, lineLength, delim, columns, pieces);
    if (!sink.record(pieces)) return false;
  }
  return true;
}

// Parses `length` bytes of `data` into `table` (which is cleared first), by the
// rules of read(). Returns false, leaving the table empty, when `data` is null or
// `length` is 0.
bool CSVParser::parseTable(const char* data, size_t length, const char* separators,
                           const char* commentPrefix, int key, CSVTable& table) {
  table.columns.clear();
  table.records.clear();
  TableSink sink(table);
  return read(data, length, separators, commentPrefix, key, sink);
}

}  // namespace stage2d
