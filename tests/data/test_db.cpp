// The encrypted database on a real file in a temporary writable directory, with
// outside readers and writers of its format: an independent decryption written
// from the format's description (read_device_db.py), a second writer on the
// library's own API (device_db_writer), and a file of the earlier build.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "build_keys.h"
#include "data/DBUtil.h"
#include "tests/data/data_test_support.h"

namespace stage2d {
namespace {

const char* const kCreate = "create table t (id integer primary key, name text, score integer)";

class DBUtilTest : public WritableDirTest {
 protected:
  void SetUp() override {
    WritableDirTest::SetUp();
    DBUtil::destroyInstance();
    db = DBUtil::getInstance();
  }
  void TearDown() override {
    DBUtil::destroyInstance();
    WritableDirTest::TearDown();
  }

  // Runs `command` through the shell; what it prints (errors included) and its status.
  static std::string shell(const std::string& command, int* status = nullptr) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return "popen failed";
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int code = pclose(pipe);
    if (status) *status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    return out;
  }

  // The independent reader on a file of the writable directory.
  std::string readDeviceDb(const std::string& file, const std::string& passphrase, const char* mode,
                           int* status = nullptr) {
    return shell(std::string("python3 '") + getenv("STAGE2D_SOURCE_DIR") + "/tests/data/read_device_db.py' '" +
                     dir() + file + "' '" + passphrase + "' " + mode, status);
  }

  // The second writer: a file of the device format made without our layer.
  void writeWithLibrary(const std::string& file, const std::string& passphrase, const char* pageSize = "") {
    int status = -1;
    const std::string out = shell(std::string("'") + getenv("STAGE2D_DEVICE_DB_WRITER") + "' '" + dir() + file + "' '" +
                                  passphrase + "' " + pageSize, &status);
    ASSERT_EQ(status, 0) << out;
  }

  DBUtil* db = nullptr;
};

TEST_F(DBUtilTest, CreateInsertQuery) {
  ASSERT_TRUE(db->Connection("game.db"));
  EXPECT_TRUE(db->createTable(kCreate, "t"));
  LogCapture log;
  EXPECT_FALSE(db->createTable(kCreate, "t"));  // exists: no log line
  EXPECT_TRUE(log.lines().empty());

  EXPECT_TRUE(db->insertData("insert into t (name, score) values ('ann', 10)"));
  EXPECT_TRUE(db->insertData("insert into t (name, score) values ('bob', null)"));
  EXPECT_TRUE(db->updateData("update t set score = 11 where name = 'ann'"));

  DBResult result;
  ASSERT_TRUE(db->getDataInfo("select name, score from t order by id", result));
  EXPECT_EQ(result.columns, (std::vector<std::string>{"name", "score"}));
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0][0], std::optional<std::string>("ann"));
  EXPECT_EQ(result.rows[0][1], std::optional<std::string>("11"));
  EXPECT_EQ(result.rows[1][1], std::nullopt);

  ASSERT_TRUE(db->getDataInfo("select * from t where name = 'nobody'", result));
  EXPECT_TRUE(result.rows.empty());

  EXPECT_TRUE(db->deleteData("delete from t where name = 'bob'"));
  EXPECT_EQ(db->getDataCount("select id, name, score from t"), 3);
  EXPECT_EQ(db->getDataCount("select id, name, score from t where name = 'bob'"), 0);
  EXPECT_EQ(db->getDataCount("select count(*) from t"), 1);
}

// Every byte of a value comes back, whatever its type; the statements of one
// query string all run, their rows in one table when their columns agree.
TEST_F(DBUtilTest, QueriesGiveEveryByteOfEveryValue) {
  ASSERT_TRUE(db->Connection("game.db"));
  ASSERT_TRUE(db->createTable("create table b (v)", "b"));
  ASSERT_TRUE(db->insertData("insert into b values (x'00ff00'), (char(65, 0, 66)), (x''), (1.5), (null)"));
  DBResult result;
  ASSERT_TRUE(db->getDataInfo("select v from b order by rowid", result));
  ASSERT_EQ(result.rows.size(), 5u);
  const std::vector<std::optional<std::string>> values = {std::string("\0\xff\0", 3), std::string("A\0B", 3),
                                                          std::string(), std::string("1.5"), std::nullopt};
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(result.rows[i][0], values[i]) << i;

  ASSERT_TRUE(db->getDataInfo("select 1 as n; -- a comment\n select 2", result));
  EXPECT_EQ(result.columns, (std::vector<std::string>{"n"}));
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[1][0], std::optional<std::string>("2"));
  EXPECT_FALSE(db->getDataInfo("select 1; select 1, 2", result));
  EXPECT_TRUE(result.rows.empty());
  EXPECT_EQ(DBUtil::lastError(), std::optional<std::string>("sqlite3_get_table() called with two or more incompatible queries"));
  EXPECT_FALSE(db->getDataInfo("select 1; select * from missing", result));
  EXPECT_EQ(DBUtil::lastError(), std::optional<std::string>("no such table: missing"));
}

