// Extracted keywords of reference fields: the token tables by kind of
// design, the making of extracted nodes, the keywords of a host field
// description and of its validity checks, and the keywords a field referred
// to within the same design passes on.
#include "forms/formextract/refkeywords.h"
#include "forms/formextract/hostextract.h"

#include <cstring>

#include "forms/formworkspace/formworkspace.h"

namespace {

// Fills the table cells of keywords that a kind of design does not have. Since many cells hold it,
// it can never be looked up as a token: refKwdOf refuses it first.
constexpr unsigned short kNone = 0;
// Utility messages of a keyword or parameter node the workspace had no room for.
constexpr unsigned long kMsgNoKeywordNode = 211, kMsgNoParameterNode = 212;
constexpr int kKinds = 4;  // DSPF, PRTF, PF, LF; a communications file gets none of these

// Tokens by kind of design, in the order of RefKwd.
const unsigned short kTokens[static_cast<int>(RefKwd::count)][kKinds] = {
    {TK_CHECK, kNone, TK_PF_CHECK, TK_LF_CHECK},
    {TK_CHKMSGID, kNone, TK_PF_CHKMSGID, TK_LF_CHKMSGID},
    {TK_COMP, kNone, TK_PF_COMP, TK_LF_COMP},
    {TK_RANGE, kNone, TK_PF_RANGE, TK_LF_RANGE},
    {TK_VALUES, kNone, TK_PF_VALUES, TK_LF_VALUES},
    {kNone, kNone, TK_PF_DFT, kNone},
    {TK_EDTCDE, TK_PRTF_EDTCDE, TK_PF_EDTCDE, TK_LF_EDTCDE},
    {TK_EDTWRD, TK_PRTF_EDTWRD, TK_PF_EDTWRD, TK_LF_EDTWRD},
    {TK_FLTPCN, TK_PRTF_FLTPCN, TK_PF_FLTPCN, TK_LF_FLTPCN},
    {TK_ALIAS, TK_PRTF_ALIAS, TK_PF_ALIAS, TK_LF_ALIAS},
    {kNone, kNone, TK_PF_COLHDG, TK_LF_COLHDG},
    {TK_TEXT, TK_PRTF_TEXT, TK_PF_TEXT, TK_LF_TEXT},
    {kNone, kNone, TK_PF_REFSHIFT, TK_LF_REFSHIFT},
    {kNone, kNone, TK_PF_VARLEN, TK_LF_VARLEN},
    {kNone, kNone, TK_PF_ALWNULL, kNone},
    {kNone, kNone, TK_PF_DATFMT, TK_LF_DATFMT},
    {kNone, kNone, TK_PF_DATSEP, TK_LF_DATSEP},
    {kNone, kNone, TK_PF_TIMFMT, TK_LF_TIMFMT},
    {kNone, kNone, TK_PF_TIMSEP, TK_LF_TIMSEP},
};

// The numbers returned are the column positions in kTokens and in the CMP table of refKwdOf, so
// all three must change together. Any other kind gives -1, which callers must test before
// indexing.
int column(DDS_TYPES kind) {
  switch (kind) {
    case DDS_DSPF: return 0;
    case DDS_PRTF: return 1;
    case DDS_PF: return 2;
    case DDS_LF: return 3;
    default: return -1;
  }
}

// CHECK codes of the validity records 1 to 10.
const unsigned short kCheckCodes[] = {TK_VAL_AB, TK_VAL_ME,  TK_VAL_FE,   TK_VAL_MF, TK_VAL_M10,
                                      TK_VAL_M11, TK_VAL_M10F, TK_VAL_M11F, TK_VAL_VN, TK_VAL_VNE};
// COMP operator numbers of the validity records 14 to 21 (GT GE EQ NE LE
// LT NL NG), numbered EQ 0, NE 1, LT 2, NL 3, GT 4, NG 5, LE 6, GE 7.
const uint8_t kCompOperators[] = {4, 7, 0, 1, 6, 2, 3, 5};
// Records 1 to 10 are CHECK codes and are tested by number in addValidityKeyword.
constexpr int kFirstCompRecord = 14, kLastCompRecord = 21, kDftRecord = 22;
constexpr int kRangeRecord = 11, kValuesRecord = 12, kChkmsgidRecord = 13;
// REFSHIFT values are the tokens from this one on, in the order of the letters.
constexpr unsigned short kRefShiftFirstToken = 432;
// The position in this string is added to the first token: A gives 432, N, at position 3, gives
// 435. SetRefFldInfo turns tokens back into letters with the same number and order, so both places
// must agree.
constexpr const char* kRefShiftLetters = "AXWNIDMSY";

// Any letter other than G before the apostrophe counts as hexadecimal here; CrtExtParmList narrows
// that for lists. Empty text comes out as numeric.
uint8_t literalKind(const std::string& value) {
  if (!value.empty() && value[0] == '\'') return kParmQuoted;
  if (value.size() > 1 && value[1] == '\'') return value[0] == 'G' || value[0] == 'g' ? kParmGraphic : kParmHex;
  return kParmNumeric;
}

// Splits an area of values separated by null characters. Empty values in the middle are kept, so
// A, null, null, B gives three values, but a null at the very end adds none.
std::vector<std::string> splitValues(const std::string& area) {
  std::vector<std::string> values;
  std::size_t start = 0;
  while (start < area.size()) {
    std::size_t end = area.find('\0', start);
    // The last value may run to the end of the area without a null behind it.
    if (end == std::string::npos) end = area.size();
    values.push_back(area.substr(start, end - start));
    start = end + 1;
  }
  return values;
}

// Turns plain text into a literal as a source would hold it, doubling inner apostrophes: IT'S
// becomes 'IT''S'.
std::string quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) {
    q += c;
    if (c == '\'') q += '\'';
  }
  return q + "'";
}

