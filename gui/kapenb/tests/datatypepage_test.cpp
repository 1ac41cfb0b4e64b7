// The data type page: type, length and decimal positions stored at once,
// the ranges by type and text, refusals on apply, and Undo.
#include "gui/kapenb/common/datatypepage.h"

#include <QLineEdit>
#include <algorithm>

#include "gui/kapenb/common/validationpage.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/pagefixture.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/formatwindows.h"
#include "platform/testsupport/testsupport.h"

namespace {

using pagetest::OpenedPageTest;

// Ids of the entry field's page. They find the type and length controls on the static text's page
// as well, where RefusedTypes uses them.
constexpr unsigned long kLength = nbid::fieldDataType::kLengthSpin,
                        kDecimals = nbid::fieldDataType::kDecimalPositionsSpin,
                        kTypes = nbid::fieldDataType::kDataTypeCombo;

// Builds entry fields in a given state and opens the notebook on them. Notebook and message list
// are shared through the base class, so a test that goes on after an expected message clears the
// list itself.
class DataTypePage : public OpenedPageTest {
protected:
  // An entry field of the type and length, with a text and a compare value.
  pagetest::PartPtr field(unsigned short type, unsigned short length, const char* text = "") {
    // All values are set before a notebook is opened on the part, so they are the ones an undo has
    // to bring back. Decimal positions start at 0; tests that need others set them on the returned
    // part.
    pagetest::PartPtr part = pagetest::newPart("KAPESEntryField");
    auto* f = dynamic_cast<PFormatEntryWindow*>(part.get());
    f->_set_us_DataType(pagetest::env(), type);
    f->_set_us_DataLength(pagetest::env(), length);
    f->_set_us_DecimalPlaces(pagetest::env(), 0);
    f->_set_s_Text(pagetest::env(), text);
    return part;
  }
  // Gives null for a part that is not an entry field, and the tests use the result unchecked, so
  // pass it parts made by field() only. The pointer is good as long as the part is held.
  static PFormatEntryWindow* format(const pagetest::PartPtr& p) { return dynamic_cast<PFormatEntryWindow*>(p.get()); }
};

TEST(DataTypeRules, LengthRangesAndCompareValues) {
  struct Range {
    unsigned short type, text;
    long lower, upper;
  };
  // The lower bound is the larger of the type's own minimum and the text's length: type 3 with 2
  // characters gives 4, type 4 with 9 gives 9. The upper bound is 31 for type 0 and 255 for the
  // others.
  for (const Range& r : {Range{0, 0, 1, 31}, Range{0, 12, 12, 31}, Range{1, 0, 1, 255}, Range{1, 12, 12, 255},
                         Range{2, 0, 4, 255}, Range{3, 2, 4, 255}, Range{4, 9, 9, 255}}) {
    SCOPED_TRACE(std::to_string(r.type) + "/" + std::to_string(r.text));
    const kapenb::LengthRange got = kapenb::dataLengthRange(r.type, r.text);
    EXPECT_EQ(got.lower, r.lower);
    EXPECT_EQ(got.upper, r.upper);
  }
  struct Fit {
    const char* value;
    unsigned short type;
    bool fits;
  };
  // Type 0 takes digits alone, so a minus sign fails just as a letter does. Type 2 takes the
  // escaped characters but no letter among them. Type 3 takes either sort, though not both in one
  // value, and type 4 takes the mixture.
  for (const Fit& f : {Fit{"0123", 0, true}, Fit{"12a", 0, false}, Fit{"-1", 0, false}, Fit{"ANY", 1, true},
                       Fit{"\xe6\x97\xa5\xe6\x9c\xac", 2, true}, Fit{"A\xe6\x97\xa5", 2, false},
                       Fit{"ABC", 3, true}, Fit{"\xe6\x97\xa5", 3, true}, Fit{"A\xe6\x97\xa5", 3, false},
                       Fit{"A\xe6\x97\xa5", 4, true}}) {
    SCOPED_TRACE(f.value);
    EXPECT_EQ(kapenb::compareValueFitsType(f.value, f.type), f.fits);
  }
}

// Reads the part after each control is moved and before the page is left, so a value held back
// until apply would fail. Leaving at the end then has nothing to refuse.
TEST_F(DataTypePage, ShowsThePartAndStoresEachChangeAtOnce) {
  auto part = field(1, 10);
  auto* page = openOn(part.get(), nbid::fieldDataType::kPage);
  ASSERT_NE(page, nullptr);
  auto* length = controlOf<ISpinButton>(page, kLength);
  auto* decimals = controlOf<ISpinButton>(page, kDecimals);
  auto* types = controlOf<IComboBox>(page, kTypes);
  ASSERT_TRUE(length && decimals && types);
  EXPECT_EQ(types->count(), 5u);
  // The entry's index in the combo box is the type's number, so the tests pass types straight to
  // select().
  EXPECT_EQ(types->selection(), 1u);
  EXPECT_EQ(length->value(), 10);
  EXPECT_FALSE(decimals->isEnabled()) << "decimal positions only for numeric";

  length->spinTo(20);
  EXPECT_EQ(format(part)->_get_us_DataLength(pagetest::env()), 20);
  // The length 20 lies within the numeric range of 1 to 31 as well, so only the type changes here.
  types->select(0);
  EXPECT_EQ(format(part)->_get_us_DataType(pagetest::env()), 0);
  EXPECT_TRUE(decimals->isEnabled());
  decimals->spinTo(2);
  EXPECT_EQ(format(part)->_get_us_DecimalPlaces(pagetest::env()), 2);
  EXPECT_TRUE(leave());
  EXPECT_TRUE(messages.empty());
}

// Only the type is chosen by hand; the length has to follow from the new type's range. A length
// above the range drops to the upper bound, and one below it goes to the upper bound too: 3
// becomes 255, not 4.
TEST_F(DataTypePage, ANewTypeMovesALengthOutsideItsRange) {
  struct Case {
    unsigned short fromType, fromLength, toType;
    long length;  // what the length becomes
  };
  const Case cases[] = {
      {1, 50, 0, 31},   // numeric holds at most 31
      {1, 3, 2, 255},   // double-byte kinds need 4: the upper bound, never the lower
      {1, 3, 4, 255},
      {0, 9, 1, 9},     // a length within the range stays
      {2, 200, 1, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromType) + "->" + std::to_string(c.toType));
    auto part = field(c.fromType, c.fromLength);
    auto* page = openOn(part.get(), nbid::fieldDataType::kPage);
    ASSERT_NE(page, nullptr);
    controlOf<IComboBox>(page, kTypes)->select(c.toType);
    EXPECT_EQ(controlOf<ISpinButton>(page, kLength)->value(), c.length);
    // The part is compared after the page is left, so the moved length must have reached the part
    // and not just the spin button.
    EXPECT_TRUE(leave()) << "apply stores the moved length";
    EXPECT_EQ(format(part)->_get_us_DataType(pagetest::env()), c.toType);
    EXPECT_EQ(format(part)->_get_us_DataLength(pagetest::env()), c.length);
  }
}

