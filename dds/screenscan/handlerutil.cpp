// Shared steps of the display-file parameter handlers.
#include "dds/screenscan/handlerutil.h"

#include <cstring>

#include "dds/ddsverify/scannerapi.h"

namespace dsphandlers {

// The text read stays in scanRun.KeywdData and LenKeywdData; v receives only its column and class.
// The next read replaces that text, so a caller must look it up or store it first. With no
// GetParameter installed the result is -1, the same as kStatementEnded.
int readValue(Value& v, bool qualified) {
  v.pos = scanRun.SrIdx;
  v.kind = NAME_PAR;
  const int rc =
      qualified ? GetNames(&v.pos, &v.kind) : (scanRun.GetParameter ? scanRun.GetParameter(&v.pos, &v.kind) : -1);
  if (rc) return rc;
  if (scanRun.LenKeywdData <= 0) {
    scanRun.LenKeywdData = 0;
    v.pos = scanRun.SrIdx;
  }
  return 0;
}

int openList(Value& v, bool count) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  // Whatever non-zero code the reader gave becomes kStatementEnded here.
  if (readValue(v)) return kStatementEnded;
  if (listEnded()) return ddsmsg::kMsgParameterMissing;
  if (count) ++scanRun.ParCnt;
  return 0;
}

int readRequiredValue(Value& v, bool qualified) {
  if (readValue(v, qualified)) return kStatementEnded;
  if (listEnded()) return ddsmsg::kMsgParameterMissing;
  ++scanRun.ParCnt;
  return 0;
}

// Because text past the end reads as a blank, moreInList decides by the column alone there.
char charAtSrIdx() {
  if (!scanRun.TmpSrcRec || scanRun.SrIdx < 0) return ' ';
  return scanRun.SrIdx < CurrentTextLength(scanRun.TmpSrcRec) ? scanRun.TmpSrcRec[scanRun.SrIdx] : ' ';
}

bool moreInList() { return scanRun.SrIdx < KW_AREA_END && charAtSrIdx() != ')'; }

bool isLiteralOrNumber(ParmType kind, bool hexToo) {
  switch (kind) {
    case POS_NUM_PAR: case NEG_NUM_PAR: case NUM_PAR: case POS_DEC_PAR: case NEG_DEC_PAR: case DEC_PAR:
    case CHAR_PAR: case DBCS_PAR: case MIXED_PAR: case GRAPHIC_PAR:
      return true;
    case HEX_PAR:
      return hexToo;
    default:
      return false;
  }
}

// The lengths must agree before the bytes are compared, so "*FLD" does not match a longer value
// that begins with it.
bool valueIs(const char* text) {
  return scanRun.LenKeywdData == static_cast<int>(std::strlen(text)) &&
         std::memcmp(scanRun.KeywdData, text, scanRun.LenKeywdData) == 0;
}

// The slot is taken by reference: successive calls with one variable build the chain in order. A
// null slot gives 0 without any validation.
unsigned store(par_type kind, ND_Parm**& slot, const Value& v, int id, ND_Parm** created) {
  if (created) *created = nullptr;
  if (!slot) return 0;
  ND_Parm* before = *slot;
  const unsigned rc = ParValidate(kind, slot, v.pos, id, v.kind);
  // Zero from ParValidate does not prove that a node was made. Only a changed link on Pass1 moves
  // the slot; otherwise it stays put and `created` remains null.
  if (rc == 0 && scanRun.Pass1 && *slot && *slot != before) {
    if (created) *created = *slot;
    slot = &(*slot)->next;
  }
  return rc;
}

unsigned store(par_type kind, ND_Parm**& slot, const Value& v, int id) {
  return store(kind, slot, v, id, nullptr);
}

// Message numbers become kReported, which scanKeyword answers with a soft flag and no second
// message.
int storeOrReport(par_type kind, ND_Parm**& slot, const Value& v, int id, ND_Parm** created) {
  const unsigned rc = store(kind, slot, v, id, created);
  if (!rc) return 0;
  report(rc, v.pos);
  return kReported;
}

void report(unsigned long number, int column, const char* line, const IString& insert1,
            const IString& insert2) {
  ddscheck::report(number, column, line ? line : scanRun.LineNum, insert1, 1, insert2);
}

void reportSpan(unsigned long number, int column, unsigned length, const char* line) {
  ddscheck::report(number, column, line ? line : scanRun.LineNum, IString(), length);
}

IString keywordName(unsigned token) {
  const keyword_table* e = KeywordEntryOfToken(token);
  return IString(e && e->name ? e->name : "");
}

ND_Parm* findSpecialValue(ND_Parm* first, uint16_t code) {
  for (ND_Parm* p = first; p; p = p->next)
    if (p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == code) return p;
  return nullptr;
}

// The result is the address of the null link, not of a node, so a store there appends. An empty
// chain gives back `slot` itself.
ND_Parm** chainEnd(ND_Parm** slot) {
  while (slot && *slot) slot = &(*slot)->next;
  return slot;
}

}  // namespace dsphandlers
