// The pages of whole-number settings: typed values accepted or refused with
// the page's message, the scroll bar's styles, the multi-line edit's boxes
// kept in step, the graph's labels, and Undo and Cancel.
#include <QApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/notebook.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"

namespace {

using namespace pagetest;

using Read = std::function<unsigned long(PWindow*)>;

// Turns a getter into a plain function that fits Read, taking the member pointer as a template
// argument. Part must be the class that declares the getter, because a member pointer given as a
// template argument is not converted from base to derived. The timer fields therefore name
// KAPESIntervalPart here, although their setters cast to KAPESTimer.
template <typename Part, unsigned long (Part::*get)(ormel::Environment*) const>
unsigned long attribute(PWindow* p) {
  return (dynamic_cast<Part*>(p)->*get)(env());
}

// Ties an entry field to the part attribute behind it. set and read go straight to the part and
// bypass the notebook, so a test can tell what was stored from what the page merely shows.
struct Field {
  const char* partClass;
  // dialog is the id given to turnTo to reach the page, control the id of the entry field on it.
  unsigned long dialog, control;
  unsigned long opening;  // stored before the notebook opens
  std::function<void(PWindow*, unsigned long)> set;
  Read read;
};

// The tests refer to these objects by address, so the address also identifies the field, as in the
// comparison with &kScrollRange.
const Field kRange{
    "KAPESProgressBar",
    nbid::progressBar::kPage,
    nbid::progressBar::kRangeField,
    100,
    [](PWindow* p, unsigned long v) { dynamic_cast<KAPESProgressBar*>(p)->_set_ul_ProgressRange(env(), v); },
    attribute<KAPESProgressBar, &KAPESProgressBar::_get_ul_ProgressRange>};
const Field kStep{"KAPESProgressBar",
                  nbid::progressBar::kPage,
                  nbid::progressBar::kStepSizeField,
                  10,
                  [](PWindow* p, unsigned long v) { dynamic_cast<KAPESProgressBar*>(p)->_set_ul_StepSize(env(), v); },
                  attribute<KAPESProgressBar, &KAPESProgressBar::_get_ul_StepSize>};
const Field kInterval{"KAPESTimer",
                      nbid::timer::kPage,
                      nbid::timer::kIntervalField,
                      100,
                      [](PWindow* p, unsigned long v) { dynamic_cast<KAPESTimer*>(p)->_set_ul_Interval(env(), v); },
                      attribute<KAPESIntervalPart, &KAPESIntervalPart::_get_ul_Interval>};
const Field kMultiplier{"KAPESTimer",
                        nbid::timer::kPage,
                        nbid::timer::kMultiplierField,
                        1,
                        [](PWindow* p, unsigned long v) { dynamic_cast<KAPESTimer*>(p)->_set_ul_Multiplier(env(), v); },
                        attribute<KAPESIntervalPart, &KAPESIntervalPart::_get_ul_Multiplier>};
// The visible item count on the same page depends on this range, so a test that uses this field
// also has to give the part a count that fits.
const Field kScrollRange{"KAPESVScrollBar",
                         nbid::scrollBar::kPage,
                         nbid::scrollBar::kRangeField,
                         30,
                         [](PWindow* p, unsigned long v) { dynamic_cast<KAPESScrollBar*>(p)->_set_ul_Range(env(), v); },
                         attribute<KAPESScrollBar, &KAPESScrollBar::_get_ul_Range>};
// Unlike the other fields here, this one accepts 0 and the full 32-bit range.
const Field kMaxBytes{
    "KAPESMultiLineEdit",
    nbid::multiLineEdit::kPage,
    nbid::multiLineEdit::kMaximumSizeBytesField,
    100,
    [](PWindow* p, unsigned long v) { dynamic_cast<KAPESMultiLineEdit*>(p)->_set_ul_MaxBytes(env(), v); },
    attribute<KAPESMultiLineEdit, &KAPESMultiLineEdit::_get_ul_MaxBytes>};

// Adds nothing to PageTest; it gives these tests a suite name of their own.
class RangePages : public PageTest {};

// Runs every case on a new part and notebook: store the opening value, type, press OK, check the
// part and the messages, then undo. A refused text must leave the opening value in the part and
// the page in front.
TEST_F(RangePages, TypedNumbersAreStoredOrRefusedWithThePagesMessage) {
  struct Case {
    const Field* field;
    const char* typed;
    unsigned long message;  // 0: accepted
    // What the part holds after OK; for a refused text this is the field's opening value.
    unsigned long stored;
  };
  // The numbers sit on both sides of the limits: 99 and 100 for the interval, 32767 and 32768 for
  // the scroll range. Some would slip through if they were cut to a smaller type before the check:
  // 70000 cut to 16 bits is 4464, a valid interval, and 4294967296 cut to 32 bits is 0, a valid
  // maximum size. Signs, blanks, fractions and exponents are refused, while leading zeros are
  // accepted, so 00010 stores 10.
  const Case cases[] = {
      {&kRange, "65535", 0, 65535},
      {&kRange, "00010", 0, 10},
      {&kRange, "65536", nbtext::kRangeMustWholeNumber, 100},
      {&kRange, "0", nbtext::kRangeMustWholeNumber, 100},
      {&kRange, " 5", nbtext::kRangeMustWholeNumber, 100},
      {&kRange, "+5", nbtext::kRangeMustWholeNumber, 100},
      {&kRange, "1.5", nbtext::kRangeMustWholeNumber, 100},
      {&kRange, "", nbtext::kRangeMustWholeNumber, 100},
      {&kRange, "12abc", nbtext::kRangeMustWholeNumber, 100},
      {&kStep, "500", 0, 500},
      {&kStep, "0", nbtext::kStepSizeMustWhole, 10},
      {&kInterval, "100", 0, 100},
      {&kInterval, "99", nbtext::kIntervalMustWholeNumber, 100},
      {&kInterval, "65535", 0, 65535},
      {&kInterval, "65536", nbtext::kIntervalMustWholeNumber, 100},
      {&kInterval, "70000", nbtext::kIntervalMustWholeNumber, 100},
      {&kInterval, "4294967296", nbtext::kIntervalMustWholeNumber, 100},
      {&kMultiplier, "0", nbtext::kMultiplierMustWholeNumber, 1},
      {&kMultiplier, "1", 0, 1},
      {&kMultiplier, "65535", 0, 65535},
      {&kMultiplier, "65536", nbtext::kMultiplierMustWholeNumber, 1},
      {&kMultiplier, "-1", nbtext::kMultiplierMustWholeNumber, 1},
      {&kScrollRange, "32767", 0, 32767},
      {&kScrollRange, "32768", nbtext::kRangeMustWholeNumber2, 30},
      {&kScrollRange, "0", nbtext::kRangeMustWholeNumber2, 30},
      {&kMaxBytes, "0", 0, 0},
      {&kMaxBytes, "4294967295", 0, 4294967295ul},
      {&kMaxBytes, "4294967296", nbtext::kMaximumSizeMustWhole, 100},
      {&kMaxBytes, "1e3", nbtext::kMaximumSizeMustWhole, 100},
  };
  for (const Case& c : cases) {
    // The control id is part of the trace because two fields can share a part class, as the range
    // and the step size do.
    SCOPED_TRACE(std::string(c.field->partClass) + " " + std::to_string(c.field->control) + " [" + c.typed + "]");
    PartPtr part = makePart(c.field->partClass);
    ASSERT_NE(part, nullptr);
    // Must come before open, since the value the part holds at that moment is the one the page
    // shows and undo returns to.
    c.field->set(part.get(), c.field->opening);
    // One visible item fits every range from 1 up, so the outcome depends on the typed range alone
    // and not on the visible items check.
    if (c.field == &kScrollRange) dynamic_cast<KAPESScrollBar*>(part.get())->_set_ul_VisibleItems(env(), 1);
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, c.field->dialog);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page, c.field->control), std::to_string(c.field->opening));
    type(page, c.field->control, c.typed);
    // Cleared after typing, so the comparison below sees just what OK reports.
    messages_.clear();
    EXPECT_EQ(notebook->command(kapenb::kCommandOk), c.message == 0);
    EXPECT_EQ(c.field->read(part.get()), c.stored);
    EXPECT_EQ(messages_, c.message ? std::vector<unsigned long>{c.message} : std::vector<unsigned long>{});
    // A refusal keeps the notebook open and on the page with the refused field, where the text can
    // be corrected.
    if (c.message) {
      EXPECT_FALSE(notebook->isClosed());
      EXPECT_EQ(notebook->currentPage(), notebook->pageIndexOfDialog(c.field->dialog));
    }
    // Cancel puts the opening value back, in the part and on the page.
    notebook->command(kapenb::kCommandUndoAndClose);
    // This holds for accepted values too: after OK has stored 65535 in the range, the part must be
    // back at 100. The opening values and the page therefore have to outlast a successful OK.
    EXPECT_EQ(c.field->read(part.get()), c.field->opening);
    EXPECT_EQ(text(page, c.field->control), std::to_string(c.field->opening));
  }
}

