// The outline of designs of the corpus: the tree's texts and icons, lazy
// opening, and the model's changes reaching the tree through the outline's
// posted messages, in order.
#include "forms/formmodel/tests/filekinds.h"
#include "forms/formclient/tests/viewsfixture.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/tests/designfixture.h"

namespace {


class OutlineTest : public ViewsTest {
 protected:
  void TearDown() override {
    page.reset();
    ViewsTest::TearDown();
  }
  // The outline of the loaded design, as the client puts it up.
  IContainerControl& show() {
    page = std::make_unique<LumoTreeViewPage>(nullptr, nullptr);
    page->sizeTo(ISize(300, 640));
    (new FileContainer(file))->insert(&page->container(), nullptr);
    pump();
    return page->container();
  }
  AnynodeContainer* object(const std::string& path) {
    // "CUSTSFL/OPT": names from the file down.
    AnynodeContainer* at = page->rootContainer();
    size_t start = 0;
    while (at && start < path.size()) {
      const size_t slash = path.find('/', start);
      const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      AnynodeContainer* found = nullptr;
      for (IContainerObject* child : page->container().childrenOf(at))
        if (child->iconText().str() == name) found = dynamic_cast<AnynodeContainer*>(child);
      at = found;
      start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return at;
  }
  void open(const std::string& path) {
    AnynodeContainer* c = path.empty() ? page->rootContainer() : object(path);
    ASSERT_NE(c, nullptr) << path;
    page->container().expand(c);
  }
  // The tree: one line per object, indented by level, with its icon.
  std::string tree() {
    std::string out;
    dump(nullptr, 0, out);
    return out;
  }
  void dump(IContainerObject* parent, int level, std::string& out) {
    for (IContainerObject* child : page->container().childrenOf(parent)) {
      out += std::string(size_t(level) * 2, ' ') + child->iconText().str();
      if (child->iconId()) out += " [" + std::to_string(child->iconId()) + "]";
      out += "\n";
      dump(child, level + 1, out);
    }
  }
  // The names under an object, placeholder and folders included.
  std::vector<std::string> children(const std::string& path) {
    std::vector<std::string> out;
    for (IContainerObject* child : page->container().childrenOf(path.empty() ? page->rootContainer() : object(path)))
      out.push_back(child->iconText().str());
    return out;
  }

  std::unique_ptr<LumoTreeViewPage> page;
};

using Names = std::vector<std::string>;

TEST_F(OutlineTest, TheDesignShowsAsATreeThatOpensLazily) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  show();
  const std::string fileName = std::string(DDS_CORPUS) + "/dspf/CUSTINQ.dds";
  // A closed object with something to show carries the placeholder.
  EXPECT_EQ(tree(), fileName + " [279]\n  dummy\n");

  open("");
  open("CUSTSFL");
  open("CUSTSFL/OPT");
  open("File keywords");
  EXPECT_EQ(tree(), fileName + " [279]\n"
            "  File keywords [229]\n"
            "    DSPSIZ [225]\n    CA03 [225]\n    CA05 [225]\n    CA12 [225]\n    PAGEDOWN [225]\n    PAGEUP [225]\n"
            "  CUSTSFL [267]\n"
            "    Record keywords [229]\n      dummy\n"
            "    OPT [255]\n"
            "      VALUES [225]\n      DSPATR [225]\n      DSPATR [225]\n      SFLNXTCHG [225]\n"
            "    SCUSNO [255]\n      dummy\n"
            "    SCUSNM [255]\n    SCITY [255]\n    SSTATE [255]\n    SBAL [255]\n"
            "  CUSTCTL [295]\n    dummy\n"
            "  CUSTFTR [271]\n    dummy\n");

  // Closing puts the placeholder back in place of the children.
  page->container().collapse(object("CUSTSFL"));
  EXPECT_EQ(children("CUSTSFL"), Names{"dummy"});
  open("CUSTSFL");
  EXPECT_EQ(children("CUSTSFL").size(), 7u);

