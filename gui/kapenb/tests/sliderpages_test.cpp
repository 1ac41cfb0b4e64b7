// The slider's pages: the tick text forms, the scale's checks against the
// tick texts, adding, changing and deleting ticks through the tick text
// dialog, the orientation choice, and Undo.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include <string>
#include <vector>

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/kapenb/typepages/sliderpages.h"
#include "gui/partmodel/designglobals.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihelpwin.h"

namespace {

using namespace pagetest;
using kapenb::TickTextDialog;

const std::string kMark(1, '\x1f');

TEST(TickTexts, StoredDisplayedAndListedForms) {
  struct Case {
    std::string stored;
    std::string display;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"", "", {}},
      {"0 Low 9 High ", "1 Low 10 High ", {"1 - Low", "10 - High"}},
      {"4 Very" + kMark + "high ", "5 Very" + kMark + "high ", {"5 - Very high"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(kapenb::tickTextsForDisplay(c.stored), c.display);
    EXPECT_EQ(kapenb::tickTextsForStorage(c.display), c.stored);
    EXPECT_EQ(kapenb::tickTextsFromItems(c.items), c.display);
  }
  EXPECT_EQ(kapenb::tickItem("5", "Very" + kMark + "high"), "5 - Very high");
  EXPECT_EQ(kapenb::tickTextsForDisplay("3 Odd 7"), "4 Odd ") << "an odd last word is no tick";
  std::string number, text;
  kapenb::splitTickItem("12 - A-B", number, text);
  EXPECT_EQ(number, "12");
  EXPECT_EQ(text, "A-B") << "the text starts after the first dash";
}

class SliderPages : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    part_ = makePart("KAPESSlider");
    slider_ = dynamic_cast<KAPESSlider*>(part_.get());
    ASSERT_NE(slider_, nullptr);
  }
  void TearDown() override {
    kapenb::PageModalDialog::setDriver(nullptr);
    PageTest::TearDown();
  }
  // The next tick text dialogs are answered with these values (OK), or
  // cancelled when the number is null.
  void answer(std::vector<std::pair<const char*, const char*>> answers) {
    answers_ = std::move(answers);
    kapenb::PageModalDialog::setDriver([this](kapenb::PageModalDialog& dialog) {
      ASSERT_FALSE(answers_.empty());
      const auto [number, text] = answers_.front();
      answers_.erase(answers_.begin());
      seen_.push_back(std::string(dialog.control(nbid::tickTextDialog::kTickNumberField)->text()) + "|" +
                      std::string(dialog.control(nbid::tickTextDialog::kTextField)->text()));
      if (!number) return;  // cancelled
      dialog.control(nbid::tickTextDialog::kTickNumberField)->setText(number);
      dialog.control(nbid::tickTextDialog::kTextField)->setText(text);
      dialog.ok();
    });
  }
  static std::string items(kapenb::PageDialog* page) {
    auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::sliderTickTexts::kTickTextsList));
    std::string out;
    for (unsigned long i = 0; list && i < list->count(); ++i) out += std::string(list->itemText(i)) + ";";
    return out;
  }
  PartPtr part_;
  KAPESSlider* slider_ = nullptr;
  std::vector<std::pair<const char*, const char*>> answers_;
  std::vector<std::string> seen_;
};

