/* The referenced database field's details, as the extraction library
 * gives them (QryDBFld); callers that bind the library by name include
 * this alone. */
#pragma once

#include <stdint.h>

#include "forms/formworkspace/nodes.h"

/* The referenced database field as the host (or the design) holds it. */
enum dbflddet_flags { DBF_DOUBLE = 0x04, DBF_FROM_DESIGN = 0x08, DBF_VARLEN = 0x10, DBF_ALWNULL = 0x20 };
typedef struct DBFLDDET {
  ND_File* file;                    /* in */
  ND_Field* field;                  /* in, or null */
  ND_Keyword* firstKeyword;         /* out: the field's first extracted keyword (from the design) */
  char alias[9];                    /* in: empty asks no host for a field node */
  char fileName[ND_NAME_LEN];       /* in: "*SRC..." for a source reference */
  char library[ND_NAME_LEN];
  char record[ND_NAME_LEN];
  char fieldName[ND_NAME_LEN];
  char shift;                       /* keyboard shift, else the data-type letter */
  char dataType;
  uint16_t typeCode;
  uint16_t length, decimals, allocated;
  uint8_t flags;                    /* dbflddet_flags */
  char fieldAlias[31];
  char text[51];
  char headings[3][21];
  char editCode, modifier;
  char editWord[257];
  uint16_t further;
  void* request;                    /* the validity checks still to read (QryNxtVCKwd) */
} DBFLDDET;
