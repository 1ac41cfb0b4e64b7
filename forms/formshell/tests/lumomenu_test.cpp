// The designer's menus as the builders fill them for each kind of file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace {

using Ids = std::vector<unsigned long>;

// Lists the ids of one level of a menu, in order. Submenu 0 is the top level; any other value
// names the item whose submenu is walked. A nested submenu shows only as the id of the item that
// opens it, and an item with id 0 keeps its place in the list, so the expected lists must carry
// those zeros too.
Ids itemsOf(const IMenu& menu, unsigned long submenu = 0) {
  Ids ids;
  for (unsigned long i = 0; i < menu.numberOfItems(submenu); ++i) ids.push_back(menu.itemIdAt(i, submenu));
  return ids;
}

// A client window that reports an open host connection.
struct ConnectedClient : ICanvas, LumoFrameClient {
  explicit ConnectedClient(IWindow* frame) : ICanvas(0x8008, frame) {}
  // Answers 1 without any host, so the field menu test can reach the items that depend on a
  // connection.
  int anyServerActive() override { return 1; }
};

struct MenuFixture : ::testing::Test {
  testsupport::UserDirs dirs{"lumomenu"};
  std::unique_ptr<LumoWindow> frame;
  std::vector<std::string> boxes;
  void SetUp() override {
    IApplication::current().setUserResourceLibrary("formmessages");
    frame = std::make_unique<LumoWindow>();
    // CommonView is only handed the raw pointer; the fixture stays the owner. Code without access
    // to the fixture gets the frame back through CommonView::frame().
    CommonView::setFrame(frame.get());
    // Errors are recorded; the question whether to save a new design
    // before the next one opens is answered no.
    setMessageBoxAnswer([this](const IMessageBoxRequest& r) {
      // Only error boxes are kept, so an empty list at the end of a test means that no builder
      // reported a failure. Queries and other boxes are answered without leaving a trace.
      if (r.icon == IMessageBox::errorIcon) boxes.push_back(r.text.str());
      return r.icon == IMessageBox::queryIcon ? IMessageBox::no : IMessageBox::ok;
    });
  }
  void TearDown() override {
    frame.reset();  // closing asks about the unsaved design
    // The answer function captures this fixture, so it has to be taken out before the fixture is
    // destroyed, but not before the frame has asked its last question.
    setMessageBoxAnswer({});
  }
  // A new design of the kind, open in the frame.
  void open(DDS_TYPES kind) {
    // Closing first gives each call a new design even when the kind is the same as before. The
    // ASSERT macros below return from the function they stand in, so this helper has to be void.
    frame->closeFile();
    ASSERT_NE(frame->openInto(IString(), kind), nullptr);
    ASSERT_EQ(DDSModel::ddsType(), kind);
  }
  // A menu as a template hands it over: just the placeholder item.
  std::unique_ptr<IPopUpMenu> templateMenu() {
    // The placeholder lets a test see whether a builder keeps what the template brought or clears
    // it. In the table below the pop-up builders keep it as the first item, while the insert,
    // edit, view, group and keyword builders leave it out.
    auto menu = std::make_unique<IPopUpMenu>(frame.get());
    menu->addText(LumoMenu::placeholder, IString("(none)"));
    return menu;
  }
};

