// Where double-byte data may stand on the screen: the line that IGCCNV
// reserves for the conversion prompt stays free of fields, and a double-byte
// field or constant never splits a double-byte character across the end of
// a screen line.
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

bool testedUsage(char usage) { return usage == 'I' || usage == 'B' || usage == 'O' || usage == ' ' || usage == 0; }

// A double-byte field starting in `column` whose last byte lies beyond
// `width`: the first half of a character lands in the last column when the
// field's start has the wrong parity.
bool splitsAtLineEnd(int column, long lastColumn, long width, bool oddStart) {
  return column > 0 && (column % 2 == 1) == oddStart && lastColumn > width;
}

}  // namespace

extern "C" {

void Rule507(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!file || !r) return;
  ND_Keyword* igc =
      scanRun.InterSemChk ? QueryKwd(file->fileKeywords, TK_IGCCNV) : QueryKeywd(file->fileKeywords, TK_IGCCNV);
  const ND_Parm* second = igc && igc->firstParm ? igc->firstParm->next : nullptr;
  if (!second || isInError(second) || isDropped(second) || second->parmType != PAR_NUMBER) return;
  const long promptLine = second->parmValue.num16;
  const int s = otherIndex(file);
  const int d = file->dspSizes[s].rows == 24 ? s : primaryIndex(file);
  constexpr long kColumns = 80;  // the prompt line belongs to the 24 x 80 screen
  for (const ND_Field* f = r->recFields; f; f = f->next) {
    if (isDropped(f) || rejected(f)) continue;
    if (!(f->constMarks & FMK_CONSTANT) && !testedUsage(f->fieldUse)) continue;
    const long row = f->row[d], col = f->col[d];
    if (row <= 0 || col <= 0) continue;
    const long end = (row * kColumns + col + f->dspLength - 2) / kColumns;
    // A field in column 1 has its attribute byte at the end of the line above.
    if (end == promptLine || (row <= promptLine && end > promptLine) || (col == 1 && row == promptLine + 1)) {
      reportAtName(ddsmsg::kMsgOnConversionPromptLine, r);
      return;
    }
  }
}

void Rule508(ND_Field* field) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file || !field) return;
  const int p = primaryIndex(file), s = otherIndex(file);
  const long wp = file->dspSizes[p].columns, ws = file->dspSizes[s].columns;
  if (field->constMarks & FMK_CONSTANT) {
    ND_Keyword* dft = QueryKwd(field->fieldKeywords, TK_DFT);
    const ND_Parm* parm = dft ? dft->firstParm : nullptr;
    if (!parm) return;
    const int c = field->col[p];
    bool violation;
    if (parm->parmType == 9) {
      // A graphic literal G'...': five bytes of its text are not shown.
      const long n = parm->parmTextLength - 5L;
      violation = c > 0 && c + n - 1 > wp && c % 2 == 0;
    } else {
      const char* shown = field->dftText ? field->dftText
                          : field->fieldText && field->fieldText->text ? field->fieldText->text
                                                                       : nullptr;
      const long n = parm->parmTextLength - 2L;
      violation = shown && *shown && c + n > wp &&
                  ChkDbcsWrap(shown + 1, static_cast<int16_t>(n), static_cast<int16_t>(c), static_cast<int16_t>(wp));
    }
    if (violation) {
      reportOnKeyword(ddsmsg::kMsgDbcsSplitAtLineEnd, dft);
      warnFlag(field);
    }
    return;
  }
  if (!testedUsage(field->fieldUse)) return;
  const char shift = field->fieldShiftChar;
  long bytes;
  bool oddStart;
  if (shift == 'J' || shift == 'E') {
    bytes = field->length;
    oddStart = true;
  } else if (shift == 'G') {
    // A graphic field's length counts double-byte characters.
    bytes = 2L * field->length;
    oddStart = false;
  } else {
    return;
  }
  if (splitsAtLineEnd(field->col[p], field->col[p] + bytes - 1, wp, oddStart)) {
    reportAt(ddsmsg::kMsgDbcsSplitAtLineEnd, kLocationColumn, kLocationWidth, field->linenum);
    warnFlag(field);
  }
  if (file->dspsizCount > 1 && hasOwnSecondaryPosition(file, field) &&
      splitsAtLineEnd(field->col[s], field->col[s] + bytes - 1, ws, oddStart)) {
    const char* line = fullVerify(file) && field->altLocation ? field->altLocation->linenum : field->linenum;
    reportAt(ddsmsg::kMsgDbcsSplitAtLineEnd, kLocationColumn, kLocationWidth, line);
    warnFlag(field);
  }
}

}  // extern "C"
