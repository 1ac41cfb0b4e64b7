// The styles pages whose controls depend on each other: the frame window's
// frame styles and icon pages and the static text's styles page. Each
// click stores the whole page after the page's rules; Undo goes back to
// the controls as the page was built.
#include <QApplication>

#include <optional>
#include <string>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/kapenb/typepages/framestylespages.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/chartparts.h"
#include "gui/partmodel/parts/menuparts.h"
#include "gui/partmodel/parts/valueparts.h"

namespace {

using namespace pagetest;
namespace st = partstyle;

// What a control of a page shows: selected, and available.
struct Shown {
  unsigned long control;
  bool selected;
  // Independent of selected: a title bar that the sizing border forces is selected but not
  // available.
  bool enabled;
};

// Check boxes and radio buttons are tried in turn. An id that is neither, or is not on the page,
// records a failure and counts as not selected, so the test goes on to its other checks.
bool selectedOf(kapenb::PageDialog* page, unsigned long id) {
  IWindow* w = page->control(id);
  if (auto* box = dynamic_cast<ICheckBox*>(w)) return box->isSelected();
  if (auto* radio = dynamic_cast<IRadioButton*>(w)) return radio->isSelected();
  ADD_FAILURE() << "no button " << id;
  return false;
}

// Clicks the button itself instead of setting its state, so the page's rules and its storing run
// as they do for a user.
void click(kapenb::PageDialog* page, unsigned long id) {
  IWindow* w = page->control(id);
  if (auto* box = dynamic_cast<ICheckBox*>(w)) box->click();
  else if (auto* radio = dynamic_cast<IRadioButton*>(w)) radio->click();
  else ADD_FAILURE() << "no button " << id;
}

void expectShown(kapenb::PageDialog* page, const std::vector<Shown>& shown) {
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.control);
    EXPECT_EQ(selectedOf(page, s.control), s.selected);
    // A missing control has already been reported by selectedOf, since a cast of null gives null;
    // this stops before isEnabled is called on it. The ASSERT leaves this function but not the
    // test that called it.
    ASSERT_NE(page->control(s.control), nullptr);
    EXPECT_EQ(page->control(s.control)->isEnabled(), s.enabled);
  }
}

// The frame and static text tests derive from this for their tables of clicks; the tests of the
// other parts' pages use it directly.
class DependentStylesTest : public PageTest {
protected:
  // Turns to the page, clicks its controls in order and checks what it shows.
  static kapenb::PageDialog* clickThrough(kapenb::CommonNotebook& notebook, unsigned long dialogId,
                                          const std::vector<unsigned long>& clicks, const std::vector<Shown>& shown) {
    // Without a page nothing is clicked or checked, and null tells the caller, who asserts on it.
    // The order of the clicks counts, and an id given twice turns a box over and back.
    kapenb::PageDialog* page = turnTo(notebook, dialogId);
    if (!page) return nullptr;
    for (unsigned long id : clicks) click(page, id);
    expectShown(page, shown);
    return page;
  }
};

// The frame styles page.
constexpr unsigned long kNoBorder = nbid::frameStyles::kNone, kSizing = nbid::frameStyles::kSizingBorder,
                        kDialogBorder = nbid::frameStyles::kDialogBorder, kThin = nbid::frameStyles::kThinBorder;
// These form a chain: the border decides whether the title bar can be chosen, the title bar opens
// the system menu, and the system menu opens the buttons.
constexpr unsigned long kMinimize = nbid::frameStyles::kMinimizeButton, kSystemMenu = nbid::frameStyles::kSystemMenu,
                        kTitle = nbid::frameStyles::kTitleBar, kMaximize = nbid::frameStyles::kMaximizeButton;
// The background and task list boxes stand outside that chain and work with no border. The close
// button is at its end, with the other buttons.
constexpr unsigned long kBackground = nbid::frameStyles::kDialogBackground, kClose = nbid::frameStyles::kCloseButton,
                        kOffTaskList = nbid::frameStyles::kNotTaskList;
// Bits of the part's own word, read with _get_ul_TolqaStyles, and not of the window styles. The
// table therefore keeps two words for a case.
constexpr unsigned long kCloseBit = 0x1000000, kOffTaskListBit = 0x2000000;
// A sizing border with everything under it chosen, except the close button, whose bit has to be
// given separately.
constexpr unsigned long kFullFrame =
    st::kVisible | st::kFrameSizingBorder | st::kFrameTitleBar | st::kFrameSystemMenu | st::kFrameMinimize |
    st::kFrameMaximize;

class FrameStylesPage : public DependentStylesTest {};

