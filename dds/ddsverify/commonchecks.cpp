// Keyword parameters checked again against their field once the field's
// attributes are final, and the keyword-against-field rules of physical and
// logical files.
#include "dds/ddsverify/commonchecks.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/checkreport.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/kwdhandlers.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/parvalidate.h"
#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/sourcereader.h"
#include "forms/formextract/formextract.h"
#include "platform/codepage/codepage.h"

using namespace ddscheck;

namespace {

// The VNE check code and the D shift of REFSHIFT, by their value tokens.
constexpr int kTokenCheckVNE = TK_VAL_VNE;
constexpr int kTokenShiftD = 437;
// Result of a check that has reported its refusal itself.
constexpr int kReported = -2;
// A refusal already reported by the check of one value.
constexpr unsigned kValueSkipped = 0xFFFFu;

// Parameter checks made on existing nodes run outside the first pass.
class LaterPass {
public:
  // The destructor puts the old value back on whichever way the caller leaves, so functions with
  // several returns need no clean-up of their own.
  LaterPass() : saved_(scanRun.Pass1) { scanRun.Pass1 = 0; }
  ~LaterPass() { scanRun.Pass1 = saved_; }
  LaterPass(const LaterPass&) = delete;
  LaterPass& operator=(const LaterPass&) = delete;

private:
  int saved_;
};


bool compileRun() { return scanRun.FilePtrDfsn && (scanRun.FilePtrDfsn->fileKind[1] & FK1_COMPILE_RUN); }
bool inSelectOmit() { return scanRun.SpecType == SPEC_SLTOMT; }
bool logicalFile() { return NodeFileKind(scanRun.FilePtrDfsn) == DDS_LF; }

// Puts a stored parameter into the scanner state as the reader would have
// left it and gives its syntax class (set again outside a compile run).
ParmType loadParameter(ND_Parm* p) {
  ddstext::copyLineNumberText(scanRun.LineNum, p->linenum);
  // Emptied first, so that a parameter without text does not appear to hold the text of the one
  // loaded before it.
  scanRun.LenKeywdData = 0;
  scanRun.KeywdData[0] = 0;
  if (ParmKindHoldsText(p->parmType) && p->parmValue.text) {
    // The stored length counts, not a closing null in the source. A text too long for the buffer
    // is cut to leave room for the null written below.
    const size_t n = std::min<size_t>(p->parmTextLength, KEYWD_DATA_SIZE - 1);
    std::memcpy(scanRun.KeywdData, p->parmValue.text, n);
    scanRun.KeywdData[n] = 0;
    scanRun.LenKeywdData = static_cast<int>(n);
  }
  // In a compile run the class stored with the parameter is used as it is. Otherwise it is worked
  // out again and stored, for the types 0, 15 and 16 from the text just loaded, for the others
  // from the type alone.
  if (!compileRun()) {
    if (isOneOf(p->parmType, {0, 15, 16}))
      p->parmForm = ChkActualParmType(scanRun.KeywdData, static_cast<short>(scanRun.LenKeywdData), p->parmType,
                                      scanRun.FilePtrDfsn);
    else
      p->parmForm = SetActualParmType(p->parmType);
  }
  return p->parmForm;
}

// ParValidate takes the address of a node pointer. It gets a local one, so a change it makes there
// does not reach the caller's p.
unsigned validateAgain(ND_Parm* p, par_type kind, int token, ParmType syntax) {
  ND_Parm* slot = p;
  return ParValidate(kind, &slot, p->column, token, syntax);
}

// Returns p itself if it is not dropped, so a caller that wants the following parameter has to
// pass p->next. Null gives null.
ND_Parm* nextLive(ND_Parm* p) {
  while (p && isDropped(p)) p = p->next;
  return p;
}

// The literal kind that a value of this syntax is checked as.
par_type literalKind(ParmType syntax) {
  // Any syntax other than the three named, HEX_PAR included, is checked as kind 6.
  switch (syntax) {
    case DBCS_PAR: return 7;
    case GRAPHIC_PAR: return 9;
    case MIXED_PAR: return 8;
    default: return 6;
  }
}

// The name of the keyword as message inserts give it.
IString insertName(int token) {
  // One keyword has different tokens in different file kinds, and these are folded into one name;
  // CMP is reported as COMP. Other tokens are looked up in the keyword table, and an unknown one
  // gives an empty insert.
  if (isOneOf(token, {TK_CMP, TK_COMP, TK_PF_CMP, TK_PF_COMP, TK_LF_CMP, TK_LF_COMP})) return "COMP";
  if (isOneOf(token, {TK_RANGE, TK_PF_RANGE, TK_LF_RANGE})) return "RANGE";
  if (isOneOf(token, {TK_VALUES, TK_PF_VALUES, TK_LF_VALUES})) return "VALUES";
  if (isOneOf(token, {TK_EDTCDE, TK_PF_EDTCDE, TK_LF_EDTCDE, TK_PRTF_EDTCDE})) return "EDTCDE";
  if (isOneOf(token, {TK_EDTWRD, TK_PF_EDTWRD, TK_LF_EDTWRD, TK_PRTF_EDTWRD})) return "EDTWRD";
  const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(token));
  return entry && entry->name ? IString(entry->name) : IString();
}

