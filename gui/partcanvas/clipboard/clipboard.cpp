/*
 * Carries parts between projects through a document file, and announces that file by a marker
 * holding the class names of its parts. copy clones the parts into a temporary document, renames
 * it into place and sets the marker last; paste takes the same lock, checks the marker and clones
 * the parts back out through pasteDocument, which pasteFromFile shares for other files. duplicate,
 * createInstance and createAnother work within the project and touch neither file nor marker.
 * Manager errors arrive as MgrException and are mostly passed to the reporter as a message number
 * with a detail.
 */
#include "gui/partcanvas/clipboard/clipboard.h"

#include <QGuiApplication>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "gui/partcanvas/dbref/dbreflayout.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/pastechecks.h"
#include "platform/classlib/gui/iclipboard.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;

namespace {

// The slot of the document managers a clipboard document is made in: the
// project holds the first.
constexpr int kClipboardSlot = 1;

std::string upper(std::string s) {
  // The unsigned char parameter matters: std::toupper is undefined for negative values other than
  // EOF, which a plain char above 127 may give.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string detailOf(const MgrException& e) { return std::to_string(e.errorNumber()); }

// An exclusive lock on the clipboard file's lock file for the object's
// life; every designer takes it before it touches the file or the marker.
class ClipboardLock {
public:
  explicit ClipboardLock(const fs::path& file) {
    const std::string path = file.string() + ".lock";
    // O_CLOEXEC keeps a started program from inheriting the descriptor, which would hold the lock
    // after this object is gone. If the open fails, fd_ stays negative and held() is false.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~ClipboardLock() {
    // Closing the descriptor releases the lock; the lock file itself stays on disk for the next
    // user.
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  ClipboardLock(const ClipboardLock&) = delete;
  ClipboardLock& operator=(const ClipboardLock&) = delete;
  bool held() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};

// Where the desktop has no clipboard shared between processes (the
// offscreen display), a marker file beside the clipboard file stands for
// the private format.
bool desktopClipboardIsShared() { return QGuiApplication::platformName() != "offscreen"; }

fs::path markerFileOf(const std::string& fileName) {
  fs::path p(fileName);
  return p.replace_extension(".MRK");
}

}  // namespace

ClipBoard::ClipBoard(GUIDOManager& project, Reporter report)
    : ClipBoard(project, std::move(report), OmnuiControls::moduleCode()) {}

ClipBoard::ClipBoard(GUIDOManager& project, Reporter report, const std::string& moduleCode)
    : project_(project), report_(std::move(report)), moduleCode_(moduleCode) {
  // The variable is read once, here; unset or empty, it makes clipboardFilePath fall back to the
  // configuration directory.
  const char* dir = std::getenv(queryDirVariableName(moduleCode_).c_str());
  fileName_ = clipboardFilePath(moduleCode_, dir ? dir : "").string();
}

ClipBoard::~ClipBoard() = default;

std::string ClipBoard::queryDirVariableName(const std::string& moduleCode) {
  return upper(moduleCode) == "KAPE" ? "TOLQADIR" : "VARNODIR";
}

fs::path ClipBoard::clipboardFilePath(const std::string& moduleCode, const std::string& installDir) {
  std::string code = moduleCode;
  // The code is padded or cut to four characters: "kapex" gives KAPEGUIB.CLP, and "ab" gives AB,
  // two spaces, then GUIB.CLP.
  code.resize(4, ' ');
  const fs::path base = installDir.empty() ? plat::configDir() : fs::path(installDir);
  return base / "CTRL" / (upper(code) + "GUIB.CLP");
}

void ClipBoard::report(unsigned long id, const std::string& detail) const {
  if (report_) report_(id, detail);
}

// ---- the marker -------------------------------------------------------------------------

void ClipBoard::setMarker(const std::string& text) {
  {
    IClipboard board(IWindow::desktopWindow()->handle());
    board.empty();
    // The terminating zero is stored with the text, so even an empty text puts one byte on the
    // clipboard; marker() strips it again.
    board.setData(moduleCode_, text.c_str(), text.size() + 1);
  }
  if (!desktopClipboardIsShared()) {
    const fs::path marker = markerFileOf(fileName_);
    try {
      // A failed write is reported rather than thrown, so it does not escape from copy after the
      // document is already in place.
      plat::replaceFile(marker, text);
    } catch (const plat::Error&) {
      report(resid::kClipboardAccess, marker.string());
    }
  }
}

// Returns an empty string when there is no marker and a single space when there is one with no
// text. containsNylParts relies on this difference, and classList turns the space back into an
// empty list.
std::string ClipBoard::marker() const {
  IClipboard board(IWindow::desktopWindow()->handle());
  if (board.hasData(moduleCode_)) {
    const std::vector<unsigned char> data = board.data(moduleCode_);
    std::string text(data.begin(), data.end());
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text.empty() ? std::string(1, ' ') : text;
  }
  // On a shared desktop clipboard the private format alone decides; a marker file left on disk is
  // not consulted.
  if (desktopClipboardIsShared()) return {};
  std::ifstream in(markerFileOf(fileName_), std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.empty() ? std::string(1, ' ') : text;
}

int ClipBoard::containsNylParts() const { return marker().empty() ? 0 : 1; }

std::string ClipBoard::classList() const {
  std::string text = marker();
  return text == " " ? std::string() : text;
}

void ClipBoard::emptyClipBoard() {
  ClipboardLock lock(fileName_);
  // The error code overload keeps a file that does not exist from being an error.
  std::error_code ec;
  fs::remove(fileName_, ec);
  fs::remove(markerFileOf(fileName_), ec);
  IClipboard board(IWindow::desktopWindow()->handle());
  board.empty();
}

// ---- copy and delete --------------------------------------------------------------------

void ClipBoard::copy(const std::vector<PWindow*>& parts) {
  const DWaitPointerManager wait;
  ormel::Environment* ev = project_.environment();
  std::error_code ec;
  // Must come before the lock, whose file lies in the same directory and could not be created
  // without it.
  fs::create_directories(fs::path(fileName_).parent_path(), ec);
  ClipboardLock lock(fileName_);
  if (!lock.held()) {
    report(resid::kClipboardCopyFailed, fileName_);
    return;
  }
  // The old contents go first: a failed copy leaves neither file nor marker.
  fs::remove(fileName_, ec);
  fs::remove(markerFileOf(fileName_), ec);
  { IClipboard(IWindow::desktopWindow()->handle()).empty(); }

  // The document is built under another name in the same directory, so the rename below puts a
  // complete file in place and a failure while building never leaves a partial one under the real
  // name. A leftover from an earlier run is removed first.
  const fs::path temp = fs::path(fileName_).replace_extension(".TMP");
  fs::remove(temp, ec);
  std::string text;
  try {
    ODFManager document(kClipboardSlot);
    document.createObject_E(temp.string().c_str(), 0);
    GUIDOManager* clip = document.getGUIDOMgrObject();
    for (PWindow* part : parts) {
      project_.clonePWindow_E(part, nullptr, nullptr, CloneForClipboard, 0, clip, -1, nullptr);
      project_.queryOrmelException();
      // Builds the marker text as pairs, each ending in a space: two parts of classes A and B give
      // "1 A 1 B ". classListOf writes the same form.
      text += std::string("1 ") + part->get_s_ClassName(ev) + " ";
    }
    document.saveObject_E();
  } catch (const MgrException& e) {
    // The document was declared inside the try block, so it is already destroyed when its file is
    // removed here.
    fs::remove(temp, ec);
    report(resid::kClipboardCopyFailed, detailOf(e));
    return;
  }
  fs::rename(temp, fileName_, ec);
  if (ec) {
    fs::remove(temp, ec);
    report(resid::kClipboardCopyFailed, fileName_);
    return;
  }
  // Set last, while the lock is still held, so the marker does not announce a document that failed
  // to save or rename.
  setMarker(text);
}

void ClipBoard::cut(const std::vector<PWindow*>& parts) {
  copy(parts);
  clear(parts);
}

void ClipBoard::clear(const std::vector<PWindow*>& parts) {
  const DWaitPointerManager wait;
  ormel::Environment* ev = project_.environment();
  for (PWindow* part : parts) {
    // The try block lies inside the loop, so a part that cannot be deleted is reported and the
    // remaining ones are still handled.
    try {
      project_.deletePWindow_E(part, part->get_pPWParentNoExceptions(ev));
    } catch (const MgrException& e) {
      report(resid::kClipboardDeleteFailed, detailOf(e));
    }
  }
}

// ---- paste ------------------------------------------------------------------------------

std::vector<PWindow*> ClipBoard::paste(PWindow* target, long position) {
  const DWaitPointerManager wait;
  // Held until pasteDocument has returned, so a copy that takes the lock cannot replace the file
  // while it is being read.
  ClipboardLock lock(fileName_);
  if (!containsNylParts()) {
    report(resid::kClipboardEmpty, "");
    return {};
  }
  return pasteDocument(fileName_, target, position, true, 1);
}

// Takes no clipboard lock, looks at no marker and skips the application type check; with
// showMessages 0 a failure shows just as a short or empty result.
std::vector<PWindow*> ClipBoard::pasteFromFile(const std::string& file, PWindow* target, long position,
                                               int showMessages) {
  return pasteDocument(file, target, position, false, showMessages);
}

// An empty string means a readable document without main windows, while nullopt means that the
// manager failed on it.
std::optional<std::string> ClipBoard::classListOf(const std::string& file) const {
  ormel::Environment* ev = project_.environment();
  try {
    ODFManager document(file.c_str(), kClipboardSlot);
    GUIDOManager* clip = document.getGUIDOMgrObject();
    std::string text;
    for (PWindow* window = clip->getNextMainWindow_E(0); window; window = clip->getNextMainWindow_E(1))
      text += std::string("1 ") + window->get_s_ClassName(ev) + " ";
    return text;
  } catch (const MgrException&) {
    return std::nullopt;
  }
}

std::vector<PWindow*> ClipBoard::pasteDocument(const std::string& file, PWindow* target, long position,
                                               bool fromClipboard, int showMessages) {
  const DWaitPointerManager wait;
  std::vector<PWindow*> made;
  const unsigned long notHere = fromClipboard ? resid::kClipboardNotHere : resid::kPasteFileNotHere;
  // Declared outside the try blocks because it is opened in one and used in the next, which lets a
  // failed open have its own message.
  std::unique_ptr<ODFManager> document;
  try {
    document = std::make_unique<ODFManager>(file.c_str(), kClipboardSlot);
  } catch (const MgrException& e) {
    if (showMessages) report(fromClipboard ? resid::kClipboardRestoreFailed : resid::kPasteFileRestoreFailed, detailOf(e));
    return made;
  }
  try {
    GUIDOManager* clip = document->getGUIDOMgrObject();
    if (fromClipboard) {
      // Parts made for another kind of application than the project's stay.
      unsigned long type = 3;
      for (PWindow* window = clip->getNextMainWindow_E(0); window; window = clip->getNextMainWindow_E(1))
        type &= partTreeApplicationType(*clip, window);
      const unsigned long wanted = GUIDOManager::getApplicationType_E();
      if ((type & wanted) != wanted) {
        report(resid::kClipboardWrongApplication, "");
        return made;
      }
    }
    // Several parts go only where several may be added at once.
    if (target && clip->getNumberOfMainWindows_E() > 1 &&
        !mayMultipleControlsBeAdded(project_.environment(), target)) {
      if (showMessages) report(notHere, "");
      return made;
    }
    for (PWindow* window = clip->getNextMainWindow_E(0); window; window = clip->getNextMainWindow_E(1)) {
      // A frame window goes to the top level, anything else into a target.
      if (project_.isControlFrameWindowType_E(window, nullptr) != (target == nullptr)) {
        if (showMessages) report(notHere, "");
        break;
      }
      // The opposite direction to copy: here the clipboard's manager does the cloning and the
      // project receives, so errors are queried on clip.
      PWindow* clone = clip->clonePWindow_E(window, target, nullptr, CloneForPaste, 0, &project_, position, nullptr);
      clip->queryOrmelException();
      if (!clone) {
        if (showMessages) report(notHere, "");
        break;
      }
      made.push_back(clone);
      // Keeps the parts in document order: three parts from position 4 go to 4, 5 and 6. A
      // negative position is passed on unchanged for each part.
      if (position >= 0) ++position;
    }
  } catch (const MgrException& e) {
    if (showMessages) report(notHere, detailOf(e));
  }
  return made;
}

// ---- parts made beside others -----------------------------------------------------------

std::vector<PWindow*> ClipBoard::duplicate(const std::vector<PWindow*>& parts) {
  const DWaitPointerManager wait;
  ormel::Environment* ev = project_.environment();
  std::vector<PWindow*> made;
  try {
    long position = 1;
    // The copies go behind the last of the originals: with parts at indexes 2 and 5 the first copy
    // gets position 6 and the second 7.
    for (PWindow* part : parts) position = std::max(position, project_.getIndexOfPWindow_E(part) + 1);
    for (PWindow* part : parts) {
      PWindow* parent = part->get_pPWParentNoExceptions(ev);
      // The parent of a top-level part can be the unattached marker instead of null; it is turned
      // into null before it is passed on as a parent.
      if (parent == unattached<PWindow>()) parent = nullptr;
      PWindow* clone = project_.clonePWindow_E(part, parent, nullptr, CloneInEditor, 0, nullptr, position, nullptr);
      project_.queryOrmelException();
      // A part that gave no clone uses up no position, so the copies stay consecutive. An
      // exception, in contrast, ends the loop, and the copies made until then are returned.
      if (!clone) continue;
      ++position;
      made.push_back(clone);
    }
  } catch (const MgrException& e) {
    report(resid::kClipboardDuplicateFailed, detailOf(e));
  }
  return made;
}

PWindow* ClipBoard::createInstance(const std::string& className, PWindow* parent) {
  const DWaitPointerManager wait;
  IString name(className.c_str());
  // Declared outside the try block so that a part already made is still returned when
  // makeIWindow_E throws; the caller gets it along with the error report.
  PWindow* part = nullptr;
  try {
    // A subfile makes an entry field its own subfile entry field.
    if (parent && project_.isControlSubfileType_E(parent, nullptr)) translateChildClassName(1, name);
    // Must follow the translation above, which may have changed name in place.
    part = project_.makePWindow_E(name.c_str());
    // With the child its class implies (a menu's first item, a page's
    // canvas); a part left without it is an error.
    project_.makeIWindow_E(part, parent, nullptr, true, true, true, -1, true, 1);
  } catch (const MgrException& e) {
    report(resid::kClipboardCreateFailed, detailOf(e));
  }
  return part;
}

// Makes a new part of the same class, parent and next position. Unlike duplicate it passes on the
// class name alone and clones nothing, and it returns null after a reported failure.
PWindow* ClipBoard::createAnother(PWindow* part) {
  const DWaitPointerManager wait;
  ormel::Environment* ev = project_.environment();
  try {
    PWindow* parent = part->get_pPWParentNoExceptions(ev);
    if (parent == unattached<PWindow>()) parent = nullptr;
    const long position = project_.getIndexOfPWindow_E(part) + 1;
    PWindow* made = project_.makePWindow_E(part->get_s_ClassName(ev));
    // With the child its class implies (the canvas of a frame with a canvas).
    project_.makeIWindow_E(made, parent, nullptr, true, true, true, position, true, 1);
    return made;
  } catch (const MgrException& e) {
    report(resid::kClipboardCreateFailed, detailOf(e));
    return nullptr;
  }
}
