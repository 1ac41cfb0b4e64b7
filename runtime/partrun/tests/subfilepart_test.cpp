// The live subfile part offscreen on a frame made through the library's
// entries: records added, edited in their cells, read when changed, sorted
// and deleted through the part's attributes, with the events it routes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/controls/subfilepart.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

// Writes the column and record of every subfile event into the transcript,
// and what a linked part reads of the subfile while it hears of a cell.
class SubfileComponent : public ComponentDouble {
public:
  std::int32_t processEvent(controlkit::DEvent& event) override {
    std::string line = std::string(event.queryObjectName()) + " " + event.queryEventName();
    std::int32_t column = 0, index = 0;
    if (event.queryAttributeValue("COLNUMBER", controlkit::VUV_ULONG, &column) &&
        event.queryAttributeValue("INDEX", controlkit::VUV_ULONG, &index))
      line += " " + std::to_string(column) + "," + std::to_string(index);
    if (std::string(event.queryEventName()) == "LINK") {
      auto& link = dynamic_cast<controlkit::VEvent&>(event);
      auto* source = static_cast<controlkit::DControl*>(link.event().parameter2().asPointer());
      IString subitem, command;
      VUV_ATTR_TYPE text = controlkit::VUV_STRING;
      source->queryLinkAttributeValue("SUBITEM", &text, &subitem);
      source->queryLinkAttributeValue("COMMAND", &text, &command);
      line += " " + subitem.str() + " " + command.str();
    }
    transcript.push_back(line);
    return ComponentDouble::processEvent(event);
  }
  std::vector<std::string> transcript;
};

const char* const kCities[] = {"OSLO", "BERGEN", "TROMSO", "BODO"};

// Number (5 digits, read only), name (10), city (8), quantity (3 digits).
std::string recordText(int number, const std::string& name, const std::string& city, int quantity) {
  char text[40];
  std::snprintf(text, sizeof text, "%05d%-10s%-8s%03d", number, name.c_str(), city.c_str(), quantity);
  return text;
}

class SubfilePart : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(createPersistentControl("KAPESFrameWindow", &framePersistent), 0);
    framePersistent->restore(testing::kFrameRecord);
    frameObject.pcontrol = framePersistent;
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = 1;
    ASSERT_EQ(createDynamicControl("KAPESFrameWindow", &frameObject, "", nullptr, nullptr, &component, &frame,
                                   &options),
              0);
    frameObject.dcontrol = frame;
    frame->window()->sizeTo(ISize(520, 340));
    subfile = std::make_unique<VSubfile>(
        descriptorOf(controlkit::ClassEnum::Subfile), &object, "Win1", "Orders", 9, frame->window(), frame->window(),
        IRectangle(10, 10, 490, 310), "ORDERS", "ORDSFL", &component, 0, controlkit::ASubfile::single,
        VSubfile::kShowButtons, 1, VSubfile::kShowHeadings, 0, 6);
    object.dcontrol = subfile.get();
    subfile->addColumn({"NUM", "Number", 0, 1, 1, 5, 0, "", ""});
    subfile->addColumn({"NAME", "Name", 0, 0, 0, 10, 0, "", ""});
    subfile->addColumn({"CITY", "City", 0, 0, 0, 8, 0, "", ""});
    subfile->addColumn({"QTY", "Qty", 0, 0, 1, 3, 0, "", ""});
    subfile->attachOptionalHandlers();
    subfile->enableActions(1);
    frame->window()->show();
    QApplication::processEvents();
  }

  void TearDown() override {
    subfile.reset();
    destroyDynamicControl(frame);
    destroyPersistentControl(framePersistent);
  }

  std::int32_t setNumber(const char* name, std::int32_t value, VUV_ATTR_TYPE type = controlkit::VUV_ULONG) {
    return subfile->setAttributeValue(name, &type, &value);
  }
  std::int32_t setText(const char* name, const std::string& value) {
    IString text(value);
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    return subfile->setAttributeValue(name, &type, &text);
  }
  std::int32_t number(const char* name, VUV_ATTR_TYPE type = controlkit::VUV_ULONG) {
    std::int32_t value = -99;
    EXPECT_EQ(subfile->queryAttributeValue(name, &type, &value), 0) << name;
    return value;
  }
  std::string text(const char* name) {
    IString value;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(subfile->queryAttributeValue(name, &type, &value), 0) << name;
    return value.str();
  }
  QPlainTextEdit* editor() {
    return static_cast<QPlainTextEdit*>(subfile->grid().currentEditCtrl()->impl().widget.data());
  }
  void setEditorText(const std::string& typed) { editor()->setPlainText(QString::fromStdString(typed)); }
  std::string editorText() { return IString(editor()->toPlainText().toStdString()).strip().str(); }
  // Opens the editor on a cell as a program does, types the text and ends
  // the edit with Enter as the user does.
  void editCell(int record, int column, const std::string& typed) {
    ASSERT_EQ(setNumber("INDEX", record), 0);
    ASSERT_EQ(setNumber("COLNUMBER", column), 0);
    ASSERT_EQ(setNumber("OPENEDIT", 1), 0);
    ASSERT_EQ(number("OPENEDIT"), 1);
    QWidget* editor = subfile->grid().currentEditCtrl()->impl().widget;
    static_cast<QPlainTextEdit*>(editor)->setPlainText(QString::fromStdString(typed));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // A refused value closes the editor and asks, posted, for it again.
    QApplication::processEvents();
  }
  std::vector<std::string> allRecords() {
    std::vector<std::string> records;
    for (std::int32_t i = 1; i <= number("COUNT"); ++i) {
      setNumber("INDEX", i);
      records.push_back(text("READRCD"));
    }
    return records;
  }
  void click(QPoint at) {
    QWidget* list = subfile->grid().listWindow()->impl().widget;
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), QPointF(list->mapToGlobal(at)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(list->mapToGlobal(at)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list, &down);
    QApplication::sendEvent(list, &up);
  }

  SubfileComponent component;
  PControl* framePersistent = nullptr;
  PartDouble frameObject;
  controlkit::DControl* frame = nullptr;
  PartDouble object;
  std::unique_ptr<VSubfile> subfile;
};

