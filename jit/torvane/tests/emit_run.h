// Programs run with the compiler attached at the level-0 options, beside
// the interpreter: the outputs and the gen trace for the checks.
#pragma once

#include "jit/harness/compilerun.h"
#include "jit/torvane/driver/jit_compctrl.h"
#include "jit/torvane/driver/torvane.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/vmapi/linkvector.h"
#include "standins/jvm/invokers.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvane_test {

// Attaches the compiler on the first offer and compiles nothing ahead: the
// machine's invokers compile each method at its first call.
inline int attachOnly(jvm::Vm& vm, jvm::methodblock*, const jit_harness::compile_request&) {
  if (jvm::compilerHooks().written[jvm::LV_COMPILE_ENTRY] == 0) java_lang_Compiler_start(vm.linkVector());
  return 1;
}

constexpr const char* kLevelZero = "NINLINING;NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";

// The methods of a class whose code was registered with a non-empty range
// ("register_committed_code0: ... range=A-B, ... (Class.name(sig)").
inline std::set<std::string> compiledMethods(const std::string& gen, const std::string& cls) {
  std::set<std::string> names;
  const std::string head = "register_committed_code0: ";
  for (size_t at = gen.find(head); at != std::string::npos; at = gen.find(head, at + 1)) {
    const std::string line = gen.substr(at, gen.find('\n', at) - at);
    const size_t r = line.find("range=");
    const size_t dash = line.find('-', r);
    const size_t comma = line.find(',', dash);
    if (r == std::string::npos || dash == std::string::npos || comma == std::string::npos) continue;
    if (line.substr(r + 6, dash - r - 6) == line.substr(dash + 1, comma - dash - 1)) continue;
    const size_t open = line.rfind('(' + cls + '.');
    if (open == std::string::npos) continue;
    const size_t name = open + cls.size() + 2;
    names.insert(line.substr(name, line.find('(', name) - name));
  }
  return names;
}

// The second-pass trace of one method of cls, up to its code's
// registration.
inline std::string methodSection(const std::string& gen, const std::string& cls, const std::string& method) {
  const size_t at = gen.find("Entering 2th pass: " + cls + "/" + method + " ");
  if (at == std::string::npos) return std::string();
  return gen.substr(at, gen.find("register_committed_code0", at) - at);
}

// The instruction lines of a method's final pass in the code trace, without
// their addresses, encodings and the scheduler's slot marks, absolute
// addresses (a constant's, a method block's) written as ADDR.
inline std::string methodListing(const std::string& code, const std::string& cls, const std::string& method) {
  const size_t start = code.find("Entering 2th pass: " + cls + "/" + method + " ");
  if (start == std::string::npos) return "";
  size_t end = code.find("\nEntering", start + 1);
  if (end == std::string::npos) end = code.size();
  std::istringstream lines(code.substr(start, end - start));
  const std::regex slot(R"(^\[D\d+-\d+\])");
  const std::regex address(R"(-?\b[0-9a-f]{7,8}h\b)");
  std::string listing, line;
  while (std::getline(lines, line)) {
    const size_t semicolon = line.find(';');
    if (semicolon == std::string::npos || line.find(": ", semicolon) == std::string::npos) continue;
    std::string text = std::regex_replace(line.substr(0, semicolon), slot, "");
    text = std::regex_replace(text, address, "ADDR");
    const size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    if (first == std::string::npos) continue;
    listing += text.substr(first, last - first + 1) + "\n";
  }
  return listing;
}

// The machine's method hooks, enabled by bit 0 of its hook-flags word:
// compiled code and native glue call the entry hook with the environment,
// the receiver (the class of a static method) and the method block, and
// the exit hook at each return; the program's output stays the
// interpreter's. The calls are counted by class, method and signature.
struct HookCalls {
  std::mutex lock;
  std::map<std::string, int> entries, exits;
  std::vector<std::string> wrong;
};
inline HookCalls gHookCalls;

inline void countEntry(void* ee, void* self, jvm::methodblock* mb) {
  std::lock_guard<std::mutex> hold(gHookCalls.lock);
  ++gHookCalls.entries[std::string(mb->fb.clazz->name) + "." + mb->fb.name + mb->fb.signature];
  const bool isStatic = (mb->fb.access & jvm::ACC_STATIC) != 0;
  if (!ee || (isStatic ? self != mb->fb.clazz : self == nullptr))
    gHookCalls.wrong.push_back(std::string("entry of ") + mb->fb.name);
}
inline void countExit(void* ee, jvm::methodblock* mb) {
  std::lock_guard<std::mutex> hold(gHookCalls.lock);
  ++gHookCalls.exits[std::string(mb->fb.clazz->name) + "." + mb->fb.name + mb->fb.signature];
  if (!ee) gHookCalls.wrong.push_back(std::string("exit of ") + mb->fb.name);
}

