// The designer's utility library as a small stand-in: the values and
// helpers the design editor calls, a plain message box, the wait pointer,
// and a profile kept as "key=value" lines in the user's configuration folder.
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/designglobals.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/classlib/istring.h"
#include "platform/win/dirs.h"
#include "platform/win/filedata.h"

QWidget* NylGlobal::p_MainWin = nullptr;
int NylGlobal::b_JVMInPath = 0;
int NylGlobal::b_IsPaletteStickyOn = 0;
int NylGlobal::b_IsPointAndClickOn = 0;
int NylGlobal::b_IsAutoOff = 0;
int NylGlobal::b_IsStickyUserDefined = 0;
int NylGlobal::b_IsStickyTopLevel = 0;
int NylGlobal::b_IsDBRefStickyOn = 0;
void* NylGlobal::_pDBRef = nullptr;
std::shared_ptr<QCursor> NylGlobal::_stickyIcon;

// Keeps a copy of the cursor, so the caller's object may go away afterwards; null removes the kept
// one.
void NylGlobal::setstickyIcon(const QCursor* pointer) {
  _stickyIcon = pointer ? std::make_shared<QCursor>(*pointer) : nullptr;
}
std::string NylGlobal::str_StickyPartName;
SrcEditor* NylGlobal::p_SrcEditor = nullptr;
IHTMLHelpWindow* NylGlobal::pNylHelp = nullptr;
int NylGlobal::b_IsBuilderClosing = 0;
int NylGlobal::_currentlyInitializing = 1;
int NylGlobal::_PaletteView = 0;
int NylGlobal::b_SingleNB = 0;
long NylGlobal::i_SingleNBPosX = 0;
long NylGlobal::i_SingleNBPosY = 0;
Nyl_NBFileMgr* NylGlobal::p_HelpTDFile = nullptr;

namespace {
NylGlobal::InfoTextReceiver infoTextReceiver;
NylGlobal::PartRenameReceiver partRenameReceiver;
}  // namespace

// A rename is dropped silently while no receiver is set.
void NylGlobal::partRenamed(PWindow* part, const std::string& oldName) {
  if (partRenameReceiver) partRenameReceiver(part, oldName);
}

void NylGlobal::setPartRenameReceiver(PartRenameReceiver receiver) { partRenameReceiver = std::move(receiver); }

void NylGlobal::setInfoText(const std::string& text) {
  if (infoTextReceiver) infoTextReceiver(text);
}

void NylGlobal::setInfoTextReceiver(InfoTextReceiver receiver) { infoTextReceiver = std::move(receiver); }

std::string NylGlobal::QuilletPrefix() { return "KAPEMAC "; }

void NylGlobal::showHelpPanel(unsigned long panel) {
  // Without a help window, or with a panel it does not have, the request is ignored.
  if (!pNylHelp || !pNylHelp->hasPanel(panel)) return;
  try {
    pNylHelp->show(panel);
  } catch (const IException&) {
    // A panel that cannot be shown leaves the help window as it was.
  }
}

int NylGlobal::readyForSticky() { return b_IsPaletteStickyOn || b_IsDBRefStickyOn; }

// A null name and an unset variable both give an empty string, as a std::string may not be built
// from null. Callers therefore can't tell an unset variable from an empty one.
std::string NylGlobal::getenv(const char* name) {
  const char* value = name ? std::getenv(name) : nullptr;
  return value ? value : "";
}

// The flag is cleared first, so a repeated search does not keep an old result. With
// "/usr/bin:/opt/jdk/bin" it looks for /usr/bin/java, then /opt/jdk/bin/java, and stops at the
// first hit.
void NylGlobal::findJVMInPath() {
  b_JVMInPath = 0;
  std::stringstream path(getenv("PATH"));
  for (std::string dir; std::getline(path, dir, ':');) {
    std::error_code error;
    // Empty PATH entries are skipped; they would otherwise test "java" in the current folder. The
    // error code form does not throw for a folder that can't be read, and the search goes on.
    // Links are followed, so a link to a regular file counts.
    if (!dir.empty() && std::filesystem::is_regular_file(std::filesystem::path(dir) / "java", error)) {
      b_JVMInPath = 1;
      return;
    }
  }
}

