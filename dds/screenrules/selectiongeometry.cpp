// Geometry the rules read: the rectangle a selection field (SNGCHCFLD,
// MLTCHCFLD, PSHBTNFLD) or a continued-entry field (CNTFLD) occupies, and
// the window size of a pull-down record from its fields.
#include <algorithm>
#include <cstring>
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

constexpr unsigned kDecimalsColumn = 35, kDecimalsWidth = 2;  // positions 36-37
constexpr uint8_t kParmChoiceField = 68;                      // "&name" choice text
constexpr int kDefaultGutter = 3;

bool isSelectionField(ND_Keyword* chain) {
  return QueryAnyKwd(chain, TK_SNGCHCFLD, TK_MLTCHCFLD, TK_PSHBTNFLD) != nullptr;
}

// The number of a (*NUMCOL n), (*NUMROW n) or (*GUTTER n) group of a
// selection keyword; -1 when the keyword has no such group.
int groupValue(const ND_Keyword* k, const char* group) {
  const keyword_table* entry = KeywordEntryOfToken(k->token);
  const par_table* value = entry ? Schpmtab(group, ParListAfter(entry->parms, 1)) : nullptr;
  if (!value) return -1;
  for (const ND_Parm* p = k->firstParm; p; p = p->next)
    if (p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == value->token && p->subParms && isUsable(p))
      return p->subParms->parmValue.num16;
  return -1;
}

// The length a choice or accelerator text given as "&name" takes: the named
// field's length; -1 when the choice does not count (field missing, or in
// error while errors are skipped).
long namedFieldLength(ND_Record* record, const ND_Parm* p, bool skipErrors) {
  const std::string text = parmText(p);
  const ND_Field* f = QueryFldName(record->recFields, nullptr, text.size() > 1 ? text.c_str() + 1 : "");
  if (!f) return skipErrors ? -1 : 1;
  if (skipErrors && isInError(f)) return -1;
  return f->length;
}

// Blanks standing just before the closing quote of a quoted text.
long trailingBlanks(const std::string& quoted) {
  long n = 0;
  for (size_t i = quoted.size() >= 2 ? quoted.size() - 2 : 0; i > 0 && quoted[i] == ' '; --i) ++n;
  return n;
}

// The first parameter of the accelerators of choice `number` with a length.
long acceleratorLength(ND_Record* record, ND_Keyword* chain, int number, bool skipErrors) {
  for (ND_Keyword* a = QueryKeywd(chain, TK_CHCACCEL); a; a = NextSortedKwd(a)) {
    if (isDropped(a) || (skipErrors && isInError(a))) continue;
    const ND_Parm* n = a->firstParm;
    const ND_Parm* text = n ? n->next : nullptr;
    if (!n || n->parmValue.num16 != number || !text) continue;
    long length;
    if (text->parmType == PAR_CHAR_LITERAL)
      length = static_cast<long>(text->parmTextLength) - 2;
    else
      length = namedFieldLength(record, text, skipErrors);
    if (length > 0) return length;
  }
  return 0;
}

}  // namespace