// Takes blanks and nulls off the right end only; leading blanks stay.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Date and time format tokens of a description's format code.
unsigned short formatToken(bool date, int code) {
  // Codes 23 to 26 are formats that only dates have, 27 one that only times have, and 0 counts for
  // dates alone. A code that does not fit gives kNone, and the caller then makes no format
  // keyword.
  switch (code) {
    case 0: return date ? static_cast<unsigned short>(TK_STAR_JOB) : kNone;
    case 1: case 2: return TK_STAR_USA;
    case 3: case 4: return TK_STAR_ISO;
    case 5: case 6: return TK_STAR_EUR;
    case 7: case 8: return TK_STAR_JIS;
    case 23: return date ? static_cast<unsigned short>(TK_STAR_MDY) : kNone;
    case 24: return date ? static_cast<unsigned short>(TK_STAR_DMY) : kNone;
    case 25: return date ? static_cast<unsigned short>(TK_STAR_YMD) : kNone;
    case 26: return date ? static_cast<unsigned short>(TK_STAR_JUL) : kNone;
    case 27: return date ? kNone : static_cast<unsigned short>(TK_STAR_HMS);
    default: return kNone;
  }
}

// Dash and slash are accepted for dates only and the colon for times only; the others serve both.
// Any other character gives kNone, so no separator keyword is made.
unsigned short separatorToken(bool date, char separator) {
  switch (separator) {
    case ' ': return TK_VAL_BLANKSEP;
    case ',': return TK_VAL_COMMA;
    case '.': return TK_VAL_PERIOD;
    case '-': return date ? static_cast<unsigned short>(TK_VAL_DASH) : kNone;
    case '/': return date ? static_cast<unsigned short>(TK_VAL_SLASH) : kNone;
    case ':': return date ? kNone : static_cast<unsigned short>(TK_VAL_COLON);
    case '*': return TK_STAR_JOB;  // the job's separator
    default: return kNone;
  }
}

