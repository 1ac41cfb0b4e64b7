// The live menu parts offscreen on a frame made through the library's
// entries: a menu bar with items and a submenu, a pop-up menu, choices
// routed as events, hidden items coming back at their place, labels passed
// to linked parts and the refusals of the attribute checks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/controls/menuparts.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

// Parts get raw pointers to the doubles, the component and the frame window, so all of these must
// outlive the parts. The submenu and the pop-up stay null until a test builds them.
class MenuParts : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(createPersistentControl("KAPESFrameWindow", &framePersistent), 0);
    framePersistent->restore(testing::kFrameRecord);
    frameObject.pcontrol = framePersistent;
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = 1;
    ASSERT_EQ(createDynamicControl("KAPESFrameWindow", &frameObject, "", nullptr, nullptr, &component, &frame,
                                   &options),
              0);
    frameObject.dcontrol = frame;
    // The cast gives null when the live part's window is not a frame window, and the check below
    // then stops the test before the bar is built on it.
    frameWindow = dynamic_cast<IFrameWindow*>(frame->window());
    ASSERT_TRUE(frameWindow);
    bar = std::make_unique<MenuBarDControl>(descriptorOf(controlkit::ClassEnum::MenuBar), &barObject, "Win1",
                                            "Bar", 50, frameWindow, &component);
    bar->setOwnerWindow(frameWindow);
  }

  // The order follows the references: items point to their holder, the submenu was built on the
  // bar, and all of them were given the frame's window. Left to the member destructors, the parts
  // would go only after the frame was destroyed. The persistent control, from which the frame was
  // made, goes last.
  void TearDown() override {
    items.clear();
    submenu.reset();
    popUp.reset();
    bar.reset();
    destroyDynamicControl(frame);
    destroyPersistentControl(framePersistent);
  }

  // Builds an item in the given holder and makes it ready to fire events, then registers it under
  // its name so that the component can find it. A second item of the same name would replace the
  // first in that map. The returned reference stays valid while further items are added, because
  // the vector moves only the owning pointers.
  MenuItemDControl& item(const char* name, std::uint32_t id, MenuHolder& holder, const char* label,
                         IWindow* menuWindow = nullptr) {
    // The double lives on the heap because the part keeps its address; moving the owner into the
    // vector leaves that address unchanged.
    auto object = std::make_unique<PartDouble>();
    auto part = std::make_unique<MenuItemDControl>(descriptorOf(controlkit::ClassEnum::MenuItem), object.get(),
                                                   "Win1", name, id, menuWindow ? menuWindow : frameWindow, &holder,
                                                   &component);
    object->dcontrol = part.get();
    part->setLabel(IString(label));
    part->attachOptionalHandlers();
    part->enableActions(1);
    component.parts[name] = part.get();
    objects.push_back(std::move(object));
    items.push_back(std::move(part));
    return *items.back();
  }
  // Returns the part's answer code: 0 for an accepted value, another number for a refusal. The
  // value is a local copy, so nothing the part writes back reaches the caller.
  static std::int32_t setNumber(controlkit::DControl& part, const char* name, std::int32_t value) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return part.setAttributeValue(name, &type, &value);
  }
  // Starts at -1 so that a query that writes nothing cannot pass for a 0 or 1 switch.
  static std::int32_t number(controlkit::DControl& part, const char* name) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    std::int32_t value = -1;
    EXPECT_EQ(part.queryAttributeValue(name, &type, &value), 0);
    return value;
  }
  static std::int32_t setText(controlkit::DControl& part, const char* name, const char* value) {
    IString text(value);
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    return part.setAttributeValue(name, &type, &text);
  }
  // The ids of a menu level, in order.
  static std::vector<unsigned long> order(MenuHolder& holder) {
    // The submenu id picks the level within the menu, so the bar lists 101 and 102 while its
    // submenu lists 201 and 202.
    std::vector<unsigned long> ids;
    for (unsigned long i = 0; i < holder.menu().numberOfItems(holder.submenuId()); ++i)
      ids.push_back(holder.menu().itemIdAt(i, holder.submenuId()));
    return ids;
  }

  // Members are destroyed in reverse order, so the component is the last to go and the doubles go
  // after the items that point to them.
  ComponentDouble component;
  PControl* framePersistent = nullptr;
  PartDouble frameObject, barObject, submenuObject, popUpObject;
  controlkit::DControl* frame = nullptr;
  IFrameWindow* frameWindow = nullptr;
  std::unique_ptr<MenuBarDControl> bar;
  std::unique_ptr<VSubmenu> submenu;
  std::unique_ptr<VPopUpMenu> popUp;
  std::vector<std::unique_ptr<PartDouble>> objects;
  std::vector<std::unique_ptr<MenuItemDControl>> items;
};