TEST_F(SliderPages, ScaleNumbersAreCheckedInOrderAndAgainstTheTickTexts) {
  struct Case {
    const char* stored;  // tick texts
    const char* increments;
    const char* spacing;
    const char* maximum;
    const char* minimum;
    unsigned long message;  // 0: accepted
  };
  const Case cases[] = {
      {"", "2", "0", "10", "0", 0},
      {"", "1", "4", "10", "0", nbtext::kNumberIncrementsMustLeast},
      {"0 A 3 B 6 C ", "6", "4", "10", "0", nbtext::kNumberIncrementsMustLeast},  // the last tick is number 7
      {"0 A 3 B 6 C ", "7", "4", "10", "0", 0},
      {"0 A 1 B 2 C ", "2", "4", "10", "0", nbtext::kNumberIncrementsMustLeast},  // three texts, two increments
      {"", "50", "x", "10", "0", nbtext::kIncrementSpacingMustWhole},
      {"", "50", "4294967296", "10", "0", nbtext::kIncrementSpacingMustWhole},
      {"", "50", "4", "-5", "-10", 0},
      {"", "50", "4", "-5", "-5", nbtext::kMaximumMustAboveMinimum},
      {"", "50", "4", "65536", "0", nbtext::kMaximumMustAboveMinimum},
      {"", "50", "4", "+5", "0", nbtext::kMaximumMustAboveMinimum},
      {"", "50", "4", " 5", "0", nbtext::kMaximumMustAboveMinimum},
      {"", "50", "4", "10", "-32768", nbtext::kMaximumMustAboveMinimum},
      {"", "50", "4", "10", "-32767", 0},
      {"", "50", "4", "10", "", nbtext::kMaximumMustAboveMinimum},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + "/" + c.increments + "/" + c.spacing + "/" + c.maximum + "/" + c.minimum);
    PartPtr part = makePart("KAPESSlider");
    auto* slider = dynamic_cast<KAPESSlider*>(part.get());
    slider->_set_s_TickText(env(), c.stored);
    slider->_set_ul_NumOfIncrements(env(), 50);
    slider->_set_ul_IncrementSpacing(env(), 4);
    slider->_set_l_Max(env(), 10);
    slider->_set_l_Min(env(), 0);
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::sliderScale::kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page, nbid::sliderScale::kNumberIncrementsField), "50");
    type(page, nbid::sliderScale::kNumberIncrementsField, c.increments);
    type(page, nbid::sliderScale::kIncrementSpacingField, c.spacing);
    type(page, nbid::sliderScale::kMaximumField, c.maximum);
    type(page, nbid::sliderScale::kMinimumField, c.minimum);
    messages_.clear();
    EXPECT_EQ(notebook->command(kapenb::kCommandOk), c.message == 0);
    EXPECT_EQ(messages_, c.message ? std::vector<unsigned long>{c.message} : std::vector<unsigned long>{});
    if (c.message == 0) {
      EXPECT_EQ(slider->_get_ul_NumOfIncrements(env()), std::stoul(c.increments));
      EXPECT_EQ(slider->_get_l_Max(env()), std::stol(c.maximum));
      EXPECT_EQ(slider->_get_l_Min(env()), std::stol(c.minimum));
    } else if (c.message == nbtext::kNumberIncrementsMustLeast || c.message == nbtext::kIncrementSpacingMustWhole) {
      EXPECT_EQ(slider->_get_ul_NumOfIncrements(env()), 50u);
    }
    notebook->command(kapenb::kCommandUndoAndClose);
    EXPECT_EQ(slider->_get_ul_NumOfIncrements(env()), 50u);
    EXPECT_EQ(slider->_get_ul_IncrementSpacing(env()), 4u);
    EXPECT_EQ(slider->_get_l_Max(env()), 10);
    EXPECT_EQ(slider->_get_l_Min(env()), 0);
  }
}

