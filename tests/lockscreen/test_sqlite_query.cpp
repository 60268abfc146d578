// SQLiteQuery over databases made on the phone's file tree: the result table's layout (row 0
// the column names, no columns without a row), bound values that never become SQL, the
// statement and cell buffers' limits, errors through ErrorText, and an object that is
// closed, reused and destroyed in any order without freeing anything twice (the sanitizer
// build checks the last).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lockscreen/weather/sqlite_query.h"
#include "tests/support/test_device.h"

namespace {

class SqliteQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dev.ok()) << dev.error();
    std::filesystem::create_directories(dev.HostPath("\\data"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dev.HostPath("\\data\\cities.db").c_str(), &db), SQLITE_OK);
    const std::string longName(400, 'n');
    const std::string fill = "CREATE TABLE cities (id INTEGER, code TEXT, name TEXT);"
                             "INSERT INTO cities VALUES (12, 'EUR|NO|OSLO', 'Oslo');"
                             "INSERT INTO cities VALUES (7, 'EUR|SE|STOCKHOLM', NULL);"
                             "INSERT INTO cities VALUES (99, 'LONG', '" + longName + "');"
                             "INSERT INTO cities VALUES (5, 'WIDE', '" + std::string(300, 'x') + "\xF0\x9F\x8C\x9E');";
    ASSERT_EQ(sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  testing_support::TestDevice dev;
};

TEST_F(SqliteQueryTest, AQueryKeepsTheColumnNamesInRowZeroAndTheRowsAfter) {
  SQLiteQuery q;
  ASSERT_TRUE(q.Open(u"\\data\\cities.db"));
  q.Query(u"SELECT id, name FROM cities WHERE code = ?;", {u"EUR|SE|STOCKHOLM"});
  ASSERT_EQ(q.ColumnCount(), 2);
  ASSERT_EQ(q.RowCount(), 1);
  EXPECT_EQ(std::u16string(q.Cell(0, 0)), u"id");
  EXPECT_EQ(std::u16string(q.Cell(1, 0)), u"name");
  EXPECT_EQ(std::u16string(q.Cell(0, 1)), u"7");
  EXPECT_EQ(std::u16string(q.Cell(1, 1)), u"") << "a NULL cell is an empty text";
  EXPECT_EQ(std::u16string(q.Cell(2, 1)), u"") << "outside the table";
  EXPECT_EQ(std::u16string(q.Cell(0, 2)), u"") << "outside the table";

  q.Query(u"SELECT id FROM cities WHERE id > ? ORDER BY id;", {u"6"});
  ASSERT_EQ(q.RowCount(), 3);
  EXPECT_EQ(std::u16string(q.Cell(0, 3)), u"99");

  // No row: no columns either, as sqlite3_get_table reports it.
  q.Query(u"SELECT id FROM cities WHERE code = ?;", {u"nowhere"});
  EXPECT_EQ(q.RowCount(), 0);
  EXPECT_EQ(q.ColumnCount(), 0);
  EXPECT_TRUE(q.Close());
}

TEST_F(SqliteQueryTest, ABoundValueIsMatchedAsTextNeverRunAsSql) {
  SQLiteQuery q;
  ASSERT_TRUE(q.Open(u"\\data\\cities.db"));
  for (const char16_t* hostile : {u"' OR '1'='1", u"x'; DROP TABLE cities; --", u"EUR|NO|OSLO' --"}) {
    q.Query(u"SELECT id FROM cities WHERE code = ?;", {hostile});
    EXPECT_EQ(q.RowCount(), 0) << "the value matched as SQL";
  }
  q.Query(u"SELECT count(*) FROM cities;");
  ASSERT_EQ(q.RowCount(), 1);
  EXPECT_EQ(std::u16string(q.Cell(0, 1)), u"4") << "the table is untouched";
}

TEST_F(SqliteQueryTest, PragmaLockingModeGivesItsNameThenTheMode) {
  SQLiteQuery q;
  ASSERT_TRUE(q.Open(u"\\data\\cities.db"));
  EXPECT_EQ(q.GetTable("PRAGMA locking_mode = NORMAL;"), SQLITE_OK);
  EXPECT_EQ(q.GetTable("PRAGMA locking_mode;"), SQLITE_OK);
  ASSERT_EQ(q.ColumnCount(), 1);
  ASSERT_EQ(q.RowCount(), 1);
  EXPECT_EQ(std::u16string(q.Cell(0, 0)), u"locking_mode");
  EXPECT_EQ(std::u16string(q.Cell(0, 1)), u"normal");
  EXPECT_TRUE(q.Exec("SELECT 1;"));
  EXPECT_FALSE(q.Exec("SELECT * FROM nothing_here;"));
  EXPECT_NE(std::u16string(q.ErrorText()).find(u"no such table"), std::u16string::npos) << "SQLite's own message";
}

