/*
 * Reads resources from a library that is opened once, at the first lookup, and then kept. Lookups
 * go through resources(), and a plat::Error on the way becomes an IAccessError located in the
 * method that caught it.
 */
#include "platform/classlib/iresourcelibrary.h"

#include "platform/win/resourcelibrary.h"

IResourceLibrary::IResourceLibrary(const char* resourceFileName)
    : name_(resourceFileName ? resourceFileName : "") {}

// Defined here because the unique_ptr needs the complete plat::ResourceLibrary, which the header
// only declares.
IResourceLibrary::~IResourceLibrary() = default;

void IResourceLibrary::throwAccessError(const plat::Error& error, const IExceptionLocation& location) {
  IAccessError exception(error.what(), static_cast<unsigned long>(error.code()), IException::recoverable);
  exception.setErrorCodeGroup(IException::operatingSystem);
  IExceptionThrow(exception, location);
}

const plat::ResourceLibrary& IResourceLibrary::resources() const {
  // A failed open leaves library_ null, so the next call tries again.
  if (!library_) {
    try {
      library_ = std::make_unique<plat::ResourceLibrary>(name_.str());
    } catch (const plat::Error& e) {
      throwAccessError(e, IEXCEPTION_LOCATION());
    }
  }
  return *library_;
}

IString IResourceLibrary::loadString(unsigned long id) const { return resource(plat::ResourceType::String, id); }

const std::string& IResourceLibrary::resource(plat::ResourceType type, unsigned long id) const {
  const plat::ResourceLibrary& library = resources();
  try {
    return library.resource(type, id);
  } catch (const plat::Error& e) {
    throwAccessError(e, IEXCEPTION_LOCATION());
  }
}

// A missing resource answers false, but a missing library still throws.
bool IResourceLibrary::hasResource(plat::ResourceType type, unsigned long id) const {
  return resources().find(type, id) != nullptr;
}
