// Controls, canvases, frames, menus and pictures of windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/pictures.h"
#include "platform/testsupport/testsupport.h"
#include "recorders.h"

namespace {

// A shown window moved to a place reads that place back, inside its
// decoration, as when it is moved and sized at once.
TEST(Controls, AMovedWindowReadsBackThePlaceItWasMovedTo) {
  IFrameWindow frame(IString("moved"), 1);
  frame.moveSizeTo(IRectangle(10, 20, 310, 170));
  frame.show();
  QApplication::processEvents();
  frame.moveTo(IPoint(50, 100));
  QApplication::processEvents();
  EXPECT_EQ(frame.position().x(), 50);
  EXPECT_EQ(frame.position().y(), 100);
  EXPECT_EQ(frame.size().width(), 300);
  EXPECT_EQ(frame.size().height(), 150);
}

TEST(Controls, ListAndComboBoxesKeepTheirItemsAndTellTheirSelection) {
  IFrameWindow frame(IString("lists"), 1);
  IMultiCellCanvas canvas(2, &frame);
  frame.setClient(&canvas);
  IListBox list(200, &canvas);
  IComboBox combo(8006, &canvas);
  canvas.addToCell(&list, 2, 2).addToCell(&combo, 2, 4);

  struct Selections : ISelectHandler {
    std::vector<std::pair<unsigned long, std::string>> seen;
    bool selected(IControlEvent& e) override {
      seen.emplace_back(e.controlId(), "select");
      return true;
    }
    bool enter(IControlEvent& e) override {
      seen.emplace_back(e.controlId(), "enter");
      return true;
    }
  } selections;
  selections.handleEventsFor(&frame);  // notifications reach the frame through the owners

  for (IBaseListControl* c : {static_cast<IBaseListControl*>(&list), static_cast<IBaseListControl*>(&combo)}) {
    SCOPED_TRACE(c->id());
    EXPECT_EQ(c->addAsLast(IString("SRV1")), 0u);
    EXPECT_EQ(c->addAsLast(IString("SRV2")), 1u);
    EXPECT_EQ(c->addAsFirst(IString("LOCAL")), 0u);
    EXPECT_EQ(c->count(), 3u);
    EXPECT_EQ(c->locateText(IString("srv2"), false), 2u);
    EXPECT_EQ(c->locateText(IString("srv2")), IBaseListControl::notFound);
    EXPECT_EQ(c->selection(), IBaseListControl::notFound);
    c->select(1);
    EXPECT_EQ(c->selection(), 1u);
    EXPECT_EQ(std::string(c->itemText(1)), "SRV1");
    c->remove(1);
    EXPECT_EQ(c->count(), 2u);
    EXPECT_THROW(c->itemText(5), IInvalidParameter);
  }
  list.enterItem(0);
  combo.setText(IString("typed"));
  combo.enter();
  EXPECT_EQ(std::string(combo.text()), "typed");
  const std::vector<std::pair<unsigned long, std::string>> expected{
      {200, "select"}, {8006, "select"}, {200, "select"}, {200, "enter"}, {8006, "enter"}};
  EXPECT_EQ(selections.seen, expected);
}

// A list box losing an item: the selected item removed leaves nothing
// selected (the view would move the selection to the next row), any other
// removed keeps the selection on its item, and the owner hears nothing.
TEST(Controls, RemovingTheSelectedListItemLeavesNoneSelected) {
  IFrameWindow frame(IString("removal"), 1);
  IListBox list(200, &frame, &frame, IRectangle(0, 0, 200, 120));
  struct Selections : ISelectHandler {
    int seen = 0;
    bool selected(IControlEvent&) override { return ++seen, true; }
  } selections;
  selections.handleEventsFor(&frame);
  frame.show();
  struct Case {
    unsigned long selected, removed, after;  // after: the selection left
  };
  const Case cases[] = {
      {1, 1, IBaseListControl::notFound},  // the middle one
      {2, 2, IBaseListControl::notFound},  // the last one
      {0, 0, IBaseListControl::notFound},  // the first one
      {2, 0, 1},                           // one before it: it moves up
      {0, 2, 0},                           // one after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + " " + std::to_string(c.removed));
    list.removeAll();
    for (const char* text : {"1 - Low", "5 - Mid", "10 - High"}) list.addAsLast(IString(text));
    list.select(c.selected);
    selections.seen = 0;
    list.remove(c.removed);
    QApplication::processEvents();
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(list.selection(), c.after);
    for (unsigned long i = 0; i < list.count(); ++i) EXPECT_EQ(list.isSelected(i), i == c.after) << i;
    EXPECT_EQ(selections.seen, 0);
  }
  selections.stopHandlingEventsFor(&frame);
}

// A combination box's entry field holds what the user typed: no line is
// completed into it nor made current while typing, and the current line
// removed leaves no line current and the field's text as it was.
TEST(Controls, AComboBoxKeepsTheTypedTextAndNoLineAfterRemovingItsCurrentOne) {
  IFrameWindow frame(IString("combo"), 1);
  IComboBox combo(200, &frame, &frame, IRectangle(0, 0, 200, 26));
  for (const char* text : {"LOCAL       LOCAL", "SRV1        CONFIGURED", "SRV2        CONFIGURED"})
    combo.addAsLast(IString(text));
  frame.show();
  auto* box = qobject_cast<QComboBox*>(combo.impl().widget.data());
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->lineEdit(), nullptr);
  box->activateWindow();
  box->lineEdit()->setFocus();
  QApplication::processEvents();
  for (const char letter : std::string("srv")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (std::toupper(letter) - 'A'), Qt::NoModifier,
                    QString(QChar(letter)));
    QApplication::sendEvent(box->lineEdit(), &press);
  }
  QApplication::processEvents();
  EXPECT_EQ(std::string(combo.text()), "srv");
  EXPECT_EQ(combo.selection(), IBaseListControl::notFound);

  struct Case {
    unsigned long current, removed, after;  // after: the line left current
  };
  const Case cases[] = {{1, 1, IBaseListControl::notFound}, {0, 0, IBaseListControl::notFound}, {2, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " " + std::to_string(c.removed));
    combo.removeAll();
    for (const char* text : {"LOCAL", "SRV1", "SRV2"}) combo.addAsLast(IString(text));
    combo.select(c.current);
    combo.setText(IString("SRV1"));
    combo.remove(c.removed);
    EXPECT_EQ(combo.selection(), c.after);
    if (c.after == IBaseListControl::notFound) {
      EXPECT_EQ(std::string(combo.text()), "SRV1");
    }
  }
}

