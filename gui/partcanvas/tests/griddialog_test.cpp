// The grid settings dialog: its opening values, which spacing group takes
// input for each choice, the preview's repaints, and customize taking the
// values over on OK only.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/grid/griddialog.h"
#include "gui/partcanvas/tests/guiapplication.h"

namespace {

// The partition is 4 by 3 in every test, the style is dots and snapping starts off, so a test that
// turns snapping on sees a real change.
GridSettings saved(unsigned long sizing, QSize pixels) {
  return GridSettings(GridSettings::GRID_SCOPE_LOCAL, sizing, pixels, QSize(4, 3), GridSettings::kStyleDots, 1, 0);
}

// Finds a child by its object name. The type must fit as well, since findChild answers null for a
// child of another class. The check is an EXPECT because an ASSERT can only stand in a function
// that returns nothing.
template <class T>
T* control(QWidget& dialog, const char* name) {
  T* w = dialog.findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

TEST(GridDialogBoxWindow, APixelSizeLargerThanTheAreaOpensClamped) {
  canvastest::guiApplication();
  GridDialogBoxWindow dialog(saved(0, QSize(500, 50)), nullptr, QSize(300, 200));
  // Each direction is limited on its own: 500 is cut to the area's 300, while 50 fits into 200 and
  // stays.
  EXPECT_EQ(dialog.pixelSize(), QSize(300, 50));
  EXPECT_EQ(control<QSpinBox>(dialog, "grid4510")->maximum(), 300);
  EXPECT_EQ(control<QSpinBox>(dialog, "grid4512")->maximum(), 200);
}

TEST(GridDialogBoxWindow, EachSpacingChoiceEnablesItsGroupOnly) {
  canvastest::guiApplication();
  GridDialogBoxWindow dialog(saved(0, QSize(10, 10)), nullptr, QSize(300, 200));
  struct Case {
    const char* radio;
    bool pixels, partition, repaints;
  };
  // The dialog opens with the pixel spacing chosen, so that radio button comes last: each click
  // then changes the choice instead of hitting a button already checked.
  const Case cases[] = {
      {"grid4503", false, true, true},
      {"grid4504", false, false, false},
      {"grid4502", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    control<QRadioButton>(dialog, c.radio)->click();
    EXPECT_EQ(dialog.pixelGroupEnabled(), c.pixels);
    EXPECT_EQ(dialog.partitionGroupEnabled(), c.partition);
    // Counted after the click, so that a repaint caused by the choice itself is not taken for one
    // caused by the spin button.
    const int before = dialog.previewUpdates();
    // A spin box signals a change from code even while it is disabled, so this reaches the preview
    // in all three cases. Adding 1 matters: setting the value it already has would signal nothing.
    control<QSpinBox>(dialog, "grid4517")->setValue(control<QSpinBox>(dialog, "grid4517")->value() + 1);
    EXPECT_EQ(dialog.previewUpdates() > before, c.repaints);
  }
  // One column was added per case, 4 + 3 = 7; the rows were never touched.
  EXPECT_EQ(dialog.partition(), QSize(7, 3));
}

TEST(GridDialogBoxWindow, CustomizeTakesTheValuesOverOnOkOnly) {
  canvastest::guiApplication();
  for (const char* button : {"grid4526", "grid4525"}) {
    SCOPED_TRACE(button);
    GridSettings settings = saved(0, QSize(10, 10));
    // customize returns only when the dialog has ended, so the input is queued first and runs from
    // the dialog's own event loop.
    QTimer::singleShot(0, [button] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      control<QRadioButton>(*dialog, "grid4507")->click();
      // Only the width is changed, which is why OK gives 16 by 10 and not a new height.
      control<QSpinBox>(*dialog, "grid4510")->setValue(16);
      control<QAbstractButton>(*dialog, "grid4523")->click();
      control<QAbstractButton>(*dialog, button)->click();
    });
    const int ended = GridDialogBoxWindow::customize(settings, nullptr, QSize(300, 200));
    const bool ok = std::string(button) == "grid4525";
    EXPECT_EQ(ended, ok ? GridDialogBoxWindow::kOk : GridDialogBoxWindow::kCancel);
    EXPECT_EQ(settings.getGridStyle(), ok ? GridSettings::kStyleLines : GridSettings::kStyleDots);
    EXPECT_EQ(settings.getGridSizeInPixels(), ok ? QSize(16, 10) : QSize(10, 10));
    EXPECT_EQ(settings.getSnapControlsToGrid(), ok ? 1 : 0);
    // The settings hold no pointer to the dialog once it has ended, whichever button ended it.
    EXPECT_EQ(settings.pGridDialogBoxWindow(), nullptr);
  }
}

TEST(GridDialogBoxWindow, TheDialogAsAUserSeesIt) {
  canvastest::guiApplication();
  GridDialogBoxWindow dialog(saved(1, QSize(10, 10)), nullptr, QSize(300, 200));
  dialog.show();
  // The pending show and layout events run before the picture is taken.
  QApplication::processEvents();
  const QPixmap shot = dialog.grab();
  EXPECT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromUtf8(testsupport::buildPath("gui/partcanvas/griddialog.png"))));
}

