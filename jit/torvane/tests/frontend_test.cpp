// The front end's prescan, boundary walk and pc-to-block table: hand-built
// bytecode for the shapes javac does not write (jsr, ret, dead code, bad
// operands) and the fixture programs' own methods.
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/driver/gencode_driver.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/frontend/resolve_methods.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/optimiser/optimize_driver.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/gencode_quadruple.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/jit_resolver.h"
#include "torvane_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

// The compiler attached to the fixture machine, with the long-jump target a
// compile gives its work pools.
class FrontEndTest : public AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    threadMemory().longJumpTarget = &guard;
  }
  void TearDown() override { threadMemory().longJumpTarget = nullptr; }
  jmp_buf guard;
};

// A method of the fixture class IntArith with its code replaced, and the
// compile state a prescan needs.
class HandBuilt {
 public:
  HandBuilt(jvm::Vm& vm, std::vector<uint8_t> code, uint16_t nlocals = 2, bool isStatic = true,
            std::vector<jvm::CatchFrame> handlers = {})
      : code_(std::move(code)), handlers_(std::move(handlers)) {
    jvm::ClassClass* cb = vm.findClass("IntArith");
    mb_ = *vm.findMethod(cb, "main", "([Ljava/lang/String;)V");
    mb_.code = code_.data();
    mb_.code_length = uint16_t(code_.size());
    mb_.nlocals = nlocals;
    mb_.args_size = 1;
    mb_.compile_status = 0;
    mb_.fb.access = isStatic ? jvm::ACC_STATIC : 0;
    mb_.exception_table = handlers_.data();
    mb_.exception_table_length = uint16_t(handlers_.size());
    minfo_.wsid = jit_wmem_create(0, 0);
    minfo_.mb_back_chain = &mb_;
    mi_._mb = &mb_;
  }
  ~HandBuilt() {
    if (minfo_.wsid_local) jit_wmem_destroy(minfo_.wsid_local);
    jit_wmem_destroy(minfo_.wsid);
  }
  // The whole front end, with the options that leave out the passes it
  // does not run yet.
  int drive() {
    parseCompileOpt("NINLINING;NBBDFSSORT;NPSEUDOOP");
    minfo_.wsid_local = jit_wmem_create(0, 0);
    minfo_.maxstack = 4;
    minfo_.nlocals = mb_.nlocals;
    const int result = bytecode_irgen_driver(&minfo_, nullptr, 0);
    resetOptions();
    return result;
  }
  std::vector<int32_t> successors(int b) const {
    const bbattribute* bb = minfo_.bb_table[b];
    return std::vector<int32_t>(bb->fwd_entry, bb->fwd_entry + bb->n_fwd_entry);
  }
  std::vector<int32_t> dfs() const { return std::vector<int32_t>(minfo_.dfs_list, minfo_.dfs_list + minfo_.n_dfs_list); }
  int prescan(uint32_t attr = 0) {
    mi_.attr = attr;
    return prescan_method(&minfo_, &mi_, nullptr);
  }
  std::vector<uint32_t> set(const uint64_t* v) const {
    std::vector<uint32_t> pcs;
    for (uint32_t pc = 0; pc <= code_.size(); ++pc)
      if (bv_test(v, pc)) pcs.push_back(pc);
    return pcs;
  }
  std::vector<uint8_t> code_;
  std::vector<jvm::CatchFrame> handlers_;
  jvm::methodblock mb_{};
  methodinformation minfo_{};
  MIsinfoT mi_{};
};

// Opcodes of the hand-built methods.
enum : uint8_t {
  NOP = 0, ICONST_0 = 3, ICONST_1 = 4, LDC = 18, ILOAD = 21, ILOAD_0 = 26, ISTORE_0 = 59, ASTORE_1 = 76,
  IFEQ = 153, GOTO = 167, JSR = 168, RET = 169, TABLESWITCH = 170, IRETURN = 172, RETURN = 177,
  ATHROW = 191, INVOKEDYNAMIC = 186,
};

