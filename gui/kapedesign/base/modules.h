// ModuleEntry: an entry point bound by name in a module loaded by name; the
// module stays loaded while the object (or another reference) lives.
#pragma once

#include <memory>
#include <string>

#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/istring.h"

template <class Entry>
class ModuleEntry {
public:
  // Loads the module and binds the entry; IAccessError when either fails.
  ModuleEntry(const std::string& module, const char* entryName)
      : library(std::make_unique<IDynamicLinkLibrary>(module.c_str())), name(entryName) {
    bind();
  }
  // A further reference to a module already loaded.
  ModuleEntry(const IDynamicLinkLibrary& loaded, const char* entryName)
      : library(std::make_unique<IDynamicLinkLibrary>(loaded.handle())), name(entryName) {
    bind();
  }
  Entry entry = nullptr;
  std::unique_ptr<IDynamicLinkLibrary> library;
  int reserved1 = 0;
  const char* name;
  int reserved2 = 0;

private:
  void bind() { entry = reinterpret_cast<Entry>(library->procAddress(name)); }
};
