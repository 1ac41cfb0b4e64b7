// Date, time and database keyword rules.
#include "dds/ddsverify/dbrules.h"

#include <cstring>
#include <string>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/checkreport.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/parvalidate.h"

using namespace ddscheck;

namespace {

// Checks database field and key keywords against one another once they stand on their node, and
// tells the outcome through messages, node marks and, for some rules, a changed field length. The
// rules take no arguments: they read the current file, field, key and keyword from the Gsem_
// pointers in scanRun, so these must be set before a rule runs. Most rules look for a conflicting
// partner in the keyword chain, report at the keyword or, for an inherited one, at the reference
// column, and then mark the loser. Marks steer later steps, because find() passes over unusable
// nodes and PFRule310 can clear the null-capable flag that DBRule308 reads for its limit.
constexpr int kReferenceColumn = 28;
constexpr int kLengthColumn = 29;
// Largest lengths still accepted, since the rules test with "greater than": 32765 passes and 32766
// is refused. The first pair serves PFRule310, without and with VARLEN; the second serves
// DBRule308, for a field that is not null-capable and one that is.
constexpr int32_t kAlwnullLimit = 32765;
constexpr int32_t kAlwnullVarlenLimit = 32739;
constexpr int32_t kVarlenLimit = 32740;
constexpr int32_t kVarlenNullLimit = 32739;

// False when there is no current file, so the checks that are skipped in a compile run do take
// place then.
bool semanticCompileRun() { return scanRun.Gsem_FilePtr && (scanRun.Gsem_FilePtr->fileKind[1] & FK1_COMPILE_RUN); }
// Leaves a null node or one already in error untouched, so callers may mark the same node twice,
// as PFRule309 can.
void keptInError(void* node) {
  if (node && !isInError(node)) markInError(node);
}
// Clears this one status bit and keeps the others. The bit matters to separatorRule, which stops
// early on it, and to RevalPFDftParm, which then leaves out its second message.
void clearSoft(ND_Keyword* k) { k->kwdStatus &= static_cast<uint8_t>(~KS_SOFT_ERROR); }
ND_Keyword* fieldKeywords() { return scanRun.Gsem_FldPtr ? scanRun.Gsem_FldPtr->fieldKeywords : nullptr; }
IString fieldName() { return scanRun.Gsem_FldPtr ? IString(scanRun.Gsem_FldPtr->fieldName) : IString(); }

// Gives an empty insert when the keyword is null or its token has no named table entry.
IString nameOf(const ND_Keyword* k) {
  const keyword_table* entry = k ? KeywordEntryOfToken(k->token) : nullptr;
  return entry && entry->name ? IString(entry->name) : IString();
}

// The keyword must not be null: its column and line are read unchecked.
void atKeyword(unsigned message, const ND_Keyword* k, const IString& insert = IString()) {
  report(message, k->column, k->linenum, insert, 1);
}
void atReferenceColumn(unsigned message, const IString& insert = IString()) {
  report(message, kReferenceColumn, scanRun.Gsem_FldPtr ? scanRun.Gsem_FldPtr->linenum : "", insert, 1);
}
// The place of a keyword: the reference column for an inherited one.
void atPlace(unsigned message, const ND_Keyword* k, const IString& insert = IString()) {
  // An inherited keyword was not written on this field's own lines, so the message points at the
  // field's reference entry instead.
  if (inherited(k)) atReferenceColumn(message, insert);
  else atKeyword(message, k, insert);
}
// Falls back to the reference column also when the keyword has no parameter, because there is then
// no parameter position to read.
void atParameterPlace(unsigned message, const ND_Keyword* k, const IString& insert = IString()) {
  if (inherited(k) || !k->firstParm) atReferenceColumn(message, insert);
  else report(message, k->firstParm->column, k->firstParm->linenum, insert, 1);
}
void atLength(unsigned message) {
  report(message, kLengthColumn, scanRun.Gsem_FldPtr ? scanRun.Gsem_FldPtr->linenum : "", IString(), 5);
}

// Returns the first usable match in chain order. The two tokens are the physical and logical form
// of one keyword; pass the same token twice when one form is wanted. Give the current keyword as
// except when looking for a partner, or it could match itself.
ND_Keyword* find(ND_Keyword* chain, int pf, int lf, ND_Keyword* except = nullptr) {
  for (ND_Keyword* k = chain; k; k = k->next)
    if (k != except && (k->token == pf || k->token == lf) && NodeUsable(k)) return k;
  return nullptr;
}
ND_Keyword* findAny(ND_Keyword* chain, const int (&tokens)[4]) {
  return QueryMultiKwds(chain, 4, tokens[0], tokens[1], tokens[2], tokens[3]);
}

// Alternatives for findAny, which hands over exactly four tokens; the array size in its signature
// makes a table of another size fail to compile.
constexpr int kDatfmtTokens[4] = {TK_PF_DATFMT, TK_LF_DATFMT, TK_PRTF_DATFMT, TK_DATFMT};
constexpr int kDatsep[4] = {TK_PF_DATSEP, TK_LF_DATSEP, TK_PRTF_DATSEP, TK_DATSEP};
constexpr int kTimfmtTokens[4] = {TK_PF_TIMFMT, TK_LF_TIMFMT, TK_PRTF_TIMFMT, TK_TIMFMT};
constexpr int kTimsep[4] = {TK_PF_TIMSEP, TK_LF_TIMSEP, TK_PRTF_TIMSEP, TK_TIMSEP};

// The special value that a keyword's first parameter names.
std::string valueOf(const ND_Keyword* k) {
  const ND_Parm* p = k ? k->firstParm : nullptr;
  if (!p) return std::string();
  // A parameter kept as text answers with that text, others with the name that the keyword's value
  // table gives their token. Both ways lead to a string such as *ISO, so callers can compare
  // without knowing the parameter's type.
  if (ParmKindHoldsText(p->parmType)) return p->parmValue.text ? p->parmValue.text : "";
  const char* name = KeywordValueName(k->token, p->parmValue.token);
  return name ? name : std::string();
}

// The match is exact. An empty string, which valueOf gives for a missing parameter, counts as not
// standard, just like *MDY or *JOB.
bool standardFormat(const std::string& value) {
  return value == "*ISO" || value == "*USA" || value == "*EUR" || value == "*JIS";
}

// A special value counts as null without a look at its token; a value literal must read *NULL
// exactly.
bool isNullValue(const ND_Parm* p) {
  if (!p) return false;
  if (p->parmType == PAR_SPECIAL_VALUE) return true;
  return p->parmType == PAR_VALUE_LITERAL && p->parmValue.text && std::strcmp(p->parmValue.text, "*NULL") == 0;
}

// Key-field rules: the first condition that holds reports at the current keyword.
void keyConflict(std::initializer_list<std::pair<std::pair<int, int>, unsigned>> conditions) {
  // The order of the list is the priority, as one message at most is given. In PFRule403 a key
  // with both ABSVAL and DIGIT gets the ABSVAL message and the DIGIT condition is not reached.
  ND_Keyword* current = scanRun.Gsem_KwdPtr;
  if (!scanRun.Gsem_KeyPtr || !current) return;
  for (const auto& c : conditions) {
    if (!find(scanRun.Gsem_KeyPtr->keyKeywords, c.first.first, c.first.second, current)) continue;
    atKeyword(c.second, current, nameOf(current));
    keptInError(current);
    clearSoft(current);
    return;
  }
}

// Key-field rules: every usable keyword of the given kinds is reported.
void keyEach(std::initializer_list<std::pair<int, int>> kinds, unsigned message) {
  // Unlike keyConflict, this goes through the whole chain and blames the keywords found there, not
  // the current one. The current keyword is not excluded, so its own kind must not be in the list.
  if (!scanRun.Gsem_KeyPtr) return;
  for (ND_Keyword* k = scanRun.Gsem_KeyPtr->keyKeywords; k; k = k->next) {
    if (!NodeUsable(k)) continue;
    for (const auto& kind : kinds) {
      if (k->token != kind.first && k->token != kind.second) continue;
      atKeyword(message, k, nameOf(k));
      keptInError(k);
      break;
    }
  }
}

const std::pair<int, int> kAbsval{TK_PF_ABSVAL, TK_LF_ABSVAL};
const std::pair<int, int> kDigit{TK_PF_DIGIT, TK_LF_DIGIT};
const std::pair<int, int> kSigned{TK_PF_SIGNED, TK_LF_SIGNED};
const std::pair<int, int> kUnsigned{TK_PF_UNSIGNED, TK_LF_UNSIGNED};
const std::pair<int, int> kZone{TK_PF_ZONE, TK_LF_ZONE};

// Shared by the date and time separator rules: tests the field's data type first, then the format
// the separator depends on, then the separator literal itself.
void separatorRule(char type, const int (&formats)[4], const char* insert) {
  ND_Keyword* current = scanRun.Gsem_KwdPtr;
  ND_Field* f = scanRun.Gsem_FldPtr;
  // With an unresolved reference the data type is not settled, so a type message could be wrong.
  if (!current || !f || referenceUnresolved(f)) return;
  if (fieldType(f) != type) {
    atKeyword(ddsmsg::kMsgTypeNotAllowed, current);
    keptInError(current);
    return;
  }
  if (current->kwdStatus & KS_SOFT_ERROR) return;
  ND_Keyword* format = findAny(f->fieldKeywords, formats);
  // A separator needs a format that is present and not one of the four standard ones. An inherited
  // separator is dropped without a message, since the field may have replaced the format it came
  // with; one written on the field itself is an error.
  if (!format || standardFormat(valueOf(format))) {
    if (inherited(current)) {
      current->nodeFlags |= ND_DROPPED;
    } else {
      atKeyword(ddsmsg::kMsgSeparatorNeedsFormat, current, fieldName());
      keptInError(current);
    }
  }
  ND_Parm* p = current->firstParm;
  // The stored literal includes its quotes, so one separator character such as '-' has length 3,
  // while '' has 2 and '--' has 4. A separator dropped just above is not checked.
  if (!isDropped(current) && p && p->parmType == PAR_CHAR_LITERAL && p->parmTextLength != 3) {
    report(ddsmsg::kMsgValueNotAllowed, p->column, p->linenum, IString(insert), 1);
    keptInError(current);
  }
}

// The DFT's first parameter checked once more by its written form.
void RevalPFDftParm() {
  ND_Keyword* d = scanRun.Gsem_KwdPtr;
  ND_Parm* p = d ? d->firstParm : nullptr;
  if (!p) return;
  // Loads the scanner's working state from the Gsem_ pointers, so that the scan-time parameter
  // checks below can run again on a finished node. The former values are not restored.
  scanRun.CurKeywd = d;
  scanRun.CurFldPtr = scanRun.Gsem_FldPtr;
  scanRun.FilePtrDfsn = scanRun.Gsem_FilePtr;
  scanRun.SpecType = SPEC_FIELD;
  scanRun.Pass1 = 0;
  std::memcpy(scanRun.LineNum, p->linenum, sizeof scanRun.LineNum);
  scanRun.LineNum[sizeof scanRun.LineNum - 1] = 0;
  const bool text = ParmKindHoldsText(p->parmType) && p->parmValue.text;
  // Cut to one less than the buffer size, which leaves room for the terminating zero written
  // below.
  scanRun.LenKeywdData = text ? std::min<int>(p->parmTextLength, KEYWD_DATA_SIZE - 1) : 0;
  // For a special value the length is 0 but the buffer keeps its earlier content; its form is
  // taken from the type below, not from the text.
  if (p->parmType != PAR_SPECIAL_VALUE) {
    if (text) std::memcpy(scanRun.KeywdData, p->parmValue.text, static_cast<size_t>(scanRun.LenKeywdData));
    scanRun.KeywdData[scanRun.LenKeywdData] = 0;
  }
  // In a compile run a value literal keeps the form it already has. Otherwise types 0, 15 and 16
  // are classified from their text and the rest from the type alone.
  if (!(semanticCompileRun() && p->parmType == PAR_VALUE_LITERAL)) {
    if (p->parmType == 0 || p->parmType == 15 || p->parmType == 16)
      p->parmForm = ChkActualParmType(scanRun.KeywdData, static_cast<short>(scanRun.LenKeywdData), p->parmType,
                                      scanRun.Gsem_FilePtr);
    else
      p->parmForm = SetActualParmType(p->parmType);
  }
  par_type kind = 15;
  int token = d->token;
  ParmType syntax = p->parmForm;
  // Turns the written form into the kind that ParValidate is asked for. DBCS and mixed literals
  // are validated as character ones, and a name is tried as the special value *NULL. Forms not
  // listed keep kind 15 and the keyword's own token.
  switch (p->parmForm) {
    case CHAR_PAR: case DBCS_PAR: case MIXED_PAR: kind = 6; syntax = CHAR_PAR; break;
    case HEX_PAR: kind = 24; break;
    case GRAPHIC_PAR: kind = 9; break;
    case NAME_PAR: kind = PAR_SPECIAL_VALUE; token = TK_PF_STAR_NULL; break;
    default: break;
  }
  ND_Parm* slot = p;
  const unsigned rc = ParValidate(kind, &slot, p->column, token, syntax);
  // Even a valid parameter leaves the keyword in error when its closing parenthesis is missing.
  // ND_KEPT is cleared along with it, so the keyword is not held as one in error but kept.
  if (!rc) {
    if (d->kwdStatus & KS_NO_CLOSE_PAREN) {
      d->nodeFlags |= ND_IN_ERROR;
      d->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
    }
    return;
  }
  atParameterPlace(rc, d);
  // With the soft-error bit set the parameter message stands alone; otherwise a second message
  // says that DFT is ignored.
  if (d->kwdStatus & KS_SOFT_ERROR) {
    keptInError(d);
    return;
  }
  atPlace(ddsmsg::kMsgKeywordIgnored, d, IString("DFT"));
  if (inherited(d)) {
    keptInError(d);
  } else {
    d->nodeFlags |= ND_IN_ERROR;
    d->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
  }
}

}  // namespace

