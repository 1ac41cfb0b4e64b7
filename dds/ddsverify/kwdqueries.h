// Queries over the node chains of a design that every rule asks: is a
// keyword present, which command key does it name, is it duplicated, does a
// special value occur, is a name already used. They only read the chains and
// report nothing.
//
// Acceptance rules: "usable" is neither dropped nor in error; "usable or
// kept" is not dropped and either not in error or in error and kept;
// "usable or soft" is not dropped and either not in error or in error with
// the keyword's soft-error mark.
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

PLAT_EXPORT int NodeUsable(const void* node);
PLAT_EXPORT int NodeUsableOrKept(const void* node);
int KeywordUsableOrSoft(const ND_Keyword* keyword);

PLAT_EXPORT ND_Keyword* QueryKwd(ND_Keyword* chain, tokens token);
PLAT_EXPORT ND_Keyword* QueryKeywd(ND_Keyword* chain, tokens token);
PLAT_EXPORT ND_Keyword* QueryKwdSem(ND_Keyword* chain, tokens token);
PLAT_TEST_EXPORT ND_Keyword* QueryKwdBon(ND_Keyword* chain, tokens token);
/* Up to six tokens follow the count, one argument slot each. */
PLAT_EXPORT ND_Keyword* QueryMultiKwds(ND_Keyword* chain, unsigned short count, ...);
PLAT_EXPORT ND_Keyword* QueryMultiKwdsIE(ND_Keyword* chain, unsigned short count, ...);
PLAT_EXPORT int QueryDupKwd(ND_Keyword* first, ND_Keyword* stop, tokens token);
PLAT_EXPORT int ChkDupCondKeywd(ND_Keyword* first, ND_Keyword* current, short defaultCondition);
PLAT_EXPORT int DftCondSpecified(ND_Keyword* first, ND_Keyword* current);
PLAT_EXPORT int QueryValChkKwd(ND_Keyword* chain);
PLAT_EXPORT ND_Parm* QuerySysParm(ND_Parm* chain, tokens token);
PLAT_EXPORT int QuerySysDefParm(ND_Keyword* chain, tokens keywordToken, tokens valueToken);
PLAT_EXPORT tokens QueryKwdCmd(ND_Keyword* keyword);
PLAT_EXPORT uint16_t QueryKwdResp(ND_Parm* chain);
PLAT_EXPORT int QueryKwdTokPrmVal(ND_Keyword* first, ND_Keyword* stop, tokens token, int position, int value);
PLAT_EXPORT ND_Field* QueryFldName(ND_Field* first, ND_Field* stop, const char* name);
PLAT_EXPORT ND_Record* QueryRecName(ND_Record* first, ND_Record* stop, const char* name);
PLAT_EXPORT ND_Parm* FlagDupSysParm(ND_Keyword* first, ND_Keyword* current);
PLAT_EXPORT ND_Keyword* FlagDupCmdInRec(ND_Record* record, ND_Keyword* stop, tokens key, int* otherFamily);
PLAT_EXPORT ND_Keyword* FlagDupCmdKwd(ND_File* file, ND_Keyword* current, tokens key, int* notDefaultKey,
                                      int* otherFamily);
/* 0 when the keyword (with parameter token `parmToken`, 0 for none) is
 * allowed on the display field; else 7552 (usage) or 7554 (shift, data
 * type or field class) for the caller to report. */
PLAT_EXPORT unsigned long ChkUsageAndShift(ND_Keyword* keyword, tokens parmToken, ND_Field* field);
/* The display-file token of the keyword of the same name. */
PLAT_EXPORT tokens MapKwdToken(tokens token);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
// The first usable keyword of `chain` whose token is one of `wanted`: the
// answer of QueryMultiKwds, walked inline for the checks that ask it of
// every field.
template <typename... Tokens>
inline ND_Keyword* QueryAnyKwd(ND_Keyword* chain, Tokens... wanted) {
  for (ND_Keyword* k = chain; k; k = k->next)
    if (((k->token == static_cast<unsigned>(wanted)) || ...) && !(k->nodeFlags & (ND_DROPPED | ND_IN_ERROR)))
      return k;
  return nullptr;
}
#endif