TEST_F(MenuParts, ChoicesOfEnabledItemsAreRoutedAndCheckedItemsOfferTheirState) {
  MenuItemDControl& file = item("File", 101, *bar, "~File");
  // The submenu hangs below item 101 of the bar; the items that follow name it as their holder and
  // so land on its level.
  submenu = std::make_unique<VSubmenu>(descriptorOf(controlkit::ClassEnum::Submenu), &submenuObject, "Win1", "FileMenu",
                                       60, *bar, 101, frameWindow, &component);
  MenuItemDControl& open = item("Open", 201, *submenu, "~Open...");
  MenuItemDControl& save = item("Save", 202, *submenu, "~Save");
  item("Help", 102, *bar, "Help");
  // Each item's window is its menu entry, whose parent is the menu's window.
  auto* entry = dynamic_cast<controlkit::AMenuItem*>(open.window());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->parent(), frameWindow);
  EXPECT_EQ(entry->IMenuItem::id(), 201u);
  EXPECT_EQ(MenuItemDControl::of(open.window()), &open);
  // The mnemonic mark is translated on the way to the menu: "~File" reads back as "&File".
  EXPECT_EQ(bar->menu().itemText(101).str(), "&File");
  EXPECT_EQ(order(*bar), (std::vector<unsigned long>{101, 102}));
  EXPECT_EQ(order(*submenu), (std::vector<unsigned long>{201, 202}));
  // Positions count from 0 within the holder's own level, so 202 is at 1, while 101, an item of
  // the bar, is not found in the submenu and gives -1.
  EXPECT_EQ(submenu->indexOfItem(202), 1);
  EXPECT_EQ(submenu->indexOfItem(101), -1);
  EXPECT_EQ(bar->indexOfItem(102), 1);

  ASSERT_EQ(setNumber(save, "ENABLED", 0), 0);
  ASSERT_EQ(setNumber(open, "CHECKED", 1), 0);
  // The submenu's items are chosen through the bar's menu. Three choices give two events, as 202
  // is disabled.
  bar->menu().selectItem(201);
  bar->menu().selectItem(202);  // disabled: no choice
  bar->menu().selectItem(102);
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT Open MENUSELECT", "EVENT Help MENUSELECT"}));
  EXPECT_EQ(number(save, "ENABLED"), 0);
  EXPECT_EQ(number(open, "CHECKED"), 1);
  EXPECT_EQ(number(file, "CHECKED"), 0);

  VUV_ATTR_TYPE longType = controlkit::VUV_LONG;
  std::int32_t value = 0;
  // A link query answers 1 when it supplies a value, unlike the attribute calls, where 0 means
  // success.
  ASSERT_EQ(open.queryLinkAttributeValue("VALUE", &longType, &value), 1);
  EXPECT_NE(value, 0);
  EXPECT_EQ(open.queryLinkAttributeType("STRING"), controlkit::VUV_STRING);

  // The checks refuse what the descriptor does not take.
  EXPECT_EQ(setNumber(open, "CHECKED", 2), 39);
  // The code tells the kinds of refusal apart: 39 for a number outside the range, 2 for the link
  // on an item and for VISIBLE on the bar, 38 for querying FILENAME.
  EXPECT_EQ(setText(open, "ADDLINK", "Win1|Name"), 2);
  EXPECT_EQ(setNumber(*bar, "VISIBLE", 1), 2);
  EXPECT_EQ(setText(*bar, "USERDATA", "kept"), 0);
  IString label;
  VUV_ATTR_TYPE text = controlkit::VUV_STRING;
  EXPECT_EQ(open.queryAttributeValue("FILENAME", &text, &label), 38);
}

TEST_F(MenuParts, AHiddenItemComesBackAtItsPlaceWithItsState) {
  MenuItemDControl& first = item("First", 301, *bar, "First");
  MenuItemDControl& second = item("Second", 302, *bar, "Second");
  item("Third", 303, *bar, "Third");
  ASSERT_EQ(setNumber(second, "CHECKED", 1), 0);
  // Hiding takes the entry out of the menu, so its check mark and its place have to be remembered
  // elsewhere until it is shown again.
  ASSERT_EQ(setNumber(second, "VISIBLE", 0), 0);
  EXPECT_EQ(order(*bar), (std::vector<unsigned long>{301, 303}));
  // Hidden, it takes no state.
  EXPECT_EQ(setNumber(second, "ENABLED", 0), 0);
  EXPECT_EQ(number(second, "VISIBLE"), 0);
  ASSERT_EQ(setNumber(second, "VISIBLE", 1), 0);
  EXPECT_EQ(order(*bar), (std::vector<unsigned long>{301, 302, 303}));
  EXPECT_EQ(number(second, "CHECKED"), 1);
  // The set made while hidden answered 0 but was dropped, so the item is still enabled.
  EXPECT_EQ(number(second, "ENABLED"), 1);
  EXPECT_EQ(bar->menu().itemText(302).str(), "Second");

  // With 301 and 302 both hidden, the old position 1 no longer serves: 302 has to come in before
  // 303, at position 0. When 301 returns, it must in turn go before 302.
  setNumber(first, "VISIBLE", 0);
  setNumber(second, "VISIBLE", 0);
  setNumber(second, "VISIBLE", 1);
  EXPECT_EQ(order(*bar), (std::vector<unsigned long>{302, 303}));
  setNumber(first, "VISIBLE", 1);
  EXPECT_EQ(order(*bar), (std::vector<unsigned long>{301, 302, 303}));
  // Showing a shown item changes nothing.
  setNumber(first, "VISIBLE", 1);
  EXPECT_EQ(order(*bar), (std::vector<unsigned long>{301, 302, 303}));
}

