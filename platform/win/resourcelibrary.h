// Resource libraries: string tables, bitmaps, icons, dialogs, menus,
// accelerator tables and help tables that the programs read by number from
// a library named like a DLL ("ZOLUTLRC"). On this platform a resource
// library is the file res/NAME.res made by rescomp from NAME.rc.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/resourcefile.h"
#include "platform/win/exports.h"

namespace plat {

// The file of the named resource library, by the rules of the constructor
// below; nothing when there is none.
PLAT_EXPORT std::optional<std::filesystem::path> findResourceLibrary(std::string_view name);

class PLAT_EXPORT ResourceLibrary {
public:
  // The name matches without case, with or without ".DLL" or ".res" and with
  // or without a path; looked up in res/, then beside the running program.
  // Throws plat::Error when there is no such library or it is damaged.
  explicit ResourceLibrary(std::string_view name);

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }

  // Ids are 32 bits in a library; a larger id is never found.
  // The string with this id; throws plat::Error naming id and library.
  std::string loadString(std::uint64_t id) const;
  // The payload of a typed resource; nullptr when the library has none.
  const std::string* find(ResourceType type, std::uint64_t id) const;
  // As find, but throws plat::Error when missing.
  const std::string& resource(ResourceType type, std::uint64_t id) const;
  const ResourceSet& resources() const { return *resources_; }

private:
  std::string name_;
  std::filesystem::path file_;
  std::shared_ptr<const ResourceSet> resources_;
};

}  // namespace plat
