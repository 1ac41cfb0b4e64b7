// What a library of the tool set declares so that its callers can bind it the
// way they bound it on Windows: by ordinal, or by a decorated C++ name of the
// original compiler. Header only; a library needs nothing else for it.
#pragma once

#include <cstdint>

namespace plat {

// One row of a library's ordinal table: ordinal -> exported C name.
struct OrdinalEntry {
  std::uint32_t ordinal;
  const char* name;
};

}  // namespace plat

// Exports the library's ordinal table, read by plat::procAddress(handle, n):
//   PLAT_ORDINAL_TABLE({1, "ile_sc_open"}, {2, "ile_sc_check"}, {3, "ile_sc_close"})
#define PLAT_ORDINAL_TABLE(...)                                                    \
  extern "C" __attribute__((visibility("default"))) const plat::OrdinalEntry      \
      plat_ordinals[] = {__VA_ARGS__, {0, nullptr}};

// Gives a function the exported symbol name `decorated` (a decorated name of
// the original compiler, bound by exactly that name). Put it on a declaration
// before the definition:
//   void* propWindowEntry(PropertiesWindow* w) PLAT_EXPORT_AS(propWindow__16PropertiesWindowFv);
#define PLAT_EXPORT_AS(decorated) __asm__(#decorated) __attribute__((visibility("default"), used))
