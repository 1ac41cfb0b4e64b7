#include "gui/appbuilder/javatarget.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>
#include "platform/win/filedata.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"

namespace appbuilder {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongestCarriedClassPath = 2048;
constexpr char kClassPathSeparator = ':';

const char* const kKitKeys[] = {
    "SOFTWARE\\Vantrel\\Java Development Kit\\1.2",
    "SOFTWARE\\JavaSoft\\Java Development Kit\\1.2",
};

}  // namespace

std::string javaCompilerCommand(const std::string& options, const std::string& current) {
  const std::size_t jc = options.find("/JC");
  if (jc == std::string::npos) return current;
  const std::size_t open = options.find('"', jc + 3);
  if (open == std::string::npos) return current;
  const std::size_t close = options.find('"', open + 1);
  if (close == std::string::npos) return current;
  return options.substr(open + 1, close - open - 1);
}

std::optional<fs::path> javaDevelopmentKit() {
  for (const char* path : kKitKeys) {
    const std::optional<plat::RegKey> key = plat::RegKey::open(plat::RegRoot::LocalMachine, path);
    if (!key) continue;
    if (const std::optional<std::string> home = key->queryString("JavaHome")) return fs::path(*home);
    return std::nullopt;  // the first key that opens decides, as the kit's installer writes one
  }
  return std::nullopt;
}

void prepareJavaBuild(BuildSettings& settings) {
  settings.javaCompiler = javaCompilerCommand(settings.options, settings.javaCompiler);
  const std::string stub = upperStub(settings);
  plat::replaceFile(settings.projectDir / (stub + "Applet.java"),
                    "import BrightloomRPG;\npublic class " + stub + "Applet extends BrightloomRPG\n{}");
  if (const std::optional<fs::path> kit = javaDevelopmentKit())
    plat::setEnv("PATH", (*kit / "bin").string() + ":" + plat::getEnv("PATH").value_or(""));
}

std::string javaClassPath(const BuildSettings& settings, const std::string& earlier) {
  std::string path = (settings.runtimeDir / "java" / "plenvo.jar").string() + kClassPathSeparator;
  if (!earlier.empty() && earlier.size() < kLongestCarriedClassPath) path += earlier + kClassPathSeparator;
  std::vector<fs::path> beans;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(settings.runtimeDir / "beans", error)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extension == ".JAR") beans.push_back(entry.path());
  }
  std::sort(beans.begin(), beans.end());
  for (const fs::path& bean : beans) path += bean.string() + kClassPathSeparator;
  return path;
}

}  // namespace appbuilder