TEST_F(SubfilePart, TwoHundredRecordsEditedReadWhenChangedSortedAndDeleted) {
  std::vector<std::string> expected;
  for (int i = 1; i <= 200; ++i) {
    expected.push_back(recordText(i, "CUST" + std::to_string(i), kCities[i % 4], (i * 7) % 1000));
    ASSERT_EQ(setText("ADDRCD", expected.back()), 0);
  }
  EXPECT_EQ(number("COUNT"), 200);
  EXPECT_EQ(number("INDEX"), 200);
  EXPECT_EQ(allRecords(), expected);

  // Ten cells edited as the user does: five quantities, five names.
  const int edited[] = {3, 17, 42, 58, 77, 99, 120, 150, 181, 200};
  for (int n = 0; n < 10; ++n) {
    const int record = edited[n];
    const std::size_t at = static_cast<std::size_t>(record - 1);
    if (n % 2 == 0) {
      editCell(record, 4, std::to_string(900 + n));
      expected[at].replace(23, 3, std::to_string(900 + n));
    } else {
      editCell(record, 2, "EDITED" + std::to_string(n));
      expected[at].replace(5, 10, recordText(0, "EDITED" + std::to_string(n), "", 0).substr(5, 10));
    }
  }
  EXPECT_EQ(number("OPENEDIT"), 0);
  // The first editor brings the focus into the grid; the edits after it
  // move it only within the grid. The part hears the Enter that ends each.
  std::vector<std::string> expectedTranscript{"Orders GOTFOCUS"};
  for (int n = 0; n < 10; ++n) {
    const std::string cell = std::to_string(n % 2 == 0 ? 4 : 2) + "," + std::to_string(edited[n]);
    expectedTranscript.push_back("Orders OPENEDIT " + cell);
    expectedTranscript.push_back("Orders VKEYPRESS");
    expectedTranscript.push_back("Orders CHANGE " + cell);
  }
  EXPECT_EQ(component.transcript, expectedTranscript);

  // Read when changed: the ten come back in record order, each once.
  ASSERT_EQ(setNumber("CHGSTART", 1), 0);
  std::vector<std::string> changed;
  for (std::string record = text("READCHG"); !record.empty(); record = text("READCHG")) {
    changed.push_back(record);
    EXPECT_EQ(number("CHANGED"), 0);
  }
  std::vector<std::string> expectedChanged;
  for (int record : edited) expectedChanged.push_back(expected[static_cast<std::size_t>(record - 1)]);
  EXPECT_EQ(changed, expectedChanged);

  // Sorted by quantity, largest first.
  ASSERT_EQ(setNumber("SORTDESC", 4), 0);
  std::sort(expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) { return a.substr(23) > b.substr(23); });
  EXPECT_EQ(allRecords(), expected);

  // The first five deleted one by one, then the record now third.
  ASSERT_EQ(setNumber("INDEX", 1), 0);
  EXPECT_EQ(subfile->setAttributeValue("DELETERCD", nullptr, nullptr), 28);
  VUV_ATTR_TYPE none = controlkit::VUV_NONE;
  for (int n = 0; n < 5; ++n) {
    ASSERT_EQ(setNumber("INDEX", 1), 0);
    ASSERT_EQ(subfile->setAttributeValue("DELETERCD", &none, nullptr), 0);
  }
  setNumber("INDEX", 3);
  ASSERT_EQ(subfile->setAttributeValue("DELETERCD", &none, nullptr), 0);
  expected.erase(expected.begin(), expected.begin() + 5);
  expected.erase(expected.begin() + 2);
  EXPECT_EQ(number("COUNT"), 194);
  EXPECT_EQ(allRecords(), expected);
  ASSERT_EQ(subfile->setAttributeValue("DELETEALL", &none, nullptr), 0);
  EXPECT_EQ(number("COUNT"), 0);
  EXPECT_EQ(text("READRCD"), "");
}