extern "C" {

void PFRule301(void) {
  ND_Keyword* e = find(fieldKeywords(), TK_PF_EDTCDE, TK_LF_EDTCDE);
  if (!e) return;
  // An inherited EDTCDE is marked without a message.
  if (!inherited(e)) atKeyword(ddsmsg::kMsgEditKeywordConflict, e, IString("EDTCDE"));
  keptInError(e);
}

void PFRule302(void) {
  ND_Keyword* current = scanRun.Gsem_KwdPtr;
  // Here the current keyword loses to an EDTWRD elsewhere on the field, whereas PFRule301 looks
  // for an EDTCDE and marks that one.
  if (!current || !find(fieldKeywords(), TK_PF_EDTWRD, TK_LF_EDTWRD, current)) return;
  atKeyword(ddsmsg::kMsgEditKeywordConflict, current, IString("EDTCDE"));
  keptInError(current);
  clearSoft(current);
}

void PFRule303(void) {
  ND_Keyword* current = scanRun.Gsem_KwdPtr;
  if (!current || !find(fieldKeywords(), TK_PF_COMP, TK_LF_COMP, current)) return;
  // Any current keyword other than VALUES is named RANGE in the message.
  const bool values = current->token == TK_PF_VALUES || current->token == TK_LF_VALUES;
  atKeyword(ddsmsg::kMsgValueCheckWithComp, current, IString(values ? "VALUES" : "RANGE"));
  keptInError(current);
}

// Rules 401 to 407 handle keywords that exclude one another on a key field. Those built on
// keyConflict blame the current keyword for a partner already there; those built on keyEach blame
// the partners.
void PFRule401(void) { keyConflict({{kAbsval, ddsmsg::kMsgWithAbsval}}); }
void PFRule402(void) { keyEach({kDigit, kSigned, kZone, kUnsigned}, ddsmsg::kMsgWithAbsval); }
void PFRule403(void) { keyConflict({{kAbsval, ddsmsg::kMsgWithAbsval}, {kDigit, ddsmsg::kMsgWithDigit}}); }
void PFRule404(void) { keyEach({kSigned, kZone}, ddsmsg::kMsgWithDigit); }
void PFRule405(void) {
  keyConflict({{kAbsval, ddsmsg::kMsgWithAbsval}, {kDigit, ddsmsg::kMsgWithDigit}, {kSigned, ddsmsg::kMsgWithSigned}});
}
void PFRule406(void) { keyEach({kUnsigned, kZone}, ddsmsg::kMsgWithSigned); }
void PFRule407(void) { keyConflict({{kAbsval, ddsmsg::kMsgWithAbsval}, {kSigned, ddsmsg::kMsgWithSigned}}); }

void PFRule309(void) {
  ND_Keyword* dft = scanRun.Gsem_KwdPtr;
  ND_Field* f = scanRun.Gsem_FldPtr;
  if (!dft || !f) return;
  ND_Parm* p = dft->firstParm;
  ND_Keyword* varlen = QueryKwdBon(f->fieldKeywords, TK_PF_VARLEN);
  const char* text = p && ParmKindHoldsText(p->parmType) ? p->parmValue.text : nullptr;
  // An empty default, plain or graphic, is accepted only with VARLEN, as a fixed-length field has
  // no empty value. The quotes are part of the stored text, hence the comparison with the two
  // quote characters.
  if (p && (p->parmType == 0 || p->parmType == 6) && text &&
      (std::strcmp(text, "''") == 0 || std::strcmp(text, "G''") == 0)) {
    if (!varlen) {
      if (inherited(dft)) {
        keptInError(dft);
      } else {
        atKeyword(ddsmsg::kMsgKeywordIgnored, dft, nameOf(dft));
        keptInError(dft);
        clearSoft(dft);
        atKeyword(ddsmsg::kMsgEmptyDefault, dft, fieldName());
      }
    }
  } else if (isNullValue(p)) {
    // Keeps the "ignored" message to one when both null checks fail. A direct DFT(*NULL) without
    // ALWNULL on a *MDY date gets three messages: ignored, no ALWNULL, and null default with this
    // format.
    bool ignoredReported = false;
    if (!find(f->fieldKeywords, TK_PF_ALWNULL, TK_PF_ALWNULL)) {
      ignoredReported = true;
      if (inherited(dft)) {
        keptInError(dft);
        atReferenceColumn(ddsmsg::kMsgKeywordIgnored, nameOf(dft));
        atReferenceColumn(ddsmsg::kMsgNullWithoutAlwnull, fieldName());
      } else {
        atKeyword(ddsmsg::kMsgKeywordIgnored, dft, nameOf(dft));
        keptInError(dft);
        clearSoft(dft);
        atKeyword(ddsmsg::kMsgNullWithoutAlwnull, dft, fieldName());
      }
    }
    ND_Keyword* datfmt = findAny(f->fieldKeywords, kDatfmtTokens);
    // This test runs even if ALWNULL was missing, so both reasons are reported.
    if (datfmt && !standardFormat(valueOf(datfmt))) {
      if (inherited(dft)) {
        keptInError(dft);
        if (!ignoredReported) atReferenceColumn(ddsmsg::kMsgKeywordIgnored, nameOf(dft));
        atReferenceColumn(ddsmsg::kMsgNullDefaultFormat, fieldName());
      } else {
        if (!ignoredReported) atKeyword(ddsmsg::kMsgKeywordIgnored, dft, nameOf(dft));
        // Reading p is possible here because isNullValue has already refused a null parameter.
        report(ddsmsg::kMsgNullDefaultFormat, p->column, p->linenum, fieldName(), 1);
        keptInError(dft);
      }
    }
  }
  // Reached for any kind of default: VARLEN without an allocated length cannot stand beside DFT.
  // The field's VARLEN mark is cleared too, so that it agrees with the keyword.
  if (!semanticCompileRun() && varlen && !varlen->firstParm) {
    keptInError(varlen);
    f->fieldMarksC &= static_cast<uint8_t>(~FMC_VARLEN);
    atPlace(ddsmsg::kMsgVarlenWithoutLength, varlen, fieldName());
  }
  // A default refused above is no longer usable and is not validated again, which avoids further
  // messages about it.
  if (NodeUsable(dft)) RevalPFDftParm();
}

void PFRule310(void) {
  ND_Keyword* current = scanRun.Gsem_KwdPtr;
  ND_Field* f = scanRun.Gsem_FldPtr;
  if (!current || !f) return;
  // VARLEN lowers the limit: an explicit length of 32750 passes without it and is refused with it.
  const int32_t limit = QueryKwd(f->fieldKeywords, TK_PF_VARLEN) ? kAlwnullVarlenLimit : kAlwnullLimit;
  if (lengthExplicit(f) && f->length > limit) {
    keptInError(current);
    // ALWNULL is in error, so the field must stop counting as null-capable; DBRule308 chooses its
    // limit by this flag.
    f->compFlags &= static_cast<uint16_t>(~FCF_NULL_CAPABLE);
    atLength(ddsmsg::kMsgLengthTooLarge);
    keptInError(f);
    f->lenMark[1] = 'I';
  }
  const bool physical = NodeFileKind(scanRun.Gsem_FilePtr) == DDS_PF;
  // A null-capable date in a physical file whose format is not standard needs its own DFT. If
  // there is none, the format keyword is marked in error and the length becomes 10, that of a
  // standard date such as 2024-01-31.
  if (NodeUsable(current) && physical && !semanticCompileRun()) {
    ND_Keyword* datfmt = findAny(f->fieldKeywords, kDatfmtTokens);
    if (datfmt && !standardFormat(valueOf(datfmt)) && !QueryKwd(f->fieldKeywords, TK_PF_DFT)) {
      atPlace(ddsmsg::kMsgDateNeedsDefault, datfmt, fieldName());
      keptInError(datfmt);
      f->length = 10;
    }
  }
}

void DBRule308(void) {
  ND_Keyword* current = scanRun.Gsem_KwdPtr;
  ND_Field* f = scanRun.Gsem_FldPtr;
  if (!current || !f) return;
  // A null-capable field may be one shorter: 32740 is accepted without the flag and refused with
  // it.
  const int32_t limit = (f->compFlags & FCF_NULL_CAPABLE) ? kVarlenNullLimit : kVarlenLimit;
  if (lengthExplicit(f) && f->length > limit) {
    keptInError(current);
    atLength(ddsmsg::kMsgLengthTooLarge);
    keptInError(f);
    f->lenMark[1] = 'I';
  } else if (!current->firstParm && QueryKwdBon(f->fieldKeywords, TK_PF_DFT)) {
    atPlace(ddsmsg::kMsgVarlenWithoutLength, current, fieldName());
    keptInError(current);
  }
  // Sets the field's mark from the keyword's final state, so it comes after both checks; an error
  // from before this rule clears the mark as well.
  if (current->nodeFlags & (ND_IN_ERROR | ND_KEPT))
    f->fieldMarksC &= static_cast<uint8_t>(~FMC_VARLEN);
  else
    f->fieldMarksC |= FMC_VARLEN;
  clearSoft(current);
}

// The data type codes are L for date and T for time; the last argument is the insert for a
// separator literal of the wrong length.
void DBRule304(void) { separatorRule('L', kDatfmtTokens, "DATSEP"); }
void DBRule306(void) { separatorRule('T', kTimfmtTokens, "TIMSEP"); }

void DBRule305(void) {
  ND_Keyword* current = scanRun.Gsem_KwdPtr;
  ND_Field* f = scanRun.Gsem_FldPtr;
  if (!current || !f || referenceUnresolved(f)) return;
  if (fieldType(f) != 'L') {
    atKeyword(ddsmsg::kMsgTypeNotAllowed, current);
    keptInError(current);
    return;
  }
  const std::string format = valueOf(current);
  const DDS_TYPES kind = NodeFileKind(scanRun.Gsem_FilePtr);
  // The four standard formats fix their own separator, so DATSEP has to go: dropped silently if
  // inherited, reported if written here. This is the same conflict as in separatorRule, seen from
  // the format's side.
  if (standardFormat(format)) {
    if (ND_Keyword* datsep = findAny(f->fieldKeywords, kDatsep)) {
      if (inherited(datsep)) {
        datsep->nodeFlags |= ND_DROPPED;
      } else {
        atKeyword(ddsmsg::kMsgSeparatorNeedsFormat, datsep, fieldName());
        keptInError(datsep);
      }
    }
  } else if (kind == DDS_PF || kind == DDS_DSPF || kind == DDS_PRTF) {
    ND_Keyword* dft = QueryKwd(f->fieldKeywords, TK_PF_DFT);
    if (!dft) {
      // Same requirement as in PFRule310, met here from the DATFMT side: ALWNULL without DFT
      // refuses the format and sets the length to 10.
      if (QueryKwd(f->fieldKeywords, TK_PF_ALWNULL)) {
        atPlace(ddsmsg::kMsgDateNeedsDefault, current, fieldName());
        keptInError(current);
        if (!inherited(current)) clearSoft(current);
        f->length = 10;
      }
    } else if (!semanticCompileRun() && isNullValue(dft->firstParm)) {
      if (inherited(dft)) {
        atReferenceColumn(ddsmsg::kMsgEntryNotAllowedHere);
        atReferenceColumn(ddsmsg::kMsgNullDefaultFormat, fieldName());
      } else {
        atKeyword(ddsmsg::kMsgEntryNotAllowedHere, dft);
        report(ddsmsg::kMsgNullDefaultFormat, dft->firstParm->column, dft->firstParm->linenum, fieldName(), 1);
      }
      keptInError(dft);
    }
  }
  // In a logical file the format decides the field length, separators included: *MDY as 01/31/24
  // gives 8, *JUL as 24/031 gives 6, and the four-digit-year formats give 10. *JOB takes 6 when
  // the job's format code is 26, otherwise 8, which is also the result without a current file.
  if (kind == DDS_LF && NodeUsable(current)) {
    if (format == "*DMY" || format == "*MDY" || format == "*YMD") f->length = 8;
    else if (format == "*JUL") f->length = 6;
    else if (format == "*JOB") f->length = scanRun.Gsem_FilePtr && scanRun.Gsem_FilePtr->jobDateFormat == 26 ? 6 : 8;
    else f->length = 10;
  }
  // Without job attributes the meaning of *JOB is not known, so a message is given, but the
  // keyword is not marked.
  if (format == "*JOB" && scanRun.Gsem_FilePtr && !scanRun.Gsem_FilePtr->jobAttrs && !inherited(current))
    report(ddsmsg::kMsgNoHostToAsk, current->column, current->linenum, IString(), 1);
}

void DBRule307(void) {
  ND_Keyword* current = scanRun.Gsem_KwdPtr;
  ND_Field* f = scanRun.Gsem_FldPtr;
  if (!current || !f || referenceUnresolved(f)) return;
  if (fieldType(f) != 'T') {
    atKeyword(ddsmsg::kMsgTypeNotAllowed, current);
    keptInError(current);
    return;
  }
  // A format that is not standard may keep its TIMSEP, so nothing is left to check. Unlike
  // DBRule305, this rule does not look at DFT or change the length.
  if (!standardFormat(valueOf(current))) return;
  if (ND_Keyword* timsep = findAny(f->fieldKeywords, kTimsep)) {
    if (inherited(timsep)) timsep->nodeFlags |= ND_DROPPED;
    else atKeyword(ddsmsg::kMsgSeparatorNeedsFormat, timsep, fieldName());
  }
}

}  // extern "C"
