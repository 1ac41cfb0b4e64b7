// Move, stack, call, jump, conditional-move, set, data and alignment
// encoders.
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/x86/encoder/gen_encoder_impl.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"

#include <cstdio>

namespace torvane {

namespace {

struct jump_condition {
  const char* text;
  uint8_t shortOpcode;
};
// Indexed by condition (0 unused).
constexpr jump_condition kConditions[18] = {
    {"", 0},       {"", 0xEB},    {"e", 0x74},  {"ne", 0x75}, {"lt", 0x7C}, {"le", 0x7E},
    {"gt", 0x7F},  {"ge", 0x7D},  {"a", 0x77},  {"ae", 0x73}, {"b", 0x72},  {"be", 0x76},
    {"c", 0x72},   {"nc", 0x73},  {"s", 0x78},  {"ns", 0x79}, {"pe", 0x7A}, {"po", 0x7B},
};

constexpr bool fitsByte(int32_t v) { return v >= -128 && v <= 127; }

const char* const kSegmentText[7] = {"cs:", "ss:", "ds:", "es:", "fs:", "gs:", ""};

// The operand-size prefix and opcode of a move at a size (the full-size
// opcode is the byte opcode + 1); reports a size it does not know.
void sizedOpcode(Insn& in, int size, uint8_t byteOpcode, const char* encoder) {
  switch (size) {
    case SZ_BYTE:
      in.byte(byteOpcode);
      break;
    case SZ_WORD:
      in.byte(0x66);
      in.byte(uint8_t(byteOpcode + 1));
      break;
    case SZ_DWORD:
      in.byte(uint8_t(byteOpcode + 1));
      break;
    default:
      fprintf(stderr, "%s: unknown oprnd size=%d\n", encoder, size);
      JIT_CHECK(!"operand size");
  }
}

// The register's name at an operand size (byte, word, doubleword).
const char* sizedName(int reg, int size) {
  return size == SZ_BYTE ? reg_name8(reg) : size == SZ_WORD ? reg_name16(reg) : reg_name32(reg);
}

// Pass 1 of the jump and alignment routines: count without writing.
int countOnly(instgenattribute* st, int length) {
  st->code_size += uint32_t(length);
  if (st->curr_bbidx != 0 && st->est_code_size) st->est_code_size[st->curr_bbidx] += length;
  return length;
}

}  // namespace

const char* jump_condition_text(int cond) {
  JIT_CHECK(cond >= JMP_UNCOND && cond <= JMP_NSIGN);
  return kConditions[cond].text;
}

// ---------------------------------------------------------------- moves

int _gen_move_gr_i4(instgenattribute* st, int reg, int32_t imm) {
  Insn in(st);
  in.text("  mov %s, %08xh\t", reg_name32(reg), uint32_t(imm));
  in.byte(uint8_t(0xB8 + reg_encoding(reg)));
  in.imm32(uint32_t(imm));
  in.use(reg);
  return in.finish();
}

int _gen_move_gr_gr(instgenattribute* st, int dest, int src) {
  if (dest == src) return 0;
  Insn in(st);
  in.text("  mov %s, %s", reg_name32(dest), reg_name32(src));
  in.byte(0x8B);
  in.regs(dest, src);
  return in.finish();
}

int _gen_movsx_gr_gr(instgenattribute* st, int dest, int src, int size) {
  Insn in(st);
  in.byte(0x0F);
  if (size == SZ_BYTE) {
    JIT_CHECK(src >= EAX && src <= EBX);
    in.byte(0xBE);
    in.text("  movsx %s, %cl", reg_name32(dest), reg_name32(src)[1]);
  } else {
    JIT_CHECK(size == SZ_WORD);
    in.byte(0xBF);
    in.text("  movsx %s, %s", reg_name32(dest), reg_name16(src));
  }
  in.regs(dest, src);
  return in.finish();
}

int _gen_move_gr_mem(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp, int size,
                     int segment) {
  Insn in(st);
  in.dataPrefix(base, segment);
  sizedOpcode(in, size, 0x8A, "_gen_move_gr_mem");
  in.mem(dest, base, index, scale, disp);
  if (size == SZ_BYTE)
    in.text("  mov %cl, %s%s", reg_name32(dest)[1], kSegmentText[segment], in.operand());
  else
    in.text("  mov %s, %s%s", sizedName(dest, size), kSegmentText[segment], in.operand());
  return in.finish();
}

int _gen_move_gr_mm(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp) {
  int size;
  switch (scale) {
    case 0:
      size = index == 2 ? SZ_WORD : SZ_DWORD;
      index = 0;
      break;
    case 1:
      size = SZ_BYTE;
      break;
    case 2:
      size = SZ_WORD;
      break;
    case 4:
    case 8:
      size = SZ_DWORD;
      break;
    default:
      fprintf(stderr, "_gen_move_gr_mm: wrong scale=%d\n", scale);
      JIT_CHECK(!"scale");
      return 0;
  }
  // An address given as the base is the whole displacement (base 0 takes
  // the address from the displacement).
  JIT_CHECK(uint32_t(base) <= uint32_t(EDI) || disp == 0);
  return _gen_move_gr_mem(st, dest, base, index, scale, disp, size, SEG_NONE);
}

int _gen_move_gr_fs(instgenattribute* st, int dest, int32_t address) {
  return _gen_move_gr_mem(st, dest, 0, 0, 0, address, SZ_DWORD, SEG_FS);
}

int _gen_move_mm_gr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, int size) {
  Insn in(st);
  in.dataPrefix(base);
  sizedOpcode(in, size, 0x88, "_gen_move_mm_gr");
  in.mem(src, base, index, scale, disp);
  if (size == SZ_BYTE)
    in.text("  mov %s, %cl", in.operand(), reg_name32(src)[1]);
  else
    in.text("  mov %s, %s", in.operand(), sizedName(src, size));
  return in.finish();
}

