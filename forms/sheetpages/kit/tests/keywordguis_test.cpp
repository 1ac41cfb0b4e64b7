// The ERASE and MAPVAL GUIs over realistic display files, driven by their
// buttons: record names move between the lists up to the limit and are
// written in the chosen order; pairs are added and deleted with the
// buttons enabled as the count allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/keywordguis.h"
#include "forms/sheetpages/paramguis/mapvallist.h"
#include "platform/classlib/gui/iframe.h"

namespace {

class KeywordGuiTest : public DesignTest {
 protected:
  void SetUp() override {
    // Keeps the codes in order and drops the inserts. A code of 0 is recorded too, and the tests
    // read it as no complaint.
    pngGui::setMessageSink([this](unsigned code, const std::vector<IString>&) { shown.push_back(code); });
  }
  void TearDown() override {
    // The sink is shared by all GUIs and captures this fixture, so it has to go before the fixture
    // does.
    pngGui::setMessageSink(nullptr);
    DesignTest::TearDown();
  }
  // Clicks the real control, so the press takes the same way through the button handlers as a
  // user's.
  void press(kwPushButton* button) { static_cast<IPushButton*>(button->control())->click(); }
  void pick(kwERASE_ListBox* list, const std::vector<const char*>& names) {
    // Selections would otherwise add up from one pick to the next.
    list->list()->deselectAll();
    for (const char* n : names) list->list()->select(list->list()->locateText(n));
  }
  IFrameWindow frame{IString("kit"), 0x1620};
  IMultiCellCanvas canvas{0x1621, &frame, &frame};
  std::vector<unsigned> shown;
};

TEST_F(KeywordGuiTest, EraseMovesNamesUpToItsLimitAndWritesTheChosenOnes) {
  loadCorpus("dspf/PICKTKT.dds", kDisplay);
  {
    KeywordNode erase(keyword(record("PTLINES"), TK_ERASE));
    kwERASE_Component component(&erase, static_cast<par_type>(34));
    auto* available = new kwERASE_AvailableListBox(&canvas, 1, 1);
    auto* chosen = new kwERASE_ListBox(&canvas, 3, 1);
    auto* add = new kwPushButton(" >> ", &canvas, 2, 1);
    auto* remove = new kwPushButton(" << ", &canvas, 2, 2);
    // The 2 is the most names the erase list may hold.
    auto* gui = new kwERASE_ParameterGui(&component, 2, available, chosen, add, remove);
    component.setGui(gui);
    component.place();
    // What the page fills in: the other records; the erase list shows the
    // ones the keyword names.
    available->addTexts({"PTHDR", "PTFTR"});
    component.load(nullptr);
    EXPECT_EQ(chosen->count(), 1u);
    EXPECT_EQ(shown.back(), 0u);
    // Both names are picked, but PTDONE already fills one of the two places. PTHDR moves and PTFTR
    // stays, leaving two chosen and one available.
    pick(available, {"PTHDR", "PTFTR"});
    press(add);  // room for one more only
    EXPECT_EQ(chosen->count(), 2u);
    EXPECT_EQ(available->count(), 1u);
    EXPECT_NE(linesWith(source(), "ERASE(PTDONE PTHDR)"), "") << source();
    pick(chosen, {"PTDONE"});
    press(remove);
    EXPECT_NE(linesWith(source(), "ERASE(PTHDR)"), "") << source();
    EXPECT_NE(linesWith(source(), "ERASE(PTLINES)"), "");  // the other record's keyword
    // Taken while the keyword still names PTHDR; the removal below empties it.
    const std::string written = source();
    pick(chosen, {"PTHDR"});
    press(remove);
    // Removing the last name is carried out, with a message: the keyword stays, without
    // parameters.
    EXPECT_EQ(shown.back(), kwERASE_ParameterGui::kNoRecordChosen);
    EXPECT_EQ(keyword(record("PTLINES"), TK_ERASE)->firstParm, nullptr);
    // The component is still in scope when the file is reloaded, so it is taken off the keyword
    // first.
    component.setKeyword(nullptr);
    loadText(written, kDisplay);
  }
}

TEST_F(KeywordGuiTest, MapvalButtonsAddAndDeletePairsAsTheCountAllows) {
  loadCorpus("dspf/SHIPSCH.dds", kDisplay);
  // The new variable hides the fixture's field() within its own initializer, hence this->.
  FieldNode field(this->field("SHIPDTL", "PRMDAT"));
  ChangeLog heard;
  KeywordNode watched(field.findKeyword(static_cast<tokens>(TK_MAPVAL)), &heard);
  {
    // Stores nothing itself, so the pairs written below come from the GUI and its list. Its
    // changeId() is the 1072 that the log expects.
    struct Owner : pngComponent {
      Owner() : pngComponent(nullptr) {}
      int store(pngGui*) override { return 0; }
      void load(pngGui*) override {}
      MNotifier::ChangeId changeId() override { return 1072; }
      void setActive(int, int) override {}
    } owner;
    auto* list = new kwMAPVAL_DisplayList(&canvas, 1, 1, 3);
    auto* add = new kwPushButton("Add", &canvas, 1, 2);
    auto* remove = new kwPushButton("Delete", &canvas, 2, 2);
    auto* gui = new kwMAPVAL_ParameterGui(&owner, list, add, remove, nullptr);
    owner.add(gui);
    owner.place();
    gui->showNode(&field);
    EXPECT_TRUE(add->control()->isEnabled());
    // One pair is the least the GUI keeps, so Delete is enabled only from the second pair on.
    EXPECT_FALSE(remove->control()->isEnabled());
    press(add);
    EXPECT_EQ(list->rowsShown(), 2);
    EXPECT_TRUE(remove->control()->isEnabled());
    EXPECT_EQ(heard.ids(), std::vector<unsigned>{1072});
    // Adding made the new pair current, so this deletes it and the original pair is the one left
    // in the source.
    press(remove);
    EXPECT_EQ(list->rowsShown(), 1);
    EXPECT_FALSE(remove->control()->isEnabled());
    EXPECT_EQ(heard.ids(), (std::vector<unsigned>{1072, 1072}));
    EXPECT_NE(linesWith(source(), "MAPVAL(('0001-01-01' *BLANK))"), "") << source();
  }
}

}  // namespace
