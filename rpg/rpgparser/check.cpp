// The line syntax check: statements are sent to the line checker (bound by
// ordinal through the platform loader) and its findings become editor
// messages under the statement.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win/library.h"
#include "platform/win/messagefile.h"
#include "platform/win/resourcelibrary.h"
#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

namespace {

constexpr int kMessageKind = 2;
constexpr unsigned short kMessageLastColumn = 2500;
constexpr std::size_t kMessageTextLimit = 130;
constexpr std::uint32_t kOrdinalOpen = 1;
constexpr std::uint32_t kOrdinalCheck = 2;
constexpr std::uint32_t kOrdinalClose = 3;

using OpenFn = void* (*)(const char*);
using CheckFn = int (*)(CheckRecord*, void*, QuilletCONTEXT*, tele*, unsigned char, const char*);
using CloseFn = void (*)(void*);

// The checker library, loaded on first use and kept for the process.
struct Checker {
  std::unique_ptr<plat::Library> library;
  OpenFn open = nullptr;
  CheckFn check = nullptr;
  CloseFn close = nullptr;
  bool tried = false;
};
Checker checker;

// The message library of the checker's texts, loaded with each document
// (as a library is, counting its loads) and freed with the last one.
std::unique_ptr<plat::ResourceLibrary> messageLibrary;
int messageLibraryLoads = 0;

bool bindChecker() {
  if (checker.tried) return checker.check != nullptr;
  checker.tried = true;
  try {
    checker.library = std::make_unique<plat::Library>(variant.checkerLibrary);
    checker.open = checker.library->proc<OpenFn>(kOrdinalOpen);
    checker.check = checker.library->proc<CheckFn>(kOrdinalCheck);
    checker.close = checker.library->proc<CloseFn>(kOrdinalClose);
  } catch (...) {
    checker.open = nullptr;
    checker.check = nullptr;
    checker.close = nullptr;
  }
  if (!checker.open || !checker.check || !checker.close) checker.check = nullptr;
  return checker.check != nullptr;
}

// "&1" to "&9" of a message text take the inserts.
std::string withInserts(std::string text, const std::vector<std::string>& inserts) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      out += n < inserts.size() ? inserts[n] : std::string();
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::string> insertsOf(const CheckMessage& m) {
  std::vector<std::string> inserts(9);
  const std::uint32_t count = std::min<std::uint32_t>(m.value_count, 9);
  for (std::uint32_t j = 0; j < count; ++j)
    if (m.values[j]) inserts[j] = std::string(m.values[j], ::strnlen(m.values[j], sizeof m.text));
  return inserts;
}

}  // namespace

// A number the texts do not hold still shows, by its number alone.
std::string CheckerMessageText(const CheckMessage& m) {
  std::string text;
  try {
    if (variant.messageLibrary) {
      // The string of the message number, "%1" to "%9" taking the inserts.
      if (!messageLibrary) throw std::runtime_error("no message library");
      std::string format = messageLibrary->loadString(m.number);
      if (format.size() > kMessageTextLimit) format.resize(kMessageTextLimit);
      text = plat::substituteInserts(format, insertsOf(m));
    } else {
      text = withInserts(plat::getMessage(variant.messageFile, m.number), insertsOf(m));
    }
  } catch (...) {
    char number[16];
    std::snprintf(number, sizeof number, "%04u    ", static_cast<unsigned>(m.number % 10000));
    text = number;
  }
  if (text.size() > kMessageTextLimit) text.resize(kMessageTextLimit);
  return text;
}

namespace {

bool stopAsked(QuilletCONTEXT* context) {
  if (!context) return false;
  if (!context->stopFlag) return EditInitQueryStop(&context->stopFlag) != 0;
  return *context->stopFlag != 0;
}

long numberOf(QuilletCONTEXT* context, tele* e) { return e ? EditQueryLineNumber(context, e) : 0; }

}  // namespace

void OpenChecker(QuilletCONTEXT* context) {
  if (!bindChecker()) return;
  void* previous = sc;
  if (variant.messageLibrary) {
    // This checker is opened with the handle of its message library.
    sc = reinterpret_cast<void* (*)(void*)>(checker.open)(SCrsrc);
  } else {
    char alias[kHostAliasSize];
    getHostAlias(context, alias);
    sc = checker.open(alias);
  }
  // The handle is the process's: a new open replaces it, and the one it
  // replaces is freed rather than lost.
  if (previous && previous != sc) checker.close(previous);
}

void LoadCheckerMessages() {
  if (!variant.messageLibrary) return;
  ++messageLibraryLoads;
  if (messageLibrary) return;
  try {
    messageLibrary = std::make_unique<plat::ResourceLibrary>(variant.messageLibrary);
  } catch (...) {
    messageLibrary.reset();
  }
  SCrsrc = messageLibrary.get();
}

void CloseChecker() {
  if (sc && checker.close) checker.close(sc);
  sc = nullptr;
}

