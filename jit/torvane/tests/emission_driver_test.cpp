// The two-pass emission driver: a pass that measures and a pass that
// writes the same code into a buffer of the measured size, the checks
// before the code is handed over, the failure paths, and a method that
// reaches the driver through the real entry.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/x86/emitter/emission.h"
#include "jit/torvane/x86/emitter/gen_driver.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/gen_positions.h"
#include "jit/torvane/x86/state/gen_state.h"
#include "machine_code.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace torvane;

namespace {

// What the test pass does wrong, if anything.
enum class Fault { kNone, kGrowsInPassTwo, kLeavesPlaceholder, kWrongPatchSite, kFailsPassTwo, kJumpsInPassTwo };
Fault gFault = Fault::kNone;
// Where pass 2 wrote its code.
uint8_t* gPassTwoCode = nullptr;

// A method body: aligned entry, ten bytes before the entry point, then
//   mov eax, 41 / mov ecx, 7 (scheduled when scheduling is on)
//   jmp over (placeholder, patched here) / mov eax, 0 /
//   over: jmp block 1 (through a branch record) / mov eax, 0 /
//   block 1: inc eax / ret
// so that the entry answers 42 once both jumps are patched.
int testPass(instgenattribute* st, methodinformation*, int pass, uint8_t** alignedStart, int*) {
  align_code(st, 10, 16);
  if (pass == 2) *alignedStart = gPassTwoCode = st->cp;
  _gen_padding(st, 10);
  // Work memory runs out: the attempt is abandoned by the long jump.
  if (pass == 2 && gFault == Fault::kJumpsInPassTwo) jit_work_memory_exhausted();
  if (pass == 2 && !(st->flags & IATTR_NO_SCHEDULING)) open_cs_scope(st);
  auto scheduled = [st](auto encode, uint32_t rd, uint32_t wt) {
    if (!is_CS_scope(st)) return encode();
    uint8_t* at = st->cp;
    st->cp = st->cs_ctrl->input_buf->code;
    const int len = encode();
    st->cp = at;
    cs_set_input(st, len, rd, 0, wt, Mem_None_OP, 0, 1, cs_alu(i386_PIPE_UV, i386_SIMPLE_DECODE));
    cs_insert_inst(st);
    return len;
  };
  scheduled([st] { return _gen_move_gr_i4(st, EAX, 41); }, 0, 1);
  scheduled([st] { return _gen_move_gr_i4(st, ECX, 7); }, 0, 4);
  close_cs_scope(st);
  _gen_jmp(st, JMP_UNCOND, TARGET_PLACEHOLDER, JMP_NEAR);
  uint8_t* displacement = st->cp - 4;
  _gen_move_gr_i4(st, EAX, 0);
  if (pass == 2 && gFault != Fault::kLeavesPlaceholder) {
    const int32_t disp = int32_t(st->cp - (displacement + 4));
    memcpy(displacement, &disp, 4);
  }
  // Its form (short here) is decided between the passes from pass 1's
  // distance; pass 1 records offsets, pass 2 addresses.
  branch_patch* record = st->bpNext++;
  record->target_bb = 1;
  const int form = pass == 2 && record->is_short ? JMP_SHORT : JMP_NEAR;
  _gen_jmp(st, JMP_UNCOND, TARGET_PLACEHOLDER, form);
  if (pass == 1) {
    record->base1 = st->code_size;
  } else {
    record->base = st->cp;
    record->place = st->cp - (form == JMP_SHORT ? 1 : 4) - (gFault == Fault::kWrongPatchSite ? 1 : 0);
  }
  _gen_move_gr_i4(st, EAX, 0);
  if (pass == 1)
    st->BB_tbl[1]->pass1_start = st->code_size;
  else
    st->bb_addr[1] = st->cp;
  _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, EAX, 1, SZ_DWORD);
  if (pass == 2 && gFault == Fault::kGrowsInPassTwo) _gen_padding(st, 40);
  _gen_ret(st);
  if (pass == 2 && gFault == Fault::kFailsPassTwo) return -1;
  return pass == 1 ? int(st->code_size) : int(st->cp - st->md->code_top);
}

