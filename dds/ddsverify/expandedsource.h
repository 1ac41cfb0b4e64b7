// The expanded source section of the listing: the file as the compiler
// understood it, rebuilt in DDS column form from the node records, with the
// default keywords, the record buffers' indicators and every field's length
// and buffer positions. The entry itself is declared with the listing
// (writeExpandedSourceSection).
#pragma once

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes a database field occupies in its record. */
PLAT_EXPORT long Bytes(long length, char dataType, int doublePrecision, int variableLength);

#ifdef __cplusplus
}

class ddsListing;
// Writes the section of the file into the listing.
PLAT_TEST_EXPORT void writeExpandedSource(ND_File* file, ddsListing* listing);
#endif
