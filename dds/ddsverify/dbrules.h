// Semantic rules for the date and time keywords of every file kind and for
// keywords of physical and logical files. Each rule checks the current
// keyword (Gsem_KwdPtr) of the current field (Gsem_FldPtr) or key field
// (Gsem_KeyPtr) of the file Gsem_FilePtr, reports and marks what does not fit.
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

PLAT_EXPORT void DBRule304(void);  /* DATSEP */
PLAT_EXPORT void DBRule305(void);  /* DATFMT */
PLAT_EXPORT void DBRule306(void);  /* TIMSEP */
PLAT_EXPORT void DBRule307(void);  /* TIMFMT */
PLAT_EXPORT void DBRule308(void);  /* VARLEN */
PLAT_EXPORT void PFRule301(void);
PLAT_EXPORT void PFRule302(void);
PLAT_EXPORT void PFRule303(void);
PLAT_EXPORT void PFRule309(void);  /* DFT */
PLAT_EXPORT void PFRule310(void);  /* ALWNULL */
PLAT_EXPORT void PFRule401(void);
PLAT_EXPORT void PFRule402(void);
PLAT_EXPORT void PFRule403(void);
PLAT_EXPORT void PFRule404(void);
PLAT_EXPORT void PFRule405(void);
PLAT_EXPORT void PFRule406(void);
PLAT_EXPORT void PFRule407(void);

#ifdef __cplusplus
}
#endif
