// What the null-check passes on quadruples share: the local whose object a
// quadruple tests by dereferencing it, and the dumps of their per-block
// sets over the locals.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct codeattribute;

// The local a dereferencing quadruple tests for null, or -1: the first
// element of an operand list, else the first source, when it is a local.
// Only a virtual or interface call reaches through its receiver; a static
// call's first operand is an argument, and a nonvirtual call never touches
// the receiver before the callee runs. A null-checking pop is left out.
int nullcheck_tested_local(const codeattribute* c);

// The sets of the null-check family, in dump order.
enum nullcheck_set : int {
  NCSET_GEN,
  NCSET_KILL,
  NCSET_IN,
  NCSET_OUT,
  NCSET_EARLIEST,
  NCSET_GEN_DELAY,
  NCSET_KILL_DELAY,
  NCSET_GEN_EXPLICIT,
  NCSET_IN_EXPLICIT,
  NCSET_OUT_EXPLICIT,
};

// A run's sets as the dumps read them: set(ctx, block, which) gives the
// words of one set of a block, or none when the run does not keep it.
struct nullcheck_sets_view {
  int nlocal;           // locals 0 .. nlocal - 1; local i at bit 63 - i % 64 of word i / 64
  bool explicit_seen;   // the explicit-check sections are written
  const void* ctx;
  const uint64_t* (*set)(const void* ctx, int block, int which);
};

// The six sections (gen and kill, earliest, the two explicit ones,
// gen_delay and kill_delay, in and out) to the method's trace file, when
// dataflow tracing is on and there are locals: the _B form prints each set
// as a bit string of the locals (at most 64), the _V form as 64-bit words
// in hexadecimal. A block whose sets of a section are all empty gets no
// line there.
void dump_nullcheck_B(methodinformation* minfo, const nullcheck_sets_view& view);
void dump_nullcheck_V(methodinformation* minfo, const nullcheck_sets_view& view);
// The dump of the form the method's local count takes (_B up to 64).
void dump_nullcheck_sets(methodinformation* minfo, const nullcheck_sets_view& view);
// The word form's text of a set: "1" or "0" per local in increasing order,
// a blank before every local whose number is a positive multiple of 8.
// The text lives in one buffer that the next call overwrites.
const char* nullcheck_bit_string(int nlocal, uint64_t set);

}  // namespace torvane
