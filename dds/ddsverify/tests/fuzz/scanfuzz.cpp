// Fuzz target of the DDS verifier: each input is verified as a source file of
// one kind (DDS_FUZZ_KIND: "DSPF", "PRTF" or "LF"), so the syntax scanner of
// that kind and, for display files, the semantic rules see it. Any crash,
// sanitizer report or time-out is a fault.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dds/ddsverify/ddsverify.h"

#ifndef DDS_FUZZ_KIND
#error DDS_FUZZ_KIND names the file kind
#endif

namespace {

// A private folder for the source, listing and events files and for the
// settings the verifier reads, made once per process.
void prepareFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string pattern = (std::filesystem::temp_directory_path() / "ddsfuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const std::filesystem::path dir = pattern;
  for (const char* sub : {"config", "runtime", "tmp"}) std::filesystem::create_directory(dir / sub);
  setenv("OSTRIN_CONFIG_DIR", (dir / "config").c_str(), 1);
  setenv("OSTRIN_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
  setenv("MERROWTMPDIR", (dir / "tmp").c_str(), 1);
  setenv("OSTRIN_TRACE", (dir / "trace.log").c_str(), 1);
  std::filesystem::current_path(dir);
  // The verifier loads and unloads its scanner and rule libraries on every
  // run; the fuzzer keeps counters inside them, so they must stay mapped.
  const std::filesystem::path lib = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "lib";
  for (const char* name : {"libscreenscan.so", "libscreenrules.so", "libprintscan.so", "libprintrules.so",
                           "liblogicalscan.so", "liblogicalrules.so"})
    dlopen((lib / name).c_str(), RTLD_NOW | RTLD_NODELETE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareFolder();
  {
    std::ofstream source("src.dds", std::ios::binary | std::ios::trunc);
    source.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::vector<std::string> arguments{"-" DDS_FUZZ_KIND, "-NOTERM", "src.dds;"};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  commandLineDDSVerifier(static_cast<int>(argv.size()), argv.data());
  // The trace grows with every run; start it again now and then.
  std::error_code ignored;
  if (std::filesystem::file_size("trace.log", ignored) > (1u << 20)) std::filesystem::remove("trace.log", ignored);
  return 0;
}
