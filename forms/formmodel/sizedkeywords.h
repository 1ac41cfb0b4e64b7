// Keywords of a subfile control record that hold one value for both
// display sizes or a copy for each (SFLSIZ, SFLPAG, SFLLIN, SFLMSGRCD):
// finding the copy that serves a size, writing into it, and giving the
// second size a copy of its own or taking it away again.
#pragma once

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "platform/win/exports.h"

namespace sizedkw {

// The display size (0 or 1) the record is laid out for first.
PLAT_EXPORT unsigned primarySize(RecordNode& record);
// The live copy of the token on the record that follows the keyword, or null.
PLAT_EXPORT ND_Keyword* copyAfter(RecordNode& record, tokens token, ND_Keyword* keyword);
// The copy in effect on the display size (0 or 1): one made for that size,
// or on the primary size one for both; on the other size the one for both
// only with allowShared. Null when none serves.
PLAT_EXPORT ND_Keyword* effectiveKeyword(RecordNode& record, tokens token, unsigned size, bool allowShared);
// Writes the number into the copy that serves the primary size (second 0)
// or the other one; 1 when a copy took it.
PLAT_EXPORT int writeValueForSize(RecordNode& record, tokens token, par_type kind, short value, int second);
// Gives the second display size a copy of its own with the value (on), or
// makes one keyword serve both sizes again (off).
PLAT_EXPORT void makeSizeSpecific(RecordNode& record, tokens token, par_type kind, short value, int on);
// The record's own note of the value on a size (SFLPAG, SFLSIZ, SFLLIN).
PLAT_EXPORT void cacheValue(ND_Record* record, tokens token, unsigned size, short value);
// Notes again, for both display sizes, the value of the keyword's token
// (SFLPAG, SFLSIZ, SFLLIN; any other is ignored) that the record's live
// copies give: 0 where none serves; a subfile size held in a program field
// counts as the page.
void refreshCachedValues(RecordNode& record, tokens token);

}  // namespace sizedkw
