// The "*COMPONENT" part's attributes.
#include "runtime/apprun/componentpart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <unistd.h>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iclipboard.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/windowimpl.h"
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

// What every component part of the process shares: "APPDATA", the file the
// last file dialog chose, whether one shows, the dialog kind ("DIALOG") and
// how the last file or printer dialog ended (0 OK, 1 cancelled, 2 none).
std::string applicationData;
std::string lastFileName;
bool fileDialogOpen = false;
unsigned char dialogKind = 0;
unsigned char lastDialogResult = 2;

// The part names of "PARTLIST": each cut or filled with blanks to 10.
std::string fixedName(const std::string& name) {
  std::string fixed = name.substr(0, 10);
  fixed.resize(10, ' ');
  return fixed;
}

// The longest folder name "CURRENTDIR" answers.
constexpr std::size_t kMaxFolderLength = 260;

}  // namespace

bool fileDialogShowing() { return fileDialogOpen; }

ComponentPart::ComponentPart(Component* component) : component_(component) {
  dialogKind = 0;
  lastDialogResult = 2;
}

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
  // A name the part serves no query for, a write-only one among them: 2.
  // The message file, written only in the table, reads back all the same.
  if (ownAttribute(name, &access, &entryType)) return VUVRT_RC_UNKNOWN_ATTRIBUTE;
  const std::string_view n(name);
  if (!(access & VUVRT_ACCESS_READ) && n != "MSGFILE") return VUVRT_RC_UNKNOWN_ATTRIBUTE;
  if (type != entryType) return VUVRT_RC_BAD_TYPE;
  auto text = [value](const std::string& s) {
    *static_cast<std::string*>(value) = s;
    return VUVRT_RC_OK;
  };
  auto number = [value](std::uint32_t v) {
    std::memcpy(value, &v, sizeof v);
    return VUVRT_RC_OK;
  };
  if (n == "NAME") return text(component_->name());
  if (n == "MSGFILE") return text(messageFile_);
  if (n == "BUTTON") return number(fileDialogOpen || lastDialogResult == 2 ? 0 : lastDialogResult + 1u);
  if (n == "CLIPBOARD") {
    IClipboard clipboard{IWindowHandle()};
    return text(clipboard.hasText() ? clipboard.text().str() : std::string());
  }
  if (n == "DIALOG") return number(dialogKind == 0 ? 1 : 2);
  if (n == "DLGOWNER") return text(dialogOwner_);
  if (n == "DSPWIDTH" || n == "DSPHEIGHT") {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    return number(static_cast<std::uint32_t>(n == "DSPWIDTH" ? size.width() : size.height()));
  }
  if (n == "FILENAME") return text(lastFileName);
  if (n == "WRKSTNNAME") {
    char host[16] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return VUVRT_RC_NO_POINTER_SHOWN;
    return text(host);
  }
  if (n == "PARENT") {
    if (!parentPart_) return VUVRT_RC_BAD_OBJECT;
    return text(parentPart_->windowName() + "|" + parentPart_->partName());
  }
  if (n == "ACTIVE") return number(InstanceMonitor::queryInstCounter() > 1 ? 1 : 0);
  if (n == "APPDATA") return text(applicationData);
  // The system's own answer, which applications test for.
  if (n == "OS" || n == "PLATFORM") return text("WINDOWS");
  if (n == "CURRENTDIR") {
    // The folder in at most 260 characters; a longer one is not read (a
    // cut name would name another folder).
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    if (ec || folder.size() > kMaxFolderLength) return VUVRT_RC_NO_POINTER_SHOWN;
    return text(folder);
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
  if (n == "PARTCOUNT" || n == "PARTLIST") {
    if (!parentPart_) return VUVRT_RC_BAD_OBJECT;
    if (n == "PARTCOUNT") return number(static_cast<std::uint32_t>(parentPart_->children().size()));
    std::string list;
    for (const auto& child : parentPart_->children()) list += fixedName(child->partName());
    return text(list);
  }
  return VUVRT_RC_UNKNOWN_ATTRIBUTE;  // a name of the table this part serves no query for
}

