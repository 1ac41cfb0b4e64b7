#include "runtime/odbcclasses/sqldatum.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "runtime/odbcclasses/colinfos.h"
#include "runtime/odbcclasses/odbcapi.h"

namespace {

constexpr std::int32_t kDefaultCharCapacity = 256;

bool isCharType(short type) {
  switch (type) {
    case odbc::kSqlChar: case odbc::kSqlVarChar: case odbc::kSqlLongVarChar: case odbc::kSqlNumeric:
    case odbc::kSqlDecimal: case odbc::kSqlTypeDate:
      return true;
    default:
      return false;
  }
}
bool isLongType(short type) {
  return type == odbc::kSqlBit || type == odbc::kSqlInteger || type == odbc::kSqlSmallInt;
}
bool isFloatType(short type) { return type == odbc::kSqlFloat || type == odbc::kSqlReal; }

// Two digits with a leading zero.
std::string two(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", value % 100);
  return text;
}

}  // namespace

bool SqlDatum::isCharacter() const { return isCharType(_powner->_dataType); }

short SqlDatum::cType() const {
  const short type = _powner->_dataType;
  if (isCharType(type)) return odbc::kCChar;
  if (isLongType(type)) return odbc::kCLong;
  if (isFloatType(type)) return odbc::kCFloat;
  if (type == odbc::kSqlDouble) return odbc::kCDouble;
  if (type == odbc::kSqlTypeTimestamp) return odbc::kCTypeTimestamp;
  return 0;
}

void SqlDatum::allocate() {
  release();
  const short type = _powner->_dataType;
  if (isCharType(type)) {
    std::int64_t wanted = _powner->_columnSize;
    if (wanted < kDefaultCharCapacity) wanted = kDefaultCharCapacity;
    if (wanted > kMaxCharCapacity) wanted = kMaxCharCapacity;
    _capacity = static_cast<std::int32_t>(wanted);
    _buffer.assign(static_cast<size_t>(_capacity) + 1, 0);
  } else if (isLongType(type) || isFloatType(type)) {
    _capacity = 4;
  } else if (type == odbc::kSqlDouble) {
    _capacity = 8;
  } else if (type == odbc::kSqlTypeTimestamp) {
    _capacity = sizeof(odbc::TimestampStruct);
  }
  if (_capacity && _buffer.empty()) _buffer.assign(static_cast<size_t>(_capacity), 0);
}

void SqlDatum::release() {
  _buffer.clear();
  _buffer.shrink_to_fit();
  _capacity = 0;
}

void SqlDatum::bindColumn(const ODBCHandle& statement) {
  if (!hasBuffer()) return;
  const odbc::SQLLEN length = isCharacter() ? _capacity + 1 : _capacity;
  const odbc::SQLRETURN rc = odbc::entry<odbc::BindColFn>("SQLBindCol")(
      statement.handle(), static_cast<odbc::SQLUSMALLINT>(_powner->_columnNumber), cType(), _buffer.data(), length,
      &_indicator);
  checkException("SQLBindCol()", odbc::widened(rc), statement, ODBC_LOCATION("sqldatum"));
}

bool SqlDatum::isMoreData() const {
  return _capacity && _indicator != odbc::kNullData && (_indicator == odbc::kNoTotal || _indicator > _capacity);
}

void SqlDatum::getMoreData(const ODBCHandle& statement) {
  if (!isCharacter() || !hasBuffer()) return;
  std::string collected;
  const auto getData = odbc::entry<odbc::GetDataFn>("SQLGetData");
  // The fetch left the first piece in the buffer; SQLGetData then delivers
  // the value from its start. Bounded: each round takes a full piece.
  while (isMoreData()) {
    const odbc::SQLRETURN rc =
        getData(statement.handle(), static_cast<odbc::SQLUSMALLINT>(_powner->_columnNumber), odbc::kCChar,
                _buffer.data(), _capacity + 1, &_indicator);
    if (rc == odbc::kNoData) break;
    checkException("SQLGetData()", odbc::widened(rc), statement, ODBC_LOCATION("sqldatum"));
    _buffer[static_cast<size_t>(_capacity)] = 0;
    collected += reinterpret_cast<const char*>(_buffer.data());
    if (rc == odbc::kSuccess) break;  // the last piece
  }
  if (collected.size() + 1 > static_cast<size_t>(INT32_MAX / 2))
    IExceptionThrow(IAssertionFailure("Out of memory!"), ODBC_LOCATION("sqldatum"));
  _capacity = static_cast<std::int32_t>(collected.size() + 1);
  try {
    _buffer.assign(static_cast<size_t>(_capacity) + 1, 0);
  } catch (const std::bad_alloc&) {
    IExceptionThrow(IAssertionFailure("Out of memory!"), ODBC_LOCATION("sqldatum"));
  }
  bindColumn(statement);
  std::memcpy(_buffer.data(), collected.data(), collected.size());
  _indicator = static_cast<std::int64_t>(collected.size());
}

IString SqlDatum::asString() const {
  if (!hasBuffer()) return "Unsupported";
  if (isNull()) return "";
  const short type = _powner->_dataType;
  if (isCharType(type)) {
    const auto* text = reinterpret_cast<const char*>(_buffer.data());
    return IString(std::string(text, strnlen(text, static_cast<size_t>(_capacity))));
  }
  if (isLongType(type)) {
    std::int32_t value;
    std::memcpy(&value, _buffer.data(), 4);
    return IString(static_cast<long>(value));
  }
  if (isFloatType(type)) return IString(static_cast<double>(asFloat()));
  if (type == odbc::kSqlDouble) return IString(asDouble());
  // A timestamp in one fixed form, whatever the locale: the date, then the
  // time when there is one, then the fraction (nanoseconds, trailing zeros
  // dropped) when there is one.
  odbc::TimestampStruct ts;
  std::memcpy(&ts, _buffer.data(), sizeof ts);
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u", ts.year, ts.month % 100u, ts.day % 100u);
  std::string text = date;
  if (ts.hour || ts.minute || ts.second || ts.fraction) {
    text += " " + two(ts.hour) + ":" + two(ts.minute) + ":" + two(ts.second);
    if (ts.fraction) {
      char fraction[16];
      std::snprintf(fraction, sizeof fraction, "%09u", ts.fraction % 1000000000u);
      std::string digits = fraction;
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
      text += "." + digits;
    }
  }
  return IString(text);
}

