// File-level command keys: the keys that ALTHELP, ALTPAGEDWN, ALTPAGEUP,
// MNUBARSW and MNUCNL assign, the CA and CF keywords of the file, the paging
// and help keywords the alternative keys need, the menu-bar record that
// MNUBARSW and MNUCNL need, and the key and double-byte input that IGCCNV
// takes for the conversion prompt.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

// A CA key and the CF key of the same number are twins, 24 ids apart.
constexpr int kTwinDistance = TK_CF01 - TK_CA01;

// Whether the file keywords or a record that is not dropped hold a usable
// keyword of one of the two ids; subfile and message-subfile records count
// as paging records when `subfilesPage` is set.
bool inFileOrRecords(const ND_File* file, tokens a, tokens b, bool subfilesPage) {
  if (QueryMultiKwds(file->fileKeywords, 2, a, b)) return true;
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    if (isDropped(r)) continue;
    if (subfilesPage && (r->recType == REC_SFL || r->recType == REC_SFLMSG)) return true;
    if (QueryMultiKwds(r->recKeywords, 2, a, b)) return true;
  }
  return false;
}

void pagingNeeded(tokens down, tokens up, const char* name) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file || inFileOrRecords(file, down, up, true)) return;
  reportOnKeyword(ddsmsg::kMsgAltKeyNeedsPaging, k, name);
  softFlagAndStop(k);
}

// CA (`twinOffset` +24) or CF (-24) key of the file against the keys of the
// file keywords before it: the first earlier keyword naming the twin or the
// same key is reported on the later one.
void keyAgainstEarlier(int twinOffset) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  const int twin = k->token + twinOffset;
  for (ND_Keyword* e = file->fileKeywords; e && e != k; e = e->next) {
    if (!isUsable(e)) continue;
    const int key = QueryKwdCmd(e);
    if (key == twin || key == k->token) {
      reportOnKeyword(key == twin ? ddsmsg::kMsgCommandKeyUsed : ddsmsg::kMsgKeyUsedSame, k);
      softFlagAndStop(k);
      return;
    }
  }
}

// The conversion key of IGCCNV, or TK_INVALID when it has none.
int conversionKey(const ND_Keyword* igc) {
  const ND_Parm* p = igc ? igc->firstParm : nullptr;
  return p && isUsable(p) ? static_cast<int>(p->parmValue.token) : static_cast<int>(TK_INVALID);
}

// A key keyword that takes IGCCNV's key: the first conflict of the file
// names the keyword, the later ones only say the key is taken.
void reportConversionKeyTaken(ND_File* file, ND_Keyword* k) {
  if (file->fileFlagsA & FFA_IGCCNV_REPORTED) {
    reportOnKeyword(ddsmsg::kMsgCommandKeyUsed, k);
  } else {
    reportOnKeyword(ddsmsg::kMsgKeyIsConversionKey, k, keywordName(k->token));
    file->fileFlagsA |= FFA_IGCCNV_REPORTED;
  }
  softFlag(k);
}

bool isDoubleByteShift(char shift) { return shift == 'O' || shift == 'E' || shift == 'J' || shift == 'G'; }

}  // namespace

extern "C" {

void Rule003(void) { pagingNeeded(TK_PAGEDOWN, TK_ROLLUP, "ALTPAGEDWN"); }
void Rule004(void) { pagingNeeded(TK_PAGEUP, TK_ROLLDOWN, "ALTPAGEUP"); }

void Rule024(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file || inFileOrRecords(file, TK_HELP, TK_HELP, false)) return;
  reportOnKeyword(ddsmsg::kMsgAlthelpNeedsHelp, k);
  softFlagAndStop(k);
}

void Rule034(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  if (scanRun.Gsem_RecdPtr && scanRun.Gsem_RecdPtr->recType == REC_MNUBAR) return;
  for (ND_Record* r = file->firstRecord; r; r = r->next)
    if (isUsable(r) && r->recType == REC_MNUBAR) return;
  reportOnKeyword(ddsmsg::kMsgNeedsMenuBarRecord, k, keywordName(k->token));
  softFlagAndStop(k);
}

void Rule022(void) { keyAgainstEarlier(kTwinDistance); }
void Rule023(void) { keyAgainstEarlier(-kTwinDistance); }

void Rule025(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  const tokens key = QueryKwdCmd(k);
  if (key == TK_INVALID) return;
  int notDefaultKey = 1, otherFamily = 0;
  if (!FlagDupCmdKwd(file, k, key, &notDefaultKey, &otherFamily)) return;
  const unsigned long id = otherFamily ? ddsmsg::kMsgCommandKeyUsed : ddsmsg::kMsgKeyUsedSame;
  if (k->firstParm)
    reportOnParm(id, k->firstParm);
  else
    reportOnKeyword(id, k);
  softFlag(k);
}

void Rule032(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  const int key = XlateToken(static_cast<tokens>(k->token));
  ND_Keyword* igc = QueryKwd(file->fileKeywords, TK_IGCCNV);
  if (!igc) return;
  if (!igc->firstParm) {
    reportOnKeyword(ddsmsg::kMsgParameterMissing, igc);
    softFlag(igc);
    return;
  }
  if (conversionKey(igc) == key) reportConversionKeyTaken(file, k);
}

void Rule030(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  const int key = conversionKey(k);
  auto walk = [&](ND_Keyword* chain) {
    for (ND_Keyword* e = chain; e; e = e->next) {
      if (!isUsable(e) || !isCommandKey(e->token)) continue;
      if (XlateToken(static_cast<tokens>(e->token)) == key) reportConversionKeyTaken(file, e);
    }
  };
  if (key != TK_INVALID) {
    walk(file->fileKeywords);
    for (ND_Record* r = file->firstRecord; r; r = r->next) walk(r->recKeywords);
  }
  if (file->dspSizes[0].defined == 0) {
    reportOnKeyword(ddsmsg::kMsgConversionNeeds24x80, k);
    softFlag(k);
  }
}

void Rule031(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  bool found = false;
  for (ND_Record* r = file->firstRecord; r && !found; r = r->next) {
    for (ND_Field* f = r->recFields; f && !found; f = f->next) {
      if (isDropped(f) || (f->fieldUse != 'I' && f->fieldUse != 'B')) continue;
      found = isDoubleByteShift(f->fieldShiftChar) || QueryKwd(f->fieldKeywords, TK_IGCALTTYP);
    }
    if (scanRun.InterSemChk) {
      scanRun.Gsem_RecdPtr = r;
      Rule507();
    }
  }
  if (found) return;
  reportOnKeyword(ddsmsg::kMsgConversionWithoutInput, k);
  softFlag(k);
}

}  // extern "C"
