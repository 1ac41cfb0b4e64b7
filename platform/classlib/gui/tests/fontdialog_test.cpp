// The standard font dialog: the face, size, bold and italic of the font it
// starts with, the font set on OK, the starting font on Cancel.
#include <gtest/gtest.h>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/ifontdlg.h"

namespace {

// Runs the font dialog twice from the same settings, with a callback playing the user: the
// IFontDialog constructor shows the dialog and returns once the callback has pressed OK or closed
// it.
TEST(FontDialog, OkGivesTheFontSetAndCancelTheOneItStartedWith) {
  IFont start(IString("NoSuchFace"), 11);
  start.setItalic();
  IFontDialog::Settings settings(start);
  settings.setTitle("Font - Test");
  std::string shownFace, title;
  long shownSize = 0;
  bool shownItalic = false;
  // Must be set before the dialog is constructed. It reads the starting values first, then changes
  // them.
  setModalAnswer([&](IFrameWindow& f) {
    auto* faces = dynamic_cast<IListBox*>(f.windowWithId(IFontDialog::kFaceList));
    shownFace = faces->itemText(faces->selection()).str();
    shownSize = dynamic_cast<ISpinButton*>(f.windowWithId(IFontDialog::kSize))->value();
    shownItalic = dynamic_cast<ICheckBox*>(f.windowWithId(IFontDialog::kItalic))->isSelected();
    title = f.text().str();
    dynamic_cast<ISpinButton*>(f.windowWithId(IFontDialog::kSize))->spinTo(16);
    dynamic_cast<ICheckBox*>(f.windowWithId(IFontDialog::kBold))->select(true);
    // Ends the dialog, so the changes have to come before it.
    dynamic_cast<IPushButton*>(f.windowWithId(IFontDialog::kOK))->click();
  });
  IFontDialog chosen(nullptr, settings);
  EXPECT_EQ(shownFace, "NoSuchFace") << "a face the system lacks is offered all the same";
  EXPECT_EQ(shownSize, 11);
  EXPECT_TRUE(shownItalic);
  EXPECT_EQ(title, "Font - Test");
  EXPECT_TRUE(chosen.pressedOK());
  EXPECT_EQ(chosen.font().pointSize(), 16u);
  EXPECT_TRUE(chosen.font().isBold());
  EXPECT_TRUE(chosen.font().isItalic());

  setModalAnswer([](IFrameWindow& f) {
    dynamic_cast<ISpinButton*>(f.windowWithId(IFontDialog::kSize))->spinTo(30);
    f.close();  // closing is Cancel
  });
  IFontDialog cancelled(nullptr, settings);
  // Removes the callback so that no later dialog is answered by it.
  setModalAnswer(nullptr);
  EXPECT_FALSE(cancelled.pressedOK());
  // The 30 spun in is discarded, and the 16 chosen in the first dialog has not altered the shared
  // settings.
  EXPECT_EQ(cancelled.font().pointSize(), 11u);
  EXPECT_EQ(std::string(cancelled.font().name()), "NoSuchFace");
}

}  // namespace