  // Searches by node open the tree on the way; folders never match.
  page->container().collapse(object("CUSTSFL"));
  AnynodeContainer* sbal = page->containerItemFor(reinterpret_cast<anynode*>(field("CUSTSFL", "SBAL")));
  ASSERT_NE(sbal, nullptr);
  EXPECT_EQ(sbal->iconText().str(), "SBAL");
  EXPECT_EQ(page->rootContainer()->findContainer(AnynodeContainer::fileKeywordCtnr)->iconText().str(), "File keywords");
  EXPECT_EQ(page->rootContainer()->findContainer(reinterpret_cast<anynode*>(file)), page->rootContainer());
  EXPECT_EQ(page->containerItemFor(reinterpret_cast<anynode*>(record("CUSTSFL")->recKeywords)), nullptr);
  picture(*page, "outline-custinq.png");
}

// Expand all opens every branch down to the keywords, whatever was open
// before; Collapse all closes them all again, the file with its
// placeholder. Both run on a tree whose branches were opened and closed in
// part.
TEST_F(OutlineTest, ExpandAllAndCollapseAllReachEveryBranch) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  IContainerControl& cnr = show();
  const std::string closed = tree();
  open("");
  open("CUSTSFL");
  const auto placeholders = [&] {
    int n = 0;
    for (IContainerObject* object : cnr.allObjects()) n += AnynodeContainer::isPlaceholder(object) ? 1 : 0;
    return n;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(page->commandToExecute(viewcmd::expandAll));
    EXPECT_EQ(placeholders(), 0) << tree();
    ASSERT_NE(object("CUSTSFL/OPT"), nullptr) << tree();
    for (IContainerObject* object : cnr.allObjects())
      if (!cnr.childrenOf(object).empty()) {
        EXPECT_TRUE(cnr.isExpanded(object)) << object->iconText().str();
      }
    EXPECT_TRUE(page->commandToExecute(viewcmd::collapseAll));
    EXPECT_EQ(tree(), closed);
    open("");
  }
}

TEST_F(OutlineTest, ModelChangesReachTheTreeAfterTheDispatchInModelOrder) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  show();
  open("");
  open("CUSTSFL");
  auto* sfl = reinterpret_cast<anynode*>(record("CUSTSFL"));
  auto listed = [&] {
    Names names{"Record keywords"};
    for (const std::string& n : fieldNames("CUSTSFL")) names.push_back(n);
    return names;
  };

  // A rename shows at once; it needs no tree work.
  NamedField(field("CUSTSFL", "SCITY")).setName("SCITY2", 1);
  EXPECT_NE(object("CUSTSFL/SCITY2"), nullptr);

  // A deletion, a move and a new field: the tree follows once the queue is
  // served, never inside the model's dispatch.
  FieldNode(field("CUSTSFL", "SSTATE")).logicallyDelete(sfl, 0);
  EXPECT_NE(object("CUSTSFL/SSTATE"), nullptr);

  EXPECT_EQ(FieldNode(field("CUSTSFL", "SCUSNO")).moveUp(), 1);
  FieldPosition where;
  where.inDisplaySize(0).set(8, 76);
  DateField added(record("CUSTSFL"), where);
  pump();
  EXPECT_EQ(object("CUSTSFL/SSTATE"), nullptr);
  EXPECT_EQ(children("CUSTSFL"), listed());
  EXPECT_NE(object("CUSTSFL/" + added.name().str()), nullptr);

  // A keyword added to a closed field gives it the placeholder; one added
  // to an open field rebuilds its keywords.
  NamedField(field("CUSTSFL", "SCUSNM")).createKeyword(TK_DSPATR, 0, nullptr, 1);
  pump();
  EXPECT_EQ(children("CUSTSFL/SCUSNM"), Names{"dummy"});
  open("CUSTSFL/OPT");
  NamedField(field("CUSTSFL", "OPT")).createKeyword(TK_CHECK, 0, nullptr, 1);
  pump();
  EXPECT_EQ(children("CUSTSFL/OPT").size(), 5u);
  // Deleting it takes its object out again.
  ND_Keyword* check = QryKwdForEdit(field("CUSTSFL", "OPT"), TK_CHECK, 1, nullptr);
  ASSERT_NE(check, nullptr);
  KeywordNode(check).logicallyDelete(field("CUSTSFL", "OPT"), 1);
  pump();
  EXPECT_EQ(children("CUSTSFL/OPT").size(), 4u);

  // A record deleted and brought back by undo returns to its place.
  RecordNode(record("CUSTFTR")).logicallyDelete(file, 0);
  pump();
  EXPECT_EQ(children(""), (Names{"File keywords", "CUSTSFL", "CUSTCTL"}));
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(children(""), (Names{"File keywords", "CUSTSFL", "CUSTCTL", "CUSTFTR"}));
  EXPECT_EQ(object("CUSTFTR")->iconId(), 271u);
}

