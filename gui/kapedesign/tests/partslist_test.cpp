// The parts list of a main window in this process: its outline of the
// design, the identifiers and searches, the notices it follows, renaming and
// labels, its keys and pop-up menus, and sticky creation on it. The design
// is made through the designer's own part commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/kapedesign/palette/partsframe.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/kapedesign/tests/testwindow.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/menumanager.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/itextdrag.h"
#include "platform/testsupport/testsupport.h"

namespace {

class PartsList : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The event lists of the part classes, as an installed product has them,
    // while this suite runs.
    lists = std::make_unique<testsupport::ScopedEnv>("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
    window = kapedesigntest::startMainWindow();
    ASSERT_NE(window, nullptr);
    // ORDERS (its canvas holding OK and CANCEL) and CUSTOMER (its canvas
    // holding OK and an entry field), named as a user names them.
    ids["W"] = command("children");
    ids["C"] = command("children", ids["W"]);
    ids["OK1"] = command("createchild", ids["C"] + " KAPESPushButton");
    ids["CANCEL"] = command("createchild", ids["C"] + " KAPESPushButton");
    ids["W2"] = command("createframe");
    ids["C2"] = command("children", ids["W2"]);
    ids["OK2"] = command("createchild", ids["C2"] + " KAPESPushButton");
    ids["FIELD"] = command("createchild", ids["C2"] + " KAPESEntryField");
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"W", "orders"}, {"W2", "customer"}, {"OK1", "ok"}, {"OK2", "ok"}, {"CANCEL", "cancel"}})
      ASSERT_EQ(command("setname", ids[id] + " " + name), "1") << id;
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
    lists.reset();
  }
  static std::string command(const std::string& command, const std::string& argument = "") {
    IString t = "part", c = command.c_str(), text = argument.c_str();
    window->doCommand(t, c, text);
    return text.str();
  }
  static ProjectPartsList& list() { return window->projectPartsList(); }
  static PartListItem* item(const std::string& key) {
    IString identifier = ids.at(key).c_str();
    return list().findByIdentifier(identifier, nullptr);
  }
  // "$KEY" in a text stands for that part's qualified identifier.
  static std::string withIds(std::string text) {
    for (const auto& [key, id] : ids)
      for (std::size_t at; (at = text.find("$" + key + " ")) != std::string::npos;) text.replace(at, key.size() + 1, id);
    return text;
  }
  static MainWindow* window;
  static std::map<std::string, std::string> ids;
  static std::unique_ptr<testsupport::ScopedEnv> lists;
};
MainWindow* PartsList::window = nullptr;
std::map<std::string, std::string> PartsList::ids;
std::unique_ptr<testsupport::ScopedEnv> PartsList::lists;

TEST_F(PartsList, ShowsEveryPartUnderItsParentInTheDesignsOrder) {
  ASSERT_EQ(list().items(nullptr).size(), 2u);
  EXPECT_EQ(ProjectPartsList::itemName(list().items(nullptr)[0]).str(), "ORDERS");
  EXPECT_EQ(ProjectPartsList::itemName(list().items(nullptr)[1]).str(), "CUSTOMER");
  const std::vector<PartListItem*> customer = list().items(item("C2"));
  ASSERT_EQ(customer.size(), 2u);
  // A part with a text shows it after its name.
  EXPECT_EQ(customer[0]->iconText().str(), "OK PushButton");
  EXPECT_EQ(customer[1]->iconText().word(1).str().rfind("ENT", 0), 0u) << customer[1]->iconText();
  // An empty text adds no blank behind the name.
  customer[1]->part()->setExternalText(list().environment(), "", false);
  const IString bare = list().itemText(customer[1]->part());
  EXPECT_EQ(bare.str().find(' '), std::string::npos) << bare;
  EXPECT_EQ(ProjectPartsList::itemName(item("C")).str().rfind("CNV", 0), 0u);
  EXPECT_EQ(list().windowItemNamed("CUSTOMER"), item("W2"));
  EXPECT_EQ(list().windowItemNamed("customer"), nullptr);
  EXPECT_EQ(list().parentItem(item("OK2")), item("C2"));
}

// The list shows its items in the designer's font, each label after its
// part's name in the second colour, dark blue, while its item is not selected.
TEST_F(PartsList, DrawsItsItemsInTheDesignersFontAndTheLabelsInTheirOwnColour) {
  QWidget* shown = list().impl().widget;
  QWidget nice;
  NylGlobal::setNiceFont(&nice);
  EXPECT_EQ(shown->font(), nice.font());
  const auto navyPixels = [&] {
    const QImage picture = shown->grab().toImage();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == QColor(0, 0, 128);
    return count;
  };
  list().expandAll();
  for (const char* key : {"OK1", "CANCEL", "OK2"}) {
    ASSERT_NE(item(key), nullptr);
    EXPECT_EQ(item(key)->secondTextFrom(), item(key)->iconText().str().find(' ') + 1) << key;
  }
  PartListItem bare(nullptr, 0);
  bare.setIconText("NAME");
  EXPECT_EQ(bare.secondTextFrom(), IContainerObject::noSecondText) << "a name alone";
  list().deselectAll();
  const int labelled = navyPixels();
  EXPECT_GT(labelled, 0);
  // A selected item keeps its highlight colour for the whole text.
  list().selectItem(item("CANCEL"));
  EXPECT_LT(navyPixels(), labelled);
}

