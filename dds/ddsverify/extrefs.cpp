// External field references of display and printer fields.
#include "dds/ddsverify/extrefs.h"

#include <cstring>
#include <string>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/checkreport.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/parvalidate.h"
#include "dds/ddsverify/scancore.h"
#include "forms/formextract/formextract.h"

using namespace ddscheck;

namespace {

// Columns (from 0) and widths marked in the field statement.
constexpr SourceSpan kName{18, 10};
constexpr SourceSpan kReference{28, 1};
constexpr SourceSpan kLength{29, 5};
constexpr SourceSpan kDecimals{35, 2};

// ND_CHAIN_END serves here as the mark of a keyword that came with the reference;
// HandleExtReference counts a FLTPCN without it as the field's own.
bool activeCopied(const ND_Keyword* k) {
  return (k->nodeFlags & ND_CHAIN_END) && !(k->nodeFlags & (ND_IN_ERROR | ND_DROPPED));
}

// The target must have ND_NAME_LEN bytes. All of it is cleared first and at most ND_NAME_LEN - 1
// bytes are copied, so the last byte stays zero and a longer name is cut without a message.
void copyName(char* target, const std::string& value) {
  std::memset(target, 0, ND_NAME_LEN);
  std::memcpy(target, value.data(), std::min<size_t>(value.size(), ND_NAME_LEN - 1));
}

// Goes by parmTextLength, not by a terminator. A null parameter, a kind that holds no text and a
// null text all give the empty string.
std::string parmText(const ND_Parm* p) {
  return p && ParmKindHoldsText(p->parmType) && p->parmValue.text ? std::string(p->parmValue.text, p->parmTextLength)
                                                                   : std::string();
}

std::string valueName(const ND_Keyword* k, const ND_Parm* p) {
  if (!p) return std::string();
  if (ParmKindHoldsText(p->parmType)) return parmText(p);
  const char* name = KeywordValueName(k->token, p->parmValue.token);
  return name ? name : std::string();
}

// How the reference was put together, kept because reportResult words a missing record or field
// differently depending on where the names came from.
struct Names {
  bool recordFromRef = false;
  bool recordNamed = false;
  bool hasReffld = false;
};

Names fillNames(ND_File* file, ND_Field* f, ND_Ref* ref) {
  Names names;
  const bool fileHasRef = file && file->refFile[0];
  ND_Keyword* reffld = QueryMultiKwds(f->fieldKeywords, 3, TK_REFFLD, TK_PRTF_REFFLD, TK_PF_REFFLD);
  // Takes the names from the file-level reference. Without withRecord the record name already in
  // ref is left alone.
  auto fromRef = [&](bool withRecord) {
    std::memcpy(ref->refLibrary, file->refLibrary, ND_NAME_LEN);
    std::memcpy(ref->refFileName, file->refFile, ND_NAME_LEN);
    if (withRecord) {
      std::memcpy(ref->refRecordName, file->refRecord, ND_NAME_LEN);
      names.recordFromRef = file->refRecord[0] != 0;
    }
  };
  if (reffld && reffld->firstParm) {
    names.hasReffld = true;
    const std::string first = parmText(reffld->firstParm);
    const size_t slash = first.find('/');
    // "CUSTREC/CUSTNO" gives record CUSTREC and field CUSTNO. "CUSTNO" alone gives the field only,
    // and the record may still come from the file-level reference below.
    if (slash == std::string::npos) {
      copyName(ref->refFieldName, first);
    } else {
      copyName(ref->refRecordName, first.substr(0, slash));
      copyName(ref->refFieldName, first.substr(slash + 1));
      names.recordNamed = true;
    }
    // The second parameter, when there is one, decides between this source and a named file, and
    // the file-level reference is then not consulted.
    ND_Parm* second = reffld->firstParm->next;
    if (second) {
      std::string text = parmText(second);
      if (second->parmType == PAR_SPECIAL_VALUE || text == "*SRC") {
        ref->refFlags |= REF_FROM_SOURCE;
      } else {
        CopyLibFileName(text.data(), static_cast<int>(text.size()), ref->refLibrary, ref->refFileName);
      }
    } else if (fileHasRef) {
      // A record spelled out in REFFLD wins over the record of the file-level reference; only
      // library and file are taken from there.
      fromRef(!names.recordNamed);
    } else {
      ref->refFlags |= REF_FROM_SOURCE;
    }
  } else {
    // Without a usable REFFLD the field refers to a field of its own name, in the file-level
    // reference if there is one and else in this source.
    copyName(ref->refFieldName, f->fieldName);
    if (fileHasRef) fromRef(true);
    else ref->refFlags |= REF_FROM_SOURCE;
  }
  if (QueryKwd(f->fieldKeywords, TK_DLTCHK)) ref->refFlags |= REF_DLTCHK;
  if (QueryMultiKwds(f->fieldKeywords, 2, TK_DLTEDT, TK_PRTF_DLTEDT)) ref->refFlags |= REF_DLTEDT;
  return names;
}

// Reports the outcome of the lookup with the columns to mark.
class Outcome {
public:
  // Picks up f->fieldRef once, so the reference must be attached to the field before an Outcome is
  // made. Without one, check() answers false.
  explicit Outcome(ND_Field* f) : f_(f), ref_(f->fieldRef) {}

