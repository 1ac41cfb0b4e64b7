// Methods compiled through the real compile entry and run as machine code
// beside the interpreter: the outputs must agree, the methods the emitter
// can generate must have been compiled, and a method with a quadruple that
// has no generator yet must fail its compile cleanly and run interpreted.
#include "emit_run.h"
#include "frontend_run.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/emitter/gen_block_walk.h"
#include "jit/torvane/x86/frames/gen_frame.h"
#include "jit/vmapi/jvmrecords.h"
#include "standins/jvm/tests/class_bytes.h"
#include "standins/jvmrun/compileoptions.h"
#include "torvane_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace torvane_test;

namespace {

// Runs a fixture class compiled on each processor model: its output must be
// the interpreter's, hold each of the texts, and each named method must
// have run compiled.
void expectCompiledRuns(const std::string& cls, std::initializer_list<const char*> texts,
                        std::initializer_list<const char*> methods) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled(cls, type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    for (const char* text : texts)
      EXPECT_NE(run.result.compiled.find(text), std::string::npos) << text << "\n" << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, cls);
    for (const char* name : methods) EXPECT_TRUE(compiled.count(name)) << name;
  }
}

}  // namespace

// Arithmetic with the edge values (shifts by 32 and more, the minimum
// divided by -1, division by zero caught by an interpreted caller),
// narrowing, branches, loops, switches (a compare chain, a jump table with
// fall-through cases, a compare tree over sparse keys with the extreme
// values) and static calls between compiled methods (recursion included,
// five arguments, two of them passed in memory), more live values than
// registers across a loop's blocks, nested loops, a switch and calls in a
// loop:
// every method but main runs compiled, on each processor model, with the
// interpreter's output.
TEST(EmitRun, IntMethodsRunCompiledWithTheInterpretersOutput) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("IntCode", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_NE(run.result.compiled.find("caught / by zero"), std::string::npos);
    EXPECT_NE(run.result.compiled.find("caught through two / by zero"), std::string::npos);
    const std::set<std::string> compiled = compiledMethods(run.gen, "IntCode");
    for (const char* name : {"seven", "add", "mix", "shifts", "byConstants", "divide", "remainder", "narrow", "max",
                             "sum", "count", "small", "dense", "sparse", "nothing", "twice", "fib", "calls", "wide", "throughTwo", "five", "passFive", "pressure", "nested", "machine", "selfOps"})
      EXPECT_TRUE(compiled.count(name)) << name;
    // main calls methods not compiled yet and catches what they throw.
    EXPECT_TRUE(compiled.count("main"));
  }
}

// The code of a compiled method keeps the registers its caller relies on:
// a method that needs more registers than the three argument registers
// saves and restores the preserved ones it uses.
TEST(EmitRun, PreservedRegistersAreSavedAroundTheirUse) {
  const CompiledRun run = runCompiled("IntCode", "6");
  const size_t mix = run.gen.find("Entering 2th pass: IntCode/mix");
  ASSERT_NE(mix, std::string::npos);
  // From the frame set-up on (the interpreter's entry before the gate
  // has a convention of its own).
  const size_t frame = run.gen.find("-- gen_frame_allocate starts", mix);
  const std::string body = run.gen.substr(frame, run.gen.find("USE_REGS", mix) - frame);
  const size_t line = run.gen.find("init_use_regs: n_invoke=0, n_callee_saved=", mix);
  ASSERT_NE(line, std::string::npos);
  const size_t names = run.gen.find("): ", line) + 3;
  const std::string saved = run.gen.substr(names, run.gen.find('\n', line) - names);
  EXPECT_FALSE(saved.empty()) << body;
  // Each saved register is stored before the body and loaded before ret.
  for (const char* reg : {"ebx", "ebp", "esi", "edi"}) {
    SCOPED_TRACE(reg);
    const bool isSaved = saved.find(reg) != std::string::npos;
    const size_t store = body.find(std::string("], ") + reg);
    const size_t load = body.find(std::string("mov ") + reg + ", [esp");
    const size_t ret = body.rfind("  ret");
    EXPECT_EQ(store != std::string::npos, isSaved) << body;
    EXPECT_EQ(load != std::string::npos && load < ret, isSaved) << body;
    if (body.find(std::string(" ") + reg + ",") != std::string::npos) {
      EXPECT_TRUE(isSaved) << body;
    }
  }
}

// The code trace names each quadruple as it is generated (the move family
// with "(idx n)"), each block with its flags, and the sections after the
// body.
TEST(EmitRun, TheCodeTraceShowsBlocksQuadruplesAndSections) {
  const CompiledRun run = runCompiled("IntCode", "6");
  const size_t twice = run.gen.find("Entering 2th pass: IntCode/twice");
  ASSERT_NE(twice, std::string::npos);
  const std::string body = run.gen.substr(twice, run.gen.find("USE_REGS", twice) - twice);
  for (const char* text : {"GEN_Q: IARGCOPY (idx ", "GEN_Q: IINVOKE (idx: ", "GEN_Q: IOP2(+) (idx: ",
                           "GEN_Q: IRETURN (idx: ", "BB[  1]", "bb is single entry\n",
                           "========== BB LINKAGE SECTION =========\n",
                           "========== CHA PATCH INFO SECTION =========\n"}) {
    EXPECT_NE(body.find(text), std::string::npos) << text << "\n" << body;
  }
}

// The sections after the body come in their order, each under its line
// (empty ones too, but the interface section, which comes only with an
// interface call); only a method with handlers ends with the trampoline,
// one near jump. Each pass names the compiling thread's environment.
TEST(EmitRun, SectionsFollowTheBodyInOrderAndHandlersGetATrampoline) {
  const CompiledRun run = runCompiled("IntCode", "6");
  const std::string twice = methodSection(run.gen, "IntCode", "twice");
  ASSERT_FALSE(twice.empty());
  const std::regex pass(R"(Entering 2th pass: IntCode/twice \(I\)I \(CodePtr=0x[0-9a-f]+, CodeLength=\d+, ee=([0-9a-f]+)\))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(twice, m, pass)) << twice.substr(0, 200);
  EXPECT_NE(m[1].str(), "0");
  size_t at = 0;
  for (const char* name : {"BB LINKAGE SECTION", "EXCEPTION JUMP SECTION", "INVOCATION JUMP SECTION",
                           "VIRTUALOBJECT INVOCATION JUMP SECTION",
                           "STATIC/SUPER INVOCATION JUMP SECTION", "CLASS CACHE MISS HANDLING SECTION",
                           "RUNTIME RESOLVER CALL SECTION", "INVALID FOP RECOVERY SECTION", "DATATABLE SECTION",
                           "SYNC SLOW PATH SECTION", "CHA PATCH INFO SECTION"}) {
    const size_t next = twice.find(std::string("========== ") + name + " =========\n", at);
    ASSERT_NE(next, std::string::npos) << name << "\n" << twice;
    at = next + 1;
  }
  EXPECT_EQ(twice.find("EXCEPTION HANDLER TRAMPOLINE"), std::string::npos);
  // No interface call, no interface section.
  EXPECT_EQ(twice.find("INTERFACE INVOCATION JUMP SECTION"), std::string::npos);
  const std::string main = methodSection(run.gen, "IntCode", "main");
  ASSERT_FALSE(main.empty());
  const size_t trampoline = main.find("========== EXCEPTION HANDLER TRAMPOLINE =========\n");
  ASSERT_NE(trampoline, std::string::npos) << main;
  const std::string after = main.substr(trampoline, main.find("USE_REGS", trampoline) - trampoline);
  EXPECT_TRUE(std::regex_search(after, std::regex(R"(\n  jmp [^\n]*; [0-9a-f]{8}: e9[0-9a-f]{8}\n)"))) << after;
  EXPECT_EQ(occurrences(after, "; "), 1u) << after;
}

// Only a method whose first quadruple is its void return is looked at as
// empty; its frame is still taken down (the prologue has no frame pointer).
TEST(EmitRun, AnEmptyMethodIsNamedInTheCodeTrace) {
  const CompiledRun run = runCompiled("Inlining", "6");
  const std::string empty = methodSection(run.gen, "Inlining", "nothing");
  ASSERT_FALSE(empty.empty());
  EXPECT_NE(empty.find("[ad hoc opt] non-sync empty method detect!\n... but not supported code pattern\n"),
            std::string::npos)
      << empty;
  const std::string square = methodSection(run.gen, "Inlining", "square");
  ASSERT_FALSE(square.empty());
  EXPECT_EQ(square.find("[ad hoc opt]"), std::string::npos);
}

// A forward goto names its form as an unconditional jump, and the patching
// after the second pass lists each record with the placeholder it replaces.
TEST(EmitRun, JumpsAndTheirPatchesAreTraced) {
  const CompiledRun run = runCompiled("BranchCode", "6");
  const std::regex gotoLine(R"(  GOTO target_bb=\d+\n(  (SHORT|LONG) (UNCOND )?JMP[^\n]*\n)?)");
  int forward = 0;
  for (std::sregex_iterator it(run.gen.begin(), run.gen.end(), gotoLine), end; it != end; ++it) {
    if ((*it)[1].length() == 0) continue;  // a jump back to a block already made
    ++forward;
    EXPECT_TRUE((*it)[3].matched) << (*it)[0];
  }
  EXPECT_GT(forward, 0);
  const size_t patch = run.gen.find("Entering JITbackPatch bpNext=");
  ASSERT_NE(patch, std::string::npos);
  const std::regex record(R"(    bpNext->cp: 0x[0-9a-f]+ bpNext->destbb: \d+\n    base: 0x[0-9a-f]+ dest: 0x[0-9a-f]+ short\?: ([01])\n    &patch\[-1\]: 0x[0-9a-f]+ patch\[-1\]: 0x(be|cafebabe)\n)");
  std::smatch m;
  const std::string after = run.gen.substr(patch);
  ASSERT_TRUE(std::regex_search(after, m, record)) << after.substr(0, 600);
  EXPECT_EQ(m[1] == "1", m[2] == "be") << m[0];
}

// A "GEN_Q:" line ends with its marks (spaced when there are several) and
// "  SFP" for a strictfp float or double operation only.
TEST(EmitRun, QuadrupleLinesEndWithTheirMarksAndStrictness) {
  struct Case {
    uint8_t opc;
    uint32_t strict;
    int count;
    const char* text;
  };
  const Case cases[] = {
      {OPC_IOP2, 0, 0, "\n"},         {OPC_IOP2, 0, 1, "-\n"},         {OPC_IOP2, 0, 3, "- - - \n"},
      {OPC_IOP2, 1, 0, "\n"},         {OPC_DOP2, 1, 0, "  SFP\n"},     {OPC_DOP1, 1, 2, "- -   SFP\n"},
      {OPC_FOP2, 1, 0, "  SFP\n"},    {OPC_FOP1, 1, 1, "-  SFP\n"},    {OPC_DOP2, 0, 0, "\n"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::to_string(t.opc) + "/" + std::to_string(t.strict) + "/" + std::to_string(t.count));
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    methodinformation minfo{};
    minfo.channels[CH_CODE] = stream;
    pass_trace_state state{&minfo, 2};
    codeattribute c{};
    c.op = t.opc;
    c.word[1] = t.strict;
    print_quadruple_marks(&state, &c, t.count);
    fclose(stream);
    EXPECT_EQ(std::string(buffer, size), t.text);
    free(buffer);
  }
}

// Every fixture program of the stand-in machine, with the compiler at the
// level-0 options: the methods the emitter can generate run compiled, the
// others interpreted, and the output is the installed runtime's.
TEST(EmitRun, EveryMachineFixtureKeepsItsOutput) {
  for (const std::string& name : machineFixtureNames()) {
    TempDir dir;
    ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", kLevelZero}};
    expectRecordedOutput(name);
  }
}

// Long arithmetic, multiplication, division (the minimum by -1 among
// them), shifts by every count class, compares and branches, and a
// division by zero caught by the interpreted caller: the long methods run
// compiled with the interpreter's output on each processor model.
TEST(EmitRun, LongMethodsRunCompiledWithTheInterpretersOutput) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("LongCode", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_NE(run.result.compiled.find("caught / by zero"), std::string::npos) << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "LongCode");
    for (const char* name : {"mix", "shifts", "divisions", "compares", "logic", "smallWords", "divideByZero", "intLoop",
                             "wideDivisors"})
      EXPECT_TRUE(compiled.count(name)) << name;
  }
}

