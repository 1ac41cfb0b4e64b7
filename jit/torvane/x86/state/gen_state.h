// The state of one method's x86 code emission (instgenattribute and its
// machine part), handed by pointer to every encoder and generator, and the
// numbering the encoders share: registers, operand sizes, jump conditions
// and ALU operations.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/x86/state/reg_state.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct bbattribute;
struct loopinformation;
struct cs_buffer;
struct w_pool_ctrl;

// One entry of the stack-pointer map: the code offset just after an
// instruction that moved the stack pointer and the depth there in words.
struct sp_map_record {
  sp_map_record* prev;
  uint32_t code_offset;
  uint16_t depth;
};

// One interface call site of the method (a record of its interface table):
// what its slow path needs, and the sizing pass's word on its jump. The
// code addresses are 32-bit, as everywhere in the emitted code.
struct interface_site {
  methodblock* imb;    // the interface method
  uint32_t jump;       // the jg: the size counter in the sizing pass, its address in the emission pass
  uint8_t is_short;    // the jg's displacement fits 8 bits
  uint8_t* guess;      // the guess byte
  int32_t work;        // the register that receives the method block
  uint32_t resume;     // the final call
  int16_t sp_offset;   // the stack-pointer offset there
};
static_assert(sizeof(void*) != 4 || sizeof(interface_site) == 28);

// ---------------------------------------------------------------- registers
// The encoder's register numbers (0 none).
enum : int { REG_NONE = 0, EAX = 1, EDX = 2, ECX = 3, EBX = 4, ESP = 5, EBP = 6, ESI = 7, EDI = 8 };
// A register operand with this bit is an opcode-extension digit: its low 16
// bits name the register whose machine encoding equals the digit, and it is
// never recorded as a used register.
constexpr int REG_PSEUDO = 0x10000;
// The digits /0 to /7 as pseudo registers.
constexpr int digit_reg(int digit) {
  constexpr int byEncoding[8] = {EAX, ECX, EDX, EBX, ESP, EBP, ESI, EDI};
  return REG_PSEUDO | byEncoding[digit];
}

// Operand sizes.
enum : int { SZ_BYTE = 1, SZ_WORD = 2, SZ_BYTEH = 3, SZ_DWORD = 4, SZ_QWORD = 8 };

// Jump conditions (equal to greater-or-equal, 2 to 7, are the quadruples'
// own, from bb_access.h).
enum : int {
  JMP_UNCOND = 1,
  JMP_AB = 8,
  JMP_AE,
  JMP_BL,
  JMP_BE,
  JMP_CARRY,
  JMP_NCARRY,
  JMP_SIGN,
  JMP_NSIGN,
  // Parity even and odd: only conditional moves use them (after fcomi,
  // parity even means unordered).
  JMP_PE,
  JMP_PO
};
// Jump forms.
enum : int { JMP_SHORT = 1, JMP_NEAR = 2 };
// A jump or call target still to be resolved; a literal not yet placed in
// the data table.
constexpr uint32_t TARGET_PLACEHOLDER = 0xCAFEBABEu;
constexpr uint32_t LITERAL_PLACEHOLDER = 0xDEADBEEFu;

// ALU operations.
enum : int {
  ARITH_ADD = 0,
  ARITH_SUB,
  ARITH_AND,
  ARITH_OR,
  ARITH_XOR,
  ARITH_ADD_CF,
  ARITH_ADC,
  ARITH_SUB_CF,
  ARITH_SBB,
  ARITH_CMP,
  ARITH_TEST
};

// Segment codes of the encoders that take one (6: none).
enum : int { SEG_CS = 0, SEG_SS, SEG_DS, SEG_ES, SEG_FS, SEG_GS, SEG_NONE };