TEST_F(SliderPages, TicksAreAddedChangedAndDeletedInNumberOrder) {
  slider_->_set_ul_NumOfIncrements(env(), 10);
  slider_->_set_s_TickText(env(), "0 Low 9 High ");
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::sliderTickTexts::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(items(page), "1 - Low;10 - High;");
  EXPECT_FALSE(page->control(nbid::sliderTickTexts::kChangeButton)->isEnabled())
      << "nothing selected: no change or delete";

  answer({{"5", "Mid"}});
  dynamic_cast<IPushButton*>(page->control(nbid::sliderTickTexts::kAddButton))->click();
  EXPECT_EQ(items(page), "1 - Low;5 - Mid;10 - High;");
  EXPECT_EQ(std::string(slider_->_get_s_TickText(env())), "0 Low 4 Mid 9 High ");

  // Changing the number sorts the list again.
  auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::sliderTickTexts::kTickTextsList));
  list->select(0);
  answer({{"7", "Lower"}});
  dynamic_cast<IPushButton*>(page->control(nbid::sliderTickTexts::kChangeButton))->click();
  EXPECT_EQ(seen_.back(), "1|Low") << "the dialog starts with the item's values";
  EXPECT_EQ(items(page), "5 - Mid;7 - Lower;10 - High;");
  EXPECT_EQ(std::string(slider_->_get_s_TickText(env())), "4 Mid 6 Lower 9 High ");

  list->select(2);
  dynamic_cast<IPushButton*>(page->control(nbid::sliderTickTexts::kDeleteButton))->click();
  EXPECT_EQ(std::string(slider_->_get_s_TickText(env())), "4 Mid 6 Lower ");

  notebook->command(kapenb::kCommandPageUndo);
  EXPECT_EQ(std::string(slider_->_get_s_TickText(env())), "0 Low 9 High ");
  EXPECT_EQ(items(page), "1 - Low;10 - High;");
}

TEST_F(SliderPages, TheTickListsKeysDeleteAndOpen) {
  slider_->_set_ul_NumOfIncrements(env(), 10);
  slider_->_set_s_TickText(env(), "0 Low 9 High ");
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::sliderTickTexts::kPage);
  ASSERT_NE(page, nullptr);
  auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::sliderTickTexts::kTickTextsList));
  list->setObjectName(IString("ticklist"));
  QWidget* widget = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "ticklist") widget = w;
  ASSERT_NE(widget, nullptr);
  const auto press = [widget](int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
  };
  list->select(1);
  press(Qt::Key_Delete);
  EXPECT_EQ(std::string(slider_->_get_s_TickText(env())), "0 Low ");
  list->select(0);
  answer({{"2", "Lower"}});
  press(Qt::Key_Return);
  EXPECT_EQ(items(page), "2 - Lower;");
}

// Without tick texts Add is the page's default button and keeps the focus
// after its dialog; Shift+Insert on the list opens the dialog with the
// pasted text as the number.
TEST_F(SliderPages, AddStartsAnEmptyPageAndAPastedTextIsTheNewNumber) {
  slider_->_set_ul_NumOfIncrements(env(), 10);
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::sliderTickTexts::kPage);
  ASSERT_NE(page, nullptr);
  IWindow* add = page->control(nbid::sliderTickTexts::kAddButton);
  add->setObjectName(IString("addtick"));
  QPushButton* addButton = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "addtick") addButton = qobject_cast<QPushButton*>(w);
  ASSERT_NE(addButton, nullptr);
  EXPECT_TRUE(addButton->isDefault());

  notebook->frame().show();
  QApplication::processEvents();
  page->control(nbid::sliderTickTexts::kTickTextsList)->setFocus();
  answer({{"3", "Low"}});
  dynamic_cast<IPushButton*>(add)->click();
  EXPECT_EQ(items(page), "3 - Low;");
  EXPECT_TRUE(add->hasFocus()) << "the focus goes back to Add";

  auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::sliderTickTexts::kTickTextsList));
  list->setObjectName(IString("ticklist"));
  QWidget* widget = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "ticklist") widget = w;
  ASSERT_NE(widget, nullptr);
  QApplication::clipboard()->setText("7");
  answer({{"7", "High"}});
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
  QApplication::sendEvent(widget, &paste);
  EXPECT_EQ(seen_.back(), "7|") << "the dialog starts with the pasted number";
  EXPECT_EQ(items(page), "3 - Low;7 - High;");
  EXPECT_EQ(std::string(slider_->_get_s_TickText(env())), "2 Low 6 High ");
}

