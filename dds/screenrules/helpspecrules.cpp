// Help specifications (the H lines of a record) and their keywords: the help
// area per display size, the help a specification shows, the kinds of help
// that exclude each other, and the HELP key the specification needs.
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

// Parameter kinds of HLPARA's operands.
constexpr uint8_t kParmHelpId = 86;
constexpr uint8_t kParmChoice = 87;
constexpr uint8_t kParmAreaTop = 50, kParmAreaRight = 53;
// A keyword the compiler's clean-up took out of the specification.
constexpr uint8_t kCleanedUp = 0x20;

// Most help rules stand back during a full verify above these listing levels.
bool gated(unsigned level) { return levelGuardHolds(scanRun.Gsem_FilePtr, level); }

// The help specification the current keyword belongs to, or null (a file
// keyword).
ND_Help* currentHelp(const ND_Keyword* k) {
  ND_Help* h = scanRun.Gsem_HlpPtr;
  return h && k && k->kwdOwner == h ? h : nullptr;
}

ND_Keyword* helpKeywords(const ND_Help* h) { return h ? h->helpKeywords : nullptr; }

// The finding on a keyword: reported, flagged, and the rest of its row
// left out; with `note`, the conditioning note when its option indicators
// stand on its own line.
void rejectKeyword(unsigned long id, ND_Keyword* k, const IString& insert = IString(), bool note = false) {
  reportOnKeyword(id, k, insert);
  softFlagAndStop(k);
  if (note) ruleforms::conditioningNote(k);
}

// On the H in position 17 of the specification's line.
void reportOnHelpSpec(unsigned long id, const ND_Help* h, const IString& insert = IString()) {
  reportAt(id, kNameTypeColumn, 1, h->linenum, insert);
}

void flagHelpAndRecord(ND_Help* h) {
  softFlag(h);
  softFlag(scanRun.Gsem_RecdPtr);
}


// A field the record's help area *RCD can cover.
bool coversRecord(const ND_File* file, const ND_Field* f) {
  if (isInError(f) || isDropped(f) || !isDisplayable(f) || isMessageKeyOrQueue(f)) return false;
  return !(fullVerify(file) && f->altLocation && f->altLocation->dspsizEntry != file->primaryDspsiz);
}


// The choice keyword a selection or menu-bar field needs for choice `number`.
bool hasChoice(ND_Field* f, int number) {
  ND_Keyword* kw = f->fieldKeywords;
  if (QueryMultiKwds(kw, 3, TK_SNGCHCFLD, TK_MLTCHCFLD, TK_PSHBTNFLD))
    return QueryKwdTokPrmVal(kw, nullptr, TK_CHOICE, 1, number) ||
           QueryKwdTokPrmVal(kw, nullptr, TK_PSHBTNCHC, 1, number);
  if (QueryKwd(kw, TK_MNUBARCHC)) return QueryKwdTokPrmVal(kw, nullptr, TK_MNUBARCHC, 1, number) != 0;
  return false;
}

}  // namespace

extern "C" {

void Rule300(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Help* h = currentHelp(k);
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !r || !h || gated(30) || !QuerySysParm(k->firstParm, TK_STAR_RCD)) return;
  unsigned long id = 0;
  if (r->recType == REC_SFLCTL || r->recType == REC_USRDFN) {
    id = ddsmsg::kMsgHelpRecordAreaNotHere;
  } else {
    bool covered = false;
    for (const ND_Field* f = r->recFields; f && !covered; f = f->next) covered = coversRecord(file, f);
    if (!covered) id = ddsmsg::kMsgHelpRecordAreaEmpty;
  }
  if (!id) return;
  rejectKeyword(id, k);
  flagHelpAndRecord(h);
}

void Rule301(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Help* h = currentHelp(k);
  // An excluded area belongs to the panel-group help of its own specification.
  if (!k || !h || QueryKwd(h->helpKeywords, TK_HLPPNLGRP)) return;
  rejectKeyword(ddsmsg::kMsgExcludeNeedsPanelGroup, k, "HLPEXCLD");
}

void Rule302(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Help* h = currentHelp(k);
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !h || !file) return;
  const bool full = fullVerify(file);
  const int p = primaryIndex(file);
  const uint16_t slot = keywordSizeIndex(file, k);
  if (slot < 2 && h->helpAreaKwd[slot] &&
      (full || ChkDupCondKeywd(h->helpKeywords, k, static_cast<short>(p)))) {
    const bool dft = k->condKind == COND_NONE && DftCondSpecified(h->helpKeywords, k);
    // The duplicate does not become the slot's area, but the end of the
    // chain is still settled below when it is the last one.
    rejectKeyword(dft ? ddsmsg::kMsgDuplicateUnconditioned : ddsmsg::kMsgDuplicateForSize, k, "HLPARA");
  } else if (full && slot < 2) {
    h->helpAreaKwd[slot] = k;
  }
  for (ND_Keyword* later = k->next; later; later = later->next)
    if (later->token == TK_HLPARA && !isDropped(later)) return;
  // The last help area of the specification: the other size borrows the
  // primary one's, and without a primary one the specification covers nothing.
  const int s = otherIndex(file);
  if (full && !h->helpAreaKwd[s]) h->helpAreaKwd[s] = h->helpAreaKwd[p];
  if (!h->helpAreaKwd[p]) {
    nodeFlagsOf(h) &= static_cast<uint8_t>(~ND_IN_ERROR);
    reportOnHelpSpec(ddsmsg::kMsgHelpNoPrimaryArea, h);
    softFlag(scanRun.Gsem_RecdPtr);
  }
}

