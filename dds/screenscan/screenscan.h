// screenscan: the display-file syntax scanner of the DDS compiler. The
// compiler loads the library by name and calls ScanDisplaySrc once per
// display-file source; the scanner builds the node records of the design
// under the file node and reports every syntax error through the compiler's
// diagnostics. Its chain walkers are declared in chainwalkers.h (kept apart:
// the design model has walkers of the same names for its own callers).
#pragma once

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Scans the display-file source of the running compile into `file`. The
 * result carries no meaning; the outcome is the node tree and the
 * diagnostics. */
PLAT_EXPORT int ScanDisplaySrc(ND_File* file);

#ifdef __cplusplus
}
#endif
