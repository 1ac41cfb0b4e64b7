// Fuzz target of the stand-in application compiler's reader and checks of a
// program source (".WZN"): each input is compiled against the component
// ORDERS (its definitions, a copy of the run time's test fixture, opened
// once) as guicompile compiles it, and its events file and subroutines file
// are made. A crash, a sanitizer report or a finding of no known severity is
// a fault.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/appvalidate/vuvbt.h"
#include "standins/guicompile/compiler.h"

#ifndef GUICOMPILE_FUZZ_DEFINITIONS
#error GUICOMPILE_FUZZ_DEFINITIONS names the component's definitions
#endif

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "sourcefuzz: %s\n", what);
  std::abort();
}

// A private folder with the component's definitions and registration table,
// the component opened in it once per process.
void openComponent() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string pattern = (std::filesystem::temp_directory_path() / "sourcefuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) fault("no folder");
  const std::filesystem::path dir = pattern;
  std::filesystem::copy_file(GUICOMPILE_FUZZ_DEFINITIONS, dir / "ORDERS.DUV");
  std::ofstream(dir / "kapnctrl.tbl") << "KAPESFrameWindow partrun CPP\nKAPESEntryField partrun CPP\n"
                                         "KAPESPushButton partrun CPP\nKAPESStaticText partrun CPP\n";
  std::filesystem::current_path(dir);
  // The part library the validation loads must stay mapped: the fuzzer
  // keeps counters inside it.
  const std::filesystem::path lib = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "lib";
  dlopen((lib / "libpartrun.so").c_str(), RTLD_NOW | RTLD_NODELETE);
  if (VuvBtInitialize("ORDERS") != 0) fault("the component does not open");
  // Closed before the libraries go at the end of the run, as the compiler
  // closes it.
  std::atexit([] { VuvBtTerminate(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  openComponent();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  guicompile::Compiler compiler;
  compiler.read(in);
  compiler.check();
  for (const guicompile::Finding& f : compiler.findings)
    if (f.severity != guicompile::kWarning && f.severity != guicompile::kError) fault("a finding of no severity");
  guicompile::eventsText("ORDERS.WZN", compiler.findings);
  compiler.actText();
  return 0;
}
