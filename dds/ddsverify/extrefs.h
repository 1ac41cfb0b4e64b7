// External field references: a field with "R" in column 29 takes its
// attributes and keywords from another field, of the same source or of a
// host database file.
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Resolves the reference of the scanner's current field (FilePtrDfsn,
 * CurRecPtr, CurFldPtr): 1 when it was resolved, else 0 (also without a
 * reference). Failures are reported against the field's statement. */
PLAT_EXPORT int HandleExtReference(void);

/* Splits "library/file" (a "/" inside double quotes does not split, nor one
 * in the first position); without a split the whole text is the file and
 * the library stays as it was. Both outputs hold up to 10 characters. */
PLAT_TEST_EXPORT void CopyLibFileName(char* text, int length, char* library, char* file);

#ifdef __cplusplus
}
#endif
