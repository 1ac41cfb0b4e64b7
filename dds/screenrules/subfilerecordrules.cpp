// Rules of a subfile pair: the subfile record (SFL) must be followed by its
// control record (SFLCTL), which names it and carries the keywords that
// govern the list; the control record's subfile keywords must agree with the
// subfile record before it.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

// Kind of a parameter that names a field of the record ("&name").
constexpr par_type kParmFieldName = 68;

bool isSubfileWithCondFields(const ND_Record* r) {
  return r && r->recType == REC_SFL && r->hasCondFields;
}

// Gives the control record's SFLCTL parameter the name of the subfile record
// before it. The new text is made before the old one is freed, so a failed
// allocation (reported by nd_alloc) leaves the old name in place.
void repairSubfileName(ND_Parm* p, const ND_Record* subfile) {
  const size_t length = std::strlen(subfile->recName);
  auto* text = static_cast<char*>(nd_alloc(static_cast<unsigned>(length + 1), DLL_ALLOC_TEXT));
  if (!text) return;
  std::memcpy(text, subfile->recName, length + 1);
  if (p->parmValue.text) nd_free(p->parmValue.text);
  p->parmValue.text = text;
  p->parmTextLength = static_cast<uint16_t>(length);
}

}  // namespace

extern "C" {

// The subfile record: followed by its control record, with a field to show.
void Rule113(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!r || r->recType != REC_SFL) return;

  ND_Record* next = r->next;
  if (next && next->recType != REC_SFLCTL) {
    if (!isInError(r)) {
      reportAtName(ddsmsg::kMsgNeedsControlRecordNext, next);
      hardFlag(next);
      hardFlag(r);
    }
    next->recCheckFlags |= RCK_RULE_ERR_PENDING;
    r->recCheckFlags |= RCK_RULE_ERR_PENDING;
  }
  if (!next) {
    reportAtName(ddsmsg::kMsgNeedsControlRecordNext, r);
    softFlag(r);
    r->recCheckFlags |= RCK_RULE_ERR_PENDING;
  }

  for (const ND_Field* f = r->recFields; f; f = f->next)
    if (!isDropped(f) && isDisplayable(f) && !omittedOnSecondary(f)) return;
  reportAtName(ddsmsg::kMsgSubfileNoDisplayableField, r);
  softFlag(r);
}

// The control record: after its subfile record, naming it, with the three
// keywords every subfile needs.
void Rule116(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!r || !k || r->recType != REC_SFLCTL) return;

  ND_Record* subfile = r->prev;
  if (!subfile || !QueryKwd(subfile->recKeywords, TK_SFL)) {
    reportOnKeyword(ddsmsg::kMsgSflctlNeedsSubfile, k);
    hardFlag(r);
    r->recCheckFlags |= RCK_RULE_ERR_PENDING;
  } else if (ND_Parm* p = k->firstParm;
             p && !isInError(p) && std::strcmp(parmText(p), subfile->recName) != 0) {
    reportOnKeyword(ddsmsg::kMsgSflctlNeedsSubfile, k);
    softFlag(r);
    if (fullVerify(scanRun.Gsem_FilePtr)) repairSubfileName(p, subfile);
  }

  if (!QueryKwd(r->recKeywords, TK_SFLSIZ) || !QueryKwd(r->recKeywords, TK_SFLPAG) ||
      !QueryKwd(r->recKeywords, TK_SFLDSP)) {
    reportOnKeyword(ddsmsg::kMsgControlLacksKeywords, k);
    softFlagAndStop(k);
    reportAtName(ddsmsg::kMsgNeedsControlRecordNext, r);
    hardFlag(r);
  }
}

// A subfile keyword (SFLNXTCHG, SFLCSRPRG) in a record without SFL.
void Rule104(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!r || !k || QueryKwd(r->recKeywords, TK_SFL)) return;
  reportOnKeyword(ddsmsg::kMsgNeedsSubfileRecord, k, keywordName(k->token));
  softFlagAndStop(k);
}

