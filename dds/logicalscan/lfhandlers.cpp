// Parameter handlers of the logical-file keywords that the compiler's shared
// handlers do not serve: SST, RENAME, JREF, JOIN, JFLD, PFILE and JFILE,
// JDUPSEQ, CONCAT. Each reads its parameters, stores every accepted value as
// a parameter node through ParValidate and returns 0, -1 (the reader
// failed), -2 (errors reported here) or a message number for the keyword
// area to report.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/logicalscan/lfscanner.h"

namespace lfscan {

namespace {

// Kinds of value given to ParValidate.
constexpr par_type kSpecialValue = 2;
constexpr par_type kQualifiedName = 31;
constexpr par_type kJoinNumber = 32;
constexpr par_type kFieldName = 35;
constexpr par_type kSubstringStart = 36;
constexpr par_type kSubstringLength = 37;
// Most names a file list may be given before the reader is stopped.
constexpr int kMaxListValues = 32767;

// The slot after the last parameter of a list.
ND_Parm** tailOf(ND_Parm** slot) {
  for (int n = 0; *slot && n < kMaxListValues; ++n) slot = &(*slot)->next;
  return slot;
}

// Counts and validates the value just read; an accepted one is chained.
unsigned take(ND_Parm**& slot, par_type kind, const ParmRead& r, int token, ParmType syntax) {
  ++scanRun.ParCnt;
  const unsigned rc = ParValidate(kind, slot, r.position, token, syntax);
  if (!rc) slot = tailOf(slot);
  return rc;
}

void reportHere(unsigned message) { reportAtPosition(message, scanRun.ParmPos, scanRun.LineNum); }

// A literal or number where a name is required.
int refuseNotName(const ParmRead& r) {
  scanRun.ParmPos = r.position;
  scanRun.ErrInKwParm = 1;
  scanRun.ParType = r.type;
  reportHere(ddsmsg::kMsgWrongValueKind);
  return kReported;
}

// The next character of the list on this line, blanks passed over.
char nextCharacter() {
  if (!scanRun.SrcPtr) return ')';
  for (int i = scanRun.SrIdx; i < KW_AREA_END; ++i)
    if (scanRun.SrcPtr->text[i] != ' ') return scanRun.SrcPtr->text[i];
  return ' ';
}

// A join-file number (unsigned or signed, no decimal positions): its
// syntax class for ParValidate, or 0 when the value is no such number.
ParmType joinNumberSyntax() {
  long value = 0;
  SignType sign = SIGN_NONE;
  int decimals = 0;
  const int rc =
      VerFreeFmtNumber(scanRun.KeywdData, static_cast<int16_t>(scanRun.LenKeywdData), &value, &sign, &decimals, 0);
  if ((rc != 0 && rc != 4 && rc != 5) || decimals) return 0;
  return sign == SIGN_PLUS ? POS_NUM_PAR : sign == SIGN_MINUS ? NEG_NUM_PAR : NUM_PAR;
}

// A file number or file name of JREF or JOIN.
unsigned takeFileReference(ND_Parm**& slot, const ParmRead& r, int token, ParmType nameSyntax,
                           bool* isNumber) {
  if (const ParmType syntax = joinNumberSyntax()) {
    *isNumber = true;
    return take(slot, kJoinNumber, r, token, syntax);
  }
  *isNumber = false;
  scanRun.DelimeterPos = -1;
  return take(slot, kQualifiedName, r, token, nameSyntax);
}

// One field name of a list; a refusal is reported here.
int takeFieldName(ND_Parm**& slot, const ParmRead& r, int token, ParmType syntax) {
  if (const unsigned rc = take(slot, kFieldName, r, token, syntax)) {
    reportHere(rc);
    return kReported;
  }
  return 0;
}

// A field name; a literal or number is refused (counted, reported).
int takeNameOrRefuse(ND_Parm**& slot, const ParmRead& r, int token) {
  if (r.type == NAME_PAR) return takeFieldName(slot, r, token, NAME_PAR);
  ++scanRun.ParCnt;
  return refuseNotName(r);
}

// The field names of JFLD (names only) and CONCAT, up to the keyword's
// maximum or the closing parenthesis; the result is that of the last value.
int takeFieldNameList(const keyword_table* entry, ND_Parm** parms, int token, bool namesOnly) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  ND_Parm** slot = tailOf(parms);
  int result = 0;
  while (scanRun.ParCnt < entry->maxParms && scanRun.ParCnt < kMaxListValues && nextCharacter() != ')') {
    const ParmRead r = ReadNextParm(NAME_PAR);
    if (r.rc) return kReaderFailed;
    if (r.empty()) break;
    result = namesOnly ? takeNameOrRefuse(slot, r, token) : takeFieldName(slot, r, token, r.type);
  }
  return result;
}

}  // namespace

int HandleSST(ND_Parm** parms) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  ND_Parm** slot = tailOf(parms);
  int result = 0;
  const par_type kinds[] = {kFieldName, kSubstringStart, kSubstringLength};
  for (int i = 0; i < 3; ++i) {
    const ParmRead r = ReadNextParm(NAME_PAR);
    if (r.rc) return kReaderFailed;
    if (r.empty()) {
      if (i < 2) return ddsmsg::kMsgParameterMissing;
      break;
    }
    if (const unsigned rc = take(slot, kinds[i], r, TK_LF_SST, r.type)) {
      if (scanRun.CurFldPtr) scanRun.CurFldPtr->nodeFlags |= ND_IN_ERROR;
      reportHere(rc);
      result = kReported;
    }
  }
  return result;
}

