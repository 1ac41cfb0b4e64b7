// What the field- and keyword-level rules add to the library's shared forms
// (rules.h): findings that flag, the location mark, the conditioning note,
// "&name" field parameters, the keyword families and the value tokens the
// rules compare with. Internal to the library.
#pragma once

#include <cstdint>
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/rules.h"
#include "platform/classlib/istring.h"

namespace ruleforms {

// The node states, flags, findings and display-size forms of rules.h.
using namespace screenrules;

// Parameter values the rules compare with that the model does not name.
enum ValueToken : uint16_t {
  kValRA = 229,
  kValRAB = 230,
  kValRAZ = 231,
  kValRL = 247,
  kValRLTB = 248,
  kStarJOB = TK_STAR_JOB,
  kStarSYS = 290,
  kStarY = 291,
  kStarYY = 292,
  kStarAUTOENT = 332,
  kStarNOAUTOENT = 333,
  kStarAUTOENTNN = 334,
  kStarNOCURSOR = 353,
  kStarNOSLTIND = 355
};

// Parameter kinds the rules read.
enum ParmKind : uint8_t {
  kParmNumber = 12,
  kParmMsgPrefix = 20,
  kParmQualifiedFile = 33,
  kParmFieldRef = 68,
  kParmChoiceNumber = 87
};

// ---- findings ------------------------------------------------------------

// A number as decimal text.
std::string numText(int value);

// A finding on a parameter that soft-flags the parameter and its keyword.
inline void reportOnParmAndFlag(unsigned long number, ND_Parm* p, ND_Keyword* k,
                                const IString& i1 = IString(), const IString& i2 = IString()) {
  reportOnParm(number, p, i1, i2);
  softFlag(p);
  softFlag(k);
}
// A finding on a keyword that soft-flags it.
inline void reportOnKeywordAndFlag(unsigned long number, ND_Keyword* k, const IString& i1 = IString(),
                                   const IString& i2 = IString()) {
  reportOnKeyword(number, k, i1, i2);
  softFlag(k);
}
// Location mark: columns 39-44 of a field's statement line.
void reportOnLocation(unsigned long number, const char* linenum, const IString& i1 = IString());

// When the keyword's option indicators stand on its own statement: the
// conditioning note (7428, or 5208 when the file has INDARA) on columns 7-16.
void conditioningNote(const ND_Keyword* k);

// ---- parameters and keywords --------------------------------------------

// The field name a "&name" parameter gives, without its "&" (the whole text
// when it has none).
std::string refName(const ND_Parm* p);
// The field a parameter names ("&name" or a plain name) among the current
// record's fields (found whatever its error flags, not when dropped), or null.
ND_Field* referencedField(const ND_Parm* p);
// The same for a name given as text.
ND_Field* fieldNamed(const std::string& name);
// A field that can be relied on: found, and not in error unless recoverable.
inline bool usableField(const ND_Field* f) { return isUsableOrKept(f); }
// The text between the quotes of a quoted literal (the text itself when it
// is not quoted).
std::string unquoted(const std::string& text);
// A token-value parameter with that token.
inline bool isToken(const ND_Parm* p, uint16_t token) {
  return p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == token;
}
// The relational operator code of a CMP or COMP keyword's first parameter
// (0 EQ), or -1 when it has none.
int compOperator(const ND_Keyword* k);

// Keyword families: the display id and the database-file ids of one keyword.
bool isCheckFamily(unsigned id);
bool isCmpFamily(unsigned id);
bool isCompFamily(unsigned id);
bool isRangeFamily(unsigned id);
bool isValuesFamily(unsigned id);

// The current field's and record's keyword chains (null when none).
inline ND_Keyword* fieldKeywords() { return scanRun.Gsem_FldPtr ? scanRun.Gsem_FldPtr->fieldKeywords : nullptr; }
inline ND_Keyword* recordKeywords() { return scanRun.Gsem_RecdPtr ? scanRun.Gsem_RecdPtr->recKeywords : nullptr; }
inline ND_Keyword* fileKeywords() { return scanRun.Gsem_FilePtr ? scanRun.Gsem_FilePtr->fileKeywords : nullptr; }
inline ND_Field* recordFields() { return scanRun.Gsem_RecdPtr ? scanRun.Gsem_RecdPtr->recFields : nullptr; }

// The keyword's own id. The display keyword table gives an AUTO keyword the
// id of CHECK; its values (RA, RAB, RAZ), which CHECK never takes, tell it,
// and it answers TK_AUTO.
unsigned keywordId(const ND_Keyword* k);

// The first error-free keyword `id` (by keywordId) of the current field that
// has the token value; the value's parameter goes to `found` when given.
ND_Keyword* fieldKeywordWithValue(unsigned id, uint16_t value, ND_Parm** found = nullptr);

// A CHECK keyword with the value at file, record or field level.
bool checkValueAtAnyLevel(uint16_t value);

// A blank data-type letter (column 35 left empty).
inline bool blankType(char c) { return c == ' ' || c == 0; }
// How the findings name display-size entry 0 and 1.
inline const char* sizeText(int index) { return index == 0 ? "24x80" : "27x132"; }
// A character-like field that right-to-left entry applies to: character or
// hexadecimal, data type blank, A or W.
inline bool rightToLeftCapable(const ND_Field* f) {
  const char t = f->fieldShiftChar;
  return (f->fieldDataCode == 0 || f->fieldDataCode == 5) && (blankType(t) || t == 'A' || t == 'W');
}
// A character program-to-system field: character, data type blank or A,
// usage P.
inline bool isProgramCharField(const ND_Field* f) {
  return f->fieldDataCode == 0 && (blankType(f->fieldShiftChar) || f->fieldShiftChar == 'A') && f->fieldUse == 'P';
}
// Checks a "&name" parameter of `k` that must name a character
// program-to-system field: 8002 (the parameter's text, the keyword's name)
// when the field is missing or unusable, `wrongKind` (the text) when it is
// another field; each soft-flags `k` only.
void checkProgramCharFieldParm(ND_Keyword* k, ND_Parm* p, unsigned long wrongKind);
// A token-value parameter of the keyword with that value (usable values only).
bool hasValue(ND_Keyword* k, uint16_t value);
// The token-value parameter of the keyword with that value, or null.
ND_Parm* sysParmOf(ND_Keyword* k, uint16_t value);

// The text of a CHECK code that a field with IGCALTTYP refuses (RZ, M10,
// M10F, M11, M11F, VN, VNE, RL), or null for any other parameter.
const char* igcRefusedCode(const ND_Parm* p);
// Reports 7599 on every usable CHECK code of `k` that IGCALTTYP refuses and
// soft-flags `k` when one was reported.
void reportIgcRefusedCodes(ND_Keyword* k);

}  // namespace ruleforms
