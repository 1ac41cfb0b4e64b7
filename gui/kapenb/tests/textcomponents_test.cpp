// The general page's text fields: the part's text, its tooltip and the
// formatted text of entry fields and static texts, stored on apply and
// taken back on Undo.
#include "gui/kapenb/common/textcomponents.h"
#include "gui/kapenb/pageids.h"

#include <QApplication>

#include <algorithm>
#include <string>

#include "gui/kapenb/tests/pagefixture.h"
#include "gui/partmodel/parts/formatwindows.h"

namespace {

using pagetest::OpenedPageTest;

constexpr unsigned long kTextField = nbid::general::kTextField, kTooltipField = nbid::general::kTooltipField;

class TextFields : public OpenedPageTest {
protected:
  static std::string text(const pagetest::PartPtr& p) {
    return pagetest::stringOfText(dynamic_cast<PTextWindow*>(p.get())->_get_s_Text(pagetest::env()));
  }
  // An entry field for three digits holding "12".
  static pagetest::PartPtr numericField() {
    auto part = pagetest::newPart("KAPESEntryField");
    auto* f = dynamic_cast<PFormatEntryWindow*>(part.get());
    f->_set_us_DataType(pagetest::env(), 0);
    f->_set_us_DataLength(pagetest::env(), 3);
    f->_set_us_DecimalPlaces(pagetest::env(), 0);
    f->_set_s_Text(pagetest::env(), "12");
    return part;
  }
  // The general page of the part's notebook, its frame shown with the focus.
  kapenb::PageDialog* openShown(PWindow* part) {
    kapenb::PageDialog* page = openOn(part, nbid::general::kPage);
    notebook->frame().show();
    notebook->frame().setFocus();
    return page;
  }
};

TEST_F(TextFields, ThePartsTextAndTooltip) {
  auto part = pagetest::newPart("KAPESPushButton");
  dynamic_cast<PTextWindow*>(part.get())->_set_s_Text(pagetest::env(), "OK");
  auto* page = openOn(part.get(), nbid::general::kPage);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->control(kTextField), nullptr);
  EXPECT_EQ(std::string(page->control(kTextField)->text()), "OK");
  page->control(kTextField)->setText("Send");
  // A push button has a tooltip: the page shows its field.
  ASSERT_TRUE(part->isTooltipType(pagetest::env()));
  ASSERT_NE(page->control(kTooltipField), nullptr);
  page->control(kTooltipField)->setText("Sends the order");
  EXPECT_TRUE(notebook->turnToPage(1));
  EXPECT_EQ(text(part), "Send");
  EXPECT_EQ(std::string(part->_get_s_TooltipText(pagetest::env())), "Sends the order");
  EXPECT_TRUE(notebook->command(kapenb::kCommandUndoAll));
  EXPECT_EQ(text(part), "OK");
  EXPECT_EQ(std::string(page->control(kTextField)->text()), "OK");
}

TEST_F(TextFields, AStaticTextRefusesALongerTextBeginningWithACaret) {
  // Typed (null: the part's own text left untouched, also refused).
  struct Case {
    const char* start;
    const char* typed;
    bool accepted;
  };
  for (const Case& c : {Case{"LABEL", "^", true}, Case{"LABEL", "^AB", false}, Case{"LABEL", "PRICE", true},
                        Case{"^AB", nullptr, false}, Case{"LABEL", nullptr, true}}) {
    SCOPED_TRACE(std::string(c.start) + " " + (c.typed ? c.typed : "-"));
    auto part = pagetest::newPart("KAPESStaticText");
    auto* f = dynamic_cast<PFormatTextWindow*>(part.get());
    f->_set_us_DataType(pagetest::env(), 1);
    f->_set_us_DataLength(pagetest::env(), 20);
    f->_set_s_Text(pagetest::env(), c.start);
    auto* page = openOn(part.get(), nbid::general::kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::string(page->control(kTextField)->text()), c.start);
    if (c.typed) page->control(kTextField)->setText(c.typed);
    messages.clear();
    EXPECT_EQ(notebook->turnToPage(1), c.accepted);
    EXPECT_EQ(text(part), c.accepted && c.typed ? c.typed : c.start);
    if (!c.accepted) {
      EXPECT_EQ(messages, std::vector<unsigned long>{kapenb::kMessageCaretText});
    }
  }
}

