// The commoning on quadruples: redundant expressions kept in cache locals
// and deferred field and array stores. These are the services its walks
// share with the other passes.
#pragma once

namespace torvane {

struct methodinformation;

// Whether the receiver of the call at `position` of the block is a local
// whose last definition before the call, in the same block, is an OPC_NEW:
// the nearest receiver argument copy (argument slot 0) before the call must
// read a local, and the nearest definition of that local before the copy
// must be the allocation. Looks only inside the block; minfo is not read.
int is_fresh_receiver(methodinformation* minfo, const struct bbattribute* bb, int position);

}  // namespace torvane