// Shift kinds.
enum : int { SHIFT_SAL = 0, SHIFT_SAR, SHIFT_SHR, SHIFT_SHLD, SHIFT_SHRD };
// x87 memory-arithmetic kinds.
enum : int { FARITH_ADD = 0, FARITH_SUB, FARITH_MUL, FARITH_DIV, FARITH_SUBR, FARITH_DIVR, FARITH_COM, FARITH_COMP };
// x87 stack positions.
enum : int { FPR0 = 0, FPR1 = 1 };
constexpr int NO_POP = 0;

// ---------------------------------------------------------------- flags
constexpr uint32_t IATTR_CS_SCOPE = 0x1;            // every instruction goes through the scheduling buffer
constexpr uint32_t IATTR_NO_SCHEDULING = 0x10;      // scheduling is off for the method
constexpr uint32_t IATTR_KEEP_CONDITION_FLAGS = 0x20000000;

// One place where pass 2 wrote a placeholder that must be replaced before
// the code is installed (4 bytes, or 1 for a short jump's displacement).
struct placeholder_site {
  placeholder_site* next;
  uint8_t* place;
  int32_t width;  // 0 once the block jump's patch has written it
};

// A jump to a block whose address is not known when the jump is written:
// where its displacement goes, the address the displacement counts from,
// the target block and the form pass 2 writes (set between the passes from
// pass 1's distance).
struct branch_patch {
  uint8_t* place;
  uint8_t* base;
  int32_t target_bb;
  int32_t is_short;
  uint32_t base1;  // pass 1: the size counter after the jump
  int32_t adapt;   // pass 1: a loop back-edge that needs register adaptation
  int32_t absolute;  // a jump-table entry: the block's address itself goes at place
};

// A linkage from a source block to its target whose emission was deferred.
struct bb_link {
  register_info* reg_info;
  int32_t target_bb;
  int32_t link_bb;
  branch_patch* jumps[2];
  uint8_t sp_offset_initialized;
  int16_t initial_sp_offset;
};

// An exception-jump record (one per quadruple at most).
struct exc_jump {
  uint8_t* place;
  int32_t exception_code;
  int32_t sp_offset;
  int32_t bbidx;
};

