/*
 * Turns a message id or a given text, with up to four inserts, into a header and a text, and sends
 * them to the print device, a log file, the trace or a message box. The constructors run
 * formatText first and formatHeader second, because the severity is read from the front of the
 * finished text. A failed load sets textValid_ to 0, after which formatHeader and show return
 * early. Libraries held by MsgLibraryHold sit in one counted list behind a mutex, and formatText
 * looks there before it opens a library itself.
 */
#include "base/internal.h"
#include "base/text.h"
#include "base/toolbase.h"
#include "base/utilitytexts.h"

#include "platform/win/messagefile.h"
#include "platform/win/paths.h"
#include "platform/win/resourcelibrary.h"
#include "platform/win/trace.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace toolbase;

namespace {

// Message ids of the utilities' own message library.
constexpr unsigned long kMsgLibraryMissing = utiltext::kLibraryMissing;
constexpr unsigned long kMsgOutputFileFailed = utiltext::kOutputFileFailed;
constexpr unsigned long kMsgPrintDeviceFailed = utiltext::kPrintDeviceFailed;

struct SeverityRule {
  char letter;
  std::int32_t severity;
};

// 'A' and 'B' are both shown as 'T'; only the number, 40 or 50, tells 'B' apart. An unlisted
// character, such as the '\0' passed for an empty text, counts as 'I' with severity 0.
SeverityRule severityOf(char first) {
  switch (first) {
    case 'I': return {'I', 0};
    case 'Q': return {'Q', 0};
    case 'W': return {'W', 10};
    case 'E': return {'E', 20};
    case 'S': return {'S', 30};
    case 'T':
    case 'A': return {'T', 40};
    case 'B': return {'T', 50};
    default: return {'I', 0};
  }
}

// For example, 42 with width 5 gives "00042".
std::string zeroFilled(std::uint32_t value, unsigned width) {
  return IString(static_cast<unsigned long>(value)).rightJustify(width, '0').str();
}

// Only the first eight characters are compared, so an extension after them does not matter, while
// a directory in front prevents the match.
bool namesDefaultLibrary(const IString& library) {
  return plat::equalsNoCase(str(library).substr(0, 8), kUtilityMessages);
}

// The message libraries held by MsgLibraryHold, by the name that finds
// them: without case and without ".DLL" or ".res".
struct HeldLibrary {
  std::string key;
  // Number of live MsgLibraryHold objects that share this key; the entry is erased when it drops
  // to 0.
  int holds = 0;
  // Shared, so a reader that has copied the pointer can finish with the texts even if the last
  // hold ends meanwhile.
  std::shared_ptr<const plat::ResourceLibrary> texts;
};

struct HeldLibraries {
  // Guards the list and also the lastName and lastKey pair, which look-ups change.
  std::mutex lock;
  std::vector<HeldLibrary> libraries;
  // The name last asked for and its key: every message of a run asks with
  // the same name, and making the key takes longer than the look-up.
  std::string lastName, lastKey;
};

HeldLibraries& heldLibraries() {
  static HeldLibraries* held = new HeldLibraries;  // outlives every static MsgInfo user
  return *held;
}

// Lower-casing comes first, so that ".DLL" meets the compare with ".dll". A name given with
// ".DLL", with ".res" or with neither ends in the same key; another extension stays part of the
// key.
std::string libraryKey(const std::string& name) {
  std::string key = plat::toLower(plat::toLinuxPath(name));
  const std::string ext = plat::extensionOf(key);
  if (ext == ".dll" || ext == ".res") key = plat::withoutExtension(key);
  return key;
}

// The held texts of the library; null when it is not held.
std::shared_ptr<const plat::ResourceLibrary> heldTexts(const IString& library) {
  HeldLibraries& held = heldLibraries();
  std::lock_guard<std::mutex> guard(held.lock);
  if (held.libraries.empty()) return nullptr;
  const std::string& name = str(library);
  // An empty lastKey means that no key has been made yet.
  if (held.lastKey.empty() || name != held.lastName) {
    held.lastName = name;
    held.lastKey = libraryKey(name);
  }
  const std::string& key = held.lastKey;
  // The pointer is copied while the lock is still held, so an erase on another thread cannot free
  // the texts in between.
  for (const HeldLibrary& h : held.libraries)
    if (h.key == key) return h.texts;
  return nullptr;
}

}  // namespace

