// IDynamicLinkLibrary: a dynamic library loaded by name ("KAPENB",
// "formclient.dll"), whose entry points are found by name or ordinal, and
// whose resources are read by number like those of IResourceLibrary.
//
// A library of resources only (a resource library such as "ZOLUTLRC", which
// on this platform is res/NAME.res and no code) loads as well; it has no
// entry points.
#pragma once

#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/library.h"
#include "platform/win/exports.h"

// The handle of a loaded module.
class IModuleHandle {
public:
  IModuleHandle(plat::ModuleHandle handle = nullptr) : handle_(handle) {}
  operator plat::ModuleHandle() const { return handle_; }
  bool isValid() const { return handle_ != nullptr; }

private:
  plat::ModuleHandle handle_;
};

class PLAT_EXPORT IDynamicLinkLibrary : public IResourceLibrary {
public:
  using ProcAddress = void (*)();

  // Loads the library (adds a reference); IAccessError with the loader's
  // text when there is neither such a library nor such a resource library.
  explicit IDynamicLinkLibrary(const char* fileName);
  // Takes one more reference to an already loaded module.
  explicit IDynamicLinkLibrary(const IModuleHandle& module);
  ~IDynamicLinkLibrary() override;  // drops the reference

  // The entry point; IAccessError naming it when the library lacks it.
  ProcAddress procAddress(const char* procedureName) const;
  ProcAddress procAddress(unsigned long ordinal) const;

  // Null for a library of resources only.
  IModuleHandle handle() const { return handle_; }
  // The file the code was loaded from ("" for a library of resources only).
  IString moduleFileName() const;

private:
  [[noreturn]] void throwNoEntries(const IString& asked, const IExceptionLocation& location) const;

  plat::ModuleHandle handle_ = nullptr;
};
