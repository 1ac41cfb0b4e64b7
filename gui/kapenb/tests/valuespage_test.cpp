// The values page of combination boxes: the lines as values, written only
// when they changed, the field length on apply, and Undo.
#include "gui/kapenb/common/valuespage.h"
#include "gui/kapenb/pageids.h"

#include "gui/kapenb/common/datatypepage.h"
#include "gui/kapenb/tests/pagefixture.h"
#include "gui/partmodel/parts/formatwindows.h"

namespace {

using pagetest::OpenedPageTest;

// Checks how the text of a multi-line field turns into the value list of a combination box and
// back. The page shows the part's values joined by line breaks; leave() splits the text again and
// stores it together with the field's own length. Undo returns to the list found at the opening,
// however many applies came between. A notice from the part refreshes the lines unless the user
// has changed them.
constexpr unsigned long kValuesField = nbid::comboBoxValues::kValuesOneLineEdit,
                        kOwnLengthBox = nbid::comboBoxValues::kFieldLengthOwn,
                        kLengthSpin = nbid::comboBoxValues::kValueSpin;

// A text has one value more than it has line breaks, so two breaks give three empty values. The
// empty text is the exception and gives no values at all.
TEST(ValueLinesTest, EveryLineIsAValue) {
  using V = std::vector<std::string>;
  EXPECT_EQ(kapenb::valueLines(""), V{});
  EXPECT_EQ(kapenb::valueLines("A"), V{"A"});
  EXPECT_EQ(kapenb::valueLines("A \nB"), (V{"A ", "B"})) << "blanks are kept";
  EXPECT_EQ(kapenb::valueLines("A\n"), (V{"A", ""})) << "an empty last line is an empty value";
  EXPECT_EQ(kapenb::valueLines("\n\n"), (V{"", "", ""}));
}

class ValuesPage : public OpenedPageTest {
protected:
  // Reads the list from the part and not from the page, so it shows what was really stored. The
  // part must be a PMultTextWindow, as the cast is not checked.
  static std::vector<std::string> values(const pagetest::PartPtr& p) {
    auto* m = dynamic_cast<PMultTextWindow*>(p.get());
    std::vector<std::string> out;
    for (long i = 0; i < m->getMultTextEntryCount(pagetest::env(), 0); ++i)
      out.push_back(m->getMultTextEntry(pagetest::env(), i, 0));
    return out;
  }
};

TEST_F(ValuesPage, LinesBecomeValuesAndUndoBringsBackTheOpening) {
  auto part = pagetest::newPart("KAPESComboBox");
  auto* m = dynamic_cast<PMultTextWindow*>(part.get());
  m->addMultTextEntry(pagetest::env(), "RED", 0, 0);
  m->addMultTextEntry(pagetest::env(), "BLUE", 1, 0);
  auto* page = openOn(part.get(), nbid::comboBoxValues::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(std::string(page->control(kValuesField)->text()), "RED\nBLUE");
  EXPECT_TRUE(leave());
  EXPECT_EQ(values(part), (std::vector<std::string>{"RED", "BLUE"})) << "unchanged lines write nothing";

  ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::comboBoxValues::kPage)));
  // The trailing blank and the empty line in the middle are values in their own right and must
  // come through the apply untouched.
  page->control(kValuesField)->setText("GREEN \n\nRED");
  // The length can be set only after this box is ticked, which also sets the style bit checked
  // below.
  dynamic_cast<ICheckBox*>(page->control(kOwnLengthBox))->click();
  EXPECT_TRUE(page->control(kLengthSpin)->isEnabled());
  dynamic_cast<ISpinButton*>(page->control(kLengthSpin))->spinTo(12);
  EXPECT_TRUE(leave());
  EXPECT_EQ(values(part), (std::vector<std::string>{"GREEN ", "", "RED"}));
  EXPECT_NE(part->_get_ul_TolqaStyles(pagetest::env()) & kapenb::kOwnFieldLength, 0u);
  EXPECT_EQ(m->_get_us_FieldLength(pagetest::env()), 12);

  ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::comboBoxValues::kPage)));
  // A second apply before the undo tells the two possible targets apart: undo must give RED and
  // BLUE, not the GREEN list of the first apply.
  page->control(kValuesField)->setText("ONCE MORE");
  EXPECT_TRUE(leave());
  ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::comboBoxValues::kPage)));
  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(values(part), (std::vector<std::string>{"RED", "BLUE"})) << "the values of the opening";
  EXPECT_EQ(part->_get_ul_TolqaStyles(pagetest::env()) & kapenb::kOwnFieldLength, 0u);
  EXPECT_FALSE(page->control(kLengthSpin)->isEnabled());
}

TEST_F(ValuesPage, ValuesBeingTypedSurviveANotice) {
  auto part = pagetest::newPart("KAPESComboBox");
  auto* m = dynamic_cast<PMultTextWindow*>(part.get());
  m->addMultTextEntry(pagetest::env(), "RED", 0, 0);
  auto* page = openOn(part.get(), nbid::comboBoxValues::kPage);
  ASSERT_NE(page, nullptr);
  // The value is added to the part directly, past the page, which learns of it through the notice
  // that follows.
  m->addMultTextEntry(pagetest::env(), "BLUE", 1, 0);
  page->attributeChanged("");
  EXPECT_EQ(std::string(page->control(kValuesField)->text()), "RED\nBLUE") << "untouched lines follow the part";
  page->control(kValuesField)->setText("GREEN");
  // Now the lines hold input that is not stored yet, so the same kind of notice must leave them
  // alone.
  page->attributeChanged("size");
  EXPECT_EQ(std::string(page->control(kValuesField)->text()), "GREEN");
  EXPECT_TRUE(leave());
  EXPECT_EQ(values(part), (std::vector<std::string>{"GREEN"}));
}

TEST_F(ValuesPage, AFieldLengthBeyondTheRangeIsRefused) {
  auto part = pagetest::newPart("KAPESComboBox");
  auto* page = openOn(part.get(), nbid::comboBoxValues::kPage);
  ASSERT_NE(page, nullptr);
  dynamic_cast<ICheckBox*>(page->control(kOwnLengthBox))->click();
  dynamic_cast<ISpinButton*>(page->control(kLengthSpin))->spinTo(300);
  EXPECT_FALSE(leave());
  // The messages are not cleared before this, so the check also shows that opening the page and
  // spinning to 300 report nothing by themselves.
  EXPECT_EQ(messages, std::vector<unsigned long>{kapenb::kMessageBadValue});
  // The refused 300 does not reach the part.
  EXPECT_EQ(dynamic_cast<PMultTextWindow*>(part.get())->_get_us_FieldLength(pagetest::env()), 255);
}

}  // namespace
