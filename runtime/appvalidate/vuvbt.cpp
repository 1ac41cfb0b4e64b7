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
  // VuvBtTerminate destroys the component together with the texts below, so every pointer handed
  // out from this struct ends there.
  std::unique_ptr<ComponentBT> component;
  // Copies of window, part and event name, in that order, for
  // VuvBtQueryActionSubroutineEventListEntry. The caller receives pointers into these strings, so
  // they have to outlive the call.
  std::string eventLinkTexts[3];
  // Same purpose for the one name that VuvBtQueryActionSubroutineListEntry returns. Each call
  // reuses the string, so a caller that wants to keep a name copies it before asking for the next.
  std::string subroutineNameText;
};

// The whole open/closed state is this one pointer: null means no component is open. Being a static
// inside the function, it is created at the first call and shared by all the functions below.
std::unique_ptr<VuvBtContext>& context() {
  static std::unique_ptr<VuvBtContext> open;
  return open;
}

// Null and the empty string count alike as "not given".
bool missing(const char* text) { return !text || !*text; }

// Window, part and component names go through here before they are looked up, whereas attribute,
// event and subroutine names are passed on as the caller wrote them. The cast to unsigned char is
// needed because std::toupper is undefined for negative char values, which characters above 127
// can have.
std::string upperText(const char* text) {
  std::string out(text ? text : "");
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Runs a question on the open component; no exception leaves the library.
template <class F>
int ask(F&& f) {
  // `context()` is dereferenced without a test, so every caller has to answer
  // VUVBT_NOT_INITIALIZED itself before coming here. The return value of `f` goes back unchanged;
  // only exceptions are turned into codes, 4 for exhausted memory and 98 for anything else.
  try {
    return f(*context()->component);
  } catch (const std::bad_alloc&) {
    return VUVBT_CANNOT_OPEN;
  } catch (...) {
    return VUVBT_DEFINITIONS_FAILED;
  }
}

// Keeps the low byte only, so a type code that was sign-extended from a char on its way into the
// int comes back intact: -1 becomes 255, and 0x101 becomes 1.
unsigned char typeCode(int type) { return static_cast<unsigned char>(type & 0xFF); }

}  // namespace

extern "C" {

int VuvBtInitialize(const char* componentName) {
  // The name is tested before the open state, so a missing name answers 10 even while a component
  // is open.
  if (missing(componentName)) return VUVBT_NO_COMPONENT_NAME;
  std::string name = upperText(componentName);
  // Cuts an extension off at the first dot: "orders.duv" has become "ORDERS.DUV" and ends as
  // "ORDERS".
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  // A second open is refused and leaves the current component as it is; switching components takes
  // a VuvBtTerminate in between.
  if (context()) return VUVBT_ALREADY_OPEN;
  try {
    appvalidate::duvInitialize();
    // The context is filled in a local pointer and moved into place last. If the component's
    // constructor throws, `context()` stays null and a later VuvBtInitialize can try again.
    auto made = std::make_unique<VuvBtContext>();
    made->component = std::make_unique<ComponentBT>(name);
    context() = std::move(made);
    return VUVBT_OK;
  } catch (const apprun::DuvExBadRegTable&) {
    // Has to stand before the catch-all, which would otherwise report a damaged table as 4 instead
    // of 41.
    return VUVBT_DAMAGED_TABLE;
  } catch (...) {
    return VUVBT_CANNOT_OPEN;
  }
}

int VuvBtTerminate() {
  // The component goes first, while what duvInitialize set up still exists, the reverse of the
  // order in VuvBtInitialize. With nothing open the reset does nothing and the answer is still 0.
  context().reset();
  appvalidate::duvTerminate();
  return VUVBT_OK;
}

int VuvBtIsComponentNameValid(const char* name, int* valid) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(name)) return VUVBT_NO_COMPONENT_NAME;
  if (!valid) return VUVBT_NO_VALIDITY_POINTER;
  *valid = context()->component->isComponentNameValid(name) ? 1 : 0;
  return VUVBT_OK;
}

int VuvBtIsObjectNameValid(const char* window, const char* part, int* valid) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(part)) return VUVBT_NO_PART_NAME;
  if (!valid) return VUVBT_NO_VALIDITY_POINTER;
  // Without a window name the part stands for its own window: a null `window` with part "main"
  // asks for window "MAIN", part "MAIN".
  const std::string w = upperText(missing(window) ? part : window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.isObjectNameValid(w, p, valid); });
}

