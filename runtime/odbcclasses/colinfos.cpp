/*
 * Describes the columns of an ODBC result set and moves through its rows. A ColumnInfos owns an
 * array of ColumnInfo, and each of these owns a SqlDatum that holds the column's value and does
 * the binding and conversions. Types are set first, which allocates the buffers, then bindColumns
 * ties them to the statement, and fetch brings in a row and completes values that did not arrive
 * whole. The data accessors then read the current row from the datum.
 */
#include "runtime/odbcclasses/colinfos.h"

#include <cstdio>
#include <string>

#include "runtime/odbcclasses/odbcapi.h"

namespace {

// `text` padded with blanks to `width` characters (never cut).
std::string leftJustified(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

ColumnInfo::ColumnInfo(short number) : _columnNumber(number), _psqlDatum(std::make_unique<SqlDatum>(this)) {}
ColumnInfo::~ColumnInfo() = default;

void ColumnInfo::setdataType(short type) {
  // Setting the same type again keeps the existing buffer and its contents; the buffer test lets
  // the first call through even if the type equals the initial one.
  if (type == _dataType && _psqlDatum->hasBuffer()) return;
  // The old buffer is released while `_dataType` still names its type, and the new one is
  // allocated after the change, so the datum, which was given this column, can find the matching
  // type both times. Set the type before bindColumn, since a change replaces the buffer.
  _psqlDatum->release();
  _dataType = type;
  _psqlDatum->allocate();
}

IString ColumnInfo::DataTypeAsString(short type) {
  switch (type) {
    case -7: return "SQL_BIT";
    case -6: return "SQL_TINYINT";
    case -5: return "SQL_BIGINT";
    case -4: return "SQL_LONGVARBINARY";
    case -3: return "SQL_VARBINARY";
    case -2: return "SQL_BINARY";
    case -1: return "SQL_LONGVARCHAR";
    case 1: return "SQL_CHAR";
    case 2: return "SQL_NUMERIC";
    case 3: return "SQL_DECIMAL";
    case 4: return "SQL_INTEGER";
    case 5: return "SQL_SMALLINT";
    case 6: return "SQL_FLOAT";
    case 7: return "SQL_REAL";
    case 8: return "SQL_DOUBLE";
    case 12: return "SQL_VARCHAR";
    case 91: return "SQL_TYPE_DATE";
    case 92: return "SQL_TYPE_TIME";
    case 93: return "SQL_TYPE_TIMESTAMP";
    // Types without a name keep their number in the text: -8 gives "Unknown(-8)".
    default: return IString("Unknown(" + std::to_string(type) + ")");
  }
}

// Builds the type part of a column definition: type 12 with size 40 and not nullable gives
// "varchar(40) NOT NULL". Only char and varchar carry the size.
IString ColumnInfo::columnCreationString() const {
  std::string type;
  switch (_dataType) {
    case -1: type = "longvarchar"; break;
    case 1: type = "char(" + std::to_string(_columnSize) + ")"; break;
    case 4: type = "int"; break;
    case 12: type = "varchar(" + std::to_string(_columnSize) + ")"; break;
    case 93: type = "datetime"; break;
    case -7: case -6: case -5: case -4: case -3: case -2: case 2: case 3: case 5: case 6: case 7: case 8:
    case 91: case 92:
      type = DataTypeAsString(_dataType).str();
      break;
    default: break;
  }
  return IString(type + (_nullable ? " NULL" : " NOT NULL"));
}

// Only the timestamp type counts; SQL_TYPE_DATE and SQL_TYPE_TIME answer 0.
int ColumnInfo::isDate() const { return _dataType == odbc::kSqlTypeTimestamp; }

int ColumnInfo::isNumeric() const {
  // SQL_BIT, SQL_TINYINT and SQL_BIGINT have negative codes, so they are listed apart from the
  // range 2 to 8.
  return _dataType == -7 || _dataType == -6 || _dataType == -5 || (_dataType >= 2 && _dataType <= 8);
}

void ColumnInfo::bindColumn(const ODBCHandle& statement) { _psqlDatum->bindColumn(statement); }
int ColumnInfo::isMoreData() const { return _psqlDatum && _psqlDatum->isMoreData(); }
void ColumnInfo::getMoreData(const ODBCHandle& statement) { _psqlDatum->getMoreData(statement); }
IString ColumnInfo::dataAsString() const { return _psqlDatum->asString(); }
float ColumnInfo::dataAsFloat() const { return _psqlDatum->asFloat(); }
double ColumnInfo::dataAsDouble() const { return _psqlDatum->asDouble(); }
// A column whose type was never set has no buffer and answers false, without asking the datum.
bool ColumnInfo::isNull() const { return _psqlDatum->hasBuffer() && _psqlDatum->isNull(); }
void ColumnInfo::putDataAsString(IString& text) { _psqlDatum->putString(text); }
void ColumnInfo::putDataAsFloat(float& value) { _psqlDatum->putFloat(value); }
void ColumnInfo::putDataAsDouble(double& value) { _psqlDatum->putDouble(value); }
void ColumnInfo::putNull() { _psqlDatum->putNull(); }

IString ColumnInfo::asString() const {
  const std::string type = DataTypeAsString(_dataType).str();
  std::string text = "col " + leftJustified(std::to_string(_columnNumber), 2);
  // The closing ">," is added before padding, so the blanks fall outside the brackets: "ID"
  // becomes "ID>," plus 20 blanks.
  text += " name:  <" + leftJustified(_name.str() + ">,", 24);
  text += " datatype:  " + leftJustified(type + ",", 20);
  text += " column size:  " + leftJustified(std::to_string(_columnSize) + ",", 15);
  text += " digits:  " + std::to_string(_decimalDigits);
  text += ", nullable:  " + std::string(_nullable ? "1" : "0");
  text += ".  sqlDatum:  SqlDatum( type: <" + type + ">, value:  <" + dataAsString().str() + ">)";
  return IString(text);
}

ColumnInfos::ColumnInfos(short count) : _count(count) {
  // A count of zero or less allocates nothing; columnInfo then refuses every number, and the loops
  // below do not run.
  if (count > 0) _pcolumns = std::make_unique<ColumnInfo[]>(static_cast<size_t>(count));
}
ColumnInfos::~ColumnInfos() = default;

ColumnInfo& ColumnInfos::columnInfo(short n) const {
  // Columns are numbered from 1 as in ODBC, so column 1 is element 0.
  if (n < 1 || n > _count) IExceptionThrow(IAssertionFailure("Out of bounds!"), ODBC_LOCATION("colinfos"));
  return _pcolumns[static_cast<size_t>(n - 1)];
}

void ColumnInfos::bindColumns(const ODBCHandle& statement) {
  for (short n = 1; n <= _count; ++n) columnInfo(n).bindColumn(statement);
}

// `where` is -2 for the prior row, -1 for the next, 0 for the last and 1 for the first; any other
// value is an absolute row number. Returns 1 with a row and 0 when there is none.
int ColumnInfos::fetch(const ODBCHandle& statement, long where) {
  constexpr odbc::SQLSMALLINT kNext = 1, kFirst = 2, kLast = 3, kPrior = 4, kAbsolute = 5;
  odbc::SQLSMALLINT orientation = kAbsolute;
  odbc::SQLLEN offset = 1;
  switch (where) {
    case -2: orientation = kPrior; break;
    case -1: orientation = kNext; break;
    case 0: orientation = kLast; break;
    case 1: orientation = kFirst; break;
    // 5 asks for row 5, and -3 for the third row from the end, as ODBC counts negative absolute
    // offsets backwards. The other orientations ignore the offset.
    default: offset = where; break;
  }
  const odbc::SQLRETURN rc =
      odbc::entry<odbc::FetchScrollFn>("SQLFetchScroll")(statement.handle(), orientation, offset);
  // Running off either end is a normal outcome, so it is handled before checkException sees the
  // return code.
  if (rc == odbc::kNoData) {
    _position = 0;
    return 0;
  }
  checkException("SQLFetchScroll()", odbc::widened(rc), statement, ODBC_LOCATION("colinfos"));
  // Completes the values of the fetched row while the cursor still stands on it. `_position`
  // changes only afterwards, so an exception here leaves the former position.
  for (short n = 1; n <= _count; ++n)
    if (columnInfo(n).isMoreData()) columnInfo(n).getMoreData(statement);
  switch (where) {
    case -2: --_position; break;
    case -1: ++_position; break;
    // -1 means the last row, whose number from the front is not known; a following "prior" makes
    // it -2, again counted from the end.
    case 0: _position = -1; break;
    case 1: _position = 1; break;
    default: _position = static_cast<std::int32_t>(where); break;
  }
  return 1;
}

IString ColumnInfos::asString() const {
  return IString("ColumnInfos( column count=" + std::to_string(_count) + ")");
}