TEST_F(OutlineTest, CommandsMoveTheCursoredNodeOrRefuse) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  IContainerControl& cnr = show();
  open("");
  open("CUSTSFL");
  auto select = [&](AnynodeContainer* c) {
    cnr.deselectAll();
    cnr.setCursor(c);
    cnr.setSelected(c);
  };
  struct Case { const char* path; unsigned long command; int refused; };
  const Case cases[] = {
    {"", viewcmd::moveUp, 1},                   // the file does not move
    {"File keywords", viewcmd::moveDown, 1},    // nor a folder
    {"CUSTSFL/SCUSNM", viewcmd::moveUp, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    refusals = 0;
    select(*c.path ? object(c.path) : page->rootContainer());
    EXPECT_TRUE(page->commandToExecute(c.command));
    EXPECT_EQ(refusals, c.refused);
    EXPECT_EQ(page->isEventWaiting(LumoTreeViewPage::reselect, LumoTreeViewPage::reselect), !c.refused);
    pump();
  }
  // The moved field is selected again at its new place.
  Names listed{"Record keywords"};
  for (const std::string& n : fieldNames("CUSTSFL")) listed.push_back(n);
  EXPECT_EQ(children("CUSTSFL"), listed);
  EXPECT_EQ(listed[2], "SCUSNM");
  EXPECT_EQ(page->cursoredContainer(), object("CUSTSFL/SCUSNM"));
  // Without a selection there is nothing to move; its Edit menu offers no
  // clipboard item.
  cnr.deselectAll();
  refusals = 0;
  EXPECT_TRUE(page->commandToExecute(viewcmd::moveDown));
  EXPECT_EQ(refusals, 1);

  // A new group goes to the top level of a display file's outline.
  EXPECT_TRUE(page->commandToExecute(viewcmd::newGroup));
  pump();
  ASSERT_EQ(cnr.childrenOf(nullptr).size(), 2u);
  EXPECT_EQ(cnr.childrenOf(nullptr)[1]->iconId(), 213u);
  // Renaming the group renames the tab of its design page.
  std::vector<std::string> tabs;
  ClientServices::retitleGroupPage = [&](ND_Group*, const IString& tab) { tabs.push_back(tab.str()); };
  auto* group = dynamic_cast<AnynodeContainer*>(cnr.childrenOf(nullptr)[1]);
  ASSERT_NE(group, nullptr);
  group->anyNodePtr()->setName("ORDERS", 1);
  ClientServices::retitleGroupPage = nullptr;
  EXPECT_EQ(tabs, std::vector<std::string>{"ORDERS"});
  EXPECT_EQ(group->iconText().str(), "ORDERS");
  // Where the selection's new nodes go: under a field's record, under the file.
  select(object("CUSTSFL/SCUSNM"));
  EXPECT_EQ(page->insertionParent(), reinterpret_cast<anynode*>(record("CUSTSFL")));
  select(object("CUSTCTL"));
  EXPECT_EQ(page->insertionParent(), reinterpret_cast<anynode*>(file));
}

