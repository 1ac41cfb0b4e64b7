// Revocation of the compiled code of freed classes and its deferred
// release: revoked code is queued, handed over between two slots and given
// back to the block allocator by a later allocator call, once no thread can
// still be running it.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

void jit_revoke_init();
void revoke_committed_codes(ClassClass* cb);
// The deferred release; answers the bytes given back.
uint32_t jit_release_revoked();

}  // namespace torvane
