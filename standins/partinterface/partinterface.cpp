// The part interface of registered part libraries as a stand-in: a class
// of the kind "QPX" is served as the type of the built-in part library
// that its interface text names without the built-in prefix (a class
// "Dial" registered as "Dial diallib QPX x Slider" behaves as a
// KAPESSlider; its descriptor carries the name "Dial"). The run time's
// reader of the table passes over lines that hold the prefix. The part library
// is the one beside this library; a class it does not serve, or an empty
// interface text, makes every create answer 2.
#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

#include "runtime/partrun/partinterface.h"
#include "platform/win/exports.h"
#include "platform/win/library.h"

namespace {

// The built-in part library, loaded once beside this one.
struct PartLibrary : PartLibraryEntries {
  PartLibrary() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&PartLibrary::instance), &info) || !info.dli_fname) return;
    try {
      library = std::make_unique<plat::Library>(
          (std::filesystem::path(info.dli_fname).parent_path() / "libpartrun.so").string());
    } catch (const std::exception&) {
      return;
    }
    createStatic = library->proc<CreateStaticControlFn>("createStaticControl");
    destroyStatic = library->proc<DestroyStaticControlFn>("destroyStaticControl");
    createPersistent = library->proc<CreatePersistentControlFn>("createPersistentControl");
    destroyPersistent = library->proc<DestroyPersistentControlFn>("destroyPersistentControl");
    createDynamic = library->proc<CreateDynamicControlFn>("createDynamicControl");
    destroyDynamic = library->proc<DestroyDynamicControlFn>("destroyDynamicControl");
  }
  static PartLibrary& instance() {
    static PartLibrary one;
    return one;
  }
  bool ready() const { return library && complete(); }
  std::unique_ptr<plat::Library> library;
};

// The built-in class's descriptor under the registered class's name.
class NamedDescriptor : public partrun::TControl {
public:
  NamedDescriptor(partrun::TControl* inner, std::string name) : inner_(inner), name_(std::move(name)) {}
  partrun::TControl* inner() const { return inner_; }
  const char* queryEventNames() override { return inner_->queryEventNames(); }
  const char* queryAttributeNames() override { return inner_->queryAttributeNames(); }
  const char* queryTypeName() override { return name_.c_str(); }
  std::int32_t queryAttributeInfo(const char* name, unsigned char& access, unsigned char& type) override {
    return inner_->queryAttributeInfo(name, access, type);
  }
  std::int32_t queryAttributeType(const char* name, unsigned char& type) override {
    return inner_->queryAttributeType(name, type);
  }
  std::int32_t validateAttributeValue(const char* name, unsigned char type, const void* value,
                                      std::int32_t& valid) override {
    return inner_->validateAttributeValue(name, type, value, valid);
  }
  std::int32_t checkEventAttribute(const char* eventName, const char* attributeName) override {
    return inner_->checkEventAttribute(eventName, attributeName);
  }

private:
  partrun::TControl* inner_;
  std::string name_;
};

class ServedAsBuiltIn : public BrightloomPartInterface {
public:
  ServedAsBuiltIn(std::string className, const std::string& servedAs)
      : className_(std::move(className)), servedAs_(servedAs.empty() ? "" : "KAPES" + servedAs) {}
  std::int32_t createTControl(partrun::TControl** result) override {
    *result = nullptr;
    if (!usable()) return 2;
    partrun::TControl* made = nullptr;
    const std::int32_t rc = lib().createStatic(servedAs_.c_str(), &made);
    if (rc == 0 && made) *result = new NamedDescriptor(made, className_);
    return rc;
  }
  std::int32_t destroyTControl(partrun::TControl* descriptor) override {
    auto* named = dynamic_cast<NamedDescriptor*>(descriptor);
    if (!usable() || !named) return 2;
    lib().destroyStatic(named->inner());
    delete named;
    return 0;
  }
  std::int32_t createPControl(partrun::PControl** result) override {
    *result = nullptr;
    return usable() ? lib().createPersistent(servedAs_.c_str(), result) : 2;
  }
  std::int32_t destroyPControl(partrun::PControl* part) override {
    if (!usable()) return 2;
    lib().destroyPersistent(part);
    return 0;
  }
  std::int32_t createDControl(partrun::PartObject* partObject, partrun::PControl*, char* windowName, char*,
                              unsigned long, controlkit::DControl* parent, controlkit::DControl* owner,
                              partrun::ComponentObject* component, CREATEDCONTROLOPTIONS* options,
                              controlkit::DControl** result) override {
    *result = nullptr;
    if (!usable()) return 2;
    return lib().createDynamic(servedAs_.c_str(), partObject, windowName, parent, owner, component, result, options);
  }
  std::int32_t destroyDControl(controlkit::DControl* part) override {
    if (!usable()) return 2;
    lib().destroyDynamic(part);
    return 0;
  }

private:
  static PartLibrary& lib() { return PartLibrary::instance(); }
  bool usable() const { return !servedAs_.empty() && lib().ready(); }
  std::string className_, servedAs_;
};

}  // namespace

extern "C" PLAT_EXPORT BrightloomPartInterface* newPartInterface(const char* className, const char* interfaceText,
                                                                 const char*, unsigned long) {
  return new ServedAsBuiltIn(className ? className : "", interfaceText ? interfaceText : "");
}
