// The run time's C interface: the one context, the argument checks and
// codes, the name rules, the string results, the log and library calls.
// Nothing thrown inside crosses an entry.
#include "runtime/apprun/vuvrt.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <fstream>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QLocale>

#include "gui/controlkit/fields/programfields.h"
#include "platform/win/install.h"
#include "platform/win/library.h"
#include "platform/win/paths.h"
#include "platform/win/protect.h"
#include "runtime/apprun/context.h"
#include "runtime/apprun/partobject.h"
#include "runtime/apprun/registry.h"

namespace apprun {

namespace {

// Set only once the constructor has finished and cleared only after the destructor has run. Code
// called while the context is being built therefore finds null here, and code called while it is
// being torn down still finds the context.
VuvRtContext* theContext = nullptr;
// Holds the address of each RtObject as its base constructor saw it. A handle must therefore carry
// the RtObject pointer itself, which is why the entries hand out an RtObject* and cast back to the
// same type.
std::unordered_set<const void*> liveObjects;

// Null and "" count alike, so an entry answers the same code for both.
bool empty(const char* s) { return !s || !*s; }

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which plain char gives for bytes above 127.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The kernel separates the arguments in this file with zero bytes, so reading up to the first one
// gives the path as it was typed. A link keeps its own name that way, where /proc/self/exe would
// give the target's. If the file cannot be read the result is empty.
std::string programArgument0() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string first;
  std::getline(in, first, '\0');
  return first;
}

// The handle is only an address until the tree confirms it: nothing here reads through it before
// root->contains has answered. Without a root, as before initialization, every handle is refused.
Component* validComponent(VUVRT_COMPONENT_HANDLE handle) {
  auto* c = static_cast<Component*>(handle);
  Component* root = rootComponent();
  return handle && root && root->contains(c) ? c : nullptr;
}

// A component in the tree that is not closing: what most functions accept.
Component* openComponent(VUVRT_COMPONENT_HANDLE handle) {
  Component* c = validComponent(handle);
  return c && c->state() != Component::Closing ? c : nullptr;
}

// The order matters: the address is looked up in the table of live objects before it is cast and
// read, so a handle to a destroyed object is turned away without touching its memory. An object
// whose component is neither opening nor open is refused too, though the object itself still
// exists.
RtObject* validObject(VUVRT_OBJECT_HANDLE handle) {
  if (!handle || !isLiveObject(handle)) return nullptr;
  auto* object = static_cast<RtObject*>(handle);
  if (!object->isLive()) return nullptr;
  const auto state = object->component()->state();
  return state == Component::Opening || state == Component::Open ? object : nullptr;
}

// The root part's attributes beginning with "SHDATA" are the system's.
bool systemPath(const RtObject* object, const char* attribute) {
  return object->partName() == "ROOT" && std::strlen(attribute) >= 6 && std::strncmp(attribute, "SHDATA", 6) == 0;
}

// The type decides how value is read: as the address of a 32-bit number for the two number types,
// but as the characters themselves for VUV_STRING. Any other type is refused before value is
// touched.
std::int32_t setSystem(const char* attribute, VUV_ATTR_TYPE type, const void* value) {
  auto& system = theContext->system;
  switch (type) {
    case VUV_LONG: return system.setLong(attribute, *static_cast<const std::int32_t*>(value));
    case VUV_ULONG: return system.setULong(attribute, *static_cast<const std::uint32_t*>(value));
    case VUV_STRING: return system.setString(attribute, static_cast<const char*>(value));
    default: return VUVRT_RC_NO_TYPE_ADDRESS;
  }
}

// For a string, value is the address of a char pointer, one level more than when setting. The
// pointer leads into the context's systemString and holds until the next string query of a system
// attribute, so the caller copies what it wants to keep. On failure the caller's pointer is left
// alone.
std::int32_t querySystem(const char* attribute, VUV_ATTR_TYPE type, void* value) {
  auto& system = theContext->system;
  switch (type) {
    case VUV_LONG: return system.queryLong(attribute, static_cast<std::int32_t*>(value));
    case VUV_ULONG: return system.queryULong(attribute, static_cast<std::uint32_t*>(value));
    case VUV_STRING: {
      const std::int32_t rc = system.queryString(attribute, theContext->systemString);
      if (rc == VUVRT_RC_OK) *static_cast<const char**>(value) = theContext->systemString.c_str();
      return rc;
    }
    default: return VUVRT_RC_NO_TYPE_ADDRESS;
  }
}

// Runs an entry's body: no exception leaves it (resources: 4).
template <typename Body>
std::int32_t guarded(Body body) {
  // The callers are C entries, and an exception must not run into code that knows nothing of it.
  // Bodies return a code on every path, so the catch is reached only by what they did not handle
  // themselves.
  try {
    return body();
  } catch (...) {
    return VUVRT_RC_RESOURCES;
  }
}

// A macro and not a function, because the return has to leave the entry that uses it. It comes
// before anything that reads theContext.
#define REQUIRE_CONTEXT() \
  if (!theContext) return VUVRT_RC_NOT_INITIALIZED

// A language library that cannot be loaded, or lacks an entry.
std::int32_t languageFailure(const ComponentRtExLangDLL& e) {
  return e.reason() == 0 ? VUVRT_RC_LANGUAGE_LOAD : VUVRT_RC_LANGUAGE_ENTRY;
}

// The two vectors run in parallel: the name at index 2 belongs to the library at index 2, so
// neither may be sorted or erased from alone. A library that fails to load throws before either
// vector grows, and the next request for that name tries again. The pointer returned stays owned
// by the context.
LanguageLibrary* languageLibrary(const std::string& name) {
  auto& names = theContext->languageNames;
  const auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return theContext->languageLibraries[static_cast<std::size_t>(it - names.begin())].get();
  auto library = std::make_unique<LanguageLibrary>(name, theContext->folders);
  theContext->languageLibraries.push_back(std::move(library));
  names.push_back(name);
  return theContext->languageLibraries.back().get();
}

}  // namespace

