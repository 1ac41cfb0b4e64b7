// Parameter validation: each keyword parameter checked against the kind of
// value its keyword expects, converted, and (in the first pass) stored in a
// new parameter node.
#include "dds/ddsverify/parvalidate.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/checkreport.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/namecheck.h"
#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/scancore.h"
#include "forms/formextract/formextract.h"

using namespace ddscheck;

namespace {

// What a parameter of a kind stores in its node.
enum class Stored { Nothing, Text, Number16, Number32, Token16, Token8, Character };

// The value converted by the check, and the name-position record of a
// qualified name waiting for the node that takes it over.
long gNumber = 0;
// Filled by the edit code check and by kind 73, which takes one character of any value.
// ParValidate clears it before each check and copies it to the node when the kind is stored as
// Stored::Character.
char gCharacter = 0;
// ParValidate clears this before a check and again once the node has taken it, so that a second
// parameter cannot end up pointing at the position record of the first.
ND_NamePos* gPendingNamePos = nullptr;
// Set when a help document name starts with an apostrophe. The checks run before the node exists,
// so the mark waits here until ParValidate turns it into PF2_LITERAL in the first pass.
bool gLiteralMark = false;


DDS_TYPES fileKind() { return NodeFileKind(scanRun.FilePtrDfsn); }
bool statementIsSelectOmit() { return scanRun.SpecType == SPEC_SLTOMT; }
// Hexadecimal literals are left out on purpose of use: callers that refuse them too test HEX_PAR
// beside this, because some checks accept X'..' where they refuse '..'.
bool isLiteralSyntax(int syntax) { return isOneOf(syntax, {CHAR_PAR, DBCS_PAR, MIXED_PAR, GRAPHIC_PAR}); }
// Relies on the numeric order of the form codes from POS_NUM_PAR to DEC_PAR. A new code placed
// between them would count as a number here.
bool isNumberSyntax(int syntax) { return syntax >= POS_NUM_PAR && syntax <= DEC_PAR; }

// The TEXT keyword of the file being compiled. Looked up per call: one
// process may verify files of several kinds.
int textTokenOfFile() {
  switch (fileKind()) {
    case DDS_LF: return TK_LF_TEXT;
    case DDS_PF: return TK_PF_TEXT;
    case DDS_PRTF: return TK_PRTF_TEXT;
    case DDS_DSPF: return TK_TEXT;
    default: return 649;
  }
}

// Keywords whose values are compared with the field (every file kind).
constexpr bool valueCheckKeywordOf(int token) {
  // The default value keywords (TK_DFT, TK_DFTVAL, TK_PF_DFT) are not in this list. Checks that
  // treat a default like a comparison value name those tokens beside this test.
  switch (token) {
    case TK_CMP: case TK_COMP: case TK_RANGE: case TK_VALUES: case TK_PF_CMP: case TK_PF_COMP:
    case TK_PF_RANGE: case TK_PF_VALUES: case TK_LF_CMP: case TK_LF_COMP: case TK_LF_RANGE:
    case TK_LF_VALUES:
      return true;
    default:
      return false;
  }
}

// The keywords whose text is an indicator text or a description (at most 50
// characters, longer ones are reported and kept).
constexpr bool shortTextKeywordOf(int token) {
  // One range test stands for the whole run of tokens, so the tokens from TK_CA01 to TK_CF24 must
  // stay consecutive, with no unrelated token numbered between them.
  if (token >= TK_CA01 && token <= TK_CF24) return true;
  switch (token) {
    case TK_BLANKS: case TK_CHANGE: case TK_CLEAR: case TK_DUP: case TK_HELP: case TK_HLPRTN: case TK_HOME:
    case TK_INDTXT: case TK_PAGEDOWN: case TK_PAGEUP: case TK_PRINT: case TK_ROLLDOWN: case TK_ROLLUP:
    case TK_SETOF: case TK_SETOFF: case TK_TEXT: case TK_VLDCMDKEY: case TK_PF_TEXT: case TK_LF_TEXT:
    case TK_PRTF_INDTXT: case TK_PRTF_TEXT:
      return true;
    default:
      return false;
  }
}

constexpr bool editWordKeywordOf(int token) {
  return isOneOf(token, {TK_EDTWRD, TK_PF_EDTWRD, TK_LF_EDTWRD, TK_PRTF_EDTWRD});
}

// What a keyword asks of its character literal beyond the literal's form,
// worked out at compile time for every token: each literal asks several of
// these, and most (a constant's text) none.
enum : std::uint8_t {
  kTokenValueCheck = 1,
  kTokenShortText = 2,
  kTokenEditWord = 4,
  // No check tests this bit by itself. It makes the class nonzero, so that checkCharLiteral does
  // not take its early return and goes on to the keyword's own rule further down.
  kTokenOwnLimit = 8,  // a name, a help title, a column heading or a physical file's default
};
// The size of the table only decides speed: a token at or above it is worked out by tokenClassOf
// on the spot, with the same answer.
constexpr int kTokenClasses = 1024;
struct TokenClasses {
  std::uint8_t of[kTokenClasses] = {};
};
// The only place where classes are decided; both the table and the fallback of tokenClass go
// through it. The bits can be combined, so a token may belong to several classes.
constexpr std::uint8_t tokenClassOf(int token) {
  std::uint8_t c = 0;
  if (valueCheckKeywordOf(token)) c |= kTokenValueCheck;
  if (shortTextKeywordOf(token)) c |= kTokenShortText;
  if (editWordKeywordOf(token)) c |= kTokenEditWord;
  if (isOneOf(token, {TK_ALTNAME, TK_HLPTITLE, TK_PF_COLHDG, TK_LF_COLHDG, TK_PF_DFT})) c |= kTokenOwnLimit;
  return c;
}
constexpr TokenClasses makeTokenClasses() {
  TokenClasses t;
  for (int k = 0; k < kTokenClasses; ++k) t.of[k] = tokenClassOf(k);
  return t;
}
constexpr TokenClasses kTokenClassTable = makeTokenClasses();

// The cast to unsigned turns a negative token into a very large number, which then goes to the
// fallback instead of indexing in front of the table.
inline std::uint8_t tokenClass(int token) {
  return static_cast<unsigned>(token) < kTokenClasses ? kTokenClassTable.of[token] : tokenClassOf(token);
}
inline bool isValueCheckKeyword(int token) { return tokenClass(token) & kTokenValueCheck; }
inline bool isShortTextKeyword(int token) { return tokenClass(token) & kTokenShortText; }
inline bool isEditWordKeyword(int token) { return tokenClass(token) & kTokenEditWord; }

ND_Keyword* curKeyword() { return scanRun.CurKeywd; }
ND_Field* field() { return scanRun.CurFldPtr; }

// There may be no current keyword; the three marking helpers then do nothing, and the message
// number that the check returns is the only trace of the error.
void keywordKept() {
  if (curKeyword()) markKept(curKeyword());
}
void keywordInError() {
  if (curKeyword()) markInError(curKeyword());
}
// Used where the value is well formed but does not suit the field's type or length. It adds
// KS_SOFT_ERROR to the ordinary error mark, so the two cases can be told apart later.
void keywordInErrorSoft() {
  if (!curKeyword()) return;
  markInError(curKeyword());
  curKeyword()->kwdStatus |= KS_SOFT_ERROR;
}

// The allocated length that a VARLEN keyword with a parameter gives the
// field, or -1 when it has none.
long varlenAllocated() {
  // Reads the 32-bit value that ParValidate stored for the parameter in the first pass. Callers
  // test for >= 0, so -1 must stay the only answer for "no allocated length", and they then go on
  // to the field's own length.
  if (!field()) return -1;
  ND_Keyword* varlen = QueryKwdBon(field()->fieldKeywords, TK_PF_VARLEN);
  if (!varlen || !varlen->firstParm) return -1;
  return varlen->firstParm->parmValue.num32;
}

// The callers read rc like this: 0 is a number, 1 is no number at all, 4 is a number with too many
// digits, 5 has a sign inside it. The sign and the presence of a decimal part come back separately
// from the value.
struct Converted {
  int rc = 1;
  long value = 0;
  SignType sign = SIGN_NONE;
  int decimal = 0;
};

// The length is narrowed to 16 bits for the converter, so the text handed in must not be longer
// than 32767 characters.
Converted convert(const char* text, int length) {
  Converted c;
  c.rc = VerFreeFmtNumber(text, static_cast<int16_t>(length), &c.value, &c.sign, &c.decimal, 1);
  return c;
}

// Gives a copy, which a check may cut or rewrite freely; the parameter itself changes only when
// the result is written back with setText. A negative length counts as empty.
std::string text() { return std::string(scanRun.KeywdData, std::max(scanRun.LenKeywdData, 0)); }

// Keeps text, terminator and length in step, cutting what does not fit the buffer. What is written
// here is what ParValidate later puts into the node, and a text kind takes exactly LenKeywdData
// characters.
void setText(const std::string& value) {
  const size_t n = std::min(value.size(), sizeof(scanRun.KeywdData) - 1);
  std::memcpy(scanRun.KeywdData, value.data(), n);
  scanRun.KeywdData[n] = 0;
  scanRun.LenKeywdData = static_cast<int>(n);
}

using ddstext::copyLineNumber;

bool quoted(std::string_view t) { return !t.empty() && t[0] == '\''; }
// The size test keeps a lone apostrophe from serving as both the opening and the closing one.
bool properlyQuoted(std::string_view t) { return t.size() > 1 && t[0] == '\'' && t.back() == '\''; }
// Only meaningful after properlyQuoted has passed: 'ABC' gives 3, while a text of one character
// would give -1.
int innerLength(std::string_view t) { return static_cast<int>(t.size()) - 2; }

// ---------------------------------------------------------------------------
// Literals

// Double-byte runs between shift-out and shift-in, counted in pairs; true
// when every shift-out is closed and no shift byte stands inside a run.
bool shiftsBalanced(const std::string& body, bool* evenBetween) {
  bool inDbcs = false;
  int shiftsSinceSbcs = 0;
  bool even = true;
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    // Outside a run a shift-in has nothing to close, and inside a run a second shift-out would
    // nest; both end the scan at once. Any other byte outside a run is single-byte text.
    if (!inDbcs) {
      if (c == kShiftOut) {
        inDbcs = true;
        ++shiftsSinceSbcs;
      } else if (c == kShiftIn) {
        return false;
      } else {
        if (shiftsSinceSbcs % 2) even = false;
        shiftsSinceSbcs = 0;
      }
    } else {
      if (c == kShiftIn) {
        inDbcs = false;
        ++shiftsSinceSbcs;
      } else if (c == kShiftOut) {
        return false;
      } else {
        if (i + 1 >= body.size()) return false;
        // Only the first byte of a pair is compared with the shift bytes. In an odd run such as
        // shift-out, one byte, shift-in, the shift-in is swallowed as the second half of the pair,
        // the run stays open, and the final test answers false.
        ++i;  // a double-byte character is a pair
      }
    }
  }
  if (evenBetween) *evenBetween = even;
  return !inDbcs;
}