int HandleRENAME(ND_Parm** parms) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  ND_Parm** slot = tailOf(parms);
  const ParmRead r = ReadNextParm(NAME_PAR);
  if (r.rc) return kReaderFailed;
  if (r.empty()) return ddsmsg::kMsgParameterMissing;
  return static_cast<int>(take(slot, kFieldName, r, TK_LF_RENAME, r.type));
}

int HandleJREF(ND_Parm** parms) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  ND_Parm** slot = tailOf(parms);
  const ParmRead r = ReadNextNames(NAME_PAR);
  if (r.rc) return kReaderFailed;
  if (r.empty()) return ddsmsg::kMsgParameterMissing;
  bool number = false;
  const unsigned rc = takeFileReference(slot, r, TK_LF_JREF, r.type, &number);
  if (rc) return static_cast<int>(rc);
  const ParmRead more = ReadNextParm(NAME_PAR);
  if (!more.empty()) {
    ++scanRun.ParCnt;
    scanRun.ParmPos = more.position;
    scanRun.ParType = more.type;
    return ddsmsg::kMsgParameterTooMany;
  }
  if (!scanRun.SrcPtr || scanRun.SrIdx >= KW_AREA_END) return ddsmsg::kMsgStatementEnded;
  return 0;
}

int HandleJOIN(const keyword_table* entry, ND_Parm** parms) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  ND_Parm** slot = tailOf(parms);
  int result = 0;
  bool allNumbers = true;
  ND_Parm* values[2] = {nullptr, nullptr};
  int stored = 0;
  while (scanRun.ParCnt < entry->maxParms && scanRun.ParCnt < kMaxListValues && nextCharacter() != ')') {
    const ParmRead r = ReadNextNames(NAME_PAR);
    if (r.rc) return kReaderFailed;
    if (r.empty()) break;
    bool number = false;
    ND_Parm** before = slot;
    const unsigned rc = takeFileReference(slot, r, TK_LF_JOIN, NAME_PAR, &number);
    if (!number) allNumbers = false;
    if (rc == 0) {
      if (stored < 2) values[stored] = *before;
      ++stored;
    } else if (static_cast<int>(rc) != kReported) {
      reportHere(rc);
      result = kReported;
    }
  }
  // Join-file numbers go from the lower to the higher file.
  if (!scanRun.ErrInKwParm && allNumbers && stored == 2 && values[0] && values[1] &&
      values[1]->parmValue.num16 <= values[0]->parmValue.num16) {
    reportAtPosition(ddsmsg::kMsgJoinNotAscending, values[0]->column, values[0]->linenum);
    scanRun.ErrInKwParm = 1;
    if (scanRun.CurKeywd) setSoftError(scanRun.CurKeywd);
    result = kReported;
  }
  return result;
}

int HandleJFLD(const keyword_table* entry, ND_Parm** parms) {
  return takeFieldNameList(entry, parms, 0, true);
}

int HandlePFILEorJFILE(const keyword_table* entry, ND_Parm** parms) {
  ND_Parm** slot = tailOf(parms);
  int last = 0;
  for (int n = 0; n < kMaxListValues; ++n) {
    const int index = scanRun.SrIdx;
    const int lines = ddsSource ? ddsSource->linesRead() : 0;
    last = HandleFileNm(slot, static_cast<tokens>(0));
    slot = tailOf(slot);
    if (last == ddsmsg::kMsgEmptyParameter || last == ddsmsg::kMsgParameterMissing || last == kReaderFailed) break;
    if (last != 0 && last != kReported) reportHere(static_cast<unsigned>(last));
    // A reader that no longer moves ends the list.
    if (scanRun.SrIdx == index && (ddsSource ? ddsSource->linesRead() : 0) == lines) break;
  }
  if (scanRun.ParCnt < entry->minParms || scanRun.ParCnt > entry->maxParms || last == kReaderFailed ||
      scanRun.ErrInKwParm || !scanRun.SrcPtr || scanRun.SrIdx >= KW_AREA_END) {
    if (scanRun.CurRecPtr) scanRun.CurRecPtr->nodeFlags |= ND_IN_ERROR;
  }
  if (scanRun.ErrInKwParm && last != kReaderFailed) return kReported;
  return last;
}

int HandleJDUPSEQ(ND_Parm** parms) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  ND_Parm** slot = tailOf(parms);
  const ParmRead r = ReadNextParm(NAME_PAR);
  if (r.rc) return kReaderFailed;
  if (r.empty()) return ddsmsg::kMsgParameterMissing;
  int result = takeNameOrRefuse(slot, r, TK_LF_JDUPSEQ);
  const ParmRead order = ReadNextParm(NAME_PAR);
  if (order.rc) return kReaderFailed;
  if (!order.empty()) {
    const par_table* descend = Schpmtab("*DESCEND", LF_jdupseq_par);
    if (order.type == NAME_PAR && descend && std::strcmp(scanRun.KeywdData, descend->name) == 0) {
      take(slot, kSpecialValue, order, descend->token, order.type);
    } else {
      ++scanRun.ParCnt;
      scanRun.ParmPos = order.position;
      scanRun.ErrInKwParm = 1;
      result = order.type == NAME_PAR ? ddsmsg::kMsgValueNotAllowed : ddsmsg::kMsgWrongValueKind;
    }
  }
  return result;
}

int HandleCONCAT(const keyword_table* entry, ND_Parm** parms) {
  return takeFieldNameList(entry, parms, TK_LF_CONCAT, false);
}

}  // namespace lfscan
