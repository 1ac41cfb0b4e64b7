// Menu-bar and pull-down checks of a whole-file or one-record check: the
// form and place of a menu bar's choice field, the layout of its choices over
// the menu-bar rows, fields of other records kept off those rows, and
// warnings for pull-down and menu-bar records that nothing refers to.
#include "base/toolbase.h"
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruledriver.h"

using namespace screenrules;

namespace {

constexpr unsigned kUsageColumn = 16;                     // position 17
// The menu bar's field stands at row 1, column 2, two positions long, and
// its choices take at most 12 rows.
constexpr int kMenuBarFieldLength = 2;
constexpr int kMenuBarFieldColumn = 2;
constexpr int kMaxMenuBarRows = 12;

// Library and prefix of the error-log entries of an inconsistent node tree.
void logInconsistency(const char* text) { LogMessage(IString("VEZIVIZE"), IString("DDS"), IString(text)); }

// Null both when there is no current file and when no record bears the name, so each caller tests
// the result.
ND_Record* recordNamed(const ND_Parm* p) {
  return scanRun.Gsem_FilePtr ? QueryRecName(scanRun.Gsem_FilePtr->firstRecord, nullptr, parmText(p)) : nullptr;
}

ND_Parm* secondParm(const ND_Keyword* k) { return k->firstParm ? k->firstParm->next : nullptr; }

// The line text of the field's location on display size d.
const char* locationLine(const ND_Field* f, int d) {
  // The file pointer is used unchecked here; MbFldPosVfy, the caller, has already returned when it
  // is null.
  const ND_File* file = scanRun.Gsem_FilePtr;
  // altLocation is consulted only under full verification; otherwise a bit of fldFlags tells
  // whether the secondary size has its own location. The last return can follow altLocation
  // because this same test found it non-null.
  const bool ownSecondary = fullVerify(file) ? f->altLocation != nullptr : (f->fldFlags & 0x01) != 0;
  if (d == file->primaryDspsiz || !ownSecondary) return f->linenum;
  return fullVerify(file) ? f->altLocation->linenum : "";
}

}  // namespace

// Only the first usable, displayable field is checked as the menu bar's field; each later one is
// reported as surplus. The layout in MbFldVfy runs only when MbFldPosVfy accepts the position, so
// a misplaced field leaves the record's row counts unset by this check. Choices are looked for on
// the surplus fields too, before the final warning.
void ChkMenuBarFlds(ND_Record* r) {
  if (!r || r->recType != REC_MNUBAR || isDropped(r)) return;
  bool anyChoices = false;
  bool first = true;
  for (ND_Field* f = r->recFields; f; f = f->next) {
    if (!isUsable(f) || !isDisplayable(f)) continue;
    if (!anyChoices) anyChoices = QueryKeywd(f->fieldKeywords, TK_MNUBARCHC) != nullptr;
    if (first) {
      first = false;
      if (MbFldPosVfy(f)) MbFldVfy(f, r);
    } else {
      reportAt(ddsmsg::kMsgSecondMenuBarField, kNameColumn, kNameWidth, f->linenum);
      softFlag(f);
    }
  }
  if (!anyChoices) {
    reportAt(ddsmsg::kMsgNoMenuBarField, kUsageColumn, 1, r->linenum);
    warnFlag(r);
  }
}

// Returns 1 only if the length and the place on every defined display size are right. It stops at
// the first fault, so a field gets at most one report from here.
int MbFldPosVfy(ND_Field* f) {
  const ND_File* file = scanRun.Gsem_FilePtr;
  if (!f || !file) return 0;
  if (f->length != kMenuBarFieldLength) {
    reportAt(ddsmsg::kMsgMenuBarFieldLength, kLengthColumn, kLengthWidth, f->linenum, f->fieldName);
    softFlag(f);
    return 0;
  }
  for (int d = 0; d < 2; ++d) {
    if (!sizeDefined(file, d)) continue;
    if (f->row[d] == 1 && f->col[d] == kMenuBarFieldColumn) continue;
    reportAt(ddsmsg::kMsgMenuBarFieldPlace, kLocationColumn, kLocationWidth, locationLine(f, d), f->fieldName);
    softFlag(f);
    return 0;
  }
  return 1;
}

