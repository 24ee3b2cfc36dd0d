#include "data/DBUtil.h"

// The page-encryption build of SQLite declares its keying calls only with this set.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <cstring>

#include "build_settings.h"
#include "data/Paths.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"

namespace stage2d {

DBUtil* DBUtil::s_instance = nullptr;
std::string DBUtil::s_fileName;
int DBUtil::s_lastCode = SQLITE_OK;
std::optional<std::string> DBUtil::s_lastError;

namespace {

const char* const kExistQuery = "select count(type) from sqlite_master where type='table' and name = ?";

// Identifiers are spliced into SQL only quoted, so a name cannot change the statement.
std::string quoteIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

int storeColumnCount(void* context, int columns, char**, char**) {
  *static_cast<int*>(context) = columns;
  return 0;
}

}  // namespace

DBUtil* DBUtil::getInstance() {
  if (!s_instance) s_instance = new DBUtil;
  return s_instance;
}

// Closes the connection and deletes the instance; the remembered file name stays,
// so the next use reconnects to the same file. Does nothing without an instance.
void DBUtil::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

void DBUtil::Close() { destroyInstance(); }

DBUtil::~DBUtil() { closeHandle(); }

void DBUtil::closeHandle() {
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
}

// One log line "<what> code:%d, error:%s" with the last statement's code and error.
void DBUtil::logFailure(const char* format) {
  SGLog(format, s_lastCode, s_lastError ? s_lastError->c_str() : "(null)");
}

// Opens writable path + `fileName` (an empty name reuses the last one), creating
// the file, and keys the connection. A handle kept from before is closed first.
// Logs "open code:%d, error:%s" when opening fails and "key error" when keying
// fails; either way no handle is kept, so the next call tries again. A handle
// whose open failed is never keyed: the keying call crashes on it.
bool DBUtil::Connection(const std::string& fileName) {
  if (!fileName.empty()) s_fileName = fileName;
  const std::string path = data::writableFile(s_fileName);
  closeHandle();
  sqlite3* db = nullptr;
  const int openCode = sqlite3_open(path.c_str(), &db);
  if (openCode != SQLITE_OK || !db) {
    SGLog("open code:%d, error:%s", openCode, s_lastError ? s_lastError->c_str() : "(null)");
    if (db) sqlite3_close_v2(db);
    return false;
  }
  if (sqlite3_key(db, STAGE2D_DB_KEY, static_cast<int>(strlen(STAGE2D_DB_KEY))) != SQLITE_OK) {
    SGLog("key error");
    sqlite3_close_v2(db);
    return false;
  }
  m_db = db;
  return true;
}

bool DBUtil::ensureConnection() { return m_db || Connection(std::string()); }

// Runs `sql` through sqlite3_exec and records its result code and error text
// (none after success). False without a connection or when the statement fails.
bool DBUtil::exec(const std::string& sql, int (*callback)(void*, int, char**, char**), void* context) {
  if (!m_db) return false;
  char* error = nullptr;
  s_lastCode = sqlite3_exec(m_db, sql.c_str(), callback, context, &error);
  if (error) {
    s_lastError = error;
    sqlite3_free(error);
  } else if (s_lastCode != SQLITE_OK) {
    s_lastError = sqlite3_errmsg(m_db);
  } else {
    s_lastError.reset();
  }
  return s_lastCode == SQLITE_OK;
}

bool DBUtil::runStatement(const std::string& sql, const char* logFormat) {
  if (ensureConnection() && exec(sql, nullptr, nullptr)) return true;
  logFailure(logFormat);
  return false;
}

// True when the connection has a table of exactly that name. The name is bound as
// a parameter, never spliced into the query. False without a connection.
bool DBUtil::tableIsExist(const std::string& table) {
  if (!m_db) return false;
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(m_db, kExistQuery, -1, &statement, nullptr);
  bool exists = false;
  if (code == SQLITE_OK) {
    sqlite3_bind_text(statement, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      const unsigned char* count = sqlite3_column_text(statement, 0);
      exists = count && count[0] != '0';
      code = SQLITE_OK;
    }
  }
  s_lastCode = code == SQLITE_DONE ? SQLITE_OK : code;
  if (s_lastCode == SQLITE_OK) s_lastError.reset(); else s_lastError = sqlite3_errmsg(m_db);
  sqlite3_finalize(statement);
  return exists;
}

// Runs the create statement `sql` unless `table` exists (then false, no log line).
// Connects first if needed; a failed connection or statement logs
// "create table code:%d, error:%s".
bool DBUtil::createTable(const std::string& sql, const std::string& table) {
  if (!ensureConnection()) {
    logFailure("create table code:%d, error:%s");
    return false;
  }
  if (tableIsExist(table)) return false;
  return runStatement(sql, "create table code:%d, error:%s");
}

// Drops `table` if it exists. A missing table, a failed connection or a failed drop
// logs "del table code:%d, error:%s" and gives false.
bool DBUtil::deleteTable(const std::string& table) {
  if (ensureConnection() && tableIsExist(table) && exec("drop table " + quoteIdentifier(table), nullptr, nullptr))
    return true;
  logFailure("del table code:%d, error:%s");
  return false;
}

bool DBUtil::insertData(const std::string& sql) { return runStatement(sql, "insert code:%d, error:%s"); }
bool DBUtil::updateData(const std::string& sql) { return runStatement(sql, "update code:%d, error:%s"); }
bool DBUtil::deleteData(const std::string& sql) { return runStatement(sql, "del code:%d, error:%s"); }

// The number of columns of the query's last result row; 0 when it gave no row or
// failed, and without a connection (this call does not connect).
int DBUtil::getDataCount(const std::string& sql) {
  int columns = 0;
  if (!exec(sql, storeColumnCount, &columns)) return 0;
  return columns;
}

// Runs the query as a whole-table query (every value as text, NULL kept apart).
// Connects first if needed. False, with `result` cleared, when the query fails;
// a query without rows succeeds with no rows.
bool DBUtil::getDataInfo(const std::string& sql, DBResult& result) {
  result.columns.clear();
  result.rows.clear();
  if (!ensureConnection()) return false;
  char** table = nullptr;
  char* error = nullptr;
  int rows = 0;
  int columns = 0;
  s_lastCode = sqlite3_get_table(m_db, sql.c_str(), &table, &rows, &columns, &error);
  if (error) s_lastError = error; else if (s_lastCode != SQLITE_OK) s_lastError = sqlite3_errmsg(m_db); else s_lastError.reset();
  sqlite3_free(error);
  if (s_lastCode != SQLITE_OK) {
    sqlite3_free_table(table);
    return false;
  }
  for (int c = 0; c < columns; ++c) result.columns.emplace_back(table[c] ? table[c] : "");
  result.rows.resize(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    auto& row = result.rows[static_cast<size_t>(r)];
    for (int c = 0; c < columns; ++c) {
      const char* value = table[(r + 1) * columns + c];
      row.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  sqlite3_free_table(table);
  return true;
}

}  // namespace stage2d