namespace {
// Shared body of the two exported functions below, which differ only in `typeCheck`, the code
// answered for a null `type`: 12 for the validity question, 14 for the type query.
int attributeType(const char* window, const char* part, const char* attribute, char* type, int typeCheck) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(part)) return VUVBT_NO_PART_NAME;
  if (missing(attribute)) return VUVBT_NO_ATTRIBUTE_NAME;
  if (!type) return typeCheck;
  const std::string w = upperText(missing(window) ? part : window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.queryObjectAttributeType(w, p, attribute, type); });
}
}  // namespace

int VuvBtIsObjectAttributeValid(const char* window, const char* part, const char* attribute, char* type) {
  return attributeType(window, part, attribute, type, VUVBT_NO_RESULT_POINTER);
}

int VuvBtQueryObjectAttributeType(const char* window, const char* part, const char* attribute, char* type) {
  return attributeType(window, part, attribute, type, VUVBT_NO_TYPE_POINTER);
}

int VuvBtIsObjectAttributeValueValid(const char* window, const char* part, const char* attribute, int type,
                                     const void* value, int* valid) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(part)) return VUVBT_NO_PART_NAME;
  if (missing(attribute)) return VUVBT_NO_ATTRIBUTE_NAME;
  if (!value) return VUVBT_NO_VALUE_POINTER;
  if (!valid) return VUVBT_NO_VALIDITY_POINTER;
  const std::string w = upperText(missing(window) ? part : window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.isObjectAttributeValueValid(w, p, attribute, typeCode(type), value, valid); });
}

int VuvBtQueryObjectAttributeValue(const char* window, const char* part, const char* attribute, int type,
                                   void* value) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  // Here the window is required and does not fall back to the part name, unlike in
  // VuvBtIsObjectAttributeValueValid.
  if (missing(window)) return VUVBT_NO_WINDOW_NAME;
  if (missing(part)) return VUVBT_NO_PART_NAME;
  if (missing(attribute)) return VUVBT_NO_ATTRIBUTE_NAME;
  if (!value) return VUVBT_NO_VALUE_POINTER;
  const std::string w = upperText(window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.queryObjectAttributeValue(w, p, attribute, typeCode(type), value); });
}

int VuvBtQueryEventAttributeType(const char* window, const char* part, const char* attribute, char* type) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(window)) return VUVBT_NO_WINDOW_NAME;
  if (missing(part)) return VUVBT_NO_PART_NAME;
  if (missing(attribute)) return VUVBT_NO_ATTRIBUTE_NAME;
  if (!type) return VUVBT_NO_VALUE_POINTER;
  const std::string w = upperText(window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.queryEventAttributeType(w, p, attribute, type); });
}

int VuvBtIsEventAttributeValid(const char* window, const char* part, const char* event, const char* attribute,
                               int* valid) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(part)) return VUVBT_NO_PART_NAME;
  if (missing(event)) return VUVBT_NO_EVENT_NAME;
  if (missing(attribute)) return VUVBT_NO_ATTRIBUTE_NAME;
  if (!valid) return VUVBT_NO_VALIDITY_POINTER;
  const std::string w = upperText(missing(window) ? part : window), p = upperText(part);
  return ask([&](ComponentBT& c) { return c.isEventAttributeValid(w, p, event, attribute, valid); });
}

int VuvBtIsSystemAttributeValid(const char* name, char* valid) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(name)) return VUVBT_NO_ATTRIBUTE_NAME;
  // `valid` receives the access code from SystemAttributes narrowed to a char, not the 0/1 flag
  // that the int `valid` parameters get.
  if (!valid) return VUVBT_NO_RESULT_POINTER;
  *valid = static_cast<char>(apprun::SystemAttributes::accessOf(name));
  return VUVBT_OK;
}

int VuvBtQuerySystemAttributeType(const char* name, char* type) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(name)) return VUVBT_NO_ATTRIBUTE_NAME;
  if (!type) return VUVBT_NO_TYPE_POINTER;
  *type = static_cast<char>(apprun::SystemAttributes::typeOf(name));
  return VUVBT_OK;
}