// A list's tab stops: the text after a tab starts at the same place in
// every item, 80 dialog units (20 mean letters) from the text's start; the
// horizontal extent lets a narrow list scroll across that width.
TEST(Controls, AListsTabStopsLineUpItsColumnsAndItsExtentScrolls) {
  IFrameWindow frame(IString("columns"), 1);
  IListBox list(200, &frame, &frame, IRectangle(0, 0, 300, 80));
  list.addAsLast(IString("a\tZ"));
  list.addAsLast(IString("abcdefghijklmnop\tZ"));
  list.setTabStops(80).enableHorizontalScroll().setHorizontalExtent(900);
  frame.show();
  auto* widget = qobject_cast<QListWidget*>(list.impl().widget.data());
  ASSERT_NE(widget, nullptr);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const double letter = QFontMetricsF(widget->font()).horizontalAdvance(letters) / letters.size();
  EXPECT_NEAR(double(list.tabStopPixels()), 20 * letter, 1.0);

  // Where each row's "Z" starts: its last run of columns with dark pixels.
  widget->clearSelection();
  const QImage picture = widget->viewport()->grab().toImage();
  const auto columnStart = [&](int row) {
    const QRect r = widget->visualItemRect(widget->item(row)).intersected(picture.rect());
    const auto dark = [&](int x) {
      for (int y = r.top(); y <= r.bottom(); ++y)
        if (qGray(picture.pixel(x, y)) < 128) return true;
      return false;
    };
    int x = r.right();
    while (x > r.left() && !dark(x)) --x;
    while (x > r.left() && dark(x - 1)) --x;
    return x;
  };
  const int first = columnStart(0), second = columnStart(1);
  // The text starts a few pixels into the row.
  EXPECT_NEAR(first, int(list.tabStopPixels()), 8);
  EXPECT_EQ(first, second);
  EXPECT_GE(widget->horizontalScrollBar()->maximum(), 900 - widget->viewport()->width() - 10);
}