TEST_F(DataTypePage, TheTextOfThePartSetsTheSmallestLength) {
  auto part = field(1, 20, "TWELVE CHARS");
  auto* page = openOn(part.get(), nbid::fieldDataType::kPage);
  ASSERT_NE(page, nullptr);
  auto* length = controlOf<ISpinButton>(page, kLength);
  // "TWELVE CHARS" has 12 characters, so the lower bound rises from 1 to 12.
  EXPECT_EQ(length->lower(), 12);
  length->spinTo(11);  // typed below the text's length
  EXPECT_EQ(format(part)->_get_us_DataLength(pagetest::env()), 20) << "a length outside the range is not stored";
  // The spin button keeps the 11 and the part keeps its 20, and leaving is refused until the two
  // can agree again.
  EXPECT_FALSE(leave());
  EXPECT_EQ(messages, std::vector<unsigned long>{kapenb::kMessageBadValue});
  EXPECT_EQ(format(part)->_get_us_DataLength(pagetest::env()), 20);
  // A longer text typed on the general page raises the bound when the
  // page is turned to again.
  length->spinTo(20);
  // Succeeds only because the length is back within 12 to 255; with 11 the turn would be refused
  // as above.
  ASSERT_TRUE(notebook->turnToPage(0));
  notebook->page(0)->control(nbid::general::kTextField)->setText("FIFTEEN CHARS!!");
  // Turning away from the general page stores the new text of 15 characters, and the data type
  // page works out its range from the part anew.
  ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::fieldDataType::kPage)));
  EXPECT_EQ(length->lower(), 15);
}

