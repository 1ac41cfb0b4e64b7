// Validation of one keyword parameter against the kind of value its keyword
// expects at that place. The scanner has cut the parameter into KeywdData and
// classified its syntax; ParValidate accepts and converts it (and in the first
// pass creates the ND_Parm that carries it) or returns the DDS message number
// that the caller reports.
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Checks the parameter in KeywdData as a value of `kind` for the keyword
 * `token` (for kinds 1, 2, 13, 91 and 92 the token or code of the value,
 * which is what gets stored). In the first pass `*parm` receives the new
 * node; in later passes `*parm` is the existing parameter checked again.
 * Returns 0 when accepted, else a DDS message number. */
PLAT_EXPORT unsigned ParValidate(par_type kind, ND_Parm** parm, int column, int token, ParmType syntax);

/* The syntax class that a value of `kind` has when written. */
PLAT_TEST_EXPORT ParmType SetActualParmType(par_type kind);

/* The syntax class of a stored value of `kind`. */
PLAT_TEST_EXPORT ParmType ChkActualParmType(char* text, short length, par_type kind, ND_File* file);

/* Byte-wise comparison over the shorter length; on an equal prefix the
 * shorter text is the smaller. -1, 0 or 1. */
PLAT_TEST_EXPORT int CompareStr(char* a, char* b, int lengthA, int lengthB);

/* Compares two decimal numbers given as text ("-1,5", "+002.10"); a missing
 * text sorts first. -1, 0 or 1. */
PLAT_TEST_EXPORT int StrNumCmp(char* a, char* b);

#ifdef __cplusplus
}

/* Whether a parameter validated as `kind` keeps its value as text. */
PLAT_EXPORT bool ParmKindHoldsText(par_type kind);
// Whether a parameter validated as `kind` keeps a 16-bit number (any of the
// keyword number kinds, such as 12, 58 SFLPAG or 59 SFLSIZ).
PLAT_EXPORT bool ParmKindHoldsNumber(par_type kind);
#endif
