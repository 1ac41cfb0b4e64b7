// jvmprograms: whole programs written for the project in the manner of the
// usual benchmark programs (floating-point kernels, object graphs, int
// array loops, string building and formatted printing) and of short ones
// (a greeting, strings built, exceptions thrown and caught, integer
// arithmetic), each run from its main interpreted and then compiled, every
// run on a machine of its own, with jvmrun's options and compile policy and
// the compiles counted in the compiled time. It prints both times, the
// ratio compiled/interpreted and, last, the geometric mean of the ratios; a
// program whose compiled output differs from its interpreted output is
// marked and ends the run with status 1.
//
//   jvmprograms [--runs N] [--eager] [--long] [--classes DIR] [PROGRAM...]
//
// --runs N times each run N times and keeps the fastest (1 unless given);
// --eager compiles every method at its first call (jvmrun --jit --eager);
// --long runs each program at its long size (about ten times the work).
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/jvm.h"
#include "standins/jvmrun/compileoptions.h"
#include "standins/jvmrun/runway.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Program {
  const char* name;
  const char* size;      // the argument its main reads, if any
  const char* longSize;  // the same for --long
  const char* what;
};

const Program kPrograms[] = {
    {"Bodies", "4000", "40000", "five bodies under gravity, double arithmetic and square roots"},
    {"Spectral", "60", "200", "spectral norm by the power method, double loops over arrays"},
    {"Mandel", "120", "400", "Mandelbrot bitmap, a double inner loop and bits packed by x % 8"},
    {"Trees", "10", "14", "binary trees built and walked, small objects and recursion"},
    {"Flips", "8", "9", "pancake flips over every permutation, int array loops"},
    {"Words", "300", "3000", "text built, split, counted in a hash map and printed with formats"},
    {"Hello", nullptr, nullptr, "one line printed"},
    {"Strings", "200", "2000", "a builder's appends, searches, substrings, case changes"},
    {"Traps", "300", "3000", "the machine's exceptions thrown and caught"},
    {"Arith", "2000", "20000", "divisors, primes and modular powers in int and long"},
    {"Catches", "300", "3000", "the program's own exceptions through frames, finally, causes"},
};

struct Run {
  double ms = 0;
  int status = 0;
  std::string out;
};

// How the compiled runs compile: every method at its first call, or
// jvmrun's default.
bool gEager = false;
bool gLong = false;

Run runOnce(const std::string& classes, const Program& p, bool jit) {
  Run r;
  jvm::VmOptions options;
  if (jit && !gEager) jvmrun::useHotPolicy(options);
  options.classPath = {jvm::bootClassFolder(), classes};
  options.heapSize = 256u << 20;
  options.output = [&r](int, const std::string& text) { r.out += text; };
  const auto start = std::chrono::steady_clock::now();
  {
    jvm::Vm vm(options);
    if (jit && !options.startCompiler && java_lang_Compiler_start(vm.linkVector()) != 0) {
      r.status = -1;
      return r;
    }
    const char* size = gLong ? p.longSize : p.size;
    r.status = size ? vm.launch(p.name, {size}) : vm.launch(p.name, {});
  }
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return r;
}

Run fastest(const std::string& classes, const Program& p, bool jit, int runs) {
  Run best = runOnce(classes, p, jit);
  for (int i = 1; i < runs; ++i) {
    Run r = runOnce(classes, p, jit);
    if (r.ms < best.ms) best.ms = r.ms;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 1;
  std::string classes = JVMPROGRAMS_CLASSES;
  std::vector<const Program*> chosen;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = atoi(argv[++i]);
    } else if (strcmp(argv[i], "--eager") == 0) {
      gEager = true;
    } else if (strcmp(argv[i], "--long") == 0) {
      gLong = true;
    } else if (strcmp(argv[i], "--classes") == 0 && i + 1 < argc) {
      classes = argv[++i];
    } else if (argv[i][0] != '-') {
      const Program* found = nullptr;
      for (const Program& p : kPrograms)
        if (strcmp(p.name, argv[i]) == 0) found = &p;
      if (!found) {
        fprintf(stderr, "jvmprograms: no program %s\n", argv[i]);
        return 2;
      }
      chosen.push_back(found);
    } else {
      fprintf(stderr, "usage: jvmprograms [--runs N] [--eager] [--long] [--classes DIR] [PROGRAM...]\n");
      return 2;
    }
  }
  if (runs < 1) {
    fprintf(stderr, "jvmprograms: --runs takes a count from 1\n");
    return 2;
  }
  if (chosen.empty())
    for (const Program& p : kPrograms) chosen.push_back(&p);
  setenv("DARU_COMPILEOPT", gEager ? jvmrun::kDefaultCompileOptions : jvmrun::kHotCompileOptions, 0);

  printf("jvmprograms: times in ms %s, fastest of %d; ratio compiled/interpreted (below 1 a speed-up), speed its inverse\n",
         jvmrun::runWay(), runs);
  printf("%-9s %12s %12s %7s %7s  %s\n", "program", "interpreted", "compiled", "ratio", "speed", "what it does");
  int status = 0;
  double logSum = 0;
  int counted = 0;
  for (const Program* p : chosen) {
    const Run interpreted = fastest(classes, *p, false, runs);
    const Run compiled = fastest(classes, *p, true, runs);
    const bool same = interpreted.status == compiled.status && interpreted.out == compiled.out;
    const double ratio = compiled.ms / interpreted.ms;
    printf("%-9s %12.2f %12.2f %7.3f %7.2f  %s%s\n", p->name, interpreted.ms, compiled.ms, ratio, 1 / ratio, p->what,
           same ? "" : " (OUTPUT DIFFERS)");
    if (!same || interpreted.status != 0) {
      status = 1;
      continue;
    }
    logSum += std::log(ratio);
    ++counted;
  }
  if (counted)
    printf("geometric mean of %d ratios %.3f (speed %.2f)\n", counted, std::exp(logSum / counted),
           std::exp(-logSum / counted));
  return status;
}
