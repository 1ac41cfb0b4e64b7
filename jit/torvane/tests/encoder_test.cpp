// The x86 encoders: each row's bytes and listing, each row decoded by the
// system's disassembler and compared with the listing, and the size pass.
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace torvane;

namespace {

// Two lowercase digits per byte with no separator, so n bytes give 2n characters and the bytes 8b
// c3 become "8bc3". The tests divide the string's length by two to get back to bytes, and n = 0
// gives an empty string.
std::string hex(const uint8_t* p, int n) {
  std::string s;
  // Room for two digits and the terminator is enough: an 8-bit value prints as at most "ff".
  char b[4];
  for (int i = 0; i < n; ++i) {
    snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

// The listing pads its text with blanks and tabs up to the byte column, and lines read with fgets
// end in a newline; both must go before texts are compared. Leading blanks stay, because the
// expected listings include the two-space indent.
std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.pop_back();
  return s;
}

// An emission state writing pass-2 code into a buffer, with the listing
// captured from the code trace.
class EncoderTest : public ::testing::Test {
 protected:
  // Puts the emission state in pass 2 at the start of the buffer, with the code trace going to
  // memory. The host code is a global that a test below changes, so the old value is kept here and
  // put back in TearDown.
  void SetUp() override {
    savedOs = gStart.osType;
    gStart.osType = 3;
    // The stream brings traceText and traceSize up to date at fflush or fclose, and may move the
    // text as it grows. Readers therefore flush first and remember offsets into the text, not
    // pointers.
    trace = open_memstream(&traceText, &traceSize);
    jit_debug_set_channel(CH_CODE, trace);
    st.md = &md;
    st.pass = 2;
    st.cp = code;
  }
  // The order matters: the channel lets go of the stream before the stream is closed, so nothing
  // can be traced to a closed FILE, and the text is freed after fclose, which may still write to
  // it or move it.
  void TearDown() override {
    jit_debug_set_channel(CH_CODE, nullptr);
    fclose(trace);
    free(traceText);
    gStart.osType = savedOs;
  }
  // What one call of an encoder left behind. listing and dumps run in parallel: entry i of both
  // comes from the same trace line, and a call that emits several instructions has several
  // entries.
  struct Emitted {
    int length;
    std::string bytes;
    std::vector<std::string> listing;  // each line's text before ";"
    std::vector<std::string> dumps;    // each line's bytes after the address
  };
  // Runs one encoder call and collects its result from two sides: the bytes between the old and
  // new code pointer, and the trace text added meanwhile. A trace line "  mov eax, ebx ... ;
  // 00001000: 8bc3" gives the listing "  mov eax, ebx" and the dump "8bc3". The code pointer is
  // not rewound, so successive calls append to the buffer; a caller that reads from code[0] must
  // reset st.cp first.
  Emitted emit(const std::function<int(instgenattribute*)>& call) {
    // Brings traceSize up to date, so that text traced earlier is not counted as part of this
    // call.
    fflush(trace);
    const size_t before = traceSize;
    uint8_t* start = st.cp;
    Emitted e;
    e.length = call(&st);
    // The returned length must be the distance the code pointer moved. For this reason the filler
    // rows return the requested size minus the result of _gen_padding instead of that result
    // itself.
    EXPECT_EQ(st.cp - start, e.length);
    e.bytes = hex(start, int(st.cp - start));
    fflush(trace);
    // The text is looked up again after the second flush, because the buffer may have moved since
    // the first; the offset in before is still good.
    std::istringstream lines(std::string(traceText + before, traceSize - before));
    for (std::string line; std::getline(lines, line);) {
      // The last "; " divides the text from the address and bytes. Trace lines without it, and
      // those starting with "cp:", are not instructions and are passed over.
      const size_t semi = line.rfind("; ");
      if (semi == std::string::npos || line.compare(0, 3, "cp:") == 0) continue;
      e.listing.push_back(trimRight(line.substr(0, semi)));
      // Searching from the semicolon finds the colon behind the address; two characters further
      // the hex digits begin and run to the end of the line.
      const size_t colon = line.find(": ", semi);
      e.dumps.push_back(line.substr(colon + 2));
    }
    return e;
  }
  int savedOs = 0;
  FILE* trace = nullptr;
  // Allocated by the memory stream but owned by the fixture, which frees it in TearDown.
  char* traceText = nullptr;
  size_t traceSize = 0;
  // Reached by the encoders through st.md. The tests read the used-register mask, the stack offset
  // and the stack-pointer map from here.
  instgenattribute_md md;
  instgenattribute st;
  // Must hold the rows of a whole test, since the first test writes them one behind another
  // without rewinding. Other tests use positions well inside it, so that backward jumps and a
  // parked code pointer still point into the buffer.
  alignas(16) uint8_t code[4096] = {};
};

using Call = std::function<int(instgenattribute*)>;
// One expected encoding. A row may stand for several instructions: bytes then holds their hex
// digits run together, and listing has one line per instruction, each with its two-space indent.
struct Row {
  const char* bytes;
  const char* listing;  // lines joined by '\n'
  Call call;
  // Off where a decoder would contradict the listing or has nothing to decode. The bytes 6648 are
  // a 16-bit decrement, which a disassembler calls "dec ax", while the listing says "dec eax".
  bool disassemble = true;  // the disassembler can check it
};

// The table shared by the byte, disassembler and size tests. Many rows come in pairs around a
// limit of the encoding: displacement 127 fits one signed byte (8b5b7f), 128 needs four
// (8b9b80000000), and likewise -128 against -129. When adding a form with an immediate or
// displacement, add both sides of its limit.
const std::vector<Row>& encoderRows() {
  // Built at the first call and kept for the life of the process, so pointers to rows stay valid.
  // In the indexed loads the scale also decides the width: scale 1 loads cl, scale 2 loads cx with
  // the 66 prefix, and scale 4 loads eax.
  static const std::vector<Row> rows = {
      // Moves.
      {"8bc3", "  mov eax, ebx", [](auto* s) { return _gen_move_gr_gr(s, EAX, EBX); }},
      {"bf78563412", "  mov edi, 12345678h", [](auto* s) { return _gen_move_gr_i4(s, EDI, 0x12345678); }},
      {"8b45fc", "  mov eax, [ebp-04h]", [](auto* s) { return _gen_move_gr_mm(s, EAX, EBP, 0, 0, -4); }},
      {"8b4500", "  mov eax, [ebp]", [](auto* s) { return _gen_move_gr_mm(s, EAX, EBP, 0, 0, 0); }},
      {"8b0c24", "  mov ecx, [esp]", [](auto* s) { return _gen_move_gr_mm(s, ECX, ESP, 0, 0, 0); }},
      {"8b542408", "  mov edx, [esp+08h]", [](auto* s) { return _gen_move_gr_mm(s, EDX, ESP, 0, 0, 8); }},
      {"8b5b7f", "  mov ebx, [ebx+7fh]", [](auto* s) { return _gen_move_gr_mm(s, EBX, EBX, 0, 0, 127); }},
      {"8b9b80000000", "  mov ebx, [ebx+00000080h]", [](auto* s) { return _gen_move_gr_mm(s, EBX, EBX, 0, 0, 128); }},
      {"8b5b80", "  mov ebx, [ebx-80h]", [](auto* s) { return _gen_move_gr_mm(s, EBX, EBX, 0, 0, -128); }},
      {"8b9b7fffffff", "  mov ebx, [ebx-00000081h]", [](auto* s) { return _gen_move_gr_mm(s, EBX, EBX, 0, 0, -129); }},
      {"8b8488" "2c010000", "  mov eax, [eax+ecx*4+0000012ch]",
       [](auto* s) { return _gen_move_gr_mm(s, EAX, EAX, ECX, 4, 300); }},
      {"8b04d5" "10000000", "  mov eax, [edx*8+10h]",
       [](auto* s) { return _gen_move_gr_mem(s, EAX, 0, EDX, 8, 0x10, SZ_DWORD, SEG_NONE); }},
      {"8b0500304000", "  mov eax, [00403000h]", [](auto* s) { return _gen_move_gr_mm(s, EAX, 0x403000, 0, 0, 0); }},
      {"8b0500000000", "  mov eax, [0]", [](auto* s) { return _gen_move_gr_mem(s, EAX, 0, 0, 0, 0, SZ_DWORD, SEG_NONE); }},
      {"8a0c1e", "  mov cl, [esi+ebx*1]", [](auto* s) { return _gen_move_gr_mm(s, ECX, ESI, EBX, 1, 0); }},
      {"668b0c5e", "  mov cx, [esi+ebx*2]", [](auto* s) { return _gen_move_gr_mm(s, ECX, ESI, EBX, 2, 0); }},
      {"648b0d00000000", "  mov ecx, fs:[0]", [](auto* s) { return _gen_move_gr_fs(s, ECX, 0); }},
      {"895dfc", "  mov [ebp-04h], ebx", [](auto* s) { return _gen_move_mm_gr(s, EBP, 0, 0, -4, EBX, SZ_DWORD); }},
      {"885108", "  mov [ecx+08h], dl", [](auto* s) { return _gen_move_mm_gr(s, ECX, 0, 0, 8, EDX, SZ_BYTE); }},
      {"66895108", "  mov [ecx+08h], dx", [](auto* s) { return _gen_move_mm_gr(s, ECX, 0, 0, 8, EDX, SZ_WORD); }},
      {"c7400401000000", "  mov [eax+04h], 00000001h",
       [](auto* s) { return _gen_move_mm_i4(s, EAX, 0, 0, 4, 1, SZ_DWORD); }},
      {"c64004ff", "  mov [eax+04h], ffffffffh", [](auto* s) { return _gen_move_mm_i4(s, EAX, 0, 0, 4, -1, SZ_BYTE); }},
      {"66c740043412", "  mov [eax+04h], 1234h",
       [](auto* s) { return _gen_move_mm_i4(s, EAX, 0, 0, 4, 0x1234, SZ_WORD); }},
      {"0fbe4608", "  movsx eax, [esi+08h]",
       [](auto* s) { return _gen_movsx_gr_mm(s, EAX, ESI, 0, 0, 8, SZ_BYTE); }},
      {"0fb74608", "  movzx eax, [esi+08h]",
       [](auto* s) { return _gen_movzx_gr_mm(s, EAX, ESI, 0, 0, 8, SZ_WORD); }},
      {"0fbec3", "  movsx eax, bl", [](auto* s) { return _gen_movsx_gr_gr(s, EAX, EBX, SZ_BYTE); }},
      {"0fbfd7", "  movsx edx, di", [](auto* s) { return _gen_movsx_gr_gr(s, EDX, EDI, SZ_WORD); }},
      // String instructions and fs:[0].
      {"f3a5", "  rep movsd", [](auto* s) { return _gen_rep_movs(s, 4); }},
      {"66f3ab", "  rep stosw", [](auto* s) { return _gen_rep_stos(s, 2); }},
      {"aa", "  stosb", [](auto* s) { return _gen_stos(s, 1); }},
      {"64a100000000", "  mov eax, fs:[0]", [](auto* s) { return _gen_move_eax_fs0(s); }},
      {"64a300000000", "  mov fs:[0], eax", [](auto* s) { return _gen_move_fs0_eax(s); }},
      {"64892500000000", "  mov fs:[0], esp", [](auto* s) { return _gen_move_fs0_esp(s); }},
      {"64891d00000000", "  mov fs:[0], ebx", [](auto* s) { return _gen_move_fs0_gr(s, EBX); }},
      {"648b1d00000000" "8b5bfc", "  mov ebx, fs:[0]\n  mov ebx, [ebx-04h]",
       [](auto* s) { return _gen_move_gr_below_fs0(s, EBX); }},
      // Stack.
      {"53", "  push ebx", [](auto* s) { return _gen_push_gr(s, EBX); }},
      {"5f", "  pop edi", [](auto* s) { return _gen_pop_gr(s, EDI); }},
      {"6a7f", "  push 0000007fh", [](auto* s) { return _gen_push_i4(s, 127); }},
      {"6880000000", "  push 00000080h", [](auto* s) { return _gen_push_i4(s, 128); }},
      {"6aff", "  push ffffffffh", [](auto* s) { return _gen_push_i4(s, -1); }},
      {"ff7508", "  push [ebp+08h]", [](auto* s) { return _gen_push_mm(s, EBP, 8); }},
      {"64ff3500000000", "  push fs:[0]", [](auto* s) { return _gen_push_fs_mm(s, 0); }},
      // Calls, returns, indirect jumps.
      {"ffd0", "  call eax", [](auto* s) { return _gen_call_gr(s, EAX); }},
      {"ff11", "  call [ecx]", [](auto* s) { return _gen_call_mm(s, ECX); }},
      {"ff5110", "  call [ecx+16]", [](auto* s) { return _gen_call_gr_disp(s, ECX, 16); }},
      {"ff9100010000", "  call [ecx+256]", [](auto* s) { return _gen_call_gr_disp(s, ECX, 256); }},
      {"ff10", "  call [eax+0]", [](auto* s) { return _gen_call_gr_disp(s, EAX, 0); }},
      {"ffe2", "  jmp edx", [](auto* s) { return _gen_jmp_gr(s, EDX); }},
      {"ff6604", "  jmp [esi+4]", [](auto* s) { return _gen_jmp_gr_disp(s, ESI, 4); }},
      {"ff2500304000", "  jmp [00403000h]", [](auto* s) { return _gen_jmp_mm(s, 0x403000); }},
      {"c3", "  ret", [](auto* s) { return _gen_ret(s); }},
      {"e8bebafeca", "  call", [](auto* s) { return _gen_call_abs(s, TARGET_PLACEHOLDER); }},
      {"0f85bebafeca", "  jne", [](auto* s) { return _gen_jmp(s, JMP_NE, TARGET_PLACEHOLDER, JMP_NEAR); }},
      {"e9bebafeca", "  jmp", [](auto* s) { return _gen_jmp(s, JMP_UNCOND, TARGET_PLACEHOLDER, JMP_NEAR); }},
      {"7cbe", "  jlt short", [](auto* s) { return _gen_jmp(s, JMP_LT, TARGET_PLACEHOLDER, JMP_SHORT); }},
      // Conditional moves and sets.
      {"0f4cc1", "  cmovlt eax, ecx", [](auto* s) { return _gen_cmov_gr_gr(s, JMP_LT, EAX, ECX); }},
      {"0f4d4704", "  cmovge eax, [edi+04h]",
       [](auto* s) { return _gen_cmov_gr_mm(s, JMP_GE, EAX, EDI, 0, 0, 4, SZ_DWORD); }},
      {"0f95c9", "  setne cl", [](auto* s) { return _gen_setcc_gr(s, ECX, JMP_NE, SZ_BYTE); }},
      {"0f92ff", "  setc bh", [](auto* s) { return _gen_setcc_gr(s, EBX, JMP_CARRY, SZ_BYTEH); }},
      // Integer ALU.
      {"40", "  inc eax", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_ADD, EAX, 1, SZ_DWORD); }},
      {"41", "  inc ecx", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_SUB, ECX, -1, SZ_DWORD); }},
      {"fec8", "  dec al", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_ADD, EAX, -1, SZ_BYTE); }},
      // The one-byte increment and decrement list the 32-bit name at every size.
      {"6648", "  dec eax", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_SUB, EAX, 1, SZ_WORD); }, false},
      {"83c064", "  add eax, 64h", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_ADD, EAX, 100, SZ_DWORD); }},
      {"05e8030000", "  add eax, 000003e8h",
       [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_ADD, EAX, 1000, SZ_DWORD); }},
      {"81c3e8030000", "  add ebx, 000003e8h",
       [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_ADD, EBX, 1000, SZ_DWORD); }},
      {"83c001", "  add eax, 01h", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_ADD_CF, EAX, 1, SZ_DWORD); }},
      {"83ea01", "  sub edx, 01h", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_SUB_CF, EDX, 1, SZ_DWORD); }},
      {"83d200", "  adc edx, 00h", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_ADC, EDX, 0, SZ_DWORD); }},
      {"83e0f0", "  and eax, fffffff0h", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_AND, EAX, -16, SZ_DWORD); }},
      {"f7c005000000", "  test eax, 00000005h", [](auto* s) { return _gen_test_gr_i4(s, EAX, 5, SZ_DWORD); }},
      {"a805", "  test al, 05h", [](auto* s) { return _gen_test_gr_i4(s, EAX, 5, SZ_BYTE); }},
      {"f6c380", "  test bl, ffffff80h", [](auto* s) { return _gen_test_gr_i4(s, EBX, -128, SZ_BYTE); }},
      {"80c401", "  add ah, 01h", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_ADD, EAX, 1, SZ_BYTEH); }},
      {"3c80", "  cmp al, 80h", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_CMP, EAX, 128, SZ_BYTE); }},
      {"663d3412", "  cmp ax, 1234h", [](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_CMP, EAX, 0x1234, SZ_WORD); }},
      {"03c3", "  add eax, ebx", [](auto* s) { return _gen_ARITHMETIC_gr_gr(s, ARITH_ADD, EAX, EBX, SZ_DWORD); }},
      {"2bd1", "  sub dx, cx", [](auto* s) { return _gen_ARITHMETIC_gr_gr(s, ARITH_SUB, EDX, ECX, SZ_WORD); }},
      {"32c3", "  xor al, bl", [](auto* s) { return _gen_ARITHMETIC_gr_gr(s, ARITH_XOR, EAX, EBX, SZ_BYTE); }},
      {"1ae7", "  sbb ah, bh", [](auto* s) { return _gen_ARITHMETIC_gr_gr(s, ARITH_SBB, 5, 8, SZ_BYTEH); }},
      {"85c9", "  test ecx, ecx", [](auto* s) { return _gen_test_gr_gr(s, ECX, ECX, SZ_DWORD); }},
      {"3bc2", "  cmp eax, edx", [](auto* s) { return _gen_cmp_gr_gr(s, EAX, EDX); }},
      {"66837b0805", "  cmp word ptr [ebx+08h], 05h", [](auto* s) { return _gen_cmp_xmm_i4(s, EBX, 0, 0, 8, 5, SZ_WORD); }},
      {"ff4608", "  inc dword ptr [esi+08h]", [](auto* s) { return _gen_ARITHMETIC_mm_i4(s, ARITH_ADD, ESI, 0, 0, 8, 1); }},
      {"fe4e08", "  dec byte ptr [esi+08h]",
       [](auto* s) { return _gen_ARITHMETIC_xmm_i4(s, ARITH_ADD, ESI, 0, 0, 8, -1, SZ_BYTE); }},
      {"816608ff00ff00", "  and dword ptr [esi+08h], 00ff00ffh",
       [](auto* s) { return _gen_ARITHMETIC_mm_i4(s, ARITH_AND, ESI, 0, 0, 8, 0x00FF00FF); }},
      {"f7450800010000", "  test dword ptr [ebp+08h], 00000100h", [](auto* s) { return _gen_test_mm_i4(s, EBP, 8, 256); }},
      {"014d0c", "  add dword ptr [ebp+0ch], ecx",
       [](auto* s) { return _gen_ARITHMETIC_mm_gr(s, ARITH_ADD, EBP, 0, 0, 12, ECX); }},
      {"394e08", "  cmp dword ptr [esi+08h], ecx", [](auto* s) { return _gen_cmp_xmm_gr(s, ESI, 0, 0, 8, ECX, SZ_DWORD); }},
      {"2b4d0c", "  sub ecx, [ebp+0ch]", [](auto* s) { return _gen_ARITHMETIC_gr_mm(s, ARITH_SUB, ECX, EBP, 0, 0, 12); }},
      {"0b0c8e", "  or ecx, [esi+ecx*4]", [](auto* s) { return _gen_ARITHMETIC_gr_mm(s, ARITH_OR, ECX, ESI, ECX, 4, 0); }},
      {"8d448e0c", "  lea eax, [esi+ecx*4+0ch]", [](auto* s) { return _gen_lea_gr_mm(s, EAX, ESI, ECX, 4, 12); }},
      // Multiply, divide, shift, exchange.
      {"6bc980", "  imul ecx, -128", [](auto* s) { return _gen_imul_gr_i4(s, ECX, -128); }},
      {"6bc97f", "  imul ecx, 127", [](auto* s) { return _gen_imul_gr_i4(s, ECX, 127); }},
      {"69c97fffffff", "  imul ecx, -129", [](auto* s) { return _gen_imul_gr_i4(s, ECX, -129); }},
      {"69c980000000", "  imul ecx, 128", [](auto* s) { return _gen_imul_gr_i4(s, ECX, 128); }},
      {"0fafc3", "  imul eax, ebx", [](auto* s) { return _gen_imul_gr_gr(s, EAX, EBX); }},
      {"f7e9", "  imul EAX, ecx", [](auto* s) { return _gen_imul_eax_gr(s, ECX); }},
      {"f7e1", "  mul EAX, ecx", [](auto* s) { return _gen_mul_eax_gr(s, ECX); }},
      {"99", "  cdq", [](auto* s) { return _gen_cdq(s); }},
      {"f7f9", "  idiv eax, ecx", [](auto* s) { return _gen_idiv_gr(s, ECX); }},
      {"f7f3", "  div eax, ebx", [](auto* s) { return _gen_div_gr(s, EBX); }},
      {"d1e0", "  sal eax, 1", [](auto* s) { return _gen_SHIFT_gr_i4(s, SHIFT_SAL, EAX, 1); }},
      {"c1f802", "  sar eax, 2", [](auto* s) { return _gen_SHIFT_gr_i4(s, SHIFT_SAR, EAX, 2); }},
      {"c1e800", "  shr eax, 0", [](auto* s) { return _gen_SHIFT_gr_i4(s, SHIFT_SHR, EAX, 0); }},
      {"d3fa", "  sar edx, cl", [](auto* s) { return _gen_SHIFT_gr_cl(s, SHIFT_SAR, EDX); }},
      {"0fa4c205", "  shld edx, eax, 5", [](auto* s) { return _gen_SHIFTD_gr_gr_i4(s, SHIFT_SHLD, EDX, EAX, 5); }},
      {"0fadd0", "  shrd eax, edx, cl", [](auto* s) { return _gen_SHIFTD_gr_gr_cl(s, SHIFT_SHRD, EAX, EDX, ECX); }},
      {"92", "  xchg edx, eax", [](auto* s) { return _gen_xchg_gr_gr(s, EDX, EAX); }},
      {"87cb", "  xchg ecx, ebx", [](auto* s) { return _gen_xchg_gr_gr(s, ECX, EBX); }},
      {"875e04", "  xchg ebx, [esi+04h]", [](auto* s) { return _gen_xchg_gr_mm(s, EBX, ESI, 4); }},
      {"f7db", "  neg ebx", [](auto* s) { return _gen_neg_gr(s, EBX); }},
      {"0fb10e", "  cmpxchg [esi], ecx", [](auto* s) { return _gen_cmpxchg_mm_gr(s, ESI, 0, 0, 0, ECX, SZ_DWORD); }},
      // x87.
      {"d945f8", "  fld real4 ptr [ebp-08h]", [](auto* s) { return _gen_fld_real4_mm(s, EBP, 0, 0, -8); }},
      {"dd04cb", "  fld real8 ptr [ebx+ecx*8]", [](auto* s) { return _gen_fld_real8_mm(s, EBX, ECX, 8, 0); }},
      {"dd5c2404", "  fstp real8 ptr [esp+04h]", [](auto* s) { return _gen_fst_real8_mm(s, ESP, 0, 0, 4, 1); }},
      {"d95608", "  fst real4 ptr [esi+08h]", [](auto* s) { return _gen_fst_real4_mm(s, ESI, 0, 0, 8, NO_POP); }},
      {"db0424", "  fild dword ptr [esp]", [](auto* s) { return _gen_fild_dword_mm(s, ESP, 0); }},
      {"df2c24", "  fild qword ptr [esp]", [](auto* s) { return _gen_fild_qword_mm(s, ESP, 0); }},
      {"db1424", "  fist dword ptr [esp]", [](auto* s) { return _gen_fist_dword_mm(s, ESP, 0); }},
      {"df3c24", "  fistp qword ptr [esp]", [](auto* s) { return _gen_fistp_qword_mm(s, ESP, 0); }},
      {"db1c24", "  fistp dword ptr [esp]", [](auto* s) { return _gen_fist_mm(s, ESP, 0, 1, 1); }},
      {"dc4608", "  fadd real8 ptr [esi+08h]", [](auto* s) { return _gen_FARITH_mm(s, FARITH_ADD, ESI, 0, 0, 8, SZ_QWORD); }},
      {"d86608", "  fsub real4 ptr [esi+08h]", [](auto* s) { return _gen_FARITH_mm(s, FARITH_SUB, ESI, 0, 0, 8, SZ_DWORD); }},
      {"dc7e08", "  fdivr real8 ptr [esi+08h]",
       [](auto* s) { return _gen_FARITH_mm(s, FARITH_DIVR, ESI, 0, 0, 8, SZ_QWORD); }},
      {"d85e08", "  fcomp real4 ptr [esi+08h]",
       [](auto* s) { return _gen_FARITH_mm(s, FARITH_COMP, ESI, 0, 0, 8, SZ_DWORD); }},
      {"ddda", "  fstp ST(2)", [](auto* s) { return _gen_fmove_fr_fr(s, 2, 0, 1); }},
      {"ddd3", "  fst ST(3)", [](auto* s) { return _gen_fmove_fr_fr(s, 3, 0, NO_POP); }},
      {"d9c2", "  fld ST(2)", [](auto* s) { return _gen_fmove_fr_fr(s, 0, 2, 1); }},
      {"d9c0", "  fld ST(0)", [](auto* s) { return _gen_fmove_fr_fr(s, 0, 0, NO_POP); }},
      {"d9cad9cbd9ca", "  fxch ST(2)\n  fxch ST(3)\n  fxch ST(2)", [](auto* s) { return _gen_fxch_fr_fr(s, 2, 3); }},
      {"d9cb", "  fxch ST(3)", [](auto* s) { return _gen_fxch_fr_fr(s, 0, 3); }},
      {"ddd8", "  fstp ST(0)", [](auto* s) { return _gen_fstp_st0(s); }},
      {"d9f6", "  fdecstp", [](auto* s) { return _gen_fdecstp(s); }},
      {"d9f7", "  fincstp", [](auto* s) { return _gen_fincstp(s); }},
      {"d8d1", "  fcom ST(1)", [](auto* s) { return _gen_fcom_fr(s, 1, 0, 0); }},
      {"d8da", "  fcomp ST(2)", [](auto* s) { return _gen_fcom_fr(s, 2, 0, 1); }},
      {"ded9", "  fcompp ST(1)", [](auto* s) { return _gen_fcom_fr(s, 1, 0, 2); }},
      {"dfe0", "  fnstsw ax", [](auto* s) { return _gen_fnstsw_ax(s); }},
      {"9e", "  sahf", [](auto* s) { return _gen_sahf(s); }},
      {"dbf2", "  fcomi ST, ST(2)", [](auto* s) { return _gen_fcomi_fr(s, 2, 0, 0); }},
      {"dff1ddd8", "  fcomip ST, ST(1)\n  fstp ST(0)", [](auto* s) { return _gen_fcomi_fr(s, 1, 0, 2); }},
      {"d9f8", "  fprem", [](auto* s) { return _gen_fprem(s, 1, 0); }},
      {"deeb", "  fsubp ST(3), ST", [](auto* s) { return _gen_fsub_fr_fr(s, 3, 0, 1); }},
      {"d8e3", "  fsub ST, ST(3)", [](auto* s) { return _gen_fsub_fr_fr(s, 0, 3, NO_POP); }},
      {"dce1", "  fsubr ST(1), ST", [](auto* s) { return _gen_fsubr_fr_fr(s, 1, 0, NO_POP); }},
      {"d8e9", "  fsubr ST, ST(1)", [](auto* s) { return _gen_fsubr_fr_fr(s, 0, 1, NO_POP); }},
      {"dec1", "  faddp ST(1), ST", [](auto* s) { return _gen_fadd_fr_fr(s, 1, 0, 1); }},
      {"d8ca", "  fmul ST, ST(2)", [](auto* s) { return _gen_fmul_fr_fr(s, 0, 2, NO_POP); }},
      {"def9", "  fdivp ST(1), ST", [](auto* s) { return _gen_fdiv_fr_fr(s, 1, 0, 1); }},
      {"def1", "  fdivrp ST(1), ST", [](auto* s) { return _gen_fdivr_fr_fr(s, 1, 0, 1); }},
      {"d8f9", "  fdivr ST, ST(1)", [](auto* s) { return _gen_fdivr_fr_fr(s, 0, 1, NO_POP); }},
      {"d9ee", "  fldz", [](auto* s) { return _gen_fld_const(s, 0); }},
      {"d9e8", "  fld1", [](auto* s) { return _gen_fld_const(s, 1); }},
      {"d9e0", "  fchs", [](auto* s) { return _gen_fchs(s); }},
      {"d9e1", "  fabs", [](auto* s) { return _gen_fabs(s); }},
      {"d9fe", "  fsin", [](auto* s) { return _gen_fsin(s); }},
      {"d9ff", "  fcos", [](auto* s) { return _gen_fcos(s); }},
      {"d9f2", "  fptan", [](auto* s) { return _gen_fptan(s); }},
      {"d9fa", "  fsqrt", [](auto* s) { return _gen_fsqrt(s); }},
      {"d9fc", "  frndint", [](auto* s) { return _gen_frndint(s); }},
      {"d9f5", "  fprem1", [](auto* s) { return _gen_fprem1(s); }},
      {"dbe3", "  fninit", [](auto* s) { return _gen_fninit(s); }},
      {"d9e5", "  fxam", [](auto* s) { return _gen_fxam(s); }},
      // Filler.
      {"8da42400000000" "8d642400" "90", "  lea esp, [esp+00000000h]\n  lea esp, [esp+00h]\n  nop",
       [](auto* s) { return 12 - _gen_padding(s, 12); }},
      {"8da42400000000" "8d8000000000", "  lea esp, [esp+00000000h]\n  lea eax, [eax+00000000h]",
       [](auto* s) { return 13 - _gen_padding(s, 13); }},
      {"8d2424" "8d00", "  lea esp, [esp]\n  lea eax, [eax]", [](auto* s) {
         // _gen_padding returns the bytes it left unfilled, 0 here, so 3 - 0 is the length of the
         // first filler. The second request adds 2 - 0, and the row's length comes to 5.
         const int n = 3 - _gen_padding(s, 3);
         // A separate request, because 3 and 2 bytes each have a one-instruction filler of their
         // own; a single request for 5 would not pin down both.
         return n + 2 - _gen_padding(s, 2);
       }},
      // Raw data and the lock prefix: nothing the disassembler can judge.
      {"78563412", "", [](auto* s) { return _gen_data_i4(s, 0x12345678); }, false},
      {"f0", "  lock", [](auto* s) { return _gen_lock(s); }, false},
  };
  return rows;
}