TEST_F(FrameStylesPage, TheBorderDecidesTheTitleBarAndTheSystemMenuTheButtons) {
  struct Case {
    const char* what;
    // The two words the part holds before the notebook opens. They must obey the page's rules
    // here, because the test expects Undo to give back exactly these words.
    unsigned long styles, own;
    std::vector<unsigned long> clicks;
    std::vector<Shown> shown;
    // The same two words after the clicks and before Undo.
    unsigned long storedStyles, storedOwn;
  };
  const unsigned long thinTitled = st::kVisible | kapenb::kFrameThinBorder | st::kFrameTitleBar;
  // In the last row the order matters. Under a thin border the title bar is available; choosing it
  // opens the system menu, and that opens the minimize button. The stored word gains those three
  // bits, and the maximize button ends available but not chosen.
  const Case cases[] = {
      {"no border takes the title bar and everything under it away, in the part too",
       kFullFrame, kCloseBit, {kNoBorder},
       {{kTitle, false, false}, {kSystemMenu, false, false}, {kMinimize, false, false}, {kMaximize, false, false},
        {kClose, false, false}, {kBackground, false, true}},
       st::kVisible, 0},
      {"a sizing border forces the title bar; the system menu becomes available, not chosen",
       st::kVisible | kapenb::kFrameThinBorder, 0, {kSizing},
       {{kTitle, true, false}, {kSystemMenu, false, true}, {kMinimize, false, false}},
       st::kVisible | st::kFrameSizingBorder | st::kFrameTitleBar, 0},
      {"a dialog border makes the title bar available again without choosing it",
       st::kVisible, 0, {kDialogBorder},
       {{kTitle, false, true}, {kSystemMenu, false, false}},
       st::kVisible | kapenb::kFrameDialogBorder, 0},
      {"a thin border after none: the title bar available, not chosen",
       st::kVisible, 0, {kThin},
       {{kTitle, false, true}}, st::kVisible | kapenb::kFrameThinBorder, 0},
      {"taking the system menu away clears the buttons in one pass; back, they stay clear",
       kFullFrame, kCloseBit, {kSystemMenu, kSystemMenu},
       {{kSystemMenu, true, true}, {kMinimize, false, true}, {kMaximize, false, true}, {kClose, false, true}},
       st::kVisible | st::kFrameSizingBorder | st::kFrameTitleBar | st::kFrameSystemMenu, 0},
      {"the background and the task list box work with no border",
       st::kVisible, 0, {kBackground, kOffTaskList},
       {{kBackground, true, true}, {kOffTaskList, true, true}, {kTitle, false, false}},
       st::kVisible | st::kFrameDialogBackground, kOffTaskListBit},
      {"a title bar chosen under a thin border opens the system menu",
       st::kVisible | kapenb::kFrameThinBorder, 0, {kTitle, kSystemMenu, kMinimize},
       {{kSystemMenu, true, true}, {kMinimize, true, true}, {kMaximize, false, true}},
       thinTitled | st::kFrameSystemMenu | st::kFrameMinimize, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new part and notebook for each case, so no choice carries over from the row before.
    PartPtr part = makePart("KAPESFrameWindow");
    ASSERT_NE(part, nullptr);
    part->setStyles(env(), c.styles, 0);
    part->setTolqaStyles(env(), c.own | 0x10);  // a bit of another page
    auto notebook = open(part.get());
    ASSERT_NE(clickThrough(*notebook, nbid::frameStyles::kPage, c.clicks, c.shown), nullptr);
    EXPECT_EQ(part->_get_ul_Styles(env()), c.storedStyles);
    // In the first row the own word starts as 0x1000010. Taking the border away clears the close
    // bit and leaves 0x10.
    EXPECT_EQ(part->_get_ul_TolqaStyles(env()), c.storedOwn | 0x10) << "bits of no control stay";
    ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
    EXPECT_EQ(part->_get_ul_Styles(env()), c.styles) << "undo puts the opening bits back";
    EXPECT_EQ(part->_get_ul_TolqaStyles(env()), c.own | 0x10);
  }
}

TEST_F(FrameStylesPage, BitsThatBreakARuleAreShownCorrectedAndStoredAtTheFirstClick) {
  // No border but a title bar and a system menu.
  const unsigned long broken = st::kVisible | st::kFrameTitleBar | st::kFrameSystemMenu;
  // The bits are set directly on the part, which takes them as they are; the rules belong to the
  // page.
  PartPtr part = makePart("KAPESFrameWindow");
  part->setStyles(env(), broken, 0);
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::frameStyles::kPage);
  ASSERT_NE(page, nullptr);
  // With no border bit in the word the page selects the button for none, and its rules then clear
  // and disable the title bar and the system menu.
  expectShown(page, {{kNoBorder, true, true}, {kTitle, false, false}, {kSystemMenu, false, false}});
  EXPECT_EQ(part->_get_ul_Styles(env()), broken) << "opening the page writes nothing";
  // The background has nothing to do with the broken rule, but a click stores all of the page's
  // controls, so the title bar and system menu bits leave the part along with it.
  click(page, kBackground);
  EXPECT_EQ(part->_get_ul_Styles(env()), st::kVisible | st::kFrameDialogBackground);
  // Undo starts from the controls as they were before the rules ran, and
  // runs the rules again before it stores.
  ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  // So Undo does not bring back the word the part was opened with: the title bar and the system
  // menu return to the controls, and the rules clear them again before the store.
  EXPECT_EQ(part->_get_ul_Styles(env()), st::kVisible);
  expectShown(page, {{kTitle, false, false}, {kBackground, false, true}});
}

