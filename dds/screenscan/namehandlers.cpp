// Parameter handlers of the display keywords whose values are plain names or
// numbers: CNTFLD, HLPID, MSGLOC, SFLLIN, SFLMSGRCD, SFLPAG, SFLCTL, SFLSIZ,
// CSRLOC, ERASE, FLDCSRPRG, PASSRCD, RTNCSRLOC, SFLCSRRRN and SFLMODE.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/handlers.h"
#include "dds/screenscan/handlerutil.h"

using namespace dsphandlers;

namespace {

// Stores a single value; a refusal is returned for the keyword-area
// scanner to report.
int storeSingle(par_type kind, ND_Parm** slot, const Value& v, int id) {
  const unsigned rc = store(kind, slot, v, id);
  if (rc) scanRun.ErrInKwParm = 1;
  return static_cast<int>(rc);
}

// Reads a list of names up to the entry's maximum; each value is stored
// with the kind `kindOf` chooses, a refused one is reported and the rest
// still read. `accepted` counts the values stored.
template <class KindOf>
int readNameList(ND_Parm** slot, const keyword_table* entry, KindOf kindOf, int* accepted) {
  int result = 0;
  const int most = entry ? entry->maxParms : 1;
  for (int guard = 0; scanRun.ParCnt < most && moreInList() && guard < KEYWD_DATA_SIZE; ++guard) {
    Value v;
    if (readValue(v)) return kStatementEnded;
    if (listEnded()) {
      scanRun.ParmPos = endOfListPos(v.pos);
      break;
    }
    ++scanRun.ParCnt;
    int id = 0;
    const par_type kind = kindOf(scanRun.ParCnt, &id);
    if (storeOrReport(kind, slot, v, id))
      result = kReported;
    else if (accepted)
      ++*accepted;
  }
  return result;
}

}  // namespace

extern "C" {

int HandleNumParm(ND_Parm** slot, tokens id) {
  Value v;
  if (const int rc = openList(v)) return rc;
  par_type kind = PAR_NUMBER;
  if (id == TK_CNTFLD)
    kind = 85;
  else if (id == TK_HLPID)
    kind = 86;
  else if (id == TK_SFLPAG)
    kind = 58;
  return storeSingle(kind, slot, v, id);
}

int HandleSFLCTL(ND_Parm** slot) {
  Value v;
  if (const int rc = openList(v)) return rc;
  return static_cast<int>(store(PAR_RECORD_NAME, slot, v, 0));
}

int HandleSFLSIZ(ND_Parm** slot) {
  Value v;
  if (const int rc = openList(v)) return rc;
  // No keyword id: the size range is the semantic rules' to check.
  return storeSingle(startsWith('&') ? 68 : 59, slot, v, 0);
}

int HandleNameParms(ND_Parm** slot, keyword_table* entry) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  const bool csrloc = entry && entry->token == TK_CSRLOC;
  int result = readNameList(
      slot, entry,
      [csrloc](int, int*) { return static_cast<par_type>(csrloc ? PAR_FIELD_NAME : PAR_REF_RECORD_NAME); },
      nullptr);
  if (result == 0 && entry && scanRun.ParCnt < entry->minParms) result = ddsmsg::kMsgParameterMissing;
  return result;
}

int HandleReturnFlds(ND_Keyword* keyword, keyword_table* entry) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  if (!keyword) return ddsmsg::kMsgParameterMissing;
  const bool rtncsrloc = entry && entry->token == TK_RTNCSRLOC;
  const par_table* table = entry ? entry->parms : nullptr;
  int accepted = 0;
  const int result = readNameList(
      chainEnd(&keyword->firstParm), entry,
      [rtncsrloc, table](int count, int* id) {
        if (rtncsrloc && count == 1 && startsWith('*')) {
          if (const par_table* value = Schpmtab(scanRun.KeywdData, table)) {
            *id = value->token;
            return static_cast<par_type>(PAR_SPECIAL_VALUE);
          }
        }
        *id = 0;
        return static_cast<par_type>(68);
      },
      &accepted);
  if (accepted == 0) scanRun.ErrInKwParm = 1;
  return result;
}

}  // extern "C"
