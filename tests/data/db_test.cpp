// The encrypted database on a real file in a temporary writable directory, and the
// command-line tool of the same SQLite build as an outside reader of that file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "build_settings.h"
#include "data/DBUtil.h"
#include "tests/data/data_test_support.h"

namespace stage2d {
namespace {

// Runs DBUtil against a real file in a temporary directory of each test: opening, statements,
// queries, log lines, reconnecting and encryption. DBUtil is a singleton, so the fixture replaces
// it around every test to keep one test's connection out of the next. Connection names a file in
// the writable directory, and the later calls work on that file. The encryption tests also run the
// sqlcipher program on such files, to read what DBUtil wrote or to prepare a file under another
// key.
const char* const kCreate = "create table t (id integer primary key, name text, score integer)";

class DBUtilTest : public WritableDirTest {
 protected:
  void SetUp() override {
    WritableDirTest::SetUp();
    // Done after the base class has moved the writable path, so the instance used by the test is
    // created with the new directory in place.
    DBUtil::destroyInstance();
    db = DBUtil::getInstance();
  }
  void TearDown() override {
    // The instance goes first, while the directory holding its file still exists.
    DBUtil::destroyInstance();
    WritableDirTest::TearDown();
  }

  // Runs the command-line tool on the database file with `script` on its input;
  // returns what it prints (errors included).
  std::string sqlcipherTool(const std::string& file, const std::string& script) {
    // The script is fed from a file, so the quotes in its SQL need no escaping for the shell.
    const std::string scriptPath = dir() + "script.sql";
    writeFile(scriptPath, script);
    const std::string command = "sqlcipher '" + dir() + file + "' < '" + scriptPath + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
  }

  // Not owned: the singleton behind it is released through destroyInstance, and the pointer must
  // be fetched again after that.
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
  // An SQL null comes back as nullopt, distinct from empty text, while numbers such as 11 come
  // back as text.
  EXPECT_EQ(result.rows[1][1], std::nullopt);

  // The same result object is passed again, so the two rows of the previous query must be gone for
  // this to hold.
  ASSERT_TRUE(db->getDataInfo("select * from t where name = 'nobody'", result));
  EXPECT_TRUE(result.rows.empty());

  EXPECT_TRUE(db->deleteData("delete from t where name = 'bob'"));
  // One matching row of three columns gives 3, so the figure is not a row count; without a
  // matching row it is 0.
  EXPECT_EQ(db->getDataCount("select id, name, score from t"), 3);
  EXPECT_EQ(db->getDataCount("select id, name, score from t where name = 'bob'"), 0);
  EXPECT_EQ(db->getDataCount("select count(*) from t"), 1);
}

TEST_F(DBUtilTest, TableNamesAreDataNotSql) {
  ASSERT_TRUE(db->Connection("game.db"));
  ASSERT_TRUE(db->createTable(kCreate, "t"));
  EXPECT_TRUE(db->tableIsExist("t"));
  // Pasted between quotes into a query, this name would turn the condition into one that is true
  // for every row; as plain data it matches no table.
  EXPECT_FALSE(db->tableIsExist("x' or '1'='1"));
  EXPECT_FALSE(db->deleteTable("t; drop table t"));
  EXPECT_TRUE(db->tableIsExist("t"));
  // Inside a quoted SQL name a doubled quote stands for one, so the table is called odd "name. The
  // calls take that plain name, and deleteTable has to quote it itself.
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
  // The whole list is compared, so an additional line or another order fails too. Code 1 is
  // SQLite's general error.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "del table code:0, error:(null)",
                             "insert code:1, error:no such table: missing",
                             "update code:1, error:no such table: missing",
                             "del code:1, error:no such table: missing",
                             "create table code:1, error:near \"tabel\": syntax error",
                         }));
  DBResult result;
  EXPECT_FALSE(db->getDataInfo("select * from missing", result));
  // A failed query counts as 0, just as an empty result does.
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
  // Unlike the count above, a write opens the remembered file when there is no connection. The
  // table made before Close is still on disk, so the row goes in and the next count is 1.
  EXPECT_TRUE(db->insertData("insert into t (name) values ('after close')"));
  EXPECT_TRUE(db->isConnected());
  EXPECT_EQ(db->getDataCount("select count(*) from t"), 1);
  EXPECT_TRUE(db->Connection(""));  // "" reuses the remembered name
  EXPECT_TRUE(db->tableIsExist("t"));
}

TEST_F(DBUtilTest, FailedOpenIsRetried) {
  LogCapture log;
  EXPECT_FALSE(db->Connection("no/such/dir/game.db"));
  ASSERT_EQ(log.lines().size(), 1u);
  // Code 14 is SQLite's "cannot open". Only the start of the line is compared, leaving the wording
  // of the message open.
  EXPECT_EQ(log.lines()[0].rfind("open code:14, error:", 0), 0u) << log.lines()[0];
  EXPECT_FALSE(db->isConnected());
  EXPECT_FALSE(db->insertData("insert into t values (1)"));  // tries again, fails again
  ASSERT_TRUE(db->Connection("game.db"));
}

TEST_F(DBUtilTest, FileIsEncryptedWithTheBuildKey) {
  ASSERT_TRUE(db->Connection("game.db"));
  ASSERT_TRUE(db->createTable(kCreate, "t"));
  ASSERT_TRUE(db->insertData("insert into t (name) values ('plain text marker')"));
  // The instance is dropped before anything else reads the file, so the readers below see it after
  // DBUtil has finished with it.
  DBUtil::destroyInstance();

  EXPECT_EQ(readFile(dir() + "game.db").find("plain text marker"), std::string::npos);
  EXPECT_EQ(readFile(dir() + "game.db").find("SQLite format 3"), std::string::npos);
  const std::string query = "select name from t;\n";
  EXPECT_EQ(sqlcipherTool("game.db", std::string("PRAGMA key = '") + STAGE2D_DB_KEY + "';\n" + query),
            "plain text marker\n");
  // Without a key, or with a different one, the tool cannot make out the file's first page and
  // reports that it is no database.
  EXPECT_NE(sqlcipherTool("game.db", query).find("not a database"), std::string::npos);
  EXPECT_NE(sqlcipherTool("game.db", "PRAGMA key = 'bqwt@59';\n" + query).find("not a database"), std::string::npos);
}

TEST_F(DBUtilTest, WrongKeyOrBrokenFileFailsQuietly) {
  // A valid database under a key other than the build's, as opposed to the next file, which is
  // 4096 equal bytes and no database at all. Both must lead to the same outcome.
  ASSERT_EQ(sqlcipherTool("other.db", "PRAGMA key = 'another key';\ncreate table t (a);\n"), "");
  ASSERT_FALSE(readFile(dir() + "other.db").empty());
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
    // Code 26 is SQLite's "not a database". The first line comes from insertData, which shows that
    // tableIsExist before it returned false without logging.
    EXPECT_EQ(log.lines()[0], "insert code:26, error:file is encrypted or is not a database");
  }
}

}  // namespace
}  // namespace stage2d