// One comparison value (CMP, COMP, RANGE, VALUES) checked against the field.
unsigned checkComparisonValue(ND_Keyword* k, ND_Parm* p) {
  // Has to run first: it fills scanRun.KeywdData, which the comparison with *NULL below reads.
  const ParmType syntax = loadParameter(p);
  int token = k->token;
  // In the select/omit entries of a logical file the value is checked under TK_LF_COMP, whatever
  // the keyword. Hexadecimal values and names have kinds of their own there, while *NULL falls
  // through to the check at the end.
  if (logicalFile() && inSelectOmit()) {
    if (syntax == HEX_PAR) return validateAgain(p, 24, TK_LF_COMP, syntax);
    if (syntax == NAME_PAR && std::strcmp(scanRun.KeywdData, "*NULL") != 0)
      return validateAgain(p, 35, TK_LF_COMP, syntax);
    token = TK_LF_COMP;
  } else if (decimalMark(scanRun.CurFldPtr) == 'I') {
    // The field's decimal positions are invalid, so there is nothing to hold the value against.
    // The keyword is marked without a message, and kValueSkipped tells the caller to add none.
    markInError(k);
    k->kwdStatus |= KS_SOFT_ERROR;
    return kValueSkipped;
  }
  // For a field with decimal positions the value is checked as kind 15 whatever its syntax; the
  // syntax matters for the other fields alone.
  return validateAgain(p, hasDecimals(scanRun.CurFldPtr) ? 15 : literalKind(syntax), token, syntax);
}

void reportAtParm(unsigned rc, ND_Parm* p, int token) {
  report(rc, p->column, p->linenum, insertName(token));
}

// Returns 0 when there is nothing to report, kReported when the message is already out, or a
// message number that ChkCommonKwdParms reports at the parameter left in *at.
int checkDefault(ND_Keyword* k, ND_Parm** at) {
  ND_Parm* p = nextLive(k->firstParm);
  if (!p) return 0;
  *at = p;
  const ParmType syntax = loadParameter(p);
  const unsigned rc = validateAgain(p, literalKind(syntax), k->token, syntax);
  if (rc) return static_cast<int>(rc);
  ND_Field* f = scanRun.CurFldPtr;
  const char type = fieldType(f);
  // A field without a known type or a positive length gives no size to measure the value against.
  if (!f || type == 0 || type == static_cast<char>(0xFF) || f->length <= 0) return 0;
  const long extra = (typeIn(type, "NYI") && f->decimals > 0) ? 1 : 0;
  const long size = scanRun.LenKeywdData;
  bool tooLong = false;
  // A graphic literal has five characters around its text: the G, two apostrophes, shift-out and
  // shift-in. Its characters take two bytes each, so a field of length 4 accepts a size of up to 5
  // + 8 = 13.
  if (size >= 3 && scanRun.KeywdData[0] == 'G' && scanRun.KeywdData[1] == '\'')
    tooLong = size - 5 > 2 * f->length + extra;
  else if (scanRun.KeywdData[0] == '\'')
    tooLong = size - 2 > f->length + extra;
  if (!tooLong) return 0;
  report(ddsmsg::kMsgDefaultTooLong, p->column, p->linenum, insertName(k->token));
  k->kwdStatus |= KS_SOFT_ERROR;
  // Marks the field; the keyword itself is marked by ChkCommonKwdParms when it receives kReported.
  markInError(f);
  return kReported;
}

int checkComparison(ND_Keyword* k, ND_Parm** at) {
  // The first parameter that is not dropped is the operator, the second the value. The operator is
  // not checked here, and without a value there is nothing to do.
  ND_Parm* op = nextLive(k->firstParm);
  ND_Parm* value = op ? nextLive(op->next) : nullptr;
  if (!value) return 0;
  *at = value;
  const unsigned rc = checkComparisonValue(k, value);
  // checkComparisonValue has already marked the keyword, so no message follows.
  if (rc == kValueSkipped) return 0;
  if (rc == ddsmsg::kMsgGraphicNotForCharType || rc == ddsmsg::kMsgDbcsMismatch) {
    reportAtParm(rc, value, k->token);
    return kReported;
  }
  return static_cast<int>(rc);
}