// A starting value the part model fails to read shows the store failure
// once, and the failure does not stay pending for the page's next step.
TEST_F(RangePages, AStartingValueThatCannotBeReadIsShownAsAFailure) {
  // The second member is the name of the getter that is made to fail for that field.
  const std::pair<const Field*, const char*> cases[] = {{&kMaxBytes, "_get_ul_MaxBytes"},
                                                        {&kRange, "_get_ul_ProgressRange"}};
  for (const auto& [field, getter] : cases) {
    SCOPED_TRACE(getter);
    PartPtr part = makePart(field->partClass);
    ASSERT_NE(part, nullptr);
    field->set(part.get(), field->opening);
    messages_.clear();
    // Declared outside the block so that the notebook and its page outlive the failing model and
    // can be checked once reads work again.
    std::unique_ptr<kapenb::CommonNotebook> notebook;
    kapenb::PageDialog* page = nullptr;
    {
      // Lives through both the opening and the turn, so the failure is met whichever of the two
      // reads the starting value.
      const pagetest::TracedPartModel failing(getter);
      notebook = open(part.get());
      page = turnTo(*notebook, field->dialog);
    }
    ASSERT_NE(page, nullptr);
    // Comparing the whole list also proves that the message came once and that no other message
    // came with it.
    EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageStoreFailed});
    // The environment is shared by the calls made here, so an exception left in it could be taken
    // for a failure of a later, unrelated call.
    EXPECT_EQ(env()->_major, ormel::NO_EXCEPTION);
  }
}