// A method body whose block jump goes back exactly 66 bytes, so that its
// short displacement is the placeholder's byte (0xbe):
//   block 1: mov eax, 42 / ret / 58 bytes of padding / jmp short block 1.
int backJumpPass(instgenattribute* st, methodinformation*, int pass, uint8_t** alignedStart, int*) {
  align_code(st, 10, 16);
  if (pass == 2) *alignedStart = st->cp;
  _gen_padding(st, 10);
  if (pass == 1)
    st->BB_tbl[1]->pass1_start = st->code_size;
  else
    st->bb_addr[1] = st->cp;
  _gen_move_gr_i4(st, EAX, 42);
  _gen_ret(st);
  _gen_padding(st, 58);
  branch_patch* record = st->bpNext++;
  record->target_bb = 1;
  _gen_jmp(st, JMP_UNCOND, TARGET_PLACEHOLDER, pass == 2 && record->is_short ? JMP_SHORT : JMP_NEAR);
  if (pass == 1) {
    record->base1 = st->code_size;
  } else {
    record->base = st->cp;
    record->place = st->cp - (record->is_short ? 1 : 4);
  }
  return pass == 1 ? int(st->code_size) : int(st->cp - st->md->code_top);
}

class EmissionDriverTest : public torvane_test::AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    gFault = Fault::kNone;
    savedType = gStart.processorType;
    gStart.processorType = PROCESSOR_I486;
    mb.fb.name = const_cast<char*>("answer");
    mb.fb.signature = const_cast<char*>("()I");
    mb.code_length = 3;
    mb.nlocals = 2;
    mb.args_size = 1;
    minfo.mb_back_chain = &mb;
    minfo.n_bb = 3;
    for (int b = 0; b < 3; ++b) blockTable[b] = &blocks[b];
    minfo.bb_table = blockTable;
    minfo.n_code = 4;
    minfo.nlocals = 2;
    minfo.wsid = jit_wmem_create(0, 0);
    trace = open_memstream(&traceText, &traceSize);
    minfo.channels[CH_CODE] = trace;
    minfo.channels[CH_MAP] = trace;
    committed_code* cc = nullptr;
    cc_block_alloc(reinterpret_cast<void**>(&cc), &minfo, sizeof_struct_committed_code());
    ASSERT_NE(cc, nullptr);
  }
  void TearDown() override {
    for (void* block = minfo.committedCodeChain; block;) {
      void* next = *static_cast<void**>(block);
      jit_mem_free(block);
      block = next;
    }
    jit_wmem_destroy(minfo.wsid);
    fclose(trace);
    free(traceText);
    gStart.processorType = savedType;
  }
  std::string traceSoFar() {
    fflush(trace);
    return std::string(traceText, traceSize);
  }
  int savedType = 0;
  jvm::methodblock mb{};
  bbattribute blocks[3]{};
  bbattribute* blockTable[3]{};
  methodinformation minfo{};
  FILE* trace = nullptr;
  char* traceText = nullptr;
  size_t traceSize = 0;
};

}  // namespace