std::int32_t ComponentPart::setAttribute(const char* name, VUV_ATTR_TYPE type, const void* value) {
  unsigned char access;
  VUV_ATTR_TYPE entryType;
  // A name the part serves no set for, a read-only one among them: 2. The
  // table's value checks are VuvRtIsObjectAttributeValueValid's alone: a
  // set takes any value of its type.
  if (ownAttribute(name, &access, &entryType) || !(access & VUVRT_ACCESS_WRITE)) return VUVRT_RC_UNKNOWN_ATTRIBUTE;
  if (type != entryType) return VUVRT_RC_BAD_TYPE;
  const std::string_view n(name);
  const auto textOf = [value]() -> const std::string& { return *static_cast<const std::string*>(value); };
  if (n == "APPDATA") applicationData = textOf();
  else if (n == "CLIPBOARD") {
    if (!textOf().empty()) {
      IClipboard clipboard{IWindowHandle()};
      clipboard.empty();
      clipboard.setText(IString(textOf().c_str()));
    }
  } else if (n == "DIALOG") dialogKind = numberOf(value) == 1 ? 0 : 1;
  else if (n == "DLGOWNER") dialogOwner_ = textOf();
  else if (n == "FILENAME") chooseFile(textOf());
  else if (n == "PARENT") return setParent(textOf());
  else if (n == "MSGFILE") messageFile_ = *static_cast<const std::string*>(value);
  else if (n == "SHOWMSGID") showMessageId_ = numberOf(value) != 0;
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
    lastDialogResult = printer_.selectWithDialog(dialogOwner()) ? 0 : 1;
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
  } else if (n != "MSGFILE" && n != "SHOWMSGID" && n != "MSGDATA" && n != "MSGID" && n != "PLUGDLL" &&
             n != "PLUGID" && n != "PLUGCMD" && n != "PRINTER" && n != "PRINTPRV" && n != "ALARM" &&
             n != "HELPWINDOW" && n != "SWITCHTO") {
    return VUVRT_RC_UNKNOWN_ATTRIBUTE;  // a name of the table this part serves no set for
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

// The owner of the dialogs and previews: the window of the part "DLGOWNER"
// names by its two words, else none (the desktop).
IWindow* ComponentPart::dialogOwnerWindow() const {
  const auto words = splitWords(dialogOwner_);
  if (words.size() < 2) return nullptr;
  auto* part = dynamic_cast<PartObject*>(component_->partFromName(upperCase(words[0]), upperCase(words[1])));
  controlkit::DControl* live = part ? part->queryDControl() : nullptr;
  return live ? live->window() : nullptr;
}

QWidget* ComponentPart::dialogOwner() const {
  IWindow* window = dialogOwnerWindow();
  return window ? window->impl().widget : nullptr;
}

// "PARENT": "WINDOW|PART" or "WINDOW PART" in any case, or "*COMPONENT" for
// the root of the part tree; 9 for anything else or a part not found.
std::int32_t ComponentPart::setParent(const std::string& value) {
  std::string named = value;
  for (char& c : named)
    if (c == '|') c = ' ';
  named = trimBlanks(upperCase(named));
  if (named == "*COMPONENT") {
    parentPart_ = component_->partTree();
    return parentPart_ ? VUVRT_RC_OK : VUVRT_RC_BAD_OBJECT;
  }
  const auto words = splitWords(named);
  if (words.size() != 2) return VUVRT_RC_BAD_OBJECT;
  parentPart_ = dynamic_cast<PartObject*>(component_->partFromName(words[0], words[1]));
  return parentPart_ ? VUVRT_RC_OK : VUVRT_RC_BAD_OBJECT;
}

// "FILENAME": the file dialog, once at a time, starting from the value, in
// the form "DIALOG" chose; OK keeps the chosen file.
void ComponentPart::chooseFile(const std::string& initial) {
  if (fileDialogOpen) return;
  fileDialogOpen = true;
  try {
    IFileDialog::Settings settings;
    settings.setFileName(IString(initial.c_str()));
    // "DIALOG" 1 (kind 0) opens a file, any other value (kind 1) saves one.
    if (dialogKind == 0) settings.setOpenDialog();
    else settings.setSaveAsDialog();
    IFileDialog dialog(nullptr, dialogOwnerWindow(), settings);
    if (dialog.pressedOK()) {
      lastFileName = dialog.fileName().str();
      lastDialogResult = 0;
    } else {
      lastDialogResult = 1;
    }
  } catch (...) {
    fileDialogOpen = false;
    throw;
  }
  fileDialogOpen = false;
}

// "PRINTPRV": "WINDOW PART"; a part not found shows nothing.
void ComponentPart::showPreview(const std::string& value) {
  const auto words = splitWords(value);
  if (words.size() < 2) return;
  auto* part = dynamic_cast<PartObject*>(component_->partFromName(upperCase(words[0]), upperCase(words[1])));
  if (!part || !part->isLive()) return;
  PrintPreviewWindow preview(dialogOwner(), part, printer_);
  preview.exec();
}

}  // namespace apprun
