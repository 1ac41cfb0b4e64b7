// Fields, statics and classes that are not on the class path while the
// methods using them are compiled: the compiled code's sites bind each
// reference on its first run (initialising a class where Java does) and
// run the plain access afterwards; new, arrays of the class, instanceof and
// checkcast resolve the class through the run time; a class that never
// comes raises NoClassDefFoundError from the site, as the interpreter does.
#include "emit_run.h"
#include "jit/torvane/driver/jit_compctrl.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "torvane_fixture.h"

#include <set>
#include <string>

using namespace torvane_test;

namespace {

// The fixture's own classes in one folder, the classes that come late in
// another; LateGone in neither.
SplitClassPath lateClassPath() {
  return SplitClassPath(
      [](const std::string& n) { return n == "LateSites.class" || n.rfind("LateSites$", 0) == 0; },
      [](const std::string& n) { return n == "LateParcel.class" || n == "LateRegistry.class"; });
}

}  // namespace

TEST(LateSites, FieldAndStaticSitesBindOnFirstUseAndRunCompiledAfterwards) {
  const SplitClassPath path = lateClassPath();
  // Each method is compiled before the program runs, with the late classes
  // off the class path.
  const jit_harness::compiler_entry compileAhead = compileAheadWithoutLate(path);
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiledOn(path.classPath(), "LateSites", type, {}, compileAhead);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    for (const char* text : {"61 -4 -5 true\n4886718346 591751049\n-76 8070450542716911625\n5.0 2.0\nLateRegistry initialised\n1 registry "
                             "5000000001 7.0 -3\n",
                             "sum 30\nmade 3 5 6 null true false false null\nmade 3 5 6 null true false false null\n"
                             "caught cast\ncaught store\ncaught negative -2\ncaught gone\n",
                             "caught null\ncaught java.lang.NoClassDefFoundError\ncaught again\n"})
      EXPECT_NE(run.result.compiled.find(text), std::string::npos) << text << "\n" << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "LateSites");
    for (const char* name : {"readInts", "readLong", "lowWord", "readDouble", "readFloat", "next", "writeInts",
                             "writeLong", "writeLongConstant", "writeLongFromInt", "writeLongs", "writeDouble", "writeFloat", "sum",
                             "statics", "label", "big", "scale", "constant", "gone", "goneStore", "make", "row",
                             "isParcel", "asParcel", "makeGone"})
      EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_NE(run.gen.find("register_resolve_code_backpatch"), std::string::npos);
    // The stubs set an empty x87 map with a clear, not a move of 0.
    EXPECT_NE(run.gen.find("RUNTIME RESOLVER CALL SECTION"), std::string::npos);
    EXPECT_EQ(run.gen.find("mov ecx, 00000000h"), std::string::npos);
    // Every site the run reached was rewritten on its first run: the
    // resolvers were entered once per rewrite, never again for a site
    // run twice (but for the class that never comes).
    for (const char* kind : {"GETFIELD", "PUTFIELD", "GETSTATIC", "PUTSTATIC"}) {
      SCOPED_TRACE(kind);
      std::string lower = kind;
      for (char& c : lower) c = char(tolower(c));
      const size_t rewrites = occurrences(run.gen, std::string("----- Code Modification Start for ") + kind + " ");
      EXPECT_GT(rewrites, 0u);
      const size_t gone = lower.find("static") != std::string::npos ? 1 : 0;
      EXPECT_EQ(occurrences(run.gen, "Entering _daru_ResolveClassConstant_" + lower + " "), rewrites + gone);
    }
  }
}

namespace {

// LateCalls's own classes in one folder, the classes it calls in another.
SplitClassPath lateCallPath() {
  return SplitClassPath([](const std::string& n) { return n == "LateCalls.class"; },
                        [](const std::string& n) {
                          return n.rfind("TardyShape", 0) == 0 || n.rfind("TardySquare", 0) == 0 ||
                                 n.rfind("TardyCircle", 0) == 0 || n.rfind("TardyMeasure", 0) == 0 ||
                                 n.rfind("TardyRuler", 0) == 0;
                        });
}

}  // namespace

TEST(LateSites, VirtualAndInterfaceCallsBindOnFirstRunAndDispatchAfterwards) {
  const SplitClassPath path = lateCallPath();
  const jit_harness::compiler_entry compileAhead = compileAheadWithoutLate(path);
  for (const char* type : {"4", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiledOn(path.classPath(), "LateCalls", type, {}, compileAhead);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_NE(run.result.compiled.find("caught null\ncaught null again\n"), std::string::npos) << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "LateCalls");
    for (const char* name : {"area", "scaled", "mixed", "hash", "measure", "sum", "weigh", "areas", "measures"})
      EXPECT_TRUE(compiled.count(name)) << name;
    // Each virtual site is bound once, by rewriting its dispatch area; the
    // interface sites call the resolver, which turns them to the quick
    // lookup.
    // (hash's call is Object's method, resolved at compile time.)
    EXPECT_EQ(occurrences(run.gen, "opc_invokevirtual : method_index="), 4u);
    EXPECT_EQ(occurrences(run.gen, "opc_invokeinterface : method_index="), 4u);
    EXPECT_EQ(occurrences(run.gen, "call ofs_invokeinterface"), 4u);
    // The virtual site's data word: the site kind over two registers; the
    // interface site's words end with the argument words (sum's receiver
    // and three ints, weigh's receiver and a float).
    EXPECT_NE(run.gen.find("  jmp short $+6\n  dd 0006"), std::string::npos);
    EXPECT_NE(run.gen.find("  dd cafebabeh, 0, 4\n"), std::string::npos);
    EXPECT_NE(run.gen.find("  dd cafebabeh, 0, 2\n"), std::string::npos);
    const size_t rewrites = occurrences(run.gen, "----- Code Modification for INVOKEVIRTUAL ");
    EXPECT_EQ(rewrites, 4u);
    EXPECT_EQ(occurrences(run.gen, "Entering _daru_ResolveClassConstant_invoke "), rewrites);
  }
}

// invokestatic and invokespecial naming an interface's method (a static
// method of the program's interface and of the library's, a default method
// called as Shape.super) compile at the first level asked, with the passes
// the defaults leave off and with every pass on, and bind on their first run.
TEST(LateSites, CallsOfAnInterfacesOwnMethodsCompileWithoutARetry) {
  for (const char* options : {kLevelZero, ""}) {
    SCOPED_TRACE(options);
    const CompiledRun run = runCompiled("InterfaceStatics", "6", {{"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, "[apple, fig, pear] triangle sides 3 20\n");
    const std::set<std::string> compiled = compiledMethods(run.gen, "InterfaceStatics");
    for (const char* name : {"unit", "ordered", "main"}) EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_TRUE(compiledMethods(run.gen, "InterfaceStatics$Triangle").count("describe"));
    EXPECT_EQ(run.err.find("Start compilation InterfaceStatics"), std::string::npos) << run.err;
  }
}