// Both text fields select their whole text as they get the focus, and a
// refused text is selected again for the user to type over.
TEST_F(TextFields, TheFieldsSelectTheirTextOnFocusAndAfterARefusal) {
  auto part = numericField();
  auto* page = openShown(part.get());
  ASSERT_NE(page, nullptr);
  auto* text = controlOf<IEntryField>(page, kTextField);
  auto* tooltip = controlOf<IEntryField>(page, kTooltipField);
  ASSERT_TRUE(text && tooltip);
  tooltip->setText("Quantity");
  for (IEntryField* field : {text, tooltip}) {
    field->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(std::string(field->selectedText()), std::string(field->text())) << field->id();
  }
  // Four digits do not fit a numeric field of three: refused on the first
  // page with the part's message, the text selected.
  text->setText("1234");
  tooltip->setFocus();
  QApplication::processEvents();
  messages.clear();
  EXPECT_FALSE(notebook->turnToPage(1));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages.front(), kapenb::kMessageFormattedTextElsewhere);
  EXPECT_EQ(std::string(text->selectedText()), "1234");
  EXPECT_EQ(text->selectionStart(), 0);
}

// OK on the data type page with a text that no longer fits the part's
// type: the notebook stays, says that the text has more digits than the
// field, and the type field on top is selected for the user.
TEST_F(TextFields, ATextRefusedOffTheFirstPageSelectsTheDataType) {
  auto part = numericField();
  auto* general = openShown(part.get());
  ASSERT_NE(general, nullptr);
  const std::size_t typeIndex = notebook->pageIndexOfDialog(nbid::textDataType::kPage) < notebook->pageCount()
                                    ? notebook->pageIndexOfDialog(nbid::textDataType::kPage)
                                    : notebook->pageIndexOfDialog(nbid::fieldDataType::kPage);
  ASSERT_LT(typeIndex, notebook->pageCount());
  ASSERT_TRUE(notebook->turnToPage(typeIndex));
  general->control(kTextField)->setText("1234");
  messages.clear();
  EXPECT_FALSE(notebook->command(kapenb::kCommandOk));
  // (The data type page, which reads the text field, says the same.)
  ASSERT_FALSE(messages.empty());
  for (unsigned long id : messages) EXPECT_EQ(id, kapenb::kMessageFormattedTextElsewhere);
  auto* types = controlOf<IComboBox>(notebook->page(typeIndex), nbid::textDataType::kDataTypeCombo);
  ASSERT_NE(types, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(std::string(types->selectedText()), std::string(types->text()));
  EXPECT_FALSE(std::string(types->text()).empty());
  EXPECT_EQ(text(part), "12");
}

TEST_F(TextFields, PartsWithoutATextHaveNoTextRow) {
  auto part = pagetest::newPart("KAPESTimer");
  auto* page = openOn(part.get(), nbid::general::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->control(kTextField)->isEnabled());
}

}  // namespace

