// Reconciliation of a reference field with its referenced definition: which
// extracted keywords stay visible, and the corrections of the field's own
// length and decimal positions against the referenced ones and the limits of
// its type.
#include <cstring>
#include <set>
#include <string>

#include "forms/formextract/formextract.h"
#include "forms/formextract/refkeywords.h"

namespace {

// Correction codes, each also left as a mark in the reference node for the
// model and the compiler (byte, bit of refAttrChecks; byte -1: no mark).
struct Correction {
  EXTRC code;
  int byte, bit;
};
constexpr Correction kLengthTooLarge{26, 0, 4}, kLengthBelowOne{27, 0, 5}, kDecimalsTooLarge{28, 0, 6},
    kDecimalsBelowZero{29, 0, 7}, kDoubleByteLength{30, 2, 0}, kLengthForDate{31, 1, 7},
    kAllocatedTooLarge{32, 1, 6}, kDecimalsNotAllowed{33, 2, 1}, kHexTurnedCharacter{34, -1, 0}, kDecimalsAboveLength{50, 1, 2};
constexpr int kZeroLengthByte = 1, kZeroLengthBit = 5;

// Whether the letter is one of the set; a blank or empty letter is none.
bool oneOf(const char* set, char letter) { return !blankLetter(letter) && std::strchr(set, letter) != nullptr; }

bool isRelative(char sign) { return sign == '+' || sign == '-'; }

bool isDateFormatToken(unsigned token) {
  return token == TK_DATFMT || token == TK_PRTF_DATFMT || token == TK_PF_DATFMT;
}

bool holdsDouble(const ND_Keyword* fltpcn) {
  for (const ND_Parm* p = fltpcn->firstParm; p; p = p->next)
    if (p->parmValue.token == TK_STAR_DOUBLE || p->parmValue.token == TK_PF_STAR_DOUBLE) return true;
  return false;
}

// The fixed length of a date in the format of its DATFMT; with *JOB the
// length the reference gives. Without one 10 in a physical file; display
// and printer files carry no extracted DATFMT, so there the referenced
// length stands for the referenced format.
int32_t dateLength(const ND_Keyword* datfmt, int32_t referencedLength, DDS_TYPES kind) {
  const ND_Parm* p = datfmt ? datfmt->firstParm : nullptr;
  if (!p) return kind == DDS_PF ? 10 : referencedLength;
  switch (p->parmValue.token) {
    case TK_STAR_MDY: case TK_STAR_DMY: case TK_STAR_YMD: return 8;
    case TK_STAR_JUL: return 6;
    case TK_STAR_JOB: return referencedLength;
    default: return 10;
  }
}

// The model's type class and double-precision bit from the final letter.
void setTypeClass(ND_Field* field, bool hasDecimals, bool doublePrecision) {
  switch (field->fieldShiftChar) {
    case 'A': case 'E': case 'J': case 'M': case 'O': case 'W': case 'X': case 'G': field->fieldDataCode = 0; break;
    case 'B': field->fieldDataCode = 4; break;
    case 'D': case 'I': case 'N': field->fieldDataCode = hasDecimals ? 1 : 0; break;
    case 'F':
      field->fieldDataCode = 2;
      if (doublePrecision) field->fieldMarksA |= FMA_DOUBLE_FLOAT;
      else field->fieldMarksA &= static_cast<uint8_t>(~FMA_DOUBLE_FLOAT);
      break;
    case 'H': field->fieldDataCode = 5; break;
    case 'L': field->fieldDataCode = 7; break;
    case 'P': field->fieldDataCode = 3; break;
    case 'S': case 'Y': field->fieldDataCode = 1; break;
    case 'T': field->fieldDataCode = 8; break;
    case 'Z': field->fieldDataCode = 9; break;
    default: break;
  }
}

// A length or decimal override that cannot stand gives way to the
// referenced value: the field no longer gives it of its own.
void dropLengthOverride(ND_Field* field) {
  ND_Ref* ref = field->fieldRef;
  field->length = (ref->refOwn & REF_OWN_TYPE) ? CvtDBCSLen(field->fieldShiftChar, ref->refDataType, ref->refLength)
                                               : ref->refLength;
  field->lenMark[0] = field->lenMark[1] = '=';
  ref->refOwn &= static_cast<uint8_t>(~REF_OWN_LENGTH);
}

void dropDecimalsOverride(ND_Field* field, int16_t decimals) {
  field->decimals = decimals;
  field->decMark[0] = field->decMark[1] = '=';
  field->fieldRef->refOwn &= static_cast<uint8_t>(~REF_OWN_DECIMALS);
}

// The field's data-type letter: its own, else the referenced one.
char letterOf(const ND_Field* field) {
  if (!blankLetter(field->fieldShiftChar)) return field->fieldShiftChar;
  return field->fieldRef ? field->fieldRef->refDataType : ' ';
}

// A date (L) or time (T): the field's own letter, or the referenced one
// when it gives no type of its own.
bool isOfKind(const ND_Field* field, char letter) {
  if (field->fieldShiftChar == letter) return true;
  const ND_Ref* ref = field->fieldRef;
  return ref && !(ref->refOwn & REF_OWN_TYPE) && ref->refDataType == letter;
}

// The longest length of the field's type in a design of the kind.
int32_t maximumLength(DDS_TYPES kind, const ND_Field* field) {
  int32_t most;
  switch (letterOf(field)) {
    case 'S': case 'P': case 'Y': most = 31; break;
    case 'B': most = 9; break;
    case 'F': most = (field->fieldMarksA & FMA_DOUBLE_FLOAT) ? 17 : 9; break;
    case 'H': most = 32767; break;
    case 'L': case 'T': case 'Z': return INT32_MAX;
    case 'G': most = (kind == DDS_DSPF ? 32762 : 32766) / 2; break;
    case 'J': case 'E': most = kind == DDS_DSPF ? 32762 : kind == DDS_PRTF ? 32767 : 32766; break;
    default: most = kind == DDS_DSPF ? 32763 : kind == DDS_PRTF ? 32767 : 32766; break;
  }
  if (field->fieldMarksC & FMC_VARLEN) most -= 26;
  if (field->compFlags & FCF_NULL_CAPABLE) most -= 1;
  return most;
}

// The keywords of the user that decide about the extracted ones after them.
struct UserKeywords {
  std::set<RefKwd> written;
  bool dltchk = false, dltedt = false;
};

bool hasInheritedCheckCode(const ND_Keyword* k) {
  for (const ND_Parm* p = k->firstParm; p; p = p->next)
    switch (p->parmValue.token) {
      case TK_VAL_AB: case TK_VAL_ME: case TK_VAL_MF: case TK_VAL_M10: case TK_VAL_M11:
      case TK_VAL_M10F: case TK_VAL_M11F: case TK_VAL_VN: case TK_VAL_VNE:
        return true;
      default: break;
    }
  return false;
}

// Whether the extracted keyword is hidden after what came before it.
bool hidden(DDS_TYPES kind, const ND_Field* field, RefKwd which, const UserKeywords& user, bool givesDefinition,
            bool refshiftRefused) {
  const char usage = field->fieldUse;
  const auto wrote = [&](RefKwd k) { return user.written.count(k) != 0; };
  const char letter = letterOf(field);
  const bool ownType = field->fieldRef && (field->fieldRef->refOwn & REF_OWN_TYPE);
  switch (which) {
    case RefKwd::CHECK: case RefKwd::CHKMSGID: case RefKwd::COMP: case RefKwd::RANGE: case RefKwd::VALUES:
      if (kind != DDS_DSPF && kind != DDS_PF) return false;
      return user.dltchk || wrote(RefKwd::CHECK) || wrote(RefKwd::CHKMSGID) || wrote(RefKwd::COMP) ||
             wrote(RefKwd::RANGE) || wrote(RefKwd::VALUES) || givesDefinition ||
             !(blankLetter(usage) || usage == 'B' || usage == 'I');
    case RefKwd::EDTCDE: case RefKwd::EDTWRD:
      return user.dltedt || wrote(RefKwd::EDTCDE) || wrote(RefKwd::EDTWRD) || givesDefinition ||
             !(blankLetter(usage) || usage == 'B' || usage == 'O');
    case RefKwd::DFT: return wrote(RefKwd::DFT) || givesDefinition;
    case RefKwd::ALIAS: return wrote(RefKwd::ALIAS);
    case RefKwd::FLTPCN: return wrote(RefKwd::FLTPCN) || (ownType && letter != 'F');
    case RefKwd::REFSHIFT: return wrote(RefKwd::REFSHIFT) || kind != DDS_PF || letter == 'F';
    case RefKwd::COLHDG: return wrote(RefKwd::COLHDG);
    case RefKwd::TEXT:
      return wrote(RefKwd::TEXT) || wrote(RefKwd::ALWNULL) || wrote(RefKwd::COLHDG) || wrote(RefKwd::REFSHIFT) ||
             refshiftRefused;
    case RefKwd::VARLEN:
      return wrote(RefKwd::VARLEN) || !(blankLetter(field->fieldShiftChar) || std::strchr("AOJE", field->fieldShiftChar));
    case RefKwd::ALWNULL: return wrote(RefKwd::ALWNULL);
    case RefKwd::DATFMT: case RefKwd::DATSEP: return wrote(which) || !isOfKind(field, 'L');
    case RefKwd::TIMFMT: case RefKwd::TIMSEP: return wrote(which) || !isOfKind(field, 'T');
    default: return false;
  }
}

void mark(ND_Ref* ref, const Correction& c, EXTRC& code, bool replaces) {
  if (c.byte >= 0) ref->refAttrChecks[c.byte] |= static_cast<uint8_t>(1u << c.bit);
  if (replaces || code == 0) code = c.code;
}

}  // namespace