// Applying a page is not all or nothing: fields are stored in turn, and a refusal stops the page
// turn without taking back what was stored before it. Here the range becomes 200 although the step
// size "x" keeps the page in front.
TEST_F(RangePages, AValidFieldIsStoredBeforeALaterOneRefuses) {
  PartPtr part = makePart("KAPESProgressBar");
  auto* bar = dynamic_cast<KAPESProgressBar*>(part.get());
  bar->_set_ul_ProgressRange(env(), 100);
  bar->_set_ul_StepSize(env(), 10);
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::progressBar::kPage);
  ASSERT_NE(page, nullptr);
  type(page, nbid::progressBar::kRangeField, "200");
  type(page, nbid::progressBar::kStepSizeField, "x");
  EXPECT_FALSE(notebook->turnToPage(0));
  // The messages are not cleared beforehand, so this also shows that opening the notebook and
  // typing reported nothing.
  EXPECT_EQ(messages_, std::vector<unsigned long>{nbtext::kStepSizeMustWhole});
  EXPECT_EQ(bar->_get_ul_ProgressRange(env()), 200u);
  EXPECT_EQ(bar->_get_ul_StepSize(env()), 10u);
}

// The limit for the visible items is the range typed beside them, not the one stored in the part.
// The check boxes on this page wait for the numbers: they are stored when the page is applied and
// accepted.
TEST_F(RangePages, ScrollBarVisibleItemsAreBoundByTheRangeTypedAndStylesStoredWithThem) {
  struct Case {
    const char* range;
    const char* visible;
    unsigned long message;
  };
  // The part starts with a range of 30, which tells the two limits apart: 21 of 20 would pass
  // against the stored 30, and 40 of 50 would fail against it.
  for (const Case& c : {Case{"20", "20", 0}, Case{"20", "21", nbtext::kVisibleItemsMustWhole}, Case{"50", "40", 0},
                        Case{"30", "0", nbtext::kVisibleItemsMustWhole}}) {
    SCOPED_TRACE(std::string(c.range) + "/" + c.visible);
    PartPtr part = makePart("KAPESHScrollBar");
    auto* bar = dynamic_cast<KAPESScrollBar*>(part.get());
    bar->_set_ul_Range(env(), 30);
    bar->_set_ul_VisibleItems(env(), 5);
    // Read back instead of assumed, so the checks below work with whatever styles a new part has.
    const unsigned long styles = part->_get_ul_Styles(env());
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::scrollBar::kPage);
    ASSERT_NE(page, nullptr);
    auto* tabStop = controlOf<ICheckBox>(page, nbid::scrollBar::kTabStop);
    auto* group = controlOf<ICheckBox>(page, nbid::scrollBar::kGroup);
    EXPECT_EQ(tabStop->isSelected(), (styles & 0x00020000) != 0);
    // Both boxes are clicked once, so both bits flip whatever their starting state.
    tabStop->click();
    group->click();
    EXPECT_EQ(part->_get_ul_Styles(env()), styles) << "the boxes are stored with the numbers";
    type(page, nbid::scrollBar::kRangeField, c.range);
    type(page, nbid::scrollBar::kVisibleItemsField, c.visible);
    messages_.clear();
    EXPECT_EQ(notebook->command(kapenb::kCommandOk), c.message == 0);
    // When the visible items are refused, the clicked boxes must not reach the part either, so the
    // styles are still the opening ones.
    if (c.message) {
      EXPECT_EQ(messages_, std::vector<unsigned long>{c.message});
      EXPECT_EQ(bar->_get_ul_VisibleItems(env()), 5u);
      EXPECT_EQ(part->_get_ul_Styles(env()), styles);
    } else {
      EXPECT_EQ(bar->_get_ul_VisibleItems(env()), std::stoul(c.visible));
      // 0x00030000 covers the two boxes, with 0x00020000 for the tab stop. The exclusive or gives
      // the flipped state: if just the tab stop was set before, just the group bit is set now.
      EXPECT_EQ(bar->_get_ul_Styles(env()) & 0x00030000, (styles ^ 0x00030000) & 0x00030000);
      EXPECT_EQ(bar->_get_ul_Styles(env()) & ~0x00030000ul, styles & ~0x00030000ul) << "the orientation stays";
    }
    // Must restore the same values after an accepted OK, which changed the part, and after a
    // refused one.
    notebook->command(kapenb::kCommandUndoAll);
    EXPECT_EQ(part->_get_ul_Styles(env()), styles);
    EXPECT_EQ(bar->_get_ul_Range(env()), 30u);
    EXPECT_EQ(bar->_get_ul_VisibleItems(env()), 5u);
  }
}

