/*
 * Runs SQL and catalog queries on one statement handle, keeps the result's columns bound and edits
 * rows through the cursor. executeDirect, tables and primaryKeys close an open cursor, run their
 * query, then have getColumnInfos describe and bind the new columns. The first two run inside
 * reporting, which turns an IException into a 0 result; primaryKeys and the row edits let it reach
 * the caller. The row edits do nothing while _sqlCommand is empty, and a successful executeDirect
 * stores it.
 */
#include "runtime/odbcclasses/dbstmt.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classlib/gui/imsgbox.h"
#include "runtime/odbcclasses/odbcapi.h"

namespace {

constexpr odbc::SQLINTEGER kAttrCursorType = 6, kAttrConcurrency = 7, kAttrRowArraySize = 27;
constexpr std::intptr_t kCursorKeysetDriven = 1, kConcurRowver = 3;

odbc::SQLPOINTER asPointer(std::intptr_t value) { return reinterpret_cast<odbc::SQLPOINTER>(value); }

}  // namespace

ODBCStatement::ODBCStatement(ODBCHandle connection)
    : ODBCObject(ODBCHandle::statement), _connection(connection) {
  _handle.createHandle_E(connection);
  const auto setStmtAttr = odbc::entry<odbc::SetStmtAttrFn>("SQLSetStmtAttr");
  // Both attributes must be set before a cursor opens. ODBC's default concurrency is read-only,
  // which would refuse the row edits below. A driver may substitute another cursor type and answer
  // 1, which checkException accepts.
  odbc::SQLRETURN rc = setStmtAttr(_handle.handle(), kAttrCursorType, asPointer(kCursorKeysetDriven), 0);
  checkException("SQLSetStmtAttr", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
  rc = setStmtAttr(_handle.handle(), kAttrConcurrency, asPointer(kConcurRowver), 0);
  checkException("SQLSetStmtAttr", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
}

ODBCStatement::~ODBCStatement() noexcept(false) { _pcolumnInfos.reset(); }

// The flag is set even when messages are off, so a caller can still learn of the failure.
void ODBCStatement::report(const IException& error, IWindow* window) {
  _errorOccurred = 1;
  if (_showErrors) {
    IMessageBox box(window);
    box.setTitle("Error executing a statement");
    box.show(error.text(), IMessageBox::okButton | IMessageBox::errorIcon);
  }
}

// Catches IException alone; another type, such as std::bad_alloc, passes through. The run that
// ends last decides _errorOccurred, nested runs included.
template <class Work>
bool ODBCStatement::reporting(IWindow* window, Work&& work) {
  try {
    work();
    _errorOccurred = 0;
    return true;
  } catch (const IException& error) {
    report(error, window);
    return false;
  }
}

int ODBCStatement::executeDirect(const IString& sql, IWindow* window) {
  int result = 0;
  reporting(window, [&] {
    // Drops the bindings of the previous result, whose buffers getColumnInfos deletes further
    // down; the driver would otherwise keep their addresses.
    const odbc::SQLRETURN unbind = odbc::entry<odbc::FreeStmtFn>("SQLFreeStmt")(_handle.handle(), 2);
    checkException("SQLFreeStmt", odbc::widened(unbind), _handle, ODBC_LOCATION("dbstmt"));
    // ODBC refuses to execute on a statement whose cursor is still open.
    closeCursor(window, true);
    // A copy, because the call takes a pointer to non-const text.
    std::string text = sql.str();
    const odbc::SQLRETURN rc = odbc::entry<odbc::ExecDirectFn>("SQLExecDirect")(
        _handle.handle(), reinterpret_cast<odbc::SQLCHAR*>(text.data()), odbc::kNts);
    checkException("SQLExecDirect", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
    odbc::SQLLEN count = 0;
    const odbc::SQLRETURN counted = odbc::entry<odbc::RowCountFn>("SQLRowCount")(_handle.handle(), &count);
    checkException("SQLRowCount", odbc::widened(counted), _handle, ODBC_LOCATION("dbstmt"));
    // The count may be -1 where the driver cannot tell it, as is common for a select.
    _rowCount = static_cast<std::int32_t>(count);
    getColumnInfos(window);
    // Only a result set opens a cursor: a statement without one leaves none
    // to close, so the next execution does not fail on closing it.
    _cursorIsActive = _columnCount > 0;
    // Stored only after the steps above, so a failed statement leaves the earlier text in place.
    _sqlCommand = sql;
    result = 1;
  });
  return result;
}

int ODBCStatement::tables(IWindow* window) {
  int result = 0;
  reporting(window, [&] {
    closeCursor(window, true);
    // Null for catalog, schema, table and type sets no filter on them.
    const odbc::SQLRETURN rc =
        odbc::entry<odbc::TablesFn>("SQLTables")(_handle.handle(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    checkException("SQLTables", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
    getColumnInfos(window);
    _cursorIsActive = 1;
    result = 1;
  });
  return result;
}

void ODBCStatement::getColumnInfos(IWindow* window) {
  // Dropped before the first call that can fail: after a failure columnInfos() raises instead of
  // handing out the old result's columns.
  _pcolumnInfos.reset();
  odbc::SQLSMALLINT count = 0;
  const odbc::SQLRETURN rc = odbc::entry<odbc::NumResultColsFn>("SQLNumResultCols")(_handle.handle(), &count);
  checkException("SQLNumResultCol", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
  if (count < 0) count = 0;
  // A statement without a result set gets an empty list, so columnInfos() answers then too.
  _pcolumnInfos = std::make_unique<ColumnInfos>(count);
  for (short n = 1; n <= count; ++n) {
    ColumnInfo& column = _pcolumnInfos->columnInfo(n);
    column._columnNumber = n;
    getColumnInfo(column, window);
  }
  // Binding follows the descriptions, since getColumnInfo is what sets a column's type and size.
  _pcolumnInfos->bindColumns(_handle);
  _columnCount = count;
}

void ODBCStatement::getColumnInfo(ColumnInfo& column, IWindow* window) {
  reporting(window, [&] {
    odbc::SQLSMALLINT nameLength = 0, dataType = 0, nullable = 0, digits = 0;
    odbc::SQLULEN size = 0;
    const auto describeCol = odbc::entry<odbc::DescribeColFn>("SQLDescribeCol");
    const auto number = static_cast<odbc::SQLUSMALLINT>(column._columnNumber);
    // The first call has no name buffer and yields the name's length; the second repeats the query
    // with room for it. An 8-character name gets 9 bytes.
    const odbc::SQLRETURN rc =
        describeCol(_handle.handle(), number, nullptr, 0, &nameLength, &dataType, &size, &digits, &nullable);
    checkException("SQLDescribeCol", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
    if (nameLength < 0) nameLength = 0;
    std::vector<odbc::SQLCHAR> name(static_cast<size_t>(nameLength) + 1, 0);
    describeCol(_handle.handle(), number, name.data(), static_cast<odbc::SQLSMALLINT>(nameLength + 1), &nameLength,
                &dataType, &size, &digits, &nullable);
    name.back() = 0;
    // The driver's size can be 64 bits wide; 5000000000 is stored as 4294967295 rather than cut to
    // its low bits.
    column._columnSize = size > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(size);
    column._decimalDigits = digits;
    column.setdataType(dataType);
    column._name = IString(reinterpret_cast<const char*>(name.data()));
    // ODBC answers 0 for no nulls, 1 for nullable and 2 for unknown; unknown counts as not
    // nullable here.
    column._nullable = nullable == 1;
  });
}

void ODBCStatement::closeCursor(IWindow*, bool) {
  if (!_cursorIsActive) return;
  const odbc::SQLRETURN rc = odbc::entry<odbc::CloseCursorFn>("SQLCloseCursor")(_handle.handle());
  checkException("SQLCloseCursor", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
  // Cleared only after a successful close; when the close raises, the cursor still counts as open.
  _cursorIsActive = 0;
}

// Returns 0 when the driver does not offer the primary key query, before the current cursor is
// touched, and 1 when the key columns are bound and ready to fetch.
int ODBCStatement::primaryKeys(const IString& first, const IString& second, IWindow* window) {
  constexpr odbc::SQLUSMALLINT kApiPrimaryKeys = 65;
  odbc::SQLUSMALLINT supported = 0;
  const odbc::SQLRETURN rc = odbc::entry<odbc::GetFunctionsFn>("SQLGetFunctions")(
      _connection.handle(), kApiPrimaryKeys, &supported);
  checkException("SQLGetFunctions", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
  if (!supported) return 0;
  closeCursor(window, true);
  // The first text is the schema (empty for none), the second the table.
  std::string schema = first.str(), table = second.str();
  // An empty schema goes as a null pointer, which sets no filter; ODBC reads an empty string as
  // meaning tables that have no schema.
  const odbc::SQLRETURN keys = odbc::entry<odbc::PrimaryKeysFn>("SQLPrimaryKeys")(
      _handle.handle(), nullptr, 0, schema.empty() ? nullptr : reinterpret_cast<odbc::SQLCHAR*>(schema.data()),
      static_cast<odbc::SQLSMALLINT>(schema.empty() ? 0 : odbc::kNts), reinterpret_cast<odbc::SQLCHAR*>(table.data()),
      static_cast<odbc::SQLSMALLINT>(odbc::kNts));
  checkException("SQLPrimaryKeys", odbc::widened(keys), _handle, ODBC_LOCATION("dbstmt"));
  getColumnInfos(window);
  _cursorIsActive = 1;
  return 1;
}

// The new row is taken from the bound column buffers, so the values must be put there first. The
// row array size of 1 makes it a single row.
void ODBCStatement::insertRow() {
  if (_sqlCommand.isEmpty()) return;
  constexpr odbc::SQLSMALLINT kAdd = 4;
  odbc::entry<odbc::SetStmtAttrFn>("SQLSetStmtAttr")(_handle.handle(), kAttrRowArraySize, asPointer(1), 0);
  const odbc::SQLRETURN rc = odbc::entry<odbc::BulkOperationsFn>("SQLBulkOperations")(_handle.handle(), kAdd);
  checkException("SQLSetPos", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
}

void ODBCStatement::updateRow(unsigned short) {
  if (_sqlCommand.isEmpty()) return;
  // The 1 is a position within the fetched rowset, not a row number of the result, so a fetch must
  // come first. The bound values are what is written.
  const odbc::SQLRETURN rc = odbc::entry<odbc::SetPosFn>("SQLSetPos")(_handle.handle(), 1, 2, 0);
  checkException("SQLSetPos", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
}

void ODBCStatement::deleteRow(unsigned short) {
  if (_sqlCommand.isEmpty()) return;
  // As in updateRow, the row is the first of the current rowset.
  const odbc::SQLRETURN rc = odbc::entry<odbc::SetPosFn>("SQLSetPos")(_handle.handle(), 1, 3, 0);
  checkException("SQLSetPos", odbc::widened(rc), _handle, ODBC_LOCATION("dbstmt"));
}

ColumnInfos* ODBCStatement::columnInfos() const {
  if (!_pcolumnInfos)
    IExceptionThrow(IAssertionFailure("Haven't initialized _pcolumnInfos"), ODBC_LOCATION("dbstmt"));
  // The statement keeps ownership; the pointer holds until getColumnInfos next replaces the
  // columns.
  return _pcolumnInfos.get();
}

short ODBCStatement::columnCount() const { return columnInfos()->_count; }

IString ODBCStatement::tableName() {
  if (_sqlCommand.isEmpty()) return "";
  // The search runs on an upper-case copy so that "from" matches in any case, while the name is
  // returned as written: in "select a from Orders", FROM is word 3 and word 4 gives "Orders".
  const IString upper = IString::upperCase(_sqlCommand);
  const unsigned words = _sqlCommand.numWords();
  unsigned from = 0;
  for (unsigned n = 1; n <= words && !from; ++n)
    if (upper.word(n) == "FROM") from = n;
  return _sqlCommand.word(from + 1);
}

// Runs on this same statement, so it replaces the current result and _sqlCommand. An empty answer
// can mean a failed statement, no matching row or a null value; _errorOccurred tells the first
// apart from the others.
IString ODBCStatement::getDBValue(const IString& table, const IString& keyColumn, const IString& keyValue,
                                  const IString& column, IWindow* window) {
  const IString text = "select " + column + " from " + table + " where " + keyColumn + "=" + keyValue;
  if (!executeDirect(text, window)) return "";
  ColumnInfos* columns = columnInfos();
  // Position 1 asks for the first row; further matches are not read.
  if (columns->_count < 1 || !columns->fetch(_handle, 1)) return "";
  return columns->columnInfo(1).dataAsString();
}
