// Chain walkers and the state-visibility block that every DDS syntax scanner
// library (display, printer, logical) exports besides its scan entry. One
// object library (scanwalkers) is linked into each of them. The design model
// exports walkers of the same names (formmodel.h), so this header is never
// included together with it, and callers bind these by name from the
// scanner library they loaded (the loader keeps a library's names local).
#pragma once

#include "platform/win/exports.h"

#ifdef SCANWALKERS_BUILDING
#define SCANWALKERS_OWN PLAT_EXPORT_OWN
#else
#define SCANWALKERS_OWN
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The previous node of a chain that is not dropped, or null. */
SCANWALKERS_OWN void* QryPrv(void* node);
/* The next node of a chain that is not dropped, or null. */
SCANWALKERS_OWN void* QryNxt(void* node);

/* Number of entries of the visibility block. */
#define SCAN_VISIBLE_COUNT 34
/* Addresses of the compiler's scanner variables, filled by MakeVisible, so
 * that the whole scanner state can be inspected at one place. */
SCANWALKERS_OWN extern void* VisibleScanState[SCAN_VISIBLE_COUNT];
/* Fills VisibleScanState; may be called at any time. */
SCANWALKERS_OWN void MakeVisible(void);

#ifdef __cplusplus
}
#endif