TEST_F(FrontEndTest, SummarisesBlocksCountsAndFailures) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    int result;
    bool malformed;  // compile_status marked
    std::vector<uint32_t> blockStarts, reachable;
    uint32_t nCode, nBb, nExit, nJsr;
  };
  const Case cases[] = {
      {"a single return", {RETURN}, 0, false, {0, 1}, {0}, 1, 1, 1, 0},
      {"an if with two returns",
       {ILOAD_0, IFEQ, 0, 5, ICONST_1, IRETURN, ICONST_0, IRETURN}, 0, false, {0, 4, 6, 8}, {0, 4, 6}, 6, 3, 2, 0},
      // Dead code after a goto is neither counted nor checked: its ldc names
      // constant-pool entry 0.
      {"dead code after a goto", {GOTO, 0, 5, LDC, 0, RETURN}, 0, false, {0, 3, 5, 6}, {0, 5}, 2, 2, 1, 0},
      // One case besides the default; the return between the two targets
      // is dead.
      {"a table switch with low = high",
       {ILOAD_0, TABLESWITCH, 0, 0, 0, 0, 0, 19, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 21, RETURN, RETURN, RETURN},
       0, false, {0, 20, 21, 22, 23}, {0, 20, 22}, 4, 3, 2, 0},
      {"code that runs off its end", {ICONST_0, NOP}, 1, true, {}, {}, 0, 0, 0, 0},
      {"a branch before the code", {GOTO, 0xFF, 0xFF, RETURN}, 1, true, {}, {}, 0, 0, 0, 0},
      {"a local beyond nlocals", {ILOAD, 5, RETURN}, 1, true, {}, {}, 0, 0, 0, 0},
      {"a ret before any jsr", {RET, 1, RETURN}, 1, true, {}, {}, 0, 0, 0, 0},
      {"an instruction with no length", {INVOKEDYNAMIC, 0, 1, 0, 0, RETURN}, 1, true, {}, {}, 0, 0, 0, 0},
      {"an ldc of entry 0", {LDC, 0, RETURN}, 1, true, {}, {}, 0, 0, 0, 0},
      {"an empty method", {}, 1, true, {}, {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandBuilt m(vm, c.code);
    EXPECT_EQ(m.prescan(), c.result);
    EXPECT_EQ((m.mb_.compile_status & MB_MALFORMED) != 0, c.malformed);
    if (c.result != 0) {
      EXPECT_EQ(m.mi_.attr & MISINFO_PRESCANNED, 0u);
      continue;
    }
    EXPECT_TRUE(m.mi_.attr & MISINFO_PRESCANNED);
    EXPECT_EQ(m.set(m.mi_._bb_boundaries), c.blockStarts);
    EXPECT_EQ(m.set(m.mi_._reachable_bb_boundaries), c.reachable);
    EXPECT_EQ(m.mi_.n_code, c.nCode);
    EXPECT_EQ(m.mi_.n_bb, c.nBb);
    EXPECT_EQ(m.mi_.n_exit, c.nExit);
    EXPECT_EQ(m.mi_.n_jsr, c.nJsr);
    // No call sites: the method is safe for stack-frame traversal.
    EXPECT_TRUE(m.mb_.compile_status & MB_STACKFRAME_TRAVERSAL_SAFE);
  }
}

TEST_F(FrontEndTest, ASingleSubroutineBecomesJumpsOnlyWhenAllowedAndAlone) {
  // jsr 6; return; (pad) ; subroutine at 4: astore_1; ret 1
  const std::vector<uint8_t> one = {JSR, 0, 4, RETURN, ASTORE_1, RET, 1};
  {
    HandBuilt m(vm, one);
    ASSERT_EQ(m.prescan(MISINFO_JSR_AS_JUMPS_ALLOWED), 0);
    EXPECT_TRUE(m.mi_.attr & MISINFO_JSR_AS_JUMPS);
    EXPECT_EQ(m.mi_.jsr_target_pc, 4);
    EXPECT_EQ(m.mi_.jsr_return_pc, 3);
    EXPECT_EQ(m.set(m.mi_._reachable_bb_boundaries), (std::vector<uint32_t>{0, 3, 4}));
  }
  {
    HandBuilt m(vm, one);
    ASSERT_EQ(m.prescan(), 0);
    EXPECT_FALSE(m.mi_.attr & MISINFO_JSR_AS_JUMPS);
  }
  {
    // Two jsr instructions to the same subroutine: never plain jumps.
    HandBuilt m(vm, {JSR, 0, 7, JSR, 0, 4, RETURN, ASTORE_1, RET, 1});
    ASSERT_EQ(m.prescan(MISINFO_JSR_AS_JUMPS_ALLOWED), 0);
    EXPECT_FALSE(m.mi_.attr & MISINFO_JSR_AS_JUMPS);
    EXPECT_EQ(m.mi_.n_jsr, 2u);
    EXPECT_EQ(m.mi_.n_exit, 2u);
  }
}

TEST_F(FrontEndTest, StoresIntoArgumentSlotsAreRecorded) {
  {
    HandBuilt m(vm, {ICONST_0, ISTORE_0, RETURN}, 2, true);
    ASSERT_EQ(m.prescan(), 0);
    EXPECT_TRUE(bv_test(m.mi_._updated_args, 0));
    EXPECT_FALSE(m.mi_.attr & MISINFO_RECEIVER_STORED);  // a static method has no receiver
  }
  {
    HandBuilt m(vm, {ICONST_0, ISTORE_0, RETURN}, 2, false);
    ASSERT_EQ(m.prescan(), 0);
    EXPECT_TRUE(m.mi_.attr & MISINFO_RECEIVER_STORED);
  }
}

// The quick field forms name their entry by byte 2 and get the instance
// field treatment: an unresolved entry fails the prescan without a mark
// (no resolver here), a resolved one passes, and a static field through
// an instance form is left for a check at run time. IntArith's pool:
// #34 field:I, #40 wide:J, #58 the static ints.
TEST_F(FrontEndTest, QuickFieldFormsGetTheInstanceFieldTreatment) {
  constexpr uint8_t kGetfieldQuick = 206, kPutfieldQuick = 207, kGetfield2Quick = 208, kPutfield2Quick = 209;
  struct Case {
    uint8_t op, index;
    bool runtimeCheck;
  };
  const Case cases[] = {{kGetfieldQuick, 34, false}, {kPutfieldQuick, 34, false}, {kGetfield2Quick, 40, false},
                        {kPutfield2Quick, 40, false}, {kGetfieldQuick, 58, true},   {kPutfieldQuick, 58, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.op) + " #" + std::to_string(c.index));
    HandBuilt m(vm, {c.op, 0, c.index, RETURN});
    EXPECT_EQ(m.prescan(), 1);
    EXPECT_EQ(m.mb_.compile_status & MB_MALFORMED, 0u);
  }
  // An entry beyond the pool fails without a mark as well.
  {
    HandBuilt m(vm, {kGetfieldQuick, 0, 250, RETURN});
    EXPECT_EQ(m.prescan(), 1);
    EXPECT_EQ(m.mb_.compile_status & MB_MALFORMED, 0u);
  }
  testing::internal::CaptureStdout();
  vm.runMain("IntArith");
  testing::internal::GetCapturedStdout();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.op) + " #" + std::to_string(c.index));
    HandBuilt m(vm, {c.op, 0, c.index, RETURN});
    ASSERT_TRUE(jvm::cp_resolved(m.mb_.fb.clazz->constantpool, c.index));
    ASSERT_EQ(m.prescan(), 0);
    EXPECT_EQ((m.mi_.attr & MISINFO_RUNTIME_CHECK) != 0, c.runtimeCheck);
    EXPECT_EQ(m.mi_.attr & MISINFO_UNRESOLVED, 0u);
    EXPECT_EQ(m.mi_.n_code, 2u);
  }
}