TEST_F(SliderPages, TickTextDialogRefusesUsedNumbersAndTextsWithBlanks) {
  slider_->_set_ul_NumOfIncrements(env(), 10);
  auto notebook = open(part_.get());
  struct Case {
    const char* opened;  // the number the dialog was opened with
    const char* number;
    const char* text;
    std::vector<unsigned long> messages;
  };
  const Case cases[] = {
      {"", "5", "Mid", {}},
      {"", "4", "Mid", {nbtext::kTickNumberMust1}},  // another tick has 4
      {"4", "4", "Four", {}},                        // the tick keeps its own number
      {"", "0", "Zero", {nbtext::kTickNumberMust1}},
      {"", "-1", "Neg", {nbtext::kTickNumberMust1}},
      {"", "10", "Top", {}},  // the number of increments
      {"", "11", "Over", {nbtext::kTickNumberMust1}},
      {"", "6", "Two words", {nbtext::kTypeTickTextOne}},
      {"", "6", "", {nbtext::kTypeTickTextOne}},
      {"", "4", "A B", {nbtext::kTickNumberMust1, nbtext::kTypeTickTextOne}},
      {"", "5abc", "Mid", {}},  // taken as 5, returned as typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + "|" + c.text);
    TickTextDialog dialog(*notebook, slider_, nbtext::kAddTickText, "1 Low 4 Mid 9 High ", "", c.opened);
    EXPECT_EQ(std::string(dialog.frame().text()), "Add a Tick Text - Settings");
    dialog.control(nbid::tickTextDialog::kTickNumberField)->setText(c.number);
    dialog.control(nbid::tickTextDialog::kTextField)->setText(c.text);
    messages_.clear();
    EXPECT_EQ(dialog.ok(), c.messages.empty());
    EXPECT_EQ(messages_, c.messages);
    EXPECT_EQ(dialog.result(), c.messages.empty() ? 1u : 2u);
    if (c.messages.empty()) {
      EXPECT_EQ(dialog.number(), c.number);
      EXPECT_EQ(dialog.text(), c.text);
    }
  }
}

