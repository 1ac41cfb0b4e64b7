// The nineteen C functions over the one open component.
#include "runtime/appvalidate/vuvbt.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "runtime/apprun/sysattrs.h"
#include "runtime/appvalidate/component.h"

namespace {

using appvalidate::ComponentBT;

// What stays between VuvBtInitialize and VuvBtTerminate.
struct VuvBtContext {
  std::unique_ptr<ComponentBT> component;
  std::string eventLinkTexts[3];
  std::string subroutineNameText;
};

std::unique_ptr<VuvBtContext>& context() {
  static std::unique_ptr<VuvBtContext> open;
  return open;
}

bool missing(const char* text) { return !text || !*text; }

std::string upperText(const char* text) {
  std::string out(text ? text : "");
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Runs a question on the open component; no exception leaves the library.
template <class F>
int ask(F&& f) {
  try {
    return f(*context()->component);
  } catch (const std::bad_alloc&) {
    return 4;
  } catch (...) {
    return 98;
  }
}

unsigned char typeCode(int type) { return static_cast<unsigned char>(type & 0xFF); }

}  // namespace

extern "C" {

int VuvBtInitialize(const char* componentName) {
  if (missing(componentName)) return 10;
  std::string name = upperText(componentName);
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (context()) return 1;
  try {
    appvalidate::duvInitialize();
    auto made = std::make_unique<VuvBtContext>();
    made->component = std::make_unique<ComponentBT>(name);
    context() = std::move(made);
    return 0;
  } catch (const apprun::DuvExBadRegTable&) {
    return 41;
  } catch (...) {
    return 4;
  }
}

int VuvBtTerminate() {
  context().reset();
  appvalidate::duvTerminate();
  return 0;
}

int VuvBtIsComponentNameValid(const char* name, int* valid) {
  if (!context()) return 20;
  if (missing(name)) return 10;
  if (!valid) return 15;
  *valid = context()->component->isComponentNameValid(name) ? 1 : 0;
  return 0;
}

int VuvBtIsObjectNameValid(const char* window, const char* part, int* valid) {
  if (!context()) return 20;
  if (missing(part)) return 9;
  if (!valid) return 15;
  const std::string w = upperText(missing(window) ? part : window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.isObjectNameValid(w, p, valid); });
}

namespace {
int attributeType(const char* window, const char* part, const char* attribute, char* type, int typeCheck) {
  if (!context()) return 20;
  if (missing(part)) return 9;
  if (missing(attribute)) return 5;
  if (!type) return typeCheck;
  const std::string w = upperText(missing(window) ? part : window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.queryObjectAttributeType(w, p, attribute, type); });
}
}  // namespace

int VuvBtIsObjectAttributeValid(const char* window, const char* part, const char* attribute, char* type) {
  return attributeType(window, part, attribute, type, 12);
}

int VuvBtQueryObjectAttributeType(const char* window, const char* part, const char* attribute, char* type) {
  return attributeType(window, part, attribute, type, 14);
}

int VuvBtIsObjectAttributeValueValid(const char* window, const char* part, const char* attribute, int type,
                                     const void* value, int* valid) {
  if (!context()) return 20;
  if (missing(part)) return 9;
  if (missing(attribute)) return 5;
  if (!value) return 16;
  if (!valid) return 15;
  const std::string w = upperText(missing(window) ? part : window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.isObjectAttributeValueValid(w, p, attribute, typeCode(type), value, valid); });
}

int VuvBtQueryObjectAttributeValue(const char* window, const char* part, const char* attribute, int type,
                                   void* value) {
  if (!context()) return 20;
  if (missing(window)) return 11;
  if (missing(part)) return 9;
  if (missing(attribute)) return 5;
  if (!value) return 16;
  const std::string w = upperText(window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.queryObjectAttributeValue(w, p, attribute, typeCode(type), value); });
}

int VuvBtQueryEventAttributeType(const char* window, const char* part, const char* attribute, char* type) {
  if (!context()) return 20;
  if (missing(window)) return 11;
  if (missing(part)) return 9;
  if (missing(attribute)) return 5;
  if (!type) return 16;
  const std::string w = upperText(window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.queryEventAttributeType(w, p, attribute, type); });
}

