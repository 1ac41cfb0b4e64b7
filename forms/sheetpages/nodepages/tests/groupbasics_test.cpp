// The group basics page over a realistic display file with a subfile: the
// name is checked and stored, records move into and out of the group (a
// subfile record takes its control record along), the buttons follow the
// lists, and the regenerated source carries the group.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/groupbasics.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {


// Moves records between the two lists of BasicsGroupPage and types names into it, then compares
// the lists, the GroupNode and the source with one another. SetUp gives every test a group INQUIRY
// holding only CUSTFTR, with a change log attached and a message sink that keeps the last code in
// shown. The page is a plain pointer built on the group, so TearDown deletes it before the group
// is released, and clears the sink because that refers to the fixture.
class GroupPageTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/CUSTINQ.dds", kDisplay);
    pngGui::setMessageSink([this](unsigned code, const std::vector<IString>&) { shown = code; });
    group = std::make_unique<GroupNode>(nullptr, &log);
    group->setName("INQUIRY", 0);
    group->addRecord(record("CUSTFTR"), 0);
    page = new BasicsGroupPage(&frame, group.get());
    page->placeGuis();
    page->refreshPage(1025, nullptr);
  }
  void TearDown() override {
    delete page;
    group.reset();
    pngGui::setMessageSink(nullptr);
    DesignTest::TearDown();
  }
  // Matches by prefix and selects every item that fits, so the name given must be long enough to
  // fit one item only. If nothing fits, the selection stays as it was.
  void choose(IListBox& list, const char* name) {
    for (unsigned long i = 0; i < list.count(); ++i)
      if (std::string(list.itemText(i).c_str()).rfind(name, 0) == 0) list.select(i);
  }
  std::vector<std::string> groupRecords() {
    std::vector<std::string> out;
    // The group has no count to ask for here; the first null record ends the walk.
    for (unsigned long n = 0; group->record(n); ++n) out.emplace_back(group->record(n)->recName);
    return out;
  }

  ChangeLog log;
  std::unique_ptr<GroupNode> group;
  IFrameWindow frame{IString("Group"), 0x1550};
  BasicsGroupPage* page = nullptr;
  unsigned shown = 0;
};

TEST_F(GroupPageTest, ASubfileRecordMovesWithItsControlRecordAndBack) {
  EXPECT_EQ(items(page->groupList()), std::vector<std::string>{"CUSTFTR"});
  // Guards the two indexed reads below, which need at least two items.
  ASSERT_GE(page->outsideList().count(), 2u);
  EXPECT_EQ(items(page->outsideList())[0], "CUSTSFL");
  EXPECT_EQ(items(page->outsideList())[1], "CUSTCTL");

  choose(page->outsideList(), "CUSTSFL");
  page->intoButton().click();
  // Only CUSTSFL was chosen. CUSTCTL comes along and is placed after it, behind the record already
  // in the group.
  EXPECT_EQ(items(page->groupList()), (std::vector<std::string>{"CUSTFTR", "CUSTSFL", "CUSTCTL"}));
  EXPECT_EQ(groupRecords(), (std::vector<std::string>{"CUSTFTR", "CUSTSFL", "CUSTCTL"}));
  EXPECT_NE(linesWith(source(), "INQUIRY"), "") << source();

  // Out again by the control record: the subfile record before it goes too.
  choose(page->groupList(), "CUSTCTL");
  page->outOfButton().click();
  EXPECT_EQ(items(page->groupList()), std::vector<std::string>{"CUSTFTR"});
  EXPECT_EQ(groupRecords(), std::vector<std::string>{"CUSTFTR"});

  choose(page->groupList(), "CUSTFTR");
  page->outOfButton().click();
  EXPECT_FALSE(page->outOfButton().isEnabled());  // the group's list is empty
  EXPECT_TRUE(page->intoButton().isEnabled());
  // Refills the lists from the group, so the empty list is shown to come from the node and not
  // just from the button's handling.
  page->refreshPage(1025, nullptr);
  EXPECT_EQ(items(page->groupList()), std::vector<std::string>{});
}

TEST_F(GroupPageTest, TheNameIsCheckedAndStoredInUpperCase) {
  auto* gui = static_cast<pngTextGui*>(page->nameComponent()->guis().front());
  EXPECT_STREQ(gui->textControl()->valueAsText().c_str(), "INQUIRY");
  struct Row {
    const char* typed;
    unsigned code;
    const char* stored;
  } rows[] = {{"1ST", vkmsg::kNameFirstCharacter, "INQUIRY"}, {"", vkmsg::kNameRequired, "INQUIRY"},
              {"custgrp", 0, "CUSTGRP"}};
  for (const Row& r : rows) {
    gui->textControl()->entry()->setText(r.typed);
    gui->changed(gui->textControl(), 1);
    // The sink keeps the last code it was given, so the 0 expected for "custgrp" has to be
    // reported by the page to replace the code of the refused empty name.
    EXPECT_EQ(shown, r.code) << r.typed;
    EXPECT_STREQ(group->name().c_str(), r.stored) << r.typed;
  }
  // Of three names typed, one was stored, and the log holds one entry. The refused names left
  // none, and neither did the setName and addRecord calls in SetUp, which pass 0.
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1027});
  EXPECT_NE(linesWith(source(), "CUSTGRP"), "") << source();
}

TEST_F(GroupPageTest, ThePageShowsWholeInItsCanvas) {
  expectShownWhole(frame, page, ISize(560, 300), {&page->outsideList(), &page->groupList(), &page->intoButton()},
                   "groupbasics.png");
}

}  // namespace