// The text of a plain literal 'abc' with doubled apostrophes undone; empty
// for hexadecimal, graphic and double-byte literals, which are not ordered.
std::optional<std::string> plainLiteral(const char* text) {
  const std::size_t n = std::strlen(text);
  // The length test also turns away a lone apostrophe, which would otherwise count as its own
  // closing one.
  if (n < 2 || text[0] != '\'' || text[n - 1] != '\'') return std::nullopt;
  std::string value;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const char c = text[i];
    if (c == DDS_SHIFT_OUT || c == DDS_SHIFT_IN) return std::nullopt;
    value += c;
    // The bound keeps the closing apostrophe from being taken as the second of a pair. In 'it''s'
    // (7 characters) the apostrophe at index 3 is stored, the one at 4 is skipped, and the result
    // is it's.
    if (c == '\'' && i + 2 < n && text[i + 1] == '\'') ++i;
  }
  return value;
}

bool characterRangeDescends(const char* lowText, const char* highText) {
  const auto low = plainLiteral(lowText);
  const auto high = plainLiteral(highText);
  // Values that cannot be ordered count as not descending, so they bring no message.
  if (!low || !high) return false;
  // The host compares the values padded with blanks in its own code page.
  std::string a = codepage::toHost(*low), b = codepage::toHost(*high);
  // The padding byte 0x40 is the blank of the host's code page. 'A' and 'AB' become C1 40 and C1
  // C2 and ascend. Digits lie above letters there, so 'A' to '1' (C1, F1) ascends, though it
  // descends in ASCII.
  const std::size_t width = std::max(a.size(), b.size());
  a.resize(width, '\x40');
  b.resize(width, '\x40');
  return std::memcmp(a.data(), b.data(), width) > 0;
}

int checkRange(ND_Keyword* k) {
  ND_Parm* low = nextLive(k->firstParm);
  ND_Parm* high = low ? nextLive(low->next) : nullptr;
  int result = 0;
  bool comparable = low && high;
  // Both ends are checked even if the first is refused, so that one run shows the messages of
  // both.
  for (ND_Parm* p : {low, high}) {
    if (!p) continue;
    const unsigned rc = checkComparisonValue(k, p);
    if (rc == kValueSkipped) {
      comparable = false;
      continue;
    }
    if (!rc) continue;
    reportAtParm(rc, p, k->token);
    // A value that is too long costs the parameter its validity, not the keyword, and the two ends
    // are still compared. Any other refusal goes back as kReported and makes the comparison
    // pointless.
    if (rc == ddsmsg::kMsgValueLongerThanField) {
      markInError(p);
    } else {
      result = kReported;
      comparable = false;
    }
  }
  if (!comparable || !low->parmValue.text || !high->parmValue.text) return result;
  // Equal ends are treated differently: for a numeric field 5 and 5 compare as 0 and are refused,
  // while 'A' and 'A' do not descend and pass.
  const bool numeric = decimalMark(scanRun.CurFldPtr) == '=';
  // Numbers must ascend strictly; plain character literals may not descend in
  // the host's collating order (RANGE('Z' 'A') can never be met).
  const bool refused = numeric ? StrNumCmp(low->parmValue.text, high->parmValue.text) >= 0
                               : characterRangeDescends(low->parmValue.text, high->parmValue.text);
  if (refused) report(ddsmsg::kMsgRangeLowNotBelowHigh, low->column, low->linenum, insertName(k->token));
  return result;
}

int checkValues(ND_Keyword* k) {
  constexpr int kMaxValues = 100;
  ND_Parm* accepted[kMaxValues];
  int acceptedCount = 0;
  bool refused = false, repeated = false;
  const bool numeric = hasDecimals(scanRun.CurFldPtr);
  int seen = 0;
  // Counting the values seen, and not those accepted, bounds the loop and the array alike. Values
  // after the hundredth are not looked at.
  for (ND_Parm* p = nextLive(k->firstParm); p && seen < kMaxValues; p = nextLive(p->next), ++seen) {
    const unsigned rc = checkComparisonValue(k, p);
    if (rc == kValueSkipped) continue;
    if (rc) {
      reportAtParm(rc, p, k->token);
      refused = true;
      continue;
    }
    bool repeat = false;
    for (int i = 0; i < acceptedCount && !repeat; ++i) {
      ND_Parm* earlier = accepted[i];
      if (!earlier->parmValue.text || !p->parmValue.text) continue;
      repeat = numeric ? StrNumCmp(earlier->parmValue.text, p->parmValue.text) == 0
                       : CompareStr(earlier->parmValue.text, p->parmValue.text, earlier->parmTextLength,
                                    p->parmTextLength) == 0;
    }
    // A repeated value is not added to the accepted ones, but the first of its kind stays there to
    // compare with. In VALUES(1 2 1 1) the third and the fourth value are both reported.
    if (repeat) {
      report(ddsmsg::kMsgValueRepeated, p->column, p->linenum, insertName(k->token));
      markInError(p);
      repeated = true;
    } else {
      accepted[acceptedCount++] = p;
    }
  }
  // The closing message belongs to refused values, and a repeated value in the same keyword holds
  // it back.
  if (refused && !repeated) report(ddsmsg::kMsgKeywordIgnored, k->column, k->linenum, insertName(k->token));
  return 0;
}