TEST_F(DBUtilTest, TableNamesAreDataNotSql) {
  ASSERT_TRUE(db->Connection("game.db"));
  ASSERT_TRUE(db->createTable(kCreate, "t"));
  EXPECT_TRUE(db->tableIsExist("t"));
  EXPECT_FALSE(db->tableIsExist("x' or '1'='1"));
  EXPECT_FALSE(db->deleteTable("t; drop table t"));
  EXPECT_TRUE(db->tableIsExist("t"));
  ASSERT_TRUE(db->createTable("create table \"odd \"\"name\" (a)", "odd \"name"));
  EXPECT_TRUE(db->deleteTable("odd \"name"));
  EXPECT_FALSE(db->tableIsExist("odd \"name"));
  EXPECT_TRUE(db->deleteTable("t"));
}

TEST_F(DBUtilTest, FailuresLogTheirLines) {
  ASSERT_TRUE(db->Connection("game.db"));
  LogCapture log;
  EXPECT_FALSE(db->deleteTable("missing"));  // code and error of the successful existence query
  EXPECT_FALSE(db->insertData("insert into missing values (1)"));
  EXPECT_FALSE(db->updateData("update missing set a = 1"));
  EXPECT_FALSE(db->deleteData("delete from missing"));
  EXPECT_FALSE(db->createTable("create tabel u (a)", "u"));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "del table code:0, error:(null)",
                             "insert code:1, error:no such table: missing",
                             "update code:1, error:no such table: missing",
                             "del code:1, error:no such table: missing",
                             "create table code:1, error:near \"tabel\": syntax error",
                         }));
  DBResult result;
  EXPECT_FALSE(db->getDataInfo("select * from missing", result));
  EXPECT_EQ(db->getDataCount("select * from missing"), 0);
}

TEST_F(DBUtilTest, ReconnectsToTheLastFileAfterClose) {
  ASSERT_TRUE(db->Connection("game.db"));
  ASSERT_TRUE(db->createTable(kCreate, "t"));
  db->Close();
  EXPECT_EQ(DBUtil::fileName(), "game.db");

  db = DBUtil::getInstance();
  EXPECT_FALSE(db->isConnected());
  EXPECT_EQ(db->getDataCount("select count(*) from t"), 0);  // does not connect by itself
  EXPECT_TRUE(db->insertData("insert into t (name) values ('after close')"));
  EXPECT_TRUE(db->isConnected());
  EXPECT_EQ(db->getDataCount("select count(*) from t"), 1);
  EXPECT_TRUE(db->Connection(""));  // "" reuses the remembered name
  EXPECT_TRUE(db->tableIsExist("t"));
}

// Each failed open reports its own code and message, never the text a statement
// left before it; the next call tries again.
TEST_F(DBUtilTest, FailedOpenIsRetriedAndReportsItsOwnError) {
  ASSERT_TRUE(db->Connection("game.db"));
  EXPECT_FALSE(db->insertData("insert into missing values (1)"));  // leaves "no such table"
  ASSERT_EQ(mkdir((dir() + "folder.db").c_str(), 0700), 0);
  LogCapture log;
  EXPECT_FALSE(db->Connection("no/such/dir/game.db"));
  EXPECT_FALSE(db->isConnected());
  EXPECT_FALSE(db->insertData("insert into t values (1)"));  // tries again, fails again
  EXPECT_FALSE(db->Connection("folder.db"));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "open code:14, error:unable to open database file",
                             "open code:14, error:unable to open database file",
                             "insert code:14, error:unable to open database file",
                             "open code:14, error:unable to open database file",
                         }));
  ASSERT_TRUE(db->Connection("game.db"));
}

// What our layer writes is the device's format: an independent decryption of
// page 1 finds the SQLite header (and the fixed first block the key gives), the
// whole file decrypts to a database with our rows; without the key, nothing.
TEST_F(DBUtilTest, FileIsInTheDeviceFormat) {
  ASSERT_TRUE(db->Connection("game.db"));
  ASSERT_TRUE(db->createTable(kCreate, "t"));
  ASSERT_TRUE(db->insertData("insert into t (name, score) values ('plain text marker', 7)"));
  DBUtil::destroyInstance();

  const std::string file = readFile(dir() + "game.db");
  EXPECT_EQ(file.find("plain text marker"), std::string::npos);
  EXPECT_EQ(file.find("SQLite format 3"), std::string::npos);
  EXPECT_EQ(readDeviceDb("game.db", STAGE2D_DB_KEY, "header"), "53514c69746520666f726d6174203300\n");
  EXPECT_EQ(readDeviceDb("game.db", STAGE2D_DB_KEY, "dump"),
            "{\"rows\": [[1, \"plain text marker\", 7]], \"table\": \"t\"}\n");
  if (std::string(STAGE2D_DB_KEY) == "bqwt@58") {
    char first[33] = {};
    for (int i = 0; i < 16; ++i) snprintf(first + 2 * i, 3, "%02x", static_cast<unsigned char>(file[i]));
    EXPECT_STREQ(first, "fdfece8a85b667afc7f4d936518249f6");
  }
  int status = 0;
  readDeviceDb("game.db", "bqwt@59", "header", &status);
  EXPECT_EQ(status, 3);
}