int _gen_move_mm_i4(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size) {
  Insn in(st);
  in.dataPrefix(base);
  sizedOpcode(in, size, 0xC6, "_gen_move_mm_i4");
  in.mem(digit_reg(0), base, index, scale, disp);
  if (size == SZ_BYTE) {
    in.byte(uint8_t(imm));
    in.text("  mov %s, %02xh", in.operand(), uint32_t(imm));
  } else if (size == SZ_WORD) {
    in.imm16(uint32_t(imm));
    in.text("  mov %s, %04xh", in.operand(), uint32_t(imm));
  } else {
    in.imm32(uint32_t(imm));
    in.text("  mov %s, %08xh", in.operand(), uint32_t(imm));
  }
  return in.finish();
}

int _gen_moveXx_gr_mm(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp, int size,
                      int is_signed) {
  if (size == 0) {
    size = index == 1 ? SZ_BYTE : SZ_WORD;
    index = 0;
    scale = 0;
  }
  if (size != SZ_BYTE && size != SZ_WORD) {
    fprintf(stderr, "_gen_moveXx_gr_mm: unknown size=%d\n", size);
    JIT_CHECK(!"operand size");
  }
  Insn in(st);
  in.dataPrefix(base);
  in.byte(0x0F);
  in.byte(size == SZ_BYTE ? (is_signed ? 0xBE : 0xB6) : (is_signed ? 0xBF : 0xB7));
  in.mem(dest, base, index, scale, disp);
  in.text("  mov%cx %s, ", is_signed ? 's' : 'z', reg_name32(dest));
  in.text("%s", in.operand());
  return in.finish();
}

int _gen_movsx_gr_mm(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp, int size) {
  return _gen_moveXx_gr_mm(st, dest, base, index, scale, disp, size, 1);
}

int _gen_movzx_gr_mm(instgenattribute* st, int dest, int base, int index, int scale, int32_t disp, int size) {
  return _gen_moveXx_gr_mm(st, dest, base, index, scale, disp, size, 0);
}

// ---------------------------------------------------------------- string instructions

namespace {

int stringInsn(instgenattribute* st, int size, bool rep, uint8_t byteOpcode, const char* mnemonic) {
  JIT_CHECK(size == 1 || size == 2 || size == 4);
  Insn in(st);
  if (size == 2) in.byte(0x66);
  if (rep) in.byte(0xF3);
  in.byte(uint8_t(byteOpcode + (size == 1 ? 0 : 1)));
  in.text("  %s%c", mnemonic, size == 1 ? 'b' : size == 2 ? 'w' : 'd');
  return in.finish();
}

}  // namespace

int _gen_rep_movs(instgenattribute* st, int size) { return stringInsn(st, size, true, 0xA4, "rep movs"); }
int _gen_rep_stos(instgenattribute* st, int size) { return stringInsn(st, size, true, 0xAA, "rep stos"); }
int _gen_stos(instgenattribute* st, int size) { return stringInsn(st, size, false, 0xAA, "stos"); }

// ---------------------------------------------------------------- fs:[0]

