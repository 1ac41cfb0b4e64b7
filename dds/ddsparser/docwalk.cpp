// Switches, source type, read-only state and the walk over a document's text
// lines (show lines are never part of it).
#include <cstdlib>
#include <cstring>

#include "dds/ddsparser/parserstate.h"

namespace ddsparser {

// Returns an owned copy because the value may point into the local buffer. A null answer becomes
// an empty string, so a caller can compare it or pass it to strtol, which then gives 0, without a
// null check.
std::string queryParameter(QuilletCONTEXT* context, tele* element, const char* name) {
  char buffer[kEditParameterBuffer] = {};
  const char* value = EditQueryParameter(context, element, name, buffer);
  return value ? std::string(value) : std::string();
}

// The match is exact and case-sensitive. Whatever else DOCTYPE holds, an empty answer included,
// gives kNotDds, on which openDocument refuses the document.
SourceTypeCode sourceTypeCode(QuilletCONTEXT* context) {
  const std::string type = queryParameter(context, nullptr, "DOCTYPE");
  if (type == "DSPF400") return kDisplayFile;
  if (type == "PRTF400") return kPrinterFile;
  if (type == "ICFF400") return kIcfFile;
  if (type == "LF400") return kLogicalFile;
  if (type == "PF400") return kPhysicalFile;
  return kNotDds;
}

namespace {

// Ties a command letter to the record's switch value and menu item id through member pointers, so
// one loop serves all four switches.
struct SwitchRow {
  char command;
  int DocumentState::*value;
  std::uint16_t DocumentState::*menu;
  const char* global;
};
// The global names must stay the same as those openDocument reads, or a switch saved here is not
// found at the next open.
const SwitchRow kSwitches[] = {
    {'Z', &DocumentState::tokenHighlight, &DocumentState::tokenMenuId, "GLOBAL.DDS_TOKEN_HILITE"},
    {'C', &DocumentState::autoSyntax, &DocumentState::syntaxMenuId, "GLOBAL.DDS_AUTO_SYNTAX"},
    {'U', &DocumentState::autoUpper, &DocumentState::upperMenuId, "GLOBAL.DDS_AUTO_UPPER"},
    {'R', &DocumentState::autoRuler, &DocumentState::rulerMenuId, "GLOBAL.DDS_AUTO_RULER"},
};

}  // namespace

// Flips the switch, sets the menu check mark to match and saves "1" or "0" under the global name.
// The result is that of the save, or 0 for a letter without a row.
int toggleSwitch(QuilletCONTEXT* context, DocumentState* state, char which) {
  for (const SwitchRow& row : kSwitches) {
    if (row.command != which) continue;
    int& value = state->*row.value;
    value = value == 0 ? 1 : 0;
    EditCheckMenuItem(context, state->*row.menu, value);
    // Only token highlighting changes the display at once. The other switches are just stored, and
    // dispatch reads, for example, autoSyntax and autoRuler when a later command arrives.
    if (which == 'Z') {
      if (value)
        highlightLines(context, firstLine(context), lastLine(context), state);
      else
        EditResetStyles(context);
    }
    return lexsavset(context ? context->document : nullptr, row.global, value ? "1" : "0");
  }
  return 0;
}

void setReadOnly(QuilletCONTEXT* context, int on) {
  EditInvokeCommand(context, nullptr, "READONLY", on ? "ON" : "OFF");
}

int isReadOnly(QuilletCONTEXT* context) {
  char buffer[kEditParameterBuffer] = {};
  EditQueryParameter(context, nullptr, "READONLY", buffer);
  // The buffer is compared as a whole, parameter name included, unlike queryParameter, which uses
  // the returned pointer. A buffer left empty counts as not read-only.
  return std::strcmp(buffer, "READONLY ON") == 0 ? 1 : 0;
}

std::string lineText(QuilletCONTEXT* context, tele* element) {
  unsigned short length = 0;
  char* text = nullptr;
  // A null element, a failed query and a null text all give an empty string, so callers cannot
  // tell them from an empty line.
  if (!element || EditQueryText(context, element, &length, &text) != 0 || !text) return {};
  // A UTF-8 byte-order mark in front of a member's first line is no column.
  if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) return std::string(text + 3, length - 3);
  // Built from the reported length, so the text needs no terminating zero.
  return std::string(text, length);
}