// Lays the choices out from left to right on each defined display size and leaves the rows taken
// in recWindow[d].wdwLines of the menu-bar record. CleanUpMenuBarDsp reads that count later, and
// the height test here reads the same member of the pull-down records, so those must be filled in
// beforehand.
void MbFldVfy(ND_Field* f, ND_Record* r) {
  const ND_File* file = scanRun.Gsem_FilePtr;
  if (!f || !r || !file) return;
  ND_Keyword* any = QueryKeywd(f->fieldKeywords, TK_MNUBARCHC);
  if (!any) {
    reportAt(ddsmsg::kMsgNoChoices, kNameColumn, kNameWidth, f->linenum, f->fieldName);
    softFlag(f);
    softFlag(r);
    return;
  }
  int column[2] = {0, 0};
  for (int d = 0; d < 2; ++d) {
    if (!sizeDefined(file, d)) continue;
    r->recWindow[d].wdwLines = 2;
    column[d] = 2;
  }
  // The choices in their sorted order, from the first of them.
  int guard = 100000;
  // The walk back and the walk forward share one step budget, so a chain that loops still ends. If
  // the walk back uses it up, no choice is laid out.
  ND_Keyword* k = any;
  while (k->prevSorted && guard-- > 0) k = k->prevSorted;
  for (; k && guard-- > 0; k = k->nextSorted) {
    if (isInError(k) || isDropped(k)) continue;
    ND_Parm* p2 = secondParm(k);
    if (!p2) continue;
    ND_Record* pulldown = recordNamed(p2);
    if (!pulldown) {
      logInconsistency("Unexpected error in MbFldVfy():  pull-down record doesn't exist");
      return;
    }
    for (int d = 0; d < 2; ++d) {
      if (!sizeDefined(file, d)) continue;
      const ND_DspSizEntry& size = file->dspSizes[d];
      // A choice wraps when its last character would pass the right edge. With 80 columns and
      // column 70, a text of 11 ends at 80 and stays; one of 12 would end at 81 and wraps.
      const int wrap = size.columns < column[d] + k->choiceTextLength - 1 ? 1 : 0;
      int16_t& lines = r->recWindow[d].wdwLines;
      // With 24 rows, a count of 2 and no wrap, a pull-down of 24 lines just fits (2 + 0 + 24 - 2
      // = 24); if the choice wraps, the sum is 25 and it is reported.
      if (lines + wrap + pulldown->recWindow[d].wdwLines - 2 > size.rows) {
        reportAt(ddsmsg::kMsgPulldownTooHigh, p2->column, 1, p2->linenum, parmText(p2));
        softFlag(p2);
        softFlag(k);
        break;
      }
      if (wrap) {
        ++lines;
        // The wrapped choice starts the new row at column 2, and three positions separate it from
        // the next: a text of 12 gives 2 + 12 + 3 = 17.
        column[d] = k->choiceTextLength + 5;
      } else {
        column[d] += k->choiceTextLength + 3;
      }
    }
    // The row limit is tested on one display size only, size 0 if defined. Counting starts at 2,
    // so ten wraps reach 12 and the eleventh is reported and ends the layout.
    const int d = sizeDefined(file, 0) ? 0 : 1;
    if (r->recWindow[d].wdwLines > kMaxMenuBarRows) {
      reportAt(ddsmsg::kMsgMenuBarTooManyRows, kNameColumn, kNameWidth, r->linenum);
      softFlag(r);
      return;
    }
  }
}

