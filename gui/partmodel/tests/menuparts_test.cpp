// The menu parts: where each may stand and what it holds, the menu item's
// attribute word in both stream forms and older layouts, the menu lines,
// and the builder's in-place changes of live menus and frames.
#include "gui/partmodel/parts/menuparts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <string>

#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/persistent.h"
#include "gui/partmodel/tests/partfixtures.h"

using namespace parttest;

namespace {

// The pending failure as "group/reason" ("" when none), freed.
std::string failure() {
  const NylExceptionRecord* record = pendingNylException(env());
  const std::string text =
      record ? std::to_string(record->classCode) + "/" + std::to_string(record->reason) : std::string();
  ormel::ormelExceptionFree(env());
  return text;
}

struct Menus {
  PartPtr<PContainerWindow> frame{newPart<PContainerWindow>("KAPESFrameWindow", 1)};
  PWindow* canvas = newPart("KAPESCanvas", 2, frame.get());
  PWindow* bar = newPart("KAPESMenuBar", 3, frame.get());
  KAPESMenuItem* item = newPart<KAPESMenuItem>("KAPESMenuItem", 5, bar);
  PWindow* submenu = newPart("KAPESSubmenu", 6, item);
};

TEST(MenuParts, EachMenuStandsOnlyWhereItsKindMay) {
  Menus m;
  ASSERT_EQ(failure(), "");
  struct Case {
    const char* className;
    PWindow* parent;
    const char* failure;
  };
  const Case cases[] = {
      {"KAPESMenuItem", m.bar, ""},           {"KAPESMenuItem", m.submenu, ""},
      {"KAPESMenuItem", m.canvas, "25000/1"}, {"KAPESMenuItem", m.frame.get(), "25000/1"},
      {"KAPESSubmenu", m.frame.get(), "34000/1"}, {"KAPESMenuBar", m.canvas, "34000/1"},
      {"KAPESPopUpMenu", m.frame.get(), ""},  {"KAPESPopUpMenu", m.item, "34000/1"},
  };
  unsigned long id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " on " + c.parent->get_s_ClassName(env()));
    PartPtr<> part(makePart(c.className));
    part->_set_ul_ID(env(), id++);
    EXPECT_EQ(part->checkMakeIWindowPreconditions(env(), c.parent), c.failure[0] == '\0');
    EXPECT_EQ(failure(), c.failure);
  }
  // A submenu whose item stands in no top menu gets no live menu.
  ensureApplication();
  PartPtr<KAPESMenuItem> loose(newPart<KAPESMenuItem>("KAPESMenuItem", 40));
  PWindow* submenu = newPart("KAPESSubmenu", 41, loose.get());
  submenu->restorePWindow(env(), nullptr, -1);
  EXPECT_EQ(submenu->get_pIWindow(env()), nullptr);
  EXPECT_EQ(failure(), "26000/2");
}

