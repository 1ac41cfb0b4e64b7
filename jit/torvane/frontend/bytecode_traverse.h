// Reading a method's bytecode before translation: the bytecode table (name
// and length of every opcode, with the machine's rewritten quick forms), the
// control-flow walk that marks block, reachable-block and instruction starts,
// the invoke classification and the prescan that checks and summarises a
// method in its bytecode summary.
#pragma once

#include "jit/torvane/vm/bytecodes.h"
#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

// ------------------------------------------------------------ bytecode table
struct bytecode_entry {
  const char* name;
  uint8_t length;  // 99: computed from the operands; 0: wide and the opcode with no instruction
};
extern const bytecode_entry bytecode_table[256];
constexpr uint8_t kComputedLength = 99;

// Whether an opcode is a conditional branch (the ordinary ones and the quick
// taken/not-taken forms).
inline bool is_conditional_branch(uint8_t op) {
  return (op >= bc::kIfeq && op <= bc::kIfAcmpne) || op == bc::kIfnull || op == bc::kIfnonnull ||
         (op >= bc::kIfQuickFirst && op <= bc::kIfQuickLast);
}

// Big-endian operands of the bytecode.
inline int32_t bc_read32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}
inline int16_t bc_read16(const uint8_t* p) { return int16_t(uint16_t(p[0] << 8 | p[1])); }

// How the instruction at pc passes control on: to the next instruction
// alone; by a branch that may also go on to the next (a conditional branch,
// a jsr) or by one that never does (goto, a switch); or out of the run of
// code (a return, athrow, ret). Each branch target's offset from pc goes to
// `target`, a switch's default first.
enum class Transfer { next, alsoNext, only, leaves };
template <typename F>
Transfer control_transfer(const uint8_t* code, uint32_t pc, F&& target) {
  const uint8_t op = code[pc];
  if ((op >= bc::kIreturn && op <= bc::kReturn) || op == bc::kAthrow || op == bc::kRet ||
      (op == bc::kWide && code[pc + 1] == bc::kRet))
    return Transfer::leaves;
  if (is_conditional_branch(op) || op == bc::kJsr || op == bc::kGoto) {
    target(int32_t(bc_read16(code + pc + 1)));
    return op == bc::kGoto ? Transfer::only : Transfer::alsoNext;
  }
  if (op == bc::kJsrW || op == bc::kGotoW) {
    target(bc_read32(code + pc + 1));
    return op == bc::kGotoW ? Transfer::only : Transfer::alsoNext;
  }
  if (op != bc::kTableswitch && op != bc::kLookupswitch) return Transfer::next;
  const uint32_t base = (pc + 4) & ~3u;
  target(bc_read32(code + base));
  if (op == bc::kTableswitch) {
    const int64_t entries = int64_t(bc_read32(code + base + 8)) - bc_read32(code + base + 4) + 1;
    for (int64_t k = 0; k < entries; ++k) target(bc_read32(code + base + 12 + 4 * k));
  } else {
    const int32_t pairs = bc_read32(code + base + 4);
    for (int32_t k = 0; k < pairs; ++k) target(bc_read32(code + base + 12 + 8 * k));
  }
  return Transfer::only;
}

// Length of the instruction at pc: switches measured from their operands,
// wide by the opcode it modifies; 0 for a malformed instruction (no such
// opcode, a switch whose table does not fit the code).
int bytecode_length(const uint8_t* code, uint32_t pc, uint32_t codeLength);

// Reads the instruction at pc as one four-byte snapshot (fewer bytes at the
// end of the code, the rest 0), as other threads may rewrite it meanwhile:
// a word across a 32-byte line is read again under the machine's
// code-rewrite monitor, and an instruction being rewritten is waited for.
void read_instruction(const methodblock* mb, uint32_t pc, ExecEnv* ee, uint8_t snap[4]);
// The length of a snapshot's instruction (switches and wide measured in the
// code).
int snapshot_length(const methodblock* mb, uint32_t pc, const uint8_t snap[4]);