// Mnemonics of the listing and the disassembler that differ in name only.
std::string disassemblerName(std::string m) {
  // Keys are the listing's names, values the disassembler's. Both names of a pair stand for the
  // same opcode: "jlt" and "jl" test the same condition, and d1e0 may be called "sal" or "shl". An
  // encoder that lists a new name of its own needs an entry here.
  static const std::map<std::string, std::string> aliases = {
      {"jlt", "jl"},       {"jgt", "jg"},       {"jc", "jb"},        {"jnc", "jae"},      {"cmovlt", "cmovl"},
      {"cmovgt", "cmovg"}, {"setlt", "setl"},   {"setgt", "setg"},   {"setc", "setb"},    {"setnc", "setae"},
      {"sal", "shl"},      {"stosb", "stos"},   {"stosw", "stos"},   {"stosd", "stos"},
  };
  // A name without an entry is returned unchanged, which is right for the mnemonics both sides
  // spell alike.
  auto it = aliases.find(m);
  return it == aliases.end() ? m : it->second;
}

std::string lower(std::string s) {
  // The cast keeps a char with its top bit set from reaching tolower as a negative number, for
  // which the call is undefined.
  for (char& c : s) c = char(tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The rows are written one after another at whatever addresses they fall on, so a row's expected
// bytes must not depend on its position. The branch rows meet this by passing TARGET_PLACEHOLDER,
// which gives the same bytes anywhere in the buffer.
TEST_F(EncoderTest, EachEncoderWritesItsBytesAndListing) {
  for (const Row& row : encoderRows()) {
    SCOPED_TRACE(row.listing);
    const Emitted e = emit(row.call);
    EXPECT_EQ(e.bytes, row.bytes);
    // Two digits make a byte: "8d448e0c" has eight digits, so the encoder must return 4.
    EXPECT_EQ(e.length, int(strlen(row.bytes) / 2));
    std::string joined;
    std::string dumped;
    for (size_t i = 0; i < e.listing.size(); ++i) {
      // The newline goes between lines and not after the last, as in the table's listings.
      joined += (i ? "\n" : "") + e.listing[i];
      // The dumps are run together without a separator, as the table's bytes are: "648b1d00000000"
      // and "8b5bfc" join to the ten bytes of the two-instruction load below fs:[0].
      dumped += e.dumps[i];
    }
    // A raw data row expects an empty text here and still passes the byte check that follows,
    // because its trace line has nothing before the semicolon but does dump its four bytes.
    EXPECT_EQ(joined, row.listing);
    // The listing's byte dumps are the bytes written.
    EXPECT_EQ(dumped, e.bytes);
  }
}

// Every row is decoded by the disassembler into as many instructions as its
// listing has lines, with the listing's mnemonics and registers, and
// exactly its bytes.
TEST_F(EncoderTest, DisassemblerAgreesWithEveryRow) {
  // Where a row landed in the file given to the disassembler. Offset and length are in bytes, and
  // the offset doubles as the address the disassembler prints, since a raw binary is decoded from
  // address 0.
  struct Placed {
    const Row* row;
    size_t offset;
    size_t length;
    std::vector<std::string> listing;
  };
  std::vector<Placed> placed;
  std::string blob;
  for (const Row& row : encoderRows()) {
    // Leaving these rows out also protects their neighbours: decoding runs straight through the
    // file, and a lone lock prefix would be read as part of the next row's first instruction.
    if (!row.disassemble) continue;
    // The copy below reads from code[0], so every row has to start there; without the rewind it
    // would copy the first row's bytes again and again.
    st.cp = code;
    const Emitted e = emit(row.call);
    // The blob's size before the row is appended is the row's offset, so this has to come before
    // the loop that adds the bytes.
    placed.push_back({&row, blob.size(), e.bytes.size() / 2, e.listing});
    for (int i = 0; i < e.length; ++i) blob += char(code[i]);
  }
  torvane_test::TempDir dir;
  const std::string file = dir.file("code.bin");
  FILE* f = fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(blob.data(), 1, blob.size(), f);
  // Closing writes out what stdio still buffers; the disassembler is a separate process and sees
  // the file's contents only.
  fclose(f);
  // A raw binary names neither its processor nor its sections, hence the explicit i386 and -D. The
  // width of 16 keeps all bytes of an instruction on one output line, where they can be counted.
  // Error output is merged into the pipe and falls out at the pattern below.
  const std::string command = "objdump -D -b binary -m i386 -M intel --insn-width=16 " + file + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::map<size_t, std::pair<size_t, std::string>> decoded;  // offset -> length, text
  char line[512];
  // Matches an address, a tab, byte pairs each followed by a blank, another tab and the
  // instruction's text. Headings and blank lines do not match and are skipped.
  const std::regex insn(R"(^\s*([0-9a-f]+):\t((?:[0-9a-f]{2} )+)\s*\t(.*)$)");
  while (fgets(line, sizeof line, pipe)) {
    std::cmatch m;
    // Trimming matters beyond the newline: a blank left behind a bare mnemonic would make it look
    // as if operands were shown in the check further down.
    const std::string text = trimRight(line);
    if (!std::regex_match(text.c_str(), m, insn)) continue;
    // A byte takes three characters, two digits and a blank, so "8b c3 " has six and the
    // instruction is 2 bytes long. The address is hexadecimal and becomes the key.
    decoded[std::stoul(m[1].str(), nullptr, 16)] = {m[2].str().size() / 3, m[3].str()};
  }
  // Reports a disassembler that could not be started or failed. The loop above has read the pipe
  // to its end, so the process was not cut off while writing.
  ASSERT_EQ(pclose(pipe), 0);
  // Catches output that ran without error but matched nothing, as after a change of the
  // disassembler's format.
  ASSERT_FALSE(decoded.empty());

  // The optional e takes in the 16-bit and 32-bit names together, and the word boundaries stop a
  // match inside a longer word. Letter case counts: "EAX" in "mul EAX, ecx" is not picked up, and
  // the decoded text for that instruction has only ecx.
  const std::regex regName(R"(\b(e?[abcd]x|e?[sd]i|e?[sb]p|[abcd][lh]|st\([0-7]\))\b)");
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.row->listing);
    // Walks through the row by the decoder's lengths, not by the listing's, so the two are
    // compared independently.
    size_t at = p.offset;
    for (const std::string& ours : p.listing) {
      auto it = decoded.find(at);
      // Stops the test, since the iterator is used next. An instruction missing at this address
      // means that decoding has gone out of step with the listing, in this row or in one before
      // it.
      ASSERT_NE(it, decoded.end()) << "no instruction at " << at;
      const std::string theirs = lower(it->second.second);
      // Drops the two-space indent, so that the mnemonic starts at the first character.
      const std::string ourText = ours.substr(2);
      // For a text without operands such as "cdq" find returns npos, and substr then takes the
      // whole text.
      const std::string ourMnemonic = ourText.substr(0, ourText.find(' '));
      const std::string theirMnemonic = theirs.substr(0, theirs.find(' '));
      // Only the listing's name goes through the alias table; the decoded name is taken as it is.
      // For "rep movsd" the word compared is "rep", because the mnemonic ends at the first blank.
      EXPECT_EQ(disassemblerName(ourMnemonic), theirMnemonic) << theirs;
      // The registers the listing names (lower case; the implicit
      // accumulator of the one-operand forms is left out).
      const std::string operands = ourText.find(' ') == std::string::npos ? "" : ourText.substr(ourText.find(' '));
      // The listing writes "idiv eax, ecx" with the accumulator in lower case, while the decoded
      // form names just the divisor, so eax must not be demanded there.
      const bool implicitEax = ourMnemonic == "idiv" || ourMnemonic == "div";
      const bool shown = theirs.find(' ') != std::string::npos;  // fcompp shows none
      for (std::sregex_iterator r(operands.begin(), operands.end(), regName), end; shown && r != end; ++r) {
        const std::string name = lower((*r)[1].str());
        if (implicitEax && name == "eax") continue;
        // The name may stand anywhere in the decoded text, because the two sides write memory
        // operands differently. Operand order is therefore not compared here; the expected bytes
        // in the table fix it.
        EXPECT_NE(theirs.find(name), std::string::npos) << name << " in " << theirs;
      }
      // Moves to the next instruction. In the row of three fxch instructions the position goes
      // from 0 to 2, 4 and 6, counted from the row's start.
      at += it->second.first;
    }
    // Ending short of the row's end would mean that the bytes hold more instructions than the
    // listing has lines; ending beyond it, that the last one took bytes from the next row.
    EXPECT_EQ(at, p.offset + p.length) << "decoded lengths differ from the bytes written";
  }
}

