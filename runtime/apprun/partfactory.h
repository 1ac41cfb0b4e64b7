// The part factory: finds the part library of a part class through the
// registry, loads it once (only from the application's folders) and binds
// its six entries, and asks it for the part's persistent and dynamic parts.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/exports.h"
#include "platform/win/library.h"
#include "runtime/apprun/asciifile.h"
#include "runtime/apprun/registry.h"
#include "runtime/partrun/partlibrary.h"

namespace apprun {

class DuvExResources : public DuvException {
  using DuvException::DuvException;
};

class PLAT_TEST_EXPORT PartFactory {
public:
  explicit PartFactory(std::vector<std::filesystem::path> folders);
  ~PartFactory();
  PartFactory(const PartFactory&) = delete;
  PartFactory& operator=(const PartFactory&) = delete;

  // 0 with *out set, or 42 / 47 from finding the library. The library's
  // answers 1 and 2 raise DuvExResources and DuvExBadVendorType.
  std::int32_t createPersistent(const std::string& className, partrun::PControl** out);
  // 0 with *out set, 42 / 47, or 4 when the library's call failed or threw.
  std::int32_t createDynamic(const std::string& className, const char* windowName, partrun::PartObject* part,
                             controlkit::DControl* parent, controlkit::DControl* owner,
                             partrun::ComponentObject* component, CREATEDCONTROLOPTIONS* options,
                             controlkit::DControl** out);

private:
  struct Source;
  std::int32_t findSource(const std::string& className, Source** out);
  std::int32_t findInterfaceSource(const std::string& className, const std::string& libraryName, Source** out);

  PartRegistry registry_;
  std::vector<std::filesystem::path> folders_;
  std::vector<std::unique_ptr<Source>> sources_;
};

}  // namespace apprun
