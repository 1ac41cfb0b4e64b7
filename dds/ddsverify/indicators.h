// Services the scanners and semantic rules call on whole files, records,
// fields and keywords: the indicator buffers of the records, message
// constants fetched from the host, the diagnostics of host-object lookups,
// and small node services (help kind, keyword split, indicator copy, record
// count).
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "forms/formextract/formextract.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Fills every record's option- and response-indicator lists. */
PLAT_EXPORT void CreateIndBuffer(ND_File* file);
/* The same, handing every record to `each` as soon as its lists are set, so
 * that a check of the record's buffer needs no walk of its own. */
PLAT_EXPORT void CreateIndBufferEach(ND_File* file, void (*each)(ND_Record* record, void* context), void* context);
/* 1 when the display field overlaps an earlier field of its record on
 * display size `size`; *conditioned is then 1 when that field has its own
 * indicators. */
PLAT_EXPORT int FldOverlap(ND_File* file, ND_Record* record, ND_Field* field, short size, int* conditioned);
/* Fetches the MSGCON text into the field; 1 fetched or tolerated, 0 failed. */
PLAT_EXPORT int GetMsgConstant(ND_File* file, ND_Keyword* msgcon, ND_Field* field);
/* Reports the outcome of a host-object lookup for the keyword naming it. */
PLAT_EXPORT void IssueObjError(EXTRC result, ND_Keyword* keyword);
/* Sets the help specification's kind from its keywords. */
PLAT_EXPORT void SetHlpType(ND_Help* help);
/* Makes one keyword per parameter, in place. */
PLAT_EXPORT void SplitKwParm(ND_Keyword* keyword);
/* A copy of an indicator list; null for a null or empty list. */
PLAT_EXPORT ND_Ind* CopyInds(ND_Ind* list);
/* Records of the file that are usable or kept (a leading "DUMMYREC" not
 * counted): 0, 1 or 2 (stops at 2). */
PLAT_EXPORT int Qry1or2Recs(ND_File* file);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <vector>

// The places of a record's fields on one display size, taken once, so that
// a check asking FldOverlap of every field need not set each field against
// every earlier one. mayOverlap(field) false means FldOverlap surely answers
// 0 for that field; true means it must be asked. Valid while the fields'
// places, lengths and line spans stay as they were.
class PLAT_EXPORT OverlapScreen {
public:
  OverlapScreen(ND_File* file, ND_Record* record, short size);
  bool mayOverlap(const ND_Field* field);

private:
  struct Place {
    const ND_Field* field;
    long start;   // linear place on the display
    long reach;   // the furthest its end may be, as a plain or a spanning field
    bool inside;  // on the display
    // Of the earlier fields on the display: the furthest start and reach.
    long startBefore;
    long reachBefore;
  };
  std::vector<Place> places_;  // in chain order
  size_t next_ = 0;            // where the next field asked is looked for first
};
#endif
