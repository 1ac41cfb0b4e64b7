// jvmrun: runs a Java program on the stand-in virtual machine, with the JIT
// attached when asked.
//
//   jvmrun [--jit [--eager | --mixed[=JUMPS]]] [--stats] CLASSPATH MAINCLASS [ARGS...]
//
// CLASSPATH is one or more folders of class files separated by ':'; the
// machine's own library comes first. --stats prints to the error stream, when
// the program ends, how many methods the compiler was offered, how many it
// compiled and how many were left to the interpreter, with the count of each
// failure code and the step that refused them, and the compile time spent in
// each phase (also when the program ends by System.exit), after a line that
// says whether the program ran natively or under qemu-i386. Exit status: the
// program's (0, System.exit's, 1 when an exception ended main), or 2 when the
// program could not be started or the command line is wrong. With --jit a
// method is compiled once it has run interpreted for some thousands of
// calls, and an invocation that loops long continues in compiled code;
// --eager compiles every method at its first call. --mixed runs each method
// in the interpreter at its first call and compiles it at its second; an
// invocation that has taken JUMPS backward jumps (1000 unless given) asks
// for compiled code it can continue in.
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/jvm.h"
#include "platform/win/programoptions.h"
#include "standins/jvmrun/compileoptions.h"
#include "standins/jvmrun/runway.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kStartFailed = 2;
// The machine has no garbage collector: everything a program allocates
// stays until it ends, so its heap is larger than a test machine's.
constexpr uint32_t kHeapBytes = 256u << 20;
// --mixed: calls a method runs interpreted, and the backward jumps after
// which a running invocation asks for compiled code unless given.
constexpr uint32_t kMixedInterpretedCalls = 1;
constexpr uint32_t kMixedLoopJumps = 1000;
constexpr uint32_t kMixedLoopJumpsLimit = 1000000000;

const std::string kUsage =
    "usage: jvmrun [--jit [--eager | --mixed[=JUMPS]]] [--stats] CLASSPATH MAINCLASS [ARGS...]\n"
    "       jvmrun -h | --help | --version\n"
    "  CLASSPATH  folders of class files, separated by ':'\n"
    "  MAINCLASS  the class whose static main(String[]) runs (pkg.Name or pkg/Name)\n"
    "  --jit      attach the JIT once a method runs long: its interpreted calls and\n"
    "             backward jumps count together; it goes to the compiler thread at the\n"
    "             call that finds " + std::to_string(jvmrun::kHotNative.calls) + ", an invocation asks at the jump that makes " +
    std::to_string(jvmrun::kHotNative.loopJumps) + "\n"
    "             (" + std::to_string(jvmrun::kHotEmulated.loopJumps) + " under qemu-i386) and continues in compiled code there\n"
    "             once it is compiled; the program runs on interpreted meanwhile\n"
    "  --eager    with --jit: compile every method at its first call\n"
    "  --mixed    with --jit: interpret each method's first call, compile at the second;\n"
    "             an invocation continues in compiled code after JUMPS backward jumps (" +
    std::to_string(kMixedLoopJumps) + ")\n"
    "  --stats    print to the error stream at the end how it ran (natively or\n"
    "             under qemu-i386) and the compiler's counts\n"
    "exit status: the program's (0, System.exit's, 1 when an exception ended main),\n"
    "2 the program could not be started or a wrong command line\n";
const plat::ProgramUsage kProgram{"jvmrun", kUsage.c_str()};

bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The boot library staged beside the program ("boot" next to it), else the
// one the machine was built with.
std::string bootFolder() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::string staged = (self.parent_path() / "boot").string();
    if (isFolder(staged + "/java/lang")) return staged;
  }
  return jvm::bootClassFolder();
}

