#include "platform/cpic/snanode.h"

#include "platform/cpic/gantry.h"
#include "platform/win/dirs.h"

#include <fstream>
#include <sstream>

namespace snanode {

Config readConfig() {
  Config config;
  std::ifstream in(plat::configDir() / gantry::kConfigFile);
  std::string line;
  while (std::getline(in, line)) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first, second;
    if (!(words >> first)) continue;
    if (first == "rc" && (words >> second)) {
      config.forcedRc = static_cast<std::uint16_t>(std::stoul(second, nullptr, 0) & 0xFFFF);
      continue;
    }
    config.partners.push_back(first);
  }
  return config;
}

bool active() {
  std::error_code ignored;
  return std::filesystem::exists(plat::runtimeDir() / gantry::kActiveFile, ignored);
}

bool markActive() {
  std::ofstream mark(plat::runtimeDir() / gantry::kActiveFile);
  return static_cast<bool>(mark);
}

}  // namespace snanode
