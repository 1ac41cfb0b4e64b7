// The designer's plug-in manager as a stand-in: no plug-ins are installed;
// their command range is reserved all the same, and no target is theirs.
#include "gui/partcanvas/pluginhost.h"

#include <QFileDialog>
#include <QMessageBox>

#include <filesystem>

#include "platform/classlib/istring.h"

namespace {
// The command ids kept for plug-ins when the designer made no manager.
constexpr unsigned long kFirstPluginCommand = 17000;
constexpr unsigned long kLastPluginCommand = 17099;
// The manager that PMainPluginManager() prefers. It is not owned here: a constructor sets it and
// the destructor of the same manager clears it.
PluginManager* designerManager = nullptr;
}  // namespace

// Only a manager with a command target registers itself, and a later one takes the place of an
// earlier one. The fallback manager passes null and so stays unregistered.
PluginManager::PluginManager(DoesCommands* commands, unsigned long first, unsigned long last,
                             std::string exchangeModule)
    : first_(first), last_(last), commands_(commands), exchangeModule_(std::move(exchangeModule)) {
  if (commands_) designerManager = this;
}

PluginManager::~PluginManager() {
  // The comparison matters when a newer manager has registered since: the end of the older one
  // must not clear the newer one's entry.
  if (designerManager == this) designerManager = nullptr;
}

PluginManager* PluginManager::PMainPluginManager() {
  if (designerManager) return designerManager;
  // Built on the first call that finds no registered manager, and kept until the program ends. A
  // manager registered later is preferred from then on, but a pointer already handed out still
  // leads to this one.
  static PluginManager manager(nullptr, kFirstPluginCommand, kLastPluginCommand, "");
  return &manager;
}

int PluginManager::buildMenu(QMenu*, int) { return 0; }

int PluginManager::doCommand(IString&, IString&, IString&) { return 1; }

int PluginManager::showHelpForPlugin(unsigned long, QWidget*) { return 0; }

IString PluginManager::pluginInfoText(unsigned long) const { return IString(); }

int PluginManager::addPlugin(const std::string& file) {
  std::error_code error;
  // The overload with an error code gives false for a missing path instead of throwing. An
  // existing regular file answers 1, yet nothing is recorded about it.
  return std::filesystem::is_regular_file(file, error) ? 1 : 0;
}

int PluginManager::addPlugin(QWidget* owner) {
  const QString file = QFileDialog::getOpenFileName(owner, QStringLiteral("Add a Plug-in"));
  // A cancelled file dialog gives an empty name, which answers 0 just like a path that is no
  // regular file.
  return file.isEmpty() ? 0 : addPlugin(file.toStdString());
}

void PluginManager::viewInfo(QWidget* owner, unsigned long, int) {
  QMessageBox::information(owner, QStringLiteral("Plug-ins"), QStringLiteral("No plug-ins are installed."));
}

int PluginManager::pluginContext(unsigned long) const { return 0; }

int PluginManager::processPlugin(unsigned long, const IString&, IString&) { return 1; }

unsigned long PluginManager::processPluginAccelerator(unsigned long) { return 0; }

void PluginManager::saveToProfile() {}
// Nothing is kept, so nothing comes back.
void PluginManager::retrieveFromProfile(unsigned long, int) {}

// Takes the first word off the text and leaves the rest in it. Gives 0 on success, and 1 for a
// blank text or an unclosed quote; both arguments are written only at the end, so they are
// unchanged after a 1. For example "a ""b""" c gives the word a "b" and leaves c.
int parseQuotes(IString& text, IString& word) {
  const std::string& s = text.str();
  std::size_t at = s.find_first_not_of(' ');
  if (at == std::string::npos) return 1;
  std::string taken;
  std::size_t end = at;
  if (s[at] == '"') {
    for (end = at + 1;; ++end) {
      if (end >= s.size()) return 1;
      if (s[end] != '"') {
        taken += s[end];
      } else if (end + 1 < s.size() && s[end + 1] == '"') {
        // A doubled quote inside a quoted word stands for one quote character; the second one is
        // skipped here so that it does not close the word.
        taken += '"';
        ++end;
      } else {
        ++end;
        break;
      }
    }
  } else {
    // In a word that does not start with a quote, later quotes are ordinary characters, and only a
    // blank or the end of the text closes it.
    end = s.find(' ', at);
    if (end == std::string::npos) end = s.size();
    taken = s.substr(at, end - at);
  }
  // Only one blank is dropped. Further blanks stay in the text, and the next call skips them at
  // its start.
  if (end < s.size() && s[end] == ' ') ++end;
  word = taken;
  text = s.substr(end);
  return 0;
}
