// Keyword pages, selectors and keyword component groups over a realistic
// display file: a selector's switch writes and deletes its parameters, held
// alternatives switch one another off, a page reloads on 1072 and 1025 only
// and never into itself, and a group switched off keeps its keyword's
// values to bring them back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/groups.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {


// The page set's relay: the keyword's changes reach the page.
struct Relay : AnynodeObserver {
  // While this is null the relay just records, which is how a test watches a node that has no
  // page.
  KeywordPage* page = nullptr;
  std::vector<unsigned> ids;
  int update(MNotifier::ChangeId change, MNotifier::MNotificationData* data) override {
    // The id is recorded before the page is told, so changes the page raises in answer are listed
    // after the one that caused them.
    ids.push_back(change);
    if (page) page->nodeChanged(change, data);
    return 1;
  }
  void update() override {}
};

// A component that counts its loads.
struct CountingComponent : kwStringComponent {
  using kwStringComponent::kwStringComponent;
  int loads = 0;
  // The count goes up before the real load runs, so the component still shows its value like a
  // plain string component.
  void load(pngGui* gui) override {
    ++loads;
    kwStringComponent::load(gui);
  }
};

// A change travels from a component into the edited node, from there to the relay, and on to the
// page's nodeChanged(). Tests call openPage() first, since the node, the page and the relay's link
// to it are made there.
class HostingTest : public DesignTest {
 protected:
  void SetUp() override { loadCorpus("dspf/ORDHDR.dds", kDisplay); }
  void TearDown() override {
    // The fixture owns the page through a raw pointer. A test that deletes it early must null the
    // pointer, as deleting null here does nothing. The page goes while its node in edited is still
    // alive.
    delete page;
    page = nullptr;
    DesignTest::TearDown();
  }
  // A text GUI and its string component for the parameter of kind.
  kwStringComponent* textComponent(KeywordNode* keyword, par_type kind, uint32_t row, kwTextControl** text) {
    // The component made is a CountingComponent behind the base pointer, which is what lets the
    // reload test cast it back and read loads.
    auto* component = new CountingComponent(keyword, kind);
    *text = new kwTextControl(page, 4, row, 3);
    // The quote converter keeps quotes out of the entry: the source has 'Exit', the user sees
    // Exit, and a typed Leave is written as 'Leave'.
    auto* gui = new kwTextParameterGui(component, *text, new kwWidgetEventHandler(nullptr), nullptr,
                                       new kwQuoteConverter(1));
    component->setGui(gui);
    return component;
  }
  void openPage(ND_Keyword* record) {
    // The node is made with the relay as its observer before the page, because the page is built
    // on the node's pointer.
    edited = std::make_unique<KeywordNode>(record, &relay);
    page = new KeywordWidgetPage(&frame, edited.get());
    relay.page = page;
  }

  // Members are destroyed in reverse order, so the frame and the relay outlive the node that
  // reports to the relay.
  IFrameWindow frame{IString("kit"), 0x1520};
  Relay relay;
  std::unique_ptr<KeywordNode> edited;
  KeywordWidgetPage* page = nullptr;
};