// When the part changes from outside while the page is open, the page has to refresh its boxes
// without overwriting a number that is typed but not yet applied.
TEST_F(RangePages, AScrollBarNoticeShowsTheStylesAndKeepsTheTypedNumbers) {
  PartPtr part = makePart("KAPESVScrollBar");
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::scrollBar::kPage);
  ASSERT_NE(page, nullptr);
  type(page, nbid::scrollBar::kRangeField, "77");
  const unsigned long styles = part->_get_ul_Styles(env());
  // Changes the tab stop bit directly on the part, behind the page's back; the extended styles are
  // passed through as they are.
  part->setStyles(env(), styles ^ 0x00020000, part->_get_ul_ExtStyles(env()));
  page->attributeChanged("size");
  // The bit was flipped, so the box must show the opposite of the state saved in styles.
  EXPECT_EQ(controlOf<ICheckBox>(page, nbid::scrollBar::kTabStop)->isSelected(), (styles & 0x00020000) == 0);
  EXPECT_EQ(text(page, nbid::scrollBar::kRangeField), "77");
}

// Undoing the boxes puts the opening styles back without marking the part
// changed, whether the page's Undo or the notebook's Cancel does it.
TEST_F(RangePages, UndoingTheScrollBarBoxesLeavesThePartUnchanged) {
  // Both commands run the same scenario on a new part, since each is a separate way to the same
  // undo.
  for (unsigned long command : {kapenb::kCommandPageUndo, kapenb::kCommandCancel}) {
    SCOPED_TRACE(command);
    PartPtr part = makePart("KAPESVScrollBar");
    const unsigned long styles = part->_get_ul_Styles(env());
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::scrollBar::kPage);
    ASSERT_NE(page, nullptr);
    controlOf<ICheckBox>(page, nbid::scrollBar::kTabStop)->click();
    controlOf<ICheckBox>(page, nbid::scrollBar::kGroup)->click();
    // Leaving the page applies it.
    ASSERT_TRUE(notebook->turnToPage(0));
    // Unlike the multi-line edit's boxes, these reach the part when the page is left, not when
    // they are clicked.
    EXPECT_NE(part->_get_ul_Styles(env()), styles);
    EXPECT_TRUE(markedChanged()) << "the boxes applied change the part";
    ASSERT_EQ(turnTo(*notebook, nbid::scrollBar::kPage), page);
    // Called for its side effect: reading the mark also resets it, so the check after the command
    // sees what the command did and nothing earlier.
    markedChanged();  // the turn applies the page again
    notebook->command(command);
    EXPECT_EQ(part->_get_ul_Styles(env()), styles);
    EXPECT_FALSE(markedChanged());
  }
}