// Returns 1 when the copy is made or the source does not exist, and 0 when reading or writing
// throws. The whole file passes through memory.
int NylGlobal::copyFile(const std::string& from, const std::string& to, NylMessageBox* box, int, unsigned long,
                        int reportErrors) {
  // A file the project does not have is nothing to copy.
  std::error_code missing;
  if (!std::filesystem::exists(from, missing)) return 1;
  try {
    plat::replaceFile(to, plat::readFileBytes(from));
    return 1;
  } catch (const std::exception& e) {
    // The flag and the box decide only whether the failure is shown; the result is 0 in either
    // case.
    if (box && reportErrors) box->showWithString(from + " cannot be copied to " + to + ": " + e.what(),
                                                 NylMessageBox::kError, 1);
    return 0;
  }
}

namespace {
int fromBuilder = 0;
bool quietBoxes = false;
int quietAnswer = 0;  // what quiet questions answer; 0: their no
// Counts the living DWaitPointerManager objects; the pointer changes only on the way from 0 to 1
// and back.
int waitDepth = 0;
HierarchyChangeMessage::Receiver receiver = nullptr;
MainWindowEvent::Receiver eventReceiver = nullptr;
}  // namespace

int commandWasFromBuilder() { return fromBuilder; }
void setcommandWasFromBuilder(int flag) { fromBuilder = flag; }
void playWarningBeep() { QApplication::beep(); }

// Uses the window's own screen, else the primary one. The available area need not start at 0,0, so
// its corner is added: for an area of 1920 by 1050 at (0,30), a window of 400 by 250 goes to
// (760,430).
QPoint centredPosOnDesktop(const QWidget* window) {
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen || !window) return {0, 0};
  const QRect desk = screen->availableGeometry();
  const QSize size = window->frameGeometry().size();
  return desk.topLeft() + QPoint((desk.width() - size.width()) / 2, (desk.height() - size.height()) / 2);
}

void enableScrollBar(QAbstractScrollArea* listBox) {
  if (listBox) listBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int NylGlobal::isDBCS() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (locale = getenv(name); !locale.empty()) break;
  // The character set follows the dot, up to a modifier.
  const std::size_t dot = locale.find('.');
  // "ja_JP.eucJP@x" gives "eucJP". Without "@" the computed length is far beyond the text, and
  // substr cuts it at the end. A locale without a dot gives an empty set, which matches nothing
  // below.
  std::string set = dot == std::string::npos ? std::string() : locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
  // The lambda takes unsigned char because toupper is undefined for negative values. Case, hyphens
  // and underscores are levelled so that "Shift_JIS" and "SJIS" style spellings meet the table:
  // "Shift_JIS" becomes "SHIFTJIS". "UTF-8" becomes "UTF8", which is not in the table, so such a
  // locale answers 0 whatever its language.
  std::transform(set.begin(), set.end(), set.begin(), [](unsigned char c) { return std::toupper(c); });
  std::erase(set, '-');
  std::erase(set, '_');
  for (const char* dbcs : {"SJIS", "SHIFTJIS", "EUCJP", "EUCKR", "EUCCN", "EUCTW", "GBK", "GB2312", "GB18030",
                           "BIG5", "BIG5HKSCS", "UHC", "CP932", "CP936", "CP949", "CP950"})
    if (set == dbcs) return 1;
  return 0;
}

void NylGlobal::setNiceFont(QWidget* window) {
  if (!window) return;
  QFont font = QApplication::font();
  // Only the size is fixed; the family and style stay those of the application's font.
  font.setPointSize(9);
  window->setFont(font);
}

bool selectAllWasHit(const QKeyEvent& event) {
  // Ctrl+/ selects all. Alt and Shift must be up, while other modifiers, such as the keypad's, are
  // not looked at.
  return event.key() == Qt::Key_Slash && (event.modifiers() & Qt::ControlModifier) &&
         !(event.modifiers() & (Qt::AltModifier | Qt::ShiftModifier));
}

NylMessageBox::NylMessageBox(std::string title, QWidget* owner) : title_(std::move(title)), owner_(owner) {}