// ---------------------------------------------------------------- the state
struct instgenattribute_md {
  int16_t push_count = 0;
  exc_jump* exc_jump_next = nullptr;
  w_pool_ctrl* intf_pool = nullptr;
  // The interface table: its records, the first one whose slow path is
  // still to come, the cursor, and the records it has room for.
  interface_site* intf_table = nullptr;
  interface_site* intf_top = nullptr;
  interface_site* intf_next = nullptr;
  int32_t intf_capacity = 0;
  int32_t sp_map_count = 0;
  uint8_t* code_top = nullptr;
  uint8_t use_regs = 0;
  uint8_t callee_saved = 0;
  uint8_t n_callee_saved = 0;
  uint8_t search_order = 0;
  uint8_t search_state = 0;
  int16_t current_sp_offset = 0;
  // The method whose constant pool the quadruple being generated names
  // (an inlined method's for its code).
  methodblock* quad_method = nullptr;
  uint8_t n_int_reg_pass = 0;
  uint8_t reg_pass_only = 0;
  int32_t st_reuse = 0;
  int32_t datatable_reserved = 0;
  // The data-table entries of the pass (newest first) and whether the
  // section's alignment is counted.
  void* datatable_list = nullptr;
  uint8_t datatable_align_counted = 0;
  // The class-initialisation sites of the pass (the sizing pass counts
  // them).
  void* clinit_sites = nullptr;
  int32_t clinit_count = 0;
  // The classes whose initialisation sites the current block holds (up to
  // 8), of block clinit_done_bb in pass clinit_done_pass.
  const void* clinit_done[8] = {};
  int32_t clinit_done_last = -1;
  int32_t clinit_done_bb = -1;
  int32_t clinit_done_pass = -1;
  // The field and static sites of unresolved references (the sizing pass
  // counts them).
  void* field_sites = nullptr;
  int32_t field_site_count = 0;
  void* sync_list = nullptr;
  w_pool_ctrl* cha_pool = nullptr;
  void* cha_list = nullptr;
  void* cha_list_end = nullptr;
  // Pass 2: the sites to register once the code is installed.
  void* cha_sites = nullptr;
  void* trampoline_cell = nullptr;
  uint8_t* trampoline = nullptr;
  // Pass 2: where each handler block's catch entry starts (by block
  // number), for the catch frames' handler addresses.
  uint8_t** catch_entry = nullptr;
  // The stack-pointer map recorded after pass 1, newest first.
  sp_map_record* sp_map = nullptr;
  // Placeholders written in pass 2 (checked before the code is installed).
  placeholder_site* placeholders = nullptr;
  // End of the code buffer in pass 2 (slack for one instruction lies
  // behind it); set when the code outgrew it.
  uint8_t* code_limit = nullptr;
  uint8_t overflow = 0;
  // The previous quadruple left its result on the x87 top, not yet counted
  // in fp_stack_top.
  uint8_t fp_stacktop_dest = 0;
  // Pass 2: the method's own entry point (a recursive call goes there).
  uint8_t* own_entry = nullptr;
  // The call sites of this pass that the invocation jump sections serve.
  struct static_super_site* static_super_sites = nullptr;
  struct virtualobject_site* virtualobject_sites = nullptr;
  // The type checks of this pass whose miss paths follow the body.
  struct class_cache_site* class_cache_sites = nullptr;
  // Pass 2: the bytecode offset of each stretch of code.
  struct position_list* positions = nullptr;
  // The test-and-throw checks of the pass and their stubs; set when a
  // stub ended out of its short jump's reach.
  struct test_and_throw_records* tat_records = nullptr;
  uint8_t stub_out_of_reach = 0;
  uint8_t intf_out_of_reach = 0;  // set when an interface slow path ended out of its short jg's reach
  uint8_t stray_patch_site = 0;
  uint8_t will_schedule = 0;     // the writing pass runs with the scheduling buffer  // a buffered patch site no patch list names (or both do)
  // The listing line of the instruction being encoded outside the
  // scheduling scope.
  char line[128] = {};
};

// The register manager's live state is a base (register_state), the method
// and pass the trace reads the other (pass_trace_state).
struct instgenattribute : register_state, pass_trace_state {
  instgenattribute() = default;
  // A state that only the trace reads: its method and pass.
  instgenattribute(methodinformation* m, int16_t p) : pass_trace_state{m, p} {}

  uint32_t flags = 0;
  uint8_t* cp = nullptr;
  cs_buffer* cs_ctrl = nullptr;
  methodblock* mb = nullptr;
  bbattribute** BB_tbl = nullptr;
  loopinformation** loop_tbl = nullptr;
  branch_patch* bpNext = nullptr;
  uint8_t** bb_addr = nullptr;
  // Where the transfer block's own code starts, past the linkage from its
  // predecessor that its entry holds: the interpreter's transfer enters here.
  uint8_t* transfer_block_body = nullptr;
  int32_t curr_bbidx = 0;
  int32_t codeattr_idx = 0;
  int32_t cmp_codeattr_idx = 0;
  int16_t n_quads = 1;
  // Object locals a block tested for null before an access (block, the
  // quadruple's index, the local): a later access in the block of the
  // same local, not written since, finds it not null.
  struct null_test_record {
    int32_t bb = -1, index = -1, local = -1;
  };
  null_test_record null_tests[4];
  uint8_t null_tests_next = 0;
  uint32_t code_size = 0;
  uint8_t argcopy_started = 0;
  bool argcopy_listed = false;  // the listing's hook ran at the first argument copy
  // Per local: the new frame slot and pass 1's access count.
  struct lvar_spill {
    int16_t slot;
    uint16_t count;  // weighted, held at its maximum once reached
  };
  lvar_spill* lvar_spill_tbl = nullptr;
  int32_t n_spilled_locals = 0;
  bb_link* BB_link = nullptr;
  int16_t* meantime_base = nullptr;
  int16_t* meantime = nullptr;
  void* clinit_done = nullptr;
  instgenattribute_md* md = nullptr;
  int32_t cs_inst_count = 0;
  // Per block: the bytes pass 1 counted while the block was generated.
  int32_t* est_code_size = nullptr;
  // The float generators keep floating-point locals in their frame slots
  // between quadruples (the x87 stack holds the operand stack's values
  // only), so a block's default record maps no local or constant onto the
  // x87 stack: each would be loaded at the block's entry only to be stored
  // back and given up by the first floating-point operation.
  bool fp_locals_in_frame = false;
};

