// The list library's stand-in: the events of a part class as the control
// library's part type table names them, and its attributes as the part
// model describes a new part of the class. Unknown classes have no lists.
// Every call is recorded.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/controlkit/parttypes.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "platform/win/exports.h"
#include "standins/designerlibs/calllog.h"

namespace {

// The lists are kept for the library's life: the library owns their text.
std::map<std::string, std::string> eventLists;
std::map<std::string, std::string> attributeLists;

}  // namespace

extern "C" PLAT_EXPORT long initEvtLstMgr() {
  standin::record("initEvtLstMgr");
  return 0;
}

extern "C" PLAT_EXPORT long termEvtLstMgr() {
  standin::record("termEvtLstMgr");
  attributeLists.clear();
  eventLists.clear();
  return 0;
}

extern "C" PLAT_EXPORT const char* getEventList(const char* className) {
  const std::string name = className ? className : "";
  standin::record("getEventList " + name);
  const controlkit::PartType* row = controlkit::partTypeNamed(name);
  if (row == nullptr) return nullptr;
  // The designer links events under the names the run time routes them
  // by: upper case ("PRESS"), where the descriptors spell them in mixed case.
  IString words(std::string(row->events));
  std::string list;
  for (unsigned i = 1; i <= words.numWords(); ++i)
    list += (i == 1 ? "" : " ") + IString::upperCase(words.word(i)).str();
  return eventLists.insert_or_assign(name, std::move(list)).first->second.c_str();
}

extern "C" PLAT_EXPORT const char* getAttrList(const char* className) {
  const std::string name = className ? className : "";
  standin::record("getAttrList " + name);
  if (auto known = attributeLists.find(name); known != attributeLists.end()) return known->second.c_str();
  ormel::Environment* ev = ormel::ormelGetGlobalEnvironment();
  ormel::OrmelClass* cls = findPartClass(ev, nullptr, name.c_str(), kClassCodeClassLookup);
  auto* part = dynamic_cast<PWindow*>(cls ? cls->ormelNew(ev) : nullptr);
  if (part == nullptr) {
    ormel::ormelExceptionFree(ev);
    return nullptr;
  }
  part->initDefaultAttributes(ev);
  std::vector<std::pair<std::string, std::string>> attributes;
  part->describeAttributes(ev, attributes);
  ormel::ormelFree(part, ev);
  std::string list;
  for (const auto& a : attributes) list += (list.empty() ? "" : " ") + a.first;
  return attributeLists.emplace(name, std::move(list)).first->second.c_str();
}

extern "C" PLAT_EXPORT const char* recordedCalls() { return standin::recorded(); }
