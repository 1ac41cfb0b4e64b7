// The source reader and the directives: the stack of open sources (main
// source and /COPY members), statements handed to the passes one at a time,
// /IF conditions, /FREE blocks and listing control.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/source/sourcestack.h"
