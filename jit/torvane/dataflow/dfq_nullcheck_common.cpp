// What the null-check passes on quadruples share (see dfq_nullcheck_common.h).
#include "jit/torvane/dataflow/dfq_nullcheck_common.h"

#include "jit/torvane/dataflow/dfq_copypropa.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <cstdarg>
#include <cstdio>

namespace torvane {

// Answers which local a quadruple's dereference tests for null, and prints the per-block sets of
// the null-check passes to the method's trace file. The three dump entry points lead to one
// routine, which walks a fixed table of sections and asks the caller's view for each block's
// words. Sets print either as binary digits, from one word, or as hexadecimal words, and both
// forms put local 0 at the leftmost bit.
int nullcheck_tested_local(const codeattribute* c) {
  const uint32_t opc = Get_OPC(c->op);
  if (!opcHas(c->op, QATTR_DEREF) || opc == OPC_POPN) return -1;
  // An invoke counts only when its kind lies from INVOKE_OP_VIRTUAL to INVOKE_OP_INTERFACE_QUICK;
  // the range test relies on the numeric order of those kinds.
  if (opc >= OPC_IINVOKE && opc <= OPC_VINVOKE) {
    const uint32_t kind = opcodeKind(c->op);
    if (kind < INVOKE_OP_VIRTUAL || kind > INVOKE_OP_INTERFACE_QUICK) return -1;
  }
  const unit* object = (c->q.flags & 3) == OPERANDS_LIST ? c->q.list : &c->q.first;
  if (!object || unitClass(*object) != MC_LOCAL) return -1;
  return object->data;
}

namespace {

// Holds 64 digits, the blanks between groups of eight and the terminator. Every call of
// nullcheck_bit_string overwrites it, so a result must be printed before the next call.
char gBitString[64 + 8 + 1];

struct Section {
  const char* sets;  // the header's names of the sets
  int first, second; // second -1: a one-set section
  bool explicitOnly;
};
const Section kSections[] = {
    {"gen, kill", NCSET_GEN, NCSET_KILL, false},
    {"earliest", NCSET_EARLIEST, -1, false},
    {"gen_explicit", NCSET_GEN_EXPLICIT, -1, true},
    {"in_explicit, out_explicit", NCSET_IN_EXPLICIT, NCSET_OUT_EXPLICIT, true},
    {"gen_delay, kill_delay", NCSET_GEN_DELAY, NCSET_KILL_DELAY, false},
    {"in, out", NCSET_IN, NCSET_OUT, false},
};

// Each piece goes out, and is flushed, only while the method's trace file
// is open and the filter admits it.
void put(methodinformation* minfo, const char* format, ...) __attribute__((format(printf, 2, 3)));
void put(methodinformation* minfo, const char* format, ...) {
  FILE* s = minfo->channels[CH_DEBUG];
  // Leaving before va_start means no va_end is owed here.
  if (!s || !jit_thread_filter_passes()) return;
  va_list args;
  va_start(args, format);
  char text[512];
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The finished text goes through "%s" so that a percent sign in a method name is not read as a
  // format again.
  jit_fprintf(s, "%s", text);
  fflush(s);
}

void dump(methodinformation* minfo, const nullcheck_sets_view& view, bool wordForm) {
  if (!copypropa_trace_on(minfo) || view.nlocal <= 0) return;
  const int words = (view.nlocal + 63) / 64;
  // The word form's sets hold nothing beyond the method's locals.
  const uint64_t mask = view.nlocal >= 64 ? ~uint64_t(0) : ~(~uint64_t(0) >> view.nlocal);
  const char* name = minfo->mb_back_chain->fb.name;
  for (const Section& s : kSections) {
    if (s.explicitOnly && !view.explicit_seen) continue;
    // The one-set headers of the two forms differ in their punctuation.
    const char* tail = s.second >= 0 ? "" : wordForm ? " " : ", ";
    put(minfo, "=== Dataflow nullcheck_%c {%s} %s%s ===\n", wordForm ? 'B' : 'V', name, s.sets, tail);
    for (int b = 0; b < minfo->n_bb; ++b) {
      // A null pointer stands for a set the pass does not keep and counts as empty: the word form
      // prints it as zeros, the other form prints no words.
      const uint64_t* a = view.set(view.ctx, b, s.first);
      const uint64_t* c = s.second >= 0 ? view.set(view.ctx, b, s.second) : nullptr;
      bool any = false;
      for (int w = 0; w < words; ++w) {
        if (wordForm) {
          // The mask drops bits past the last local; with 3 locals only the top three bits of word
          // 0 count.
          any |= (a && (a[0] & mask)) || (c && (c[0] & mask));
          break;
        }
        any |= (a && a[w]) || (c && c[w]);
      }
      // Blocks whose sets are all empty get no line, though the section's header still appears.
      if (!any) continue;
      put(minfo, "[BB:%3d] ", b);
      if (wordForm) {
        // Two separate puts, because both strings would share the one buffer.
        put(minfo, "%s,", nullcheck_bit_string(view.nlocal, a ? a[0] & mask : 0));
        if (s.second >= 0) put(minfo, " %s", nullcheck_bit_string(view.nlocal, c ? c[0] & mask : 0));
      } else {
        for (int w = 0; a && w < words; ++w) put(minfo, "%016llx ", static_cast<unsigned long long>(a[w]));
        if (s.second >= 0) {
          put(minfo, ", ");
          for (int w = 0; c && w < words; ++w) put(minfo, "%016llx ", static_cast<unsigned long long>(c[w]));
        }
      }
      put(minfo, "\n");
    }
  }
}

}  // namespace

// With 10 locals and a set holding locals 0 and 9 the result is "10000000 01". Locals from 64 on
// are not shown.
const char* nullcheck_bit_string(int nlocal, uint64_t set) {
  char* p = gBitString;
  for (int i = 0; i < nlocal && i < 64; ++i) {
    if (i > 0 && i % 8 == 0) *p++ = ' ';
    *p++ = (set & (uint64_t(1) << (63 - i))) ? '1' : '0';
  }
  *p = '\0';
  return gBitString;
}

void dump_nullcheck_B(methodinformation* minfo, const nullcheck_sets_view& view) { dump(minfo, view, true); }
void dump_nullcheck_V(methodinformation* minfo, const nullcheck_sets_view& view) { dump(minfo, view, false); }
void dump_nullcheck_sets(methodinformation* minfo, const nullcheck_sets_view& view) {
  // Up to 64 locals fit one word; 65 need two and take the hexadecimal form.
  dump(minfo, view, view.nlocal <= 64);
}

}  // namespace torvane