// Floating-point expressions whose values pass through the operand stack
// (constants from the data table after the body among them), every
// conversion over NaN, the infinities and the range edges, remainders,
// compares and branches, float and double results returned to the
// interpreter, exceptions thrown inside a floating-point expression (the
// floating-point code after them still computes): the methods run
// compiled with the interpreter's output on each processor model, those
// that call with floating-point arguments (twice; hypot through the
// library's sqrt and abs) and max and min among them.
TEST(EmitRun, FloatingPointMethodsRunCompiledWithTheInterpretersOutput) {
  expectCompiledRuns("FloatCode", {"caught 604 poly", "remKeeps r 0.0 0.0 r -0.06310636568116396"},
                     {"poly", "fpoly", "mixed", "toInt", "toLong", "fromInts", "compare", "rem", "sum", "withThrow",
                      "remKeeps", "twice", "hypot", "maxMin", "fmaxMin", "signs"});
}

// Results that change when a value keeps more precision or range than its
// type (float sums and steps through locals, float and double mixed,
// products beyond or below the double range, float range through locals,
// compares with NaN and -0.0, values passed through calls, strictfp,
// conversions) are the Java runtime's bits on each processor model and at
// levels 0 and 2.
TEST(EmitRun, RoundedResultsKeepJavasBitsInEveryMode) {
  const std::string java =
      "99.99905/42c7ff83 0.70000005/3f333334\n"
      "7.91405/40fd3fe6 -23.869629/c1bef500\n"
      "0.017074651218717915/3f917c04724ccccc 2.1830190735357377E39/4819a948b89db46a\n"
      "Infinity/7ff0000000000000 -Infinity/fff0000000000000\n"
      "2.5519372083219093E-304/e6668000000000 1.3506198321138712E-305/a2f80000000000\n"
      "Infinity/7f800000 1.0E19/5f0ac723\n"
      "96 96 96 96 96 96 90 90 99 44 96 90 90 99 44 96 44 44 90 44 96 99 99 99 90 \n"
      "8 8 8 8 8 8 2 2 9 4 8 2 2 9 4 8 4 4 2 4 8 9 9 9 2 \n"
      "false true false\n"
      "11.666667/413aaaab 1.0E300/7e37e43c8800759c\n"
      "121932221 -8750000000 0\n";
  expectRunsAtLevelsZeroAndTwo("FloatPrecision", java,
                               {"floatSum", "floatSteps", "mixed", "overflow", "underflow", "floatRange", "compares",
                                "floatCompares", "narrowed", "throughCalls", "strictSum", "toLong"});
}

// A double result converted to float or long at once is not rounded to
// double first (the conversion gives what it gives from the double):
// products and quotients beyond the double range and below its normal
// range, a sum whose product overflows first, NaN and signed zeros give
// the installed Java runtime's bits on each processor model.
TEST(EmitRun, DoubleResultsConvertedAtOnceAreNotRoundedFirst) {
  const std::string expected = readText(std::string(FRONTEND_EXPECTED_DIR) + "/FpConsumers.txt");
  ASSERT_FALSE(expected.empty());
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("FpConsumers", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, expected);
    // From the operation's line to the conversion's: no store through
    // memory and no load back.
    for (const auto& [name, operation, conversion] :
         {std::tuple{"narrowed", "GEN_Q: DOP2(*)", "GEN_Q: D2F"}, std::tuple{"narrowedSum", "GEN_Q: DOP2(+)", "GEN_Q: D2F"},
          std::tuple{"toLong", "GEN_Q: DOP2(/)", "GEN_Q: D2L"}}) {
      SCOPED_TRACE(name);
      const std::string code = methodSection(run.gen, "FpConsumers", name);
      const size_t from = code.find(operation);
      const size_t to = code.find(conversion, from == std::string::npos ? 0 : from);
      ASSERT_NE(to, std::string::npos) << code.substr(0, 3000);
      const std::string between = code.substr(from, to - from);
      EXPECT_EQ(between.find("  fstp "), std::string::npos) << between;
      // The scale factors of a product or quotient are no loads back.
      std::string loads = between;
      for (size_t at; (at = loads.find("  fld tbyte ")) != std::string::npos;) loads.erase(at, 12);
      EXPECT_EQ(loads.find("  fld "), std::string::npos) << between;
    }
  }
}

// Each fused floating-point compare writes its operands, kind and jump to
// the code trace; an fcmpg, compared mirrored, a second line with the
// operands exchanged, the kind fcmpl's and the jump mirrored.
TEST(EmitRun, FusedFloatComparesTraceTheirOperands) {
  const CompiledRun run = runCompiled("FloatCode", "6");
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  const std::string compare = methodSection(run.gen, "FloatCode", "compare");
  ASSERT_FALSE(compare.empty());
  // a < b (dcmpg, ifge), a * 2.0 <= b + 1.0 (dcmpg on a stack entry),
  // a > b (dcmpl, ifle), a != b (dcmpl, ifeq) and a == b * 1.0.
  for (const char* lines : {"(LMD, LMD , op == 6, jmp_op == 7)\n(LMD, LMD , op == 4, jmp_op == 5)\n",
                            "(LMD, D , op == 6, jmp_op == 6)\n(D, LMD , op == 4, jmp_op == 4)\n",
                            "(LMD, LMD , op == 4, jmp_op == 5)\n", "(LMD, LMD , op == 4, jmp_op == 3)\n",
                            "(LMD, LMD , op == 4, jmp_op == 2)\n"})
    EXPECT_NE(compare.find(lines), std::string::npos) << lines << compare;
  EXPECT_EQ(occurrences(compare, "GEN_Q: DCMP2_JMP"), occurrences(compare, "op == 4, jmp_op == ")) << compare;
}

