#include "gui/appbuilder/buildsettings.h"

#include <algorithm>
#include <cctype>

namespace appbuilder {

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