// What the compiler did with the methods it was offered. A method can be
// offered more than once (threads that called it while its first compile
// ran); each counts once, compiled when any compile of it succeeded, else
// by the failure code of its last.
class CompileStats {
 public:
  void event(uint32_t code, jvm::methodblock* mb) {
    if (code != jvm::kCompileEventAfter || !mb) return;
    std::lock_guard<std::mutex> guard(lock_);
    std::string& outcome = outcomes_[mb];
    if (mb->fb.access & jvm::ACC_MACHINE_COMPILED) {
      outcome = kCompiled;
    } else if (outcome != kCompiled) {
      outcome = failureCode(mb);
      reasons_.emplace(outcome, failureReason(mb));
    }
  }
  void print() const {
    std::lock_guard<std::mutex> guard(lock_);
    int compiled = 0;
    std::map<std::string, int> failures;
    for (const auto& [mb, outcome] : outcomes_) {
      if (outcome == kCompiled) ++compiled;
      else ++failures[outcome];
    }
    const int offered = int(outcomes_.size());
    fprintf(stderr, "jvmrun: methods offered %d, compiled %d, left interpreted %d\n", offered, compiled,
            offered - compiled);
    std::string times = "jvmrun: compile time";
    for (int phase = 0; phase < torvane::kCompilePhases; ++phase) {
      char part[64];
      snprintf(part, sizeof part, "%s %s %.1f ms", phase ? "," : "", torvane::compile_phase_name(phase),
               double(torvane::compile_phase_micros(phase)) / 1000);
      times += part;
    }
    fprintf(stderr, "%s\n", times.c_str());
    for (const auto& [code, count] : failures) {
      const auto reason = reasons_.find(code);
      fprintf(stderr, "jvmrun: failure %s (%s): %d\n", code.c_str(),
              reason != reasons_.end() ? reason->second.c_str() : "unknown step", count);
    }
  }

 private:
  static constexpr const char* kCompiled = "compiled";
  // The code of the compiler's last attempt on this thread: "PASS-FAILURE"
  // as its generation trace names it ("4-2"), the pass alone where it gave
  // no failure code, "longjmp" for an attempt given up by a long jump.
  static std::string failureCode(const jvm::methodblock* mb) {
    if (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT)) return "glue";
    const torvane::gen_outcome outcome = torvane::last_gen_outcome();
    if (outcome.jumped) return "longjmp";
    std::string code = std::to_string(outcome.pass);
    if (outcome.failure != -1) code += "-" + std::to_string(outcome.failure);
    return code;
  }

  static std::string failureReason(const jvm::methodblock* mb) {
    if (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT)) return "native or abstract method";
    const char* reason = torvane::gen_outcome_reason(torvane::last_gen_outcome());
    return reason ? reason : "unknown step";
  }

  mutable std::mutex lock_;
  std::map<const jvm::methodblock*, std::string> outcomes_;
  std::map<std::string, std::string> reasons_;  // failure code: the step that refused
};

struct Arguments {
  bool jit = false;
  bool stats = false;
  bool eager = false;
  bool mixed = false;
  uint32_t loopJumps = kMixedLoopJumps;
  std::string classPath;
  std::string mainClass;
  std::vector<std::string> programArgs;
};

// Answers -1 when the command line is good, else the exit status.
int parseArguments(int argc, char** argv, Arguments& a) {
  // Only the options before the class path are jvmrun's; the program's own
  // arguments follow the main class.
  int ownWords = 1;
  while (ownWords < argc && argv[ownWords][0] == '-') ++ownWords;
  if (const int rc = plat::standardOptions(ownWords, argv, kProgram); rc >= 0) return rc;
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
    if (strcmp(argv[i], "--jit") == 0) {
      a.jit = true;
    } else if (strcmp(argv[i], "--stats") == 0) {
      a.stats = true;
    } else if (strcmp(argv[i], "--eager") == 0) {
      a.eager = true;
    } else if (strcmp(argv[i], "--mixed") == 0) {
      a.mixed = true;
    } else if (strncmp(argv[i], "--mixed=", 8) == 0) {
      char* end = nullptr;
      const unsigned long jumps = strtoul(argv[i] + 8, &end, 10);
      if (argv[i][8] < '0' || argv[i][8] > '9' || *end || jumps < 1 || jumps > kMixedLoopJumpsLimit) {
        return plat::badCommandLine(kProgram, "--mixed takes a count of backward jumps from 1 to " +
                                                     std::to_string(kMixedLoopJumpsLimit) + ": " + argv[i]);
      }
      a.mixed = true;
      a.loopJumps = uint32_t(jumps);
    } else if (strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    } else {
      return plat::unknownOption(kProgram, argv[i]);
    }
  }
  if (a.mixed && !a.jit) {
    return plat::badCommandLine(kProgram, "--mixed needs --jit");
  }
  if (a.eager && !a.jit) {
    return plat::badCommandLine(kProgram, "--eager needs --jit");
  }
  if (a.eager && a.mixed) {
    return plat::badCommandLine(kProgram, "--eager and --mixed exclude each other");
  }
  if (argc - i < 2) {
    return plat::badCommandLine(kProgram, argc - i == 0 ? "no class path given" : "no main class given");
  }
  a.classPath = argv[i];
  a.mainClass = argv[i + 1];
  a.programArgs.assign(argv + i + 2, argv + argc);
  return -1;
}