int VuvBtIsEventAttributeValid(const char* window, const char* part, const char* event, const char* attribute,
                               int* valid) {
  if (!context()) return 20;
  if (missing(part)) return 9;
  if (missing(event)) return 7;
  if (missing(attribute)) return 5;
  if (!valid) return 15;
  const std::string w = upperText(missing(window) ? part : window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.isEventAttributeValid(w, p, event, attribute, valid); });
}

int VuvBtIsSystemAttributeValid(const char* name, char* valid) {
  if (!context()) return 20;
  if (missing(name)) return 5;
  if (!valid) return 12;
  *valid = static_cast<char>(apprun::SystemAttributes::accessOf(name));
  return 0;
}

int VuvBtQuerySystemAttributeType(const char* name, char* type) {
  if (!context()) return 20;
  if (missing(name)) return 5;
  if (!type) return 14;
  *type = static_cast<char>(apprun::SystemAttributes::typeOf(name));
  return 0;
}

int VuvBtIsSystemAttributeValueValid(const char* name, int type, const void* value, int* valid) {
  if (!context()) return 20;
  if (missing(name)) return 5;
  if (!value) return 16;
  if (!valid) return 15;
  const unsigned char t = typeCode(type);
  if (t != controlkit::VUV_LONG && t != controlkit::VUV_ULONG && t != controlkit::VUV_STRING) return 14;
  *valid = apprun::SystemAttributes::valueValid(name, static_cast<controlkit::VUV_ATTR_TYPE>(t), value) ? 1 : 0;
  return 0;
}

int VuvBtQueryObjectNameList(const char* window, unsigned position, char** name) {
  if (!context()) return 20;
  if (missing(window)) return 11;
  if (!name) return 16;
  const std::string w = upperText(window);
  return ask([&](ComponentBT& c) {
    const char* found = nullptr;
    const int rc = c.queryObjectNameList(w, position, &found);
    if (rc == 0) *name = const_cast<char*>(found);
    return rc;
  });
}

int VuvBtQueryParentNameList(unsigned position, char** name, int* immediate) {
  if (!context()) return 20;
  if (!name || !immediate) return 16;
  *immediate = 0;
  return ask([&](ComponentBT& c) {
    const char* found = nullptr;
    const int rc = c.queryParentNameList(position, &found, immediate);
    if (rc == 0) *name = const_cast<char*>(found);
    return rc;
  });
}

int VuvBtQueryComponentVersion(int* first, int* second) {
  if (!context()) return 20;
  if (!first || !second) return 26;
  return ask([&](ComponentBT& c) { return c.queryComponentVersion(first, second); });
}

int VuvBtQueryActionSubroutineIndex(const char* name, int* number) {
  if (!context()) return 20;
  if (missing(name)) return 13;
  if (!number) return 6;
  return ask([&](ComponentBT& c) { return c.queryActionSubroutineIndex(name, number); });
}

int VuvBtQueryActionSubroutineListEntry(unsigned position, char** name, int* number) {
  if (!context()) return 20;
  if (!name) return 13;
  if (!number) return 6;
  VuvBtContext& c = *context();
  return ask([&](ComponentBT& component) {
    const int rc = component.queryActionSubroutineListEntry(position, &c.subroutineNameText, number);
    *name = c.subroutineNameText.data();
    return rc;
  });
}

int VuvBtQueryActionSubroutineEventListEntry(const char* name, unsigned position, char** first, char** second,
                                             char** third) {
  if (!context()) return 20;
  if (missing(name)) return 13;
  if (!first) return 11;
  if (!second) return 9;
  if (!third) return 7;
  VuvBtContext& c = *context();
  return ask([&](ComponentBT& component) {
    appvalidate::EventLinkEntry link;
    const int rc = component.queryActionSubroutineEventListEntry(name, position, &link);
    if (rc == 0) {
      c.eventLinkTexts[0] = link.windowName;
      c.eventLinkTexts[1] = link.partName;
      c.eventLinkTexts[2] = link.eventName;
      *first = c.eventLinkTexts[0].data();
      *second = c.eventLinkTexts[1].data();
      *third = c.eventLinkTexts[2].data();
    }
    return rc;
  });
}

}  // extern "C"
