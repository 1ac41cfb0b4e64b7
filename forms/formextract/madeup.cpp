// The definition made up from a reference field itself when its referenced
// definition cannot be had, so that the design stays usable: type, length
// and decimal positions as the field's keywords and overrides suggest.
#include <cstring>
#include <string>

#include "forms/formextract/hostextract.h"
#include "forms/formextract/refkeywords.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// Default lengths by data-type letter.
struct TypeDefault {
  char letter;
  int32_t length;
};
constexpr TypeDefault kTypeDefaults[] = {{'B', 9},  {'F', 17}, {'S', 31}, {'P', 31}, {'A', 31},
                                         {'G', 31}, {'O', 4},  {'J', 4},  {'E', 4},  {'H', 31},
                                         {'L', 10}, {'T', 8},  {'Z', 26}};

// A letter the table lacks gives 0, which makeUpDefinition takes to mean that there is still no
// length.
int32_t defaultLength(char letter) {
  for (const TypeDefault& d : kTypeDefaults)
    if (d.letter == letter) return d.length;
  return 0;
}

// The kind only admits the parameter. Whether it is a character, hexadecimal or graphic literal is
// read from the quotes in its text.
bool isLiteralKind(uint8_t kind) {
  return kind == kParmQuoted || kind == kParmHex || kind == kParmGraphic || kind == 7 || kind == 8 || kind == 0;
}

// What the field's keywords tell of its definition.
struct Marks {
  // scan sets numeric along with edit, while a bare number in a literal keyword sets numeric
  // alone. The difference matters for display files, where only edit leads to the letter Y.
  bool edit = false, numeric = false, floating = false, doubled = false, graphic = false, doubleByte = false;
  // Zero means that no keyword has told a length yet, and it keeps the loop in scan running.
  int32_t length = 0;
  int16_t decimals = 0;
  bool decimalsGiven = false;
};

void fromLiteral(const ND_Parm* p, Marks& m) {
  if (!p) return;
  const std::string text = parmText(p);
  if (isLiteralKind(p->parmType) && !text.empty() && text[0] == '\'') {
    // The stored text includes its apostrophes: 'ABC' is 5 characters long and gives 3. An empty
    // literal gives 0, so scan goes on to the next keyword.
    m.length = static_cast<int32_t>(text.size()) - 2;
  } else if (isLiteralKind(p->parmType) && text.size() > 1 && text[1] == '\'') {
    // The prefix letter and both apostrophes are taken off and the rest is halved: X'C1C2' has 7
    // characters and gives (7 - 3) / 2 = 2.
    m.length = (static_cast<int32_t>(text.size()) - 3) / 2;
    if (text[0] == 'G' || text[0] == 'g') m.graphic = true;
    if (text.find(static_cast<char>(ND_SHIFT_IN)) != std::string::npos) m.doubleByte = true;
  } else if (!(p->parmType == kParmToken && (p->parmValue.token == TK_PF_STAR_NULL || p->parmValue.token == TK_LF_STAR_NULL))) {
    // An unquoted value shows that the field is numeric but leaves the length at 0, so a later
    // keyword or the type's default can still supply it. A null default tells nothing and is left
    // out above.
    m.numeric = true;
  }
}

// Walks the keywords in chain order and stops after the first one that yields a length. Marks
// gathered up to then stay set; keywords behind it are not looked at.
Marks scan(ND_File* file, const ND_Field* field) {
  Marks m;
  const DDS_TYPES kind = designKind(file);
  const char point = file->decimalSeparator ? file->decimalSeparator : '.';
  for (const ND_Keyword* k = field->fieldKeywords; k && m.length == 0; k = k->next) {
    if (k->nodeFlags & ND_IN_ERROR) continue;
    RefKwd which;
    if (!refKwdOf(kind, k->token, &which)) continue;
    const ND_Parm* first = k->firstParm;
    switch (which) {
      case RefKwd::EDTCDE: m.edit = m.numeric = true; break;
      case RefKwd::EDTWRD: {
        m.edit = m.numeric = true;
        if (!first || !(first->parmType == kParmEditWord || first->parmType == kParmQuoted || first->parmType == 0)) break;
        // Every blank of the edit word is a digit; those after the decimal
        // point are decimal positions.
        const std::string word = parmText(first);
        // With a period as separator, the word '   .  ' has three blanks before the point and two
        // after it: length 5, decimals 2. Without a point the blanks count for the length alone.
        const std::size_t pointAt = word.find(point);
        for (std::size_t i = 0; i < word.size(); ++i)
          if (word[i] == ' ') {
            ++m.length;
            if (pointAt != std::string::npos && i > pointAt) ++m.decimals, m.decimalsGiven = true;
          }
        break;
      }
      case RefKwd::FLTPCN:
        m.floating = true;
        m.doubled = first && (first->parmValue.token == TK_STAR_DOUBLE || first->parmValue.token == TK_PF_STAR_DOUBLE);
        break;
      case RefKwd::DFT: case RefKwd::RANGE: case RefKwd::VALUES: fromLiteral(first, m); break;
      // The first parameter of COMP is its operator, so the literal is the second one.
      case RefKwd::COMP: fromLiteral(first ? first->next : nullptr, m); break;
      case RefKwd::VARLEN:
        if (kind == DDS_PF && first && first->parmType == kParmAllocated) m.length = first->parmValue.num16;
        break;
      default: break;
    }
  }
  return m;
}

}  // namespace

