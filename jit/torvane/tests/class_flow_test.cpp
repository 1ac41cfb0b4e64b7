// Class flow on the bytecode form over the class-flow fixture: the casts
// and instance tests it decides (a local holding only objects made here of
// a class the machine finds a subclass of the target, interfaces
// included) and those it leaves, the load stored
// into its own local it drops (a handler knows nothing of the classes its
// region stored), and the fixture program compiled with the
// analyses on and off, the failing cast throwing as Java does.
#include "jit/torvane/backend/stack_regs.h"
#include "bytecode_dataflow_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

namespace {

using namespace torvane;
using namespace torvane_test;

class ClassFlowTest : public BytecodeDataflowTest {
 protected:
  void SetUp() override {
    BytecodeDataflowTest::SetUp();
    useDataflowFixture("ClassFlow");
  }
  // The argument classes class flow left on each call, and the marks of the
  // casts it could not decide.
  std::string mapsAndHints(const char* name) {
    FrontEndRun run(method(name));
    driverTrace(run, name);
    return listing(run.minfo, [](const codeattribute* c) {
      std::string text;
      if (Get_OPC(c->op) == OPC_CHECKCAST) {
        if (c->op & CATTR_CAST_HINT_OBJECT) text += "  object made here";
        if (c->op & CATTR_CAST_HINT_ARRAY) text += "  array made here";
      }
      if (!c->map || Get_OPC(c->op) == OPC_CHECKCAST) return text;
      for (int i = 0; i < c->map->count; ++i) {
        text += " [";
        for (const stackmap_desc* d = c->map->entries[i].desc; d; d = d->next) {
          const std::string fresh = (d->flags & STACKMAP_DESC_NEW) ? " new" : "";
          if (d->kind == STACKMAP_DESC_CLASS)
            text += "(class " + std::string(static_cast<const ClassClass*>(d->record)->name) + fresh + ")";
          else if (d->kind == STACKMAP_DESC_RECORD)
            text += "(field " + std::string(static_cast<const jvm::fieldblock*>(d->record)->name) + ")";
          else if (d->kind == STACKMAP_DESC_TEXT)
            text += "(type " + std::string(d->text, d->length) + fresh + ")";
          if (d->kind == STACKMAP_DESC_RANGE) break;
        }
        text += "]";
      }
      return text;
    });
  }
};

TEST_F(ClassFlowTest, CastsAndTestsPerMethod) {
  for (const char* name : {"castAfterNew", "testAfterNew", "twoClasses", "wrongCast", "parameter", "selfStore", "afterHandler",
                           "castAfterCast", "stringCast", "arrayCast", "passes", "castToInterface", "testInterface",
                           "testOtherInterface", "wrongInterfaceCast"}) {
    SCOPED_TRACE(name);
    compareGolden(std::string("classflow_") + name, analyse(name) + mapsAndHints(name));
  }
}

// An object made here passes to an interface its class implements, itself
// or through its superclass: the cast goes and the test is 1. One it does
// not implement leaves both to the code, the cast marked.
TEST_F(ClassFlowTest, InterfaceTargetsOfObjectsMadeHere) {
  struct Case {
    const char* name;
    const char* rewrite;  // the trace line's end, or null for none
    bool marked;
  };
  for (const Case& c : {Case{"castToInterface", "CHECKCAST -> NOP\n", false},
                        Case{"testInterface", "INSTANCEOF -> ICONST 1\n", false},
                        Case{"testOtherInterface", nullptr, false}, Case{"wrongInterfaceCast", nullptr, true}}) {
    SCOPED_TRACE(c.name);
    const std::string trace = analyse(c.name);
    if (c.rewrite)
      EXPECT_NE(trace.find(c.rewrite), std::string::npos) << trace;
    else
      EXPECT_EQ(trace.find("bbidx:"), std::string::npos) << trace;
    EXPECT_EQ(mapsAndHints(c.name).find("object made here") != std::string::npos, c.marked);
  }
}

TEST(ClassFlow, TheFixtureGivesTheSameOutputWithTheAnalysesOnAndOff) {
  compareWithAnalysesOnAndOff("ClassFlow", 6,
                              {"case 3 threw ClassCastException", "case 4 threw ClassCastException", "castAfterNew 21",
                               "case 6 threw ClassCastException", "case 7 threw ClassCastException", "castAfterCast 10",
                               "stringCast 10 arrayCast 8", "passes 27", "guarded 61", "castToInterface 10",
                               "testInterface 7", "testOtherInterface 8", "case 13 threw ClassCastException"});
}

// With inlining on, the guards of the virtual calls inlined on a receiver
// the method made are decided: for the method its class overrides the call
// stays and the inlined path goes, for the one it inherits the other way.
TEST(ClassFlow, TheGuardOfAReceiverMadeHereIsDecided) {
  TempDir dir;
  std::string options = kDataflowOptions;
  for (const std::string off : {"NINLINING;", "NVINLINING;"})
    for (size_t at = options.find(off); at != std::string::npos; at = options.find(off)) options.erase(at, off.size());
  const CompiledRun run = runCompiled("ClassFlow", "6",
                                      {{"DARU_COMPILEOPT", options + ";NCHA"}, {"DARU_DEBUGFILE", dir.file("debug.txt")},
                                       {"DARU_DEBUGLEVEL", "20"}, {"DARU_DEBUGSTATUS", "DFAO"}, {"DARU_FILEMBNAME", "guarded"}});
  EXPECT_TRUE(run.result.matches()) << run.result.compiled;
  EXPECT_NE(run.result.compiled.find("guarded 61"), std::string::npos);
  const std::string debug = readText(dir.file("debug.txt"));
  EXPECT_NE(debug.find("ACMP1_CHECKMB area NE\n"), std::string::npos) << debug;
  EXPECT_NE(debug.find("ACMP1_CHECKMB corners EQ\n"), std::string::npos);
  EXPECT_NE(debug.find(" -> NOP\n"), std::string::npos);
  EXPECT_NE(debug.find(" -> goto "), std::string::npos);
}

}  // namespace
