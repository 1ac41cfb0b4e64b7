// Where the fields of a record land on each display size: relative
// positions ("+n" after the field before) become absolute ones, and every
// field must start and end inside the area the record may use.
#include <algorithm>
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

constexpr int16_t kRelativeRow = -2;


// Width and height of a field: its rectangle for a selection or
// continued-entry field, else its display length on one line (only its first
// position when that length is unknown).
struct Measure {
  bool rectangle;
  long width, height;
};
Measure measure(const ND_Field* f) {
  if (QueryAnyKwd(f->fieldKeywords, TK_CNTFLD, TK_SNGCHCFLD, TK_MLTCHCFLD, TK_PSHBTNFLD))
    return {true, f->cntfldWidth, static_cast<long>(f->lineCount)};
  return {false, ddscheck::lengthUnknown(f) ? 1L : f->dspLength, 1};
}

enum class RecordShape { kOrdinary, kMenuBar, kWindowed };

class Placement {
public:
  Placement(ND_File* file, ND_Record* record) : file_(file), record_(record) {}

  // A finding of the field's position on display size `s`: on the secondary
  // size a field without a position of its own is left off that size.
  void report(unsigned long id, ND_Field* f, int s, bool ownSecondary, bool withName = false) {
    const bool secondary = s != primaryIndex(file_);
    if (secondary && !ownSecondary) {
      markOmittedOnSecondary(f);
      if (id == ddsmsg::kMsgStartsPastWindowEdge)
        reportAt(id, kLocationColumn, kLocationWidth, f->linenum, f->fieldName);
      return;
    }
    const char* line = !secondary || !ownSecondary ? f->linenum : secondaryPositionLine(file_, f);
    reportAt(id, kLocationColumn, kLocationWidth, line, withName ? IString(f->fieldName) : IString());
    softFlag(f);
    softFlag(record_);
  }

  void noPrevious(ND_Field* f) {
    if (isInError(f) || isDropped(f)) return;
    reportAt(ddsmsg::kMsgNoPreviousField, kLocationColumn, kLocationWidth, f->linenum);
    softFlag(f);
    softFlag(record_);
  }

  // A relative position on size `s`; false when it stays relative.
  bool placeRelative(ND_Field* f, int s, const RecordArea& area, RecordShape shape) {
    ND_Field* prev = f->prev;
    if (!prev || !anchor_) {
      noPrevious(f);
      return false;
    }
    const Measure me = measure(f), pm = measure(prev);
    const long offset = f->col[s];
    const long pRow = prev->row[s], pCol = prev->col[s];
    const long cols = area.columns;
    const bool prevBad = isInError(prev) || isDropped(prev);
    long newRow, newCol;
    if (shape == RecordShape::kOrdinary) {
      const long sum = pCol + pm.width - 1 + offset;
      newCol = (sum >= cols && cols > 0 ? sum % cols : sum) + 1;
      newRow = pm.rectangle ? pRow + pm.height - 1 : (sum < cols || cols <= 0 ? pRow : pRow + sum / cols);
      if (prevBad) {
        noPrevious(f);
      } else if (me.rectangle && newCol == 1) {
        report(ddsmsg::kMsgMaskInColumnOne, f, s, false, true);
      } else if (area.size() < (newRow - 1) * cols + newCol) {
        report(ddsmsg::kMsgLineBeyondDisplay, f, s, false);
      } else if (me.rectangle) {
        if (cols < newCol + me.width - 1)
          report(ddsmsg::kMsgRectanglePastRightEdge, f, s, false, true);
        else if (area.size() < newCol + me.width + (me.height + newRow - 2) * cols - 1)
          reportRectangleBelow(f, s, false);
      } else if (area.size() < newCol + me.width + (newRow - 1) * cols - 1) {
        report(ddsmsg::kMsgFieldPastAreaEnd, f, s, false);
      }
    } else {
      if (prevBad) {
        noPrevious(f);
      } else if (shape == RecordShape::kWindowed) {
        if (cols < pm.width + pCol + offset)
          report(ddsmsg::kMsgStartsPastWindowEdge, f, s, false, true);
        else if (cols < pm.width + me.width + pCol + offset - 2)
          report(ddsmsg::kMsgEndsPastWindowEdge, f, s, false, true);
        else if (me.rectangle && area.rows < pRow + pm.height - 1 + me.height - 1)
          reportRectangleBelow(f, s, false);
      }
      newCol = offset + pCol + pm.width;
      newRow = pRow + pm.height - 1;
    }
    f->row[s] = static_cast<int16_t>(newRow);
    f->col[s] = static_cast<int16_t>(newCol);
    const int p = primaryIndex(file_), o = otherIndex(file_);
    if (s == p && !sizeDefined(file_, o)) {
      f->row[o] = f->row[s];
      f->col[o] = f->col[s];
    }
    if (fullVerify(file_) && s == o && !f->altLocation) giveSecondaryPosition(f, s);
    return true;
  }