TEST(MenuParts, AMenuItemHoldsOneSubmenuAndMenusHoldOnlyItems) {
  Menus m;
  struct Case {
    PWindow* holder;
    const char* className;
    bool accepted;
    const char* failure;
  };
  PartPtr<> emptyItem(makePart("KAPESMenuItem"));
  const Case cases[] = {
      {emptyItem.get(), "KAPESSubmenu", true, ""},
      {emptyItem.get(), "KAPESPushButton", false, "25000/2"},
      {m.item, "KAPESSubmenu", false, "25000/3"},
      {m.item, "KAPESPushButton", false, "25000/2"},  // both rules fail: the first reason stays
      {m.bar, "KAPESMenuItem", true, ""},
      {m.bar, "KAPESSubmenu", false, "34000/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " into " + c.holder->get_s_ClassName(env()));
    auto* holder = dynamic_cast<PContainerWindow*>(c.holder);
    EXPECT_EQ(holder->mayPWindowBeAdded(env(), nullptr, c.className, false, false), c.accepted);
    EXPECT_EQ(failure(), c.failure);
    EXPECT_EQ(holder->mayPWindowBeAdded(env(), nullptr, c.className, false, true), c.accepted);
    EXPECT_EQ(failure(), "") << "quiet";
  }
}

std::string streamed(StreamHost& host, PWindow* part, bool text) {
  std::unique_ptr<P1Stream> out = text ? std::make_unique<P2Stream>(host) : std::make_unique<P1Stream>(host);
  if (text) out->initASCII();
  part->externalize_to_stream(*out);
  return out->content();
}

TEST(MenuParts, TheItemsAttributeWordIsStoredAndOlderItemsAreUpgraded) {
  Menus m;
  m.item->_set_ul_Attributes(env(), 0x5);
  OrmelStreamHost host;
  EXPECT_NE(streamed(host, m.item, true).find("[Attributes]=00000005"), std::string::npos);
  const std::string current = streamed(host, m.item, false);
  P1Stream word(host);
  word.write_unsigned_long_hex(0x5);
  P1Stream older(host);
  older.write_unsigned_long_hex(0x7);
  older.write_boolean(true);
  // The item's own word follows its children.
  auto recorded = [&](unsigned long version, const std::string& tail) {
    return recordedAs(current, word.content(), version, tail);
  };
  struct Case {
    const char* what;
    std::string content;
    unsigned long attributes;
    bool flag;
  };
  const Case cases[] = {
      {"current", current, 0x5, false},
      {"written before the word was kept", recorded(0x50000, ""), 0, false},
      {"older layout", recorded(0x40000, older.content()), 0x7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.content.empty());
    PartPtr<KAPESMenuItem> back = readBinary<KAPESMenuItem>(host, "KAPESMenuItem", c.content);
    EXPECT_EQ(failure(), "");
    EXPECT_EQ(back->_get_ul_Attributes(env()), c.attributes);
    EXPECT_EQ((back->_get_ul_TolqaStyles(env()) & 0x2000) != 0, c.flag);
    EXPECT_EQ(back->_get_ul_MinorVersion(env()), KAPESMenuItem::kMenuItemMinorVersion);
    EXPECT_EQ(back->getPWindowCount(env(), 1), 1u) << "the submenu read back too";
  }
  PartPtr<KAPESMenuItem> copy(makePart<KAPESMenuItem>("KAPESMenuItem"));
  m.item->copyAttributes(env(), copy.get(), false);
  EXPECT_EQ(copy->_get_ul_Attributes(env()), 0x5u);
}

TEST(MenuParts, LinesAndDefaultsOfTheMenus) {
  Menus m;
  m.item->_set_s_Text(env(), "File");
  m.item->_set_ul_ShortcutKey(env(), 70);
  m.item->_set_ul_Attributes(env(), 2);
  const std::string item = m.item->getAttributesAsString(env()).c_str();
  EXPECT_NE(item.find(" %&File&% 70 2 0 "), std::string::npos) << item;
  const std::string submenu = m.submenu->getAttributesAsString(env()).c_str();
  EXPECT_NE(submenu.find(" 393216 5 "), std::string::npos) << "the item it hangs below: " << submenu;
  PartPtr<> loose(makePart("KAPESSubmenu"));
  EXPECT_NE(std::string(loose->getAttributesAsString(env()).c_str()).find(" 393216 0 "), std::string::npos);

  // A top menu's line: common items, version, styles, event links; no text or rectangle.
  const std::string bar = m.bar->getAttributesAsString(env()).c_str();
  EXPECT_NE(bar.find(" 393216 "), std::string::npos) << bar;
  EXPECT_EQ(bar.find("%&"), std::string::npos) << bar;

  auto* popup = newPart<KAPESPopUpMenu>("KAPESPopUpMenu", 7, m.frame.get());
  EXPECT_EQ(popup->_get_l_Left(env()), KAPESPopUpMenu::kOffWindow);
  EXPECT_EQ(popup->_get_l_Bottom(env()), KAPESPopUpMenu::kOffWindow);
  EXPECT_EQ(popup->numberOfIDsRequired(env()), 4u);
  EXPECT_EQ(dynamic_cast<PMenuWindow*>(m.bar)->numberOfIDsRequired(env()), 2u);
}

TEST(MenuParts, LiveItemsTakeTheirAttributesAndKindInTheirMenuBar) {
  ensureApplication();
  Menus m;
  m.item->_set_s_Text(env(), "File");
  m.frame->restorePWindow(env(), nullptr, -1);
  auto* bar = qobject_cast<QMenuBar*>(m.bar->get_pIWindow(env()));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 1);
  // The item has no window of its own: it is live while its menu bar is.
  PWindow* item = m.item;
  EXPECT_TRUE(item->isIWindowInstantiated(env()));

  m.item->setAttributes(env(), partstyle::kMenuItemChecked | partstyle::kMenuItemDisabled);
  QAction* action = bar->actions()[0];
  EXPECT_TRUE(action->isChecked());
  EXPECT_FALSE(action->isEnabled());
  EXPECT_EQ(m.item->_get_ul_Attributes(env()), partstyle::kMenuItemChecked | partstyle::kMenuItemDisabled);
  m.item->setAttributes(env(), 0);
  EXPECT_TRUE(action->isEnabled());

  // Turning the item into a separator builds the menu bar anew.
  const unsigned long styles = m.item->_get_ul_Styles(env());
  m.item->setStyles(env(), styles | partstyle::kMenuItemSeparator, 0);
  EXPECT_EQ(failure(), "");
  EXPECT_EQ(m.item->_get_ul_Styles(env()), styles | partstyle::kMenuItemSeparator);
  EXPECT_NE(m.bar->get_pIWindow(env()), nullptr);
  m.bar->setStyles(env(), 0x80000000, 0);
  EXPECT_EQ(m.bar->_get_ul_Styles(env()), 0x80000000u);
  m.frame->deleteIWindow(env());
  EXPECT_FALSE(item->isIWindowInstantiated(env()));
  // Without a top menu above it, it is not live and no failure stays.
  PartPtr<KAPESMenuItem> alone(makePart<KAPESMenuItem>("KAPESMenuItem"));
  EXPECT_FALSE(static_cast<PWindow*>(alone.get())->isIWindowInstantiated(env()));
  EXPECT_EQ(failure(), "");
}

