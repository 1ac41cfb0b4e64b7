// Dynamic libraries loaded by name, as the tool set loaded its DLLs.
//
// A name is a Windows or deliverable name, matched without case, with or
// without ".DLL" and with or without a path ("KAPENB", "kapenb.dll",
// "C:\dir\KapeNB.DLL"). The file on disk is lib<name>.so (the deliverable's
// target name in lower case; a name ending in ".so" is taken as the file
// name). Without a path it is looked up in the install tree's lib/ folder,
// then in the folders of LD_LIBRARY_PATH, then by the system loader's own
// search. Every load adds a reference and every free drops one, as on
// Windows. Failures throw plat::Error with the system loader's text and the
// name asked for.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/exports.h"

namespace plat {

using ModuleHandle = void*;

PLAT_EXPORT ModuleHandle loadLibrary(std::string_view name);
// Drops one reference; false when the handle was not a loaded library.
PLAT_EXPORT bool freeLibrary(ModuleHandle module);

// Address of an entry point the library itself exports (entries of the
// libraries it links are not its own, as on Windows).
PLAT_EXPORT void* procAddress(ModuleHandle module, std::string_view entry);
// Entry point by ordinal, through the library's PLAT_ORDINAL_TABLE.
PLAT_EXPORT void* procAddress(ModuleHandle module, std::uint32_t ordinal);

// Full file name of a loaded library.
PLAT_EXPORT std::string moduleFileName(ModuleHandle module);

// Owns one reference to a library.
class PLAT_EXPORT Library {
public:
  explicit Library(std::string_view name);
  ~Library();
  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  ModuleHandle handle() const { return handle_; }
  const std::string& name() const { return name_; }
  std::string fileName() const { return moduleFileName(handle_); }

  void* proc(std::string_view entry) const { return procAddress(handle_, entry); }
  void* proc(std::uint32_t ordinal) const { return procAddress(handle_, ordinal); }
  // The entry point as a function pointer type: lib.proc<int (*)(int)>("f").
  template <class F, class Key>
  F proc(Key key) const {
    return reinterpret_cast<F>(proc(key));
  }

private:
  std::string name_;
  ModuleHandle handle_;
};

// The one set of `Entries` (a struct whose members load a library by name
// and bind its entries) for as long as the calling library stays loaded;
// null when the library or an entry cannot be found. The first call
// decides; it is released when the calling library is unloaded.
template <class Entries>
const Entries* boundOnce() {
  static const std::unique_ptr<const Entries> bound = []() -> std::unique_ptr<const Entries> {
    try {
      return std::make_unique<const Entries>();
    } catch (const std::exception&) {
      return nullptr;
    }
  }();
  return bound.get();
}

}  // namespace plat
