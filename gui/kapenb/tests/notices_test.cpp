// The part model's notice of an attribute changed elsewhere, as the open
// pages hear it: each page shows the new value of its own attribute, leaves
// what the user typed, and writes nothing back on OK; Undo still goes back
// to the values the page was built with.
#include "gui/kapenb/common/textcomponents.h"
#include "gui/kapenb/pageids.h"

#include <utility>

#include "gui/kapenb/tests/pagefixture.h"
#include "gui/partmodel/parts/formatwindows.h"
#include "gui/partmodel/parts/ptextwindow.h"
#include "platform/classlib/gui/ifontdlg.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

using pagetest::env;

constexpr unsigned long kLeft = nbid::size::kLeftField, kBottom = nbid::size::kBottomField,
                        kWidth = nbid::size::kWidthField, kHeight = nbid::size::kHeightField;
constexpr unsigned long kTextField = nbid::general::kTextField, kTooltipField = nbid::general::kTooltipField;
constexpr unsigned long kFontAreas = nbid::font::kFontAreaCombo, kFontText = nbid::font::kEntryField,
                        kFontChoose = nbid::font::kFontButton, kOwnFont = nbid::font::kOwnFont;

class Notices : public pagetest::OpenedPageTest {
protected:
  // A part the fixture keeps until the notebook has gone.
  PWindow* hold(pagetest::PartPtr part) {
    held_ = std::move(part);
    return held_.get();
  }
  // The notebook opened on the page, reached by the part model's notices.
  kapenb::PageDialog* listen(PWindow* part, unsigned long dialogId) {
    kapenb::PageDialog* page = openOn(part, dialogId);
    part->set_pSettings(env(), static_cast<SettingsNotebook*>(notebook.get()));
    return page;
  }
  void TearDown() override {
    if (held_) held_->set_pSettings(env(), nullptr);
    OpenedPageTest::TearDown();
    held_.reset();
  }
  static std::string text(kapenb::PageDialog* page, unsigned long id) { return std::string(page->control(id)->text()); }
  static std::string sizeFields(kapenb::PageDialog* page) {
    return text(page, kLeft) + " " + text(page, kBottom) + " " + text(page, kWidth) + " " + text(page, kHeight);
  }
  static std::string geometry(PWindow* p) {
    return std::to_string(p->_get_l_Left(env())) + " " + std::to_string(p->_get_l_Bottom(env())) + " " +
           std::to_string(p->_get_l_Width(env())) + " " + std::to_string(p->_get_l_Height(env()));
  }
  static void place(PWindow* p, long left, long bottom, long width, long height) {
    p->_set_l_Left(env(), left);
    p->_set_l_Bottom(env(), bottom);
    p->_set_l_Width(env(), width);
    p->_set_l_Height(env(), height);
  }
  // The part moved or sized elsewhere, and the notice told.
  static void moved(PWindow* p, long left, long bottom, long width, long height, const char* notice) {
    place(p, left, bottom, width, height);
    p->refreshSettingsNotebook(env(), notice);
  }
  // A push button placed so, its notebook open on the size page.
  kapenb::PageDialog* onSizePage(PWindow*& part, long left, long bottom, long width, long height) {
    part = hold(pagetest::newPart("KAPESPushButton"));
    place(part, left, bottom, width, height);
    return listen(part, nbid::size::kPage);
  }
  pagetest::PartPtr held_;
};

TEST_F(Notices, TheSizePageWritesAsTypedFollowsAMoveAndOkWritesNothingMore) {
  PWindow* part = nullptr;
  auto* page = onSizePage(part, 5, 6, 70, 30);
  ASSERT_NE(page, nullptr);
  // Moved elsewhere: a notice of another attribute changes nothing.
  moved(part, 15, 16, 70, 30, "font");
  EXPECT_EQ(sizeFields(page), "5 6 70 30");
  part->refreshSettingsNotebook(env(), "size");
  EXPECT_EQ(sizeFields(page), "15 16 70 30");
  // The width typed is the part's at once; a resize elsewhere then shows in
  // all four fields and is not written back.
  page->control(kWidth)->setText("90");
  EXPECT_EQ(geometry(part), "15 16 90 30");
  moved(part, 15, 16, 75, 35, nullptr);
  EXPECT_EQ(sizeFields(page), "15 16 75 35");
  EXPECT_EQ(geometry(part), "15 16 75 35");
  place(part, 25, 16, 75, 35);
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(geometry(part), "25 16 75 35") << "the move after the notice stays";
}

TEST_F(Notices, TheSizePageUndoesToThePlaceItWasBuiltWith) {
  PWindow* part = nullptr;
  auto* page = onSizePage(part, 5, 6, 70, 30);
  ASSERT_NE(page, nullptr);
  moved(part, 15, 16, 80, 40, "size");
  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(geometry(part), "5 6 70 30");
  EXPECT_EQ(sizeFields(page), "5 6 70 30");
}