  void message(unsigned number, SourceSpan span, const IString& insert = IString()) {
    report(number, span.position, f_->linenum, insert, span.width);
  }
  void error() { markKept(f_); }
  // The field is marked only if it is not in error yet, so the steps below can call this one after
  // another.
  void drop() {
    if (!isInError(f_)) markInError(f_);
  }
  // flag counts the bytes from 1 and bit counts from 0 at the low end: check(3, 0) tests 0x01 of
  // refAttrChecks[2], check(1, 4) tests 0x10 of refAttrChecks[0].
  bool check(int flag, int bit) const { return ref_ && (ref_->refAttrChecks[flag - 1] & (1u << bit)); }
  IString name() const { return IString(f_->fieldName); }

  void L1() {
    if (!check(3, 0)) return;
    message(ddsmsg::kMsgLengthTooSmall, kLength);
    setLengthMarks(f_, 'I');
    drop();
  }
  // At most one length message comes out: a length that is too large hides the one about a changed
  // length.
  void L2() {
    if (!ref_) return;
    if (check(1, 4)) {
      message(ddsmsg::kMsgLengthTooLarge, kLength);
      drop();
      setLengthMarks(f_, 'I');
    } else if (check(1, 5)) {
      lengthChanged();
    }
  }
  void lengthChanged() {
    if (check(2, 5)) {
      message(ddsmsg::kMsgZeroNotValid, kLength);
      drop();
    } else {
      message(ddsmsg::kMsgLengthChanged, kLength);
    }
  }
  // Too many decimals put the field in error, while changed decimals are only reported and the
  // field stays usable.
  void D1() {
    if (check(1, 6)) {
      message(ddsmsg::kMsgDecimalsTooLarge, kDecimals);
      drop();
    } else if (check(1, 7)) {
      message(ddsmsg::kMsgDecimalsChanged, kDecimals);
    }
  }
  void D2() {
    if (!check(2, 2)) return;
    message(ddsmsg::kMsgLengthBelowDecimals, kDecimals);
    drop();
  }
  void D3() {
    if (!check(3, 1)) return;
    message(ddsmsg::kMsgLengthNotForType, kLength);
    setDecimalMarks(f_, 'I');
    drop();
  }
  // Value and marks go together: with a blank mark the decimals count as not given.
  void clearDecimals() {
    f_->decimals = 0;
    setDecimalMarks(f_, ' ');
  }
  void varlenRefused() {
    message(ddsmsg::kMsgKeywordIgnored, kReference, IString("VARLEN"));
    message(ddsmsg::kMsgAllocatedLengthTooLarge, kReference);
  }

