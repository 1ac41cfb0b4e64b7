#include "dds/ddsverify/diagnostics.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/sourcereader.h"

namespace {

constexpr const char* kMessageLibrary = "ddsmessages";
constexpr const char* kPrefix = "DDS";

// Messages that also mean source text was dropped.
constexpr ddsmsg::MessageNumber kSourceDroppedMessages[] = {
    ddsmsg::kMsgBadCharacter, ddsmsg::kMsgKeywordTooLong, ddsmsg::kMsgStatementTooLong};

// Fallback of a message the library lacks; "%1%2" take "DDS" and the number.
constexpr const char* kTextNotAvailable = "Text not available for message %1%2.";
constexpr char kFallbackLetter = 'E';
constexpr int kFallbackSeverity = 20;
constexpr int kTerminalSeverity = 50;

// The message library, loaded at the first run and kept while this library
// is loaded (to the end of the process, or until a program that loaded it
// unloads it): every run reads the same texts, and loading them again for
// each one was a large part of the run of a short source. A library that
// could not be loaded is tried again at the next run.
// Set once the library is held; the hold is never given up.
std::atomic<bool> gLibraryHeld{false};

void holdMessageLibrary() {
  static std::mutex lock;
  static std::unique_ptr<MsgLibraryHold> hold;
  const std::lock_guard<std::mutex> guard(lock);
  if (hold && hold->isHeld()) return;
  hold = std::make_unique<MsgLibraryHold>(kMessageLibrary);
  if (hold->isHeld()) gLibraryHeld.store(true, std::memory_order_release);
}

MsgInfo lookUp(unsigned long number, const IString& i1, const IString& i2, const IString& i3,
               const IString& i4) {
  return MsgInfo(MsgInfo::resourceLibrary, kMessageLibrary, kPrefix, number, 0, IString(), 0, 0,
                 i1, i2, i3, i4);
}

}  // namespace

const IString& ddsMessageText(unsigned long number) {
  // Each thread keeps its own texts, so that runs in parallel need no lock.
  // A text read while the library was not held, or not found in it, is read
  // again at the next call.
  struct Texts {
    std::unordered_map<unsigned long, IString> kept;
    std::unordered_map<unsigned long, IString> latest;
  };
  thread_local Texts texts;
  Texts& t = texts;
  const bool held = gLibraryHeld.load(std::memory_order_acquire);
  if (held) {
    const auto found = t.kept.find(number);
    if (found != t.kept.end()) return found->second;
  }
  const MsgInfo msg = lookUp(number, IString(), IString(), IString(), IString());
  if (held && msg.isTextValid()) return t.kept.emplace(number, msg.text()).first->second;
  IString& text = t.latest[number];
  text = msg.text();
  return text;
}

namespace {

// The decimal value of the leading digits of a line text ("0000012.00" is
// 12); 0 when it has none.
unsigned long lineValue(const IString& text) {
  const std::string& s = text.str();
  std::size_t i = s.find_first_not_of(' ');
  unsigned long value = 0;
  for (; i != std::string::npos && i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
    value = value * 10 + static_cast<unsigned long>(s[i] - '0');
  return value;
}

// The decimal text of a value right-justified in `width` positions: padded
// on the left with zeros, or its last `width` characters when longer.
template <typename T>
void appendZeroPadded(std::string& out, T value, std::size_t width) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const std::size_t n = static_cast<std::size_t>(end - digits);
  if (n >= width) {
    out.append(end - width, width);
  } else {
    out.append(width - n, '0');
    out.append(digits, n);
  }
}

// "*DDSnnnn: m ss ", put together in one string.
IString listingHeader(unsigned long number, char marker, int severity) {
  std::string header;
  header.reserve(24);
  header += '*';
  header += kPrefix;
  appendZeroPadded(header, number, 4);
  header += ": ";
  header += marker;
  header += ' ';
  appendZeroPadded(header, severity, 2);
  header += ' ';
  return IString(std::move(header));
}

}  // namespace

ddsErrorInfo::ddsErrorInfo(unsigned long line, unsigned long messageNumber, unsigned int position,
                           unsigned int length, const IString& insert1, const IString& insert2,
                           const IString& insert3, const IString& insert4)
    : line(static_cast<uint32_t>(line)),
      messageNumber(static_cast<uint32_t>(messageNumber)),
      position(position),
      length(length),
      insert1(insert1),
      insert2(insert2),
      insert3(insert3),
      insert4(insert4) {}

bool ddsErrorOrder(const ddsErrorInfo& a, const ddsErrorInfo& b) {
  if (a.line != b.line) return a.line < b.line;
  const bool aPlaced = a.length != 0;
  const bool bPlaced = b.length != 0;
  if (aPlaced != bPlaced) return aPlaced;
  if (aPlaced && a.position != b.position) return a.position < b.position;
  return a.messageNumber < b.messageNumber;
}

ddsDiagnostics::ddsDiagnostics(ddsSourceInfo* source, int echoToTerminal, int listingWanted,
                               int writeEvents, int linesPerPage, int listingWidth,
                               int terminalWidth, ddsListing::listingType type)
    : ddsDiagnostics(source ? source->fileInfo() : ddsFileInfo{}, source, echoToTerminal,
                     listingWanted, writeEvents, linesPerPage, listingWidth, terminalWidth, type) {
  hasRunRecord_ = source != nullptr;
}

