// Compiled resource libraries (res/NAME.res): typed resources stored as
// (type, id) -> payload, written by rescomp and read by plat::ResourceLibrary.
//
// File layout, little-endian:
//   8 bytes   "OSTRES" 0 1        (magic and format version 1)
//   4 bytes   entry count n
//   n x 16    type, id, offset of the payload from the file start, size
//   payloads
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include "platform/win/exports.h"

namespace plat {

// Each type's payload is defined by the script block that makes it.
enum class ResourceType : std::uint32_t {
  String = 1,        // the text itself (STRINGTABLE)
  Bitmap = 2,        // the bytes of a bitmap file (BITMAP)
  Menu = 3,
  Dialog = 4,
  Accelerators = 5,
  HelpTable = 6,
  Icon = 7,          // the bytes of an icon file (ICON)
};

// The script keyword of a type ("STRINGTABLE", "BITMAP" ...), or "TYPE<n>".
PLAT_EXPORT std::string resourceTypeName(ResourceType type);

using ResourceKey = std::pair<ResourceType, std::uint32_t>;
using ResourceSet = std::map<ResourceKey, std::string>;

// Writes through a temporary file and a rename, so a failed write never
// leaves a broken library in place of a good one. Throws plat::Error.
PLAT_EXPORT void writeResourceFile(const std::filesystem::path& file, const ResourceSet& resources);

// Throws plat::Error naming the file when it is missing, not a resource
// library, or damaged (with the offset of the damage).
PLAT_EXPORT ResourceSet readResourceFile(const std::filesystem::path& file);

}  // namespace plat