// ------------------------------------------------------------ bit vectors
// 64-bit words, bit i in word i / 64 at position i mod 64.
inline uint32_t bv_words(uint32_t bits) { return (bits + 63) / 64; }
inline void bv_set(uint64_t* v, uint32_t i) { v[i / 64] |= uint64_t(1) << (i % 64); }
inline bool bv_test(const uint64_t* v, uint32_t i) { return (v[i / 64] >> (i % 64)) & 1; }
// The first set bit at or after i and below n; n when there is none.
uint32_t bv_next(const uint64_t* v, uint32_t i, uint32_t n);
// The number of set bits below n.
uint32_t bv_count(const uint64_t* v, uint32_t n);

// ------------------------------------------------------------ bytecode summary
struct MIilistT;
struct MIsinfoT;

// A link of a record's caller list: every link names the record through
// which the analysis first reached the method.
struct MIcallerLink {
  MIcallerLink* next;
  MIsinfoT* caller;
};

// The bytecode summary of one method (the inliner's words are kept for it).
struct MIsinfoT {
  uint32_t attr;
  methodblock* _mb;
  MIcallerLink* callers;
  uint32_t n_code;
  uint32_t ncode_ext_misinfo;
  uint32_t n_new;
  uint32_t n_bb;
  int32_t ninvoke_misinfo;
  uint32_t n_exit;
  uint32_t n_jsr;
  int32_t jsr_target_pc;
  int32_t jsr_return_pc;
  uint32_t inliner_words[2];
  uint64_t* _updated_args;
  uint64_t* _bb_boundaries;
  uint64_t* _reachable_bb_boundaries;
  uint64_t* _bc_boundaries;
  MIilistT* callees;
  MIsinfoT* hash_link;      // the next record of its chain in the compilation's hash
  struct ipa_summary* ipa;  // the method's side-effect summary, or none
  void* inliner_tail[3];
};

// Bits of MIsinfoT::attr the front end owns.
constexpr uint32_t MISINFO_JSR_AS_JUMPS = 0x1;        // the single jsr is compiled as plain jumps
constexpr uint32_t MISINFO_JSR_AS_JUMPS_ALLOWED = 0x2;
constexpr uint32_t MISINFO_PRESCANNED = 0x8;
constexpr uint32_t MISINFO_INLINING_ANALYSED = 0x200;
constexpr uint32_t MISINFO_METHOD_ATTRIB_400 = 0x400;  // copied into method_attrib
constexpr uint32_t MISINFO_RUNTIME_CHECK = 0x800;      // a reference is resolved or checked at run time
constexpr uint32_t MISINFO_UNRESOLVED = 0x20000;
constexpr uint32_t MISINFO_RECEIVER_STORED = 0x1000000;

// Bits of methodblock::compile_status the front end sets.
constexpr uint32_t MB_STACKFRAME_TRAVERSAL_SAFE = 0x40000;
constexpr uint32_t MB_MALFORMED = 0x10000000;

// Sets bits of compile_status without losing another thread's update: the
// word is also written by pre-resolution outside the compile lock.
void mb_set_compile_status(methodblock* mb, uint32_t bits);
void mb_clear_compile_status(methodblock* mb, uint32_t bits);

// Marks block starts, reachable block starts and instruction starts of a
// method. The four vectors hold n >= code_length + 1 bits and are cleared by
// the caller, the pc stack holds n entries. 0 when the control flow is well
// formed, 1 otherwise.
int mark_bytecode_boundaries(methodblock* mb, uint32_t n, uint64_t* bbstart, uint64_t* reachable, uint64_t* cattr,
                             uint64_t* working, int32_t* pcStack);

// Whether a method reference of constant-pool tag `tag` fits invoke
// instruction `opcode`: invokestatic and invokespecial also name an
// interface's static, private or default method.
bool invoke_ref_fits(int opcode, uint8_t tag);

// The invoke kind (INVOKE_OP_ value) of a call instruction; the target may be
// replaced or cleared (then *resolved is cleared too).
int classify_invoke(int opcode, int* resolved, methodblock* caller, methodblock** target, int* slot);
methodblock* special_invoke_target(methodblock* caller, methodblock* target);

// The four boundary vectors of a summary, in one cleared piece of the
// long-lived pool.
void alloc_boundary_vectors(methodinformation* minfo, MIsinfoT* misinfo);

// Checks and summarises the bytecode of misinfo->_mb. 0 on success, 1 on
// failure (counts and vectors then partial, attr without MISINFO_PRESCANNED).
int prescan_method(methodinformation* minfo, MIsinfoT* misinfo, ExecEnv* ee);

}  // namespace torvane