namespace {

// Runs the box; once it is answered the owner's window is active again and
// the control of it that had the keyboard has it back, as the window system
// gives the activation back to an owned box's owner.
int execOwned(QMessageBox& box, QWidget* owner) {
  // Guarded pointers, because exec() runs an event loop in which either widget can be deleted;
  // they then read as null and the restoring is skipped.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  const QPointer<QWidget> ownerWindow = owner ? owner->window() : nullptr;
  const int answer = box.exec();
  // Focus is handed back only to a visible control within the owner's window. Without an owner, or
  // when the focus was elsewhere, it is left as the window system set it.
  if (focused && ownerWindow && focused->window() == ownerWindow && focused->isVisible()) {
    ownerWindow->activateWindow();
    focused->setFocus(Qt::ActiveWindowFocusReason);
  }
  return answer;
}

}  // namespace

void NylMessageBox::setQuiet(bool quiet) { quietBoxes = quiet; }
bool NylMessageBox::quiet() { return quietBoxes; }

int NylMessageBox::show(const std::string& text) {
  // Quiet mode writes to stderr and returns at once, so a run without a user does not block in
  // exec().
  if (quietBoxes) {
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), text.c_str());
    return kOk;
  }
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(title_), QString::fromStdString(text),
                  QMessageBox::Ok, owner_);
  return execOwned(box, owner_) == QMessageBox::Ok ? kOk : kRefused;
}

void NylMessageBox::setQuietAnswer(int answer) { quietAnswer = answer; }

// Reduces the question to two results: Yes becomes kOk, everything else kRefused. Quiet mode
// returns kOk.
int NylMessageBox::ask(const std::string& text) {
  if (quietBoxes) {
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), text.c_str());
    return kOk;
  }
  return showWithString(text, kQuestion, 3) == kYes ? kOk : kRefused;
}

// A message that can't be loaded, or is empty, becomes "message 17" for id 17, so the box has some
// text. Only the first "%1" is replaced by the insert.
std::string NylMessageBox::messageText(unsigned long messageId, const std::string& insert) {
  std::string text;
  try {
    text = IApplication::current().userResourceLibrary().loadString(messageId).str();
  } catch (const IException&) {
  }
  if (text.empty()) text = "message " + std::to_string(messageId);
  if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, insert);
  return text;
}

int NylMessageBox::show(unsigned long messageId, unsigned long style, int severity, const std::string& insert) {
  return showWithString(messageText(messageId, insert), style, severity);
}

int NylMessageBox::showWithString(const std::string& text, unsigned long style, int severity) {
  const bool question = style == kQuestion || style == kQuestionWithCancel || style == kQuestionNoIsSeven;
  // The style chooses which code stands for No, so a caller using kQuestionNoIsSeven must compare
  // with kNoOfNoIsSeven, not kNo.
  const int no = style == kQuestionNoIsSeven ? kNoOfNoIsSeven : kNo;
  if (quietBoxes) {
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), text.c_str());
    // A nonzero quiet answer is returned as given for every question style; zero selects the No
    // that fits the style. Other boxes answer kOk.
    return question ? (quietAnswer ? quietAnswer : no) : kOk;
  }
  // A question keeps its icon whatever the severity. Otherwise 3 and above is critical, 2 a
  // warning, and anything lower is information.
  const QMessageBox::Icon icon = question ? QMessageBox::Question
                                 : severity >= 3 ? QMessageBox::Critical
                                 : severity == 2 ? QMessageBox::Warning
                                                 : QMessageBox::Information;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (question) buttons = QMessageBox::Yes | QMessageBox::No;
  if (style == kQuestionWithCancel) buttons |= QMessageBox::Cancel;
  QMessageBox box(icon, QString::fromStdString(title_), QString::fromStdString(text), buttons, owner_);
  switch (execOwned(box, owner_)) {
    case QMessageBox::Yes:
      return kYes;
    case QMessageBox::No:
      return no;
    case QMessageBox::Cancel:
      return kCancel;
    case QMessageBox::Ok:
      return kOk;
    default:
      // An answer from none of the buttons counts as the least committing one the style has:
      // Cancel where it is offered, else No; a plain box gives kOk.
      return question ? (style == kQuestionWithCancel ? kCancel : no) : kOk;
  }
}

