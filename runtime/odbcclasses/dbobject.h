// The ground of the ODBC classes: the driver manager loaded by name while
// any ODBC object lives, the common base that owns one ODBC handle, and the
// one check every ODBC return code passes through.
#pragma once
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"
#include "platform/win/exports.h"
#include "runtime/odbcclasses/odbchwnd.h"

class PLAT_EXPORT ODBCException : public IException {
public:
  ODBCException(const char* text, const IExceptionLocation& location);
  ~ODBCException() override;
  const char* name() const override;
  const IExceptionLocation& checkLocation() const { return _location; }

private:
  IExceptionLocation _location;
};

// Returns for codes 0 and 1 (reading and dropping the diagnostic records of
// a 1); raises ODBCException with the handle's diagnostic records for every
// other code.
PLAT_EXPORT void checkException(const char* text, unsigned long returnCode, ODBCHandle handle,
                                IExceptionLocation location);

// The driver manager under the name "ODBC32", loaded with the first ODBC
// object of the process and unloaded with the last.
class PLAT_EXPORT ODBCLoader {
public:
  static void IncRefCount();
  static void DecRefCount();
  // The loaded library; IAssertionFailure "ODBC Dll not loaded!" when none is.
  static IDynamicLinkLibrary& OdbcDll();
  // The address of the loaded library's entry `name`, looked up once a load
  // (a fetch calls one for every row); the library's error when it lacks it.
  static void* entry(const char* name);

  static int _RefCount;
  static IDynamicLinkLibrary* _POdbcDll;
};

class PLAT_EXPORT ODBCObject {
public:
  ODBCObject(const ODBCObject&) = delete;
  ODBCObject& operator=(const ODBCObject&) = delete;
  ODBCHandle handle() const { return _handle; }

protected:
  explicit ODBCObject(ODBCHandle::HandleType type);
  // Frees the handle; a free the driver manager refuses raises.
  ~ODBCObject() noexcept(false);
  ODBCHandle _handle;
};
