// Class-initialisation sites: a call of a stub after the method body that
// has the run time initialise the class; the run time then rewrites the
// six-byte site into a no-op, so the check costs nothing afterwards.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"

namespace torvane {

// The stubs of the pass's sites (the sizing pass counts their bytes).
void gen_clinit_stubs(instgenattribute* st);
// The stubs of the pass's unresolved field and static sites.
void gen_field_site_stubs(instgenattribute* st);

}  // namespace torvane