TEST_F(RangePages, MultiLineEditWordWrapClearsAndDisablesTheHorizontalScrollBar) {
  PartPtr part = makePart("KAPESMultiLineEdit");
  const unsigned long wrap = 0x0100, scroll = 0x0004;
  // Sets a known start, wrap off and scroll bar on, so that the first click on the wrap box has
  // something to clear.
  part->_set_ul_Styles(env(), (part->_get_ul_Styles(env()) & ~wrap) | scroll);
  const unsigned long styles = part->_get_ul_Styles(env());
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::multiLineEdit::kPage);
  ASSERT_NE(page, nullptr);
  auto* wrapBox = controlOf<ICheckBox>(page, nbid::multiLineEdit::kWordWrap);
  auto* scrollBox = controlOf<ICheckBox>(page, nbid::multiLineEdit::kHorizontalScrollBar);
  EXPECT_TRUE(scrollBox->isSelected());
  EXPECT_TRUE(scrollBox->isEnabled());
  wrapBox->click();
  EXPECT_FALSE(scrollBox->isSelected());
  EXPECT_FALSE(scrollBox->isEnabled());
  // The styles are read with the page still in front: on this page a click writes to the part
  // straight away.
  EXPECT_EQ(part->_get_ul_Styles(env()) & (wrap | scroll), wrap) << "both stored at once";
  wrapBox->click();
  EXPECT_TRUE(scrollBox->isEnabled());
  EXPECT_FALSE(scrollBox->isSelected()) << "enabled again, not checked again";
  // One page undo takes back both clicks and brings the scroll bar box back to checked, which the
  // second wrap click did not do.
  notebook->command(kapenb::kCommandPageUndo);
  EXPECT_EQ(part->_get_ul_Styles(env()), styles);
  EXPECT_TRUE(scrollBox->isSelected());
}

// The maximum is stored whenever its text is not the opening text, and its
// undo marks the part changed when it stores the opening value back (after
// a save in between, the design differs from the file again).
TEST_F(RangePages, MultiLineEditMaximumGoesByItsOpeningText) {
  struct Case {
    unsigned long opening;
    std::vector<std::string> steps;  // "=TEXT" typed, "apply" (the page left), "undo" (the page's undo)
    unsigned long stored;
    bool lastMarks;  // whether the last step marked the part changed
    const char* shown;
  };
  // Typing 0100 and applying stores 100 again and marks the part, and a second apply marks it once
  // more, because the comparison is with the opening text and not with the last stored one. Undo
  // marks after 200 was applied, since it writes 100 back, but not when 0100 was typed and never
  // applied. The refused -5 stays on the page as typed.
  const Case cases[] = {
      {100, {"apply"}, 100, false, "100"},
      {100, {"=0100", "apply"}, 100, true, "0100"},
      {100, {"=0100", "apply", "apply"}, 100, true, "0100"},
      {100, {"=200", "apply", "apply"}, 200, true, "200"},
      {100, {"=200", "apply", "undo"}, 100, true, "100"},
      {100, {"=0100", "undo"}, 100, false, "100"},
      {0, {"=abc", "undo"}, 0, false, "0"},
      {100, {"=-5", "apply"}, 100, false, "-5"},
  };
  const unsigned long field = nbid::multiLineEdit::kMaximumSizeBytesField;
  for (const Case& c : cases) {
    std::string trace = std::to_string(c.opening);
    for (const std::string& step : c.steps) trace += " " + step;
    SCOPED_TRACE(trace);
    PartPtr part = makePart("KAPESMultiLineEdit");
    auto* mle = dynamic_cast<KAPESMultiLineEdit*>(part.get());
    mle->_set_ul_MaxBytes(env(), c.opening);
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::multiLineEdit::kPage);
    ASSERT_NE(page, nullptr);
    // Applying means leaving the page, so another page to turn to is needed: the first one, or the
    // second if this page is itself the first.
    const std::size_t other = notebook->pageIndexOfDialog(nbid::multiLineEdit::kPage) == 0 ? 1 : 0;
    bool marked = false;
    for (const std::string& step : c.steps) {
      // Resets the mark before the step, so that marked tells about that step alone and, after the
      // loop, about the last one.
      markedChanged();
      if (step == "undo") {
        notebook->command(kapenb::kCommandPageUndo);
      } else if (step == "apply") {
        // When the text is refused the turn fails and the page is still in front, so there is
        // nothing to return from.
        if (notebook->turnToPage(other)) page = turnTo(*notebook, nbid::multiLineEdit::kPage);
      } else {
        type(page, field, step.substr(1));
      }
      marked = markedChanged();
    }
    EXPECT_EQ(mle->_get_ul_MaxBytes(env()), c.stored);
    EXPECT_EQ(marked, c.lastMarks);
    EXPECT_EQ(text(page, field), c.shown);
    notebook->command(kapenb::kCommandCancel);
  }
}

