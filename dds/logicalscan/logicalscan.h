// logicalscan: the logical-file syntax scanner. The DDS compiler loads it by
// name for a logical-file source and calls ScanLogicalSrc once with the file
// node it prepared; the scanner builds the file's node tree (file and record
// keywords, record formats, join specifications, fields, key fields and
// select/omit specifications) and reports every syntax error through the
// compiler's diagnostics. The library also carries the scanners' chain
// walkers and state-visibility export.
#pragma once

#include "dds/screenscan/chainwalkers.h"
#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Scans the current source into `file`; returns `file`. */
PLAT_EXPORT ND_File* ScanLogicalSrc(ND_File* file);

#ifdef __cplusplus
}
#endif
