// Compile-run-compare: runs a fixture program twice under the stand-in
// virtual machine, once interpreted and once with every method of the
// fixture's classes handed to a compiler first, and keeps both outputs for
// comparison.
#pragma once

#include "standins/jvm/jvm.h"

#include <functional>
#include <string>
#include <vector>

namespace jit_harness {

struct compile_request {
  int opt_level = 2;    // optimisation level, 0 to 2
  std::string options;  // option names separated by ';', as DARU_COMPILEOPT takes them
};

// Compiles one method: answers 0 when the method block now holds compiled
// code (ACC_MACHINE_COMPILED set, CompiledCode the entry); any other answer
// leaves the method to the interpreter.
using compiler_entry = std::function<int(jvm::Vm& vm, jvm::methodblock* mb, const compile_request& request)>;

struct method_result {
  std::string name;  // "Class.name(signature)"
  int status;        // the compiler's answer
};

struct compare_result {
  int interpreted_status = 0;  // runMain's answers
  int compiled_status = 0;
  std::string interpreted;  // standard output and error, interpreted
  std::string compiled;     // the same with the methods compiled
  std::vector<method_result> methods;
  int compiled_count() const;
  bool matches() const { return interpreted_status == compiled_status && interpreted == compiled; }
};

// Runs className's main; classPath as the machine's (the boot library first).
// The fixture's classes are className and its nested classes
// (className$*.class in the same folder).
compare_result compile_run_compare(const std::vector<std::string>& classPath, const std::string& className,
                                   const compiler_entry& compiler, const compile_request& request);

// A stand-in compiler: gives every method with bytecode a compiled entry that
// runs it in the interpreter, so that calls cross the compiled-code
// convention in both directions.
int interpreter_stub_compiler(jvm::Vm& vm, jvm::methodblock* mb, const compile_request& request);

}  // namespace jit_harness
