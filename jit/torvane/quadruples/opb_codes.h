// The sub-operation codes of the operation quadruples (the listing names
// them "add" to "mask"), with the two reversed forms the x87 generators
// make from subtraction and division.
#pragma once

namespace torvane {

enum : int {
  OPB_ADD = 1,
  OPB_SUB = 2,
  OPB_MUL = 3,
  OPB_AND = 4,
  OPB_OR = 5,
  OPB_XOR = 6,
  OPB_MAX = 7,
  OPB_MIN = 8,
  OPB_IEEEREM = 9,
  OPB_ATAN2 = 10,
  OPB_POW = 11,
  OPB_DIV = 12,
  OPB_REM = 13,
  OPB_SHL = 14,
  OPB_SHR = 15,
  OPB_USHR = 16,
  OPB_NEG = 19,
  OPB_ABS = 23,
  OPB_SIN = 25,
  OPB_COS = 26,
  OPB_TAN = 27,
  OPB_EXP = 31,
  OPB_LOG = 32,
  OPB_SQRT = 33,
  OPB_CEIL = 34,
  OPB_FLOOR = 35,
  OPB_RINT = 36,
  OPB_RSUB = 45,
  OPB_RDIV = 46,
};

}  // namespace torvane
