// The game's one local database: an SQLite file in the writable directory,
// encrypted page by page and keyed with the build's database key. Scripts pass
// complete SQL statements; DBUtil adds connection handling (reconnecting to the
// last file on demand), a table-existence check and result conversion.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace stage2d {

// A whole query result; a value is empty for SQL NULL.
struct DBResult {
  std::vector<std::string> columns;
  std::vector<std::vector<std::optional<std::string>>> rows;
};

class DBUtil {
 public:
  static DBUtil* getInstance();                  // created on first use
  static void destroyInstance();                 // closes and deletes; the file name is kept

  bool Connection(const std::string& fileName);  // open (creating) writable path + name; "" = the last name
  bool tableIsExist(const std::string& table);   // false without a connection
  bool createTable(const std::string& sql, const std::string& table);  // false if the table exists
  bool deleteTable(const std::string& table);    // false if it does not exist
  bool insertData(const std::string& sql);       // the three run one statement;
  bool updateData(const std::string& sql);       // they differ only in their log line
  bool deleteData(const std::string& sql);
  int getDataCount(const std::string& sql);      // columns of the last result row, 0 if none
  bool getDataInfo(const std::string& sql, DBResult& result);  // every row, values as text
  void Close();                                  // same as destroyInstance()

  bool isConnected() const { return m_db != nullptr; }

  static const std::string& fileName() { return s_fileName; }   // of the last connection
  static int lastResultCode() { return s_lastCode; }
  static const std::optional<std::string>& lastError() { return s_lastError; }

 private:
  DBUtil() = default;
  ~DBUtil();

  bool ensureConnection();
  bool runStatement(const std::string& sql, const char* logFormat);
  bool exec(const std::string& sql, int (*callback)(void*, int, char**, char**), void* context);
  void closeHandle();
  static void logFailure(const char* format);

  sqlite3* m_db = nullptr;

  static DBUtil* s_instance;
  static std::string s_fileName;
  static int s_lastCode;
  static std::optional<std::string> s_lastError;
};

}  // namespace stage2d