TEST_F(RangePages, MultiLineEditStylesOfTheWholeTable) {
  constexpr unsigned long kVertical = 0x0002, kFollow = 0x0020, kBorder = 0x00800000, kIgnoreTabs = 0x0040;
  struct Case {
    std::vector<unsigned long> clicks;
    unsigned long styles, own;  // as stored afterwards, from a part with none of the bits
  };
  // The scroll bar choices build on one another: following text sets both bits, 0x0022 together,
  // the plain scroll bar choice then drops 0x0020, and none drops both. In the last row the width
  // is clicked twice and cancels out, which leaves 0x800 for the height.
  const Case cases[] = {
      {{nbid::multiLineEdit::kFollowingText}, kVertical | kFollow, 0},
      {{nbid::multiLineEdit::kFollowingText, nbid::multiLineEdit::kScrollBar}, kVertical, 0},
      {{nbid::multiLineEdit::kFollowingText, nbid::multiLineEdit::kNone}, 0, 0},
      {{nbid::multiLineEdit::kBorder, nbid::multiLineEdit::kIgnoreTabs}, kBorder | kIgnoreTabs, 0},
      {{nbid::multiLineEdit::kKeepsText}, 0, 0x400000},  // checked means the bit is clear
      {{nbid::multiLineEdit::kFixedWidth, nbid::multiLineEdit::kFixedHeight, nbid::multiLineEdit::kFixedWidth},
       0,
       0x800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks.size());
    PartPtr part = makePart("KAPESMultiLineEdit");
    // Clears the four tested bits and keeps the rest, so the expected result is these styles plus
    // exactly what the clicks add.
    const unsigned long other = part->_get_ul_Styles(env()) & ~(kVertical | kFollow | kBorder | kIgnoreTabs);
    part->_set_ul_Styles(env(), other);
    // An unrelated bit set in advance, to show that the page changes its own bits in this word and
    // leaves the others alone.
    part->setTolqaStyles(env(), 0x1);
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::multiLineEdit::kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(controlOf<IRadioButton>(page, nbid::multiLineEdit::kNone)->isSelected())
        << "no scroll bar: the none choice";
    // The 0x400000 bit is clear at this point, so the box starts checked and a click on it sets
    // the bit.
    EXPECT_TRUE(controlOf<ICheckBox>(page, nbid::multiLineEdit::kKeepsText)->isSelected());
    for (unsigned long id : c.clicks) {
      // The ids in a row can be radio buttons or check boxes; the cast that does not match gives
      // null and is skipped.
      if (auto* radio = dynamic_cast<IRadioButton*>(page->control(id))) radio->click();
      if (auto* box = dynamic_cast<ICheckBox*>(page->control(id))) box->click();
    }
    EXPECT_EQ(part->_get_ul_Styles(env()), other | c.styles);
    EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x1 | c.own);
    // A single page undo has to restore both style words, however many controls were clicked.
    notebook->command(kapenb::kCommandPageUndo);
    EXPECT_EQ(part->_get_ul_Styles(env()), other);
    EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x1u);
  }
}

