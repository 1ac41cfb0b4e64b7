// The trivial kinds that a class's methods get when it is loaded with the
// compiler attached (every shape, the near misses beside them, native and
// abstract methods), and calls of trivial methods replaced by their bodies
// in compiled code.
#include "jit/torvane/frontend/inline_traits.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/invoke_sites.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/driver/torvane.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

// A machine over the fixture classes with the compiler attached, so that
// loading a class classifies its methods.
class TrivialKinds : public testing::Test {
 protected:
  void SetUp() override {
    jvm::VmOptions options = machineOptions();
    options.classPath.push_back(FRONTEND_CLASS_DIR);
    vm_ = std::make_unique<jvm::Vm>(options);
    ASSERT_EQ(java_lang_Compiler_start(vm_->linkVector()), 0);
  }
  std::unique_ptr<jvm::Vm> vm_;
};

TEST_F(TrivialKinds, LoadingAClassClassifiesEveryMethod) {
  jvm::Vm& vm = *vm_;
  jvm::ClassClass* cb = vm.findClass("Trivials");
  ASSERT_NE(cb, nullptr);
  const std::map<std::string, int> expected = {
      {"<init>", TRIV_INVOKE},        // aload_0; invokespecial; return
      {"nothing", TRIV_NULL_METHOD},  {"two", TRIV_RETURN2BYTE},    {"three", TRIV_NONE},
      {"self", TRIV_RETURN2BYTE},     {"second", TRIV_RETURN2BYTE}, {"id", TRIV_RETURN2BYTE},
      {"name", TRIV_RETURN3BYTE},     {"half", TRIV_RETURN3BYTE},   {"count", TRIV_GET_STATIC},
      {"reset", TRIV_PUT_STATIC},     {"store", TRIV_PUT_STATIC},   {"get", TRIV_GET_FIELD},
      {"getWide", TRIV_GET_FIELD},    {"set", TRIV_PUT_FIELD},      {"clear", TRIV_PUT_FIELD},
      {"forward", TRIV_INVOKE},       {"forwardSecond", TRIV_INVOKE},
      {"forwardInt", TRIV_NONE},      // the forwarding shape returns nothing or a reference
      {"pass", TRIV_INVOKE2},         {"one", TRIV_NONE},           {"sum", TRIV_NONE},
      {"later", TRIV_NONE},           {"outside", TRIV_NONE},
  };
  std::map<std::string, int> actual;
  for (int i = 0; i < cb->methods_count; ++i) actual[cb->methods[i].fb.name] = Get_Triv_Method_Type_mb(&cb->methods[i]);
  EXPECT_EQ(actual, expected);
}

// The slots a translated call adds: the monitor's enter and exit for a
// synchronized callee, one per class initialised where the call stood (the
// callee's and its static field's when not initialised and not the
// compiling method's own), nothing else.
TEST_F(TrivialKinds, ATranslatedCallAddsTheSlotsOfItsLockAndItsInitialisations) {
  jvm::Vm& vm = *vm_;
  jvm::ClassClass* sync = vm.findClass("TrivialSync");
  jvm::ClassClass* late = vm.findClass("LateInit");
  jvm::ClassClass* reader = vm.findClass("OtherReader");
  ASSERT_TRUE(sync && late && reader);
  auto method = [](jvm::ClassClass* cb, const char* name) -> jvm::methodblock* {
    for (int i = 0; i < cb->methods_count; ++i)
      if (strcmp(cb->methods[i].fb.name, name) == 0) return &cb->methods[i];
    return nullptr;
  };
  struct Case {
    jvm::ClassClass* compiled;
    jvm::ClassClass* owner;
    const char* callee;
    int slots;
  };
  const Case cases[] = {
      {sync, sync, "get", 2},       // synchronized on the receiver
      {sync, sync, "nothing", 2},   // synchronized, empty
      {sync, sync, "shared", 2},    // synchronized static of the compiling class
      {sync, sync, "limit", 0},     // a static of the compiling class
      {sync, late, "get", 1},       // the callee's class not initialised
      {late, late, "get", 0},       // ... but compiled in it
      {sync, reader, "read", 2},    // the callee's class and the field's
      {reader, reader, "read", 1},  // the field's
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(t.compiled->name) + " calls " + t.owner->name + "." + t.callee);
    jvm::methodblock* mb = method(t.owner, t.callee);
    ASSERT_NE(mb, nullptr);
    ASSERT_GE(Get_Triv_Method_Type_mb(mb), TRIV_NULL_METHOD);
    // As the inliner's check does before it marks a call.
    ASSERT_EQ(triv_method_resolvable(vm.env(), mb), 1);
    EXPECT_EQ(triv_invoke_extra_quads(t.compiled, mb), t.slots);
  }
}