// A second hold on the same key only raises the count. A library that cannot be loaded does not
// throw out of here: held_ stays false and messages are then loaded the ordinary way.
MsgLibraryHold::MsgLibraryHold(const IString& library) : key_(libraryKey(str(library))) {
  HeldLibraries& held = heldLibraries();
  std::lock_guard<std::mutex> guard(held.lock);
  for (HeldLibrary& h : held.libraries)
    if (h.key == key_) {
      ++h.holds;
      held_ = true;
      return;
    }
  try {
    // The library is loaded under the lock, so two threads cannot both add it. If loading throws,
    // the list has not been changed.
    held.libraries.push_back({key_, 1, std::make_shared<const plat::ResourceLibrary>(str(library))});
    held_ = true;
  } catch (...) {
    held_ = false;
  }
}

MsgLibraryHold::~MsgLibraryHold() {
  // A hold whose load failed was never counted, so it must not lower the count of another one.
  if (!held_) return;
  HeldLibraries& held = heldLibraries();
  std::lock_guard<std::mutex> guard(held.lock);
  for (auto it = held.libraries.begin(); it != held.libraries.end(); ++it)
    if (it->key == key_) {
      // Erasing invalidates the iterator; the return that follows keeps the loop from using it
      // again.
      if (--it->holds == 0) held.libraries.erase(it);
      return;
    }
}

MsgInfo::MsgInfo(MsgInfoUsage usage, const IString& library, const IString& prefix,
                 unsigned long id, unsigned long base, const IString& sourceFile,
                 const unsigned long sourceLine, unsigned long style, const IString& insert1,
                 const IString& insert2, const IString& insert3, const IString& insert4)
    : prefix_(prefix),
      sourceFile_(sourceFile),
      sourceLine_(static_cast<std::uint32_t>(sourceLine)),
      messageId_(static_cast<std::uint32_t>(id)),
      idBase_(static_cast<std::uint32_t>(base)),
      style_(static_cast<std::uint32_t>(style)) {
  formatText(usage, library, insert1, insert2, insert3, insert4);
  formatHeader();
}

MsgInfo::MsgInfo(const IString& prefix, unsigned long id, const IString& sourceFile,
                 const unsigned long sourceLine, unsigned long style, const IString& text,
                 const IString& insert1, const IString& insert2, const IString& insert3,
                 const IString& insert4)
    : text_(text),
      prefix_(prefix),
      sourceFile_(sourceFile),
      sourceLine_(static_cast<std::uint32_t>(sourceLine)),
      messageId_(static_cast<std::uint32_t>(id)),
      style_(static_cast<std::uint32_t>(style)) {
  // textGiven skips the loading step, so text_ keeps the caller's text and only its placeholders
  // are filled.
  formatText(textGiven, IString(), insert1, insert2, insert3, insert4);
  formatHeader();
}

MsgInfo::MsgInfo(const ExcInfo& exception, MsgInfoUsage usage, const IString& library,
                 const IString& prefix, unsigned long base, unsigned long style)
    : prefix_(prefix),
      messageId_(static_cast<std::uint32_t>(exception.errorId())),
      idBase_(static_cast<std::uint32_t>(base)),
      style_(static_cast<std::uint32_t>(style)) {
  // Without a recorded location, this file and line stand in, so the header still has a source to
  // show.
  if (const IExceptionLocation* where = exception.locationAtIndex(0)) {
    sourceFile_ = plat::fileNameOf(where->fileName());
    sourceLine_ = static_cast<std::uint32_t>(where->lineNumber());
  } else {
    sourceFile_ = plat::fileNameOf(__FILE__);
    sourceLine_ = __LINE__;
  }
  formatText(usage, library, exception.insert(1), exception.insert(2), exception.insert(3),
             exception.insert(4));
  formatHeader();
}

MsgInfo::~MsgInfo() = default;