// Hexadecimal literal X'..': form first, then (outside printer files) the
// literal against the field.
unsigned checkHexLiteral(int token) {
  const std::string t = text();
  // Works from the first apostrophe on; what stands before it is not looked at, since the form was
  // already recognised by the caller.
  const size_t open = t.find('\'');
  if (open == std::string::npos) {
    keywordKept();
    return ddsmsg::kMsgWrongValueKind;
  }
  // Catches text such as ABC', where the only apostrophe is the last character. X' has its
  // apostrophe at index 1, so it goes on to the next test and is reported as an unclosed literal
  // instead.
  if (open == t.size() - 1 && open > 1) {
    keywordKept();
    return ddsmsg::kMsgApostropheOnlyAtEnd;
  }
  if (t.size() < open + 2 || t.back() != '\'') {
    keywordKept();
    return ddsmsg::kMsgUnclosedLiteral;
  }
  // Takes what lies between the apostrophes: X'0F' has 5 characters and open is 1, so 5 - 1 - 2 =
  // 2 characters are cut from index 2, giving 0F.
  const std::string digits = t.substr(open + 1, t.size() - open - 2);
  if (digits.empty()) {
    keywordKept();
    return ddsmsg::kMsgEmptyLiteral;
  }
  for (char c : digits) {
    // Only capital A to F count as digits here; a lower-case x'0f' body is refused as a bad
    // hexadecimal literal.
    if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) {
      keywordKept();
      return ddsmsg::kMsgBadHexLiteral;
    }
  }
  // Two digits make one byte, so an odd count would leave half a byte.
  if (digits.size() % 2) {
    keywordKept();
    return ddsmsg::kMsgBadHexLiteral;
  }
  // From here on the literal is judged against the field. In a printer file, or when no field is
  // current, a correct form is all that is asked.
  if (fileKind() == DDS_PRTF || !field()) return 0;

  const char type = fieldType(field());
  if (typeIn(type, "JEOG")) {
    keywordInErrorSoft();
    return ddsmsg::kMsgHexNotForDbcsType;
  }
  // A field whose type was left open may still take the literal, so only a type that is known and
  // unsuitable is refused. The length is compared in both cases.
  const bool untyped = type == 0 || type == ' ' || type == static_cast<char>(0xFF);
  if (!untyped && !typeIn(type, "AHLTZ")) {
    keywordInErrorSoft();
    return ddsmsg::kMsgValueNotForNumericType;
  }
  const long bytes = static_cast<long>(digits.size() / 2);
  // A default for a variable-length field is measured against the allocated length of VARLEN.
  // Types L, T and Z never use it and fall back to the field's explicit length.
  const long allocated = (token == TK_PF_DFT && !typeIn(type, "LTZ")) ? varlenAllocated() : -1;
  if (allocated >= 0) {
    // The lengths must be equal, not just fit: with an allocated length of 3, X'C1C2' is 2 bytes
    // and is refused although it is shorter. The same holds for the explicit field length below.
    if (allocated != bytes) {
      keywordInErrorSoft();
      return ddsmsg::kMsgValueLongerThanField;
    }
  } else if (lengthExplicit(field()) && field()->length != bytes) {
    keywordInErrorSoft();
    return ddsmsg::kMsgValueLongerThanField;
  }
  return 0;
}

// A number written as a comparison value in a select/omit specification of
// a logical file.
unsigned selectOmitNumber(std::string_view t) {
  // Reached only when the converter found no usable number. Text that starts with a letter is not
  // treated as a number here and passes without a message.
  if (!t.empty() && std::isalpha(static_cast<unsigned char>(t[0]))) return 0;
  // Points and commas are counted together, so 1.2,3 has two separators. This comes before the
  // sign tests, so text with both errors is reported for its separators.
  const auto separators = std::count_if(t.begin(), t.end(), [](char c) { return c == '.' || c == ','; });
  if (separators > 1) return ddsmsg::kMsgTwoSeparators;
  if (t.size() == 1 && std::strchr(".,+-", t[0])) {
    keywordKept();
    return ddsmsg::kMsgWrongValueKind;
  }
  // Starts at index 1 because a leading sign is allowed: -12 passes this loop, 12-3 does not.
  for (size_t i = 1; i < t.size(); ++i) {
    if (t[i] == '+' || t[i] == '-') return ddsmsg::kMsgSignInsideNumber;
  }
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',') continue;
    if (i == 0 && (c == '+' || c == '-')) continue;
    keywordKept();
    return ddsmsg::kMsgWrongValueKind;
  }
  return 0;
}

// Kind 0: a value literal (default values and comparison values).
unsigned checkValueLiteral(int token, int syntax) {
  // Read in place: nothing below changes the parameter text.
  const std::string_view t(scanRun.KeywdData, static_cast<std::size_t>(std::max(scanRun.LenKeywdData, 0)));
  if (quoted(t) && !properlyQuoted(t)) return ddsmsg::kMsgUnclosedLiteral;
  // The size test matters for the text G' alone, whose last character is the opening apostrophe
  // and would otherwise pass for the closing one.
  if (t.size() >= 2 && t[0] == 'G' && t[1] == '\'' && (t.size() < 3 || t.back() != '\''))
    return ddsmsg::kMsgUnclosedLiteral;
  // A hexadecimal value gets the full literal check only in a select/omit statement or as a
  // physical file's default. Elsewhere it falls through, and for a comparison keyword the number
  // conversion below then refuses it.
  if (syntax == HEX_PAR && (statementIsSelectOmit() || token == TK_PF_DFT)) return checkHexLiteral(token);
  if (syntax == GRAPHIC_PAR) return 0;
  if (!isValueCheckKeyword(token) && token != TK_PF_DFT) return 0;
  // A physical file's default may be *NULL or an empty literal. This must come before the next
  // line, which refuses '' for the comparison keywords.
  if (token == TK_PF_DFT && (t == "*NULL" || t == "''")) return 0;
  if (t == "''") return ddsmsg::kMsgEmptyLiteral;
  if (quoted(t)) return 0;
  std::string number(t);
  // Either separator may be written. The conversion is given a copy with points, so the parameter
  // keeps the comma the user wrote.
  std::replace(number.begin(), number.end(), ',', '.');
  const Converted c = convert(number.c_str(), static_cast<int>(number.size()));
  // Too many digits (4) still means that a number was written, which is all that is asked here;
  // its size is not judged in this check.
  if (c.rc == 0 || c.rc == 4) return 0;
  if (statementIsSelectOmit()) {
    if (isOneOf(token, {TK_LF_CMP, TK_LF_COMP})) return selectOmitNumber(t);
    return ddsmsg::kMsgWrongValueKind;  // a select/omit test is not kept with a wrong value
  }
  keywordKept();
  return ddsmsg::kMsgWrongValueKind;
}

// The checks by keyword that the double-byte and mixed literals share.
unsigned dbcsKeywordChecks(int token, int syntax, bool withDefaults) {
  const std::string t = text();
  if (token == TK_ALTNAME) {
    // Both callers have already seen a properly quoted text of more than 3 characters, so cutting
    // one character at each end cannot run past the text.
    const std::string inner = t.substr(1, t.size() - 2);
    if (unsigned rc = VerKwdObjName(inner.c_str(), NAME_NOT_SPECIAL, static_cast<int>(inner.size()),
                                    scanRun.LineNum, scanRun.ParmPos))
      return rc;
  }
  // A text that is too long is reported here and does not end the check, because its value is to
  // be kept. Returning the message instead would make ParValidate stop before it makes the node.
  if (isShortTextKeyword(token) && innerLength(t) > 50) {
    report(ddsmsg::kMsgTextOver50, scanRun.ParmPos, scanRun.LineNum);
    keywordInError();
  }
  // The shift bytes count too: a heading with one run of 18 double-byte bytes has an inner length
  // of 20 and just fits.
  if (isOneOf(token, {TK_PF_COLHDG, TK_LF_COLHDG}) && innerLength(t) > 20) return ddsmsg::kMsgTooLong;
  ND_Field* f = field();
  if (!f) return 0;
  const char type = fieldType(f);
  unsigned result = 0;
  // withDefaults is true for purely double-byte literals and false for mixed ones, so the
  // TK_DFTVAL and TK_DFT rules below apply to kind 7 alone.
  const bool valueKeyword = isValueCheckKeyword(token) || (withDefaults && token == TK_DFTVAL);
  // A field with explicit decimal positions skips both the type and the length comparison of this
  // block.
  if (valueKeyword && !decimalsExplicit(f) && (syntax == DBCS_PAR || syntax == MIXED_PAR)) {
    if (isOneOf(token, {TK_VALUES, TK_PF_VALUES, TK_LF_VALUES, TK_RANGE, TK_PF_RANGE,
                        TK_LF_RANGE, TK_COMP, TK_PF_COMP, TK_LF_COMP})) {
      if (!typeIn(type, "ANEO")) result = ddsmsg::kMsgDbcsMismatch;
    } else if (token == TK_DFTVAL) {
      if (type == 'G') result = ddsmsg::kMsgGraphicMismatch;
    } else if (!typeIn(type, "ANJEO")) {  // CMP
      result = type == 'G' ? ddsmsg::kMsgGraphicMismatch : ddsmsg::kMsgGraphicNotForCharType;
    }
    // Compared in bytes, shift bytes included: two double-byte characters take 4 bytes plus 2
    // shifts, so a field of length 5 is too short for them. A type mismatch found above takes
    // precedence.
    if (!result && lengthExplicit(f) && f->length < innerLength(t)) {
      keywordInError();
      result = ddsmsg::kMsgValueLongerThanField;
    }
  }
  if (!result && withDefaults && token == TK_DFT && !isConstantField(f) && !hasDecimals(f) &&
      syntax == DBCS_PAR && !typeIn(type, "ANJEO"))
    result = ddsmsg::kMsgWrongValueKind;
  return result;
}

// Kind 7: a literal of double-byte characters only.
unsigned checkDbcsLiteral(int token, int syntax) {
  const std::string t = text();
  // Two apostrophes, two shift bytes and whole pairs always add up to an even size, for instance 2
  // + 2 + 4 = 8 for two characters. The shift bytes must stand directly inside the apostrophes;
  // the balance test then covers what lies between.
  if (!properlyQuoted(t) || t.size() <= 3 || (t.size() % 2) || t[1] != kShiftOut ||
      t[t.size() - 2] != kShiftIn || !shiftsBalanced(t.substr(1, t.size() - 2), nullptr))
    return ddsmsg::kMsgUnbalancedShift;
  return dbcsKeywordChecks(token, syntax, true);
}

// Kind 8: a literal that mixes single-byte and double-byte text.
unsigned checkMixedLiteral(int token, int syntax) {
  const std::string t = text();
  bool even = true;
  // Unlike kind 7, the literal need not begin or end with a shift byte, so single-byte text may
  // stand on either side of a run.
  if (!properlyQuoted(t) || t.size() <= 3 || !shiftsBalanced(t.substr(1, t.size() - 2), &even) ||
      !even)
    return ddsmsg::kMsgUnbalancedShift;
  return dbcsKeywordChecks(token, syntax, false);
}

