// A front-end run over one method of the front end's fixture class
// (compiled by javac for Java 8), with the work pools and committed code a
// compile has, and the golden listings the tests compare with.
#pragma once

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/driver/gencode_driver.h"
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/optimiser/optimize_driver.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/gencode_prequad.h"
#include "jit/torvane/quadruples/gencode_quadruple.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/vmapi/linkvector.h"
#include "torvane_fixture.h"

#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvane_test {

using namespace torvane;

// The options of a compile that stops before the passes not built yet.
constexpr const char* kFrontEndOptions = "NINLINING;NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";
// The front-end options with inlining on.
constexpr const char* kInlineFrontEnd = "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";
// Level-2 options with inlining on and the passes not built switched off.
constexpr const char* kInliningLevelTwo =
    "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

inline jvm::VmOptions frontEndMachine() {
  jvm::VmOptions options = machineOptions();
  options.classPath.push_back(FRONTEND_CLASS_DIR);
  return options;
}

// One front-end run over a method, with the work pools and committed code a
// compile has.
class FrontEndRun {
 public:
  explicit FrontEndRun(jvm::methodblock* mb) {
    minfo.mb_back_chain = mb;
    minfo.wsid = jit_wmem_create(0, 0);
    minfo.wsid_local = jit_wmem_create(0, 0);
    minfo.maxstack = mb->maxstack;
    minfo.nlocals = mb->nlocals;
    void* cc = nullptr;
    cc_block_alloc(&cc, &minfo, sizeof_struct_committed_code());
  }
  ~FrontEndRun() {
    for (void** block = static_cast<void**>(minfo.committedCodeChain); block;) {
      void** next = static_cast<void**>(block[0]);
      jit_mem_free(block);
      block = next;
    }
    // The method block keeps no pointer into the freed committed code.
    if (minfo.mb_back_chain->exception_table_length) minfo.mb_back_chain->exception_table[0].compiled_CatchFrame = nullptr;
    if (minfo.bb_locals_pool) jit_wmem_destroy(minfo.bb_locals_pool);
    jit_wmem_destroy(minfo.wsid_local);
    jit_wmem_destroy(minfo.wsid);
  }
  int run() { return bytecode_irgen_driver(&minfo, nullptr, 0); }
  // The driver's road from the front end to the quadruple list: 0 when the
  // method is in quadruple form, else the step that refused it.
  int toQuadruples() {
    if (run() != 0) return 1;
    if (gencode_optimization(&minfo, 0, nullptr) != 1) return 2;
    if (minfo.maxstack == 0) clear_stack_indexes(&minfo);
    if (stack_register_mapping(&minfo) != 0) return 3;
    set_entry_stack_depths(&minfo);
    if (generate_quadruple(&minfo) != 0) return 4;
    check_quad_operands(&minfo);
    return 0;
  }
  // The quadruple list after the first copy propagation, as the phase's
  // later passes meet it: 0, or the step that refused the method (5 copy
  // propagation).
  int toPropagatedQuadruples(dfa_attr* dfa) {
    if (const int step = toQuadruples()) return step;
    minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa->flags = DFA_OPTIMISED;
    return CopyPropa_Q_Optimize(&minfo, dfa, 1) == 0 ? 0 : 5;
  }
  // The listings after the first copy propagation with fresh chains, and
  // after dead-code elimination (which its result forwarding and copy
  // recognition belong to), for a method whose low method_attrib byte
  // becomes skipMark; check_quad_operands runs on the result.
  std::pair<std::string, std::string> deadCodeListings(const std::string& before, const std::string& after,
                                                       uint32_t skipMark = 0) {
    dfa_attr dfa{};
    EXPECT_EQ(toPropagatedQuadruples(&dfa), 0);
    minfo.method_attrib &= ~MATTR_STALE_UD_CHAINS;
    ReachDef_Q_DataFlow(&minfo, &dfa);
    std::pair<std::string, std::string> r{listing(before), {}};
    minfo.method_attrib = (minfo.method_attrib & ~0xFFu) | skipMark;
    EXPECT_EQ(DeadCode_Q_Optimize(&minfo, &dfa), 0);
    check_quad_operands(&minfo);
    r.second = listing(after);
    return r;
  }
  std::string listing(const std::string& path) {
    FILE* stream = fopen(path.c_str(), "w");
    dump_codeattr(&minfo, stream);
    fclose(stream);
    return readText(path);
  }
  methodinformation minfo{};
};

class FrontEndFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.set("DARU_RTFILE", dir.file("rt.txt"));
    ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
    threadMemory().longJumpTarget = &guard;
    parseCompileOpt(kFrontEndOptions);
    cb = vm.findClass("FrontEnd");
    ASSERT_NE(cb, nullptr);
    // An interpreted run resolves what the methods use, as the
    // pre-resolution of a compile would.
    testing::internal::CaptureStdout();
    vm.runMain("FrontEnd");
    testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    threadMemory().longJumpTarget = nullptr;
    resetOptions();
  }
  // Makes another fixture class the one method() looks in, after an
  // interpreted run of its main; answers what the run printed.
  std::string useFixtureClass(const char* name) {
    cb = vm.findClass(name);
    EXPECT_NE(cb, nullptr) << name;
    if (!cb) return "";
    testing::internal::CaptureStdout();
    vm.runMain(name);
    return testing::internal::GetCapturedStdout();
  }
  jvm::methodblock* method(const char* name) {
    for (int i = 0; i < cb->methods_count; ++i)
      if (strcmp(cb->methods[i].fb.name, name) == 0) return &cb->methods[i];
    return nullptr;
  }
  // Every class the machine has loaded once the fixture programs ran (its
  // own library among them).
  std::vector<jvm::ClassClass*> classesAfterTheFixturePrograms() {
    for (const char* name : {"IntArith", "FloatArith", "Arrays", "Strings", "Objects", "ClassInit", "Calls"}) {
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      vm.runMain(name);
      testing::internal::GetCapturedStdout();
      testing::internal::GetCapturedStderr();
      vm.takePendingException();
    }
    std::vector<jvm::ClassClass*> classes;
    xvEntry<void(ExecEnv*, int (*)(void*, jvm::ClassClass*), void*)>(jvm::XV_WALK_CLASSES)(
        vm.env(),
        [](void* arg, jvm::ClassClass* k) {
          static_cast<std::vector<jvm::ClassClass*>*>(arg)->push_back(k);
          return 1;
        },
        &classes);
    return classes;
  }
  jmp_buf guard;
  TempDir dir;
  ScopedEnv env;
  jvm::Vm vm{frontEndMachine()};
  jvm::ClassClass* cb = nullptr;
};

// Puts a code attribute into a block's code array at a position, as a pass
// that adds quadruples does.
inline void insertCode(methodinformation& m, bbattribute* bb, int position, codeattribute* c) {
  auto** code = static_cast<codeattribute**>(wmem_alloc(m.wsid, uint32_t(bb->n_code + 1) * sizeof(codeattribute*)));
  for (int k = 0, to = 0; k < bb->n_code; ++k, ++to) {
    if (k == position) ++to;
    code[to] = bb->code[k];
  }
  code[position] = c;
  bb->code = code;
  ++bb->n_code;
  ++m.n_code;
}

// The null checks the method's blocks still hold (not removed).
inline int liveNullChecks(const methodinformation& m) {
  int n = 0;
  for (int b = 1; b < m.n_bb - 1; ++b)
    for (int j = 0; j < m.bb_table[b]->n_code; ++j) {
      const codeattribute* c = m.bb_table[b]->code[j];
      n += !(c->q.flags & QUAD_REMOVED) && Get_OPC(c->op) == OPC_NULLCHECK;
    }
  return n;
}

// The blocks taken out of the graph (marked unreachable).
inline int removedBlocks(const methodinformation& m) {
  int n = 0;
  for (int b = 1; b < m.n_bb - 1; ++b) n += (m.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE) != 0;
  return n;
}

// A block taken out of the graph holds no code and no edges; every block
// still in it is entered, once for each block in the graph that names it.
inline void expectConsistentBlockGraph(const methodinformation& m) {
  for (int b = 1; b < m.n_bb - 1; ++b) {
    SCOPED_TRACE(b);
    const bbattribute* bb = m.bb_table[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) {
      EXPECT_EQ(bb->n_code, 0);
      EXPECT_EQ(bb->n_fwd_entry, 0);
      continue;
    }
    int named = 0;
    for (int p = 0; p < m.n_bb - 1; ++p) {
      const bbattribute* from = m.bb_table[p];
      if (from->attr & BBATTR_UNREACHABLE_CODE) continue;
      for (int k = 0; k < from->n_fwd_entry; ++k) named += from->fwd_entry[k] == b;
    }
    EXPECT_GT(bb->n_bwd_entry, 0);
    EXPECT_EQ(bb->n_bwd_entry, named);
  }
}

// The names of the methods the reachable blocks still call.
inline std::multiset<std::string> calledNames(const methodinformation& m) {
  std::multiset<std::string> names;
  for (int b = 1; b < m.n_bb - 1; ++b) {
    const bbattribute* bb = m.bb_table[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int k = 0; k < bb->n_code; ++k) {
      const codeattribute* c = bb->code[k];
      const uint32_t opc = Get_OPC(c->op);
      if (opc < OPC_IINVOKE || opc > OPC_VINVOKE || (c->op & CATTR_UNRESOLVED)) continue;
      names.insert(reinterpret_cast<const jvm::methodblock*>(uintptr_t(c->q.imm))->fb.name);
    }
  }
  return names;
}

// The memory copies of a quadruple listing with their facts ("type=10
// src1 != src3  (XXX)").
inline std::vector<std::string> memoryCopyFacts(const std::string& listing) {
  std::vector<std::string> found;
  static const std::regex line("MEMCOPY +(type=[0-9]+(  src1 != src3)?  \\([PX]{3}\\))");
  for (auto it = std::sregex_iterator(listing.begin(), listing.end(), line); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

// The output the installed Java runtime gave for a fixture program.
inline std::string recordedJavaOutput(const std::string& cls) {
  return readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/" + cls + ".txt");
}

// The golden listing of a method; FRONTEND_UPDATE_GOLDEN=1 rewrites it.
inline void compareGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(FRONTEND_GOLDEN_DIR) + "/listings/" + name + ".txt";
  if (getenv("FRONTEND_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  // A long constant is listed by the address of its value (in a field of 8,
  // with fewer digits where the memory lies low), a class lock by the
  // address of the word that holds the class; both move with the build and
  // the machine: both sides compare with them masked (the golden files keep
  // them masked).
  const auto masked = [](std::string text) {
    static const std::regex address("(EL|CS|lconst) *([0-9a-f]{5,8}|#{8})(?![0-9a-f#])");
    return std::regex_replace(text, address, "$1 ########");
  };
  EXPECT_EQ(masked(actual), masked(readText(path))) << "golden " << path;
}

}  // namespace torvane_test
