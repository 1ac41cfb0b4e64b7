// The validation page: the kind of check and the operator stored at once,
// comparison values and ranges checked against the data type on apply,
// the message, Undo, and the list of values stored whole or not at all.
#include "gui/kapenb/common/validationpage.h"
#include "gui/kapenb/pageids.h"

#include <map>

#include "gui/kapenb/tests/pagefixture.h"
#include "gui/partmodel/parts/formatwindows.h"

namespace {

using pagetest::OpenedPageTest;

// Opens the page in a notebook on an entry field part and compares both sides: what the part's
// getters return and what the page's controls show. Storing happens at two moments: a click on a
// kind or a pick of an operator reaches the part at once, while typed texts wait until leave()
// applies the page. The page undo command goes back to the values found at the opening, past an
// apply in between. The fixture holds the notebook and the collected messages, so a test clears
// the messages just before the step it judges. The replacing of a value list is tested without a
// page, on a list kept in memory.
constexpr unsigned long kNoCheck = nbid::validation::kNoCheck, kCompare = nbid::validation::kComparison,
                        kRange = nbid::validation::kRange, kValues = nbid::validation::kListValues;
// The last two ids have general names in the id table. The aliases name them by what the page
// shows there: the operator and comparison value of the database field.
constexpr unsigned long kMessage = nbid::validation::kMessageField, kOperator = nbid::validation::kOperatorCombo,
                        kCompareValue = nbid::validation::kValueField, kMinimum = nbid::validation::kMinimumField,
                        kMaximum = nbid::validation::kMaximumField, kDbOperator = nbid::validation::kControlValue,
                        kDbCompareValue = nbid::validation::kEntryField;

// A value list that refuses the store at a given insert.
class FakeValues : public kapenb::ValueList {
public:
  // refuseAt counts calls of insert() from zero, not positions in the list. The default -1 refuses
  // nothing, as the count starts at 0 and goes up.
  explicit FakeValues(std::vector<std::string> values, long refuseAt = -1)
      : values_(std::move(values)), refuseAt_(refuseAt) {}
  long count(int) override { return static_cast<long>(values_.size()); }
  // An index outside the list throws std::out_of_range; a negative one does too, as the cast turns
  // it into a huge number.
  std::string at(long index, int) override { return values_.at(static_cast<std::size_t>(index)); }
  bool insert(long index, const std::string& value) override {
    // The count also goes up on the refused call, so one insert fails and the following ones work.
    // Code that puts old values back through insert() is therefore not refused a second time. The
    // refused call leaves values_ as it was.
    if (inserts_++ == refuseAt_) return false;
    values_.insert(values_.begin() + index, value);
    return true;
  }
  bool remove(long index) override {
    // The index is not checked here: it must be from 0 to count - 1, and for insert() from 0 to
    // count.
    values_.erase(values_.begin() + index);
    return true;
  }
  std::vector<std::string> values_;

private:
  long refuseAt_;
  long inserts_ = 0;
};

// Storing three new values takes at least three inserts, so refusing number 0, 1 or 2 breaks the
// replacement at its start, middle or end. Each time the list must read A, B again, with no X left
// over.
TEST(ValueLists, TheNewListReplacesTheOldOnlyWhenEveryValueWasStored) {
  FakeValues ok({"A", "B"});
  EXPECT_TRUE(kapenb::replaceValueList(ok, {"X", "Y", "Z"}));
  EXPECT_EQ(ok.values_, (std::vector<std::string>{"X", "Y", "Z"}));
  for (long refuse : {0L, 1L, 2L}) {
    SCOPED_TRACE(refuse);
    FakeValues failing({"A", "B"}, refuse);
    EXPECT_FALSE(kapenb::replaceValueList(failing, {"X", "Y", "Z"}));
    EXPECT_EQ(failing.values_, (std::vector<std::string>{"A", "B"})) << "the old list stays";
  }
  // An empty new list is a valid replacement, not a failure: it clears the list.
  FakeValues emptied({"A"});
  EXPECT_TRUE(kapenb::replaceValueList(emptied, {}));
  EXPECT_TRUE(emptied.values_.empty());
  EXPECT_EQ(kapenb::dataTypeInsert("Numeric", 7, 2), "Numeric, 7, 2");
}

class ValidationPage : public OpenedPageTest {
protected:
  // A numeric entry field of 5 digits, 2 of them decimals.
  pagetest::PartPtr field(unsigned short kind = 0) {
    pagetest::PartPtr part = pagetest::newPart("KAPESEntryField");
    auto* f = entry(part);
    f->_set_us_DataType(pagetest::env(), 0);
    // Five digits with two decimals leave three whole digits, so 12.5 fits and 1234 does not. The
    // cases below depend on these two numbers.
    f->_set_us_DataLength(pagetest::env(), 5);
    f->_set_us_DecimalPlaces(pagetest::env(), 2);
    // The part keeps the kind as a number: 1 is the comparison and 2 the range. These are not the
    // control ids such as kCompare, which click() takes.
    f->_set_us_ValidityCheck(pagetest::env(), kind);
    f->setCheckText(pagetest::env(), PFormatEntryWindow::kCompareValue, "");
    return part;
  }
  // The cast gives null for a part of another class and the callers use the result unchecked, so
  // pass only parts made by field().
  static PFormatEntryWindow* entry(const pagetest::PartPtr& p) { return dynamic_cast<PFormatEntryWindow*>(p.get()); }
  static void click(kapenb::PageDialog* page, unsigned long id) {
    // The id must be that of a radio button on the page, as the cast result is used unchecked.
    dynamic_cast<IRadioButton*>(page->control(id))->click();
  }
};

TEST_F(ValidationPage, KindAndOperatorAreStoredAtOnce) {
  auto part = field();
  auto* page = openOn(part.get(), nbid::validation::kPage);
  ASSERT_NE(page, nullptr);
  // A Qt widget counts as visible only while its ancestors are shown, so the frame comes up before
  // visibility is checked.
  notebook->frame().show();
  EXPECT_FALSE(page->control(kValues)->isVisible()) << "an entry field has no list of values";
  EXPECT_FALSE(page->control(kCompareValue)->isVisible());
  click(page, kCompare);
  EXPECT_EQ(entry(part)->_get_us_ValidityCheck(pagetest::env()), 1);
  EXPECT_TRUE(page->control(kCompareValue)->isVisible());
  EXPECT_FALSE(page->control(kMinimum)->isVisible());
  // The position picked in the list is the number the part stores. No leave() stands between the
  // pick and the check, which proves that it is stored at once.
  controlOf<IBaseListControl>(page, kOperator)->select(4);
  EXPECT_EQ(entry(part)->_get_us_CompareOp(pagetest::env()), 4);
  click(page, kRange);
  EXPECT_EQ(entry(part)->_get_us_ValidityCheck(pagetest::env()), 2);
  EXPECT_TRUE(page->control(kMinimum)->isVisible());
  EXPECT_FALSE(page->control(kCompareValue)->isVisible());
}

TEST_F(ValidationPage, ValuesTypedBeforeANoticeStayAndAreStored) {
  auto part = field(2);
  auto* page = openOn(part.get(), nbid::validation::kPage);
  ASSERT_NE(page, nullptr);
  // These texts are still pending: the page shows them but the part does not have them until
  // leave().
  page->control(kMinimum)->setText("1.5");
  page->control(kMaximum)->setText("9");
  page->attributeChanged("size");  // the part moved on the design surface
  EXPECT_EQ(std::string(page->control(kMinimum)->text()), "1.5");
  EXPECT_TRUE(leave());
  EXPECT_NE(std::string(entry(part)->checkText(PFormatEntryWindow::kRangeMax)), "");
  // With nothing pending, a notice shows the part's values.
  entry(part)->setCheckText(pagetest::env(), PFormatEntryWindow::kRangeMin, "");
  page->attributeChanged("");
  EXPECT_EQ(std::string(page->control(kMinimum)->text()), "");
}

// Every case gets a new part and a new notebook page, so nothing stored by one row can make the
// next one pass.
TEST_F(ValidationPage, TypedValuesAreCheckedAgainstTheDataTypeOnApply) {
  struct Case {
    unsigned long kind;
    const char *compare, *minimum, *maximum;
    unsigned long message;  // 0: stored
  };
  const Case cases[] = {
      {kCompare, "12.5", "", "", 0},
      {kCompare, "1234", "", "", kapenb::kMessageValueNotOfType},    // more whole digits than the field
      {kCompare, "123456", "", "", kapenb::kMessageValueNotOfType},
      {kRange, "", "1", "99.99", 0},
      {kRange, "", "50", "10", kapenb::kMessageBadMinimum},  // minimum above the maximum
      {kRange, "", "1234", "10", kapenb::kMessageBadMinimum},
      {kRange, "", "1", "1234", kapenb::kMessageBadMaximum},
      {kNoCheck, "1234", "", "", 0},  // no check: the typed value is not looked at
  };
  // In the range rows, 50 to 10 and 1234 to 10 are both blamed on the minimum, while 1 to 1234 is
  // blamed on the maximum, whose four whole digits are one too many.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.compare) + "/" + c.minimum + "/" + c.maximum);
    auto part = field();
    auto* page = openOn(part.get(), nbid::validation::kPage);
    ASSERT_NE(page, nullptr);
    // For the case without a check the comparison is chosen first, so that its value is typed
    // under that kind. The switch to no check follows after the typing and must make the page
    // ignore the 1234.
    click(page, c.kind == kNoCheck ? kCompare : c.kind);
    page->control(kCompareValue)->setText(c.compare);
    page->control(kMinimum)->setText(c.minimum);
    page->control(kMaximum)->setText(c.maximum);
    if (c.kind == kNoCheck) click(page, kNoCheck);
    messages.clear();
    // Leaving succeeds exactly when no message is expected; a refused value holds the user on the
    // page.
    EXPECT_EQ(leave(), c.message == 0);
    EXPECT_EQ(messages, c.message ? std::vector<unsigned long>{c.message} : std::vector<unsigned long>{});
    const std::string compare = entry(part)->checkText(PFormatEntryWindow::kCompareValue);
    const std::string low = entry(part)->checkText(PFormatEntryWindow::kRangeMin);
    // Two different outcomes share these checks: a refused value, and a value ignored because
    // there is no check. Neither may reach the part.
    if (c.message || c.kind == kNoCheck) {
      EXPECT_EQ(compare, "") << "nothing of a refused step is stored";
      EXPECT_EQ(low, "");
    } else if (c.kind == kCompare) {
      // 12.5 is filled up to two decimals as 12.50, loses its point, is padded to five digits as
      // 01250 and gets a sign.
      EXPECT_EQ(compare, "+01250") << "stored in internal form";
      EXPECT_EQ(std::string(page->control(kCompareValue)->text()), "12.50") << "shown in display form";
    } else {
      // In the same way 1 becomes 1.00 and then +00100, and 99.99 becomes +09999.
      EXPECT_EQ(low, "+00100");
      EXPECT_EQ(std::string(entry(part)->checkText(PFormatEntryWindow::kRangeMax)), "+09999");
    }
  }
}

