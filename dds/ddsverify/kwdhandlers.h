// Parameter handlers for the keywords whose parameters have a fixed shape:
// each reads the parameters of one keyword from the statement, validates
// each with ParValidate, chains the accepted ones behind `*slot` and reports
// refusals. Results: 0 all accepted; -1 the reader failed (it has reported
// why); -2 at least one refusal was reported here; any other value is a
// message number for the calling scanner to report.
#pragma once

#include "dds/ddsverify/commonchecks.h"
#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

PLAT_EXPORT int HandleFileNm(ND_Parm** slot, tokens token);
PLAT_EXPORT int HandleFORMATorTRNTBL(tokens token);
PLAT_EXPORT int Key2Parm(const keyword_table* entry, ND_Parm** slot);
PLAT_EXPORT int Key1ParmLit(ND_Parm** slot, tokens token);
PLAT_EXPORT int KeyMsgPar(ND_Parm** slot, tokens token);
PLAT_EXPORT int ChkmsgidParChk(ND_Parm** slot);
PLAT_EXPORT int MsgconParChk(ND_Parm** slot);
PLAT_EXPORT int AliasParChk(ND_Parm** slot);
PLAT_EXPORT int HandleRef(ND_Parm** slot);
PLAT_EXPORT int HandleReffld(ND_Parm** slot, const keyword_table* entry);
PLAT_EXPORT int CompParmChk(const keyword_table* entry, ND_Parm** slot, kwd_intyp* info, KeywordAllowCheck allowed);
PLAT_EXPORT int RangeParmChk(ND_Parm** slot, const keyword_table* entry);
PLAT_EXPORT int ValueParmChk(ND_Keyword* keyword, const keyword_table* entry);
PLAT_EXPORT int DBKeySysPar(const keyword_table* entry, ND_Parm** slot);
PLAT_EXPORT int HandleColHdg(const keyword_table* entry, ND_Parm** slot, tokens token);
PLAT_EXPORT int HandleCCSID(const keyword_table* entry, ND_Parm** slot, tokens token);
PLAT_EXPORT int HandleInt(ND_Parm** slot, tokens token);

/* The first entry of a parameter-value table whose name equals `name`
 * exactly, or null. */
PLAT_EXPORT const par_table* Schpmtab(const char* name, const par_table* table);

#ifdef __cplusplus
}

/* One read of the keyword's next parameter or name list: the reader's
 * result, the parameter's position and its syntax type. */
struct ParmRead {
  int rc = 0;
  int position = 0;
  ParmType type = 0;
  bool empty() const { return scanRun.LenKeywdData == 0; }
};
/* Reads the next parameter (rc 1 when no reader is set) or the next name
 * list; `type` stands when the reader gives none. */
PLAT_EXPORT ParmRead ReadNextParm(ParmType type = 0);
PLAT_EXPORT ParmRead ReadNextNames(ParmType type = 0);
#endif