// The take-focus events of a focus taker's windows, each handed to the taker.
class DFocusTaker::Arrival : public IHandler {
public:
  explicit Arrival(DFocusTaker& taker) : taker_(taker) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // The event id is tested first, so passOnFocus sees take-focus events alone. Its result tells
    // the dispatcher whether the event is used up; other events return false and go on.
    return event.eventId() == kTakeFocusEvent && taker_.passOnFocus(event);
  }

private:
  DFocusTaker& taker_;
};

// The handler keeps a reference to this taker, so the taker must stay at its address for as long
// as events can arrive.
DFocusTaker::DFocusTaker() : arrival_(std::make_unique<Arrival>(*this)) {}

// Defaulted here, after the definition of Arrival, because unique_ptr can delete only a complete
// type.
DFocusTaker::~DFocusTaker() = default;

void DFocusTaker::giveTakeFocusEventTo(IWindow* window, int, const IEventParameter1& p1, const IEventParameter2& p2) {
  if (!window) return;
  // Attached before the event is posted, so the handler is there when the event is dispatched.
  // Posting defers it to a later turn of the event loop.
  arrival_->handleEventsFor(window);
  window->postEvent(kTakeFocusEvent, p1, p2);
}

// The focus-chain queries of Qt: a window or a window in it taking the
// focus, and the activation it is told of.
class QueryFocusChainEater::Filter : public QObject {
public:
  std::vector<QPointer<QWidget>> windows;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::WindowActivate:
      case QEvent::ActivationChange: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        // Returning true swallows the event for a listed window and for the widgets inside it.
        // Entries whose window has been deleted read as null and are skipped.
        for (const QPointer<QWidget>& w : windows)
          if (w && (w == widget || w->isAncestorOf(widget))) return true;
        return false;
      }
      default:
        return false;
    }
  }
};

QueryFocusChainEater::QueryFocusChainEater() : filter_(new Filter) {}

QueryFocusChainEater::~QueryFocusChainEater() {
  // The filter sits on the application exactly while the list holds an entry, so the list tells
  // whether it must be removed.
  if (!filter_->windows.empty()) qApp->removeEventFilter(filter_);
  delete filter_;
}

void QueryFocusChainEater::handleEventsFor(QWidget* window) {
  // A window is listed once at most; a second call for it changes nothing, and one stop call is
  // enough to release it.
  if (!window || handles(window)) return;
  filter_->windows.push_back(window);
  // The application's filter sees every window inside it as well.
  if (filter_->windows.size() == 1) qApp->installEventFilter(filter_);
}

void QueryFocusChainEater::stopHandlingEventsFor(QWidget* window) {
  // Remembered before erasing, so that the filter is removed on the change to an empty list and
  // not again for a list that was empty already.
  const bool had = !filter_->windows.empty();
  // Drops the entries of deleted windows along with the one asked for; otherwise they could keep
  // the application's filter installed for nothing.
  std::erase_if(filter_->windows, [window](const QPointer<QWidget>& w) { return !w || w == window; });
  if (had && filter_->windows.empty()) qApp->removeEventFilter(filter_);
}

bool QueryFocusChainEater::handles(const QWidget* window) const {
  return std::any_of(filter_->windows.begin(), filter_->windows.end(),
                     [window](const QPointer<QWidget>& w) { return w && w == window; });
}

IFrameWindowExcept::IFrameWindowExcept(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                                       Style style, const IString& title)
    : IFrameWindow(id, parent, owner, rect, style, title) {}

IFrameWindowExcept::~IFrameWindowExcept() = default;

// Sets the flag even when the frame has no widget, a case disableWindow ignores.
void IFrameWindowExcept::disableFrame() {
  disabled_ = true;
  disableWindow(ownWidget(), eater_);
}

void IFrameWindowExcept::enableFrame() {
  disabled_ = false;
  enableWindow(ownWidget(), eater_);
}

void IFrameWindowExcept::disableWindow(QWidget* window, QueryFocusChainEater& eater) {
  if (!window) return;
  window->setEnabled(false);
  eater.handleEventsFor(window);
}

