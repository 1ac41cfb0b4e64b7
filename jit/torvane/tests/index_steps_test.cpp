// Element accesses whose index is a literal step off another value run at
// level 2 with copy propagation on: the step marked for the access is still
// computed (String.trim read one element too far right before).
#include "emit_run.h"
#include "torvane_fixture.h"

#include <regex>
#include <set>
#include <string>

using namespace torvane_test;

TEST(IndexSteps, StepsOffALiveIndexReadTheirOwnElement) {
  // Level 2 with the passes whose absence would stop it switched off.
  const char* options = "NINLINING;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQARRAYCHECK;NLOOPVERSIONING";
  for (const char* type : {"4", "6"}) {
    SCOPED_TRACE(type);
    TempDir dir;
    const CompiledRun run =
        runCompiled("IndexSteps", type, {{"DARU_COMPILEOPT", options}, {"DARU_CODEFILE", dir.file("code.txt")}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, "[ab c][x][][]\nlast 2 0\nrises 24 0\nshifted 6 7 8 8\n");
    // Compiled at level 2: no retry at a lower level.
    const std::set<std::string> compiled = compiledMethods(run.gen, "IndexSteps");
    const std::string code = readText(dir.file("code.txt"));
    for (const char* name : {"lastNonBlank", "rises", "shiftDown"}) {
      EXPECT_TRUE(compiled.count(name)) << name;
      EXPECT_EQ(code.find(std::string("Start compilation IndexSteps/") + name + " with opt="), std::string::npos)
          << name;
    }
  }
}

// The steps' definitions are folded into the accesses' addresses: the code
// trace names each fold, and the step is in the displacement (v[e - 1] of
// a char array at 8 - 2, a[i - 1] of a long array at 8 - 8).
TEST(IndexSteps, AStepFoldsIntoTheDisplacementOfItsAccess) {
  const char* options = "NINLINING;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";
  const CompiledRun run = runCompiled("IndexSteps", "6", {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  const struct {
    const char* method;
    const char* access;
  } cases[] = {{"lastNonBlank", R"(movzx \w+, \[\w+\+\w+\*2\+06h\])"}, {"shiftDown", R"(mov \[\w+\+\w+\*8\], )"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string code = methodSection(run.gen, "IndexSteps", c.method);
    EXPECT_NE(code.find("gen: detect define "), std::string::npos) << code.substr(0, 6000);
    EXPECT_TRUE(std::regex_search(methodListing(run.gen, "IndexSteps", c.method), std::regex(c.access)))
        << methodListing(run.gen, "IndexSteps", c.method);
  }
}
