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

#ifdef __cplusplus
extern "C" {
#endif

int NodeUsable(const void* node);
int NodeUsableOrKept(const void* node);
int KeywordUsableOrSoft(const ND_Keyword* keyword);

ND_Keyword* QueryKwd(ND_Keyword* chain, tokens token);
ND_Keyword* QueryKeywd(ND_Keyword* chain, tokens token);
ND_Keyword* QueryKwdSem(ND_Keyword* chain, tokens token);
ND_Keyword* QueryKwdBon(ND_Keyword* chain, tokens token);
/* Up to six tokens follow the count, one argument slot each. */
ND_Keyword* QueryMultiKwds(ND_Keyword* chain, unsigned short count, ...);
ND_Keyword* QueryMultiKwdsIE(ND_Keyword* chain, unsigned short count, ...);
int QueryDupKwd(ND_Keyword* first, ND_Keyword* stop, tokens token);
int ChkDupCondKeywd(ND_Keyword* first, ND_Keyword* current, short defaultCondition);
int DftCondSpecified(ND_Keyword* first, ND_Keyword* current);
int QueryValChkKwd(ND_Keyword* chain);
ND_Parm* QuerySysParm(ND_Parm* chain, tokens token);
int QuerySysDefParm(ND_Keyword* chain, tokens keywordToken, tokens valueToken);
tokens QueryKwdCmd(ND_Keyword* keyword);
uint16_t QueryKwdResp(ND_Parm* chain);
int QueryKwdTokPrmVal(ND_Keyword* first, ND_Keyword* stop, tokens token, int position, int value);
ND_Field* QueryFldName(ND_Field* first, ND_Field* stop, const char* name);
ND_Record* QueryRecName(ND_Record* first, ND_Record* stop, const char* name);
ND_Parm* FlagDupSysParm(ND_Keyword* first, ND_Keyword* current);
ND_Keyword* FlagDupCmdInRec(ND_Record* record, ND_Keyword* stop, tokens key, int* otherFamily);
ND_Keyword* FlagDupCmdKwd(ND_File* file, ND_Keyword* current, tokens key, int* notDefaultKey,
                          int* otherFamily);
/* 0 when the keyword (with parameter token `parmToken`, 0 for none) is
 * allowed on the display field; else 7552 (usage) or 7554 (shift, data
 * type or field class) for the caller to report. */
unsigned long ChkUsageAndShift(ND_Keyword* keyword, tokens parmToken, ND_Field* field);
/* The display-file token of the keyword of the same name. */
tokens MapKwdToken(tokens token);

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
