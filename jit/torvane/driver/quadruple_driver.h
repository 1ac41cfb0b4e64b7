// The quadruple phase of a compile: quadruple generation and the passes on
// quadruples in their fixed order, each switched by its option, and the
// failure code of the first pass that fails.
#pragma once

#include "jit/torvane/quadruples/dfa_scratch.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

// 0 on success, 1 on failure with *failure the code of the failing step.
int quadruple_phase_driver(methodinformation* minfo, int* failure);

// The failure codes of the phase's steps.
enum : int {
  QFAIL_GENERATE = 11,
  QFAIL_STRAIGHTEN = 12,
  QFAIL_REBUILD_CFG = 13,
  QFAIL_LOOP_TABLES = 14,
  QFAIL_COPYPROPA_FIRST = 15,
  QFAIL_DEADSTORE_FIRST = 16,
  QFAIL_NULLCHECK = 18,
  QFAIL_COMMONING = 19,
  QFAIL_COPYPROPA_ITERATION = 20,
  QFAIL_BWD_COPYPROPA = 22,
  QFAIL_DEADSTORE_AFTER_SHRINKING = 23,
  QFAIL_LOOP_OPTIMISER = 24,
  QFAIL_ATHROW = 27,
  QFAIL_MEANTIME = 28,
  QFAIL_LAST_CALL = 29,
  QFAIL_LVAR_TABLE = 30,
  QFAIL_LOCAL_TABLE_BLOCK0 = 31,
  QFAIL_LOCAL_TABLE_BLOCK = 32,
  QFAIL_MOVE_COPY = 33,
  QFAIL_SHRINKING = 35,
  QFAIL_ARRAYCHECK = 36,
  QFAIL_EXPLICIT_NULLCHECK = 37,
  QFAIL_COPYPROPA_LAST = 38,
  QFAIL_FIXED_REGISTERS = 39,
  QFAIL_ARCH_TRANSFORM = 245,
};

}  // namespace torvane