TEST_F(HostingTest, ASelectorSwitchesItsParameterOutAndBackIntoTheKeyword) {
  openPage(keyword(file, TK_CA03));
  EXPECT_EQ(page->id(), static_cast<unsigned long>(TK_CA03) + 22);
  EXPECT_STREQ(page->pageName().c_str(), "CA03");
  auto* withText = new kwComponentSelector(page, "Text", 2, 2, 1, 1, 0);
  kwTextControl* text = nullptr;
  page->addParameterGui(withText, textComponent(edited.get(), PAR_CHAR_LITERAL, 2, &text));
  page->addParameterGui(withText, nullptr);  // nothing, and the selector stays registered once
  // Both calls named the same selector, and the null component is not counted among its
  // components.
  ASSERT_EQ(page->registeredSelectors().size(), 1u);
  EXPECT_EQ(withText->components().size(), 1u);
  page->placeGuis();
  page->refreshPage(kShowEveryValue, nullptr);
  EXPECT_TRUE(withText->control()->isSelected());
  EXPECT_STREQ(text->valueAsText().c_str(), "Exit");
  EXPECT_EQ(relay.ids, std::vector<unsigned>{});  // showing writes nothing

  static_cast<kwCheckBox*>(withText->control())->box()->click();  // the user clears it
  // Clearing the box removes the text parameter alone; the indicator 03 and the keyword stay.
  EXPECT_NE(linesWith(source(), "CA03").find("CA03(03)"), std::string::npos) << source();
  EXPECT_FALSE(text->control()->isEnabled());

  // The entry is disabled but keeps its text. Checking the box again writes what the entry holds
  // at that moment, so Leave is expected and not the Exit that was removed.
  text->entry()->setText("Leave");
  static_cast<kwCheckBox*>(withText->control())->box()->click();
  EXPECT_NE(linesWith(source(), "CA03").find("CA03(03 'Leave')"), std::string::npos) << source();
  EXPECT_TRUE(text->control()->isEnabled());
}

TEST_F(HostingTest, APageReloadsOnKeywordChangesOnlyAndNeverIntoItself) {
  openPage(keyword(file, TK_CA03));
  kwTextControl* text = nullptr;
  auto* component = static_cast<CountingComponent*>(textComponent(edited.get(), PAR_CHAR_LITERAL, 2, &text));
  page->addWidget(component);
  page->placeGuis();
  struct Row {
    MNotifier::ChangeId id;
    int reloads;
  } rows[] = {{1072, 1}, {1025, 1}, {1071, 0}, {1027, 0}, {1070, 0}};
  for (const Row& r : rows) {
    // The count is taken anew for each row, so the difference belongs to that row's id alone.
    const int before = component->loads;
    page->refreshPage(r.id, nullptr);
    EXPECT_EQ(component->loads - before, r.reloads) << r.id;
  }
  // A change the component writes comes back to the page as 1072 and
  // reloads nothing: the component is announcing it.
  const int before = component->loads;
  text->entry()->setText("Quit");
  component->guis().front()->changed(text, 0);
  // The refreshPage() calls above went straight to the page, past the relay, so the one id
  // recorded comes from this edit.
  EXPECT_EQ(relay.ids, (std::vector<unsigned>{1072}));
  EXPECT_EQ(component->loads, before);
  EXPECT_NE(linesWith(source(), "CA03").find("CA03(03 'Quit')"), std::string::npos) << source();
}

// Whatever keyword a page changes, the field that holds it hears 1072 with
// the keyword; ALIAS also sends its own 1049, which the alias column follows.
TEST_F(HostingTest, TheOwnerHearsOfEveryKeywordThePageChanges) {
  struct Row {
    const char* corpus;
    // A null record name means that the records are searched in turn until one has the field.
    const char* record;
    const char* field;
    tokens token;
    std::vector<unsigned> heard;
  } rows[] = {
      {"dspf/ORDHDR.dds", "HEADER", "CUSTNO", TK_CHECK, {1072}},
      {"dspf/DATAENT.dds", nullptr, "ECUST", TK_TEXT, {1072}},
      {"dspf/ORDHDR.dds", "HEADER", "ORDNBR", TK_EDTCDE, {1072}},
      {"dspf/ORDHDR.dds", "HEADER", "REQBY", TK_COLOR, {1072}},
      {"dspf/DATAENT.dds", nullptr, "EAMT", TK_ALIAS, {1072, 1049}},
  };
  for (const Row& r : rows) {
    loadCorpus(r.corpus, kDisplay);
    ND_Field* owner = nullptr;
    // The loop ends as soon as a record yields the field, so with the same field name in two
    // records the first one wins.
    for (void* rec = QryFirst(file, NT_RECORD); rec && !owner; rec = QryNxt(rec))
      if (!r.record || std::string(static_cast<ND_Record*>(rec)->recName) == r.record)
        owner = QryFldPtr(static_cast<ND_Record*>(rec), r.field);
    ASSERT_NE(owner, nullptr) << r.field;
    ND_Keyword* changed = keyword(owner, r.token);
    ASSERT_NE(changed, nullptr) << r.field;
    Relay ownerRelay;
    // The field is watched by a relay of its own, without a page, while the fixture's relay hears
    // the keyword itself. That keeps the two lists of ids apart.
    AnyNode watched(reinterpret_cast<anynode*>(owner), &ownerRelay);
    openPage(changed);
    page->notifyKeywordChange();
    EXPECT_EQ(ownerRelay.ids, r.heard) << r.field;
    // The keyword's own observer hears a single 1072 even for ALIAS; the extra 1049 reaches the
    // field alone.
    EXPECT_EQ(relay.ids, std::vector<unsigned>{1072}) << r.field;
    // The page goes before its node, and both go before the next row loads another file. The ids
    // are cleared so that each row compares from an empty list.
    delete page;
    page = nullptr;
    edited.reset();
    relay.ids.clear();
  }
}

