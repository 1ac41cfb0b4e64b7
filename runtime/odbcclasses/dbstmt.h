// One ODBC statement on a connection: a scrollable keyset cursor with
// row-version concurrency, direct execution, the tables query, the result
// described and bound in a ColumnInfos list, positioned update and delete,
// inserts through the bound buffers, and a whole table saved and loaded as
// text.
//
// executeDirect, tables and getColumnInfo do not raise: a failure sets
// _errorOccurred, is shown in a message box titled "Error executing a
// statement" while _showErrors is set, and is answered with 0.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "platform/classlib/istring.h"
#include "runtime/odbcclasses/colinfos.h"
#include "runtime/odbcclasses/dbobject.h"

class IWindow;

class PLAT_EXPORT ODBCStatement : public ODBCObject {
public:
  explicit ODBCStatement(ODBCHandle connection);
  ~ODBCStatement() noexcept(false);

  int executeDirect(const IString& sql, IWindow* window);
  int tables(IWindow* window);
  void getColumnInfos(IWindow* window);
  void getColumnInfo(ColumnInfo& column, IWindow* window);
  void closeCursor(IWindow* window, bool force);
  int primaryKeys(const IString& first, const IString& second, IWindow* window);
  void insertRow();
  void updateRow(unsigned short row);
  void deleteRow(unsigned short row);

  std::int32_t rowCount() const { return _rowCount; }
  IString sqlCommand() const { return _sqlCommand; }
  void setcursorIsActive(int active) { _cursorIsActive = active; }
  ColumnInfos* columnInfos() const;
  short columnCount() const;
  IString tableName();
  IString getDBValue(const IString& table, const IString& keyColumn, const IString& keyValue, const IString& column,
                     IWindow* window);

  int saveTable(std::ostream& out, const IString& table, IWindow* window);
  int loadTable(std::istream& in, IWindow* window);

  // A failure of the statement's work: the flag set, the message box
  // "Error executing a statement" shown while _showErrors is set.
  void report(const IException& error, IWindow* window);

  std::int32_t _showErrors = 1;
  std::int32_t _errorOccurred = 0;

private:
  // Runs work; an IException it raises is reported and answered with false.
  template <class Work>
  bool reporting(IWindow* window, Work&& work);

  std::int32_t _rowCount = 0;
  IString _sqlCommand;
  std::unique_ptr<ColumnInfos> _pcolumnInfos;
  std::int32_t _cursorIsActive = 0;
  ODBCHandle _connection;
  std::int32_t _columnCount = 0;
};

// The next line of `in` that is neither blank nor a "//" comment, its leading
// white space removed; empty when the stream ends first.
PLAT_EXPORT void readLine(IString& line, std::istream& in);