inline bool is_CS_scope(const instgenattribute* st) { return (st->flags & IATTR_CS_SCOPE) != 0; }
inline bool Is_keep_condition_flags_iattr(const instgenattribute* st) {
  return (st->flags & IATTR_KEEP_CONDITION_FLAGS) != 0;
}
inline instgenattribute_md* md_of(instgenattribute* st) { return st->md; }
// The method block of the quadruple being generated: an inlined method's
// for the quadruples of its body.
inline methodblock* quad_method_of(const instgenattribute* st) {
  return st->md->quad_method ? st->md->quad_method : st->mb;
}

// A row's answer, and a generator's that may decline its quadruple.
enum : int {
  QUAD_GENERATED = 0,
  QUAD_FAILED = 1,     // a generator gave up (its own message is out); the pass fails
  QUAD_NOT_BUILT = 2,  // no generator for this quadruple yet; the pass fails
};

// The opcode, sub-opcode and unresolved mark of a quadruple.
inline uint8_t quad_opcode(const codeattribute* c) { return uint8_t(c->op & 0xFF); }
inline uint32_t quad_subopcode(const codeattribute* c) { return (c->op >> 16) & 0xF; }
inline bool quad_unresolved(const codeattribute* c) { return (c->op & 0x80000000u) != 0; }

// ---------------------------------------------------------------- register file
// The questions of the register file that the instruction forms ask as
// well as the register manager.
inline bool reg_idx_ok(int reg) { return reg >= 0 && reg < NUMBER_OF_INT_REG; }
inline bool freg_idx_ok(int reg) { return reg >= 0 && reg < NUMBER_OF_FP_WORK_REG; }
inline bool is_ireg_in_reg_bit(uint32_t mask, int reg) { return (mask >> reg) & 1; }
inline bool is_ireg_in_use(const register_state* s, int reg) { return is_ireg_in_reg_bit(s->curr_int_reg_status.in_use, reg); }
inline bool is_freg_in_use(const register_state* s, int reg) { return is_ireg_in_reg_bit(s->curr_fp_reg_status.in_use, reg); }
// The encoder's register number of a manager index.
inline int ireg_to_encoder(int reg) {
  constexpr int kEncoder[NUMBER_OF_INT_REG] = {EAX, EDX, ECX, EBX, EBP, ESI, EDI};
  JIT_CHECK(reg_idx_ok(reg));
  return kEncoder[reg];
}
// How many registers of mask hold no operand.
inline int count_free_int_regs(instgenattribute* st, uint32_t mask) {
  int n = 0;
  for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
    if (is_ireg_in_reg_bit(mask, r) && !is_ireg_in_use(st, r)) ++n;
  return n;
}
// The stack position of an x87 slot (FPR0 is the top).
inline int st_f86(const instgenattribute* st, int reg) { return st->hw_fp_stack_top - 1 - reg; }
// The registers that pass arguments (EAX, EDX, ECX).
inline uint32_t regpass_reg_mask() { return (1u << IREG_EAX) | (1u << IREG_EDX) | (1u << IREG_ECX); }

}  // namespace torvane
