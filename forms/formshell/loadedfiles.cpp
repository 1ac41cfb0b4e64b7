/*
 * Keeps the list through which running designer instances learn which frame has which file open,
 * and writes the communication log. A frame's object claims an entry in its constructor,
 * setOwnFile puts the file name into it, and the destructor clears it. List operations take the
 * named mutex through Guard and lockList; sweep, findName, findWindow and firstFree expect it to
 * be held already. A null sharedData_ switches the list off, and the operations then answer zero
 * or an empty value. Message boxes and events to other frames come after the lock is released,
 * since both can wait.
 */
#include "forms/formshell/loadedfiles.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "comm/recordlink/recordlink.h"
#include "forms/formshell/formshell.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/trace.h"

namespace {
constexpr unsigned long kLimitText = 10014;
constexpr unsigned long kTooLongText = 10015;
constexpr unsigned long kFullText = 10016;
constexpr unsigned long kCommLogText = 2125;
// What showFrame answers when the frame went away during the send.
constexpr unsigned long kInvalidWindowHandle = 1400;

// Put together byte by byte, so the block's layout does not depend on the processor's byte order:
// the bytes 10 27 00 00 (hex) read as 10000. Each byte is widened before its shift, which keeps
// the top one from overflowing an int.
std::uint32_t readWord(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

void writeWord(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Every "%1" of the text replaced by the insert (which is not scanned again).
std::string withInsert(const std::string& text, const std::string& insert) {
  // The search goes on behind the marker in the text, never in the insert, so a file name that
  // itself holds "%1" cannot loop: "Open %1" with "a%1b" gives "Open a%1b".
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("%1", from)) != std::string::npos; from = at + 2)
    out += text.substr(from, at - from) + insert;
  return out + text.substr(from);
}

IString messageText(unsigned long id, const IString& insert = IString()) {
  IString text;
  try {
    text = RString(static_cast<unsigned>(id));
  } catch (const IException&) {
    // A message that cannot be loaded still yields a text with its number, such as "Designer
    // message 10016"; it has no "%1", so the insert is left out.
    text = IString("Designer message ") + IString(std::to_string(id));
  }
  return IString(withInsert(text, insert));
}

// The name as one file whatever its spelling: the path made absolute with
// "." and ".." and links resolved as far as it exists; the name itself when
// that fails.
std::string canonicalName(const std::string& name) {
  if (name.empty()) return name;
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::weakly_canonical(name, ec);
  return ec ? name : path.string();
}

// A refusal the user must hear of: a box where there is a desktop to show
// it on, and always a trace line.
void report(const IString& text) {
  plat::trace(std::string("loaded files: ") + text.str());
  if (IApplication::hasDesktop() && IApplication::isGuiThread())
    IMessageBox(CommonView::frame()).show(text, IMessageBox::okButton | IMessageBox::warningIcon);
}
}  // namespace

// Holds the list's mutex for one operation.
class LumoLoadedFiles::Guard {
public:
  explicit Guard(plat::Mutex* mutex) : mutex_(mutex) {}
  ~Guard() {
    // Unlocks only what lockList really obtained; after a timeout or a failed wait this object
    // owns nothing to release.
    if (held) mutex_->unlock();
  }
  plat::Mutex* mutex_;
  bool held = false;
  bool abandoned = false;
};

LumoSharedMem::LumoSharedMem(const char* name, std::size_t size, bool readOnly) {
  createMapping(name, size, readOnly);
}

LumoSharedMem::~LumoSharedMem() = default;

void* LumoSharedMem::mapView(bool) { return mapping_ ? mapping_->data() : nullptr; }

void LumoSharedMem::unmapView(void*) {}

bool LumoSharedMem::createMapping(const char* name, std::size_t size, bool) {
  try {
    // A new block is zero-filled by the platform.
    mapping_.emplace(plat::SharedMemory::create(name, size));
    // An existing block may have been made with another size. The last entry starts at 4 + 99 *
    // 268 = 26,536 and ends at 26,804, so a smaller block would be read past its end.
    if (mapping_->size() < size) {
      plat::trace(std::string("shared block ") + name + " is smaller than expected");
      mapping_.reset();
    }
  } catch (const std::exception& e) {
    plat::trace(std::string("shared block ") + name + " cannot be made: " + e.what());
    mapping_.reset();
  }
  return mapping_.has_value();
}

