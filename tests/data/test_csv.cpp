// The data-table reader: trimming, splitting, the line rules, limits and XOR keys.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/CSVParser.h"
#include "data/StringUtils.h"

namespace stage2d {
namespace {

using Record = std::map<std::string, std::string>;

// The records as dicts keyed by column name (a repeated name keeps the later field).
std::vector<Record> parse(const std::string& text, const char* delim = ",", const char* comment = "#", int key = 0) {
  CSVTable table;
  // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions that return
  // void. A failed parse is reported and the caller still gets whatever records there are.
  EXPECT_TRUE(CSVParser::GetInstance()->parseTable(text.data(), text.size(), delim, comment, key, table));
  std::vector<Record> records;
  for (const auto& fields : table.records) {
    Record r;
    // Indexing `columns` by field position relies on no record being longer than the header. A
    // shorter record simply leaves its missing columns out of the dict.
    for (size_t j = 0; j < fields.size(); ++j) r[table.columns[j]] = fields[j];
    records.push_back(r);
  }
  return records;
}

// The line rules read the plain way: every line copied, judged on its whole
// trimmed text, split with CStringUtils::split and trimmed with CStringUtils::trim.
CSVTable referenceTable(const std::string& text, const std::string& delim, const std::string& prefix) {
  CSVTable table;
  bool haveHeader = false;
  size_t pos = 0;
  // Plain text ends at the first NUL. Without one, find gives npos and substr keeps the whole
  // text.
  const std::string plain = text.substr(0, text.find('\0'));
  while (pos < plain.size()) {
    const size_t eol = plain.find('\n', pos);
    const std::string line = plain.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    // A line of exactly kMaxLineLength bytes is still read; one byte more ends the table, so
    // nothing after it is read either.
    if (line.size() > CSVParser::kMaxLineLength) break;
    pos = eol == std::string::npos ? plain.size() : eol + 1;
    // The two ends follow different rules: the front loses every byte that is not text, the back
    // only spaces. A trailing \x01 or high byte therefore stays, and a line holding nothing else
    // but non-text bytes becomes empty.
    size_t b = 0, e = line.size();
    while (b < e && !CStringUtils::isText(static_cast<unsigned char>(line[b]))) ++b;
    while (e > b && CStringUtils::isSpace(static_cast<unsigned char>(line[e - 1]))) --e;
    const std::string trimmedLine = line.substr(b, e - b);
    // The comparison is strict, so a line equal to the prefix is not a comment: with "#", the line
    // "#" has size 1, not above 1, and goes on as data. An empty prefix matches every line that is
    // not blank.
    if (trimmedLine.empty() || (trimmedLine.size() > prefix.size() && trimmedLine.compare(0, prefix.size(), prefix) == 0))
      continue;
    // Only records must contain the whole separator string, and it must lie inside the trimmed
    // range. For "4," the range ends at 2 and the comma at 1 gives 1 + 1 = 2, which passes and
    // yields "4" and "". A record without it ends the table instead of being skipped.
    if (haveHeader && !delim.empty()) {
      const size_t at = line.find(delim, b);
      if (at == std::string::npos || at + delim.size() > e) break;
    }
    std::vector<std::string> fields;
    // The split works on the untrimmed line, so a separator in the dropped front still makes a
    // field: with a tab separator, "\t1\t2" gives "", "1", "2".
    CStringUtils::split(line, delim, fields);
    std::vector<std::string> trimmed;
    // trim returns its one static buffer, so each result has to be copied into a string before the
    // next call overwrites it.
    for (const std::string& f : fields) trimmed.push_back(CStringUtils::trim(f.data(), f.size()));
    if (!haveHeader) {
      haveHeader = true;
      if (trimmed.size() > CSVParser::kMaxColumns) trimmed.resize(CSVParser::kMaxColumns);
      table.columns = trimmed;
    } else {
      // Records are only ever shortened to the header's width, never padded, so a short record
      // stays short.
      if (trimmed.size() > table.columns.size()) trimmed.resize(table.columns.size());
      table.records.push_back(trimmed);
    }
  }
  return table;
}

// Random text from the bytes that matter to the rules, with runs long enough to
// cross the 254-byte cut and, now and then, the line limit.
std::string randomTable(std::mt19937& random) {
  // Comma, semicolon and line feed are listed twice to come up twice as often. The `sizeof kBytes
  // - 1` below leaves out the terminator, so no NUL is generated and no text is cut short by one.
  static const char kBytes[] = "ab1 ,,;;\t\r\n\n#/\x80\xE5\x01";
  const size_t pieces = random() % 60;
  std::string text;
  for (size_t i = 0; i < pieces; ++i) {
    const char c = kBytes[random() % (sizeof kBytes - 1)];
    const unsigned roll = random() % 100;
    // Three rolls in 100 give runs of 240 to 269 bytes, around the 254-byte cut; one in 100 gives
    // 4090 to 4099, around the line limit; the others give 1 to 4.
    const size_t run = roll < 3 ? 240 + random() % 30 : roll < 4 ? 4090 + random() % 10 : 1 + random() % 4;
    text.append(run, c);
  }
  return text;
}

// Applying the same key twice gives the text back, so this both scrambles and unscrambles. A byte
// equal to the key turns into 0.
std::string xorWith(const std::string& text, unsigned char key) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  return out;
}

TEST(StringUtilsTest, TrimKeepsTextBetweenNonTextEdges) {
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"  id \r", "id"},
      {"\t\x01name", "name"},
      {"a b  ", "a b"},
      {"x\x01", "x\x01"},                       // only spaces go at the end
      {"\x80\xC3\xA9t\xC3\xA9", "t\xC3\xA9"},   // high bytes before the first text byte are lost
      {"\xE4\xB8\xAD", ""},                     // a field of high bytes only becomes empty
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CStringUtils::trim(c.in.data(), c.in.size()), c.out) << c.in;
}