TEST_F(OutlineTest, OtherFileKindsShowTheirOwnIconsAndRefuseGroups) {
  struct Case { const char* source; uint8_t kind; unsigned long fileIcon; int refused; };
  const Case cases[] = {
    {"prtf/INVOICE.dds", kPrinter, 281, 0},
    {"pf/CUSTMAST.dds", kPhysical, 283, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    loadCorpus(c.source, c.kind);
    IContainerControl& cnr = show();
    open("");
    EXPECT_EQ(page->rootContainer()->iconId(), c.fileIcon);
    // Every record of the file is listed after the keyword folder.
    std::vector<std::string> records{"File keywords"};
    for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r)) records.push_back(static_cast<ND_Record*>(r)->recName);
    EXPECT_EQ(children(""), records);
    // A printer record spaced relatively has an icon of its own.
    if (c.kind == kPrinter) {
      int relative = 0;
      for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r)) {
        auto* rec = static_cast<ND_Record*>(r);
        const bool spaced = RecordNode(rec).isRelativePRTF() != 0;
        relative += spaced ? 1 : 0;
        EXPECT_EQ(object(rec->recName)->iconId(), spaced ? 273u : 299u) << rec->recName;
      }
      EXPECT_GT(relative, 0);
    }
    refusals = 0;
    EXPECT_TRUE(page->commandToExecute(viewcmd::newGroup));
    pump();
    EXPECT_EQ(refusals, c.refused);
    EXPECT_EQ(cnr.childrenOf(nullptr).size(), c.refused ? 1u : 2u);
    if (c.kind == kPrinter) picture(*page, "outline-invoice.png");
    page.reset();
  }
}

TEST_F(OutlineTest, KeysAndHelpSpecificationsShowInFoldersOfTheirRecord) {
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  show();
  open("");
  open("CUSTREC");
  EXPECT_EQ(children("CUSTREC")[1], "Key fields");
  open("CUSTREC/Key fields");
  const ND_Key* key = record("CUSTREC")->recKeyFields;
  ASSERT_NE(key, nullptr);
  const std::string keyName = key->keyName;
  AnynodeContainer* keyObject = object("CUSTREC/Key fields/" + keyName);
  ASSERT_NE(keyObject, nullptr);
  EXPECT_EQ(keyObject->iconId(), 309u);
  EXPECT_EQ(keyObject->colText(1).str(), "Ascending");
  // A key follows its field's name.
  NamedField(field("CUSTREC", keyName.c_str())).setName("CUSTNO", 1);
  EXPECT_EQ(keyObject->iconText().str(), "CUSTNO");
  page.reset();

  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  show();
  open("");
  open("CTRCTL");
  EXPECT_EQ(children("CTRCTL")[1], "Help specifications");
  open("CTRCTL/Help specifications");
  const Names helps = children("CTRCTL/Help specifications");
  ASSERT_EQ(helps.size(), 1u);
  EXPECT_EQ(object("CTRCTL/Help specifications/" + helps[0])->iconId(), 219u);
  // A record without help specifications has no such folder.
  open("TITLE");
  for (const std::string& child : children("TITLE")) EXPECT_NE(child, "Help specifications");
  picture(*page, "outline-contract.png");
}