  // `me`: the field's measure, taken once for both display sizes.
  void placeAbsolute(ND_Field* f, int s, const RecordArea& area, RecordShape shape, bool slno, const Measure& me) {
    const bool own = hasOwnSecondaryPosition(file_, f);
    const long row = f->row[s], col = f->col[s];
    if (shape == RecordShape::kMenuBar) return;
    if (shape == RecordShape::kOrdinary) {
      if (me.rectangle && col == 1)
        report(ddsmsg::kMsgMaskInColumnOne, f, s, own, true);
      else if (row == 1 && col == 1 && !slno)
        report(ddsmsg::kMsgSlnoOneAtFirstPosition, f, s, own);
      else if (row > area.rows)
        report(ddsmsg::kMsgLineBeyondDisplay, f, s, own);
      else if (col > area.columns)
        report(ddsmsg::kMsgNoLocationWithoutSflmsgrcd, f, s, own);
      else if (me.rectangle && area.rows < row + me.height - 1)
        reportRectangleBelow(f, s, own);
      else if (me.rectangle && area.columns < col + me.width - 1)
        report(ddsmsg::kMsgRectanglePastRightEdge, f, s, own, true);
      else if (!me.rectangle && area.size() < col + me.width + area.columns * (row - 1) - 1)
        report(ddsmsg::kMsgFieldPastAreaEnd, f, s, own);
      return;
    }
    if (row > area.rows)
      report(ddsmsg::kMsgLineBeyondDisplay, f, s, own);
    else if (col > area.columns)
      report(ddsmsg::kMsgNoLocationWithoutSflmsgrcd, f, s, own);
    else if (me.rectangle && area.rows < row + me.height - 1)
      reportRectangleBelow(f, s, own);
    else if (area.columns < col + me.width - 1)
      report(ddsmsg::kMsgEndsPastWindowEdge, f, s, own, true);
  }

  bool anchor_ = false;

private:
  void reportRectangleBelow(ND_Field* f, int s, bool own) {
    const bool secondary = s != primaryIndex(file_);
    if (secondary && !own) {
      markOmittedOnSecondary(f);
      return;
    }
    const char* line = !secondary || !own ? f->linenum : secondaryPositionLine(file_, f);
    reportAt(ddsmsg::kMsgRectanglePastBottom, kLocationColumn, kLocationWidth, line, f->fieldName,
             file_->dspSizes[s].name);
    softFlag(f);
    softFlag(record_);
  }

  // A relative field placed on the secondary size gets a position node of
  // its own there, so that the later rules check it on that size.
  void giveSecondaryPosition(ND_Field* f, int s) {
    auto* location = static_cast<ND_DspSiz*>(nd_alloc(sizeof(ND_DspSiz), DLL_ALLOC_NODE));
    if (!location) return;
    location->nodeType = NT_POSITION;
    location->blank = ' ';
    location->dspsizEntry = static_cast<uint8_t>(s);
    location->row = f->row[s];
    location->column = f->col[s];
    std::memcpy(location->linenum, f->linenum, sizeof location->linenum);
    f->altLocation = location;
  }

  ND_File* file_;
  ND_Record* record_;
};

}  // namespace

extern "C" {

void Rule403(ND_Record* record) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!record || !file) return;
  const bool slno = QueryKwd(record->recKeywords, TK_SLNO) != nullptr;
  const bool pulldown = record->recFlagsC & RFC_PULLDOWN;
  const RecordShape shape = record->recType == REC_MNUBAR                       ? RecordShape::kMenuBar
                            : (record->recFlagsC & (RFC_WINDOW | RFC_PULLDOWN)) ? RecordShape::kWindowed
                                                                                : RecordShape::kOrdinary;
  RecordArea area[2];
  for (int s = 0; s < 2; ++s) {
    if (!sizeDefined(file, s)) continue;
    area[s] = recordArea(file, record, s);
    if (pulldown && (area[s].rows < 1 || area[s].columns < 1)) return;
  }
  Placement placement(file, record);
  for (ND_Field* f = record->recFields; f; f = f->next) {
    if (isDropped(f) || rejected(f) || isMessageKeyOrQueue(f)) continue;
    // A constant keeps the display length its keyword gave at the scan:
    // measuring a DATE or TIME constant again would count its length twice.
    if (fullVerify(file) && !pulldown && !(f->constMarks & FMK_CONSTANT))
      f->dspLength = static_cast<int16_t>(QryDispLen(f));
    const Measure me = measure(f);
    if (me.rectangle && me.width == 0 && me.height == 0) continue;
    if (f->fieldUse == 'H' || f->fieldUse == 'P' || f->fieldUse == 'M') {
      placement.anchor_ = false;
      continue;
    }
    for (int s = 0; s < 2; ++s) {
      if (!sizeDefined(file, s)) continue;
      if (f->row[s] == kRelativeRow) {
        placement.placeRelative(f, s, area[s], shape);
      } else if (f->row[s] > 0 && f->col[s] > 0) {
        placement.placeAbsolute(f, s, area[s], shape, slno, me);
      }
    }
    placement.anchor_ = true;
  }
}

}  // extern "C"