void IFrameWindowExcept::enableWindow(QWidget* window, QueryFocusChainEater& eater) {
  if (!window) return;
  // The reverse order of disableWindow: filtering ends first, so focus and activation events that
  // follow the enabling reach the window.
  eater.stopHandlingEventsFor(window);
  window->setEnabled(true);
}

DWaitPointerManager::DWaitPointerManager() {
  // Managers may nest: with two alive the depth is 2, yet one override cursor is set, and the last
  // destructor restores it. The depth is counted even without an application object, so
  // constructor and destructor stay in step.
  if (waitDepth++ == 0 && qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
}

DWaitPointerManager::~DWaitPointerManager() {
  if (--waitDepth == 0 && qApp) QApplication::restoreOverrideCursor();
}

int DWaitPointerManager::depth() { return waitDepth; }

// True means that a receiver was called, not that it did anything with the message.
bool HierarchyChangeMessage::sendHCMessage(QWidget* window, unsigned long message,
                                           const HierarchyChangeMessage& notice) {
  if (!receiver) return false;
  receiver(window, message, notice);
  return true;
}

void HierarchyChangeMessage::setReceiver(Receiver r) { receiver = r; }

bool MainWindowEvent::send(unsigned long event, unsigned long param1, unsigned long param2) {
  // An event needs both a main window and a receiver; without either it is dropped and false tells
  // the sender.
  if (!NylGlobal::p_MainWin || !eventReceiver) return false;
  eventReceiver(NylGlobal::p_MainWin, event, param1, param2);
  return true;
}

void MainWindowEvent::setReceiver(Receiver r) { eventReceiver = r; }

namespace {

std::filesystem::path profileFile() {
  try {
    return plat::configDir() / "designer.ini";
  } catch (const std::exception&) {
    // An empty path stands for a configuration folder that can't be had. Reading then yields no
    // values and writing fails.
    return {};
  }
}

// The profile's lines, read once; at most 64 KB of them.
std::map<std::string, std::string>& values() {
  // The lambda runs at the first call and fills a table that lives as long as the process. Later
  // changes made to the file by others are not seen.
  static std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> read;
    const std::filesystem::path file = profileFile();
    std::error_code error;
    // file_size reports an error as the largest possible number, so a file whose size can't be
    // read is treated like one that is too large: the table stays empty.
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
    // Splits at the first "=", so "a=b=c" stores "b=c" under "a". Lines without "=" are dropped,
    // and of two lines with the same key the later one wins.
    for (std::string line; std::getline(in, line);)
      if (const std::size_t eq = line.find('='); eq != std::string::npos)
        read[line.substr(0, eq)] = line.substr(eq + 1);
    return read;
  }();
  return table;
}

// Writes every value; false when the file cannot be written.
bool writeProfile() {
  const std::filesystem::path file = profileFile();
  if (file.empty()) return false;
  std::string text;
  // The file is rebuilt from the table, sorted by key as the map holds them. Anything the reading
  // dropped is therefore gone after the next write.
  for (const auto& [k, v] : values()) text += k + "=" + v + "\n";
  try {
    std::filesystem::create_directories(file.parent_path());
    plat::replaceFile(file, text);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

std::string VProfile::getString(const std::string& key, const std::string& fallback) const {
  // Looked up with find, since operator[] would add an empty entry that the next write would save.
  const auto found = values().find(key);
  return found == values().end() ? fallback : found->second;
}

bool VProfile::setString(const std::string& key, const std::string& value) {
  // A key with "=" or a line break, or a value with a line break, would be read back as something
  // else. "=" within a value is harmless because the reader splits at the first one.
  if (key.find_first_of("=\n") != std::string::npos || value.find('\n') != std::string::npos) return false;
  // The table is changed before the file is written. If writing fails the result is false, but the
  // new value still holds for the rest of the run.
  values()[key] = value;
  return writeProfile();
}

bool VProfile::deleteKey(const std::string& key) {
  // An unknown key returns false without touching the file; so false can mean that nothing was
  // stored or that the write failed.
  if (values().erase(key) == 0) return false;
  return writeProfile();
}

namespace {
constexpr const char* kMainWinPos = "Main window position";
constexpr const char* kMainWinSize = "Main window size";

bool readPair(const VProfile& profile, const char* key, long& a, long& b) {
  std::istringstream in(profile.getString(key, ""));
  long first = 0, second = 0;
  // Read into locals first, so the caller's values stay as they were when the key is missing or
  // its text does not begin with two numbers. "640 480" gives a = 640 and b = 480.
  if (!(in >> first >> second)) return false;
  a = first;
  b = second;
  return true;
}
}  // namespace

bool VProfile::getMainWinPos(long& x, long& y) const { return readPair(*this, kMainWinPos, x, y); }
bool VProfile::setMainWinPos(long x, long y) {
  return setString(kMainWinPos, std::to_string(x) + " " + std::to_string(y));
}
bool VProfile::getMainWinSize(long& width, long& height) const { return readPair(*this, kMainWinSize, width, height); }
bool VProfile::setMainWinSize(long width, long height) {
  return setString(kMainWinSize, std::to_string(width) + " " + std::to_string(height));
}

namespace {
constexpr const char* kPaletteList = "Palette object list";
constexpr const char* kCatalogList = "Catalog object list";
}  // namespace

// Returns true even for a list never stored; the caller then gets an empty one.
bool VProfile::getPaletteObjectList(IString& list) const {
  list = getString(kPaletteList, "");
  return true;
}
bool VProfile::setPaletteObjectList(const IString& list) { return setString(kPaletteList, list.str()); }
bool VProfile::getCatalogObjectList(IString& list) const {
  list = getString(kCatalogList, "");
  return true;
}
bool VProfile::setCatalogObjectList(const IString& list) { return setString(kCatalogList, list.str()); }
bool VProfile::getPalettePos(long& x, long& y) const { return readPair(*this, "Palette position", x, y); }
bool VProfile::setPalettePos(long x, long y) {
  return setString("Palette position", std::to_string(x) + " " + std::to_string(y));
}
bool VProfile::getPaletteSize(long& width, long& height) const {
  return readPair(*this, "Palette size", width, height);
}
bool VProfile::setPaletteSize(long width, long height) {
  return setString("Palette size", std::to_string(width) + " " + std::to_string(height));
}
bool VProfile::getCatalogPos(long& x, long& y) const { return readPair(*this, "Catalog position", x, y); }
bool VProfile::setCatalogPos(long x, long y) {
  return setString("Catalog position", std::to_string(x) + " " + std::to_string(y));
}
bool VProfile::getCatalogSize(long& width, long& height) const {
  return readPair(*this, "Catalog size", width, height);
}
bool VProfile::setCatalogSize(long width, long height) {
  return setString("Catalog size", std::to_string(width) + " " + std::to_string(height));
}
// View 2 is used until a number has been stored.
int VProfile::getPaletteView() const { return static_cast<int>(getLong("Palette view", 2)); }
bool VProfile::setPaletteView(int view) { return setLong("Palette view", view); }
// Required until a zero is stored, so a new profile asks for the refresh.
int VProfile::isOrmelRefreshRequired() const { return getLong("Ormel refresh required", 1) != 0 ? 1 : 0; }
bool VProfile::setOrmelRefreshRequired(int required) { return setLong("Ormel refresh required", required ? 1 : 0); }

// The whole text must be a number: "12" gives 12, while "12x" leaves end at the "x" and gives the
// fallback, as does a missing or empty value. The typed getters below rely on this for their
// defaults.
long VProfile::getLong(const std::string& key, long fallback) const {
  const std::string text = getString(key, "");
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return text.empty() || *end ? fallback : value;
}

bool VProfile::setLong(const std::string& key, long value) { return setString(key, std::to_string(value)); }

int VProfile::restrictDesignWindowSize() const { return getLong("Restrict Design Window Size", 0) != 0 ? 1 : 0; }

unsigned long VProfile::getDefaultServerProtocol() const {
  const long protocol = getLong("DefaultServerProtocol", 0);
  // A negative number in the file would turn into a huge unsigned one, so it is read as 0.
  return protocol < 0 ? 0 : static_cast<unsigned long>(protocol);
}

bool VProfile::setDefaultServerProtocol(unsigned long protocol) {
  return setLong("DefaultServerProtocol", static_cast<long>(protocol));
}

bool VProfile::getWindowRectangle(const std::string& key, long& x, long& y, long& width, long& height) const {
  long values[4] = {};
  // The local array hides the values() function within this method. All four numbers are needed,
  // and the width and height must be positive: "10 20 0 300" is refused. Negative positions are
  // accepted. The caller's variables are set only after these checks.
  if (std::sscanf(getString(key, "").c_str(), "%ld %ld %ld %ld", &values[0], &values[1], &values[2], &values[3]) != 4 ||
      values[2] <= 0 || values[3] <= 0)
    return false;
  x = values[0], y = values[1], width = values[2], height = values[3];
  return true;
}

bool VProfile::setWindowRectangle(const std::string& key, long x, long y, long width, long height) {
  return setString(key, std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                            std::to_string(height));
}

// The two build settings are on until switched off, whereas the dialog and notebook settings
// further down are off until switched on.
int VProfile::isBuildSaveConfirmationOn() const { return getLong("Build save confirmation", 1) != 0 ? 1 : 0; }

int VProfile::isBuildSuccessNotificationOn() const { return getLong("Build success notification", 1) != 0 ? 1 : 0; }

bool VProfile::setBuildSuccessNotificationOn(int on) { return setLong("Build success notification", on ? 1 : 0); }

bool VProfile::setBuildSaveConfirmationOn(int on) { return setLong("Build save confirmation", on ? 1 : 0); }

int VProfile::isDialogBgndOn() const { return getLong("Dialog background", 0) != 0 ? 1 : 0; }
bool VProfile::setDialogBgndOn(int on) { return setLong("Dialog background", on ? 1 : 0); }
int VProfile::isShowAllTabs() const { return getLong("Show all tabs", 0) != 0 ? 1 : 0; }
bool VProfile::setShowAllTabs(int on) { return setLong("Show all tabs", on ? 1 : 0); }
int VProfile::isSingleNB() const { return getLong("Single notebook", 0) != 0 ? 1 : 0; }
bool VProfile::setSingleNB(int on) { return setLong("Single notebook", on ? 1 : 0); }
int VProfile::isDBRefCacheOn() const { return getLong("DB reference cache", 0) != 0 ? 1 : 0; }
bool VProfile::setDBRefCacheOn(int on) { return setLong("DB reference cache", on ? 1 : 0); }
int VProfile::isDBRefAltCacheOn() const { return getLong("DB reference alternate cache", 0) != 0 ? 1 : 0; }
bool VProfile::setDBRefAltCacheOn(int on) { return setLong("DB reference alternate cache", on ? 1 : 0); }

// The face name decides whether a font is stored at all; without it the arguments stay untouched.
// A missing size comes back as empty text, and missing styles as false.
bool VProfile::getPartFont(std::string& face, std::string& size, bool& bold, bool& italic) const {
  const std::string name = getString("Part font name", "");
  if (name.empty()) return false;
  face = name;
  size = getString("Part font size", "");
  bold = getLong("Part font bold", 0) != 0;
  italic = getLong("Part font italic", 0) != 0;
  return true;
}

bool VProfile::setPartFont(const std::string& face, const std::string& size, bool bold, bool italic) {
  // The array makes all four calls run before the results are tested. Joined directly with &&, the
  // first failure would keep the remaining values from being stored.
  const bool written[] = {setString("Part font name", face), setString("Part font size", size),
                          setLong("Part font bold", bold ? 1 : 0), setLong("Part font italic", italic ? 1 : 0)};
  return written[0] && written[1] && written[2] && written[3];
}

HasSettableText::~HasSettableText() = default;

namespace {
// The receiver is not owned. The atomic lets threads exchange the pointer without a data race, but
// does not protect the object behind it, so whoever sets it must keep the object alive while it is
// in use.
std::atomic<HasSettableText*> progressReceiver{nullptr};
}  // namespace

void setpprogressInfoText(HasSettableText* receiver) { progressReceiver = receiver; }
HasSettableText* pprogressInfoText() { return progressReceiver; }

VProfile* getVProfileObject() {
  // The object is shared by all callers. The stored values live in the table of values(), not in
  // the object, so another VProfile would see the same ones.
  static VProfile profile;
  return &profile;
}

// The pointer entering and leaving the registered windows.
class VInfoArea::Filter : public QObject {
public:
  explicit Filter(VInfoArea& area) : area_(area) {}
  std::vector<QPointer<QWidget>> windows;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Enter && event->type() != QEvent::Leave) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !area_.showsMessagesFor(widget)) return false;
    const std::string tip = widget->statusTip().toStdString();
    // Entering a window with a status tip shows the tip. Leaving it, or entering one without a
    // tip, brings back the inactive text.
    area_.showText(event->type() == QEvent::Enter && !tip.empty() ? tip : area_.inactive_);
    // The event is only watched; returning false lets the widget handle it as usual.
    return false;
  }

private:
  VInfoArea& area_;
};