int _gen_move_eax_fs0(instgenattribute* st) {
  Insn in(st);
  in.text("  mov eax, fs:[0]");
  in.byte(0x64);
  in.byte(0xA1);
  in.imm32(0);
  return in.finish();
}

int _gen_move_fs0_eax(instgenattribute* st) {
  Insn in(st);
  in.text("  mov fs:[0], eax");
  in.byte(0x64);
  in.byte(0xA3);
  in.imm32(0);
  return in.finish();
}

int _gen_move_fs0_esp(instgenattribute* st) {
  Insn in(st);
  in.text("  mov fs:[0], esp");
  in.byte(0x64);
  in.byte(0x89);
  in.byte(0x25);
  in.imm32(0);
  return in.finish();
}

int _gen_move_fs0_gr(instgenattribute* st, int reg) {
  Insn in(st);
  in.byte(0x64);
  in.byte(0x89);
  in.mem(reg, 0, 0, 0, 0);
  in.text("  mov fs:%s, %s", in.operand(), reg_name32(reg));
  return in.finish();
}

int _gen_move_gr_below_fs0(instgenattribute* st, int reg) {
  const int first = _gen_move_gr_fs(st, reg, 0);
  return first + _gen_move_gr_mm(st, reg, reg, 0, 0, -4);
}

int _gen_push_below_fs0(instgenattribute* st, int reg) {
  const int first = _gen_move_gr_fs(st, reg, 0);
  return first + _gen_push_mm(st, reg, -4);
}

// ---------------------------------------------------------------- stack

int _gen_push_gr(instgenattribute* st, int reg) {
  Insn in(st);
  in.text("  push %s", reg_name32(reg));
  in.byte(uint8_t(0x50 + reg_encoding(reg)));
  in.use(reg);
  const int n = in.finish();
  track_sp(st, 4, true);
  return n;
}

int _gen_pop_gr(instgenattribute* st, int reg) {
  Insn in(st);
  in.text("  pop %s", reg_name32(reg));
  in.byte(uint8_t(0x58 + reg_encoding(reg)));
  in.use(reg);
  const int n = in.finish();
  track_sp(st, 4, false);
  return n;
}

int _gen_push_i4(instgenattribute* st, int32_t imm) {
  Insn in(st);
  in.text("  push %08xh", uint32_t(imm));
  if (fitsByte(imm)) {
    in.byte(0x6A);
    in.byte(uint8_t(imm));
  } else {
    in.byte(0x68);
    in.imm32(uint32_t(imm));
  }
  const int n = in.finish();
  track_sp(st, 4, true);
  return n;
}

int _gen_push_seg_mm(instgenattribute* st, int base, int32_t disp, int segment) {
  Insn in(st);
  in.dataPrefix(base, segment);
  in.byte(0xFF);
  in.mem(digit_reg(6), base, 0, 0, disp);
  in.text("  push %s%s", kSegmentText[segment], in.operand());
  const int n = in.finish();
  track_sp(st, 4, true);
  return n;
}

int _gen_push_mm(instgenattribute* st, int base, int32_t disp) { return _gen_push_seg_mm(st, base, disp, SEG_NONE); }
int _gen_push_fs_mm(instgenattribute* st, int32_t address) { return _gen_push_seg_mm(st, 0, address, SEG_FS); }

// ---------------------------------------------------------------- calls, returns, jumps

// The call of a run-time helper by its slot in the helper table.
int _gen_call_helper(instgenattribute* st, int slot) {
  JIT_CHECK(slot >= 0 && slot < kHelperSlots);
  Insn in(st);
  in.text("  call %s", jit_helper_names[slot]);
  const uint32_t target = jit_helper_table[slot];
  in.byte(0xE8);
  in.imm32(target - uint32_t(uintptr_t(st->cp) + 5));
  return in.finish();
}

// The same call with a mode of saving around it; mode 0, the only one,
// saves nothing.
int gen_call_helper_fpsave(instgenattribute* st, int slot, int mode) {
  JIT_CHECK(mode == 0);
  return _gen_call_helper(st, slot);
}

uint8_t* gen_short_jump_forward(instgenattribute* st, int cond) {
  _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_SHORT);
  return st->pass == 1 ? nullptr : st->cp - 1;
}

void land_short_jump(instgenattribute* st, uint8_t* disp) {
  if (!disp) return;
  // The landing place is final only once the window has been written out.
  const ptrdiff_t distance = code_position(st) - (disp + 1);
  JIT_CHECK(distance >= 0 && distance <= 127);
  *disp = uint8_t(distance);
}