void checkEditCodeLength(ND_Keyword* k) {
  ND_Field* f = scanRun.CurFldPtr;
  ND_Parm* p = nextLive(k->firstParm);
  // parmValue.ch is read for parameters of type 46 alone; constants and keywords without a
  // parameter pass.
  if (!f || isConstantField(f) || !p || p->parmType != 46) return;
  const char code = p->parmValue.ch;
  // Y takes lengths 3 to 8 and W takes 5 to 8, so a field of length 4 passes with Y and is
  // reported with W.
  const bool bad = (code == 'Y' && (f->length < 3 || f->length > 8)) ||
                   (code == 'W' && (f->length < 5 || f->length > 8));
  if (!bad) return;
  report(ddsmsg::kMsgEditCodeLength, p->column, p->linenum, insertName(k->token));
  markInError(k);
}

int checkEditWord(ND_Keyword* k, ND_Parm** at) {
  ND_Parm* p = nextLive(k->firstParm);
  if (!p) return 0;
  *at = p;
  const ParmType syntax = loadParameter(p);
  const unsigned rc = validateAgain(p, 47, k->token, syntax);
  if (rc || (k->kwdStatus & KS_NO_CLOSE_PAREN)) k->kwdStatus |= KS_SOFT_ERROR;
  // The check is made as kind 47, but the parameter is left as kind 6, whether it was refused or
  // not.
  p->parmType = 6;
  return static_cast<int>(rc);
}

// Reports 7520 once for the keyword, or once for the pieces that one
// keyword's parameters were split into.
void reportKeywordIgnoredOnce(ND_Keyword* k) {
  if (k->kwdStatus2 & KS2_MSG7520) return;
  report(ddsmsg::kMsgKeywordIgnored, k->column, k->linenum, insertName(k->token));
  k->kwdStatus2 |= KS2_MSG7520;
  // The pieces follow one another in the chain with the same token. Of three pieces the first
  // reports and sets the flag on the other two, which then return at the top when their turn
  // comes.
  if (!(k->kwdStatus2 & KS2_SPLIT)) return;
  for (ND_Keyword* n = k->next; n && (n->kwdStatus2 & KS2_SPLIT) && n->token == k->token; n = n->next)
    n->kwdStatus2 |= KS2_MSG7520;
}

// The mask entries of a database keyword or of one of its values.
struct Masks {
  // found separates an entry whose masks are 0 from one that is not in the table. ChkShift and
  // ChkUsage let the second kind pass.
  uint16_t levels = 0, options = 0, dataTypes = 0;
  uint8_t fieldKinds = 0, usages = 0;
  bool found = false;
};

// With value 0 the masks are those of the keyword itself, otherwise those of the value in its
// parameter table, which ends at an entry without a name.
Masks masksOf(int keyword, int value) {
  Masks m;
  const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(keyword));
  if (!entry) return m;
  if (!value) {
    m = {entry->levels, entry->options, entry->dataTypes, entry->fieldKinds, entry->usages, true};
    return m;
  }
  for (const par_table* p = entry->parms; p && p->name; ++p) {
    if (p->token == value) {
      m = {p->levels, p->options, p->dataTypes, p->fieldKinds, p->usages, true};
      return m;
    }
  }
  return m;
}

// An unknown type gives 0, which matches no mask: ChkShift then refuses it, while
// ChkKeyWthDataType lets it pass through its default case.
uint16_t dataTypeBit(char type) {
  switch (type) {
    case 'P': return KT_P;
    case 'S': return KT_S;
    case 'B': return KT_B;
    case 'A': return KT_A;
    case 'H': return KT_H;
    case 'L': return KT_L;
    case 'T': return KT_T;
    case 'F': return KT_F;
    case 'Z': return KT_Z;
    case 'J': return KT_J;
    case 'E': return KT_E;
    case 'O': return KT_O;
    case 'G': return KT_G;
    default: return 0;
  }
}

// The data type of the physical-file field that a logical-file field names.
char referencedType(const ND_Field* f) {
  return f && f->fieldRef ? static_cast<char>(f->fieldRef->refType) : 0;
}