// Pass 1 counts each encoder's length into the method and block sizes and
// leaves the code pointer where it was; pass 2 writes the same length.
TEST_F(EncoderTest, SizePassCountsWhatTheWritingPassWrites) {
  // Sizes per block, indexed by curr_bbidx. The test uses indices 2 and 0, so four entries are
  // enough.
  int32_t blockSizes[4] = {};
  st.est_code_size = blockSizes;
  for (const Row& row : encoderRows()) {
    SCOPED_TRACE(row.listing);
    // The writing pass goes first to learn the true length; the same call is then repeated in pass
    // 1 with identical arguments.
    st.pass = 2;
    st.cp = code;
    const int written = row.call(&st);
    st.pass = 1;
    // Parks the pointer at a place the writing pass did not leave it, so that any movement during
    // the size pass shows.
    st.cp = code + 2048;
    st.code_size = 0;
    st.curr_bbidx = 2;
    // Both counters start from zero for each row, which lets them be compared with this row's
    // length alone and not with a running sum.
    blockSizes[2] = 0;
    const int counted = row.call(&st);
    // Index 0 stands for being outside a block, and the writing pass of the next row runs in that
    // state.
    st.curr_bbidx = 0;
    EXPECT_EQ(counted, written);
    EXPECT_EQ(st.cp, code + 2048);
    EXPECT_EQ(st.code_size, uint32_t(written));
    // The same length has to arrive in both counters: the method's total and the entry of the
    // current block.
    EXPECT_EQ(blockSizes[2], written);
  }
  // Outside a block only the method's size grows.
  st.code_size = 0;
  blockSizes[0] = 0;
  // st.pass is still 1 from the last row, and curr_bbidx is 0. The one byte of ret goes to the
  // method's size, and entry 0 must not be taken for a block of that number.
  _gen_ret(&st);
  EXPECT_EQ(st.code_size, 1u);
  EXPECT_EQ(blockSizes[0], 0);
}

