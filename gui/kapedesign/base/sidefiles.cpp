// Side files found by their extension in any letter case.
#include "gui/kapedesign/base/sidefiles.h"

#include <algorithm>
#include <filesystem>

#include "gui/partcanvas/designutil.h"

namespace kapedesign {

namespace {

bool sideFileSameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

std::vector<std::string> sideFileExtensions(const std::string& base, const std::string& extension) {
  std::vector<std::string> found;
  const std::filesystem::path path(base);
  const std::string stub = path.filename().string();
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != stub.size() + extension.size() || name.compare(0, stub.size(), stub) != 0) continue;
    if (!sideFileSameLetters(name.substr(stub.size()), extension) || !entry.is_regular_file(ec)) continue;
    found.push_back(name.substr(stub.size()));
  }
  std::sort(found.begin(), found.end());
  return found;
}

int copySideFiles(const std::string& fromBase, const std::string& toBase, const std::string& extension,
                  NylMessageBox* box) {
  int result = 1;
  for (const std::string& own : sideFileExtensions(fromBase, extension))
    if (!NylGlobal::copyFile(fromBase + own, toBase + own, box, 0, 0, 1)) result = 0;
  return result;
}

}  // namespace kapedesign
