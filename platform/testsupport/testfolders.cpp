// Linked into every test program. The programs keep some temporary files
// (the help windows' combined files) in the user's private temporary
// folder, which stays for the next program; a test program that made that
// folder in the run's temporary folder takes it away again at its exit,
// when nothing is left in it.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct PrivateTemporaryFolder {
  std::filesystem::path path;
  bool existed = true;
  PrivateTemporaryFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    path = base / ("ostrin-tmp-" + std::to_string(::geteuid()));
    existed = std::filesystem::exists(path, ec) || ec;
  }
  ~PrivateTemporaryFolder() {
    if (existed || path.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_empty(path, ec) && !ec) std::filesystem::remove(path, ec);
  }
} privateTemporaryFolder;

}  // namespace
