// Binding and calling a component's language library.
#include "runtime/apprun/langlib.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/apprun/registry.h"

namespace apprun {

namespace {

enum class Trace { Undecided, Off, On };
Trace traceState = Trace::Undecided;

using VersionEntry = std::int32_t (*)(std::int32_t*, std::int32_t*);
using InitializeEntry = std::int32_t (*)(const char*, const char*, void*, void*, std::uint32_t, std::int32_t);
using InitializedEntry = std::int32_t (*)(const char*, const char*, void*);
using NoArgumentEntry = std::int32_t (*)();
using ActionEntry = std::int32_t (*)(std::int32_t, const char*, void*, void*);
using ReasonEntry = std::int32_t (*)(std::int32_t);

void* bind(plat::ModuleHandle module, const char* entry) {
  try {
    return plat::procAddress(module, entry);
  } catch (const std::exception&) {
    throw ComponentRtExLangDLL("langdll", __LINE__, 1);
  }
}

void decideTrace() {
  if (traceState != Trace::Undecided) return;
  std::FILE* probe = std::fopen(kLanguageTraceFile, "r");
  if (!probe) {
    traceState = Trace::Off;
    return;
  }
  std::fclose(probe);
  traceState = Trace::On;
  if (std::FILE* out = std::fopen(kLanguageTraceFile, "w")) {
    std::fputs("Language DLL Function Timing Trace in seconds\n", out);
    std::fputs("---------------------------------------------\n", out);
    std::fclose(out);
  }
}

// Seconds since boot, on the clock the kernel counts a process's start on.
double sinceBoot() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// When this process started, in seconds since boot: field 22 of its stat
// line, in clock ticks (the name before it, in brackets, may hold blanks).
// Without the line, the moment the run time was loaded.
double processStart() {
  std::ifstream in("/proc/self/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t close = line.rfind(')');
  if (close != std::string::npos) {
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int n = 3; n <= 22 && fields >> field; ++n)
      if (n == 22) return static_cast<double>(std::stoull(field)) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return sinceBoot();
}

const double kProcessStart = processStart();

// Seconds since the process started, also while it waited: an entry that
// waits shows the time it waited.
double seconds() { return sinceBoot() - kProcessStart; }

}  // namespace

LanguageLibrary::LanguageLibrary(const std::string& name, const std::vector<std::filesystem::path>& folders)
    : name_(name) {
  // An empty name loads nothing and binds no entry: the library stands, and
  // its first call finds no entry.
  if (name.empty()) {
    decideTrace();
    return;
  }
  // Only from the application's own folder or the install tree.
  std::string file = "lib" + name + ".so";
  for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto path = findApplicationFile(file, folders);
  if (!path) throw ComponentRtExLangDLL("langdll", __LINE__, 0);
  try {
    // A link (libORDERS.so to a shared language library) is followed, so the
    // libraries beside the real file are found as its own.
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(*path, ec);
    module_ = plat::loadLibrary((ec ? *path : real).string());
  } catch (const std::exception&) {
    throw ComponentRtExLangDLL("langdll", __LINE__, 0);
  }
  initialize_ = bind(module_, "KapeLanguageInitializeComponent");
  termRequested_ = bind(module_, "KapeLanguageComponentTerminationRequested");
  action_ = bind(module_, "KapeLanguageProcessComponentActionSubroutine");
  closing_ = bind(module_, "KapeLanguageClosingComponentObjects");
  terminating_ = bind(module_, "KapeLanguageTerminatingComponent");
  version_ = bind(module_, "KapeLanguageQueryVersion");
  initialized_ = bind(module_, "KapeLanguageComponentInitialized");
  decideTrace();
}

template <typename Call>
std::int32_t LanguageLibrary::run(void* entry, const char* label, const char* subroutine, Call call) {
  if (!entry) throw ComponentRtExLangDLL("langdll", __LINE__, 1);
  const bool traced = traceState == Trace::On;
  const double start = traced ? seconds() : 0;
  std::int32_t rc;
  try {
    rc = call();
  } catch (...) {
    rc = 1;
  }
  if (traced) {
    const double end = seconds();
    if (std::FILE* out = std::fopen(kLanguageTraceFile, "a")) {
      std::fprintf(out, "%s%s %.3f - %.3f = %.3f", name_.c_str(), label, start, end, end - start);
      if (subroutine) std::fprintf(out, " %s", subroutine);
      std::fputc('\n', out);
      std::fclose(out);
    }
  }
  return rc;
}

std::int32_t LanguageLibrary::queryVersion(std::int32_t* first, std::int32_t* version) {
  return run(version_, " QueryVersion            ", nullptr,
             [&] { return reinterpret_cast<VersionEntry>(version_)(first, version); });
}

std::int32_t LanguageLibrary::initializeComponent(const std::string& name, const std::string& qualifier,
                                                  void* component, void* parameters, std::uint32_t length) {
  return run(initialize_, " InitializeComponent     ", nullptr, [&] {
    return reinterpret_cast<InitializeEntry>(initialize_)(name.c_str(), qualifier.c_str(), component, parameters,
                                                          length, 0);
  });
}

std::int32_t LanguageLibrary::componentInitialized(const std::string& name, const std::string& qualifier,
                                                   void* component) {
  return run(initialized_, " ComponentInitialized    ", nullptr, [&] {
    return reinterpret_cast<InitializedEntry>(initialized_)(name.c_str(), qualifier.c_str(), component);
  });
}

std::int32_t LanguageLibrary::terminationRequested() {
  return run(termRequested_, " ComponentTermRequested  ", nullptr,
             [&] { return reinterpret_cast<NoArgumentEntry>(termRequested_)(); });
}

std::int32_t LanguageLibrary::processActionSubroutine(std::int32_t number, const std::string& name, void* part,
                                                      void* event) {
  return run(action_, " ProcessActionSubroutine ", name.c_str(),
             [&] { return reinterpret_cast<ActionEntry>(action_)(number, name.c_str(), part, event); });
}

std::int32_t LanguageLibrary::closingComponentObjects() {
  return run(closing_, " ClosingComponentObjects ", nullptr,
             [&] { return reinterpret_cast<ReasonEntry>(closing_)(closingReason_); });
}

std::int32_t LanguageLibrary::terminatingComponent() {
  return run(terminating_, " TerminatingComponent    ", nullptr,
             [&] { return reinterpret_cast<ReasonEntry>(terminating_)(closingReason_); });
}

}  // namespace apprun