LumoLoadedFiles::LumoLoadedFiles() : LumoSharedMem(blockName, blockSize, false) {
  sharedData_ = static_cast<unsigned char*>(mapView(false));
  try {
    mutex_.emplace(plat::Mutex::create(mutexName));
  } catch (const std::exception& e) {
    plat::trace(std::string("loaded files: the list's lock cannot be made: ") + e.what());
    // The operations test sharedData_ before they use mutex_, so clearing it here keeps them from
    // dereferencing an empty optional.
    sharedData_ = nullptr;
  }
}

LumoLoadedFiles::LumoLoadedFiles(IWindowHandle frame) : LumoLoadedFiles() {
  // Must be set before the first sweep, which spares the entry of this window, and it is how the
  // destructor finds the entry again.
  ownerWindow_ = frame;
  // Other instances see the entry as alive only while the frame answers on
  // the message bus.
  if (IWindow* window = IWindow::windowWithHandle(frame)) {
    if (!IMessageBus::isRegistered(*window)) IMessageBus::registerWindow(*window);
  }
  if (!sharedData_) return;
  bool full = false;
  {
    Guard guard(&*mutex_);
    if (!lockList(guard)) return;
    sweep();
    // Every system here is of the NT family: the list itself is the limit.
    if (auto free = firstFree()) {
      unsigned char* e = slot(*free);
      std::memset(e, 0, nameSize);
      writeWord(e + nameSize, frame);
      writeWord(sharedData_, readWord(sharedData_) + 1);
      registered_ = true;
    } else {
      full = true;
    }
  }
  if (full) {
    // Runs after the guard's block has ended, because showFrameOfEntry takes the lock itself
    // through windowOfEntry.
    showFrameOfEntry(0);
    // The delegated constructor has already completed, so the destructor runs after this throw;
    // registered_ is still false, and it leaves the list untouched.
    ITHROW(IException(messageText(kLimitText), kLimitText));
  }
}

LumoLoadedFiles::~LumoLoadedFiles() {
  if (sharedData_ && registered_) {
    Guard guard(&*mutex_);
    // Without the lock the entry stays until the next sweep finds the
    // frame gone.
    if (lockList(guard)) {
      if (auto own = findWindow(ownerWindow_)) {
        std::memset(slot(*own), 0, entrySize);
        std::uint32_t count = readWord(sharedData_);
        // The test for zero keeps the unsigned count from wrapping around.
        if (count) writeWord(sharedData_, count - 1);
      }
    }
  }
  unmapView(sharedData_);
}

bool LumoLoadedFiles::lockList(Guard& guard) {
  try {
    plat::WaitResult r = guard.mutex_->lock(plat::Timeout(lockWaitMs));
    if (r == plat::WaitResult::TimedOut) {
      plat::trace("loaded files: the list's lock was not had in time; the operation is refused");
      return false;
    }
    guard.held = true;
    if (r == plat::WaitResult::Abandoned) {
      plat::trace("loaded files: an instance ended holding the list's lock; the list is repaired");
      guard.abandoned = true;
      // The lock is held at this point, although its last owner may have stopped halfway through a
      // change, so the entries and the count are put right before the caller reads them.
      sweep();
    }
    return true;
  } catch (const std::exception& e) {
    plat::trace(std::string("loaded files: the list's lock failed: ") + e.what());
    return false;
  }
}

void LumoLoadedFiles::sweep() {
  std::set<std::uint32_t> frames;
  for (unsigned i = 0; i < entries; ++i) {
    unsigned char* e = slot(i);
    std::uint32_t window = readWord(e + nameSize);
    // An unterminated name (a writer that died mid-copy) is cut.
    e[nameSize - 1] = 0;
    if (window == 0) continue;
    // The object's own entry is kept without asking whether its window still exists, so a sweep
    // does not remove it before the destructor does.
    if (window != ownerWindow_.asUnsigned() && !IWindowHandle(window).isWindow()) {
      std::memset(e, 0, entrySize);
      continue;
    }
    // The set counts a frame once however many files it has listed: one frame with two entries and
    // another with one give a count of 2.
    frames.insert(window);
  }
  writeWord(sharedData_, static_cast<std::uint32_t>(frames.size()));
}