// The mask has one bit per 32-bit register. An opcode extension stored in a register field must
// not set a bit: the compare of [ecx+4] with 1000 carries such a digit and still yields 0x04 for
// ECX alone. Absolute addresses and immediates set none.
TEST_F(EncoderTest, UsedRegistersAreRecordedButDigitsAreNot) {
  struct Case {
    Call call;
    // The complete mask, compared for equality, so a surplus bit fails as well as a missing one.
    // High-byte operands count for the register that contains them: 5 in a SZ_BYTEH operation is
    // AH and gives EAX's bit 0x01.
    uint8_t used;
  };
  const Case cases[] = {
      {[](auto* s) { return _gen_move_gr_mm(s, EAX, EAX, 0, 0, 0); }, 0x01},
      {[](auto* s) { return _gen_move_gr_mm(s, EDI, EBP, ESI, 4, 8); }, 0x40 | 0x10 | 0x20},
      {[](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_ADD, EBX, 100, SZ_DWORD); }, 0x08},
      {[](auto* s) { return _gen_ARITHMETIC_mm_i4(s, ARITH_CMP, ECX, 0, 0, 4, 1000); }, 0x04},
      {[](auto* s) { return _gen_ARITHMETIC_gr_i4(s, ARITH_ADD, EBX, 1, SZ_BYTEH); }, 0x08},
      {[](auto* s) { return _gen_ARITHMETIC_gr_gr(s, ARITH_XOR, 5, 7, SZ_BYTEH); }, 0x01 | 0x02},
      {[](auto* s) { return _gen_fld_real8_mm(s, 0x403000, 0, 0, 0); }, 0x00},
      {[](auto* s) { return _gen_push_i4(s, 5); }, 0x00},
  };
  for (const Case& c : cases) {
    // Starting from zero, the mask afterwards shows this call's registers and nothing from the
    // case before.
    md.use_regs = 0;
    st.cp = code;
    md.current_sp_offset = 0;
    c.call(&st);
    EXPECT_EQ(md.use_regs, c.used);
  }
}