// The machine's class path: the boot library, then each folder of the
// user's class path, every one checked.
bool buildClassPath(const std::string& text, std::vector<std::string>& path) {
  path.push_back(bootFolder());
  if (text.empty()) {
    fputs("jvmrun: the class path is empty\n", stderr);
    return false;
  }
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(':', start);
    const std::string entry = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (entry.empty()) {
      fprintf(stderr, "jvmrun: the class path '%s' has an empty entry\n", text.c_str());
      return false;
    }
    if (!isFolder(entry)) {
      const bool archive = entry.size() > 4 && (entry.ends_with(".jar") || entry.ends_with(".zip"));
      fprintf(stderr, archive ? "jvmrun: class path entry '%s': archives are not supported, give the folder of its classes\n"
                              : "jvmrun: class path entry '%s' is not a folder\n",
              entry.c_str());
      return false;
    }
    path.push_back(entry);
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

std::string internalName(std::string name) {
  if (name.ends_with(".class")) name.resize(name.size() - 6);
  for (char& c : name)
    if (c == '.') c = '/';
  return name;
}

std::string externalName(std::string name) {
  for (char& c : name)
    if (c == '/') c = '.';
  return name;
}

// Checks that the main class loads and has a static main(String[]); prints
// why not.
bool checkMainClass(jvm::Vm& vm, const std::string& name, const std::string& classPath) {
  jvm::ClassClass* cb = vm.findClass(name.c_str());
  if (!cb) {
    const std::string why = vm.takePendingException();
    if (why.find("NoClassDefFoundError") != std::string::npos || why.find("ClassNotFoundException") != std::string::npos)
      fprintf(stderr, "jvmrun: class %s not found on the class path %s\n", externalName(name).c_str(), classPath.c_str());
    else
      fprintf(stderr, "jvmrun: class %s cannot be loaded: %s%s\n", externalName(name).c_str(), why.c_str(),
              why.find("unsupported class-file version") != std::string::npos
                  ? " (compile it with javac -source 8 -target 8)"
                  : "");
    return false;
  }
  jvm::methodblock* main = vm.findMethod(cb, "main", "([Ljava/lang/String;)V");
  if (!main || !(main->fb.access & jvm::ACC_STATIC) || !(main->fb.access & jvm::ACC_PUBLIC)) {
    fprintf(stderr, "jvmrun: class %s has no method public static void main(String[])\n", externalName(name).c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  if (int status = parseArguments(argc, argv, a); status >= 0) return status;
  jvm::VmOptions options;
  options.heapSize = kHeapBytes;
  // The compile policy: methods compiled once they run long (the default),
  // at their second call (--mixed) or at their first (--eager). Both the
  // default and --mixed move running invocations into compiled code, so
  // their options allow the transfer compiles.
  const char* compileOptions = jvmrun::kDefaultCompileOptions;
  if (a.mixed) {
    options.interpretedCalls = kMixedInterpretedCalls;
    options.loopJumps = a.loopJumps;
    compileOptions = jvmrun::kHotCompileOptions;
  } else if (a.jit && !a.eager) {
    jvmrun::useHotPolicy(options);
    compileOptions = jvmrun::kHotCompileOptions;
  }
  if (!buildClassPath(a.classPath, options.classPath)) return kStartFailed;
  CompileStats stats;
  auto printStats = [&a, &stats] {
    fflush(stdout);
    if (!a.stats) return;
    fprintf(stderr, "jvmrun: run %s\n", jvmrun::runWay());
    if (a.jit) stats.print();
    else fputs("jvmrun: methods offered 0, compiled 0, left interpreted 0 (no JIT attached)\n", stderr);
  };
  if (a.jit && a.stats) options.compileEvents = [&stats](uint32_t code, jvm::methodblock* mb) { stats.event(code, mb); };
  options.beforeExit = [&printStats](int) { printStats(); };
  if (a.jit) setenv("DARU_COMPILEOPT", compileOptions, 0);

  int status;
  {
    jvm::Vm vm(options);
    // The default policy attaches the JIT once a method runs long.
    if (a.jit && !options.startCompiler && java_lang_Compiler_start(vm.linkVector()) != 0) {
      fputs("jvmrun: the JIT refused this machine\n", stderr);
      return kStartFailed;
    }
    const std::string name = internalName(a.mainClass);
    if (!checkMainClass(vm, name, a.classPath)) return kStartFailed;
    status = vm.launch(name.c_str(), a.programArgs);
  }
  printStats();
  return status;
}