int _gen_call_abs(instgenattribute* st, uint32_t target) {
  Insn in(st);
  in.text("  call ");
  in.byte(0xE8);
  if (target == TARGET_PLACEHOLDER)
    in.placeholder(4);
  else
    in.imm32(target - uint32_t(uintptr_t(st->cp) + 5));
  return in.finish();
}

int _gen_call_gr(instgenattribute* st, int reg) {
  Insn in(st);
  in.text("  call %s", reg_name32(reg));
  in.byte(0xFF);
  in.regs(digit_reg(2), reg);
  return in.finish();
}

int _gen_call_mm(instgenattribute* st, int base) {
  Insn in(st);
  in.byte(0xFF);
  in.mem(digit_reg(2), base, 0, 0, 0);
  in.text("  call %s", in.operand());
  return in.finish();
}

namespace {

// call or jmp [reg + disp] without a SIB byte.
int indirectWithDisplacement(instgenattribute* st, int digit, const char* mnemonic, int reg, int32_t disp) {
  JIT_CHECK(reg != ESP && (reg != EBP || disp != 0));
  Insn in(st);
  in.text("  %s [%s+%d]", mnemonic, reg_name32(reg), disp);
  in.byte(0xFF);
  const int mod = disp == 0 ? 0 : fitsByte(disp) ? 1 : 2;
  in.byte(uint8_t(mod << 6 | digit << 3 | reg_encoding(reg)));
  in.use(reg);
  if (mod == 1) in.byte(uint8_t(disp));
  if (mod == 2) in.imm32(uint32_t(disp));
  return in.finish();
}

}  // namespace

int _gen_call_gr_disp(instgenattribute* st, int reg, int32_t disp) {
  return indirectWithDisplacement(st, 2, "call", reg, disp);
}

int _gen_jmp_gr(instgenattribute* st, int reg) {
  Insn in(st);
  in.text("  jmp %s", reg_name32(reg));
  in.byte(0xFF);
  in.regs(digit_reg(4), reg);
  return in.finish();
}

int _gen_jmp_mm(instgenattribute* st, int base) {
  Insn in(st);
  in.byte(0xFF);
  in.mem(digit_reg(4), base, 0, 0, 0);
  in.text("  jmp %s", in.operand());
  return in.finish();
}

int _gen_jmp_gr_disp(instgenattribute* st, int reg, int32_t disp) {
  return indirectWithDisplacement(st, 4, "jmp", reg, disp);
}

int _gen_ret(instgenattribute* st) {
  Insn in(st);
  in.text("  ret");
  in.byte(0xC3);
  return in.finish();
}

int _gen_jmp(instgenattribute* st, int cond, uint32_t target, int form) {
  JIT_CHECK(cond >= JMP_UNCOND && cond <= JMP_NSIGN);
  const bool uncond = cond == JMP_UNCOND;
  if (st->pass == 1) return countOnly(st, form == JMP_SHORT ? 2 : uncond ? 5 : 6);
  const bool placeholder = target == TARGET_PLACEHOLDER;
  const uint32_t at = uint32_t(uintptr_t(code_position(st)));
  if (form == JMP_NEAR && !placeholder && fitsByte(int32_t(target - (at + 2)))) form = JMP_SHORT;
  const int length = form == JMP_SHORT ? 2 : uncond ? 5 : 6;
  const int32_t disp = int32_t(target - (at + uint32_t(length)));
  Insn in(st);
  if (uncond)
    in.text("  jmp %s", form == JMP_SHORT ? "short" : "");
  else
    in.text("  j%s %s", kConditions[cond].text, form == JMP_SHORT ? "short" : "");
  if (!placeholder) in.text(" %08xh", target);
  if (form == JMP_SHORT) {
    in.byte(kConditions[cond].shortOpcode);
    if (placeholder) {
      in.placeholder(1);
    } else {
      JIT_CHECK(fitsByte(disp));
      in.byte(uint8_t(disp));
    }
  } else {
    if (uncond) {
      in.byte(0xE9);
    } else {
      in.byte(0x0F);
      in.byte(uint8_t(kConditions[cond].shortOpcode + 0x10));
    }
    if (placeholder)
      in.placeholder(4);
    else
      in.imm32(uint32_t(disp));
  }
  return in.finish();
}

// ---------------------------------------------------------------- cmov, setcc