TEST(StringUtilsTest, TrimTakesAtMost254BytesAndReusesItsBuffer) {
  const std::string longText(300, 'x');
  EXPECT_EQ(std::string(CStringUtils::trim(longText.data(), longText.size())), std::string(254, 'x'));
  // The cut takes the 10 spaces and the first 244 of the 290 letters, 254 bytes together; trimming
  // then leaves 244.
  const std::string padded = std::string(10, ' ') + std::string(290, 'y');
  EXPECT_EQ(std::string(CStringUtils::trim(padded.data(), padded.size())).size(), 244u);  // cut before trimming

  const char* first = CStringUtils::trim("one", 3);
  const char* second = CStringUtils::trim("two", 3);
  EXPECT_STREQ(first, "two");  // one static buffer: the later call overwrote it
  EXPECT_STREQ(second, "two");
  EXPECT_STREQ(CStringUtils::trim(nullptr, 5), "");
}

TEST(StringUtilsTest, SplitAtAnySeparatorCharacter) {
  struct Case { std::string line, seps; std::vector<std::string> fields; };
  const Case cases[] = {
      {"a,b,c", ",", {"a", "b", "c"}},
      {"a,", ",", {"a", ""}},
      {",,", ",", {"", "", ""}},
      {"abc", ",", {"abc"}},
      {"a;b,c", ",;", {"a", "b", "c"}},
      {"", ",", {""}},
      {"a,b", "", {"a,b"}},
  };
  for (const Case& c : cases) {
    // The list starts with an entry to show that split appends to it and does not clear it.
    std::vector<std::string> fields{"kept"};
    CStringUtils::split(c.line, c.seps, fields);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.fields.begin(), c.fields.end());
    EXPECT_EQ(fields, expected) << c.line;
  }
}