void ReleaseCheckerMessages() {
  if (!variant.messageLibrary || messageLibraryLoads == 0) return;
  if (--messageLibraryLoads > 0) return;
  messageLibrary.reset();
  SCrsrc = nullptr;
}

int CheckStatement(QuilletCONTEXT* context, tele* element, CheckRecord* record, FileStruct* file,
                   unsigned char continuation) {
  record->first_line = record->main_line = record->last_statement_line = record->last_line_read = element;
  record->message_count = 0;
  if (!IsBeforeCompileTimeData(context, element, file) || !sc || !bindChecker()) return 0;
  const int result = checker.check(record, sc, context, element, continuation,
                                   variant.passSourceName ? "LOCAL" : nullptr);
  return result & (variant.passSourceName ? 0xFFFF : 0xFF);
}

int AddCheckerMessages(QuilletCONTEXT* context, CheckRecord* record) {
  int failure = 0;
  const std::uint16_t count = std::min<std::uint16_t>(record->message_count, kCheckCapacity);
  for (std::uint16_t i = 0; i < count; ++i) {
    const CheckMessage& m = record->messages[i];
    const std::string text = CheckerMessageText(m);
    const long number = std::strtol(text.substr(0, 4).c_str(), nullptr, 10);
    const char* shown = text.size() > 8 ? text.c_str() + 8 : "";
    const unsigned short first = static_cast<unsigned short>(m.start + 1);
    const unsigned short last = static_cast<unsigned short>(std::max<int>(m.start + m.length, first));
    if (EditAddMessage(context, kMessageKind, m.line, first, m.line, last, variant.messagePrefix, number, 'E',
                       shown) != 0)
      failure |= 1;
  }
  return failure;
}

namespace {

// The messages of the statement just checked replace those its lines had:
// a statement that begins above the lines asked for, or goes on below them,
// loses its earlier messages on every one of its lines.
int replaceStatementMessages(QuilletCONTEXT* context, CheckRecord* record) {
  if (record->main_line)
    EditRemoveMessage(context, kMessageKind, record->main_line, 1,
                      record->last_statement_line ? record->last_statement_line : record->main_line,
                      kMessageLastColumn);
  return AddCheckerMessages(context, record);
}

}  // namespace

int SyntaxCheckLine(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  if (!element) return 0;
  CheckRecord record{};
  CheckStatement(context, element, &record, file, 0);
  const int failure = replaceStatementMessages(context, &record);
  const long lastNumber = numberOf(context, record.last_line_read);
  for (tele* e = record.first_line; e && numberOf(context, e) <= lastNumber; e = GOTONextLine(context, e))
    LineParse(context, e, file);
  EditFreeLineRange(context, record.first_line, record.last_line_read);
  return failure;
}

int SyntaxCheckPart(QuilletCONTEXT* context, tele* first, tele* last, FileStruct* file) {
  EditRemoveMessage(context, kMessageKind, first, 1, last, kMessageLastColumn);
  if (!first) return 0;
  int failure = 0;
  tele* rangeStart = first;
  tele* rangeEnd = last;
  const long lastNumber = numberOf(context, last);
  // The first statement of the run may begin above the block; every later
  // one begins on the line after the statement before it, so the checker is
  // told not to look above it (it still reads its continuation lines).
  unsigned char continuation = 0;
  for (tele* e = first; e && !stopAsked(context) && numberOf(context, e) <= lastNumber;) {
    CheckRecord record{};
    CheckStatement(context, e, &record, file, continuation);
    continuation = 1;
    failure = replaceStatementMessages(context, &record);
    if (IsBeforeCompileTimeData(context, e, file)) {
      if (numberOf(context, record.first_line) <= numberOf(context, rangeStart)) rangeStart = record.main_line;
      if (numberOf(context, rangeEnd) <= numberOf(context, record.last_line_read)) rangeEnd = record.last_line_read;
    }
    tele* end = record.last_statement_line ? record.last_statement_line : e;
    e = GOTONextLine(context, end);
  }
  EditFreeLineRange(context, rangeStart, rangeEnd);
  return failure;
}

int SyntaxCheckFile(QuilletCONTEXT* context, FileStruct* file) {
  tele* first = GOTOTopLine(context);
  tele* last = GOTOBottomLine(context);
  if (!first) return 0;
  EditRemoveMessage(context, kMessageKind, first, 1, last, kMessageLastColumn);
  int failure = 0;
  unsigned char continuation = 0;
  for (tele* e = first; e && !stopAsked(context) && IsBeforeCompileTimeData(context, e, file);) {
    CheckRecord record{};
    CheckStatement(context, e, &record, file, continuation);
    continuation = 1;
    failure = AddCheckerMessages(context, &record);
    e = GOTONextLine(context, record.last_statement_line ? record.last_statement_line : e);
  }
  EditFreeLineRange(context, first, last);
  return failure;
}

}  // namespace rpgparser