VInfoArea::VInfoArea(QLabel* line, std::string inactive)
    : line_(line), inactive_(std::move(inactive)), filter_(new Filter(*this)) {
  if (!inactive_.empty()) showText(inactive_);
}

VInfoArea::~VInfoArea() {
  // Windows that outlive the area must lose the filter before it is deleted; those already gone
  // read as null.
  for (const QPointer<QWidget>& w : filter_->windows)
    if (w) w->removeEventFilter(filter_);
  delete filter_;
}

void VInfoArea::showText(const std::string& text) {
  // Remembered even when there is no label, because setTextFor compares against it later.
  text_ = text;
  if (line_) line_->setText(QString::fromStdString(text));
}

void VInfoArea::setTextFor(unsigned long messageId, int milliseconds) {
  const std::string before = text_, shown = NylMessageBox::messageText(messageId);
  showText(shown);
  // Timed on the area's own object, which goes with the area.
  QTimer::singleShot(std::max(milliseconds, 0), filter_, [this, before, shown] {
    // Puts the former text back only if the timed one still stands. If "Saved" replaced "Ready"
    // and the pointer has since brought up a tip, the tip stays.
    if (text_ == shown) showText(before);
  });
}

void VInfoArea::showMessagesFor(QWidget* window, int, int) {
  // A window already listed is left alone, so it has one entry.
  if (!window || showsMessagesFor(window)) return;
  filter_->windows.push_back(window);
  // Installed on the window itself, not on the application, so child widgets need their own
  // registration.
  window->installEventFilter(filter_);
}

