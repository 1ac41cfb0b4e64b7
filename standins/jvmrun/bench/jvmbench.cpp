// jvmbench: the JIT's microbenchmarks. Each kernel of the Bench class runs
// interpreted, then the JIT is attached to the same machine and the kernel
// runs again compiled (a first call compiles, the timed one runs the code);
// the table gives both times and the ratio compiled/interpreted, with the
// checksums, which must agree.
//
// Pairs of kernels run the same loop compiled with a pass family and
// without it; their ratio is the family's effect: inlining on a loop of
// small calls and on a loop whose callee calls further small methods, the
// bytecode-level dataflow analyses (type flow among them) on a loop whose
// counters' ranges decide its checks, loop versioning on a counted loop over
// two arrays, field privatisation on a loop over an object's fields. Last,
// a long loop in a method entered once runs in mixed mode, moved into
// compiled code at its loop and left interpreted.
//
//   jvmbench [--scale N] [--classes DIR]
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/jvm.h"
#include "standins/jvmrun/compileoptions.h"
#include "standins/jvmrun/runway.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/programoptions.h"

namespace {

struct Kernel {
  const char* name;
  const char* method;   // static int method(int scale)
  const char* hot;      // the method that does the work
  const char* hotSignature;
  const char* what;
};

const Kernel kKernels[] = {
    {"int arrays", "intArrays", "sumArray", "([I)I", "sum and scale a 1000-element int array"},
    {"fib", "fibonacci", "fib", "(I)I", "recursive fib(20)"},
    {"sieve", "primes", "sieve", "([Z)I", "primes below 20000"},
    {"collatz", "collatz", "collatzSteps", "(I)I", "longest Collatz chain, int loops"},
    {"matrix", "matrix", "multiply", "([D[D[DI)V", "24x24 double matrix product"},
    {"harmonic", "series", "harmonic", "(I)D", "double sum of 1/i"},
};

struct Timing {
  double ms = 0;
  int32_t result = 0;
  bool failed = false;
};

Timing timeKernel(jvm::Vm& vm, jvm::methodblock* mb, int scale) {
  Timing t;
  const auto start = std::chrono::steady_clock::now();
  t.result = int32_t(vm.invoke(mb, {uint32_t(scale)}));
  t.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const std::string exc = vm.takePendingException();
  if (!exc.empty()) {
    fprintf(stderr, "jvmbench: %s: %s\n", mb->fb.name, exc.c_str());
    t.failed = true;
  }
  return t;
}

// Two copies of one loop: `with` compiled under the option words `on`,
// `without` under `off` (the options are read at each compile).
struct Pair {
  const char* name;
  const char* with;
  const char* without;
  const char* hotWith;
  const char* hotWithout;
  const char* hotSignature;
  const char* columnWithout;
  const char* columnWith;
  const char* what;
};

// The option words of an option text.
void optionWords(const char* text, uint32_t words[3]) {
  const uint32_t saved[3] = {torvane::gOptions.compileOpt[0], torvane::gOptions.compileOpt[1],
                             torvane::gOptions.compileOpt[2]};
  for (uint32_t& w : torvane::gOptions.compileOpt) w = 0;
  torvane::parseCompileOpt(text);
  for (int i = 0; i < 3; ++i) words[i] = torvane::gOptions.compileOpt[i], torvane::gOptions.compileOpt[i] = saved[i];
}

// Times a pair and prints its two lines; false when a kernel is missing.
bool timePair(jvm::Vm& vm, jvm::ClassClass* cb, const Pair& p, const uint32_t on[3], const uint32_t off[3],
              int scale, int* status) {
  jvm::methodblock* with = vm.findMethod(cb, p.with, "(I)I");
  jvm::methodblock* without = vm.findMethod(cb, p.without, "(I)I");
  if (!with || !without) {
    fprintf(stderr, "jvmbench: Bench has no %s(int) or %s(int)\n", p.with, p.without);
    return false;
  }
  uint32_t* words = torvane::gOptions.compileOpt;
  const uint32_t saved[3] = {words[0], words[1], words[2]};
  for (int i = 0; i < 3; ++i) words[i] = on[i];
  timeKernel(vm, with, 1);
  for (int i = 0; i < 3; ++i) words[i] = off[i];
  timeKernel(vm, without, 1);
  for (int i = 0; i < 3; ++i) words[i] = saved[i];
  const Timing a = timeKernel(vm, with, scale);
  const Timing b = timeKernel(vm, without, scale);
  jvm::methodblock* hotWith = vm.findMethod(cb, p.hotWith, p.hotSignature);
  jvm::methodblock* hotWithout = vm.findMethod(cb, p.hotWithout, p.hotSignature);
  const bool bothCompiled = hotWith && hotWithout && (hotWith->fb.access & jvm::ACC_MACHINE_COMPILED) &&
                            (hotWithout->fb.access & jvm::ACC_MACHINE_COMPILED);
  const bool same = !a.failed && !b.failed && a.result == b.result;
  if (!same) *status = 1;
  printf("%-11s %12s %12s %9s  %-9s %s\n", "", p.columnWithout, p.columnWith, "ratio", "hot code", "checksums");
  printf("%-11s %12.1f %12.1f %9.2f  %-9s %s (%s)\n", p.name, b.ms, a.ms, b.ms > 0 ? a.ms / b.ms : 0.0,
         bothCompiled ? "compiled" : "interp.", same ? "equal" : "DIFFER", p.what);
  return true;
}

// A long loop in a method entered once, in mixed mode: `with` moves into
// compiled code at its loop under the option words `on`, `without` stays
// interpreted under `off`; each runs once. False when a kernel is missing.
bool timeTransfer(jvm::Vm& vm, jvm::ClassClass* cb, const char* with, const char* without, const uint32_t on[3],
                  const uint32_t off[3], int scale, int* status) {
  jvm::methodblock* a = vm.findMethod(cb, with, "(I)I");
  jvm::methodblock* b = vm.findMethod(cb, without, "(I)I");
  if (!a || !b) {
    fprintf(stderr, "jvmbench: Bench has no %s(int) or %s(int)\n", with, without);
    return false;
  }
  uint32_t* words = torvane::gOptions.compileOpt;
  const uint32_t saved[3] = {words[0], words[1], words[2]};
  vm.setMixedMode(1, 100);
  for (int i = 0; i < 3; ++i) words[i] = on[i];
  const Timing moved = timeKernel(vm, a, scale);
  for (int i = 0; i < 3; ++i) words[i] = off[i];
  const Timing kept = timeKernel(vm, b, scale);
  for (int i = 0; i < 3; ++i) words[i] = saved[i];
  vm.setMixedMode(0, 0);
  const bool same = !moved.failed && !kept.failed && moved.result == kept.result;
  if (!same) *status = 1;
  const bool transferred = (a->fb.access & jvm::ACC_MACHINE_COMPILED) && !(b->fb.access & jvm::ACC_MACHINE_COMPILED);
  printf("%-11s %12s %12s %9s  %-9s %s\n", "", "interpreted", "moved", "ratio", "hot code", "checksums");
  printf("%-11s %12.1f %12.1f %9.2f  %-9s %s (%s)\n", "transfer", kept.ms, moved.ms,
         kept.ms > 0 ? moved.ms / kept.ms : 0.0, transferred ? "moved" : "interp.", same ? "equal" : "DIFFER",
         "a long loop in a method entered once, mixed mode");
  return true;
}

}  // namespace

