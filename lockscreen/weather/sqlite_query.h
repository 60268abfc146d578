// SQLiteQuery: a small object over the installed SQLite library that opens a database by a
// device path, runs a statement into a result table kept in memory and hands out its cells
// as UTF-16 texts. The TouchFLO 3D weather source makes one per update on the weather thread.
//
// Statements are constants of the program (SqlText16, SqlText8 accept only compile-time
// texts); every outside value reaches SQLite as a bound parameter, never as SQL text.
//
// The result table has the layout of sqlite3_get_table: row 0 the column names, then the data
// rows, row after row, null for a NULL cell; with no data row there are no columns either.
// A table is freed the way it was built: a GetTable table with sqlite3_free_table, a Query
// table (built from the statement's steps) cell by cell.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/kernel/types.h"

struct sqlite3;

// A UTF-16 statement that is a constant of the program.
struct SqlText16 {
  consteval SqlText16(const char16_t* statement) : text(statement) {}
  const char16_t* text;
};
// A UTF-8 statement that is a constant of the program.
struct SqlText8 {
  consteval SqlText8(const char* statement) : text(statement) {}
  const char* text;
};

inline constexpr int32_t kSqlStatementBytes = 260;
inline constexpr int32_t kSqlCellUnits = 260;  // the cell buffer: at most 259 characters and the terminator

class SQLiteQuery {
 public:
  SQLiteQuery();
  ~SQLiteQuery();
  SQLiteQuery(const SQLiteQuery&) = delete;
  SQLiteQuery& operator=(const SQLiteQuery&) = delete;

  // Opens the database at a device path (sqlite3_open16, read and write). False when it
  // cannot be opened: the error text is kept, the connection closed and the handle cleared.
  // A database still open is closed first.
  bool Open(const WCHAR* path);
  // Runs the statement with each parameter bound as text, in order, and keeps every result
  // row. A statement whose UTF-8 form does not fit the statement buffer is not run. On an
  // error the error text is kept and the counts describe what was produced (0 when nothing).
  void Query(SqlText16 statement, std::initializer_list<const WCHAR*> parameters = {});
  // Runs a statement without keeping rows (sqlite3_exec); true on success.
  bool Exec(SqlText8 statement);
  // Runs a statement into the result table (sqlite3_get_table); the SQLite result code.
  int GetTable(SqlText8 statement);
  int32_t RowCount() const { return rowCount_; }
  int32_t ColumnCount() const { return columnCount_; }
  // The cell of the result table at (column, row), row 0 the column names, as UTF-16 in the
  // cell buffer (a longer text is cut at 259 characters, never inside a character); empty for
  // a NULL cell or a position outside the table. Valid until the next Cell or ErrorText.
  const WCHAR* Cell(int32_t column, int32_t row);
  // The last error text as UTF-16 in the cell buffer; empty when there is none.
  const WCHAR* ErrorText();
  // Frees the result table and the error text and closes the database; true when the close
  // succeeded (or nothing was open).
  bool Close();
  // The first step of destruction: closes a database still open and frees what the object holds.
  void Release();

  // Code-page conversions with CP_UTF8 of the whole zero-ended text; false when it does not fit.
  static bool ToUtf8(const WCHAR* text, char* destination, int32_t destinationBytes);
  static bool ToUtf16(const char* text, WCHAR* destination, int32_t destinationUnits);

 private:
  enum class TableKind : uint8_t { None, GetTable, Steps };
  void FreeTable();
  void KeepError(const char* text);
  void KeepDatabaseError();
  void CopyIntoCellBuffer(const char* text);

  sqlite3* database_ = nullptr;
  char** table_ = nullptr;
  char* errorText_ = nullptr;
  char statement_[kSqlStatementBytes] = {};
  WCHAR cell_[kSqlCellUnits] = {};
  int32_t rowCount_ = 0;
  int32_t columnCount_ = 0;
  TableKind tableKind_ = TableKind::None;
  int32_t tableCells_ = 0;  // the cells of a Steps table, column names included
};
