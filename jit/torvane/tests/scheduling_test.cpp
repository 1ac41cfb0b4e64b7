// The scheduling buffer: pairing in U and V, dependences that hold an
// instruction back, stages leaving into the code, the Pentium Pro
// decoders, patch sites moving with their instructions.
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/x86/datatable/gen_datatable.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace torvane;

namespace {

constexpr uint32_t R(int reg) { return 1u << reg; }

// One instruction for the buffer: a register-register move (two bytes
// whose second byte tells the instructions apart) with its attributes.
struct Insert {
  uint32_t rd_dreg;
  uint32_t rd_areg;
  uint32_t wt_reg;
  uint32_t attrib;
  int32_t mofst;
  int latency;
  int pipe;
  int decode;
};

class SchedulingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedType = gStart.processorType;
    gStart.processorType = PROCESSOR_PENTIUM;
    jit_mem_init();
    pool = jit_wmem_create(0, 0);
    minfo.wsid = pool;
    st.minfo = &minfo;
    st.md = &md;
    st.pass = 2;
    st.cp = md.code_top = code;
  }
  void TearDown() override {
    jit_wmem_destroy(pool);
    gStart.processorType = savedType;
  }
  void open() {
    ASSERT_EQ(cs_method_init(&st), 0);
    open_cs_scope(&st);
  }
  // Inserts instruction number n (its code is 8B C0+n ... as a marker);
  // answers its logical stage and slot.
  std::pair<int, int> insert(int n, const Insert& i) {
    cs_buffer* b = st.cs_ctrl;
    uint8_t* codePos = st.cp;
    st.cp = b->input_buf->code;
    b->input_buf->code[0] = 0x90;
    b->input_buf->code[1] = uint8_t(n);
    const int len = 2;
    st.cp = codePos;
    cs_set_input(&st, len, i.rd_dreg, i.rd_areg, i.wt_reg, i.attrib, i.mofst, i.latency, cs_alu(i.pipe, i.decode));
    cs_inst* placed = cs_insert_inst(&st);
    for (int s = 0; s < b->n_entry; ++s)
      for (int k = 0; k < b->exec_slot_num; ++k)
        if (b->stage_slots[(b->start_index + s) % kCsStages][k] == placed) return {s, k};
    return {-1, -1};
  }
  // The marker numbers in the order they reached the code.
  std::vector<int> flushOrder() {
    close_cs_scope(&st);
    std::vector<int> order;
    for (uint8_t* p = code; p < st.cp; p += 2) order.push_back(p[1]);
    return order;
  }
  int savedType = 0;
  w_pool_ctrl* pool = nullptr;
  methodinformation minfo{};
  instgenattribute_md md;
  instgenattribute st;
  uint8_t code[512] = {};
};

constexpr uint32_t kReg = Mem_None_OP;

}  // namespace

TEST_F(SchedulingTest, IndependentInstructionsPairInUAndV) {
  open();
  EXPECT_EQ(insert(1, {R(1), 0, R(1), kReg, 0, 1, i386_PIPE_UV, 0}), std::make_pair(0, 0));
  EXPECT_EQ(insert(2, {R(2), 0, R(2), kReg, 0, 1, i386_PIPE_UV, 0}), std::make_pair(0, 1));
  EXPECT_EQ(insert(3, {R(3), 0, R(3), kReg, 0, 1, i386_PIPE_UV, 0}), std::make_pair(1, 0));
  EXPECT_EQ(flushOrder(), (std::vector<int>{1, 2, 3}));
}