namespace {

TEST(TextLines, EachLineEndsWithALineFeed) {
  EXPECT_EQ(kapenb::joinedTextLines("A", "", "C"), "A\n\nC\n");
  EXPECT_EQ(kapenb::joinedTextLines("", "", ""), "\n\n\n");
}

TEST_F(TextFields, ASubfileEntryFieldHasThreeTextLines) {
  auto part = pagetest::newPart("KAPESSubfileEntryField");
  auto* f = dynamic_cast<PFormatTextWindow*>(part.get());
  f->_set_us_DataType(pagetest::env(), 1);
  f->_set_us_DataLength(pagetest::env(), 20);
  part->setExternalText(pagetest::env(), "ONE\nTWO\nTHREE\n", false);
  const std::string before = part->getExternalText(pagetest::env(), 2);
  EXPECT_EQ(before, "TWO");
  auto* page = openOn(part.get(), nbid::general::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(std::string(page->control(nbid::general::kLine2Field)->text()), before);
  page->control(kTextField)->setText("FIRST");
  page->control(nbid::general::kLine2Field)->setText("SECOND");
  page->control(nbid::general::kLine3Field)->setText("");
  EXPECT_TRUE(notebook->turnToPage(1));
  EXPECT_EQ(part->getExternalText(pagetest::env(), 1), "FIRST");
  EXPECT_EQ(part->getExternalText(pagetest::env(), 2), "SECOND");
  EXPECT_TRUE(notebook->command(kapenb::kCommandUndoAll));
  EXPECT_EQ(part->getExternalText(pagetest::env(), 2), before);
  EXPECT_EQ(std::string(page->control(nbid::general::kLine2Field)->text()), before);
}

// Each of the three line fields selects its text as it gets the focus; the
// focus leaving one writes the three lines.
TEST_F(TextFields, TheTextLinesSelectTheirTextOnFocus) {
  auto part = pagetest::newPart("KAPESSubfileEntryField");
  auto* f = dynamic_cast<PFormatTextWindow*>(part.get());
  f->_set_us_DataType(pagetest::env(), 1);
  f->_set_us_DataLength(pagetest::env(), 20);
  part->setExternalText(pagetest::env(), "ONE\nTWO\nTHREE\n", false);
  auto* page = openShown(part.get());
  ASSERT_NE(page, nullptr);
  auto* first = controlOf<IEntryField>(page, kTextField);
  auto* second = controlOf<IEntryField>(page, nbid::general::kLine2Field);
  auto* third = controlOf<IEntryField>(page, nbid::general::kLine3Field);
  ASSERT_TRUE(first && second && third);
  for (IEntryField* field : {first, second, third}) {
    field->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(std::string(field->selectedText()), std::string(field->text())) << field->id();
    if (field == second) field->setText("2ND");
  }
  EXPECT_EQ(part->getExternalText(pagetest::env(), 2), "2ND");
}

// A type chosen on the data type page that no longer takes the text the
// general page shows, untouched: OK refuses it there as well.
TEST_F(TextFields, AnUntouchedTextAFormatChangeRefusesIsRefusedOnOk) {
  auto part = pagetest::newPart("KAPESEntryField");
  auto* f = dynamic_cast<PFormatEntryWindow*>(part.get());
  f->_set_us_DataType(pagetest::env(), 1);
  f->_set_us_DataLength(pagetest::env(), 10);
  f->_set_s_Text(pagetest::env(), "ABC");
  ASSERT_NE(openShown(part.get()), nullptr);
  const std::size_t typeIndex = notebook->pageIndexOfDialog(nbid::fieldDataType::kPage);
  ASSERT_LT(typeIndex, notebook->pageCount());
  ASSERT_TRUE(notebook->turnToPage(typeIndex));
  auto* types = controlOf<IComboBox>(notebook->page(typeIndex), nbid::fieldDataType::kDataTypeCombo);
  ASSERT_NE(types, nullptr);
  types->select(2);  // double-byte characters only
  ASSERT_EQ(f->_get_us_DataType(pagetest::env()), 2);
  messages.clear();
  EXPECT_FALSE(notebook->command(kapenb::kCommandOk));
  EXPECT_FALSE(notebook->isClosed());
  EXPECT_NE(std::find(messages.begin(), messages.end(), kapenb::kMessageFormattedTextElsewhere), messages.end());
  EXPECT_EQ(text(part), "ABC");
}

}  // namespace