// Two kinds of refusal: a text too long for the new type undoes the choice at once, while a
// compare value that doesn't suit it is reported only when the page is left.
TEST_F(DataTypePage, RefusedTypes) {
  // Digits beyond what a numeric field holds: the type goes back at once.
  auto part = field(1, 40, "1234567890123456789012345678901234567890");
  auto* page = openOn(part.get(), nbid::fieldDataType::kPage);
  ASSERT_NE(page, nullptr);
  auto* types = controlOf<IComboBox>(page, kTypes);
  // The text is all digits, so its length alone is the reason: 40 against the 31 a numeric field
  // holds. Part and combo box both go back to type 1.
  types->select(0);
  EXPECT_EQ(messages, std::vector<unsigned long>{kapenb::kMessageTextTooLongForNumeric});
  EXPECT_EQ(format(part)->_get_us_DataType(pagetest::env()), 1);
  EXPECT_EQ(types->selection(), 1u);

  // A compare value that no longer fits: apply refuses, the type stays changed.
  messages.clear();
  auto checked = field(1, 10);
  // The compare value is given together with check 1; the test for the range limits further down
  // uses check 2.
  format(checked)->_set_us_ValidityCheck(pagetest::env(), 1);
  format(checked)->setCheckText(pagetest::env(), PFormatEntryWindow::kCompareValue, "ABC");
  page = openOn(checked.get(), nbid::fieldDataType::kPage);
  controlOf<IComboBox>(page, kTypes)->select(2);  // double-byte only
  EXPECT_FALSE(leave());
  EXPECT_EQ(messages, std::vector<unsigned long>{kapenb::kMessageCompareValueType});
  // Unlike the refusal above, the part keeps the new type: the user stays on this page and can
  // choose another.
  EXPECT_EQ(format(checked)->_get_us_DataType(pagetest::env()), 2);
  EXPECT_EQ(notebook->currentPage(), notebook->pageIndexOfDialog(nbid::fieldDataType::kPage));
  // A static text has no compare value check (its text, empty, suits every
  // type: the text is checked again as the page is left).
  messages.clear();
  auto text = pagetest::newPart("KAPESStaticText");
  dynamic_cast<PFormatTextWindow*>(text.get())->_set_s_Text(pagetest::env(), "");
  page = openOn(text.get(), nbid::textDataType::kPage);
  ASSERT_NE(page, nullptr);
  controlOf<IComboBox>(page, kTypes)->select(1);
  controlOf<ISpinButton>(page, kLength)->spinTo(3);
  std::printf("general [%s] len %ld\n", notebook->page(0)->control(nbid::general::kTextField)->text().str().c_str(), (long)format(part)->_get_us_DataLength(pagetest::env()));
  EXPECT_TRUE(leave());
  EXPECT_TRUE(messages.empty());
}

