// The ODBC 3 call-level interface as this library calls it: the driver
// manager's types on this platform (64-bit lengths) and each function looked
// up by its name in the loaded driver manager, once a load.
#pragma once
#include <cstdint>

#include "runtime/odbcclasses/dbobject.h"

namespace odbc {

using SQLRETURN = std::int16_t;
using SQLSMALLINT = std::int16_t;
using SQLUSMALLINT = std::uint16_t;
using SQLINTEGER = std::int32_t;
using SQLLEN = std::int64_t;
using SQLULEN = std::uint64_t;
using SQLHANDLE = void*;
using SQLPOINTER = void*;
using SQLCHAR = unsigned char;

constexpr SQLRETURN kSuccess = 0;
constexpr SQLRETURN kSuccessWithInfo = 1;
constexpr SQLRETURN kNoData = 100;
constexpr SQLINTEGER kNts = -3;
constexpr SQLLEN kNullData = -1;
constexpr SQLLEN kNoTotal = -4;
constexpr SQLLEN kColumnIgnore = -6;

// SQL data types and the C types they are bound as.
enum : SQLSMALLINT {
  kSqlBit = -7, kSqlTinyInt = -6, kSqlBigInt = -5, kSqlLongVarBinary = -4, kSqlVarBinary = -3,
  kSqlBinary = -2, kSqlLongVarChar = -1, kSqlChar = 1, kSqlNumeric = 2, kSqlDecimal = 3,
  kSqlInteger = 4, kSqlSmallInt = 5, kSqlFloat = 6, kSqlReal = 7, kSqlDouble = 8, kSqlVarChar = 12,
  kSqlTypeDate = 91, kSqlTypeTime = 92, kSqlTypeTimestamp = 93
};
enum : SQLSMALLINT { kCChar = 1, kCLong = 4, kCFloat = 7, kCDouble = 8, kCTypeTimestamp = 93 };

struct TimestampStruct {
  SQLSMALLINT year;
  SQLUSMALLINT month, day, hour, minute, second;
  std::uint32_t fraction;  // nanoseconds
};
static_assert(sizeof(TimestampStruct) == 16);

// The entry `name` of the driver manager, as a function of type F.
template <class F>
F entry(const char* name) {
  return reinterpret_cast<F>(ODBCLoader::entry(name));
}

using AllocHandleFn = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
using FreeHandleFn = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE);
using SetEnvAttrFn = SQLRETURN (*)(SQLHANDLE, SQLINTEGER, SQLPOINTER, SQLINTEGER);
using GetDiagRecFn = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*,
                                   SQLSMALLINT, SQLSMALLINT*);
using DriverConnectFn = SQLRETURN (*)(SQLHANDLE, SQLPOINTER, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                      SQLSMALLINT*, SQLUSMALLINT);
using BrowseConnectFn = SQLRETURN (*)(SQLHANDLE, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*);
using DisconnectFn = SQLRETURN (*)(SQLHANDLE);
using GetConnectAttrFn = SQLRETURN (*)(SQLHANDLE, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
using SetStmtAttrFn = SQLRETURN (*)(SQLHANDLE, SQLINTEGER, SQLPOINTER, SQLINTEGER);
using FreeStmtFn = SQLRETURN (*)(SQLHANDLE, SQLUSMALLINT);
using ExecDirectFn = SQLRETURN (*)(SQLHANDLE, SQLCHAR*, SQLINTEGER);
using RowCountFn = SQLRETURN (*)(SQLHANDLE, SQLLEN*);
using NumResultColsFn = SQLRETURN (*)(SQLHANDLE, SQLSMALLINT*);
using DescribeColFn = SQLRETURN (*)(SQLHANDLE, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*,
                                    SQLULEN*, SQLSMALLINT*, SQLSMALLINT*);
using BindColFn = SQLRETURN (*)(SQLHANDLE, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
using FetchScrollFn = SQLRETURN (*)(SQLHANDLE, SQLSMALLINT, SQLLEN);
using GetDataFn = SQLRETURN (*)(SQLHANDLE, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
using CloseCursorFn = SQLRETURN (*)(SQLHANDLE);
using TablesFn = SQLRETURN (*)(SQLHANDLE, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                               SQLCHAR*, SQLSMALLINT);
using PrimaryKeysFn = SQLRETURN (*)(SQLHANDLE, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                                    SQLSMALLINT);
using GetTypeInfoFn = SQLRETURN (*)(SQLHANDLE, SQLSMALLINT);
using GetFunctionsFn = SQLRETURN (*)(SQLHANDLE, SQLUSMALLINT, SQLUSMALLINT*);
using SetPosFn = SQLRETURN (*)(SQLHANDLE, SQLULEN, SQLUSMALLINT, SQLUSMALLINT);
using BulkOperationsFn = SQLRETURN (*)(SQLHANDLE, SQLSMALLINT);

// The return code as checkException takes it: widened with its sign.
inline unsigned long widened(SQLRETURN rc) { return static_cast<unsigned long>(static_cast<long>(rc)); }

}  // namespace odbc

// The location of a check in module `module` (its source file's name).
#define ODBC_LOCATION(module) IExceptionLocation(module ".cpp", __PRETTY_FUNCTION__, __LINE__)
