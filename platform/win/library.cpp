#include "platform/win/library.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/win/error.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"

namespace plat {

namespace {

std::string lastLoaderError() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}

bool isSharedObjectName(std::string_view name) {
  return name.ends_with(".so") || name.find(".so.") != std::string_view::npos;
}

// The folders of a colon-separated list, appended to dirs.
void appendDirs(std::vector<std::filesystem::path>& dirs, const char* list) {
  std::string_view rest = list ? list : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    if (!dir.empty()) dirs.emplace_back(std::string(dir));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
}

std::vector<std::filesystem::path> searchDirs() {
  // OSTRIN_LIBRARY_PATH comes before the installation: a test puts a
  // stand-in of an installed library there.
  std::vector<std::filesystem::path> dirs;
  appendDirs(dirs, std::getenv("OSTRIN_LIBRARY_PATH"));
  dirs.push_back(installDir(InstallDir::Lib));
  appendDirs(dirs, std::getenv("LD_LIBRARY_PATH"));
  return dirs;
}

// A library binds every function at its load, so that one missing symbol
// fails the load with the loader's reason, as a load of a library whose
// imports cannot be met fails. The installation's own libraries are built
// together, each linked with every symbol it needs resolved (-z defs), and
// bind a function at its first call: a program's start then spares the
// binding of every function of the large run-time libraries.
ModuleHandle openFile(const std::string& file, std::string_view asked, int extraFlags = 0) {
  std::error_code ec;
  const bool installed = std::filesystem::equivalent(std::filesystem::path(file).parent_path(), installDir(InstallDir::Lib), ec);
  dlerror();
  ModuleHandle h = dlopen(file.c_str(), (installed ? RTLD_LAZY : RTLD_NOW) | RTLD_LOCAL | extraFlags);
  if (!h) throw Error("cannot load library \"" + std::string(asked) + "\": " + lastLoaderError());
  return h;
}

link_map* linkMapOf(ModuleHandle module) {
  link_map* map = nullptr;
  if (!module || dlinfo(module, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

std::string describe(ModuleHandle module) {
  const link_map* map = linkMapOf(module);
  return map && map->l_name && *map->l_name ? map->l_name : "(unknown library)";
}

// Outside libraries that the tool set loads under their Windows names, and
// the system library that serves each here.
std::optional<std::string> systemLibraryFor(const std::string& base) {
  struct Alias { const char* name; const char* file; };
  static constexpr Alias aliases[] = {{"odbc32", "libodbc.so.2"}};
  for (const Alias& a : aliases)
    if (equalsNoCase(base, a.name)) return std::string(a.file);
  return std::nullopt;
}

}  // namespace

ModuleHandle loadLibrary(std::string_view name) {
  const std::string path = toLinuxPath(name);
  const std::string dir = directoryOf(path);
  std::string base = fileNameOf(path);
  if (equalsNoCase(extensionOf(base), ".dll")) base = withoutExtension(base);
  if (base.empty()) throw Error("cannot load library \"" + std::string(name) + "\": no name given");
  const std::string file = isSharedObjectName(base) ? base : "lib" + toLower(base) + ".so";

  if (!dir.empty()) {
    const auto found = findFileNoCase(dir, file);
    return openFile(found ? found->string() : joinPath(dir, file), name);
  }
  // A library the process already holds under that file name answers first,
  // as a module already loaded answers a load by its name: a program (a
  // test) that linked it from another folder keeps one copy of its state.
  if (ModuleHandle loaded = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) return loaded;
  for (const auto& d : searchDirs()) {
    if (const auto found = findFileNoCase(d, file)) return openFile(found->string(), name);
  }
  // A system library stays mapped once loaded (its drivers and their
  // allocations outlive the last handle), while each load and free still
  // counts as on Windows.
  if (const auto system = systemLibraryFor(base)) return openFile(*system, name, RTLD_NODELETE);
  return openFile(file, name);  // the system loader's own search
}

bool freeLibrary(ModuleHandle module) { return module && dlclose(module) == 0; }

void* procAddress(ModuleHandle module, std::string_view entry) {
  if (!module)
    throw Error("entry point \"" + std::string(entry) + "\" not found: no library loaded");
  dlerror();
  void* address = dlsym(module, std::string(entry).c_str());
  if (!address) {
    // Taken first: describing the library calls the loader, which clears it.
    const std::string reason = lastLoaderError();
    throw Error("entry point \"" + std::string(entry) + "\" not found in " + describe(module) +
                ": " + reason);
  }
  // dlsym also searches the libraries this one links; those entries are not
  // this library's exports.
  Dl_info info{};
  link_map* owner = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
      owner != linkMapOf(module)) {
    throw Error("entry point \"" + std::string(entry) + "\" not found in " + describe(module) +
                ": the library does not export it");
  }
  return address;
}

void* procAddress(ModuleHandle module, std::uint32_t ordinal) {
  const std::string asked = "ordinal " + std::to_string(ordinal);
  const OrdinalEntry* table = nullptr;
  try {
    table = static_cast<const OrdinalEntry*>(procAddress(module, "plat_ordinals"));
  } catch (const Error&) {
    throw Error("entry point " + asked + " not found in " + describe(module) +
                ": the library declares no ordinals");
  }
  for (; table->name; ++table) {
    if (table->ordinal == ordinal) return procAddress(module, table->name);
  }
  throw Error("entry point " + asked + " not found in " + describe(module));
}

std::string moduleFileName(ModuleHandle module) {
  const link_map* map = linkMapOf(module);
  if (!map) throw Error("not a loaded library");
  return map->l_name ? map->l_name : "";
}

Library::Library(std::string_view name) : name_(name), handle_(loadLibrary(name)) {}

Library::~Library() { freeLibrary(handle_); }

Library::Library(Library&& other) noexcept
    : name_(std::move(other.name_)), handle_(std::exchange(other.handle_, nullptr)) {}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    freeLibrary(handle_);
    name_ = std::move(other.name_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

}  // namespace plat