TEST_F(FrontEndTest, HandlerRangesStartBlocksAtTheNextInstruction) {
  // try { pc 0..3 } catch at 5: the range's end (4) is a block start.
  HandBuilt m(vm, {ICONST_0, ISTORE_0, ICONST_1, ISTORE_0, RETURN, ATHROW}, 2, true,
              {jvm::CatchFrame{0, 4, 5, 0, nullptr, 0, 0}});
  ASSERT_EQ(m.prescan(), 0);
  EXPECT_EQ(m.set(m.mi_._reachable_bb_boundaries), (std::vector<uint32_t>{0, 4, 5}));
  EXPECT_EQ(m.mi_.n_bb, 3u);
}

TEST_F(FrontEndTest, PcsMapToTheirBlockAndInstruction) {
  // 0 goto 5 | 3 ldc (dead) | 5 iload_0 6 ifeq -> 11 | 9 iconst_1 10 ireturn | 11 iconst_0 12 ireturn
  HandBuilt m(vm, {GOTO, 0, 5, LDC, 0, ILOAD_0, IFEQ, 0, 5, ICONST_1, IRETURN, ICONST_0, IRETURN});
  ASSERT_EQ(m.prescan(), 0);
  pc2bb_table* t = make_pc2bb_table(&m.minfo_, &m.mi_, 1, m.minfo_.wsid);
  const int32_t expected[][2] = {
      {1, 0}, {1, 0}, {1, 0},  // goto
      {2, 0}, {2, 0},          // dead code shares the next block's number
      {2, 0}, {2, 1}, {2, 1}, {2, 1},  // iload_0, ifeq
      {3, 0}, {3, 1},          // iconst_1, ireturn
      {4, 0}, {4, 1},          // iconst_0, ireturn
      {5, 0},                  // past the end
  };
  for (uint32_t pc = 0; pc <= 13; ++pc) {
    SCOPED_TRACE(pc);
    EXPECT_EQ(t[pc].bb_no, expected[pc][0]);
    EXPECT_EQ(t[pc].offset, expected[pc][1]);
  }
}

