#include "gui/appbuilder/buildsettings.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include "platform/win/paths.h"

namespace appbuilder {

std::optional<std::filesystem::path> fileInAnyCase(const std::filesystem::path& directory, const std::string& name) {
  const std::filesystem::path file = plat::fileAsNamed(directory / name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

std::filesystem::path projectFileInAnyCase(const BuildSettings& settings, const std::string& extension) {
  return plat::fileAsNamed(settings.projectFile(extension));
}

std::string upperStub(const BuildSettings& settings) {
  std::string stub = settings.fileStub;
  std::transform(stub.begin(), stub.end(), stub.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return stub;
}

std::string buildBlockName(const std::string& projectArgument) {
  std::string name = "TOLQABUILD_" + projectArgument;
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace appbuilder
