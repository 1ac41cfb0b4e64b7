// The source editor link object: the project's three files in the editor,
// saving, renaming and closing the editor's documents, and disabling the
// editor while the designer works modally.
#include "gui/kapeca/srceditor.h"

#include <QApplication>
#include <QDialog>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <sys/stat.h>

#include "editor/merrowedit/editwindow.h"
#include "gui/kapeca/editorwindow.h"
#include "gui/kapeca/subroutinedialogs.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/resources.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/paths.h"

namespace {

// Null means no recording. The list belongs to the caller of setTranscript and must live until
// another list or null is set, since each command and query appends to it.
std::vector<std::string>* transcript = nullptr;

constexpr unsigned long kInstanceNameText = 21100;
constexpr unsigned long kViewNameText = 21101;
constexpr unsigned long kOpenFailedMessage = 21032;
constexpr unsigned long kTitleText = 21104;

bool sameNoCase(const IString& a, const IString& b) {
  return IString::upperCase(a) == IString::upperCase(b);
}

// One document of the editor's document list.
std::vector<std::string> words(const IString& text) {
  std::vector<std::string> out;
  for (unsigned i = 1; i <= text.numWords(); ++i) out.push_back(std::string(text.word(i)));
  return out;
}

// The read-only bit of a local file, cleared for a save and set again.
struct ReadOnlyFile {
  std::filesystem::path file;
  // The permission bits from before the save; they count only when "read" is true, that is, when
  // stat found the file.
  mode_t mode = 0;
  bool read = false;
};

}  // namespace