extern "C" {

short CvtDBCSLen(char fieldLetter, char referencedLetter, short referencedLength) {
  if (fieldLetter == 'G' && referencedLetter == 'J') return static_cast<short>((referencedLength - 2) / 2);
  if (fieldLetter == 'J' && referencedLetter == 'G') return static_cast<short>(2 * referencedLength + 2);
  if ((fieldLetter == 'O' || fieldLetter == 'E') && referencedLetter == 'G') return static_cast<short>(referencedLength + 2);
  return referencedLength;
}

short VfyRefShift(ND_Field* field, char shift) {
  if (!field) return 1;
  const char letter = letterOf(field);
  const char* allowed = letter == 'A' ? "AXNIWDMH" : std::strchr("JOE", letter) && letter ? "OJE" : "SYNID";
  if (!std::strchr(allowed, shift) || shift == '\0') return 1;
  if ((shift == 'E' || shift == 'J') && field->length % 2 != 0) return 2;
  if (shift == 'D' && field->decimals > 0 && field->fieldDataCode != 0) return 3;
  return 0;
}

unsigned short SetRefFldInfo(ND_File* file, ND_Record*, ND_Field* field, int clearExtractedMarks) {
  if (!file || !field || !field->fieldRef) return 0;
  ND_Ref* ref = field->fieldRef;
  const DDS_TYPES kind = designKind(file);
  const uint8_t own = ref->refOwn;
  const bool givesDefinition = (own & (REF_OWN_LENGTH | REF_OWN_DECIMALS | REF_OWN_TYPE)) != 0;
  const bool ownType = (own & REF_OWN_TYPE) != 0;
  const char referenced = ref->refDataType;

  // The keywords: the user's are noted, the extracted ones kept or hidden by
  // what the user wrote before them and what the field gives of its own.
  UserKeywords user;
  bool refshiftRefused = false, editKeyword = false;
  const ND_Keyword* floatPrecision = nullptr;
  const ND_Keyword* dateFormat = nullptr;
  ND_Keyword* keptVarlen = nullptr;
  const auto dateFormatCounts = [&] {
    if (field->fieldShiftChar == 'L') return true;
    return (!ownType || field->fieldShiftChar == 'S') && referenced == 'L';
  };
  // DLTCHK and DLTEDT are switches of the whole field: the model adds them
  // after the keywords an extraction appended, and they count all the same.
  for (const ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    if (k->nodeFlags & (ND_IN_ERROR | ND_DROPPED | kExtractedMark)) continue;
    if (k->token == TK_DLTCHK) user.dltchk = true, ref->refFlags |= REF_DLTCHK;
    if (k->token == TK_DLTEDT || k->token == TK_PRTF_DLTEDT) user.dltedt = true, ref->refFlags |= REF_DLTEDT;
  }
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    if (k->nodeFlags & ND_IN_ERROR) continue;
    if (!(k->nodeFlags & kExtractedMark)) {
      if (k->nodeFlags & ND_DROPPED) continue;
      if (isDateFormatToken(k->token) && dateFormatCounts()) {
        user.written.insert(RefKwd::DATFMT);
        if (!dateFormat) dateFormat = k;
      }
      RefKwd which;
      if (kind != DDS_LF && refKwdOf(kind, k->token, &which) && which != RefKwd::DATFMT &&
          (which != RefKwd::CHECK || hasInheritedCheckCode(k)))
        user.written.insert(which);
      if (kind != DDS_LF && refKwdOf(kind, k->token, &which)) {
        if (which == RefKwd::EDTCDE || which == RefKwd::EDTWRD) editKeyword = true;
        if (which == RefKwd::FLTPCN) floatPrecision = k;
      }
      continue;
    }
    RefKwd which;
    if (kind == DDS_LF || !refKwdOf(kind, k->token, &which)) continue;
    k->nodeFlags &= static_cast<uint8_t>(~ND_DROPPED);
    k->kwdFlags2 &= static_cast<uint8_t>(~KF2_STRIPPED);
    bool hide = hidden(kind, field, which, user, givesDefinition, refshiftRefused);
    const bool decimalsWithD = (own & REF_OWN_DECIMALS) && letterOf(field) == 'D';
    if (!hide && which == RefKwd::REFSHIFT && ((own & (REF_OWN_TYPE | REF_OWN_LENGTH)) || decimalsWithD)) {
      const ND_Parm* p = k->firstParm;
      const char* letters = "AXWNIDMSY";
      const unsigned index = p ? p->parmValue.token - 432u : 99u;
      if (index < 9 && VfyRefShift(field, letters[index]) != 0) hide = refshiftRefused = true;
    }
    if (hide) {
      k->nodeFlags |= ND_DROPPED;
    } else {
      if (which == RefKwd::TEXT && !field->textKwd && k->firstParm) field->textKwd = k->firstParm->parmValue.text;
      if (which == RefKwd::VARLEN) {
        keptVarlen = k;
        field->fieldMarksC |= FMC_VARLEN;
        field->allocLength = ref->refAllocated;
      }
      if (which == RefKwd::ALWNULL) field->compFlags |= FCF_NULL_CAPABLE;
      if (which == RefKwd::EDTCDE || which == RefKwd::EDTWRD) editKeyword = true;
      if (which == RefKwd::FLTPCN && !floatPrecision) floatPrecision = k;
      if (which == RefKwd::DATFMT && !dateFormat) dateFormat = k;
    }
    if (clearExtractedMarks) k->nodeFlags &= static_cast<uint8_t>(~kExtractedMark);
  }

  EXTRC code = 0;
  ref->refAttrChecks[0] &= 0x0F;
  const bool givesLength = (own & REF_OWN_LENGTH) || isRelative(field->lenMark[1]);
  const bool givesDecimals = (own & REF_OWN_DECIMALS) || isRelative(field->decMark[1]);

  // The data type a field without its own takes from the reference, in the
  // kinds of design that have it.
  if (!ownType && !blankLetter(field->fieldShiftChar)) {
    if (field->fieldShiftChar == 'H' && kind != DDS_PF) {
      field->fieldShiftChar = 'A';
      if (kind == DDS_DSPF) mark(ref, kHexTurnedCharacter, code, true);
    }
    if (kind == DDS_PRTF && (field->fieldShiftChar == 'J' || field->fieldShiftChar == 'E')) field->fieldShiftChar = 'O';
  }

  // Decimal positions of types that have none.
  const char considered = ownType ? field->fieldShiftChar : referenced;
  bool removeDecimals = false;
  if (oneOf("ALTZGW", considered)) removeDecimals = givesDecimals;
  else if (considered == 'H')
    removeDecimals = givesDecimals || ref->refDecimals > 0 || oneOf("SPBF", referenced);
  if (removeDecimals) {
    field->decimals = 0;
    field->decMark[0] = field->decMark[1] = ' ';
    ref->refOwn &= static_cast<uint8_t>(~REF_OWN_DECIMALS);
    mark(ref, kDecimalsNotAllowed, code, true);
  } else if (oneOf("OJE", letterOf(field)) &&
             (oneOf("SPBF", referenced) ||
              (kind == DDS_DSPF && oneOf("IND", ref->refShift) && !givesDecimals && !(ref->refAttrChecks[0] & 0x02)))) {
    mark(ref, kDecimalsNotAllowed, code, true);
  }

  // Length and decimal positions against the referenced ones and the limits.
  const char lengthSign = field->lenMark[1];
  const char decimalSign = field->decMark[1];
  const char letter = letterOf(field);
  if (oneOf("LTZ", letter)) {
    // Dates, times and timestamps have fixed lengths: one given is dropped.
    if (givesLength) mark(ref, kLengthForDate, code, true);
    field->length = letter == 'Z' ? 26 : letter == 'T' ? 8 : dateLength(dateFormat, ref->refLength, kind);
    field->lenMark[0] = field->lenMark[1] = ' ';
    ref->refOwn &= static_cast<uint8_t>(~REF_OWN_LENGTH);
  } else if (lengthSign == '-' && field->length < 1) {
    if (field->length == 0) ref->refAttrChecks[kZeroLengthByte] |= 1u << kZeroLengthBit;
    dropLengthOverride(field);
    mark(ref, kLengthBelowOne, code, false);
  }
  if (oneOf("OJE", letter) && (field->length < 4 || (letter != 'O' && field->length % 2 != 0)))
    mark(ref, kDoubleByteLength, code, false);
  if (!oneOf("MAXWHLTZG", letter) && field->fieldUse != 'M' && decimalSign == '-' && field->decimals < 0) {
    dropDecimalsOverride(field, 0);
    mark(ref, kDecimalsBelowZero, code, false);
  }

  // The final letter and the type class it gives.
  if (!ownType && kind == DDS_PRTF && oneOf("BPY", field->fieldShiftChar)) field->fieldShiftChar = 'S';
  if (!ownType && kind == DDS_DSPF && oneOf("SBPYF", field->fieldShiftChar)) {
    if (editKeyword) field->fieldShiftChar = 'Y';
    else if (oneOf("SBP", field->fieldShiftChar)) field->fieldShiftChar = 'S';
  }
  const bool doublePrecision = floatPrecision && holdsDouble(floatPrecision);
  setTypeClass(field, givesDecimals || ref->refDecimals > 0, doublePrecision);

  if (!oneOf("LTZ", letter)) {
    if (lengthSign == '+' && field->length > maximumLength(kind, field)) {
      dropLengthOverride(field);
      mark(ref, kLengthTooLarge, code, true);
    }
    const bool exempt = kind == DDS_PF && oneOf("AHOJEWG", letter);
    if (!exempt && decimalSign == '+' && field->decimals > maximumLength(kind, field)) {
      dropDecimalsOverride(field, ref->refDecimals);
      mark(ref, kDecimalsTooLarge, code, false);
    }
    if (!exempt && field->decimals > field->length) {
      field->decimals = static_cast<int16_t>(field->length);
      field->decMark[0] = field->decMark[1] = '=';
      mark(ref, kDecimalsAboveLength, code, false);
    }
  }

  // A variable length: none for dates and times, and not more allocated
  // than the field holds.
  if (field->fieldMarksC & FMC_VARLEN) {
    const bool fixed = oneOf("LTZ", letter);
    const bool overAllocated = !fixed && field->allocLength > field->length;
    if (fixed || overAllocated) {
      if (keptVarlen) keptVarlen->nodeFlags |= ND_DROPPED;
      field->fieldMarksC &= static_cast<uint8_t>(~FMC_VARLEN);
      if (fixed) field->allocLength = 0;
    }
    if (overAllocated) {
      ref->refAttrChecks[kAllocatedTooLarge.byte] |= static_cast<uint8_t>(1u << kAllocatedTooLarge.bit);
      if (code == 0 || code == kDecimalsAboveLength.code) code = kAllocatedTooLarge.code;
    }
  }
  return code;
}

}  // extern "C"
