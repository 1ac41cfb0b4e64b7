#include "comm/linkdialogs/linkdialogs.h"

#include <gtest/gtest.h>

#include <string>

TEST(ServerNameRule, AcceptsOnlyShortNamesOfTheAllowedCharacters) {
  struct Case {
    const char* name;
    int upper;
    int valid;
    const char* after;
  };
  const Case cases[] = {
      {"A", 0, 1, "A"},
      {"ABCDEFGH", 0, 1, "ABCDEFGH"},
      {"ABCDEFGHI", 0, 0, "ABCDEFGHI"},
      {"", 0, 0, ""},
      {"#$@9", 0, 1, "#$@9"},
      {"SRV_1", 0, 0, "SRV_1"},
      {"SRV.1", 0, 0, "SRV.1"},
      {"SRV 1", 0, 0, "SRV 1"},
      {"srv\xE9", 1, 0, "srv\xE9"},
      {"srv1", 1, 1, "SRV1"},
      {"srv1", 0, 1, "srv1"},
      {"srv-1", 1, 0, "srv-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    EXPECT_EQ(SMSDLGvalidName(name.data(), c.upper), c.valid);
    EXPECT_EQ(name, c.after);
  }
  EXPECT_EQ(SMSDLGvalidName(nullptr, 1), 0);
}