ND_Keyword* keywordChainOfLevel() {
  switch (scanRun.SpecType) {
    case SPEC_FILE: return scanRun.FilePtrDfsn ? scanRun.FilePtrDfsn->fileKeywords : nullptr;
    case SPEC_RECORD: return scanRun.CurRecPtr ? scanRun.CurRecPtr->recKeywords : nullptr;
    case SPEC_FIELD: return scanRun.CurFldPtr ? scanRun.CurFldPtr->fieldKeywords : nullptr;
    case SPEC_KEY: return scanRun.CurKeyPtr ? scanRun.CurKeyPtr->keyKeywords : nullptr;
    case SPEC_JOIN: return scanRun.CurJoinPtr ? scanRun.CurJoinPtr->joinKeywords : nullptr;
    case SPEC_SLTOMT: return scanRun.CurSOPtr ? scanRun.CurSOPtr->soKeywords : nullptr;
    default: return nullptr;
  }
}

void checkEachValue(ND_Keyword* k, ND_Field* f) {
  const int token = k->token;
  const bool refshift = token == TK_PF_REFSHIFT || token == TK_LF_REFSHIFT;
  for (ND_Parm* p = nextLive(k->firstParm); p; p = nextLive(p->next)) {
    // The tests run in order and stop at the first refusal, so a value gets one message at most.
    unsigned rc = ChkShift(static_cast<tokens>(token), static_cast<tokens>(p->parmValue.token), 1);
    if (!rc && refshift && p->parmValue.token == kTokenShiftD && decimalsExplicit(f) && f->decimals != 0)
      rc = ddsmsg::kMsgShiftWithDecimals;
    // Length 255 is still accepted and 256 is refused. The test for refshift keeps the value
    // tokens of the two keywords apart.
    if (!rc && !refshift && p->parmValue.token == kTokenCheckVNE && f->length > 255)
      rc = ddsmsg::kMsgVneTooLong;
    if (rc) {
      report(rc, p->column, p->linenum, insertName(token));
      markInError(k);
    }
  }
  // A keyword that is merely missing its closing parenthesis is marked without a further message.
  if (k->nodeFlags & ND_IN_ERROR)
    reportKeywordIgnoredOnce(k);
  else if (k->kwdStatus & KS_NO_CLOSE_PAREN)
    k->nodeFlags |= ND_IN_ERROR;
}

void checkVarlenAgain(ND_Keyword* k) {
  ND_Parm* p = nextLive(k->firstParm);
  if (!p) return;
  LaterPass later;
  ND_Parm* slot = p;
  const unsigned rc = ParValidate(81, &slot, p->column, k->token, p->parmForm);
  if (!rc) return;
  report(rc, p->column, p->linenum, insertName(k->token));
  // Two messages are given: the reason at the parameter, then the consequence at the keyword.
  report(ddsmsg::kMsgKeywordIgnored, k->column, k->linenum, insertName(k->token));
  markInError(k);
  k->kwdStatus |= KS_SOFT_ERROR;
}

bool activeKeyword(const ND_Keyword* k) { return !(k->nodeFlags & (ND_IN_ERROR | ND_DROPPED | ND_CHAIN_END)); }

}  // namespace

