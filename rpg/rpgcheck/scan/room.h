// The scanner and its parsers: tokens and literals, the fixed-column field
// parsers, the keyword-area parser, the statement interpreter, the
// expression builder with the operand blocks of the intermediate output, and
// host object names.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/scan/scanclass.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/scan/keywords.h"
#include "rpg/rpgcheck/scan/interp.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "rpg/rpgcheck/scan/operandblocks.h"