unsigned char* LumoLoadedFiles::slot(unsigned index) const {
  return sharedData_ + 4 + std::size_t(index) * entrySize;
}

// Looks first for the name as stored, which needs no file system access, and only then compares
// resolved paths. A name of 264 characters or more cannot have been stored, so it is not searched
// for.
std::optional<unsigned> LumoLoadedFiles::findName(const IString& name) const {
  if (std::strlen(name) >= nameSize) return std::nullopt;
  for (unsigned i = 0; i < entries; ++i)
    if (strncasecmp(reinterpret_cast<const char*>(slot(i)), name, nameSize) == 0) return i;
  // The same file under another spelling of its path (relative, absolute,
  // with "./" or "a/.."): the entries keep the names as written.
  const std::string key = canonicalName(name.str());
  if (key.empty()) return std::nullopt;
  for (unsigned i = 0; i < entries; ++i) {
    const char* stored = reinterpret_cast<const char*>(slot(i));
    if (*stored && strcasecmp(canonicalName(std::string(stored, strnlen(stored, nameSize))).c_str(), key.c_str()) == 0)
      return i;
  }
  return std::nullopt;
}

std::optional<unsigned> LumoLoadedFiles::findWindow(IWindowHandle window) const {
  for (unsigned i = 0; i < entries; ++i)
    if (readWord(slot(i) + nameSize) == window.asUnsigned()) return i;
  return std::nullopt;
}

std::optional<unsigned> LumoLoadedFiles::firstFree() const {
  for (unsigned i = 0; i < entries; ++i) {
    const unsigned char* e = slot(i);
    // Both parts must be empty: a frame that has no file yet holds an entry with a blank name and
    // a nonzero handle, and that entry is taken.
    if (e[0] == 0 && readWord(e + nameSize) == 0) return i;
  }
  return std::nullopt;
}

bool LumoLoadedFiles::fits(const IString& name) const {
  // At most 263 characters fit beside the closing NUL. A NUL inside the name is refused as well,
  // since readers of the entry would stop there and see a shorter name.
  if (name.str().size() < nameSize && name.str().find('\0') == std::string::npos) return true;
  report(messageText(kTooLongText, name));
  return false;
}

IWindowHandle LumoLoadedFiles::windowOfFile(const IString& name) {
  // An empty name is turned away here because findName would match it with the first blank entry.
  if (Settings::conversionSpecified() || !sharedData_ || name.str().empty()) return 0;
  Guard guard(&*mutex_);
  if (!lockList(guard)) return 0;
  // Drops the entries of frames that are gone, so a file left listed by an ended instance does not
  // count as open.
  sweep();
  auto at = findName(name);
  return at ? IWindowHandle(readWord(slot(*at) + nameSize)) : IWindowHandle(0);
}

// Takes a further entry on each successful call, without looking whether the name or the frame is
// listed already. The sweep comes first so that entries of ended instances can be used again.
int LumoLoadedFiles::addFile(const IString& name, IWindowHandle window) {
  if (Settings::conversionSpecified() || !sharedData_) return 0;
  if (!fits(name)) return 0;
  {
    Guard guard(&*mutex_);
    if (!lockList(guard)) return 0;
    sweep();
    if (auto free = firstFree()) {
      unsigned char* e = slot(*free);
      std::memset(e, 0, nameSize);
      std::memcpy(e, name.str().data(), name.str().size());
      writeWord(e + nameSize, window);
      return 1;
    }
  }
  // Reported outside the lock: the box waits for the user.
  report(messageText(kFullText, name));
  return 0;
}

int LumoLoadedFiles::removeFile(const IString& name) {
  if (Settings::conversionSpecified() || !sharedData_) return 0;
  Guard guard(&*mutex_);
  if (!lockList(guard)) return 0;
  // Clears the handle along with the name, as firstFree asks for both to be empty.
  if (auto at = findName(name)) std::memset(slot(*at), 0, entrySize);
  return 1;
}

