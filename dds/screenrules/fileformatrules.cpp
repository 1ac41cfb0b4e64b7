// Rules over the file as a whole and over fields across both display sizes:
// a usable record format, the record PASSRCD names, the buffer of a record
// and the number of records, right-to-left fields against the display width
// and their keyboard shift, modulus checks taken over by reference, and the
// order of the fields on the secondary display size.
#include <bitset>
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

// A record's buffer may hold this many bytes; the file this many records.
constexpr long kMaxBufferBytes = 32763;
constexpr int kMaxRecords = 1024;

// Distinct indicators of a list of two-digit entries.
int distinctIndicators(const char* list, int count) {
  if (!list) return 0;
  std::bitset<100> seen;
  for (int i = 0; i < count; ++i) {
    const char a = list[2 * i], b = list[2 * i + 1];
    if (a >= '0' && a <= '9' && b >= '0' && b <= '9') seen.set((a - '0') * 10 + (b - '0'));
  }
  return static_cast<int>(seen.count());
}

// CHECK(RL) in a keyword chain.
bool rightToLeftIn(ND_Keyword* chain) {
  return QuerySysDefParm(chain, TK_CHECK, static_cast<tokens>(ruleforms::kValRL)) != 0;
}
// CHECK(RL) at the file or the record level; on the field; at any level.
bool rightToLeftAtOuterLevel(const ND_File* file, const ND_Record* r) {
  return rightToLeftIn(file->fileKeywords) || rightToLeftIn(r->recKeywords);
}
bool rightToLeftOnField(const ND_Field* f) { return rightToLeftIn(f->fieldKeywords); }
bool rightToLeftAtAnyLevel(const ND_File* file, const ND_Record* r, const ND_Field* f) {
  return rightToLeftAtOuterLevel(file, r) || rightToLeftOnField(f);
}


// Whether the field a reference field refers to carries a modulus check:
// the check flags of the reference, or a CHECK with M10, M11, M10F or M11F
// among the keywords the lookup copied from the referenced field.
bool referencedModulusCheck(const ND_Field* f) {
  constexpr uint8_t kModulusChecks = 0x0F;  // M10, M11, M10F, M11F
  if (f->fieldRef->refCheckFlags & kModulusChecks) return true;
  for (const ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    if (!isOutOfChain(k) || isDropped(k) || !ruleforms::isCheckFamily(k->token)) continue;
    for (const ND_Parm* p = k->firstParm; p; p = p->next) {
      if (isDropped(p) || p->parmType != PAR_SPECIAL_VALUE) continue;
      const uint16_t code = p->parmValue.token;
      if (code == TK_VAL_M10 || code == TK_VAL_M11 || code == TK_VAL_M10F || code == TK_VAL_M11F) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" {

void Rule500(ND_File* file) {
  // A file without any record has had its own message from the scanner.
  if (!file || !file->firstRecord) return;
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    const bool subfile = r->recType == REC_SFL || r->recType == REC_SFLMSG;
    if (subfile && !isDropped(r)) {
      // A subfile record is usable only beside a usable control record.
      const ND_Record* after = r->next;
      if (after && !isInError(after) && !(isInError(r) && after->recType == REC_SFLCTL)) return;
    } else if (!isInError(r)) {
      return;
    }
  }
  reportAt(ddsmsg::kMsgNoUsableRecord, 0, 0, "");
}

void Rule505(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  ND_Keyword* k = QueryKwd(file->fileKeywords, TK_PASSRCD);
  ND_Parm* p = k ? k->firstParm : nullptr;
  if (!p) return;
  const ND_Record* r = QueryRecName(file->firstRecord, nullptr, parmText(p));
  if (r && !isInError(r)) return;
  reportOnParm(ddsmsg::kMsgRecordNotFound, p, parmText(p));
  softFlag(k);
}

void Rule503(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  RecordBufferCheck check(file);
  for (ND_Record* r = file->firstRecord; r; r = r->next) check.record(r);
  check.finish();
}

void Rule504(ND_Record* record) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!record || !file) return;
  const int p = primaryIndex(file);
  const int s = otherIndex(file);
  const bool full = fullVerify(file);
  static const tokens rltb = static_cast<tokens>(ruleforms::kValRLTB);
  // The file's and the record's keywords stay as they are over the fields:
  // their CHECK values are looked up once.
  const bool outerRL = rightToLeftAtOuterLevel(file, record);
  const bool fileRLTB = QuerySysDefParm(file->fileKeywords, TK_CHECK, rltb) != 0;
  for (ND_Field* f = record->recFields; f && !isInError(record); f = f->next) {
    if (f->fieldDataCode != 0 || isInError(f) || isDropped(f)) continue;
    const bool rl = outerRL || rightToLeftOnField(f);
    if (rl) {
      const bool ownSecondary = hasOwnSecondaryPosition(file, f);
      const long last = f->col[p] + f->dspLength - 1L;
      const bool fails = last > file->dspSizes[p].columns ||
                         (!ownSecondary && sizeDefined(file, s) && last > file->dspSizes[s].columns);
      const bool input = f->fieldUse == 'I' || f->fieldUse == 'B';
      const bool reported = fails && input;
      if (reported) reportAt(ddsmsg::kMsgRightToLeftTooWide, kLocationColumn, kLocationWidth, f->linenum);
      const bool secondOnOwnLine = !ownSecondary || (full && std::strcmp(f->altLocation->linenum, f->linenum) == 0);
      if (!(reported && secondOnOwnLine) && !omittedOnSecondary(f) && sizeDefined(file, s) && ownSecondary &&
          f->col[s] + f->dspLength - 1L > file->dspSizes[s].columns)
        reportAt(ddsmsg::kMsgRightToLeftTooWide, kLocationColumn, kLocationWidth, secondaryPositionLine(file, f));
    }
    if ((rl || fileRLTB) && f->fieldShiftChar == 'W') {
      reportAt(ddsmsg::kMsgRightToLeftShiftW, 34, 1, f->linenum);
      f->fieldShiftChar = 'A';
    }
  }
}

