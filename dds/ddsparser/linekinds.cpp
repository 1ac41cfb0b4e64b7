// Line kinds of DDS source, their column templates (one style letter per
// column), editor classes, ruler texts and column vocabularies, and the
// upper-casing of changed statements.
#include <array>
#include <cctype>
#include <string>

#include "base/toolbase.h"
#include "dds/ddsparser/parserids.h"
#include "dds/ddsparser/parserstate.h"

namespace ddsparser {

namespace {

struct Run {
  char letter;
  int first, last;
};

std::string buildTemplate(std::initializer_list<Run> runs) {
  std::string t(kTemplateColumns, '_');
  for (const Run& r : runs)
    for (int c = r.first; c <= r.last; ++c) t[c - 1] = r.letter;
  return t;
}

// The conditioning columns 7-16 shared by the conditioned templates.
#define DDS_CONDITIONED {'C', 7, 7}, {'D', 8, 8}, {'E', 9, 10}, {'D', 11, 11}, {'E', 12, 13}, {'D', 14, 14}, {'E', 15, 16}
#define DDS_HEAD {'A', 1, 5}, {'B', 6, 6}
#define DDS_TAIL {'C', 81, 102}

const std::array<std::string, 18>& templates() {
  static const std::array<std::string, 18> t = {
      buildTemplate({}),
      buildTemplate({DDS_HEAD, {'C', 7, 102}}),
      buildTemplate({DDS_HEAD, {'G', 17, 17}, {'Z', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'Z', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, DDS_CONDITIONED, {'W', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'F', 17, 17}, {'K', 19, 28}, {'X', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, DDS_CONDITIONED, {'X', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'D', 7, 8}, {'E', 9, 10}, {'D', 11, 11}, {'E', 12, 13}, {'D', 14, 14},
                     {'E', 15, 16}, {'L', 19, 28}, {'P', 29, 29}, {'Q', 30, 34}, {'R', 35, 35},
                     {'S', 36, 37}, {'T', 38, 38}, {'Y', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, DDS_CONDITIONED, {'L', 19, 28}, {'P', 29, 29}, {'Q', 30, 34}, {'R', 35, 35},
                     {'S', 36, 37}, {'T', 38, 38}, {'U', 39, 41}, {'V', 42, 44}, {'Y', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, DDS_CONDITIONED, {'Y', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'J', 17, 17}, {'Y', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'Y', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'I', 17, 17}, {'N', 19, 28}, {'Y', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'W', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'X', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'L', 19, 28}, {'P', 29, 29}, {'Q', 30, 34}, {'R', 35, 35}, {'S', 36, 37},
                     {'T', 38, 38}, {'Y', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'L', 19, 28}, {'Q', 30, 34}, {'R', 35, 35}, {'S', 36, 37}, {'T', 38, 38},
                     {'Y', 45, 80}, DDS_TAIL}),
      buildTemplate({DDS_HEAD, {'H', 17, 17}, {'M', 19, 28}, {'Y', 45, 80}, DDS_TAIL}),
  };
  return t;
}
#undef DDS_CONDITIONED
#undef DDS_HEAD
#undef DDS_TAIL

// Template number of each line kind by source type (-1: never given).
constexpr int kTemplateOf[kLineKinds][5] = {
    {0, 0, 0, 0, 0},        {0, 0, 0, 0, 0},        {1, 1, 1, 1, 1},       {1, 1, 1, 1, 1},
    {4, 4, 4, 13, 13},      {5, 5, 5, 5, 5},        {6, 6, 6, 14, 14},     {8, 8, 7, 16, 15},
    {9, 9, 9, 11, 11},      {2, -1, -1, -1, -1},    {3, -1, -1, -1, -1},   {-1, -1, -1, 17, 17},
    {-1, -1, -1, 11, 11},   {-1, -1, -1, 10, -1},   {-1, -1, -1, 11, -1},  {-1, -1, -1, 12, -1},
};

char columnOf(const std::string& text, int column) {
  return column >= 1 && static_cast<std::size_t>(column) <= text.size() ? text[column - 1] : ' ';
}

bool isComment(const std::string& text) { return columnOf(text, 7) == '*'; }

// The kind that column 17 names (step 2 of the classification); LINE_NONE
// when it names none.
LineKind nameTypeKind(QuilletCONTEXT* context, tele* element, const std::string& text, int type) {
  switch (columnOf(text, 17)) {
    case 'R': return LINE_REC;
    case 'H': return type == kDisplayFile ? LINE_HELP : LINE_NONE;
    case 'K': return type == kPhysicalFile || type == kLogicalFile ? LINE_KEY : LINE_NONE;
    case 'J': return type == kLogicalFile ? LINE_JOIN : LINE_NONE;
    case 'S':
    case 'O': return type == kLogicalFile ? LINE_SELO : LINE_NONE;
    case ' ': {
      bool blank = true;
      for (int c = 19; c <= 44 && blank; ++c) blank = columnOf(text, c) == ' ';
      if (blank) return LINE_NONE;
      if (type != kLogicalFile) return LINE_FLD;
      for (tele* e = previousLine(context, element); e; e = previousLine(context, e)) {
        const std::string above = lineText(context, e);
        if (isComment(above)) continue;
        const char nt = columnOf(above, 17);
        if (nt == 'R') return LINE_FLD;
        if (nt == 'S' || nt == 'O') return LINE_SELO;
      }
      return LINE_SPACE;
    }
    default: return LINE_NONE;
  }
}

std::string upperPadded(const std::string& text) {
  std::string s = paddedText(text, kTemplateColumns);
  for (char& c : s)
    if (!EditIsCharDBCS(static_cast<unsigned char>(c))) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool endsWithContinuation(const std::string& text) {
  const auto last = text.find_last_not_of(' ');
  return last != std::string::npos && last >= 44 && (text[last] == '+' || text[last] == '-');
}

bool isKeywordKind(int kind) {
  return kind == LINE_FILEKWD || kind == LINE_RECKWD || kind == LINE_FLDKWD || kind == LINE_HELPKWD ||
         kind == LINE_KEYKWD || kind == LINE_JOINKWD || kind > LINE_SELO;
}

}  // namespace

const char* templateText(int index) { return templates().at(index).c_str(); }

void loadTemplates(DocumentState* state) {
  const int type = baseType(state->sourceType());
  for (int k = 0; k < kLineKinds; ++k) {
    const int t = type >= 0 && type <= 4 ? kTemplateOf[k][type] : -1;
    state->templates[k] = t < 0 ? nullptr : templateText(t);
  }
}

void loadRulerTexts(Ruler* ruler, DocumentState* state) {
  const int type = baseType(state->sourceType());
  const bool database = type == kLogicalFile || type == kPhysicalFile;
  auto load = [&](unsigned long id) { return resourceText(state->resources, id); };
  std::string* t = ruler->texts;
  static constexpr unsigned long kFieldRulerOf[5] = {
      parsertext::kRulerNameWithLocation, parsertext::kRulerNameWithLocation, parsertext::kRulerNameWithIndicators,
      parsertext::kRulerNameWithoutReference, parsertext::kRulerNameWithReference};
  static constexpr unsigned long kFieldOf[5] = {
      parsertext::kRulerFieldWithLocation, parsertext::kRulerFieldWithLocation, parsertext::kRulerFieldWithIndicators,
      parsertext::kRulerFieldWithoutReference, parsertext::kRulerFieldWithReference};
  if (type < 0 || type > 4) return;
  t[kFieldRuler] = load(kFieldRulerOf[type]);
  t[LINE_NONE] = load(text::kRulerNone);
  t[LINE_SPACE] = t[kFieldRuler];
  t[LINE_COMMENT] = t[LINE_SPECIAL_COMMENT] = load(parsertext::kRulerComment);
  t[LINE_FILEKWD] = load(database ? parsertext::kRulerDatabaseKeywords : parsertext::kRulerFileKeywords);
  t[LINE_REC] = load(parsertext::kRulerRecord);
  t[LINE_RECKWD] = t[LINE_FLDKWD] = t[LINE_FILEKWD];
  t[LINE_FLD] = load(kFieldOf[type]);
  if (type == kDisplayFile) {
    t[LINE_HELP] = load(parsertext::kRulerHelp);
    t[LINE_HELPKWD] = load(parsertext::kRulerHelpKeywords);
  }
  if (database) {
    t[LINE_KEY] = t[LINE_REC];
    t[LINE_KEYKWD] = t[LINE_FILEKWD];
  }
  if (type == kLogicalFile) {
    t[LINE_JOIN] = t[LINE_SELO] = t[LINE_REC];
    t[LINE_JOINKWD] = load(parsertext::kRulerDatabaseKeywords);
  }
  ruler->shownKind = 0;
  ruler->dialog = nullptr;
}

namespace {

// The kind of a keyword or continuation line: that of the nearest statement
// above it that has a kind of its own, comments passed over.
LineKind governingKind(QuilletCONTEXT* context, tele* element, int type) {
  for (tele* e = previousLine(context, element); e; e = previousLine(context, e)) {
    const std::string above = lineText(context, e);
    if (isComment(above)) continue;
    switch (nameTypeKind(context, e, above, type)) {
      case LINE_REC: return LINE_RECKWD;
      case LINE_FLD: return LINE_FLDKWD;
      case LINE_HELP: return LINE_HELPKWD;
      case LINE_KEY: return LINE_KEYKWD;
      case LINE_JOIN: return LINE_JOINKWD;
      case LINE_SELO: return LINE_SELO;
      default: break;
    }
  }
  return LINE_FILEKWD;
}

}  // namespace

LineKind classifyLine(QuilletCONTEXT* context, tele* element, const std::string& text, DocumentState* state) {
  const int type = baseType(state->sourceType());
  if (type < 0 || type > 4) return LINE_NONE;
  const std::string s = upperPadded(text);
  if (s[6] == '*') return s[7] == '%' && s[8] == '%' ? LINE_SPECIAL_COMMENT : LINE_COMMENT;
  const LineKind own = nameTypeKind(context, element, s, type);
  if (own != LINE_NONE) return own;
  return governingKind(context, element, type);
}

std::uint32_t classBitsFor(int kind) {
  if (kind <= LINE_SPACE) return 0x80000000u;
  if (kind <= LINE_SPECIAL_COMMENT) return 0xC0000000u;
  if (kind > LINE_SELO) return 0x80000000u;
  return 0x80000000u | (0x20000000u >> (kind - LINE_FILEKWD));
}

LineKind markLine(QuilletCONTEXT* context, tele* element, DocumentState* state) {
  const LineKind kind = classifyLine(context, element, lineText(context, element), state);
  unsigned long word = 0;
  EditQueryClass(context, element, &word);
  word = (word & 0x3FFFFu) | classBitsFor(kind);
  EditSetClass(context, element, word);
  return kind;
}

int styleLine(QuilletCONTEXT* context, tele* element, DocumentState* state, int kind, int length) {
  if (!element || EditIsShowLine(element)) return 0;
  const char* t = kind >= 0 && kind < kLineKinds && state->templates[kind] ? state->templates[kind] : templateText(0);
  std::string styles(t, static_cast<std::size_t>(std::min(length, kTemplateColumns)));
  if (length > kTemplateColumns) styles.append(static_cast<std::size_t>(length - kTemplateColumns), '_');
  EditSetStyle(context, element, static_cast<unsigned short>(styles.size()), styles.c_str());
  return 0;
}

bool upperCaseText(char* text, int length, int kind, bool inQuote) {
  auto up = [](char& c) {
    if (!EditIsCharDBCS(static_cast<unsigned char>(c))) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  };
  if (kind == LINE_COMMENT || kind == LINE_SPECIAL_COMMENT) {
    for (int i = 0; i < length && i < 6; ++i) up(text[i]);
    return inQuote;
  }
  for (int i = 0; i < length && i < 80; ++i) {
    if (i < 44) {
      up(text[i]);
    } else if (text[i] == '\'') {
      inQuote = !inQuote;
    } else if (!inQuote) {
      up(text[i]);
    }
  }
  return inQuote;
}

namespace {

void upperCaseLine(QuilletCONTEXT* context, tele* element, int kind, bool& inQuote) {
  unsigned short length = 0;
  char* text = nullptr;
  if (EditQueryText(context, element, &length, &text) != 0 || !text) return;
  inQuote = upperCaseText(text, length, kind, inQuote);
}

}  // namespace

void upperCaseStatement(QuilletCONTEXT* context, tele* element, DocumentState* state, int kind) {
  if (kind <= LINE_SPACE) return;
  bool inQuote = false;
  if (kind == LINE_COMMENT || kind == LINE_SPECIAL_COMMENT) {
    upperCaseLine(context, element, kind, inQuote);
    return;
  }
  const int type = baseType(state->sourceType());
  tele* first = element;
  if (isKeywordKind(kind)) {
    for (tele* e = previousLine(context, element); e; e = previousLine(context, e)) {
      const std::string above = lineText(context, e);
      if (isComment(above)) continue;
      if (!endsWithContinuation(above)) break;
      first = e;
      const LineKind k = nameTypeKind(context, e, above, type);
      if (k != LINE_NONE && k != LINE_SPACE) break;
    }
  }
  for (tele* e = first; e; e = nextLine(context, e)) {
    const LineKind k = classifyLine(context, e, lineText(context, e), state);
    if (k <= LINE_SPECIAL_COMMENT) continue;
    upperCaseLine(context, e, k, inQuote);
    if (!endsWithContinuation(lineText(context, e))) break;
  }
}

int parseLine(QuilletCONTEXT* context, tele* element, DocumentState* state) {
  if (!element || EditIsShowLine(element)) return 0;
  const LineKind kind = markLine(context, element, state);
  if (state->autoUpper && !state->totalParsePending) upperCaseStatement(context, element, state, kind);
  int result = 0;
  if (state->tokenHighlight)
    result = styleLine(context, element, state, kind, static_cast<int>(lineText(context, element).size()));
  return result;
}

int totalParse(QuilletCONTEXT* context, DocumentState* state) {
  tele* first = firstLine(context);
  tele* last = lastLine(context);
  for (tele* e = first; e; e = nextLine(context, e)) {
    parseLine(context, e, state);
    if (state->tokenHighlight && stopRequested(context)) {
      // The user stopped the colouring: the rest keeps its classes only.
      state->tokenHighlight = 0;
      EditCheckMenuItem(context, state->tokenMenuId, 0);
      EditResetStyles(context);
    }
    if (e == last) break;
  }
  EditFreeLineRange(context, first, last);
  state->totalParsePending = 0;
  return 0;
}

const char* conditionCodes(int type) {
  switch (baseType(type)) {
    case kLogicalFile:
    case kPhysicalFile: return " *";
    default: return " AO*";
  }
}

const char* nameTypes(int type) {
  switch (baseType(type)) {
    case kDisplayFile: return " RH";
    case kPrinterFile:
    case kIcfFile: return " R";
    case kLogicalFile: return " RJKSO";
    case kPhysicalFile: return " RK";
    default: return " ";
  }
}

const char* dataTypes(int type) {
  switch (baseType(type)) {
    case kDisplayFile: return " XANSYWIDMFLTZJOEG";
    case kPrinterFile: return " ASFLTZOG";
    case kIcfFile: return " PSBFAO";
    case kLogicalFile:
    case kPhysicalFile: return " PSBFAHLTZJOEG";
    default: return " ";
  }
}

const char* usageCodes(int type) {
  switch (baseType(type)) {
    case kDisplayFile: return " OIBHMP";
    case kPrinterFile: return " OP";
    case kIcfFile: return " BP";
    case kLogicalFile: return " BIN";
    case kPhysicalFile: return " B";
    default: return " ";
  }
}

}  // namespace ddsparser