// Three stores of one constant to locals in a row: the constant is loaded
// once, stored to the first two without a pop and to the last with one.
TEST(EmitRun, StoresOfOneConstantToSeveralLocalsLoadItOnce) {
  const CompiledRun run = runCompiled("FloatCode", "6");
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_NE(run.result.compiled.find(" spread 9.5 4.5\n"), std::string::npos) << run.result.compiled;
  const std::string spread = methodSection(run.gen, "FloatCode", "spread");
  ASSERT_FALSE(spread.empty());
  ASSERT_EQ(occurrences(spread, "GEN_Q: FSTORE[la] (idx: "), 2u) << spread;
  // From the first move's line to the line after the last merged one.
  const size_t start = spread.rfind("GEN_Q: ", spread.find("GEN_Q: FSTORE[la]") - 1);
  const size_t end = spread.find("GEN_Q: ", spread.rfind("GEN_Q: FSTORE[la]") + 1);
  const std::string head = spread.substr(start, end - start);
  EXPECT_EQ(occurrences(head, "  fld "), 1u) << head;
  EXPECT_EQ(occurrences(head, "  fst real4 ptr [esp"), 2u) << head;
  EXPECT_EQ(occurrences(head, "  fstp real4 ptr [esp"), 1u) << head;
}

// Instance fields of every width (byte, char and short narrowing among
// them), long and floating-point fields and statics, object links walked in
// a loop, string constants, and a field of a null object faulting into a
// NullPointerException caught by the interpreted caller: the methods run
// compiled with the interpreter's output on each processor model.
TEST(EmitRun, FieldAndStaticMethodsRunCompiledWithTheInterpretersOutput) {
  expectCompiledRuns("ObjectCode", {"caught null"},
                     {"readInts", "writeInts", "longs", "floats", "chain", "pick", "fieldOfNull"});
}

// A synchronized method over fields runs compiled, taking and releasing
// its monitor, with the interpreter's output.
TEST(EmitRun, ASynchronizedMethodRunsCompiledWithItsMonitor) {
  const CompiledRun run = runCompiled("ObjectCode", "6");
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  const std::set<std::string> compiled = compiledMethods(run.gen, "ObjectCode");
  EXPECT_TRUE(compiled.count("readInts"));
  EXPECT_TRUE(compiled.count("locked"));
}

// Element loads and stores of every element type at variable and constant
// indexes (narrow elements widened as Java does, longs as their two words),
// lengths, index exceptions for negative and too large indexes and a null
// array, caught by the interpreted caller: the methods run compiled with the interpreter's output on each
// processor model.
TEST(EmitRun, ArrayMethodsRunCompiledWithTheInterpretersOutput) {
  expectCompiledRuns("ArrayCode", {"caught index -1", "caught index 9", "caught null"},
                     {"sumInts", "fillInts", "longs", "doubles", "narrow", "pickObject", "at", "put"});
}

// Objects and arrays of every element type allocated in compiled code (a
// linked list built in a loop and arrays of several dimensions among
// them), negative array sizes, the
// store check of arrays of references, and instanceof and checkcast over classes, interfaces, arrays and null with
// a ClassCastException, caught by the interpreted caller: the methods run
// compiled with the interpreter's output on each processor model.
TEST(EmitRun, AllocationAndTypeCheckMethodsRunCompiledWithTheInterpretersOutput) {
  expectCompiledRuns("AllocCode", {"caught negative size", "caught negative dimension", "caught store", "caught cast"},
                     {"make", "list", "arrays", "multi", "negative", "store", "kinds", "cast"});
}

// Methods with exception handlers (division by zero, a null object, an
// index out of range and a failed cast caught in the same frame, finally
// clauses, nested handlers, a handler in a loop, an exception passing a
// frame's handlers to the interpreted caller) run compiled with the
// interpreter's output on each processor model.
TEST(EmitRun, MethodsWithHandlersRunCompiledWithTheInterpretersOutput) {
  expectCompiledRuns("TryCode", {"caught through / by zero", "index 106 97 97", "nested 9 13 20 30"},
                     {"divide", "field", "index", "nested", "passes", "cast", "loop"});
}

// Methods compiled before the classes of their statics are initialised:
// the compiled code's first run initialises each class through its site
// (the initializer's output comes where the interpreter gives it), later
// runs pass the rewritten site: the methods run compiled with the
// interpreter's output on each processor model.
TEST(EmitRun, ClassInitialisationSitesRunTheInitializerOnFirstUse) {
  expectCompiledRuns("InitCode", {"start\nLazy initialised\nTable initialised\n42 8\n"}, {"readLazy", "readTable"});
}

