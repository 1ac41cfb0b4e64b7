// Fuzz target of the readers of a component's executable part definitions
// (".DUV"): each input is read as the run time reads it (the header, then
// the part lines) and as the build-time validation opens a component from
// it. A reader either takes the file or refuses it with its code; a crash,
// a sanitizer report or a part whose parent does not stand before it is a
// fault.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/apprun/definitions.h"
#include "runtime/appvalidate/vuvbt.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "definitionsfuzz: %s\n", what);
  std::abort();
}

// A private folder, made once per process, that the build-time validation
// takes the component from (the folder the build runs in).
const std::filesystem::path& folder() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "definitionsfuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fault("no folder");
    std::filesystem::current_path(pattern);
    // The validation loads and unloads the part library on every run; the
    // fuzzer keeps counters inside it, so it must stay mapped.
    const std::filesystem::path lib = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "lib";
    dlopen((lib / "libpartrun.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    return std::filesystem::path(pattern);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = folder() / "FUZZ.DUV";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fault("the input cannot be written");
  }
  apprun::Definitions definitions;
  apprun::DefinitionsReader reader(definitions);
  std::int32_t rc = reader.readHeader(file.string());
  if (rc == 0) rc = reader.readParts();
  if (rc != 0 && rc != 35) fault("a code other than 0 or 35 for a file that opens");
  if (rc == 0)
    for (std::size_t i = 0; i < definitions.parts.size(); ++i)
      if (definitions.parts[i].parent >= static_cast<int>(i)) fault("a parent after its part");
  if (VuvBtInitialize("FUZZ") == 0) {
    char* name = nullptr;
    int immediate = 0;
    for (unsigned k = 0; VuvBtQueryParentNameList(k, &name, &immediate) == 0; ++k)
      if (!name) fault("a window without a name");
    int number = 0;
    for (unsigned k = 0; VuvBtQueryActionSubroutineListEntry(k, &name, &number) == 0; ++k)
      if (!name) fault("a subroutine without a name");
  }
  VuvBtTerminate();
  return 0;
}
