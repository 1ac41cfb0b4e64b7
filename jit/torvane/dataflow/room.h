// Dataflow on quadruples: liveness, call dominance, meantime, constant
// tables, commoning, move copy, synchronisation optimisation, register
// constraints, copy propagation and constant evaluation, dead stores and
// dead code, array and null check elimination and the architecture
// transform.
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
// Internal to the room: counted_loop.h, create_dom.h, dfq_arraycopy.h,
// dfq_commoning.h, dfq_commoning_records.h, dfq_copypropa.h, dfq_deadstore.h,
// dfq_emptyloop.h, dfq_forwarding.h, dfq_movecopy.h, dfq_nullcheck_common.h,
// dfq_syncopt_pairs.h, flow_sets.h.
#pragma once

#include "jit/torvane/dataflow/const_table.h"
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_calldom.h"
#include "jit/torvane/dataflow/dfq_constraint_propa.h"
#include "jit/torvane/dataflow/dfq_delayed_index.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/dataflow/dfq_meantime.h"
#include "jit/torvane/dataflow/dfq_nullcheck.h"
#include "jit/torvane/dataflow/dfq_syncopt.h"