// A logical file's tables carry database-file codes for the date and time
// formats and their separators.
unsigned short logicalValue(bool date, unsigned short token) {
  // The EUR, ISO, JIS and USA formats have separate codes under DATFMT and TIMFMT, so the caller
  // must say which of the two it fills. The remaining formats have one code each.
  switch (token) {
    case TK_STAR_JOB: return TK_PF_STAR_JOB;
    case TK_STAR_DMY: return TK_PF_STAR_DMY;
    case TK_STAR_JUL: return TK_PF_STAR_JUL;
    case TK_STAR_MDY: return TK_PF_STAR_MDY;
    case TK_STAR_YMD: return TK_PF_STAR_YMD;
    case TK_STAR_HMS: return TK_PF_STAR_HMS;
    case TK_STAR_EUR: return date ? TK_PF_STAR_EUR : TK_PF_TIMFMT_EUR;
    case TK_STAR_ISO: return date ? TK_PF_STAR_ISO : TK_PF_TIMFMT_ISO;
    case TK_STAR_JIS: return date ? TK_PF_STAR_JIS : TK_PF_TIMFMT_JIS;
    case TK_STAR_USA: return date ? TK_PF_STAR_USA : TK_PF_TIMFMT_USA;
    default: return token;
  }
}

// Dash, slash and colon need no choice by date, since separatorToken has already refused them for
// the other type.
unsigned short logicalSeparator(bool date, unsigned short token) {
  switch (token) {
    case TK_VAL_BLANKSEP: return date ? TK_PF_DATSEP_BLANK : TK_PF_TIMSEP_BLANK;
    case TK_VAL_COMMA: return date ? TK_PF_DATSEP_COMMA : TK_PF_TIMSEP_COMMA;
    case TK_VAL_PERIOD: return date ? TK_PF_DATSEP_PERIOD : TK_PF_TIMSEP_PERIOD;
    case TK_VAL_DASH: return TK_PF_DATSEP_DASH;
    case TK_VAL_SLASH: return TK_PF_DATSEP_SLASH;
    case TK_VAL_COLON: return TK_PF_TIMSEP_COLON;
    case TK_STAR_JOB: return date ? TK_PF_DATSEP_JOB : TK_PF_TIMSEP_JOB;
    default: return token;
  }
}

}  // namespace

// Without a file the kind is DDS_NONE, for which column gives -1 and the token lookups find
// nothing.
DDS_TYPES designKind(ND_File* file) { return file ? QryDDSType(file) : DDS_NONE; }

// kNone answers both for a kind without a column and for a keyword that the kind lacks; callers
// treat the two alike and make no keyword.
unsigned short refKwdToken(DDS_TYPES kind, RefKwd keyword) {
  const int c = column(kind);
  return c < 0 ? kNone : kTokens[static_cast<int>(keyword)][c];
}

// The reverse of refKwdToken. The keyword is written only when the answer is true, so a caller
// must not read it after false.
bool refKwdOf(DDS_TYPES kind, unsigned token, RefKwd* keyword) {
  const int c = column(kind);
  if (c < 0 || token == kNone) return false;
  // CMP is the older spelling of COMP and counts as it.
  static const unsigned short kCmp[kKinds] = {TK_CMP, kNone, TK_PF_CMP, TK_LF_CMP};
  // CMP needs its own test because kTokens holds a single spelling for each keyword.
  if (kCmp[c] != kNone && token == kCmp[c]) {
    *keyword = RefKwd::COMP;
    return true;
  }
  for (int k = 0; k < static_cast<int>(RefKwd::count); ++k)
    if (kTokens[k][c] == token) {
      *keyword = static_cast<RefKwd>(k);
      return true;
    }
  return false;
}

// Takes the stored length instead of searching for a terminator. CrtExtParm sets that length only
// for copied text, so the token, character and number parameters it makes are not read as text.
std::string parmText(const ND_Parm* parm) {
  if (!parm || parm->parmTextLength == 0 || !parm->parmValue.text) return {};
  return std::string(parm->parmValue.text, parm->parmTextLength);
}

