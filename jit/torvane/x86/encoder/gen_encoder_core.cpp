// The encoder core: register tables, ModR/M and SIB, the listing line and
// the common ending of every encoder.
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder_impl.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace torvane {

namespace {

constexpr int kRegs = 9;
constexpr uint8_t kEncoding[kRegs] = {0, 0, 2, 1, 3, 4, 5, 6, 7};
constexpr uint8_t kUsedBit[kRegs] = {0, 0x01, 0x02, 0x04, 0x08, 0x80, 0x10, 0x20, 0x40};
// The listing names in rows of ten: 32-bit, 16-bit and byte names (the
// byte row holds the high bytes at 5 to 8).
constexpr const char* kNames[30] = {
    "---", "eax", "edx", "ecx", "ebx", "esp", "ebp", "esi", "edi", "",
    "--",  "ax",  "dx",  "cx",  "bx",  "sp",  "bp",  "si",  "di",  "",
    "--",  "al",  "dl",  "cl",  "bl",  "ah",  "ch",  "dh",  "bh",  "",
};

constexpr bool fitsByte(int32_t v) { return v >= -128 && v <= 127; }

bool listingOn(const instgenattribute* st) {
  return jit_channel(CH_CODE) != nullptr && (st->pass != 1 || st->pass >= gDebug.passLimit);
}

// The displacement as the listing prints it; `joined` when a base or an
// index was printed before it.
void appendDisplacement(char* text, int32_t disp, bool joined) {
  char piece[16];
  const bool negative = disp < 0;
  const uint32_t magnitude = negative ? 0u - uint32_t(disp) : uint32_t(disp);
  const char* sign = negative ? "-" : joined ? "+" : "";
  snprintf(piece, sizeof piece, fitsByte(disp) ? "%s%02xh" : "%s%08xh", sign, magnitude);
  append_text(text, piece);
}

// Inside the scheduling scope an encoder writes either into the scheduler's
// input record (a scheduled form) or straight into the code.
bool rawInScope(const instgenattribute* st) {
  if (!is_CS_scope(st) || !st->cs_ctrl) return false;
  const uint8_t* record = st->cs_ctrl->input_buf->code;
  return st->cp < record || st->cp >= record + sizeof st->cs_ctrl->input_buf->code;
}

}  // namespace

int reg_encoding(int reg) { return kEncoding[reg & 0xFFFF]; }
const char* reg_name32(int reg) { return kNames[reg & 0xFFFF]; }
const char* reg_name16(int reg) { return kNames[10 + (reg & 0xFFFF)]; }
const char* reg_name8(int reg) { return kNames[20 + (reg & 0xFFFF)]; }

const char* size_ptr_text(int size) {
  switch (size) {
    case SZ_BYTE:
    case SZ_BYTEH:
      return "byte ptr ";
    case SZ_WORD:
      return "word ptr ";
    default:
      return "dword ptr ";
  }
}

int high_byte_slot(int reg) {
  JIT_CHECK(reg >= EAX && reg <= EBX);
  constexpr int slots[5] = {0, 5, 7, 6, 8};
  return slots[reg];
}

int high_byte_owner(int slot) {
  JIT_CHECK(slot >= 5 && slot <= 8);
  constexpr int owners[9] = {0, 0, 0, 0, 0, EAX, ECX, EDX, EBX};
  return owners[slot];
}

int append_bounded(char* text, const char* piece, size_t capacity) {
  const size_t have = strlen(text);
  const size_t add = strlen(piece);
  if (have + add + 1 >= capacity) return 0;
  memcpy(text + have, piece, add + 1);
  return 1;
}

void append_text(char* text, const char* piece) { strcat(text, piece); }

int modrm_and_sib(instgenattribute* st, uint8_t* out, int reg, int base, int index, int scale, int32_t disp,
                  int absolute, char* text) {
  if (scale != 0 && scale != 1 && scale != 2 && scale != 4 && scale != 8) {
    fprintf(stderr, "Unsupported scale %d in modrm_and_sib\n", scale);
    exit(-1);
  }
  int rm = absolute ? digit_reg(5) : base;
  int sibBase = 0;
  if (scale != 0) {
    sibBase = rm;
    rm = digit_reg(4);
  }
  int mod;
  int dispBytes;
  if (absolute) {
    mod = 0;
    dispBytes = 4;
  } else if (disp != 0) {
    mod = fitsByte(disp) ? 1 : 2;
    dispBytes = fitsByte(disp) ? 1 : 4;
  } else if (base == EBP) {
    mod = 1;
    dispBytes = 1;
  } else {
    mod = 0;
    dispBytes = 0;
  }
  int n = 0;
  out[n++] = uint8_t(mod << 6 | reg_encoding(reg) << 3 | reg_encoding(rm));
  if (scale != 0) {
    const int log2scale = scale == 1 ? 0 : scale == 2 ? 1 : scale == 4 ? 2 : 3;
    out[n++] = uint8_t(log2scale << 6 | reg_encoding(index) << 3 | reg_encoding(sibBase));
  } else if (!absolute && base == ESP) {
    out[n++] = uint8_t(0x20 | reg_encoding(base));
  }
  if (dispBytes == 1) {
    out[n++] = uint8_t(disp);
  } else if (dispBytes == 4) {
    memcpy(out + n, &disp, 4);
    n += 4;
  }
  if (st->md) {
    for (int r : {rm, reg, scale != 0 ? index : 0, absolute ? 0 : base})
      if (!(r & REG_PSEUDO) && r > REG_NONE && r <= EDI) st->md->use_regs |= kUsedBit[r];
  }
  if (text && jit_channel(CH_CODE)) {
    append_text(text, "[");
    if (!absolute) append_text(text, reg_name32(base));
    if (scale != 0) {
      if (!absolute) append_text(text, "+");
      char piece[16];
      snprintf(piece, sizeof piece, "%s*%d", reg_name32(index), scale);
      append_text(text, piece);
    }
    if (disp != 0)
      appendDisplacement(text, disp, !absolute || scale != 0);
    else if (absolute && scale == 0)
      append_text(text, "0");
    append_text(text, "]");
  }
  return n;
}

void list_instruction(instgenattribute* st, const uint8_t* at, int length, const char* text) {
  if (!listingOn(st)) return;
  int width = 0;
  for (const char* c = text; *c; ++c) width += *c == '\t' ? 4 : 1;
  char padding[64] = {};
  if (width < 41) {
    int k = 0;
    for (int i = 0; i < (41 - width) % 4; ++i) padding[k++] = ' ';
    for (int i = 0; i < (41 - width) / 4; ++i) padding[k++] = '\t';
  }
  if (is_CS_scope(st)) {
    char* asmText = st->cs_ctrl->input_buf->asm_text;
    char piece[64];
    snprintf(piece, sizeof piece, "%s; cax=%d seq=%d\t", padding, st->codeattr_idx, st->cs_ctrl->n_entry);
    if (strlen(asmText) + strlen(piece) > 127) return;
    append_text(asmText, piece);
    for (int i = 0; i < length; ++i) {
      snprintf(piece, sizeof piece, "%02x", at[i]);
      if (strlen(asmText) + 2 > 127) break;
      append_text(asmText, piece);
    }
    return;
  }
  char line[256];
  int k = snprintf(line, sizeof line, "%s%s; %08x: ", text, padding, unsigned(uintptr_t(at)));
  for (int i = 0; i < length && k < int(sizeof line) - 4; ++i) k += snprintf(line + k, sizeof line - k, "%02x", at[i]);
  snprintf(line + k, sizeof line - k, "\n");
  jit_code_printf("%s", line);
}

// ---------------------------------------------------------------- one instruction

Insn::Insn(instgenattribute* st) : st_(st), reopen_(rawInScope(st)), listing_(listingOn(st)) {
  if (reopen_) close_cs_scope(st);
  if (listing_ && st->md && !is_CS_scope(st)) st->md->line[0] = '\0';
}

Insn::~Insn() {
  if (reopen_) open_cs_scope(st_);
}

void Insn::imm16(uint32_t v) {
  byte(uint8_t(v));
  byte(uint8_t(v >> 8));
}

void Insn::imm32(uint32_t v) {
  for (int i = 0; i < 4; ++i) byte(uint8_t(v >> (8 * i)));
}

void Insn::dataPrefix(int base, int segment) {
  constexpr uint8_t prefixes[6] = {0x2E, 0x36, 0x3E, 0x26, 0x64, 0x65};
  if (segment != SEG_NONE)
    byte(prefixes[segment]);
  else if (gStart.osType == 2 && base == EBP)
    byte(0x3E);
}

void Insn::mem(int reg, int base, int index, int scale, int32_t disp) {
  const uint32_t b = uint32_t(base);
  const bool absolute = b == 0 || b > uint32_t(EDI);
  if (absolute && b != 0) disp = int32_t(b);
  operand_[0] = '\0';
  n_ += modrm_and_sib(st_, here(), reg, absolute ? 0 : base, index, scale, disp, absolute, listing_ ? operand_ : nullptr);
}

void Insn::regs(int reg, int rm) {
  byte(uint8_t(0xC0 | reg_encoding(reg) << 3 | reg_encoding(rm)));
  use(reg);
  use(rm);
}

void Insn::use(int reg) { mark_reg_used(st_, reg); }

void mark_reg_used(instgenattribute* st, int reg) {
  if (!(reg & REG_PSEUDO) && reg > REG_NONE && reg <= EDI && st->md) st->md->use_regs |= kUsedBit[reg];
}

void Insn::placeholder(int width) {
  placeholderAt_ = here();
  placeholderWidth_ = width;
  if (width == 1)
    byte(uint8_t(TARGET_PLACEHOLDER));
  else
    imm32(TARGET_PLACEHOLDER);
}

void Insn::text(const char* format, ...) {
  if (!listing_) return;
  char piece[128];
  va_list args;
  va_start(args, format);
  vsnprintf(piece, sizeof piece, format, args);
  va_end(args);
  if (is_CS_scope(st_))
    append_bounded(st_->cs_ctrl->input_buf->asm_text, piece, 128);
  else if (st_->md)
    append_bounded(st_->md->line, piece, sizeof st_->md->line);
}

int Insn::finish() {
  if (jit_channel(CH_CODE)) {
    const char* line = is_CS_scope(st_) ? st_->cs_ctrl->input_buf->asm_text : st_->md ? st_->md->line : "";
    list_instruction(st_, st_->cp, n_, line);
    if (!is_CS_scope(st_) && st_->md) st_->md->line[0] = '\0';
  }
  if (st_->pass == 1) {
    st_->code_size += uint32_t(n_);
    if (st_->curr_bbidx != 0 && st_->est_code_size) st_->est_code_size[st_->curr_bbidx] += n_;
    return n_;
  }
  if (placeholderAt_) {
    // Inside the scheduling scope the place is settled when the instruction
    // leaves the buffer.
    if (is_CS_scope(st_))
      st_->cs_ctrl->input_buf->patch_at = placeholderAt_ - st_->cs_ctrl->input_buf->code;
    else
      record_placeholder(st_, placeholderAt_, placeholderWidth_);
  }
  if (st_->md && st_->md->code_limit && !is_CS_scope(st_) && st_->cp + n_ > st_->md->code_limit) {
    // The code outgrew what pass 1 measured: stop advancing (later
    // instructions overwrite the slack behind the buffer) and let the
    // driver fail the compile.
    st_->md->overflow = 1;
    return n_;
  }
  st_->cp += n_;
  return n_;
}

int _gen_lock(instgenattribute* st) {
  Insn in(st);
  in.text("  lock");
  in.byte(0xF0);
  return in.finish();
}

void track_sp(instgenattribute* st, int amount, bool down) {
  instgenattribute_md* md = st->md;
  if (!md) return;
  const int16_t t = int16_t(md->current_sp_offset - amount);
  md->current_sp_offset = int16_t(down ? md->current_sp_offset - amount : md->current_sp_offset + amount);
  if (st->pass != 1 && st->minfo && t != 0) {
    sp_map_record* record = update_sp(st, md->current_sp_offset);
    if (is_CS_scope(st)) st->cs_ctrl->input_buf->sp_fix = record;
  }
  JIT_CHECK(md->current_sp_offset <= 4);
}

int negate_jmp_cond(int cond) {
  if (cond == JMP_EQ || cond == JMP_NE) return 5 - cond;
  if (cond >= JMP_LT && cond <= JMP_GE) return 11 - cond;
  if (cond >= JMP_AB && cond <= JMP_BE) return 19 - cond;
  JIT_CHECK(!"a condition without an opposite");
  return cond;
}

int swap_jmp_cond(int cond) {
  switch (cond) {
    case JMP_EQ: case JMP_NE: return cond;
    case JMP_LT: return JMP_GT;
    case JMP_GT: return JMP_LT;
    case JMP_LE: return JMP_GE;
    case JMP_GE: return JMP_LE;
    case JMP_AB: return JMP_BL;
    case JMP_BL: return JMP_AB;
    default: JIT_CHECK(!"a condition without a swapped form");
  }
  return cond;
}

}  // namespace torvane
