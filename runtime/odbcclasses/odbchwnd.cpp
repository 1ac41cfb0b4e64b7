#include "runtime/odbcclasses/odbchwnd.h"

#include <cstdint>

#include "runtime/odbcclasses/odbcapi.h"

std::int16_t ODBCHandle::odbcHandleType() const {
  switch (_type) {
    case connection: return 2;
    case statement: return 3;
    default: return 1;
  }
}

IString ODBCHandle::asString() const {
  const char* kind = _type == connection ? "Connection" : _type == statement ? "Statement" : "Environment";
  std::string text = std::string("(") + kind + "Handle is " + (_handle ? "" : "NOT ") + "initialized:  " +
                     std::to_string(reinterpret_cast<std::uintptr_t>(_handle)) + ")";
  return IString(text);
}

void ODBCHandle::createHandle_E(ODBCHandle parent) {
  odbc::SQLHANDLE created = nullptr;
  const odbc::SQLRETURN rc = odbc::entry<odbc::AllocHandleFn>("SQLAllocHandle")(
      odbcHandleType(), _type == environment ? nullptr : parent.handle(), &created);
  checkException("createHandle", odbc::widened(rc), parent, ODBC_LOCATION("odbchwnd"));
  _handle = created;
}
