#include "platform/classlib/idynamiclinklibrary.h"

#include <cstdint>

#include "platform/win/paths.h"
#include "platform/win/resourcelibrary.h"

namespace {

// The resource file a module's resources come from: the module's own name.
IString resourceNameOf(plat::ModuleHandle module) {
  try {
    std::string file = plat::fileNameOf(plat::moduleFileName(module));
    if (file.starts_with("lib")) file.erase(0, 3);
    return plat::withoutExtension(file);
  } catch (const plat::Error&) {
    return IString();
  }
}

}  // namespace

IDynamicLinkLibrary::IDynamicLinkLibrary(const char* fileName) : IResourceLibrary(fileName) {
  const IString name = this->fileName();
  try {
    handle_ = plat::loadLibrary(name.str());
  } catch (const plat::Error& error) {
    // No code library: a library of resources only will do.
    if (!plat::findResourceLibrary(name.str())) throwAccessError(error, IEXCEPTION_LOCATION());
  }
}

IDynamicLinkLibrary::IDynamicLinkLibrary(const IModuleHandle& module) : IResourceLibrary(resourceNameOf(module)) {
  try {
    handle_ = plat::loadLibrary(plat::moduleFileName(module));
  } catch (const plat::Error& error) {
    throwAccessError(error, IEXCEPTION_LOCATION());
  }
}

IDynamicLinkLibrary::~IDynamicLinkLibrary() { plat::freeLibrary(handle_); }

void IDynamicLinkLibrary::throwNoEntries(const IString& asked, const IExceptionLocation& location) const {
  throwAccessError(plat::Error("entry point " + asked.str() + " not found: \"" + fileName().str() +
                               "\" is a library of resources only"),
                   location);
}

IDynamicLinkLibrary::ProcAddress IDynamicLinkLibrary::procAddress(const char* procedureName) const {
  const IString asked = procedureName ? procedureName : "";
  if (!handle_) throwNoEntries("\"" + asked.str() + "\"", IEXCEPTION_LOCATION());
  try {
    return reinterpret_cast<ProcAddress>(plat::procAddress(handle_, asked.str()));
  } catch (const plat::Error& error) {
    throwAccessError(error, IEXCEPTION_LOCATION());
  }
}

IDynamicLinkLibrary::ProcAddress IDynamicLinkLibrary::procAddress(unsigned long ordinal) const {
  if (!handle_) throwNoEntries("ordinal " + std::to_string(ordinal), IEXCEPTION_LOCATION());
  try {
    if (ordinal > UINT32_MAX) throw plat::Error("entry point ordinal " + std::to_string(ordinal) + " not found");
    return reinterpret_cast<ProcAddress>(plat::procAddress(handle_, static_cast<std::uint32_t>(ordinal)));
  } catch (const plat::Error& error) {
    throwAccessError(error, IEXCEPTION_LOCATION());
  }
}

IString IDynamicLinkLibrary::moduleFileName() const {
  return handle_ ? IString(plat::moduleFileName(handle_)) : IString();
}