TEST_F(RangePages, MultiLineEditOpenedWithWrapAndScrollBarKeepsBothUntilTheNextClick) {
  PartPtr part = makePart("KAPESMultiLineEdit");
  const unsigned long wrap = 0x0100, scroll = 0x0004;
  // Checking wrap on the page clears the scroll bar, so the pair is set on the part directly.
  part->_set_ul_Styles(env(), part->_get_ul_Styles(env()) | wrap | scroll);
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::multiLineEdit::kPage);
  ASSERT_NE(page, nullptr);
  auto* scrollBox = controlOf<ICheckBox>(page, nbid::multiLineEdit::kHorizontalScrollBar);
  EXPECT_FALSE(scrollBox->isSelected());
  EXPECT_FALSE(scrollBox->isEnabled());
  EXPECT_EQ(part->_get_ul_Styles(env()) & scroll, scroll) << "opening the page writes nothing";
  // Ignoring tabs has nothing to do with either bit, but a click writes the state of the other
  // boxes as well, and the scroll bar box is shown unchecked.
  controlOf<ICheckBox>(page, nbid::multiLineEdit::kIgnoreTabs)->click();
  EXPECT_EQ(part->_get_ul_Styles(env()) & (wrap | scroll), wrap) << "the next click stores the page as shown";
}

TEST_F(RangePages, GraphLabelsAreStoredOnLeavingAndUndone) {
  PartPtr part = makePart("KAPESGraph");
  auto* graph = dynamic_cast<KAPESGraph*>(part.get());
  graph->_set_s_XAxisLabel(env(), "Month");
  graph->_set_s_YAxisLabel(env(), "Sales");
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::graphAxes::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(text(page, nbid::graphAxes::kXAxisLabelField), "Month");
  const std::string longest(255, 'L');
  // 256 characters with a different last one, so the check shows both that the text is cut to 255
  // and that the end is what gets dropped.
  type(page, nbid::graphAxes::kXAxisLabelField, longest + "X");
  type(page, nbid::graphAxes::kYAxisLabelField, "Units sold");
  ASSERT_TRUE(notebook->turnToPage(0));
  EXPECT_EQ(std::string(graph->_get_s_XAxisLabel(env())), longest) << "the field takes 255 characters";
  EXPECT_EQ(std::string(graph->_get_s_YAxisLabel(env())), "Units sold");
  // Runs after the page was left, so undo has to reach the labels already stored in the part and
  // also refresh the text on that page.
  notebook->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(std::string(graph->_get_s_XAxisLabel(env())), "Month");
  EXPECT_EQ(std::string(graph->_get_s_YAxisLabel(env())), "Sales");
  EXPECT_EQ(text(page, nbid::graphAxes::kYAxisLabelField), "Sales");
}

TEST_F(RangePages, AGraphLabelIsStoredWhenItsFieldIsLeft) {
  PartPtr part = makePart("KAPESGraph");
  auto* graph = dynamic_cast<KAPESGraph*>(part.get());
  graph->_set_s_XAxisLabel(env(), "Month");
  auto notebook = open(part.get());
  // Focus moves between controls only in a window that is shown, and this test depends on a real
  // change of focus.
  notebook->frame().show();
  notebook->frame().setFocus();
  kapenb::PageDialog* page = turnTo(*notebook, nbid::graphAxes::kPage);
  ASSERT_NE(page, nullptr);
  auto* x = controlOf<IEntryField>(page, nbid::graphAxes::kXAxisLabelField);
  auto* y = controlOf<IEntryField>(page, nbid::graphAxes::kYAxisLabelField);
  // The first field must hold the focus before it can lose it; moving on to the second field is
  // what triggers the store.
  x->setFocus();
  QApplication::processEvents();
  type(page, nbid::graphAxes::kXAxisLabelField, "Week");
  y->setFocus();
  // Lets pending focus events be handled before the part is read. The page is not turned and no
  // command is given, so leaving the field is the sole cause of the store.
  QApplication::processEvents();
  EXPECT_EQ(std::string(graph->_get_s_XAxisLabel(env())), "Week") << "stored as the field is left";
  EXPECT_EQ(y->selectionStart(), 0) << "the field entered has its text selected";
}

}  // namespace
