// What the encoder files share: one instruction being written, with its
// bytes, used registers, listing text and the common ending (listing line
// and advance).
#pragma once

#include "jit/torvane/x86/encoder/gen_encoder.h"

#include <cstdarg>
#include <cstdint>

namespace torvane {

// Machine encoding and listing names of the encoder's register numbers.
int reg_encoding(int reg);
const char* reg_name32(int reg);
const char* reg_name16(int reg);
const char* reg_name8(int reg);

// The size text of a memory operand ("byte ptr " ...).
const char* size_ptr_text(int size);

class Insn {
 public:
  explicit Insn(instgenattribute* st);
  ~Insn();
  Insn(const Insn&) = delete;
  Insn& operator=(const Insn&) = delete;
  bool listing() const { return listing_; }
  uint8_t* here() const { return st_->cp + n_; }
  int length() const { return n_; }

  void byte(uint8_t b) { st_->cp[n_++] = b; }
  void imm16(uint32_t v);
  void imm32(uint32_t v);
  // The ds override of a data operand based on EBP on the host that wants
  // it, or the given segment's prefix.
  void dataPrefix(int base, int segment = SEG_NONE);
  // A memory operand under the encoder convention (its text in operand()).
  void mem(int reg, int base, int index, int scale, int32_t disp);
  // The register form: mod 11, reg field and r/m field.
  void regs(int reg, int rm);
  void use(int reg);
  // A placeholder written at the current position (width 4 or 1).
  void placeholder(int width);
  void text(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const char* operand() const { return operand_; }
  // Lists the instruction and advances; answers its length.
  int finish();

 private:
  instgenattribute* st_;
  int n_ = 0;
  // A raw instruction inside the scheduling scope goes behind everything
  // still waiting there: the window is flushed first and opened again after.
  bool reopen_ = false;
  bool listing_;
  char operand_[64] = {};
  uint8_t* placeholderAt_ = nullptr;
  int placeholderWidth_ = 0;
};

// Writes and lists an ALU immediate: in the accumulator form at the operand
// size, in the ModR/M form as one byte when it fits (test excepted).
void emit_arith_immediate(Insn& in, int op, int32_t imm, int size, bool modrmForm);

// The stack-offset bookkeeping after an instruction that moved ESP by
// amount, down (push, subtraction) or up (pop, addition).
void track_sp(instgenattribute* st, int amount, bool down);

}  // namespace torvane