// Switches a numeric field to character and back and follows its range limits through both
// conversions, which happen in the part as soon as a type is selected.
TEST_F(DataTypePage, LeavingNumericShowsTheValidationValuesInExternalForm) {
  auto part = field(0, 5);
  format(part)->_set_us_DecimalPlaces(pagetest::env(), 2);
  format(part)->setCheckText(pagetest::env(), PFormatEntryWindow::kRangeMin, "00150");
  format(part)->setCheckText(pagetest::env(), PFormatEntryWindow::kRangeMax, "");
  auto* page = openOn(part.get(), nbid::fieldDataType::kPage);
  ASSERT_NE(page, nullptr);
  auto* types = controlOf<IComboBox>(page, kTypes);
  types->select(1);
  const std::string external = format(part)->checkText(PFormatEntryWindow::kRangeMin);
  // The stored digits 00150 with two decimal positions mean 1.50. How that is written out is left
  // open: the text must differ from the stored one and contain the 1.
  EXPECT_NE(external, "00150");
  EXPECT_NE(external.find("1"), std::string::npos);
  EXPECT_EQ(std::string(format(part)->checkText(PFormatEntryWindow::kRangeMax)), "") << "empty stays empty";
  // The way back relies on length 5 and two decimal positions still being in the part; the change
  // to type 1 touched neither.
  types->select(0);
  EXPECT_EQ(std::string(format(part)->checkText(PFormatEntryWindow::kRangeMin)), "00150") << "normalised back";
}

// Runs the same changes against both commands, with a new part each time, and compares the part as
// well as the controls.
TEST_F(DataTypePage, UndoAndCancelRestoreTheValuesOfTheOpening) {
  for (unsigned long closing : {kapenb::kCommandPageUndo, kapenb::kCommandUndoAndClose}) {
    SCOPED_TRACE(closing);
    auto part = field(1, 10);
    auto* page = openOn(part.get(), nbid::fieldDataType::kPage);
    ASSERT_NE(page, nullptr);
    // The order matters. A length of 30 is still within the numeric range, so choosing type 0
    // doesn't move it, and the decimal positions are enabled only once that type is chosen.
    controlOf<ISpinButton>(page, kLength)->spinTo(30);
    controlOf<IComboBox>(page, kTypes)->select(0);
    controlOf<ISpinButton>(page, kDecimals)->spinTo(3);
    // Leaving applies the page and turning back shows it afresh. The undo must still return to the
    // values from the opening, not to those of this second visit.
    EXPECT_TRUE(notebook->turnToPage(0));
    EXPECT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::fieldDataType::kPage)));
    EXPECT_TRUE(notebook->command(closing));
    EXPECT_EQ(format(part)->_get_us_DataType(pagetest::env()), 1);
    EXPECT_EQ(format(part)->_get_us_DataLength(pagetest::env()), 10);
    EXPECT_EQ(format(part)->_get_us_DecimalPlaces(pagetest::env()), 0);
    // The controls are read even after the command that closes, so the page has to live on until
    // the notebook itself is replaced.
    EXPECT_EQ(controlOf<IComboBox>(page, kTypes)->selection(), 1u);
    EXPECT_EQ(controlOf<ISpinButton>(page, kLength)->value(), 10);
  }
}

// A new type converts the range limits in the part; the validation page,
// already built, takes them as changed: its apply checks them against the
// new field, and a minimum that no longer fits keeps the notebook open.
TEST_F(DataTypePage, ConvertedValidationValuesAreCheckedByTheValidationPage) {
  auto part = field(0, 5);
  format(part)->_set_us_DecimalPlaces(pagetest::env(), 2);
  format(part)->_set_us_ValidityCheck(pagetest::env(), 2);
  format(part)->setCheckText(pagetest::env(), PFormatEntryWindow::kRangeMin, "00150");
  format(part)->setCheckText(pagetest::env(), PFormatEntryWindow::kRangeMax, "00900");
  // Opened on the validation page first, so that page is already built, with the old values, when
  // the type changes.
  ASSERT_NE(openOn(part.get(), nbid::validation::kPage), nullptr);
  ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::fieldDataType::kPage)));
  kapenb::PageDialog* page = notebook->page(notebook->currentPage());
  controlOf<IComboBox>(page, kTypes)->select(1);
  // Three characters are too few for the minimum in its external form; 00150 itself was stored for
  // a numeric field of five digits.
  controlOf<ISpinButton>(page, kLength)->spinTo(3);
  // OK applies the validation page too, although the data type page is the one on display.
  EXPECT_FALSE(notebook->command(kapenb::kCommandOk));
  // Only the presence of this message is required, so others may come before or after it.
  EXPECT_NE(std::find(messages.begin(), messages.end(), kapenb::kMessageBadMinimum), messages.end());
  EXPECT_FALSE(notebook->isClosed());
}

