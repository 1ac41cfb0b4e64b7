// What a library of the tool set declares so that its callers can bind it the
// way they bound it on Windows: by ordinal, or by a decorated C++ name they
// know it by; and the marks of what it exports at all. Header only; a
// library needs nothing else for it. C sources may include it for the marks.
#pragma once

#ifdef __cplusplus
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

// Gives a function the exported symbol name `decorated` (a decorated name
// that callers bind by exactly that name). Put it on a declaration
// before the definition:
//   void* propWindowEntry(PropertiesWindow* w) PLAT_EXPORT_AS(propWindow__16PropertiesWindowFv);
#define PLAT_EXPORT_AS(decorated) __asm__(#decorated) __attribute__((visibility("default"), used))
#endif

// What a shared library offers its users. Libraries build with hidden
// visibility: only what carries one of these marks is seen outside. A
// library's header marks the classes and functions its linked users call and
// the C entries bound by name (through plat::procAddress); a class marked
// exports its members, vtable and type information (for throws and
// dynamic_cast across libraries).
#define PLAT_EXPORT __attribute__((visibility("default")))
// What only the library's own tests call (internals they drive and check) or
// replace with a definition of their own: seen by the library's whole copy
// that its tests link (TEST_COPY), hidden in the shipped library, whose list
// of exports leaves it out.
#define PLAT_TEST_EXPORT __attribute__((visibility("default")))

// Marks, in the library that defines it, a name that several libraries
// export, each its own (as every DLL had its own): the library's own uses bind
// to its own definition, never to a same-named one the process loaded
// earlier. Only the defining library may see the mark (a caller's reference
// to a protected name does not link), so a header wraps it:
//   #ifdef formmodel_EXPORTS            (set by CMake for the library's sources)
//   #define FORMMODEL_OWN PLAT_EXPORT_OWN
//   #else
//   #define FORMMODEL_OWN
//   #endif
//   FORMMODEL_OWN void* QryNxt(void* node);
#define PLAT_EXPORT_OWN __attribute__((visibility("protected")))
