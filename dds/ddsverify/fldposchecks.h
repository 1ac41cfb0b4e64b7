// The column entries of a field (reference, length, data type, decimal
// positions, usage, location) held against its keywords and against each
// other once the field's keywords are known; the defaults that the columns
// leave open are filled in.
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A field of a display file (the scanner, and again the semantic rules). */
PLAT_EXPORT void DSPChkKwAgaintFldPosEntry(ND_File* file, ND_Record* record, ND_Field* field);
/* A field of a printer file. */
PLAT_EXPORT void PRTChkKwAgaintFldPosEntry(ND_File* file, ND_Field* field);
/* The current field (CurFldPtr) of a physical or logical file. */
PLAT_TEST_EXPORT void RelChkAndSetDef(int applyDefaults);

/* A printer keyword (value 0) or one of its values against the current
 * field: 0 or the message number. */
PLAT_TEST_EXPORT unsigned ChkPrtKwdOnFld(tokens keyword, tokens value);
/* A bar-code type against the current field: 0, 7678 or 7697. */
unsigned ChkBarcodeTypeOnFld(tokens value);
/* The length of the current database field against its data type: 1 valid,
 * 0 reported. */
int ChkDBFldLength(void);

#ifdef __cplusplus
}
#endif
