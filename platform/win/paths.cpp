/*
 * Splits, joins and compares path text in Windows or Linux form, and finds files on disk without
 * regard to case. The text helpers never touch the disk and share one notion of separator and
 * drive, so directoryOf and fileNameOf cut a path at the same place. findFileNoCase does the
 * folder scan, and fileAsNamed builds on it.
 */
#include "platform/win/paths.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace plat {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool hasDrive(std::string_view p) {
  // The cast matters: isalpha is undefined for negative char values.
  return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

// Position of the last separator, or npos.
size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

}  // namespace

std::string toLinuxPath(std::string_view windowsPath) {
  std::string_view p = windowsPath;
  if (hasDrive(p)) p.remove_prefix(2);
  std::string out(p);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string directoryOf(std::string_view path) {
  const size_t sep = lastSeparator(path);
  // "C:x" has no separator, yet its directory is "C:" and its file name "x".
  if (sep == std::string_view::npos) return hasDrive(path) ? std::string(path.substr(0, 2)) : "";
  size_t end = sep;
  while (end > 0 && isSeparator(path[end - 1])) --end;
  // For "/b" end is 0 and grows to 1, giving "/"; for "C:\b" it is 2 and grows to 3, giving "C:\".
  if (end == 0 || (end == 2 && hasDrive(path))) ++end;  // keep the root separator
  return std::string(path.substr(0, end));
}

std::string fileNameOf(std::string_view path) {
  size_t start = lastSeparator(path);
  if (start == std::string_view::npos) start = hasDrive(path) ? 2 : 0;
  else ++start;
  return std::string(path.substr(start));
}

std::string extensionOf(std::string_view path) {
  const std::string name = fileNameOf(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  return name.substr(dot);
}

std::string withoutExtension(std::string_view path) {
  return std::string(path.substr(0, path.size() - extensionOf(path).size()));
}

std::string joinPath(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string out(dir);
  if (!isSeparator(out.back())) out += '/';
  out += name;
  return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal would otherwise read past a shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string toLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name) {
  std::error_code ec;
  // A name with a separator is refused, which keeps the search inside dir itself.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos) return std::nullopt;
  const std::filesystem::path exact = dir / std::string(name);
  if (std::filesystem::exists(exact, ec)) return exact;
  std::optional<std::string> best;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // Directory order is unspecified, so the smallest name wins: "readme" finds "README" before
    // "Readme", whichever is listed first.
    if (equalsNoCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return dir / *best;
}

std::filesystem::path fileAsNamed(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  const std::optional<std::filesystem::path> found = findFileNoCase(folder, file.filename().string());
  if (!found || !std::filesystem::is_regular_file(*found, ec)) return file;
  // Built from the given parent, not from folder, so a bare name does not gain a "./".
  return file.parent_path() / found->filename();
}

std::filesystem::path systemTempDir() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  // An error, such as TMPDIR naming no directory, ends in the fixed folder.
  return ec ? std::filesystem::path("/tmp") : dir;
}

}  // namespace plat