// The failed check a call raises, as "TEXT at SOURCE"; "" when none.
template <class Call>
std::string failedCheck(Call call) {
  try {
    call();
  } catch (const IAssertionFailure& e) {
    const IExceptionLocation* at = e.locationAtIndex(0);
    return std::string(e.text()) + " at " + (at ? at->fileName() : "");
  }
  return "";
}

// A live menu whose top menu part or its live window is missing is a
// failed check of the menu form, not a stored change; a type that is no
// menu is not served.
TEST(MenuParts, MenuStylesWithoutALiveTopMenuAreFailedChecks) {
  ensureApplication();
  Menus m;
  m.item->_set_s_Text(env(), "File");
  auto* inner = newPart<KAPESMenuItem>("KAPESMenuItem", 7, m.submenu);
  m.frame->restorePWindow(env(), nullptr, -1);
  ASSERT_NE(m.submenu->get_pIWindow(env()), nullptr);
  // An item of a live submenu that stands in no menu: no top menu part.
  PartPtr<PWindow> alone(newPart("KAPESSubmenu", 8));
  auto* loose = newPart<KAPESMenuItem>("KAPESMenuItem", 9, alone.get());
  ASSERT_EQ(failure(), "");
  QMenu aloneMenu;
  alone->set_pIWindow(env(), &aloneMenu);
  const unsigned long before = loose->_get_ul_Styles(env());
  EXPECT_EQ(failedCheck([&] { loose->setStyles(env(), before ^ partstyle::kMenuItemBitmap, 0); }),
            "pPWTopMenu==NULL at omnuic1");
  EXPECT_EQ(loose->_get_ul_Styles(env()), before);
  alone->set_pIWindow(env(), nullptr);

  QWidget* barWindow = m.bar->get_pIWindow(env());
  ASSERT_NE(barWindow, nullptr);
  // The submenu's and the item's top menu without its live window.
  m.bar->set_pIWindow(env(), nullptr);
  EXPECT_EQ(failedCheck([&] { m.submenu->setStyles(env(), 0x80000000, 0); }), "pIWTopMenu==NULL at omnuic1");
  EXPECT_EQ(failedCheck([&] { inner->setStyles(env(), 0x80000000, 0); }), "pIWTopMenu==NULL at omnuic1");
  m.bar->set_pIWindow(env(), barWindow);
  // A pending failure ends the change before anything is stored.
  setNylException(m.submenu, 7000, 1);
  const unsigned long submenuStyles = m.submenu->_get_ul_Styles(env());
  m.submenu->setStyles(env(), submenuStyles ^ 0x1, 0);
  EXPECT_EQ(m.submenu->_get_ul_Styles(env()), submenuStyles);
  EXPECT_EQ(failure(), "7000/1");

  PWindow* canvas = m.canvas;
  EXPECT_NE(failedCheck([&] { OmnuiControls::instance()->setMenuStyles(env(), 0, 0, canvas); }).find("NOT YET"),
            std::string::npos);
  EXPECT_NE(failedCheck([&] { OmnuiControls::instance()->setMenuItemAttributes(env(), 0, canvas); }).find("NOT YET"),
            std::string::npos);
  m.frame->deleteIWindow(env());
}