// Under the host code that wants it, data operands based on EBP get the ds
// override (not shown in the listing); lea and explicit segments do not.
TEST_F(EncoderTest, EbpDataOperandsGetTheDsPrefixOnTheOldHost) {
  // The expected bytes are the usual encoding with 3e, the ds override, in front: 3e and d945f8.
  // EBP-based operands go through ss by default, which is what the prefix changes.
  gStart.osType = 2;
  EXPECT_EQ(emit([](auto* s) { return _gen_fld_real4_mm(s, EBP, 0, 0, -8); }).bytes, "3ed945f8");
  EXPECT_EQ(emit([](auto* s) { return _gen_move_gr_mm(s, EAX, EBP, 0, 0, 8); }).bytes, "3e8b4508");
  EXPECT_EQ(emit([](auto* s) { return _gen_ARITHMETIC_mm_gr(s, ARITH_ADD, EBP, 0, 0, 12, ECX); }).bytes, "3e014d0c");
  // lea computes an address and reads no memory, so a segment has no meaning for it.
  EXPECT_EQ(emit([](auto* s) { return _gen_lea_gr_mm(s, EAX, EBP, 0, 0, 8); }).bytes, "8d4508");
  // An operand based on ESI uses ds by default and gets no prefix even under this host code.
  EXPECT_EQ(emit([](auto* s) { return _gen_move_gr_mm(s, EAX, ESI, 0, 0, 8); }).bytes, "8b4608");
  const Emitted e = emit([](auto* s) { return _gen_move_gr_mm(s, EAX, EBP, 0, 0, 8); });
  EXPECT_EQ(e.listing.at(0), "  mov eax, [ebp+08h]");
  // Switching back within the test shows that the host code is consulted at each call and not
  // remembered from the first.
  gStart.osType = 3;
  EXPECT_EQ(emit([](auto* s) { return _gen_fld_real4_mm(s, EBP, 0, 0, -8); }).bytes, "d945f8");
}