// A table of small sequences: where each instruction lands and the order
// the code gets.
TEST_F(SchedulingTest, DependencesAndPairingKindsDecideThePlace) {
  struct Case {
    const char* name;
    std::vector<Insert> inserts;
    std::vector<std::pair<int, int>> places;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"a non-pairable instruction stays alone",
       {{R(1), 0, R(1), kReg, 0, 1, i386_PIPE_NP, 0}, {R(2), 0, R(2), kReg, 0, 1, i386_PIPE_UV, 0}},
       {{0, 0}, {1, 0}},
       {1, 2}},
      {"a reader of a register waits for the stage after its writer",
       {{R(1), 0, R(1), kReg, 0, 1, i386_PIPE_UV, 0}, {R(1), 0, R(2), kReg, 0, 1, i386_PIPE_UV, 0}},
       {{0, 0}, {1, 0}},
       {1, 2}},
      {"a conditional jump takes V and a later independent instruction U before it",
       {{R(9), 0, 0, kReg, 0, 1, i386_PIPE_PV, 0}, {R(1), 0, R(1), kReg, 0, 1, i386_PIPE_UV, 0}},
       {{0, 1}, {0, 0}},
       {2, 1}},
      {"a write of a register the jump reads stays behind it",
       {{R(9), 0, 0, kReg, 0, 1, i386_PIPE_PV, 0}, {R(1), 0, R(9), kReg, 0, 1, i386_PIPE_UV, 0}},
       {{0, 1}, {1, 0}},
       {1, 2}},
      {"an address register written in stage 0 is used in stage 2 at the earliest",
       {{R(1), 0, R(1), kReg, 0, 1, i386_PIPE_UV, 0}, {0, R(1), R(2), 0x4, 8, 1, i386_PIPE_UV, 0}},
       {{0, 0}, {2, 0}},
       {1, 2}},
      {"a latency reserves the written register in the following stages",
       {{R(1), 0, R(1), kReg, 0, 3, i386_PIPE_UV, 0}, {R(1), 0, R(2), kReg, 0, 1, i386_PIPE_UV, 0}},
       {{0, 0}, {3, 0}},
       {1, 2}},
      {"a barrier opens a new stage",
       {{R(1), 0, R(1), kReg, 0, 1, i386_PIPE_UV, 0}, {R(2), 0, R(2), kReg | Sched_Barrier_OP, 0, 1, i386_PIPE_UV, 0}},
       {{0, 0}, {1, 0}},
       {1, 2}},
      {"loads whose displacements differ by 32 are in bank conflict",
       {{0, R(3), R(1), 0x2, 0, 1, i386_PIPE_UV, 0}, {0, R(3), R(2), 0x2, 32, 1, i386_PIPE_UV, 0}},
       {{0, 0}, {1, 0}},
       {1, 2}},
      {"loads of different kinds at the same displacement pair",
       {{0, R(3), R(1), 0x2, 0, 1, i386_PIPE_UV, 0}, {0, R(3), R(2), 0x4, 0, 1, i386_PIPE_UV, 0}},
       {{0, 0}, {0, 1}},
       {1, 2}},
      {"a store and a load of the same word keep their order",
       {{R(4), R(5), 0, 0x4 | Mem_Write_OP, 8, 1, i386_PIPE_UV, 0}, {R(6), 0, R(7), kReg, 0, 1, i386_PIPE_UV, 0},
        {0, R(5), R(2), 0x4, 8, 1, i386_PIPE_UV, 0}},
       {{0, 0}, {0, 1}, {1, 0}},
       {1, 2, 3}},
      {"ordered accesses keep their order",
       {{R(1), 0, R(1), kReg, 0, 1, i386_PIPE_UV, 0}, {R(4), 0, 0, 0x8 | Mem_Ordered_OP, 0, 1, i386_PIPE_UV, 0},
        {R(5), 0, 0, 0x10 | Mem_Ordered_OP, 4, 1, i386_PIPE_UV, 0}},
       {{0, 0}, {0, 1}, {1, 0}},
       {1, 2, 3}},
  };
  ASSERT_EQ(cs_method_init(&st), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    st.cp = code;
    open_cs_scope(&st);
    for (size_t i = 0; i < c.inserts.size(); ++i) EXPECT_EQ(insert(int(i + 1), c.inserts[i]), c.places[i]) << i;
    EXPECT_EQ(flushOrder(), c.order);
  }
}