// A submenu is the menu its item opens, a pop-up menu a window of its own
// whose one item, named after the part, opens the menu of its items; items
// stand at their places, take their texts there and leave with their menus.
TEST(MenuParts, SubmenusAndPopUpMenusHoldTheirItemsLive) {
  ensureApplication();
  // The design's document, which a moved part marks changed; it outlives the parts.
  std::unique_ptr<TestDocument, PartDeleterOf> doc(newDocument());
  Menus m;
  m.frame->_set_l_Left(env(), 40);
  m.frame->_set_l_Bottom(env(), 30);
  m.item->_set_s_Text(env(), "File");
  auto texts = [](QWidget* menu) {
    std::string out;
    for (QAction* a : menu->actions()) out += a->text().toStdString() + "|";
    return out;
  };
  unsigned long id = 20;
  for (const char* text : {"Open", "Save"}) newPart<PTextWindow>("KAPESMenuItem", id++, m.submenu)->_set_s_Text(env(), text);
  auto* popup = newPart<KAPESPopUpMenu>("KAPESPopUpMenu", 40, m.frame.get());
  popup->_set_s_Name(env(), "Actions");
  for (const char* text : {"Copy", "Paste"}) newPart<PTextWindow>("KAPESMenuItem", id++, popup)->_set_s_Text(env(), text);
  m.frame->_set_p_GUIDO(env(), asGUIDO(doc.get()));
  for (PWindow* p = m.frame->getNextDeepPWindow(env(), false, 0); p; p = m.frame->getNextDeepPWindow(env(), true, 0))
    p->_set_p_GUIDO(env(), asGUIDO(doc.get()));
  m.frame->restorePWindow(env(), nullptr, -1);
  ASSERT_EQ(failure(), "");

  auto* bar = qobject_cast<QMenuBar*>(m.bar->get_pIWindow(env()));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 1);
  EXPECT_EQ(bar->actions()[0]->menu(), m.submenu->get_pIWindow(env()));
  EXPECT_EQ(texts(m.submenu->get_pIWindow(env())), "Open|Save|");

  QPointer<QWidget> frame = popup->get_pIFrameWindow(env());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parentWidget(), nullptr) << "a window of its own";
  auto* popupBar = qobject_cast<QMenuBar*>(popup->get_pIMenuBar(env()));
  ASSERT_NE(popupBar, nullptr);
  ASSERT_EQ(popupBar->actions().size(), 1);
  EXPECT_EQ(popupBar->actions()[0]->text().toStdString(), "Actions");
  popup->_set_s_Name(env(), "Tools");
  EXPECT_EQ(popupBar->actions()[0]->text().toStdString(), "Tools") << "a new name shows in its window";
  popup->_set_s_Name(env(), "Actions");
  EXPECT_EQ(popupBar->actions()[0]->menu(), popup->get_pIWindow(env()));
  EXPECT_EQ(popup->get_ulIMenuItemID(env()), 38u);
  EXPECT_EQ(texts(popup->get_pIWindow(env())), "Copy|Paste|");
  long x = 0, y = 0;
  popup->getPosition(env(), x, y);
  EXPECT_EQ(x, 40) << "not placed yet: at its frame's corner";
  EXPECT_EQ(y, 30);
  popup->setPosition(env(), 50, 60);
  EXPECT_EQ(frame->x(), 50) << "the window moves";
  popup->getPosition(env(), x, y);
  EXPECT_EQ(y, 60);
  // Moved by the user, the part takes the window's place and keeps its size.
  const long width = popup->_get_l_Width(env()), height = popup->_get_l_Height(env());
  frame->show();
  frame->move(90, frame->y() - 15);
  QApplication::processEvents();
  EXPECT_EQ(popup->_get_l_Left(env()), 90);
  EXPECT_EQ(popup->_get_l_Bottom(env()), 75);
  EXPECT_EQ(popup->_get_l_Width(env()), width);
  EXPECT_EQ(popup->_get_l_Height(env()), height);
  EXPECT_GT(doc->dirty, 0);
  EXPECT_EQ(failure(), "");

  // A new item at a place, a text, an item that goes.
  PWindow* added = makePart("KAPESMenuItem");
  added->_set_ul_ID(env(), 50);
  static_cast<PTextWindow*>(added)->_set_s_Text(env(), "Cut");
  added->makeIWindowWithIndex(env(), popup, true, false, false, 0, 0);
  EXPECT_EQ(texts(popup->get_pIWindow(env())), "Cut|Copy|Paste|");
  OmnuiControls::instance()->setControlText(env(), popup->children()[2], "Insert");
  OmnuiControls::instance()->setControlText(env(), popup, "Edit");
  EXPECT_EQ(popupBar->actions()[0]->text().toStdString(), "Edit");
  popup->deleteChild(env(), popup->children()[1]);
  EXPECT_EQ(texts(popup->get_pIWindow(env())), "Cut|Insert|");
  // An item moved onto the pop-up is owned by the pop-up's parent's window.
  PWindow* open = dynamic_cast<PContainerWindow*>(m.submenu)->children()[0];
  dynamic_cast<PContainerWindow*>(m.submenu)->moveChildPWindowToAnother(env(), open, popup, -1);
  ASSERT_EQ(failure(), "");
  EXPECT_EQ(open->get_pIWOwner(env()), m.frame->get_pIWindow(env()));
  m.item->deleteChild(env(), m.submenu);
  EXPECT_EQ(bar->actions()[0]->menu(), nullptr) << "the item opens no menu once its submenu went";

  m.frame->deleteIWindow(env());
  EXPECT_TRUE(frame.isNull()) << "the pop-up's window goes with its frame's";
  EXPECT_EQ(popup->get_pIWindow(env()), nullptr);
  EXPECT_EQ(popup->get_pIMenuBar(env()), nullptr);
}

