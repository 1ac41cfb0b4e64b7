// The value buffer bound to one result column, its ODBC length/indicator and
// the conversions between the buffer and text, float and double values.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/classlib/istring.h"
#include "runtime/odbcclasses/odbchwnd.h"

class ColumnInfo;

class SqlDatum {
public:
  explicit SqlDatum(ColumnInfo* owner) : _powner(owner) {}

  // The buffer of the owner's data type; character columns get room for
  // their described size (at least 256, at most kMaxCharCapacity).
  void allocate();
  void release();
  bool hasBuffer() const { return !_buffer.empty(); }
  std::int32_t capacity() const { return _capacity; }
  std::int64_t indicator() const { return _indicator; }
  bool isNull() const { return _indicator == -1; }
  short cType() const;

  void bindColumn(const ODBCHandle& statement);
  bool isMoreData() const;
  void getMoreData(const ODBCHandle& statement);

  IString asString() const;
  float asFloat() const;
  double asDouble() const;
  void putString(IString& text);
  void putFloat(float value);
  void putDouble(double value);
  void putNull();
  void markIgnoredWhenOwnerSaysSo();

  // Room that a described character column gets at once; longer values are
  // read in pieces at the fetch.
  static constexpr std::int32_t kMaxCharCapacity = 1 << 20;

private:
  bool isCharacter() const;
  bool isEmptyEntry(const IString& text) const;

  std::vector<unsigned char> _buffer;
  std::int32_t _capacity = 0;
  // The driver manager's length type is 64 bits wide on this platform.
  std::int64_t _indicator = 0;
  ColumnInfo* _powner;
};
