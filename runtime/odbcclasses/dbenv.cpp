/*
 * Creates the environment handle and sets ODBC 3 behaviour on it at once, because ODBC wants the
 * version declared before a connection is allocated.
 */
#include "runtime/odbcclasses/dbenv.h"

#include <cstdint>

#include "runtime/odbcclasses/odbcapi.h"

ODBCEnvironment::ODBCEnvironment() : ODBCObject(ODBCHandle::environment) {
  constexpr odbc::SQLINTEGER kAttrOdbcVersion = 200, kOvOdbc3 = 3, kIsUInteger = -5;
  _handle.createHandle_E(ODBCHandle(ODBCHandle::environment));
  // The version number itself travels in the pointer argument.
  const odbc::SQLRETURN rc = odbc::entry<odbc::SetEnvAttrFn>("SQLSetEnvAttr")(
      _handle.handle(), kAttrOdbcVersion, reinterpret_cast<odbc::SQLPOINTER>(std::intptr_t{kOvOdbc3}),
      kIsUInteger);
  checkException("SQLSetEnvAttr()", odbc::widened(rc), _handle, ODBC_LOCATION("dbenv"));
}