// The frame icon page.
class IconPage : public PageTest {
protected:
  // The chooser is shared by all file fields and outlives a test. The one set below refers to a
  // local variable of its test, so it must be gone before another test can call it.
  void TearDown() override {
    kapenb::FileField::setChooser(nullptr);
    PageTest::TearDown();
  }
  // Not zero while the icon style is on; the rest of the extended word is masked out.
  static unsigned long iconStyle(PWindow* p) { return p->_get_ul_ExtStyles(env()) & kapenb::kFrameIconExtStyle; }
};

TEST_F(IconPage, TheIconStyleFollowsTheFileNameOnApplyAndUndo) {
  struct Case {
    const char* start;
    const char* typed;
    const char* stored;
    // True exactly in the rows where the stored name is not empty.
    bool icon;
  };
  // The first row shows that blanks around a name are cut off, the second that a name of blanks
  // alone counts as empty and takes the icon style away.
  const Case cases[] = {
      {"", "  frame.ico ", "frame.ico", true},
      {"frame.ico", "   ", "", false},
      {"frame.ico", "other.ico", "other.ico", true},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.start + "] -> [" + c.typed + "]");
    PartPtr part = makePart("KAPESFrameWindow");
    part->setFileName(env(), c.start);
    // The icon style starts in step with the starting name, so the exact word can be expected back
    // after Undo. The 0x100 is in both cases and belongs to no control of the page.
    const unsigned long startExt = *c.start ? kapenb::kFrameIconExtStyle | 0x100 : 0x100;
    // setStyles writes both words, so the present window styles are passed along to stay as they
    // are.
    part->setStyles(env(), part->_get_ul_Styles(env()), startExt);
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::frameIcon::kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page, nbid::frameIcon::kIconFileField), c.start);
    type(page, nbid::frameIcon::kIconFileField, c.typed);
    // Typing alone is not checked: turning to another page is what applies the name and, with it,
    // the icon style.
    ASSERT_TRUE(notebook->turnToPage(0)) << "the page never keeps the user";
    EXPECT_EQ(std::string(part->getFileName(env())), c.stored);
    EXPECT_EQ(iconStyle(part.get()) != 0, c.icon);
    EXPECT_EQ(part->_get_ul_ExtStyles(env()) & 0x100, 0x100u) << "the other extended bits stay";
    // Sent while another page is in front, and it must still take back what the icon page stored.
    ASSERT_TRUE(notebook->command(kapenb::kCommandUndoAndClose));
    EXPECT_EQ(std::string(part->getFileName(env())), c.start);
    EXPECT_EQ(part->_get_ul_ExtStyles(env()), startExt);
    EXPECT_TRUE(messages_.empty());
  }
}

