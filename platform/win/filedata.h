// Whole-file reads and safe replacement of a file's contents.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

// The file's bytes; throws plat::Error "cannot read <file>: <reason>".
std::string readFileBytes(const std::filesystem::path& file);

// Writes a temporary file beside it and renames it over the file, so a
// failed write never leaves a half-written file in place of a good one.
void replaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace plat