TEST_F(EmissionDriverTest, MeasuresWritesAndHandsOverCodeThatRuns) {
  for (int type : {PROCESSOR_I486, PROCESSOR_PENTIUM, PROCESSOR_PENTIUM_PRO}) {
    SCOPED_TRACE(type);
    gStart.processorType = type;
    mb.CompiledCodeFlags = 0;
    emission_result result{};
    ASSERT_EQ(gen_native_code_by(&minfo, testPass, &result), 0) << (result.failure ? result.failure : "");
    EXPECT_EQ(result.failure, nullptr);
    // Pass 2 never writes more than pass 1 measured; only the alignment
    // (16 counted, 0 to 15 padded) and the short form of the recorded jump
    // (5 counted, 2 written) make it smaller.
    const uint32_t written = uint32_t(result.code_end - result.code_start);
    EXPECT_LE(written, result.measured_size);
    EXPECT_GE(written + 16 + 3, result.measured_size);
    EXPECT_LE(written + 1 + 3, result.measured_size);
    EXPECT_NE(std::string(result.code_start, result.code_end).find("\xeb\x05"), std::string::npos);
    EXPECT_EQ(uintptr_t(result.entry_point) % 16, 0u);
    EXPECT_EQ(result.entry_point, result.aligned_start + 10);
    EXPECT_EQ(minfo.actual_code_size, int32_t(written));
    EXPECT_TRUE(mb.CompiledCodeFlags & CCF_COMPILED);
    // The code runs where it was written; installed, it is no longer
    // writable.
    EXPECT_EQ(torvane_test::mappingAccess(result.entry_point), "r-x");
    EXPECT_EQ(torvane_test_run_code(result.entry_point), 42u);
  }
  const std::string t = traceSoFar();
  EXPECT_NE(t.find("Entering JITGenNativeCode_state: answer (n_code=4, n_loops=0)\n"), std::string::npos);
  EXPECT_NE(t.find("NOT Applying CODE SCHEDULING\n"), std::string::npos);
  EXPECT_NE(t.find("Applying CODE SCHEDULING\n"), std::string::npos);
  EXPECT_NE(t.find("codelength(java) [precise="), std::string::npos);
  EXPECT_NE(t.find(" Total size in bytes "), std::string::npos);
}

