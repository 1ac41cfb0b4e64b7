// Path helpers: the code builds Windows paths ("\" separators, drive
// letters); on Linux "/" separates and a drive change is a directory change.
// Lookups that the system made without regard to case find the file whose
// name matches without case, but never rewrite a name the user gave.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include "platform/win/exports.h"

namespace plat {

// "\" becomes "/" and a leading drive ("C:") is dropped, so "C:\a\b.txt"
// becomes "/a/b.txt" and "D:rel\x" becomes "rel/x". Other text is kept.
PLAT_EXPORT std::string toLinuxPath(std::string_view windowsPath);

// Directory part of a path (Windows or Linux separators), without the last
// separator; "" when the path has none. "/a/b" -> "/a", "/b" -> "/".
PLAT_EXPORT std::string directoryOf(std::string_view path);

// Last component of a path: "C:\a\b.txt" -> "b.txt".
PLAT_EXPORT std::string fileNameOf(std::string_view path);

// Extension of the last component with its dot (".txt"), "" when none;
// a leading dot (".profile") is not an extension.
PLAT_EXPORT std::string extensionOf(std::string_view path);

// The path without the extension of its last component.
PLAT_EXPORT std::string withoutExtension(std::string_view path);

// dir + "/" + name; name alone when dir is empty.
PLAT_EXPORT std::string joinPath(std::string_view dir, std::string_view name);

PLAT_EXPORT bool equalsNoCase(std::string_view a, std::string_view b);
PLAT_EXPORT std::string toLower(std::string_view text);

// The system's temporary folder ($TMPDIR when it names one, else /tmp);
// never throws, whatever the environment says.
PLAT_EXPORT std::filesystem::path systemTempDir();

// The entry of dir whose name is name, else the first (in name order) whose
// name matches without case; nothing when there is none or dir is unreadable.
PLAT_EXPORT std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& dir,
                                                                std::string_view name);

// `file` as the regular file there is named: `file` itself, else the first
// (in name order) in its folder whose name matches without case; `file`
// when there is none. The folder part is kept as given.
PLAT_EXPORT std::filesystem::path fileAsNamed(const std::filesystem::path& file);

}  // namespace plat
