// The instruction scheduling buffer: a window of at most eight issue stages
// into which the scheduling-aware producers insert one encoded instruction
// at a time. Each instruction moves up to the earliest stage its register,
// address-generation, memory and pairing constraints allow (the Pentium's U
// and V pipes, or the Pentium Pro's complex and two simple decoders).
// Stages leave oldest first into the code buffer, where branch patch
// places and stack-pointer fix-ups are settled and the listing is written.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"

namespace torvane {

// Pairing kinds (low half of cs_inst::alu).
enum : int {
  i386_PIPE_NP = 0,  // not pairable
  i386_PIPE_UV = 1,  // either pipe
  i386_PIPE_PU = 2,  // U pipe only
  i386_PIPE_PV = 3,  // V pipe only
  i386_PIPE_PX = 4,
  i386_PIPE_UX = 5,
};
// Decoder kinds (high half of cs_inst::alu).
enum : int { i386_COMPLEX_DECODE = 0, i386_SIMPLE_DECODE = 1 };
constexpr uint32_t cs_alu(int pipe, int decode) { return uint32_t(pipe) | uint32_t(decode) << 16; }

// Attribute bits of an instruction and its memory operand.
constexpr uint32_t Mem_Write_OP = 0x1;
constexpr uint32_t Mem_Kind_Mask = 0x1E;
constexpr uint32_t Mem_None_OP = 0x100;
constexpr uint32_t Mem_InTry_OP = 0x1000000;
constexpr uint32_t Mem_Ordered_OP = 0x10000000;
constexpr uint32_t Sched_Barrier_OP = 0x20000000;

constexpr int kCsStages = 8;
constexpr int kCsMaxSlots = 3;
constexpr int NO_SLOT_FOUND = -1;
constexpr intptr_t kCsNone = -1;

struct cs_inst {
  uint32_t rd_dreg;
  uint32_t rd_areg;
  uint32_t wt_reg;
  uint32_t alu;
  int32_t latency;
  uint32_t op_attrib;
  int32_t mofst;
  int32_t len;
  uint8_t code[32];
  intptr_t patch_at;      // offset in code of a recorded branch displacement, or -1
  sp_map_record* sp_fix;  // the stack-pointer record of the instruction, or none
  int32_t inst_count;
  char asm_text[128];
};

struct cs_buffer {
  int32_t start_index;
  int32_t n_entry;
  uint32_t reserve_regs[kCsStages];
  uint8_t* native_code;
  cs_inst* stage_slots[kCsStages][kCsMaxSlots];
  cs_inst inst_pool[kCsStages * kCsMaxSlots + 1];
  cs_inst* input_buf;
  int32_t exec_slot_num;  // 3 on the Pentium Pro, 2 elsewhere
};

int cs_method_init(instgenattribute* st);
void cs_method_term(instgenattribute* st);
cs_buffer* init_cs_buffer(instgenattribute* st, uint8_t* code);
uint8_t* flush_cs_buffer(instgenattribute* st);
cs_inst* cs_insert_inst(instgenattribute* st);
void dump_cs_buffer(instgenattribute* st, cs_buffer* buffer);

// The producer's side: fills the input record's scheduling attributes after
// an encoder wrote the instruction there (the length is the encoder's
// answer).
// A write in a try region keeps its order with the checks whose exception
// the region's handler may catch (the handler reads the frame).
uint32_t cs_try_attr(const instgenattribute* st, uint32_t op_attrib);
void cs_set_input(instgenattribute* st, int len, uint32_t rd_dreg, uint32_t rd_areg, uint32_t wt_reg,
                  uint32_t op_attrib, int32_t mofst, int latency, uint32_t alu);

// Opens and closes the scheduling scope around code that needs final
// addresses: closing flushes the window and takes cp back to the code;
// opening (unless scheduling is off for the method) starts a new window at
// cp.
void close_cs_scope(instgenattribute* st);
void open_cs_scope(instgenattribute* st);
// The final address of the next instruction, for a label, a jump's
// displacement or a patch place. Inside the scope the window is written out
// first and a new one starts here, so that nothing emitted later moves
// above this place; an encoder writing into the input record is left alone.
uint8_t* code_position(instgenattribute* st);

}  // namespace torvane
