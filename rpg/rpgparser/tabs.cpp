// TAB and BACKTAB from field to field of the layout of the cursor line, on
// to the next line's prefix area at the right end and back to the previous
// line at the left end.
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

namespace {

constexpr unsigned short kLastTabColumn = 100;

// Tab stops of each layout, as 1-based editor columns.
const std::vector<std::uint16_t> kTabStops[kLayoutCount] = {
    {},
    {6, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
    {7, 8, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
    {7, 81, 100},
    {7, 17, 18, 19, 20, 21, 22, 23, 28, 29, 34, 35, 36, 44, 81, 100},
    {44, 81, 100},
    {7, 22, 23, 24, 26, 33, 40, 41, 44, 81, 100},
    {44, 81, 100},
    {7, 81, 100},
    {7, 24, 44, 81, 100},
    {7, 81, 100},
    {7, 17, 19, 20, 21, 23, 28, 29, 30, 31, 36, 37, 38, 39, 44, 45, 46, 81, 100},
    {16, 21, 23, 28, 29, 30, 31, 36, 37, 38, 39, 44, 45, 46, 81, 100},
    {31, 35, 36, 37, 42, 47, 49, 63, 65, 67, 69, 71, 73, 81, 100},
    {7, 21, 81, 100},
    {21, 49, 63, 65, 69, 71, 73, 81, 100},
    {7, 9, 12, 26, 36, 50, 64, 69, 71, 73, 75, 81, 100},
    {7, 9, 12, 26, 36, 81, 100},
    {36, 81, 100},
    {81, 100},
    {8, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
    {81, 100},
    {7, 17, 18, 21, 30, 40, 43, 46, 49, 81, 100},
    {16, 21, 30, 81, 100},
    {21, 30, 44, 45, 47, 52, 53, 81, 100},
    {53, 81, 100},
    {7, 17, 18, 21, 30, 81, 100},
    {1, 4, 6, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
    {6, 7, 8, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
    {6, 7, 8, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
};

int prefixEntryColumn(QuilletCONTEXT* context, tele* element) {
  const std::string format = queryParameter(context, element, "PREFIXFORMAT");
  return EditInvokeCommand(context, element, "SET", format.rfind("999999", 0) == 0 ? "CURSORCOL -5" : "CURSORCOL -4");
}

bool prefixShown(QuilletCONTEXT* context, tele* element) {
  std::string shown = queryParameter(context, element, "PREFIXSHOW");
  if (shown.rfind("DEFAULT", 0) == 0) shown = queryParameter(context, element, "DEFAULT.PREFIXSHOW");
  return shown.rfind("OFF", 0) != 0;
}

void lineDrop(QuilletCONTEXT* context, tele* element) {
  if (context && context->document && (context->document->flags & kQuilletDocDrop))
    lexdrop(context->document, element);
}

}  // namespace

const std::vector<std::uint16_t>& TabStopsOf(LineLayout layout) {
  for (int i = 0; i < variant.tabRowCount; ++i)
    if (variant.tabRows[i].layout == layout) return variant.tabRows[i].stops;
  return kTabStops[layout];
}

int TabForward(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  const std::string col = queryParameter(context, element, "CURSORCOL");
  if (col.rfind("-", 0) == 0 || col.rfind("0", 0) == 0) return EditInvokeCommand(context, element, "PRIMITIVE", "NEXTTAB");
  tele* line = nullptr;
  unsigned short column = 1;
  EditQueryCursor(context, &line, &column);
  if (!line) line = element;
  const std::uint16_t c = static_cast<std::uint16_t>(column - 1);
  if (c < kLastTabColumn - 1) {
    const LineLayout layout = LayoutOfLine(context, line, file);
    std::uint16_t target = c + 1;
    if (layout != CompileTimeData && c < 5) {
      target = 6;
    } else {
      for (std::uint16_t stop : TabStopsOf(layout))
        if (stop - 1 > c) {
          target = stop;
          break;
        }
    }
    EditSetCursor(context, line, target);
    return 0;
  }
  tele* next = GOTONextLine(context, line);
  if (!next || EditInvokeCommand(context, line, "NEXT", "VISIBLE") != 0) return 0;
  if (prefixShown(context, next)) {
    queryParameter(context, next, "PREFIXFORMAT");
    setParameter(context, next, "CURSORPOS 1");
    EditSetCursor(context, next, 1);
    prefixEntryColumn(context, next);
  } else {
    EditSetCursor(context, next, 1);
    setParameter(context, next, "CURSORCOL 1");
  }
  lineDrop(context, next);
  return 0;
}

int TabBackward(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  const std::string colText = queryParameter(context, element, "CURSORCOL");
  const std::string posText = queryParameter(context, element, "CURSORPOS");
  const std::string rowText = queryParameter(context, element, "CURSORROW");
  const long col = std::strtol(colText.substr(0, 3).c_str(), nullptr, 10) - 1;
  const long pos = std::strtol(posText.substr(0, 3).c_str(), nullptr, 10) - 1;
  tele* line = nullptr;
  unsigned short column = 1;
  EditQueryCursor(context, &line, &column);
  if (!line) line = element;
  if (col > 0 || pos > 0) {
    const LineLayout layout = LayoutOfLine(context, line, file);
    const long position = pos + 1;
    long target = 0;
    for (std::uint16_t stop : TabStopsOf(layout))
      if (stop < position) target = stop;
    if (target == 0) target = position > 6 ? 6 : 1;
    EditSetCursor(context, line, static_cast<unsigned short>(target));
    setParameter(context, line, "CURSORPOS " + std::to_string(target));
    return 0;
  }
  if (prefixShown(context, line) && col > -5) {
    EditSetCursor(context, line, 1);
    return prefixEntryColumn(context, line);
  }
  tele* previous = GOTOPreviousLine(context, line);
  if (!previous) return 0;
  EditSetCursor(context, previous, kLastTabColumn);
  EditInvokeCommand(context, previous, "PRIMITIVE", "ENDLINE");
  setParameter(context, previous, "CURSORPOS 100");
  const std::string include = queryParameter(context, previous, "INCLUDE");
  if (include.size() + std::strlen("INCLUDE ") < 20) {
    const long row = std::strtol(rowText.c_str(), nullptr, 10);
    if (row == 1) {
      prefixEntryColumn(context, line);
      setParameter(context, line, "CURSORPOS 1");
      return 0;
    }
    setParameter(context, previous, "CURSORROW " + std::to_string(row - 1));
  }
  lineDrop(context, previous);
  return 0;
}

}  // namespace rpgparser