void Rule506(ND_Record* record, int oneRecord) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  for (ND_Record* r = record; r; r = oneRecord ? nullptr : r->next) {
    if (isDropped(r)) continue;
    for (ND_Field* f = r->recFields; f; f = f->next) {
      if (f->reference != 'R' || !f->fieldRef || !referencedModulusCheck(f)) continue;
      if (f->fieldDataCode != 0 && f->fieldDataCode != 5) continue;
      const char shift = f->fieldShiftChar;
      if (!(ruleforms::blankType(shift) || shift == 'A' || shift == 'W')) continue;
      if (!rightToLeftAtAnyLevel(file, r, f)) continue;
      reportAt(ddsmsg::kMsgModulusWithRightToLeft, kReferenceColumn, 1, f->linenum, f->fieldName);
      warnFlag(f);
    }
  }
}

void ChkDspSizFldOrder(int index) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!file || !r || index < 0 || index > 1) return;
  const int p = primaryIndex(file);
  const int s = index;
  const bool windowed = r->recFlagsC & (RFC_WINDOW | RFC_PULLDOWN);
  const long colsP = windowed ? r->recWindow[p].wdwPositions : file->dspSizes[p].columns;
  const long colsS = windowed ? r->recWindow[s].wdwPositions : file->dspSizes[s].columns;
  // Positions compare as the 16-bit unsigned numbers the model keeps.
  auto linear = [](const ND_Field* f, int d, long columns) {
    return static_cast<uint16_t>(f->col[d] + columns * (f->row[d] - 1L));
  };
  auto visible = [](const ND_Field* f) { return isDisplayable(f); };
  for (ND_Field* f = r->recFields; f; f = f->next) {
    if (isInError(f) || isDropped(f) || (f->compFlags & FCF_OVERLAP_REPORTED) || isMessageKeyOrQueue(f) ||
        !visible(f))
      continue;
    if ((f->row[p] == f->row[s] && f->col[p] == f->col[s]) || omittedOnSecondary(f)) continue;
    const uint16_t fp = linear(f, p, colsP), fs = linear(f, s, colsS);
    for (ND_Field* g = r->recFields; g; g = g->next) {
      if (g == f || isInError(g) || omittedOnSecondary(g) || isDropped(g) || !visible(g)) continue;
      const uint16_t gp = linear(g, p, colsP), gs = linear(g, s, colsS);
      if ((gp < fp) == (gs < fs)) continue;
      const char* line = hasOwnSecondaryPosition(file, f) ? secondaryPositionLine(file, f) : f->linenum;
      reportAt(ddsmsg::kMsgFieldOrderDiffers, kLocationColumn, kLocationWidth, line);
      softFlag(f);
      softFlag(r);
      break;
    }
  }
}

}  // extern "C"

namespace screenrules {

RecordBufferCheck::RecordBufferCheck(ND_File* file)
    : file_(file), indara_(hasIndara(file) || QueryKwd(file->fileKeywords, TK_INDARA)) {}

void RecordBufferCheck::record(ND_Record* r) {
  if (!isUsableOrKept(r)) return;
  ++records_;
  long size = distinctIndicators(r->respInds, r->respIndCount);
  if (!indara_) size += distinctIndicators(r->optInds, r->optIndCount);
  for (ND_Field* f = r->recFields; f; f = f->next) {
    if (isUsableOrKept(f) && f->length > 0 && size <= kMaxBufferBytes)
      size += f->fieldShiftChar == 'G' ? 2L * f->length : f->length;
    if (size > kMaxBufferBytes) {
      if (!isInError(f) && !isDropped(f)) reportAtName(ddsmsg::kMsgBufferTooLong, f);
      softFlag(f);
      softFlag(r);
    }
  }
}

void RecordBufferCheck::finish() {
  if (records_ > kMaxRecords) {
    reportAt(ddsmsg::kMsgTooManyRecords, 0, 0, "");
    softFlag(file_);
  }
}

}  // namespace screenrules
