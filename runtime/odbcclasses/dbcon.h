// One connection to a data source through the driver manager's connect,
// which completes an incomplete connection text. When the driver refuses a
// text that lacks required keywords, the driver manager's browse names them
// and a dialog asks the user for them (the driver manager here shows no
// dialog of the driver's own).
//
// The completed connection string is kept without its password item: what
// connectionString() answers never holds one. The password of the last
// connect is kept apart, for clone() alone.
#pragma once
#include "platform/classlib/istring.h"
#include "runtime/odbcclasses/dbobject.h"

class IWindow;

class PLAT_EXPORT ODBCConnection : public ODBCObject {
public:
  explicit ODBCConnection(ODBCHandle environment);
  ~ODBCConnection() noexcept(false);

  // 1 connected, 0 the user cancelled the driver's dialog; raises on failure.
  int driverConnect(IWindow* window, const char* connectionText);
  void browserConnect();
  void disconnect();
  IString connectionString() const { return _connectionString; }
  // A new connection on `environment` to the same data source; the caller
  // owns it.
  ODBCConnection* clone(ODBCHandle environment);
  // Attribute 1 the current catalog; any other code asks the driver for 0.
  IString getStringAttribute(unsigned long attribute) const;

  int _connected = 0;

private:
  void keepCompleted(const char* completed, const char* asked);

  ODBCHandle _environment;
  IString _connectionString;
  IString _passwordItem;  // "PWD=..." of the last connect, never handed out
};

// The connection text without its password items (the keys
// `plat::isSecretKey` names, any case, braced values included); the removed item, if any, into `removed`.
PLAT_EXPORT IString withoutPassword(const IString& text, IString* removed = nullptr);