// A super call names its callee by a slot of the superclass's method
// table, not by a constant-pool entry: the callee is the method kept in the
// call, whatever entry of the compiling class's pool the slot would name.
TEST_F(TrivialKinds, ASuperCallsCalleeIsTheMethodItKeeps) {
  jvm::ClassClass* cb = vm_->findClass("TrivialSuper");
  ASSERT_TRUE(cb && cb->superclass);
  methodinformation minfo{};
  minfo.mb_back_chain = &cb->methods[0];
  jvm::methodblock* base = cb->superclass->methodtable->methods[1];
  for (int slot = 1; slot < cb->superclass->methodtable_size; ++slot) {
    SCOPED_TRACE(slot);
    codeattribute call{};
    call.op = OPC_IINVOKE | INVOKE_OP_SUPER_QUICK << 16;
    call.operand = uint16_t(slot);
    call.q.imm = uint32_t(uintptr_t(base));
    EXPECT_EQ(invoked_method(&minfo, &call), base);
  }
}

// Level 2 with inlining on and the quadruple passes not involved off.
constexpr const char* kTrivialOptions =
    "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

constexpr const char* kTrivialExpected =
    "constants 7 null text 0.5 b\nstatics 7 10000000000\nfields 5 0.75 true 5\ncleared 0\nmarked 1 null\n"
    "statics written 0 true null\nloop 10500\n"
    "null receiver: NullPointerException\nnull receiver set: NullPointerException\n"
    "null receiver constant: NullPointerException\n";