void MsgInfo::formatText(MsgInfoUsage usage, const IString& library, const IString& insert1,
                         const IString& insert2, const IString& insert3, const IString& insert4) {
  // With an empty library name or id 0 nothing is loaded; text_ stays as it was and still goes
  // through the replacements below.
  if (usage != textGiven && !library.isEmpty() && messageId_ > 0) {
    try {
      // The message file call receives the inserts itself. The two string table branches return
      // raw text and depend on the replaceText calls below.
      if (usage == messageFile) {
        text_ = istr(plat::getMessage(str(library), messageId_,
                                      {str(insert1), str(insert2), str(insert3), str(insert4),
                                       "", "", "", "", ""}));
      } else if (const auto texts = heldTexts(library)) {
        text_ = istr(texts->loadString(messageId_));
      } else {
        DynamicLinkLibrary lib(library.c_str(), 0, nullptr, IString(), 0, kErrorLogFile);
        text_ = lib.loadString(messageId_);
      }
    } catch (...) {
      // Reported once to the trace; the message itself is then not shown.
      ExcInfo failure(namesDefaultLibrary(library) ? kMsgDefaultLibraryMissing : kMsgLibraryMissing,
                      library, IString(), IString(), IString(), __FILE__, __LINE__);
      failure.handle(resourceLibrary, kUtilityMessages, kUtilityPrefix, 0, styleTrace, nullptr,
                     IString(), 0, kErrorLogFile);
      textValid_ = 0;
    }
  }
  // The passes run in order over the same text, so a "%2" that the first insert brings in is
  // filled by the second pass.
  if (textValid_) {
    replaceText("%1", insert1);
    replaceText("%2", insert2);
    replaceText("%3", insert3);
    replaceText("%4", insert4);
  }
}

// An empty insert simply removes its placeholder. The removal repeats because cutting one out can
// join its neighbours into another: "%%11" becomes "%1", which the next round removes. indexOf
// counts from 1 and gives 0 when nothing is found.
void MsgInfo::replaceText(const IString& placeholder, const IString& insert) {
  if (placeholder.isEmpty()) return;
  if (!insert.isEmpty()) text_.change(placeholder, insert);
  // Whatever is left of the placeholder goes, also one an insert brought in.
  while (text_.indexOf(placeholder) != 0) text_.change(placeholder, IString());
}

void MsgInfo::formatHeader() {
  if (!textValid_) return;
  // A blank letter means the text has not been classified yet. setStyle comes through here again,
  // and without this test each call would cut two more characters from the text. "E Disk full"
  // yields letter 'E', severity 20 and the text "Disk full".
  if (severityLetter_ == ' ') {
    const SeverityRule rule = severityOf(text_.isEmpty() ? '\0' : text_[1]);
    severityLetter_ = rule.letter;
    severity_ = rule.severity;
    // A real 'I' and the fallback for an unlisted character give the same letter and number; this
    // flag tells them apart.
    severityKnown_ = !text_.isEmpty() && std::string("IQWESTAB").find(text_[1]) != std::string::npos;
    text_.remove(1, 2);
  }
  std::string header;
  // Style 0 means no header, but it is tested after the severity step, so the text loses its
  // severity prefix in this case too.
  if (style_ == 0) {
    header_ = IString();
    return;
  }
  // With id 2105 and base 2000 the shown number is 105, printed as "0105".
  const std::uint32_t shownId = messageId_ - idBase_;  // unsigned: never negative
  if (style_ & headerDateTime) header += nlsDateTime(localNow()) + "  ";
  if ((style_ & headerSourceFile) && !sourceFile_.isEmpty())
    header += IString(sourceFile_).leftJustify(12).str() + "  ";
  if ((style_ & headerSourceLine) && sourceLine_ > 0) header += zeroFilled(sourceLine_, 5) + "  ";
  if (style_ & headerId)
    header += str(prefix_) + zeroFilled(shownId, 4) + severityLetter_ + "  ";
  // This assigns instead of appending, so the listing form replaces the parts built above. Prefix
  // "ABC", number 105 and severity 20 give "*ABC0105: %1 20 "; the "%1" stays, as replaceText
  // works on text_ only.
  if (style_ & headerListing)
    header = "*" + str(prefix_) + zeroFilled(shownId, 4) + ": %1 " +
             zeroFilled(static_cast<std::uint32_t>(severity_), 2) + " ";
  header_ = istr(header);
}

