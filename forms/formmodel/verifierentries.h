// Entries of the DDS verifier that the design model binds by name (the
// verifier sits above the model and is loaded only when needed). The
// verifier implements them; this header is the contract of both sides.
#pragma once

#include "forms/formworkspace/nodes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the verifier's vocabulary says of one keyword token. */
typedef struct LUMOKWDFACTS {
  char name[12];       /* the keyword's name, upper case */
  uint8_t fileKind;    /* DDS_TYPES of the vocabulary the token belongs to */
  uint8_t nodeKinds;   /* levels: file 1, record 2, field 4, key 8, join 16, select/omit 32, help 64 */
  uint8_t condFlags;   /* 1 indicators allowed, 2 display-size condition allowed */
  uint8_t unknown;     /* 1 for the vocabulary's UNKNOWN keyword */
  int16_t minParms;
  int16_t maxParms;
  /* Where the keyword may stand on a field, in the designer's bits (see
   * KWDFIELDMASKS); all bits set where the vocabulary does not restrict. */
  uint8_t recordKinds;
  uint8_t usages;
  uint16_t shifts;
  uint32_t fieldKinds;
} LUMOKWDFACTS;

/* 1 with `facts` filled when `token` is a keyword of a vocabulary, else 0. */
#define LUMO_KWD_FACTS_ENTRY "lumoKeywordFacts"
typedef int (*LumoKeywordFactsFn)(unsigned token, LUMOKWDFACTS* facts);

/* 1 with `facts` filled as for the keyword, its field masks those of its
 * value `valueToken` (CHECK(ME)), else 0. */
#define LUMO_KWD_VALUE_FACTS_ENTRY "lumoKeywordValueFacts"
typedef int (*LumoKeywordValueFactsFn)(unsigned token, unsigned valueToken, LUMOKWDFACTS* facts);

/* The text of value `valueToken` of keyword `keywordToken` ("*SCRBAR"), or
 * null when the keyword has no such value. */
#define LUMO_VALUE_NAME_ENTRY "lumoValueName"
typedef const char* (*LumoValueNameFn)(unsigned keywordToken, unsigned valueToken);

/* Verifies one keyword of `owner` in the design `file`, named `designName`;
 * non-zero when it found an error. */
#define LUMO_KWD_CHECK_ENTRY "lumoPastedKWDVerifier"
typedef int (*LumoKeywordCheckFn)(const char* designName, ND_File* file, ND_Keyword* keyword,
                                  anynode* owner);

/* The library that holds them. */
#define LUMO_VERIFIER_LIBRARY "ddsverify"

#ifdef __cplusplus
}
#endif
