// Constant folding of integer operations (see df_constfold.h).
#include "jit/torvane/optimiser/df_constfold.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <climits>

namespace torvane {
namespace {

// The trace line goes to the method's IL file with the dataflow dumps on.
FILE* foldTrace(methodinformation* minfo) {
  if (!minfo || gDebug.level < 20 || !(gDebug.status & DEBUG_STATUS_DFAO)) return nullptr;
  return minfo->channels[CH_IL];
}

const char* iop2Name(uint16_t op) {
  static const char* const kNames[] = {"???", "add", "sub", "mul", "and", "or",  "xor", "max", "min",
                                       "???", "???", "???", "div", "rem", "shl", "shr", "ushr"};
  return op < sizeof kNames / sizeof kNames[0] ? kNames[op] : "???";
}

const char* iop1Name(uint16_t op) {
  switch (op) {
    case 19: return "neg";
    case 20: return "i2b";
    case 21: return "i2c";
    case 22: return "i2s";
    case 23: return "abs";
    case 24: return "not";
    case 40: return "i2z";
    default: return "???";
  }
}

// Wrapping arithmetic on the two's-complement values.
int32_t wrap(uint32_t v) { return int32_t(v); }

}  // namespace

int fold_iop2_const(methodinformation* minfo, uint16_t op, int32_t a, int32_t b, int32_t* result) {
  const uint32_t ua = uint32_t(a), ub = uint32_t(b);
  const bool division = b != 0 && b != INT32_MIN && a != INT32_MIN;
  int32_t r;
  switch (op) {
    case 1: r = wrap(ua + ub); break;
    case 2: r = wrap(ua - ub); break;
    case 3: r = wrap(ua * ub); break;
    case 4: r = a & b; break;
    case 5: r = a | b; break;
    case 6: r = a ^ b; break;
    case 7: r = a > b ? a : b; break;
    case 8: r = a < b ? a : b; break;
    case 12:
      if (!division) return 0;
      r = a / b;
      break;
    case 13:
      if (!division) return 0;
      r = a % b;
      break;
    case 14: r = wrap(ua << (ub & 31)); break;
    case 15:
      if (a < 0) return 0;
      r = a >> (b & 31);
      break;
    case 16:
      if (a < 0) return 0;
      r = int32_t(ua >> (ub & 31));
      break;
    default: return 0;
  }
  *result = r;
  if (FILE* s = foldTrace(minfo)) {
    jit_fprintf(s, "ICONST %d,ICONST %d,iop2-%s => ICONST %d\n", a, b, iop2Name(op), r);
    fflush(s);
  }
  return 1;
}

int fold_iop1_const(methodinformation* minfo, uint16_t op, int32_t v, int32_t* result) {
  const uint32_t uv = uint32_t(v);
  int32_t r;
  switch (op) {
    case 19: r = wrap(0u - uv); break;
    case 20: r = int8_t(uv & 0xFF); break;
    case 21: r = int32_t(uv & 0xFFFF); break;
    case 22: r = int16_t(uv & 0xFFFF); break;
    case 23: r = v >= 0 ? v : wrap(0u - uv); break;
    case 24: case 42: r = v == 0 ? 1 : 0; break;
    case 40: r = v == 0 ? 0 : 1; break;
    default: return 0;
  }
  *result = r;
  if (FILE* s = foldTrace(minfo)) {
    jit_fprintf(s, "ICONST %d,iop1-%s => ICONST %d\n", v, iop1Name(op), r);
    fflush(s);
  }
  return 1;
}

}  // namespace torvane
