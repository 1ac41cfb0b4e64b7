// printscan: the printer-file syntax scanner of the DDS compiler. The
// compiler loads the library by name and calls ScanPrinterSrc once per
// printer-file source; the scanner builds the node records of the design
// under the file node and reports every syntax error through the compiler's
// diagnostics. The chain walkers and the state-visibility export that every
// DDS scanner library carries are declared in dds/screenscan/chainwalkers.h.
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "dds/screenscan/chainwalkers.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Scans the whole source of the compile run into `file`. The result (0) is
 * not used: the outcome is the node tree and the diagnostics. A failed node
 * allocation ends the scan (the compiler has reported it). */
PLAT_EXPORT int ScanPrinterSrc(ND_File* file);

/* Scans the keyword area (columns 45-80) of the current statement and of the
 * keyword statements that follow it at specification level `level` (0 file,
 * 1 record, 7 field, 17 record keywords before the first record), appending
 * one keyword node per keyword to the chain at `chain`. On return SrcPtr is
 * at the next statement to classify, or null at the end of the source. */
PLAT_EXPORT void ProcessPrtKwd(SpecLevels level, ND_Keyword** chain);

#ifdef __cplusplus
}
#endif
