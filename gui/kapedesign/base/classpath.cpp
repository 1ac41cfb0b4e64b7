#include "gui/kapedesign/base/classpath.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace kapedesign {

namespace {
// The buffer the old value is read into.
constexpr std::size_t kLongestOldPath = 1023;
// The Java machine's separator of class path entries on this system.
constexpr char kSeparator = ':';
}  // namespace

std::string designerArchive(const std::string& productDir) { return productDir + "/JAVA/plenvo.jar"; }

std::string classPathFor(const std::string& productDir, const std::string& oldPath) {
  std::string path = designerArchive(productDir) + kSeparator + oldPath + kSeparator;
  const std::filesystem::path beans = std::filesystem::path(productDir) / "beans";
  std::set<std::string> names;  // the listing's order is the file system's: sorted here
  std::error_code error;
  for (std::filesystem::directory_iterator it(beans, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    std::string extension = name.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == ".JAR") names.insert(name);
  }
  for (const std::string& name : names) path += productDir + "/beans/" + name + kSeparator;
  return path;
}

void extendClassPath(const std::string& productDir) {
  const char* old = std::getenv("CLASSPATH");
  const std::string oldPath = old && std::char_traits<char>::length(old) <= kLongestOldPath ? old : "";
  ::setenv("CLASSPATH", classPathFor(productDir, oldPath).c_str(), 1);
}

}  // namespace kapedesign