namespace {

// The start of a hand-written class file: magic, version, the constant-pool
// count and its first 21 entries, which both classes share: 1 the class's
// name, 2 its class, 4 java/lang/Object, 5/6 the name and type of its own
// static method, 7 "Code", 8/9 main's name and type, 15 System.out, 21
// PrintStream.println of printlnType.
struct class_start {
  int minor, major, poolCount;
  const char *name, *method, *methodType, *printlnType;
};
void startClass(jvm_test::class_bytes& c, const class_start& k) {
  auto ref = [&](int tag, int a, int b) { c.u1(tag), c.u2(a), c.u2(b); };
  c.u4(0xCAFEBABE);
  c.u2(k.minor), c.u2(k.major);
  c.u2(k.poolCount);
  c.utf8(k.name);                                   // 1
  c.u1(jvm::CONSTANT_Class), c.u2(1);               // 2
  c.utf8("java/lang/Object");                       // 3
  c.u1(jvm::CONSTANT_Class), c.u2(3);               // 4
  c.utf8(k.method);                                 // 5
  c.utf8(k.methodType);                             // 6
  c.utf8("Code");                                   // 7
  c.utf8("main");                                   // 8
  c.utf8("([Ljava/lang/String;)V");                 // 9
  c.utf8("java/lang/System");                       // 10
  c.u1(jvm::CONSTANT_Class), c.u2(10);              // 11
  c.utf8("out");                                    // 12
  c.utf8("Ljava/io/PrintStream;");                  // 13
  ref(jvm::CONSTANT_NameAndType, 12, 13);           // 14
  ref(jvm::CONSTANT_Fieldref, 11, 14);              // 15
  c.utf8("java/io/PrintStream");                    // 16
  c.u1(jvm::CONSTANT_Class), c.u2(16);              // 17
  c.utf8("println");                                // 18
  c.utf8(k.printlnType);                            // 19
  ref(jvm::CONSTANT_NameAndType, 18, 19);           // 20
  ref(jvm::CONSTANT_Methodref, 17, 20);             // 21
}

// A method with its Code attribute (name index 7): handlers are groups of
// start, end, handler and catch-type index.
void addMethod(jvm_test::class_bytes& c, int access, int name, int type, int maxStack, int maxLocals,
               const std::vector<uint8_t>& code, const std::vector<int>& handlers = {}) {
  c.u2(access), c.u2(name), c.u2(type), c.u2(1);
  c.u2(7), c.u4(uint32_t(12 + code.size() + 2 * handlers.size()));
  c.u2(maxStack), c.u2(maxLocals), c.u4(uint32_t(code.size()));
  c.append(code);
  c.u2(int(handlers.size() / 4));
  for (int v : handlers) c.u2(v);
  c.u2(0);
}

// A hand-written class in a folder of its own.
void writeClass(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream(dir.file(name + ".class"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A class file of version 45.3 written by hand (javac no longer writes
// subroutines): "static int f(int)" calls its subroutine twice with jsr,
// the subroutine adds 5 to the argument and returns with ret; main prints
// f(3) and f(-7).
std::vector<uint8_t> jsrClass() {
  jvm_test::class_bytes c;
  auto ref = [&](int tag, int a, int b) { c.u1(tag), c.u2(a), c.u2(b); };
  startClass(c, {3, 45, 24, "JsrCode", "f", "(I)I", "(I)V"});
  ref(jvm::CONSTANT_NameAndType, 5, 6);  // 22
  ref(jvm::CONSTANT_Methodref, 2, 22);   // 23
  c.u2(jvm::ACC_PUBLIC | jvm::ACC_SUPER), c.u2(2), c.u2(4), c.u2(0), c.u2(0);
  c.u2(2);  // methods
  // 0 jsr 8 | 3 jsr 8 | 6 iload_0 | 7 ireturn | 8 astore_1 | 9 iinc 0 5 | 12 ret 1
  addMethod(c, jvm::ACC_STATIC, 5, 6, 2, 2,
            {0xA8, 0x00, 0x08, 0xA8, 0x00, 0x05, 0x1A, 0xAC, 0x4C, 0x84, 0x00, 0x05, 0xA9, 0x01});
  // System.out.println(f(3)); System.out.println(f(-7));
  addMethod(c, jvm::ACC_PUBLIC | jvm::ACC_STATIC, 8, 9, 2, 1,
            {0xB2, 0x00, 0x0F, 0x06, 0xB8, 0x00, 0x17, 0xB6, 0x00, 0x15, 0xB2, 0x00, 0x0F, 0x10, 0xF9, 0xB8, 0x00,
             0x17, 0xB6, 0x00, 0x15, 0xB1});
  c.u2(0);  // class attributes
  return c.b;
}

}  // namespace

namespace {

// A class file written by hand (javac pairs every monitorexit with its
// monitorenter): "static void release(Object)" leaves a monitor it never
// entered; main calls it on a new object, catches the
// IllegalMonitorStateException and prints "unowned" (else "released").
std::vector<uint8_t> unownedClass() {
  jvm_test::class_bytes c;
  auto ref = [&](int tag, int a, int b) { c.u1(tag), c.u2(a), c.u2(b); };
  startClass(c, {0, 49, 34, "Unowned", "release", "(Ljava/lang/Object;)V", "(Ljava/lang/String;)V"});
  ref(jvm::CONSTANT_NameAndType, 5, 6);                   // 22
  ref(jvm::CONSTANT_Methodref, 2, 22);                    // 23
  c.utf8("<init>");                                       // 24
  c.utf8("()V");                                          // 25
  ref(jvm::CONSTANT_NameAndType, 24, 25);                 // 26
  ref(jvm::CONSTANT_Methodref, 4, 26);                    // 27
  c.utf8("java/lang/IllegalMonitorStateException");       // 28
  c.u1(jvm::CONSTANT_Class), c.u2(28);                    // 29
  c.utf8("released");                                     // 30
  c.u1(jvm::CONSTANT_String), c.u2(30);                   // 31
  c.utf8("unowned");                                      // 32
  c.u1(jvm::CONSTANT_String), c.u2(32);                   // 33
  c.u2(jvm::ACC_PUBLIC | jvm::ACC_SUPER), c.u2(2), c.u2(4), c.u2(0), c.u2(0);
  c.u2(2);  // methods
  // aload_0 | monitorexit | return
  addMethod(c, jvm::ACC_STATIC, 5, 6, 1, 1, {0x2A, 0xC3, 0xB1});
  // 0 new Object | dup | invokespecial <init> | 7 invokestatic release |
  // 10 println("released") | 18 return | 19 astore_1 | println("unowned") |
  // return; [0, 10) caught by 19 for IllegalMonitorStateException.
  addMethod(c, jvm::ACC_PUBLIC | jvm::ACC_STATIC, 8, 9, 2, 2,
            {0xBB, 0x00, 0x04, 0x59, 0xB7, 0x00, 0x1B, 0xB8, 0x00, 0x17, 0xB2, 0x00, 0x0F, 0x12, 0x1F, 0xB6, 0x00,
             0x15, 0xB1, 0x4C, 0xB2, 0x00, 0x0F, 0x12, 0x21, 0xB6, 0x00, 0x15, 0xB1},
            {0, 10, 19, 29});
  c.u2(0);  // class attributes
  return c.b;
}

// A class file written by hand (javac returns with nothing under the
// value): "static int f(int)" pushes 99, returns its argument plus 1 and
// leaves the 99 under it; main prints 10 + f(i) for i = 0, 1, 2.
std::vector<uint8_t> deepReturnClass() {
  jvm_test::class_bytes c;
  auto ref = [&](int tag, int a, int b) { c.u1(tag), c.u2(a), c.u2(b); };
  startClass(c, {0, 49, 24, "DeepReturn", "f", "(I)I", "(I)V"});
  ref(jvm::CONSTANT_NameAndType, 5, 6);  // 22
  ref(jvm::CONSTANT_Methodref, 2, 22);   // 23
  c.u2(jvm::ACC_PUBLIC | jvm::ACC_SUPER), c.u2(2), c.u2(4), c.u2(0), c.u2(0);
  c.u2(2);  // methods
  // bipush 99 | iload_0 | iconst_1 | iadd | ireturn
  addMethod(c, jvm::ACC_STATIC, 5, 6, 3, 1, {0x10, 0x63, 0x1A, 0x04, 0x60, 0xAC});
  // 0 iconst_0 | istore_1 | 2 getstatic out | bipush 10 | iload_1 |
  // invokestatic f | iadd | invokevirtual println | iinc 1 1 | iload_1 |
  // iconst_3 | 20 if_icmplt 2 | return
  addMethod(c, jvm::ACC_PUBLIC | jvm::ACC_STATIC, 8, 9, 4, 2,
            {0x03, 0x3C, 0xB2, 0x00, 0x0F, 0x10, 0x0A, 0x1B, 0xB8, 0x00, 0x17, 0x60, 0xB6, 0x00, 0x15, 0x84, 0x01,
             0x01, 0x1B, 0x06, 0xA1, 0xFF, 0xEE, 0xB1});
  c.u2(0);  // class attributes
  return c.b;
}

// A class file written by hand (javac casts a receiver to the interface
// before calling through it): IntfChecks implements CharSequence alone
// (length answers 7); "static int f(Object)" calls CharSequence.length on
// its argument and "static void g(Object)" Runnable.run, printing the
// error it catches; main prints f(new IntfChecks()), f("abc"), then calls
// g(new IntfChecks()) and g("abc").
std::vector<uint8_t> interfaceChecksClass() {
  jvm_test::class_bytes c;
  auto ref = [&](int tag, int a, int b) { c.u1(tag), c.u2(a), c.u2(b); };
  startClass(c, {0, 49, 50, "IntfChecks", "f", "(Ljava/lang/Object;)I", "(I)V"});
  ref(jvm::CONSTANT_NameAndType, 5, 6);                    // 22
  ref(jvm::CONSTANT_Methodref, 2, 22);                     // 23 f
  c.utf8("java/lang/CharSequence");                        // 24
  c.u1(jvm::CONSTANT_Class), c.u2(24);                     // 25
  c.utf8("length");                                        // 26
  c.utf8("()I");                                           // 27
  ref(jvm::CONSTANT_NameAndType, 26, 27);                  // 28
  ref(jvm::CONSTANT_InterfaceMethodref, 25, 28);           // 29 CharSequence.length
  c.utf8("java/lang/Runnable");                            // 30
  c.u1(jvm::CONSTANT_Class), c.u2(30);                     // 31
  c.utf8("run");                                           // 32
  c.utf8("()V");                                           // 33
  ref(jvm::CONSTANT_NameAndType, 32, 33);                  // 34
  ref(jvm::CONSTANT_InterfaceMethodref, 31, 34);           // 35 Runnable.run
  c.utf8("g");                                             // 36
  c.utf8("(Ljava/lang/Object;)V");                         // 37
  ref(jvm::CONSTANT_NameAndType, 36, 37);                  // 38
  ref(jvm::CONSTANT_Methodref, 2, 38);                     // 39 g
  c.utf8("<init>");                                        // 40
  ref(jvm::CONSTANT_NameAndType, 40, 33);                  // 41
  ref(jvm::CONSTANT_Methodref, 4, 41);                     // 42 Object.<init>
  ref(jvm::CONSTANT_Methodref, 2, 41);                     // 43 IntfChecks.<init>
  ref(jvm::CONSTANT_NameAndType, 18, 37);                  // 44
  ref(jvm::CONSTANT_Methodref, 17, 44);                    // 45 println(Object)
  c.utf8("java/lang/IncompatibleClassChangeError");        // 46
  c.u1(jvm::CONSTANT_Class), c.u2(46);                     // 47
  c.utf8("abc");                                           // 48
  c.u1(jvm::CONSTANT_String), c.u2(48);                    // 49
  c.u2(jvm::ACC_PUBLIC | jvm::ACC_SUPER), c.u2(2), c.u2(4);
  c.u2(1), c.u2(25);  // implements CharSequence
  c.u2(0);            // fields
  c.u2(5);            // methods
  // aload_0 | invokespecial Object.<init> | return
  addMethod(c, jvm::ACC_PUBLIC, 40, 33, 1, 1, {0x2A, 0xB7, 0x00, 0x2A, 0xB1});
  // bipush 7 | ireturn
  addMethod(c, jvm::ACC_PUBLIC, 26, 27, 1, 1, {0x10, 0x07, 0xAC});
  // aload_0 | invokeinterface CharSequence.length 1 | ireturn
  addMethod(c, jvm::ACC_STATIC, 5, 6, 1, 1, {0x2A, 0xB9, 0x00, 0x1D, 0x01, 0x00, 0xAC});
  // 0 aload_0 | invokeinterface Runnable.run 1 | 6 return | 7 astore_1 |
  // println(the error) | return; [0, 6) caught by 7 for the error.
  addMethod(c, jvm::ACC_STATIC, 36, 37, 2, 2,
            {0x2A, 0xB9, 0x00, 0x23, 0x01, 0x00, 0xB1, 0x4C, 0xB2, 0x00, 0x0F, 0x2B, 0xB6, 0x00, 0x2D, 0xB1},
            {0, 6, 7, 47});
  // println(f(new IntfChecks())) | println(f("abc")) | g(new IntfChecks()) |
  // g("abc") | return
  addMethod(c, jvm::ACC_PUBLIC | jvm::ACC_STATIC, 8, 9, 3, 1,
            {0xB2, 0x00, 0x0F, 0xBB, 0x00, 0x02, 0x59, 0xB7, 0x00, 0x2B, 0xB8, 0x00, 0x17, 0xB6, 0x00, 0x15,
             0xB2, 0x00, 0x0F, 0x12, 0x31, 0xB8, 0x00, 0x17, 0xB6, 0x00, 0x15,
             0xBB, 0x00, 0x02, 0x59, 0xB7, 0x00, 0x2B, 0xB8, 0x00, 0x27,
             0x12, 0x31, 0xB8, 0x00, 0x27, 0xB1});
  c.u2(0);  // class attributes
  return c.b;
}

}  // namespace

// The exit of a monitor the thread does not hold (a hand-written class)
// raises IllegalMonitorStateException from compiled code, caught by the
// compiled caller, on each processor model.
TEST(EmitRun, AnExitOfAMonitorNotHeldRaisesIllegalMonitorState) {
  TempDir classes;
  writeClass(classes, "Unowned", unownedClass());
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiledOn({jvm::bootClassFolder(), classes.file("")}, "Unowned", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, "unowned\n");
    const std::set<std::string> compiled = compiledMethods(run.gen, "Unowned");
    for (const char* name : {"main", "release"}) EXPECT_TRUE(compiled.count(name)) << name;
  }
}

// A callee inlined into its caller that returns with a word left under its
// value (a hand-written class): the caller's operand stack goes back to
// its depth at the call with the value on top, with inlining on and off.
TEST(EmitRun, AnInlinedReturnLeavesOnlyItsValueOnTheCallersStack) {
  TempDir classes;
  writeClass(classes, "DeepReturn", deepReturnClass());
  for (const std::string& options : {std::string(kInliningLevelTwo), "NINLINING;" + std::string(kInliningLevelTwo)}) {
    SCOPED_TRACE(options);
    const CompiledRun run =
        runCompiledOn({jvm::bootClassFolder(), classes.file("")}, "DeepReturn", "6", {{"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, "11\n12\n13\n");
    EXPECT_EQ(run.gen.find("\ninlined ") != std::string::npos, options == kInliningLevelTwo) << run.gen.substr(0, 2000);
    EXPECT_TRUE(compiledMethods(run.gen, "DeepReturn").count("main"));
  }
}

// A subroutine called twice by jsr and left by ret (a hand-written class
// of version 45.3): the method runs compiled with the interpreter's
// output on each processor model.
TEST(EmitRun, SubroutinesRunCompiledWithJsrAndRet) {
  TempDir classes;
  writeClass(classes, "JsrCode", jsrClass());
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    TempDir dir;
    ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", kLevelZero},
                  {"DARU_PROCESSOR_TYPE", type}};
    testing::internal::CaptureStderr();
    const jit_harness::compare_result r =
        jit_harness::compile_run_compare({jvm::bootClassFolder(), classes.file("")}, "JsrCode", &attachOnly, {});
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.matches()) << r.interpreted << "\n---\n" << r.compiled;
    EXPECT_EQ(r.compiled, "13\n3\n");
    EXPECT_TRUE(compiledMethods(readText(dir.file("gen.txt")), "JsrCode").count("f"));
  }
}

namespace {

// The keys of the dense lookup switch (9 pairs over 13 key values, denser
// than a compiler writes as a lookup switch) and the keys main passes.
constexpr int kDenseKeys[] = {10, 11, 13, 14, 16, 17, 19, 21, 22};
constexpr int kDenseProbes[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

// "static int f(int)": a lookup switch over kDenseKeys whose pair i
// answers k + 7 * (i + 1) from a block of its own, and whose default
// answers -k; main prints f of each of kDenseProbes.
std::vector<uint8_t> denseLookupClass() {
  jvm_test::class_bytes c;
  auto ref = [&](int tag, int a, int b) { c.u1(tag), c.u2(a), c.u2(b); };
  startClass(c, {0, 49, 24, "DenseLookup", "f", "(I)I", "(I)V"});
  ref(jvm::CONSTANT_NameAndType, 5, 6);  // 22
  ref(jvm::CONSTANT_Methodref, 2, 22);   // 23
  c.u2(jvm::ACC_PUBLIC | jvm::ACC_SUPER), c.u2(2), c.u2(4), c.u2(0), c.u2(0);
  c.u2(2);  // methods
  const int pairs = int(std::size(kDenseKeys));
  // 0 iload_0 | 1 lookupswitch, padded to 4 | the cases from 12 + 8n, five
  // bytes each (iload_0, bipush, iadd, ireturn) | the default (iload_0,
  // ineg, ireturn).
  std::vector<uint8_t> f = {0x1A, 0xAB, 0, 0};
  auto word = [&](int32_t v) {
    for (int shift : {24, 16, 8, 0}) f.push_back(uint8_t(uint32_t(v) >> shift));
  };
  const int cases = 12 + 8 * pairs;
  word(cases + 5 * pairs - 1);
  word(pairs);
  for (int i = 0; i < pairs; ++i) word(kDenseKeys[i]), word(cases + 5 * i - 1);
  for (int i = 0; i < pairs; ++i) f.insert(f.end(), {0x1A, 0x10, uint8_t(7 * (i + 1)), 0x60, 0xAC});
  f.insert(f.end(), {0x1A, 0x74, 0xAC});
  addMethod(c, jvm::ACC_STATIC, 5, 6, 2, 1, f);
  std::vector<uint8_t> main;
  for (int k : kDenseProbes) main.insert(main.end(), {0xB2, 0x00, 0x0F, 0x10, uint8_t(k), 0xB8, 0x00, 0x17, 0xB6, 0x00, 0x15});
  main.push_back(0xB1);
  addMethod(c, jvm::ACC_PUBLIC | jvm::ACC_STATIC, 8, 9, 2, 1, main);
  c.u2(0);  // class attributes
  return c.b;
}

}  // namespace

// A dense lookup switch whose every case block only the switch enters: its
// jump table, one entry per key value from the first key to the last (the
// default's block for the values between the keys), lies in the data
// tables after the method body; every key, matching or not, takes its
// case, on each processor model.
TEST(EmitRun, ADenseLookupSwitchKeepsItsTableOverTheKeyRangeInTheDataTables) {
  TempDir classes;
  writeClass(classes, "DenseLookup", denseLookupClass());
  std::string expected;
  for (int k : kDenseProbes) {
    int answer = -k;
    for (size_t i = 0; i < std::size(kDenseKeys); ++i)
      if (kDenseKeys[i] == k) answer = k + 7 * int(i + 1);
    expected += std::to_string(answer) + "\n";
  }
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    TempDir dir;
    ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", "NINLINING;NDATAFLOW;NPRIVATIZE;NBUILTIN"},
                  {"DARU_PROCESSOR_TYPE", type}};
    testing::internal::CaptureStderr();
    const jit_harness::compare_result r =
        jit_harness::compile_run_compare({jvm::bootClassFolder(), classes.file("")}, "DenseLookup", &attachOnly, {});
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.matches()) << r.interpreted << "\n---\n" << r.compiled;
    EXPECT_EQ(r.compiled, expected);
    const std::string gen = readText(dir.file("gen.txt"));
    ASSERT_TRUE(compiledMethods(gen, "DenseLookup").count("f"));
    const std::string code = methodSection(gen, "DenseLookup", "f");
    // Every successor is reached straight: no density line.
    EXPECT_EQ(code.find("Ratio of lookupswitch"), std::string::npos);
    const size_t section = code.find("DATATABLE SECTION");
    ASSERT_NE(section, std::string::npos);
    const std::string tables = code.substr(section, code.find("SYNC SLOW PATH SECTION", section) - section);
    EXPECT_EQ(occurrences(tables, ": bebafeca\n"), 13u) << tables;
    // The 13 entries are patched with block addresses, 4 of them the default's.
    const std::regex entry(R"(bpNext->destbb: (\d+)\n    base: 0x[0-9a-f]+ dest: 0x[0-9a-f]+ short\?: 0\n    &patch\[-1\]: 0x([0-9a-f]+))");
    std::map<std::string, int> byBlock;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), entry); it != std::sregex_iterator(); ++it)
      if (tables.find((*it)[2].str() + ": bebafeca") != std::string::npos) ++byBlock[(*it)[1].str()];
    int most = 0, total = 0;
    for (const auto& [block, n] : byBlock) most = std::max(most, n), total += n;
    EXPECT_EQ(total, 13);
    EXPECT_EQ(most, 4);
  }
}