TEST_F(IconPage, BrowseStoresTheFileAtOnceAndTheBoxesTheirBitsUndoTakesAllBack) {
  PartPtr part = makePart("KAPESFrameWindow");
  // A bit that neither box of this page uses; it has to last through all the clicks and the Undo.
  part->setTolqaStyles(env(), 0x10);
  const unsigned long styles = part->_get_ul_Styles(env());
  std::string offered;
  // Answers in place of a file dialog. It notes the name it was offered and returns a fixed path.
  kapenb::FileField::setChooser([&](const std::string& initial, const std::string&) {
    offered = initial;
    return std::optional<std::string>("/icons/picked.ico");
  });
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::frameIcon::kPage);
  ASSERT_NE(page, nullptr);
  auto* browse = controlOf<IPushButton>(page, nbid::frameIcon::kBrowseButton);
  ASSERT_NE(browse, nullptr);
  // Browse needs no turn of the page: the part has the file name as soon as the click returns.
  browse->click();
  EXPECT_EQ(offered, "*.ico") << "an empty field offers the pattern";
  EXPECT_EQ(std::string(part->getFileName(env())), "/icons/picked.ico");
  EXPECT_EQ(iconStyle(part.get()), 0u) << "the icon style waits for apply";

  click(page, nbid::frameIcon::kMinimizedStart);
  // The 0x10 from the start and the box's 0x08 make 0x18.
  EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x18u) << "bit 0x08 at once";
  // This box has its bit in the window styles, so the own word must stay at 0x18.
  click(page, nbid::frameIcon::kAcceleratorTable);
  EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x18u) << "the other box leaves bit 0x08";
  EXPECT_EQ(part->_get_ul_Styles(env()), styles | st::kFrameAccelerators);
  // Off and on again. The bit ends set, which leaves Undo something to clear.
  click(page, nbid::frameIcon::kMinimizedStart);
  click(page, nbid::frameIcon::kMinimizedStart);
  EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x18u);

  // Leaving the page applies it, and the icon style that Browse left off now follows the picked
  // name.
  ASSERT_TRUE(notebook->turnToPage(0));
  EXPECT_NE(iconStyle(part.get()), 0u);
  // Back to the icon page before its own Undo, which is the command for a single page.
  ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::frameIcon::kPage)));
  ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(std::string(part->getFileName(env())), "");
  EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x10u);
  EXPECT_EQ(part->_get_ul_Styles(env()), styles);
  // Undo works the style out from the name it puts back, and that name is empty.
  EXPECT_EQ(iconStyle(part.get()), 0u) << "the style of the starting name";
  EXPECT_FALSE(selectedOf(page, nbid::frameIcon::kMinimizedStart));
  EXPECT_EQ(text(page, nbid::frameIcon::kIconFileField), "");
}

// A failure the part model leaves on the read of the file name is shown
// once; the icon style still follows the name as read, and nothing stays
// pending for the next step.
TEST_F(IconPage, AFailedFileNameReadIsShownAndTheStyleFollowsTheName) {
  PartPtr part = makePart("KAPESFrameWindow");
  part->setFileName(env(), "frame.ico");
  // The part has a file name but not the icon style, so a style found at the end must come from
  // this page being applied.
  part->setStyles(env(), part->_get_ul_Styles(env()), 0x100);
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::frameIcon::kPage);
  ASSERT_NE(page, nullptr);
  // Empties the list, so the check below sees just the messages of the page turn.
  messages_.clear();
  {
    // The field's name is compared with the stored one first.
    const TracedPartModel failing("_get_s_IconFilePath", 1);
    // The failure is in force inside this block alone; when it ends, the checks below read the
    // part in the normal way.
    ASSERT_TRUE(notebook->turnToPage(0)) << "the page never keeps the user";
  }
  EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageStoreFailed});
  EXPECT_EQ(env()->_major, ormel::NO_EXCEPTION);
  // The failed read does not stop the page: frame.ico is not an empty name, so the style is turned
  // on.
  EXPECT_NE(iconStyle(part.get()), 0u);
  EXPECT_EQ(std::string(part->getFileName(env())), "frame.ico");
}

// The static text's styles page.
constexpr unsigned long kWrap = nbid::staticTextStyles::kWordWrap, kTop = nbid::staticTextStyles::kTop,
                        kVCenter = nbid::staticTextStyles::kCentre2, kBottom = nbid::staticTextStyles::kBottom;
// The placement across. The up and down group is declared above, and its centre is nbid's
// kCentre2, while kCentre belongs here; the two are easily mixed up.
constexpr unsigned long kLeft = nbid::staticTextStyles::kLeft, kCentre = nbid::staticTextStyles::kCentre,
                        kRight = nbid::staticTextStyles::kRight;

class StaticTextStylesPage : public DependentStylesTest {};

