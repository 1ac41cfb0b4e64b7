// Parameter handlers of the printer keywords with numbers, special values
// and a font or line description: CPI, LPI, PAGRTT, TXTRTT, SKIPA, SKIPB,
// SPACEA, SPACEB, DFT, the value-list keywords, DRAWER, FONT, CHRSIZ and
// DFNLIN. Each reads its parameters through the compiler's parameter reader
// and stores every accepted value with ParValidate.
#include <cstdlib>
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/printscan/parmreading.h"
#include "dds/printscan/prtscanner.h"

using prtscan::reportAt;

namespace {

// Value kinds (par_type) of the numeric printer parameters.
constexpr par_type kKindDfnlinLine = 25;
constexpr par_type kKindDfnlinPosition = 26;
constexpr par_type kKindDfnlinLength = 27;
constexpr par_type kKindDrawer = 67;
constexpr par_type kKindFontSize = 80;
constexpr par_type kKindFontId = 41;
constexpr par_type kKindFontName = 42;
constexpr par_type kKindCharSizeWidth = 65;
constexpr par_type kKindCharSizeHeight = 66;
// Syntax class given to a font name.
constexpr ParmType kFontNameSyntax = 13;

// Longest lines DFNLIN may draw: down a page and across it.
constexpr long kMaxVerticalLength = 255;
constexpr long kMaxVerticalEnd = 256;
constexpr long kMaxHorizontalLength = 378;
constexpr long kMaxHorizontalEnd = 379;

par_type numberKindOf(tokens id) {
  switch (id) {
    case TK_PRTF_CPI: return 45;
    case TK_PRTF_LPI: return 40;
    case TK_PRTF_PAGRTT:
    case TK_PRTF_TXTRTT: return 39;
    case TK_PRTF_SPACEA:
    case TK_PRTF_SPACEB: return 43;
    default: return 44;  // SKIPA, SKIPB
  }
}

bool isSpacing(tokens id) {
  return id == TK_PRTF_SKIPA || id == TK_PRTF_SKIPB || id == TK_PRTF_SPACEA || id == TK_PRTF_SPACEB;
}

// A number of a parameter text ("+12", "7"); 0 when there is none.
long numberOf(const char* text, int length) {
  long value = 0;
  SignType sign = SIGN_NONE;
  int decimals = 0;
  VerFreeFmtNumber(text, static_cast<int16_t>(length), &value, &sign, &decimals, 0);
  return sign == SIGN_MINUS ? -value : value;
}

bool isFontName(const char* text, int length) {
  static const char kFirst[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ@#$_";
  static const char kOthers[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ@#$_1234567890";
  if (length < 1 || !std::strchr(kFirst, text[0])) return false;
  for (int i = 1; i < length; ++i)
    if (!std::strchr(kOthers, text[i])) return false;
  return true;
}

}  // namespace

int HandlePrtNumParm(const keyword_table* entry, ND_Parm** slot, tokens id) {
  scanRun.ParCnt = 0;
  if (!scanRun.OpenBracePresent) return prtparm::noList(entry);
  prtparm::Parameter p;
  if (prtparm::read(p)) return -1;
  if (scanRun.LenKeywdData == 0) return prtparm::empty(p);
  ++scanRun.ParCnt;
  const unsigned rc = ParValidate(numberKindOf(id), slot, p.position, id, p.type);
  if (!rc) return 0;
  if (isSpacing(id) && scanRun.CurKeywd) prtscan::flagHard(scanRun.CurKeywd);
  scanRun.ErrInKwParm = 1;
  reportAt(rc, scanRun.ParmPos, 1, scanRun.LineNum);
  return -2;
}

int HandlePrtDFT(const keyword_table* entry, ND_Parm** slot) {
  if (!scanRun.OpenBracePresent) return prtparm::noList(entry);
  prtparm::Parameter p;
  if (prtparm::read(p)) return -1;
  if (scanRun.LenKeywdData == 0) return prtparm::empty(p);
  ++scanRun.ParCnt;
  par_type kind = 6;
  switch (p.type) {
    case DBCS_PAR: kind = 7; break;
    case MIXED_PAR: kind = 8; break;
    case HEX_PAR: kind = 0; break;
    case GRAPHIC_PAR: kind = 9; break;
    default: break;
  }
  if (const unsigned rc = ParValidate(kind, slot, p.position, TK_PRTF_DFT, p.type))
    return static_cast<int>(rc);
  return scanRun.ErrInKwParm ? -2 : 0;
}

int HandlePrtTableParm(const keyword_table* entry, ND_Parm** slot, tokens id, int conditioned) {
  scanRun.ParCnt = 0;
  if (!scanRun.OpenBracePresent) return prtparm::noList(entry);
  ND_Parm* const* head = slot;
  int result = 0;
  while (prtparm::listContinues(entry->maxParms)) {
    prtparm::Parameter p;
    if (prtparm::read(p)) return -1;
    if (scanRun.LenKeywdData == 0) break;
    ++scanRun.ParCnt;
    const bool quotedSeparator =
        (id == TK_PRTF_DATSEP || id == TK_PRTF_TIMSEP) && p.type == CHAR_PAR && scanRun.LenKeywdData == 3;
    if (p.type != NAME_PAR && !quotedSeparator) {
      result = prtparm::refuse(ddsmsg::kMsgWrongValueKind, p);
      break;
    }
    const par_table* value = Schpmtab(scanRun.KeywdData, entry->parms);
    if (!value) {
      result = prtparm::refuse(ddsmsg::kMsgValueNotAllowed, p);
      break;
    }
    const unsigned usage = ChkPrtKwdUsage(value, conditioned);
    if (usage && !(usage == ddsmsg::kMsgTypeNotAllowed && id == TK_PRTF_DATE)) {
      result = prtparm::refuse(usage, p);
      break;
    }
    if (usage) result = static_cast<int>(usage);
    if (prtparm::valueStored(*head, value->token)) {
      result = prtparm::refuse(ddsmsg::kMsgValueTwice, p);
      break;
    }
    if (const unsigned rc = ParValidate(prtparm::kKindSpecialValue, slot, p.position, value->token, p.type)) {
      result = static_cast<int>(rc);
      break;
    }
    slot = prtparm::next(slot);
  }
  if (scanRun.ErrInKwParm && scanRun.CurKeywd) scanRun.CurKeywd->kwdStatus |= KS_CHECKABLE;
  if (scanRun.ParCnt == 0) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  return result;
}

int HandlePrtDRAWER(const keyword_table* entry, ND_Parm** slot, int conditioned) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  prtparm::Parameter p;
  if (prtparm::read(p)) return -1;
  if (scanRun.LenKeywdData == 0) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  ++scanRun.ParCnt;
  if (const par_table* value = Schpmtab(scanRun.KeywdData, entry->parms)) {
    if (const unsigned usage = ChkPrtKwdUsage(value, conditioned)) return prtparm::refuse(usage, p);
    return static_cast<int>(ParValidate(prtparm::kKindSpecialValue, slot, p.position, value->token, p.type));
  }
  return static_cast<int>(ParValidate(kKindDrawer, slot, p.position, TK_PRTF_DRAWER, p.type));
}

int HandlePrtFONT(const keyword_table* entry, ND_Parm** slot, int conditioned) {
  if (!scanRun.OpenBracePresent) return prtparm::noList(entry);
  prtparm::Parameter p;
  if (prtparm::read(p)) return -1;
  if (scanRun.LenKeywdData == 0) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  ++scanRun.ParCnt;
  const uint16_t pointSize = prtscan::prtValueToken(entry->parms, "*POINTSIZE");
  const par_table* value = Schpmtab(scanRun.KeywdData, entry->parms);
  unsigned rc = 0;
  if (value && value->token != pointSize) {
    if (const unsigned usage = ChkPrtKwdUsage(value, conditioned)) return prtparm::refuse(usage, p);
    rc = ParValidate(prtparm::kKindSpecialValue, slot, p.position, value->token, p.type);
  } else if (p.type == NUM_PAR) {
    // A plus sign after the first digit makes the number malformed.
    const bool signInside = scanRun.LenKeywdData > 1 && std::strchr(scanRun.KeywdData + 1, '+');
    rc = ParValidate(kKindFontId, slot, p.position, TK_PRTF_FONT, signInside ? BAD_NUM_PAR : NUM_PAR);
  } else if (isFontName(scanRun.KeywdData, scanRun.LenKeywdData)) {
    rc = ParValidate(kKindFontName, slot, p.position, TK_PRTF_FONT, kFontNameSyntax);
  } else {
    rc = ParValidate(kKindFontId, slot, p.position, TK_PRTF_FONT, p.type);
  }
  if (rc) return static_cast<int>(rc);
  slot = prtparm::next(slot);

  if (!prtparm::listContinues(entry->maxParms)) return 0;
  if (prtparm::read(p)) return -1;
  if (scanRun.LenKeywdData == 0) return 0;
  ++scanRun.ParCnt;
  if (scanRun.KeywdData[0] != '(') return prtparm::refuse(ddsmsg::kMsgNumberRange, p);
  if (scanRun.LenKeywdData < 2 || scanRun.KeywdData[1] != '*') return prtparm::refuse(ddsmsg::kMsgBadDecimalChar, p);
  const std::string word = prtparm::firstWord(scanRun.KeywdData + 1);
  const par_table* size = Schpmtab(word.c_str(), entry->parms);
  if (!size || size->token != pointSize) return prtparm::refuse(ddsmsg::kMsgBadDecimalChar, p);
  return static_cast<int>(ParValidate(kKindFontSize, slot, p.position, size->token, p.type));
}

int HandlePrtCHRSIZ(keyword_table* entry, ND_Parm** slot) {
  scanRun.ParCnt = 0;
  if (!scanRun.OpenBracePresent) return prtparm::noList(entry);
  while (prtparm::listContinues(entry->maxParms)) {
    prtparm::Parameter p;
    if (prtparm::read(p)) return -1;
    if (scanRun.LenKeywdData == 0) break;
    ++scanRun.ParCnt;
    const char last = scanRun.KeywdData[scanRun.LenKeywdData - 1];
    ParmType type = p.type;
    if (type == DEC_PAR && (last == '.' || last == ','))
      type = NUM_PAR;
    else if (type == NUM_PAR && (last == '+' || last == '-'))
      type = BAD_NUM_PAR;
    const par_type kind = scanRun.ParCnt == 1 ? kKindCharSizeWidth : kKindCharSizeHeight;
    if (const unsigned rc = ParValidate(kind, slot, p.position, TK_PRTF_CHRSIZ, type)) {
      reportAt(rc, scanRun.ParmPos, 1, scanRun.LineNum);
      scanRun.ErrInKwParm = 1;
      continue;
    }
    slot = prtparm::next(slot);
    if (scanRun.ParCnt == 1 && (type == POS_NUM_PAR || type == NUM_PAR)) {
      const long value = std::strtol(scanRun.KeywdData, nullptr, 10);
      if (value == 1 || value == 2) entry->minParms = 1;
    }
  }
  if (scanRun.ParCnt < entry->minParms) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  return scanRun.ErrInKwParm ? -2 : 0;
}

int HandlePrtDFNLIN(const keyword_table* entry, ND_Parm** slot) {
  scanRun.ParCnt = 0;
  if (!scanRun.OpenBracePresent) return prtparm::noList(entry);
  bool vertical = false;
  long start[2] = {0, 0};  // line, position
  long length = 0;
  bool lengthRead = false;
  prtparm::Parameter lengthParm;
  while (prtparm::listContinues(entry->maxParms)) {
    prtparm::Parameter p;
    if (prtparm::read(p)) return -1;
    if (scanRun.LenKeywdData == 0) break;
    ++scanRun.ParCnt;
    if (scanRun.ParCnt == 1) {
      const par_table* value = p.type == NAME_PAR ? Schpmtab(scanRun.KeywdData, entry->parms) : nullptr;
      if (!value) return prtparm::refuse(ddsmsg::kMsgWrongValueKind, p);
      vertical = value->token == prtscan::prtValueToken(entry->parms, "*VRT");
      if (const unsigned rc = ParValidate(prtparm::kKindSpecialValue, slot, p.position, value->token, p.type))
        return static_cast<int>(rc);
    } else if (scanRun.ParCnt <= 3) {
      const par_type kind = scanRun.ParCnt == 2 ? kKindDfnlinLine : kKindDfnlinPosition;
      if (const unsigned rc = ParValidate(kind, slot, p.position, TK_PRTF_DFNLIN, p.type)) {
        reportAt(rc, scanRun.ParmPos, 1, scanRun.LineNum);
        scanRun.ErrInKwParm = 1;
        continue;
      }
      start[scanRun.ParCnt - 2] = numberOf(scanRun.KeywdData, scanRun.LenKeywdData);
    } else {
      if (const unsigned rc = ParValidate(kKindDfnlinLength, slot, p.position, TK_PRTF_DFNLIN, p.type))
        return static_cast<int>(rc);
      length = numberOf(scanRun.KeywdData, scanRun.LenKeywdData);
      lengthRead = true;
      lengthParm = p;
    }
    slot = prtparm::next(slot);
  }

  if (lengthRead) {
    const long from = vertical ? start[0] : start[1];
    const long maxLength = vertical ? kMaxVerticalLength : kMaxHorizontalLength;
    const long maxEnd = vertical ? kMaxVerticalEnd : kMaxHorizontalEnd;
    if (length > maxLength || from + length > maxEnd) return prtparm::refuse(ddsmsg::kMsgNumberRange, lengthParm);
    // The page size is known only when the compile was given it.
    const long page = scanRun.FilePtrDfsn ? (vertical ? scanRun.FilePtrDfsn->prtfProps.pageLength
                                                      : scanRun.FilePtrDfsn->prtfProps.pageWidth)
                                          : 0;
    if (page > 0 && from + length > page + 1 && scanRun.CurKeywd)
      reportAt(ddsmsg::kMsgDfnlinBeyondPage, scanRun.CurKeywd->column, 1, scanRun.CurKeywd->linenum);
  }
  return scanRun.ParCnt > 0 ? 0 : static_cast<int>(ddsmsg::kMsgParameterMissing);
}