TEST(Controls, EditHandlerHearsEntryFieldChanges) {
  IFrameWindow frame(IString("edit"), 1);
  IEntryField field(8010, &frame);
  field.setLimit(10);
  struct Edits : IEditHandler {
    int count = 0;
    bool edit(IControlEvent& e) override {
      ++count;
      return true;
    }
  } edits;
  edits.handleEventsFor(&field);
  field.setText(IString("QPGMR"));
  EXPECT_EQ(edits.count, 1);
  field.setText(IString("ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(std::string(field.text()), "ABCDEFGHIJ") << "the limit cuts the text";
  edits.disable();
  field.setText(IString("X"));
  EXPECT_EQ(edits.count, 2);
}

// An upper-case field shows its letters in capitals, typed ones where they
// are typed, a text the program sets too. The rule and the field-width rule
// stand side by side.
TEST(Controls, AnUpperCaseFieldShowsTypedLettersInCapitals) {
  IFrameWindow frame(IString("upper"), 1);
  IEntryField field(8012, &frame);
  field.setUpperCase();
  EXPECT_TRUE(field.isUpperCase());
  auto type = [&field](const QString& keys) {
    for (QChar c : keys) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(field.impl().widget, &press);
    }
  };
  type("ab1");
  EXPECT_EQ(std::string(field.text()), "AB1");
  field.setCursorPosition(1);
  type("x");
  EXPECT_EQ(std::string(field.text()), "AXB1");
  EXPECT_EQ(field.cursorPosition(), 2u);
  field.setText(IString("set low"));
  EXPECT_EQ(std::string(field.text()), "SET LOW");
  field.enableAutoScroll(false);
  EXPECT_TRUE(field.isUpperCase());
  EXPECT_FALSE(field.isAutoScroll());
  field.setUpperCase(false);
  EXPECT_FALSE(field.isAutoScroll());
  field.setText(IString());
  type("q");
  EXPECT_EQ(std::string(field.text()), "q");
  field.enableAutoScroll();
  EXPECT_TRUE(field.isAutoScroll());
  EXPECT_FALSE(field.isUpperCase());
}

TEST(Controls, AMultiLineEditCutsWhatGoesBeyondItsLimitAndTellsOnce) {
  IFrameWindow frame(IString("mle"), 1);
  IMultiLineEdit edit(8011, &frame);
  struct Edits : IEditHandler {
    int count = 0;
    bool edit(IControlEvent&) override {
      ++count;
      return true;
    }
  } edits;
  edits.handleEventsFor(&edit);
  edit.setText(IString("A long default value"));
  EXPECT_EQ(edits.count, 1);
  // A limit cuts what is there, and what comes later.
  edit.setLimit(6);
  EXPECT_EQ(std::string(edit.text()), "A long");
  edit.setText(IString("ABCDEFGHIJ"));
  EXPECT_EQ(std::string(edit.text()), "ABCDEF");
  EXPECT_EQ(edits.count, 2);
  edit.setLimit(0);
  edit.setText(IString("ABCDEFGHIJ"));
  EXPECT_EQ(std::string(edit.text()), "ABCDEFGHIJ");
  edits.disable();
}

TEST(Controls, ButtonsRadioGroupsAndValueControls) {
  IFrameWindow frame(IString("buttons"), 1);
  IMultiCellCanvas canvas(2, &frame);
  frame.setClient(&canvas);
  IRadioButton host(8004, &canvas, nullptr, IRectangle(), IString("Host Name:"));
  IRadioButton ip(8005, &canvas, nullptr, IRectangle(), IString("IP Address:"));
  ICheckBox save(8016, &canvas, nullptr, IRectangle(), IString("Save User ID and Password"));
  ISpinButton spin(30, &canvas);
  ISlider slider(31, &canvas, nullptr, IRectangle(), 5);
  IProgressIndicator progress(32, &canvas);

  host.select();
  ip.select();
  EXPECT_FALSE(host.isSelected()) << "radio buttons of one parent are one group";
  EXPECT_TRUE(ip.isSelected());
  ip.deselect();
  EXPECT_FALSE(ip.isSelected());
  save.select();
  EXPECT_TRUE(save.isSelected());

  spin.setRange(1, 10).spinTo(20);
  EXPECT_EQ(spin.value(), 10);
  slider.moveArmToTick(3);
  EXPECT_EQ(slider.armTickOffset(), 3u);
  EXPECT_EQ(slider.numberOfTicks(), 5u);
  progress.setValue(150);
  EXPECT_EQ(progress.value(), 100u);

  EXPECT_EQ(frame.windowWithId(8016), &save);
  EXPECT_EQ(canvas.windowWithId(31), &slider);
  EXPECT_EQ(frame.windowWithId(999), nullptr);
}

// A check box or radio button wider than its mark and text takes a click
// anywhere in its window, also far right of its text.
TEST(Controls, CheckBoxesAndRadioButtonsTakeAClickAnywhereInTheirWindow) {
  IFrameWindow frame(IString("wide"), 1);
  ICanvas canvas(2, &frame);
  frame.setClient(&canvas);
  ICheckBox agree(1, &canvas, nullptr, IRectangle(IPoint(10, 10), ISize(300, 24)), IString("Yes"));
  IRadioButton plan(2, &canvas, nullptr, IRectangle(IPoint(10, 50), ISize(300, 24)), IString("A"));
  for (IWindow* w : std::initializer_list<IWindow*>{&agree, &plan}) {
    QWidget* widget = w->impl().widget.data();
    ASSERT_NE(widget, nullptr);
    const QPointF at(280, 12);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
  EXPECT_TRUE(agree.isSelected());
  EXPECT_TRUE(plan.isSelected());
}

// A three-state box's clicks go clear, checked, half-checked, clear again.
TEST(Controls, AThreeStateBoxsClicksCheckThenHalfCheckThenClear) {
  IFrameWindow frame(IString("three"), 1);
  ICanvas canvas(2, &frame);
  frame.setClient(&canvas);
  I3StateCheckBox box(1, &canvas, nullptr, IRectangle(IPoint(10, 10), ISize(300, 24)), IString("Cursor"));
  box.select(false);
  enum Look { clear, checked, half };
  auto look = [&] { return box.isHalftone() ? half : box.isSelected() ? checked : clear; };
  for (const Look next : {checked, half, clear, checked}) {
    box.click();
    EXPECT_EQ(look(), next);
  }
}

TEST(Controls, RadioButtonsOfOneParentFormAGroupPerGroupNumber) {
  IFrameWindow frame(IString("groups"), 1);
  ICanvas canvas(2, &frame);
  frame.setClient(&canvas);
  // Two groups on one canvas: left, centre, right and top, bottom.
  IRadioButton left(1, &canvas), centre(2, &canvas), right(3, &canvas);
  IRadioButton top(4, &canvas), bottom(5, &canvas);
  struct Clicks : ISelectHandler {
    std::vector<unsigned long> ids;
    bool selected(IControlEvent& e) override {
      ids.push_back(e.controlId());
      return true;
    }
  } clicks;
  clicks.handleEventsFor(&frame);
  top.select();
  clicks.ids.clear();
  top.setGroup(1);
  bottom.setGroup(1);
  EXPECT_EQ(top.group(), 1u);
  EXPECT_TRUE(top.isSelected()) << "a selected button stays selected in its new group";
  EXPECT_TRUE(clicks.ids.empty()) << "regrouping is no click";

  left.click();
  EXPECT_TRUE(left.isSelected());
  EXPECT_TRUE(top.isSelected()) << "the other group keeps its choice";
  bottom.click();
  EXPECT_FALSE(top.isSelected());
  EXPECT_TRUE(left.isSelected());
  right.select();
  EXPECT_FALSE(left.isSelected());
  EXPECT_TRUE(bottom.isSelected());
  EXPECT_EQ(clicks.ids, (std::vector<unsigned long>{1, 5, 3}));

  // Either group can be left with no choice and take one again.
  bottom.deselect();
  EXPECT_FALSE(bottom.isSelected());
  EXPECT_FALSE(top.isSelected());
  top.select();
  EXPECT_TRUE(top.isSelected());
  right.deselect();
  centre.select();
  EXPECT_TRUE(centre.isSelected());
  EXPECT_TRUE(top.isSelected());

  // Back in group 0, a button is one choice with the others of the parent.
  top.setGroup(0);
  EXPECT_FALSE(centre.isSelected()) << "the selected button took the choice of group 0";
  EXPECT_TRUE(top.isSelected());
  bottom.select();
  EXPECT_TRUE(top.isSelected());
  clicks.stopHandlingEventsFor(&frame);
}

TEST(Controls, AnUpDownTellsEachArrowPressToASpinHandler) {
  IFrameWindow frame(IString("arrows"), 1);
  ICanvas canvas(2, &frame);
  frame.setClient(&canvas);
  IUpDown arrows(17706, &canvas, nullptr, IRectangle(IPoint(0, 0), ISize(20, 40)));
  struct Arrows : ISpinHandler {
    std::vector<std::string> seen;
    bool arrowUp(IControlEvent& e) override {
      seen.push_back("up " + std::to_string(e.controlId()));
      return true;
    }
    bool arrowDown(IControlEvent& e) override {
      seen.push_back("down " + std::to_string(e.controlId()));
      return true;
    }
  } spins;
  CommandRecorder commands;
  spins.handleEventsFor(&frame);
  commands.handleEventsFor(&frame);
  arrows.press(IUpDown::upArrow).press(IUpDown::downArrow);
  // The user's click on the lower arrow's button.
  auto* down = arrows.impl().widget->findChild<QAbstractButton*>("down");
  ASSERT_NE(down, nullptr);
  down->click();
  EXPECT_EQ(spins.seen, (std::vector<std::string>{"up 17706", "down 17706", "down 17706"}));
  EXPECT_TRUE(commands.ids.empty()) << "arrow presses are no commands";
  spins.stopHandlingEventsFor(&frame);
  commands.stopHandlingEventsFor(&frame);
}

// A step of a spin button's arrows tells the arrow and then the end of the
// spin, after the value moved.
TEST(Controls, ASpinButtonsStepEndsWithTheEndOfTheSpin) {
  IFrameWindow frame(IString("spin"), 1);
  IMultiCellCanvas canvas(2, &frame);
  ISpinButton spin(31, &canvas);
  spin.setRange(1, 27).spinTo(3);
  struct Steps : ISpinHandler {
    ISpinButton* spin = nullptr;
    std::vector<std::string> seen;
    bool arrowUp(IControlEvent&) override {
      seen.push_back("up");
      return false;
    }
    bool spinEnded(IControlEvent& e) override {
      seen.push_back("end " + std::to_string(e.controlId()) + " at " + std::to_string(spin->value()));
      return false;
    }
  } steps;
  steps.spin = &spin;
  steps.handleEventsFor(&spin);
  auto* box = qobject_cast<QAbstractSpinBox*>(spin.impl().widget);
  ASSERT_NE(box, nullptr);
  box->stepUp();
  EXPECT_EQ(steps.seen, (std::vector<std::string>{"up", "end 31 at 4"}));
  steps.stopHandlingEventsFor(&spin);
}

// Holding an arrow or a stepping key spins step by step and ends the spin
// once, when the user lets go; a turn of the wheel is a step and its end.
TEST(Controls, AHeldArrowOrKeyEndsTheSpinOnceWhenLetGo) {
  IFrameWindow frame(IString("spin"), 1);
  IMultiCellCanvas canvas(2, &frame);
  ISpinButton spin(32, &canvas);
  spin.setRange(1, 27).spinTo(3);
  struct Steps : ISpinHandler {
    std::string seen;
    bool arrowUp(IControlEvent&) override {
      seen += "u";
      return false;
    }
    bool arrowDown(IControlEvent&) override {
      seen += "d";
      return false;
    }
    bool spinEnded(IControlEvent&) override {
      seen += "|";
      return false;
    }
  } steps;
  steps.handleEventsFor(&spin);
  auto* box = qobject_cast<QAbstractSpinBox*>(spin.impl().widget);
  ASSERT_NE(box, nullptr);
  frame.show();
  box->setFocus();
  auto key = [&](QEvent::Type type, int code, bool repeated) {
    QKeyEvent event(type, code, Qt::NoModifier, QString(), repeated);
    QApplication::sendEvent(box, &event);
  };
  // Up held: the first press, two repeats (each a release and a press
  // marked as repeated), then the real release.
  key(QEvent::KeyPress, Qt::Key_Up, false);
  for (int i = 0; i < 2; ++i) {
    key(QEvent::KeyRelease, Qt::Key_Up, true);
    key(QEvent::KeyPress, Qt::Key_Up, true);
  }
  ASSERT_GE(steps.seen.size(), 3u);
  EXPECT_EQ(steps.seen, std::string(steps.seen.size(), 'u'));
  const std::string held = steps.seen;
  key(QEvent::KeyRelease, Qt::Key_Up, false);
  EXPECT_EQ(steps.seen, held + "|");
  EXPECT_EQ(spin.value(), 3 + static_cast<long>(held.size()));
  // A press of Down and its release; a key that steps nothing ends nothing.
  steps.seen.clear();
  key(QEvent::KeyPress, Qt::Key_Down, false);
  key(QEvent::KeyRelease, Qt::Key_Down, false);
  key(QEvent::KeyPress, Qt::Key_Home, false);
  key(QEvent::KeyRelease, Qt::Key_Home, false);
  EXPECT_EQ(steps.seen, "d|");
  // The wheel: each turn a step and its end.
  steps.seen.clear();
  for (int i = 0; i < 2; ++i) {
    QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
  }
  EXPECT_EQ(steps.seen, "u|u|");
  steps.stopHandlingEventsFor(&spin);
}

TEST(Controls, ASpinButtonTakesTypedValuesBeyondItsRangeOnlyWhenAsked) {
  IFrameWindow frame(IString("spin"), 1);
  IMultiCellCanvas canvas(2, &frame);
  ISpinButton spin(30, &canvas);
  spin.setRange(1, 27).spinTo(24);
  struct Row { long typedLow, typedHigh, value, shown; bool inRange; } rows[] = {
      {0, 0, 28, 27, true}, {0, 99, 28, 28, false}, {0, 99, 27, 27, true}, {-9, 99, -3, -3, false},
      {0, 99, 120, 99, false}};
  for (const Row& r : rows) {
    spin.setTypedRange(r.typedLow, r.typedHigh).spinTo(r.value);
    EXPECT_EQ(spin.value(), r.shown) << r.value;
    EXPECT_EQ(spin.isInRange(), r.inRange) << r.value;
    EXPECT_EQ(spin.lower(), 1);
    EXPECT_EQ(spin.upper(), 27);
  }
}

TEST(Controls, ALatchButtonStaysDownAndSendsItsCommand) {
  IFrameWindow frame(IString("latch"), 1);
  IMultiCellCanvas canvas(2, &frame);
  CommandRecorder commands;
  commands.handleEventsFor(&canvas);
  ILatchButton button(8020, &canvas, &canvas, 0, IString("Bold"));
  EXPECT_FALSE(button.hasPicture());
  button.click();
  EXPECT_TRUE(button.isLatched());
  button.click();
  EXPECT_FALSE(button.isLatched());
  button.setLatched(true);  // quietly
  EXPECT_TRUE(button.isLatched());
  button.disable();
  button.click();
  EXPECT_TRUE(button.isLatched());
  EXPECT_EQ(commands.ids, (std::vector<unsigned long>{8020, 8020}));
  commands.stopHandlingEventsFor(&canvas);
}

TEST(Controls, NotebookTurnsPagesAndTellsItsOwner) {
  IFrameWindow frame(IString("notebook"), 1);
  INotebook book(40, &frame);
  frame.setClient(&book);
  IMultiCellCanvas page1(41, &book), page2(42, &book);
  IStaticText label(43, &page2, nullptr, IRectangle(), IString("second page"));
  page2.addToCell(&label, 2, 2);
  EXPECT_EQ(book.addLastPage({IString("General"), IString()}, &page1), 0u);
  EXPECT_EQ(book.addLastPage({IString("Details"), IString("more")}, &page2), 1u);
  book.addLastPage({IString("Empty"), IString()});
  EXPECT_EQ(book.totalPages(), 3u);

  struct Turns : ISelectHandler {
    int count = 0;
    bool selected(IControlEvent& e) override {
      ++count;
      return true;
    }
  } turns;
  turns.handleEventsFor(&book);
  book.turnToPage(1);
  EXPECT_EQ(book.topPage(), 1u);
  EXPECT_EQ(turns.count, 1);
  EXPECT_EQ(book.pageWindow(1), &page2);
  EXPECT_EQ(std::string(book.tabText(1)), "Details");
  book.removePage(2);
  EXPECT_EQ(book.totalPages(), 2u);
  EXPECT_THROW(book.turnToPage(5), IInvalidParameter);
}

// The shares hold when the canvas changes size, follow a moved bar, and
// windows without one share what the others leave.
// The buttons of a bar show in the bar's order, left to right, each button
// off the bar hidden, however often the bar is made again.
TEST(Controls, ToolBarShowsItsButtonsInItsOrder) {
  IFrameWindow frame(IString("bar"), 1);
  IToolBar bar(60, &frame);
  std::vector<std::unique_ptr<IToolBarButton>> buttons;
  for (unsigned long id : {61ul, 62ul, 63ul, 64ul}) {
    buttons.push_back(std::make_unique<IToolBarButton>(id, &bar, &frame, 1));
    buttons.back()->setText(IString(std::to_string(id)));
  }
  frame.show();
  IToolBarButton *b61 = buttons[0].get(), *b62 = buttons[1].get(), *b63 = buttons[2].get(), *b64 = buttons[3].get();
  bar.addAsLast(b61).addAsLast(b62).addAsLast(b63);
  bar.addAfter(b64, b61).remove(b62).addAsFirst(b63);
  const std::vector<unsigned long> order{63, 61, 64};
  EXPECT_EQ(bar.buttonIds(), order);
  long left = -1;
  for (unsigned long id : order) {
    IToolBarButton* b = buttons[id - 61].get();
    EXPECT_TRUE(b->isVisible()) << id;
    EXPECT_GT(b->position().x(), left) << id;
    left = b->position().x();
  }
  EXPECT_FALSE(b62->isVisible());
  bar.remove(b61);
  EXPECT_FALSE(b61->isVisible());
  EXPECT_TRUE(b63->isVisible() && b64->isVisible());
}

TEST(Controls, ASplitCanvasKeepsEachWindowsShare) {
  IFrameWindow frame(IString("split"), 1);
  ISplitCanvas split(50, &frame);
  frame.setClient(&split);
  ICanvas left(51, &split), middle(52, &split), right(53, &split);
  EXPECT_EQ(split.orientation(), ISplitCanvas::verticalSplit);
  split.setSplitWindowPercentage(&left, 20).setSplitWindowPercentage(&middle, 50);
  frame.show();
  for (long width : {600L, 1200L}) {
    split.sizeTo(ISize(width, 200));
    EXPECT_NEAR(double(left.size().width()) / double(middle.size().width()), 0.4, 0.05) << width;
    EXPECT_NEAR(double(right.size().width()) / double(middle.size().width()), 0.6, 0.05) << width;
    EXPECT_NEAR(double(split.splitWindowPercentage(&left)), 20, 1) << width;
    EXPECT_NEAR(double(split.splitWindowPercentage(&middle)), 50, 1) << width;
    EXPECT_NEAR(double(split.splitWindowPercentage(&right)), 30, 1) << width;
  }
  EXPECT_THROW(split.setSplitWindowPercentage(&frame, 10), IInvalidParameter) << "not a window of the canvas";
  EXPECT_THROW(split.setSplitWindowPercentage(&left, 101), IInvalidParameter);
  // Its windows are its children in the order they stand, as they were made.
  std::vector<QWidget*> children;
  for (QObject* child : split.impl().widget->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->inherits("QSplitterHandle")) children.push_back(w);
  EXPECT_EQ(children, (std::vector<QWidget*>{left.impl().widget.data(), middle.impl().widget.data(),
                                             right.impl().widget.data()}));
}

// A frame whose windows stand in a client area: an extension above or
// left of it pushes the windows made before and after it away from the
// edge, and the client rectangle starts beside the extension; a frame
// without it keeps its windows where they were, under the extension.
TEST(Frames, AnExtensionAboveOrLeftTakesRoomFromTheWindowsOfAClientArea) {
  struct Case {
    bool inClientArea;
    IFrameWindow::Location location;
    QPoint before, after, clientTopLeft;
  };
  for (const Case& c : {Case{true, IFrameWindow::aboveClient, {10, 28}, {40, 52}, {0, 22}},
                        Case{true, IFrameWindow::leftOfClient, {40, 6}, {70, 30}, {30, 0}},
                        Case{true, IFrameWindow::belowClient, {10, 6}, {40, 30}, {0, 0}},
                        Case{false, IFrameWindow::aboveClient, {10, 6}, {40, 30}, {0, 0}}}) {
    IFrameWindow frame(IString("parts"), 100);
    frame.setWindowsInClientArea(c.inClientArea);
    frame.moveSizeTo(IRectangle(IPoint(0, 0), ISize(300, 200)));
    IPushButton first(1, &frame, &frame, IRectangle(IPoint(10, 6), ISize(60, 20)), IString("First"));
    IStaticText bar(2, &frame, nullptr, IRectangle(), IString("Ready"));
    frame.addExtension(&bar, c.location, c.location == IFrameWindow::leftOfClient ? 30 : 22);
    IPushButton second(3, &frame, &frame, IRectangle(IPoint(40, 30), ISize(60, 20)), IString("Second"));
    frame.show();
    QApplication::processEvents();
    QWidget* window = frame.impl().widget;
    const auto inWindow = [window](IWindow& w) { return w.impl().widget->mapTo(window, QPoint(0, 0)); };
    const std::string name = std::to_string(c.inClientArea) + " " + std::to_string(c.location);
    EXPECT_EQ(inWindow(first), c.before) << name;
    EXPECT_EQ(inWindow(second), c.after) << name;
    // A window's own place stays the one it was given, in its client area.
    EXPECT_EQ(first.position(), IPoint(10, 6)) << name;
    EXPECT_EQ(QPoint(int(frame.clientRect().minX()), int(frame.clientRect().minY())), c.clientTopLeft) << name;
    frame.removeExtension(&bar);
  }
}

TEST(Frames, MenuCommandsMenuSelectAndInformationArea) {
  IFrameWindow frame(IString("menus"), 100);
  IMenuBar menu(&frame);
  menu.addSubmenu(10, IString("File"));
  menu.addText(11, IString("Open"), 10);
  menu.addSeparator(10);
  menu.addText(12, IString("Exit"), 10);
  menu.disableItem(12);
  IStaticText info(12, &frame, nullptr, IRectangle(), IString("Ready"));
  frame.addExtension(&info, IFrameWindow::belowClient);

  struct Menus : IMenuHandler {
    std::vector<std::pair<unsigned long, unsigned short>> selected;
    int ended = 0;
    bool menuSelected(IMenuEvent& e) override {
      selected.emplace_back(e.menuItemId(), e.flags());
      return true;
    }
    bool menuEnded(IMenuEvent&) override {
      ++ended;
      return true;
    }
  } menus;
  CommandRecorder commands;
  menus.handleEventsFor(&frame);
  commands.handleEventsFor(&frame);

  menu.highlightItem(11);
  menu.highlightItem(12);
  menu.endMenu();
  menu.selectItem(11);
  menu.selectItem(12);  // disabled: nothing
  EXPECT_EQ(commands.ids, std::vector<unsigned long>{11});
  ASSERT_EQ(menus.selected.size(), 2u);
  EXPECT_EQ(menus.selected[0].second & IMenuEvent::disabled, 0);
  EXPECT_NE(menus.selected[1].second & IMenuEvent::disabled, 0);
  EXPECT_EQ(menus.ended, 1);
  EXPECT_THROW(menu.enableItem(99), IInvalidParameter);
}

// File (10) with Open (11) and the submenu Recent (13) holding One (14);
// Edit (20) with Copy (21).
void addFileAndEditMenus(IMenu& menu) {
  menu.addSubmenu(10, IString("File"));
  menu.addText(11, IString("Open"), 10);
  menu.addSubmenu(13, IString("Recent"), 10);
  menu.addText(14, IString("One"), 13);
  menu.addSubmenu(20, IString("Edit"));
  menu.addText(21, IString("Copy"), 20);
}

// The ids of a menu level in order (0 for a line of no item).
std::vector<unsigned long> entriesOf(const IMenu& menu, unsigned long level = 0) {
  std::vector<unsigned long> ids;
  for (unsigned long i = 0; i < menu.numberOfItems(level); ++i) ids.push_back(menu.itemIdAt(i, level));
  return ids;
}

TEST(Frames, ADeletedSubmenuTakesItsItemsAndLeavesTheFrameUsable) {
  IFrameWindow frame(IString("menus"), 100);
  IMenuBar menu(&frame);
  addFileAndEditMenus(menu);
  menu.deleteItem(10);
  for (unsigned long id : {10ul, 11ul, 13ul, 14ul}) EXPECT_FALSE(menu.containsItem(id)) << id;
  EXPECT_TRUE(menu.containsItem(21));
  // Disabling the frame walks every menu left: none may hold a dead action.
  frame.disable();
  frame.enable();
  EXPECT_TRUE(frame.isEnabled());
  menu.deleteItem(21);
  EXPECT_TRUE(menu.containsItem(20));

  // An item made a submenu after it was added leaves no entry behind.
  IPopUpMenu popUp(&frame);
  popUp.addText(30, IString("Before"));
  popUp.addText(31, IString("New"));
  popUp.setSubmenu(31);
  popUp.addText(32, IString("Field"), 31);
  popUp.addSeparator(31);
  popUp.addText(33, IString("After"));
  popUp.deleteItem(31);
  ASSERT_EQ(popUp.numberOfItems(), 2u);
  EXPECT_EQ(popUp.itemIdAt(0), 30u);
  EXPECT_EQ(popUp.itemIdAt(1), 33u);
  EXPECT_FALSE(popUp.containsItem(32));
}

// An item taken off its menu keeps its submenu with every entry, its text
// and states, and a line stays a line; it cannot be chosen, nor can the
// entries of its submenu, until it is put back.
TEST(Frames, AnItemTakenOffKeepsItsSubmenuAndComesBackWhole) {
  IFrameWindow frame(IString("menus"), 100);
  IMenuBar menu(&frame);
  addFileAndEditMenus(menu);
  menu.addText(12, IString("Line"), 10);
  menu.setItemSeparator(12);
  menu.checkItem(14);
  CommandRecorder commands;
  commands.handleEventsFor(&frame);

  menu.removeItem(10);
  menu.removeItem(12);
  EXPECT_EQ(entriesOf(menu), std::vector<unsigned long>{20});
  EXPECT_EQ(entriesOf(menu, 10), (std::vector<unsigned long>{11, 13}));
  for (unsigned long id : {10ul, 11ul, 12ul, 13ul, 14ul}) EXPECT_TRUE(menu.containsItem(id)) << id;
  menu.selectItem(11);
  menu.selectItem(14);
  EXPECT_TRUE(commands.ids.empty());
  // A kept item takes changes while off its menu.
  menu.setItemText(11, IString("Open..."));

  menu.restoreItemAt(10, 0);
  menu.restoreItemAt(12, 1, 10);
  EXPECT_EQ(entriesOf(menu), (std::vector<unsigned long>{10, 20}));
  EXPECT_EQ(entriesOf(menu, 10), (std::vector<unsigned long>{11, 12, 13}));
  EXPECT_TRUE(menu.isItemSeparator(12));
  EXPECT_EQ(menu.itemText(11).str(), "Open...");
  EXPECT_TRUE(menu.isItemChecked(14));
  menu.selectItem(14);
  EXPECT_EQ(commands.ids, std::vector<unsigned long>{14});
  // An item still shown moves; one taken off goes with a delete.
  menu.restoreItemAt(20, 0);
  EXPECT_EQ(entriesOf(menu), (std::vector<unsigned long>{20, 10}));
  menu.removeItem(10);
  menu.deleteItem(10);
  for (unsigned long id : {10ul, 11ul, 12ul, 13ul, 14ul}) EXPECT_FALSE(menu.containsItem(id)) << id;
  EXPECT_THROW(menu.removeItem(10), IInvalidParameter);
  EXPECT_THROW(menu.restoreItemAt(10, 0), IInvalidParameter);
}

// An item added after one taken off goes to the end of the top level: it is
// made and shown, and its id serves at once.
TEST(Frames, AnItemAddedAfterOneTakenOffIsAddedAtTheEndOfTheTopLevel) {
  IFrameWindow frame(IString("menus"), 100);
  IMenuBar menu(&frame);
  addFileAndEditMenus(menu);
  menu.removeItem(21);
  menu.addTextAfter(30, IString("Paste"), 21);
  ASSERT_TRUE(menu.containsItem(30));
  EXPECT_EQ(menu.itemText(30).str(), "Paste");
  EXPECT_EQ(entriesOf(menu), (std::vector<unsigned long>{10, 20, 30}));
  EXPECT_TRUE(entriesOf(menu, 20).empty());
}

// A submenu set as the top level takes what names no submenu, emptied and
// refilled in place; the bar's own items stay as they were.
TEST(Frames, ASubmenuSetAsTheTopLevelTakesTheItemsThatNameNoSubmenu) {
  IFrameWindow frame(IString("menus"), 100);
  IMenuBar menu(&frame);
  menu.addSubmenu(10, IString("File"));
  menu.addSubmenu(20, IString("Edit"));
  menu.addText(21, IString("Undo"), 20);
  EXPECT_THROW(menu.setTopLevel(99), IInvalidParameter);
  for (int round = 0; round < 2; ++round) {
    menu.setTopLevel(20);
    menu.deleteAllItems();
    menu.addText(22, IString("Cut"));
    menu.addSeparator();
    menu.addText(23, IString("Paste"));
    menu.setTopLevel(0);
  }
  EXPECT_EQ(menu.numberOfItems(), 2u);
  EXPECT_EQ(menu.itemIdAt(0), 10u);
  EXPECT_EQ(menu.itemIdAt(1), 20u);
  ASSERT_EQ(menu.numberOfItems(20), 3u);
  EXPECT_EQ(menu.itemIdAt(0, 20), 22u);
  EXPECT_EQ(menu.itemIdAt(2, 20), 23u);
  EXPECT_FALSE(menu.containsItem(21));
  // A top level that goes gives the bar its own back.
  menu.setTopLevel(20);
  menu.deleteItem(20);
  EXPECT_EQ(menu.topLevel(), 0u);
  menu.addText(30, IString("Help"));
  EXPECT_EQ(menu.itemIdAt(1), 30u);
}

TEST(Frames, ModalDisplayEndsWithDismissResultAndCloseGivesCancel) {
  IFrameWindow dialog(8500, nullptr, nullptr, IRectangle(0, 0, 200, 100), IFrameWindow::dialogStyle);
  IPushButton ok(8504, &dialog, nullptr, IRectangle(10, 10, 80, 40), IString("OK"));
  struct Dismisser : ICommandHandler {
    IFrameWindow* frame = nullptr;
    bool command(ICommandEvent& e) override {
      if (e.commandId() != 8504) return false;
      frame->dismiss(7);
      return true;
    }
  } dismisser;
  dismisser.frame = &dialog;
  dismisser.handleEventsFor(&dialog);

  setModalAnswer([](IFrameWindow& f) {
    if (auto* b = dynamic_cast<IPushButton*>(f.windowWithId(8504))) b->click();
  });
  EXPECT_EQ(dialog.showModally(), 7u);
  EXPECT_FALSE(dialog.isVisible());

  setModalAnswer([](IFrameWindow& f) { f.close(); });
  EXPECT_EQ(dialog.showModally(), 2u);
  setModalAnswer(nullptr);
}

TEST(Frames, DesktopIsTheParentOfTopLevelFrames) {
  IWindow* desktop = IWindow::desktopWindow();
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(desktop, IWindow::desktopWindow());
  EXPECT_EQ(desktop->rect(), IWindow::desktopRect());
  EXPECT_GT(desktop->rect().width(), 0);
  IFrameWindow frame(100, desktop, nullptr, IRectangle(-1, -1, 99, 49));
  EXPECT_EQ(frame.parent(), desktop);
  frame.show();
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.size(), ISize(100, 50));
}

// A push button's resource text marks its mnemonic with "~", as a menu
// item's does ("~~" a literal "~"); an "&" stays the window system's mark,
// as callers that give that form expect. The button gives back the text it
// was given, before and after setText.
TEST(Controls, APushButtonsTildeMarksItsMnemonic) {
  IFrameWindow frame(8500, nullptr, nullptr, IRectangle(0, 0, 200, 80), IFrameWindow::dialogStyle,
                     IString("Buttons"));
  IMultiCellCanvas canvas(8501, &frame);
  struct Case {
    const char* text;
    const char* shown;  // in the window system's form
  };
  const Case cases[] = {
      {"~Browse...", "&Browse..."}, {"Save ~~ as", "Save ~ as"}, {"&Press", "&Press"}, {"Plain", "Plain"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IPushButton made(8504, &canvas, nullptr, IRectangle(), IString(c.text));
    const auto* widget = qobject_cast<QAbstractButton*>(made.impl().widget.data());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->text().toStdString(), c.shown);
    EXPECT_EQ(made.text().str(), c.text);
    IPushButton renamed(8505, &canvas, nullptr, IRectangle(), IString("Other"));
    renamed.setText(IString(c.text));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(renamed.impl().widget.data())->text().toStdString(), c.shown);
    EXPECT_EQ(renamed.text().str(), c.text);
  }
}