ddsDiagnostics::ddsDiagnostics(const ddsFileInfo& run, ddsSourceInfo* source, int echoToTerminal,
                               int listingWanted, int writeEvents, int linesPerPage,
                               int listingWidth, int terminalWidth, ddsListing::listingType type)
    : run_(run),
      hasRunRecord_(true),
      source_(source) {
  holdMessageLibrary();
  listing_ = std::make_unique<ddsListing>(run.listingName, run.sourceName, echoToTerminal,
                                          listingWanted, linesPerPage, listingWidth, terminalWidth,
                                          type);
  events_ = std::make_unique<ddsEvents>(run.eventsName, writeEvents);
  diagnostics_.reserve(100);
  markerText_ = ddsMessageText(ddsmsg::kMsgMarkerText);
  // The listing cycles through the marker characters; it needs at least one.
  if (markerText_.isEmpty()) markerText_ = "*";
  state_ = 1;
}

ddsDiagnostics::~ddsDiagnostics() { state_ = 0; }

void ddsDiagnostics::writeEventsHeader() {
  if (eventsHeaderWritten_) return;
  eventsHeaderWritten_ = true;
  events_->writeTimestampRec();
  events_->writeProcessorRec();
  events_->writeFileIDRec(fileId_, run_.sourceName);
}

unsigned long ddsDiagnostics::currentLine() const {
  return source_ ? source_->currentLineNumber() : 0;
}

int ddsDiagnostics::getSeverityCount(int severityClass) const {
  return severityClass >= 0 && severityClass < 6 ? severityCounts_[severityClass] : 0;
}

int ddsDiagnostics::severityOf(unsigned long messageNumber) {
  const auto known = severities_.find(messageNumber);
  if (known != severities_.end()) return known->second;
  const MsgInfo msg = lookUp(messageNumber, IString(), IString(), IString(), IString());
  const int severity = msg.isTextValid() ? static_cast<int>(msg.severity()) : -1;
  severities_.emplace(messageNumber, severity);
  return severity;
}

void ddsDiagnostics::addErrorMessage(unsigned long messageNumber, unsigned int position,
                                     unsigned int length, const IString& lineNumber,
                                     const IString& insert1, const IString& insert2,
                                     const IString& insert3, const IString& insert4) {
  if (source_ && std::find(std::begin(kSourceDroppedMessages), std::end(kSourceDroppedMessages),
                           messageNumber) != std::end(kSourceDroppedMessages))
    source_->setSourceDroppedOn();
  if (added_ < kMaxCollected) {
    unsigned long line = lineValue(lineNumber);
    if (line == 0) line = currentLine();
    diagnostics_.emplace_back(line, messageNumber, position, length, insert1, insert2, insert3,
                              insert4);
  } else if (added_ == kMaxCollected) {
    diagnostics_.emplace_back(currentLine(), ddsmsg::kMsgTooManyErrors, 0, 0);
  }
  const int severity = severityOf(messageNumber);
  if (severity > highestSeverity_) highestSeverity_ = severity;
  ++added_;
}

void ddsDiagnostics::severeError(unsigned long messageNumber, const IString& insert1,
                                 const IString& insert2, const IString& insert3,
                                 const IString& insert4) {
  const ddsErrorInfo info(0, messageNumber, 0, 0, insert1, insert2, insert3, insert4);
  generateListing();
  // Without source lines the listing wrote no events header; the error list
  // needs it before any ERROR record.
  writeEventsHeader();
  writeError(info);
}

void ddsDiagnostics::writeError(const ddsErrorInfo& info) {
  const MsgInfo msg =
      lookUp(info.messageNumber, info.insert1, info.insert2, info.insert3, info.insert4);
  IString header;
  IString text;
  char letter;
  int severity;
  if (msg.isTextValid()) {
    text = msg.text();
    letter = msg.severityLetter();
    severity = static_cast<int>(msg.severity());
    header = listingHeader(info.messageNumber, info.marker, severity);
  } else {
    text = IString(kTextNotAvailable);
    text.change("%1", kPrefix);
    text.change("%2", IString(static_cast<unsigned long>(info.messageNumber)));
    letter = kFallbackLetter;
    severity = kFallbackSeverity;
    header = listingHeader(ddsmsg::kMsgTextNotAvailable, ' ', severity);
  }
  listing_->writeMessage(header, text);
  listing_->writeMessageStderr(header, text);
  events_->writeErrorRec(fileId_, ddsEvents::annotationChoose, info.line, info.position,
                         info.length, kPrefix, info.messageNumber, letter, severity, text);
  if (severity > highestSeverity_) highestSeverity_ = severity;
  const int severityClass = std::clamp(severity / 10, 0, 5);
  ++severityCounts_[severityClass];
  ++written_;
  if (severity >= kTerminalSeverity && info.messageNumber != ddsmsg::kMsgTerminalNoEnd &&
      info.messageNumber != ddsmsg::kMsgTooManyErrors && info.messageNumber != ddsmsg::kMsgSevereEnd)
    throwTerminal();
}

void ddsDiagnostics::throwTerminal() {
  throw ExcInfo(kTerminalException, IString(), IString(), IString(), IString(), __FILE__, __LINE__,
                IException::recoverable);
}
