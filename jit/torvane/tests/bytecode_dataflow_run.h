// The bytecode-level dataflow analyses run through the driver on one method
// of a fixture class, with the trace lines they write and every block's
// instructions with the checks they removed.
#pragma once

#include "jit/harness/compilerun.h"
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/jit_debug.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace torvane_test {

constexpr const char* kDataflowOptions =
    "NINLINING;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

class BytecodeDataflowTest : public FrontEndFixtureTest {
 protected:
  // The methods of fixture class name, compiled with the dataflow analyses.
  void useDataflowFixture(const char* name) {
    useFixtureClass(name);
    resetOptions();
    parseCompileOpt(kDataflowOptions);
  }
  void TearDown() override {
    gDebug = saved_;
    FrontEndFixtureTest::TearDown();
  }
  // The bytecode-level driver over one method with the dataflow dumps on:
  // the analysis's trace lines, then every block's instructions with the
  // checks it removed.
  std::string analyse(const char* name) {
    FrontEndRun run(method(name));
    std::istringstream trace(driverTrace(run, name, DEBUG_STATUS_DFAO, 21, true));
    std::string text, line;
    while (std::getline(trace, line)) {
      // The class table's lines name addresses of this run: left out.
      const bool transfers = line.find("(SC") != std::string::npos || line.find("(CP") != std::string::npos;
      for (const char* head :
           {"Entering NullCheck", "Leaving NullCheck", "BB", "bbidx:", "DecrementBackword", "==", "[BB:", "\t", "Flow[",
            "Method: ", "           "})
        if (line.rfind(head, 0) == 0 || transfers) {
          text += line + "\n";
          break;
        }
    }
    text += marks(run.minfo);
    return text;
  }
  // The trace the bytecode-level driver writes over the method of run with
  // the dataflow dumps (or the dumps of status) on; with il the IL trace
  // (block and loop upkeep among others) shares the file, interleaved.
  std::string driverTrace(FrontEndRun& run, const char* name, uint32_t status = DEBUG_STATUS_DFAO, int level = 21,
                          bool il = false) {
    EXPECT_EQ(run.run(), 0) << name;
    const std::string path = dir.file(std::string(name) + "_debug.txt");
    FILE* debug = fopen(path.c_str(), "w");
    run.minfo.channels[CH_DEBUG] = debug;
    if (il) run.minfo.channels[CH_IL] = debug;
    gDebug.level = level;
    gDebug.status = DEBUG_STATUS_BASE | status;
    EXPECT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1) << name;
    gDebug = saved_;
    run.minfo.channels[CH_DEBUG] = nullptr;
    run.minfo.channels[CH_IL] = nullptr;
    fclose(debug);
    return readText(path);
  }
  // Every block's successors and instructions, each with what note(c) adds.
  template <typename Note>
  static std::string listing(const methodinformation& m, Note note) {
    std::string text;
    for (int b = 1; b < m.n_bb - 1; ++b) {
      const bbattribute* bb = m.bb_table[b];
      if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
      text += "block " + std::to_string(b) + " ->";
      for (int k = 0; k < bb->n_fwd_entry; ++k) text += " " + std::to_string(bb->fwd_entry[k]);
      text += "\n";
      for (int k = 0; k < bb->n_code; ++k)
        text += "  " + std::string(jit_opcode_names[Get_OPC(bb->code[k]->op)]) + note(bb->code[k]) + "\n";
    }
    return text;
  }
  static std::string marks(const methodinformation& m) {
    return listing(m, [](const codeattribute* c) {
      const uint32_t op = c->op;
      std::string text;
      if (op & CATTR_NO_NULLCHECK) text += "  no null check";
      // The same bit marks a trivial call and a cast of an array made here.
      if ((op & CATTR_NO_BOUNDCHECK) && Get_OPC(op) != OPC_IINVOKE && Get_OPC(op) != OPC_VINVOKE &&
          Get_OPC(op) != OPC_CHECKCAST)
        text += "  no bound check";
      return text;
    });
  }
  jit_debug_settings saved_ = gDebug;
};


// Every method with bytecode of the classes, each as a front-end run taken
// to quadruples: visit(run, step), step 0 in quadruple form, else the step
// that refused the method.
template <typename Visit>
void forEachMethodToQuadruples(const std::vector<jvm::ClassClass*>& classes, Visit visit) {
  for (jvm::ClassClass* k : classes) {
    for (int i = 0; i < k->methods_count; ++i) {
      jvm::methodblock* mb = &k->methods[i];
      if (!mb->code || (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT))) continue;
      SCOPED_TRACE(std::string(k->name) + "." + mb->fb.name + mb->fb.signature);
      FrontEndRun run(mb);
      testing::internal::CaptureStderr();
      const int step = run.toQuadruples();
      testing::internal::GetCapturedStderr();
      visit(run, step);
    }
  }
}

// The fixture program compiled with the dataflow analyses on and off: the
// interpreter's output both times, with each of the lines in it, no compile
// failing inside the quadruple phase, and at least minimumCompiled of its
// methods compiled.
inline void compareWithAnalysesOnAndOff(const char* program, size_t minimumCompiled,
                                        std::initializer_list<const char*> lines) {
  for (const std::string& options : {std::string(kDataflowOptions), "NDATAFLOW;" + std::string(kDataflowOptions)}) {
    SCOPED_TRACE(options);
    const CompiledRun run = runCompiled(program, "6", {{"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(run.result.matches()) << run.result.compiled;
    for (const char* line : lines)
      EXPECT_NE(run.result.compiled.find(line), std::string::npos) << line << "\n" << run.result.compiled;
    EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
    EXPECT_GE(compiledMethods(run.gen, program).size(), minimumCompiled);
  }
}

}  // namespace torvane_test
