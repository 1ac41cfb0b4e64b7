// The intermediate code and quadruple generation: the table of the
// quadruple operations (opcodes.h), the records of blocks and code
// attributes, the opcode property tables, the records the stack mapping
// leaves, the dataflow scratch control, use-def chains, slot insertion and
// block renumbering, the dumps, listings and consistency checks of a
// method's compile state, and the generation of quadruples with its
// bytecode transformation, catch tables and fixed-register wishes.
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/gencode_catch.h"
#include "jit/torvane/quadruples/gencode_prequad.h"
#include "jit/torvane/quadruples/gencode_quadruple.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/memcopy_intrinsic.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/opcodes.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/quadruples/triv_invoke.h"