// Runs one table over all builders: open a design of the row's kind, build on a fresh template
// menu, then compare the ids and the default item. The order of ids counts. The tree menu, for
// example, ends in 4259 and 4263 with no default for a display file, but for a physical file it
// ends in 4263 alone, which is then the default.
TEST_F(MenuFixture, BuildersFillTheMenusOfEachKindOfFile) {
  using Build = std::function<void(IMenu&)>;
  const Build tree = [](IMenu& m) { LumoMenu::treePopUp(m); };
  // The last argument decides whether field items are offered. For a logical file, 1 gives the
  // field items followed by 4310, while 0 leaves 4310 alone.
  const Build insertWithFields = [](IMenu& m) { LumoMenu::setDefaultInsertMenu(m, 1); };
  const Build insertOnly = [](IMenu& m) { LumoMenu::setDefaultInsertMenu(m, 0); };
  struct Row {
    DDS_TYPES kind;
    const char* what;
    Build build;
    Ids items;
    // 0 stands for a menu without a default item. The copy and move rows have equal items and
    // differ only here, 4418 against 4415.
    unsigned long defaultItem;
  } rows[] = {
      {DDS_DSPF, "tree", tree, {LumoMenu::placeholder, 4377, 4382, 0, 4259, 4263}, 0},
      {DDS_PRTF, "tree", tree, {LumoMenu::placeholder, 4377, 4382, 0, 4259, 4263}, 0},
      {DDS_PF, "tree", tree, {LumoMenu::placeholder, 4377, 4382, 4263}, 4263},
      {DDS_LF, "tree", tree, {LumoMenu::placeholder, 4377, 4382}, 0},
      {DDS_DSPF, "insert", insertWithFields,
       {4258, 4262, 0, 4277, 4279, 4280, 4281, 0, 4278, 4283, 4284, 4285, 4286, 4287, 4288, 4290, 4291, 4292, 0, 4310},
       0},
      {DDS_PRTF, "insert", insertWithFields,
       {4258, 4262, 0, 4277, 4279, 4280, 4281, 0, 4283, 4284, 4285, 4286, 4287, 4288, 4289, 0, 4310}, 0},
      {DDS_PF, "insert", insertWithFields, {4262, 0, 4277, 4279, 4280, 4281, 0, 4283, 4284, 4272, 0, 4310}, 0},
      {DDS_LF, "insert", insertOnly, {4310}, 0},
      {DDS_LF, "insert", insertWithFields, {4277, 4279, 4280, 4281, 0, 4283, 4284, 0, 4310}, 0},
      {DDS_DSPF, "edit", [](IMenu& m) { LumoMenu::setDefaultEditMenu(m); },
       {4208, 0, 4210, 4211, 4212, 0, 4213, 4214, 0, 4216, 4217}, 0},
      {DDS_DSPF, "view", [](IMenu& m) { LumoMenu::setDefaultViewMenu(m); }, {4232}, 0},
      {DDS_DSPF, "group", [](IMenu& m) { LumoMenu::groupObjectSelectedMenu(m); }, {4260, 4416, 4417, 0, 4306}, 0},
      {DDS_DSPF, "keyword", [](IMenu& m) { LumoMenu::keywordObjectSelectedMenu(m); }, {4416, 4417, 0, 4306}, 0},
      {DDS_DSPF, "object", [](IMenu& m) { LumoMenu::objectDefaultPopUp(m); },
       {LumoMenu::placeholder, 4213, 4214, 0, 4416, 4417, 0, 4306, 4311}, 0},
      {DDS_DSPF, "copy", [](IMenu& m) { LumoMenu::transferPopUp(m, 1); },
       {LumoMenu::placeholder, 4415, 4418, 0, 4419}, 4418},
      {DDS_DSPF, "move", [](IMenu& m) { LumoMenu::transferPopUp(m, 0); },
       {LumoMenu::placeholder, 4415, 4418, 0, 4419}, 4415},
  };
  for (const Row& row : rows) {
    // All rows share the same two checks, so the trace is what names the failing kind and builder.
    SCOPED_TRACE(std::string(DDSModel::ddsTypeName(row.kind)) + " " + row.what);
    // The builders are not told the kind of file; they take it from the open design, which must
    // therefore be in place before the build.
    open(row.kind);
    auto menu = templateMenu();
    row.build(*menu);
    EXPECT_EQ(itemsOf(*menu), row.items);
    EXPECT_EQ(menu->defaultItem(), row.defaultItem);
  }
  // Checked once after the loop, since the list gathers the errors of all rows.
  EXPECT_EQ(boxes, std::vector<std::string>{});

  // The record kinds come from the menu resources of the two kinds.
  open(DDS_DSPF);
  IPopUpMenu display(frame.get());
  LumoMenu::designPageInsertRecordMenu(display, 4262);
  EXPECT_EQ(itemsOf(display, 4262), (Ids{4264, 4266, 4268}));
  open(DDS_PRTF);
  IPopUpMenu printer(frame.get());
  LumoMenu::designPageInsertRecordMenu(printer, 4262);
  EXPECT_EQ(itemsOf(printer, 4262), (Ids{4269, 4270}));
  EXPECT_EQ(std::string(printer.itemText(4269)), "&Record format");
}

TEST_F(MenuFixture, APhysicalFileOffersARecordOnlyWhileItHasNoLiveOne) {
  open(DDS_PF);
  // Builds a new menu on each call, so the answer depends only on the state of the file at that
  // moment and not on items left from an earlier call.
  auto offered = [] {
    IPopUpMenu menu(CommonView::frame());
    LumoMenu::designPageInsertRecordMenu(menu, 4262);
    return itemsOf(menu);
  };
  EXPECT_EQ(offered(), Ids{4262});
  ND_File* file = DDSModel::filePtr();
  auto* record = static_cast<ND_Record*>(ND_Crt(file, sizeof(ND_Record)));
  ASSERT_NE(record, nullptr);
  record->nodeType = NT_RECORD;
  // The record is hooked in by hand as the first of the file, which is enough for the builder to
  // withdraw the item.
  file->firstRecord = record;
  EXPECT_EQ(offered(), Ids{});
  // The record stays linked, so the builder has to look at its flags and not just at whether a
  // first record exists.
  record->nodeFlags |= ND_DROPPED;  // logically deleted
  EXPECT_EQ(offered(), Ids{4262});
  // Unhooks the handmade record, so the file is empty again when TearDown closes the design.
  file->firstRecord = nullptr;
}