TEST_F(Notices, AValueLongerThanASizeFieldIsNotWrittenBackCut) {
  PWindow* part = nullptr;
  auto* page = onSizePage(part, 12345, -1200, 70, 30);
  ASSERT_NE(page, nullptr);
  page->control(kWidth)->setText("80");
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(geometry(part), "12345 -1200 80 30");
}

TEST_F(Notices, APositionTypedMayBeNegative) {
  PWindow* part = nullptr;
  auto* page = onSizePage(part, 5, 6, 70, 30);
  ASSERT_NE(page, nullptr);
  page->control(kBottom)->setText("-20");
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(geometry(part), "5 -20 70 30");
  EXPECT_TRUE(messages.empty());
}

TEST_F(Notices, TheGeneralPagesTextFollowsALabelNotice) {
  PWindow* part = hold(pagetest::newPart("KAPESPushButton"));
  auto* textPart = dynamic_cast<PTextWindow*>(part);
  textPart->_set_s_Text(env(), "OK");
  auto* page = listen(part, nbid::general::kPage);
  ASSERT_NE(page, nullptr);
  const bool tooltips = part->isTooltipType(env());
  if (tooltips) page->control(kTooltipField)->setText("Typed tip");
  // The text is changed in the parts list.
  textPart->setText(env(), "Send");
  part->refreshSettingsNotebook(env(), "name");
  EXPECT_EQ(text(page, kTextField), "OK") << "another attribute's notice leaves the text";
  part->refreshSettingsNotebook(env(), "label");
  EXPECT_EQ(text(page, kTextField), "Send");
  if (tooltips) {
    EXPECT_EQ(text(page, kTooltipField), "Typed tip") << "the tooltip never reloads";
  }
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(pagetest::stringOfText(textPart->_get_s_Text(env())), "Send") << "OK puts no old text back";
}

TEST_F(Notices, AFormattedTextFollowsALabelNoticeAndAnswersItsText) {
  PWindow* part = hold(pagetest::newPart("KAPESEntryField"));
  auto* f = dynamic_cast<PFormatTextWindow*>(part);
  f->_set_us_DataType(env(), 1);
  f->_set_us_DataLength(env(), 20);
  f->_set_s_Text(env(), "FIRST");
  auto* page = listen(part, nbid::general::kPage);
  ASSERT_NE(page, nullptr);
  auto component = kapenb::makeFormattedTextComponent(*notebook, page->control(kTextField), f, false);
  EXPECT_EQ(std::string(component->componentText()), "FIRST");
  f->_set_s_Text(env(), "SECOND");
  component->attributeChanged("size");
  EXPECT_EQ(std::string(component->componentText()), "FIRST");
  component->attributeChanged("");
  EXPECT_EQ(std::string(component->componentText()), "SECOND");
  f->_set_s_Text(env(), "THIRD");
  part->refreshSettingsNotebook(env(), "label");
  EXPECT_EQ(text(page, kTextField), "THIRD");
  component.reset();
}

TEST_F(Notices, TheFontPageShowsEveryAreasFontAnewAndStoresNoOldOne) {
  PWindow* part = hold(pagetest::newPart("KAPESGraph"));
  auto* textPart = dynamic_cast<PTextWindow*>(part);
  auto* page = listen(part, nbid::font::kPage);
  ASSERT_NE(page, nullptr);
  auto* areas = dynamic_cast<IBaseListControl*>(page->control(kFontAreas));
  ASSERT_NE(areas, nullptr);
  // Areas 0 and 1 get fonts of their own elsewhere.
  textPart->fonts(env()).at(0) = FontRecord{12, 0, "Serif"};
  textPart->fonts(env()).at(1) = FontRecord{8, 0, "Mono"};
  part->refreshSettingsNotebook(env(), "size");
  EXPECT_FALSE(dynamic_cast<IRadioButton*>(page->control(kOwnFont))->isSelected());
  part->refreshSettingsNotebook(env(), "font");
  EXPECT_TRUE(dynamic_cast<IRadioButton*>(page->control(kOwnFont))->isSelected());
  EXPECT_EQ(text(page, kFontText), "12 . Serif");
  // A font chosen for area 2 stores every area: area 1 keeps its new font.
  areas->select(2);
  setModalAnswer([](IFrameWindow& f) {
    dynamic_cast<ISpinButton*>(f.windowWithId(IFontDialog::kSize))->spinTo(9L);
    dynamic_cast<IPushButton*>(f.windowWithId(IFontDialog::kOK))->click();
  });
  dynamic_cast<IPushButton*>(page->control(kFontChoose))->click();
  setModalAnswer(nullptr);
  EXPECT_EQ(textPart->fonts(env()).at(2).pointSize, 9u);
  EXPECT_EQ(textPart->fonts(env()).at(1).faceName, "Mono");
  EXPECT_EQ(textPart->fonts(env()).at(1).pointSize, 8u);
  EXPECT_EQ(textPart->fonts(env()).at(1).flags & kFontDefault, 0u);
  // Undo goes back to the fonts the page started with.
  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  for (unsigned long area = 0; area < 4; ++area)
    EXPECT_NE(textPart->fonts(env()).at(area).flags & kFontDefault, 0u) << area;
}

}  // namespace