TEST_F(SubfilePart, RefusesValuesTheControlOrTheRulesDoNotTake) {
  for (int i = 1; i <= 3; ++i) setText("ADDRCD", recordText(i, "N", "OSLO", i));
  struct Case {
    const char* name;
    std::int32_t value;
    std::int32_t code;
  };
  const Case cases[] = {
      {"INDEX", 0, 39},    {"SELECTRCD", 0, 39}, {"COLNUMBER", 0, 39}, {"COLNUMBER", 5, 39},
      {"SORTASC", 9, 39},  {"SORTDESC", 0, 39},  {"MAPVIEW", 2, 39},   {"MAPVIEW", 1, 0},
      {"FOCUS", 0, 39},    {"VISIBLE", 2, 39},   {"BUTTONIDX", 7, 39}, {"COUNT", 1, 38},
      {"NOSUCH", 1, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(setNumber(c.name, c.value), c.code) << c.name << " " << c.value;
  EXPECT_EQ(setNumber("BACKCOLOR", 16, controlkit::VUV_LONG), 39);
  EXPECT_EQ(setNumber("BACKCOLOR", 2, controlkit::VUV_ULONG), 28);
  // A write-only attribute is not read, and the caller's value stays.
  IString untouched("kept");
  VUV_ATTR_TYPE stringType = controlkit::VUV_STRING;
  EXPECT_EQ(subfile->queryAttributeValue("ADDRCD", &stringType, &untouched), 38);
  EXPECT_EQ(untouched.str(), "kept");
  // Cell colours need a current cell: 6 without one, -1 as the value.
  setNumber("INDEX", 1);
  std::int32_t color = 0;
  VUV_ATTR_TYPE longType = controlkit::VUV_LONG;
  EXPECT_EQ(subfile->queryAttributeValue("CELLCOLOR", &longType, &color), 6);
  EXPECT_EQ(color, -1);
  EXPECT_EQ(setNumber("CELLCOLOR", 3, controlkit::VUV_LONG), 6);
  ASSERT_EQ(setNumber("COLNUMBER", 2), 0);
  EXPECT_EQ(setNumber("CELLCOLOR", 3, controlkit::VUV_LONG), 0);
  EXPECT_EQ(number("CELLCOLOR", controlkit::VUV_LONG), 3);
  EXPECT_EQ(setText("ROWMIX", "0:128:0"), 0);
  EXPECT_EQ(text("ROWMIX"), "0:128:0");
  // A cell without colours of its own answers the grid's, as the program set them.
  ASSERT_EQ(setNumber("INDEX", 3), 0);
  ASSERT_EQ(setNumber("COLNUMBER", 3), 0);
  const std::pair<const char*, const char*> gridAndCell[] = {{"BACKMIX", "CELLBMIX"}, {"FOREMIX", "CELLMIX"}};
  for (const auto& [area, cellArea] : gridAndCell) {
    ASSERT_EQ(setText(area, "10:20:30"), 0) << area;
    EXPECT_EQ(text(cellArea), "10:20:30") << cellArea;
    ASSERT_EQ(setText(area, "200:100:50"), 0) << area;
    EXPECT_EQ(text(cellArea), "200:100:50") << cellArea;
  }
  // A quantity that does not fit its three digits stays in the editor and
  // shows the run-time message once.
  editCell(2, 4, "12345");
  EXPECT_EQ(number("OPENEDIT"), 1);
  EXPECT_EQ(component.messages, (std::vector<std::string>{"1040 kapert.txm"}));
  // A message of the part's own is shown as it is.
  subfile->showMessage(IString("Quantity too large"));
  EXPECT_EQ(component.messages.back(), "TEXT Quantity too large");
  setNumber("OPENEDIT", 0);
  setNumber("INDEX", 2);
  EXPECT_EQ(text("READRCD"), recordText(2, "N", "OSLO", 2));
  // Closed by the program, the refused value is kept: the cell opens again
  // with the text typed, not the cell's own.
  ASSERT_EQ(setNumber("COLNUMBER", 4), 0);
  ASSERT_EQ(setNumber("OPENEDIT", 1), 0);
  EXPECT_EQ(editorText(), "12345");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(subfile->grid().currentEditCtrl()->impl().widget, &escape);
  ASSERT_EQ(setNumber("OPENEDIT", 1), 0);
  EXPECT_EQ(editorText(), "2") << "after a cancel the cell's own text again";
  QApplication::sendEvent(subfile->grid().currentEditCtrl()->impl().widget, &escape);
  // The current column's upper-case switch and the repaint switch read back.
  ASSERT_EQ(setNumber("CAPSLOCK", 1), 0);
  EXPECT_EQ(number("CAPSLOCK"), 1);
  ASSERT_EQ(setNumber("CAPSLOCK", 0), 0);
  EXPECT_EQ(number("CAPSLOCK"), 0);
  ASSERT_EQ(setNumber("REPAINT", 0), 0);
  EXPECT_EQ(number("REPAINT"), 0);
  ASSERT_EQ(setNumber("REPAINT", 1), 0);
  EXPECT_EQ(number("REPAINT"), 1);
}

// A refused price shows its column's own message, a region outside its
// range is still taken (a character column takes any text), and Down moves a
// line editor to the next record while a value list keeps the key.
TEST_F(SubfilePart, EditsFollowTheColumnsMessageTextAndEditor) {
  controlkit::SubfileColumnSpec price{"PRICE", "Price", 0, 0, 1, 3, 0, "1", "50"};
  price.errorMessage = "Price 1 to 50";
  subfile->addColumn(price);
  subfile->addColumn({"REGION", "Region", 0, 0, 0, 4, 0, "A", "M"});
  controlkit::SubfileColumnSpec size{"SIZE", "Size", 0, 0, 0, 1, 0, "", ""};
  size.valueList = 1;
  subfile->addColumn(size);
  subfile->setFieldNumber(7);
  for (const char* value : {"S", "M", "L"}) subfile->appendFldValue(value);
  for (int i = 1; i <= 3; ++i) setText("ADDRCD", recordText(i, "N", "OSLO", i) + "020EASTS");

  editCell(1, 5, "90");
  EXPECT_EQ(component.messages, (std::vector<std::string>{"TEXT Price 1 to 50"}));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(subfile->grid().currentEditCtrl()->impl().widget, &escape);
  editCell(1, 6, "ZULU");
  EXPECT_EQ(number("OPENEDIT"), 0);
  EXPECT_EQ(component.messages.size(), 1u);
  setNumber("INDEX", 1);
  EXPECT_EQ(text("READRCD"), recordText(1, "N", "OSLO", 1) + "020ZULUS");

  struct Case {
    int column;
    unsigned long recordAfter;  // the record edited after Down
    const char* listText;       // a value list's text after Down
  };
  const Case cases[] = {{3, 2, nullptr}, {7, 1, "M"}};
  for (const Case& c : cases) {
    ASSERT_EQ(setNumber("INDEX", 1), 0);
    ASSERT_EQ(setNumber("COLNUMBER", c.column), 0);
    ASSERT_EQ(setNumber("OPENEDIT", 1), 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(subfile->grid().currentEditCtrl()->impl().widget, &down);
    QApplication::processEvents();
    ASSERT_EQ(number("OPENEDIT"), 1) << c.column;
    EXPECT_EQ(subfile->editedRecord(), c.recordAfter) << c.column;
    EXPECT_EQ(subfile->editedColumn(), static_cast<unsigned long>(c.column));
    if (c.listText) {
      auto* list = static_cast<QComboBox*>(subfile->grid().currentEditCtrl()->impl().widget.data());
      EXPECT_EQ(list->currentText().toStdString(), c.listText);
    }
    QApplication::sendEvent(subfile->grid().currentEditCtrl()->impl().widget, &escape);
  }
}

// The line editor shows the colours of the cell it covers, a double click
// in it selects its whole text, and opening it again changes nothing.
TEST_F(SubfilePart, TheCellEditorTakesTheCellsColoursAndSelectsAllOnADoubleClick) {
  for (int i = 1; i <= 2; ++i) setText("ADDRCD", recordText(i, "N", "OSLO", i));
  ASSERT_EQ(setNumber("INDEX", 2), 0);
  ASSERT_EQ(setNumber("COLNUMBER", 2), 0);
  ASSERT_EQ(setText("CELLBMIX", "10:20:30"), 0);
  ASSERT_EQ(setText("CELLMIX", "200:100:50"), 0);
  ASSERT_EQ(setNumber("OPENEDIT", 1), 0);
  EXPECT_EQ(editor()->palette().color(QPalette::Base), QColor(10, 20, 30));
  EXPECT_EQ(editor()->palette().color(QPalette::Text), QColor(200, 100, 50));
  setEditorText("ANNA LENA");
  const QPointF at(4, 4);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, editor()->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor()->viewport(), &twice);
  EXPECT_EQ(editor()->textCursor().selectedText().toStdString(), "ANNA LENA");
  // Opened again by the program, the open editor keeps what was typed.
  ASSERT_EQ(setNumber("OPENEDIT", 1), 0);
  EXPECT_EQ(editorText(), "ANNA LENA");
  // The next cell, without colours of its own, shows the grid's.
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(editor(), &up);
  QApplication::processEvents();
  ASSERT_EQ(subfile->editedRecord(), 1u);
  EXPECT_NE(editor()->palette().color(QPalette::Base), QColor(10, 20, 30));
}

TEST_F(SubfilePart, SelectsByClickAndTellsLinkedPartsOfEveryCell) {
  for (int i = 1; i <= 3; ++i) setText("ADDRCD", recordText(i, "N" + std::to_string(i), "OSLO", i));
  const IRectangle cell = subfile->grid().getCellRect(2, 1);
  click(QPoint(int(cell.minX() + 4), int(cell.minY() + 3)));
  // Beyond the last column of the second row: the record, no column.
  const IRectangle last = subfile->grid().getCellRect(3, 0);
  click(QPoint(int(last.maxX() + 30), int(last.minY() + 3)));
  EXPECT_EQ(component.transcript,
            (std::vector<std::string>{"Orders GOTFOCUS", "Orders SELECT 3,2", "Orders SELECT 0,1"}));

  // A second subfile part linked to this one hears of all 12 cells in row
  // order, then reads the position one past the last.
  PartDouble otherObject;
  VSubfile other(descriptorOf(controlkit::ClassEnum::Subfile), &otherObject, "Win1", "Copy", 10, frame->window(),
                 frame->window(), IRectangle(10, 200, 210, 300), "", "", &component, 0, controlkit::ASubfile::single,
                 0, 1, 0, 0, 6);
  otherObject.dcontrol = &other;
  other.enableActions(1);
  component.transcript.clear();
  subfile->addLinkTarget(&other);
  ASSERT_EQ(component.transcript.size(), 12u);
  EXPECT_EQ(component.transcript.front(), "Copy LINK A1B1 SUBITEMCREATE");
  EXPECT_EQ(component.transcript[1], "Copy LINK A1B2 SUBITEMCREATE");
  EXPECT_EQ(component.transcript.back(), "Copy LINK A3B4 SUBITEMCREATE");
  IString value("kept");
  VUV_ATTR_TYPE text = controlkit::VUV_STRING;
  ASSERT_EQ(subfile->queryLinkAttributeValue("SUBITEM", &text, &value), 1);
  EXPECT_EQ(value.str(), "A4B5");
  VUV_ATTR_TYPE wrong = controlkit::VUV_LONG;
  value = IString("kept");
  EXPECT_EQ(subfile->queryLinkAttributeValue("STRING", &wrong, &value), 0);
  EXPECT_EQ(value.str(), "kept");
}

// What the user does to the grid, one step after another, and the part
// events each step fires: focus from outside and back, the keyboard's
// selection and enter action, the pointer coming in, and the keys and the
// focus of an open cell editor.
TEST_F(SubfilePart, FiresItsEventsForTheKeysMouseAndFocusOfTheGridAndItsEditor) {
  for (int i = 1; i <= 3; ++i) setText("ADDRCD", recordText(i, "N" + std::to_string(i), "OSLO", i));
  QWidget* top = frame->window()->impl().widget->window();
  auto* elsewhere = new QLineEdit(top);
  elsewhere->setGeometry(0, 320, 80, 18);
  elsewhere->show();
  QApplication::setActiveWindow(top);
  elsewhere->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(elsewhere->hasFocus());
  QWidget* list = subfile->grid().listWindow()->impl().widget;
  auto key = [](QWidget* to, int code, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
  };
  auto moveOver = [list](QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(list->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list, &move);
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> fired;
  };
  const Step steps[] = {
      {"focus into the list", [&] { list->setFocus(); }, {"Orders GOTFOCUS"}},
      {"Down", [&] { key(list, Qt::Key_Down); }, {"Orders SELECT 0,2"}},
      {"Space", [&] { key(list, Qt::Key_Space, " "); }, {"Orders SELECT 0,2", "Orders KEYPRESS"}},
      {"Up", [&] { key(list, Qt::Key_Up); }, {"Orders SELECT 0,1"}},
      {"Return", [&] { key(list, Qt::Key_Return); }, {"Orders ENTER", "Orders VKEYPRESS"}},
      {"pointer comes in", [&] { moveOver(QPoint(20, 5)); }, {"Orders MOUSEENTER", "Orders MOUSEMOVE"}},
      {"pointer moves on", [&] { moveOver(QPoint(30, 6)); }, {"Orders MOUSEMOVE"}},
      {"editor opened: the focus stays in the grid",
       [&] {
         setNumber("INDEX", 1), setNumber("COLNUMBER", 2), setNumber("OPENEDIT", 1);
         editor()->setFocus();
       },
       {"Orders OPENEDIT 2,1"}},
      {"a character in the editor", [&] { key(editor(), Qt::Key_X, "X"); }, {"Orders KEYPRESS"}},
      {"a key the editor leaves", [&] { key(editor(), Qt::Key_F5); }, {"Orders VKEYPRESS"}},
      {"focus out of the editor", [&] { elsewhere->setFocus(); }, {"Orders CHANGE 2,1", "Orders LOSTFOCUS"}},
      {"focus back", [&] { list->setFocus(); }, {"Orders GOTFOCUS"}},
      {"editor opened again",
       [&] {
         setNumber("INDEX", 2), setNumber("COLNUMBER", 2), setNumber("OPENEDIT", 1);
         editor()->setFocus();
         key(editor(), Qt::Key_Y, "Y");
       },
       {"Orders OPENEDIT 2,2", "Orders KEYPRESS"}},
      // The part hears the key before the grid cancels the edit with it.
      {"Escape in the editor", [&] { key(editor(), Qt::Key_Escape); }, {"Orders VKEYPRESS"}},
      {"focus out of the list", [&] { elsewhere->setFocus(); }, {"Orders LOSTFOCUS"}},
  };
  for (const Step& step : steps) {
    component.transcript.clear();
    step.act();
    QApplication::processEvents();
    EXPECT_EQ(component.transcript, step.fired) << step.what;
  }
  setNumber("INDEX", 1);
  EXPECT_NE(text("READRCD").find("X"), std::string::npos);
  setNumber("INDEX", 2);
  EXPECT_EQ(text("READRCD"), recordText(2, "N2", "OSLO", 2));
  EXPECT_EQ(number("OPENEDIT"), 0);
}

// The link rows stand behind the descriptor's 98 and are the part's own;
// the auto-select setting of the current column is read back.
TEST_F(SubfilePart, TakesItsLinkRowsAndKeepsAutoSelect) {
  unsigned char access = 0, type = 0;
  EXPECT_EQ(subfile->attributeInfo("ADDLINK", &access, &type), 0);
  EXPECT_EQ(access, kSet);
  EXPECT_EQ(type, kTextAttr);
  EXPECT_EQ(subfile->attributeInfo("NOSUCH", &access, &type), 2);
  ASSERT_EQ(setNumber("ALLOWLINK", 0), 0);
  EXPECT_EQ(number("ALLOWLINK"), 0);
  ASSERT_EQ(setNumber("ALLOWLINK", 1), 0);
  EXPECT_EQ(number("ALLOWLINK"), 1);
  EXPECT_EQ(setText("ADDLINK", "Win1|Copy"), 0);
  EXPECT_EQ(setText("REMOVELINK", "Win1|Copy"), 0);
  EXPECT_EQ(setText("ADDLINK", "no bar"), 39);
  EXPECT_EQ(setNumber("ADDLINK", 1), 28);
  IString ignored;
  VUV_ATTR_TYPE text = controlkit::VUV_STRING;
  EXPECT_EQ(subfile->queryAttributeValue("ADDLINK", &text, &ignored), 38);

  ASSERT_EQ(setNumber("COLNUMBER", 2), 0);
  EXPECT_EQ(number("AUTOSELECT"), 0);
  ASSERT_EQ(setNumber("AUTOSELECT", 1), 0);
  EXPECT_EQ(number("AUTOSELECT"), 1);
  ASSERT_EQ(setNumber("AUTOSELECT", 0), 0);
  EXPECT_EQ(number("AUTOSELECT"), 0);
}

TEST_F(SubfilePart, RoutesNavigationAndShowsTheWindow) {
  for (int i = 1; i <= 40; ++i) setText("ADDRCD", recordText(i, "NAME" + std::to_string(i), kCities[i % 4], i));
  QWidget* list = subfile->grid().listWindow()->impl().widget;
  QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QApplication::sendEvent(list, &pageDown);
  EXPECT_NE(std::find(component.transcript.begin(), component.transcript.end(), "Orders PAGEDOWN"),
            component.transcript.end());
  EXPECT_GT(number("SETTOP"), 1);
  ASSERT_EQ(setNumber("SETTOP", 1), 0);
  EXPECT_EQ(number("SETTOP"), 1);
  EXPECT_GT(number("VISRCDS"), 3);

  QApplication::processEvents();
  QPixmap shot = frame->window()->impl().widget->grab();
  EXPECT_FALSE(shot.isNull());
  const QString dir = QString::fromLocal8Bit(qgetenv("PARTRUN_SHOT_DIR"));
  if (!dir.isEmpty()) {
    EXPECT_TRUE(shot.save(QDir(dir).filePath("partrun-subfile.png")));
  }
}

}  // namespace
}  // namespace partrun

