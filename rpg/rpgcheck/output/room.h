// Output specifications: the output pass, record, field and external lines,
// and the output positions.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/output/outputpass.h"