// The scheduler's window is open by default on the Pentium models, where
// NSCHEDULE closes it; elsewhere only SCHEDULE opens it.
TEST_F(EmissionDriverTest, TheWindowIsOpenByDefaultOnlyOnThePentiumModels) {
  struct Case {
    int type;
    const char* options;
    bool scheduled;
  };
  const Case cases[] = {
      {PROCESSOR_PENTIUM, "", true},          {PROCESSOR_PENTIUM_PRO, "", true},
      {PROCESSOR_PENTIUM, "NSCHEDULE", false}, {PROCESSOR_PENTIUM_PRO, "NSCHEDULE", false},
      {PROCESSOR_I486, "", false},            {PROCESSOR_I486, "SCHEDULE", true},
      {PROCESSOR_I386, "SCHEDULE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.options);
    resetOptions();
    parseCompileOpt(c.options);
    gStart.processorType = c.type;
    mb.CompiledCodeFlags = 0;
    const size_t before = traceSoFar().size();
    emission_result result{};
    ASSERT_EQ(gen_native_code_by(&minfo, testPass, &result), 0) << (result.failure ? result.failure : "");
    EXPECT_EQ(torvane_test_run_code(result.entry_point), 42u);
    const std::string t = traceSoFar().substr(before);
    EXPECT_EQ(t.find("\nApplying CODE SCHEDULING\n") != std::string::npos, c.scheduled) << t;
    EXPECT_EQ(t.find("NOT Applying CODE SCHEDULING\n") != std::string::npos, !c.scheduled) << t;
  }
  resetOptions();
}

// A compile whose code breaks its own invariants fails (the method stays
// interpreted) and the process goes on.
TEST_F(EmissionDriverTest, BrokenInvariantsFailTheCompileNotTheProcess) {
  struct Case {
    Fault fault;
    const char* failure;
  };
  const Case cases[] = {
      {Fault::kGrowsInPassTwo, "code larger than measured"},
      {Fault::kLeavesPlaceholder, "placeholder left in the code"},
      {Fault::kWrongPatchSite, "patch site without its placeholder"},
      {Fault::kFailsPassTwo, "pass 2 failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    gFault = c.fault;
    mb.CompiledCodeFlags = 0;
    emission_result result{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(gen_native_code_by(&minfo, testPass, &result), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(result.failure, nullptr);
    EXPECT_STREQ(result.failure, c.failure);
    EXPECT_FALSE(mb.CompiledCodeFlags & CCF_COMPILED);
    if (c.fault == Fault::kGrowsInPassTwo) {
      EXPECT_NE(err.find("Code buffer is not enough at .answer()I."), std::string::npos);
    }
  }
}

// A long jump out of pass 2 skips the close of the buffer's write window;
// the guard's unwinding closes it, so that the buffer's page, sealed again
// later, is executable only.
TEST_F(EmissionDriverTest, AGuardClosesTheWindowALongJumpOutOfPassTwoLeftOpen) {
  jit_thread_memory& memory = threadMemory();
  jmp_buf* const savedTarget = memory.longJumpTarget;
  jmp_buf guard;
  memory.longJumpTarget = &guard;
  const size_t depth = jit_code_window_depth();
  gFault = Fault::kJumpsInPassTwo;
  gPassTwoCode = nullptr;
  emission_result result{};
  if (setjmp(guard) == 0) {
    gen_native_code_by(&minfo, testPass, &result);
    ADD_FAILURE() << "pass 2 came back";
  }
  memory.longJumpTarget = savedTarget;
  ASSERT_NE(gPassTwoCode, nullptr);
  EXPECT_FALSE(mb.CompiledCodeFlags & CCF_COMPILED);
  EXPECT_EQ(jit_code_window_depth(), depth + 1);
  jit_code_close_windows_above(depth);
  EXPECT_EQ(jit_code_window_depth(), depth);
  ASSERT_TRUE(jit_code_seal(gPassTwoCode, 16));
  EXPECT_EQ(torvane_test::mappingAccess(gPassTwoCode), "r-x");
  // A window still open below the guard's depth stays open.
  uint8_t* const code = gPassTwoCode;
  jit_code_open_write(code, 16);
  EXPECT_EQ(torvane_test::mappingAccess(code), "rwx");
  jit_code_close_windows_above(depth + 1);
  EXPECT_EQ(torvane_test::mappingAccess(code), "rwx");
  jit_code_close_write(code, 16);
  EXPECT_EQ(torvane_test::mappingAccess(code), "r-x");
  EXPECT_EQ(jit_code_window_depth(), depth);
}

// A patched jump whose displacement happens to be the placeholder's byte
// is no placeholder left: the compile is installed and runs.
TEST_F(EmissionDriverTest, AJumpBackBySixtySixBytesIsNoPlaceholderLeft) {
  emission_result result{};
  ASSERT_EQ(gen_native_code_by(&minfo, backJumpPass, &result), 0) << (result.failure ? result.failure : "");
  EXPECT_EQ(result.failure, nullptr);
  EXPECT_NE(std::string(result.code_start, result.code_end).find("\xeb\xbe"), std::string::npos);
  EXPECT_EQ(torvane_test_run_code(result.entry_point), 42u);
}

TEST_F(EmissionDriverTest, CompiledMethodsEndTheAttempt) {
  mb.fb.access = jvm::ACC_MACHINE_COMPILED;
  EXPECT_EQ(JITGenNativeCode_state(&minfo), 1);
  EXPECT_NE(traceSoFar().find("Exitting from JITGenNativeCode_state(1)\n"), std::string::npos);
  EXPECT_EQ(traceSoFar().find("codelength"), std::string::npos);
}

// Pass 1 gives every accessed local a frame slot after the arguments.
TEST_F(EmissionDriverTest, AccessedLocalsGetFrameSlots) {
  minfo.nlocals = 5;
  mb.nlocals = 5;
  mb.args_size = 2;
  static int slots[5];
  static int spilled = 0;
  emission_pass_fn pass = [](instgenattribute* st, methodinformation* m, int n, uint8_t** a, int* p) {
    if (n == 1) st->lvar_spill_tbl[4].count = 3;
    if (n == 2) {
      for (int i = 0; i < 5; ++i) slots[i] = st->lvar_spill_tbl[i].slot;
      spilled = st->n_spilled_locals;
    }
    return testPass(st, m, n, a, p);
  };
  ASSERT_EQ(gen_native_code_by(&minfo, pass), 0);
  EXPECT_EQ(spilled, 3);
  EXPECT_EQ(slots[0], 0);
  EXPECT_EQ(slots[1], 1);
  EXPECT_EQ(slots[2], -1);
  EXPECT_EQ(slots[3], -1);
  EXPECT_EQ(slots[4], 2);
  EXPECT_NE(traceSoFar().find("Reduced LOCAL VARS in FRAME from 5 to 3\n"), std::string::npos);
}

// The sp map packs the changes in emission order into the narrowest
// widths: two changes at code offsets 5 and 0x120 (9 bits) with depths 6
// and 7 words give 2-byte offsets and 1-byte depths; no change, no map.
TEST_F(EmissionDriverTest, TheStackPointerMapIsPackedToItsNarrowestWidths) {
  instgenattribute_md md;
  instgenattribute st(&minfo, 2);
  st.md = &md;
  EXPECT_EQ(create_sp(&st, 400), nullptr);
  sp_map_record first{nullptr, 5, 6};
  sp_map_record second{&first, 0x120, 7};
  md.sp_map = &second;
  const uint8_t* table = create_sp(&st, 400);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0], 2);
  EXPECT_EQ(table[1], 1);
  uint32_t values;
  memcpy(&values, table + 4, 4);
  EXPECT_EQ(values, uint32_t(uintptr_t(table + 12)));
  const uint8_t body[] = {0x05, 0x00, 0x20, 0x01, 0x06, 0x07};
  EXPECT_EQ(memcmp(table + 8, body, sizeof body), 0);
  EXPECT_EQ(md.sp_map_count, 2);
  // A code offset of 17 to 24 bits takes 4 bytes, never 3.
  sp_map_record far{nullptr, 0x10000, 300};
  md.sp_map = &far;
  table = create_sp(&st, 0x20000);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0], 4);
  EXPECT_EQ(table[1], 2);
}