extern "C" {

void ChkCommonKwdParms(ND_Keyword* k) {
  if (!k) return;
  // ChkShift finds the keyword through scanRun and not through a parameter, so the current one has
  // to be set before the checks run.
  scanRun.CurKeywd = k;
  LaterPass later;
  int result = 0;
  ND_Parm* at = nullptr;
  const int token = k->token;
  // The result stays 0 for such a field, so no value is judged, but the missing parenthesis is
  // still looked for below.
  if (referenceUnresolved(scanRun.CurFldPtr)) {
    // Nothing of the field is known to hold the values against.
  } else if (isOneOf(token, {TK_DFT, TK_DFTVAL})) {
    result = checkDefault(k, &at);
  } else if (isOneOf(token, {TK_CMP, TK_COMP, TK_PF_CMP, TK_PF_COMP, TK_LF_CMP, TK_LF_COMP})) {
    result = checkComparison(k, &at);
  } else if (isOneOf(token, {TK_RANGE, TK_PF_RANGE, TK_LF_RANGE})) {
    result = checkRange(k);
  } else if (isOneOf(token, {TK_VALUES, TK_PF_VALUES, TK_LF_VALUES})) {
    result = checkValues(k);
  } else if (isOneOf(token, {TK_EDTCDE, TK_PF_EDTCDE, TK_LF_EDTCDE, TK_PRTF_EDTCDE})) {
    checkEditCodeLength(k);
  } else if (isOneOf(token, {TK_EDTWRD, TK_PF_EDTWRD, TK_LF_EDTWRD, TK_PRTF_EDTWRD})) {
    result = checkEditWord(k, &at);
  }

  // The checks answer in three ways: kReported marks the keyword alone, 0 and -1 leave just the
  // parenthesis to look at, and any other number is a message still to be reported here.
  if (result == kReported) {
    markInError(k);
  } else if (result == 0 || result == -1) {
    if (k->kwdStatus & KS_NO_CLOSE_PAREN) {
      k->nodeFlags |= ND_IN_ERROR;
      k->kwdStatus |= KS_REFUSED;
    }
  } else {
    report(static_cast<unsigned>(result), at ? at->column : k->column, at ? at->linenum : k->linenum,
           insertName(token));
    markInError(k);
  }
}

// Returns the message number of the refusal or 0 and marks the current keyword, but leaves the
// reporting to the caller. With value 0 the keyword is tested against the field, otherwise one of
// its values.
unsigned ChkShift(tokens keyword, tokens value, int checkDecimals) {
  ND_Field* f = scanRun.CurFldPtr;
  ND_Keyword* k = scanRun.CurKeywd;
  // For a piece of a split keyword the test of the keyword as a whole is left out; its values are
  // still tested.
  if (!value && k && (k->kwdStatus2 & KS2_SPLIT)) return 0;
  const Masks m = masksOf(keyword, value);
  if (!m.found || !f) return 0;
  const uint16_t mask = (!value && inSelectOmit()) ? m.options : m.dataTypes;
  unsigned rc = 0;
  // Invalid decimal positions say nothing about whether the field is numeric, so this test is
  // passed over and the data type decides.
  if (checkDecimals && decimalMark(f) != 'I') {
    if (!hasDecimals(f) && !(m.fieldKinds & KFK_CHARACTER))
      rc = value ? ddsmsg::kMsgDbcsMismatch : ddsmsg::kMsgKeywordNeedsDecimals;
    else if (hasDecimals(f) && !(m.fieldKinds & KFK_NUMERIC))
      rc = !value ? ddsmsg::kMsgKeywordNeedsNoDecimals
                  : (keyword == TK_LF_CHECK ? ddsmsg::kMsgKeywordNeedsNoDecimals : ddsmsg::kMsgDbcsMismatch);
  }
  const char type = fieldType(f);
  if (!rc && !(mask & dataTypeBit(type))) rc = value ? ddsmsg::kMsgDbcsMismatch : ddsmsg::kMsgTypeNotAllowed;
  // A zoned field of a logical file may carry DATFMT or TIMFMT if the field it refers to is a date
  // (L) or a time (T), which the type mask alone cannot express.
  if (!rc && type == 'S') {
    if (keyword == TK_LF_DATFMT && referencedType(f) != 'L') rc = ddsmsg::kMsgTypeNotAllowed;
    if (keyword == TK_LF_TIMFMT && referencedType(f) != 'T') rc = ddsmsg::kMsgTypeNotAllowed;
  }
  if (rc && k) markInError(k);
  return rc;
}

unsigned ChkUsage(tokens keyword, tokens value) {
  const Masks m = masksOf(keyword, value);
  ND_Field* f = scanRun.CurFldPtr;
  if (!m.found || !f) return 0;
  uint8_t bit = 0;
  switch (f->fieldUse) {
    // A blank or unset usage counts as B. Usages without a case here are not judged.
    case ' ': case 0: case 'B': bit = KU_BOTH; break;
    case 'I': bit = KU_INPUT; break;
    case 'N': bit = KU_NEITHER; break;
    default: return 0;
  }
  return (m.usages & bit) ? 0 : ddsmsg::kMsgUsageNotAllowed;
}

unsigned ChkKeyWthDataType(short mask, char dataType, tokens keyword) {
  const uint16_t bits = static_cast<uint16_t>(mask);
  if (bits & dataTypeBit(dataType)) return 0;
  const bool signedOrAbsval = isOneOf(keyword, {TK_PF_SIGNED, TK_LF_SIGNED, TK_PF_ABSVAL, TK_LF_ABSVAL});
  switch (dataType) {
    case 'A': case 'H': return ddsmsg::kMsgKeywordNeedsDecimals;
    case 'B': case 'F': case 'P': return ddsmsg::kMsgTypeNeedsOther;
    case 'E': case 'G': case 'J': case 'O':
      // A mask that allows one of the four double-byte types allows the others too: a G field
      // passes if just the J bit is set.
      if (bits & (KT_J | KT_E | KT_O | KT_G)) return 0;
      return signedOrAbsval ? ddsmsg::kMsgKeywordNeedsDecimals : ddsmsg::kMsgTypeNeedsOther;
    case 'L': case 'T': case 'Z':
      return isOneOf(keyword, {TK_LF_SIGNED, TK_LF_ABSVAL}) ? ddsmsg::kMsgKeywordNeedsDecimals : ddsmsg::kMsgTypeNeedsOther;
    default: return 0;
  }
}

// kind tells what entry points to and has to match it, since the pointer is cast without a test.
// For a parameter entry the level is the only thing checked.
unsigned CheckDBKeywordAllow(void* entry, TableType kind, kwd_intyp*) {
  if (!entry) return 0;
  uint16_t levels, options = 0, token = 0;
  if (kind == KEYWORD_TABLE_ENTRY) {
    const auto* k = static_cast<const keyword_table*>(entry);
    levels = k->levels;
    options = k->options;
    token = k->token;
  } else {
    levels = static_cast<const par_table*>(entry)->levels;
  }
  uint16_t bit = 0;
  switch (scanRun.SpecType) {
    case SPEC_FILE: bit = LVL_DB_FILE; break;
    case SPEC_RECORD: bit = LVL_DB_RECORD; break;
    case SPEC_FIELD: bit = LVL_DB_FIELD; break;
    case SPEC_KEY: bit = LVL_DB_KEY; break;
    case SPEC_JOIN: bit = LVL_DB_JOIN; break;
    case SPEC_SLTOMT: bit = LVL_DB_SLTOMT; break;
    default: return 0;
  }
  if (!(levels & bit)) return ddsmsg::kMsgWrongLevel;
  if (kind != KEYWORD_TABLE_ENTRY || !(options & KWO_ONCE_PER_NODE)) return 0;
  // The search ends at the current keyword, so it is the second of two equal keywords that is
  // refused. Dropped and inherited ones do not count, which lets a field give its own version of
  // an inherited keyword.
  for (ND_Keyword* k = keywordChainOfLevel(); k && k != scanRun.CurKeywd; k = k->next) {
    if (k->nodeFlags & (ND_DROPPED | ND_CHAIN_END)) continue;
    if (k->token == token) return ddsmsg::kMsgKeywordTwice;
  }
  return 0;
}

int EditCodesAskHost(void) {
  constexpr int kRunFromCommandLine = 1;
  return ddsRunMode() != kRunFromCommandLine;
}

// Returns 1 if the edit code may stand or there was nothing to ask, and 0 after a refusal, which
// has then been reported and marked.
int ChkEdtCdeHost(ND_File* file, ND_Keyword* edtcde, ND_Field* field) {
  if (!edtcde || !field) return 1;
  ND_Parm* codeParm = nextLive(edtcde->firstParm);
  if (!codeParm) return 1;
  const char code = codeParm->parmValue.ch;
  char option = ' ';
  // The option may be stored as text or as a single character; a missing text counts as blank,
  // that is, as no option.
  if (ND_Parm* optionParm = nextLive(codeParm->next)) {
    if (ParmKindHoldsText(optionParm->parmType))
      option = optionParm->parmValue.text ? optionParm->parmValue.text[0] : ' ';
    else
      option = optionParm->parmValue.ch;
  }
  // Without an option only the codes 5 to 9 are put to the host. Code 3 alone returns here, while
  // code 3 with an option goes on.
  if (option == ' ' && !(code >= '5' && code <= '9')) return 1;
  short length = 0;
  const EXTRC answer = ExtEdit(file, field, EXTEDIT_EDIT_CODE, code, option, &length);
  unsigned rc = 0;
  switch (answer) {
    case 0: field->dspLength = length; return 1;
    case 1: rc = ddsmsg::kMsgNoHostToAsk; break;
    // This answer concerns the whole file and not this keyword, so it goes through reportSevere
    // and has no source position.
    case 2:
      markInError(edtcde);
      reportSevere(ddsmsg::kMsgSevereErrorEnded);
      return 0;
    case 20: rc = ddsmsg::kMsgBadEditCode; break;
    case 22: rc = ddsmsg::kMsgEditWordLength; break;
    case 23: rc = ddsmsg::kMsgEditCodeOption; break;
    // Other answers are no ground for a refusal. The field then keeps the display length it had.
    default: return 1;
  }
  report(rc, edtcde->column, edtcde->linenum, insertName(edtcde->token));
  markInError(edtcde);
  return 0;
}

// scanRun.CurKeywd is input and working variable at once: it gives the first keyword to check,
// follows the loop so that ChkShift marks the right one, and is null on return.
void ChkKwAllowWithPosEntries(void) {
  ND_Field* f = scanRun.CurFldPtr;
  if (!f) {
    scanRun.CurKeywd = nullptr;
    return;
  }
  const char type = fieldType(f);
  for (ND_Keyword* k = scanRun.CurKeywd; k; k = k->next) {
    if (!activeKeyword(k)) continue;
    scanRun.CurKeywd = k;
    // ChkShift tells numeric from character fields by the decimal marks, so they have to agree
    // with the data type before it is called.
    if (typeIn(type, "AHLTZ")) setDecimalMarks(f, ' ');
    else if (typeIn(type, "BFPS")) setDecimalMarks(f, '=');
    const int token = k->token;
    // A keyword that does not suit the field is reported once, and its parameters are not looked
    // at.
    if (const unsigned rc = ChkShift(static_cast<tokens>(token), TK_INVALID, 1)) {
      report(rc, k->column, k->linenum, insertName(token));
      k->kwdStatus |= KS_PARM_ERROR;
      continue;
    }
    if (isOneOf(token, {TK_PF_REFSHIFT, TK_LF_REFSHIFT, TK_PF_CHECK, TK_LF_CHECK})) {
      checkEachValue(k, f);
    } else if (isOneOf(token, {TK_PF_VARLEN, TK_LF_VARLEN})) {
      checkVarlenAgain(k);
    } else if (isOneOf(token, {TK_PF_FLTPCN, TK_LF_FLTPCN})) {
      // Each file kind's table gives *DOUBLE its own token.
      ND_Parm* p = nextLive(k->firstParm);
      const par_table* doubled = Schpmtab("*DOUBLE", token == TK_PF_FLTPCN ? PF_fltpcn_par : LF_fltpcn_par);
      if (p && doubled && !ParmKindHoldsText(p->parmType) && p->parmValue.token == doubled->token)
        f->fieldMarksA |= FMA_DOUBLE_FLOAT;
      else
        f->fieldMarksA &= static_cast<uint8_t>(~FMA_DOUBLE_FLOAT);
    } else {
      ChkCommonKwdParms(k);
    }
  }
  scanRun.CurKeywd = nullptr;

  // A character field of a logical file that refers to a zoned field, with no conversion marked,
  // cannot carry VARLEN.
  if (logicalFile() && typeIn(type, "AH") && referencedType(f) == 'S' && !(f->compFlags & FCF_CONVERSION)) {
    if (ND_Keyword* varlen = QueryKwd(f->fieldKeywords, TK_LF_VARLEN)) {
      report(ddsmsg::kMsgVarlenNeedsPhysicalChar, varlen->column, varlen->linenum, insertName(TK_LF_VARLEN));
      markInError(varlen);
    }
  }
  const tokens edtcdeToken = logicalFile() ? TK_LF_EDTCDE : TK_PF_EDTCDE;
  if (ND_Keyword* edtcde = QueryKwd(f->fieldKeywords, edtcdeToken)) {
    ND_Parm* code = nextLive(edtcde->firstParm);
    const int runMode = ddsRunMode(0);
    if (code && code->parmValue.ch != 'X' && runMode < 3) ChkEdtCdeHost(scanRun.FilePtrDfsn, edtcde, f);
  }
  // Must come after the loop, which sets or clears the double-precision flag from FLTPCN. Length
  // 12 is refused without *DOUBLE and accepted with it; length 9 passes either way. The 'I' marks
  // stop lengthExplicit from holding for this field afterwards.
  if (type == 'F' && lengthExplicit(f) && f->length >= 10 && f->length <= 17 &&
      !(f->fieldMarksA & FMA_DOUBLE_FLOAT)) {
    // The length columns 30 to 34.
    report(ddsmsg::kMsgFloatLength, 29, f->linenum, IString(), 5);
    setLengthMarks(f, 'I');
    f->nodeFlags |= ND_IN_ERROR;
  }
  if (f->compFlags & FCF_VALUE_KEYWORD) {
    const auto isValueKeyword = [](int t) {
      return isOneOf(t, {TK_LF_VALUES, TK_LF_RANGE, TK_LF_COMP, TK_LF_CHECK});
    };
    bool active = false;
    for (ND_Keyword* k = f->fieldKeywords; k && !active; k = k->next)
      active = isValueKeyword(k->token) && activeKeyword(k);
    // No value keyword of the field is left in force, so inherited ones that had been dropped come
    // back. If the field's own RANGE was found in error, the inherited RANGE loses its dropped
    // mark and applies again.
    if (!active) {
      for (ND_Keyword* k = f->fieldKeywords; k; k = k->next)
        if (isValueKeyword(k->token) && (k->nodeFlags & ND_DROPPED) && (k->nodeFlags & ND_CHAIN_END))
          k->nodeFlags &= static_cast<uint8_t>(~ND_DROPPED);
    }
  }
}

}  // extern "C"