// Appends a keyword at the end of the field's list, carrying the mark by which SetRefFldInfo tells
// extracted keywords from those the user wrote. Answers null, after logging, when no node could be
// had.
ND_Keyword* CrtExtKwd(ND_File* file, ND_Field* field, unsigned short token) {
  void* after = field->fieldKeywords ? CH_End(field->fieldKeywords) : nullptr;
  auto* keyword = static_cast<ND_Keyword*>(ND_Add(file, after, NT_KEYWORD));
  if (!keyword) {
    logExtractMessage(kMsgNoKeywordNode, field->fieldName, __FILE__, __LINE__);
    return nullptr;
  }
  // An empty list had no last node to append to, so the field itself must be pointed at its first
  // keyword.
  if (!field->fieldKeywords) field->fieldKeywords = keyword;
  keyword->kwdOwner = field;
  keyword->token = token;
  keyword->nodeFlags |= kExtractedMark;
  // The keyword takes over the line number of its field.
  std::memcpy(keyword->linenum, field->linenum, sizeof keyword->linenum);
  return keyword;
}

// With copy, value must be a null-terminated string, which is stored in memory obtained for the
// file. Without it the pointer's own bytes go into the parameter's value. Null means that no
// parameter was added; the keyword itself stays, and its removal is up to the caller.
ND_Parm* CrtExtParm(ND_File* file, ND_Keyword* keyword, uint8_t kind, const void* value, bool copy) {
  void* after = keyword->firstParm ? CH_End(keyword->firstParm) : nullptr;
  auto* parm = static_cast<ND_Parm*>(ND_Add(file, after, NT_PARM));
  if (!parm) {
    logExtractMessage(kMsgNoParameterNode, std::to_string(keyword->token), __FILE__, __LINE__);
    return nullptr;
  }
  if (!keyword->firstParm) keyword->firstParm = parm;
  parm->nodeFlags |= kExtractedMark;
  parm->parmType = kind;
  if (copy) {
    const char* text = static_cast<const char*>(value);
    const std::size_t n = std::strlen(text);
    auto* stored = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(n + 1)));
    if (!stored) {
      // The parameter is already linked when its text cannot be stored, so it is taken out again,
      // and the keyword must not keep pointing to it as its first.
      ND_Rmv(file, parm, after);
      if (keyword->firstParm == parm) keyword->firstParm = nullptr;
      return nullptr;
    }
    std::memcpy(stored, text, n + 1);
    parm->parmValue.text = stored;
    parm->parmTextLength = static_cast<uint16_t>(n);
    // A shift-in character within the text marks the whole keyword as holding double-byte data.
    if (std::memchr(text, ND_SHIFT_IN, n)) keyword->kwdFlags |= kKwdDoubleByte;
  } else {
    // Callers that pass null get a cleared value here and then fill in the token, character, code
    // or number themselves.
    std::memcpy(&parm->parmValue, &value, sizeof value);
  }
  return parm;
}

namespace {

ND_Parm* tokenParm(ND_File* file, ND_Keyword* keyword, unsigned short token) {
  ND_Parm* p = CrtExtParm(file, keyword, kParmToken, nullptr, false);
  if (p) p->parmValue.token = token;
  return p;
}

ND_Parm* charParm(ND_File* file, ND_Keyword* keyword, uint8_t kind, char c) {
  ND_Parm* p = CrtExtParm(file, keyword, kind, nullptr, false);
  if (p) p->parmValue.ch = c;
  return p;
}

// The text is copied up to its first null character, so values from an area have to be split
// before they come here.
ND_Parm* textParm(ND_File* file, ND_Keyword* keyword, uint8_t kind, const std::string& text) {
  return CrtExtParm(file, keyword, kind, text.c_str(), true);
}

}  // namespace