// Kind 9: a graphic literal G'..'.
unsigned checkGraphicLiteral(int token) {
  const std::string t = text();
  // A default on a field with VARLEN is tested for its outer form only, so G'' with nothing inside
  // passes; every other graphic literal must hold at least one double-byte character.
  const bool shapeOnly = token == TK_PF_DFT && field() && QueryKwd(field()->fieldKeywords, TK_PF_VARLEN);
  const bool gForm = t.size() >= 3 && t[0] == 'G' && t[1] == '\'' && t.back() == '\'';
  if (shapeOnly) {
    if (!gForm) return ddsmsg::kMsgGraphicMismatch;
  } else {
    if (!gForm || t.size() == 4 || t.size() < 6 || t[2] != kShiftOut || t[t.size() - 2] != kShiftIn)
      return ddsmsg::kMsgGraphicMismatch;
    // Five characters are not data: G, two apostrophes and two shift bytes. A literal of 9
    // characters therefore carries 4 bytes, which are two graphic characters.
    const std::string run = t.substr(3, t.size() - 5);
    if (run.empty() || run.size() % 2) return ddsmsg::kMsgGraphicMismatch;
    if (run.find(kShiftOut) != std::string::npos || run.find(kShiftIn) != std::string::npos)
      return ddsmsg::kMsgGraphicMismatch;
  }
  // The form is checked for every keyword, but the comparison with the field is made only for
  // comparison values and defaults.
  const bool checked = isValueCheckKeyword(token) || isOneOf(token, {TK_DFT, TK_DFTVAL, TK_PF_DFT});
  ND_Field* f = field();
  if (!checked || !f) return 0;
  const char type = fieldType(f);
  if (!hasDecimals(f)) {
    if (typeIn(type, "AH")) return ddsmsg::kMsgGraphicNotForCharType;
    // A TK_DFT on a constant is let through with any type that the line above has not refused,
    // since the constant takes its text from the keyword.
    if (type != 'G' && (token != TK_DFT || !isConstantField(f))) return ddsmsg::kMsgDbcsMismatch;
  } else if (type != 'G') {
    return ddsmsg::kMsgValueNotForNumericType;
  }
  // The length of a graphic field counts characters of two bytes. With length 2 the room is 4
  // bytes, so the 9-character literal (9 - 5 = 4) fits and one of 11 characters does not.
  if (lengthExplicit(f) && 2 * f->length < static_cast<long>(t.size()) - 5) {
    keywordInError();
    return ddsmsg::kMsgValueLongerThanField;
  }
  return 0;
}

// Kinds 4 and 6: a character literal.
unsigned checkCharLiteral(int token, int syntax) {
  // Read in place: nothing below changes the parameter text.
  const std::string_view t(scanRun.KeywdData, static_cast<std::size_t>(std::max(scanRun.LenKeywdData, 0)));
  ND_Field* f = field();
  const char type = fieldType(f);
  // Every unquoted text ends in a refusal here; the branches only choose the message, by keyword,
  // by the form in which the value was written and by the field's type.
  if (!quoted(t)) {
    unsigned rc;
    const bool dspOrPhysValue =
        isOneOf(token, {TK_CMP, TK_COMP, TK_RANGE, TK_VALUES, TK_PF_CMP, TK_PF_COMP, TK_PF_RANGE,
                        TK_PF_VALUES, TK_LF_RANGE, TK_LF_VALUES});
    if (dspOrPhysValue) {
      if (syntax == NAME_PAR || (syntax == HEX_PAR && !statementIsSelectOmit()))
        rc = ddsmsg::kMsgWrongValueKind;
      else
        rc = type == 'G' ? ddsmsg::kMsgGraphicMismatch : ddsmsg::kMsgValueNotForCharType;
    } else if (isOneOf(token, {TK_LF_CMP, TK_LF_COMP})) {
      rc = (syntax == HEX_PAR && !statementIsSelectOmit()) ? ddsmsg::kMsgWrongValueKind : ddsmsg::kMsgValueNotForCharType;
    } else {
      // Text such as ABC' gets its own message, because the opening apostrophe is what is missing.
      rc = (!t.empty() && t.back() == '\'') ? ddsmsg::kMsgApostropheOnlyAtEnd : ddsmsg::kMsgWrongValueKind;
    }
    keywordKept();
    return rc;
  }
  if (!properlyQuoted(t)) return ddsmsg::kMsgUnclosedLiteral;
  // Only a physical file's default may be empty; it then skips the default's length comparison
  // further down.
  if (t == "''" && token != TK_PF_DFT) {
    keywordKept();
    return ddsmsg::kMsgEmptyLiteral;
  }
  const std::uint8_t asked = tokenClass(token);
  unsigned result = 0;
  // Kept in result instead of returned, so that a later rule with a more exact message, such as a
  // wrong length, can still replace it.
  if (((asked & kTokenValueCheck) || token == TK_DFT) && type == 'G') result = ddsmsg::kMsgGraphicMismatch;
  // A keyword that asks nothing more of its literal (a constant's text): the answer is known.
  if (!asked) return result;
  const int inner = innerLength(t);

  if (token == TK_ALTNAME) {
    // The name check needs terminated text, so the name between the apostrophes is copied out of
    // the view.
    const std::string name(t.substr(1, t.size() - 2));
    return VerKwdObjName(name.c_str(), NAME_NOT_SPECIAL, inner, scanRun.LineNum, scanRun.ParmPos);
  }
  if (isShortTextKeyword(token)) {
    if (inner > 50) {
      // Reported directly, as in dbcsKeywordChecks: the text stays usable and is stored, while the
      // keyword is marked in error.
      report(ddsmsg::kMsgTextOver50, scanRun.ParmPos, scanRun.LineNum);
      keywordInError();
    }
    return result;
  }
  if (token == TK_HLPTITLE) return inner > 55 ? ddsmsg::kMsgTooLong : result;
  // The limit counts the characters between the apostrophes, so a literal of 22 characters in all
  // is the longest one accepted.
  if (isOneOf(token, {TK_PF_COLHDG, TK_LF_COLHDG})) return inner > 20 ? ddsmsg::kMsgTooLong : result;
  if (isEditWordKeyword(token)) {
    return isOneOf(syntax, {DBCS_PAR, MIXED_PAR, GRAPHIC_PAR}) ? ddsmsg::kMsgWrongValueKind : result;
  }
  if (isValueCheckKeyword(token) && f && lengthExplicit(f)) {
    // The graphic and double-byte type messages are used for display files and for plain character
    // literals in the select/omit statements of a logical file. Elsewhere such a field goes
    // straight to the length comparison.
    const bool dbcsRules =
        fileKind() == DDS_DSPF || (fileKind() == DDS_LF && statementIsSelectOmit() && syntax == CHAR_PAR);
    if (dbcsRules && type == 'G') return ddsmsg::kMsgGraphicMismatch;
    if (dbcsRules && type == 'J') return ddsmsg::kMsgDbcsMismatch;
    // A G field is measured in pairs, with 5 characters of the literal taken off for its frame;
    // the other types compare their length with the text between the apostrophes.
    if ((typeIn(type, "AHXMWIDNJEO") && f->length < inner) ||
        (type == 'G' && 2 * f->length < static_cast<long>(t.size()) - 5)) {
      keywordInError();
      return ddsmsg::kMsgValueLongerThanField;
    }
    return result;
  }
  if (token == TK_PF_DFT && t != "''" && f) {
    // A quoted default cannot fill a numeric field, whatever it contains; '12' is refused as well.
    if (typeIn(type, "SPBF")) {
      keywordInErrorSoft();
      return ddsmsg::kMsgValueNotForNumericType;
    }
    // L, T and Z defaults are not measured here, and neither is an untouched rule from above:
    // result is passed on as it stands.
    if (!typeIn(type, "LTZ")) {
      const long allocated = varlenAllocated();
      const long size = static_cast<long>(t.size());
      bool tooLong = false;
      unsigned rc = ddsmsg::kMsgValueLongerThanField;
      // When VARLEN gives an allocated length, that is the room for the default and the field's
      // own length is not consulted. With 3 allocated, 'ABC' fits and 'ABCD' is refused.
      if (allocated >= 0) {
        tooLong = type == 'G' ? allocated < (size - 5) / 2 : allocated < inner;
      } else if (lengthExplicit(f)) {
        if (type != 'G') {
          tooLong = f->length < inner;
        } else if (t[1] != kShiftOut || 2 * f->length < (size - 5) / 2) {
          tooLong = true;
          rc = ddsmsg::kMsgGraphicMismatch;
        }
      }
      if (tooLong) {
        keywordInErrorSoft();
        return rc;
      }
    }
  }
  return result;
}

// One-byte hexadecimal value of BARCODE: X'hh'.
unsigned checkHexByte() {
  const std::string t = text();
  // Drops the first character without testing it; the apostrophe must then come at once, so X'0F'
  // leaves '0F' and X0F' is refused.
  const std::string rest = t.size() > 1 ? t.substr(1) : std::string();
  if (rest.empty() || rest[0] != '\'') return ddsmsg::kMsgValueNotAllowed;
  if (rest.size() < 2 || rest.back() != '\'') return ddsmsg::kMsgUnclosedLiteral;
  const std::string digits = rest.substr(1, rest.size() - 2);
  if (digits.empty()) return ddsmsg::kMsgEmptyLiteral;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) return ddsmsg::kMsgBadHexLiteral;
  if (digits.size() % 2) return ddsmsg::kMsgBadHexLiteral;
  // Exactly one byte may be given, from 00 to FE. The empty and the odd case are gone by now, so
  // more than two digits means at least two bytes.
  if (digits.size() > 2 || digits == "FF") return ddsmsg::kMsgHexByteTooLarge;
  return 0;
}

// ---------------------------------------------------------------------------
// Numbers

// Range rule of a keyword's numeric parameter.
struct NumberRule {
  long low, high;  // accepted range when no values are listed
  int valueCount;  // accepted values listed; 0: the range decides
  // Five is the longest list in use (TK_PRTF_LPI); a rule with more values needs a larger array.
  long values[5];
  // A zero in minus or decimal means that no message belongs to that case: the value goes on to
  // the range test, where a negative number normally fails anyway. For tooManyDigits a message is
  // always set.
  ddsmsg::MessageNumber outOfRange, minus, decimal, tooManyDigits;
};

constexpr long kNoLimit = 0x7fffffffL;