// Classifies and styles each text line from first to last, both included. The results are combined
// with OR, so one failing line makes the total non-zero while the remaining lines are still
// styled.
int highlightLines(QuilletCONTEXT* context, tele* first, tele* last, DocumentState* state) {
  int result = 0;
  for (tele* e = first; e; e = nextLine(context, e)) {
    const std::string text = lineText(context, e);
    const LineKind kind = classifyLine(context, e, text, state);
    result |= styleLine(context, e, state, kind, static_cast<int>(text.size()));
    // The test comes after the styling so that last itself is covered. With a null last the walk
    // runs to the end of the document.
    if (e == last) break;
  }
  EditFreeLineRange(context, first, last);
  return result;
}

namespace {

QuilletDOC* documentOf(QuilletCONTEXT* context) {
  if (context && context->document) return context->document;
  // A zero-filled context stands for the current view: fill it in.
  return nullptr;
}

}  // namespace

tele* firstLine(QuilletCONTEXT* context) {
  QuilletDOC* doc = documentOf(context);
  if (!doc) return nullptr;
  // The walk starts behind the head element. Show lines in front of the first text line are passed
  // over, and a document without text lines gives null.
  tele* e = doc->head.next;
  while (e && EditIsShowLine(e)) e = e->next;
  return e;
}

tele* lastLine(QuilletCONTEXT* context) {
  QuilletDOC* doc = documentOf(context);
  if (!doc || !doc->last) return nullptr;
  tele* e = doc->last;
  if (!EditIsShowLine(e)) return e;
  // The document ends in a show line, so the nearest text line before it is the answer, or null if
  // there is none.
  return previousLine(context, e);
}

tele* nextLine(QuilletCONTEXT*, tele* element) {
  if (!element) return nullptr;
  tele* e = element->next;
  while (e && EditIsShowLine(e)) e = e->next;
  return e;
}

// Goes back through the editor's own call, while nextLine follows the next links directly and so
// leaves its context unused.
tele* previousLine(QuilletCONTEXT* context, tele* element) {
  if (!element) return nullptr;
  tele* e = EditPreviousLine(context, element);
  while (e && EditIsShowLine(e)) e = EditPreviousLine(context, e);
  return e;
}

int removeLineMessages(QuilletCONTEXT* context, tele* element) {
  if (!element) return 0;
  const long number = EditQueryLineNumber(context, element);
  tele* last = element;
  // Elements behind this one that carry no higher line number belong to the same line, so the
  // removal range is stretched to the last of them.
  for (tele* e = nextLine(context, element); e && EditQueryLineNumber(context, e) <= number;
       e = nextLine(context, e))
    last = e;
  EditRemoveMessage(context, 2, element, 1, last, 0xFFFF);
  return 0;
}

// Cuts as well as pads, so the result is always exactly width long: "N5" at width 3 becomes "N5 ",
// and "ABCD" becomes "ABC".
std::string paddedText(const std::string& text, std::size_t width, char pad) {
  std::string out = text.substr(0, width);
  out.resize(width, pad);
  return out;
}

// Removes blanks at both ends only: "  1 2 " gives "1 2". A text of blanks gives an empty string.
std::string strippedText(const std::string& text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(' ');
  return text.substr(begin, end - begin + 1);
}

bool stopRequested(QuilletCONTEXT* context) {
  if (!context) return false;
  // While the context holds no flag pointer, its address goes to EditInitQueryStop and the result
  // of that call is the answer. Once the pointer is set, the flag is read directly.
  if (!context->stopFlag) return EditInitQueryStop(&context->stopFlag) != 0;
  return *context->stopFlag != 0;
}

}  // namespace ddsparser
