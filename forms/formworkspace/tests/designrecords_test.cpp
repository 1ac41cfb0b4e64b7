/*
 * Checks the helpers that maintain design data: web settings, group description lines, general
 * comments and the file description. Web settings and group lines are appended to a chain on their
 * owner, while a setting's value and the file description are replaced in place. The tests look at
 * order, at cutting to a fixed width, and at what remains when memory is refused or an argument is
 * null.
 */
#include "forms/formworkspace/tests/treefixture.h"

#include <string>

namespace {

using nodetest::RefusingAllocator;
using nodetest::Tree;

TEST(DesignRecords, WebSettingsHangOnFilesRecordsFieldsAndGroupsOnly) {
  Tree t;
  auto* group = static_cast<ND_Group*>(ND_Add(t.file, nullptr, NT_GROUP));
  ASSERT_NE(group, nullptr);
  struct Case {
    anynode* owner;
    ND_WebSetting** chain;  // null: the owner cannot carry web settings
  };
  // Four owners have a chain to hang settings on; the keyword and the null owner stand for the
  // refused cases.
  const Case cases[] = {
      {reinterpret_cast<anynode*>(t.file), &t.file->webSettings},
      {reinterpret_cast<anynode*>(t.recA), &t.recA->webSettings},
      {reinterpret_cast<anynode*>(t.fldB), &t.fldB->webSettings},
      {reinterpret_cast<anynode*>(group), &group->webSettings},
      {reinterpret_cast<anynode*>(t.check), nullptr},
      {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner ? c.owner->nodeType : -1);
    // The query returns the address of the owner's head pointer, not the first setting, so it can
    // be compared before any setting exists.
    EXPECT_EQ(QryWebSetChain(c.owner), c.chain);
    ND_WebSetting* first = CrtWebSet(t.file, c.owner);
    if (!c.chain) {
      EXPECT_EQ(first, nullptr);
      continue;
    }
    ND_WebSetting* second = CrtWebSet(t.file, c.owner);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Appended in order, each pointing back to its owner, typeless and empty.
    EXPECT_EQ(*c.chain, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->wsOwner, c.owner);
    EXPECT_EQ(second->wsType, 0u);
    // A setting without a value reads as an empty string, not as null.
    EXPECT_STREQ(QryWebSetValue(second), "");
  }
}

TEST(DesignRecords, WebSettingValueIsReplacedAndKeptWhenMemoryIsRefused) {
  Tree t;
  ND_WebSetting* setting = CrtWebSet(t.file, reinterpret_cast<anynode*>(t.recA));
  ASSERT_NE(setting, nullptr);
  // Tab, carriage return and line feed must come back unchanged.
  const std::string value = "a\tb\r\nc";
  ASSERT_EQ(SetWebSetValue(t.file, setting, value.c_str(), static_cast<unsigned>(value.size())), ND_RC_OK);
  EXPECT_EQ(QryWebSetValue(setting), value);
  const uint32_t used = t.used();
  ASSERT_EQ(SetWebSetValue(t.file, setting, "second", 6), ND_RC_OK);
  EXPECT_STREQ(QryWebSetValue(setting), "second");
  // Both values are 6 bytes long, so usage would rise if the old block were kept.
  EXPECT_LE(t.used(), used);  // the first value's block was given back
  {
    RefusingAllocator refuse(0);
    EXPECT_EQ(SetWebSetValue(t.file, setting, "third", 5), ND_RC_NO_MEMORY);
  }
  // A failed replacement must leave the old value readable, so it may not be given up before the
  // new block is there.
  EXPECT_STREQ(QryWebSetValue(setting), "second");
  // A missing file is reported as no memory, a missing setting as a bad request.
  EXPECT_EQ(SetWebSetValue(nullptr, setting, "x", 1), ND_RC_NO_MEMORY);
  EXPECT_STREQ(QryWebSetValue(setting), "second");
  EXPECT_EQ(SetWebSetValue(t.file, nullptr, "x", 1), ND_RC_BAD_REQUEST);
}

TEST(DesignRecords, GroupDescriptionLinesAreAppendedAndCutToTheirWidth) {
  Tree t;
  auto* group = static_cast<ND_Group*>(ND_Add(t.file, nullptr, NT_GROUP));
  ASSERT_NE(group, nullptr);
  // Ten characters too many, so that the stored line has to be cut to exactly ND_GROUP_CMT_LEN.
  const std::string longLine(ND_GROUP_CMT_LEN + 10, 'x');
  ND_Comment* first = AddGrpCmt(t.file, group, "First line");
  ND_Comment* second = AddGrpCmt(t.file, group, longLine.c_str());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(group->grpCmtChain, first);
  EXPECT_EQ(first->next, second);
  EXPECT_STREQ(first->commentText, "First line");
  EXPECT_EQ(std::string(second->commentText), longLine.substr(0, ND_GROUP_CMT_LEN));
  {
    RefusingAllocator refuse(0);
    EXPECT_EQ(AddGrpCmt(t.file, group, "lost"), nullptr);
  }
  // The refused line must not leave a partly built node at the end of the chain.
  EXPECT_EQ(second->next, nullptr);
  // A general chain takes up to a whole comment line.
  ND_Comment* head = nullptr;
  const std::string wide(ND_COMMENT_LEN + 5, 'y');
  // AddCmt takes the address of the head pointer, so it can fill an empty chain; the first comment
  // becomes the head.
  ASSERT_NE(AddCmt(t.file, &head, wide.c_str(), static_cast<unsigned>(wide.size())), nullptr);
  EXPECT_EQ(std::string(head->commentText), wide.substr(0, ND_COMMENT_LEN));
}

TEST(DesignRecords, FileDescriptionIsCutToItsWidth) {
  Tree t;
  // No description yet, or no file at all, both read as an empty string.
  EXPECT_STREQ(QryFilDesc(t.file), "");
  EXPECT_STREQ(QryFilDesc(nullptr), "");
  const std::string text(ND_FILE_DESC_LEN + 7, 'd');
  SetFilDesc(t.file, text.c_str(), static_cast<unsigned>(text.size()));
  EXPECT_EQ(std::string(QryFilDesc(t.file)), text.substr(0, ND_FILE_DESC_LEN));
  // A shorter text must replace the longer one completely, with none of the earlier characters
  // left behind it.
  SetFilDesc(t.file, "Orders", 6);
  EXPECT_STREQ(QryFilDesc(t.file), "Orders");
}

}  // namespace