TEST_F(StaticTextStylesPage, TwoPlacementGroupsAndWordWrapOnlyAtTheTopLeft) {
  // One row is a starting word, the clicks in order, what the controls then show and the word the
  // part then holds.
  struct Case {
    const char* what;
    unsigned long styles;
    std::vector<unsigned long> clicks;
    std::vector<Shown> shown;
    unsigned long stored;
  };
  // The one combination of the two groups in which word wrap can be chosen.
  const unsigned long topLeft = st::kVisible | st::kTextLeft | st::kTextTop;
  // The first two rows click nothing and expect the starting word, so they also show that opening
  // the page stores nothing. The other rows leave one group alone while they change the other, or
  // change neither.
  const Case cases[] = {
      {"a part at the top left opens with word wrap available",
       topLeft,
       {},
       {{kLeft, true, true}, {kTop, true, true}, {kWrap, false, true}},
       topLeft},
      {"the default placement (left, centred up and down) keeps word wrap unavailable",
       st::kVisible | st::kTextLeft | st::kTextVCenter,
       {},
       {{kLeft, true, true}, {kVCenter, true, true}, {kWrap, false, false}},
       st::kVisible | st::kTextLeft | st::kTextVCenter},
      {"top chosen: the placement across stays, word wrap becomes available",
       st::kVisible | st::kTextLeft | st::kTextVCenter,
       {kTop, kWrap},
       {{kLeft, true, true}, {kTop, true, true}, {kVCenter, false, true}, {kWrap, true, true}},
       topLeft | kapenb::kTextWordWrap},
      {"centre across takes word wrap away and clears it",
       topLeft | kapenb::kTextWordWrap,
       {kCentre},
       {{kCentre, true, true}, {kLeft, false, true}, {kTop, true, true}, {kWrap, false, false}},
       st::kVisible | st::kTextCenter | st::kTextTop},
      {"left again makes it available, not chosen",
       topLeft | kapenb::kTextWordWrap,
       {kCentre, kLeft},
       {{kLeft, true, true}, {kWrap, false, true}},
       topLeft},
      {"left with the bottom placement leaves it unavailable",
       st::kVisible | st::kTextRight | st::kTextBottom,
       {kLeft},
       {{kLeft, true, true}, {kBottom, true, true}, {kWrap, false, false}},
       st::kVisible | st::kTextLeft | st::kTextBottom},
      {"a drawing style and the group style change only their bits",
       topLeft,
       {nbid::staticTextStyles::kFillBackground, nbid::staticTextStyles::kGroup},
       {{nbid::staticTextStyles::kFillBackground, true, true}, {nbid::staticTextStyles::kGroup, true, true}},
       topLeft | kapenb::kTextFill | st::kGroup},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartPtr part = makePart("KAPESStaticText");
    ASSERT_NE(part, nullptr);
    part->setStyles(env(), c.styles, 0);
    auto notebook = open(part.get());
    kapenb::PageDialog* page = clickThrough(*notebook, nbid::staticTextStyles::kPage, c.clicks, c.shown);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(part->_get_ul_Styles(env()), c.stored);
    ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
    EXPECT_EQ(part->_get_ul_Styles(env()), c.styles);
    // Undo must bring back the availability as well. A part that started centred up and down lacks
    // the top bit, so word wrap is unavailable again even where the clicks had opened it.
    EXPECT_EQ(page->control(kWrap)->isEnabled(), (c.styles & topLeft) == topLeft);
  }
}

TEST_F(StaticTextStylesPage, TheDesignerBitPairChangesOnlyItsTwoBits) {
  PartPtr part = makePart("KAPESStaticText");
  // Neither bit belongs to the two boxes clicked below, so both must still be there in each value
  // that follows.
  part->setTolqaStyles(env(), 0x8001);
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::staticTextStyles::kPage);
  ASSERT_NE(page, nullptr);
  click(page, nbid::staticTextStyles::kFixedHeight);
  // Fixed height is 0x800, added to 0x8001.
  EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x8801u);
  // Fixed width adds 0x400 for 0x8C01, and the second click on fixed height takes 0x800 off again,
  // which leaves 0x8401. The boxes are independent: turning one off keeps the other.
  click(page, nbid::staticTextStyles::kFixedWidth);
  click(page, nbid::staticTextStyles::kFixedHeight);
  EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x8401u);
  ASSERT_TRUE(notebook->command(kapenb::kCommandUndoAndClose));
  EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x8001u);
}

}  // namespace

