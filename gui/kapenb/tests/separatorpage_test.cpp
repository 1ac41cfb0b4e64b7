// The key separator and delimiter page: the use bits written at once, the
// characters on apply, a used but empty character refused, and Undo.
#include "gui/kapenb/common/separatorpage.h"
#include "gui/kapenb/pageids.h"

#include "gui/kapenb/tests/pagefixture.h"
#include "gui/partmodel/parts/formatwindows.h"

namespace {

using pagetest::OpenedPageTest;

constexpr unsigned long kKeyField = nbid::separator::kKeySeparatorField, kKeyBox = nbid::separator::kValuesHaveKey,
                        kDelimiterField = nbid::separator::kDelimiterField,
                        kDelimiterBox = nbid::separator::kValuesAreDelimited;

class SeparatorPage : public OpenedPageTest {
protected:
  static PMultTextWindow* multi(const pagetest::PartPtr& p) { return dynamic_cast<PMultTextWindow*>(p.get()); }
  static ICheckBox* box(kapenb::PageDialog* page, unsigned long id) {
    return dynamic_cast<ICheckBox*>(page->control(id));
  }
};

TEST_F(SeparatorPage, UseBitsAtOnceCharactersOnApply) {
  for (const char* type : {"KAPESListBox", "KAPESComboBox"}) {
    SCOPED_TRACE(type);
    auto part = pagetest::newPart(type);
    const unsigned long styles = part->_get_ul_TolqaStyles(pagetest::env()) & ~(kapenb::kKeySeparatorUsed | kapenb::kDelimiterUsed);
    part->_set_ul_TolqaStyles(pagetest::env(), styles);
    auto* page = openOn(part.get(), nbid::separator::kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::string(page->control(kKeyField)->text()), ";");
    EXPECT_FALSE(page->control(kKeyField)->isEnabled());
    box(page, kKeyBox)->click();
    EXPECT_EQ(part->_get_ul_TolqaStyles(pagetest::env()), styles | kapenb::kKeySeparatorUsed);
    EXPECT_TRUE(page->control(kKeyField)->isEnabled());
    box(page, kDelimiterBox)->click();
    EXPECT_EQ(part->_get_ul_TolqaStyles(pagetest::env()),
              styles | kapenb::kKeySeparatorUsed | kapenb::kDelimiterUsed);
    page->control(kKeyField)->setText("|");
    page->control(kDelimiterField)->setText(",");
    EXPECT_TRUE(leave());
    EXPECT_EQ(multi(part)->_get_c_KeySeparator(pagetest::env()), '|');
    EXPECT_EQ(multi(part)->_get_c_Delimiter(pagetest::env()), ',');

    ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::separator::kPage)));
    EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
    EXPECT_EQ(part->_get_ul_TolqaStyles(pagetest::env()), styles);
    EXPECT_FALSE(box(page, kKeyBox)->isSelected());
    EXPECT_EQ(std::string(page->control(kKeyField)->text()), ";");
    EXPECT_TRUE(leave()) << "the next apply writes the opening characters again";
    EXPECT_EQ(multi(part)->_get_c_KeySeparator(pagetest::env()), ';');
  }
}

TEST_F(SeparatorPage, AnEmptyCharacterIsRefusedOnlyWhileItIsUsed) {
  struct Case {
    bool keyUsed, delimiterUsed;
    unsigned long message;  // 0: accepted, nothing written
  };
  for (const Case& c : {Case{false, false, 0}, Case{true, false, kapenb::kMessageNoKeySeparator},
                        Case{false, true, kapenb::kMessageNoDelimiter},
                        Case{true, true, kapenb::kMessageNoKeySeparator}}) {
    SCOPED_TRACE(std::to_string(c.keyUsed) + std::to_string(c.delimiterUsed));
    auto part = pagetest::newPart("KAPESListBox");
    unsigned long styles = part->_get_ul_TolqaStyles(pagetest::env()) & ~(kapenb::kKeySeparatorUsed | kapenb::kDelimiterUsed);
    if (c.keyUsed) styles |= kapenb::kKeySeparatorUsed;
    if (c.delimiterUsed) styles |= kapenb::kDelimiterUsed;
    part->_set_ul_TolqaStyles(pagetest::env(), styles);
    auto* page = openOn(part.get(), nbid::separator::kPage);
    ASSERT_NE(page, nullptr);
    page->control(kKeyField)->setText("");
    page->control(kDelimiterField)->setText("");
    messages.clear();
    EXPECT_EQ(leave(), c.message == 0);
    EXPECT_EQ(messages, c.message ? std::vector<unsigned long>{c.message} : std::vector<unsigned long>{});
    EXPECT_EQ(multi(part)->_get_c_KeySeparator(pagetest::env()), ';') << "an empty field writes nothing";
    EXPECT_EQ(multi(part)->_get_c_Delimiter(pagetest::env()), ' ');
  }
}

}  // namespace