TEST_F(FrontEndTest, BlocksGetTheirEdgesCountsAndDepthFirstOrder) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    std::vector<std::vector<int32_t>> successors;  // of blocks 0 .. n_bb - 2
    std::vector<int32_t> predecessors;             // n_bwd_entry of blocks 1 .. n_bb - 2
    std::vector<int32_t> links;                    // the terminal block's link table
    std::vector<int32_t> dfs;
  };
  const Case cases[] = {
      {"a single return", {RETURN}, {{1}, {2}}, {1}, {1}, {0, 1, 2}},
      {"an if with two returns", {ILOAD_0, IFEQ, 0, 5, ICONST_1, IRETURN, ICONST_0, IRETURN},
       {{1}, {2, 3}, {4}, {4}}, {1, 1, 1}, {2, 3}, {0, 1, 2, 3, 4}},
      // A loop: 0 iload_0, 1 ifeq -> 7 (exit), 4 goto 0; 7 return. The
      // backward goto puts its block's successor search last.
      {"a loop", {ILOAD_0, IFEQ, 0, 6, GOTO, 0xFF, 0xFC, RETURN}, {{1}, {2, 3}, {1}, {4}}, {2, 1, 1}, {3},
       {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandBuilt m(vm, c.code);
    ASSERT_EQ(m.drive(), 0);
    const int32_t n = m.minfo_.n_bb;
    ASSERT_EQ(size_t(n), c.successors.size() + 1);
    for (int32_t b = 0; b < n - 1; ++b) EXPECT_EQ(m.successors(b), c.successors[size_t(b)]) << "block " << b;
    for (int32_t b = 1; b < n - 1; ++b)
      EXPECT_EQ(m.minfo_.bb_table[b]->n_bwd_entry, c.predecessors[size_t(b - 1)]) << "block " << b;
    const bbattribute* terminal = m.minfo_.bb_table[n - 1];
    EXPECT_EQ(std::vector<int32_t>(terminal->fwd_entry, terminal->fwd_entry + terminal->n_bwd_entry), c.links);
    EXPECT_EQ(m.dfs(), c.dfs);
    int32_t codes = 0;
    for (int32_t b = 1; b < n - 1; ++b) codes += m.minfo_.bb_table[b]->n_code;
    EXPECT_EQ(m.minfo_.n_code, codes);
  }
}

// The front end's search enters a block before its successors, in the
// order of the depth-first list (method-leaving successors and loop exits
// first), and asks for a block's successors only after entering it: a block
// that entering cut down to one successor is not left through the other.
TEST_F(FrontEndTest, TheSearchEntersEachBlockBeforeTheSuccessorsItHasThen) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    bool cut;                      // entering block 1 drops its second successor
    std::vector<int32_t> entered;  // in order
    std::vector<int32_t> left;     // in order
  };
  const std::vector<uint8_t> twoReturns = {ILOAD_0, IFEQ, 0, 5, ICONST_1, IRETURN, ICONST_0, IRETURN};
  const std::vector<uint8_t> loop = {ILOAD_0, IFEQ, 0, 6, GOTO, 0xFF, 0xFC, RETURN};
  const Case cases[] = {
      {"an if with two returns", twoReturns, false, {1, 3, 2}, {3, 2, 1}},
      {"an if whose branch entering cut", twoReturns, true, {1, 2}, {2, 1}},
      {"a loop", loop, false, {1, 3, 2}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandBuilt m(vm, c.code);
    ASSERT_EQ(m.drive(), 0);
    methodinformation& minfo = m.minfo_;
    const int32_t n = minfo.n_bb;
    std::vector<uint64_t> visited(bv_words(uint32_t(n)));
    std::vector<int32_t> stack(size_t(3 * n));
    bv_set(visited.data(), 0);
    bv_set(visited.data(), uint32_t(n - 1));
    std::vector<int32_t> entered, left;
    search_dfs(
        &minfo, 1, visited.data(), stack.data(),
        [&](int32_t b) {
          EXPECT_TRUE(bv_test(visited.data(), uint32_t(b)));
          entered.push_back(b);
          if (c.cut && b == 1) minfo.bb_table[1]->n_fwd_entry = 1;
        },
        [&](int32_t b) { left.push_back(b); });
    EXPECT_EQ(entered, c.entered);
    EXPECT_EQ(left, c.left);
    if (!c.cut) {
      // The depth-first list is the search's finishing order turned round.
      const std::vector<int32_t> dfs = m.dfs();
      EXPECT_EQ(std::vector<int32_t>(left.rbegin(), left.rend()), std::vector<int32_t>(dfs.begin() + 1, dfs.end() - 1));
    }
  }
}

