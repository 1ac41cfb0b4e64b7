// Checks of the fixed columns 7 to 44 of a DDS field statement: the
// conditioning indicators, the reference column, length, data type, decimal
// positions, usage and location; and the display length of a field.
// Positions count from 0 (position 6 is column 7).
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the text at `position` equals one of the `count` values of
 * `length` characters each (given back to back; *index receives its place);
 * 1 when none does (message reported at the position when not 0). A value
 * may hold the line's terminator, which then matches a line ending there. */
PLAT_EXPORT int VerField(const char* text, int position, int length, const char* values, int count,
                         unsigned long message, int* index);

/* The conditioning indicators of one statement, over as many lines as they
 * take; *line moves on to the line that carries the statement (null when
 * the source ended). */
PLAT_EXPORT ND_Ind* ScanInd(src_rec_info** line, int* error, int* orphan);

PLAT_EXPORT int ChkLocationLine(src_rec_info* line, short* row);
PLAT_EXPORT int ChkLocationPos(int relativeAllowed, src_rec_info* line, ND_File* file, short* column, short row,
                               ND_Field* field, int spare);
PLAT_EXPORT int HandleCnstFld(ND_Field* field, src_rec_info* line, ND_File* file);
PLAT_EXPORT int ChkFieldLength(ND_Field* field, src_rec_info* line);
PLAT_EXPORT int ChkDataTypeAndDecPos(ND_Field* field, src_rec_info* line, const char* allowedTypes, int report);
PLAT_EXPORT void HandleDBCols29to44(int message);
PLAT_EXPORT void ChkUsageAndLoc(const char* fromColumn38, const char* allowedUsages);
PLAT_EXPORT int ChkFldDataAndDec(src_rec_info line);
PLAT_EXPORT void SetDataType(void);

/* Gives a complete named display or printer field its field kind from its
 * data type and data class; constants keep theirs. */
PLAT_EXPORT void SetFieldKind(ND_Field* field);

/* Screen or print positions that the field occupies. */
PLAT_EXPORT unsigned short QryDispLen(ND_Field* field);
/* The length plus the punctuation that the edit code adds. */
PLAT_TEST_EXPORT short EditCodeLength(short length, short decimals, char code);

#ifdef __cplusplus
}
#endif