TEST_F(MenuFixture, FieldItemsFollowTheHostConnectionAndAreDisabledTogether) {
  open(DDS_DSPF);
  {
    IPopUpMenu menu(frame.get());
    LumoMenu::disableFields(menu);  // no field items: nothing to do, no error
    EXPECT_EQ(menu.numberOfItems(), 0u);
  }
  // The client has to be in place before the menu is built, because the items are chosen during
  // the build.
  frame->setClientWindow(std::make_unique<ConnectedClient>(frame.get()));
  IPopUpMenu menu(frame.get());
  LumoMenu::designPageInsertFieldMenu(menu, 4275);
  EXPECT_EQ(itemsOf(menu), Ids{4275});
  // Where the unconnected insert menu of a display file has the plain item 4283, the connected one
  // has 4427, which opens a submenu of its own.
  EXPECT_EQ(itemsOf(menu, 4275),
            (Ids{4277, 4279, 4280, 4281, 0, 4278, 4427, 4284, 4285, 4286, 4287, 4288, 4290, 4291}));
  EXPECT_EQ(itemsOf(menu, 4427), (Ids{4282, 4383}));
  LumoMenu::disableFields(menu);
  for (unsigned long id : {4277, 4278, 4279, 4280, 4281, 4284, 4285, 4286, 4287, 4288, 4290, 4291, 4427})
    EXPECT_FALSE(menu.isItemEnabled(id)) << id;
  // Disabling stops at the item that opens the nested submenu: 4427 is disabled, while 4282 inside
  // it keeps its own state.
  EXPECT_TRUE(menu.isItemEnabled(4282));
  EXPECT_EQ(boxes, std::vector<std::string>{});
}

TEST_F(MenuFixture, EditItemsAndFailuresOfTheClassLibrary) {
  open(DDS_DSPF);
  struct Row {
    unsigned short id;
    // What counts depends on the id. 4210 and 4235 follow available, and 4210 stays enabled
    // although blocked is 1. 4216 follows blocked instead: with 0 and 0 it is enabled, with 0 and
    // 1 it is not. 4212 and 4215 are enabled even with 0 and 1.
    int available, blocked;
    bool enabled;
  } rows[] = {
      {4210, 0, 0, false}, {4210, 1, 1, true}, {4235, 0, 0, false}, {4217, 1, 0, true},
      {4216, 0, 1, false}, {4216, 0, 0, true}, {4212, 0, 1, true},  {4215, 0, 1, true},
  };
  for (const Row& row : rows) {
    // A new menu for each row, because 4210 and 4216 occur twice and the lookup goes by id.
    IPopUpMenu menu(frame.get());
    LumoMenu::addEditItemToMenu(menu, row.id, row.available, row.blocked);
    EXPECT_EQ(menu.isItemEnabled(row.id), row.enabled) << row.id << " " << row.available << row.blocked;
  }
  // An item into a submenu that is not there: the failure is shown over the
  // frame and the menu keeps what it had.
  IPopUpMenu menu(frame.get());
  LumoMenu::addItemToMenu(menu, 4306, 0, 1, 1, 0);
  LumoMenu::addItemToMenu(menu, 4311, 4999, 0, 0, 0);
  // Stops the test here if no box came, since the next line reads the first entry.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("4999"), std::string::npos) << boxes[0];
  EXPECT_EQ(itemsOf(menu), Ids{4306});
  EXPECT_TRUE(menu.isItemChecked(4306));
  EXPECT_FALSE(menu.isItemEnabled(4306));
  // An item with a text of its own, and one that sends another command.
  char text[] = "Save & go";
  LumoMenu::addItemToMenu(menu, 9001ul, text, 0, 0);
  LumoMenu::addItem(menu, 4306, 9002ul);
  // The ampersand of a caller's text is doubled so that it shows as a character and does not mark
  // a mnemonic. The resource text below keeps its single one.
  EXPECT_EQ(std::string(menu.itemText(9001)), "Save && go");
  // The new item has the text of 4306 but answers to the id 9002.
  EXPECT_EQ(std::string(menu.itemText(9002)), "&Properties...");
}

}  // namespace
