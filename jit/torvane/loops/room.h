// The loop optimiser: dependence graphs of loop versions, induction
// variables, versioning tests and the code of the versions.
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/loops/lopt2.h"
