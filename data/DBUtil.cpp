#include "data/DBUtil.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

#include "build_keys.h"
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

// The device's file format: every page, page 1 included, AES-128-CBC encrypted
// in place (the "aes128cbc" cipher in its legacy layout). The earlier build of
// this core wrote the SQLCipher 3 scheme instead; such files are migrated.
enum class Scheme { Device, EarlierBuild };

// Opens `path` with `flags`, selects the scheme's cipher and keys the handle with
// the build's database key. Gives the first failing call's result code;
// `*opened` tells whether the open itself worked (so a failure was the key's). The handle is returned even when the open failed, so that
// its error message can be read (null only without memory); the caller closes it.
int openKeyed(const std::string& path, int flags, Scheme scheme, sqlite3** db, bool* opened = nullptr,
              int legacyPageSize = 0) {
  *db = nullptr;
  const int code = sqlite3_open_v2(path.c_str(), db, flags, nullptr);
  if (opened) *opened = code == SQLITE_OK;
  if (code != SQLITE_OK) return code;
  const char* cipher = scheme == Scheme::Device ? "aes128cbc" : "sqlcipher";
  sqlite3mc_config(*db, "cipher", sqlite3mc_cipher_index(cipher));
  sqlite3mc_config_cipher(*db, cipher, "legacy", scheme == Scheme::Device ? 1 : 3);
  if (legacyPageSize) sqlite3mc_config_cipher(*db, cipher, "legacy_page_size", legacyPageSize);
  return sqlite3_key(*db, STAGE2D_DB_KEY, static_cast<int>(strlen(STAGE2D_DB_KEY)));
}