// Two alternatives held by one component: CHECK(ME) or CHECK(MF) of WHSE.
TEST_F(HostingTest, ChoosingOneHeldAlternativeSwitchesTheOtherOff) {
  openPage(keyword(field("HEADER", "WHSE"), TK_CHECK));
  // The holder is given both tokens, and each selector gets a component for one of them. Adding
  // the holder twice registers it once on the page but leaves it with two GUIs, one for each
  // choice.
  auto* holder = new kwTokenListComponent(edited.get(), {TK_VAL_ME, TK_VAL_MF});
  auto* me = new kwComponentSelector(page, "Mandatory entry", 2, 2, 1, 1, 0);
  auto* mf = new kwComponentSelector(page, "Mandatory fill", 2, 4, 1, 1, 0);
  page->addHeldComponent(holder, me, new kwKeywordTokenComponent(edited.get(), TK_VAL_ME));
  page->addHeldComponent(holder, mf, new kwKeywordTokenComponent(edited.get(), TK_VAL_MF));
  ASSERT_EQ(page->registeredComponents().size(), 1u);  // the holder, once
  EXPECT_EQ(holder->guis().size(), 2u);
  page->placeGuis();
  // Refreshing reads the choice from the keyword: WHSE has CHECK(ME), so the first box is checked
  // and the second is not.
  me->refresh(nullptr, 0);
  mf->refresh(nullptr, 0);
  EXPECT_TRUE(me->control()->isSelected());
  EXPECT_FALSE(mf->control()->isSelected());

  // This one click does two things: the keyword's value becomes MF, and the control of the other
  // alternative is disabled.
  static_cast<kwCheckBox*>(mf->control())->box()->click();
  EXPECT_NE(linesWith(source(), "WHSE").find("CHECK(MF)"), std::string::npos) << source();
  EXPECT_FALSE(me->control()->control()->isEnabled());
  EXPECT_TRUE(mf->control()->control()->isEnabled());

  // Clearing the chosen alternative makes the other one available again; it does not matter that
  // the keyword held ME at the start.
  static_cast<kwCheckBox*>(mf->control())->box()->click();
  EXPECT_TRUE(me->control()->control()->isEnabled());
}