TEST_F(PartsList, FormsAndResolvesIdentifiers) {
  struct Case {
    std::string text;
    const char* found;  // the key of the item, or "" for none
  };
  const Case cases[] = {
      {"$W|", "W"},
      {"$W|.$C|.$OK1|", "OK1"},
      {"$W2|.$C2|.$FIELD|", "FIELD"},
      {"$C|", ""},                 // not a window: no item at the top
      {"$W|.999.$OK1|", ""},       // a middle number without its part
      {"$W|.$C2|", ""},            // the other window's canvas
      {"$W|.$C|.$OK1|.1", ""},     // below a button
      {"x", ""},
  };
  // The keys of the table are plain IDs: the last number of each identifier.
  const auto last = [](const std::string& id) { return id.substr(id.rfind('.') + 1); };
  for (const Case& c : cases) {
    std::string text = c.text;
    for (const auto& [key, id] : ids)
      for (std::size_t at; (at = text.find("$" + key + "|")) != std::string::npos;) text.replace(at, key.size() + 2, last(id));
    SCOPED_TRACE(text);
    IString consumed = text.c_str();
    PartListItem* found = list().findByIdentifier(consumed, nullptr);
    EXPECT_EQ(found, *c.found ? item(c.found) : nullptr);
    if (found) {
      EXPECT_EQ(list().itemIdentifier(found, true).str(), ids[c.found]);
    }
  }
  IString empty;
  EXPECT_EQ(list().findByIdentifier(empty, item("C")), item("C"));
  EXPECT_EQ(list().childIdentifiers(nullptr, true).str(), ids["W"] + " " + ids["W2"]);
  EXPECT_EQ(list().childIdentifiers(item("C"), true).str(), ids["OK1"] + " " + ids["CANCEL"]);
  EXPECT_EQ(list().childIdentifiers(item("C"), false).str(), last(ids["OK1"]) + " " + last(ids["CANCEL"]));
  EXPECT_EQ(list().childIdentifiers(item("OK1"), true).str(), "");
  EXPECT_EQ(list().identifierPrefix(item("OK1")).str(), ids["C"] + ".");
  EXPECT_EQ(list().identifierPrefix(item("W")).str(), "");
}

