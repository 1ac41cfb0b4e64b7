// Virtual calls of methods that an abstract class inherits unimplemented
// from an interface run compiled: they dispatch through the receiver's
// interfaces, on alternating receivers, with the interpreter's output on
// each processor model; a null receiver raises NullPointerException.
#include "emit_run.h"
#include "torvane_fixture.h"

#include <string>

using namespace torvane_test;

TEST(InheritedCalls, VirtualCallsOfInterfaceMethodsRunCompiled) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("InheritedCalls", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    for (const char* text : {"24.0 249 circle,box,tag7,circle,tag2,box,\n", "tag7 7.0 6\n", "-6 6\ncaught null\n"})
      EXPECT_NE(run.result.compiled.find(text), std::string::npos) << text << "\n" << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "InheritedCalls");
    for (const char* name : {"ranks", "names", "rankOf", "order"}) EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_TRUE(compiledMethods(run.gen, "InheritedCalls$Shape").count("describe"));
    EXPECT_EQ(run.gen.find("virtual call of an interface method"), std::string::npos);
  }
}
