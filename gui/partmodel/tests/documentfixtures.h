// Parts made by class name with their defaults, for the document store's tests.
#pragma once

#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"

namespace storetest {

inline ormel::Environment* env() { return ormel::ormelGetGlobalEnvironment(); }

template <class T = PWindow>
T* newPart(const char* className) {
  ormel::OrmelClass* cls = findPartClass(env(), nullptr, className, kClassCodeClassLookup);
  T* p = dynamic_cast<T*>(cls ? cls->ormelNew(env()) : nullptr);
  if (p) p->initDefaultAttributes(env());
  return p;
}

}  // namespace storetest