// Keys and help specifications added in one burst, the second moved ahead
// of the first before the outline is served: each lands at its model place
// (the first, whose neighbour has no object yet, goes last, not first).
// A help specification's insertion without the node rebuilds the folder.
TEST_F(OutlineTest, KeysAndHelpSpecificationsAddedInABurstListInModelOrder) {
  auto modelOrder = [](const ND_Record* owner, short type) {
    Names names;
    for (void* n = QryFirst(const_cast<ND_Record*>(owner), type); n; n = QryNxt(n))
      names.push_back(type == NT_KEY ? std::string(static_cast<ND_Key*>(n)->keyName)
                                     : HelpNode(static_cast<ND_Help*>(n)).name().str());
    return names;
  };
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  show();
  open("");
  open("CUSTREC");
  open("CUSTREC/Key fields");
  KeyNode(field("CUSTREC", "CUSNAM"));
  KeyNode second(field("CUSTREC", "CUSCTY"));
  EXPECT_EQ(second.moveUp(), 1);
  pump();
  const Names keys = modelOrder(record("CUSTREC"), NT_KEY);
  EXPECT_EQ(keys, (Names{"CUSNO", "CUSCTY", "CUSNAM"}));
  EXPECT_EQ(children("CUSTREC/Key fields"), keys);
  page.reset();

  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  show();
  open("");
  open("CTRCTL");
  open("CTRCTL/Help specifications");
  HelpNode(field("CTRCTL", "CPOS"), record("CTRCTL"));
  HelpNode later(field("CTRCTL", "CRRN"), record("CTRCTL"));
  EXPECT_EQ(later.moveUp(), 1);
  pump();
  const Names helps = modelOrder(record("CTRCTL"), NT_HELP);
  ASSERT_EQ(helps.size(), 3u);
  EXPECT_EQ(children("CTRCTL/Help specifications"), helps);

  AnynodeContainer* folder = object("CTRCTL/Help specifications");
  ASSERT_NE(folder, nullptr);
  MNotifier::MNotificationData none(reinterpret_cast<anynode*>(record("CTRCTL")), AnynodeContainer::insertHelpMessage,
                                    nullptr);
  EXPECT_EQ(folder->update(AnynodeContainer::insertHelpMessage, &none), 1);
  EXPECT_EQ(children("CTRCTL/Help specifications"), Names{"dummy"});
}

TEST_F(OutlineTest, KeywordObjectsDeleteTheirKeywordAndShowTheExtractedMark) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  show();
  open("");
  open("CUSTSFL");
  open("CUSTSFL/OPT");
  // A keyword that must have parameters may not be deleted on its own:
  // its pop-up offers neither cut nor delete.
  struct Case { const char* path; bool deletable; };
  const Case cases[] = {{"CUSTSFL/OPT/VALUES", false}, {"CUSTSFL/OPT/SFLNXTCHG", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto* k = dynamic_cast<KeywordContainer*>(object(c.path));
    ASSERT_NE(k, nullptr);
    IPopUpMenu menu(page.get());
    k->makePopUp(&menu);
    EXPECT_EQ(menu.containsItem(viewcmd::cut), c.deletable);
    EXPECT_EQ(menu.containsItem(viewcmd::remove), c.deletable);
    EXPECT_TRUE(menu.containsItem(viewcmd::copy));
    EXPECT_FALSE(menu.containsItem(viewcmd::paste));  // the clipboard takes nothing here
  }
  auto* values = dynamic_cast<KeywordContainer*>(object("CUSTSFL/OPT/VALUES"));
  ASSERT_NE(values, nullptr);
  // A keyword that an extraction made shows its own icon.
  auto* keyword = reinterpret_cast<ND_Keyword*>(values->anyNodePtr()->pnode());
  keyword->nodeFlags |= 0x02;
  values->update(changeid::kErrorState, nullptr);
  EXPECT_EQ(values->iconId(), 227u);

  // Deleting goes through the model; the object leaves once served.
  object("CUSTSFL/OPT/SFLNXTCHG")->deleteNode();
  EXPECT_NE(object("CUSTSFL/OPT/SFLNXTCHG"), nullptr);
  pump();
  EXPECT_EQ(object("CUSTSFL/OPT/SFLNXTCHG"), nullptr);
  EXPECT_EQ(children("CUSTSFL/OPT").size(), 3u);
  // Folders and the file delete nothing.
  refusals = 0;
  object("CUSTSFL/Record keywords")->deleteNode();
  page->rootContainer()->deleteNode();
  EXPECT_EQ(refusals, 2);
}

}  // namespace