// Only the header is rebuilt; the text and severity are kept. For a message whose text failed to
// load, the header is left alone.
void MsgInfo::setStyle(unsigned long style) {
  style_ = static_cast<std::uint32_t>(style);
  formatHeader();
}

namespace {

// The message box of the windows library, bound on the first box; null when
// the library or its entry is missing (reported once to the trace).
MessageBoxEntry messageBoxEntry() {
  // The initialiser runs once, even with several threads, and a null result is kept too, so a
  // failed load is not tried again.
  static const MessageBoxEntry entry = []() -> MessageBoxEntry {
    try {
      // Held to the end of the process and never destroyed: the entry it
      // gives is kept in a static, and a library loaded by name may take this
      // one away before the static destructors of the others run.
      static DynamicLinkLibrary* windows = new DynamicLinkLibrary(kWindowsLibrary, 0);
      void (*proc)() = nullptr;
      windows->LoadProc(kMessageBoxEntry, proc, 0);
      // The compiler cannot check this cast: MessageBoxEntry has to match the real signature of
      // the library's entry.
      return reinterpret_cast<MessageBoxEntry>(proc);
    } catch (ExcInfo& failure) {
      failure.handle(MsgInfo::resourceLibrary, kUtilityMessages, kUtilityPrefix, 0,
                     MsgInfo::styleTrace, nullptr, IString(), 0, kErrorLogFile);
    } catch (...) {
    }
    // Reached after a caught failure. An exception leaving the initialiser would leave `entry`
    // unset, and the next box would repeat the load.
    return nullptr;
  }();
  return entry;
}

}  // namespace

int MsgInfo::showDialog(IWindow* owner, const IString& helpLibraries, unsigned long helpPanel) {
  const MessageBoxEntry show = messageBoxEntry();
  if (!show) return noResponse;
  return show({owner, header_, text_, style_, severityLetter_, severityKnown_, helpLibraries,
               helpPanel});
}

// Each output chosen by the style is tried even if an earlier one failed; one failure is enough to
// turn the result from 1 to 0.
int MsgInfo::show(IWindow* owner, const IString& helpLibraries, unsigned long helpPanel,
                  const IString& logFile) {
  if (!textValid_) return 0;
  int result = 1;
  const std::string line = str(header_) + str(text_);

  if (style_ & stylePrinter) {
    const PrintResult printed = appendToPrintDevice(line);
    if (printed == PrintResult::CannotOpen) {
      // The failure is a message of its own, shown with kUserStyle and not with this message's
      // style. A failed write, by contrast, only lowers the result.
      MsgInfo failure(resourceLibraryPlain, kUtilityMessages, kUtilityPrefix,
                      kMsgPrintDeviceFailed, 0, plat::fileNameOf(__FILE__), __LINE__, kUserStyle,
                      "PRN");
      failure.show(owner, helpLibraries, helpPanel, logFile);
      result = 0;
    } else if (printed == PrintResult::WriteFailed) {
      result = 0;
    }
  }

  // A missing log file name skips this output without counting as a failure.
  if ((style_ & styleLogFile) && !logFile.isEmpty()) {
    const std::string path = placeInTmpDir(str(logFile));
    const AppendResult appended = appendLine(path, line);
    if (appended == AppendResult::CannotOpen) {
      ExcInfo failure(kMsgOutputFileFailed, istr(path), IString(), IString(), IString(), __FILE__,
                      __LINE__);
      failure.handle(resourceLibrary, kUtilityMessages, kUtilityPrefix, 0, styleTrace, nullptr,
                     IString(), 0, kErrorLogFile);
      result = 0;
    } else if (appended == AppendResult::WriteFailed) {
      result = 0;
    }
  }

  // styleTrace leaves out 'I', and with it unlisted letters that fell back to 'I', but lets 'Q'
  // through.
  if ((style_ & styleTraceAlways) || ((style_ & styleTrace) && severityLetter_ != 'I'))
    plat::trace(line);

  if (style_ & styleDialog) {
    // The user's answer goes to response_; the return value tells only whether the outputs worked.
    response_ = static_cast<unsigned char>(showDialog(owner, helpLibraries, helpPanel));
    if (response_ == noResponse) result = 0;
  }
  return result;
}