// Derives a letter, length and decimal positions from the field's keywords, then hands them to
// copyReferencedAttributes in a temporary field. A field without a reference node is left
// untouched.
void makeUpDefinition(ND_File* file, ND_Field* field) {
  ND_Ref* ref = field->fieldRef;
  if (!ref) return;
  const DDS_TYPES kind = designKind(file);
  const Marks m = scan(file, field);
  char letter;
  // Numeric signs win over floating point: a field with both FLTPCN and an edit code becomes S, or
  // Y in a display file.
  if (m.decimalsGiven || m.edit || m.numeric) letter = kind == DDS_DSPF && m.edit ? 'Y' : 'S';
  else if (m.floating) letter = 'F';
  else if (m.graphic) letter = 'G';
  else letter = m.doubleByte ? 'O' : 'A';

  // The field's own values, its overrides undone to get the referenced ones.
  int32_t length = m.length;
  int16_t decimals = m.decimals;
  const char lengthSign = field->lenMark[1];
  const char decimalSign = field->decMark[1];
  const int32_t lengthValue = field->length == -9998 ? 0 : field->length;
  // An edit word of 7 digits on a field that adds 2 means a referenced length of 5. With no length
  // found there is nothing to subtract from.
  if (length > 0 && lengthSign == '+') length -= lengthValue;
  if (lengthSign == '-') length += lengthValue;
  if (decimalSign == '+') decimals = static_cast<int16_t>(decimals - field->decimals);
  if (decimalSign == '-') decimals = static_cast<int16_t>(decimals + field->decimals);

  // A data-type letter written in the field decides the type.
  if (!blankLetter(field->fieldShiftChar)) {
    switch (field->fieldShiftChar) {
      case 'A': case 'M': case 'W': case 'X': case 'H': letter = 'A'; break;
      // These letters fit character and numeric fields alike, so the decimal positions found
      // decide between S and A.
      case 'D': case 'I': case 'N': letter = decimals > 0 || m.decimalsGiven ? 'S' : 'A'; break;
      case 'E': case 'J': case 'O': letter = 'O', length = 4; break;
      case 'F': letter = 'F', length = (field->fieldMarksA & FMA_DOUBLE_FLOAT) ? 8 : 4; break;
      case 'Y': letter = 'S'; break;
      default: letter = field->fieldShiftChar; break;
    }
  }
  // This has to follow the choice of the letter above, because the default depends on the final
  // one.
  if (length <= 0) length = defaultLength(letter);
  if (length <= 0 || lengthSign == '=') {
    if (lengthSign == '-') length = lengthValue + 1;
    else if (lengthSign == '+') length = lengthValue > 0 ? length : 1;
    else if (lengthSign == '=') length = lengthValue;
  }
  if (decimals == 0 || decimalSign == '=') {
    if (decimalSign == '-') decimals = field->decimals;
    else if (decimalSign == '+') decimals = 0;
    else if (decimalSign == '=') decimals = field->decimals;
  }

  ref->refFlags |= REF_MADE_UP;
  ref->refDataType = letter;
  ref->refShift = ' ';
  ref->refAllocated = 0;
  ND_Field from{};
  from.nodeType = NT_FIELD;
  from.length = length;
  // Types outside this set get no decimal positions, and their decimal marks below stay blank.
  from.decimals = std::strchr("BFPSY", letter) ? decimals : 0;
  from.fieldShiftChar = letter;
  from.decMark[0] = from.decMark[1] = std::strchr("BFPSY", letter) ? '=' : ' ';
  copyReferencedAttributes(file, field, &from);
}
