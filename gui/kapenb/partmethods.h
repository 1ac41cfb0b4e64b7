// Attributes that a part's class introduces, reached through the class by
// the method's name (the subfile's style word and tip texts, the subfile
// entry field's column width): a part whose class has no such method
// answers the fallback and takes nothing.
#pragma once

#include "gui/partmodel/ormel.h"
#include "gui/partmodel/parts/pwindow.h"

namespace kapenb {

inline bool partHasMethod(const PWindow* part, const char* name) {
  return part && ormel::ormelResolveByName(part, name) != nullptr;
}

template <class R>
R getPartValue(PWindow* part, ormel::Environment* ev, const char* name, R fallback) {
  const ormel::Method m = part ? ormel::ormelResolveByName(part, name) : nullptr;
  return m ? ormel::ormelCall<R>(m, part, ev) : fallback;
}

// False when the part's class has no such setter.
template <class V>
bool setPartValue(PWindow* part, ormel::Environment* ev, const char* name, V value) {
  const ormel::Method m = part ? ormel::ormelResolveByName(part, name) : nullptr;
  if (!m) return false;
  ormel::ormelCall<void, V>(m, part, ev, value);
  return true;
}

}  // namespace kapenb