// Converts the text, picks the rule by keyword, then tests in a fixed order: too many digits,
// decimal part, minus sign, range. The first test that fails decides the message, so the order is
// part of the behaviour.
unsigned checkKeywordNumber(par_type kind, int token, int syntax) {
  if (isLiteralSyntax(syntax)) return ddsmsg::kMsgWrongValueKind;
  const Converted c = convert(scanRun.KeywdData, scanRun.LenKeywdData);
  const bool sst = token == TK_LF_SST;
  // For TK_LF_SST a refused value also leaves the keyword marked as kept; for the other keywords
  // only the message is returned. Refusals after the conversion go through here so that none
  // forgets the mark.
  auto refuse = [&](unsigned rc) {
    if (sst) keywordKept();
    return rc;
  };
  if (c.rc == 5) return refuse(ddsmsg::kMsgSignInsideNumber);
  if (c.rc == 1) return refuse(ddsmsg::kMsgWrongValueKind);

  // In force for keywords without a case below. They take any number, and only too many digits can
  // still be refused, with the message set here.
  NumberRule rule{-kNoLimit, kNoLimit, 0, {}, ddsmsg::kMsgValueNotAllowed, 0, 0, ddsmsg::kMsgValueNotAllowed};
  bool anyNumber = false;
  switch (token) {
    case TK_CHCACCEL: case TK_CHCCTL: case TK_CHOICE: case TK_MNUBARCHC:
      rule = {1, 99, 0, {}, ddsmsg::kMsgChoiceNumberRange, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_CLRL: case TK_SLNO:
      rule = {1, 27, 0, {}, ddsmsg::kMsgLineNumberRange, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgLineNumberRange, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_CNTFLD:
      rule = {1, 132, 0, {}, ddsmsg::kMsgValueNotAllowed, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_HLPARA:
      // One keyword, several parameters: the kind tells which one is meant. Kind 86 runs to 999,
      // kind 87 to 99, and any other kind has no range.
      if (kind == 86) rule = {1, 999, 0, {}, ddsmsg::kMsgValueNotAllowed, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed};
      else if (kind == 87) rule = {1, 99, 0, {}, ddsmsg::kMsgValueNotAllowed, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed};
      else rule = {-kNoLimit, kNoLimit, 0, {}, ddsmsg::kMsgValueNotAllowed, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed};
      break;
    case TK_HLPID:
      rule = {1, 999, 0, {}, ddsmsg::kMsgValueNotAllowed, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_HLPSEQ:
      rule = {0, 99, 0, {}, ddsmsg::kMsgNumberRange, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgWrongValueKind}; break;
    case TK_IGCCNV:
      rule = {1, 24, 0, {}, ddsmsg::kMsgLineNumberRange, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgLineNumberRange, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_MLTCHCFLD: case TK_PSHBTNFLD: case TK_SNGCHCFLD: case TK_WINDOW:
      rule = {1, kNoLimit, 0, {}, ddsmsg::kMsgLineNumberRange, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_MSGLOC:
      rule = {0, 99, 0, {}, ddsmsg::kMsgLineNumberRange, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgLineNumberRange, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_SFLLIN:
      rule = {1, kNoLimit, 0, {}, ddsmsg::kMsgNumberRange, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgWrongValueKind}; break;
    case TK_SFLMSGRCD:
      rule = {1, kNoLimit, 0, {}, ddsmsg::kMsgNumberRange, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgSflmsgrcdDigits}; break;
    case TK_SFLPAG:
      rule = {1, kNoLimit, 0, {}, ddsmsg::kMsgNumberRange, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgNumberRange}; break;
    case TK_SFLPGMQ:
      // With a value count of 2, low and high are not used: 10 and 276 are the only values
      // accepted, and 11 is refused although it lies between them.
      rule = {0, 0, 2, {10, 276}, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_SFLSIZ:
      rule = {1, 9999, 0, {}, ddsmsg::kMsgNumberRange, 0, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgNumberRange}; break;
    case TK_LF_SST:
      // Only here does the message for too many digits depend on the value itself: with a decimal
      // part it is the wrong kind of value, without one it is a number that is not allowed.
      rule = {1, 32766, 0, {}, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgWrongValueKind,
              c.decimal ? ddsmsg::kMsgWrongValueKind : ddsmsg::kMsgValueNotAllowed};
      break;
    case TK_PRTF_BARCODE:
      rule = {1, 9, 0, {}, ddsmsg::kMsgNumberRange, ddsmsg::kMsgNumberRange, ddsmsg::kMsgNumberRange, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_PRTF_CPI:
      rule = {0, 0, 2, {10, 15}, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_PRTF_DFNLIN:
      // Kind 26 is measured along the width and allows up to 378, the other kind along the length
      // and up to 255. The page of the file itself is compared after the range test.
      rule = {1, kind == 26 ? 378 : 255, 0, {}, ddsmsg::kMsgNumberRange, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgWrongValueKind,
              ddsmsg::kMsgValueNotAllowed};
      break;
    case TK_PRTF_DRAWER:
      rule = {1, 255, 0, {}, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_PRTF_LPI:
      rule = {0, 0, 5, {4, 6, 8, 9, 12}, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_PRTF_PAGRTT: case TK_PRTF_TXTRTT:
      rule = {0, 0, 4, {0, 90, 180, 270}, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_PRTF_SKIPA: case TK_PRTF_SKIPB:
      rule = {1, 255, 0, {}, ddsmsg::kMsgNumberRange, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    case TK_PRTF_SPACEA: case TK_PRTF_SPACEB:
      rule = {0, 255, 0, {}, ddsmsg::kMsgNumberRange, ddsmsg::kMsgValueNotAllowed, ddsmsg::kMsgWrongValueKind, ddsmsg::kMsgValueNotAllowed}; break;
    default:
      anyNumber = true;
      break;
  }
  // Has to wait until the rule is chosen, since the message for too many digits differs between
  // keywords.
  if (c.rc == 4) return refuse(rule.tooManyDigits);
  // Set before the remaining tests, which does no harm: when one of them refuses the value,
  // ParValidate returns before anything is stored.
  gNumber = c.value;
  if (anyNumber) return 0;
  if (c.decimal && rule.decimal) return refuse(rule.decimal);
  if (c.sign == SIGN_MINUS && rule.minus) return refuse(rule.minus);
  // The sign is reported apart from the value. Negating only a positive value gives the same
  // result whether or not the converter has already applied the minus.
  const long v = c.sign == SIGN_MINUS && c.value > 0 ? -c.value : c.value;
  // The range counts only when no values are listed. For TK_PRTF_CPI, 12 starts as false, matches
  // neither 10 nor 15, and is refused.
  bool inRange = rule.valueCount == 0 && v >= rule.low && v <= rule.high;
  for (int i = 0; i < rule.valueCount; ++i) inRange = inRange || rule.values[i] == v;
  if (!inRange) return refuse(rule.outOfRange);
  if (token == TK_PRTF_DFNLIN && scanRun.FilePtrDfsn) {
    const long limit =
        kind == 26 ? scanRun.FilePtrDfsn->prtfProps.pageWidth : scanRun.FilePtrDfsn->prtfProps.pageLength;
    // Beyond the page is only reported: on a page 132 wide, a kind 26 value of 200 passes the
    // limit of 378, draws this message and is still stored. A page size of 0 switches the
    // comparison off.
    if (limit > 0 && v > limit) report(ddsmsg::kMsgBeyondPage, scanRun.ParmPos, scanRun.LineNum);
  }
  return 0;
}

unsigned checkResponseIndicator(int syntax) {
  // The indicator must be written with two characters, so 5 is refused and 05 is accepted.
  if (scanRun.LenKeywdData != 2)
    return isOneOf(syntax, {1, 2, 3}) ? ddsmsg::kMsgBadResponseIndicator : ddsmsg::kMsgWrongValueKind;
  if (std::strchr(scanRun.KeywdData, '.') || std::strchr(scanRun.KeywdData, ',')) return ddsmsg::kMsgWrongValueKind;
  // A sign in either place is no indicator number.
  if (std::strpbrk(scanRun.KeywdData, "+-")) return ddsmsg::kMsgBadResponseIndicator;
  const Converted c = convert(scanRun.KeywdData, scanRun.LenKeywdData);
  if (c.rc != 0) return ddsmsg::kMsgWrongValueKind;
  // Two digits without a sign leave 00 to 99, and 00 is no indicator, so 01 to 99 remain.
  if (c.value == 0) return ddsmsg::kMsgBadResponseIndicator;
  gNumber = c.value;
  return 0;
}

unsigned checkDisplaySize(par_type kind) {
  const Converted c = convert(scanRun.KeywdData, scanRun.LenKeywdData);
  if (c.rc == 4) return ddsmsg::kMsgDisplaySizeValue;
  if (c.rc != 0 || c.sign == SIGN_MINUS || c.decimal) return ddsmsg::kMsgDisplaySizeNotValidHere;
  // Kind 48 is the number of lines and kind 49 the number of positions. Each is tested alone, so
  // whether the two belong together is not decided here.
  const bool ok = kind == 48 ? (c.value == 24 || c.value == 27) : (c.value == 80 || c.value == 132);
  if (!ok) return ddsmsg::kMsgDisplaySizeValue;
  gNumber = c.value;
  return 0;
}

unsigned checkLineOrPosition(par_type kind) {
  // Line and position kinds share every test and differ only in the message for a minus sign or
  // too many digits. No further limit is applied to the number here.
  const unsigned range = (kind == 50 || kind == 52) ? ddsmsg::kMsgLineNumberRange : ddsmsg::kMsgPositionNumberRange;
  const Converted c = convert(scanRun.KeywdData, scanRun.LenKeywdData);
  if (c.rc == 5) return ddsmsg::kMsgSignInsideNumber;
  if (c.rc == 1) return ddsmsg::kMsgWrongValueKind;
  if (c.rc == 4 || c.sign == SIGN_MINUS) return range;
  if (c.decimal) return ddsmsg::kMsgWrongValueKind;
  gNumber = c.value;
  return 0;
}

unsigned checkMessageLength(int syntax) {
  if (isLiteralSyntax(syntax)) return ddsmsg::kMsgWrongValueKind;
  const Converted c = convert(scanRun.KeywdData, scanRun.LenKeywdData);
  if (c.rc == 5) return ddsmsg::kMsgSignInsideNumber;
  if (c.rc == 1) return ddsmsg::kMsgWrongValueKind;
  // The decimal part is tested before the range, so 200.5 is reported as the wrong kind of value
  // and 200 as a value that is not allowed.
  if (c.decimal) return ddsmsg::kMsgWrongValueKind;
  if (c.rc == 4 || c.sign == SIGN_MINUS || c.value < 1 || c.value > 132) return ddsmsg::kMsgValueNotAllowed;
  gNumber = c.value;
  return 0;
}

unsigned checkAllocatedLength(ND_Parm** parm) {
  // The first pass judges the text alone, and the comparison with the field's type and length is
  // left to the later passes.
  if (scanRun.Pass1) {
    const Converted c = convert(scanRun.KeywdData, scanRun.LenKeywdData);
    if (c.rc == 5) return ddsmsg::kMsgSignInsideNumber;
    if (c.rc == 1) return ddsmsg::kMsgWrongValueKind;
    if (c.decimal) return ddsmsg::kMsgWrongValueKind;
    if (c.rc == 4 || c.sign == SIGN_MINUS || c.value < 1 || c.value > 99999) return ddsmsg::kMsgValueNotAllowed;
    gNumber = c.value;
    return 0;
  }
  // Later passes check the allocated length stored in the first pass.
  long allocated = 0;
  if (parm && *parm) {
    // Uses the number kept in the node, so the result does not depend on what the text buffer
    // holds by then. The text is converted again only when there is no node.
    allocated = (*parm)->parmValue.num32;
  } else {
    const Converted c = convert(scanRun.KeywdData, scanRun.LenKeywdData);
    allocated = c.value;
  }
  gNumber = allocated;
  ND_Field* f = field();
  if (!f) return 0;
  const char type = fieldType(f);
  // The allocated part can be at most as long as the field: 20 allocated in a field of length 10
  // is refused, 10 is accepted.
  if (lengthExplicit(f) && f->length < allocated) return ddsmsg::kMsgAllocatedLengthTooLarge;
  // For these types a length with the mark 'I' limits the allocation in the same way as an
  // explicit one, provided it is at least 1.
  if (typeIn(type, "OEJG") && lengthMark(f) == 'I' && f->length >= 1 && f->length < allocated)
    return ddsmsg::kMsgAllocatedLengthTooLarge;
  // Types O, E and J need at least 4 bytes, room for two shift bytes and one pair. For E and J the
  // count must also be even, so 5 is accepted for O only.
  if (typeIn(type, "OEJ") && allocated < 4) return ddsmsg::kMsgAllocatedLengthForType;
  if (typeIn(type, "EJ") && (allocated % 2)) return ddsmsg::kMsgAllocatedLengthForType;
  if (type == 'G' && allocated < 1) return ddsmsg::kMsgAllocatedLengthForType;
  return 0;
}

unsigned checkCcsid(int syntax) {
  if (!isOneOf(syntax, {POS_NUM_PAR, NEG_NUM_PAR, NUM_PAR})) return ddsmsg::kMsgWrongValueKind;
  const Converted c = convert(scanRun.KeywdData, scanRun.LenKeywdData);
  if (c.rc == 1 || c.rc == 5) return ddsmsg::kMsgWrongValueKind;
  if (c.sign == SIGN_MINUS || c.rc == 4) return ddsmsg::kMsgValueNotAllowed;
  // An identifier is a 16-bit value; a larger one would reach the host cut
  // to its low 16 bits and be judged as another identifier.
  if (c.value > 65535) return ddsmsg::kMsgValueNotAllowed;
  // The value is at most 65535 by now, so the cast keeps all 16 bits, although anything above
  // 32767 shows up as a negative short.
  const EXTRC answer = VfyCCSID(scanRun.FilePtrDfsn, static_cast<short>(c.value));
  if (answer == EXTRC_CCSID_NOT_VALID) return ddsmsg::kMsgValueNotAllowed;
  // Without an answer from the host the identifier cannot be judged. That is reported at the
  // keyword's position, and the number is then accepted and stored.
  if (answer == EXTRC_NO_HOST || answer == EXTRC_HOST_BUSY || answer == EXTRC_HOST_FAILED) {
    ND_Keyword* k = curKeyword();
    const bool failed = answer != EXTRC_NO_HOST;
    report(failed ? ddsmsg::kMsgHostRequestFailed : ddsmsg::kMsgNoHostToAsk, k ? k->column : scanRun.ParmPos,
           k ? k->linenum : scanRun.LineNum, failed ? hostFailureText() : IString());
  }
  gNumber = c.value;
  return 0;
}

unsigned checkJoinNumber(int token) {
  const Converted c = convert(scanRun.KeywdData, scanRun.LenKeywdData);
  // More than five digits is still a number, out of every join's range.
  if ((c.rc != 0 && c.rc != 4) || c.sign == SIGN_MINUS || c.decimal) {
    keywordKept();
    return ddsmsg::kMsgWrongValueKind;
  }
  long low = 1, high = 32;
  if (token == TK_LF_JOIN) {
    const bool first = scanRun.ParCnt <= 1;
    // ParCnt tells which of the two file numbers is being read: the first runs from 1 to 31 and
    // the second from 2 to 32, which leaves room for a higher number after the first. Other
    // keywords use 1 to 32.
    low = first ? 1 : 2;
    high = first ? 31 : 32;
  }
  // Too many digits are treated as out of range, so the user sees the range message instead of
  // being told that the value is no number.
  if (c.rc == 4 || c.value < low || c.value > high) {
    keywordInError();
    return ddsmsg::kMsgNumberRange;
  }
  gNumber = c.value;
  return 0;
}

// Kinds 15 and 17: a number compared with a numeric field, or its default.
unsigned checkFieldNumber(par_type kind, int token, int syntax) {
  const bool valueKeyword = isValueCheckKeyword(token);
  if (syntax == NAME_PAR) {
    keywordKept();
    return ddsmsg::kMsgWrongValueKind;
  }
  if (syntax == HEX_PAR && !statementIsSelectOmit()) {
    keywordKept();
    return ddsmsg::kMsgWrongValueKind;
  }
  if (isLiteralSyntax(syntax) || syntax == HEX_PAR) return ddsmsg::kMsgValueNotForNumericType;
  std::string t = text();
  if (kind == 17 && !t.empty() && t[0] == '+') {
    // Works on the flags directly, since the keyword must end up in error and not kept, even if an
    // earlier parameter had marked it as kept.
    if (curKeyword()) {
      curKeyword()->nodeFlags |= ND_IN_ERROR;
      curKeyword()->nodeFlags &= ~ND_KEPT;
    }
    return ddsmsg::kMsgBadCharacter;
  }
  if (t.size() == 1 && (t[0] == '+' || t[0] == '-')) return ddsmsg::kMsgWrongValueKind;

  // The sign and the leading zeros do not use up places in the field: +007.50 is counted as 1
  // integer digit and 2 fraction digits. Zeros at the end of the fraction do count.
  size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  const size_t signLength = i;
  while (i < t.size() && t[i] == '0') ++i;
  int integerDigits = 0, fractionDigits = 0;
  size_t separator = std::string::npos;
  for (size_t j = i; j < t.size(); ++j) {
    const char c = t[j];
    if (c == '.' || c == ',') {
      if (separator != std::string::npos)
        return (valueKeyword || token == TK_PF_DFT) ? ddsmsg::kMsgValueNotForNumericType : ddsmsg::kMsgBadCharacter;
      separator = j;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      (separator == std::string::npos ? integerDigits : fractionDigits)++;
    } else {
      return (valueKeyword || token == TK_PF_DFT) ? ddsmsg::kMsgValueNotForNumericType : ddsmsg::kMsgBadCharacter;
    }
  }
  // For other keywords only the characters mattered; the field is not compared.
  if (!valueKeyword && token != TK_PF_DFT) return 0;
  // Searches behind the sign, with the skipped zeros included, so 0 counts as having a digit while
  // a lone point does not.
  const bool anyDigit = std::any_of(t.begin() + static_cast<long>(signLength), t.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  ND_Field* f = field();
  if (token == TK_PF_DFT) {
    if (!f) return 0;
    const char type = fieldType(f);
    unsigned rc = 0;
    // The digits are compared with the places on each side of the decimal point. With length 5 and
    // 2 decimals there are 3 integer places: 123.45 fits, 1234.5 has 4 integer digits and 1.234
    // has 3 fraction digits.
    if (typeIn(type, "AHLTZ")) rc = ddsmsg::kMsgValueNotForCharType;
    else if (type == 'G') rc = ddsmsg::kMsgGraphicMismatch;
    else if (decimalsExplicit(f) && fractionDigits > f->decimals) rc = ddsmsg::kMsgDefaultTooManyDigits;
    else if (decimalsExplicit(f) && lengthExplicit(f) && integerDigits > f->length - f->decimals)
      rc = ddsmsg::kMsgDefaultTooManyDigits;
    if (rc) keywordInErrorSoft();
    return rc;
  }
  if (!anyDigit) return ddsmsg::kMsgWrongValueKind;
  if (!f) return 0;
  // A default with too many fraction digits is refused above, but a comparison value is cut, with
  // a message, and used. The digits are dropped and not rounded.
  if (decimalsExplicit(f) && fractionDigits > f->decimals) {
    const char* name = isOneOf(token, {TK_RANGE, TK_PF_RANGE, TK_LF_RANGE})     ? "RANGE"
                       : isOneOf(token, {TK_VALUES, TK_PF_VALUES, TK_LF_VALUES}) ? "VALUES"
                                                                                : "COMP";
    report(ddsmsg::kMsgDecimalsCut, scanRun.ParmPos, scanRun.LineNum, IString(name));
    if (curKeyword()) curKeyword()->nodeFlags |= ND_REPORTED;
    // Keep as many fraction digits as the field has (no separator for none).
    const size_t keep = separator + (f->decimals > 0 ? 1 + static_cast<size_t>(f->decimals) : 0);
    t.resize(keep);
    // Writing the cut text back makes it the stored value: the first pass copies it into the new
    // node, and a later pass shortens the text already in the node.
    setText(t);
    fractionDigits = f->decimals;
  }
  // The second comparison reserves the field's decimal places even when they were not written.
  // With length 5 and 2 decimals, 1234 has only 4 digits but needs 4 + 2 = 6 places and is
  // refused.
  if (lengthExplicit(f) &&
      (f->length < integerDigits + fractionDigits || f->length < integerDigits + f->decimals)) {
    keywordInError();
    return ddsmsg::kMsgValueLongerThanField;
  }
  return 0;
}

// Decimal values of CHRSIZ, BARCODE and FONT, compared in thousandths.
struct Decimal {
  long integer = 0;
  std::string integerText, fractionText;
  // Whole thousandths avoid rounding errors in the limits. 1.5 has the fraction text 5, filled up
  // to 500, and gives 1500; digits after the third are ignored, so callers limit the fraction's
  // length themselves.
  long thousandths() const {
    std::string f = fractionText.substr(0, 3);
    while (f.size() < 3) f += '0';
    return integer * 1000 + std::atol(f.c_str());
  }
};

Decimal splitDecimal(const std::string& t) {
  Decimal d;
  // Without a separator the position is npos, and the cut below takes the whole text as the
  // integer part. An empty integer part converts to 0, so .5 comes to 500 thousandths.
  const size_t sep = t.find_first_of(".,");
  d.integerText = t.substr(0, sep);
  d.fractionText = sep == std::string::npos ? std::string() : t.substr(sep + 1);
  d.integer = std::atol(d.integerText.c_str());
  return d;
}

unsigned checkCharacterSize(int syntax) {
  std::string t = text();
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (std::count_if(t.begin(), t.end(), [](char c) { return c == '.' || c == ','; }) > 1)
    return ddsmsg::kMsgTwoSeparators;
  if (syntax == BAD_NUM_PAR) return ddsmsg::kMsgSignInsideNumber;
  if (syntax == NAME_PAR) return ddsmsg::kMsgWrongValueKind;
  if (!isOneOf(syntax, {POS_NUM_PAR, NUM_PAR, POS_DEC_PAR, DEC_PAR})) return ddsmsg::kMsgValueNotAllowed;
  const Decimal d = splitDecimal(t);
  if (d.fractionText.size() > 1) return ddsmsg::kMsgValueNotAllowed;
  // More than two integer digits are accepted only when the extra ones are leading zeros: in 0012
  // the first other digit is at index 2, which is not below 4 - 2, while in 112 it is at 0.
  if (d.integerText.size() > 2 &&
      d.integerText.find_first_not_of('0') < d.integerText.size() - 2)
    return ddsmsg::kMsgNumberRange;
  const long v = d.thousandths();
  // In thousandths, so the accepted sizes run from 1.0 to 20.0.
  if (v < 1000 || v > 20000) return ddsmsg::kMsgNumberRange;
  return 0;
}

unsigned checkDecimalValue(par_type kind) {
  const std::string t = text();
  // The value follows the word and its blanks, unless the text starts with it.
  size_t start = 0;
  // For *WIDTH 0.02 the blank is at index 6 and the value starts at 7. A word with nothing behind
  // it puts start at the end, which leaves an empty value that is refused below.
  if (!t.empty() && !std::strchr("0123456789+-.,", t[0])) {
    start = t.find(' ');
    start = start == std::string::npos ? t.size() : t.find_first_not_of(' ', start);
    if (start == std::string::npos) start = t.size();
  }
  auto refuse = [&](unsigned rc) {
    // Moves the message position from the word to the value behind it. When PlusForced is set the
    // position is left as it is.
    if (!scanRun.PlusForced) scanRun.ParmPos += static_cast<int>(start);
    return rc;
  };
  std::string value;
  for (size_t i = start; i < t.size() && t[i] != ')'; ++i) {
    if (!std::strchr("0123456789+-.,) ", t[i])) return refuse(ddsmsg::kMsgBadDecimalChar);
    value += t[i];
  }
  while (!value.empty() && value.back() == ' ') value.pop_back();
  // Blanks at the end are gone by now, so any blank still found separates two pieces, as in 1 2,
  // and that is no single number.
  if (value.find(' ') != std::string::npos) return refuse(ddsmsg::kMsgBadDecimalChar);
  if (!value.empty() && value[0] == '+') value.erase(0, 1);
  if (std::count_if(value.begin(), value.end(), [](char c) { return c == '.' || c == ','; }) > 1)
    return refuse(ddsmsg::kMsgTwoSeparators);
  for (size_t i = 1; i < value.size(); ++i)
    if (value[i] == '+' || value[i] == '-') return refuse(ddsmsg::kMsgSignInsideNumber);
  if (!value.empty() && value[0] == '-') return refuse(ddsmsg::kMsgNumberRange);
  // Also refuses an empty value, so the conversion below gets digits and at most one separator.
  if (value.empty() || value.find_first_not_of("0123456789.,") != std::string::npos)
    return refuse(ddsmsg::kMsgBadDecimalChar);
  const Decimal d = splitDecimal(value);
  const long v = d.thousandths();
  // The width must be written as a fraction below 1, with a separator: 0.02 gives 20 thousandths
  // and lies within 7 to 208, while 1.02 is refused for its integer part.
  if (kind == 63) {  // *WIDTH
    const size_t sep = value.find_first_of(".,");
    if (d.integerText.find_first_not_of('0') != std::string::npos || sep == std::string::npos || sep >= 6)
      return refuse(ddsmsg::kMsgNumberRange);
    if (d.fractionText.size() > 3) return refuse(ddsmsg::kMsgTooLong);
    if (v < 7 || v > 208) return refuse(ddsmsg::kMsgNumberRange);
  } else if (kind == 64) {  // *RATIO
    if (d.fractionText.size() > 2) return refuse(ddsmsg::kMsgTooLong);
    // The ratio runs from 2.0 to 3.0, with up to two fraction digits, so 2.25 is 2250 and is
    // accepted.
    if (v < 2000 || v > 3000) return refuse(ddsmsg::kMsgNumberRange);
  } else {  // FONT point size
    if (d.fractionText.size() > 1) return refuse(ddsmsg::kMsgTooLong);
    // The point size runs from 0.1 to 999.9, with one fraction digit at most.
    if (v < 100 || v > 999900) return refuse(ddsmsg::kMsgNumberRange);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Names

unsigned checkName(const char* name, NameType kind, int length, const char* line, int position) {
  return VerKwdObjName(name, kind, length, line, position);
}

unsigned checkRecordOrFieldName(par_type kind, int token, int syntax) {
  // Depends on the order of the form codes: number forms above NUM_PAR are not refused here but go
  // on to the name check, which judges their characters.
  if (isNumberSyntax(syntax) && syntax <= NUM_PAR) return ddsmsg::kMsgWrongValueKind;
  if (isLiteralSyntax(syntax) || syntax == HEX_PAR) return ddsmsg::kMsgWrongValueKind;
  // This name check answers yes or no, so its answer is turned into a message number, with 0 for a
  // good name.
  if (token == TK_LF_COMP)
    return VerFldName(scanRun.KeywdData, scanRun.LenKeywdData, 0) ? 0u
                                                                  : static_cast<unsigned>(ddsmsg::kMsgBadCompFieldName);
  return checkName(scanRun.KeywdData, static_cast<NameType>(kind == 35 ? NAME_FIELD : NAME_RECORD),
                   scanRun.LenKeywdData, scanRun.LineNum, scanRun.ParmPos);
}

unsigned checkPlainName(par_type kind, int syntax) {
  NameType nameKind = NAME_LONG;
  switch (kind) {
    case 3: nameKind = NAME_LONG; break;
    case 11: nameKind = NAME_SHORT_PREFIXED; break;
    case 19: nameKind = NAME_MSGID; break;
    case 20: nameKind = NAME_MSG_PREFIX; break;
    case 21: nameKind = NAME_HEX4; break;
    case 29: nameKind = NAME_DOCUMENT; break;
    default: break;
  }
  // The kinds with a fixed form cannot hold double-byte text. Kinds 3 and 11 are not in this list
  // and leave such text to the name check.
  if (isOneOf(kind, {19, 20, 21, 29}) && isOneOf(syntax, {DBCS_PAR, MIXED_PAR, GRAPHIC_PAR}))
    return ddsmsg::kMsgWrongValueKind;
  return checkName(scanRun.KeywdData, nameKind, scanRun.LenKeywdData, scanRun.LineNum, scanRun.ParmPos);
}

unsigned checkHelpDocumentName(par_type kind, int syntax) {
  if (kind == 74 && syntax != NAME_PAR && syntax != CHAR_PAR) return ddsmsg::kMsgWrongValueKind;
  const NameType nameKind = static_cast<NameType>(
      kind == 74 ? NAME_SHORT_VALUE : kind == 75 ? NAME_LOCAL_FILE : NAME_LOCAL_PATH);
  const unsigned rc = checkName(scanRun.KeywdData, nameKind, scanRun.LenKeywdData, scanRun.LineNum, scanRun.ParmPos);
  // The quoting must survive in the stored file: the keyword gets its mark now, but the node is
  // not made yet, so its mark waits in gLiteralMark.
  if (!rc && scanRun.KeywdData[0] == '\'') {
    if (curKeyword()) curKeyword()->kwdStatus |= KS_QUOTED;
    gLiteralMark = true;
  }
  return rc;
}

unsigned checkProgramField(int syntax) {
  if (isLiteralSyntax(syntax) || syntax == HEX_PAR || isNumberSyntax(syntax)) return ddsmsg::kMsgWrongValueKind;
  // An ampersand alone names nothing, so at least one character must follow it. The name is then
  // checked without the ampersand, one position further right, so that a message points at the
  // right column.
  if (scanRun.KeywdData[0] != '&' || scanRun.LenKeywdData < 2) return ddsmsg::kMsgValueNotAllowed;
  return checkName(scanRun.KeywdData + 1, NAME_FIELD, scanRun.LenKeywdData - 1, scanRun.LineNum, scanRun.ParmPos + 1);
}

// The object part of a qualified name (kinds 31 and 33), or the field part
// of a [record/]field (kind 28).
unsigned checkNamePart(par_type kind, bool library, const std::string& part, const char* line, int position) {
  // In kind 33 either part may be given as a field, so in &LIB/&OBJ each name is checked as a
  // field name behind its ampersand.
  const bool programField = kind == 33 && part.size() > 1 && part[0] == '&';
  if (programField)
    return checkName(part.c_str() + 1, NAME_FIELD, static_cast<int>(part.size()) - 1, line, position + 1);
  NameType nameKind;
  if (kind == 28) nameKind = library ? NAME_RECORD : NAME_FIELD;
  else nameKind = library ? NAME_LIBRARY : NAME_OBJECT;
  return checkName(part.c_str(), nameKind, static_cast<int>(part.size()), line, position);
}

ND_NamePos* makeNamePosition(int column, const char* line) {
  // Nodes are made only in the first pass, and the record belongs to the node made there; in later
  // passes there would be nothing to take it over.
  if (!scanRun.Pass1) return nullptr;
  auto* pos = static_cast<ND_NamePos*>(nd_alloc(sizeof(ND_NamePos), DLL_ALLOC_NODE));
  if (!pos) return nullptr;
  pos->nodeType = NT_POSITION;
  pos->column = static_cast<uint16_t>(column);
  copyLineNumber(pos->linenum, line);
  return pos;
}

// Without a slash the whole text is the name itself. With one, each part is checked at its own
// line and column, and a stray slash at either end is reported, removed, and the rest checked as a
// name without a qualifier.
unsigned checkQualifiedName(par_type kind, int syntax) {
  if (kind == 28 && (syntax < HEX_PAR || syntax == GRAPHIC_PAR)) return ddsmsg::kMsgWrongValueKind;
  std::string t = text();
  unsigned rc = 0;
  if (scanRun.DelimeterPos < 0) {
    rc = checkNamePart(kind, false, t, scanRun.LineNum, scanRun.ParmPos);
  } else if (t.size() > 1) {
    bool behindSlashOnly = false;
    if (t[0] == '/') {
      report(ddsmsg::kMsgStraySlash, scanRun.ParmPos, scanRun.LineNum);
      t.erase(0, 1);
      behindSlashOnly = true;
    } else if (t.back() == '/') {
      report(ddsmsg::kMsgStraySlash, scanRun.ParmPos + static_cast<int>(t.size()) - 1, scanRun.LineNum);
      t.pop_back();
      // With the last slash gone, the name is what stood in front of it, so the position used for
      // the second part has to move back to the start of the parameter.
      scanRun.FileNamePos = scanRun.ParmPos;
      std::memcpy(scanRun.FileNameLineNum, scanRun.LineNum, sizeof(scanRun.FileNameLineNum));
      behindSlashOnly = true;
    }
    std::string behind = t;
    if (!behindSlashOnly) {
      // In LIB/OBJ the slash is at index 3, which gives LIB and OBJ. LIB//OBJ has another slash at
      // index 4 and is refused before either part is checked.
      const size_t slash = static_cast<size_t>(scanRun.DelimeterPos);
      const std::string before = t.substr(0, slash);
      if (slash + 1 < t.size() && t[slash + 1] == '/') return ddsmsg::kMsgTwoSlashes;
      rc = checkNamePart(kind, true, before, scanRun.LineNum, scanRun.ParmPos);
      if (rc) return rc;
      behind = t.substr(slash + 1);
    }
    rc = checkNamePart(kind, false, behind, scanRun.FileNameLineNum, scanRun.FileNamePos);
    if (rc) {
      // The second part may stand on a later line. Moving the current position there makes the
      // caller's message point at the part that is wrong.
      scanRun.ParmPos = scanRun.FileNamePos;
      std::memcpy(scanRun.LineNum, scanRun.FileNameLineNum, sizeof(scanRun.LineNum));
    } else {
      gPendingNamePos = makeNamePosition(scanRun.FileNamePos, scanRun.FileNameLineNum);
    }
    // Writes the text back without a stray slash, so that the node does not keep it. The early
    // returns above leave the parameter unchanged.
    setText(t);
  } else {
    rc = checkNamePart(kind, false, t, scanRun.LineNum, scanRun.ParmPos);
  }
  // Done last, because the checks and the slash position refer to the text with its quotes still
  // in place.
  if (!rc && (kind == 31 || kind == 33)) StripQuotes(scanRun.KeywdData, &scanRun.LenKeywdData);
  return rc;
}

unsigned checkShortName(int syntax) {
  if (scanRun.LenKeywdData > 10) return ddsmsg::kMsgTooLong;
  // A whole number without a minus sign is a valid short name, so it passes before the character
  // tests.
  if (syntax == POS_NUM_PAR || syntax == NUM_PAR) return 0;
  if (syntax == BAD_NUM_PAR) return ddsmsg::kMsgSignInsideNumber;
  if (isOneOf(syntax, {NEG_NUM_PAR, POS_DEC_PAR, NEG_DEC_PAR, DEC_PAR})) return ddsmsg::kMsgValueNotAllowed;
  const std::string t = text();
  if (t.empty() || t.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ@#$_1234567890") != std::string::npos ||
      t[0] == '_')
    return ddsmsg::kMsgValueNotAllowed;
  // A name that starts with a digit must consist of digits only: 123 passes, 1AB does not.
  if (std::isdigit(static_cast<unsigned char>(t[0])) && t.find_first_not_of("0123456789") != std::string::npos)
    return ddsmsg::kMsgValueNotAllowed;
  return 0;
}

unsigned checkEditCode(int syntax) {
  std::string t = text();
  if (isLiteralSyntax(syntax) || (!t.empty() && (t[0] == '.' || t[0] == ','))) return ddsmsg::kMsgWrongValueKind;
  if (syntax == BAD_NUM_PAR) return ddsmsg::kMsgSignInsideNumber;
  if (isNumberSyntax(syntax)) {
    // The sign and the leading zeros are dropped, so +07 is the edit code 7. A value of only zeros
    // is reduced to 0, which the range 1 to 9 then refuses.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    const size_t first = t.find_first_not_of('0');
    t = first == std::string::npos ? std::string("0") : t.substr(first);
    setText(t);
    if (t.size() != 1) return ddsmsg::kMsgTooLong;
    if (t[0] < '1' || t[0] > '9') return ddsmsg::kMsgBadEditCode;
  } else {
    if (t.size() > 1) return ddsmsg::kMsgTooLong;
    if (t.size() != 1 || !std::strchr("123456789ABCDJKLMNOPQWXYZ", t[0])) return ddsmsg::kMsgBadEditCode;
  }
  gCharacter = t[0];
  return 0;
}

// Counts the places of the word that can show a digit: each blank, and one more for the first zero
// or asterisk that stops zero suppression. The sum must match the field's length.
unsigned checkEditWord() {
  const std::string t = text();
  const std::string word = properlyQuoted(t) ? t.substr(1, t.size() - 2) : t;
  ND_Field* f = field();
  const long length = f ? f->length : 0;
  int count = 0;
  bool starSeen = false, zeroOrStarCounted = false, zeroSeen = false;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == ' ') {
      ++count;
    } else if (c == '*' && !starSeen) {
      starSeen = true;
      // An asterisk in the first place always counts; further on it counts only while places are
      // still lacking, so one that follows a complete set of blanks is plain text.
      if (i == 0 || count < length) {
        ++count;
        zeroOrStarCounted = true;
      }
    } else if (c == '0' && !zeroSeen) {
      zeroSeen = true;
      // Zero and asterisk share one extra place: once either has been counted, the other adds
      // nothing.
      if (!zeroOrStarCounted) {
        ++count;
        zeroOrStarCounted = true;
      }
    }
  }
  // A leading zero may stand in front of the digits without taking one. For length 5, a zero and 5
  // blanks count 6, which is length + 1, and are corrected to 5.
  if (!word.empty() && word[0] == '0' && count == length + 1) --count;
  if (!f) return 0;
  // Stored in every case, also when the count does not match and the message below is returned.
  f->editDigits = static_cast<uint16_t>(count);
  if (!isConstantField(f) && lengthExplicit(f) && count != length) return ddsmsg::kMsgEditWordLength;
  return 0;
}

// ---------------------------------------------------------------------------
// Catalogue

// Switches, not lists: both run for every parameter stored.
constexpr bool keywordNumberKindOf(int kind) {
  switch (kind) {
    case 12: case 18: case 25: case 26: case 27: case 36: case 37: case 39: case 40: case 43: case 44:
    case 45: case 58: case 59: case 61: case 67: case 72: case 83: case 84: case 85: case 86: case 87:
      return true;
    default:
      return false;
  }
}

// Must agree with checkKind: a kind whose check sets gNumber or gCharacter needs the matching form
// here, or the value is lost. A kind up to 92 that is not named is stored as text, a higher one
// not at all.
constexpr Stored storedFormOf(int kind) {
  if (keywordNumberKindOf(kind)) return Stored::Number16;
  switch (kind) {
    case 23: case 32: case 48: case 49: case 50: case 51: case 52: case 53: case 56:
      return Stored::Number16;
    case 81:
      return Stored::Number32;
    case 1: case 2:
      return Stored::Token16;
    case 13: case 91: case 92:
      return Stored::Token8;
    case 46: case 73:
      return Stored::Character;
    case 10: case 22: case 38: case 47: case 55: case 57: case 60: case 70: case 71: case 79: case 88: case 90:
      return Stored::Nothing;
    default:
      return kind > 92 ? Stored::Nothing : Stored::Text;
  }
}

// Both answers for every parameter kind, worked out at compile time: every
// parameter asks them several times.
struct KindAnswers {
  bool number[256] = {};
  Stored stored[256] = {};
};
constexpr KindAnswers makeKindAnswers() {
  KindAnswers a;
  for (int k = 0; k < 256; ++k) {
    a.number[k] = keywordNumberKindOf(k);
    a.stored[k] = storedFormOf(k);
  }
  return a;
}
constexpr KindAnswers kKindAnswers = makeKindAnswers();

// A kind outside the table, negative ones included, is worked out directly, as in tokenClass.
inline bool isKeywordNumberKind(int kind) {
  return static_cast<unsigned>(kind) < 256 ? kKindAnswers.number[kind] : keywordNumberKindOf(kind);
}
inline Stored storedAs(int kind) {
  return static_cast<unsigned>(kind) < 256 ? kKindAnswers.stored[kind] : storedFormOf(kind);
}

unsigned checkKind(par_type kind, ND_Parm** parm, int token, int syntax) {
  // Tested first, so the switch lists only kinds with a check of their own. Adding a kind to
  // keywordNumberKindOf takes it away from any case below.
  if (isKeywordNumberKind(kind)) return checkKeywordNumber(kind, token, syntax);
  switch (kind) {
    case 0: return checkValueLiteral(token, syntax);
    case 4: case 6: return checkCharLiteral(token, syntax);
    case 7: return checkDbcsLiteral(token, syntax);
    case 8: return checkMixedLiteral(token, syntax);
    case 9: return checkGraphicLiteral(token);
    case 5: case 34: case 35: case 54: return checkRecordOrFieldName(kind, token, syntax);
    case 3: case 11: case 19: case 20: case 21: case 29: return checkPlainName(kind, syntax);
    case 15: case 17: return checkFieldNumber(kind, token, syntax);
    case 23: return checkResponseIndicator(syntax);
    case 24: return checkHexLiteral(token);
    case 28: case 31: case 33: return checkQualifiedName(kind, syntax);
    case 32: return checkJoinNumber(token);
    case 41: case 42: return checkShortName(syntax);
    case 46: return checkEditCode(syntax);
    case 47: return checkEditWord();
    case 48: case 49: return checkDisplaySize(kind);
    case 50: case 51: case 52: case 53: return checkLineOrPosition(kind);
    case 56: return checkMessageLength(syntax);
    case 62: return checkHexByte();
    case 63: case 64: case 80: return checkDecimalValue(kind);
    case 65: case 66: return checkCharacterSize(syntax);
    case 68: return checkProgramField(syntax);
    case 73:
      if (scanRun.LenKeywdData != 1) return ddsmsg::kMsgTooLong;
      gCharacter = scanRun.KeywdData[0];
      return 0;
    case 74: case 75: case 78: return checkHelpDocumentName(kind, syntax);
    case 81: return checkAllocatedLength(parm);
    case 82: return checkCcsid(syntax);
    default: return 0;  // no check for this kind
  }
}

// The number of digits a number was written with, leading zeros included,
// so that the designer writes it back as wide; 0 for anything but digits.
uint8_t writtenDigits() {
  // 007 gives 3, so that it can be written back with its zeros. A sign, a separator or more than 9
  // characters gives 0, as does an empty text.
  if (scanRun.LenKeywdData <= 0 || scanRun.LenKeywdData > 9) return 0;
  for (int i = 0; i < scanRun.LenKeywdData; ++i)
    if (scanRun.KeywdData[i] < '0' || scanRun.KeywdData[i] > '9') return 0;
  return static_cast<uint8_t>(scanRun.LenKeywdData);
}

char* copyText(const char* text, int length) {
  // One byte more than the text, for the terminator. The copy goes by length and does not stop at
  // a zero byte; null comes back when no memory was left.
  auto* copy = static_cast<char*>(nd_alloc(static_cast<unsigned>(length) + 1, DLL_ALLOC_TEXT));
  if (!copy) return nullptr;
  std::memcpy(copy, text, static_cast<size_t>(length));
  copy[length] = 0;
  return copy;
}

}  // namespace

bool ParmKindHoldsText(par_type kind) { return storedAs(kind) == Stored::Text; }
// True for the kinds that checkKeywordNumber handles. Kinds with their own check, such as 23 or
// 81, also store a number but answer false here.
bool ParmKindHoldsNumber(par_type kind) { return isKeywordNumberKind(kind); }

extern "C" {

// Runs in two steps: checkKind judges the text and leaves a converted value in the shared
// variables, then the value goes into a node, a new one in the first pass and the one in *parm
// later. A returned message number means that the caller has to report it; ErrInKwParm is set
// along with it.
unsigned ParValidate(par_type kind, ND_Parm** parm, int column, int token, ParmType syntax) {
  scanRun.ParmPos = column;
  scanRun.ParType = syntax;
  gPendingNamePos = nullptr;
  gLiteralMark = false;
  gNumber = 0;
  gCharacter = 0;

  if (scanRun.Pass1 && syntax == BAD_NUM_PAR) {
    scanRun.ErrInKwParm = 1;
    return ddsmsg::kMsgSignInsideNumber;
  }

  const unsigned result = checkKind(kind, parm, token, syntax);
  if (result) {
    // Text behind the closing apostrophe is reported in addition to the refusal itself. Clearing
    // the position keeps the same spot from being reported again with the next parameter.
    if (scanRun.ChrFolwAposPos) {
      report(ddsmsg::kMsgCharAfterApostrophe, scanRun.ChrFolwAposPos, scanRun.LNumChrFolwAposPos);
      scanRun.ChrFolwAposPos = 0;
    }
    // The checks that return these two messages do not always mark the keyword themselves, so it
    // is done here, unless it is already in error.
    if ((result == ddsmsg::kMsgBadHexLiteral || result == ddsmsg::kMsgValueNotForNumericType) && curKeyword() &&
        !(curKeyword()->nodeFlags & ND_IN_ERROR))
      markInError(curKeyword());
    scanRun.ErrInKwParm = 1;
    return result;
  }

  const Stored stored = storedAs(kind);
  ND_Parm* node = parm ? *parm : nullptr;
  if (scanRun.Pass1) {
    node = static_cast<ND_Parm*>(nd_alloc(sizeof(ND_Parm), DLL_ALLOC_NODE));
    if (!node) return 0;  // the node memory has reported the failure
    node->nodeType = NT_PARM;
    node->nodeFlags &= ~ND_IN_ERROR;
    ddstext::copyLineNumberText(node->linenum, scanRun.LineNum);
    node->parmForm = syntax;
    node->column = static_cast<uint16_t>(column);
    node->namePosition = gPendingNamePos;
    if (gLiteralMark) node->parmFlags2 |= PF2_LITERAL;
    if (parm) *parm = node;
  }
  gPendingNamePos = nullptr;
  if (!node) return 0;
  // Must be worked out before parmType is replaced on the next line: it tells whether parmValue
  // holds a text pointer from the earlier pass. Reading a stored number as a pointer would be the
  // result otherwise.
  const bool heldText = scanRun.Pass1 || storedAs(node->parmType) == Stored::Text;
  node->parmType = kind;

  switch (stored) {
    case Stored::Text:
      if (scanRun.Pass1) {
        node->parmValue.text = copyText(scanRun.KeywdData, scanRun.LenKeywdData);
        node->parmTextLength = static_cast<uint16_t>(scanRun.LenKeywdData);
        if (token == textTokenOfFile() && scanRun.KeywdData[0] == '\'') {
          node->parmFlags2 |= PF2_LITERAL;
          if (curKeyword()) curKeyword()->kwdStatus |= KS_QUOTED;
        }
        // The value is stored, but the position of the node and of the message moves to the
        // character behind the apostrophe. The node is marked as kept, so it remains although a
        // message is returned.
        if (scanRun.ChrFolwAposPos) {
          std::memcpy(scanRun.LineNum, scanRun.LNumChrFolwAposPos, sizeof(scanRun.LineNum));
          ddstext::copyLineNumberText(node->linenum, scanRun.LNumChrFolwAposPos);
          node->column = static_cast<uint16_t>(scanRun.ChrFolwAposPos);
          scanRun.ParmPos = scanRun.ChrFolwAposPos;
          node->nodeFlags |= ND_KEPT;
          scanRun.ErrInKwParm = 1;
          return ddsmsg::kMsgCharAfterApostrophe;
        }
      } else if (heldText && node->parmValue.text && scanRun.LenKeywdData < node->parmTextLength) {
        // A later check cut the value (decimal positions): the node keeps the cut text.
        std::memcpy(node->parmValue.text, scanRun.KeywdData, static_cast<size_t>(scanRun.LenKeywdData));
        // The text is only ever shortened in place, so the memory obtained in the first pass is
        // large enough. The length must follow, because later passes compare against it.
        node->parmValue.text[scanRun.LenKeywdData] = 0;
        node->parmTextLength = static_cast<uint16_t>(scanRun.LenKeywdData);
      }
      if (!scanRun.Pass1 && heldText && (token == TK_DFT || token == TK_PRTF_DFT) && scanRun.FilePtrDfsn &&
          (scanRun.FilePtrDfsn->fileKind[1] & FK1_COMPILE_RUN) && field() && !field()->dftText) {
        // The field points at the node's own text and does not get a copy, so the node must live
        // as long as the field uses it. The first default found is kept.
        field()->dftText = node->parmValue.text;
      }
      break;
    case Stored::Number16:
      // Written in every pass with the value that this pass converted, whereas the 32-bit form
      // below is written once.
      node->parmValue.num16 = static_cast<int16_t>(gNumber);
      if (scanRun.Pass1) node->writtenDigits = writtenDigits();
      break;
    case Stored::Number32:
      if (scanRun.Pass1) {
        // An allocated length can reach 99999, too large for 16 bits. Later passes read it back
        // from the node, so it must not be overwritten there.
        node->parmValue.num32 = static_cast<int32_t>(gNumber);
        node->writtenDigits = writtenDigits();
      }
      break;
    // For these kinds the token handed in is itself the value; the parameter's text is not kept.
    case Stored::Token16: node->parmValue.token = static_cast<uint16_t>(token); break;
    case Stored::Token8: node->parmValue.code = static_cast<uint8_t>(token); break;
    case Stored::Character: node->parmValue.ch = gCharacter; break;
    case Stored::Nothing: break;
  }
  return 0;
}

// Answers from the kind alone, without looking at any text; ChkActualParmType is the one that
// examines what was written.
ParmType SetActualParmType(par_type kind) {
  switch (kind) {
    case 6: return CHAR_PAR;
    case 7: return DBCS_PAR;
    case 8: return MIXED_PAR;
    case 9: return GRAPHIC_PAR;
    case 24: case 30: return HEX_PAR;
    default: return NAME_PAR;
  }
}

ParmType ChkActualParmType(char* text, short length, par_type kind, ND_File* file) {
  if (!text || length <= 0) return NAME_PAR;
  if (text[0] == '\'') return kind == 7 ? DBCS_PAR : kind == 8 ? MIXED_PAR : CHAR_PAR;
  // The kind can decide even when the text lacks the X'..' form; the literal check then reports
  // what is wrong. Tested before the number conversion, as are the other literals.
  if (kind == 24 || kind == 30 || (length > 2 && text[0] == 'X' && text[1] == '\'')) return HEX_PAR;
  if (kind == 9 || (length > 1 && text[0] == 'G' && text[1] == '\'')) return GRAPHIC_PAR;
  long value = 0;
  SignType sign = SIGN_NONE;
  int decimal = 0;
  const int rc = VerFreeFmtNumber(text, length, &value, &sign, &decimal, 1);
  // A number with too many digits keeps its number form, so that the check of the keyword can give
  // the message about its size.
  if (rc == 0 || rc == 4) {
    if (decimal) return sign == SIGN_PLUS ? POS_DEC_PAR : sign == SIGN_MINUS ? NEG_DEC_PAR : DEC_PAR;
    return sign == SIGN_PLUS ? POS_NUM_PAR : sign == SIGN_MINUS ? NEG_NUM_PAR : NUM_PAR;
  }
  if (rc == 5) return BAD_NUM_PAR;
  // Only in printer files: a text of capitals and the listed signs, not starting with a digit,
  // gets a form of its own. A blank, a digit or a lower-case letter anywhere in it makes it a
  // plain name.
  if (NodeFileKind(file) == DDS_PRTF && !std::isdigit(static_cast<unsigned char>(text[0]))) {
    const std::string t(text, static_cast<size_t>(length));
    if (t.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ~!@#$%^&_") == std::string::npos) return 13;
  }
  return NAME_PAR;
}

int CompareStr(char* a, char* b, int lengthA, int lengthB) {
  const int n = std::min(lengthA, lengthB);
  for (int i = 0; i < n; ++i) {
    // Compared as unsigned bytes, so characters from 0x80 up sort behind the ASCII ones even where
    // plain char is signed.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // With an equal beginning the shorter text comes first: AB is less than ABC. No terminator is
  // needed, since only the lengths count.
  if (lengthA == lengthB) return 0;
  return lengthA < lengthB ? -1 : 1;
}

int StrNumCmp(char* a, char* b) {
  // Null and empty text are equal to each other and less than any other text, which also means
  // that the lines below can work without a null test.
  if (!a || !*a) return (!b || !*b) ? 0 : -1;
  if (!b || !*b) return 1;
  auto trim = [](const char* s) {
    std::string t(s);
    const size_t first = t.find_first_not_of(' ');
    const size_t last = t.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
  };
  std::string x = trim(a), y = trim(b);
  const bool negX = !x.empty() && x[0] == '-';
  const bool negY = !y.empty() && y[0] == '-';
  // Decided by the sign alone, so -0 counts as less than 0.
  if (negX != negY) return negX ? -1 : 1;
  auto digitsOf = [](std::string t, std::string& integer, std::string& fraction) {
    if (!t.empty() && !std::isdigit(static_cast<unsigned char>(t[0]))) t.erase(0, 1);
    std::replace(t.begin(), t.end(), ',', '.');
    const size_t point = t.find('.');
    integer = t.substr(0, point);
    fraction = point == std::string::npos ? std::string() : t.substr(point + 1);
  };
  std::string ix, fx, iy, fy;
  digitsOf(x, ix, fx);
  digitsOf(y, iy, fy);
  const size_t il = std::max(ix.size(), iy.size());
  const size_t fl = std::max(fx.size(), fy.size());
  // Padding both parts to equal width lets a plain text comparison order numbers of any length.
  // 7.5 and 12 become 075 and 120, so 7.5 is less.
  ix.insert(0, il - ix.size(), '0');
  iy.insert(0, il - iy.size(), '0');
  fx.append(fl - fx.size(), '0');
  fy.append(fl - fy.size(), '0');
  const int c = (ix + fx).compare(iy + fy);
  const int result = c < 0 ? -1 : c > 0 ? 1 : 0;
  // Between two negative numbers the larger amount is the smaller value: -12 against -7.5 compares
  // as 120 over 075 and is turned round to -1.
  return negX && negY ? -result : result;
}

}  // extern "C"
