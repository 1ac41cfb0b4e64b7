// The data table: constant blocks laid out after the method body, read by
// instructions through a placeholder address that the DATATABLE SECTION
// fills.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/datatable/gen_datatable.h"
