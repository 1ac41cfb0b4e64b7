#include "base/text.h"
#include "base/toolbase.h"
#include "base/utilitytexts.h"

#include "platform/win/paths.h"

#include <link.h>

#include <string>

using namespace toolbase;

namespace {
constexpr unsigned long kMsgLibraryNotLoaded = utiltext::kLibraryNotLoaded;
constexpr unsigned long kMsgEntryNotFound = utiltext::kEntryNotFound;
}  // namespace

DynamicLinkLibrary::DynamicLinkLibrary(const char* name, unsigned long style, IWindow* owner,
                                       const IString& helpLibraries, unsigned long helpPanel,
                                       const IString& logFile) {
  try {
    if (name && *name) library_ = new IDynamicLinkLibrary(name);
  } catch (const IException&) {
    library_ = nullptr;
  }
  ok_ = library_ ? 1 : 0;
  if (!ok_)
    fail(kMsgLibraryNotLoaded, name ? name : "", IString(), __PRETTY_FUNCTION__, __LINE__, style,
         owner, helpLibraries, helpPanel, logFile);
}

DynamicLinkLibrary::DynamicLinkLibrary(const IModuleHandle& module, unsigned long style,
                                       IWindow* owner, const IString& helpLibraries,
                                       unsigned long helpPanel, const IString& logFile) {
  try {
    if (module.isValid()) library_ = new IDynamicLinkLibrary(module);
  } catch (const IException&) {
    library_ = nullptr;
  }
  ok_ = library_ ? 1 : 0;
  if (!ok_)
    fail(kMsgLibraryNotLoaded, IString(), IString(), __PRETTY_FUNCTION__, __LINE__, style, owner,
         helpLibraries, helpPanel, logFile);
}

DynamicLinkLibrary::~DynamicLinkLibrary() {
  delete library_;
  library_ = nullptr;
  ok_ = 0;
}

int DynamicLinkLibrary::LoadProc(const char* procedure, void (*&entry)(), unsigned long style,
                                 IWindow* owner, const IString& helpLibraries,
                                 unsigned long helpPanel, const IString& logFile) {
  entry = nullptr;
  if (library_ && procedure) {
    try {
      entry = library_->procAddress(procedure);
    } catch (const IException&) {
      entry = nullptr;
    }
  }
  ok_ = entry ? 1 : 0;
  if (!ok_)
    fail(kMsgEntryNotFound, procedure ? procedure : "", fileName(), __PRETTY_FUNCTION__, __LINE__,
         style, owner, helpLibraries, helpPanel, logFile);
  return ok_;
}

IString DynamicLinkLibrary::loadString(unsigned long id) {
  if (!library_) ITHROW(IAccessError("The library was not loaded.", id));
  return library_->loadString(id);
}

IString DynamicLinkLibrary::fileName() const {
  if (!library_) return IString();
  const IString code = library_->moduleFileName();
  return code.isEmpty() ? library_->fileName() : code;
}

void DynamicLinkLibrary::fail(unsigned long id, const IString& insert1, const IString& insert2,
                              const char* function, unsigned long line, unsigned long style,
                              IWindow* owner, const IString& helpLibraries,
                              unsigned long helpPanel, const IString& logFile) {
  ExcInfo failure(id, insert1, insert2, IString(), IString(), __FILE__, line);
  if (style == 0) {
    failure.addLocation(IExceptionLocation(__FILE__, function, line));
    throw failure;
  }
  failure.handle(MsgInfo::resourceLibrary, kUtilityMessages, kUtilityPrefix, 0, style, owner,
                 helpLibraries, helpPanel, logFile);
}

bool isModuleLoaded(const char* name) {
  if (!name || !*name) return false;
  // A library of the tool set is lib<name>.so on disk; ".DLL" is optional.
  std::string wanted = plat::toLower(plat::fileNameOf(name));
  if (plat::extensionOf(wanted) == ".dll") wanted = plat::withoutExtension(wanted);
  struct Search {
    std::string wanted;
    bool found = false;
  } search{wanted};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        const std::string file = plat::toLower(plat::fileNameOf(info->dlpi_name ? info->dlpi_name : ""));
        if (file == s->wanted || file == "lib" + s->wanted + ".so" || file == s->wanted + ".so") {
          s->found = true;
          return 1;
        }
        return 0;
      },
      &search);
  return search.found;
}
