// ODBCHandle: an ODBC handle paired with the kind of object it belongs to.
// Copies share the handle value; neither copying nor destruction allocates
// or frees the ODBC handle (its ODBCObject does).
#pragma once
#include <cstdint>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_EXPORT ODBCHandle {
public:
  enum HandleType : std::uint32_t { environment = 0, connection = 1, statement = 2 };

  ODBCHandle(void* handle, HandleType type) : _handle(handle), _type(static_cast<HandleType>(type & 0xff)) {}
  explicit ODBCHandle(HandleType type) : ODBCHandle(nullptr, type) {}

  void* handle() const { return _handle; }
  HandleType type() const { return _type; }
  void setHandle(void* handle) { _handle = handle; }

  // The ODBC handle-type code: 2 a connection, 3 a statement, else 1.
  std::int16_t odbcHandleType() const;
  // "(StatementHandle is NOT initialized:  0)" and the like, for diagnostics.
  IString asString() const;
  // Allocates this kind's ODBC handle under `parent` (ignored for an
  // environment); raises ODBCException, the handle staying null.
  void createHandle_E(ODBCHandle parent);

private:
  void* _handle;
  HandleType _type;
};
