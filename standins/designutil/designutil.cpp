// The designer's utility library as a small stand-in: the values and
// helpers the design editor calls, a plain message box, the wait pointer,
// and a profile kept as "key=value" lines in the user's configuration folder.
#include "gui/partcanvas/designutil.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/win/filedata.h"

QWidget* NylGlobal::p_MainWin = nullptr;
int NylGlobal::b_JVMInPath = 0;
int NylGlobal::b_IsPaletteStickyOn = 0;
int NylGlobal::b_IsPointAndClickOn = 0;
int NylGlobal::b_IsAutoOff = 0;
std::string NylGlobal::str_StickyPartName;

int NylGlobal::readyForSticky() { return b_IsPaletteStickyOn; }

std::string NylGlobal::getenv(const char* name) {
  const char* value = name ? std::getenv(name) : nullptr;
  return value ? value : "";
}

namespace {
int fromBuilder = 0;
bool quietBoxes = false;
int waitDepth = 0;
HierarchyChangeMessage::Receiver receiver = nullptr;
MainWindowEvent::Receiver eventReceiver = nullptr;
}  // namespace

int commandWasFromBuilder() { return fromBuilder; }
void setcommandWasFromBuilder(int flag) { fromBuilder = flag; }
void playWarningBeep() { QApplication::beep(); }

NylMessageBox::NylMessageBox(std::string title, QWidget* owner) : title_(std::move(title)), owner_(owner) {}

void NylMessageBox::setQuiet(bool quiet) { quietBoxes = quiet; }
bool NylMessageBox::quiet() { return quietBoxes; }

int NylMessageBox::show(const std::string& text) {
  if (quietBoxes) {
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), text.c_str());
    return kOk;
  }
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(title_), QString::fromStdString(text),
                  QMessageBox::Ok, owner_);
  return box.exec() == QMessageBox::Ok ? kOk : kRefused;
}

DWaitPointerManager::DWaitPointerManager() {
  if (waitDepth++ == 0 && qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
}

DWaitPointerManager::~DWaitPointerManager() {
  if (--waitDepth == 0 && qApp) QApplication::restoreOverrideCursor();
}

int DWaitPointerManager::depth() { return waitDepth; }

bool HierarchyChangeMessage::sendHCMessage(QWidget* window, unsigned long message,
                                           const HierarchyChangeMessage& notice) {
  if (!receiver) return false;
  receiver(window, message, notice);
  return true;
}

void HierarchyChangeMessage::setReceiver(Receiver r) { receiver = r; }

bool MainWindowEvent::send(unsigned long event, unsigned long param1, unsigned long param2) {
  if (!NylGlobal::p_MainWin || !eventReceiver) return false;
  eventReceiver(NylGlobal::p_MainWin, event, param1, param2);
  return true;
}

void MainWindowEvent::setReceiver(Receiver r) { eventReceiver = r; }

namespace {

std::filesystem::path profileFile() {
  const std::string config = NylGlobal::getenv("XDG_CONFIG_HOME");
  const std::string home = NylGlobal::getenv("HOME");
  const std::filesystem::path base = !config.empty() ? std::filesystem::path(config)
                                     : !home.empty() ? std::filesystem::path(home) / ".config"
                                                     : std::filesystem::path();
  return base.empty() ? base : base / "ostrin" / "designer.ini";
}

// The profile's lines, read once; at most 64 KB of them.
std::map<std::string, std::string>& values() {
  static std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> read;
    const std::filesystem::path file = profileFile();
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) > 64 * 1024)
      return read;
    std::string text;
    try {
      text = plat::readFileBytes(file);
    } catch (const std::exception&) {
      return read;
    }
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (const std::size_t eq = line.find('='); eq != std::string::npos)
        read[line.substr(0, eq)] = line.substr(eq + 1);
    return read;
  }();
  return table;
}

}  // namespace

std::string VProfile::getString(const std::string& key, const std::string& fallback) const {
  const auto found = values().find(key);
  return found == values().end() ? fallback : found->second;
}

bool VProfile::setString(const std::string& key, const std::string& value) {
  if (key.find_first_of("=\n") != std::string::npos || value.find('\n') != std::string::npos) return false;
  values()[key] = value;
  const std::filesystem::path file = profileFile();
  if (file.empty()) return false;
  std::string text;
  for (const auto& [k, v] : values()) text += k + "=" + v + "\n";
  try {
    std::filesystem::create_directories(file.parent_path());
    plat::replaceFile(file, text);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

long VProfile::getLong(const std::string& key, long fallback) const {
  const std::string text = getString(key, "");
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return text.empty() || *end ? fallback : value;
}

bool VProfile::setLong(const std::string& key, long value) { return setString(key, std::to_string(value)); }

VProfile* getVProfileObject() {
  static VProfile profile;
  return &profile;
}

VInfoArea::VInfoArea(QLabel* line) : line_(line) {}

void VInfoArea::showText(const std::string& text) {
  text_ = text;
  if (line_) line_->setText(QString::fromStdString(text));
}
