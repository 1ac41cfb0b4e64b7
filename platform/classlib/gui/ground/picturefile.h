// A picture written as a PNG file through the tool set's one writer.
#pragma once

#include <QImage>

#include <filesystem>

#include "platform/win/exports.h"

namespace plat {

// Writes the picture as a PNG file whole or not at all (plat::replaceFile):
// a write that fails keeps the earlier file, a read-only file is refused.
// Throws plat::Error "cannot make the picture FILE" or "cannot write FILE:
// reason".
PLAT_EXPORT void writePngFile(const QImage& image, const std::filesystem::path& file);

}  // namespace plat