float SqlDatum::asFloat() const {
  float value = 0;
  if (_buffer.size() >= sizeof value) std::memcpy(&value, _buffer.data(), sizeof value);
  return value;
}

double SqlDatum::asDouble() const {
  double value = 0;
  if (_buffer.size() >= sizeof value) std::memcpy(&value, _buffer.data(), sizeof value);
  return value;
}

// Whether a text put into a column of this type is an empty entry: nothing
// at all for characters, nothing but blanks for the other types.
bool SqlDatum::isEmptyEntry(const IString& text) const {
  if (isCharType(_powner->_dataType)) return text.isEmpty();
  const char* c = text.c_str();
  while (*c == ' ' || *c == '\t') ++c;
  return *c == 0;
}

void SqlDatum::putString(IString& text) {
  const short type = _powner->_dataType;
  if (!hasBuffer()) {
    // nothing is stored
  } else if (isEmptyEntry(text) && (_powner->_nullable || isNull())) {
    // A null reads as the empty text: an empty entry of a nullable column
    // is a null, and a null the program hands back unchanged stays one.
    if (type == odbc::kSqlTypeTimestamp) text.strip();
    _indicator = odbc::kNullData;
  } else if (isCharType(type)) {
    // An empty text of a column that takes no null is an empty value.
    const size_t length = std::min<size_t>(text.length(), static_cast<size_t>(_capacity));
    std::memcpy(_buffer.data(), text.c_str(), length);
    _buffer[length] = 0;
    _indicator = odbc::kNts;
  } else if (isLongType(type)) {
    const std::int32_t value = static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
    std::memcpy(_buffer.data(), &value, 4);
    _indicator = 4;
  } else if (isFloatType(type)) {
    const float value = static_cast<float>(std::strtod(text.c_str(), nullptr));
    std::memcpy(_buffer.data(), &value, 4);
    _indicator = 4;
  } else if (type == odbc::kSqlDouble) {
    const double value = std::strtod(text.c_str(), nullptr);
    std::memcpy(_buffer.data(), &value, 8);
    _indicator = 8;
  } else if (type == odbc::kSqlTypeTimestamp) {
    text.strip();
    if (!text.isEmpty()) {
      std::tm parts{};
      const char* rest = strptime(text.c_str(), std::isdigit(static_cast<unsigned char>(text.c_str()[0]))
                                                    ? "%Y-%m-%d %T" : "%h %d %Y %T", &parts);
      // A text without a fraction has none: the old value's is not kept.
      odbc::TimestampStruct ts = {1900, 0, 0, 0, 0, 0, 0};
      if (parts.tm_mday >= 1 && parts.tm_mday <= 31) ts.day = static_cast<odbc::SQLUSMALLINT>(parts.tm_mday);
      if (parts.tm_mon >= 0 && parts.tm_mon <= 11) ts.month = static_cast<odbc::SQLUSMALLINT>(parts.tm_mon + 1);
      if (parts.tm_year >= 0 && parts.tm_year <= 8099) ts.year = static_cast<odbc::SQLSMALLINT>(parts.tm_year + 1900);
      if (parts.tm_sec >= 1 && parts.tm_sec <= 59) ts.second = static_cast<odbc::SQLUSMALLINT>(parts.tm_sec);
      if (parts.tm_min >= 1 && parts.tm_min <= 59) ts.minute = static_cast<odbc::SQLUSMALLINT>(parts.tm_min);
      if (parts.tm_hour >= 0 && parts.tm_hour <= 23) ts.hour = static_cast<odbc::SQLUSMALLINT>(parts.tm_hour);
      // The fraction of the fixed form ("...:09.25") comes back as written.
      if (rest && *rest == '.') {
        std::uint32_t nanos = 0;
        int digits = 0;
        for (++rest; std::isdigit(static_cast<unsigned char>(*rest)) && digits < 9; ++rest, ++digits)
          nanos = nanos * 10 + static_cast<std::uint32_t>(*rest - '0');
        for (; digits < 9; ++digits) nanos *= 10;
        ts.fraction = nanos;
      }
      std::memcpy(_buffer.data(), &ts, sizeof ts);
      _indicator = sizeof ts;
    }
  }
  markIgnoredWhenOwnerSaysSo();
}

void SqlDatum::putFloat(float value) {
  if (hasBuffer() && isFloatType(_powner->_dataType)) {
    std::memcpy(_buffer.data(), &value, 4);
    _indicator = 4;
  }
  markIgnoredWhenOwnerSaysSo();
}

void SqlDatum::putDouble(double value) {
  if (hasBuffer() && _powner->_dataType == odbc::kSqlDouble) {
    std::memcpy(_buffer.data(), &value, 8);
    _indicator = 8;
  }
  markIgnoredWhenOwnerSaysSo();
}

void SqlDatum::putNull() {
  if (hasBuffer()) _indicator = odbc::kNullData;
  markIgnoredWhenOwnerSaysSo();
}

void SqlDatum::markIgnoredWhenOwnerSaysSo() {
  if (!_powner->_useInUpdate) _indicator = odbc::kColumnIgnore;
}
