// The test-and-throw checks and their exception stubs: a check's compare
// and forward jump, and the out-of-line stub sections that call the
// throwers.
//
// The other rooms of the emitter may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/x86/stubs/gen_exception_stubs.h"
