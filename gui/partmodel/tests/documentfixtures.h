// Parts made by class name with their defaults, for the document store's tests.
#pragma once

#include <string>
#include <vector>
#include "gui/partmodel/designglobals.h"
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

// Counts the attribute items a class reads, each taken as "D".
class CountingReader : public PartDefinitionReader {
public:
  bool readDefinitionLong() override { return ++items, true; }
  bool readDefinitionString() override { return ++items, true; }
  bool readDefinitionHexLong() override { return ++items, true; }
  bool readDefinitionChar() override { return ++items, true; }
  void readDefinitionWord() override { ++items; }
  int items = 0;
};

// The class's attribute items, all "D".
inline std::string defaults(const char* className) {
  PWindow* part = newPart(className);
  CountingReader counter;
  part->initializeAttributesFromFile(env(), counter);
  ormel::ormelFree(part, env());
  std::string items;
  for (int i = 0; i < counter.items; ++i) items += "D ";
  return items;
}

// Records the texts shown in the designer's information area while it lives.
class InfoTextRecorder {
public:
  InfoTextRecorder() {
    NylGlobal::setInfoTextReceiver([this](const std::string& text) { shown.push_back(text); });
  }
  ~InfoTextRecorder() { NylGlobal::setInfoTextReceiver({}); }
  InfoTextRecorder(const InfoTextRecorder&) = delete;
  InfoTextRecorder& operator=(const InfoTextRecorder&) = delete;
  std::vector<std::string> shown;
};

}  // namespace storetest