TEST(CSVParserTest, HeaderNamesTheColumnsOfEveryRecord) {
  EXPECT_EQ(parse("id,name\n1,sword\n2,shield\n"),
            (std::vector<Record>{{{"id", "1"}, {"name", "sword"}}, {{"id", "2"}, {"name", "shield"}}}));
  EXPECT_EQ(parse("  id ,\tname \r\n 1 , sword\r\n"), (std::vector<Record>{{{"id", "1"}, {"name", "sword"}}}));
  EXPECT_EQ(parse("id,name\n1,sword"), (std::vector<Record>{{{"id", "1"}, {"name", "sword"}}}));  // no final LF
}

TEST(CSVParserTest, LineRules) {
  struct Case { const char* what; std::string text; std::vector<Record> records; };
  const Case cases[] = {
      {"comments and blank lines are skipped anywhere",
       "# table\n\nid,name\n#1,old\n   \n1,sword\n", {{{"id", "1"}, {"name", "sword"}}}},
      {"a line of just the prefix is a header", "#\n1,2\n", {{{"#", "1"}}}},
      {"a record of just the prefix has no separator and ends the table", "a,b\n#\n1,2\n", {}},
      {"extra fields are ignored, missing ones absent", "a,b\n1,2,3\n4,\n", {{{"a", "1"}, {"b", "2"}}, {{"a", "4"}, {"b", ""}}}},
      {"a line without separator ends the table", "a,b\n1,2\nend\n3,4\n", {{{"a", "1"}, {"b", "2"}}}},
      {"a single-column table has no records", "a\n1\n2\n", {}},
      {"a repeated column keeps the later field", "a,a\n1,2\n", {{{"a", "2"}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.text), c.records) << c.what;
}

TEST(CSVParserTest, SeparatorsSplitSingly_ButRecordsNeedTheWholeString) {
  // Splitting "1,;2;,3" at either character gives 1, "", 2, "", 3, of which the three columns keep
  // the first three. The record is accepted because ";," occurs after the 2; the header "a;b,c"
  // needs no such match.
  EXPECT_EQ(parse("a;b,c\n1,;2;,3\n", ";,"), (std::vector<Record>{{{"a", "1"}, {"b", ""}, {"c", "2"}}}));
  EXPECT_EQ(parse("a;b\n1;2\n", ";,"), std::vector<Record>{});  // "1;2" lacks ";,"
}

TEST(CSVParserTest, EmptyCommentPrefixMakesEveryLineAComment) {
  EXPECT_EQ(parse("a,b\n1,2\n", ",", ""), std::vector<Record>{});
}

TEST(CSVParserTest, LineLengthLimit) {
  // With "1," in front, the 4093 letters make a line of 4095 bytes.
  const std::string ok(4095 - 2, 'v');
  EXPECT_EQ(parse("a,b\n1," + ok + "\n2,x\n").size(), 2u);  // 4095 bytes: read
  EXPECT_EQ(parse("a,b\n1," + ok + "\n").size(), 1u);
  const std::string tooLong = "1," + std::string(4094, 'v');  // 4096 bytes: ends the table
  EXPECT_EQ(parse("a,b\n0,x\n" + tooLong + "\n2,x\n"), (std::vector<Record>{{{"a", "0"}, {"b", "x"}}}));
}

TEST(CSVParserTest, NamesAndValuesAreCutAt254Bytes) {
  const std::string name(300, 'n');
  const std::string value(300, 'v');
  CSVTable table;
  // Both lines have their comma at offset 300, past the cut, so a reader that shortened the line
  // before splitting would find no second field.
  const std::string text = name + ",b\n" + value + ",2\n";
  ASSERT_TRUE(CSVParser::GetInstance()->parseTable(text.data(), text.size(), ",", "#", 0, table));
  ASSERT_EQ(table.records.size(), 1u);  // the separator beyond byte 254 still counts
  EXPECT_EQ(table.columns[0], std::string(254, 'n'));
  EXPECT_EQ(table.records[0][0], std::string(254, 'v'));
}

TEST(CSVParserTest, AtMost255Columns) {
  std::string header, record;
  // The lines come to 1089 and 1389 bytes, well under the line limit, so only the column limit
  // applies. Counting from 0, the last of 255 columns is named "254".
  for (int j = 0; j < 300; ++j) {
    header += (j ? "," : "") + std::to_string(j);
    record += (j ? "," : "") + std::string("v") + std::to_string(j);
  }
  CSVTable table;
  const std::string text = header + "\n" + record + "\n";
  ASSERT_TRUE(CSVParser::GetInstance()->parseTable(text.data(), text.size(), ",", "#", 0, table));
  EXPECT_EQ(table.columns.size(), 255u);
  EXPECT_EQ(table.columns.back(), "254");
  ASSERT_EQ(table.records.size(), 1u);
  EXPECT_EQ(table.records[0].size(), 255u);
  EXPECT_EQ(table.records[0].back(), "v254");
}

TEST(CSVParserTest, HighBytesAtTheStartOfAFieldAreDropped) {
  // In the first record the space after the high bytes goes with them, while the same bytes after
  // "sword" stay, not being spaces. The second record keeps its separator and so survives with an
  // empty value.
  EXPECT_EQ(parse("k,v\n1,\xE5\x89\x91 sword\xE5\x89\x91\n2,\xE5\x89\x91\n"),
            (std::vector<Record>{{{"k", "1"}, {"v", "sword\xE5\x89\x91"}}, {{"k", "2"}, {"v", ""}}}));
}

TEST(CSVParserTest, XorKeyUnscramblesAndDropsZeroBytes) {
  const std::string plain = "id,name\n1,sword\n";
  EXPECT_EQ(parse(xorWith(plain, 0x5A), ",", "#", 0x5A), parse(plain));
  EXPECT_EQ(parse(xorWith(plain, 0x5A), ",", "#", 0x15A), parse(plain));  // only the low 8 bits count
  // A byte equal to the key becomes 0 and is dropped.
  EXPECT_EQ(parse(xorWith(std::string("a,b\n1\0,2\n", 9), 0x5A), ",", "#", 0x5A),
            (std::vector<Record>{{{"a", "1"}, {"b", "2"}}}));
  // Plain text read with a key: meaningless, but no failure.
  CSVTable table;
  EXPECT_TRUE(CSVParser::GetInstance()->parseTable(plain.data(), plain.size(), ",", "#", 0x33, table));
}

TEST(CSVParserTest, PlainTextEndsAtNul_NoDataIsFalse) {
  // An octal escape takes at most three digits, so "\0003" is a NUL followed by the character 3.
  // Without a key the NUL ends the text and the second record is not read; with a key a zero byte
  // is dropped and reading goes on.
  const std::string text("a,b\n1,2\n\0003,4\n", 14);
  EXPECT_EQ(parse(text).size(), 1u);
  CSVTable table;
  EXPECT_FALSE(CSVParser::GetInstance()->parseTable(nullptr, 10, ",", "#", 0, table));
  EXPECT_FALSE(CSVParser::GetInstance()->parseTable("a", 0, ",", "#", 0, table));
}

TEST(CSVParserTest, AgreesWithThePlainReadingOfTheRules) {
  const char* const separators[] = {",", ";,", "\t", ""};
  const char* const prefixes[] = {"#", "//", ""};
  // The fixed seed gives the same texts on every run, so the index printed by a failure is enough
  // to reproduce it.
  std::mt19937 random(20240521);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = randomTable(random);
    // As 4 and 3 share no factor, each 12 rounds go through all the pairs of separator and prefix,
    // and 3000 rounds give every pair 250 texts.
    const char* delim = separators[i % 4];
    const char* prefix = prefixes[i % 3];
    CSVTable table;
    // The return value is left unchecked because a text of no pieces is empty, for which
    // parseTable returns false; both tables are then empty and still compare equal.
    CSVParser::GetInstance()->parseTable(text.data(), text.size(), delim, prefix, 0, table);
    const CSVTable expected = referenceTable(text, delim, prefix);
    ASSERT_EQ(table.columns, expected.columns) << i;
    ASSERT_EQ(table.records, expected.records) << i;
  }
}

}  // namespace
}  // namespace stage2d
