// The standard colour dialog: the colour by its parts, the custom colours
// taken and kept, OK and Cancel, and the place the caller gives.
#include <gtest/gtest.h>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/icolordlg.h"

namespace {

ISpinButton* part(IFrameWindow& f, unsigned long id) { return dynamic_cast<ISpinButton*>(f.windowWithId(id)); }
void press(IFrameWindow& f, unsigned long id) { dynamic_cast<IPushButton*>(f.windowWithId(id))->click(); }

TEST(ColorDialog, OkGivesTheColourSetAndCancelTheOneItStartedWith) {
  IColorDialog::CustomColors custom{};
  custom[2] = 0x102030;
  IColorDialog::Settings settings;
  settings.setColor(IColor(1, 2, 3)).setCustomColors(custom).setTitle("Colour - Test");
  unsigned long shownRed = 0;
  std::string title;
  setModalAnswer([&](IFrameWindow& f) {
    shownRed = static_cast<unsigned long>(part(f, IColorDialog::kRed)->value());
    title = f.text().str();
    // A custom colour taken, then changed and kept in its entry.
    auto* list = dynamic_cast<IListBox*>(f.windowWithId(IColorDialog::kCustomList));
    EXPECT_EQ(std::string(list->itemText(2)), "16, 32, 48");
    list->select(2);
    EXPECT_EQ(part(f, IColorDialog::kGreen)->value(), 32);
    part(f, IColorDialog::kBlue)->spinTo(300);  // the parts stop at 255
    press(f, IColorDialog::kAddCustom);
    press(f, IColorDialog::kOK);
  });
  IColorDialog chosen(nullptr, settings);
  EXPECT_EQ(shownRed, 1u);
  EXPECT_EQ(title, "Colour - Test");
  EXPECT_TRUE(chosen.pressedOK());
  EXPECT_EQ(chosen.color(), IColor(16, 32, 255));
  EXPECT_EQ(chosen.customColors()[2], 0x1020FFu);
  EXPECT_EQ(chosen.customColors()[0], 0u);

  setModalAnswer([](IFrameWindow& f) {
    part(f, IColorDialog::kRed)->spinTo(99);
    f.close();  // closing is Cancel
  });
  IColorDialog cancelled(nullptr, settings);
  setModalAnswer(nullptr);
  EXPECT_FALSE(cancelled.pressedOK());
  EXPECT_EQ(cancelled.color(), IColor(1, 2, 3));
  EXPECT_FALSE(cancelled.closedRect().size() == ISize(0, 0));
}

TEST(ColorDialog, OpensWhereThePlacementPutsItFromItsSize) {
  IColorDialog::Settings settings;
  ISize asked;
  settings.setPlacement([&](const ISize& size) {
    asked = size;
    return IPoint(30, 40);
  });
  IRectangle shown;
  setModalAnswer([&](IFrameWindow& f) {
    shown = f.rect();
    press(f, IColorDialog::kCancel);
  });
  IColorDialog dialog(nullptr, settings);
  setModalAnswer(nullptr);
  EXPECT_GT(asked.height(), 0);
  EXPECT_EQ(shown.position(), IPoint(30, 40));
  EXPECT_EQ(dialog.closedRect().position(), IPoint(30, 40));
}

}  // namespace
