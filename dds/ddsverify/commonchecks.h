// The second look at a field's keywords, once the field's data type, length
// and decimal positions are settled: default values, comparison values,
// ranges, value lists, edit codes and edit words against the field; the
// field-keyword pass of physical and logical files; whether a database
// keyword or value may stand at the current level; and the host's edited
// length of a field.
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

/* What a scanner hands through CompParmChk to its allowance check; the
 * database check does not read it. */
typedef struct kwd_intyp kwd_intyp;

/* Whether CheckDBKeywordAllow is given a keyword entry or a value entry. */
typedef enum TableType { KEYWORD_TABLE_ENTRY = 0, PARM_TABLE_ENTRY = 1 } TableType;

/* An allowance check: 0 when the keyword or value may stand here, else a
 * message number. */
typedef unsigned (*KeywordAllowCheck)(void* entry, TableType kind, kwd_intyp* info);

#ifdef __cplusplus
extern "C" {
#endif

/* Checks the parameters of one field keyword again against CurFldPtr;
 * reports every refusal and marks the keyword. */
PLAT_TEST_EXPORT void ChkCommonKwdParms(ND_Keyword* keyword);

/* The field-keyword pass of a physical or logical file over the keyword
 * chain that starts at CurKeywd, for the field CurFldPtr. Leaves CurKeywd
 * empty. */
PLAT_TEST_EXPORT void ChkKwAllowWithPosEntries(void);

/* Keyword (value 0) or special value against the field's data type and
 * decimal positions: 0, 5242, 5243, 7554 or 7678. */
PLAT_TEST_EXPORT unsigned ChkShift(tokens keyword, tokens value, int checkDecimals);

/* Keyword or special value against the field's usage: 0 or 7552. */
PLAT_TEST_EXPORT unsigned ChkUsage(tokens keyword, tokens value);

/* Data type against a data-type mask: 0, 5243 or 7950. */
PLAT_TEST_EXPORT unsigned ChkKeyWthDataType(short mask, char dataType, tokens keyword);

/* Level and repetition of a database keyword (kind 0) or value (kind 1):
 * 0, 7486 or 7492. */
PLAT_EXPORT unsigned CheckDBKeywordAllow(void* entry, TableType kind, kwd_intyp* info);

/* Asks the host for the field's length edited with its EDTCDE. 1 when the
 * code is accepted or not checked, 0 when a refusal was reported. */
int ChkEdtCdeHost(ND_File* file, ND_Keyword* edtcde, ND_Field* field);

/* Whether the edited length of a display or printer field is asked of the
 * host: not in a run started from the command line, which has none. */
int EditCodesAskHost(void);

#ifdef __cplusplus
}
#endif
