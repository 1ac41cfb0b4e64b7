// Helper program for the registry tests: writes <count> numbers named
// <prefix>0, <prefix>1, ... into the user's key <key>, each by a change of
// its own, so that two of these running at once contend for the file.
#include "platform/win/registry.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  try {
    auto key = plat::RegKey::create(plat::RegRoot::CurrentUser, argv[1]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i)
      key.setValue(argv[2] + std::to_string(i), static_cast<std::uint32_t>(i));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 4;
  }
  return 0;
}
