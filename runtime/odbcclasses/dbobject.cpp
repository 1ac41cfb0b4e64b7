/*
 * Keeps the driver manager library loaded while ODBC objects live, frees their handles and turns
 * return codes into exceptions. Constructing an ODBCObject raises a count shared by the process;
 * its destructor lowers it after the handle is freed, since that free still calls into the
 * library. Entry addresses are cached by name and hold for one load only.
 */
#include "runtime/odbcclasses/dbobject.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/odbcclasses/odbcapi.h"

int ODBCLoader::_RefCount = 0;
IDynamicLinkLibrary* ODBCLoader::_POdbcDll = nullptr;

namespace {

// The entries of the loaded library found so far, by name.
std::map<std::string, void*, std::less<>>& foundEntries() {
  static std::map<std::string, void*, std::less<>> entries;
  return entries;
}

}  // namespace

ODBCException::ODBCException(const char* text, const IExceptionLocation& location)
    : IException(text, 0, IException::recoverable), _location(location) {}
ODBCException::~ODBCException() = default;
const char* ODBCException::name() const { return "ODBCException"; }

void ODBCLoader::IncRefCount() {
  if (++_RefCount == 1) {
    try {
      _POdbcDll = new IDynamicLinkLibrary("ODBC32");
    } catch (...) {
      // A failed load takes its count back. The object under construction never reaches its
      // destructor, so nothing else would, and the next object can try the load again.
      --_RefCount;
      throw;
    }
  }
}

void ODBCLoader::DecRefCount() {
  if (--_RefCount == 0 && _POdbcDll) {
    // The cached addresses point into the library about to go; a later load may sit elsewhere.
    foundEntries().clear();
    delete _POdbcDll;
    _POdbcDll = nullptr;
  }
}

IDynamicLinkLibrary& ODBCLoader::OdbcDll() {
  if (!_POdbcDll)
    IExceptionThrow(IAssertionFailure("ODBC Dll not loaded!"),
                    IExceptionLocation("dbobject.cpp", "ODBCLoader::OdbcDll()", __LINE__));
  return *_POdbcDll;
}

void* ODBCLoader::entry(const char* name) {
  IDynamicLinkLibrary& library = OdbcDll();
  auto& entries = foundEntries();
  // The map's transparent comparison finds the name without building a std::string on a hit.
  if (const auto found = entries.find(std::string_view(name)); found != entries.end()) return found->second;
  void* address = reinterpret_cast<void*>(library.procAddress(name));
  entries.emplace(name, address);
  return address;
}

ODBCObject::ODBCObject(ODBCHandle::HandleType type) : _handle(type) { ODBCLoader::IncRefCount(); }

ODBCObject::~ODBCObject() noexcept(false) {
  // A null handle has nothing to free, but the library count still drops.
  if (_handle.handle()) {
    const IString text = "SQLFreeHandle(" + _handle.asString() + ")";
    const odbc::SQLRETURN rc =
        odbc::entry<odbc::FreeHandleFn>("SQLFreeHandle")(_handle.odbcHandleType(), _handle.handle());
    checkException(text, odbc::widened(rc), _handle, ODBC_LOCATION("dbobject"));
  }
  ODBCLoader::DecRefCount();
}

void checkException(const char* text, unsigned long returnCode, ODBCHandle handle, IExceptionLocation location) {
  // Back to signed, so that negative codes such as -1 compare as such.
  const long code = static_cast<long>(returnCode);
  if (code == odbc::kSuccess) return;
  std::string message = text ? text : "";
  message += "\nFile:  " + std::string(location.fileName()) + "\n";
  message += "\nFunction:  " + std::string(location.functionName()) + "\n";
  message += "\nLine number:  " + std::to_string(location.lineNumber()) + "\n";
  if (code == -2) message = "Invalid handle";
  else if (code == -1) message = "Error.";
  else if (code == 1) message = "Success with info.";

  const auto getDiagRec = odbc::entry<odbc::GetDiagRecFn>("SQLGetDiagRec");
  // Records count from 1 and are read until one is not there; the test on record also ends the
  // loop should the counter wrap.
  for (odbc::SQLSMALLINT record = 1; record > 0; ++record) {
    odbc::SQLCHAR state[6] = {};
    odbc::SQLINTEGER native = 0;
    odbc::SQLSMALLINT length = 0;
    // This call passes no buffer and only learns the length; the second fetches the text. A
    // 40-character message gets 41 bytes, the last for the terminator.
    const odbc::SQLRETURN rc =
        getDiagRec(handle.odbcHandleType(), handle.handle(), record, state, &native, nullptr, 0, &length);
    if (rc != odbc::kSuccess && rc != odbc::kSuccessWithInfo) break;
    if (length <= 0) continue;
    std::vector<odbc::SQLCHAR> buffer(static_cast<size_t>(length) + 1, 0);
    getDiagRec(handle.odbcHandleType(), handle.handle(), record, state, &native, buffer.data(),
               static_cast<odbc::SQLSMALLINT>(length + 1), &length);
    buffer.back() = 0;
    message += "\n" + std::string(reinterpret_cast<char*>(state)) + ":  " +
               std::string(reinterpret_cast<char*>(buffer.data()));
  }
  if (code == odbc::kSuccessWithInfo) return;
  // The id is printed unsigned, so -1 shows as 4294967295.
  const std::string full = "error id:  " + std::to_string(static_cast<std::uint32_t>(returnCode)) + "\n" + message;
  IExceptionThrow(ODBCException(full.c_str(), location), location);
}