void VInfoArea::stopShowingMessagesFor(QWidget* window) {
  if (window) window->removeEventFilter(filter_);
  // Entries of deleted windows are cleared out on this occasion too.
  std::erase_if(filter_->windows, [window](const QPointer<QWidget>& w) { return !w || w == window; });
}

bool VInfoArea::showsMessagesFor(const QWidget* window) const {
  return std::any_of(filter_->windows.begin(), filter_->windows.end(),
                     [window](const QPointer<QWidget>& w) { return w && w == window; });
}

DoesCommands::~DoesCommands() = default;

// Words are counted from 1: "30 40" gives the point (30,40). A word that does not begin with a
// number counts as 0.
IPoint DoesCommands::PointFromNylString(const IString& text) {
  const auto number = [&text](unsigned n) { return std::strtol(text.word(n).c_str(), nullptr, 10); };
  return IPoint(number(1), number(2));
}

// The command is compared in lower case, so its spelling may vary. The text is input for "settext"
// and result for "gettext"; a null window or an unknown command returns kUnknownTarget and leaves
// it unchanged.
int DoesCommands::StandardIWindowProcessing(IWindow* window, IString&, IString& command, IString& text) {
  if (!window) return kUnknownTarget;
  const std::string c = IString::lowerCase(command).str();
  if (c == "showsetfocus") {
    // Shown first, since a hidden window can't take the focus.
    window->show();
    window->bringToFront();
    window->setFocus();
  } else if (c == "show") {
    window->show();
  } else if (c == "hide") {
    window->hide();
  } else if (c == "gettext") {
    text = window->text();
  } else if (c == "settext") {
    window->setText(text);
    text = "";
  } else {
    return kUnknownTarget;
  }
  // The text doubles as the reply, so it is emptied for commands that have nothing to return.
  if (c != "gettext") text = "";
  return kDone;
}