namespace {

// The styles pages of the other part types: a click stores the page, so a
// choice of a radio group leaves exactly its own bits of the group's field
// (a combined choice both of its bits), a check box turns only its bits,
// the other groups of a page keep their choices; Undo puts the word back.
TEST_F(DependentStylesTest, EveryStylesPageStoresItsChoicesAndUndoesThem) {
  using Word = unsigned long (*)(PWindow*);
  // A row names the word to look at by one of these functions. They capture nothing, so they
  // convert to plain function pointers.
  const Word windowWord = [](PWindow* p) { return p->_get_ul_Styles(env()); };
  const Word ownWord = [](PWindow* p) { return p->_get_ul_TolqaStyles(env()); };
  // This reader and the next two cast to one part class without a check, so a row must pair them
  // with that class.
  const Word graphWord = [](PWindow* p) { return dynamic_cast<KAPESGraph*>(p)->_get_ul_GraphStyles(env()); };
  const Word calendarWord = [](PWindow* p) { return dynamic_cast<KAPESCalendar*>(p)->_get_ul_CalendarStyles(env()); };
  const Word attributesWord = [](PWindow* p) { return dynamic_cast<KAPESMenuItem*>(p)->getAttributes(env()); };
  struct Case {
    const char* partClass;
    unsigned long dialog;
    std::vector<unsigned long> clicks;
    Word word;
    unsigned long field;     // the bits looked at
    unsigned long expected;  // of them, after the clicks (~0: each click turned them)
  };
  // For a box whose starting state the row does not fix. It cannot be mistaken for a real
  // expectation, since those lie inside the row's field.
  constexpr unsigned long kToggled = ~0ul;
  // The field spans all the bits of a group, so leftovers of an earlier choice show up. On the
  // graph page lines with bars stores 0x140 within 0x370; choosing lines afterwards must leave
  // 0x40 and clear 0x100. The list box does the same with 0x60, from which multiple selection
  // keeps one bit.
  const Case cases[] = {
      {"KAPESPushButton",
       nbid::pushButtonPress::kPage,
       {nbid::pushButtonPress::kHelpButton},
       windowWord,
       st::kButtonHelp,
       st::kButtonHelp},
      {"KAPESPushButton",
       nbid::pushButtonPress::kPage,
       {nbid::pushButtonPress::kHelpButton, nbid::pushButtonPress::kDefaultButton},
       ownWord,
       0x800000,
       0x800000},
      {"KAPESComboBox",
       nbid::comboBoxStyles::kPage,
       {nbid::comboBoxStyles::kDropDownNoTyping},
       windowWord,
       0x7,
       st::kComboReadOnly},
      {"KAPESComboBox",
       nbid::comboBoxStyles::kPage,
       {nbid::comboBoxStyles::kSortedValues},
       ownWord,
       0x10000000,
       kToggled},
      {"KAPESEntryField",
       nbid::entryFieldStyles::kPage,
       {nbid::entryFieldStyles::kRight},
       windowWord,
       0x6,
       st::kEntryRight},
      {"KAPESEntryField",
       nbid::entryFieldStyles::kPage,
       {nbid::entryFieldStyles::kRight, nbid::entryFieldStyles::kLeft},
       windowWord,
       0x6,
       0},
      {"KAPESEntryField",
       nbid::entryFieldStyles::kPage,
       {nbid::entryFieldStyles::kKeepsValue},
       ownWord,
       0x400000,
       kToggled},
      {"KAPESListBox", nbid::listBoxStyles::kPage, {nbid::listBoxStyles::kExtended}, windowWord, 0x60, 0x60},
      {"KAPESListBox",
       nbid::listBoxStyles::kPage,
       {nbid::listBoxStyles::kExtended, nbid::listBoxStyles::kMultiple},
       windowWord,
       0x60,
       st::kListMultipleSelect},
      {"KAPESListBox",
       nbid::listBoxStyles::kPage,
       {nbid::listBoxStyles::kMultiple, nbid::listBoxStyles::kSingle},
       windowWord,
       0x60,
       0},
      {"KAPESMessageSubfile",
       nbid::messageSubfileStyles::kPage,
       {nbid::messageSubfileStyles::kFixedHeight},
       ownWord,
       0x800,
       kToggled},
      {"KAPESMenuItem",
       nbid::menuItemStyles::kPage,
       {nbid::menuItemStyles::kSeparator},
       windowWord,
       0x1C,
       st::kMenuItemSeparator},
      {"KAPESMenuItem",
       nbid::menuItemStyles::kPage,
       {nbid::menuItemStyles::kPicture, nbid::menuItemStyles::kText},
       windowWord,
       0x1C,
       0},
      {"KAPESMenuItem",
       nbid::menuItemStyles::kPage,
       {nbid::menuItemStyles::kChecked},
       attributesWord,
       st::kMenuItemChecked,
       kToggled},
      {"KAPESMenuItem",
       nbid::menuItemStyles::kPage,
       {nbid::menuItemStyles::kUnavailable},
       attributesWord,
       st::kMenuItemDisabled,
       kToggled},
      {"KAPESOutlineBox", nbid::outlineBoxStyles::kPage, {nbid::outlineBoxStyles::kShadow}, windowWord, 0x4, kToggled},
      // Two groups on one page: the heading's placement leaves the data's.
      {"KAPESSubfileEntryField",
       nbid::subfileFieldStyles::kPage,
       {nbid::subfileFieldStyles::kRight},
       ownWord,
       0x3F0000,
       0x40000 | 0x80000},
      {"KAPESSubfileEntryField",
       nbid::subfileFieldStyles::kPage,
       {nbid::subfileFieldStyles::kRight2, nbid::subfileFieldStyles::kCentre},
       ownWord,
       0x3F0000,
       0x20000 | 0x200000},
      {"KAPESSpinButton",
       nbid::spinButtonStyles::kPage,
       {nbid::spinButtonStyles::kTexts, nbid::spinButtonStyles::kCentre},
       windowWord,
       0x36,
       0x10 | st::kSpinCenter},
      {"KAPESSpinButton", nbid::spinButtonStyles::kPage, {nbid::spinButtonStyles::kLeads}, ownWord, 0x400000, 0x400000},
      {"KAPESSpinButton",
       nbid::spinButtonStyles::kPage,
       {nbid::spinButtonStyles::kLeads, nbid::spinButtonStyles::kFollows},
       ownWord,
       0x400000,
       0},  // checked means clear
      {"KAPESStatusBar",
       nbid::statusBarStyles::kPage,
       {nbid::statusBarStyles::kOneText},
       ownWord,
       0x20000000,
       0x20000000},
      {"KAPESGraph", nbid::graphStyles::kPage, {nbid::graphStyles::kLinesBars}, graphWord, 0x370, 0x140},
      {"KAPESGraph",
       nbid::graphStyles::kPage,
       {nbid::graphStyles::kLinesBars, nbid::graphStyles::kLines},
       graphWord,
       0x370,
       0x40},
      {"KAPESGraph", nbid::graphStyles::kPage, {nbid::graphStyles::kNone2}, graphWord, 0x4, 0},
      {"KAPESGraph", nbid::graphStyles::kPage, {nbid::graphStyles::kBelow}, graphWord, 0x3, 0x2},
      {"KAPESCalendar",
       nbid::calendarDays::kPage,
       {nbid::calendarDays::kDayNamesOneLetter, nbid::calendarDays::kBottomLeft},
       calendarWord,
       0xFF0,
       0x800 | 0x200},
      {"KAPESCalendar",
       nbid::calendarStyles::kPage,
       {nbid::calendarStyles::kSunken},
       calendarWord,
       0x3000000,
       0x2000000},
      {"KAPESCalendar",
       nbid::calendarStyles::kPage,
       {nbid::calendarStyles::kVerticalLines},
       calendarWord,
       0x40000,
       kToggled},
  };
  for (const Case& c : cases) {
    // Takes the last click for the trace, so a row must have at least one.
    SCOPED_TRACE(std::string(c.partClass) + " " + std::to_string(c.dialog) + " " + std::to_string(c.clicks.back()));
    PartPtr part = makePart(c.partClass);
    ASSERT_NE(part, nullptr);
    // Compared as a string, because two char pointers would compare addresses. Both placement
    // groups start with a known choice: clicking kRight turns 0x10000 into 0x40000 and keeps
    // 0x80000, while kRight2 turns 0x80000 into 0x200000 and kCentre turns 0x10000 into 0x20000.
    if (c.partClass == std::string("KAPESSubfileEntryField")) part->setTolqaStyles(env(), 0x10000 | 0x80000);
    // Read after the preset and before the notebook opens, as this is the word that Undo has to
    // restore.
    const unsigned long before = c.word(part.get());
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, c.dialog);
    ASSERT_NE(page, nullptr);
    for (unsigned long id : c.clicks) click(page, id);
    const unsigned long after = c.word(part.get());
    // A box that started set must end clear and the other way round, which the exclusive or covers
    // without knowing the part's default.
    if (c.expected == kToggled)
      EXPECT_EQ(after, before ^ c.field) << "only the box's bits turn";
    else
      EXPECT_EQ(after & c.field, c.expected);
    // Looks at the rest of the same word; a change to one of the part's other words would not be
    // noticed here.
    EXPECT_EQ(after & ~c.field, before & ~c.field) << "bits of other controls stay";
    ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
    EXPECT_EQ(c.word(part.get()), before);
  }
}

}  // namespace

