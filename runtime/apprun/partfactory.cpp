// Binding part libraries and creating parts through them.
#include "runtime/apprun/partfactory.h"

#include "platform/win/paths.h"
#include "runtime/apprun/vuvrt.h"

namespace apprun {

struct PartFactory::Source {
  std::string name;
  plat::ModuleHandle module = nullptr;
  CreateStaticControlFn createStatic = nullptr;
  DestroyStaticControlFn destroyStatic = nullptr;
  CreatePersistentControlFn createPersistent = nullptr;
  DestroyPersistentControlFn destroyPersistent = nullptr;
  CreateDynamicControlFn createDynamic = nullptr;
  DestroyDynamicControlFn destroyDynamic = nullptr;
  ~Source() {
    if (module) plat::freeLibrary(module);
  }
};

namespace {

template <typename Fn>
void bindEntry(plat::ModuleHandle module, const char* name, Fn& to) {
  try {
    to = reinterpret_cast<Fn>(plat::procAddress(module, name));
  } catch (const std::exception&) {
    throw DuvExBadVendorDLL("partfact", __LINE__);
  }
}

void checkAnswer(std::int32_t rc) {
  if (rc == 0) return;
  if (rc == 2) throw DuvExBadVendorType("partfact", __LINE__);
  throw DuvExResources("partfact", __LINE__);
}

}  // namespace

PartFactory::PartFactory(std::vector<std::filesystem::path> folders)
    : registry_(kRegistrationTable, folders), folders_(std::move(folders)) {}

PartFactory::~PartFactory() = default;

std::int32_t PartFactory::findSource(const std::string& className, Source** out) {
  const char* library = registry_.queryLibraryName(className.c_str());
  if (!library || !*library) return VUVRT_RC_NO_PART_LIBRARY;
  const std::string name = library;
  for (const auto& source : sources_)
    if (source->name == name) {
      *out = source.get();
      return VUVRT_RC_OK;
    }
  const char* kind = registry_.queryKind(className.c_str());
  const std::string kindText = kind ? kind : "";
  // The outside part interface of the other kind is not installed here.
  if (kindText == "QPX") return VUVRT_RC_NO_PART_LIBRARY;
  if (kindText != "CPP") return VUVRT_RC_BAD_PART_DATA;
  auto source = std::make_unique<Source>();
  source->name = name;
  try {
    const auto path = findApplicationFile(plat::toLower("lib" + name + ".so"), folders_);
    if (!path) throw DuvExBadVendorDLL("partfact", __LINE__);
    try {
      source->module = plat::loadLibrary(path->string());
    } catch (const std::exception&) {
      throw DuvExBadVendorDLL("partfact", __LINE__);
    }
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
  sources_.push_back(std::move(source));
  return VUVRT_RC_OK;
}

std::int32_t PartFactory::createPersistent(const std::string& className, partrun::PControl** out) {
  Source* source = nullptr;
  if (const std::int32_t rc = findSource(className, &source)) return rc;
  partrun::PControl* made = nullptr;
  checkAnswer(source->createPersistent(className.c_str(), &made));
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
  try {
    controlkit::DControl* made = nullptr;
    checkAnswer(source->createDynamic(className.c_str(), part, windowName, parent, owner, component, &made, options));
    *out = made;
  } catch (...) {
    return VUVRT_RC_RESOURCES;
  }
  return VUVRT_RC_OK;
}

}  // namespace apprun