  ND_Field* field() { return f_; }

private:
  ND_Field* f_;
  ND_Ref* ref_;
};

// Turns the answer of ExtRef into messages. It runs after the lookup because the L and D steps
// read the check bits in the reference; an answer not listed here is passed over in silence.
void reportResult(EXTRC result, ND_Field* f, const Names& names) {
  Outcome o(f);
  switch (result) {
    case 0: return;
    case 1: o.message(ddsmsg::kMsgNoHostToAsk, kReference); o.error(); return;
    case 2: reportSevere(ddsmsg::kMsgSevereErrorEnded); return;
    // The host could not be asked: said as such, never as a field or a
    // name that is not there.
    case EXTRC_HOST_BUSY: case EXTRC_HOST_FAILED:
      o.message(ddsmsg::kMsgHostRequestFailed, kReference, hostFailureText());
      o.error();
      return;
    case 5: case 6: case 7: case 18: o.message(ddsmsg::kMsgReferenceFileMissing, kReference); o.error(); return;
    case 8:
      // A record name taken from the file-level reference uses the message numbered one higher, so
      // these two message numbers must stay adjacent.
      o.message(ddsmsg::kMsgRecordMissing + (names.recordFromRef ? 1 : 0), kReference);
      o.error();
      return;
    case 9:
      o.message(names.hasReffld && names.recordNamed ? ddsmsg::kMsgFieldMissingNamed : ddsmsg::kMsgFieldMissing, kReference);
      o.error();
      return;
    case 10: case 11: case 12: o.message(ddsmsg::kMsgReferenceLocked, kReference); o.error(); return;
    case 13: case 14: case 15: o.message(ddsmsg::kMsgReferenceNoAuthority, kReference); o.error(); return;
    // The answer itself settles that the length is too large. The decimals are reported as well
    // only where the check bits say so.
    case 26:
      o.message(ddsmsg::kMsgLengthTooLarge, kLength);
      o.drop();
      setLengthMarks(f, 'I');
      o.D1();
      o.D2();
      return;
    case 27:
      o.lengthChanged();
      o.D1();
      o.D2();
      return;
    case 28:
      o.message(ddsmsg::kMsgDecimalsTooLarge, kDecimals);
      o.D2();
      o.L2();
      o.drop();
      return;
    case 29:
      o.message(ddsmsg::kMsgDecimalsChanged, kDecimals, o.name());
      o.L2();
      o.D2();
      return;
    case 30:
      o.D3();
      o.D1();
      o.message(ddsmsg::kMsgLengthTooSmall, kLength);
      o.drop();
      setLengthMarks(f, 'I');
      return;
    case 31:
      o.message(ddsmsg::kMsgLengthForDate, kLength, o.name());
      if (o.check(3, 1)) {
        o.message(ddsmsg::kMsgLengthForDate, kDecimals, o.name());
        o.clearDecimals();
      }
      o.drop();
      f->length = 0;
      setLengthMarks(f, ' ');
      return;
    case 32: o.varlenRefused(); return;
    case 33:
      if (typeIn(fieldType(f), "LTZ")) {
        o.message(ddsmsg::kMsgLengthForDate, kDecimals, o.name());
        o.clearDecimals();
      } else {
        o.message(ddsmsg::kMsgLengthNotForType, kDecimals);
        if (o.check(2, 6)) o.varlenRefused();
        o.L1();
        f->decMark[0] = f->decMark[1] = 'I';
      }
      o.drop();
      return;
    case 49: o.message(ddsmsg::kMsgFloatLength, kLength); o.drop(); return;
    case 50: o.message(ddsmsg::kMsgLengthBelowDecimals, kDecimals); o.L2(); o.drop(); return;
    case 61: o.message(ddsmsg::kMsgDbcsMismatch, kReference); o.drop(); return;
    case 63: o.message(ddsmsg::kMsgHostCheckSkipped, kReference); return;
    case 64: o.message(ddsmsg::kMsgHostAuthorityUnknown, kReference); return;
    case 65: o.message(ddsmsg::kMsgHostObjectUnknown, kReference); o.drop(); return;
    case 80: o.message(ddsmsg::kMsgHostCheckLimited, kReference); return;
    default: return;
  }
}

bool isFltpcn(int token) { return token == TK_FLTPCN || token == TK_PRTF_FLTPCN || token == TK_PF_FLTPCN; }

// The precision that a copied FLTPCN brings, for a field without its own.
void applyCopiedPrecision(ND_Field* f) {
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    if (!isFltpcn(k->token) || !activeCopied(k)) continue;
    const std::string value = valueName(k, k->firstParm);
    // The copied double precision is taken over only when length and decimals both carry the '='
    // mark.
    if (value == "*DOUBLE" && f->lenMark[1] == '=' && f->decMark[1] == '=' && fieldType(f) == 'F' &&
        f->fieldUse != 'M')
      f->fieldMarksA |= FMA_DOUBLE_FLOAT;
    // Single precision needs no flag, since a float without FMA_DOUBLE_FLOAT counts as single; the
    // copied keyword is dropped.
    if (value == "*SINGLE") k->nodeFlags |= ND_DROPPED;
    return;
  }
}

}  // namespace