TEST_F(ValidationPage, TheMessageIsStoredAndUndoBringsBackTheOpening) {
  auto part = field(2);
  // The range is set without a sign, unlike the form apply writes. Undo must return exactly this
  // text, so a +00100 at the end would show that the value had been converted again instead of put
  // back.
  entry(part)->setCheckText(pagetest::env(), PFormatEntryWindow::kRangeMin, "00100");
  entry(part)->setCheckText(pagetest::env(), PFormatEntryWindow::kRangeMax, "00200");
  entry(part)->_set_s_ValidationMessage(pagetest::env(), "OLD");
  auto* page = openOn(part.get(), nbid::validation::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(std::string(page->control(kMinimum)->text()), "1.00");
  EXPECT_TRUE(dynamic_cast<IRadioButton*>(page->control(kRange))->isSelected());
  page->control(kMessage)->setText("NEW MESSAGE");
  // Changing the kind from range to comparison gives undo a kind to restore as well as texts.
  click(page, kCompare);
  page->control(kCompareValue)->setText("7");
  EXPECT_TRUE(leave());
  EXPECT_EQ(std::string(entry(part)->_get_s_ValidationMessage(pagetest::env())), "NEW MESSAGE");
  EXPECT_EQ(std::string(entry(part)->checkText(PFormatEntryWindow::kCompareValue)), "+00700");

  // The apply has already stored the new values, so the undo that follows must reach back to the
  // opening and not merely drop pending input.
  ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::validation::kPage)));
  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(entry(part)->_get_us_ValidityCheck(pagetest::env()), 2);
  EXPECT_EQ(std::string(entry(part)->_get_s_ValidationMessage(pagetest::env())), "OLD");
  EXPECT_EQ(std::string(entry(part)->checkText(PFormatEntryWindow::kCompareValue)), "");
  EXPECT_EQ(std::string(entry(part)->checkText(PFormatEntryWindow::kRangeMin)), "00100");
  EXPECT_TRUE(dynamic_cast<IRadioButton*>(page->control(kRange))->isSelected());
  EXPECT_EQ(std::string(page->control(kMessage)->text()), "OLD");
}