int VuvBtIsSystemAttributeValueValid(const char* name, int type, const void* value, int* valid) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(name)) return VUVBT_NO_ATTRIBUTE_NAME;
  if (!value) return VUVBT_NO_VALUE_POINTER;
  if (!valid) return VUVBT_NO_VALIDITY_POINTER;
  // The type is reduced to its byte and tested before the cast, so that valueValid only sees the
  // three types named below. `valid` stays untouched when the type is refused.
  const unsigned char t = typeCode(type);
  // 14 also answers a type the system attributes do not have.
  if (t != controlkit::VUV_LONG && t != controlkit::VUV_ULONG && t != controlkit::VUV_STRING) return VUVBT_NO_TYPE_POINTER;
  *valid = apprun::SystemAttributes::valueValid(name, static_cast<controlkit::VUV_ATTR_TYPE>(t), value) ? 1 : 0;
  return VUVBT_OK;
}

int VuvBtQueryObjectNameList(const char* window, unsigned position, char** name) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(window)) return VUVBT_NO_WINDOW_NAME;
  if (!name) return VUVBT_NO_VALUE_POINTER;
  const std::string w = upperText(window);
  return ask([&](ComponentBT& c) {
    const char* found = nullptr;
    const int rc = c.queryObjectNameList(w, position, &found);
    // The caller's pointer is set only on success. It is the very pointer the component gave, not
    // a copy, and the const_cast merely fits the `char**` signature: the text is not the caller's
    // to change or free.
    if (rc == 0) *name = const_cast<char*>(found);
    return rc;
  });
}

int VuvBtQueryParentNameList(unsigned position, char** name, int* immediate) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (!name || !immediate) return VUVBT_NO_VALUE_POINTER;
  *immediate = 0;
  // `immediate` was zeroed beforehand, so it holds a defined value even if the component fails
  // before writing it; `name` keeps its old value in that case.
  return ask([&](ComponentBT& c) {
    const char* found = nullptr;
    const int rc = c.queryParentNameList(position, &found, immediate);
    if (rc == 0) *name = const_cast<char*>(found);
    return rc;
  });
}

int VuvBtQueryComponentVersion(int* first, int* second) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (!first || !second) return VUVBT_NO_VERSION_POINTER;
  return ask([&](ComponentBT& c) { return c.queryComponentVersion(first, second); });
}

int VuvBtQueryActionSubroutineIndex(const char* name, int* number) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(name)) return VUVBT_NO_SUBROUTINE_NAME;
  if (!number) return VUVBT_NO_NUMBER_POINTER;
  return ask([&](ComponentBT& c) { return c.queryActionSubroutineIndex(name, number); });
}

int VuvBtQueryActionSubroutineListEntry(unsigned position, char** name, int* number) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (!name) return VUVBT_NO_SUBROUTINE_NAME;
  if (!number) return VUVBT_NO_NUMBER_POINTER;
  VuvBtContext& c = *context();
  return ask([&](ComponentBT& component) {
    // The name is written into the context's string rather than a local one, because the pointer
    // given to the caller must stay usable after this function returns.
    const int rc = component.queryActionSubroutineListEntry(position, &c.subroutineNameText, number);
    *name = c.subroutineNameText.data();
    return rc;
  });
}

int VuvBtQueryActionSubroutineEventListEntry(const char* name, unsigned position, char** first, char** second,
                                             char** third) {
  if (!context()) return VUVBT_NOT_INITIALIZED;
  if (missing(name)) return VUVBT_NO_SUBROUTINE_NAME;
  // A null output pointer answers the code of the name it would have received: 11 for the window,
  // 9 for the part, 7 for the event.
  if (!first) return VUVBT_NO_WINDOW_NAME;
  if (!second) return VUVBT_NO_PART_NAME;
  if (!third) return VUVBT_NO_EVENT_NAME;
  VuvBtContext& c = *context();
  return ask([&](ComponentBT& component) {
    appvalidate::EventLinkEntry link;
    const int rc = component.queryActionSubroutineEventListEntry(name, position, &link);
    if (rc == 0) {
      // `link` dies with the lambda, so its texts are copied into the context before their
      // addresses are given out. The next successful call overwrites them; a failing one leaves
      // both the texts and the caller's pointers alone.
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