TEST_F(FrontEndTest, SubroutinesAreListedOnceAndTheirCallersCountTwice) {
  // 0 jsr 9 | 3 jsr 6 | 6 return | 7 nop nop (dead) | 9 astore_1 | 10 ret 1:
  // two calls of one subroutine.
  HandBuilt m(vm, {JSR, 0, 9, JSR, 0, 6, RETURN, NOP, NOP, ASTORE_1, RET, 1});
  ASSERT_EQ(m.drive(), 0);
  // Blocks: 1 (jsr), 2 (jsr), 3 (return), 4 (astore_1, ret); terminal 5.
  ASSERT_EQ(m.minfo_.n_bb, 6);
  EXPECT_EQ(m.successors(0), (std::vector<int32_t>{1, -4}));
  EXPECT_EQ(m.minfo_.n_jsr_entry, 1);
  const bbattribute* sub = m.minfo_.bb_table[4];
  EXPECT_TRUE(sub->attr & BBATTR_JSR_ENTRY);
  EXPECT_EQ(sub->n_bwd_entry, 4);
  for (int b : {1, 2}) {
    const codeattribute* jsr = m.minfo_.bb_table[b]->code[0];
    EXPECT_EQ(Get_OPC(jsr->op), OPC_JSR);
    EXPECT_EQ(jsr->word[3], 0u);
    EXPECT_EQ(m.successors(b), (std::vector<int32_t>{b + 1}));  // returns to the next block
  }
  EXPECT_EQ(m.successors(4), (std::vector<int32_t>{5}));  // ret leaves through the terminal block
  // The subroutine's own depth-first list starts at its entry.
  ASSERT_EQ(m.minfo_.jsr_entry[0].n_dfs_list, 1);
  EXPECT_EQ(m.minfo_.jsr_entry[0].dfs_list[0], 4);
}

// A subroutine called from two sites is simulated once, from the first
// call's stack: it consumes its return address, both calls continue with
// the same shape, and the method goes on to quadruples.
TEST_F(FrontEndTest, ASubroutineIsSimulatedOnceFromItsFirstCall) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    int popCount, traceIndex;
  };
  constexpr uint8_t POP = 87;
  const Case cases[] = {
      // 0 jsr 9 | 3 jsr 6 | 6 return | 7 nop nop | 9 astore_1 | 10 ret 1
      {"two calls, the address stored", {JSR, 0, 9, JSR, 0, 6, RETURN, NOP, NOP, ASTORE_1, RET, 1}, 1, 0},
      // 0 iconst_1 | 1 jsr 7 | 4 pop | 5 iconst_1 | 6 ireturn | 7 astore_1 | 8 ret 1:
      // a value below the call stays where it was.
      {"a value under the call", {ICONST_1, JSR, 0, 6, POP, ICONST_1, IRETURN, ASTORE_1, RET, 1}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandBuilt m(vm, c.code);
    m.mb_.maxstack = 2;
    ASSERT_EQ(m.drive(), 0);
    parseCompileOpt("NINLINING;NDATAFLOW;NBBDFSSORT;NPSEUDOOP");
    ASSERT_EQ(gencode_optimization(&m.minfo_, 0, nullptr), 1);
    TempDir dir;
    jit_debug_reset();
    jit_debug_open_debugfile(dir.file("debug.txt").c_str());
    jit_debug_select_method(&m.minfo_, "IntArith", "main");
    ASSERT_EQ(stack_register_mapping(&m.minfo_), 0);
    jit_debug_reset();
    jit_debug_select_method(&m.minfo_, "IntArith", "main");  // the closed file's channels go
    resetOptions();
    // The body's blocks and their lowest stack entries are listed after the
    // simulation, with the pop count they give.
    const std::string trace = readText(dir.file("debug.txt"));
    const size_t ret = trace.find("...Last opcode in this BB is RET\n");
    const size_t listed = trace.find("   *** BB_index = ");
    const size_t end = trace.find(" -----End JSR stack register allocation");
    ASSERT_NE(ret, std::string::npos) << trace;
    EXPECT_LT(ret, listed) << trace;
    EXPECT_LT(listed, end) << trace;
    ASSERT_EQ(m.minfo_.n_jsr_entry, 1);
    const jsrinformation& j = m.minfo_.jsr_entry[0];
    EXPECT_EQ(j.visited, 1);
    EXPECT_EQ(j.pop_count, c.popCount);
    EXPECT_EQ(j.trace_index, c.traceIndex);
    EXPECT_NE(j.return_image, nullptr);
    set_entry_stack_depths(&m.minfo_);
    ASSERT_EQ(generate_quadruple(&m.minfo_), 0);
    // The dataflow passes take the jsr: chains are built, liveness keeps
    // what the subroutine reads alive across each call.
    EXPECT_EQ(ReachDef_Q_DataFlow(&m.minfo_, nullptr), 0);
    EXPECT_FALSE(m.minfo_.method_attrib & MATTR_STALE_UD_CHAINS);
    EXPECT_EQ(LiveVar_Q_DataFlow(&m.minfo_, nullptr), 0);
    EXPECT_FALSE(m.minfo_.method_attrib & MATTR_NO_LIVEVAR);
  }
}

