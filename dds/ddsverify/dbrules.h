// Semantic rules for the date and time keywords of every file kind and for
// keywords of physical and logical files. Each rule checks the current
// keyword (Gsem_KwdPtr) of the current field (Gsem_FldPtr) or key field
// (Gsem_KeyPtr) of the file Gsem_FilePtr, reports and marks what does not fit.
#pragma once

#include "dds/ddsverify/scanstate.h"

#ifdef __cplusplus
extern "C" {
#endif

void DBRule304(void);  /* DATSEP */
void DBRule305(void);  /* DATFMT */
void DBRule306(void);  /* TIMSEP */
void DBRule307(void);  /* TIMFMT */
void DBRule308(void);  /* VARLEN */
void PFRule301(void);
void PFRule302(void);
void PFRule303(void);
void PFRule309(void);  /* DFT */
void PFRule310(void);  /* ALWNULL */
void PFRule401(void);
void PFRule402(void);
void PFRule403(void);
void PFRule404(void);
void PFRule405(void);
void PFRule406(void);
void PFRule407(void);

#ifdef __cplusplus
}
#endif
