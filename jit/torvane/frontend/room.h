// The bytecode front end and inlining: the bytecode walk and prescan, the
// translation into code attributes, pre-resolution, the block graph and
// its depth-first list, loop structure, straightening and transformation,
// goto elimination, bytecode patterns, class hierarchy analysis and the
// inliner with its method traits, call sites and summaries.
//
// The other rooms of the compiler may use the headers included here and
// nothing else of this folder.
// Internal to the room: bytecode_pattern.h, call_sites.h, inline_native.h,
// inline_traits.h, loop_structure.h, opt_sceval.h,
// opt_switch.h, param_uses.h.
#pragma once

#include "jit/torvane/frontend/bb_goto_elimination.h"
#include "jit/torvane/frontend/bb_straighten.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/frontend/ipa_main.h"
#include "jit/torvane/frontend/jit_cha.h"
#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/frontend/loop_transform.h"
#include "jit/torvane/frontend/resolve_methods.h"