TEST(FrameStyles, TheLiveFrameChangesInPlaceOrIsBuiltAnew) {
  ensureApplication();
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  frame->_set_s_Text(env(), "Orders");
  frame->_set_ul_Styles(env(), partstyle::kVisible | partstyle::kFrameMinimize);
  frame->restorePWindow(env(), nullptr, -1);
  QWidget* window = frame->get_pIWindow(env());
  ASSERT_NE(window, nullptr);
  auto word = [&](bool extended) { return OmnuiControls::windowStyleWord(frame->get_pIWindow(env()), extended); };
  EXPECT_EQ(word(false) & 0xFF0000, 0x20000u) << "the minimize button's bits";
  EXPECT_EQ(frame->getITitle(env()), nullptr);

  // A title bar: its bits and a title showing the part's text.
  frame->setStyles(env(), partstyle::kVisible | partstyle::kFrameMinimize | partstyle::kFrameTitleBar, 0);
  EXPECT_EQ(failure(), "");
  EXPECT_EQ(word(false) & 0xC00000, 0xC00000u);
  auto* title = qobject_cast<QLabel*>(frame->getITitle(env()));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Orders");
  frame->setStyles(env(), partstyle::kVisible | partstyle::kFrameMinimize, 0);
  EXPECT_EQ(word(false) & 0xC00000, 0u);
  EXPECT_EQ(frame->getITitle(env()), nullptr);
  // A new title shows the part's font; one that keeps the default font not.
  for (const unsigned long flags : {0x1UL /* bold */, 0x21UL /* bold, default font */}) {
    frame->fonts(env()).assign(1, FontRecord{14, flags, "Serif"});
    frame->setStyles(env(), partstyle::kVisible | partstyle::kFrameMinimize | partstyle::kFrameTitleBar, 0);
    QWidget* shown = frame->getITitle(env());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->font().bold(), !(flags & kFontDefault)) << flags;
    frame->setStyles(env(), partstyle::kVisible | partstyle::kFrameMinimize, 0);
  }
  frame->fonts(env()).clear();

  // Only the maximize button changes: the old buttons go, the new ones come.
  frame->setStyles(env(), partstyle::kVisible | partstyle::kFrameMaximize, 0);
  EXPECT_EQ(word(false) & 0x30000, 0x10000u);

  // Context help as a designer flag: a bit in each word.
  const unsigned long flags = frame->_get_ul_TolqaStyles(env());
  frame->setTolqaStyles(env(), flags | 0x1000000);
  EXPECT_EQ(word(false) & 0x2000, 0x2000u);
  EXPECT_EQ(word(true) & 0x400, 0x400u);
  EXPECT_EQ(frame->_get_ul_TolqaStyles(env()), flags | 0x1000000);
  frame->setTolqaStyles(env(), flags);
  EXPECT_EQ(word(false) & 0x2000, 0u);
  EXPECT_EQ(word(true) & 0x400, 0u);

  // A window whose style word reads 0: reason 61, the extended word is left.
  frame->get_pIWindow(env())->setProperty("partWindowStyle", QVariant::fromValue<qulonglong>(0));
  const unsigned long ext = word(true);
  frame->setTolqaStyles(env(), flags | 0x1000000);
  EXPECT_EQ(failure(), "11000/61");
  EXPECT_EQ(word(true), ext);
  frame->get_pIWindow(env())->setProperty("partWindowStyle", QVariant::fromValue<qulonglong>(0x10010000));
  // A live window that is no frame the builder made: reason 8, nothing changes.
  const QVariant pair = frame->get_pIWindow(env())->property("partFrameStyles");
  frame->get_pIWindow(env())->setProperty("partFrameStyles", QVariant());
  frame->setTolqaStyles(env(), flags | 0x1000000);
  EXPECT_EQ(failure(), "11000/8");
  EXPECT_EQ(word(false) & 0x2000, 0u);
  frame->get_pIWindow(env())->setProperty("partFrameStyles", pair);
  frame->setTolqaStyles(env(), flags);

  // A style the live frame cannot take in place builds it anew.
  frame->setStyles(env(), partstyle::kVisible | partstyle::kFrameNoIcon, 0);
  EXPECT_EQ(failure(), "");
  EXPECT_NE(frame->get_pIWindow(env()), nullptr);
  EXPECT_EQ(frame->_get_ul_Styles(env()), partstyle::kVisible | partstyle::kFrameNoIcon);
  EXPECT_NE(word(false), 0u) << "the new frame has its words again";
  frame->deleteIWindow(env());
}

