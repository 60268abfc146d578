// SQLiteQuery over the SQLite C interface.
#include "lockscreen/weather/sqlite_query.h"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/device_paths.h"
#include "platform/text/code_pages.h"
#include "platform/text/utf.h"

namespace {

// A cell's own copy, allocated by SQLite; null stays null (a NULL cell).
char* CopyCell(const char* text) { return text ? sqlite3_mprintf("%s", text) : nullptr; }

// The first half of a UTF-16 pair, which is no character without the unit after it.
bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

// Enough UTF-8 bytes for the cell buffer's characters: no unit takes more than three bytes.
constexpr size_t kCellSourceBytes = 3 * (kSqlCellUnits - 1) + 4;

}  // namespace

SQLiteQuery::SQLiteQuery() = default;

SQLiteQuery::~SQLiteQuery() { Release(); }

void SQLiteQuery::FreeTable() {
  // The table must be freed the way it was made: one from sqlite3_get_table has its own free call,
  // while one built by Query owns each cell and the pointer array separately.
  if (tableKind_ == TableKind::GetTable) {
    sqlite3_free_table(table_);
  } else if (tableKind_ == TableKind::Steps) {
    // NULL cells are null pointers here, which sqlite3_free ignores.
    for (int32_t i = 0; i < tableCells_; ++i) sqlite3_free(table_[i]);
    sqlite3_free(table_);
  }
  table_ = nullptr;
  tableKind_ = TableKind::None;
  tableCells_ = 0;
  rowCount_ = 0;
  columnCount_ = 0;
}

void SQLiteQuery::KeepError(const char* text) {
  // The old text is freed before the new one is copied, so `text` must not point into errorText_.
  sqlite3_free(errorText_);
  errorText_ = sqlite3_mprintf("%s", text ? text : "");
}

void SQLiteQuery::KeepDatabaseError() { KeepError(database_ ? sqlite3_errmsg(database_) : "no database is open"); }