TEST_F(HostingTest, NestedSelectorsAreAvailableOnlyWhileTheOuterOneIsChecked) {
  // ERRMSG('Customer not found' 41): the indicator under the text.
  openPage(keyword(field("HEADER", "CUSTNO"), TK_ERRMSG));
  auto* outer = new kwComponentSelector(page, "Message", 2, 2, 1, 1, 0);
  auto* inner = new kwComponentSelector(page, "Indicator", 2, 4, 1, 1, 0);
  kwTextControl* indicator = nullptr;
  // The indicator's component hangs on the inner selector and the message text on the outer one,
  // so either parameter can be switched without the other.
  page->addNestedSelector(outer, inner, textComponent(edited.get(), PAR_RESPONSE_IND, 4, &indicator));
  kwTextControl* text = nullptr;
  page->addParameterGui(outer, textComponent(edited.get(), PAR_CHAR_LITERAL, 2, &text));
  page->placeGuis();
  page->refreshPage(kShowEveryValue, nullptr);
  ASSERT_TRUE(inner->control()->isSelected());
  EXPECT_TRUE(inner->isEnabled());

  inner->setAvailable(0, 0);  // as the outer selector does when cleared
  EXPECT_FALSE(indicator->control()->isEnabled());
  // The indicator leaves the source although the inner box stays checked: being available and
  // being checked are kept apart, and the parameter is written while both hold.
  EXPECT_EQ(linesWith(source(), "ERRMSG").find("41)"), std::string::npos) << source();
  inner->setAvailable(1, 0);  // its own box is still checked: the indicator comes back
  EXPECT_TRUE(indicator->control()->isEnabled());
  EXPECT_NE(linesWith(source(), "ERRMSG").find("41"), std::string::npos) << source();
}

// Radio selectors of kind 2 each begin a group of the canvas, which the
// kind 1 selectors made after them join: choosing in one group leaves the
// other's choice alone.
TEST_F(HostingTest, ARadioSelectorOfKindTwoBeginsAGroupOfItsOwn) {
  openPage(keyword(file, TK_CA03));
  // Each 2 opens a group and the 1 after it joins, so the buttons pair up as 0 with 1 and 2 with
  // 3.
  const char kinds[] = {2, 1, 2, 1};
  IRadioButton* buttons[4] = {};
  // Selectors without a component are the test's own: the page keeps none.
  std::vector<std::unique_ptr<kwComponentSelector>> selectors;
  for (int i = 0; i < 4; ++i) {
    auto* selector = selectors.emplace_back(std::make_unique<kwComponentSelector>(page, "Form", 2 + i, 2, 1, 1, kinds[i])).get();
    // Kinds 1 and 2 must give radio buttons, which the checked cast confirms; the selectors of
    // kind 0 in the other tests are check boxes.
    buttons[i] = dynamic_cast<IRadioButton*>(selector->control()->control());
    ASSERT_NE(buttons[i], nullptr);
  }
  page->placeGuis();
  EXPECT_EQ(buttons[0]->group(), buttons[1]->group());
  EXPECT_EQ(buttons[2]->group(), buttons[3]->group());
  EXPECT_NE(buttons[0]->group(), buttons[2]->group());
  // Buttons 0 and 3 lie in different groups, so both stay selected. Clicking button 1 afterwards
  // clears 0, its partner, and leaves 3 alone.
  buttons[0]->click();
  buttons[3]->click();
  EXPECT_TRUE(buttons[0]->isSelected());
  EXPECT_TRUE(buttons[3]->isSelected());
  buttons[1]->click();
  EXPECT_FALSE(buttons[0]->isSelected());
  EXPECT_TRUE(buttons[3]->isSelected());
}

// The groups under test work on a field node instead of a page. The node reports to the log, which
// is declared before it and so outlives it.
class GroupTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/ORDHDR.dds", kDisplay);
    custno = std::make_unique<FieldNode>(field("HEADER", "CUSTNO"), &log);
  }
  ChangeLog log;
  std::unique_ptr<FieldNode> custno;
  IFrameWindow frame{IString("kit"), 0x1530};
  IMultiCellCanvas canvas{0x1531, &frame, &frame};
};

