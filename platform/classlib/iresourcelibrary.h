// IResourceLibrary: a resource library opened by name ("ZOLUTLRC"), from
// which strings and other resources are read by number. On this platform it
// is the file res/NAME.res (see platform/win/resourcelibrary.h).
#pragma once

#include <memory>

#include "platform/classlib/iexception.h"
#include "platform/classlib/istring.h"
#include "platform/win/error.h"
#include "platform/win/resourcefile.h"
#include "platform/win/exports.h"

namespace plat {
class ResourceLibrary;
}

class PLAT_EXPORT IResourceLibrary {
public:
  // The library is opened on first use; a missing library then throws
  // IAccessError.
  explicit IResourceLibrary(const char* resourceFileName);
  virtual ~IResourceLibrary();
  IResourceLibrary(const IResourceLibrary&) = delete;
  IResourceLibrary& operator=(const IResourceLibrary&) = delete;

  // The string with this id; IAccessError when the library or the string is
  // missing.
  virtual IString loadString(unsigned long id) const;
  // The payload of a typed resource (bitmap bytes, dialog template ...);
  // IAccessError when missing.
  const std::string& resource(plat::ResourceType type, unsigned long id) const;
  bool hasResource(plat::ResourceType type, unsigned long id) const;

  // The name the library was opened by.
  IString fileName() const { return name_; }

protected:
  // The resource library, opened now if it was not yet.
  const plat::ResourceLibrary& resources() const;
  // Throws IAccessError with the platform's text, recorded at location.
  [[noreturn]] static void throwAccessError(const plat::Error& error, const IExceptionLocation& location);

private:
  IString name_;
  mutable std::unique_ptr<plat::ResourceLibrary> library_;
};
