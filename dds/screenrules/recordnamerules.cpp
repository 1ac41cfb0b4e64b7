// The remaining record-level rules: an alternative record name must not
// clash with a record name or another alternative name; a user-defined
// record has no fields and no right-to-left checking; a record-level
// CHECK(RL) is remembered on the record; the message-data field named by a
// message-identifier keyword must be a character field of usage P.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

// Bit of ND_File::fileCheckFlags: the file level has CHECK(RL).
constexpr uint8_t kFileLevelRightToLeft = 0x80;

// The name inside a quoted ALTNAME literal: the characters after the opening
// quote, without the closing quote and trailing blanks. A text too short to
// hold both quotes gives no name.
struct QuotedName {
  const char* start = nullptr;
  int length = -1;
};

QuotedName quotedName(const ND_Parm* p) {
  const char* text = parmText(p);
  int n = static_cast<int>(std::strlen(text)) - 2;
  if (n < 0) return {};
  while (n > 0 && text[n] == ' ') --n;
  return {text + 1, n};
}

bool sameName(const char* name, const QuotedName& q) {
  return q.length >= 0 && std::strlen(name) == static_cast<size_t>(q.length) &&
         std::memcmp(name, q.start, static_cast<size_t>(q.length)) == 0;
}

bool sameQuotedName(const QuotedName& a, const QuotedName& b) {
  return a.length >= 0 && a.length == b.length &&
         std::memcmp(a.start, b.start, static_cast<size_t>(a.length)) == 0;
}

}  // namespace

extern "C" {

// ALTNAME: the alternative name clashes with no record name and no other
// ALTNAME of the file.
void Rule114(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k || !k->firstParm) return;
  const char* literal = parmText(k->firstParm);
  const QuotedName name = quotedName(k->firstParm);
  if (name.length < 0) return;

  ND_Record* rec = file->firstRecord;
  for (; rec; rec = rec->next) {
    if (isUsable(rec) && sameName(rec->recName, name)) {
      reportOnKeyword(ddsmsg::kMsgAlternativeNameUsed, k, literal);
      softFlagAndStop(k);
    }
    if (rec == r) break;
  }
  if (!rec) return;

  for (rec = rec->next; rec; rec = rec->next) {
    if (isDropped(rec)) continue;
    if (!isInError(rec) && sameName(rec->recName, name)) {
      reportAt(ddsmsg::kMsgAlternativeNameUsed, kNameColumn, 1, rec->linenum, " ");
      softFlag(rec);
    }
    for (ND_Keyword* w = rec->recKeywords; w; w = w->next) {
      if (w == k || !isUsable(w) || w->token != TK_ALTNAME || !w->firstParm) continue;
      if (!sameQuotedName(quotedName(w->firstParm), name)) continue;
      reportOnKeyword(ddsmsg::kMsgAlternativeNameUsed, w, parmText(w->firstParm));
      softFlag(w);
    }
  }
}

// A user-defined record has no fields.
void Rule125(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!r || r->recType != REC_USRDFN) return;
  for (ND_Field* f = r->recFields; f; f = f->next) {
    if (!isUsable(f)) continue;
    reportAtName(ddsmsg::kMsgUserDefinedHasFields, f);
    softFlag(f);
    softFlag(r);
  }
}

// USRDFN does not go with right-to-left checking at file or record level.
void Rule101(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k) return;
  const tokens rl = valueToken(check_par, "RL");
  const tokens rltb = valueToken(check_par, "RLTB");
  const ND_Keyword* fileCheck = QueryKwd(file->fileKeywords, TK_CHECK);
  const ND_Keyword* recordCheck = QueryKwd(r->recKeywords, TK_CHECK);
  const bool fileRightToLeft = QuerySysDefParm(file->fileKeywords, TK_CHECK, rl) ||
                               (fileCheck && QuerySysParm(fileCheck->firstParm, rltb));
  const bool recordRightToLeft = recordCheck && QuerySysParm(recordCheck->firstParm, rl);
  if (!fileRightToLeft && !recordRightToLeft) return;
  reportOnKeyword(ddsmsg::kMsgNotWithRightToLeft, k, "USRDFN");
  softFlagAndStop(k);
}

// A record-level CHECK(RL) applies when the file level has none.
void Rule100(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k) return;
  if (file->fileCheckFlags & kFileLevelRightToLeft) return;
  if (QuerySysParm(k->firstParm, valueToken(check_par, "RL"))) r->recFlags |= RF_CHECK_RL;
}

// SFLMSGID, CHKMSGID, ERRMSGID: the "&field" that carries the message data
// is a character field of usage P and data type A of the record.
void Rule121(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k || levelGuardHolds(file, 30) || !isUsable(k)) return;
  constexpr par_type kAmpersandFieldName = 68;
  for (ND_Parm* p = k->firstParm; p; p = p->next) {
    if (isInError(p) || p->parmType != kAmpersandFieldName) continue;
    const char* text = parmText(p);
    const ND_Field* f = QueryFldName(r->recFields, nullptr, *text ? text + 1 : text);
    unsigned long finding = 0;
    if (!f)
      finding = ddsmsg::kMsgFieldNotInRecord;
    else if (f->fieldUse != 'P' ||
             // A reference no host resolved takes its type from the referenced field.
             (!ddscheck::referenceUnresolved(f) && (f->fieldDataCode != 0 || f->fieldShiftChar != 'A')))
      finding = ddsmsg::kMsgMessageDataFieldKind;
    if (!finding) continue;
    if (!isOutOfChain(k))
      reportOnParm(finding, p, text, keywordName(k->token));
    else if (scanRun.Gsem_FldPtr)
      reportAt(finding, kReferenceColumn, 1, scanRun.Gsem_FldPtr->linenum, text, keywordName(k->token));
    softFlag(k);
  }
}

}  // extern "C"
