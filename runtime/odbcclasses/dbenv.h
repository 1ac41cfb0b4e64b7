// The ODBC 3 environment of the process's database work.
#pragma once
#include "runtime/odbcclasses/dbobject.h"

class PLAT_EXPORT ODBCEnvironment : public ODBCObject {
public:
  ODBCEnvironment();
};