TEST_F(MenuParts, LabelsAreResolvedAndLinkedPartsHearOfEachChange) {
  MenuItemDControl& source = item("Source", 401, *bar, "Start");
  MenuItemDControl& target = item("Target", 402, *bar, "Other");
  // Added as a target, the item is told at once.
  source.addLinkTarget(&target);
  QApplication::processEvents();
  EXPECT_EQ(bar->menu().itemText(402).str(), "Start");
  ASSERT_EQ(setText(source, "LABEL", "~Next"), 0);
  EXPECT_EQ(bar->menu().itemText(402).str(), "&Next");
  // Emptied so that the check below sees only what the repeated label causes.
  component.events.clear();
  // The same label again tells nobody.
  ASSERT_EQ(setText(source, "LABEL", "~Next"), 0);
  EXPECT_TRUE(component.events.empty());
  ASSERT_EQ(setText(source, "LABEL", "  *MSG0012"), 0);
  // The two leading blanks do not keep the label from being resolved, and they are passed on with
  // it: "resolved " and "  *MSG0012" together show three blanks.
  EXPECT_EQ(bar->menu().itemText(401).str(), "resolved   *MSG0012");
  // An item shows a picture beside its text; a file that is none changes nothing.
  EXPECT_EQ(setText(source, "FILENAME", "/nonexistent/picture.bmp"), 0);
  EXPECT_TRUE(source.imageFile().empty());
}

TEST_F(MenuParts, APopUpMenuOpensOnlyWithAnOwnerAndItems) {
  popUp = std::make_unique<VPopUpMenu>(descriptorOf(controlkit::ClassEnum::PopUpMenu), &popUpObject, "Win1", "Pop",
                                       70, frameWindow, &component);
  // Neither owner nor items exist yet, and the answer is 99, so the missing owner is reported
  // first. With an owner but no items it becomes 46.
  EXPECT_EQ(setNumber(*popUp, "VISIBLE", 1), 99);
  popUp->setOwner(frameWindow);
  EXPECT_EQ(setNumber(*popUp, "VISIBLE", 1), 46);
  item("Copy", 501, *popUp, "Copy");
  MenuItemDControl& paste = item("Paste", 502, *popUp, "Paste");
  setNumber(paste, "ENABLED", 0);
  EXPECT_EQ(popUp->indexOfItem(502), 1);
  EXPECT_EQ(setNumber(*popUp, "VISIBLE", 2), 39);
  EXPECT_EQ(setText(*popUp, "BACKMIX", "1:2:3"), 0);

  frameWindow->show();
  // Moves the pointer well away, so that the opening place does not depend on where it happened to
  // stand.
  QCursor::setPos(QPoint(-500, -500));
  ASSERT_EQ(setNumber(*popUp, "VISIBLE", 1), 0);
  EXPECT_EQ(number(*popUp, "VISIBLE"), 1);
  // The pointer stands outside the owner: the menu opens at its centre.
  const ISize size = frameWindow->size();
  // The place is measured within the owner: a frame 300 wide would give 150.
  EXPECT_EQ(popUp->lastOpenedAt().x(), size.width() / 2);
  // Asking an open menu to show again is accepted.
  EXPECT_EQ(setNumber(*popUp, "VISIBLE", 1), 0);
  popUp->menu().selectItem(501);
  popUp->menu().selectItem(502);
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT Copy MENUSELECT"}));
  setNumber(*popUp, "VISIBLE", 0);
  EXPECT_EQ(number(*popUp, "VISIBLE"), 0);
}

TEST_F(MenuParts, AFullMenuTakesNoFurtherItem) {
  // The ids run from 1000 upwards and must not reach 2000, the id of the extra item, so this
  // numbering holds for a capacity of up to 1000.
  for (std::uint32_t i = 0; i < MenuItemList::kCapacity; ++i)
    ASSERT_TRUE(item(("I" + std::to_string(i)).c_str(), 1000 + i, *bar, "x").placed());
  MenuItemDControl& extra = item("Extra", 2000, *bar, "Extra");
  // The refused item is still a complete part, owned and torn down like the others; it just has no
  // entry in the list or the menu.
  EXPECT_FALSE(extra.placed());
  EXPECT_EQ(bar->items().itemCount(), MenuItemList::kCapacity);
  EXPECT_FALSE(bar->menu().containsItem(2000));
  EXPECT_EQ(bar->indexOfItem(2000), -1);
}

}  // namespace
}  // namespace partrun
