// File-level help keywords. A display file offers help in one of several
// ways that exclude each other: help records (HLPRCD), a help document
// (HLPDOC), a help panel group (HLPPNLGRP with HLPTITLE, HLPSCHIDX, HLPFULL
// and HLPSHELF), or help handled by the program (HLPRTN, HELP with a
// response indicator). These rules check the file's help keywords against
// each other and against the help specifications of the records.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

// Parameter kind of a shelf name.
constexpr uint8_t kParmShelfName = 14;


// Calls `fn` for every help specification that is not dropped, of every
// record that is not dropped.
template <typename Fn>
void forEachHelpSpec(ND_File* file, Fn fn) {
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    if (isDropped(r)) continue;
    for (ND_Help* h = r->recHelps; h; h = h->next)
      if (!isDropped(h)) fn(h);
  }
}

bool helpSpecHolds(ND_File* file, tokens id) {
  bool found = false;
  forEachHelpSpec(file, [&](ND_Help* h) {
    if (isUsable(h) && QueryKwd(h->helpKeywords, id)) found = true;
  });
  return found;
}

}  // namespace

extern "C" {

void Rule001(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  bool usableSpec = false;
  forEachHelpSpec(file, [&](ND_Help* h) { usableSpec = usableSpec || isUsable(h); });
  if (usableSpec || QueryKwd(file->fileKeywords, TK_HLPTITLE)) return;
  reportOnKeyword(ddsmsg::kMsgPanelGroupNeedsHelpSpec, k);
  softFlagAndStop(k);
}

void Rule008(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file || !QueryKwdResp(k->firstParm)) return;
  for (ND_Keyword* f = file->fileKeywords; f; f = f->next) {
    if (!isUsable(f)) continue;
    if (f->token == TK_HLPDOC || f->token == TK_HLPRTN || f->token == TK_HLPPNLGRP || f->token == TK_HLPRCD) {
      reportOnKeyword(ddsmsg::kMsgHelpHasResponse, f, keywordName(f->token));
      softFlag(f);
    }
  }
}

void Rule011(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  ND_Keyword* help = QueryKwd(file->fileKeywords, TK_HELP);
  if (help && !help->firstParm) return;
  reportOnKeyword(help ? ddsmsg::kMsgHelpHasResponse : ddsmsg::kMsgHlprtnNeedsHelp, k, keywordName(k->token));
  softFlagAndStop(k);
}

void Rule015(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  ND_Keyword* r = QueryKwd(file->fileKeywords, TK_HLPRCD);
  if (!r || isConflictReported(r)) return;
  reportOnKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, r, "HLPRCD");
  softFlag(r);
}

void Rule019(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file || !k->firstParm) return;
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    if (isDropped(r)) continue;
    if (ND_Keyword* rtn = QueryKwd(r->recKeywords, TK_HLPRTN)) {
      reportOnKeyword(ddsmsg::kMsgHelpHasResponse, rtn, "HLPRTN");
      softFlag(rtn);
    }
  }
}

void Rule026(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  if (QueryKwd(file->fileKeywords, TK_HLPPNLGRP) || helpSpecHolds(file, TK_HLPPNLGRP)) return;
  reportOnKeyword(ddsmsg::kMsgTitleNeedsPanelGroup, k, keywordName(k->token));
  softFlagAndStop(k);
}

void Rule009(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  Rule005();
  if (isInError(k) || isDropped(k)) return;
  ND_Keyword* r = QueryKwd(file->fileKeywords, TK_HLPRCD);
  if (r && !isConflictReported(r) && k->condKind != COND_INDICATORS) {
    reportOnKeyword(ddsmsg::kMsgHelpAreaUnused, r, "HLPRCD");
    flagConflict(r);
    softFlag(r);
  }
  if (k->condKind != COND_NONE) return;
  if (ND_Keyword* d = QueryKwd(file->fileKeywords, TK_HLPDOC)) {
    reportOnKeyword(ddsmsg::kMsgHelpAreaUnused, d, "HLPDOC");
    softFlag(d);
  }
  forEachHelpSpec(file, [](ND_Help* h) {
    reportAt(ddsmsg::kMsgHelpAreaUnused, kNameTypeColumn, 1, h->linenum, " ");
    warnFlag(h);
  });
}

void Rule020(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  ND_Keyword* g = QueryKwd(file->fileKeywords, TK_HLPPNLGRP);
  if (!g || isConflictReported(g)) return;
  reportOnKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, g, "HLPPNLGRP");
  softFlag(g);
  ruleforms::conditioningNote(g);
}

void Rule021(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  if (QueryMultiKwds(file->fileKeywords, 2, TK_HLPDOC, TK_HLPRCD)) {
    reportOnKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, k, keywordName(k->token));
    softFlagAndStop(k);
    ruleforms::conditioningNote(k);
  }
  if (!isUsable(k)) return;
  forEachHelpSpec(file, [&](ND_Help* h) {
    if (!QueryMultiKwds(h->helpKeywords, 2, TK_HLPDOC, TK_HLPRCD)) return;
    reportOnKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, k, keywordName(k->token));
    softFlagAndStop(k);
  });
}

void Rule027(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  if (ND_Keyword* idx = QueryKwd(file->fileKeywords, TK_HLPSCHIDX)) {
    reportOnKeyword(ddsmsg::kMsgHelpNotWithOtherHelp, idx, "HLPSCHIDX");
    softFlag(idx);
  }
  ND_Parm* p = k->firstParm;
  while (p && isDropped(p)) p = p->next;
  if (!p || p->parmType != kParmShelfName) return;
  const char* text = parmText(p);
  if (text[0] >= '0' && text[0] <= '9') {
    reportOnParm(ddsmsg::kMsgWrongValueKind, p);
    softFlag(p);
  }
}

}  // extern "C"