bool hasTable(sqlite3* db, const char* name) {
  return sqlite3_table_column_metadata(db, nullptr, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// True when the keyed handle can read its schema: the key and the scheme fit.
bool readable(sqlite3* db) {
  return sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// An existing file in the device format whose pages are not of the library's
// default size (older saves have 1024-byte pages): the whole file is encrypted,
// header included, so the size is found by trying each one SQLite allows. A
// handle that reads the file replaces `*db`; true when one was found.
bool openWithOtherPageSize(const std::string& path, int flags, sqlite3** db) {
  for (int size = 512; size <= 65536; size *= 2) {
    if (size == 4096) continue;  // the default, tried already
    sqlite3* other = nullptr;
    if (openKeyed(path, flags, Scheme::Device, &other, nullptr, size) == SQLITE_OK && readable(other)) {
      sqlite3_close_v2(*db);
      *db = other;
      return true;
    }
    sqlite3_close_v2(other);
  }
  return false;
}

// The message of the failing call: the handle's own when there is one, else the
// generic text of the code.
std::string errorText(sqlite3* db, int code) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(code); }

// Runs `sql` on `db`; true on success.
bool run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Copies every row of table `name` from `from` to `to`, values unchanged
// (integers, reals, texts, blobs and NULLs keep their storage class).
bool copyRows(sqlite3* from, sqlite3* to, const std::string& name) {
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* insert = nullptr;
  bool ok = sqlite3_prepare_v2(from, ("select * from " + quoteIdentifier(name)).c_str(), -1, &select, nullptr) == SQLITE_OK;
  const int columns = ok ? sqlite3_column_count(select) : 0;
  if (ok) {
    std::string sql = "insert into " + quoteIdentifier(name) + " values (";
    for (int c = 0; c < columns; ++c) sql += c ? ",?" : "?";
    ok = sqlite3_prepare_v2(to, (sql + ")").c_str(), -1, &insert, nullptr) == SQLITE_OK;
  }
  int step = SQLITE_DONE;
  while (ok && (step = sqlite3_step(select)) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) sqlite3_bind_value(insert, c + 1, sqlite3_column_value(select, c));
    ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
  }
  ok = ok && step == SQLITE_DONE;
  sqlite3_finalize(select);
  sqlite3_finalize(insert);
  return ok;
}

// Writes the whole content of `from` into the empty database `to`: the user
// version, the tables with their rows, the autoincrement counters, then the
// indexes, triggers and views (after the rows, so they are built once). One
// transaction: a failure leaves `to` empty.
bool copyDatabase(sqlite3* from, sqlite3* to) {
  struct Entry { std::string type, name, sql; };
  std::vector<Entry> schema;
  sqlite3_stmt* query = nullptr;
  bool ok = sqlite3_prepare_v2(from,
      "select type, name, sql from sqlite_master where sql is not null and name not like 'sqlite\\_%' escape '\\' "
      "order by rowid", -1, &query, nullptr) == SQLITE_OK;
  while (ok && sqlite3_step(query) == SQLITE_ROW) {
    auto text = [&](int c) { const unsigned char* t = sqlite3_column_text(query, c); return std::string(t ? reinterpret_cast<const char*>(t) : ""); };
    schema.push_back({text(0), text(1), text(2)});
  }
  sqlite3_finalize(query);
  int userVersion = 0;
  ok = ok && sqlite3_prepare_v2(from, "pragma user_version", -1, &query, nullptr) == SQLITE_OK;
  if (ok && sqlite3_step(query) == SQLITE_ROW) userVersion = sqlite3_column_int(query, 0);
  sqlite3_finalize(query);

  ok = ok && run(to, "begin") && run(to, ("pragma user_version = " + std::to_string(userVersion)).c_str());
  for (const Entry& e : schema)
    if (ok && e.type == "table") ok = run(to, e.sql.c_str()) && copyRows(from, to, e.name);
  if (ok && hasTable(from, "sqlite_sequence"))
    ok = run(to, "delete from sqlite_sequence") && copyRows(from, to, "sqlite_sequence");
  for (const Entry& e : schema)
    if (ok && e.type != "table") ok = run(to, e.sql.c_str());
  if (ok) return run(to, "commit");
  run(to, "rollback");
  return false;
}

// A file that the device format cannot read but the earlier build's scheme can
// is rewritten in the device format: the rows go into "<path>.migrating", which
// replaces the file only once it is complete, so a failure at any point leaves
// the old file as it was. True when the file was migrated.
bool migrateEarlierBuildFile(const std::string& path) {
  sqlite3* from = nullptr;
  const bool earlier = openKeyed(path, SQLITE_OPEN_READONLY, Scheme::EarlierBuild, &from) == SQLITE_OK && readable(from);
  if (!earlier) {
    sqlite3_close_v2(from);
    return false;
  }
  const std::string temporary = path + ".migrating";
  std::remove(temporary.c_str());
  sqlite3* to = nullptr;
  bool ok = openKeyed(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Scheme::Device, &to) == SQLITE_OK &&
            copyDatabase(from, to);
  sqlite3_close_v2(from);
  ok = sqlite3_close_v2(to) == SQLITE_OK && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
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
// Logs "open code:%d, error:%s" with the open's own code and message when
// opening fails and "key error" when keying fails; either way no handle is kept,
// so the next call tries again. A file in the earlier build's scheme is migrated
// to the device format first. A file that neither scheme reads (another key,
// not a database) stays connected: its statements fail.
bool DBUtil::Connection(const std::string& fileName) {
  if (!fileName.empty()) s_fileName = fileName;
  const std::string path = data::writableFile(s_fileName);
  closeHandle();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  sqlite3* db = nullptr;
  bool opened = false;
  int code = openKeyed(path, flags, Scheme::Device, &db, &opened);
  if (code == SQLITE_OK && !readable(db) && sqlite3_errcode(db) == SQLITE_NOTADB &&
      !openWithOtherPageSize(path, flags, &db) && migrateEarlierBuildFile(path)) {
    SGLog("database %s migrated to the device format", s_fileName.c_str());
    sqlite3_close_v2(db);
    code = openKeyed(path, flags, Scheme::Device, &db, &opened);
  }
  if (code != SQLITE_OK) {
    s_lastCode = code;
    s_lastError = errorText(db, code);
    if (opened) SGLog("key error"); else logFailure("open code:%d, error:%s");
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

// Runs every statement of `sql` and collects the rows they give as one table:
// the column names of the first row, every value as text with all its bytes (a
// blob, or a text holding a NUL, comes back whole), NULL kept apart. Rows of
// statements with another number of columns make the query fail, as they do in
// sqlite3_get_table. Connects first if needed. False, with `result` cleared,
// when the query fails; a query without rows succeeds with no rows.
bool DBUtil::getDataInfo(const std::string& sql, DBResult& result) {
  result.columns.clear();
  result.rows.clear();
  if (!ensureConnection()) return false;
  constexpr const char* kIncompatible = "sqlite3_get_table() called with two or more incompatible queries";
  const char* next = sql.c_str();
  int code = SQLITE_OK;
  const char* error = nullptr;  // our own text, when the failure is not the connection's
  bool named = false;
  while (code == SQLITE_OK && *next) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(m_db, next, -1, &statement, &next);
    if (!statement) continue;  // a failure ends the loop; blanks and comments make no statement
    const int columns = sqlite3_column_count(statement);
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      if (!named) {
        for (int c = 0; c < columns; ++c) {
          const char* name = sqlite3_column_name(statement, c);
          result.columns.emplace_back(name ? name : "");
        }
        named = true;
      } else if (static_cast<size_t>(columns) != result.columns.size()) {
        code = SQLITE_ERROR;
        error = kIncompatible;
        break;
      }
      auto& row = result.rows.emplace_back();
      for (int c = 0; c < columns && code == SQLITE_ROW; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        if (text) {
          row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
        } else if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
          row.push_back(std::nullopt);
        } else {
          code = SQLITE_NOMEM;  // no text for a value that has one: out of memory
        }
      }
      if (code != SQLITE_ROW) break;
    }
    if (code == SQLITE_DONE) code = SQLITE_OK;
    sqlite3_finalize(statement);
  }
  s_lastCode = code;
  if (code == SQLITE_OK) {
    s_lastError.reset();
    return true;
  }
  s_lastError = error ? std::string(error) : std::string(sqlite3_errmsg(m_db));
  result.columns.clear();
  result.rows.clear();
  return false;
}

}  // namespace stage2d