TEST_F(GroupTest, SwitchedOffTheKeywordIsDeletedAndItsValuesComeBackWhenSwitchedOn) {
  kwKeywordComponentGroup group(custno.get(), TK_ERRMSG);
  // The component starts without a keyword node. The group finds the field's ERRMSG and serves the
  // component from it, as the text loaded below shows.
  auto* message = new kwStringComponent(nullptr, PAR_CHAR_LITERAL);
  auto* text = new kwTextControl(&canvas, 2, 2, 3);
  message->setGui(new kwTextParameterGui(message, text, new kwWidgetEventHandler(nullptr), nullptr,
                                         new kwQuoteConverter(1)));
  group.addComponent(message);
  group.place();
  ASSERT_TRUE(group.isActive());
  ASSERT_NE(group.boundKeyword(), nullptr);
  group.load(nullptr);
  EXPECT_STREQ(text->valueAsText().c_str(), "Customer not found");

  group.setActive(0, 0);
  // Switching off deletes the whole keyword, so nothing is bound any more, while the control keeps
  // its text and is merely disabled.
  EXPECT_EQ(linesWith(source(), "ERRMSG"), "") << source();
  EXPECT_EQ(group.boundKeyword(), nullptr);
  EXPECT_STREQ(text->valueAsText().c_str(), "Customer not found");  // still shown
  EXPECT_FALSE(text->control()->isEnabled());

  group.setActive(1, 0);  // undeleted, not made again
  const std::string lines = linesWith(source(), "ERRMSG");
  // The indicator 41 has no component in this group, so its return shows that the old keyword came
  // back whole; one made from the shown values would have the message alone.
  EXPECT_NE(lines.find("ERRMSG('Customer not found' 41)"), std::string::npos) << source();
  // The second search starts one character past the first hit, so npos means that ERRMSG stands
  // there just once.
  EXPECT_EQ(lines.find("ERRMSG", lines.find("ERRMSG") + 1), std::string::npos) << lines;
  EXPECT_TRUE(text->control()->isEnabled());
}

TEST_F(GroupTest, ANodeWithoutTheKeywordShowsTheGroupOffAndSwitchingOnCreatesIt) {
  kwKeywordComponentGroup group(custno.get(), TK_OVERLAY);  // not a field keyword, but any token serves
  group.place();
  EXPECT_FALSE(group.isActive());
  // The count is taken after place(), so a longer log can come from nothing but the switching on.
  const size_t before = log.changes.size();
  group.setActive(1, 0);
  ASSERT_NE(group.boundKeyword(), nullptr);
  ASSERT_GT(log.changes.size(), before);
  // The last change the field's observer hears for the new keyword is 1070.
  EXPECT_EQ(log.changes.back().first, 1070u);
}

TEST_F(GroupTest, CheckGroupsFindTheirValueAndWriteANewKeyword) {
  FieldNode whse(field("HEADER", "WHSE"));
  // WHSE has CHECK(ME), so the group for ME finds a keyword, while those for MF, for a name and
  // for a modulus find none. The order matters, as rows 0 and 1 are picked by index below.
  struct Row {
    kwCHECK_ComponentGroup* group;
    bool found;
  } rows[] = {{kwCHECK_SingleValueGroup(&whse, TK_VAL_ME), true},
              {kwCHECK_SingleValueGroup(&whse, TK_VAL_MF), false},
              {kwCHECK_NameGroup(&whse), false},
              {kwCHECK_ModulusGroup(&whse), false}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.group->findKeyword(0) != nullptr, r.found);
    EXPECT_EQ(r.group->findStoredKeyword(), nullptr);
  }
  kwCHECK_ComponentGroup* mf = rows[1].group;
  mf->place();
  // WHSE already has a CHECK keyword, but the MF group does not take it as its own and writes
  // CHECK(MF) as a keyword by itself.
  mf->setActive(1, 0);
  EXPECT_NE(linesWith(source(), "CHECK(MF)"), "") << source();
  rows[0].group->place();
  // Switching the ME group off must delete its own CHECK and leave the CHECK(MF) just written on
  // the same field.
  rows[0].group->setActive(0, 0);
  EXPECT_EQ(linesWith(source(), "CHECK(ME)"), "") << source();
  EXPECT_NE(linesWith(source(), "CHECK(MF)"), "") << source();
  // The functions that made the groups left them to the caller, so the test deletes them, while
  // the field node they were made on still exists.
  for (const Row& r : rows) delete r.group;
}

}  // namespace