// Registration happens in the base constructor and ends in the base destructor, so no derived
// class has to take care of it.
RtObject::RtObject() { liveObjects.insert(this); }
RtObject::~RtObject() { liveObjects.erase(this); }
// Compares addresses and reads nothing through the handle, so it may be asked about any pointer, a
// dangling one included.
bool isLiveObject(const void* handle) { return liveObjects.count(handle) != 0; }

// The name comes from how the program was started: "/opt/app/sales.bin" gives the base "sales" and
// the executableName "sales.exe". The ending is always four characters, which the naming of the
// log file relies on.
VuvRtContext::VuvRtContext() : root(std::make_unique<Component>()) {
  programPath = programArgument0();
  std::string base = plat::fileNameOf(programPath);
  if (const auto dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  executableName = base + ".exe";
  // The program's own folder as started (a link named after the component
  // counts), then the folder of the real program and the install tree.
  const std::string dir = plat::directoryOf(programPath);
  // Made absolute now, so that a later change of the working directory does not move the folder.
  // It is placed first, ahead of the application folders.
  if (!dir.empty()) folders.push_back(std::filesystem::absolute(dir));
  for (auto& folder : applicationFolders()) folders.push_back(folder);
  // Comes last because the factory is given the finished folder list.
  factory = std::make_unique<PartFactory>(folders);
}

// The libraries and the factory are handed to components as plain pointers, so both must outlive
// the tree. Changing this order would leave parts calling into something already gone.
VuvRtContext::~VuvRtContext() {
  // The root goes first: its parts' "DESTROY" subroutines may still log.
  root.reset();
  // Closed only after the tree is gone, and only if something was ever written, since the first
  // write opens it.
  if (log) std::fclose(log);
  printJobs.reset();
  languageLibraries.clear();
  factory.reset();
}

VuvRtContext* context() { return theContext; }

// Also null while the tree is being destroyed: unique_ptr::reset clears its pointer before it
// deletes the old object. Callers therefore test the result even when a context exists.
Component* rootComponent() { return theContext ? theContext->root.get() : nullptr; }

}  // namespace apprun

using namespace apprun;