// The packing's summary lines: with no change only the bits line (a map of
// code positions alone still gets its table); the ratio counts the offset
// table, not the position map behind it (14 bytes of 400 are 3 %).
TEST_F(EmissionDriverTest, TheStackPointerMapTracesTheOffsetTableAlone) {
  instgenattribute_md md;
  instgenattribute st(&minfo, 2);
  st.md = &md;
  uint32_t pairs[] = {0, 0, 4, 1, 9, 2, 20, 3, 31, 4, 40, 5};
  position_list positions;
  positions.pairs = pairs;
  positions.count = positions.capacity = 6;
  md.positions = &positions;
  size_t before = traceSoFar().size();
  ASSERT_NE(create_sp(&st, 400), nullptr);
  std::string t = traceSoFar().substr(before);
  EXPECT_NE(t.find("create_sp: n_entry=0, "), std::string::npos) << t;
  EXPECT_EQ(t.find("(bytes)"), std::string::npos) << t;
  EXPECT_EQ(t.find("ratio="), std::string::npos) << t;
  sp_map_record first{nullptr, 5, 6};
  sp_map_record second{&first, 0x120, 7};
  md.sp_map = &second;
  before = traceSoFar().size();
  ASSERT_NE(create_sp(&st, 400), nullptr);
  t = traceSoFar().substr(before);
  EXPECT_NE(t.find("create_sp: code=2, sp=1 (bytes)\n"), std::string::npos) << t;
  EXPECT_NE(t.find("create_sp: n_entry=2, type=3 byte (code=2, sp=1), ratio=3 %\n"), std::string::npos) << t;
}