namespace {

TEST_F(DependentStylesTest, TheCalendarsFirstDayOfTheWeekIsItsStyleWordsField) {
  struct Case {
    // Three bits that hold the day's number times 0x100000.
    unsigned long field;     // as the part holds it
    unsigned long shown;     // list index, Sunday first
    unsigned long choose;    // then chosen
    unsigned long stored;    // the field afterwards
  };
  // In the first row 0x300000 is day 3, shown at index 3, and choosing index 1 stores 0x100000.
  // The value 7 has no entry of its own among the seven days and is shown at index 0.
  const Case cases[] = {
      {0x300000, 3, 1, 0x100000},  // Wednesday, then Monday
      {0x700000, 0, 6, 0x600000},  // 7 counts as Sunday
      {0x200000, 2, 0, 0},         // Sunday is 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    PartPtr part = makePart("KAPESCalendar");
    auto* calendar = dynamic_cast<KAPESCalendar*>(part.get());
    ASSERT_NE(calendar, nullptr);
    // The calendar's other bits are kept from its defaults, so the comparisons below cover the
    // whole word and not just the day.
    const unsigned long others = calendar->_get_ul_CalendarStyles(env()) & ~0x700000ul;
    calendar->_set_ul_CalendarStyles(env(), others | c.field);
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::calendarStyles::kPage);
    ASSERT_NE(page, nullptr);
    auto* days = controlOf<IBaseListControl>(page, nbid::calendarStyles::kFirstDayWeekList);
    ASSERT_NE(days, nullptr);
    ASSERT_EQ(days->count(), 7u);
    EXPECT_EQ(days->selection(), c.shown);
    // The choice reaches the part at once, with no turn of the page.
    days->select(c.choose);
    EXPECT_EQ(calendar->_get_ul_CalendarStyles(env()), others | c.stored) << "the other bits stay";
    ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
    // Undo chooses the day in the list again and does not put the old word back. A field of 7 was
    // shown as Sunday, so it comes back as 0.
    EXPECT_EQ(calendar->_get_ul_CalendarStyles(env()) & 0x700000, c.field == 0x700000 ? 0 : c.field)
        << "undo chooses the day shown at the start";
    EXPECT_EQ(days->selection(), c.shown);
  }
  EXPECT_TRUE(messages_.empty());
}

}  // namespace