extern "C" {

// A failed start leaves theContext null, so the call can be made again. A second call after a
// successful one changes nothing and says so.
std::int32_t VuvRtInitialize() {
  if (theContext) return VUVRT_RC_ALREADY_INITIALIZED;
  try {
    theContext = new VuvRtContext;
  } catch (const std::bad_alloc&) {
    return VUVRT_RC_RESOURCES;
  } catch (...) {
    return VUVRT_RC_RESOURCES;
  }
  return VUVRT_RC_OK;
}

// The pointer is cleared after the delete, not before, so that subroutines run during the teardown
// still pass the context check and can write to the log. Without a context the delete does
// nothing. Afterwards a new start is possible.
void VuvRtTerminate() {
  try {
    delete theContext;
  } catch (...) {
  }
  theContext = nullptr;
}

// Opens in four steps: settle the names, make the component, get its language library, then hang
// it in the tree and open it. Until the last step succeeds the local unique_ptr owns the
// component, so every early return frees it. The result handle is nulled at the start and stays
// null on failure.
std::int32_t VuvRtOpenComponent(VUVRT_COMPONENT_HANDLE parent, const char* name, const char* secondName,
                                VUVRT_COMPONENT_HANDLE* component, void* parameters,
                                std::uint32_t parameterLength) {
  REQUIRE_CONTEXT();
  if (!component) return VUVRT_RC_NO_RESULT_HANDLE;
  *component = nullptr;
  if (empty(name) || empty(secondName)) return VUVRT_RC_BAD_COMPONENT;
  return guarded([&]() -> std::int32_t {
    std::string first = upper(name);
    std::string second = upper(secondName);
    // With the executable SALES.exe, APPLICATION_START becomes SALES.EXE and, cut at its first
    // dot, SALES. The second name is then set from the cut form, so the pair is SALES and SALES
    // whatever second name was passed. Other names are cut the same way: "orders.exe" gives
    // ORDERS.
    if (first == "APPLICATION_START") first = upper(plat::fileNameOf(theContext->executableName));
    if (const auto dot = first.find('.'); dot != std::string::npos) first.resize(dot);
    if (std::strcmp(name, "APPLICATION_START") == 0) second = first;
    if (parameters && parameterLength == 0) return VUVRT_RC_BAD_COMPONENT;
    Component* root = rootComponent();
    if (!root) return VUVRT_RC_BAD_COMPONENT;
    // The search starts at the root, not at the parent, so a pair of names can be open only once
    // in the whole tree.
    if (root->findComponent(first, second)) return VUVRT_RC_COMPONENT_OPEN;
    Component* parentComponent = root;
    // Without a parent the component goes directly under the root. A parent that is given must be
    // in the tree and not closing.
    if (parent) {
      parentComponent = openComponent(parent);
      if (!parentComponent) return VUVRT_RC_BAD_COMPONENT;
    }
    std::unique_ptr<Component> created;
    // Whatever goes wrong while the component is made is answered as not found, which is why this
    // has its own catch inside guarded, whose answer would be the resources code.
    try {
      created = std::make_unique<Component>(first, second, theContext->executableName, root,
                                            parentComponent,
                                            theContext->factory.get());
    } catch (...) {
      return VUVRT_RC_COMPONENT_NOT_FOUND;
    }
    LanguageLibrary* library;
    try {
      // Found by the first name alone, so components that share it share one library. It is
      // fetched before the component joins the tree, so a failure here has nothing to undo there.
      library = languageLibrary(first);
    } catch (const ComponentRtExLangDLL& e) {
      return languageFailure(e);
    }
    // Must come before open: handles are checked against the tree, so code that runs during the
    // opening could not use its own component if it were not yet in it.
    parentComponent->addChild(created.get());
    std::int32_t rc;
    try {
      rc = created->open(library, theContext->folders, parameters, parameterLength);
    } catch (const ComponentRtExLangDLL& e) {
      rc = languageFailure(e);
    } catch (...) {
      rc = VUVRT_RC_RESOURCES;
    }
    // The parent holds a plain pointer, so the component has to be taken out before the return
    // destroys it, or the tree would keep a dangling child. On success release gives up the
    // ownership held here and the component lives on in the tree.
    if (rc != VUVRT_RC_OK) {
      parentComponent->removeChild(created.get());
      return rc;
    }
    *component = created.release();
    return VUVRT_RC_OK;
  });
}

// Checks the target with validComponent, not openComponent, so a component already closing still
// gets as far as checkClose, which decides the answer and fills closesRequester.
std::int32_t VuvRtCloseComponent(VUVRT_COMPONENT_HANDLE component, VUVRT_COMPONENT_HANDLE requester,
                                 std::int32_t* closesRequester) {
  REQUIRE_CONTEXT();
  if (!closesRequester) return VUVRT_RC_NO_VALUE;
  *closesRequester = 0;
  Component* target = validComponent(component);
  if (!target) return VUVRT_RC_BAD_COMPONENT;
  return guarded([&]() -> std::int32_t {
    bool found = false;
    const std::int32_t rc =
        rootComponent()->checkClose(target, static_cast<Component*>(requester), closesRequester, &found);
    if (rc != VUVRT_RC_OK) return rc;
    // The root is closed even when checkClose did not report it found. For another component that
    // was not found the answer is OK and nothing is marked or requested.
    if (found || target->isRoot()) {
      target->markClosing(0);
      target->requestClose();
    }
    return VUVRT_RC_OK;
  });
}

// When nothing is found the caller's handle is left as it was, unlike in VuvRtOpenComponent, which
// nulls it first. The return code has to be looked at.
std::int32_t VuvRtQueryComponentHandleFromName(const char* name, const char* secondName,
                                               VUVRT_COMPONENT_HANDLE* component) {
  REQUIRE_CONTEXT();
  if (empty(name) || empty(secondName)) return VUVRT_RC_BAD_COMPONENT;
  if (!component) return VUVRT_RC_NO_RESULT_HANDLE;
  Component* root = rootComponent();
  Component* found = root ? root->findComponent(name, secondName) : nullptr;
  if (!found) return VUVRT_RC_COMPONENT_NOT_FOUND;
  *component = found;
  return VUVRT_RC_OK;
}

namespace {

// The object named by the pair, after the common checks of the two look-ups.
std::int32_t lookUpObject(VUVRT_COMPONENT_HANDLE component, const char* windowName, const char* partName,
                          VUVRT_OBJECT_HANDLE* object) {
  if (empty(partName)) return VUVRT_RC_BAD_OBJECT;
  if (!object) return VUVRT_RC_NO_RESULT_HANDLE;
  const std::string part = upper(partName);
  // A part named without a window is taken to be its own window: an empty window name with
  // "frame1" looks for the part FRAME1 in the window FRAME1.
  const std::string window = empty(windowName) ? part : upper(windowName);
  // A closing component is refused here, so its parts can no longer be found by name.
  Component* c = openComponent(component);
  if (!c) return VUVRT_RC_BAD_COMPONENT;
  RtObject* found = c->partFromName(window, part);
  if (!found) return VUVRT_RC_OBJECT_NOT_FOUND;
  *object = found;
  return VUVRT_RC_OK;
}

}  // namespace

// Applies the same name rules as the look-up, but accepts a component in any state and leaves it
// to createPart to refuse. The handle is written only when the part was made.
std::int32_t VuvRtOpenObject(VUVRT_COMPONENT_HANDLE component, const char* windowName, const char* partName,
                             VUVRT_OBJECT_HANDLE* object) {
  REQUIRE_CONTEXT();
  if (empty(partName)) return VUVRT_RC_BAD_OBJECT;
  if (!object) return VUVRT_RC_NO_RESULT_HANDLE;
  const std::string part = upper(partName);
  const std::string window = empty(windowName) ? part : upper(windowName);
  Component* c = validComponent(component);
  if (!c) return VUVRT_RC_BAD_COMPONENT;
  return guarded([&]() -> std::int32_t {
    RtObject* made = nullptr;
    const std::int32_t rc = c->createPart(window, part, &made);
    if (rc == VUVRT_RC_OK) *object = made;
    return rc;
  });
}

// Does not use validObject, because that refuses objects of a closing component, and those may
// still be closed here. The part is handed to its component's postPartDestroy; nothing is deleted
// in this entry.
std::int32_t VuvRtCloseObject(VUVRT_OBJECT_HANDLE object) {
  REQUIRE_CONTEXT();
  if (!object || !isLiveObject(object) || !static_cast<RtObject*>(object)->isLive()) return VUVRT_RC_BAD_OBJECT;
  auto* o = static_cast<RtObject*>(object);
  // The component's own part is no part of the tree: nothing to destroy.
  if (auto* part = dynamic_cast<PartObject*>(o)) o->component()->postPartDestroy(part);
  return VUVRT_RC_OK;
}

std::int32_t VuvRtQueryObjectHandleFromName(VUVRT_COMPONENT_HANDLE component, const char* windowName,
                                            const char* partName, VUVRT_OBJECT_HANDLE* object) {
  REQUIRE_CONTEXT();
  // The look-up builds strings in capitals and so can run out of memory, hence the guard around
  // it.
  return guarded([&] { return lookUpObject(component, windowName, partName, object); });
}

// Turns the look-up's code into a yes or no. A name that is not found gives OK with valid 0, a
// found one OK with valid 1. Only a bad component is passed on as an error; any other failure
// counts as not valid.
std::int32_t VuvRtIsObjectNameValid(VUVRT_COMPONENT_HANDLE component, const char* windowName, const char* partName,
                                    std::int32_t* valid) {
  REQUIRE_CONTEXT();
  if (!valid) return VUVRT_RC_NO_VALID_ADDRESS;
  if (empty(partName)) return VUVRT_RC_BAD_OBJECT;
  *valid = 0;
  VUVRT_OBJECT_HANDLE found = nullptr;
  const std::int32_t rc = guarded([&] { return lookUpObject(component, windowName, partName, &found); });
  if (rc == VUVRT_RC_BAD_COMPONENT) return rc;
  *valid = rc == VUVRT_RC_OK;
  return VUVRT_RC_OK;
}

// Arguments are checked from the cheapest on and the handle last, so a stale handle together with
// a null value answers VUVRT_RC_NO_VALUE, not VUVRT_RC_BAD_OBJECT. The other attribute entries
// keep the same pattern.
std::int32_t VuvRtSetObjectAttributeValue(VUVRT_OBJECT_HANDLE object, const char* attribute, VUV_ATTR_TYPE type,
                                          const void* value) {
  REQUIRE_CONTEXT();
  if (!object) return VUVRT_RC_BAD_OBJECT;
  if (empty(attribute)) return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (!value) return VUVRT_RC_NO_VALUE;
  RtObject* o = validObject(object);
  if (!o) return VUVRT_RC_BAD_OBJECT;
  return guarded([&]() -> std::int32_t {
    if (systemPath(o, attribute)) return setSystem(attribute, type, value);
    // Objects take a string attribute as the address of a std::string, not as characters, so the
    // text is wrapped first. Passing value straight on would make them read characters as a string
    // object.
    if (type == VUV_STRING) {
      const std::string text(static_cast<const char*>(value));
      return o->setAttribute(attribute, type, &text);
    }
    return o->setAttribute(attribute, type, value);
  });
}

std::int32_t VuvRtQueryObjectAttributeValue(VUVRT_OBJECT_HANDLE object, const char* attribute, VUV_ATTR_TYPE type,
                                            void* value) {
  REQUIRE_CONTEXT();
  if (!object) return VUVRT_RC_BAD_OBJECT;
  if (empty(attribute)) return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (!value) return VUVRT_RC_NO_VALUE;
  RtObject* o = validObject(object);
  if (!o) return VUVRT_RC_BAD_OBJECT;
  return guarded([&]() -> std::int32_t {
    if (systemPath(o, attribute)) return querySystem(attribute, type, value);
    if (type != VUV_STRING) return o->queryAttribute(attribute, type, value);
    // The object fills a string kept in the context, because the caller gets only a pointer and a
    // local string would be gone on return. The next string query of an object overwrites it, so
    // the text must be copied before then.
    const std::int32_t rc = o->queryAttribute(attribute, type, &theContext->objectString);
    if (rc == VUVRT_RC_OK) *static_cast<const char**>(value) = theContext->objectString.c_str();
    return rc;
  });
}

std::int32_t VuvRtQueryObjectAttributeType(VUVRT_OBJECT_HANDLE object, const char* attribute, VUV_ATTR_TYPE* type) {
  REQUIRE_CONTEXT();
  if (!object) return VUVRT_RC_BAD_OBJECT;
  if (empty(attribute)) return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (!type) return VUVRT_RC_NO_TYPE_ADDRESS;
  RtObject* o = validObject(object);
  if (!o) return VUVRT_RC_BAD_OBJECT;
  return guarded([&]() -> std::int32_t {
    if (systemPath(o, attribute)) {
      *type = SystemAttributes::typeOf(attribute);
      return VUVRT_RC_OK;
    }
    // Needed only because the call reports access and type together; the access is dropped.
    unsigned char access = 0;
    return o->attributeTypeAccess(attribute, &access, type);
  });
}

std::int32_t VuvRtIsObjectAttributeValid(VUVRT_OBJECT_HANDLE object, const char* attribute, unsigned char* access) {
  REQUIRE_CONTEXT();
  if (!object) return VUVRT_RC_BAD_OBJECT;
  if (!access) return VUVRT_RC_NO_ACCESS_ADDRESS;
  if (empty(attribute)) return VUVRT_RC_UNKNOWN_ATTRIBUTE;
  RtObject* o = validObject(object);
  if (!o) return VUVRT_RC_BAD_OBJECT;
  // Raised to capitals before the system test, so "shdata" in small letters on the root part is
  // also answered from the system attributes.
  const std::string name = upper(attribute);
  *access = 0;
  return guarded([&]() -> std::int32_t {
    if (systemPath(o, name.c_str())) {
      *access = SystemAttributes::accessOf(name);
      // Zero access is how an unknown system attribute shows itself, so it becomes an error code
      // here.
      return *access ? VUVRT_RC_OK : VUVRT_RC_UNKNOWN_ATTRIBUTE;
    }
    VUV_ATTR_TYPE type;
    return o->attributeTypeAccess(name.c_str(), access, &type);
  });
}

std::int32_t VuvRtIsObjectAttributeValueValid(VUVRT_OBJECT_HANDLE object, const char* attribute, VUV_ATTR_TYPE type,
                                              const void* value) {
  REQUIRE_CONTEXT();
  if (!object) return VUVRT_RC_BAD_OBJECT;
  if (empty(attribute)) return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (!value) return VUVRT_RC_NO_VALUE;
  RtObject* o = validObject(object);
  if (!o) return VUVRT_RC_BAD_OBJECT;
  return guarded([&]() -> std::int32_t {
    if (systemPath(o, attribute)) {
      if (type != VUV_LONG && type != VUV_ULONG && type != VUV_STRING) return VUVRT_RC_BAD_OBJECT;
      return SystemAttributes::valueValid(attribute, type, value) ? VUVRT_RC_OK : VUVRT_RC_BAD_VALUE;
    }
    std::int32_t valid = 0;
    // Built from value only for strings; for numbers value does not point to characters and must
    // not be read as such. It is declared outside the call because its address is passed on.
    const std::string text = type == VUV_STRING ? static_cast<const char*>(value) : "";
    const std::int32_t rc = o->checkValue(attribute, type, type == VUV_STRING ? &text : value, &valid);
    // Two answers are folded into one: a check that ran and said no becomes VUVRT_RC_BAD_VALUE,
    // while a check that could not run keeps its own code.
    return rc == VUVRT_RC_OK && !valid ? VUVRT_RC_BAD_VALUE : rc;
  });
}

// Events are kept in no table as objects are: the handle is cast as it comes. It must be the
// DEvent pointer itself and may be used only while that event exists.
std::int32_t VuvRtQueryEventAttributeType(VUVRT_EVENT_HANDLE event, const char* attribute, VUV_ATTR_TYPE* type) {
  REQUIRE_CONTEXT();
  if (!event) return VUVRT_RC_NO_EVENT;
  if (empty(attribute)) return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (!type) return VUVRT_RC_NO_TYPE_ADDRESS;
  return guarded([&] {
    *type = static_cast<controlkit::DEvent*>(event)->queryAttributeType(attribute);
    return VUVRT_RC_OK;
  });
}

std::int32_t VuvRtQueryEventAttributeValue(VUVRT_EVENT_HANDLE event, const char* attribute, VUV_ATTR_TYPE type,
                                           void* value) {
  REQUIRE_CONTEXT();
  if (!event) return VUVRT_RC_NO_EVENT;
  if (type != VUV_LONG && type != VUV_ULONG && type != VUV_STRING) return VUVRT_RC_BAD_TYPE;
  if (empty(attribute)) return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (!value) return VUVRT_RC_NO_VALUE;
  return guarded([&]() -> std::int32_t {
    auto* e = static_cast<controlkit::DEvent*>(event);
    // Numbers are written straight into the caller's variable.
    if (type != VUV_STRING) return e->queryAttributeValue(attribute, type, value) ? VUVRT_RC_OK : VUVRT_RC_UNKNOWN_ATTRIBUTE;
    // Events answer their texts as strings of the class library.
    IString text;
    if (!e->queryAttributeValue(attribute, type, &text)) return VUVRT_RC_UNKNOWN_ATTRIBUTE;
    // Copied into the context because text ends with this body and the caller's pointer must
    // outlast it. The copy holds until the next string query of an event; object and system texts
    // have buffers of their own.
    theContext->eventString = text.str();
    *static_cast<const char**>(value) = theContext->eventString.c_str();
    return VUVRT_RC_OK;
  });
}

std::int32_t VuvRtSetSystemAttributeValue(const char* attribute, VUV_ATTR_TYPE type, const void* value) {
  REQUIRE_CONTEXT();
  if (empty(attribute)) return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (!value) return VUVRT_RC_NO_VALUE;
  return guarded([&] { return setSystem(attribute, type, value); });
}

// Uses the same systemString as a query of a SHDATA attribute through the root part, so either
// call replaces the text the other one returned.
std::int32_t VuvRtQuerySystemAttributeValue(const char* attribute, VUV_ATTR_TYPE type, void* value) {
  REQUIRE_CONTEXT();
  if (empty(attribute)) return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (!value) return VUVRT_RC_NO_VALUE;
  return guarded([&] { return querySystem(attribute, type, value); });
}

std::int32_t VuvRtQuerySystemAttributeType(const char* attribute, VUV_ATTR_TYPE* type) {
  REQUIRE_CONTEXT();
  if (empty(attribute)) return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (!type) return VUVRT_RC_NO_TYPE_ADDRESS;
  *type = SystemAttributes::typeOf(attribute);
  return VUVRT_RC_OK;
}

std::int32_t VuvRtOpenPrintJob(const char* name, VUVRT_PRINTJOB_HANDLE* job) {
  REQUIRE_CONTEXT();
  if (empty(name)) return VUVRT_RC_MISSING_DATA;
  if (!job) return VUVRT_RC_NO_RESULT_HANDLE;
  return guarded([&]() -> std::int32_t {
    // Made with the first job and never removed before the context ends. Sending and closing take
    // its absence to mean that no job was ever opened.
    if (!theContext->printJobs) theContext->printJobs = std::make_unique<std::vector<std::unique_ptr<PrintJob>>>();
    auto created = std::make_unique<PrintJob>();
    // A job whose port does not open is freed on return and never enters the list.
    if (!created->openPort()) return VUVRT_RC_RESOURCES;
    *job = created.get();
    // Moving the unique_ptr does not move the job, so the address already given out stays right,
    // also when the vector grows later.
    theContext->printJobs->push_back(std::move(created));
    return VUVRT_RC_OK;
  });
}

namespace {

// Reads the list without a null test, so callers first make sure that it exists. The handle is
// only compared, so a job already closed is simply not found.
std::vector<std::unique_ptr<PrintJob>>::iterator findJob(VUVRT_PRINTJOB_HANDLE job) {
  auto& jobs = *theContext->printJobs;
  return std::find_if(jobs.begin(), jobs.end(), [job](const auto& j) { return j.get() == job; });
}

}  // namespace

std::int32_t VuvRtSendPrintData(VUVRT_PRINTJOB_HANDLE job, const void* data, std::uint32_t length) {
  REQUIRE_CONTEXT();
  if (!job) return VUVRT_RC_NO_RESULT_HANDLE;
  if (length != 0 && !data) return VUVRT_RC_MISSING_DATA;
  // Before any job was opened, and for no bytes, nothing is written and
  // nothing is wrong.
  if (!theContext->printJobs || length == 0) return VUVRT_RC_OK;
  const auto it = findJob(job);
  // Reached only with bytes to send and a list to search; then an unknown handle is an error.
  if (it == theContext->printJobs->end()) return VUVRT_RC_NO_RESULT_HANDLE;
  return (*it)->write(data, length) ? VUVRT_RC_OK : VUVRT_RC_RESOURCES;
}

std::int32_t VuvRtClosePrintJob(VUVRT_PRINTJOB_HANDLE job) {
  REQUIRE_CONTEXT();
  if (!job) return VUVRT_RC_NO_RESULT_HANDLE;
  if (!theContext->printJobs) return VUVRT_RC_OK;
  const auto it = findJob(job);
  if (it == theContext->printJobs->end()) return VUVRT_RC_NO_RESULT_HANDLE;
  // Erasing destroys the job, so a second close of the same handle is refused. The list stays even
  // when it is empty, and an unknown handle is still refused after the last job has closed.
  theContext->printJobs->erase(it);
  return VUVRT_RC_OK;
}

// Needs no context, so fields can be registered before VuvRtInitialize. A handle of 0 means the
// field was refused.
std::int32_t VuvRtRegisterProgramField(void* buffer, std::uint32_t size, std::uint32_t* handle) {
  if (!handle) return VUVRT_RC_BAD_VALUE;
  *handle = controlkit::registerProgramField(buffer, size);
  return *handle ? VUVRT_RC_OK : VUVRT_RC_BAD_VALUE;
}

std::int32_t VuvRtRemoveProgramField(std::uint32_t handle) {
  return controlkit::removeProgramField(handle) ? VUVRT_RC_OK : VUVRT_RC_BAD_VALUE;
}

std::int32_t VuvRtWriteToLog(const char* text) {
  REQUIRE_CONTEXT();
  if (!text) return VUVRT_RC_NO_TEXT;
  return guarded([&]() -> std::int32_t {
    // Opened by the first write and kept until the context ends. A failed attempt leaves log null,
    // so the next write tries again.
    if (!theContext->log) {
      std::string name = theContext->executableName;
      // SALES.exe becomes SALES.log. The name carries no folder, so the file is made in the
      // directory that is current at the first write.
      name.replace(name.size() - 4, 4, ".log");
      // The log is the user's alone from its first byte: made 0600, an
      // earlier one made so before it is emptied.
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0) return VUVRT_RC_LOG_OPEN;
      // The mode given to open counts only for a file it creates, so an existing log needs fchmod.
      // If a step fails, no FILE has taken over the descriptor and it is closed by hand.
      if (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0 || !(theContext->log = ::fdopen(fd, "w"))) {
        ::close(fd);
        return VUVRT_RC_LOG_OPEN;
      }
      // Without a buffer each line reaches the file at once and is not lost if the program ends
      // abruptly.
      std::setvbuf(theContext->log, nullptr, _IONBF, 0);
    }
    const std::string date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    char time[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(time, sizeof time, "%X", &local);
    // Masked before anything is written. The result goes in as an argument and not as the format,
    // so a percent sign in the text is printed as it stands.
    const std::string line = plat::maskedSecrets(text);
    if (std::fprintf(theContext->log, "%s %s %s\n", date.c_str(), time, line.c_str()) < 0) return VUVRT_RC_RESOURCES;
    return VUVRT_RC_OK;
  });
}

// Two answers come back: the return code tells whether the function could be called, and result
// holds what the function itself returned.
std::int32_t VuvRtExecuteLibraryFunction(const char* library, const char* function, void* data,
                                         std::uint32_t length, std::int32_t* result) {
  REQUIRE_CONTEXT();
  if (empty(library)) return VUVRT_RC_BAD_LIBRARY;
  if (empty(function)) return VUVRT_RC_BAD_FUNCTION;
  if (!result) return VUVRT_RC_NO_VALUE;
  if (data && length == 0) return VUVRT_RC_NO_VALUE;
  return guarded([&]() -> std::int32_t {
    // Libraries by bare name only, from the application's folders.
    const auto path = findApplicationLibrary(library, theContext->folders);
    if (!path) return VUVRT_RC_BAD_LIBRARY;
    plat::ModuleHandle module;
    try {
      module = plat::loadLibrary(path->string());
    } catch (const std::exception&) {
      return VUVRT_RC_BAD_LIBRARY;
    }
    void* entry = nullptr;
    try {
      entry = plat::procAddress(module, function);
    } catch (const std::exception&) {
      // The library is already loaded at this point, so it has to be released before leaving.
      plat::freeLibrary(module);
      return VUVRT_RC_BAD_FUNCTION;
    }
    using LibraryFunction = std::int32_t (*)(void*, std::uint32_t);
    *result = reinterpret_cast<LibraryFunction>(entry)(data, length);
    // Loaded and released on every call, so a function should not count on its library staying in
    // memory between two calls.
    plat::freeLibrary(module);
    return VUVRT_RC_OK;
  });
}

std::int32_t VuvRtSetAttribute(...) { return VUVRT_RC_OK; }
std::int32_t VuvRtGetAttribute(...) { return VUVRT_RC_OK; }
std::int32_t VuvRtCreateWindow(...) { return VUVRT_RC_OK; }
std::int32_t VuvRtDestroyWindow(...) { return VUVRT_RC_OK; }

}  // extern "C"