void Rule303(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file || gated(30)) return;
  ND_Help* h = currentHelp(k);
  ND_Keyword* rtn = QueryKwd(file->fileKeywords, TK_HLPRTN);
  const bool withDoc = h ? QueryKwd(h->helpKeywords, TK_HLPDOC) != nullptr
                         : QueryKwd(file->fileKeywords, TK_HLPDOC) != nullptr;
  if (rtn && rtn->condKind != COND_INDICATORS && !hasFlag(k, ND_REPORTED) && withDoc)
    rejectKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, k, "HLPRCD");
  if (!isUsable(k)) return;
  ND_Parm* name = k->firstParm;
  ND_Parm* fileName = name ? name->next : nullptr;
  if (!name || (fileName && !isDropped(fileName))) return;
  if (!QueryRecName(file->firstRecord, nullptr, parmText(name)))
    reportOnParm(ddsmsg::kMsgHelpRecordNotInFile, name, parmText(name));
}

void Rule304(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Help* h = currentHelp(k);
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !h || !r || !file || gated(30)) return;
  ND_Parm* box[4];
  for (int i = 0; i < 4; ++i) box[i] = nthParm(k, i + 1);
  for (ND_Parm* b : box)
    if (!b || b->parmType < kParmAreaTop || b->parmType > kParmAreaRight) return;
  long top = box[0]->parmValue.num16, left = box[1]->parmValue.num16;
  long bottom = box[2]->parmValue.num16, right = box[3]->parmValue.num16;
  // With SLNO the record, and its help area with it, moves down.
  if (ND_Keyword* slno = QueryKwd(r->recKeywords, TK_SLNO)) {
    const long start = slno->firstParm ? slno->firstParm->parmValue.num16 : 1;
    if (start > 1) {
      top += start - 1;
      bottom += start - 1;
    }
  }
  const uint16_t slot = keywordSizeIndex(file, k);
  if (slot > 1 || !h->helpAreaKwd[slot] || !sizeDefined(file, slot)) return;
  const bool windowed = r->recFlagsC & (RFC_WINDOW | RFC_PULLDOWN);
  const long rows = windowed ? r->recWindow[slot].wdwLines : file->dspSizes[slot].rows;
  const long cols = windowed ? r->recWindow[slot].wdwPositions : file->dspSizes[slot].columns;
  if (top <= rows && left <= cols && bottom <= rows && right <= cols) return;
  rejectKeyword(ddsmsg::kMsgHelpAreaOffDisplay, k);
  flagHelpAndRecord(h);
}

void Rule305(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Help* h = currentHelp(k);
  if (!k || !h || gated(30)) return;
  for (tokens id : {TK_HLPBDY, TK_HLPRCD})
    if (ND_Keyword* other = QueryKwd(h->helpKeywords, id)) rejectKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, other, keywordName(id), true);
}

void Rule306(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file || gated(30)) return;
  const IString name(keywordName(k->token));
  const bool fileHas = QueryMultiKwds(file->fileKeywords, 2, TK_HLPDOC, TK_HLPRCD) != nullptr;
  if (k->token == TK_HLPEXCLD) {
    if (fileHas || QueryMultiKwds(helpKeywords(currentHelp(k)), 2, TK_HLPDOC, TK_HLPRCD))
      rejectKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, k, name);
    return;
  }
  if (fileHas) rejectKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, k, name);
  if (!isUsable(k)) return;
  for (ND_Record* r = file->firstRecord; r; r = r->next)
    for (ND_Help* h = r->recHelps; h; h = h->next)
      if (!isDropped(h) && QueryMultiKwds(h->helpKeywords, 2, TK_HLPDOC, TK_HLPRCD))
        rejectKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, k, name);
}

void Rule307(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file || gated(30)) return;
  if (ND_Keyword* g = QueryKwd(file->fileKeywords, TK_HLPPNLGRP)) {
    reportOnKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, g, "HLPPNLGRP");
    softFlag(g);
  }
  if (ND_Keyword* g = QueryKwd(helpKeywords(currentHelp(k)), TK_HLPPNLGRP))
    rejectKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, g, "HLPPNLGRP", true);
}