// Interface calls (a hand-written class): a receiver whose class has the
// callee's interface alone is dispatched in line, one with more interfaces
// (String) through the slow path, whose jg is short in a method that small;
// a receiver whose only interface is another one fails in line, and one
// without the interface in the slow path, with the same error and message,
// caught in the method.
TEST(EmitRun, InterfaceCallsDispatchInLineOrThroughTheSlowPathAndFailAlike) {
  TempDir classes;
  writeClass(classes, "IntfChecks", interfaceChecksClass());
  for (const char* type : {"4", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiledOn({jvm::bootClassFolder(), classes.file("")}, "IntfChecks", type);
    // The run time names the classes as Java does (the interpreter with
    // slashes), in line and in the slow path alike.
    EXPECT_EQ(run.result.compiled,
              "7\n3\n"
              "java.lang.IncompatibleClassChangeError: class IntfChecks does not implement interface "
              "java.lang.Runnable\n"
              "java.lang.IncompatibleClassChangeError: class java.lang.String does not implement interface "
              "java.lang.Runnable\n");
    const std::set<std::string> compiled = compiledMethods(run.gen, "IntfChecks");
    for (const char* name : {"f", "g"}) EXPECT_TRUE(compiled.count(name)) << name;
    const std::string f = methodSection(run.gen, "IntfChecks", "f");
    EXPECT_NE(f.find("jgt short"), std::string::npos) << f;
    const std::string g = methodSection(run.gen, "IntfChecks", "g");
    EXPECT_NE(g.find("call ofs_exc_incompatible_class_change_invokeinterface"), std::string::npos) << g;
  }
}

// The slow paths of a method's interface calls follow in site order, one
// for each call and each back to its own call.
TEST(EmitRun, InterfaceSlowPathsFollowInSiteOrder) {
  const CompiledRun run = runCompiled("HeldEntries", "6");
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  const std::string join = methodSection(run.gen, "HeldEntries", "joinEntries");
  const size_t section = join.find("========== INTERFACE INVOCATION JUMP SECTION =========\n");
  ASSERT_NE(section, std::string::npos) << join;
  const std::string paths = join.substr(section, join.find("========== VIRTUALOBJECT", section) - section);
  std::vector<uint32_t> resumes;
  const std::regex back(R"(\n  jmp  ([0-9a-f]{8})h)");
  for (std::sregex_iterator it(paths.begin(), paths.end(), back), end; it != end; ++it)
    resumes.push_back(uint32_t(std::stoul((*it)[1].str(), nullptr, 16)));
  EXPECT_EQ(resumes.size(), occurrences(join.substr(0, section), "  register_invokeinterface\n"));
  EXPECT_EQ(occurrences(paths, "call ofs_get_invokeinterf_mb_and_set_guess"), resumes.size());
  EXPECT_GE(resumes.size(), 3u);
  for (size_t i = 1; i < resumes.size(); ++i) EXPECT_LT(resumes[i - 1], resumes[i]) << paths;
}

// Long compare-and-branch whose taken branch is laid out next: the first
// pass reverses the jump to fall through, and the second must generate the
// same reversed jump (it branched on the original condition and returned
// 64 trailing zeros for 64). The methods run compiled with the
// interpreter's output on each processor model.
TEST(EmitRun, AReversedLongBranchStaysReversedInTheSecondPass) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("BranchCode", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_NE(run.result.interpreted.find("6 1 "), std::string::npos) << run.result.interpreted;
    const std::set<std::string> compiled = compiledMethods(run.gen, "BranchCode");
    for (const char* name : {"trailingZeros", "sign", "countBelow", "equalPairs"}) EXPECT_TRUE(compiled.count(name)) << name;
  }
}

