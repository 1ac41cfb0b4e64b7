// The font page: default or own font per area, the platform's font dialog,
// each change in the part's font records at once, and Undo.
#include "gui/kapenb/common/fontpage.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/pagefixture.h"
#include "gui/partmodel/parts/ptextwindow.h"
#include "platform/classlib/gui/ifontdlg.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

using pagetest::OpenedPageTest;

constexpr unsigned long kFontAreas = nbid::font::kFontAreaCombo, kFontText = nbid::font::kEntryField,
                        kFontChoose = nbid::font::kFontButton, kOwnFont = nbid::font::kOwnFont,
                        kDefaultFont = nbid::font::kDefaultFont;

class FontPage : public OpenedPageTest {
protected:
  static FontRecord& record(const pagetest::PartPtr& p, unsigned long area) {
    return dynamic_cast<PTextWindow*>(p.get())->fonts(pagetest::env()).at(area);
  }
  static bool on(kapenb::PageDialog* page, unsigned long id) {
    return dynamic_cast<IRadioButton*>(page->control(id))->isSelected();
  }
};

// The font dialog answered: a size and bold, then OK or Cancel.
void answerFontDialog(unsigned long size, bool bold, unsigned long button) {
  setModalAnswer([=](IFrameWindow& f) {
    ASSERT_NE(dynamic_cast<IFontDialog*>(&f), nullptr);
    dynamic_cast<ISpinButton*>(f.windowWithId(IFontDialog::kSize))->spinTo(long(size));
    dynamic_cast<ICheckBox*>(f.windowWithId(IFontDialog::kBold))->select(bold);
    dynamic_cast<IPushButton*>(f.windowWithId(button))->click();
  });
}

// The part's live control shows each font as it is chosen: the own font
// of the dialog with the properties the dialog does not show kept, then
// the default font again.
TEST_F(FontPage, OwnFontFromTheDialogDefaultAgainAndUndo) {
  auto part = pagetest::newPart("KAPESPushButton");
  record(part, 0) = FontRecord{10, kFontUnderline, "Sans"};
  part->restorePWindow(pagetest::env(), nullptr, -1);
  const auto liveFont = [&] {
    QWidget* live = part->get_pIWindow(pagetest::env());
    return live ? live->font() : QFont("none", 1);
  };
  auto* page = openOn(part.get(), nbid::font::kPage);
  ASSERT_NE(page, nullptr);
  notebook->frame().show();
  EXPECT_FALSE(page->control(kFontAreas)->isVisible()) << "one area: no area list";
  EXPECT_TRUE(on(page, kOwnFont));
  EXPECT_EQ(std::string(page->control(kFontText)->text()), "10 . Sans");
  // The font text, read only, is selected whole when it takes the focus.
  auto* text = controlOf<IEntryField>(page, kFontText);
  ASSERT_NE(text, nullptr);
  text->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(std::string(text->selectedText()), "10 . Sans");

  answerFontDialog(14, true, IFontDialog::kOK);
  dynamic_cast<IPushButton*>(page->control(kFontChoose))->click();
  setModalAnswer(nullptr);
  EXPECT_EQ(record(part, 0).pointSize, 14u);
  EXPECT_NE(record(part, 0).flags & kFontBold, 0u);
  EXPECT_NE(record(part, 0).flags & kFontUnderline, 0u) << "the dialog keeps what it does not show";
  EXPECT_EQ(std::string(page->control(kFontText)->text()), "14 . Sans");
  EXPECT_EQ(liveFont().pointSize(), 14);
  EXPECT_TRUE(liveFont().bold());

  dynamic_cast<IRadioButton*>(page->control(kDefaultFont))->click();
  EXPECT_NE(record(part, 0).flags & kFontDefault, 0u);
  EXPECT_EQ(record(part, 0).faceName, "");
  EXPECT_FALSE(page->control(kFontText)->isEnabled());
  EXPECT_FALSE(liveFont().bold()) << "the live control is back on the default font";
  EXPECT_EQ(liveFont().pointSize(), QApplication::font().pointSize());

  // Cancel leaves the part but chooses the own font on the page.
  answerFontDialog(30, false, IFontDialog::kCancel);
  dynamic_cast<IPushButton*>(page->control(kFontChoose))->click();
  setModalAnswer(nullptr);
  EXPECT_NE(record(part, 0).flags & kFontDefault, 0u);
  EXPECT_TRUE(on(page, kOwnFont));

  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(record(part, 0).pointSize, 10u);
  EXPECT_EQ(record(part, 0).faceName, "Sans");
  EXPECT_EQ(record(part, 0).flags & (kFontDefault | kFontBold), 0u);
  EXPECT_EQ(liveFont().pointSize(), 10);
  part->deleteIWindow(pagetest::env());
}

TEST_F(FontPage, SeveralAreasEachKeepTheirChoice) {
  auto part = pagetest::newPart("KAPESGraph");
  auto* page = openOn(part.get(), nbid::font::kPage);
  ASSERT_NE(page, nullptr);
  auto* areas = controlOf<IBaseListControl>(page, kFontAreas);
  ASSERT_NE(areas, nullptr);
  ASSERT_EQ(areas->count(), 4u);
  // The names are texts of the part type's own library.
  EXPECT_EQ(areas->itemText(0).str(), "Title");
  EXPECT_EQ(areas->itemText(3).str(), "Legend");
  EXPECT_TRUE(on(page, kDefaultFont));
  areas->select(2);
  answerFontDialog(9, false, IFontDialog::kOK);
  dynamic_cast<IPushButton*>(page->control(kFontChoose))->click();
  setModalAnswer(nullptr);
  EXPECT_EQ(record(part, 2).flags & kFontDefault, 0u);
  EXPECT_EQ(record(part, 2).pointSize, 9u);
  EXPECT_NE(record(part, 1).flags & kFontDefault, 0u) << "the other areas stay default";
  areas->select(1);
  EXPECT_TRUE(on(page, kDefaultFont));
  areas->select(2);
  EXPECT_TRUE(on(page, kOwnFont));
  EXPECT_TRUE(notebook->command(kapenb::kCommandUndoAll));
  // Every area is default again with the record it started with: a design
  // whose fonts end as they began keeps the same font records.
  for (unsigned long area = 0; area < 4; ++area) {
    EXPECT_EQ(record(part, area).flags, static_cast<unsigned long>(kFontDefault)) << area;
    EXPECT_EQ(record(part, area).faceName, "") << area;
    EXPECT_EQ(record(part, area).pointSize, 0u) << area;
  }
}

}  // namespace