TEST_F(PartsList, FindsPartsByNameTheFirstEveryOrTheOnlyMatch) {
  struct Case {
    const char* name;
    const char* search;
    std::string found;
  };
  const Case cases[] = {
      {"ok", "", "$OK1 "},
      {"ok", "0", "$OK1 "},
      {"OK", "1", "$OK1 $OK2 "},
      {"ok", "2", ""},  // two of the name: none is the only one
      {"cancel", "2", "$CANCEL "},
      {"ok", "customer", "$OK2 "},
      {"ok", "5", ""},  // a window named "5"
      {"orders", "1", "$W "},
      {"none", "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.search);
    IString name = c.name, search = c.search;
    EXPECT_EQ(list().findPartsByName(name, search).str(), withIds(c.found));
    EXPECT_EQ(name.str(), IString::upperCase(c.name).str());
  }
}

TEST_F(PartsList, AllowsBrowserItemsOnlyOfClassesTheTargetTakes) {
  struct Case {
    const char* target;  // key, or "" for the empty area
    const char* words;
    bool allowed;
  };
  const Case cases[] = {
      {"", "FILE.KAPESFrameWindowCanvas", true},
      {"", "FILE.KAPESPushButton", false},
      {"", "", true},
      {"C", "A.B.KAPESPushButton+", true},  // "+" stands for a blank, stripped
      {"C", "A.KAPESPushButton NODOT", false},
      {"C", "A.+ +", false},
      {"OK1", "A.KAPESPushButton", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + c.words);
    EXPECT_EQ(list().browserItemsAllowed(*c.target ? item(c.target) : nullptr, c.words), c.allowed);
  }
}

TEST_F(PartsList, FollowsTheNoticesOfTheDesignEditors) {
  const auto id = [](const std::string& key) {
    const std::string& q = ids[key];
    return std::stoul(q.substr(q.rfind('.') + 1));
  };
  // View C shows the items without their icons, the others with them.
  list().showView(ProjectPartsList::kViewC);
  EXPECT_EQ(item("OK1")->iconId(), 0u);
  list().showView(ProjectPartsList::kViewB);
  EXPECT_NE(item("OK1")->iconId(), 0u);
  EXPECT_EQ(item("OK1")->iconId(), item("OK1")->classIcon());

  // Located: the list shows the part and selects it, also from view A.
  list().showView(ProjectPartsList::kViewA);
  HierarchyChangeMessage locate{id("W2"), id("FIELD"), ProjectPartsList::kLocatePart};
  list().hierarchyChanged(&locate);
  EXPECT_EQ(list().view(), ProjectPartsList::kViewB);
  EXPECT_EQ(list().selectedItem(), item("FIELD"));
  EXPECT_TRUE(list().isExpanded(item("C2")));

  // A notice for a part unknown here changes nothing; one without a window
  // finds the part anywhere.
  HierarchyChangeMessage unknown{id("W"), 999, ProjectPartsList::kPartRemoved};
  list().hierarchyChanged(&unknown);
  EXPECT_EQ(list().allObjects().size(), 8u);
  HierarchyChangeMessage anywhere{0, id("CANCEL"), ProjectPartsList::kPartRemoved};
  list().hierarchyChanged(&anywhere);
  EXPECT_EQ(list().childIdentifiers(item("C"), true).str(), ids["OK1"]);

  // Added again (the part is still in the design): in its place, behind OK.
  HierarchyChangeMessage added{id("W"), id("CANCEL"), ProjectPartsList::kPartAdded};
  list().collapse(item("C"));
  list().hierarchyChanged(&added);
  EXPECT_EQ(list().childIdentifiers(item("C"), true).str(), ids["OK1"] + " " + ids["CANCEL"]);
  EXPECT_FALSE(list().isExpanded(item("C")));
  list().hierarchyChanged(&added);
  EXPECT_EQ(list().allObjects().size(), 8u);
  // Parts without an item come back in their places, with their parts.
  HierarchyChangeMessage first{id("W"), id("OK1"), ProjectPartsList::kPartRemoved};
  list().hierarchyChanged(&first);
  list().hierarchyChanged(&anywhere);
  HierarchyChangeMessage canvasGone{id("W2"), id("C2"), ProjectPartsList::kPartRemoved};
  list().hierarchyChanged(&canvasGone);
  list().addMissingParts(item("C"));
  EXPECT_EQ(list().childIdentifiers(item("C"), true).str(), ids["OK1"] + " " + ids["CANCEL"]);
  list().addMissingParts(item("W2"));
  EXPECT_EQ(list().childIdentifiers(item("C2"), true).str(), ids["OK2"] + " " + ids["FIELD"]);
  EXPECT_EQ(list().allObjects().size(), 8u);

  // Reordered: the items follow the design's order again, the cursored
  // item stays cursored.
  list().moveObjectTo(item("W2"), nullptr, nullptr);
  list().moveObjectTo(item("CANCEL"), nullptr, item("C"));
  list().selectItem(item("OK1"));
  HierarchyChangeMessage windows{0, 0, ProjectPartsList::kChildrenReordered};
  list().hierarchyChanged(&windows);
  EXPECT_EQ(list().childIdentifiers(nullptr, true).str(), ids["W"] + " " + ids["W2"]);
  HierarchyChangeMessage canvas{id("W"), id("C"), ProjectPartsList::kChildrenReordered};
  list().hierarchyChanged(&canvas);
  EXPECT_EQ(list().childIdentifiers(item("C"), true).str(), ids["OK1"] + " " + ids["CANCEL"]);
  EXPECT_EQ(list().cursoredObject(), item("OK1"));

  // A window's notice with its own ID removes the window's item; an
  // unknown kind and no notice at all list the design anew.
  HierarchyChangeMessage window{id("W2"), id("W2"), ProjectPartsList::kPartRemoved};
  list().hierarchyChanged(&window);
  EXPECT_EQ(list().childIdentifiers(nullptr, true).str(), ids["W"]);
  HierarchyChangeMessage other{0, 0, 7};
  list().hierarchyChanged(&other);
  EXPECT_EQ(list().allObjects().size(), 8u);
  list().hierarchyChanged(&window);
  list().hierarchyChanged(nullptr);
  EXPECT_EQ(list().childIdentifiers(nullptr, true).str(), ids["W"] + " " + ids["W2"]);
}

TEST_F(PartsList, SplitsAnEditedTextIntoNameAndLabel) {
  struct Case {
    const char* text;
    const char* name;
    const char* label;
  };
  const Case cases[] = {
      {"  ok  Press me ", "OK", " Press me "},
      {"ok", "OK", ""},
      {"ok ", "OK", ""},
      {"", "", ""},
      {"\t name label", "NAME", "label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IString name, label;
    kapedesign::splitEditedText(c.text, name, label);
    EXPECT_EQ(name.str(), c.name);
    EXPECT_EQ(label.str(), c.label);
  }
}

// A message of the list as the main window is told it: its number and
// severity (1 information, 0 fatal).
using Told = std::vector<std::pair<unsigned long, int>>;

TEST_F(PartsList, RenamesWithTheNameRulesAndTellsTheDesigner) {
  Told shown;
  list().setMessageSink([&](unsigned long id, int severity) { shown.emplace_back(id, severity); });
  PartListItem* ok = item("OK1");
  IString same = "ok";
  EXPECT_EQ(list().renamePart(ok, same), 1);
  EXPECT_EQ(same.str(), "OK");
  for (const char* bad : {"1ABC", "", "ELEVENCHARS"}) {
    IString name = bad;
    EXPECT_EQ(list().renamePart(ok, name), 0) << bad;
  }
  IString taken = "cancel";
  EXPECT_EQ(list().renamePart(ok, taken), 0);
  EXPECT_EQ(shown, (Told{{18072, 1}, {18072, 1}, {18072, 1}, {18074, 1}}));
  // The part model failing under a rename is fatal; the part keeps its name.
  shown.clear();
  ormel::Environment* pending = list().environment();
  pending->_major = ormel::USER_EXCEPTION;
  IString failing = "NEWNAME";
  EXPECT_EQ(list().renamePart(ok, failing), 0);
  pending->_major = ormel::NO_EXCEPTION;
  EXPECT_EQ(shown, (Told{{kPartModelFailed, 0}}));
  EXPECT_EQ(std::string(ok->part()->_get_s_Name(pending)), "OK");

  // A window whose button has a linked event: the rename is asked about
  // first. No keeps the name and tells nobody; Yes renames with the link
  // kept, and the designer is told of each new name (the source and the
  // links follow it).
  std::vector<std::string> told;
  NylGlobal::setPartRenameReceiver(
      [&](PWindow* part, const std::string& oldName) { told.push_back(oldName + " " + part->_get_s_Name(list().environment())); });
  PWindow* button = ok->part();
  ormel::Environment* ev = list().environment();
  list().manager()->addLink_E(button, "Press", "OK+PRESS+ORDERS");
  IString refused = "SHOP";
  EXPECT_EQ(list().renamePart(item("W"), refused), 0);
  EXPECT_EQ(item("W")->iconText().word(1).str(), "ORDERS");
  NylMessageBox::setQuietAnswer(NylMessageBox::kYes);
  IString renamed = "SHOP";
  EXPECT_EQ(list().renamePart(item("W"), renamed), 1);
  EXPECT_EQ(std::string(button->_get_s_EventName(ev)), "Press ");
  EXPECT_EQ(item("W")->iconText().word(1).str(), "SHOP");
  IString back = "orders";
  EXPECT_EQ(list().renamePart(item("W"), back), 1);
  NylMessageBox::setQuietAnswer(0);
  EXPECT_EQ(told, (std::vector<std::string>{"ORDERS SHOP", "SHOP ORDERS"}));
  NylGlobal::setPartRenameReceiver({});
  list().manager()->removeAllLinks_E(button);  // the design as the other tests know it

  EXPECT_EQ(list().setPartLabel(ok, "Press me"), 1);
  EXPECT_EQ(list().partLabel(ok).str(), "Press me");
  EXPECT_EQ(ok->iconText().str(), "OK Press me");
  list().setMessageSink(nullptr);
}

TEST_F(PartsList, EditsANameAndLabelInPlaceAndPutsBackWhatIsRefused) {
  Told shown;
  list().setMessageSink([&](unsigned long id, int severity) { shown.emplace_back(id, severity); });
  struct Case {
    const char* typed;
    const char* shows;  // the item's text afterwards
  };
  const Case cases[] = {
      {"  cancel2  Stop it ", "CANCEL2  Stop it "},
      {"", "CANCEL2  Stop it "},            // no name: refused, the text comes back
      {"9X Label", "CANCEL2  Stop it "},    // a name the rules refuse
      {"CANCEL2  Stop it ", "CANCEL2  Stop it "},
      {"cancel PushButton", "CANCEL PushButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    list().beginEdit(item("CANCEL"));
    ASSERT_NE(list().editField(), nullptr);
    list().editField()->setText(c.typed);
    list().endEdit(true);
    EXPECT_EQ(list().editField(), nullptr);
    EXPECT_EQ(item("CANCEL")->iconText().str(), c.shows);
  }
  EXPECT_EQ(shown, (Told{{18072, 1}, {18072, 1}}));
  // The field's keys: Escape puts the text back, Enter applies it.
  for (const auto& [key, shows] : std::vector<std::pair<unsigned long, std::string>>{
           {IKeyboardEvent::esc, "CANCEL PushButton"}, {IKeyboardEvent::enter, "CANCEL Stop"}}) {
    list().beginEdit(item("CANCEL"));
    list().editField()->setText("CANCEL Stop");
    IEvent typed(list().editField(), IMessageId::keyDown, key, 0);
    EXPECT_TRUE(list().editField()->dispatch(typed));
    IApplication::current().dispatchEventsFor(50);
    EXPECT_EQ(list().editField(), nullptr);
    EXPECT_EQ(item("CANCEL")->iconText().str(), shows);
  }
  // A button with a linked event: No to the question undoes the whole
  // edit, its label too; Yes applies both.
  PWindow* cancel = item("CANCEL")->part();
  list().manager()->addLink_E(cancel, "Press", "CANCEL+PRESS+ORDERS");
  for (const auto& [answer, shows] : std::vector<std::pair<int, std::string>>{
           {NylMessageBox::kNoOfNoIsSeven, "CANCEL Stop"}, {NylMessageBox::kYes, "QUIT Leave"}}) {
    NylMessageBox::setQuietAnswer(answer);
    list().beginEdit(item("CANCEL"));
    ASSERT_NE(list().editField(), nullptr);
    list().editField()->setText("quit Leave");
    list().endEdit(true);
    EXPECT_EQ(list().itemText(cancel).str(), shows);
    EXPECT_EQ(list().itemOf(cancel)->iconText().str(), shows);
  }
  NylMessageBox::setQuietAnswer(0);
  IString name = "cancel";
  NylMessageBox::setQuietAnswer(NylMessageBox::kYes);
  ASSERT_EQ(list().renamePart(list().itemOf(cancel), name), 1);
  NylMessageBox::setQuietAnswer(0);
  list().manager()->removeAllLinks_E(cancel);
  EXPECT_EQ(shown, (Told{{18072, 1}, {18072, 1}}));
  ASSERT_EQ(list().setPartLabel(item("CANCEL"), "PushButton"), 1);
  // The part model failing under the edit: fatal, and the old text is back.
  shown.clear();
  list().beginEdit(item("CANCEL"));
  ASSERT_NE(list().editField(), nullptr);
  list().editField()->setText("halt PushButton");
  list().environment()->_major = ormel::USER_EXCEPTION;
  list().endEdit(true);
  list().environment()->_major = ormel::NO_EXCEPTION;
  EXPECT_EQ(shown, (Told{{kPartModelFailed, 0}}));
  EXPECT_EQ(item("CANCEL")->iconText().str(), "CANCEL PushButton");
  list().setMessageSink(nullptr);
}

// A list box and a combination box show no label and take none in place;
// a group box, whose text is edited directly, does.
TEST_F(PartsList, OnlyDirectEditPartsShowAndEditALabel) {
  struct Case {
    const char* className;
    const char* typed;
    const char* shows;
  };
  const Case cases[] = {{"KAPESListBox", "names Some label", "NAMES"},
                        {"KAPESComboBox", "choice Some label", "CHOICE"},
                        {"KAPESGroupBox", "frame Some label", "FRAME Some label"}};
  ormel::Environment* ev = list().environment();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    PartListItem* made = list().findByIdentifier(
        *std::make_unique<IString>(command("createchild", ids["C"] + " " + c.className).c_str()), nullptr);
    ASSERT_NE(made, nullptr);
    const bool labelled = std::string(c.shows).find(' ') != std::string::npos;
    EXPECT_EQ(made->iconText().str().find(' ') != std::string::npos, labelled) << made->iconText();
    const std::string labelBefore = made->part()->getExternalText(ev, 0);
    list().beginEdit(made);
    ASSERT_NE(list().editField(), nullptr);
    list().editField()->setText(c.typed);
    list().endEdit(true);
    EXPECT_EQ(made->iconText().str(), c.shows);
    if (!labelled) {
      EXPECT_EQ(made->part()->getExternalText(ev, 0), labelBefore);
    }
  }
}

// A key as the window system gives it to the list.
bool press(ProjectPartsList& list, unsigned long eventId, unsigned long key, unsigned long bits) {
  IEvent event(&list, eventId, key, bits);
  return list.dispatch(event);
}

TEST_F(PartsList, KeysExpandCollapseAndSendTheirCommands) {
  std::vector<std::pair<unsigned long, int>> sent;
  list().setCommandReceiver([&](unsigned long id, int requester) { sent.emplace_back(id, requester); });
  const unsigned long ctrl = IKeyboardEvent::ctrlBit, alt = IKeyboardEvent::altBit;
  EXPECT_TRUE(press(list(), IMessageId::keyDown, 0x6A, ctrl));  // Ctrl and the keypad's "*"
  EXPECT_TRUE(list().isExpanded(item("C2")));
  EXPECT_TRUE(press(list(), IMessageId::character, '-', ctrl));
  EXPECT_FALSE(list().isExpanded(item("W")));
  EXPECT_TRUE(press(list(), IMessageId::keyDown, 'D', ctrl));
  EXPECT_TRUE(press(list(), IMessageId::character, 'l', ctrl));
  EXPECT_TRUE(press(list(), IMessageId::keyDown, 0xBF, ctrl));  // the design editor's select-all key
  EXPECT_FALSE(press(list(), IMessageId::keyDown, 0xBF, ctrl | IKeyboardEvent::shiftBit));
  EXPECT_FALSE(press(list(), IMessageId::keyDown, 'A', ctrl));
  EXPECT_TRUE(press(list(), IMessageId::character, 'z', alt));
  EXPECT_TRUE(press(list(), IMessageId::keyDown, 'Z', alt));
  EXPECT_FALSE(press(list(), IMessageId::keyDown, IKeyboardEvent::esc, 0));  // nothing sticky
  EXPECT_TRUE(press(list(), IMessageId::keyDown, IKeyboardEvent::F1, 0));     // the list's help
  NylGlobal::b_IsPaletteStickyOn = 1;
  EXPECT_TRUE(press(list(), IMessageId::keyDown, IKeyboardEvent::esc, 0));
  NylGlobal::b_IsPaletteStickyOn = 0;
  EXPECT_EQ(sent, (std::vector<std::pair<unsigned long, int>>{{81055, 0},
                                                              {81054, 0},
                                                              {81054, 0},
                                                              {listcmd::kOpenDesignWindow, 0},
                                                              {listcmd::kOpenDesignWindow, 0},
                                                              {kapeid::mainMenu::kPartLoadingNothingStaysLoaded, 0}}));
  // The window system's keys: Alt+Z and Ctrl+"/" carry no character of
  // their own and still reach the list.
  sent.clear();
  for (const auto& [key, modifiers] : std::vector<std::pair<int, Qt::KeyboardModifiers>>{
           {Qt::Key_Z, Qt::AltModifier}, {Qt::Key_Slash, Qt::ControlModifier}, {Qt::Key_Z, Qt::NoModifier}}) {
    QKeyEvent typed(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(list().impl().widget, &typed);
  }
  EXPECT_EQ(sent, (std::vector<std::pair<unsigned long, int>>{{listcmd::kOpenDesignWindow, 0}, {81054, 0}}));
  list().setCommandReceiver(nullptr);
}

IPoint pointOf(ProjectPartsList& list, const PartListItem* item);

// F2 edits the cursored item's text in place, a click with Alt the text of
// the item clicked; a plain click or one with Ctrl edits nothing.
TEST_F(PartsList, F2OrAnAltClickStartsTheInPlaceEdit) {
  list().expandAll();
  list().selectItem(item("OK2"));
  EXPECT_TRUE(press(list(), IMessageId::keyDown, IKeyboardEvent::F2, 0));
  EXPECT_EQ(list().editedObject(), item("OK2"));
  list().endEdit(false);
  const IPoint at = pointOf(list(), item("FIELD"));
  ASSERT_GE(at.y(), 0);
  for (const auto& [bits, edited] : std::vector<std::pair<unsigned long, PartListItem*>>{
           {0, nullptr}, {IKeyboardEvent::ctrlBit, nullptr}, {IKeyboardEvent::altBit, item("FIELD")}}) {
    SCOPED_TRACE(bits);
    IEvent mouse(&list(), IMessageId::button1Down, bits,
                 IEventData(static_cast<unsigned short>(at.x()), static_cast<unsigned short>(at.y())));
    list().dispatch(mouse);
    IApplication::current().dispatchEventsFor(50);
    EXPECT_EQ(list().editedObject(), edited);
    list().endEdit(false);
  }
  EXPECT_EQ(item("OK2")->iconText().str(), "OK PushButton");
}

// The ids of a menu's items that are shown, enabled and checked.
std::string itemsOf(const QMenu& menu) {
  std::string out;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    out += a->text().toStdString() + (a->isEnabled() ? "" : "(off)") + (a->isChecked() ? "(x)" : "") + ";";
  }
  return out;
}

TEST_F(PartsList, PopUpMenusOfAnItemAndOfTheEmptyArea) {
  std::vector<std::pair<unsigned long, int>> sent;
  list().setCommandReceiver([&](unsigned long id, int requester) { sent.emplace_back(id, requester); });
  QMenu* menu = list().showPopupMenu(item("OK2"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(list().popupItem(), item("OK2"));
  EXPECT_EQ(list().selectedItem(), item("OK2"));
  ASSERT_NE(menu->defaultAction(), nullptr);
  EXPECT_EQ(MenuManager::itemId(menu->defaultAction()), 15402u);
  const QAction* events = MenuManager::findItem(*menu, menuid::kEventsItem);
  ASSERT_TRUE(events && events->menu());
  IApplication::current().dispatchEventsFor(100);
  const std::filesystem::path pictures = PICTURES_DIR;
  ASSERT_TRUE(NylGlobal::p_MainWin->grab().save(QString::fromStdString((pictures / "partslist-window.png").string())));
  ASSERT_TRUE(menu->grab().save(QString::fromStdString((pictures / "partslist-popup.png").string())));
  menu->close();

  // A window's item opens the window's settings by default.
  menu = list().showPopupMenu(item("W"));
  EXPECT_EQ(MenuManager::itemId(menu->defaultAction()), 15401u);
  menu->close();

  menu = list().showPopupMenu(nullptr);
  EXPECT_EQ(list().popupItem(), nullptr);
  EXPECT_EQ(itemsOf(*menu), "Windows only;Tree with icons(x);Tree by name;Paste(off);");
  menu->actions().at(2)->trigger();
  menu->close();
  EXPECT_EQ(sent, (std::vector<std::pair<unsigned long, int>>{{16005, 1}}));
  list().setCommandReceiver(nullptr);
}

// An item's menu stands at the middle of its icon (views A and B) or of its
// text (view C), wherever the click that asked for it was; the empty
// area's where the pointer was.
TEST_F(PartsList, AnItemsMenuStandsOnTheItemTheEmptyAreasAtThePointer) {
  QWidget* shown = list().impl().widget;
  const auto askAt = [&](PartListItem* on, const IPoint& pointer) {
    list().requestPopUp(on, pointer);
    IEvent request(&list(), IContainerControl::notifyEventId,
                   IEventData(static_cast<unsigned short>(list().id()), IContainerControl::popUpRequest),
                   IEventData(static_cast<const void*>(on)));
    list().dispatch(request);
    QMenu* menu = list().openMenu();
    const QPoint at = menu ? menu->pos() : QPoint(-1, -1);
    if (menu) menu->close();
    return at;
  };
  struct Case {
    ProjectPartsList::View view;
    const char* key;
  };
  for (const Case& c : {Case{ProjectPartsList::kViewA, "W2"}, Case{ProjectPartsList::kViewB, "C2"},
                        Case{ProjectPartsList::kViewC, "OK2"}}) {
    SCOPED_TRACE(c.view);
    list().showView(c.view);
    list().expandAll();
    IApplication::current().dispatchEventsFor(50);
    PartListItem* on = item(c.key);
    const QPoint menuAt = askAt(on, IPoint(2, 2));
    // Where the item stands once its menu made it the selected one.
    const IRectangle where = c.view == ProjectPartsList::kViewC ? list().textRectangle(on) : list().iconRectangle(on);
    ASSERT_GT(where.width(), 0);
    ASSERT_GT(where.height(), 0);
    const IPoint middle = where.centerXY();
    EXPECT_EQ(menuAt, shown->mapToGlobal(QPoint(static_cast<int>(middle.x()), static_cast<int>(middle.y()))));
  }
  list().showView(ProjectPartsList::kViewB);
  EXPECT_EQ(askAt(nullptr, IPoint(30, 300)), shown->mapToGlobal(QPoint(30, 300)));
  // The picture of the main window with an item's menu on it.
  list().requestPopUp(item("W2"), IPoint(2, 2));
  IEvent request(&list(), IContainerControl::notifyEventId,
                 IEventData(static_cast<unsigned short>(list().id()), IContainerControl::popUpRequest),
                 IEventData(static_cast<const void*>(item("W2"))));
  list().dispatch(request);
  QImage picture = NylGlobal::p_MainWin->grab().toImage();
  if (QMenu* menu = list().openMenu()) {
    QPainter paint(&picture);
    paint.drawImage(NylGlobal::p_MainWin->mapFromGlobal(menu->pos()), menu->grab().toImage());
    paint.end();
    menu->close();
  }
  picture.save(QString::fromStdString((std::filesystem::path(PICTURES_DIR) / "partslist-popup-on-item.png").string()));
}

// The sticky state of the designer, put back after each use.
struct StickyState {
  StickyState(const char* className, int topLevel) {
    NylGlobal::b_IsPaletteStickyOn = 1;
    NylGlobal::str_StickyPartName = className;
    NylGlobal::b_IsStickyTopLevel = topLevel;
  }
  ~StickyState() {
    NylGlobal::b_IsPaletteStickyOn = NylGlobal::b_IsDBRefStickyOn = NylGlobal::b_IsStickyTopLevel = 0;
    NylGlobal::b_IsPointAndClickOn = NylGlobal::b_IsAutoOff = 0;
    NylGlobal::str_StickyPartName.clear();
  }
};

// A point of the list inside the item's row.
IPoint pointOf(ProjectPartsList& list, const PartListItem* item) {
  for (long y = 0; y < 400; ++y)
    if (list.objectAt(IPoint(120, y)) == item) return IPoint(120, y);
  return IPoint(-1, -1);
}

TEST_F(PartsList, AStickyClickCreatesThePartWhereItMayBeMade) {
  std::vector<std::pair<unsigned long, int>> sent;
  list().setCommandReceiver([&](unsigned long id, int requester) { sent.emplace_back(id, requester); });
  std::vector<std::string> windows;
  list().setTopLevelCreator([&](const std::string& className, bool) { windows.push_back(className); });
  list().expandAll();
  const std::size_t before = list().items(item("C2")).size();
  {
    StickyState sticky("KAPESPushButton", 0);
    // The pointer refuses where the part cannot be made, and is the palette
    // entry's own where it can.
    NylGlobal::_stickyIcon = std::make_shared<QCursor>(Qt::PointingHandCursor);
    QWidget* shown = list().impl().widget;
    // A button takes no button; the empty area takes only windows.
    EXPECT_FALSE(list().stickyClick(pointOf(list(), item("OK2"))));
    EXPECT_EQ(shown->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_FALSE(list().stickyClick(IPoint(120, 390)));
    EXPECT_EQ(list().items(item("C2")).size(), before);
    NylGlobal::b_IsPointAndClickOn = NylGlobal::b_IsAutoOff = 1;
    EXPECT_TRUE(list().stickyClick(pointOf(list(), item("C2"))));
    EXPECT_EQ(shown->cursor().shape(), Qt::PointingHandCursor);
    NylGlobal::_stickyIcon.reset();
    const std::vector<PartListItem*> after = list().items(item("C2"));
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(list().selectedItem(), after.back());
    EXPECT_EQ(after.back()->part()->get_s_ClassName(list().environment()), std::string("KAPESPushButton"));
  }
  {
    StickyState sticky("KAPESFrameWindowCanvas", 1);
    EXPECT_FALSE(list().stickyClick(pointOf(list(), item("C2"))));
    list().stickyClick(IPoint(120, 390));
    EXPECT_EQ(windows, (std::vector<std::string>{"KAPESFrameWindowCanvas"}));
    // A database reference is never made on the list.
    NylGlobal::b_IsPaletteStickyOn = 0;
    NylGlobal::b_IsDBRefStickyOn = 1;
    list().stickyClick(IPoint(120, 390));
    EXPECT_EQ(windows.size(), 1u);
  }
  // Point-and-click with the automatic end: sticky mode ends after the creation.
  EXPECT_EQ(sent, (std::vector<std::pair<unsigned long, int>>{{kapeid::mainMenu::kPartLoadingNothingStaysLoaded, 0}}));
  list().setCommandReceiver(nullptr);
}

TEST_F(PartsList, ThePointerOverTheListNamesThePartTheDesignWindowActsOn) {
  std::vector<std::string> shown;
  list().setInfoSink([&](const std::string& text) { shown.push_back(text); });
  IDesedit* active = IDesedit::ActiveDesignEditor();
  ASSERT_NE(active, nullptr);
  ASSERT_NE(active->pcursoredPWindow(), nullptr);
  IEvent moved(&list(), IMessageId::mouseMove, 0, IEventData(static_cast<unsigned short>(5), static_cast<unsigned short>(5)));
  EXPECT_FALSE(list().dispatch(moved));
  const char* name = active->pcursoredPWindow()->_get_s_Name(active->environment());
  EXPECT_EQ(shown, (std::vector<std::string>{NylMessageBox::messageText(4070) + name}));
  list().setInfoSink(nullptr);
}

TEST_F(PartsList, APartMadeInItsDesignWindowComesAndGoesWithIt) {
  IDesedit* editor = window->findDesignWindow(item("W2")->part())->editor();
  ASSERT_NE(editor, nullptr);
  const std::size_t before = list().items(item("C2")).size();
  editor->setptargetGlass(editor->glassOf(item("C2")->part()));
  ASSERT_EQ(editor->createPartsAt("KAPESCheckBox", QPoint(10, 10), 0), 1);
  const std::vector<PartListItem*> after = list().items(item("C2"));
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(after.back()->part()->get_s_ClassName(list().environment()), std::string("KAPESCheckBox"));
  editor->undo();
  EXPECT_EQ(list().items(item("C2")).size(), before);
}

TEST_F(PartsList, AnEventIsNeverLinkedToASubroutineTheLinkCannotName) {
  // A button of a design stored by an older designer keeps its long
  // default name: with the window's, longer than a subroutine's name may be.
  const std::string frame = command("createframe");
  const std::string canvas = command("children", frame);
  const std::string button = command("createchild", canvas + " KAPESPushButton");
  IString identifier = button.c_str();
  PWindow* part = list().findByIdentifier(identifier, nullptr)->part();
  part->_set_s_Name(list().environment(), "PUSHBUTTON0000017");
  EXPECT_EQ(window->linkPartEvent(part, "Press"), 0);
  EXPECT_EQ(IString(part->_get_s_EventName(list().environment())).numWords(), 0u);
  // The command does nothing without the source editor link, and fails with it.
  EXPECT_EQ(command("actionsubroutine", button + " Press"), "");
  ASSERT_NE(window->sourceEditorLink(), nullptr);
  EXPECT_EQ(command("actionsubroutine", button + " Press"), "--> XXX Something went wrong.  XXX <-- ");
  EXPECT_EQ(window->sourceEditorLink()->listActionSubroutines().str(), "");
  // A button of its default name is linked in the window of its default name.
  IString made = command("createchild", canvas + " KAPESPushButton").c_str();
  PWindow* fresh = list().findByIdentifier(made, nullptr)->part();
  EXPECT_EQ(window->linkPartEvent(fresh, "Press"), 1);
  ormel::Environment* ev = list().environment();
  const std::string linked =
      std::string(fresh->_get_s_Name(ev)) + "+PRESS+" + fresh->getTopParent(ev)->_get_s_Name(ev);
  EXPECT_EQ(window->sourceEditorLink()->listActionSubroutines().str(), linked);
}

TEST_F(PartsList, EnterOnAnItemOpensThePartsSettings) {
  PWindow* part = item("FIELD")->part();
  ormel::Environment* ev = list().environment();
  ASSERT_EQ(part->get_pSettings(ev), nullptr);
  list().selectItem(item("FIELD"));
  list().requestPopUp(nullptr);  // a pending pop-up item never decides what an enter opens
  IEvent enter(&list(), IContainerControl::notifyEventId,
               IEventData(static_cast<unsigned short>(list().id()), IContainerControl::enter),
               IEventData(static_cast<const void*>(item("FIELD"))));
  EXPECT_TRUE(list().dispatch(enter));
  IApplication::current().dispatchEventsFor(200);
  EXPECT_NE(part->get_pSettings(ev), nullptr);
  part->notifyCloseSettingsNotebook(ev, false);
}

TEST_F(PartsList, PartRequestsTakeThePopUpItemOrTheListsSelection) {
  QMenu* menu = list().showPopupMenu(item("OK2"));
  menu->close();
  EXPECT_EQ(window->requestingPart(1), item("OK2")->part());
  std::vector<PWindow*> parts;
  window->selectedParts(parts, 1);
  EXPECT_EQ(parts, (std::vector<PWindow*>{item("OK2")->part()}));
  EXPECT_EQ(window->requestingPart(7), nullptr);
  // A command from the menu is never refused by the check; from a key with
  // nothing selected it is.
  list().hierarchyChanged(nullptr);
  EXPECT_EQ(list().selectedItem(), nullptr);
  for (unsigned long id : {15514ul, 15515ul, 15518ul}) {
    EXPECT_EQ(window->checkPartCommand(id, 1), 1) << id;
    EXPECT_EQ(window->checkPartCommand(id, 0), 0) << id;
  }
  EXPECT_EQ(window->forwardToDesignWindow(kapetext::kSelectPartWindow), 0);
  SaveableWindow* made = window->createDesignWindow("");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->topPart()->get_s_ClassName(list().environment()), std::string("KAPESFrameWindowCanvas"));
  EXPECT_EQ(window->findDesignWindow(made->topPart()), made);
  // A window never saved cannot be reset: its design window and item go,
  // the message tells why.
  PWindow* frame = made->topPart();
  window->resetPart(frame);
  EXPECT_EQ(window->findDesignWindow(frame), nullptr);
  EXPECT_EQ(list().itemOf(frame), nullptr);
}

// The list and a design window keep one selection: a part selected in its
// design window marks its item (alone, or beside the others when added),
// and one in a collapsed branch puts the cursor on the nearest item in
// sight without opening the branch; an item selected in the list whose
// window is not open leaves no design window active. The items of an open
// window's parts show in-use emphasis while it is open.
TEST_F(PartsList, TheSelectionOfADesignWindowAndOfTheListFollowEachOther) {
  for (SaveableWindow* open : SaveableWindow::allWindows()) SaveableWindow::DeleteDesignEditWindow(open);
  list().expandAll();
  window->openDesignWindow(item("W")->part());
  SaveableWindow* design = window->findDesignWindow(item("W")->part());
  ASSERT_NE(design, nullptr);
  IDesedit* editor = design->editor();
  editor->setActive(1);
  const auto glassOf = [&](const char* key) { return editor->glassOf(item(key)->part()); };
  ASSERT_TRUE(glassOf("OK1") && glassOf("CANCEL"));
  // The items of the open window's parts show that it is open.
  for (const char* key : {"W", "C", "OK1", "CANCEL"}) EXPECT_TRUE(list().isInUse(item(key))) << key;
  for (const char* key : {"W2", "C2", "OK2"}) EXPECT_FALSE(list().isInUse(item(key))) << key;

  editor->selectGlass(glassOf("OK1"), 1);
  EXPECT_EQ(list().selectedItem(), item("OK1"));
  EXPECT_EQ(window->requestingPart(0), item("OK1")->part());
  editor->selectGlass(glassOf("CANCEL"), 0);
  EXPECT_TRUE(item("OK1")->selectedMark());
  EXPECT_TRUE(item("CANCEL")->selectedMark());
  editor->deselectGlass(glassOf("OK1"));
  EXPECT_FALSE(item("OK1")->selectedMark());
  EXPECT_TRUE(item("CANCEL")->selectedMark());
  // Emptied at once (as when the editor stops being the active one): no
  // item stays marked.
  editor->selectGlass(glassOf("OK1"), 0);
  ASSERT_EQ(editor->selection().size(), 2u);
  editor->removeAllSelGlasses();
  EXPECT_FALSE(item("OK1")->selectedMark());
  EXPECT_FALSE(item("CANCEL")->selectedMark());
  EXPECT_EQ(list().selectedItem(), nullptr);

  list().collapse(item("C"));
  editor->selectGlass(glassOf("OK1"), 1);
  EXPECT_TRUE(item("OK1")->selectedMark());
  EXPECT_FALSE(item("CANCEL")->selectedMark());
  EXPECT_FALSE(item("C")->selectedMark());
  EXPECT_EQ(list().cursoredObject(), item("C"));
  EXPECT_FALSE(list().isExpanded(item("C")));
  EXPECT_EQ(editor->selection().glasses(), (std::vector<IGlass*>{glassOf("OK1")}));
  list().expand(item("C"));

  // The customer window is not open: selecting its button in the list
  // leaves no design window active and none with a selection.
  list().selectItem(item("OK2"));
  EXPECT_EQ(SaveableWindow::ActiveWindow(), nullptr);
  EXPECT_TRUE(editor->selection().empty());
  EXPECT_EQ(window->requestingPart(0), item("OK2")->part());
  SaveableWindow::DeleteDesignEditWindow(design);
  EXPECT_FALSE(list().isInUse(item("W")));
  EXPECT_FALSE(list().isInUse(item("OK1")));
}

// A palette entry dragged onto the list with no design window open: taken
// only where its part may be made, made there once the drag has ended
// and listed below the item's part.
TEST_F(PartsList, APaletteEntryDroppedOnAnItemIsMadeBelowItsPart) {
  for (SaveableWindow* open : SaveableWindow::allWindows()) SaveableWindow::DeleteDesignEditWindow(open);
  ASSERT_EQ(IDesedit::ActiveDesignEditor(), nullptr);
  list().expandAll();
  PartsContainer source(false, window, kapetext::kCloseWithoutAddingEntry, window);
  source.setObjectName("dropsource");
  auto* entry = new ClassPartEntry("KAPESPushButton", false);
  source.addObject(entry);
  source.setCursor(entry);
  QWidget* from = NylGlobal::p_MainWin->findChild<QWidget*>("dropsource");
  QWidget* to = NylGlobal::p_MainWin->findChild<QWidget*>("partslist");
  ASSERT_TRUE(from && to);
  auto dropAt = [&](const IPoint& point) {
    std::string why;
    const QPoint at(static_cast<int>(point.x()), static_cast<int>(point.y()) + 3);
    const bool taken = ITextDragDrop::playDrag(from, to, why, &at);
    IApplication::current().dispatchEventsFor(100);
    return taken;
  };
  const std::size_t before = list().items(item("C2")).size();
  // A button takes no button; the empty area takes only windows.
  EXPECT_FALSE(dropAt(pointOf(list(), item("OK2"))));
  EXPECT_FALSE(dropAt(IPoint(120, 390)));
  EXPECT_EQ(list().items(item("C2")).size(), before);
  EXPECT_TRUE(dropAt(pointOf(list(), item("C2"))));
  const std::vector<PartListItem*> after = list().items(item("C2"));
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(after.back()->part()->get_s_ClassName(list().environment()), std::string("KAPESPushButton"));
}

}  // namespace
