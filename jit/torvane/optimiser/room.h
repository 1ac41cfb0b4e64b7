// The bytecode-level optimiser: its driver, the dataflow framework and the
// analyses on the bytecode form (class flow, null and array checks, field
// privatisation, type flow, producer removal), reaching definitions, local
// shrinking and the optimiser's steps of the quadruple phase.
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
// Internal to the room: df_abstract_stack.h, df_analyses.h, df_arraycheck.h,
// df_classflow.h, df_deadstore.h, df_privatize.h, df_typeflow.h,
// jit_dataflow.h, opt_privatize.h.
#pragma once

#include "jit/torvane/optimiser/array_ranges.h"
#include "jit/torvane/optimiser/df_constfold.h"
#include "jit/torvane/optimiser/df_nullcheck.h"
#include "jit/torvane/optimiser/df_ud_du.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/optimiser/optimize_driver.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/optimiser/shrink_local_var.h"