TEST_F(ValidationPage, TheDatabaseFieldsCheckIsShownBeside) {
  auto part = field(1);
  entry(part)->_set_s_DBRefField(pagetest::env(), "LIB/FILE.AMOUNT");
  entry(part)->_set_us_DBCompareOp(pagetest::env(), 2);
  entry(part)->setCheckText(pagetest::env(), PFormatEntryWindow::kDBCompareValue, "00050");
  auto* page = openOn(part.get(), nbid::validation::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(std::string(page->control(kDbOperator)->text()), "LT");
  // The stored digits appear unchanged here, whereas the page's own range fields turn 00100 into
  // 1.00.
  EXPECT_EQ(std::string(page->control(kDbCompareValue)->text()), "00050") << "as stored";
  // This part has the same kind of check but no reference to a database field, so the operator
  // stays empty.
  auto plain = field(1);
  page = openOn(plain.get(), nbid::validation::kPage);
  EXPECT_EQ(std::string(page->control(kDbOperator)->text()), "");
}

TEST_F(ValidationPage, TheEntryFieldsPageIsBuiltWhenTheNotebookOpens) {
  auto part = field();
  // The notebook is made by hand instead of through openOn(), so that initNotebook() alone
  // accounts for the page window found below.
  notebook = std::make_unique<kapenb::CommonNotebook>(part.get(), pagetest::env());
  notebook->initNotebook();
  EXPECT_NE(notebook->notebookControl().pageWindow(notebook->pageIndexOfDialog(nbid::validation::kPage)), nullptr);
}

// The page starts on its message; the message, comparison value and range
// fields select their whole text as they get the focus, and a refused
// field takes the focus with its whole text selected for the user to type
// over.
TEST_F(ValidationPage, FieldsSelectTheirTextOnFocusAndARefusedFieldIsSelected) {
  // kind is the radio button clicked before the field is used.
  struct Focus {
    unsigned long kind, field;
    const char* text;
  };
  // refused is the id of the control that must end up with the focus.
  struct Refusal {
    unsigned long kind;
    const char *message, *compare, *minimum, *maximum;
    unsigned long refused;
  };
  auto part = field();
  auto* page = openOn(part.get(), nbid::validation::kPage);
  ASSERT_NE(page, nullptr);
  notebook->frame().show();
  notebook->frame().setFocus();
  ASSERT_TRUE(leave());
  ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::validation::kPage)));
  QApplication::processEvents();
  EXPECT_TRUE(page->control(kMessage)->hasFocus()) << "a page turned to starts on its message";
  for (const Focus& f : {Focus{kNoCheck, kMessage, "CHECK IT"}, Focus{kCompare, kCompareValue, "12.5"},
                         Focus{kRange, kMinimum, "1"}, Focus{kRange, kMaximum, "99"}}) {
    SCOPED_TRACE(f.field);
    click(page, f.kind);
    auto* edit = controlOf<IEntryField>(page, f.field);
    ASSERT_NE(edit, nullptr);
    edit->setText(f.text);
    // Clears the selection, so that the selected text found later can come only from the field
    // getting the focus.
    edit->selectRange(0, 0);
    // The focus is parked on the OK button because a field that already has it would get no new
    // focus event. The events are processed before and after the move so that both changes take
    // effect.
    notebook->frame().windowWithId(kapenb::kCommandOk)->setFocus();
    QApplication::processEvents();
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(std::string(edit->selectedText()), f.text);
  }
  const Refusal refusals[] = {
      {kNoCheck, "^A B", "", "", "", kMessage},  // a reference of more than one word
      {kCompare, "", "1234", "", "", kCompareValue},
      {kRange, "", "", "50", "10", kMinimum},
      {kRange, "", "", "1", "1234", kMaximum},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.refused);
    click(page, r.kind);
    // All four texts are set in each row. This overwrites the bad text of the row before, such as
    // ^A B, and leaves one cause of refusal at a time.
    page->control(kMessage)->setText(r.message);
    page->control(kCompareValue)->setText(r.compare);
    page->control(kMinimum)->setText(r.minimum);
    page->control(kMaximum)->setText(r.maximum);
    // With the focus away from the fields, finding it in the refused one proves that the refusal
    // moved it there.
    notebook->frame().windowWithId(kapenb::kCommandOk)->setFocus();
    QApplication::processEvents();
    messages.clear();
    EXPECT_FALSE(leave());
    QApplication::processEvents();
    EXPECT_EQ(messages.size(), 1u);
    auto* edit = controlOf<IEntryField>(page, r.refused);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(std::string(edit->selectedText()), std::string(edit->text()));
    // Without this check, an empty field with nothing selected would pass the comparison above.
    EXPECT_FALSE(std::string(edit->text()).empty());
  }
  // Leaves the page in a state apply accepts: without a check, the 1234 still in the maximum is
  // not looked at.
  page->control(kMessage)->setText("");
  click(page, kNoCheck);
}