namespace {

TEST_F(DependentStylesTest, TheStatusBarsPanesAreEditedOneAtATimeAndWrittenTogether) {
  PartPtr part = makePart("KAPESStatusBar");
  auto* bar = dynamic_cast<KAPESStatusBar*>(part.get());
  ASSERT_NE(bar, nullptr);
  // A pane is one number: the size times 100, the first option times 10, and the second option. So
  // 2021 is size 20 with options 2 and 1, and 3000 is size 30 with both options 0.
  const unsigned short start[5] = {5012, 3000, 2021, 0, 0};
  // The part counts the panes from 0 and the page's spin button from 1, so pane 3 below is index
  // 2.
  for (unsigned i = 0; i < 5; ++i) bar->setPane(i, start[i]);
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::statusBarStyles::kPage);
  ASSERT_NE(page, nullptr);
  auto* pane = controlOf<ISpinButton>(page, nbid::statusBarStyles::kPaneSpin);
  auto* size = controlOf<ISpinButton>(page, nbid::statusBarStyles::kSizePercentSpin);
  ASSERT_TRUE(pane && size);
  // 5012: size 50, first option 1, second option 2.
  EXPECT_EQ(pane->value(), 1);
  EXPECT_EQ(size->value(), 50);
  // A first option of 1 is the centre placement, and a second option of 2 is the raised border.
  EXPECT_TRUE(selectedOf(page, nbid::statusBarStyles::kCentre));
  EXPECT_TRUE(selectedOf(page, nbid::statusBarStyles::kRaised));
  EXPECT_TRUE(selectedOf(page, nbid::statusBarStyles::kPanes)) << "the page's other group keeps its choice";

  // The size and both option groups now have to show 2021, which gives 20, right and sunken.
  pane->spinTo(3);
  EXPECT_EQ(size->value(), 20);
  EXPECT_TRUE(selectedOf(page, nbid::statusBarStyles::kRight));
  EXPECT_TRUE(selectedOf(page, nbid::statusBarStyles::kSunken));
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(bar->pane(i), start[i]) << "choosing a pane writes nothing";
  // Left is 0 as the first option, so 2021 becomes 2001; the size and the sunken border are kept.
  click(page, nbid::statusBarStyles::kLeft);
  EXPECT_EQ(bar->pane(2), 2001u);
  // The window has to be on screen and its events handled before a field can hold the focus, which
  // the next checks need.
  notebook->frame().show();
  QApplication::processEvents();
  // Puts the focus in another field first, so the later check on the size field cannot pass
  // because the focus was there all along.
  pane->setFocus();
  ASSERT_TRUE(pane->hasFocus());
  size->spinTo(35);
  // 35 times 100, with the options 0 and 1 unchanged.
  EXPECT_EQ(bar->pane(2), 3501u);
  EXPECT_TRUE(size->hasFocus()) << "a stored size leaves the focus in its field";
  size->spinTo(250);  // as typed: beyond the arrows' range
  EXPECT_EQ(bar->pane(2), 3501u) << "a size above 100 is not stored";
  // Without a border 3501 would become 3500, but the pane is written as one number, and the size
  // in the field is still 250.
  click(page, nbid::statusBarStyles::kNone);
  EXPECT_EQ(bar->pane(2), 3501u) << "nor by the next choice";
  // A valid size lets the pane be stored again, and the choice made in between goes with it: size
  // 40, left and no border give 4000.
  size->spinTo(40);
  EXPECT_EQ(bar->pane(2), 4000u);
  for (unsigned i : {0u, 1u, 3u, 4u}) EXPECT_EQ(bar->pane(i), start[i]);

  // One Undo covers all the panes, including those that were not on show.
  ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(bar->pane(i), start[i]);
  // The spin button stays on pane 3, so the size field must show 20 again and not the 50 of pane
  // 1.
  EXPECT_EQ(size->value(), 20) << "pane 3 as it started";
}

}  // namespace
