// The source reader and the directives: statements handed to the passes one
// at a time, /IF conditions, /FREE blocks and listing control. Their entries
// are declared in reader.h; the scanner below reaches the two it needs
// through the statement reader the reader hands it (scan/tokens.h); the
// stack of open sources they read is the core's (core/sourcestack.h).
//
// The other rooms of the verifier use nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/source/reader.h"