namespace partrun {
namespace {

TEST(SubfileEntryField, ResolvesItsColumnTextsThroughTheComponent) {
  testing::ComponentDouble component;
  testing::PartDouble object;
  SubfileEntryFieldDControl column(descriptorOf(controlkit::ClassEnum::SubfileEntryField), &object, "Orders", "QTY",
                                   31, nullptr, nullptr, &component);
  SubfileEntryFieldDControl bare(descriptorOf(controlkit::ClassEnum::SubfileEntryField), &object, "Orders", "QTY",
                                 31, nullptr, nullptr, nullptr);
  struct Case {
    const char* text;
    const char* resolved;
  };
  const Case cases[] = {{"^QTYHDG", "resolved ^QTYHDG"}, {"  *MSG0012", "resolved   *MSG0012"},
                        {"Quantity", "Quantity"},          {" ^QTYHDG", " ^QTYHDG"}};
  for (const Case& c : cases) {
    IString text(c.text), unchanged(c.text);
    column.resolveText(text);
    bare.resolveText(unchanged);
    EXPECT_EQ(text.str(), c.resolved);
    EXPECT_EQ(unchanged.str(), c.text);
  }
  IString name;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  ASSERT_EQ(column.queryAttributeValue("PARTNAME", &type, &name), 0);
  EXPECT_EQ(name.str(), "QTY");
  EXPECT_EQ(column.queryAttributeValue("TEXT", &type, &name), 2);
}

}  // namespace
}  // namespace partrun