// Undo stores the part's text again with its live control: the design
// window's field shows it in the restored format, not what it held.
TEST_F(DataTypePage, UndoShowsThePartsTextInItsLiveControl) {
  // Declared before the manager and so destroyed after it: the folder is still there while the
  // manager closes its document.
  testsupport::TempDir dir{"kapenbdatatype"};
  // The parts of the cases before, outside a document, leave their change mark's failure.
  ormel::ormelExceptionFree(pagetest::env());
  ODFManager manager(0);
  manager.createObject_E(dir.path().string().c_str(), "TYPES.ODF", 0);
  GUIDOManager* parts = manager.getGUIDOMgrObject();
  PWindow* frame = parts->makePWindow_E("KAPESFrameWindow");
  frame->_set_s_Name(pagetest::env(), "WIN1");
  // The frame's live window is made before the entry field's, which names the frame as its parent.
  parts->makeIWindow_E(frame, nullptr, nullptr, true, true, true, -1, false);
  auto* entry = dynamic_cast<PFormatEntryWindow*>(parts->makePWindow_E("KAPESEntryField"));
  ASSERT_NE(entry, nullptr);
  entry->_set_s_Name(pagetest::env(), "FIELD1");
  parts->makeIWindow_E(entry, frame, nullptr, true, true, true, -1, false);
  entry->_set_us_DataType(pagetest::env(), 1);
  entry->_set_us_DataLength(pagetest::env(), 10);
  entry->setText(pagetest::env(), "ABC");
  QWidget* window = entry->get_pIWindow(pagetest::env());
  ASSERT_NE(window, nullptr);
  // The live window may be the line edit itself or a widget around one, so both are tried.
  auto* live = qobject_cast<QLineEdit*>(window);
  if (!live) live = window->findChild<QLineEdit*>();
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(live->text().toStdString(), "ABC");
  kapenb::PageDialog* page = openOn(entry, nbid::fieldDataType::kPage);
  ASSERT_NE(page, nullptr);
  controlOf<ISpinButton>(page, kLength)->spinTo(20);
  // Gives the control a text the part should not end up with, so the ABC expected below has to
  // come from the undo.
  live->setText("OTHER");
  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(live->text().toStdString(), "ABC");
  EXPECT_EQ(entry->_get_us_DataLength(pagetest::env()), 10);
  EXPECT_TRUE(messages.empty());
  // The notebook belongs to the fixture and would outlive the local manager and its parts. It lets
  // go of the part and is destroyed here, while they still exist.
  notebook->forgetPart();
  notebook.reset();
}

// Opens the notebooks without turning to a page, so a page window can exist only if initNotebook
// built it. The entry field's data type page is there at once; the static text's is not.
TEST_F(DataTypePage, TheEntryFieldsPageIsBuiltWhenTheNotebookOpens) {
  auto part = field(1, 10);
  notebook = std::make_unique<kapenb::CommonNotebook>(part.get(), pagetest::env());
  notebook->initNotebook();
  EXPECT_NE(notebook->notebookControl().pageWindow(notebook->pageIndexOfDialog(nbid::fieldDataType::kPage)), nullptr);
  auto text = pagetest::newPart("KAPESStaticText");
  // A local second notebook, declared after its part and therefore destroyed before it.
  auto other = std::make_unique<kapenb::CommonNotebook>(text.get(), pagetest::env());
  other->initNotebook();
  EXPECT_EQ(other->notebookControl().pageWindow(other->pageIndexOfDialog(nbid::textDataType::kPage)), nullptr);
}

}  // namespace