const char kUsage[] =
    "usage: jvmbench [--scale N] [--classes DIR]\n"
    "Runs each kernel of the Bench class (in DIR) interpreted, then compiled by the JIT, N times\n"
    "the usual work (10), and prints both times, their ratio and the checksums.\n"
    "exit status: 0 measured, 1 a checksum differs, 2 a bad command line or Bench not loaded\n";

int main(int argc, char** argv) {
  const plat::ProgramUsage program{"jvmbench", kUsage};
  if (const int rc = plat::standardOptions(argc, argv, program); rc >= 0) return rc;
  int scale = 10;
  std::string classes = JVMBENCH_CLASSES;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
      scale = atoi(argv[++i]);
    } else if (strcmp(argv[i], "--classes") == 0 && i + 1 < argc) {
      classes = argv[++i];
    } else if (argv[i][0] == '-') {
      return plat::unknownOption(program, argv[i]);
    } else {
      return plat::badCommandLine(program, std::string("no such argument: ") + argv[i]);
    }
  }
  if (scale < 1) return plat::badCommandLine(program, "the scale must be at least 1");
  setenv("DARU_COMPILEOPT", jvmrun::kDefaultCompileOptions, 0);

  jvm::VmOptions options;
  options.classPath = {jvm::bootClassFolder(), classes};
  jvm::Vm vm(options);
  jvm::ClassClass* cb = vm.findClass("Bench");
  if (!cb || !vm.initClass(cb)) {
    fprintf(stderr, "jvmbench: cannot load Bench from %s: %s\n", classes.c_str(), vm.takePendingException().c_str());
    return 2;
  }
  std::vector<jvm::methodblock*> methods;
  for (const Kernel& k : kKernels) {
    jvm::methodblock* mb = vm.findMethod(cb, k.method, "(I)I");
    if (!mb) {
      fprintf(stderr, "jvmbench: Bench has no %s(int)\n", k.method);
      return 2;
    }
    methods.push_back(mb);
  }

  std::vector<Timing> interpreted;
  for (jvm::methodblock* mb : methods) interpreted.push_back(timeKernel(vm, mb, scale));

  if (java_lang_Compiler_start(vm.linkVector()) != 0) {
    fprintf(stderr, "jvmbench: the JIT refused the machine\n");
    return 2;
  }
  printf("jvmbench: scale %d, times in ms %s; compiled/interpreted below 1 is a speed-up\n", scale,
         jvmrun::runWay());
  printf("%-11s %12s %12s %9s  %-9s %s\n", "kernel", "interpreted", "compiled", "ratio", "hot code", "checksums");
  int status = 0;
  for (size_t i = 0; i < methods.size(); ++i) {
    timeKernel(vm, methods[i], 1);  // compiles what the kernel calls
    const Timing compiled = timeKernel(vm, methods[i], scale);
    jvm::methodblock* hot = vm.findMethod(cb, kKernels[i].hot, kKernels[i].hotSignature);
    const bool isCompiled = hot && (hot->fb.access & jvm::ACC_MACHINE_COMPILED);
    const bool agree = !interpreted[i].failed && !compiled.failed && interpreted[i].result == compiled.result;
    if (!agree) status = 1;
    printf("%-11s %12.1f %12.1f %9.2f  %-9s %s (%s)\n", kKernels[i].name, interpreted[i].ms, compiled.ms,
           interpreted[i].ms > 0 ? compiled.ms / interpreted[i].ms : 0.0, isCompiled ? "compiled" : "interp.",
           agree ? "equal" : "DIFFER", kKernels[i].what);
  }
  // The same loop of small calls with inlining on and off.
  const uint32_t* current = torvane::gOptions.compileOpt;
  const uint32_t inlining[3] = {current[0] & ~torvane::OPT1_NINLINING, current[1], current[2]};
  const uint32_t noInlining[3] = {current[0] | torvane::OPT1_NINLINING, current[1], current[2]};
  if (!timePair(vm, cb,
                {"inlining", "calls", "callsKept", "callLoop", "callLoopKept", "(I)I", "no inlining", "inlining",
                 "small static calls in a loop, compiled both ways"},
                inlining, noInlining, scale, &status))
    return 2;
  if (!timePair(vm, cb,
                {"call chain", "chains", "chainsKept", "chainLoop", "chainLoopKept", "(I)I", "no inlining", "inlining",
                 "a loop whose callee calls small methods three deep, compiled both ways"},
                inlining, noInlining, scale, &status))
    return 2;
  // The same loop of synchronized calls with the callee inlined inside its
  // monitor and with the call kept.
  uint32_t syncKept[3];
  optionWords("NSYNCINLINING", syncKept);
  for (int i = 0; i < 3; ++i) syncKept[i] |= inlining[i];
  if (!timePair(vm, cb,
                {"locked", "locks", "locksKept", "lockLoop", "lockLoopKept", "(I)I", "calls kept", "inlined",
                 "small synchronized static calls in a loop, compiled both ways"},
                inlining, syncKept, scale, &status))
    return 2;
  // The same loop over a table with the bytecode-level dataflow analyses
  // and without them; the quadruple-level passes stay off both times.
  uint32_t dataflow[3], noDataflow[3];
  optionWords("NINLINING;NPRIVATIZE;NMMI2JIT;NBUILTIN;NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;"
              "NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING",
              dataflow);
  for (int i = 0; i < 3; ++i) noDataflow[i] = current[i];
  if (!timePair(vm, cb,
                {"dataflow", "ranges", "rangesPlain", "rangeLoop", "rangeLoopPlain", "([II)I", "no dataflow",
                 "dataflow", "counters whose ranges decide a test, a cast and bounds checks"},
                dataflow, noDataflow, scale, &status))
    return 2;
  // The same loop over two arrays with loop versioning and without it.
  const uint32_t versioning[3] = {current[0] & ~torvane::OPT1_NLOOPVERSIONING, current[1], current[2]};
  const uint32_t noVersioning[3] = {current[0] | torvane::OPT1_NLOOPVERSIONING, current[1], current[2]};
  if (!timePair(vm, cb,
                {"versions", "versions", "versionsPlain", "versionLoop", "versionLoopPlain", "([I[II)I", "no versions",
                 "versions", "a counted loop over two arrays, its checks tested before it"},
                versioning, noVersioning, scale, &status))
    return 2;
  // The same loop of array copies at level 2 with the copies in line and
  // with the calls kept (the argument copies stay beside their calls).
  uint32_t copiesInLine[3], copiesKept[3];
  optionWords("NINLINING;NPRIVATIZE;NMMI2JIT;NBUILTIN;NQMOVECOPY", copiesInLine);
  optionWords("NINLINING;NPRIVATIZE;NMMI2JIT;NBUILTIN;NQMOVECOPY;NINLINE_ARRAYCOPY", copiesKept);
  if (!timePair(vm, cb,
                {"arraycopy", "copies", "copiesKept", "copyLoop", "copyLoopKept", "([I[I[B[BI)I", "calls",
                 "in line", "int and byte array copies between arguments"},
                copiesInLine, copiesKept, scale, &status))
    return 2;
  // The same loop over an object's fields with both field privatisations
  // and without them, the other passes as in the dataflow pair.
  uint32_t privatize[3], noPrivatize[3];
  optionWords("NINLINING;NMMI2JIT;NBUILTIN;NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;"
              "NLOOPVERSIONING",
              privatize);
  optionWords("NINLINING;NPRIVATIZE;NDFPRIVATIZE;NMMI2JIT;NBUILTIN;NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;"
              "NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING",
              noPrivatize);
  if (!timePair(vm, cb,
                {"privatize", "fields", "fieldsPlain", "fieldLoop", "fieldLoopPlain", "(I)I", "no privatize",
                 "privatize", "a loop that reads and counts into an object's fields"},
                privatize, noPrivatize, scale, &status))
    return 2;
  // A running invocation moved into compiled code at its loop, and the
  // same loop left in the interpreter.
  const uint32_t transfer[3] = {current[0], current[1] & ~torvane::OPT2_NMMI2JIT, current[2]};
  const uint32_t noTransfer[3] = {current[0], current[1] | torvane::OPT2_NMMI2JIT, current[2]};
  if (!timeTransfer(vm, cb, "transferLoop", "transferLoopKept", transfer, noTransfer, scale, &status)) return 2;
  return status;
}