TEST(FrameStyles, AFrameExtensionTakesTheSizeItIsOfferedAndATopMenuIsLeftAlone) {
  ensureApplication();
  PartPtr<KAPESFramePart> frame(newPart<KAPESFramePart>("KAPESFrameWindow", 1));
  PWindow* bar = newPart("KAPESMenuBar", 2, frame.get());
  PWindow* messages = newPart("KAPESMessageSubfile", 3, frame.get());
  frame->initializeChildAttributes(env(), messages);  // the frame extension's flag
  PWindow* canvas = newPart("KAPESCanvas", 4, frame.get());
  frame->restorePWindow(env(), nullptr, -1);
  ASSERT_NE(messages->get_pIWindow(env()), nullptr);
  const int width = messages->get_pIWindow(env())->width();
  EXPECT_FALSE(frame->setChildSizeAndPosition(env(), bar, 100, 50, 0, 0));
  EXPECT_TRUE(frame->setChildSizeAndPosition(env(), messages, 100, 37, 0, 0));
  EXPECT_EQ(messages->get_pIWindow(env())->height(), 37) << "it sizes up and down";
  EXPECT_EQ(messages->get_pIWindow(env())->width(), width);
  EXPECT_TRUE(frame->setChildSizeAndPosition(env(), canvas, 100, 37, 0, 0)) << "no extension: nothing to size";
  EXPECT_EQ(failure(), "");
  EXPECT_EQ(OmnuiControls::instance()->setChildSizeAndPosition(env(), 1, 2, canvas, messages), 2)
      << "no frame";
  frame->deleteIWindow(env());
}

}  // namespace
