#include "platform/cpic/twvcfg.h"

#include "platform/win/dirs.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

extern "C" int TWVAPPC_QueryConfiguredSystems(std::uint32_t, std::int32_t* count, char* buffer) {
  if (!count || !buffer) return twvcfg::kRcBadArgument;
  try {
    std::ifstream in(plat::configDir() / twvcfg::kConfigFile);
    std::string line;
    int n = 0;
    std::memset(buffer, 0, twvcfg::kEntries * twvcfg::kEntrySize);
    while (std::getline(in, line)) {
      if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
      std::istringstream words(line);
      std::string first, second;
      if (!(words >> first)) continue;
      if (first == "rc" && (words >> second)) return static_cast<int>(std::stol(second, nullptr, 0));
      if (n == twvcfg::kEntries) continue;
      first.resize(std::min<std::size_t>(first.size(), twvcfg::kEntrySize - 1));
      std::memcpy(buffer + n * twvcfg::kEntrySize, first.c_str(), first.size() + 1);
      ++n;
    }
    *count = n;
    return 0;
  } catch (const std::exception&) {
    return twvcfg::kRcBadArgument;
  }
}

extern "C" void TWVAPPC_Cleanup() {}