TEST(TrivialCalls, CallsOfTrivialMethodsBecomeTheirBodies) {
  const char* const expected = kTrivialExpected;
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    TempDir dir;
    const CompiledRun run = runCompiled("TrivialCalls", type,
                                        {{"DARU_COMPILEOPT", kTrivialOptions},
                                         {"DARU_DEBUGFILE", dir.file("debug.txt")},
                                         {"DARU_DEBUGLEVEL", "1"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, expected);
    const std::string debug = readText(dir.file("debug.txt"));
    // Every shape the translation takes: a constant, null, a string and a
    // float constant, an argument, statics and fields of each width read
    // and written, constants written, the empty method.
    for (const char* callee : {"clear, ()V", "mark, ()V", "dropTag, ()V", "resetCount, ()V", "arm, ()V",
                               "forget, ()V", "count, ()I", "get, ()I", "getRatio, ()D", "getTag, ()Ljava/lang/Object;",
                               "getTotal, ()J", "half, ()F", "none, ()Ljava/lang/Object;", "nothing, ()V",
                               "second, (Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;",
                               "self, ()LTrivialCalls;", "set, (I)V", "setCount, (I)V", "setRatio, (D)V",
                               "setTag, (Ljava/lang/Object;)V", "setTotal, (J)V", "text, ()Ljava/lang/String;",
                               "two, ()I", "locked, ()I"})
      EXPECT_NE(debug.find(std::string("### TrivialCalls.") + callee + " ###\n"), std::string::npos) << callee;
  }
  // Switched off, the same program makes no replacement.
  TempDir dir;
  const CompiledRun plain = runCompiled("TrivialCalls", "6",
                                        {{"DARU_COMPILEOPT", std::string(kTrivialOptions) + ";NTRIVINLINING"},
                                         {"DARU_DEBUGFILE", dir.file("debug.txt")},
                                         {"DARU_DEBUGLEVEL", "1"}});
  EXPECT_EQ(plain.result.compiled, expected);
  EXPECT_EQ(readText(dir.file("debug.txt")).find("### TrivialCalls."), std::string::npos);
}

// With every built pass on, the receiver checks of the bodies put in for
// set(1) and mark() on a null receiver, each in a try range of its own,
// stay where their exceptions are owed: the stores of the same field are
// not merged across the two ranges, and each handler catches its own.
TEST(TrivialCalls, ANullReceiversExceptionStaysInItsTryRangeWithEveryPass) {
  for (const char* type : {"4", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("TrivialCalls", type, {{"DARU_COMPILEOPT", "NMMI2JIT;NBUILTIN"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, kTrivialExpected);
  }
}

// Synchronized callees (receiver and class locks, reads, writes, the empty
// body) and static getters of classes loaded but not initialised: the
// output of the installed Java runtime, each static initialiser once and in
// its place, with the translation on and off (one setting per process).
// A fixture run compiled and compared with the installed Java runtime's
// recorded output; the compiler's debug trace.
std::string runAgainstTheRuntime(const char* fixture, const std::string& options) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/" + fixture + ".txt");
  EXPECT_FALSE(expected.empty());
  TempDir dir;
  const CompiledRun run = runCompiled(fixture, "6",
                                      {{"DARU_COMPILEOPT", options},
                                       {"DARU_DEBUGFILE", dir.file("debug.txt")},
                                       {"DARU_DEBUGLEVEL", "1"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, expected);
  return readText(dir.file("debug.txt"));
}

void runTrivialSync(const std::string& options, bool translated) {
  const std::string debug = runAgainstTheRuntime("TrivialSync", options);
  for (const char* line : {"========== translate Synchronized getAfield to Quadruple ========== \n### TrivialSync.get, ()I ###\n",
                           "========== translate Synchronized putAfield to Quadruple ========== \n### TrivialSync.set, (I)V ###\n",
                           "### TrivialSync.getWide, ()J ###\n", "### TrivialSync.self, ()LTrivialSync; ###\n",
                           "========== translate Synchronized NULL_METHOD to Quadruple ==========\n### TrivialSync.nothing, ()V ###\n",
                           "========== translate Synchronized getXstatic to Quadruple ==========\n### TrivialSync.shared, ()I ###\n",
                           "### TrivialSync.setShared, (I)V ###\n", "### TrivialSync.none, ()Ljava/lang/Object; ###\n",
                           "========== translate getXstatic to Quadruple ========== \n### LateInit.get, ()I ###\n",
                           "### OtherReader.read, ()I ###\n",
                           // The final static of an initialised class: its value.
                           "##### Change FINAL IGETSTATIC -> IMOVE ", ",70000\n"})
    EXPECT_EQ(debug.find(line) != std::string::npos, translated) << line;
}

TEST(TrivialCalls, SynchronizedAndInitialisingCalleesBecomeTheirBodies) {
  runTrivialSync(kTrivialOptions, true);
}
TEST(TrivialCalls, SynchronizedAndInitialisingCalleesKeepTheirCallsWhenSwitchedOff) {
  runTrivialSync(std::string(kTrivialOptions) + ";NTRIVINLINING", false);
}

// A translated synchronized call is a monitor pair of its own id, which
// the synchronisation optimiser sees: inside an inlined synchronized method
// on the same receiver the three pairs of get and set go (in both inlined
// copies of bump), the class lock's pair stays; the output and the locks
// held afterwards are the installed Java runtime's.
TEST(TrivialCalls, SynchronizedCallsInsideARegionOnTheSameObjectLoseTheirPairs) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/TrivialNest.txt");
  ASSERT_FALSE(expected.empty());
  TempDir dir;
  const CompiledRun run = runCompiled("TrivialNest", "6",
                                      {{"DARU_COMPILEOPT", "NMMI2JIT"}, {"DARU_DEBUGFILE", dir.file("debug.txt")},
                                       {"DARU_DEBUGLEVEL", "30"}, {"DARU_DEBUGSTATUS", "DFAO"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, expected);
  const std::string debug = readText(dir.file("debug.txt"));
  const size_t main = debug.find("===== SYNC OPTIMIZATION main =====");
  ASSERT_NE(main, std::string::npos);
  const std::string pass = debug.substr(main, debug.find("#####", main) - main);
  EXPECT_EQ(occurrences(pass, "remove nest: ID "), 6u) << pass;
  EXPECT_NE(pass.find("sync id 13: "), std::string::npos) << pass;
}

// An override's super calls of trivial methods become the bodies of the
// superclass's methods, not of the overrides (the calls are bound by the
// superclass's method table), the synchronized one with its lock.
TEST(TrivialCalls, SuperCallsBecomeTheSuperclassBodies) {
  const std::string debug = runAgainstTheRuntime("TrivialSuper", kTrivialOptions);
  for (const char* line : {"========== translate putAfield to Quadruple ========== \n### TrivialSuperBase.set, (I)V ###\n",
                           "========== translate NULL_METHOD to Quadruple ========== \n### TrivialSuperBase.nothing, ()V ###\n",
                           "### TrivialSuperBase.get, ()I ###\n", "### TrivialSuperBase.two, ()I ###\n",
                           "### TrivialSuperBase.self, ()Ljava/lang/Object; ###\n",
                           "========== translate Synchronized getAfield to Quadruple ========== \n"
                           "### TrivialSuperBase.locked, ()I ###\n"})
    EXPECT_NE(debug.find(line), std::string::npos) << line;
}

// The lock is taken: a reader thread whose call of a synchronized getter
// became its body waits while the main thread holds the receiver's lock,
// then sees the main thread's write; afterwards the lock is free.
TEST(TrivialCalls, ATranslatedSynchronizedGetterWaitsForTheLock) {
  const std::string debug = runAgainstTheRuntime("TrivialLock", kTrivialOptions);
  EXPECT_NE(debug.find("################ method: TrivialLock$Reader.run()V"), std::string::npos);
  EXPECT_NE(debug.find("### TrivialLock.get, ()I ###", debug.find("method: TrivialLock$Reader.run()V")),
            std::string::npos);
}

// The quadruples a translation writes, in a method compiled with inlining
// on: a synchronized callee's enter and exit share the next sync id and
// lock the receiver's local or the callee's class; a field access is in
// the callee's context; the initialisation of a class not initialised yet
// names the callee.
class TrivialQuadruples : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    resetOptions();
    parseCompileOpt(kInlineFrontEnd);
    useFixtureClass("TrivialSync");
  }
  template <class Visit>
  static void eachCode(const methodinformation& m, Visit visit) {
    for (int b = 0; b < m.n_bb; ++b)
      for (int k = 0; k < m.bb_table[b]->n_code; ++k) visit(m.bb_table[b]->code[k]);
  }
};

TEST_F(TrivialQuadruples, SynchronizedCallsArePairsOfTheirOwnIds) {
  FrontEndRun run(method("loop"));
  ASSERT_EQ(run.toQuadruples(), 0);
  std::map<int, std::pair<const codeattribute*, const codeattribute*>> pairs;
  int fieldsInCallees = 0;
  eachCode(run.minfo, [&](const codeattribute* c) {
    const uint32_t opc = Get_OPC(c->op);
    if (opc == OPC_SYNCENTER) pairs[c->operand].first = c;
    if (opc == OPC_SYNCEXIT) pairs[c->operand].second = c;
    if (opc >= OPC_IGETFIELD && opc <= OPC_APUTSTATIC && c->mcontext && c->mcontext->method &&
        c->mcontext->method->fb.clazz == cb && c->mcontext->method != run.minfo.mb_back_chain)
      ++fieldsInCallees;
  });
  // get, set, shared, self, get, nothing: six pairs, numbered 0 to 5.
  ASSERT_EQ(pairs.size(), 6u);
  EXPECT_EQ(run.minfo.n_syncpairs, 6);
  int classLocks = 0;
  for (const auto& [id, pair] : pairs) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(pair.first && pair.second);
    EXPECT_LT(id, 6);
    EXPECT_EQ(opcodeKind(pair.first->op), opcodeKind(pair.second->op));
    // The enter writes the region's lock record, a long pair of locals,
    // and the exit reads it.
    const quadruple& enter = pair.first->q;
    const quadruple& exit = pair.second->q;
    EXPECT_EQ(unitClass(enter.destination), MC_LOCAL);
    EXPECT_EQ(unitType(enter.destination), TP_LONG);
    EXPECT_EQ(enter.destination.data, pair.first->operand2);
    EXPECT_EQ(unitClass(exit.first), MC_LOCAL);
    EXPECT_EQ(unitType(exit.first), TP_LONG);
    EXPECT_EQ(exit.first.data, pair.first->operand2);
    EXPECT_EQ(unitClass(exit.destination), MC_NOT_USE);
    EXPECT_EQ(enter.flags & 3, OPERANDS_ONE);
    if (opcodeKind(pair.first->op) == SYNCENTER_OP_CLASS) {
      ++classLocks;
      EXPECT_EQ(*reinterpret_cast<ClassClass* const*>(uintptr_t(pair.first->q.imm)), cb);
      // The class is a constant source of both, flagged.
      EXPECT_EQ(unitClass(enter.first), MC_IdxLITERAL);
      EXPECT_EQ(unitType(enter.first), TP_SADDRESS);
      EXPECT_EQ(unitClass(exit.second), MC_IdxLITERAL);
      EXPECT_EQ(exit.flags & 3, OPERANDS_TWO);
      EXPECT_TRUE(enter.flags2 & CFLAG_CLASS_LOCK);
      EXPECT_TRUE(exit.flags2 & CFLAG_CLASS_LOCK);
    } else {
      EXPECT_EQ(unitClass(enter.first), MC_LOCAL);
      EXPECT_EQ(unitType(enter.first), TP_OBJECT);
      EXPECT_EQ(exit.flags & 3, OPERANDS_ONE);
      EXPECT_FALSE(enter.flags2 & CFLAG_CLASS_LOCK);
    }
  }
  EXPECT_EQ(classLocks, 1);
  // get twice, set, shared (its static read).
  EXPECT_EQ(fieldsInCallees, 4);
}

TEST_F(TrivialQuadruples, AClassInitialisationNamesTheCallee) {
  jvm::ClassClass* late = vm.findClass("LateInit");
  ASSERT_NE(late, nullptr);
  // As before its first use: loaded, not initialised.
  const uint16_t flags = late->flags;
  late->flags = uint16_t(flags & ~jvm::CCF_Initialized);
  FrontEndRun run(method("readLate"));
  const int step = run.toQuadruples();
  late->flags = flags;
  ASSERT_EQ(step, 0);
  const jvm::methodblock* get = nullptr;
  for (int i = 0; i < late->methods_count; ++i)
    if (strcmp(late->methods[i].fb.name, "get") == 0) get = &late->methods[i];
  // The call's own check stays in front of it; the translation's names
  // the callee.
  int inits = 0, naming = 0;
  eachCode(run.minfo, [&](const codeattribute* c) {
    if (Get_OPC(c->op) != OPC_CLSINITIALIZE || c->q.imm != uint32_t(uintptr_t(late))) return;
    ++inits;
    if (c->word[3] != uint32_t(uintptr_t(get))) return;
    ++naming;
    EXPECT_EQ(c->operand | uint32_t(c->operand2) << 16, uint32_t(uintptr_t(get)));
    EXPECT_EQ(c->q.flags2 & CFLAG_INTEGER_CLASS, 0);
  });
  EXPECT_EQ(inits, 2);
  EXPECT_EQ(naming, 1);
}

// After the bytecode transformation each call of a trivial method is
// followed by its placeholders (in the state of a removed record, counted in
// the block), by the callee's kind and whether it locks: a synchronized field
// read, write or self return takes two, an empty synchronized one one, a
// static read three when synchronized and one otherwise. Quadruple
// generation takes them out again: none is left behind a call, and the
// translation's own slots are what remains.
TEST_F(TrivialQuadruples, TrivialCallsCarryTheirPlaceholdersUntilQuadruplesAreMade) {
  struct Case {
    const char* method;
    std::multiset<std::pair<std::string, int>> placeholders;  // callee, count
  };
  const Case cases[] = {
      {"loop", {{"set", 2}, {"get", 2}, {"shared", 3}, {"self", 2}, {"get", 2}, {"nothing", 1}}},
      {"readLate", {{"get", 1}}},
      {"readOther", {{"read", 1}}},
  };
  auto isPlaceholder = [](const codeattribute* c) {
    return c->op == (OPC_OTHERS | OTHERS_OP_NOP << 16) && c->word[4] == uint32_t(-1) &&
           !(c->q.flags & QUAD_REMOVED);
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.method);
    FrontEndRun run(method(t.method));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    if (run.minfo.maxstack == 0) clear_stack_indexes(&run.minfo);
    ASSERT_EQ(stack_register_mapping(&run.minfo), 0);
    std::multiset<std::pair<std::string, int>> found;
    int counted = 0;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      const bbattribute* bb = run.minfo.bb_table[b];
      if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
      counted += bb->n_code;
      for (int k = 0; k < bb->n_code; ++k) {
        const codeattribute* c = bb->code[k];
        const uint32_t opc = Get_OPC(c->op);
        if (opc < OPC_IINVOKE || opc > OPC_VINVOKE || !(c->op & CATTR_TRIVIAL_INVOKE)) continue;
        int n = 0;
        while (k + 1 + n < bb->n_code && isPlaceholder(bb->code[k + 1 + n])) ++n;
        found.insert({invoked_method(&run.minfo, c)->fb.name, n});
      }
    }
    EXPECT_EQ(found, t.placeholders);
    EXPECT_EQ(run.minfo.n_code, counted);
    set_entry_stack_depths(&run.minfo);
    ASSERT_EQ(generate_quadruple(&run.minfo), 0);
    int left = 0;
    eachCode(run.minfo, [&](const codeattribute* c) { left += isPlaceholder(c) ? 1 : 0; });
    EXPECT_EQ(left, 0);
  }
}

}  // namespace
