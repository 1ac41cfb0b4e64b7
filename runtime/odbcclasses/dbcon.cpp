#include "runtime/odbcclasses/dbcon.h"

#include <strings.h>

#include <string>
#include <vector>

#include "platform/win/protect.h"
#include "runtime/odbcclasses/connectprompt.h"
#include "runtime/odbcclasses/odbcapi.h"

namespace {

constexpr odbc::SQLSMALLINT kOutBufferLength = 2048;
constexpr odbc::SQLUSMALLINT kDriverCompleteRequired = 3;
constexpr odbc::SQLRETURN kNeedData = 99;
// The browse names the next level's keywords once a level is answered; a
// driver that keeps asking is refused after this many dialogs.
constexpr int kMostPrompts = 5;

// The items of a connection text, each with its separator dropped: a value
// in braces may hold ';'.
std::vector<std::string> connectionItems(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  bool braced = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' && !braced && !item.empty() && item.back() == '=') braced = true;
    else if (c == '}' && braced) {
      if (i + 1 < text.size() && text[i + 1] == '}') { item += c; ++i; }  // "}}" is a literal brace
      else braced = false;
    }
    if (c == ';' && !braced) {
      items.push_back(item);
      item.clear();
      continue;
    }
    item += c;
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

// The key of an item ("DSN" of "DSN=x"), blanks around it dropped.
std::string itemKey(const std::string& item) {
  const size_t eq = item.find('=');
  if (eq == std::string::npos) return "";
  std::string key = item.substr(0, eq);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  while (!key.empty() && key.front() == ' ') key.erase(0, 1);
  return key;
}

bool isPasswordItem(const std::string& item) { return item.find('=') != std::string::npos && plat::isSecretKey(itemKey(item)); }

// The item of `text` with key `key` (its value not empty), or "".
std::string itemOf(const std::string& text, const char* key) {
  for (const std::string& item : connectionItems(text))
    if (strcasecmp(itemKey(item).c_str(), key) == 0 && item.size() > item.find('=') + 1) return item;
  return "";
}

}  // namespace

IString withoutPassword(const IString& text, IString* removed) {
  std::string kept;
  for (const std::string& item : connectionItems(text.str())) {
    if (isPasswordItem(item)) {
      if (removed) *removed = item;
      continue;
    }
    kept += item + ";";
  }
  return IString(kept);
}

namespace {

// The required keywords `text` lacks, as the driver manager's browse on a
// connection of its own names them; none when the browse cannot tell (a
// driver without browsing) or the text lacks nothing.
std::vector<ConnectKeyword> missingKeywords(ODBCHandle environment, std::string text) {
  odbc::SQLHANDLE scratch = nullptr;
  if (odbc::entry<odbc::AllocHandleFn>("SQLAllocHandle")(2, environment.handle(), &scratch) != 0 || !scratch)
    return {};
  std::vector<odbc::SQLCHAR> out(kOutBufferLength + 1, 0);
  odbc::SQLSMALLINT outLength = 0;
  const odbc::SQLRETURN rc = odbc::entry<odbc::BrowseConnectFn>("SQLBrowseConnect")(
      scratch, reinterpret_cast<odbc::SQLCHAR*>(text.data()), static_cast<odbc::SQLSMALLINT>(odbc::kNts), out.data(),
      kOutBufferLength, &outLength);
  std::fill(text.begin(), text.end(), '\0');
  out.back() = 0;
  // Ends the browse, or the connection it made of a text that lacked nothing.
  if (rc == kNeedData || rc == 0 || rc == 1) odbc::entry<odbc::DisconnectFn>("SQLDisconnect")(scratch);
  odbc::entry<odbc::FreeHandleFn>("SQLFreeHandle")(2, scratch);
  std::vector<ConnectKeyword> missing;
  if (rc == kNeedData) missing = requiredKeywords(reinterpret_cast<const char*>(out.data()));
  std::fill(out.begin(), out.end(), 0);
  return missing;
}

// "KEY=value;" with the value braced when it holds a separator or a brace.
std::string answeredItem(const ConnectKeyword& k) {
  std::string value = k.value;
  if (value.find_first_of(";{}") != std::string::npos || (!value.empty() && value.front() == ' ')) {
    std::string braced = "{";
    for (char c : value) braced += c == '}' ? std::string("}}") : std::string(1, c);
    value = braced + "}";
  }
  return k.key + "=" + value + ";";
}

}  // namespace

ODBCConnection::ODBCConnection(ODBCHandle environment)
    : ODBCObject(ODBCHandle::connection), _environment(environment) {
  _handle.createHandle_E(environment);
}

ODBCConnection::~ODBCConnection() noexcept(false) {
  if (_connected) disconnect();
}

void ODBCConnection::keepCompleted(const char* completed, const char* asked) {
  IString removed;
  std::string text = completed;
  // Some drivers complete a text that named a driver library to one that
  // names neither a data source nor the driver ("DSN=;..."): the driver
  // asked for is kept, so that the completed text connects again.
  if (!text.empty() && itemOf(text, "DSN").empty() && itemOf(text, "DRIVER").empty()) {
    const std::string driver = itemOf(asked ? asked : "", "DRIVER");
    if (!driver.empty()) text = driver + ";" + text;
  }
  _connectionString = withoutPassword(IString(text), &removed);
  std::fill(text.begin(), text.end(), '\0');
  // A driver that does not echo the password: the one asked with is kept.
  if (removed.isEmpty()) withoutPassword(IString(asked ? asked : ""), &removed);
  _passwordItem = removed;
}

int ODBCConnection::driverConnect(IWindow* window, const char* connectionText) {
  std::vector<odbc::SQLCHAR> out(kOutBufferLength + 1, 0);
  int result = 1;
  // The driver manager here takes a window of its own prompt plug-in, not one
  // of ours: the driver gets none and refuses a text that lacks required
  // keywords; those are then asked for in a dialog over `window`.
  odbc::SQLPOINTER parent = nullptr;
  std::string in = connectionText ? connectionText : "";
  for (int prompts = 0;; ++prompts) {
    odbc::SQLSMALLINT outLength = 0;
    const odbc::SQLRETURN rc = odbc::entry<odbc::DriverConnectFn>("SQLDriverConnect")(
        _handle.handle(), parent, reinterpret_cast<odbc::SQLCHAR*>(in.data()),
        static_cast<odbc::SQLSMALLINT>(odbc::kNts), out.data(), kOutBufferLength, &outLength, kDriverCompleteRequired);
    out.back() = 0;
    keepCompleted(reinterpret_cast<const char*>(out.data()), in.c_str());
    // Wiped: the driver manager's completed text may hold the password.
    std::fill(out.begin(), out.end(), 0);
    if (rc == odbc::kNoData) {
      result = 0;
      break;
    }
    if (rc < 0 && prompts < kMostPrompts) {
      std::vector<ConnectKeyword> missing = missingKeywords(_environment, in);
      if (!missing.empty()) {
        const bool answered = askKeywords(window, missing);
        for (ConnectKeyword& k : missing) {
          if (answered) in += answeredItem(k);
          std::fill(k.value.begin(), k.value.end(), '\0');
        }
        if (!answered) {  // as when the user cancels the driver's dialog
          result = 0;
          break;
        }
        continue;
      }
    }
    std::fill(in.begin(), in.end(), '\0');
    checkException("Browse connect.", odbc::widened(rc), _handle, ODBC_LOCATION("dbcon"));
    break;
  }
  std::fill(in.begin(), in.end(), '\0');
  _connected = result;
  return result;
}

void ODBCConnection::browserConnect() {
  std::vector<odbc::SQLCHAR> out(kOutBufferLength + 1, 0);
  odbc::SQLSMALLINT outLength = 0;
  const odbc::SQLRETURN rc = odbc::entry<odbc::BrowseConnectFn>("SQLBrowseConnect")(
      _handle.handle(), nullptr, 0, out.data(), kOutBufferLength, &outLength);
  out.back() = 0;
  keepCompleted(reinterpret_cast<const char*>(out.data()), nullptr);
  std::fill(out.begin(), out.end(), 0);
  checkException("Browse connect.", odbc::widened(rc), _handle, ODBC_LOCATION("dbcon"));
  _connected = 1;
}

void ODBCConnection::disconnect() {
  const odbc::SQLRETURN rc = odbc::entry<odbc::DisconnectFn>("SQLDisconnect")(_handle.handle());
  checkException("SQLDisconnect()", odbc::widened(rc), _handle, ODBC_LOCATION("dbcon"));
  _connected = 0;
}

ODBCConnection* ODBCConnection::clone(ODBCHandle environment) {
  auto* copy = new ODBCConnection(environment);
  std::string text = _connectionString.str();
  if (!_passwordItem.isEmpty()) text += _passwordItem.str() + ";";
  try {
    copy->driverConnect(nullptr, text.c_str());
  } catch (...) {
    std::fill(text.begin(), text.end(), '\0');
    delete copy;
    throw;
  }
  std::fill(text.begin(), text.end(), '\0');
  return copy;
}

IString ODBCConnection::getStringAttribute(unsigned long attribute) const {
  constexpr odbc::SQLINTEGER kCurrentCatalog = 109;
  const odbc::SQLINTEGER code = attribute == 1 ? kCurrentCatalog : 0;
  const auto getConnectAttr = odbc::entry<odbc::GetConnectAttrFn>("SQLGetConnectAttr");
  odbc::SQLINTEGER length = 0;
  getConnectAttr(_handle.handle(), code, nullptr, 0, &length);
  if (length < 0) length = 0;
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
  getConnectAttr(_handle.handle(), code, buffer.data(), length + 1, &length);
  buffer.back() = 0;
  return IString(buffer.data());
}
