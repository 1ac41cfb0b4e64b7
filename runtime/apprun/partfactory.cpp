// Binding part libraries and creating parts through them.
#include "runtime/apprun/partfactory.h"

#include "platform/classlib/gui/iframe.h"
#include "platform/win/library.h"
#include "platform/win/paths.h"
#include "runtime/partrun/partinterface.h"
#include "runtime/apprun/vuvrt.h"

namespace apprun {

// Turns a part class name into the library that makes its parts, then has that library make them.
// The registry gives a library name and a kind: "CPP" leads to a shared library with six bound
// entries, "QPX" to an object of the outside part interface. Either is kept as one Source per
// library name, added to sources_ only when complete, so a failed attempt leaves nothing behind
// and the next call tries again. The two create methods choose between the entries and the
// interface by whether partInterface is set.
struct PartFactory::Source : PartLibraryEntries {
  // The key of the search in findSource: the library's name from the registry, not the class name.
  std::string name;
  plat::ModuleHandle module = nullptr;
  // Kind "QPX": the outside part interface made for the class that first
  // named the library, and the library that made it.
  std::string className;
  std::unique_ptr<plat::Library> interfaceModule;
  std::unique_ptr<BrightloomPartInterface> partInterface;
  ~Source() {
    // The interface's code lives in interfaceModule, so the object must go while that library is
    // still loaded.
    partInterface.reset();
    // Null for a "QPX" source. For a "CPP" source that failed while binding, this unloads the
    // half-bound library.
    if (module) plat::freeLibrary(module);
  }
};

namespace {

// Fn is deduced from the field, so the address takes the field's own function type. A missing
// entry becomes DuvExBadVendorDLL, which findSource turns into a return code.
template <typename Fn>
void bindEntry(plat::ModuleHandle module, const char* name, Fn& to) {
  try {
    to = reinterpret_cast<Fn>(plat::procAddress(module, name));
  } catch (const std::exception&) {
    throw DuvExBadVendorDLL("partfact", __LINE__);
  }
}

// 2 has its own exception; 1 and all other nonzero answers count as lack of resources.
void checkAnswer(std::int32_t rc) {
  if (rc == 0) return;
  if (rc == 2) throw DuvExBadVendorType("partfact", __LINE__);
  throw DuvExResources("partfact", __LINE__);
}

// A part of the outside part interface: made with its persistent part's
// name and id; on a frame window it becomes the frame's client.
controlkit::DControl* createInterfacePart(BrightloomPartInterface& partInterface, const char* windowName,
                                          partrun::PartObject* part, controlkit::DControl* parent,
                                          controlkit::DControl* owner, partrun::ComponentObject* component,
                                          CREATEDCONTROLOPTIONS* options) {
  // The part or its persistent part may be missing; the interface then gets an empty name and id
  // 0.
  partrun::PControl* persistent = part ? part->persistentPart() : nullptr;
  // Local copies give the interface character buffers that last only until this method returns.
  std::string window = windowName ? windowName : "";
  std::string name = persistent && persistent->partName() ? persistent->partName() : "";
  const unsigned long id = persistent ? persistent->partId() : 0;
  controlkit::DControl* made = nullptr;
  partInterface.createDControl(part, persistent, window.data(), name.data(), id, parent, owner, component, options,
                               &made);
  if (parent && made) {
    const std::string parentType = parent->typeName() ? parent->typeName() : "";
    // Only these two exact type names get a client. The cast gives null when the parent has no
    // window or one that is not a frame, and the new part is then left as made.
    if (parentType == "KAPESFrameWindow" || parentType == "KAPESFrameWindowCanvas") {
      auto* frame = dynamic_cast<IFrameWindow*>(parent->window());
      if (frame && made->window()) frame->setClient(made->window());
    }
  }
  return made;
}

}  // namespace

// registry_ is declared before folders_ and so is built from the folders before they are moved
// away; swapping the two members would hand it a moved-from list.
PartFactory::PartFactory(std::vector<std::filesystem::path> folders)
    : registry_(kRegistrationTable, folders), folders_(std::move(folders)) {}

// Defined here because the header knows Source only by name, and destroying the list needs the
// full type. It also unloads the libraries, so parts they made must be gone first.
PartFactory::~PartFactory() = default;

std::int32_t PartFactory::findSource(const std::string& className, Source** out) {
  const char* library = registry_.queryLibraryName(className.c_str());
  if (!library || !*library) return VUVRT_RC_NO_PART_LIBRARY;
  const std::string name = library;
  // Found by library name before the kind is read, so classes that share a library share its
  // source, whatever kind the later ones have.
  for (const auto& source : sources_)
    if (source->name == name) {
      *out = source.get();
      return VUVRT_RC_OK;
    }
  const char* kind = registry_.queryKind(className.c_str());
  const std::string kindText = kind ? kind : "";
  if (kindText == "QPX") return findInterfaceSource(className, name, out);
  // A class without a kind has an empty text here and is refused as well.
  if (kindText != "CPP") return VUVRT_RC_BAD_PART_DATA;
  auto source = std::make_unique<Source>();
  source->name = name;
  try {
    // A library name "ABC" is looked for as "libabc.so". The exceptions thrown in this block do
    // not leave it; they become the code returned below.
    const auto path = findApplicationFile(plat::toLower("lib" + name + ".so"), folders_);
    if (!path) throw DuvExBadVendorDLL("partfact", __LINE__);
    try {
      source->module = plat::loadLibrary(path->string());
    } catch (const std::exception&) {
      throw DuvExBadVendorDLL("partfact", __LINE__);
    }
    // All six must bind before the source is kept; one missing entry makes the whole library count
    // as not found.
    bindEntry(source->module, "createStaticControl", source->createStatic);
    bindEntry(source->module, "destroyStaticControl", source->destroyStatic);
    bindEntry(source->module, "createPersistentControl", source->createPersistent);
    bindEntry(source->module, "destroyPersistentControl", source->destroyPersistent);
    bindEntry(source->module, "createDynamicControl", source->createDynamic);
    bindEntry(source->module, "destroyDynamicControl", source->destroyDynamic);
  } catch (const DuvExBadVendorDLL&) {
    return VUVRT_RC_NO_PART_LIBRARY;
  }
  *out = source.get();
  // The pointer just handed out stays valid, because the Source itself lives on the heap and does
  // not move when the list grows.
  sources_.push_back(std::move(source));
  return VUVRT_RC_OK;
}

std::int32_t PartFactory::findInterfaceSource(const std::string& className, const std::string& name, Source** out) {
  // The outside part interface comes from the application's folders only.
  const auto file = findApplicationLibrary(kPartInterfaceLibrary, folders_);
  if (!file) return VUVRT_RC_NO_PART_LIBRARY;
  auto source = std::make_unique<Source>();
  source->name = name;
  source->className = className;
  try {
    source->interfaceModule = std::make_unique<plat::Library>(file->string());
  } catch (const std::exception&) {
    return VUVRT_RC_NO_PART_LIBRARY;
  }
  const auto make = source->interfaceModule->proc<NewPartInterfaceFn>("newPartInterface");
  const char* extra = registry_.queryExtraParameter(className.c_str());
  if (make) source->partInterface.reset(make(className.c_str(), extra ? extra : "", name.c_str(), 0));
  // One test covers both a missing "newPartInterface" and one that gave nothing; leaving here
  // drops the source and unloads its library.
  if (!source->partInterface) return VUVRT_RC_NO_PART_LIBRARY;
  *out = source.get();
  sources_.push_back(std::move(source));
  return VUVRT_RC_OK;
}

std::int32_t PartFactory::createPersistent(const std::string& className, partrun::PControl** out) {
  Source* source = nullptr;
  if (const std::int32_t rc = findSource(className, &source)) return rc;
  partrun::PControl* made = nullptr;
  if (source->partInterface) {
    // Whatever the interface gives, its code unread.
    source->partInterface->createPControl(&made);
    if (!made) throw DuvExResources("partfact", __LINE__);
    *out = made;
    return VUVRT_RC_OK;
  }
  checkAnswer(source->createPersistent(className.c_str(), &made));
  // An answer of 0 without a part is a failure too, so a returned 0 guarantees a part.
  if (!made) throw DuvExResources("partfact", __LINE__);
  *out = made;
  return VUVRT_RC_OK;
}

std::int32_t PartFactory::createDynamic(const std::string& className, const char* windowName,
                                        partrun::PartObject* part, controlkit::DControl* parent,
                                        controlkit::DControl* owner, partrun::ComponentObject* component,
                                        CREATEDCONTROLOPTIONS* options, controlkit::DControl** out) {
  Source* source = nullptr;
  if (const std::int32_t rc = findSource(className, &source)) return rc;
  // Finding the library stays outside the try and so keeps its own codes; whatever is thrown
  // inside ends as VUVRT_RC_RESOURCES. Success may still give a null part, which the caller has to
  // test.
  try {
    controlkit::DControl* made = nullptr;
    if (source->partInterface) {
      made = createInterfacePart(*source->partInterface, windowName, part, parent, owner, component, options);
    } else {
      checkAnswer(
          source->createDynamic(className.c_str(), part, windowName, parent, owner, component, &made, options));
    }
    *out = made;
  } catch (...) {
    return VUVRT_RC_RESOURCES;
  }
  return VUVRT_RC_OK;
}

}  // namespace apprun
