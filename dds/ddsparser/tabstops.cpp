// Tab stops by line kind and the editor's field columns.
#include <cstring>

#include "dds/ddsparser/parserstate.h"

namespace ddsparser {

namespace {

// Rows of stops, columns counted from 0.
constexpr std::uint16_t kDefault[] = {6, 9, 19, 29, 39, 49, 59, 69, 79, 89, 101};
constexpr std::uint16_t kConditionedKeyword[] = {6, 7, 44};
constexpr std::uint16_t kPlainKeyword[] = {6, 44};
constexpr std::uint16_t kNameLine[] = {6, 16, 18, 44};
constexpr std::uint16_t kHelpLine[] = {6, 16, 44};
constexpr std::uint16_t kFieldWithLocation[] = {6, 7, 18, 28, 29, 34, 35, 37, 38, 41, 44};
constexpr std::uint16_t kIcfField[] = {6, 7, 18, 28, 29, 34, 35, 37, 44};
constexpr std::uint16_t kPhysicalField[] = {6, 18, 28, 29, 34, 35, 37, 44};
constexpr std::uint16_t kLogicalField[] = {6, 18, 29, 34, 35, 37, 44};

// Pairs a row with its length, so the count can't drift from the array. Rows must be in ascending
// order, as both tab functions search them on that assumption.
template <std::size_t N>
constexpr TabStops row(const std::uint16_t (&stops)[N]) {
  return {stops, static_cast<std::uint16_t>(N)};
}

// Columns here count from 1, while the stops count from 0: stop 18 is column 19. An unlisted type
// gives null, which setTabFields takes as nothing to set.
const char* fieldColumns(int type) {
  switch (baseType(type)) {
    case kDisplayFile:
    case kPrinterFile: return "7 8 17 19 29 30 35 36 38 39 42 45 81";
    case kIcfFile: return "7 8 17 19 29 30 35 36 38 39    45 81";
    case kLogicalFile:
    case kPhysicalFile: return "7   17 19 29 30 35 36 38 39    45 81";
    default: return nullptr;
  }
}

}  // namespace

void loadTabStops(DocumentState* state) {
  const int type = baseType(state->sourceType());
  TabStops* t = state->tabStops;
  // Clearing first leaves a count of 0 for each kind the type doesn't fill below, and drops the
  // rows of an earlier source type.
  for (int k = 0; k < kLineKinds; ++k) t[k] = TabStops{};
  if (type < 0 || type > 4) return;
  const bool database = type == kLogicalFile || type == kPhysicalFile;
  t[LINE_SPACE] = t[LINE_COMMENT] = t[LINE_SPECIAL_COMMENT] = row(kDefault);
  t[LINE_FILEKWD] = t[LINE_RECKWD] = t[LINE_FLDKWD] = database ? row(kPlainKeyword) : row(kConditionedKeyword);
  t[LINE_REC] = row(kNameLine);
  switch (type) {
    case kDisplayFile:
    case kPrinterFile: t[LINE_FLD] = row(kFieldWithLocation); break;
    case kIcfFile: t[LINE_FLD] = row(kIcfField); break;
    case kLogicalFile: t[LINE_FLD] = row(kLogicalField); break;
    default: t[LINE_FLD] = row(kPhysicalField); break;
  }
  if (type == kDisplayFile) {
    t[LINE_HELP] = row(kHelpLine);
    t[LINE_HELPKWD] = row(kConditionedKeyword);
  }
  if (database) {
    t[LINE_KEY] = row(kNameLine);
    t[LINE_KEYKWD] = row(kPlainKeyword);
  }
  if (type == kLogicalFile) {
    t[LINE_JOIN] = t[LINE_SELO] = row(kNameLine);
    t[LINE_JOINKWD] = row(kPlainKeyword);
  }
}

// Moves to the next stop on the line, or to column 1 of the next line when no stop is left. The
// stops depend on the line's kind, so the line is classified anew at each call.
int tabForward(QuilletCONTEXT* context, tele* element, DocumentState* state) {
  char buffer[kEditParameterBuffer] = {};
  EditQueryParameter(context, element, "CURSORCOL", buffer);
  // A reply with a minus sign after the name leaves the move to the editor's own tab.
  if (std::strncmp(buffer, "CURSORCOL -", 11) == 0) {
    EditInvokeCommand(context, nullptr, "PRIMITIVE", "NEXTTAB");
    return 0;
  }
  tele* line = nullptr;
  unsigned short column = 1;
  EditQueryCursor(context, &line, &column);
  if (!element) element = line;
  if (!element) return 0;
  const TabStops& stops = state->tabStops[classifyLine(context, element, lineText(context, element), state)];
  const int p = column > 0 ? column - 1 : 0;
  // A line kind without stops also ends here. On the last line the cursor stays where it is.
  if (stops.count == 0 || stops.stops[stops.count - 1] <= p) {
    tele* next = nextLine(context, element);
    if (!next) return 0;
    EditSetCursor(context, next, 1);
    if (context && context->document && (context->document->flags & kQuilletDocDrop))
      lexdrop(context->document, next);
    return 0;
  }
  // Stop 6 serves any cursor before it. Further right, the first greater stop wins: on a name
  // line, column 10 gives p = 9, stop 16 and so column 17.
  int target = 6;
  if (p >= 6) {
    for (std::uint16_t i = 0; i < stops.count; ++i)
      if (stops.stops[i] > p) {
        target = stops.stops[i];
        break;
      }
  }
  EditSetCursor(context, element, static_cast<unsigned short>(target + 1));
  return 0;
}

int tabBackward(QuilletCONTEXT* context, tele* element, DocumentState* state) {
  tele* line = nullptr;
  unsigned short column = 1;
  EditQueryCursor(context, &line, &column);
  if (!element) element = line;
  const int p = column > 0 ? column - 1 : 0;
  if (p == 0 || !element) {
    EditInvokeCommand(context, nullptr, "PRIMITIVE", "PREVIOUSTAB");
    return 0;
  }
  const TabStops& stops = state->tabStops[classifyLine(context, element, lineText(context, element), state)];
  // The last stop below p wins: on a name line, column 19 gives p = 18, stop 16 and so column 17.
  int target = -1;
  for (std::uint16_t i = 0; i < stops.count; ++i)
    if (stops.stops[i] < p) target = stops.stops[i];
  // With no stop below p, columns 2 to 7 go to column 1. A p above 6 gets here only if the kind
  // has no stops, and goes to column 7.
  if (target < 0) target = p > 6 ? 6 : 0;
  EditSetCursor(context, element, static_cast<unsigned short>(target + 1));
  return 0;
}

int setTabFields(QuilletCONTEXT* context, tele* element, DocumentState* state) {
  if (queryParameter(context, nullptr, "GLOBAL.FIELDS") != "ON") return 0;
  const LineKind kind = classifyLine(context, element, lineText(context, element), state);
  // Relies on the order of LineKind: kinds up to LINE_SPECIAL_COMMENT get a blank field list
  // instead of columns.
  if (kind <= LINE_SPECIAL_COMMENT) {
    EditInvokeCommand(context, element, "SET FIELDS", " ");
    return 0;
  }
  if (const char* columns = fieldColumns(state->sourceType()))
    EditInvokeCommand(context, element, "SET FIELDS", columns);
  return 0;
}

}  // namespace ddsparser
