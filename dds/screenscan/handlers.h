// Parameter handlers of the display-file scanner: the keyword dispatcher
// hands each keyword's parameter list to one of these by keyword id. A
// handler reads the values with the compiler's parameter reader
// (GetParameter / GetNames), stores each accepted value with ParValidate
// behind `*slot` (or the keyword's firstParm), reports what it finds wrong
// and returns:
//    0  parameters accepted
//   -1  the statement ended while the parameters were read
//   -2  errors were found and already reported here
//    n  a message number not yet reported: the keyword-area scanner reports
//       it at ParmPos (7498, 7502, 7504, 7512, 7514 and 7516 are left to
//       CleanupKwEntry, 7486 goes to the keyword's column).
//
// `entry` is the keyword's table entry as the dispatcher hands it: the
// compiler's keyword tables are read-only, so the caller passes a writable
// copy of the entry and gives that same copy to CleanupKwEntry afterwards.
// Several handlers change its minParms and maxParms while they read.
//
// `condState` is the condition state of the keyword's line (0 none,
// 1 option indicators, 2 display-size condition), which the handlers pass
// on to the dispatcher's keyword pre-check for special values.
#pragma once

#include <stdint.h>

#include "dds/ddsverify/scannerapi.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The keyword pre-check, defined beside the dispatcher. Mode 0: `entry` is
 * a keyword_table entry, checked for the level and the line's conditioning;
 * any other mode: a par_table entry (a special value checked like a
 * keyword), level test only. Returns 0 or 7486. */
PLAT_TEST_EXPORT unsigned KwdPreCheck(const void* entry, int mode, uint8_t condState);

/* Name and number keywords. */
PLAT_TEST_EXPORT int HandleNumParm(ND_Parm** slot, tokens id);                 /* CNTFLD HLPID MSGLOC SFLLIN SFLMSGRCD SFLPAG */
PLAT_TEST_EXPORT int HandleSFLCTL(ND_Parm** slot);
PLAT_TEST_EXPORT int HandleSFLSIZ(ND_Parm** slot);
PLAT_TEST_EXPORT int HandleNameParms(ND_Parm** slot, keyword_table* entry);    /* CSRLOC ERASE FLDCSRPRG PASSRCD */
PLAT_TEST_EXPORT int HandleReturnFlds(ND_Keyword* keyword, keyword_table* entry); /* RTNCSRLOC SFLCSRRRN SFLMODE */

/* Command keys, mouse buttons and table values. */
PLAT_TEST_EXPORT int HandleCmdKeys(ND_Parm** slot, keyword_table* entry);      /* ALTHELP ALTPAGEDWN ALTPAGEUP MNUBARSW MNUCNL SFLDROP SFLENTER SFLFOLD */
PLAT_TEST_EXPORT int HandleIGCCNV(ND_Parm** slot, tokens id);
PLAT_TEST_EXPORT int HandleMOUBTN(ND_Keyword* keyword, keyword_table* entry);
PLAT_TEST_EXPORT int HandleCLRLorSLNO(ND_Parm** slot, const par_table* table, uint8_t condState, tokens id);
PLAT_TEST_EXPORT int HandleTableParms(keyword_table* entry, ND_Parm** slot, tokens id, uint8_t condState);
PLAT_TEST_EXPORT int HandleSFLEND(keyword_table* entry, ND_Parm** slot, tokens id, uint8_t condState);

/* Display size and window. */
PLAT_TEST_EXPORT int HandleDSPSIZ(ND_Parm** slot, keyword_table* entry);
PLAT_TEST_EXPORT int HandleDSPMOD(ND_Parm** slot);
PLAT_TEST_EXPORT int HandleWINDOW(ND_Keyword* keyword, keyword_table* entry);

/* Attribute groups: CHCAVAIL CHCSLT CHCUNAVAIL ENTFLDATR MNUBARSEP WDWBORDER WDWTITLE. */
PLAT_TEST_EXPORT int HandleAttrKwds(ND_Keyword* keyword, keyword_table* entry);

/* Selection fields, choices and menu bars. */
PLAT_TEST_EXPORT int HandleSelectionFld(ND_Keyword* keyword, keyword_table* entry); /* MLTCHCFLD PSHBTNFLD SNGCHCFLD */
PLAT_TEST_EXPORT int HandleChoices(ND_Parm** slot, keyword_table* entry);           /* CHCACCEL CHOICE PSHBTNCHC */
PLAT_TEST_EXPORT int HandleCHCCTLorSFLCHCCTL(ND_Keyword* keyword, keyword_table* entry);
PLAT_TEST_EXPORT int HandleMNUBARCHC(ND_Parm** slot, keyword_table* entry);
PLAT_TEST_EXPORT int HandleMNUBARDSP(ND_Parm** slot, keyword_table* entry);

/* Messages, message-subfile fields and value mapping. */
PLAT_TEST_EXPORT int HandleMSGID(keyword_table* entry, ND_Parm** slot);
PLAT_TEST_EXPORT int HandleERRMSGIDorSFLMSGID(ND_Parm** slot, keyword_table* entry);
PLAT_TEST_EXPORT int HandleSFLMSGKEYorSFLPGMQ(SpecLevels level, ND_Keyword* keyword, keyword_table* entry,
                                              uint8_t condState);
PLAT_TEST_EXPORT int HandleMAPVAL(ND_Keyword* keyword, keyword_table* entry);

/* Help keywords and PRINT. `column8` and `savedLine` (the saved
 * display-size-conditioned line, may be null) are what the dispatcher has
 * at hand for HLPARA. */
PLAT_TEST_EXPORT int HandleHLPSEQ(ND_Parm** slot);
PLAT_TEST_EXPORT int HandleHLPDOC(ND_Parm** slot);
PLAT_TEST_EXPORT int HandleHLPSCHIDX(ND_Parm** slot);
PLAT_TEST_EXPORT int HandleHLPSHELF(ND_Keyword* keyword, keyword_table* entry);
PLAT_TEST_EXPORT int HandleHLPPNLGRP(ND_Parm** slot);
PLAT_TEST_EXPORT int HandleHLPRCD(ND_Parm** slot);
PLAT_TEST_EXPORT int HandleHLPARA(ND_Keyword* keyword, keyword_table* entry, char column8,
                                  const src_rec_info* savedLine);
PLAT_TEST_EXPORT int HandlePRINT(keyword_table* entry, ND_Parm** slot, uint8_t condState);

#ifdef __cplusplus
}
#endif
