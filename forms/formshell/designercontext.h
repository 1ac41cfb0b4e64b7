// The designer context that the frame holds and the design model's creating
// functions work in (formmodel.h).
#pragma once

#include "forms/formworkspace/nodes.h"

/* The designer context that the creating functions work in: the open file,
 * the designer's globals block (PMINFO_GLOBALS_SIZE bytes: the temporary
 * directory at PMINFO_TMPDIR, the flag byte at PMINFO_FLAGS) and its message
 * record. */
typedef struct PMINFO {
  ND_File* file;
  void* globals;
  void* messages;
} PMINFO;

#define PMINFO_GLOBALS_SIZE 1604
#define PMINFO_TMPDIR 262
#define PMINFO_FLAGS 176
#define PMINFO_DBCS_BIT 0x02
