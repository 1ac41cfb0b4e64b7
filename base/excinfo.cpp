#include "base/internal.h"
#include "base/text.h"
#include "base/toolbase.h"

#include "platform/win/paths.h"

using namespace toolbase;

namespace {

// The id under which the built-in text of 101 is shown.
constexpr unsigned long kMsgBuiltIn = 100;
// Needs no library, so the failure of the default library itself is always reported.
constexpr const char* kDefaultLibraryMissingText = "E Unable to load the message file %1.DLL.";

constexpr unsigned long kLogMessageStyle = 0x168;
// The ids of DDS compiler messages live in this outside message library.
constexpr const char* kDdsMessages = "ddsmessages";

}  // namespace

ExcInfo::ExcInfo(unsigned long id, const IString& insert1, const IString& insert2,
                 const IString& insert3, const IString& insert4, const char* sourceFile,
                 unsigned long sourceLine, IException::Severity severity)
    : IException(insert1.c_str(), id, severity) {
  // Inserts keep their places: an empty insert between two others stays as
  // an empty text, only empty inserts at the end are left out.
  const IString* rest[] = {&insert2, &insert3, &insert4};
  int last = -1;
  for (int i = 0; i < 3; ++i)
    if (!rest[i]->isEmpty()) last = i;
  for (int i = 0; i <= last; ++i) addText(rest[i]->c_str());
  if (sourceFile)
    addLocation(IExceptionLocation(sourceFile, nullptr, sourceLine));
  else
    addLocation(IExceptionLocation(__FILE__, nullptr, __LINE__));
  logExceptionData();
}

ExcInfo::ExcInfo(const ExcInfo& other) = default;

const char* ExcInfo::name() const { return "ExcInfo"; }

IString ExcInfo::insert(unsigned n) const {
  // Texts stack up newest first; insert 1 is the oldest.
  if (n < 1 || n > textCount()) return IString();
  return IString(text(textCount() - n));
}

int ExcInfo::handle(MsgInfo::MsgInfoUsage usage, const IString& library, const IString& prefix,
                    unsigned long base, unsigned long style, IWindow* owner,
                    const IString& helpLibraries, unsigned long helpPanel,
                    const IString& logFile) {
  if (style == 0) throw ExcInfo(*this);
  if (errorId() == alreadyReported) return 1;
  if (errorId() == kMsgDefaultLibraryMissing) {
    const IExceptionLocation* where = locationAtIndex(0);
    MsgInfo msg(kUtilityPrefix, kMsgBuiltIn,
                where ? IString(plat::fileNameOf(where->fileName())) : IString(plat::fileNameOf(__FILE__)),
                where ? where->lineNumber() : __LINE__, style, kDefaultLibraryMissingText,
                insert(1));
    msg.show(owner, helpLibraries, helpPanel, logFile);
    return 1;
  }
  MsgInfo msg(*this, usage, library, prefix, base, style);
  return msg.show(owner, helpLibraries, helpPanel, logFile);
}

int LogMessage(const IString& module, const IString& prefix, const IString& text) {
  try {
    // The line also goes to the error log, where whoever reads it looks.
    MsgInfo msg(prefix, 0, module, 0, kLogMessageStyle | MsgInfo::styleLogFile, "I " + text);
    return msg.show(nullptr, IString(), 0, kErrorLogFile) ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

IString getDDSMsgText3(unsigned long id, const IString& insert1, const IString& insert2,
                       const IString& insert3) {
  MsgInfo msg(MsgInfo::resourceLibrary, kDdsMessages, "DDS", id, 0, IString(), 0, 0, insert1,
              insert2, insert3, IString());
  return msg.text();
}

namespace {
// The DDS listing header with its marker filled in.
class DdsListingMessage : public MsgInfo {
public:
  using MsgInfo::MsgInfo;
  void blankMarker() { header_.change("%1", " ", 1, 1); }
};
}  // namespace

void putDDSMsg3(int id, const IString& insert1, const IString& insert2, const IString& insert3) {
  DdsListingMessage msg(MsgInfo::resourceLibrary, kDdsMessages, "DDS",
                        static_cast<unsigned long>(id), 0, IString(), 0,
                        MsgInfo::headerListing | MsgInfo::styleTraceAlways, insert1, insert2,
                        insert3, IString());
  msg.blankMarker();
  msg.show(nullptr, IString(), 0, kErrorLogFile);
}