// Answers 0 for success and 1 for failure, the reverse of the made flag in addValidityKeyword.
// After a failure the parameters already added stay on the keyword, and the caller removes them
// with it.
int CrtExtParmList(ND_File* file, ND_Keyword* keyword, unsigned length, const char* values) {
  const std::vector<std::string> all = splitValues(std::string(values, length));
  if (all.empty()) return 0;
  // A list takes the kind of its first value; before an apostrophe only X
  // (hexadecimal) and G (graphic) are literal letters, any other is numeric.
  uint8_t kind = literalKind(all.front());
  if (kind == kParmHex && all.front()[0] != 'X' && all.front()[0] != 'x') kind = kParmNumeric;
  // Empty values are passed over. The others all get the kind found above, even where a later one
  // is written differently.
  for (const std::string& v : all)
    if (!v.empty() && !textParm(file, keyword, kind, v)) return 1;
  return 0;
}

// The list is linked forward only, so the node before the keyword has to be searched for. The
// field's first pointer is moved on before the deletion, while the keyword's link to the next one
// can still be read.
void removeFieldKeyword(ND_File* file, ND_Field* field, ND_Keyword* keyword) {
  ND_Keyword* previous = nullptr;
  for (ND_Keyword* k = field->fieldKeywords; k && k != keyword; k = k->next) previous = k;
  if (field->fieldKeywords == keyword) field->fieldKeywords = keyword->next;
  CH_Dlt(file, keyword, previous, 1);
}

// Makes one keyword from one validity record. A record that has no meaning for the kind of design
// is no error: it answers EXTRC_OK and adds nothing. When a node cannot be had, the half-made
// keyword is removed and the extraction is told to end.
EXTRC addValidityKeyword(ND_File* file, ND_Field* field, const ValidityRecord& record) {
  const DDS_TYPES kind = designKind(file);
  if (kind != DDS_DSPF && kind != DDS_PF && kind != DDS_LF) return EXTRC_OK;
  RefKwd which;
  if (record.kind >= 1 && record.kind <= 10) which = RefKwd::CHECK;
  else if (record.kind == kRangeRecord) which = RefKwd::RANGE;
  else if (record.kind == kValuesRecord) which = RefKwd::VALUES;
  else if (record.kind == kChkmsgidRecord) which = RefKwd::CHKMSGID;
  else if (record.kind >= kFirstCompRecord && record.kind <= kLastCompRecord) which = RefKwd::COMP;
  else if (record.kind == kDftRecord) which = RefKwd::DFT;
  else return EXTRC_OK;
  const unsigned short token = refKwdToken(kind, which);
  // For example a default value record in a display or logical file, where DFT has no token.
  if (token == kNone) return EXTRC_OK;
  // The keyword starts with token 0, which refKwdOf never recognizes, and gets its real token only
  // when all its parameters are in place.
  ND_Keyword* keyword = CrtExtKwd(file, field, 0);
  if (!keyword) return EXTRC_END_COMPILE;
  const std::vector<std::string> values = splitValues(record.values);
  bool made = true;
  switch (which) {
    // Records count from 1 and the table from 0: record 4 takes the code at index 3, TK_VAL_MF.
    case RefKwd::CHECK: made = tokenParm(file, keyword, kCheckCodes[record.kind - 1]) != nullptr; break;
    case RefKwd::RANGE:
    case RefKwd::VALUES:
      // The raw area is passed on, as CrtExtParmList does its own splitting.
      made = CrtExtParmList(file, keyword, static_cast<unsigned>(record.values.size()), record.values.data()) == 0;
      break;
    case RefKwd::CHKMSGID: {
      // Identifier, message file (kept for the library's), library or a
      // program field, then program fields; empty values do not count.
      std::vector<std::string> given;
      for (const std::string& v : values)
        if (!v.empty()) given.push_back(v);
      // Positions are counted after empty values have been dropped, so the values USR0001, MSGF
      // and LIB give the parameters USR0001 and LIB/MSGF.
      if (!given.empty()) made = textParm(file, keyword, kParmMessageId, given[0]) != nullptr;
      if (made && given.size() > 2)
        made = given[2][0] == '&' ? textParm(file, keyword, kParmProgramField, given[2]) != nullptr
                                  : textParm(file, keyword, kParmQualified, given[2] + "/" + given[1]) != nullptr;
      // Everything from the fourth value on is a program field; the loop ends at the first one
      // that cannot be added.
      for (std::size_t i = 3; made && i < given.size(); ++i)
        made = textParm(file, keyword, kParmProgramField, given[i]) != nullptr;
      break;
    }
    case RefKwd::COMP: {
      // The operator has to come first, since readers of COMP such as the made-up definition take
      // the second parameter as the value. Record 16 is the third operator, EQ, and gives number
      // 0.
      ND_Parm* op = CrtExtParm(file, keyword, kParmOperator, nullptr, false);
      if (op) op->parmValue.code = kCompOperators[record.kind - kFirstCompRecord];
      const std::string value = values.empty() ? std::string() : values.front();
      // Without an operator the value is not attempted, and the keyword is removed below.
      made = op && textParm(file, keyword, literalKind(value), value);
      break;
    }
    case RefKwd::DFT: {
      const std::string value = values.empty() ? std::string() : values.front();
      // Only a bare asterisk at the start means the null value. A quoted literal starts with its
      // apostrophe and so stays text, whatever it contains.
      made = !value.empty() && value[0] == '*' ? tokenParm(file, keyword, TK_PF_STAR_NULL) != nullptr
                                                : textParm(file, keyword, literalKind(value), value) != nullptr;
      break;
    }
    default: break;
  }
  if (!made) {
    removeFieldKeyword(file, field, keyword);
    return EXTRC_END_COMPILE;
  }
  keyword->token = token;
  return EXTRC_OK;
}