// Dense switches compiled as jump tables (a default case storing a
// constant, gaps between the keys filled with the default, cases storing
// into two places, cases using values held in registers across the
// dispatch, more live values than registers, cases at the top of the int
// range), over keys below, inside, between and above the cases (wrapped
// past the maximum for the last), and a hundred sparse keys searched at
// run time: every method but main runs compiled, on each processor model,
// with the interpreter's output. The table's entry is loaded through a register of
// its own: with the key's register handed out again for the table's
// address ("mov edx, [edx+edx*4]"), the jump went to an address read from
// nowhere and the program ended in a NullPointerException; with the
// table's register taken after the state the cases start from was saved,
// a value it had held was taken for still there ("crowded").
TEST(EmitRun, SwitchMethodsRunCompiledWithTheInterpretersOutput) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("Switches", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "Switches");
    for (const char* name : {"dense", "gaps", "twoPlaces", "kept", "crowded", "top"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(compiled.count(name));
      // The second pass's dispatch: "mov K, [B+K*4]" then "jmp K".
      const size_t pass = run.gen.find(std::string("Entering 2th pass: Switches/") + name + " ");
      ASSERT_NE(pass, std::string::npos);
      const size_t sw = run.gen.find("GEN_Q: SWITCH", pass);
      ASSERT_NE(sw, std::string::npos);
      const size_t load = run.gen.find("*4]", sw);
      ASSERT_NE(load, std::string::npos);
      const size_t open = run.gen.rfind('[', load);
      const size_t plus = run.gen.find('+', open);
      const std::string base = run.gen.substr(open + 1, plus - open - 1);
      const std::string index = run.gen.substr(plus + 1, load - plus - 1);
      EXPECT_NE(base, index) << run.gen.substr(sw, load - sw + 3);
      EXPECT_NE(run.gen.find("jmp " + index, load), std::string::npos);
    }
    // A hundred sparse keys are searched at run time: the helper call and
    // the address table behind it.
    EXPECT_TRUE(compiled.count("hundred"));
    const size_t pass = run.gen.find("Entering 2th pass: Switches/hundred ");
    ASSERT_NE(pass, std::string::npos);
    EXPECT_NE(run.gen.find("call ofs_lookupswitch", pass), std::string::npos);
  }
}

// A list held only in a callee-saved register across a loop that stores
// into an array of references: the store check takes that register for its
// call and the list must survive it (it was lost, and the second element
// read a stale slot).
TEST(EmitRun, AValueMovedAsideForTheStoreCheckSurvivesItsCall) {
  expectCompiledRuns("HeldLocals", {"6 to,be,or,not,to,be\n", "1 1\n"}, {"copyParts"});
}

// A builder held only in a callee-saved register across interface calls:
// the calls take two such registers as work and the builder must survive
// them.
TEST(EmitRun, AValueMovedAsideForAnInterfaceCallSurvivesTheCall) {
  expectCompiledRuns("HeldEntries", {"{}\n", "{a=1, b=2, c=3}\n"}, {"joinEntries"});
}

// hashCode called through an interface whose method resolves to Object's
// is dispatched through the receiver's method table (the interface dispatch
// raised IncompatibleClassChangeError); the calls the front end makes
// calls of Object's methods on a possible array (hashOf, textOf, same) run
// compiled too.
TEST(EmitRun, ObjectMethodsCalledThroughAnInterfaceDispatchVirtually) {
  expectCompiledRuns("InterfaceObjectCalls", {"hash 44 square true false true true\n", "entry 108\n"},
                     {"entryHash", "hashOf", "textOf", "same"});
}

// One call site of Object's toString, equals and hashCode sees arrays (they
// call Object's method) and objects that override it (the receiver's
// method table), and floating-point call results stay on the operand
// stack for the arithmetic after them (nested, float and double, one
// dropped): the methods run compiled with the runtime's output on each
// processor model.
TEST(EmitRun, ObjectMethodsOnPossibleArraysAndFloatingResultsOnTheStackRunCompiled) {
  expectCompiledRuns("ObjectResults",
                     {"[I@ true false true\nnamed a true true true\n[Ljava.lang.String;@ true false true\n"
                      "text true false true\nnamed bc true false true\n5.5 14.0 6.0 -0.0\n"},
                     {"main", "textOf", "same", "hashOf", "sum", "twice", "mixed", "dropped"});
}