// The dialog's Help asks the designer's help window, and is off without one.
TEST_F(SliderPages, TickTextDialogHelpWithTheDesignersHelpWindow) {
  auto notebook = open(part_.get());
  IFrameWindow designer(IString("designer"), 5);
  IHTMLHelpWindow help(&designer);
  for (const bool withHelp : {true, false}) {
    SCOPED_TRACE(withHelp);
    NylGlobal::pNylHelp = withHelp ? &help : nullptr;
    TickTextDialog dialog(*notebook, slider_, nbtext::kAddTickText, "", "", "");
    auto* button = dynamic_cast<IPushButton*>(dialog.control(nbid::tickTextDialog::kHelpButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isEnabled(), withHelp);
    EXPECT_EQ(button->isHelpButton(), withHelp);
  }
  NylGlobal::pNylHelp = nullptr;
}

TEST_F(SliderPages, TickBeyondTheIncrementsKeepsTheUserOnThePage) {
  slider_->_set_ul_NumOfIncrements(env(), 9);
  slider_->_set_s_TickText(env(), "0 Low 9 High ");
  auto notebook = open(part_.get());
  ASSERT_NE(turnTo(*notebook, nbid::sliderTickTexts::kPage), nullptr);
  EXPECT_FALSE(notebook->turnToPage(0));
  EXPECT_EQ(messages_, std::vector<unsigned long>{nbtext::kTickTextStandsBeyond});
  slider_->_set_ul_NumOfIncrements(env(), 10);
  messages_.clear();
  EXPECT_TRUE(notebook->turnToPage(0));
  EXPECT_TRUE(messages_.empty());
}

// A stored number marks the part; undo stores the opening numbers and marks
// the part only when the scale (increments or spacing) went back.
TEST_F(SliderPages, StoredNumbersMarkThePartAndUndoMarksOnlyAScalePutBack) {
  struct Case {
    unsigned long field;
    const char* typed;
    bool markedByUndo;
  };
  const Case cases[] = {
      {nbid::sliderScale::kMaximumField, "20", false},
      {nbid::sliderScale::kMinimumField, "-3", false},
      {nbid::sliderScale::kNumberIncrementsField, "9", true},
      {nbid::sliderScale::kIncrementSpacingField, "6", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    slider_->_set_ul_NumOfIncrements(env(), 50);
    slider_->_set_ul_IncrementSpacing(env(), 4);
    slider_->_set_l_Max(env(), 10);
    slider_->_set_l_Min(env(), 0);
    auto notebook = open(part_.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::sliderScale::kPage);
    ASSERT_NE(page, nullptr);
    markedChanged();
    ASSERT_TRUE(page->apply());
    EXPECT_FALSE(markedChanged()) << "nothing changed";
    type(page, c.field, c.typed);
    ASSERT_TRUE(page->apply());
    EXPECT_TRUE(markedChanged());
    notebook->command(kapenb::kCommandPageUndo);
    EXPECT_EQ(markedChanged(), c.markedByUndo);
    EXPECT_EQ(slider_->_get_ul_NumOfIncrements(env()), 50u);
    EXPECT_EQ(slider_->_get_ul_IncrementSpacing(env()), 4u);
    EXPECT_EQ(slider_->_get_l_Max(env()), 10);
    EXPECT_EQ(slider_->_get_l_Min(env()), 0);
    EXPECT_TRUE(messages_.empty());
  }
}

TEST_F(SliderPages, OrientationIsOneChoiceAndOtherStylesAreBitsOfTheirOwn) {
  slider_->_set_ul_Styles(env(), (slider_->_get_ul_Styles(env()) & ~0x3ul) | 0x1);
  const unsigned long styles = slider_->_get_ul_Styles(env());
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::sliderStyles::kPage);
  ASSERT_NE(page, nullptr);
  auto* horizontal = controlOf<IRadioButton>(page, nbid::sliderStyles::kHorizontal);
  auto* vertical = controlOf<IRadioButton>(page, nbid::sliderStyles::kVertical);
  EXPECT_TRUE(horizontal->isSelected());
  EXPECT_FALSE(vertical->isSelected());
  vertical->click();
  EXPECT_EQ(slider_->_get_ul_Styles(env()) & 0x3, 0x2u);
  EXPECT_FALSE(horizontal->isSelected());
  controlOf<ICheckBox>(page, nbid::sliderStyles::kReadOnly)->click();
  EXPECT_EQ(slider_->_get_ul_Styles(env()), (styles & ~0x3ul) | 0x2 | 0x0080);
  notebook->command(kapenb::kCommandPageUndo);
  EXPECT_EQ(slider_->_get_ul_Styles(env()), styles);
  EXPECT_TRUE(horizontal->isSelected());
}

// The scale's side is one choice of four; "No scale" holds both side bits,
// so it is shown only when both are set and the other three are not.
TEST_F(SliderPages, ScaleSideIsOneOfFourChoices) {
  const unsigned long others = slider_->_get_ul_Styles(env()) & ~0x0C00ul;
  struct Case {
    unsigned long bits, shown;
  };
  for (const Case& c :
       {Case{0x0000, nbid::sliderScale::kScaleFirstSide}, Case{0x0400, nbid::sliderScale::kScaleSecondSide},
        Case{0x0800, nbid::sliderScale::kScaleBothSides}, Case{0x0C00, nbid::sliderScale::kNoScale}}) {
    SCOPED_TRACE(c.shown);
    slider_->_set_ul_Styles(env(), others | c.bits);
    auto notebook = open(part_.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::sliderScale::kPage);
    ASSERT_NE(page, nullptr);
    for (unsigned long id : {17513ul, 17502ul, 17504ul, 17503ul})
      EXPECT_EQ(controlOf<IRadioButton>(page, id)->isSelected(), id == c.shown) << id;
    if (c.shown != nbid::sliderScale::kNoScale) {
      controlOf<IRadioButton>(page, nbid::sliderScale::kNoScale)->click();
      EXPECT_EQ(slider_->_get_ul_Styles(env()), others | 0x0C00);
      controlOf<IRadioButton>(page, nbid::sliderScale::kScaleSecondSide)->click();
      EXPECT_EQ(slider_->_get_ul_Styles(env()), others | 0x0400);
    }
    notebook->command(kapenb::kCommandPageUndo);
    EXPECT_EQ(slider_->_get_ul_Styles(env()), others | c.bits);
  }
}

}  // namespace