// SFLINZ of a message subfile needs a field with SFLPGMQ.
void Rule141(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!r || !k || !r->prev || r->prev->recType != REC_SFLMSG) return;
  for (ND_Field* f = r->recFields; f; f = f->next)
    if (!isDropped(f) && QueryKwd(f->fieldKeywords, TK_SFLPGMQ)) return;
  reportOnKeyword(ddsmsg::kMsgSflinzNeedsSflpgmq, k, keywordName(k->token));
  softFlagAndStop(k);
}

// Keywords that a subfile with conditioned fields cannot use.
void Rule135(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!r || !k || !isUsable(k) || !isSubfileWithCondFields(r->prev)) return;
  reportOnKeyword(ddsmsg::kMsgSubfileHasCondFields, k, keywordName(k->token));
  softFlagAndStop(k);
}

// SFLSIZ against SFLPAG of the same display size.
void Rule120(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!r || !k) return;
  ND_Parm* p = k->firstParm;
  if (!p || isInError(p)) return;

  const int d = keywordSizeIndex(scanRun.Gsem_FilePtr, k);
  const uint16_t page = r->dszInfo[d];
  const uint16_t size = r->dszInfo[2 + d];
  bool sizeRaised = false;
  if (page > size && size != 0) {
    reportOnKeyword(ddsmsg::kMsgSizeBelowPage, k);
    softFlag(k);
    sizeRaised = true;
  }
  if (isSubfileWithCondFields(r->prev) && page != size) {
    reportOnKeyword(ddsmsg::kMsgSizeMustEqualPage, k);
    softFlagAndStop(k);
    softFlag(r);
  }
  if (sizeRaised && fullVerify(scanRun.Gsem_FilePtr)) {
    // The size becomes the page. A size given by a field ("&name") keeps its
    // text: only a number is overwritten.
    if (ParmKindHoldsNumber(p->parmType)) p->parmValue.num16 = static_cast<int16_t>(page);
    r->dszInfo[2 + d] = page;
  }
}

// SFLDROP and SFLFOLD: the same key for both, a subfile that can fold.
void Rule132(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k) return;
  const int p = primaryIndex(file);
  const int o = otherIndex(file);
  const unsigned partner = k->token == TK_SFLDROP ? TK_SFLFOLD : TK_SFLDROP;

  for (ND_Keyword* w = r->recKeywords; w && w != k; w = w->next) {
    if (w->token != partner || !NodeUsableOrKept(w)) continue;
    if (QueryKwdCmd(w) == QueryKwdCmd(k)) continue;
    if (k->firstParm)
      reportOnParm(ddsmsg::kMsgDropFoldKeysDiffer, k->firstParm);
    else
      reportOnKeyword(ddsmsg::kMsgDropFoldKeysDiffer, k);
    if (isUsable(k)) reportOnKeyword(ddsmsg::kMsgKeywordIgnored, k, keywordName(k->token));
    softFlag(k);
    return;
  }

  if (pageIsSize(r, p)) {
    reportOnKeyword(ddsmsg::kMsgRolValPageIsSize, k, keywordName(k->token));
    softFlagAndStop(k);
  }

  const ND_Record* s = r->prev;
  if (isSubfileWithCondFields(s)) {
    reportOnKeyword(ddsmsg::kMsgDropFoldCondFields, k);
    softFlagAndStop(k);
    return;
  }
  if (!s) return;
  const ND_LayoutFigures& primary = s->layoutFigures[p];
  const ND_LayoutFigures& other = s->layoutFigures[o];
  if (s->recType == REC_SFLMSG || primary.firstLine == primary.lastLine ||
      (other.firstLine != 0 && other.firstLine == other.lastLine))
    reportOnKeyword(ddsmsg::kMsgDropFoldOneLine, k);
}

}  // extern "C"
