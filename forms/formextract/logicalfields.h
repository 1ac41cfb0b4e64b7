// The entries of the logical-file extraction library that the reference
// extraction binds by name for each field of a logical file design, and the
// record its lookup answers in. Results are in the one-byte EXTRC scheme.
#pragma once

#include <cstdint>

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What QryLFFld found of a field. */
enum lffld_flags {
  LFF_NOT_FOUND = 0x01,    /* no (further) based-on file holds the field */
  LFF_BAD_JOIN_REF = 0x02, /* found, but the field's JREF names no file of the join */
  LFF_NO_BASED_ON = 0x40   /* the record names no based-on file at all */
};
typedef struct LFFLDOUT {
  uint8_t flags;                     /* lffld_flags */
  uint8_t joinRef;                   /* the join file, from 1; 0 outside a join */
  char basedOnFile[2 * ND_NAME_LEN]; /* "LIB/FILE" or "FILE" */
  char basedOnRecord[ND_NAME_LEN];   /* the based-on record format, empty for the file's own */
} LFFLDOUT;

/* A CONCAT field: its length and type from the fields it joins, where the
 * record already knows them. */
PLAT_EXPORT uint8_t PrepLFCctFld(ND_File* file, ND_Record* record, ND_Field* field);
/* An SST field: character, its length from the keyword or the rest of the
 * field it takes a part of. */
PLAT_EXPORT uint8_t PrepLFSstFld(ND_File* file, ND_Record* record, ND_Field* field);
/* A RENAME field: the based-on field it renames becomes the referenced name. */
PLAT_EXPORT uint8_t PrepLFRnmFld(ND_File* file, ND_Record* record, ND_Field* field);
/* The `candidate`-th based-on file (from 0) that may hold the field `name`;
 * `joinRef` is the field's JREF number (0 none). Answers the PFILE or JFILE
 * keyword that names the file, null when there is none. */
PLAT_EXPORT const void* QryLFFld(ND_File* file, ND_Record* record, ND_Field* field, int candidate, const char* name,
                                 int joinRef, LFFLDOUT* out);
/* Reconciles the field's own entries with its based-on definition: a type
 * without decimal positions keeps none (33 when the field gave some). */
PLAT_EXPORT uint8_t SetLFFldInfo(ND_File* file, ND_Record* record, ND_Field* field);

#ifdef __cplusplus
}
#endif