// A failure the part model leaves after a write of the page (the operator
// picked, the comparison value or range of apply, the values of undo) is
// shown once (18063) and the page goes on: apply answers 1 and undo still
// puts the kind back.
TEST_F(ValidationPage, PartModelFailuresOfTheWritesAreShownAndThePageGoesOn) {
  // failAt names the part model method that is made to fail.
  struct Case {
    const char* failAt;
    unsigned long kind;  // clicked before
    const char *compare, *minimum, *maximum;
    bool undo;  // the failure in undo, else in the pick or apply
  };
  const Case cases[] = {
      {"_set_us_CompareOp", kCompare, "", "", "", false},
      {"_set_s_CompareValue", kCompare, "7", "", "", false},
      {"_set_s_RangeMin", kRange, "", "1", "9", false},
      {"_set_s_RangeMin", kCompare, "", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.failAt) + (c.undo ? " in undo" : ""));
    auto part = field(2);
    entry(part)->setCheckText(pagetest::env(), PFormatEntryWindow::kRangeMin, "00100");
    auto* page = openOn(part.get(), nbid::validation::kPage);
    ASSERT_NE(page, nullptr);
    click(page, c.kind);
    page->control(kMessage)->setText("CHECKED");
    page->control(kCompareValue)->setText(c.compare);
    page->control(kMinimum)->setText(c.minimum);
    page->control(kMaximum)->setText(c.maximum);
    messages.clear();
    if (c.undo) {
      // The failure is set up just before the step under test, so that opening the page and
      // clicking the kind run undisturbed.
      const pagetest::TracedPartModel failing(c.failAt);
      EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
      // The click had stored kind 1. Undo brings back 2 although its write of the minimum fails.
      EXPECT_EQ(entry(part)->_get_us_ValidityCheck(pagetest::env()), 2) << "the kind is put back";
    } else {
      const pagetest::TracedPartModel failing(c.failAt);
      // Only the first row fails in the pick itself, since the operator is stored at once. The
      // other rows without undo fail inside leave().
      if (std::string(c.failAt) == "_set_us_CompareOp") controlOf<IBaseListControl>(page, kOperator)->select(3);
      EXPECT_TRUE(leave()) << "the page is not held";
      // The message text is stored although another write of the same step failed.
      EXPECT_EQ(pagetest::stringOfText(entry(part)->_get_s_ValidationMessage(pagetest::env())), "CHECKED");
    }
    // The whole step may show one message, so in the first row the leave() after the failed pick
    // must not report it again.
    EXPECT_EQ(messages, std::vector<unsigned long>{kapenb::kMessageStoreFailed});
  }
}

}  // namespace