// The ninth stage makes the oldest leave into the code before any flush.
TEST_F(SchedulingTest, TheOldestStageLeavesWhenANinthIsNeeded) {
  open();
  for (int n = 1; n <= 8; ++n) insert(n, {R(1), 0, R(1), kReg, 0, 1, i386_PIPE_NP, 0});
  EXPECT_EQ(st.cs_ctrl->native_code, code);
  insert(9, {R(1), 0, R(1), kReg, 0, 1, i386_PIPE_NP, 0});
  EXPECT_EQ(st.cs_ctrl->native_code, code + 2);
  EXPECT_EQ(code[1], 1);
  EXPECT_EQ(st.cs_ctrl->n_entry, 8);
  EXPECT_EQ(flushOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A stack-pointer record made inside the window gets the code offset the
// instruction has once it left the buffer.
TEST_F(SchedulingTest, StackRecordsAreSettledWhenTheirInstructionLeaves) {
  open();
  insert(1, {R(1), 0, R(1), kReg, 0, 1, i386_PIPE_NP, 0});
  cs_buffer* b = st.cs_ctrl;
  uint8_t* at = st.cp;
  st.cp = b->input_buf->code;
  const int len = _gen_push_gr(&st, EBX);
  st.cp = at;
  ASSERT_NE(b->input_buf->sp_fix, nullptr);
  sp_map_record* record = b->input_buf->sp_fix;
  cs_set_input(&st, len, R(4), 0, 0, kReg, 0, 1, cs_alu(i386_PIPE_NP, 0));
  cs_insert_inst(&st);
  close_cs_scope(&st);
  EXPECT_EQ(code[2], 0x53);
  EXPECT_EQ(record->code_offset, 3u);
  EXPECT_EQ(record->depth, 1);
}

TEST_F(SchedulingTest, PentiumProFillsTheSimpleDecodersAndNeverReserves) {
  gStart.processorType = PROCESSOR_PENTIUM_PRO;
  open();
  EXPECT_EQ(st.cs_ctrl->exec_slot_num, 3);
  EXPECT_EQ(insert(1, {R(1), 0, R(1), kReg, 0, 5, 0, i386_SIMPLE_DECODE}), std::make_pair(0, 1));
  EXPECT_EQ(insert(2, {R(2), 0, R(2), kReg, 0, 1, 0, i386_SIMPLE_DECODE}), std::make_pair(0, 2));
  // Both simple decoders busy and the complex one free: the stage's
  // instructions move down one decoder, in order.
  EXPECT_EQ(insert(3, {R(3), 0, R(3), kReg, 0, 1, 0, i386_SIMPLE_DECODE}), std::make_pair(0, 2));
  EXPECT_EQ(insert(4, {R(4), 0, R(4), kReg, 0, 1, 0, i386_COMPLEX_DECODE}), std::make_pair(1, 0));
  // The five-cycle latency of the first reserved nothing.
  EXPECT_EQ(insert(5, {R(1), 0, R(5), kReg, 0, 1, 0, i386_SIMPLE_DECODE}), std::make_pair(1, 1));
  EXPECT_EQ(flushOrder(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Inside the scope the encoder's listing waits in the record; the line is
// printed when the instruction leaves, with its pipe, stage and final
// address after the ';'.
TEST_F(SchedulingTest, ListingLinesAreWrittenWhenInstructionsLeave) {
  char* text = nullptr;
  size_t size = 0;
  FILE* trace = open_memstream(&text, &size);
  jit_debug_set_channel(CH_CODE, trace);
  minfo.channels[CH_CODE] = trace;
  open();
  cs_buffer* b = st.cs_ctrl;
  uint8_t* at = st.cp;
  st.cp = b->input_buf->code;
  st.codeattr_idx = 3;
  const int len = _gen_move_gr_gr(&st, EAX, EBX);
  st.cp = at;
  EXPECT_NE(strstr(b->input_buf->asm_text, "  mov eax, ebx"), nullptr);
  EXPECT_NE(strstr(b->input_buf->asm_text, "; cax=3 seq=0\t8bc3"), nullptr) << b->input_buf->asm_text;
  cs_set_input(&st, len, R(4), 0, R(1), kReg, 0, 1, cs_alu(i386_PIPE_UV, 0));
  cs_insert_inst(&st);
  fflush(trace);
  EXPECT_EQ(std::string(text, size).find("mov eax, ebx"), std::string::npos);
  close_cs_scope(&st);
  fflush(trace);
  char expected[64];
  snprintf(expected, sizeof expected, "; %08x: cax=3 seq=0\t8bc3\n", unsigned(uintptr_t(code)));
  const std::string all(text, size);
  EXPECT_EQ(all.find("[U0]  mov eax, ebx"), 0u) << all;
  EXPECT_NE(all.find(expected), std::string::npos) << all;
  EXPECT_NE(all.find("[V0]\n"), std::string::npos) << all;
  EXPECT_EQ(code[0], 0x8B);
  jit_debug_set_channel(CH_CODE, nullptr);
  minfo.channels[CH_CODE] = nullptr;
  fclose(trace);
  free(text);
}

// The traced insertions are numbered by the lines written: insertions in a
// pass the trace leaves out, or with the trace closed, take no number.
TEST_F(SchedulingTest, TracedInsertionsAreNumberedByTheLinesWritten) {
  char* text = nullptr;
  size_t size = 0;
  FILE* trace = open_memstream(&text, &size);
  const int savedLimit = gDebug.passLimit;
  gDebug.passLimit = 2;
  open();
  const Insert move{R(4), 0, R(1), kReg, 0, 1, i386_PIPE_UV, 0};
  const struct {
    FILE* channel;
    int16_t pass;
  } steps[] = {{trace, 2}, {nullptr, 2}, {trace, 1}, {trace, 2}};
  for (const auto& step : steps) {
    minfo.channels[CH_DEBUG] = step.channel;
    st.pass = step.pass;
    insert(1, move);
  }
  minfo.channels[CH_DEBUG] = nullptr;
  st.pass = 2;
  close_cs_scope(&st);
  gDebug.passLimit = savedLimit;
  fclose(trace);
  const std::string all(text, size);
  free(text);
  std::vector<int> counts;
  for (size_t at = all.find("Inst Count="); at != std::string::npos; at = all.find("Inst Count=", at + 1))
    counts.push_back(atoi(all.c_str() + at + strlen("Inst Count=")));
  ASSERT_EQ(counts.size(), 2u) << all;
  EXPECT_EQ(counts[1], counts[0] + 1) << all;
}

// Patch sites inside buffered instructions move with them: a check's jump
// overtaken by a later instruction leaves its record naming the jump's
// displacement in the code, and a constant's load leaves its data-table
// entry naming the load's address field; a buffered site that no list
// names marks the compile as broken.
TEST_F(SchedulingTest, PatchSitesMoveWithTheirInstructions) {
  test_and_throw_record recs[4] = {};
  test_and_throw_records records{recs, recs + 4, recs, recs};
  md.tat_records = &records;
  open();
  insert(1, {0, 0, FLAGS_REG, kReg, 0, 1, i386_PIPE_NP, 0});
  // The flags of instruction 1; the stub would name ECX.
  gen_test_and_throw_as_cs_scope(&st, JMP_AE, CMP_NONE, ECX, 0, 0, SZ_DWORD, EXCEPTION_ARRAY_OUTOFBOUNDS, ECX, 0);
  insert(3, {0, 0, R(5), kReg, 0, 1, i386_PIPE_UV, 0});
  st.hw_fp_stack_top = 1;
  gen_fld_datatable_const(&st, true, 0x11111111u, 0x22222222u);
  close_cs_scope(&st);
  st.hw_fp_stack_top = 0;
  ASSERT_EQ(records.append, recs + 1);
  // 1, 3 (ahead of the jump), jae rel32, fld qword [address].
  EXPECT_EQ(code[1], 1);
  EXPECT_EQ(code[3], 3);
  EXPECT_EQ(code[4], 0x0F);
  EXPECT_EQ(recs[0].cp_patch, uint32_t(uintptr_t(code + 6)));
  EXPECT_EQ(memcmp(code + 6, &TARGET_PLACEHOLDER, 4), 0);
  const auto* entry = static_cast<const datatable_entry*>(md.datatable_list);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->patch, code + 12);
  EXPECT_EQ(code[10], 0xDD);
  EXPECT_EQ(memcmp(code + 12, &TARGET_PLACEHOLDER, 4), 0);
  EXPECT_EQ(md.stray_patch_site, 0);

  open();
  insert(4, {0, 0, R(1), kReg, 0, 1, i386_PIPE_NP, 0});
  st.cs_ctrl->stage_slots[st.cs_ctrl->start_index][0]->patch_at = 1;
  close_cs_scope(&st);
  EXPECT_EQ(md.stray_patch_site, 1);
}

// A stub of glue code reloads the preserved registers it names from their
// slots (in save order, addressed at the stack offset of its check) before
// it calls the thrower; a section with no new check emits nothing.
TEST_F(SchedulingTest, AStubReloadsTheNamedPreservedRegistersBeforeItsThrower) {
  test_and_throw_record recs[1] = {};
  test_and_throw_records records{recs, recs + 1, recs, recs};
  md.tat_records = &records;
  md.current_sp_offset = -16;
  _gen_test_and_throw_exception(&st, JMP_NE, TEST_GR_GR, ECX, 0, 0, SZ_BYTE, EXCEPTION_THROWN, 0, 0);
  md.current_sp_offset = 0;
  uint8_t* const stub = st.cp;
  gen_exception_stubs(&st, (1u << IREG_ESI) | (1u << IREG_EBX), -12);
  // mov ebx, [esp+4]; mov esi, [esp+8]; call the thrower
  const uint8_t expected[] = {0x8B, 0x5C, 0x24, 0x04, 0x8B, 0x74, 0x24, 0x08, 0xE8};
  ASSERT_EQ(st.cp - stub, ptrdiff_t(sizeof expected) + 4);
  EXPECT_EQ(memcmp(stub, expected, sizeof expected), 0);
  EXPECT_EQ(md.current_sp_offset, -16);
  // test cl, cl; jne near to the stub.
  int32_t d;
  memcpy(&d, code + 4, 4);
  EXPECT_EQ(code + 8 + d, stub);
  gen_exception_stubs(&st, 1u << IREG_EBX, -12);
  EXPECT_EQ(st.cp, stub + sizeof expected + 4);
}

// A constant index checked against a length read from its array: cmp
// dword [array+disp], index and jbe to the stub, which passes the index in
// EDX and the length read again in ECX.
TEST_F(SchedulingTest, AConstantIndexIsComparedWithTheLengthInItsArray) {
  test_and_throw_record recs[1] = {};
  test_and_throw_records records{recs, recs + 1, recs, recs};
  md.tat_records = &records;
  _gen_test_and_throw_exception(&st, JMP_BE, CMP_MM_I4, 5, EBX, 8, SZ_DWORD, EXCEPTION_ARRAY_OUTOFBOUNDS, 5,
                                INDEX_LENGTH_IN_MEMORY | EBX);
  // cmp dword [ebx+8], 5; jbe near
  const uint8_t check[] = {0x83, 0x7B, 0x08, 0x05, 0x0F, 0x86};
  ASSERT_EQ(st.cp - code, ptrdiff_t(sizeof check) + 4);
  EXPECT_EQ(memcmp(code, check, sizeof check), 0);
  uint8_t* const stub = st.cp;
  gen_exception_stubs(&st, 0, 0);
  // mov ecx, [ebx+8]; mov edx, 5; call the thrower
  const uint8_t expected[] = {0x8B, 0x4B, 0x08, 0xBA, 0x05, 0x00, 0x00, 0x00, 0xE8};
  ASSERT_EQ(st.cp - stub, ptrdiff_t(sizeof expected) + 4);
  EXPECT_EQ(memcmp(stub, expected, sizeof expected), 0);
  int32_t d;
  memcpy(&d, code + sizeof check, 4);
  EXPECT_EQ(code + sizeof check + 4 + d, stub);
}

// The sizing pass decides a check's short jump: a check the writing pass
// may schedule keeps room for the window moving its jump ahead (near at a
// distance a plain check still reaches short).
TEST_F(SchedulingTest, TheSizingPassLeavesAScheduledCheckRoomToMove) {
  test_and_throw_record recs[2] = {};
  test_and_throw_records records{recs, recs + 2, recs, recs};
  md.tat_records = &records;
  st.pass = 1;
  for (const bool scheduled : {false, true}) {
    SCOPED_TRACE(scheduled);
    md.will_schedule = scheduled ? 1 : 0;
    reset_test_and_throw_records(&records);
    gen_test_and_throw_exception(&st, JMP_AE, CMP_GR_GR, EAX, ECX, 0, SZ_DWORD, EXCEPTION_ARRAY_OUTOFBOUNDS, EAX,
                                 ECX);
    _gen_padding(&st, 100);
    gen_exception_stubs(&st, 0, 0);
    EXPECT_EQ(recs[0].is_short, scheduled ? 0 : 1);
  }
  st.pass = 2;
}

// Past 7 bytes an instruction's class changes by processor: on the Pentium
// a complex-decode class of either pipe or U only becomes U only (8 to 11
// bytes with MMX) or not pairable, a simple-decode class stays; on the
// Pentium Pro every class becomes 0; 7 bytes never change.
TEST_F(SchedulingTest, LongInstructionsLoseTheirPairingByProcessor) {
  const bool savedMmx = gStart.hasMmx;
  const struct {
    int type;
    bool mmx;
    int len;
    uint32_t alu, expected;
  } cases[] = {
      {PROCESSOR_PENTIUM, true, 8, 1, 2},
      {PROCESSOR_PENTIUM, true, 11, 2, 2},
      {PROCESSOR_PENTIUM, true, 12, 1, 0},
      {PROCESSOR_PENTIUM, false, 8, 1, 0},
      {PROCESSOR_PENTIUM, true, 8, 0x10001, 0x10001},
      {PROCESSOR_PENTIUM, true, 8, 3, 3},
      {PROCESSOR_PENTIUM, true, 7, 1, 1},
      {PROCESSOR_PENTIUM_PRO, false, 8, 0x10001, 0},
      {PROCESSOR_PENTIUM_PRO, false, 7, 0x10001, 0x10001},
  };
  open();
  for (const auto& c : cases) {
    gStart.processorType = c.type;
    gStart.hasMmx = c.mmx;
    cs_set_input(&st, c.len, 0, 0, 0, kReg, 0, 1, c.alu);
    EXPECT_EQ(st.cs_ctrl->input_buf->alu, c.expected) << c.type << " " << c.len << " " << c.alu;
  }
  gStart.hasMmx = savedMmx;
  gStart.processorType = PROCESSOR_PENTIUM;
  close_cs_scope(&st);
}