// Calls of run-time helpers and the control-word load address the
// compiler's own tables.
TEST_F(EncoderTest, HelperCallsAndControlWordsAddressTheRuntimeTables) {
  // The plain call and its form with mode 0 emit the same instruction.
  for (const bool withMode : {false, true}) {
    SCOPED_TRACE(withMode ? "gen_call_helper_fpsave" : "_gen_call_helper");
    // Several slots, so that an encoder ignoring its slot argument, or scaling it wrongly, cannot
    // pass by hitting one right entry.
    for (const int slot : {0, 26, 157}) {
      SCOPED_TRACE(slot);
      // The checks below read the opcode and distance from the start of the buffer, so each call
      // must be written there.
      st.cp = code;
      const Emitted call = emit([slot, withMode](auto* s) {
        return withMode ? gen_call_helper_fpsave(s, slot, 0) : _gen_call_helper(s, slot);
      });
      // Five bytes are one opcode and a 32-bit distance; the reads that follow depend on it, hence
      // the stop on failure.
      ASSERT_EQ(call.length, 5);
      EXPECT_EQ(code[0], 0xE8);
      int32_t rel;
      // The distance lies at an odd address, so it is copied out instead of being read through an
      // int32_t pointer.
      memcpy(&rel, code + 1, 4);
      // The distance counts from the end of the call. With code at 1000h and a helper at 0f00h it
      // is 0f00h - 1005h = -105h, and adding it to 1005h in 32-bit arithmetic gives 0f00h again,
      // wrapping where needed.
      EXPECT_EQ(uint32_t(uintptr_t(code) + 5 + uint32_t(rel)), jit_helper_table[slot]);
      EXPECT_EQ(call.listing.at(0), std::string("  call ") + jit_helper_names[slot]);
    }
  }
  st.cp = code;
  const Emitted fldcw = emit([](auto* s) { return _gen_fldcw(s, 2); });
  uint32_t address;
  // The instruction is d9 2d followed by a 32-bit absolute address, which therefore starts at
  // offset 2.
  memcpy(&address, code + 2, 4);
  EXPECT_EQ(fldcw.bytes.substr(0, 4), "d92d");
  // Follows the address in the instruction and reads the word stored there, so both the table's
  // location and the choice of entry 2 are checked. The address has just 32 bits, so the table
  // must lie within their range.
  EXPECT_EQ(*reinterpret_cast<const uint16_t*>(uintptr_t(address)), 0x0E7F);
}

