// The parameter-reading steps that the printer keyword handlers share.
#include "dds/printscan/parmreading.h"

#include "dds/ddsverify/scannerapi.h"
#include "dds/printscan/prtscanner.h"

namespace prtparm {

namespace {}  // namespace

int read(Parameter& p) {
  p.position = scanRun.SrIdx;
  p.type = NAME_PAR;
  if (!scanRun.GetParameter) return -1;
  // A reader that is not set gives the same -1 as a nonzero result from it, so callers have one
  // failure value to test.
  return scanRun.GetParameter(&p.position, &p.type) ? -1 : 0;
}

int refuse(unsigned long message, const Parameter& p) {
  scanRun.ParmPos = p.position;
  scanRun.ParType = p.type;
  scanRun.ErrInKwParm = 1;
  return static_cast<int>(message);
}

int empty(const Parameter& p) {
  const int result = refuse(ddsmsg::kMsgEmptyParameter, p);
  // This must follow refuse(), which stores the unshifted position. A position at or past
  // KW_AREA_END is pulled back to KW_AREA_END - 1, the last offset of the area.
  scanRun.ParmPos = p.position >= KW_AREA_END ? KW_AREA_END - 1 : p.position - 1;
  return result;
}

int noList(const keyword_table* entry) {
  return entry && entry->minParms ? static_cast<int>(ddsmsg::kMsgParameterMissing) : 0;
}

bool listContinues(int maxParms) {
  return scanRun.ParCnt < maxParms && scanRun.SrcPtr && scanRun.SrIdx < KW_AREA_END &&
         prtscan::column(scanRun.TmpSrcRec, scanRun.SrIdx) != ')';
}

// A slot still holding null is returned unchanged, so the next value fills it and the chain gets
// no gap.
ND_Parm** next(ND_Parm** slot) { return *slot ? &(*slot)->next : slot; }

bool valueStored(const ND_Parm* chain, uint16_t token) {
  for (const ND_Parm* p = chain; p; p = p->next)
    if (p->parmType == kKindSpecialValue && p->parmValue.token == token) return true;
  return false;
}

std::string firstWord(const char* text) {
  std::string word;
  // For example, "*VRT 60)" gives "*VRT"; a text that starts with a blank or ")" gives an empty
  // word.
  for (const char* c = text; *c && *c != ' ' && *c != ')'; ++c) word += *c;
  return word;
}

}  // namespace prtparm
