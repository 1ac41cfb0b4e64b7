// The widgets in a multi-cell canvas: the type scheme, window ids, marking,
// and what a page of them looks like.
#include <gtest/gtest.h>

#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

TEST(Widgets, TypeSchemeAnswersForTheClassAndItsKitBases) {
  IFrameWindow frame(IString("kit"), 0x1500);
  IMultiCellCanvas canvas(0x1501, &frame, &frame);
  kwComboBox combo(&canvas, 1, 1);
  kwCheckBox box("Box", 1, &canvas, 1, 2);
  kwPushButton button("Go", &canvas, 1, 3);
  struct Row { kwWidget* w; const void* id; int expected; } rows[] = {
      {&combo, kwComboBox::kwComboBoxkwComboBox, 1}, {&combo, kwSelectionWidget::kwSelectionWidgetkwSelectionWidget, 1},
      {&combo, kwWidget::kwWidgetkwWidget, 1},       {&combo, kwCheckBox::kwCheckBoxkwCheckBox, 0},
      {&combo, kwButton::kwButtonkwButton, 0},       {&box, kwCheckBox::kwCheckBoxkwCheckBox, 1},
      {&button, kwButton::kwButtonkwButton, 1},      {&button, kwSelectionWidget::kwSelectionWidgetkwSelectionWidget, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(r.w->isA(r.id), r.expected);
}

TEST(Widgets, WindowIdsCycleThroughTheirRange) {
  const unsigned long first = kwWidget::nextWindowId();
  for (unsigned long i = 1; i < kwWidget::windowIdModulus; ++i) {
    const unsigned long id = kwWidget::nextWindowId();
    ASSERT_GE(id, 940u);
    ASSERT_LE(id, 1200u);
    ASSERT_NE(id, first);
  }
  EXPECT_EQ(kwWidget::nextWindowId(), first);
}

TEST(Widgets, MarkIsAFlagOfItsOwnAndReadOnlyFieldsAreNeverMarked) {
  IFrameWindow frame(IString("kit"), 0x1502);
  IMultiCellCanvas canvas(0x1503, &frame, &frame);
  kwTextControl text(&canvas, 1, 1);
  const IColor normal = text.control()->backgroundColor();
  text.setDisabled(5);
  EXPECT_EQ(text.disabledMark(), 1);
  EXPECT_NE(text.control()->backgroundColor(), normal);
  text.refreshDisabledState(0);
  EXPECT_FALSE(text.control()->isEnabled());
  EXPECT_EQ(text.disabledMark(), 1);
  text.setDisabled(0);
  EXPECT_EQ(text.disabledMark(), 0);
  kwTextControl readOnly(&canvas, 1, 2, 1, 1, true);
  const IColor shown = readOnly.control()->backgroundColor();
  readOnly.setDisabled(1);
  EXPECT_EQ(readOnly.disabledMark(), 0);
  EXPECT_EQ(readOnly.control()->backgroundColor(), shown);
}

TEST(Widgets, APageOfWidgetsFitsItsCanvas) {
  IFrameWindow frame(IString("Keyword parameters"), 0x1504);
  IMultiCellCanvas canvas(0x1505, &frame, &frame);
  frame.setClient(&canvas);
  kwStaticText l1("Message text:", &canvas, 2, 2);
  kwTextControl t1(&canvas, 4, 2, 3);
  t1.setMaxCharacters(30);
  kwStaticText l2("Indicator:", &canvas, 2, 4);
  kwSpinControl spin(&canvas, 1, 99, 4, 4);
  kwCheckBox box("Reset on next input", 1, &canvas, 2, 6, 3);
  kwStaticText l3("Colour:", &canvas, 2, 8);
  kwComboBox colours(&canvas, 4, 8);
  colours.addItem("Blue", 1);
  colours.addItem("Turquoise", 2);
  colours.addItem("Yellow", 3);
  kwPushButton browse("Browse...", &canvas, 6, 8);
  kwWidget* all[] = {&l1, &t1, &l2, &spin, &box, &l3, &colours, &browse};
  for (kwWidget* w : all) w->placeInCanvas();
  canvas.setColumnWidth(1, 7);
  canvas.setColumnWidth(3, 7);
  canvas.setColumnWidth(5, 7);
  canvas.setColumnWidth(7, 14, true);
  canvas.setRowHeight(9, 14, true);
  colours.select(2);
  t1.setText("'Customer not found'", nullptr);
  t1.setDisabled(1);  // refused values show marked
  frame.sizeTo(ISize(520, 230));
  frame.show();
  for (kwWidget* w : all) {
    const IRectangle r = w->control()->rect();
    EXPECT_LE(r.maxX(), canvas.size().width()) << w->valueAsText().c_str();
    EXPECT_LE(r.maxY(), canvas.size().height()) << w->valueAsText().c_str();
    EXPECT_GE(r.width(), w->control()->minimumSize().width()) << w->valueAsText().c_str();
  }
  EXPECT_TRUE(saveWindowAsPng(frame, "kitwidgets.png"));
}

}  // namespace