int LumoLoadedFiles::setOwnFile(const IString& name) {
  if (!sharedData_ || !fits(name)) return 0;
  bool full = false;
  {
    Guard guard(&*mutex_);
    if (!lockList(guard)) return 0;
    auto at = findWindow(ownerWindow_);
    // The frame's entry can be missing, for instance after removeFile cleared it; a free one is
    // then claimed in its place.
    if (!at) {
      sweep();
      at = firstFree();
      full = !at;
    }
    if (at) {
      unsigned char* e = slot(*at);
      std::memset(e, 0, nameSize);
      std::memcpy(e, name.str().data(), name.str().size());
      writeWord(e + nameSize, ownerWindow_);
    }
  }
  if (full) report(messageText(kFullText, name));
  return 0;
}

void* LumoLoadedFiles::sharedData() { return sharedData_; }

void* LumoLoadedFiles::entry(unsigned index) {
  if (Settings::conversionSpecified() || !sharedData_ || index >= entries) return nullptr;
  return slot(index);
}

unsigned long LumoLoadedFiles::showFrameOfEntry(unsigned index) {
  if (!sharedData_ || index >= entries) return 0;
  // windowOfEntry has released the lock by the time the event is sent, so the receiving frame can
  // use the list while it handles it.
  return showFrame(windowOfEntry(index));
}

unsigned long LumoLoadedFiles::showFrame(IWindowHandle window) {
  if (!window.isValid() || !window.isWindow()) return 0;
  try {
    window.sendEvent(showFrameEvent);
    return 0;
  } catch (const IException& e) {
    plat::trace(std::string("loaded files: the frame did not come to the front: ") + e.what());
    return kInvalidWindowHandle;
  }
}

// Gives the count as last written, without a sweep: an instance that ended without clearing its
// entry is still included until some operation sweeps.
std::uint32_t LumoLoadedFiles::instanceCount() {
  if (!sharedData_) return 0;
  Guard guard(&*mutex_);
  if (!lockList(guard)) return 0;
  return readWord(sharedData_);
}

IWindowHandle LumoLoadedFiles::windowOfEntry(unsigned index) {
  if (!sharedData_ || index >= entries) return 0;
  Guard guard(&*mutex_);
  if (!lockList(guard)) return 0;
  return readWord(slot(index) + nameSize);
}

IString LumoLoadedFiles::fileOfEntry(unsigned index) {
  if (!sharedData_ || index >= entries) return IString();
  Guard guard(&*mutex_);
  if (!lockList(guard)) return IString();
  const char* name = reinterpret_cast<const char*>(slot(index));
  // The length is bounded because no sweep has run here to cut an unterminated name.
  return IString(std::string(name, strnlen(name, nameSize)));
}

namespace {
bool commLogOn = false;
bool commLogFirstCallDone = false;
bool traceLevelRead = false;
long traceLevel = -1;
}  // namespace

void AddToCommLog(IString text, int force) {
  if (!commLogFirstCallDone) {
    commLogFirstCallDone = true;
    if (!commLogOn && !force) {
      // Any value that is not empty turns the log on, even "0"; the number matters only to the
      // overload with a level.
      const char* value = std::getenv("LUMODBG");
      if (value && *value) commLogOn = true;
    }
  }
  if (!commLogOn && !force) return;
  IString line;
  try {
    line = IString(withInsert(RString(static_cast<unsigned>(kCommLogText)), text));
  } catch (const IException&) {
  }
  // Without a usable message 2125 the bare text is logged, so the line is not lost.
  if (line.str().empty()) line = text;
  HVNR_Log_Error_Message(line);
}

// Reads LUMODBG once and keeps the number. With 2, levels 1 and 2 are logged and 3 is not; a value
// that is no number counts as 0, and without the variable the level stays -1, which leaves out
// level 0 and above.
void AddToCommLog(IString text, int, int level) {
  if (!traceLevelRead) {
    traceLevelRead = true;
    if (const char* value = std::getenv("LUMODBG")) traceLevel = std::strtol(value, nullptr, 10);
  }
  if (traceLevel >= level) AddToCommLog(text, 1);
}