// Adds the keywords in a fixed order, each through the two helpers below, which share the made
// flag. After the first failure no further keyword is made, but those already added stay on the
// field, unlike in addValidityKeyword.
EXTRC addDescriptionKeywords(ND_File* file, ND_Field* field, const RefDescription& d, ND_Keyword** fltpcn) {
  const DDS_TYPES kind = designKind(file);
  const bool database = kind == DDS_PF || kind == DDS_LF;
  bool made = true;
  // Each keyword only when its value is present and the kind has it.
  auto keyword = [&](RefKwd which) -> ND_Keyword* {
    // After a failure this gives kNone, so each later request for a keyword answers null and its
    // block is skipped.
    const unsigned short token = made ? refKwdToken(kind, which) : kNone;
    if (token == kNone) return nullptr;
    ND_Keyword* k = CrtExtKwd(file, field, token);
    if (!k) made = false;
    return k;
  };
  auto parm = [&](ND_Parm* p) {
    if (!p) made = false;
  };
  // An edit code takes precedence: the edit word is looked at only when there is no code.
  if (d.editCode != ' ' && d.editCode != '\0') {
    if (ND_Keyword* k = keyword(RefKwd::EDTCDE)) {
      parm(charParm(file, k, kParmEditCode, d.editCode));
      if (made && d.editModifier != ' ' && d.editModifier != '\0') parm(charParm(file, k, kParmModifier, d.editModifier));
    }
  } else if (!trimmed(d.editWord).empty()) {
    // The word is trimmed only for the test. Its blanks are digit positions, so it is stored in
    // full length.
    if (ND_Keyword* k = keyword(RefKwd::EDTWRD)) parm(textParm(file, k, kParmEditWord, quoted(d.editWord)));
  }
  if (d.doublePrecision)
    if (ND_Keyword* k = keyword(RefKwd::FLTPCN)) {
      parm(tokenParm(file, k, kind == DDS_PF ? TK_PF_STAR_DOUBLE : TK_STAR_DOUBLE));
      // The caller's pointer is written only when a FLTPCN keyword was made, so it must be
      // initialized before the call.
      if (fltpcn) *fltpcn = k;
    }
  if (!trimmed(d.alias).empty())
    if (ND_Keyword* k = keyword(RefKwd::ALIAS)) parm(textParm(file, k, kParmName, trimmed(d.alias)));
  // One COLHDG takes up to three headings as parameters. Blank ones are left out, so a later
  // heading moves up into their place.
  if (database && (!trimmed(d.headings[0]).empty() || !trimmed(d.headings[1]).empty() || !trimmed(d.headings[2]).empty()))
    if (ND_Keyword* k = keyword(RefKwd::COLHDG))
      for (const std::string& h : d.headings)
        if (made && !trimmed(h).empty()) parm(textParm(file, k, kParmQuoted, quoted(trimmed(h))));
  if (!trimmed(d.text).empty())
    if (ND_Keyword* k = keyword(RefKwd::TEXT)) {
      parm(textParm(file, k, kParmQuoted, quoted(trimmed(d.text))));
      k->kwdStatus |= KS_QUOTED;
    }
  // The test for the null character is needed because strchr also finds the terminator of the
  // letter list, which would give a token beyond the last letter. An unknown letter adds no
  // keyword.
  if (database && d.shift != ' ' && d.shift != '\0') {
    if (const char* at = std::strchr(kRefShiftLetters, d.shift))
      if (ND_Keyword* k = keyword(RefKwd::REFSHIFT))
        parm(tokenParm(file, k, static_cast<unsigned short>(kRefShiftFirstToken + (at - kRefShiftLetters))));
  }
  // In a logical file, or when nothing is allocated, VARLEN stands without a parameter.
  if (database && d.varlen)
    if (ND_Keyword* k = keyword(RefKwd::VARLEN))
      if (kind == DDS_PF && d.allocated > 0) {
        ND_Parm* p = CrtExtParm(file, k, kParmAllocated, nullptr, false);
        if (p) p->parmValue.num16 = static_cast<int16_t>(d.allocated);
        parm(p);
      }
  // ALWNULL has no parameters, so the result can be ignored: a failure is already noted in made.
  if (kind == DDS_PF && d.allowNull) keyword(RefKwd::ALWNULL);
  // Format and separator are independent, and either may be missing. Format code 3 of a date gives
  // TK_STAR_ISO in a physical file and TK_PF_STAR_ISO in a logical one.
  if (database && d.formatCode >= 0 && (d.dataType == 'L' || d.dataType == 'T')) {
    const bool date = d.dataType == 'L';
    const bool logical = kind == DDS_LF;
    if (const unsigned short f = formatToken(date, d.formatCode))
      if (ND_Keyword* k = keyword(date ? RefKwd::DATFMT : RefKwd::TIMFMT))
        parm(tokenParm(file, k, logical ? logicalValue(date, f) : f));
    if (const unsigned short s = separatorToken(date, d.separator))
      if (ND_Keyword* k = keyword(date ? RefKwd::DATSEP : RefKwd::TIMSEP))
        parm(tokenParm(file, k, logical ? logicalSeparator(date, s) : s));
  }
  return made ? EXTRC{EXTRC_OK} : EXTRC{EXTRC_END_COMPILE};
}

