// The "*COMPONENT" part's attributes.
#include "runtime/apprun/componentpart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/classlib/gui/iapp.h"
#include "platform/win/library.h"
#include "runtime/apprun/component.h"
#include "runtime/apprun/instancemonitor.h"
#include "runtime/apprun/partobject.h"
#include "runtime/apprun/preview.h"
#include "runtime/apprun/registry.h"
#include "runtime/apprun/sysattrs.h"

namespace apprun {

namespace {

std::uint32_t numberOf(const void* value) {
  std::uint32_t v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

// The inserts of "MSGTEXT": the words of the data, at most nine, each "_" a blank.
std::vector<std::string> insertsOf(const std::string& data) {
  std::vector<std::string> inserts;
  for (const std::string& word : splitWords(data)) {
    if (inserts.size() == 9) break;
    std::string insert = word;
    for (char& c : insert)
      if (c == '_') c = ' ';
    inserts.push_back(insert);
  }
  return inserts;
}

using PluginEntry = std::int32_t (*)(IString& id, IString& first, IString& second, IString& result);

}  // namespace

// The two names the component part answers beside the table.
static std::int32_t ownAttribute(const char* name, unsigned char* access, VUV_ATTR_TYPE* type) {
  if (!name) return VUVRT_RC_UNKNOWN_ATTRIBUTE;
  const std::string_view n(name);
  if (n != "PRINTPRV" && n != "XPRINTERNAME") return lookUpComponentAttribute(name, access, type);
  *access = n == "PRINTPRV" ? VUVRT_ACCESS_WRITE : VUVRT_ACCESS_READ;
  *type = VUV_STRING;
  return VUVRT_RC_OK;
}

std::int32_t ComponentPart::attributeTypeAccess(const char* name, unsigned char* access, VUV_ATTR_TYPE* type) {
  return ownAttribute(name, access, type);
}

std::int32_t ComponentPart::checkValue(const char* name, VUV_ATTR_TYPE type, const void* value,
                                       std::int32_t* valid) {
  unsigned char access;
  VUV_ATTR_TYPE own;
  if (name && type == VUV_STRING && ownAttribute(name, &access, &own) == 0) {
    *valid = 1;
    return VUVRT_RC_OK;
  }
  return checkComponentAttributeValue(name, type, value, valid);
}

std::int32_t ComponentPart::queryAttribute(const char* name, VUV_ATTR_TYPE type, void* value) {
  unsigned char access;
  VUV_ATTR_TYPE entryType;
  if (ownAttribute(name, &access, &entryType)) return VUVRT_RC_UNKNOWN_ATTRIBUTE;
  if (!(access & VUVRT_ACCESS_READ)) return VUVRT_RC_NOT_ACCESSIBLE;
  if (type != entryType) return VUVRT_RC_BAD_TYPE;
  const std::string_view n(name);
  auto text = [value](const std::string& s) {
    *static_cast<std::string*>(value) = s;
    return VUVRT_RC_OK;
  };
  auto number = [value](std::uint32_t v) {
    std::memcpy(value, &v, sizeof v);
    return VUVRT_RC_OK;
  };
  if (n == "NAME") return text(component_->name());
  if (n == "ACTIVE") return number(InstanceMonitor::queryInstCounter() > 1 ? 1 : 0);
  if (n == "APPDATA") return text(appData_);
  if (n == "OS" || n == "PLATFORM") return text("LINUX");
  if (n == "CURRENTDIR") {
    std::error_code ec;
    return text(std::filesystem::current_path(ec).string());
  }
  if (n == "MSGTEXT")
    return text(component_->messageText(component_->messageFileArgument(), messageId_, insertsOf(messageData_)));
  if (n == "PLUGRC") return number(pluginReturnCode_);
  if (n == "PRINTER") return text(printerName());
  if (n == "XPRINTERNAME") {
    const std::string printer = trimBlanks(printerName());
    return text(printer.empty() ? "*DEFAULT" : printer);
  }
  if (n == "PLUGRESULT") return text(pluginResult_);
  if (n == "DIRNAME") {
    // The folder of the component's help library; 98 without one.
    const std::string file = component_->helpFileName().str();
    const auto slash = file.find_last_of("/\\");
    if (slash == std::string::npos) return VUVRT_RC_NO_POINTER_SHOWN;
    return text(file.substr(0, slash));
  }
  if (n == "PARTCOUNT") return number(static_cast<std::uint32_t>(component_->definitions().parts.size()));
  if (n == "PARTLIST") {
    std::string list;
    for (const auto& part : component_->definitions().parts) {
      if (!list.empty()) list += ' ';
      list += part.name;
    }
    return text(list);
  }
  if (entryType == VUV_STRING) return text("");
  return number(0);
}

std::int32_t ComponentPart::setAttribute(const char* name, VUV_ATTR_TYPE type, const void* value) {
  unsigned char access;
  VUV_ATTR_TYPE entryType;
  if (ownAttribute(name, &access, &entryType)) return VUVRT_RC_UNKNOWN_ATTRIBUTE;
  if (!(access & VUVRT_ACCESS_WRITE)) return VUVRT_RC_NOT_ACCESSIBLE;
  if (type != entryType) return VUVRT_RC_BAD_TYPE;
  std::int32_t valid = 0;
  const std::string_view n(name);
  if (type != VUV_STRING) {
    checkComponentAttributeValue(name, type, value, &valid);
    if (!valid) return VUVRT_RC_BAD_VALUE;
  }
  if (n == "APPDATA") appData_ = *static_cast<const std::string*>(value);
  else if (n == "MSGFILE") messageFile_ = *static_cast<const std::string*>(value);
  else if (n == "SHOWMSGID") showMessageId_ = numberOf(value) == 1;
  else if (n == "MSGDATA") messageData_ = *static_cast<const std::string*>(value);
  else if (n == "MSGID") messageId_ = numberOf(value);
  else if (n == "PLUGDLL") {
    pluginLibrary_ = *static_cast<const std::string*>(value);
    std::printf("plugindll:  <%s>\n", pluginLibrary_.c_str());
    std::fflush(stdout);
  } else if (n == "PLUGID") {
    pluginId_ = *static_cast<const std::string*>(value);
    std::printf("pluginID:  <%s>\n", pluginId_.c_str());
    std::fflush(stdout);
  } else if (n == "PLUGCMD") callPlugin(*static_cast<const std::string*>(value));
  else if (n == "PRINTER") {
    const std::string& printer = *static_cast<const std::string*>(value);
    if (upperCase(printer) == "*DEFAULT") printer_.selectDefault();
    else printer_.selectByName(printer);
  } else if (n == "SELPRINTER") {
    lastDialogResult_ = printer_.selectWithDialog(QApplication::activeWindow()) ? 0 : 1;
  } else if (n == "PRINTPRV") showPreview(*static_cast<const std::string*>(value));
  else if (n == "ALARM") IApplication::beep();
  else if (n == "SWITCHTO") InstanceMonitor::setInstHandle(numberOf(value));
  else if (n == "HELPWINDOW") component_->showHelp(numberOf(value));
  else if (n == "DOEVENTS") {
    // The end of the application asked for while the waiting messages are
    // dispatched is asked for again, so the loop still ends on it.
    const unsigned before = applicationEndRequests();
    IApplication::current().dispatchEventsFromQueue();
    if (applicationEndRequests() != before)
      QMetaObject::invokeMethod(QCoreApplication::instance(), [] { IApplication::current().exit(0); },
                                Qt::QueuedConnection);
  }
  return VUVRT_RC_OK;
}

// "PLUGCMD": words 1 and 2 and the rest after one blank; the plug-in library
// is loaded for the call only, from the application's folders. Failures show
// in "PLUGRC" (4) and an empty "PLUGRESULT", never in the set.
void ComponentPart::callPlugin(const std::string& command) {
  const auto words = splitWords(command);
  IString first(words.size() > 0 ? words[0].c_str() : "");
  IString second(words.size() > 1 ? words[1].c_str() : "");
  std::string rest;
  std::size_t at = command.find_first_not_of(' ');
  for (int word = 0; word < 2 && at != std::string::npos; ++word) {
    at = command.find(' ', at);  // the blank after the word
    if (word == 0 && at != std::string::npos) at = command.find_first_not_of(' ', at);
  }
  if (at != std::string::npos) rest = command.substr(at + 1);
  pluginResult_ = rest;
  pluginReturnCode_ = 4;
  const auto path = findApplicationLibrary(pluginLibrary_, component_->folders());
  if (pluginLibrary_.empty() || !path) {
    pluginResult_.clear();
    return;
  }
  try {
    plat::Library library(path->string());
    auto entry = reinterpret_cast<PluginEntry>(library.proc("VantrelExecuteNylCommand"));
    IString id(pluginId_.c_str());
    IString result(pluginResult_.c_str());
    pluginReturnCode_ = static_cast<std::uint32_t>(entry(id, first, second, result));
    pluginResult_ = static_cast<const char*>(result);
  } catch (const std::exception&) {
    pluginReturnCode_ = 4;
    pluginResult_.clear();
  }
}

// The chosen printer's device name, or the default printer's while none is chosen.
std::string ComponentPart::printerName() const {
  std::string driver, device, port;
  printer_.queryPrinter(driver, device, port);
  return device;
}

// "PRINTPRV": "WINDOW PART"; a part not found shows nothing.
void ComponentPart::showPreview(const std::string& value) {
  const auto words = splitWords(value);
  if (words.size() < 2) return;
  auto* part = dynamic_cast<PartObject*>(component_->partFromName(upperCase(words[0]), upperCase(words[1])));
  if (!part || !part->isLive()) return;
  PrintPreviewWindow preview(QApplication::activeWindow(), part, printer_);
  preview.exec();
}

}  // namespace apprun