// Pre-resolution walks reachable code only: a string constant in dead code
// stays unresolved, the same constant in live code is resolved.
TEST_F(FrontEndTest, PreResolutionResolvesWhatReachableCodeNames) {
  jvm::ClassClass* cb = vm.findClass("IntArith");
  ASSERT_NE(cb, nullptr);
  int index = 0;
  for (int i = 1; i < cb->constantpool_count && !index; ++i)
    if (jvm::cp_tag(cb->constantpool, i) == jvm::CONSTANT_String && !jvm::cp_resolved(cb->constantpool, i) && i < 256)
      index = i;
  ASSERT_NE(index, 0);
  enum : uint8_t { POP = 87 };
  prt_table prt;
  preresolve_table_clear(&prt);
  {
    HandBuilt dead(vm, {GOTO, 0, 5, LDC, uint8_t(index), RETURN});
    resolve_methods(&dead.mb_, &prt, vm.env());
    EXPECT_FALSE(jvm::cp_resolved(cb->constantpool, index));
  }
  {
    HandBuilt live(vm, {LDC, uint8_t(index), POP, RETURN});
    resolve_methods(&live.mb_, &prt, vm.env());
    EXPECT_TRUE(jvm::cp_resolved(cb->constantpool, index));
  }
  EXPECT_FALSE(jvm::exceptionOccurred(vm.env()));
  preresolve_table_free(&prt);
}

// Every method of the fixture programs, after an interpreted run has
// resolved what it uses: a method with bytecode prescans, or fails without
// marking itself malformed (references left unresolved), but for the one
// with invokedynamic.
TEST_F(FrontEndTest, FixtureMethodsPrescanOrFailCleanly) {
  int prescanned = 0;
  for (const char* name : {"IntArith", "FloatArith", "Arrays", "Calls", "Objects", "Strings", "ClassInit"}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    vm.runMain(name);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    jvm::ClassClass* cb = vm.findClass(name);
    ASSERT_NE(cb, nullptr);
    for (int i = 0; i < cb->methods_count; ++i) {
      jvm::methodblock* mb = &cb->methods[i];
      if (!mb->code || (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT))) continue;
      SCOPED_TRACE(mb->fb.name);
      methodinformation minfo{};
      minfo.wsid = jit_wmem_create(0, 0);
      minfo.mb_back_chain = mb;
      MIsinfoT mi{};
      mi._mb = mb;
      const uint32_t before = mb->compile_status;
      if (prescan_method(&minfo, &mi, nullptr) == 0) {
        ++prescanned;
        EXPECT_GE(mi.n_bb, 1u);
        EXPECT_LE(mi.n_code, mb->code_length);
        EXPECT_TRUE(bv_test(mi._bb_boundaries, 0));
      } else {
        EXPECT_EQ(mb->compile_status & MB_MALFORMED, before & MB_MALFORMED);
      }
      jit_wmem_destroy(minfo.wsid);
    }
  }
  EXPECT_GT(prescanned, 20);
}

}  // namespace