// A file the device's format makes without our layer, at the library's default
// page size and at the smaller one of older saves, opens with the key and gives
// its rows back; the independent reader agrees.
TEST_F(DBUtilTest, ReadsFilesOfAnotherWriter) {
  for (const char* pageSize : {"", "1024"}) {
    SCOPED_TRACE(pageSize);
    DBUtil::destroyInstance();
    std::remove((dir() + "device.db").c_str());
    writeWithLibrary("device.db", STAGE2D_DB_KEY, pageSize);
    db = DBUtil::getInstance();
    ASSERT_TRUE(db->Connection("device.db"));
    DBResult result;
    ASSERT_TRUE(db->getDataInfo("select slot, name, coins from saves order by slot", result));
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0][1], std::optional<std::string>("first hero"));
    EXPECT_EQ(result.rows[1][1], std::optional<std::string>("caf\xc3\xa9"));
    EXPECT_EQ(result.rows[1][2], std::optional<std::string>("-5"));
    EXPECT_TRUE(db->insertData("insert into saves (slot, name) values (3, 'ours')"));
    DBUtil::destroyInstance();
    EXPECT_NE(readDeviceDb("device.db", STAGE2D_DB_KEY, "dump").find("[3, \"ours\", null, null]"), std::string::npos);
  }
}

TEST_F(DBUtilTest, WrongKeyOrBrokenFileFailsQuietly) {
  writeWithLibrary("other.db", "another key");
  const std::string before = readFile(dir() + "other.db");
  writeFile(dir() + "broken.db", std::string(4096, '\x5c'));
  for (const char* file : {"other.db", "broken.db"}) {
    SCOPED_TRACE(file);
    LogCapture log;
    EXPECT_TRUE(db->Connection(file));  // keying is lazy: the first statement finds out
    EXPECT_FALSE(db->tableIsExist("t"));
    EXPECT_FALSE(db->insertData("insert into t values (1)"));
    EXPECT_EQ(db->getDataCount("select * from t"), 0);
    DBResult result;
    EXPECT_FALSE(db->getDataInfo("select * from t", result));
    EXPECT_FALSE(db->createTable("create table u (a)", "u"));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0], "insert code:26, error:file is not a database");
  }
  DBUtil::destroyInstance();
  EXPECT_EQ(readFile(dir() + "other.db"), before);  // nothing of it was changed
}

// A file the earlier build wrote (SQLCipher 3 scheme, made by that build and kept as
// a fixture) is rewritten in the device format on first open and keeps every row,
// its schema and its user version; no temporary file is left behind.
TEST_F(DBUtilTest, MigratesTheEarlierBuildsFiles) {
  writeFile(dir() + "game.db", readFile(std::string(getenv("STAGE2D_SOURCE_DIR")) + "/tests/data/fixtures/sqlcipher-build.db"));
  LogCapture log;
  ASSERT_TRUE(db->Connection("game.db"));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"database game.db migrated to the device format"}));
  DBResult result;
  ASSERT_TRUE(db->getDataInfo("select id, name, score, note from scores order by id", result));
  ASSERT_EQ(result.rows.size(), 3u);
  EXPECT_EQ(result.rows[0][3], std::nullopt);
  EXPECT_EQ(result.rows[1][3], std::optional<std::string>("caf\xc3\xa9"));
  EXPECT_EQ(result.rows[2][3], std::optional<std::string>("it's \"quoted\""));
  ASSERT_TRUE(db->getDataInfo("select name from top", result));  // the view came along
  EXPECT_EQ(result.rows.size(), 2u);
  ASSERT_TRUE(db->getDataInfo("pragma user_version", result));
  EXPECT_EQ(result.rows[0][0], std::optional<std::string>("7"));
  ASSERT_TRUE(db->getDataInfo("select count(*) from sqlite_master where name = 'scores_by_score'", result));
  EXPECT_EQ(result.rows[0][0], std::optional<std::string>("1"));
  EXPECT_TRUE(db->insertData("insert into scores (name, score) values ('dee', 1)"));
  ASSERT_TRUE(db->getDataInfo("select id from scores where name = 'dee'", result));
  EXPECT_EQ(result.rows[0][0], std::optional<std::string>("4"));  // the autoincrement counter came along
  DBUtil::destroyInstance();

  EXPECT_EQ(readDeviceDb("game.db", STAGE2D_DB_KEY, "header"), "53514c69746520666f726d6174203300\n");
  EXPECT_FALSE(std::ifstream(dir() + "game.db.migrating").good());
  log.clear();
  db = DBUtil::getInstance();
  ASSERT_TRUE(db->Connection("game.db"));  // once only
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace stage2d