TEST_F(SqliteQueryTest, ALongCellIsCutAt259CharactersNeverInsideACharacter) {
  SQLiteQuery q;
  ASSERT_TRUE(q.Open(u"\\data\\cities.db"));
  q.Query(u"SELECT name FROM cities WHERE code = ?;", {u"LONG"});
  ASSERT_EQ(q.RowCount(), 1);
  EXPECT_EQ(std::u16string(q.Cell(0, 1)), std::u16string(259, u'n'));
  // 300 letters then a character of two UTF-16 units: the cut falls before it, never between its halves.
  q.Query(u"SELECT name FROM cities WHERE code = ?;", {u"WIDE"});
  ASSERT_EQ(q.RowCount(), 1);
  EXPECT_EQ(std::u16string(q.Cell(0, 1)), std::u16string(259, u'x'));
}

TEST_F(SqliteQueryTest, AStatementLongerThanItsBufferIsNotRun) {
  SQLiteQuery q;
  ASSERT_TRUE(q.Open(u"\\data\\cities.db"));
  q.Query(u"SELECT id FROM cities;");
  ASSERT_EQ(q.RowCount(), 4);
  // 260 bytes and more in UTF-8: refused, and the last result is gone.
  q.Query(u"SELECT id FROM cities WHERE code = ? OR code = ? OR code = ? OR code = ? OR code = ? OR code = ? OR "
          u"code = ? OR code = ? OR code = ? OR code = ? OR code = ? OR code = ? OR code = ? OR code = ? OR code = ? "
          u"OR code = ? OR code = ? OR code = ? OR code = ? OR code = ? OR code = ? OR code = ? OR code = ?;",
          {u"LONG"});
  EXPECT_EQ(q.RowCount(), 0);
  EXPECT_EQ(q.ColumnCount(), 0);
  EXPECT_NE(std::u16string(q.ErrorText()), u"");
}

TEST_F(SqliteQueryTest, WhatIsNoDatabaseFailsAtOpenOrAtTheFirstQueryWithSqlitesMessage) {
  std::ofstream(dev.HostPath("\\data\\text.db"), std::ios::binary) << std::string(2048, 'k');
  SQLiteQuery q;
  if (q.Open(u"\\data\\text.db")) {
    q.Query(u"SELECT id FROM cities;");
    EXPECT_EQ(q.RowCount(), 0);
    EXPECT_NE(q.GetTable("SELECT name FROM sqlite_master;"), SQLITE_OK);
  }
  EXPECT_NE(std::u16string(q.ErrorText()).find(u"not a database"), std::u16string::npos)
      << "SQLite's message";
  // A folder that does not exist cannot be opened at all.
  SQLiteQuery missing;
  EXPECT_FALSE(missing.Open(u"\\nowhere\\at\\all.db"));
  EXPECT_NE(std::u16string(missing.ErrorText()), u"");
  missing.Query(u"SELECT 1;");
  EXPECT_EQ(missing.RowCount(), 0);
}

TEST_F(SqliteQueryTest, AnObjectIsClosedReusedAndDestroyedInAnyOrder) {
  { SQLiteQuery never; }
  {
    SQLiteQuery closed;
    ASSERT_TRUE(closed.Open(u"\\data\\cities.db"));
    closed.Query(u"SELECT id FROM cities;");
    EXPECT_TRUE(closed.Close());
    EXPECT_TRUE(closed.Close()) << "a second close has nothing to close";
    EXPECT_EQ(closed.RowCount(), 0);
  }
  {
    // Left open with both kinds of result table and an error text: the destructor frees them.
    SQLiteQuery open;
    ASSERT_TRUE(open.Open(u"\\data\\cities.db"));
    open.GetTable("PRAGMA locking_mode;");
    open.Query(u"SELECT name FROM cities;");
    open.Exec("SELECT * FROM nothing_here;");
    // Opened again: the first connection is closed first.
    ASSERT_TRUE(open.Open(u"\\data\\cities.db"));
    open.Query(u"SELECT id FROM cities WHERE id = ?;", {u"12"});
    EXPECT_EQ(std::u16string(open.Cell(0, 1)), u"12");
  }
}

}  // namespace