void Rule308(void) {
  ND_Help* h = scanRun.Gsem_HlpPtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!h || !r || !file) return;
  if (r->recType == REC_SFL) {
    // Reported, yet the specification and its record stay usable.
    reportOnHelpSpec(ddsmsg::kMsgHelpInSubfile, h);
    nodeFlagsOf(h) &= static_cast<uint8_t>(~ND_KEPT);
    nodeFlagsOf(r) &= static_cast<uint8_t>(~ND_KEPT);
  } else if (r->recType == REC_SFLMSG) {
    reportOnHelpSpec(ddsmsg::kMsgHelpInMessageSubfile, h);
    flagHelpAndRecord(h);
  } else if (r->recType == REC_SFLCTL && r->prev && r->prev->recType == REC_SFLMSG) {
    reportAt(ddsmsg::kMsgHelpInMessageSubfileControl, kNameColumn, kNameWidth, h->linenum);
    flagHelpAndRecord(h);
  }
  // A specification needs its area and the help it shows there: a document,
  // a panel group or a record.
  bool area = false, content = false;
  for (const ND_Keyword* k = h->helpKeywords; k; k = k->next) {
    if (isInError(k) || isDropped(k) || hasFlag(k, kCleanedUp)) continue;
    area = area || k->token == TK_HLPARA;
    content = content || k->token == TK_HLPDOC || k->token == TK_HLPPNLGRP || k->token == TK_HLPRCD;
  }
  if (!area || !content) {
    reportOnHelpSpec(ddsmsg::kMsgHelpSpecIncomplete, h);
    flagHelpAndRecord(h);
  }
  ND_Keyword* help = QueryKwd(file->fileKeywords, TK_HELP);
  if (!help) help = QueryKwd(r->recKeywords, TK_HELP);
  if (help) {
    ND_Parm* p = help->firstParm;
    while (p && isDropped(p)) p = p->next;
    if (p) {
      reportOnHelpSpec(ddsmsg::kMsgHelpHasResponse, h, "HELP");
      flagHelpAndRecord(h);
    }
  } else if (QueryKwd(r->recKeywords, TK_RETKEY)) {
    reportOnHelpSpec(ddsmsg::kMsgHlprtnWithRetkey, h);
  } else {
    reportOnHelpSpec(ddsmsg::kMsgHlprtnNeedsHelp, h, " ");
    flagHelpAndRecord(h);
  }
}

void Rule309(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Help* h = currentHelp(k);
  if (!k || !h || !QueryKwd(h->helpKeywords, TK_HLPDOC)) return;
  rejectKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, k, keywordName(k->token), true);
}

void Rule311(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!k || !file || !r) return;
  if (QueryKwd(file->fileKeywords, TK_HLPTITLE) || QueryKwd(r->recKeywords, TK_HLPTITLE)) return;
  rejectKeyword(ddsmsg::kMsgPanelGroupNeedsHelpSpec, k);
}

void Rule312(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!k || !file || !r || gated(20)) return;
  if (QueryKwd(file->fileKeywords, TK_HELP) || QueryMultiKwds(r->recKeywords, 2, TK_HELP, TK_RETKEY)) return;
  rejectKeyword(ddsmsg::kMsgExcludeNeedsPanelGroup, k, "HLPEXCLD");
}

void Rule313(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!k || !r || gated(30)) return;
  const IString kwName(keywordName(k->token));
  auto reject = [&](unsigned long id, ND_Parm* p, const IString& i1, const IString& i2 = IString()) {
    reportOnParm(id, p, i1, i2);
    softFlag(p);
    softFlagAndStop(k);
  };
  if (QuerySysParm(k->firstParm, TK_STAR_FLD)) {
    ND_Parm* name = nthParm(k, 2);
    if (!name) return;
    const std::string fieldName = parmText(name);
    ND_Field* f = QueryFldName(r->recFields, nullptr, fieldName.c_str());
    if (!f || isInError(f)) {
      reject(ddsmsg::kMsgFieldNotInRecord, name, IString(fieldName.c_str()), kwName);
    } else if (f->fieldUse == 'H' || f->fieldUse == 'P' || omittedOnSecondary(f)) {
      reject(ddsmsg::kMsgHelpFieldNotShown, name, IString(fieldName.c_str()));
    } else if (ND_Parm* choice = nthParm(k, 3); choice && choice->parmType == kParmChoice) {
      const int number = choice->parmValue.num16;
      if (!hasChoice(f, number))
        reject(ddsmsg::kMsgHelpChoiceMissing, choice, IString(std::to_string(number).c_str()), IString(fieldName.c_str()));
    }
  } else if (QuerySysParm(k->firstParm, TK_STAR_CNST)) {
    ND_Parm* id = nthParm(k, 2);
    if (!id || id->parmType != kParmHelpId) return;
    const int number = id->parmValue.num16;
    if (!ChkCnstHlpId(r->recFields, nullptr, number))
      reject(ddsmsg::kMsgFieldNotInRecord, id, IString(std::to_string(number).c_str()), kwName);
  }
}

}  // extern "C"