namespace {

// CHECK codes a referencing field inherits.
// The mark a CHECK code that passes on leaves in the reference's validity
// checks (byte, bit value), as a database reference's description gives
// them; none for any other code.
struct CheckMark {
  // A negative byte means that the code does not pass on.
  int byte = -1;
  uint8_t bit = 0;
};

// Of the codes in kCheckCodes only TK_VAL_FE is absent here. hasInheritedCheckCode in the
// reconciliation lists the same nine codes, and the two lists must stay alike.
CheckMark inheritedCheckCode(unsigned token) {
  switch (token) {
    case TK_VAL_AB: return {1, 0x80};
    case TK_VAL_ME: return {1, 0x40};
    case TK_VAL_MF: return {1, 0x20};
    case TK_VAL_M10: return {1, 0x08};
    case TK_VAL_M11: return {1, 0x04};
    case TK_VAL_M10F: return {1, 0x02};
    case TK_VAL_M11F: return {1, 0x01};
    case TK_VAL_VN: return {0, 0x80};
    case TK_VAL_VNE: return {0, 0x40};
    default: return {};
  }
}

}  // namespace

// Answers 1 when the keyword passes on to a referencing field, and notes what it found in the
// reference node. Both ref and kind may be null. The number left in kind groups the keywords that
// need it, 1 to 7, and is 0 for the rest and for a keyword that does not pass on.
int IsInhKwd(ND_File* file, ND_Ref* ref, ND_Keyword* keyword, int* kind) {
  if (kind) *kind = 0;
  const DDS_TYPES design = designKind(file);
  RefKwd which;
  if (!keyword || !refKwdOf(design, keyword->token, &which)) return 0;
  const bool checks = design != DDS_PRTF && design != DDS_ICF;
  auto says = [&](int k) {
    if (kind) *kind = k;
    return 1;
  };
  // Answers 1 so that a case can set its mark and return in one step.
  auto validity = [&](int byte, uint8_t bit) {
    if (ref) ref->refValidity[byte] |= bit;
    return 1;
  };
  switch (which) {
    case RefKwd::ALIAS:
      if (ref) ref->refFlags |= REF_ALIAS_PRESENT;
      return 1;
    case RefKwd::CHECK: {
      if (!checks) return 0;
      // Each code that passes on is marked, whether or not the keyword does;
      // another code refuses it unless a skipped parameter follows it.
      bool inherited = true;
      // With the codes ME and FE, ME is marked in the reference and the answer is still 0, because
      // FE does not pass on. A CHECK without parameters passes on.
      for (const ND_Parm* p = keyword->firstParm; p; p = p->next) {
        if (p->nodeFlags & ND_IN_ERROR) continue;
        const CheckMark mark = inheritedCheckCode(p->parmValue.token);
        if (mark.byte >= 0) validity(mark.byte, mark.bit);
        else if (!p->next || !(p->next->nodeFlags & ND_IN_ERROR)) inherited = false;
      }
      return inherited ? 1 : 0;
    }
    case RefKwd::CHKMSGID: return checks ? validity(0, 0x04) : 0;
    case RefKwd::COMP: return checks ? validity(0, 0x20) : 0;
    case RefKwd::RANGE: return checks ? validity(0, 0x10) : 0;
    case RefKwd::VALUES: return checks ? validity(0, 0x08) : 0;
    // Both are keywords of physical files, so other designs do not take them over.
    case RefKwd::DFT: case RefKwd::ALWNULL: return design == DDS_PF ? 1 : 0;
    case RefKwd::COLHDG: return 1;
    case RefKwd::REFSHIFT: return says(4);
    case RefKwd::VARLEN: return says(5);
    case RefKwd::DATFMT: case RefKwd::TIMFMT: return says(6);
    case RefKwd::DATSEP: case RefKwd::TIMSEP: return says(7);
    case RefKwd::EDTCDE: case RefKwd::EDTWRD: return says(2);
    case RefKwd::FLTPCN: {
      // Only double precision passes on, and only the first parameter is asked. Both tokens are
      // tested because the code for it differs by kind of design.
      const ND_Parm* p = keyword->firstParm;
      const bool doubled = p && (p->parmValue.token == TK_STAR_DOUBLE || p->parmValue.token == TK_PF_STAR_DOUBLE);
      if (!doubled) return 0;
      if (ref) ref->refFlags |= REF_FLTPCN_DOUBLE;
      return says(3);
    }
    case RefKwd::TEXT:
      // This comes before the flag is set, so a logical file's reference is not marked as having a
      // text.
      if (design == DDS_LF) return 0;
      if (ref) ref->refFlags |= REF_TEXT_PRESENT;
      return says(1);
    default: return 0;
  }
}