int _gen_cmov_gr_gr(instgenattribute* st, int cond, int dest, int src) {
  JIT_CHECK(cond >= JMP_EQ && cond <= JMP_PO);
  Insn in(st);
  in.text("  cmov%s %s, %s", kConditions[cond].text, reg_name32(dest), reg_name32(src));
  in.byte(0x0F);
  in.byte(uint8_t(kConditions[cond].shortOpcode - 0x30));
  in.regs(dest, src);
  return in.finish();
}

int _gen_cmov_gr_mm(instgenattribute* st, int cond, int dest, int base, int index, int scale, int32_t disp,
                    int size) {
  JIT_CHECK(cond >= JMP_EQ && cond <= JMP_PO);
  Insn in(st);
  in.dataPrefix(base);
  if (size == SZ_WORD) in.byte(0x66);
  in.byte(0x0F);
  in.byte(uint8_t(kConditions[cond].shortOpcode - 0x30));
  in.mem(dest, base, index, scale, disp);
  in.text("  cmov%s %s, %s%s", kConditions[cond].text, size == SZ_WORD ? reg_name16(dest) : reg_name32(dest), "",
          in.operand());
  return in.finish();
}

int _gen_setcc_gr(instgenattribute* st, int reg, int cond, int size) {
  JIT_CHECK(cond >= JMP_EQ && cond <= JMP_NSIGN);
  JIT_CHECK(size == SZ_BYTE || size == SZ_BYTEH);
  const int r = size == SZ_BYTEH ? high_byte_slot(reg) : reg;
  Insn in(st);
  in.text("  set%s %s", kConditions[cond].text, reg_name8(r));
  in.byte(0x0F);
  in.byte(uint8_t(kConditions[cond].shortOpcode + 0x20));
  in.byte(uint8_t(0xC0 + reg_encoding(r) * 9));
  in.use(reg);
  return in.finish();
}

// ---------------------------------------------------------------- data, filler, alignment

int _gen_data_i4(instgenattribute* st, uint32_t value) {
  Insn in(st);
  in.imm32(value);
  return in.finish();
}

int _gen_data_i1(instgenattribute* st, uint32_t value) {
  Insn in(st);
  in.byte(uint8_t(value));
  return in.finish();
}

int _gen_padding(instgenattribute* st, int count) {
  struct filler {
    int length;
    uint8_t bytes[7];
    const char* text;
  };
  static const filler fillers[] = {
      {7, {0x8D, 0xA4, 0x24, 0, 0, 0, 0}, "  lea esp, [esp+00000000h]"},
      {6, {0x8D, 0x80, 0, 0, 0, 0}, "  lea eax, [eax+00000000h]"},
      {4, {0x8D, 0x64, 0x24, 0x00}, "  lea esp, [esp+00h]"},
      {3, {0x8D, 0x24, 0x24}, "  lea esp, [esp]"},
      {2, {0x8D, 0x00}, "  lea eax, [eax]"},
      {1, {0x90}, "  nop"},
  };
  if (count <= 0) return count;
  while (count > 0) {
    const filler* f = fillers;
    while (f->length > count) ++f;
    Insn in(st);
    in.text("%s", f->text);
    for (int i = 0; i < f->length; ++i) in.byte(f->bytes[i]);
    count -= in.finish();
  }
  return count;
}

void align_code(instgenattribute* st, int offset, int boundary) {
  const uint32_t aligned = uint32_t(uintptr_t(code_position(st))) + uint32_t(offset);
  const uint32_t b = uint32_t(boundary);
  const uint32_t pad = (aligned + b - 1) / b * b - aligned;
  if (jit_channel(CH_CODE))
    jit_code_printf("cp: 0x%x, aligned_cp: 0x%x to %d-byte boundary (pad_size=%d)\n", unsigned(uintptr_t(st->cp)),
                    aligned, boundary, int(pad));
  if (st->pass == 1) {
    countOnly(st, boundary);
    return;
  }
  _gen_padding(st, int(pad));
}

void avoid_cache_line_cross(instgenattribute* st, int offset, int size) {
  if (st->pass == 1) {
    countOnly(st, size - 1);
    return;
  }
  const uint32_t d = uint32_t(uintptr_t(code_position(st))) + uint32_t(offset);
  if ((d + uint32_t(size) - 1) >> 5 == d >> 5) return;
  if (jit_channel(CH_CODE))
    jit_pass_code_printf(st, "%d-byte data @ dcu_cp=%08x crosses a 32-byte cache line boundary. npad=%d.\n", size,
                         d, int(((d + 31) & ~31u) - d));
  align_code(st, offset, 32);
}

}  // namespace torvane