// Quotes an operand for an editor command and doubles the quotes inside: a"b becomes "a""b". A
// control character gives an empty string, which isFileOpen, openFile and nylSave take as a bad
// name; an empty text still gives a pair of quotes, so the two cases stay distinct.
std::string editorOperand(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void SrcEditor::setTranscript(std::vector<std::string>* lines) { transcript = lines; }

int SrcEditor::doit(const std::string& command) {
  if (transcript) transcript->push_back("doit " + command);
  return IQuilletView::quilletDoit(command.c_str());
}

int SrcEditor::doit(const std::string& command, const std::string& parameters) {
  if (transcript) transcript->push_back("doit " + command + " " + parameters);
  return IQuilletView::quilletDoit(command.c_str(), parameters.c_str());
}

IString SrcEditor::query(const std::string& name) {
  IString value;
  IQuilletView::quilletQuery(name.c_str(), value);
  if (transcript) transcript->push_back("query " + name + "=" + std::string(value));
  return value;
}

int SrcEditor::macro(const std::string& text) { return doit(NylGlobal::QuilletPrefix() + text); }

// Gives null when the memory for the object cannot be had, so callers must test the result. A null
// base name counts as an empty one.
SrcEditor* newSrcEditor(const char* baseName) {
  return new (std::nothrow) SrcEditor(IString(baseName ? baseName : ""));
}

SrcEditor::SrcEditor(const IString& baseName)
    : IQuilletInstance(IString(resourceText(kInstanceNameText).c_str())), baseName_(baseName) {
  IQuilletView::setInstance(IString(resourceText(kViewNameText).c_str()));
  // The editor macros reach the link through this pointer, to deliver subroutine lists and to open
  // the subroutine dialogs.
  NylGlobal::p_SrcEditor = this;
}

SrcEditor::~SrcEditor() {
  // A newer link may have registered itself in the meantime; its pointer must survive the end of
  // this one.
  if (NylGlobal::p_SrcEditor == this) NylGlobal::p_SrcEditor = nullptr;
  deleteActionSubroutineDialog();
  deleteUserSubroutineDialog();
  // The documents stay open in the editor; its window goes with the link
  // (a next link makes it again), before the window library ends.
  kapeca::closeEditorWindow();
}

namespace {

// base + extension as the project's file is named (the designer writes its
// help ".wzf", a user may rename the source), else as given: the editor
// opens and saves a file by its exact name, so a user's file in another
// letter case would be missed and a second one saved beside it.
IString projectFile(const IString& base, const char* extension) {
  return IString(plat::fileAsNamed(std::string(base) + extension).string().c_str());
}

}  // namespace

IString SrcEditor::sourceFileName() { return projectFile(baseName_, ".WZN"); }
IString SrcEditor::helpFileName() { return projectFile(baseName_, ".WZF"); }

// Makes each document current in turn and runs the step on it until a step returns false. The
// numbers are read once before the loop, so a step may close its document. The document that was
// current before is not made current again, so callers cannot count on it afterwards.
void SrcEditor::forEachDocument(const std::function<bool()>& step) {
  for (const std::string& number : words(query("doclist"))) {
    doit("godoc noact docnum " + number);
    if (!step()) return;
  }
}

int SrcEditor::isFileOpen(IString file) {
  const std::string operand = editorOperand(std::string(file));
  if (operand.empty()) return 0;
  const int rc = doit("godoc noact find " + operand);
  // Results 0 and 3 both count as found. Callers such as nylSaveAs send their next command without
  // choosing a document, so they rely on this find having made the file's document current.
  return rc == 0 || rc == 3 ? 1 : 0;
}

int SrcEditor::isSourceFileOpen() { return isFileOpen(sourceFileName()); }
int SrcEditor::isHelpFileOpen() { return isFileOpen(helpFileName()); }

// Opens the file, then starts the macros, sets the SAVE synonym and shows the window. A negative
// result of the open is shown to the user and returned; other results are passed on unchanged
// because openSourceFile tells 1 and 2 apart.
int SrcEditor::openFile(IString file) {
  const std::string operand = editorOperand(std::string(file));
  const int rc = operand.empty() ? kEditBadOperand : doit("lx", operand);
  if (rc < 0) {
    NylMessageBox box(resourceText(kTitleText), nullptr);
    box.showWithString(kapeca::messageText(kOpenFailedMessage, {std::to_string(rc)}), 513, 1);
    return rc;
  }
  if (const int r = macro("MON"); r < 0) return r;
  // From here SAVE runs the macro extension's SAVE, which hands the rest of the line to the
  // editor's own command.
  doit("set synonym.SAVE " + NylGlobal::QuilletPrefix() + "SAVE");
  doit("sshow");
  kapeca::showEditorWindow();
  return rc;
}

int SrcEditor::openSourceFile() {
  const int rc = openFile(sourceFileName());
  if (rc < 0) return rc;
  doit("set actionbar.QU_EDIT.SEPARATOR -1");
  struct Item {
    unsigned long label, hint;
    const char* menu;
    int number;  // -1: the edit pull-down
    const char* command;
  };
  static const Item items[] = {
      {21076, 21077, "QU_EDIT", -1, "MON A"},  {20995, 20996, "QU_EDIT", -1, "MON U"},
      {20998, 20999, "QU_LOCATE", 0, "FPSA"},  {21000, 21001, "QU_LOCATE", 1, "FOSA"},
      {21002, 21003, "QU_LOCATE", 2, "FDA"}};
  const std::string prefix = NylGlobal::QuilletPrefix();
  const std::string code = moduleLibraryName("RC");
  for (const Item& item : items) {
    std::string label = resourceText(item.label);
    const std::string hint = resourceText(item.hint);
    // The label becomes part of a name in a blank-separated command, so it must be a single word.
    // The menu keeps the tilde and the toolbar drops it: "~Find it" gives "~Find_it" and
    // "Find_it".
    for (char& c : label)
      if (c == ' ') c = '_';
    // A negative number leaves the position out of the command; 2 gives " 2 " between name and
    // macro.
    const std::string position = item.number < 0 ? " " : " " + std::to_string(item.number) + " ";
    doit("set actionbar." + std::string(item.menu) + "." + label + position + prefix + item.command);
    doit("set help. " + std::to_string(item.label));
    std::string plain;
    for (char c : label)
      if (c != '~') plain += c;
    doit("set toolbar." + plain + " BITMAP " + code + "_" + std::to_string(item.label) + " HELP " +
         editorOperand(hint) + " " + prefix + item.command);
  }
  doit("set actionbar.QU_LOCATE.SEPARATOR 3");
  // Result 1 gets the program template. Result 2 records the action subroutines the source holds
  // now, the list that resynchLinks compares the links with.
  if (rc == 1) macro("IPT");
  else if (rc == 2) keepActionSubroutines();
  doit("SSHOW");
  return rc;
}

int SrcEditor::openHelpFile() { return openFile(helpFileName()); }

// Stops at the first document with changes, which then stays the current one. "check" is sent
// before the count is read, here and in nylChanges.
int SrcEditor::nylModified() {
  int modified = 0;
  forEachDocument([&] {
    doit("check");
    if (std::string(query("changes")) != "0") {
      modified = 1;
      return false;
    }
    return true;
  });
  return modified;
}

long SrcEditor::nylChanges() {
  long changes = 0;
  forEachDocument([&] {
    doit("check");
    changes += std::atol(std::string(query("changes")).c_str());
    return true;
  });
  return changes;
}

// Saves the current document under the given name, so the caller must have chosen the document.
// When NOSAVE is not OFF nothing is written and the result is still 1.
int SrcEditor::nylSave(const IString& file) {
  if (std::string(query("NOSAVE")) != "OFF") return 1;
  int result = 1;
  ReadOnlyFile lock;
  const bool locking = std::string(IString::upperCase(query("GLOBAL.LOCKLOCALFILES"))) == "ON";
  if (locking) {
    struct stat st {};
    lock.file = std::string(file);
    // A file that does not exist yet fails here, "read" stays false and no permissions are changed
    // after the save. For an existing file with mode 0444 the owner's write bit makes it 0644 for
    // the save, and clearing all write bits returns it to 0444.
    if (::stat(lock.file.c_str(), &st) == 0) {
      lock.mode = st.st_mode;
      lock.read = true;
      ::chmod(lock.file.c_str(), (st.st_mode | S_IWUSR) & 07777);
    }
  }
  const std::string operand = editorOperand(std::string(file));
  const int rc = operand.empty() ? kEditBadOperand : doit("save " + operand);
  if (rc < 0) {
    result = 0;
  } else if (sameNoCase(file, sourceFileName())) {
    // The list must be read anew before the links are compared: with the old list, links to
    // subroutines just added would be dropped and those to deleted ones kept.
    keepActionSubroutines();
    resynchLinks();
  }
  // A failed save leaves the file writable, so that the user can try again.
  if (rc >= 0 && locking && lock.read) ::chmod(lock.file.c_str(), (lock.mode & ~S_IWUSR & ~S_IWGRP & ~S_IWOTH) & 07777);
  return result;
}

// With "all" zero only the project's source and help are saved, and other open documents are left
// alone. A failed save does not stop the loop; it only turns the result to 0.
int SrcEditor::nylSave(int all) {
  int result = 1;
  forEachDocument([&] {
    const IString name = query("name");
    if ((all || sameNoCase(name, sourceFileName()) || sameNoCase(name, helpFileName())) && !nylSave(name))
      result = 0;
    return true;
  });
  doit("SSHOW");
  return result;
}

int SrcEditor::nylSaveAs(const IString& newBaseName) {
  // The files keep their extensions as they are spelled, as the designer's
  // copies of the other side files do.
  const auto renameOpen = [&](const IString& file) {
    if (!isFileOpen(file)) return;
    doit("set name " + editorOperand(std::string(newBaseName) + plat::extensionOf(std::string(file))));
  };
  renameOpen(sourceFileName());
  renameOpen(helpFileName());
  // The order matters: the open documents are looked up under the old base name above, while
  // nylSave below picks the source and help by the new one. From base "A" to "B", "A.WZN" is
  // found, renamed "B.WZN" and then saved.
  baseName_ = newBaseName;
  const int rc = nylSave(0);
  if (rc && std::string(IString::upperCase(query("GLOBAL.LOCKLOCALFILES"))) == "ON") {
    bool source = false, help = false;
    // The loop only closes the documents and notes which there were; they are opened again after
    // it, so that the list of documents is not added to while it is being walked.
    forEachDocument([&] {
      const IString name = query("name");
      if (name == sourceFileName()) {
        doit("qquit");
        source = true;
      } else if (name == helpFileName()) {
        doit("qquit");
        help = true;
      }
      return true;
    });
    if (source) openSourceFile();
    if (help) openHelpFile();
  }
  return rc;
}

void SrcEditor::nylChangeContext(const IString& newBaseName) {
  nylQuit();
  baseName_ = newBaseName;
}

void SrcEditor::nylRefresh() {
  if (actionDialog_) actionDialog_->refresh();
}

// Closes document after document and gives up at the first refusal, a visible dialog or a result
// of 1 from "qquit". Documents closed before that stay closed, but the editor and its window are
// ended only when none refused.
int SrcEditor::nylQuit() {
  bool refused = false;
  forEachDocument([&] {
    if (quilletWindow() && kapeca::editorPopUpShown()) {
      refused = true;
      return false;
    }
    if (doit("qquit") == 1) {
      refused = true;
      return false;
    }
    return true;
  });
  if (refused) return 0;
  doit("MERROW Q");
  kapeca::closeEditorWindow();
  return 1;
}

// The documents share one window, so the call is repeated for each of them and left out when none
// is open. The subroutine dialogs are disabled in either case.
void SrcEditor::nylDisable() {
  forEachDocument([&] {
    kapeca::enableEditorWindow(false);
    return true;
  });
  if (actionDialog_) actionDialog_->setEnabled(false);
  if (userDialog_) userDialog_->setEnabled(false);
}

void SrcEditor::nylEnable() {
  forEachDocument([&] {
    kapeca::enableEditorWindow(true);
    return true;
  });
  if (actionDialog_) actionDialog_->setEnabled(true);
  if (userDialog_) userDialog_->setEnabled(true);
}

void SrcEditor::nylMinimize() {
  forEachDocument([&] {
    doit("set window min");
    return true;
  });
}

void SrcEditor::nylRestore() {
  forEachDocument([&] {
    doit("set window visible");
    return true;
  });
}

void SrcEditor::nylShowErrorList() {
  if (openSourceFile() < 0) return;
  doit("list showerrwithfocus " + editorOperand(std::string(baseName_) + ".EVT"));
}

void SrcEditor::nylClearErrors() {
  // The find in isSourceFileOpen comes first so that the messages are deleted in the source and
  // not in whichever document was current. The error list is cleared even when the source is not
  // open.
  if (isSourceFileOpen()) doit("emsg delete");
  doit("list clearerr");
}

// The editor gives the handle as decimal text. Empty text, trailing characters as in "12x", and
// zero all give null.
IWindow* SrcEditor::quilletWindow() {
  const std::string id = std::string(query("windowid"));
  if (id.empty()) return nullptr;
  char* end = nullptr;
  const unsigned long long handle = std::strtoull(id.c_str(), &end, 10);
  if (!end || *end || handle == 0) return nullptr;
  return IWindow::windowWithHandle(IWindowHandle(static_cast<std::uintptr_t>(handle)));
}

void SrcEditor::keepActionSubroutines() {
  keptList_ = listActionSubroutines();
  // This flag describes the latest listing, so it is copied right after the list. It lets
  // resynchLinks tell an empty list, which drops every link, from one that was not read, which
  // drops none.
  keptListRead_ = lastListRead_;
}

// The macros LAR and LUR leave their blank-separated names here.
void SrcEditor::setBuffer(const IString& text) { buffer_ = text; }

// Reads the three settings before switching them off, because afterwards the old values could no
// longer be queried; the destructor sends them back. An object of this type must therefore live as
// long as the commands it is to keep quiet.
EditorQuietScope::EditorQuietScope() {
  alarm_ = SrcEditor::query("ALARM");
  beep_ = SrcEditor::query("BEEP");
  messages_ = SrcEditor::query("MESSAGES");
  SrcEditor::doit("SET ALARM OFF");
  SrcEditor::doit("SET BEEP OFF");
  SrcEditor::doit("SET MESSAGES OFF");
}

EditorQuietScope::~EditorQuietScope() {
  if (beep_.empty() || alarm_.empty() || messages_.empty()) return;
  SrcEditor::doit("SET ALARM " + std::string(alarm_));
  SrcEditor::doit("SET BEEP " + std::string(beep_));
  SrcEditor::doit("SET MESSAGES " + std::string(messages_));
  alarm_ = beep_ = messages_ = IString();
}
