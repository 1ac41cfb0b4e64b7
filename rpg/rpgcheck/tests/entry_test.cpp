// The editor plug-in entry: call types, command matching, and the options
// record kept in the workbench profile.
#include <gtest/gtest.h>

#include "base/toolbase.h"
#include "rpg/rpgcheck/rpgcheck.h"
#include "platform/testsupport/testsupport.h"

namespace entry_test {
namespace {

int call(unsigned short type, const char* command, void** slot) {
  return LScompCall(nullptr, type, nullptr, const_cast<char*>(command), slot);
}

TEST(PluginEntry, CallTypesAndCommandMatching) {
  testsupport::UserDirs dirs("rpgentry");
  void* slot = nullptr;
  EXPECT_EQ(call(0, nullptr, &slot), 0);
  EXPECT_EQ(call(2, "RPGPV", &slot), 1) << "a command before open";
  EXPECT_EQ(call(3, nullptr, &slot), 0) << "close of an empty slot";
  ASSERT_EQ(call(1, nullptr, &slot), 0);
  ASSERT_NE(slot, nullptr);
  for (const char* text : {"RPGP", "rpgpv", "XYZZY", ""}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(call(2, text, &slot), 1);
  }
  EXPECT_EQ(call(3, nullptr, &slot), 0);
  EXPECT_EQ(slot, nullptr);
}

TEST(PluginEntry, OptionsRecordComesFromTheProfileOnlyWhenWhole) {
  testsupport::UserDirs dirs("rpgentry");
  rpgcheck::verify_options stored;
  rpgcheck::set_default_options(stored);
  stored.lines_per_page = 42;
  stored.save_as_default = 1;
  struct profile_case {
    unsigned length;
    unsigned short lines_per_page;
    int save_as_default;
  };
  for (const profile_case c : {profile_case{2803, 60, 0}, profile_case{2805, 60, 0}, profile_case{2804, 42, 1}}) {
    SCOPED_TRACE(c.length);
    std::string bytes(reinterpret_cast<const char*>(&stored), sizeof stored);
    bytes.resize(c.length, '\0');
    {
      MerrowProfile profile("Application settings", "ZOLCMERROW.INI", 0);
      profile.addOrReplaceElementWithKey("PV_OPTION_K1", IString(bytes.data(), c.length), "PV_OPTION_K2");
    }
    void* slot = nullptr;
    ASSERT_EQ(call(1, nullptr, &slot), 0);
    const auto* options = *static_cast<rpgcheck::verify_options**>(slot);
    EXPECT_EQ(options->lines_per_page, c.lines_per_page);
    EXPECT_STREQ(options->listing_file, "VERIFY.LST");
    EXPECT_EQ(options->save_as_default, c.save_as_default);
    call(3, nullptr, &slot);
  }
}

}  // namespace

}  // namespace entry_test