namespace {

// The ids of a menu's top level (or of a submenu), separators as 0.
std::vector<unsigned long> itemsOf(const IMenu& menu, unsigned long submenu = 0) {
  std::vector<unsigned long> out;
  for (unsigned long i = 0; i < menu.numberOfItems(submenu); ++i) out.push_back(menu.itemIdAt(i, submenu));
  return out;
}

bool follows(const std::vector<unsigned long>& items, unsigned long first, unsigned long second) {
  for (size_t i = 0; i + 1 < items.size(); ++i)
    if (items[i] == first) return items[i + 1] == second;
  return false;
}

// The outline's View pull-down: the default items, the frame's separator,
// then Collapse all; its window carries the outline's help panel.
TEST_F(OutlineTest, TheViewPullDownSeparatesTheOutlinesOwnItem) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  show();
  EXPECT_EQ(static_cast<IWindow&>(*page).helpId(), LumoTreeViewPage::helpId);
  IPopUpMenu view(page.get());
  view.addText(LumoMenu::placeholder, IString("item"));
  EXPECT_TRUE(page->updateViewMenu(view));
  EXPECT_EQ(itemsOf(view), (std::vector<unsigned long>{4232, 0, viewcmd::collapseAll}));
}

TEST_F(OutlineTest, RecordAndFieldMenusOfAPhysicalFileOfferItsKeys) {
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  show();
  open("");
  open("CUSTREC");
  IPopUpMenu recordMenu(page.get());
  object("CUSTREC")->makePopUp(&recordMenu);
  // The fields of the record in a submenu, the keyed one checked; no moves
  // and no view items for a physical file's records.
  ASSERT_TRUE(recordMenu.containsItem(4274));
  const std::vector<unsigned long> keyItems = itemsOf(recordMenu, 4274);
  ASSERT_EQ(keyItems.size(), 10u);
  EXPECT_EQ(recordMenu.itemText(keyItems[0]).str(), "CUSNO");
  EXPECT_TRUE(recordMenu.isItemChecked(keyItems[0]));
  EXPECT_FALSE(recordMenu.isItemChecked(keyItems[1]));
  for (unsigned long id : {4214ul, 4416ul, 4417ul}) EXPECT_FALSE(recordMenu.containsItem(id)) << id;
  for (unsigned long id : {4311ul, 4210ul, 4211ul, 4213ul, 4306ul}) EXPECT_TRUE(recordMenu.containsItem(id)) << id;

  // A field's key item comes right after its properties item, checked for
  // the key field only.
  struct Case {
    const char* field;
    bool keyed;
  } const cases[] = {{"CUSTREC/CUSNO", true}, {"CUSTREC/CUSNAM", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    IPopUpMenu fieldMenu(page.get());
    object(c.field)->makePopUp(&fieldMenu);
    EXPECT_TRUE(follows(itemsOf(fieldMenu), 4306, 4273));
    EXPECT_EQ(fieldMenu.isItemChecked(4273), c.keyed);
    // The Selected menu has the same item, and once only.
    IPopUpMenu selected(page.get());
    object(c.field)->updateSelectedMenu(selected);
    const std::vector<unsigned long> items = itemsOf(selected);
    EXPECT_EQ(std::count(items.begin(), items.end(), 4273ul), 1);
    EXPECT_EQ(selected.isItemChecked(4273), c.keyed);
  }

  // The key folder and its key offer the same submenu; the folder's edit
  // items are all unavailable.
  AnynodeContainer* folder = nullptr;
  for (IContainerObject* child : page->container().childrenOf(object("CUSTREC")))
    if (auto* c = dynamic_cast<AnynodeContainer*>(child); c && c->ctype() == AnynodeContainer::recordKeyCtnr) folder = c;
  ASSERT_NE(folder, nullptr);
  IPopUpMenu folderMenu(page.get());
  folder->makePopUp(&folderMenu);
  EXPECT_TRUE(follows(itemsOf(folderMenu), 4306, 4274));
  EXPECT_EQ(itemsOf(folderMenu, 4274).size(), 10u);
  IPopUpMenu edit(page.get());
  for (unsigned long id : {4210ul, 4211ul, 4212ul, 4213ul, 4214ul}) edit.addText(id, IString("item"));
  folder->updateEditMenu(edit);
  for (unsigned long id : {4210ul, 4211ul, 4212ul, 4213ul, 4214ul}) EXPECT_FALSE(edit.isItemEnabled(id)) << id;
  page->container().expand(folder);
  const std::vector<IContainerObject*> keys = page->container().childrenOf(folder);
  ASSERT_EQ(keys.size(), 1u);
  IPopUpMenu keyMenu(page.get());
  dynamic_cast<AnynodeContainer*>(keys[0])->makePopUp(&keyMenu);
  ASSERT_TRUE(keyMenu.containsItem(4274));
  EXPECT_TRUE(keyMenu.isItemChecked(itemsOf(keyMenu, 4274)[0]));
  EXPECT_TRUE(keyMenu.containsItem(viewcmd::remove));
  EXPECT_FALSE(keyMenu.containsItem(viewcmd::paste));
}

TEST_F(OutlineTest, RecordMenusOfADisplayFileFollowTheRecordsKind) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  show();
  open("");
  struct Case {
    const char* record;
    bool design;  // design item 4261 and its separator
  } const cases[] = {{"CUSTSFL", true}, {"CUSTCTL", true}, {"CUSTFTR", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    IPopUpMenu menu(page.get());
    object(c.record)->makePopUp(&menu);
    EXPECT_EQ(menu.containsItem(4261), c.design);
    EXPECT_TRUE(menu.containsItem(4263)) << "the record kinds";
    EXPECT_TRUE(menu.containsItem(4275)) << "the field kinds";
    EXPECT_FALSE(menu.containsItem(4274)) << "keys are for physical files";
    for (unsigned long id : {4214ul, 4416ul, 4417ul, 4306ul}) EXPECT_TRUE(menu.containsItem(id)) << id;
    EXPECT_FALSE(menu.containsItem(viewcmd::viewFirst)) << "the tree has no views to switch";
  }
  // A subfile's records take no help areas.
  IPopUpMenu subfile(page.get());
  object("CUSTSFL")->makePopUp(&subfile);
  ASSERT_TRUE(subfile.containsItem(4293));
  EXPECT_FALSE(subfile.isItemEnabled(4293));
  IPopUpMenu footerMenu(page.get());
  object("CUSTFTR")->makePopUp(&footerMenu);
  EXPECT_TRUE(footerMenu.isItemEnabled(4293));
  // The Insert menu is rebuilt for the record: the group item stays usable
  // for a record under the file.
  IPopUpMenu insert(page.get());
  insert.addText(4166, IString("placeholder"));
  auto* footer = dynamic_cast<RecordContainer*>(object("CUSTFTR"));
  ASSERT_NE(footer, nullptr);
  EXPECT_TRUE(footer->ctnrUnderFile());
  footer->updateInsertMenu(insert);
  EXPECT_FALSE(insert.containsItem(4166));
  EXPECT_TRUE(insert.containsItem(4275) || insert.containsItem(4277));
  EXPECT_FALSE(insert.isItemEnabled(4258));
}

// The Insert menu of a record's keyword folder is the record's: a subfile
// record's folder takes no subfile-only items, a footer's keeps them.
TEST_F(OutlineTest, ARecordKeywordFoldersInsertMenuFollowsItsRecord) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  show();
  open("");
  auto folderOf = [&](const char* record) -> AnynodeContainer* {
    page->container().expand(object(record));
    for (IContainerObject* child : page->container().childrenOf(object(record)))
      if (auto* c = dynamic_cast<AnynodeContainer*>(child); c && c->ctype() == AnynodeContainer::recordKeywordCtnr)
        return c;
    return nullptr;
  };
  const unsigned long subfileOnly[] = {4278, 4287, 4288, 4293, 4292};
  struct Case {
    const char* record;
    bool offered;
  } const cases[] = {{"CUSTSFL", false}, {"CUSTFTR", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    AnynodeContainer* folder = folderOf(c.record);
    ASSERT_NE(folder, nullptr);
    IPopUpMenu insert(page.get());
    LumoMenu::setDefaultInsertMenu(insert, 1);
    folder->updateInsertMenu(insert);
    ASSERT_TRUE(insert.containsItem(4292) && insert.containsItem(4278));
    for (unsigned long id : subfileOnly) {
      if (insert.containsItem(id)) {
        EXPECT_EQ(insert.isItemEnabled(id), c.offered) << id;
      }
    }
    EXPECT_FALSE(insert.isItemEnabled(4258));
  }
}

}  // namespace