// Menu-bar records are left out because their own field stands on row 1. For other records,
// MbFldVfy must already have counted the rows of the menu bar they name.
void CleanUpMenuBarDsp(ND_Record* r) {
  const ND_File* file = scanRun.Gsem_FilePtr;
  if (!r || !file || isDropped(r) || r->recType == REC_MNUBAR) return;
  for (ND_Keyword* k = QueryKwd(r->recKeywords, TK_MNUBARDSP); k; k = QueryKwd(k->next, TK_MNUBARDSP)) {
    ND_Parm* p1 = k->firstParm;
    if (!p1) continue;
    ND_Record* menuBar = recordNamed(p1);
    if (!menuBar) {
      logInconsistency("Unexpected error in CleanUpMenuBarDsp():  menu-bar record doesn't exist");
      return;
    }
    if (isInError(menuBar)) {
      reportOnParm(ddsmsg::kMsgNotMenuBarRecord, p1, parmText(p1));
      softFlag(p1);
      softFlag(k);
    }
    bool reported = false;
    for (const ND_Field* f = r->recFields; f && !reported; f = f->next) {
      if (!isUsable(f) || !isDisplayable(f)) continue;
      for (int d = 0; d < 2 && !reported; ++d) {
        // A field collides when its row is within the menu bar's count: with 3 rows, a field on
        // row 3 is reported and one on row 4 is not. One report per keyword is enough, so both
        // loops then end.
        if (!sizeDefined(file, d) || menuBar->recWindow[d].wdwLines < f->row[d]) continue;
        reportOnParm(ddsmsg::kMsgFieldOnMenuBarRows, p1, parmText(p1), r->recName);
        softFlag(p1);
        softFlag(k);
        reported = true;
      }
    }
  }
}

// Must run before ChkUnusedPullDown and ChkUnusedMenuBar, which only read the mark. Old marks are
// cleared from all records first, since a record can be marked while an earlier or later one is
// visited.
void MarkReferencedRecs() {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  for (ND_Record* r = file->firstRecord; r; r = r->next)
    r->recCheckFlags &= static_cast<uint8_t>(~RCK_REFERENCED);
  // A name that matches no record is passed over without a report.
  auto mark = [](const ND_Parm* p) {
    if (ND_Record* named = recordNamed(p)) named->recCheckFlags |= RCK_REFERENCED;
  };
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    if (isDropped(r)) continue;
    if (r->recType == REC_MNUBAR) {
      for (const ND_Field* f = r->recFields; f; f = f->next) {
        if (!isUsable(f)) continue;
        for (ND_Keyword* k = QueryKeywd(f->fieldKeywords, TK_MNUBARCHC); k;
             k = QueryKeywd(k->next, TK_MNUBARCHC))
          if (const ND_Parm* p2 = secondParm(k)) mark(p2);
      }
      // A menu bar can count as referenced through its own keyword, when that has no parameter or
      // its first one is of type 68. In other records such a parameter is not taken as a record
      // name.
      for (ND_Keyword* k = QueryKeywd(r->recKeywords, TK_MNUBARDSP); k;
           k = QueryKeywd(k->next, TK_MNUBARDSP))
        if (!k->firstParm || k->firstParm->parmType == 68) r->recCheckFlags |= RCK_REFERENCED;
    } else {
      for (ND_Keyword* k = QueryKeywd(r->recKeywords, TK_MNUBARDSP); k;
           k = QueryKeywd(k->next, TK_MNUBARDSP))
        if (k->firstParm && k->firstParm->parmType != 68) mark(k->firstParm);
    }
  }
}

// Subfile and subfile-message records are exempt even when they count as pull-downs.
void ChkUnusedPullDown(ND_Record* r) {
  if (!r || !isPulldown(r) || isDropped(r) || (r->recCheckFlags & RCK_REFERENCED)) return;
  if (r->recType == REC_SFL || r->recType == REC_SFLMSG) return;
  reportAt(ddsmsg::kMsgPulldownUnused, kNameColumn, kNameWidth, r->linenum, r->recName);
  warnFlag(r);
}

void ChkUnusedMenuBar(ND_Record* r) {
  if (!r || r->recType != REC_MNUBAR || isDropped(r) || (r->recCheckFlags & RCK_REFERENCED)) return;
  reportAt(ddsmsg::kMsgMenuBarUnused, kNameColumn, kNameWidth, r->linenum, r->recName);
  warnFlag(r);
}