TEST(Frames, AWindowIsSavedAsAPicture) {
  const testsupport::TempDir temp("classgui_png");
  const auto& dir = temp.path();
  IFrameWindow frame(8500, nullptr, nullptr, IRectangle(0, 0, 320, 160), IFrameWindow::dialogStyle,
                     IString("Picture"));
  IMultiCellCanvas canvas(8501, &frame);
  frame.setClient(&canvas);
  IStaticText text(8502, &canvas, nullptr, IRectangle(), IString("A message worth reading."));
  IPushButton ok(8504, &canvas, nullptr, IRectangle(), IString("OK"));
  canvas.addToCell(&text, 2, 2, 3).addToCell(&ok, 3, 4).setColumnWidth(5, 10);
  frame.show();
  const auto file = dir / "frame.png";
  ASSERT_TRUE(saveWindowAsPng(frame, IString(file.string())));
  testsupport::expectWindowPicture(file, 320, 160);
  EXPECT_FALSE(saveWindowAsPng(frame, IString((dir / "no" / "such" / "x.png").string())));
}

}  // namespace

TEST(Controls, AMaximizedOrMinimizedFrameTellsTheRectangleItReturnsTo) {
  IFrameWindow frame(IString("placement"), 1);
  const IRectangle normal(60, 50, 460, 350);
  frame.moveSizeTo(normal);
  frame.show();
  QApplication::processEvents();
  EXPECT_EQ(frame.restoreRect(), frame.rect());
  frame.maximize();
  QApplication::processEvents();
  ASSERT_TRUE(frame.isMaximized());
  EXPECT_NE(frame.rect(), normal);
  EXPECT_EQ(frame.restoreRect(), normal);
  frame.restore();
  frame.minimize();
  QApplication::processEvents();
  EXPECT_EQ(frame.restoreRect(), normal);
}
