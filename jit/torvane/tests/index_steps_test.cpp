// Element accesses whose index is a literal step off another value run at
// level 2 with copy propagation on: the step marked for the access is still
// computed (String.trim read one element too far right before).
#include "emit_run.h"
#include "torvane_fixture.h"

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