bool SQLiteQuery::Open(const WCHAR* path) {
  // One object holds one database, so opening another closes the first, along with its table and
  // error text.
  if (database_) Close();
  std::string host = path ? platform::HostPathOf(path) : std::string();
  if (host.empty()) {
    KeepError("the path does not lead to a file of the phone");
    return false;
  }
  std::u16string hostPath = platform::Utf8ToUtf16(host);
  sqlite3* db = nullptr;
  if (sqlite3_open16(hostPath.c_str(), &db) != SQLITE_OK) {
    // A failed open usually still returns a handle. Its message has to be copied before the close,
    // which ends the handle and the text it owns.
    KeepError(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    database_ = nullptr;
    return false;
  }
  database_ = db;
  return true;
}

void SQLiteQuery::Query(SqlText16 statement, std::initializer_list<const WCHAR*> parameters) {
  // Dropped before any check, so a failed query leaves an empty result and not the previous one.
  FreeTable();
  if (!database_) {
    KeepDatabaseError();
    return;
  }
  if (!ToUtf8(statement.text, statement_, kSqlStatementBytes)) {
    statement_[0] = 0;
    KeepError("the statement does not fit its buffer");
    return;
  }
  sqlite3_stmt* step = nullptr;
  // A blank text or a lone comment prepares with SQLITE_OK but gives no statement, so the null
  // test is needed as well.
  if (sqlite3_prepare_v2(database_, statement_, -1, &step, nullptr) != SQLITE_OK || !step) {
    KeepDatabaseError();
    sqlite3_finalize(step);
    return;
  }
  // SQLite numbers its parameters from 1.
  int index = 1;
  for (const WCHAR* parameter : parameters) {
    std::string value = platform::Utf16ToUtf8(parameter ? parameter : u"");
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because `value` ends with each
    // pass of the loop. A null parameter is bound as an empty text, not as NULL.
    if (sqlite3_bind_text(step, index++, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
      KeepDatabaseError();
      sqlite3_finalize(step);
      return;
    }
  }
  // Row 0 the column names, then each row's cells; the columns are only known with a row.
  const int columns = sqlite3_column_count(step);
  std::vector<char*> cells;
  int32_t rows = 0;
  int rc;
  while ((rc = sqlite3_step(step)) == SQLITE_ROW) {
    // The names are added once, before the first row's cells, giving the layout of
    // sqlite3_get_table: 2 columns and 3 rows make 8 cells.
    if (rows == 0)
      for (int c = 0; c < columns; ++c) cells.push_back(CopyCell(sqlite3_column_name(step, c)));
    for (int c = 0; c < columns; ++c)
      cells.push_back(CopyCell(reinterpret_cast<const char*>(sqlite3_column_text(step, c))));
    ++rows;
  }
  // An error while stepping is kept before the statement is finalized; the rows read up to then
  // still become the table.
  if (rc != SQLITE_DONE) KeepDatabaseError();
  sqlite3_finalize(step);
  // Without a row not even the names were collected, so the table stays null and both counts 0.
  if (cells.empty()) return;
  table_ = static_cast<char**>(sqlite3_malloc64(cells.size() * sizeof(char*)));
  if (!table_) {
    // The cells have no owner yet, so they are freed here one by one.
    for (char* cell : cells) sqlite3_free(cell);
    KeepError("out of memory");
    return;
  }
  // Only the pointers are copied; from here on the strings belong to table_ and are freed by
  // FreeTable.
  std::memcpy(table_, cells.data(), cells.size() * sizeof(char*));
  tableKind_ = TableKind::Steps;
  tableCells_ = static_cast<int32_t>(cells.size());
  rowCount_ = rows;
  columnCount_ = columns;
}

// Leaves the current table alone, unlike Query and GetTable, so cells can still be read after it.
bool SQLiteQuery::Exec(SqlText8 statement) {
  if (!database_) {
    KeepDatabaseError();
    return false;
  }
  char* error = nullptr;
  int rc = sqlite3_exec(database_, statement.text, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    // KeepError makes its own copy, so SQLite's message can be freed below on every path.
    if (error) KeepError(error);
    else KeepDatabaseError();
  }
  sqlite3_free(error);
  return rc == SQLITE_OK;
}

int SQLiteQuery::GetTable(SqlText8 statement) {
  FreeTable();
  if (!database_) {
    KeepDatabaseError();
    return SQLITE_MISUSE;
  }
  char** table = nullptr;
  char* error = nullptr;
  int rows = 0, columns = 0;
  int rc = sqlite3_get_table(database_, statement.text, &table, &rows, &columns, &error);
  if (table) {
    table_ = table;
    // Records the origin, so that FreeTable picks sqlite3_free_table.
    tableKind_ = TableKind::GetTable;
    rowCount_ = rows;
    columnCount_ = columns;
  }
  if (rc != SQLITE_OK) {
    if (error) KeepError(error);
    else KeepDatabaseError();
  }
  sqlite3_free(error);
  return rc;
}

void SQLiteQuery::CopyIntoCellBuffer(const char* text) {
  // Fails when the text with its terminator does not fit, which leads to the cut below.
  if (ToUtf16(text, cell_, kSqlCellUnits)) return;
  // Too long for the buffer: cut at 259 characters, never between the halves of a pair.
  std::u16string whole = platform::Utf8ToUtf16(std::string_view(text, strnlen(text, kCellSourceBytes)));
  size_t n = whole.size() < kSqlCellUnits - 1 ? whole.size() : kSqlCellUnits - 1;
  // A high surrogate in last place has its other half beyond the cut, so it is dropped too. A text
  // taken whole is not shortened.
  if (n > 0 && n < whole.size() && IsHighSurrogate(whole[n - 1])) --n;
  std::memcpy(cell_, whole.data(), n * sizeof(WCHAR));
  cell_[n] = 0;
}

// The result points into cell_, which the next Cell or ErrorText call overwrites, so a caller
// needing two texts must copy the first. An index out of range and a NULL cell both give an empty
// text.
const WCHAR* SQLiteQuery::Cell(int32_t column, int32_t row) {
  cell_[0] = 0;
  // Row 0 holds the column names and the data starts at row 1, so row == rowCount_ is still valid.
  if (!table_ || column < 0 || row < 0 || column >= columnCount_ || row > rowCount_) return cell_;
  // Rows lie one after another: with 3 columns, column 1 of row 2 is at 1 + 2 * 3 = 7.
  const char* text = table_[static_cast<size_t>(column) + static_cast<size_t>(row) * columnCount_];
  if (text) CopyIntoCellBuffer(text);
  return cell_;
}

const WCHAR* SQLiteQuery::ErrorText() {
  cell_[0] = 0;
  if (errorText_) CopyIntoCellBuffer(errorText_);
  return cell_;
}

bool SQLiteQuery::Close() {
  FreeTable();
  sqlite3_free(errorText_);
  errorText_ = nullptr;
  // Closing a null handle does nothing and returns SQLITE_OK, so Close may be repeated, as the
  // destructor does after an explicit Close.
  int rc = sqlite3_close(database_);
  database_ = nullptr;
  return rc == SQLITE_OK;
}

void SQLiteQuery::Release() { Close(); }

bool SQLiteQuery::ToUtf8(const WCHAR* text, char* destination, int32_t destinationBytes) {
  if (!text || !destination || destinationBytes <= 0) return false;
  // The length of -1 converts the terminator too. A text that does not fit returns 0 and so gives
  // false.
  return WideCharToMultiByte(CP_UTF8, 0, text, -1, destination, destinationBytes, nullptr, nullptr) > 0;
}

bool SQLiteQuery::ToUtf16(const char* text, WCHAR* destination, int32_t destinationUnits) {
  if (!text || !destination || destinationUnits <= 0) return false;
  return MultiByteToWideChar(CP_UTF8, 0, text, -1, destination, destinationUnits) > 0;
}
