// The columns of a statement's result: each column's description, whether
// it takes part in inserts and updates, and its bound value.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/classlib/istring.h"
#include "runtime/odbcclasses/odbchwnd.h"
#include "runtime/odbcclasses/sqldatum.h"

class PLAT_EXPORT ColumnInfo {
public:
  explicit ColumnInfo(short number = 1);
  ~ColumnInfo();
  ColumnInfo(const ColumnInfo&) = delete;
  ColumnInfo& operator=(const ColumnInfo&) = delete;

  void setdataType(short type);
  static IString DataTypeAsString(short type);
  IString columnCreationString() const;
  int isDate() const;
  int isNumeric() const;

  void bindColumn(const ODBCHandle& statement);
  int isMoreData() const;
  void getMoreData(const ODBCHandle& statement);

  IString dataAsString() const;
  float dataAsFloat() const;
  double dataAsDouble() const;
  // True when the fetched value is null (its text is then empty).
  bool isNull() const;
  void putDataAsString(IString& text);
  void putDataAsFloat(float& value);
  void putDataAsDouble(double& value);
  void putNull();
  IString asString() const;

  std::int16_t _columnNumber;
  IString _name;
  std::uint32_t _columnSize = 0;
  std::int16_t _decimalDigits = 0;
  std::int32_t _nullable = 0;
  std::unique_ptr<SqlDatum> _psqlDatum;
  std::int32_t _useInUpdate = 1;
  std::int16_t _dataType = 0;
};

class PLAT_EXPORT ColumnInfos {
public:
  explicit ColumnInfos(short count);
  ~ColumnInfos();
  ColumnInfos(const ColumnInfos&) = delete;
  ColumnInfos& operator=(const ColumnInfos&) = delete;

  // Column n, counted from 1; IAssertionFailure "Out of bounds!" outside.
  ColumnInfo& columnInfo(short n) const;
  void bindColumns(const ODBCHandle& statement);
  // -2 prior, -1 next, 0 last, 1 first, any other the row of that number
  // (below -2 counted from the end). 1 a row came, 0 none is there.
  int fetch(const ODBCHandle& statement, long where);
  IString asString() const;

  std::int16_t _count;
  std::unique_ptr<ColumnInfo[]> _pcolumns;
  std::int32_t _position = 0;
};