// Floating-point results of calls made by compiled code reach the caller
// whichever way the callee runs: virtual calls of compiled overrides of
// double and float methods, a virtual call of a method the skip filter
// leaves to the interpreter, static calls through the interpreter's gate.
// A virtual call that resolves to an interface's method (the class
// inherits it unimplemented) has no method-table slot of its own: it
// dispatches through the receiver's interfaces, with the right result.
// Remainders whose reduction takes several steps keep the reference live
// in EAX across the loop.
TEST(EmitRun, FloatingPointCallResultsAndLongRemaindersKeepTheInterpretersOutput) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("FpResults", type, {{"DARU_SKIPSUBOPT", "OFF"}, {"DARU_SKIPMBNAME", "slow*"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    for (const char* text : {"[4.0]\n[6.75]\n[0.25]\n", "2.5 0.5 0.25\n0.125 1.25 -1.0\n", "1.5 0.5 -0.0 -0.0 5.0E299 1.0E38\n",
                             "1.0E300 % 2.0 = 0.0, NaN\n", "-1.7976931348623157E308 % 0.1 = -0.050000000000000044, NaN\n",
                             "3.4E38 % 7.0 = 2.0, 1.0\n"})
      EXPECT_NE(run.result.compiled.find(text), std::string::npos) << text << "\n" << run.result.compiled;
    const std::set<std::string> outer = compiledMethods(run.gen, "FpResults");
    for (const char* name : {"viaGate", "remainders"}) EXPECT_TRUE(outer.count(name)) << name;
    EXPECT_FALSE(outer.count("slowHalf"));
    EXPECT_TRUE(compiledMethods(run.gen, "FpResults$Body").count("weigh"));
    EXPECT_TRUE(compiledMethods(run.gen, "FpResults$Rock").count("mass"));
    EXPECT_FALSE(compiledMethods(run.gen, "FpResults$Rock").count("slowDensity"));
    EXPECT_TRUE(compiledMethods(run.gen, "FpResults$Base").count("describe"));
  }
}

// Without the option that switches the scheduler off, methods compiled for
// the processors it serves ran wrong code (an instruction emitted past the
// ones still waiting in the scheduling window: a division by a constant
// divided by garbage, other methods crashed; an instruction written
// straight into the code now goes behind what the window holds): every
// emitter fixture keeps the interpreter's output without that option on
// each processor model.
// Loops whose back-edge jump follows a field store still waiting in the
// window: the jump must count from the store's final place (it reached the
// store's last bytes as an instruction and crashed or looped wrongly).
TEST(EmitRun, AJumpWrittenBehindTheWindowLandsOnItsTarget) {
  std::string scheduled = kLevelZero;
  scheduled.replace(scheduled.find("NSCHEDULE"), std::string("NSCHEDULE").size(), "SCHEDULE");
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("FieldLoops", type, {{"DARU_COMPILEOPT", scheduled}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, "10 6 0 0 20 \n32 2020\n");
    const std::set<std::string> compiled = compiledMethods(run.gen, "FieldLoops");
    for (const char* name : {"lineLength", "letters", "meet"}) EXPECT_TRUE(compiled.count(name)) << name;
  }
}

// SCHEDULE opens the window on every model (the i486 included).
TEST(EmitRun, WithTheWindowOpenTheResultsStayTheInterpreters) {
  std::string scheduled = kLevelZero;
  scheduled.replace(scheduled.find("NSCHEDULE"), std::string("NSCHEDULE").size(), "SCHEDULE");
  for (const char* cls : {"IntCode", "CallCode", "LongCode", "FloatCode", "ObjectCode", "ArrayCode", "AllocCode",
                          "InitCode", "Switches", "BranchCode", "SyncCode", "FpResults"})
    for (const char* type : {"4", "5", "6"}) {
      SCOPED_TRACE(std::string(cls) + " " + type);
      const CompiledRun run = runCompiled(cls, type, {{"DARU_COMPILEOPT", scheduled}});
      EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
      EXPECT_FALSE(compiledMethods(run.gen, cls).empty());
    }
}

// The same for the object results, handlers and loops (a test of its own:
// a process that has made many machines loses the current environment).
TEST(EmitRun, WithTheWindowOpenObjectResultsHandlersAndLoopsStayTheInterpreters) {
  std::string scheduled = kLevelZero;
  scheduled.replace(scheduled.find("NSCHEDULE"), std::string("NSCHEDULE").size(), "SCHEDULE");
  for (const char* cls : {"ObjectResults", "TryCode", "Loops"})
    for (const char* type : {"4", "5", "6"}) {
      SCOPED_TRACE(std::string(cls) + " " + type);
      const CompiledRun run = runCompiled(cls, type, {{"DARU_COMPILEOPT", scheduled}});
      EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
      EXPECT_FALSE(compiledMethods(run.gen, cls).empty());
    }
}

// Float and double locals read by the operations from their frame slots,
// int locals that die in their blocks, more live ints than registers, int
// fields, statics and array elements folded into the add, sub, and, or,
// xor, compare, return or conversion to float or double that use them,
// reference fields and statics compared with null and with each other (a
// null object and indexes out of range among them), and floating-point
// values live across calls, branches and loops: the methods run compiled
// with the interpreter's output on each processor model, the subtractions
// and divisions of two locals load only their first operand, a folded
// field load emits nothing of its own, floating-point arguments are pushed
// straight from their locals' slots, and a zero constant is set by xor.
// The output is the installed runtime's.
TEST(EmitRun, OperandsReadWhereTheyLieKeepTheInterpretersOutput) {
  auto section = [](const std::string& gen, const std::string& method) {
    const size_t at = gen.find("Entering 2th pass: MemOperands/" + method + " ");
    if (at == std::string::npos) return std::string();
    return gen.substr(at, gen.find("register_committed_code0", at) - at);
  };
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    // The quadruples as level 2 leaves them without its optimising passes.
    const CompiledRun run =
        runCompiled("MemOperands", type, {{"DARU_COMPILEOPT", std::string(kLevelZero) + ";NQOPTIMIZE;NLOOPVERSIONING"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    // What the installed runtime printed.
    EXPECT_EQ(run.result.compiled, readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/MemOperands.txt"));
    const std::set<std::string> compiled = compiledMethods(run.gen, "MemOperands");
    for (const char* name : {"mix", "compares", "crowded", "dops", "fops", "acrossCalls", "acrossBlocks", "fields",
                             "statics", "fieldCompares", "walk", "ofNull", "stacked", "elements", "element", "getA",
                             "getTotal", "at", "guarded", "average", "floats", "halfA", "constantFirst", "links"})
      EXPECT_TRUE(compiled.count(name)) << name;
    // Each use names its operation and the folded load (IOP2 4, ICMP2 9,
    // ICMP1 8, ACMP1 38, ACMP2 39, IRETURN 43, I2F 85, I2D 86; IALOAD 6,
    // IGETFIELD 60, AGETFIELD 64, IGETSTATIC 70, AGETSTATIC 74).
    const std::string fields = section(run.gen, "fields"), statics = section(run.gen, "statics");
    const std::string compares = section(run.gen, "fieldCompares");
    EXPECT_NE(fields.find("memoprnd - used for opc=4(def=60)"), std::string::npos) << fields;
    EXPECT_NE(statics.find("memoprnd - used for opc=4(def=70)"), std::string::npos) << statics;
    EXPECT_NE(compares.find("memoprnd - used for opc=9(def=60)"), std::string::npos) << compares;
    // A double and a float argument copied from their locals' slots by
    // pushes (push dword [esp+disp8]: ff 74 24), two words and one.
    const std::string calls = section(run.gen, "acrossCalls");
    EXPECT_GE(occurrences(calls, ": ff7424"), 3u) << calls;
    for (const auto& [method, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"getA", "memoprnd - used for opc=43(def=60)"}, {"getTotal", "memoprnd - used for opc=43(def=70)"},
             {"at", "memoprnd - used for opc=43(def=6)"}, {"average", "memoprnd - used for opc=86(def=6)"},
             {"floats", "memoprnd - used for opc=85(def=6)"}, {"halfA", "memoprnd - used for opc=86(def=60)"},
             {"halfA", "memoprnd - used for opc=86(def=70)"}, {"constantFirst", "memoprnd - used for opc=8(def=60)"},
             {"constantFirst", "memoprnd - used for opc=8(def=6)"}, {"links", "memoprnd - used for opc=38(def=64)"},
             {"links", "memoprnd - used for opc=38(def=74)"}, {"links", "memoprnd - used for opc=39(def=74)"}})
      EXPECT_NE(section(run.gen, method).find(text), std::string::npos) << method;
    // The getter loads the field into the result register and returns.
    EXPECT_NE(section(run.gen, "getA").find("mov eax, [eax+08h]"), std::string::npos) << section(run.gen, "getA");
    // The loop's counters start at zero by xor.
    const std::string crowded = section(run.gen, "crowded");
    EXPECT_FALSE(std::regex_search(crowded, std::regex("mov e[a-z]+, 00000000h"))) << crowded;
    EXPECT_TRUE(std::regex_search(crowded, std::regex("xor (e[a-z]+), \\1 "))) << crowded;
    const std::string elements = section(run.gen, "elements");
    for (const char* text : {"memoprnd - used for opc=4(def=6)", "memoprnd - used for opc=9(def=6)"})
      EXPECT_NE(elements.find(text), std::string::npos) << text << "\n" << elements;
    const size_t load = fields.find("GEN_Q: IGETFIELD");
    ASSERT_NE(load, std::string::npos);
    const std::string afterLoad = fields.substr(load, fields.find("GEN_Q: IOP2", load) - load);
    EXPECT_EQ(afterLoad.find("; "), std::string::npos) << "the folded load emitted code:\n" << afterLoad;
    // Floating-point locals the register manager loads onto the x87 stack
    // at a block's entry are given up before an operation: no method falls
    // back to the lower optimisation level.
    EXPECT_EQ(run.gen.find(" with opt=0"), std::string::npos);
    const std::string dops = section(run.gen, "dops"), fops = section(run.gen, "fops");
    for (const char* text : {"fsub real8 ptr [esp+", "fdiv real8 ptr [esp+", "fmul real8 ptr [esp+"})
      EXPECT_NE(dops.find(text), std::string::npos) << text << "\n" << dops;
    for (const char* text : {"fsub real4 ptr [esp+", "fmul real4 ptr [esp+"})
      EXPECT_NE(fops.find(text), std::string::npos) << text << "\n" << fops;
  }
}

// Zero constants where the condition flags matter (counters and flags
// started at zero, zero kept across compare-and-branch, long and floating
// compares with two jumps on one compare, carries next to zero words) give
// java's results at level 0 on each processor model and at level 2; the
// compiled methods set no register to zero by a move.
TEST(EmitRun, ZeroConstantsBesideLiveFlagsKeepJavasResults) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/ZeroFlags.txt");
  ASSERT_FALSE(expected.empty());
  expectRunsAtLevelsZeroAndTwo(
      "ZeroFlags", expected,
      {"countBelow", "pick", "anyZero", "signOfLong", "compareDoubles", "carries", "nested", "zeroMinusCompare"},
      [](const CompiledRun& run) {
        const size_t from = run.gen.find("Entering 2th pass: ZeroFlags/");
        ASSERT_NE(from, std::string::npos);
        const std::string own = run.gen.substr(from, run.gen.find("Entering 2th pass: ZeroFlags/main") - from);
        EXPECT_FALSE(std::regex_search(own, std::regex("mov e[a-z]+, 00000000h"))) << own;
      });
}

// Arguments read straight from memory where the load comes right before
// its copy (a static in an argument register and in memory, a reference
// field) give java's results at level 0 on each processor model and at
// level 2, the loads folded into the argument copies.
TEST(EmitRun, ArgumentsReadStraightFromMemoryKeepJavasResults) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/FoldedArguments.txt");
  ASSERT_FALSE(expected.empty());
  expectRunsAtLevelsZeroAndTwo("FoldedArguments", expected, {"passes", "three", "five", "name"},
                               [](const CompiledRun& run) {
                                 // The statics into a register and into memory,
                                 // the reference field into a register.
                                 EXPECT_GE(occurrences(run.gen, "memoprnd - used for opc=122(def=70)"), 2u);
                                 EXPECT_GE(occurrences(run.gen, "memoprnd - used for opc=138(def=64)"), 1u);
                               });
}

// Selects made by the bytecode patterns and the goto elimination compile to
// a compare and conditional moves, or jumps around loads on a processor
// without them, with Java's results.
TEST(EmitRun, SelectsPickTheValueTheirCompareDecides) {
  for (const char* type : {"5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("Selects", type, {{"DARU_COMPILEOPT", "NINLINING"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, recordedJavaOutput("Selects"));
    const std::set<std::string> compiled = compiledMethods(run.gen, "Selects");
    for (const char* name : {"positive", "twoLocals", "clamp", "raised", "pick", "orNull"})
      EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_NE(run.gen.find("GEN_Q: ICMOVE_I"), std::string::npos);
    EXPECT_NE(run.gen.find("GEN_Q: ACMOVE_I"), std::string::npos);
    EXPECT_EQ(run.gen.find("  cmov") != std::string::npos, std::string(type) == "6");
  }
}

// Fields at the edges: int, float and double fields of a null object (the
// compiled method throws, also with floating values pending, and a handler
// of its own catches), float and double zeros of both signs, int constants
// into fields past a byte's displacement, long halves and statics holding
// edge floating values: java's output on each processor model and at
// level 2.
TEST(EmitRun, FieldEdgesKeepJavasResults) {
  const std::string expected = readText(std::string(FRONTEND_EXPECTED_DIR) + "/FieldEdges.txt");
  ASSERT_FALSE(expected.empty());
  expectRunsAtLevelsZeroAndTwo(
      "FieldEdges", expected,
      {"nullField", "nullStore", "nullFloat", "nullDouble", "nullFloatStore", "nullDoubleStore", "caughtInside", "zeros",
       "constants", "longs", "edges", "widen", "nullArray"});
}

// Long compares that branch, every condition on edge values of pairs, of
// a pair and a constant, of widened ints and of long fields, statics and
// elements: java's output on each processor model and at level 2, the
// jumps after the second compare named on the code trace, the static's
// words compared where they lie.
TEST(EmitRun, LongBranchesKeepJavasResults) {
  const std::string expected = readText(std::string(FRONTEND_EXPECTED_DIR) + "/LongBranches.txt");
  ASSERT_FALSE(expected.empty());
  expectRunsAtLevelsZeroAndTwo("LongBranches", expected, {"pairs", "constants", "ints", "fields", "steps"},
                               [](const CompiledRun& run) {
                                 const std::string pairs = methodSection(run.gen, "LongBranches", "pairs");
                                 EXPECT_GE(occurrences(pairs, " JMP for LCMP2 "), 4u) << pairs;
                                 const std::string fields = methodSection(run.gen, "LongBranches", "fields");
                                 const std::regex inMemory(R"(  cmp e[a-z]{2}, \[-?[0-9a-f]+h\])");
                                 const auto found = std::distance(
                                     std::sregex_iterator(fields.begin(), fields.end(), inMemory), std::sregex_iterator());
                                 EXPECT_EQ(found, 2) << fields;
                               });
}

// A string constant is read from its constant-pool slot (the slot, not
// the string, is the constant); long fields stored from ints keep java's
// values. java's output on each processor model.
TEST(EmitRun, StringConstantsAreReadFromTheirSlots) {
  const std::string expected = readText(std::string(FRONTEND_EXPECTED_DIR) + "/FieldForms.txt");
  ASSERT_FALSE(expected.empty());
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("FieldForms", type, {{"DARU_COMPILEOPT", jvmrun::kDefaultCompileOptions}});
    EXPECT_EQ(run.result.compiled, expected);
    const std::string text = methodListing(run.gen, "FieldForms", "text");
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(mov eax, \[ADDR\])"))) << text;
  }
}

// A product with the constant 2.0 adds the other source to itself: java's
// output on each processor model and at level 2 (edge values included);
// at level 0, with jvmrun's options and with the dataflow passes, each
// such method's listing has fadd ST, ST(0) and neither a multiply nor the
// constant's load, whether the other source is a local or on the operand
// stack (a field, an element, a sum, a widened float); a division by 0.5
// that constant folding turns into the product by 2.0 as well.
TEST(EmitRun, ProductsByTwoAreTheOtherSourceAddedToItself) {
  const std::string expected = readText(std::string(FRONTEND_EXPECTED_DIR) + "/Doublings.txt");
  ASSERT_FALSE(expected.empty());
  const std::initializer_list<const char*> methods = {"twice",   "twiceLeft", "twiceDouble", "twiceDoubleLeft",
                                                      "kept",    "ofField",   "ofElement",   "intoField",
                                                      "ofSum",   "widened"};
  expectRunsAtLevelsZeroAndTwo("Doublings", expected, methods);
  const std::pair<const char*, std::string> runs[] = {{"4", kLevelZero},
                                                      {"6", jvmrun::kDefaultCompileOptions},
                                                      {"6", "NINLINING;NPRIVATIZE;NMMI2JIT;NBUILTIN"}};
  for (const auto& [type, options] : runs) {
    SCOPED_TRACE(std::string(type) + " " + options);
    const CompiledRun run = runCompiled("Doublings", type, {{"DARU_COMPILEOPT", options}});
    EXPECT_EQ(run.result.compiled, expected);
    for (const char* method : methods) {
      SCOPED_TRACE(method);
      const std::string text = methodListing(run.gen, "Doublings", method);
      EXPECT_NE(text.find("fadd ST, ST(0)"), std::string::npos) << text;
      EXPECT_EQ(text.find("fmul"), std::string::npos) << text;
      EXPECT_EQ(text.find("fld1"), std::string::npos) << text;
    }
    const std::string half = methodListing(run.gen, "Doublings", "byHalf");
    EXPECT_NE(half.find("fadd ST, ST(0)"), std::string::npos) << half;
  }
}

// A block that reads a static of one class twice makes one initialisation
// site: the second finds it made (the run still initialises the class once,
// where the interpreter does).
TEST(EmitRun, OneInitialisationSitePerClassAndBlock) {
  const CompiledRun run = runCompiled("InitCode", "6");
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  const std::string table = methodSection(run.gen, "InitCode", "readTable");
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(occurrences(table, "static initializer call for 0x"), 1u) << table;
  EXPECT_EQ(occurrences(methodSection(run.gen, "InitCode", "readLazy"), "is already generated"), 0u);
}

// The gen trace lists each local after the arguments with its frame slot
// after the compaction (-1 unused) and its use count.
TEST(EmitRun, TheGenTraceListsTheLocalsCompaction) {
  const CompiledRun run = runCompiled("InitCode", "6");
  EXPECT_TRUE(run.result.matches());
  EXPECT_NE(run.gen.find("Local Spill Offset Table for InitCode/readTable\n"
                         "    Orig ofst      New ofst      Spill count\n"
                         "         1             -1            0\n"),
            std::string::npos)
      << run.gen.substr(0, 4000);
}

// An argument that arrives in a register and is given a new value in a loop
// (count's n &= n - 1): the copy into its local passes eax along the local's
// web, so the later definition prefers eax (D 01) and the loop keeps n there.
TEST(EmitRun, AnArgumentsRegisterBecomesThePreferenceOfItsLocalsLaterDefinitions) {
  const CompiledRun run = runCompiled("IntCode", "6");
  ASSERT_TRUE(run.result.matches());
  const size_t at = run.gen.find("Entering 2th pass: IntCode/count");
  ASSERT_NE(at, std::string::npos);
  const std::string body = run.gen.substr(at, run.gen.find("USE_REGS", at) - at);
  const size_t copy = body.find("GEN_Q: ILOCALCOPY");
  const size_t redefinition = body.find("GEN_Q: IOP2(&)");
  ASSERT_NE(copy, std::string::npos) << body;
  ASSERT_NE(redefinition, std::string::npos) << body;
  EXPECT_LT(copy, redefinition);
  const std::string line = body.substr(redefinition, body.find('\n', redefinition) - redefinition);
  EXPECT_NE(line.find("(D 01)   LI5   ="), std::string::npos) << line;
  EXPECT_NE(body.find("and eax, ecx", redefinition), std::string::npos) << body;
}

// The three integer argument words travel in EAX, EDX and ECX; there is no
// fourth argument register.
TEST(EmitRun, ArgumentWordsTravelInEaxEdxEcx) {
  const int expected[] = {torvane::EAX, torvane::EDX, torvane::ECX};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(torvane::int_arg_reg(k), expected[k]) << k;
  EXPECT_DEATH(torvane::int_arg_reg(3), "arg_idx < N_PASSED_INT_REG");
}

// RegWebs.steps reads its fourth argument d, which arrives in memory, in
// the loop's test (into ebx) before the body gives d a new value: the
// register the read took becomes the preference of that later definition
// (D 08, ebx in the manager's order), and the loop keeps d in ebx.
TEST(EmitRun, ARegisterTakenForAReadBecomesThePreferenceOfTheLocalsLaterDefinitions) {
  const CompiledRun run = runCompiled("RegWebs", "6");
  ASSERT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, "67\n44\n0\n");
  const std::string body = methodSection(run.gen, "RegWebs", "steps");
  const size_t test = body.find("GEN_Q: ICMP2");
  const size_t redefinition = body.find("GEN_Q: IOP2(-)");
  ASSERT_NE(test, std::string::npos) << body;
  ASSERT_NE(redefinition, std::string::npos) << body;
  EXPECT_NE(body.find("cmp ebx, eax", test), std::string::npos) << body;
  const std::string line = body.substr(redefinition, body.find('\n', redefinition) - redefinition);
  EXPECT_NE(line.find("(D 08)   LI3   ="), std::string::npos) << line;
  EXPECT_NE(body.find("sub ebx, ecx", redefinition), std::string::npos) << body;
}