inline int attachWithHooks(jvm::Vm& vm, jvm::methodblock* mb, const jit_harness::compile_request& request) {
  const int answer = attachOnly(vm, mb, request);
  auto& xv = torvane::gInterface.xv;
  xv[jvm::XV_METHOD_ENTRY_HOOK] = uint32_t(reinterpret_cast<uintptr_t>(&countEntry));
  xv[jvm::XV_METHOD_EXIT_HOOK] = uint32_t(reinterpret_cast<uintptr_t>(&countExit));
  *reinterpret_cast<uint32_t*>(uintptr_t(xv[jvm::XV_HOOK_FLAGS])) = 1;
  return answer;
}

inline void hooksOff() { *reinterpret_cast<uint32_t*>(uintptr_t(torvane::gInterface.xv[jvm::XV_HOOK_FLAGS])) = 0; }

struct CompiledRun {
  jit_harness::compare_result result;
  std::string gen;
  std::string err;  // what the runs wrote on the standard error
};

// Runs cls's main interpreted and with the compiler attached, on the class
// path given, under the processor type given and any further settings;
// `offer` sees each of the fixture's methods first.
inline CompiledRun runCompiledOn(const std::vector<std::string>& classPath, const std::string& cls,
                                 const char* processorType,
                                 const std::vector<std::pair<const char*, std::string>>& more = {},
                                 const jit_harness::compiler_entry& offer = attachOnly) {
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", kLevelZero},
                {"DARU_PROCESSOR_TYPE", processorType}};
  for (const auto& [name, value] : more) env.set(name, value);
  testing::internal::CaptureStderr();
  CompiledRun run{jit_harness::compile_run_compare(classPath, cls, offer, {}), {}, {}};
  run.err = testing::internal::GetCapturedStderr();
  run.gen = readText(dir.file("gen.txt"));
  return run;
}

// The same on the machine's library and the fixture folders.
inline CompiledRun runCompiled(const std::string& cls, const char* processorType,
                               const std::vector<std::pair<const char*, std::string>>& more = {},
                               const jit_harness::compiler_entry& offer = attachOnly) {
  return runCompiledOn({jvm::bootClassFolder(), fixtureClassFolder(), FRONTEND_CLASS_DIR}, cls, processorType, more,
                       offer);
}

// The fixture classes in two folders: `own` those ownClass names, `late`
// those lateClass names; the class path is the machine's library, own,
// then late.
struct SplitClassPath {
  TempDir own, late;
  SplitClassPath(const std::function<bool(const std::string&)>& ownClass,
                 const std::function<bool(const std::string&)>& lateClass) {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FRONTEND_CLASS_DIR))) {
      const std::string name = entry.path().filename().string();
      if (ownClass(name))
        std::filesystem::copy_file(entry.path(), own.file(name));
      else if (lateClass(name))
        std::filesystem::copy_file(entry.path(), late.file(name));
    }
  }
  SplitClassPath(const SplitClassPath&) = delete;
  SplitClassPath& operator=(const SplitClassPath&) = delete;
  std::vector<std::string> classPath() const { return {jvm::bootClassFolder(), own.file(""), late.file("")}; }
};

// An offer that compiles each method before the program runs, with the late
// folder off the class path meanwhile.
inline jit_harness::compiler_entry compileAheadWithoutLate(const SplitClassPath& path) {
  const std::filesystem::path late = path.late.file(""), away = path.own.file("away");
  return [late, away](jvm::Vm& vm, jvm::methodblock* mb, const jit_harness::compile_request& request) {
    attachOnly(vm, mb, request);
    std::filesystem::rename(late, away);
    const int answer = torvane::ofs_jit_fast_compile(mb, vm.env(), 0);
    std::filesystem::rename(away, late);
    return answer;
  };
}

// A fixture run at level 0 on each processor model and at level 2 (the
// passes built so far): each run's output is the interpreter's and
// `expected`, every method named is compiled, and `more` checks the run
// further.
inline void expectRunsAtLevelsZeroAndTwo(const std::string& cls, const std::string& expected,
                                         std::initializer_list<const char*> methods,
                                         const std::function<void(const CompiledRun&)>& more = {}) {
  const std::string levelTwo =
      "NINLINING;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
      "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";
  const std::pair<const char*, std::string> runs[] = {
      {"4", kLevelZero}, {"5", kLevelZero}, {"6", kLevelZero}, {"6", levelTwo}};
  for (const auto& [type, options] : runs) {
    SCOPED_TRACE(std::string(type) + " " + options);
    const CompiledRun run = runCompiled(cls, type, {{"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, expected);
    const std::set<std::string> compiled = compiledMethods(run.gen, cls);
    for (const char* name : methods) EXPECT_TRUE(compiled.count(name)) << name;
    if (more) more(run);
  }
}

// One of the machine's fixture programs compiled under the current
// settings, each method at its first call: the interpreter's output, equal
// to what the installed Java runtime recorded.
inline void expectRecordedOutput(const std::string& name) {
  SCOPED_TRACE(name);
  testing::internal::CaptureStderr();
  const jit_harness::compare_result r =
      jit_harness::compile_run_compare({jvm::bootClassFolder(), fixtureClassFolder()}, name, &attachOnly, {});
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(r.matches()) << r.compiled;
  EXPECT_EQ(r.compiled, readText(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt"));
}

}  // namespace torvane_test