extern "C" {

int CalcChcTextLen(const char* quotedText) { return ChoiceTextWidth(quotedText); }

void CalcSelFldRect(ND_Record* record, ND_Keyword* chain, int skipErrors, uint16_t* rows, uint16_t* width) {
  *rows = 0;
  *width = 0;
  if (!record) return;
  enum Kind { kMultiple, kSingle, kButtons } kind;
  ND_Keyword* selection;
  if ((selection = QueryKwd(chain, TK_MLTCHCFLD)))
    kind = kMultiple;
  else if ((selection = QueryKwd(chain, TK_SNGCHCFLD)))
    kind = kSingle;
  else if ((selection = QueryKwd(chain, TK_PSHBTNFLD)))
    kind = kButtons;
  else
    return;
  const tokens choiceId = kind == kButtons ? TK_PSHBTNCHC : TK_CHOICE;
  ND_Keyword* first = QueryKeywd(chain, choiceId);
  if (!first) return;
  long numCol = std::max(0, groupValue(selection, "*NUMCOL"));
  long numRow = numCol ? 0 : std::max(0, groupValue(selection, "*NUMROW"));
  const int gutterGiven = groupValue(selection, "*GUTTER");
  const long gutter = gutterGiven >= 0 ? gutterGiven : kDefaultGutter;
  long lines = 0, widestText = 0, widestAccel = 0, highest = 0, previous = 0;
  bool any = false;
  for (ND_Keyword* c = first; c; c = NextSortedKwd(c)) {
    if (skipErrors && isInError(c)) continue;
    const ND_Parm* n = c->firstParm;
    const ND_Parm* text = n ? n->next : nullptr;
    if (!n || !text) continue;
    const int number = n->parmValue.num16;
    long length;
    if (text->parmType == kParmChoiceField) {
      length = namedFieldLength(record, text, skipErrors != 0);
      if (length < 0) continue;
    } else {
      const std::string quoted = parmText(text);
      length = CalcChcTextLen(quoted.c_str()) - trailingBlanks(quoted);
    }
    widestText = std::max(widestText, length);
    widestAccel = std::max(widestAccel, acceleratorLength(record, chain, number, skipErrors != 0));
    highest = std::max<long>(highest, number);
    const bool spaceBefore = kind == kButtons ? QuerySysParm(text->next, TK_STAR_SPACEB) != nullptr
                                              : text->next != nullptr;
    if (lines > 0 && spaceBefore)
      lines += 2;
    else if (any && number > previous + 1)
      lines += 2;
    else
      lines += 1;
    previous = number;
    any = true;
  }
  numCol = std::min(numCol, lines);
  numRow = std::min(numRow, lines);
  long r, columns;
  if (numCol) {
    r = (lines + numCol - 1) / numCol;
    columns = numCol;
  } else if (numRow) {
    columns = (lines + numRow - 1) / numRow;
    r = numRow;
  } else if (kind == kButtons) {
    r = 1;
    columns = lines;
  } else {
    r = lines;
    columns = 1;
  }
  const long digits = highest > 9 ? 2 : 1;
  const long base = widestText + widestAccel + (widestAccel > 0 ? 3 : 0);
  long item;
  if (kind == kMultiple)
    item = base + 2;
  else if (kind == kSingle)
    item = base + digits + (highest > 9 ? 5 : 4);
  else
    item = widestText + 2;
  // Push buttons none of which counts leave no columns: an empty rectangle.
  const long across = columns > 0 ? item * columns + gutter * (columns - 1) : 0;
  *rows = static_cast<uint16_t>(std::max(0L, r));
  *width = static_cast<uint16_t>(std::max(0L, across));
}

void CleanUpRectFlds(ND_Record* record) {
  if (!record) return;
  for (ND_Field* f = record->recFields; f; f = f->next) {
    if (isDropped(f)) continue;
    uint16_t rows = 0, width = 0;
    if (isSelectionField(f->fieldKeywords)) {
      if (f->length != 2) {
        reportAt(ddsmsg::kMsgMenuBarFieldLength, kLengthColumn, kLengthWidth, f->linenum, f->fieldName);
        softFlag(f);
        continue;
      }
      if (f->decimals != 0) {
        reportAt(ddsmsg::kMsgLengthNotForType, kDecimalsColumn, kDecimalsWidth, f->linenum);
        softFlag(f);
        continue;
      }
      CalcSelFldRect(record, f->fieldKeywords, 1, &rows, &width);
    } else if (ND_Keyword* cnt = QueryKwd(f->fieldKeywords, TK_CNTFLD)) {
      const ND_Parm* p = cnt->firstParm;
      const int columns = p && ParmKindHoldsNumber(static_cast<par_type>(p->parmType)) ? p->parmValue.num16 : 0;
      // A width of 0 is refused by the keyword's own check; nothing to lay out.
      // A reference field whose length no host gave takes its first line only.
      const int32_t length = ddscheck::lengthUnknown(f) ? columns : f->length;
      if (columns > 0 && length > 0)
        CalcCntFldRect(static_cast<uint16_t>(std::min<int32_t>(length, UINT16_MAX)),
                       static_cast<uint16_t>(columns), &rows, &width);
    }
    f->lineCount = rows;
    f->cntfldWidth = static_cast<int16_t>(width);
  }
}

void CalcPulldownDim(ND_Record* record, int skipErrors) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!record || !file) return;
  for (int d = 0; d < 2; ++d) {
    long lastRow = 0, lastColumn = 0;
    for (ND_Field* f = record->recFields; f; f = f->next) {
      if (isDropped(f) || !isDisplayable(f) || (skipErrors && isInError(f))) continue;
      const bool relative = f->row[d] == -2;
      const bool rectangle = QueryAnyKwd(f->fieldKeywords, TK_SNGCHCFLD, TK_MLTCHCFLD, TK_CNTFLD, TK_PSHBTNFLD);
      if (rectangle) {
        if (f->lineCount == 0 || f->cntfldWidth == 0) continue;
        if (relative) {
          lastColumn += f->col[d] + f->cntfldWidth - 1;
          lastRow += f->lineCount - 1;
        } else {
          lastColumn = std::max<long>(lastColumn, f->col[d] + f->cntfldWidth - 1);
          lastRow = std::max<long>(lastRow, f->row[d] + f->lineCount - 1);
        }
        continue;
      }
      // Constants keep the display length of the scan (see Rule403).
      if (fullVerify(file) && d == 0 && !(f->constMarks & FMK_CONSTANT))
        f->dspLength = static_cast<int16_t>(QryDispLen(f));
      if (relative) {
        lastColumn += f->col[d] + f->dspLength - 1;
      } else {
        lastColumn = std::max<long>(lastColumn, f->col[d] + f->dspLength - 1);
        lastRow = std::max<long>(lastRow, f->row[d]);
      }
    }
    // The border and the space around the choices take three lines and six
    // columns.
    record->recWindow[d].wdwLines = static_cast<int16_t>(std::min<long>(file->dspSizes[d].rows, lastRow + 3));
    record->recWindow[d].wdwPositions =
        static_cast<int16_t>(std::min<long>(file->dspSizes[d].columns, lastColumn + 6));
  }
}

}  // extern "C"