extern "C" {

void CopyLibFileName(char* text, int length, char* library, char* file) {
  if (!text || length <= 0) return;
  bool quoted = false;
  int slash = -1;
  // A quote toggles the state and the scan ends at the first slash outside quotes. The text
  // "A/B"/F, quotes included, splits at index 5, not at the slash at index 2.
  for (int i = 0; i < length && slash < 0; ++i) {
    if (text[i] == '"') quoted = !quoted;
    else if (text[i] == '/' && !quoted) slash = i;
  }
  const std::string whole(text, static_cast<size_t>(length));
  // Index 0 does not count as a split, so "/ORDERS" goes whole into the file name, while
  // "MYLIB/ORDERS" gives MYLIB and ORDERS.
  if (slash > 0) {
    if (library) copyName(library, whole.substr(0, static_cast<size_t>(slash)));
    if (file) copyName(file, whole.substr(static_cast<size_t>(slash) + 1));
  } else if (file) {
    copyName(file, whole);
  }
}

int HandleExtReference(void) {
  ND_Field* f = scanRun.CurFldPtr;
  ND_File* file = scanRun.FilePtrDfsn;
  if (!f) return 0;
  // The usage as written is kept, because the field's own value may be set to 'O' before the
  // lookup and the test at the end needs to know that it was blank.
  const char usage = f->fieldUse;
  const DDS_TYPES kind = NodeFileKind(file);
  if ((kind == DDS_DSPF || kind == DDS_PRTF) && (usage == ' ' || usage == 0)) f->fieldUse = 'O';

  bool ownFltpcn = false;
  for (ND_Keyword* k = f->fieldKeywords; k && !ownFltpcn; k = k->next)
    ownFltpcn = isFltpcn(k->token) && !(k->nodeFlags & ND_CHAIN_END) && !isDropped(k);

  // Stays in place for a field without "R" or one already in error, so the function then returns
  // 0.
  EXTRC result = 0xFF;  // no lookup
  if (!isInError(f) && f->reference == 'R') {
    auto* ref = static_cast<ND_Ref*>(nd_alloc(sizeof(ND_Ref), DLL_ALLOC_NODE));
    if (!ref) return 0;
    ref->nodeType = NT_REF;
    // Attached before the lookup, since the reporting reads it from the field. It stays attached
    // when the lookup fails.
    f->fieldRef = ref;
    const Names names = fillNames(file, f, ref);
    // Read from source, a reference resolves against what was read before it.
    const uint8_t flagsBefore = file->fileFlagsA;
    file->fileFlagsA |= FFA_SOURCE_PARSING;
    result = ExtRef(file, scanRun.CurRecPtr, f, 0);
    // Puts back only the source-parsing bit, so whatever else the lookup changed in these flags is
    // kept.
    file->fileFlagsA = static_cast<uint8_t>((file->fileFlagsA & ~FFA_SOURCE_PARSING) | (flagsBefore & FFA_SOURCE_PARSING));
    reportResult(result, f, names);
    // Up to this answer the lookup failed before any attribute was copied.
    constexpr EXTRC kLastLookupFailure = 18;
    // A field of the source taken as it was made up for a failed lookup is
    // no better known than that field.
    if ((result != 0 && result <= kLastLookupFailure) || (result == 0 && (ref->refFlags & REF_MADE_UP)))
      f->compFlags |= FCF_REFERENCE_UNRESOLVED;
  }
  // A FLTPCN of the field's own outranks a copied one. It was looked for before the lookup, which
  // may add keywords to the chain.
  if (!ownFltpcn) applyCopiedPrecision(f);
  if (usage == ' ' || usage == 0) {
    bool copied = false;
    for (ND_Keyword* k = f->fieldKeywords; k && !copied; k = k->next) copied = activeCopied(k);
    if (!copied) f->fieldUse = 'O';
  }
  // Answers that merely inform, such as 27 for a changed length, also return 0 here.
  return result == 0 ? 1 : 0;
}

}  // extern "C"