TEST_F(EncoderTest, NearJumpsToNearbyTargetsBecomeShort) {
  // Leaves 200 bytes in front, so the target 100 bytes back is still inside the buffer.
  st.cp = code + 200;
  const uint32_t here = uint32_t(uintptr_t(st.cp));
  // 100 bytes back: short, whatever was asked.
  Emitted e = emit([here](auto* s) { return _gen_jmp(s, JMP_UNCOND, here - 100, JMP_NEAR); });
  // The distance counts from the end of the two-byte jump: -100 - 2 = -102, which is 9a as a
  // signed byte.
  EXPECT_EQ(e.bytes, "eb9a");
  // A conditional jump just beyond the short reach stays near.
  st.cp = code + 200;
  // A short jump would need a distance of 130 - 2 = 128, one more than a signed byte holds. The
  // near form is six bytes long, so its distance is 130 - 6 = 124, or 7ch.
  e = emit([here](auto* s) { return _gen_jmp(s, JMP_GE, here + 2 + 128, JMP_NEAR); });
  EXPECT_EQ(e.bytes, "0f8d7c000000");
  char target[16];
  snprintf(target, sizeof target, "%08xh", here + 130);
  EXPECT_EQ(e.listing.at(0), std::string("  jge  ") + target);
  // Pass 1 counts the requested form even when it will be short.
  st.pass = 1;
  // Cleared so that the sum of the three requests below can be read off at the end.
  st.code_size = 0;
  // The target is a few bytes away and pass 2 would shorten this jump, yet the full near length is
  // counted: two opcode bytes and four of distance. The estimate may thus be larger than the code,
  // not smaller.
  EXPECT_EQ(_gen_jmp(&st, JMP_EQ, here, JMP_NEAR), 6);
  EXPECT_EQ(_gen_jmp(&st, JMP_UNCOND, here, JMP_NEAR), 5);
  EXPECT_EQ(_gen_jmp(&st, JMP_EQ, here, JMP_SHORT), 2);
  // 6 for the near conditional jump, 5 for the near unconditional one and 2 for the short one.
  EXPECT_EQ(st.code_size, 13u);
}

TEST_F(EncoderTest, AlignmentPadsExactlyInPassTwoAndCountsTheBoundaryInPassOne) {
  // misalign is how far the code pointer stands past an aligned base, and pad is the number of
  // filler bytes expected. What must land on the boundary is the code pointer plus offset, not the
  // pointer itself.
  struct Case {
    int misalign;
    int offset;
    int boundary;
    int pad;
  };
  // In the fourth case 5 + 10 = 15 lacks one byte to 16, so the padding is 1. In the third 3 + 1 =
  // 4 is already a multiple of 4 and nothing is written. In the last 17 + 15 reaches 32.
  const Case cases[] = {{0, 0, 16, 0}, {1, 0, 16, 15}, {3, 1, 4, 0}, {5, 10, 16, 1}, {17, 0, 32, 15}};
  // A 32-byte aligned base inside the buffer.
  uint8_t* base = code + (32 - uintptr_t(code) % 32) + 64;
  for (const Case& c : cases) {
    st.pass = 2;
    st.cp = base + c.misalign;
    uint8_t* before = st.cp;
    align_code(&st, c.offset, c.boundary);
    EXPECT_EQ(st.cp - before, c.pad);
    // Checks the alignment itself, independently of the padding worked out by hand in the table.
    EXPECT_EQ(uintptr_t(st.cp + c.offset) % uintptr_t(c.boundary), 0u);
    st.pass = 1;
    st.code_size = 0;
    align_code(&st, c.offset, c.boundary);
    // Pass 1 counts the whole boundary whatever the position, which covers the worst real padding
    // of boundary - 1 bytes.
    EXPECT_EQ(st.code_size, uint32_t(c.boundary));
  }
  // A two-byte datum across a cache line is moved to the next line.
  st.pass = 2;
  // The two bytes would fall at 31 and 32, on either side of the line's end, so one byte of filler
  // is needed.
  st.cp = base + 31;
  avoid_cache_line_cross(&st, 0, 2);
  EXPECT_EQ(st.cp, base + 32);
  // At 30 the datum takes bytes 30 and 31 and just fits in the line, so the pointer must stay.
  st.cp = base + 30;
  avoid_cache_line_cross(&st, 0, 2);
  EXPECT_EQ(st.cp, base + 30);
  // Pass 1 counts the datum's size less one.
  st.pass = 1;
  st.code_size = 0;
  avoid_cache_line_cross(&st, 0, 4);
  // The worst case for four bytes is a start at 29, where the last byte crosses and 3 bytes of
  // filler lead to 32.
  EXPECT_EQ(st.code_size, 3u);
}