// The chosen style has the focus; the dialog has the designer's font; the
// information line tells what the control under the pointer sets and goes
// blank when the pointer leaves it.
TEST(GridDialogBoxWindow, TheStyleHasTheFocusAndTheLineTellsWhatAControlSets) {
  canvastest::guiApplication();
  // Carries the designer's font only to compare the dialog's font with it.
  QWidget nice;
  NylGlobal::setNiceFont(&nice);
  for (const auto& [style, focused] : {std::pair{GridSettings::kStyleDots, "grid4506"},
                                      std::pair{GridSettings::kStyleLines, "grid4507"}}) {
    SCOPED_TRACE(focused);
    GridSettings settings = saved(0, QSize(10, 10));
    settings.setGridStyle(style);
    GridDialogBoxWindow dialog(settings, nullptr, QSize(300, 200));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    EXPECT_EQ(dialog.focusWidget(), control<QRadioButton>(dialog, focused));
    EXPECT_EQ(dialog.font(), nice.font());
  }
  GridDialogBoxWindow dialog(saved(0, QSize(10, 10)), nullptr, QSize(300, 200));
  auto* line = control<QLabel>(dialog, "grid4519");
  const struct {
    const char* control;
    const char* text;
  } cases[] = {{"grid4510", "The width of a grid cell in pixels"},
               {"grid4517", "The number of columns of the design area"},
               {"grid4507", "The grid is drawn as lines"},
               {"grid4518", "The grid as it is set"},
               {"grid4523", "Parts that are moved or sized snap to the grid"}};
  for (const auto& c : cases) {
    // Looked up as a plain QWidget because the table mixes spin boxes, radio buttons and other
    // controls.
    QWidget* w = control<QWidget>(dialog, c.control);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // The event is sent straight to the control, so the test does not depend on where the real
    // pointer is.
    QApplication::sendEvent(w, &enter);
    EXPECT_EQ(line->text().toStdString(), c.text) << c.control;
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
    // Blank here is one space, not an empty text.
    EXPECT_EQ(line->text().toStdString(), " ") << c.control;
  }
}

}  // namespace

// OK with a spacing that is no number in its range keeps the dialog open
// with the spin button focused; Cancel never asks.
TEST(GridDialogBoxWindow, OkRefusesASpacingOutOfItsRange) {
  canvastest::guiApplication();
  NylMessageBox::setQuiet(true);
  GridSettings settings = saved(0, QSize(10, 10));
  // Both start false, so the checks at the end fail if the queued input never gets as far as
  // setting them.
  bool stayedOpen = false;
  bool focused = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* spin = control<QSpinBox>(*dialog, "grid4512");
    // The text goes into the inner line edit because setValue would force any number into the
    // range and could never leave the field empty.
    spin->findChild<QLineEdit*>()->setText("");
    control<QAbstractButton>(*dialog, "grid4525")->click();
    // click runs the button's handler before it returns, so the refusal can be read off right
    // away.
    stayedOpen = QApplication::activeModalWidget() == dialog && dialog->isVisible();
    // The focus may sit on the spin box or on its line edit. The dialog's own focusWidget is asked
    // too, since it remembers the focused child even when the window is not active.
    focused = spin->hasFocus() || QApplication::focusWidget() == spin->findChild<QLineEdit*>() ||
              dialog->focusWidget() == spin->findChild<QLineEdit*>() || dialog->focusWidget() == spin;
    // Cancel ends the dialog; without it customize would not return.
    control<QAbstractButton>(*dialog, "grid4526")->click();
  });
  EXPECT_EQ(GridDialogBoxWindow::customize(settings, nullptr, QSize(300, 200)), GridDialogBoxWindow::kCancel);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(focused);
  EXPECT_EQ(settings.getGridSizeInPixels(), QSize(10, 10));
}

// The dialog opens centred on the desktop; the Select All key is Ctrl+/
// alone.
TEST(GridDialogBoxWindow, OpensCentredOnTheDesktop) {
  canvastest::guiApplication();
  GridDialogBoxWindow dialog(saved(0, QSize(10, 10)), nullptr, QSize(300, 200));
  EXPECT_EQ(dialog.pos(), centredPosOnDesktop(&dialog));
  // Rules out that the comparison above holds only because both positions are the origin.
  EXPECT_NE(dialog.pos(), QPoint(0, 0));
  EXPECT_TRUE(selectAllWasHit(QKeyEvent(QEvent::KeyPress, Qt::Key_Slash, Qt::ControlModifier)));
  EXPECT_FALSE(selectAllWasHit(QKeyEvent(QEvent::KeyPress, Qt::Key_Slash, Qt::NoModifier)));
  // The modifiers must match exactly: a further Shift is enough to refuse the key.
  EXPECT_FALSE(selectAllWasHit(QKeyEvent(QEvent::KeyPress, Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier)));
}