// Pushes, pops and ESP adjustments keep the stack offset; after pass 1 each
// change is recorded in the stack-pointer map, except one back to 0 from a
// push and a pop from 4.
TEST_F(EncoderTest, StackOffsetFollowsPushesPopsAndEspAdjustments) {
  // The pool is created after the memory setup and is attached to the method information before
  // the first push. It is destroyed at the end of the test.
  jit_mem_init();
  w_pool_ctrl* pool = jit_wmem_create(0, 0);
  ASSERT_NE(pool, nullptr);
  methodinformation minfo{};
  minfo.wsid = pool;
  st.minfo = &minfo;
  // The origin for code offsets in the map; the check for offset 3 below depends on it.
  md.code_top = code;
  md.current_sp_offset = 4;
  _gen_push_gr(&st, EAX);  // 4 -> 0: no record
  EXPECT_EQ(md.current_sp_offset, 0);
  EXPECT_EQ(md.sp_map, nullptr);
  _gen_push_i4(&st, 7);  // 0 -> -4
  ASSERT_NE(md.sp_map, nullptr);
  // Depth counts stack slots of four bytes: offset -4 is depth 1, and -16 further down is depth 4.
  EXPECT_EQ(md.sp_map->depth, 1);
  // The first push takes one byte and the second two, so the recorded offset is the end of the
  // instruction that made the change.
  EXPECT_EQ(md.sp_map->code_offset, 3u);
  _gen_ARITHMETIC_gr_i4(&st, ARITH_SUB, ESP, 12, SZ_DWORD);
  EXPECT_EQ(md.current_sp_offset, -16);
  // md.sp_map now leads to the record of the latest change, (-4 - 12) / -4 = 4 slots.
  EXPECT_EQ(md.sp_map->depth, 4);
  _gen_ARITHMETIC_gr_i4(&st, ARITH_ADD, ESP, 12, SZ_DWORD);
  EXPECT_EQ(md.current_sp_offset, -4);
  // In a byte operation 5 names AH; a word one moves SP.
  _gen_ARITHMETIC_gr_i4(&st, ARITH_SUB, ESP, 12, SZ_BYTE);
  // Treating this register number as ESP without looking at the size would have moved the offset
  // to -16.
  EXPECT_EQ(md.current_sp_offset, -4);
  _gen_ARITHMETIC_gr_i4(&st, ARITH_SUB, ESP, 8, SZ_WORD);
  EXPECT_EQ(md.current_sp_offset, -12);
  // The carry-setting form of add has to be followed as well: -12 + 8 gives -4.
  _gen_ARITHMETIC_gr_i4(&st, ARITH_ADD_CF, ESP, 8, SZ_WORD);
  EXPECT_EQ(md.current_sp_offset, -4);
  // A pop raises the offset by 4, here from -4 to 0.
  _gen_pop_gr(&st, EAX);
  EXPECT_EQ(md.current_sp_offset, 0);
  // Pass 1 moves the offset but records nothing.
  sp_map_record* last = md.sp_map;
  st.pass = 1;
  _gen_push_gr(&st, EBX);
  EXPECT_EQ(md.current_sp_offset, -4);
  // An unchanged pointer shows that no record was added, although the offset moved.
  EXPECT_EQ(md.sp_map, last);
  // The state must let go of the method information first: minfo is local to this test, and its
  // pool is about to be destroyed.
  st.minfo = nullptr;
  jit_wmem_destroy(pool);
}

TEST_F(EncoderTest, ListingPadsTheMnemonicToTheByteColumn) {
  const Emitted e = emit([](auto* s) { return _gen_move_gr_gr(s, EAX, EBX); });
  fflush(trace);
  // Takes the raw text of the trace, since emit has already trimmed the padding that is to be
  // checked here.
  const std::string all(traceText, traceSize);
  char expected[96];
  // Layout of a full line: text, blanks and tabs up to the byte column, then a semicolon, the
  // address in eight digits, a colon and the bytes. emit relies on the two separators when it
  // takes lines apart.
  snprintf(expected, sizeof expected, "  mov eax, ebx   \t\t\t\t\t\t; %08x: 8bc3\n", unsigned(uintptr_t(code)));
  EXPECT_NE(all.find(expected), std::string::npos) << all;
  // Pass 1 is listed only when the pass limit reaches it.
  st.pass = 1;
  // Nothing has been traced since the last flush, so this is the exact size to compare with.
  const size_t before = traceSize;
  _gen_ret(&st);
  fflush(trace);
  EXPECT_EQ(traceSize, before);
}

// A register encoder given registers outside its form stops the compile,
// naming the broken condition in the compiler's own words.
TEST_F(EncoderTest, WrongRegistersStopTheCompileNamingTheCondition) {
  // form describes the misuse for the failure message. text is a regular expression matched
  // against the error output, so the parentheses and bars of a condition are escaped, which raw
  // strings keep readable.
  struct Case {
    const char* form;
    std::function<int(instgenattribute*)> call;
    const char* text;
  } const cases[] = {
      {"shld by a register other than cl", [](auto* s) { return _gen_SHIFTD_gr_gr_cl(s, SHIFT_SHLD, EAX, EBX, EDX); },
       "reg3 == ECX"},
      {"xchg of a register with itself", [](auto* s) { return _gen_xchg_gr_gr(s, EBX, EBX); }, "reg_d != reg_s"},
      {"fst between two registers below the top", [](auto* s) { return _gen_fmove_fr_fr(s, 2, 1, NO_POP); },
       R"(\(reg_t == FPR0\) \|\| \(reg_s == FPR0\))"},
      {"fcom popping three", [](auto* s) { return _gen_fcom_fr(s, FPR1, FPR0, 3); },
       R"(\(pop_cnt >= 0\) && \(pop_cnt <= 2\))"},
      {"fcom popping both beyond ST(1)", [](auto* s) { return _gen_fcom_fr(s, 2, FPR0, 2); },
       R"(\(pop_cnt != 2\) \|\| \(reg1 == FPR1\))"},
      {"fcomi popping three", [](auto* s) { return _gen_fcomi_fr(s, FPR1, FPR0, 3); },
       R"(\(pop_cnt >= 0\) && \(pop_cnt <= 2\))"},
      {"fcomi popping both beyond ST(1)", [](auto* s) { return _gen_fcomi_fr(s, 2, FPR0, 2); },
       R"(\(pop_cnt != 2\) \|\| \(reg1 == FPR1\))"},
      {"fprem of ST(2)", [](auto* s) { return _gen_fprem(s, 2, FPR0); }, R"(\(reg_1 == FPR1\) && \(reg_2 == FPR0\))"},
      {"fadd of two registers below the top", [](auto* s) { return _gen_fadd_fr_fr(s, 1, 2, NO_POP); },
       R"(\(reg_1 == FPR0\) \|\| \(reg_2 == FPR0\))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // The call runs in a child process that is expected to die, so the failed encoder leaves st
    // and the buffer of this process as they were for the next case. Dying is not enough: the
    // message has to contain the condition.
    EXPECT_DEATH(c.call(&st), std::string("assertion '") + c.text + "' failed");
  }
}
