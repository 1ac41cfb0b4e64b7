// The live parts offscreen, made and driven through the library's entries
// with a double of the run-time side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/pictures.h"
#include "runtime/partrun/controls/comboparts.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/controls/valueparts.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/parthelpers.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

// One window of the served types: a frame, two entry fields, a push button
// and a static text, made as the run time makes them.
class PartWindow : public ::testing::Test {
protected:
  struct Part {
    PControl* persistent = nullptr;
    PartDouble object;
  };

  controlkit::DControl* make(const char* type, const char* record, controlkit::DControl* parent) {
    auto part = std::make_unique<Part>();
    EXPECT_EQ(createPersistentControl(type, &part->persistent), 0);
    part->persistent->restore(record);
    part->object.pcontrol = part->persistent;
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = parent ? 0 : 1;
    controlkit::DControl* made = nullptr;
    EXPECT_EQ(createDynamicControl(type, &part->object, "Win1", parent, parent, &component, &made, &options), 0);
    part->object.dcontrol = made;
    if (made) component.parts[made->partName()] = made;
    parts.push_back(std::move(part));
    return made;
  }

  // A second frame, Win2, whose CLOSE has an action: its events are routed.
  controlkit::DControl* makeSecondFrame() {
    std::string linked = testing::kFrameRecord;
    linked.replace(0, 9, "Win2 Win2");
    linked.replace(linked.size() - 1, 1, "1 CLOSE 0 WINCLOSE -1");
    return make("KAPESFrameWindow", linked.c_str(), nullptr);
  }

  // A frame named by `names` ("Win3 Win3"), with or without a title bar.
  controlkit::DControl* makeFrame(const char* names, bool titleBar) {
    std::string record = testing::kFrameRecord;
    record.replace(0, 9, names);
    if (!titleBar) record.replace(record.find(" 400 300 0 0 0 0 "), 17, " 400 300 1 0 0 0 ");
    return make("KAPESFrameWindow", record.c_str(), nullptr);
  }

  void SetUp() override {
    frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    name = make("KAPESEntryField", testing::kFieldRecord, frame);
    std::string second = testing::kFieldRecord;
    second.replace(0, 11, "City Win1 6");
    second.replace(second.find(" 10 60 "), 7, " 10 100 ");
    city = make("KAPESEntryField", second.c_str(), frame);
    button = make("KAPESPushButton", testing::kButtonRecord, frame);
    title = make("KAPESStaticText", testing::kTextRecord, frame);
    ASSERT_TRUE(frame && name && city && button && title);
    QApplication::processEvents();
  }

  void TearDown() override {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      destroyDynamicControl((*it)->object.dcontrol);
      destroyPersistentControl((*it)->persistent);
    }
  }

  void typeInto(controlkit::DControl* part, const QString& text) {
    QWidget* widget = part->window()->impl().widget;
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
    }
  }

  std::string queryText(controlkit::DControl* part, const char* attribute, std::int32_t* code = nullptr) {
    IString value;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    std::int32_t rc = part->queryAttributeValue(attribute, &type, &value);
    if (code) *code = rc;
    return value.str();
  }

  // A check box, Mirror, and a combination box, Flag, linked to it, whose
  // items are "0", "1" and "none"; `events` ends Flag's record.
  std::pair<controlkit::DControl*, controlkit::DControl*> makeMirrorAndFlag(const std::string& events) {
    controlkit::DControl* mirror = make("KAPESCheckBox",
                                        "Mirror Win1 13 600 393216 %&&% 10 380 120 20 0 0 0 0 1 1 1 0 1 0 %&&% 0 "
                                        "%&Mirror&% 1 %&&% 0 0 9 0 0 0 0 0 1 0 0",
                                        frame);
    const std::string record =
        "Flag Win1 14 600 393216 %&&% 150 380 80 100 0 0 0 0 1 1 1 0 1 0 %&Win1|Mirror&% 1 1 %&&% 0 0 9 0 0 0 0 "
        "0 0 0 3 %&0&% %&1&% %&none&% 0 %&&% 0 0 0 0 0 %&&% " + events;
    return {mirror, make("KAPESComboBox", record.c_str(), frame)};
  }

  std::int32_t number(controlkit::DControl* part, const char* attribute) {
    std::int32_t value = -1;
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    part->queryAttributeValue(attribute, &type, &value);
    return value;
  }

  ComponentDouble component;
  std::vector<std::unique_ptr<Part>> parts;
  controlkit::DControl* frame = nullptr;
  controlkit::DControl* name = nullptr;
  controlkit::DControl* city = nullptr;
  controlkit::DControl* button = nullptr;
  controlkit::DControl* title = nullptr;
};

TEST_F(PartWindow, RoutesPressChangeAndDestroy) {
  // "CREATE" waits for the run time's notification: making the parts routes none.
  EXPECT_TRUE(component.events.empty());
  static_cast<IPushButton*>(button->window())->click();
  typeInto(name, "Ann");
  EXPECT_EQ(component.events.front(), "EVENT OkBtn PRESS");
  EXPECT_NE(std::find(component.events.begin(), component.events.end(), "EVENT Name CHANGE"),
            component.events.end());
  EXPECT_EQ(queryText(name, "TEXT"), "Ann");
  // The host's keyboard rules hold in the part: with caps lock the typed
  // letters become capitals.
  std::int32_t on = 1;
  VUV_ATTR_TYPE flagType = controlkit::VUV_ULONG;
  ASSERT_EQ(city->setAttributeValue("CAPSLOCK", &flagType, &on), 0);
  typeInto(city, "oslo");
  EXPECT_EQ(queryText(city, "TEXT"), "OSLO");
  EXPECT_EQ(queryText(city, "STOREDVAL").substr(0, 4), "OSLO");
  // The lock notification is taken by both kinds of part: the button lets
  // it go no further, the entry field locks itself.
  EXPECT_TRUE(button->window()->sendEvent(kSuppressEvent, 1).asUnsignedLong() == 0);
  name->window()->sendEvent(kSuppressEvent, 1);
  std::int32_t readOnly = 0;
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
  EXPECT_EQ(name->queryAttributeValue("READONLY", &ulong, &readOnly), 0);
  EXPECT_EQ(readOnly, 1);
  component.events.clear();
  destroyDynamicControl(title);
  parts.back()->object.dcontrol = nullptr;
  // Going away says nothing: "DESTROY" is the run time's notification's.
  EXPECT_TRUE(component.events.empty());
}

TEST_F(PartWindow, CreateAndDestroyNotificationsAreRoutedAndTakenByThePart) {
  component.events.clear();
  std::vector<std::string> names;
  component.whileRouted = [&](controlkit::DEvent& event) {
    IString name;
    if (event.queryAttributeValue("EVENTNAME", controlkit::VUV_STRING, &name)) names.push_back(name.str());
  };
  // The notification is the part's own: no window procedure sees it.
  EXPECT_EQ(button->window()->sendEvent(controlkit::kPartCreated, 0, 0).asUnsignedLong(), 1u);
  EXPECT_EQ(title->window()->sendEvent(controlkit::kPartDestroying, 0, 0).asUnsignedLong(), 1u);
  // A second destroy notification is not routed.
  title->window()->sendEvent(controlkit::kPartDestroying, 0, 0);
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT OkBtn CREATE", "EVENT Title DESTROY"}));
  EXPECT_EQ(names, (std::vector<std::string>{"CREATE", "DESTROY"}));
  component.whileRouted = nullptr;
}

TEST_F(PartWindow, RoutesFocusKeysAndMouseOfPartsWithActions) {
  component.events.clear();
  QWidget* field = name->window()->impl().widget;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(field, &press);
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(5, 6), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 6), QPointF(5, 6), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(field, &down);
  QApplication::sendEvent(field, &up);
  auto has = [&](const char* event) {
    return std::find(component.events.begin(), component.events.end(), event) != component.events.end();
  };
  EXPECT_TRUE(has("EVENT Name KEYPRESS"));
  EXPECT_TRUE(has("EVENT Name MOUSEDOWN"));
  EXPECT_TRUE(has("EVENT Name CLICK"));
  EXPECT_NE(std::find(component.keys.begin(), component.keys.end(), "KEYPRESS a 000"), component.keys.end());
  // The button is unsigned; a pop-up request's INDEX is 1, unsigned.
  QMouseEvent right(QEvent::MouseButtonRelease, QPointF(5, 6), QPointF(5, 6), Qt::RightButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(field, &right);
  QMouseEvent middle(QEvent::MouseButtonRelease, QPointF(5, 6), QPointF(5, 6), Qt::MiddleButton, Qt::NoButton,
                     Qt::NoModifier);
  QApplication::sendEvent(field, &middle);
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 6), field->mapToGlobal(QPoint(5, 6)));
  QApplication::sendEvent(field, &request);
  for (const char* seen : {"MOUSEDOWN BUTTON=1", "CLICK BUTTON=1", "POPUP INDEX=1", "MOUSEUP BUTTON=2",
                           "MOUSEUP BUTTON=3", "CLICK BUTTON=3"})
    EXPECT_NE(std::find(component.unsignedValues.begin(), component.unsignedValues.end(), seen),
              component.unsignedValues.end())
        << seen;
  // The static text has no action links: nothing of it reaches the component.
  QApplication::sendEvent(title->window()->impl().widget, &down);
  EXPECT_FALSE(has("EVENT Title MOUSEDOWN"));
  // Text dropped on the field is its "DROP", with the text as "DATA".
  const controlkit::ZAZTargetDropEvent sent(IEvent(name->window(), 0), IEvent(name->window(), 0), "CUSTNO");
  name->window()->sendEvent(controlkit::kTargetDrop, 0, IEventData(const_cast<void*>(static_cast<const void*>(&sent))));
  EXPECT_TRUE(has("EVENT Name DROP"));
  EXPECT_EQ(component.dropped, std::vector<std::string>{"CUSTNO"});
}

// A double click on an entry field that no action takes selects its whole
// text (not the word under the pointer); one an action takes is the
// action's, and the field selects nothing of its own.
TEST_F(PartWindow, AnUntakenDoubleClickSelectsAFieldsWholeText) {
  auto* field = qobject_cast<QLineEdit*>(name->window()->impl().widget.data());
  ASSERT_TRUE(field);
  for (const bool taken : {false, true}) {
    component.whileRouted = [&](controlkit::DEvent& event) {
      component.handles = taken && std::string(event.queryEventName()) == "DBLCLICK" ? 1 : 0;
    };
    field->setText("Ann Lee");
    field->deselect();
    const QPointF at(4, field->height() / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, at, field->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(field, &e);
    }
    EXPECT_EQ(field->selectedText().toStdString(), taken ? "" : "Ann Lee") << taken;
  }
  component.whileRouted = nullptr;
  component.handles = 0;
}

// Keys reach the application with their numbers as text and the three
// keys held as unsigned flags; a held-down new line repeats nothing.
TEST_F(PartWindow, KeysCarryTheirNumberAsTextAndTheHeldKeysAsFlags) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers held;
    const char* text;
    bool repeated;
    const char* seen;  // null: no event
  };
  const Case cases[] = {
      {Qt::Key_Backspace, Qt::NoModifier, "", false, "VKEYPRESS 05 000"},
      {Qt::Key_Tab, Qt::ShiftModifier, "", false, "VKEYPRESS 07 001"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", true, nullptr},
      {Qt::Key_Return, Qt::NoModifier, "", false, "VKEYPRESS 08 000"},
      {Qt::Key_Return, Qt::NoModifier, "", true, nullptr},
      // Qt reports the Shift key itself as held while it goes down.
      {Qt::Key_Shift, Qt::NoModifier, "", true, "VKEYPRESS 09 001"},
      {Qt::Key_Left, Qt::NoModifier, "", true, "VKEYPRESS 21 000"},
      {Qt::Key_F1, Qt::NoModifier, "", false, "VKEYPRESS 32 000"},
      {Qt::Key_F12, Qt::ControlModifier, "", false, "VKEYPRESS 43 010"},
      {Qt::Key_X, Qt::AltModifier, "x", false, "KEYPRESS x 100"},
      {Qt::Key_Eacute, Qt::NoModifier, "\u00e9", false, "KEYPRESS \u00e9 000"},
  };
  QWidget* field = name->window()->impl().widget;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen ? c.seen : "none");
    component.keys.clear();
    QKeyEvent press(QEvent::KeyPress, c.key, c.held, QString::fromUtf8(c.text), c.repeated);
    QApplication::sendEvent(field, &press);
    if (c.seen) EXPECT_EQ(component.keys, std::vector<std::string>{c.seen});
    else EXPECT_TRUE(component.keys.empty());
  }
}

// The carrier answers each value in its own type only.
TEST(KeyEvents, AttributesAnswerInTheirOwnTypeOnly) {
  IEvent raw(nullptr, IMessageId::keyDown, IKeyboardEvent::F1, 1ul | IKeyboardEvent::altBit);
  VKeyEvent key("VKEYPRESS", IKeyboardEvent(raw));
  EXPECT_EQ(key.queryAttributeType("CHARACTER"), controlkit::VUV_STRING);
  EXPECT_EQ(key.queryAttributeType("EVENTNAME"), controlkit::VUV_STRING);
  EXPECT_EQ(key.queryAttributeType("SHIFT"), controlkit::VUV_ULONG);
  EXPECT_EQ(key.queryAttributeType("character"), controlkit::VUV_NONE);
  std::uint32_t number = 7;
  IString text("untouched");
  EXPECT_EQ(key.queryAttributeValue("CHARACTER", controlkit::VUV_ULONG, &number), 0);
  EXPECT_EQ(key.queryAttributeValue("ALT", controlkit::VUV_STRING, &text), 0);
  EXPECT_EQ(number, 7u);
  EXPECT_EQ(text.str(), "untouched");
  EXPECT_EQ(key.queryAttributeValue("ALT", controlkit::VUV_ULONG, &number), 1);
  EXPECT_EQ(number, 1u);
  EXPECT_EQ(key.queryAttributeValue("CHARACTER", controlkit::VUV_STRING, &text), 1);
  EXPECT_EQ(text.str(), "32");
  // A character key named as a virtual one has no number.
  IEvent typed(nullptr, IMessageId::character, 'a', 1);
  VKeyEvent odd("VKEYPRESS", IKeyboardEvent(typed));
  EXPECT_EQ(odd.queryAttributeValue("CHARACTER", controlkit::VUV_STRING, &text), 1);
  EXPECT_EQ(text.str(), "");
}

// Setting "FOCUS" moves the focus only once the setting has returned to the loop.
// A paste into a numeric field must hold a number: else the run time's
// message shows and the field keeps its text. A character field takes any.
TEST_F(PartWindow, ANumericFieldRefusesAPasteThatHoldsNoNumber) {
  std::string record = testing::kFieldRecord;
  record.replace(0, 11, "Amnt Win1 7");
  record.replace(record.find(" 0 0 1 10 0 0 "), 14, " 0 0 0 5 0 0 ");
  controlkit::DControl* amount = make("KAPESEntryField", record.c_str(), frame);
  ASSERT_NE(amount, nullptr);
  VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
  std::int32_t kind = -1;
  ASSERT_EQ(amount->queryAttributeValue("DATATYPE", &type, &kind), 0);
  ASSERT_EQ(kind, 0);
  QWidget* widget = amount->window()->impl().widget;
  component.messages.clear();
  QGuiApplication::clipboard()->setText("abc");
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "v");
  QApplication::sendEvent(widget, &paste);
  EXPECT_EQ(component.messages, std::vector<std::string>{"1040 kapert.txm"});
  // A number goes in; a character field takes any text without a message.
  QGuiApplication::clipboard()->setText("42");
  QApplication::sendEvent(widget, &paste);
  QApplication::sendEvent(name->window()->impl().widget, &paste);
  EXPECT_EQ(component.messages.size(), 1u);

  // The field's own context menu pastes through the same check.
  auto* edit = qobject_cast<QLineEdit*>(widget);
  ASSERT_NE(edit, nullptr);
  auto pasteByMenu = [&](const char* clipboard) {
    QGuiApplication::clipboard()->setText(clipboard);
    edit->clear();
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &request);
    QMenu* menu = edit->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* pasteAction = nullptr;
    for (QAction* action : menu->actions())
      if (action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"))) pasteAction = action;
    ASSERT_NE(pasteAction, nullptr);
    pasteAction->trigger();
    delete menu;
  };
  component.messages.clear();
  pasteByMenu("abc");
  EXPECT_EQ(component.messages, std::vector<std::string>{"1040 kapert.txm"});
  EXPECT_EQ(edit->text(), "");
  pasteByMenu("42");
  EXPECT_EQ(component.messages.size(), 1u);
  EXPECT_EQ(edit->text(), "42");
}

// "TEXT" is the field's value in stored form: an edited number reads back
// unedited, the window showing it edited; the field names that attribute
// as its host field and answers its focus; a name it does not serve is
// unknown.
// A text dropped on an entry field is the field's text up to its limit,
// while "DROP" carries it whole; a drag carries the selected text, the
// whole text without a selection.
TEST_F(PartWindow, AnEntryFieldTakesADropToItsLimitAndDragsItsSelection) {
  using testing::setNumber;
  for (const char* n : {"DROPENABLE", "DRAGENABLE"}) ASSERT_EQ(setNumber(*name, n, 1), 0) << n;
  ASSERT_EQ(setNumber(*name, "TEXTLIMIT", 8), 0);
  const IString dropped("ABCDEFGHIJKLMNOPQRST");
  name->window()->sendEvent(ITextDragDrop::textDropped, 0, IEventData(const_cast<IString*>(&dropped)));
  EXPECT_EQ(component.dropped, std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST"});
  EXPECT_EQ(strippedText(name->window()->text()), "ABCDEFGH");
  EXPECT_EQ(std::string(ITextDragDrop::dragText(*name->window())), "ABCDEFGH");
  static_cast<EntryFieldDControl*>(name)->field().selectRange(2, 3);
  EXPECT_EQ(std::string(ITextDragDrop::dragText(*name->window())), "CDE");
}

// A group box's REFRESH of 1 paints the box at once and has the frame
// repaint the rectangle under it; other values paint nothing.
TEST_F(PartWindow, AGroupBoxsRefreshHasItsParentRepaintItsRectangle) {
  controlkit::DControl* box = make("KAPESGroupBox",
                                   "Box Win1 10 600 393216 0 290 260 100 0 0 0 0 1 1 0 255 %&&% 0 %&Options&% 1 "
                                   "%&&% 0 0 9 0 0 0 0 0 0",
                                   frame);
  ASSERT_NE(box, nullptr);
  QWidget* parent = box->window()->impl().widget->parentWidget();
  ASSERT_NE(parent, nullptr);
  frame->window()->show();
  QApplication::processEvents();
  // The paints the parent gets over the box's rectangle.
  struct Paints : QObject {
    QRect over;
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && static_cast<QPaintEvent*>(e)->rect().intersects(over)) ++count;
      return false;
    }
  } paints;
  paints.over = box->window()->impl().widget->geometry();
  parent->installEventFilter(&paints);
  for (const std::int32_t value : {0, 2, 1}) {
    paints.count = 0;
    ASSERT_EQ(testing::setNumber(*box, "REFRESH", value), 0) << value;
    EXPECT_EQ(paints.count > 0, value == 1) << value;
  }
  parent->removeEventFilter(&paints);
}

TEST_F(PartWindow, AnEntryFieldsTextIsItsStoredValue) {
  std::string record = testing::kFieldRecord;
  record.replace(0, 11, "Amnt Win1 7");
  record.replace(record.find(" 0 0 1 10 0 0 %&&% 0 "), 21, " 0 0 0 7 2 1 %&J&% 0 ");
  controlkit::DControl* amount = make("KAPESEntryField", record.c_str(), frame);
  ASSERT_NE(amount, nullptr);
  IString value("12345");
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  ASSERT_EQ(amount->setAttributeValue("TEXT", &type, &value), 0);
  EXPECT_EQ(strippedText(amount->window()->text()), "123.45");
  EXPECT_EQ(queryText(amount, "TEXT"), "0012345");
  EXPECT_EQ(queryText(amount, "STOREDVAL"), "0012345");
  // Set back, the stored form shows the same.
  value = IString(queryText(amount, "TEXT"));
  ASSERT_EQ(amount->setAttributeValue("TEXT", &type, &value), 0);
  EXPECT_EQ(strippedText(amount->window()->text()), "123.45");
  EXPECT_EQ(queryText(amount, "IOFIELD"), "TEXT");
  std::int32_t focused = -1;
  type = controlkit::VUV_ULONG;
  EXPECT_EQ(amount->queryAttributeValue("FOCUS", &type, &focused), 0);
  EXPECT_EQ(focused, 0);
  EXPECT_EQ(amount->queryAttributeValue("INSERTMODE", &type, &focused), 2);
}

TEST_F(PartWindow, FocusMovesAfterTheSettingReturns) {
  QWidget* top = frame->window()->impl().widget->window();
  top->show();
  QApplication::setActiveWindow(top);
  name->window()->impl().widget->setFocus();
  QApplication::processEvents();
  QWidget* field = city->window()->impl().widget;
  ASSERT_FALSE(field->hasFocus());
  VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
  std::uint32_t one = 1;
  ASSERT_EQ(city->setAttributeValue("FOCUS", &type, &one), 0);
  EXPECT_FALSE(field->hasFocus());
  QApplication::processEvents();
  EXPECT_TRUE(field->hasFocus());
}

TEST_F(PartWindow, AFrameWithActionsRoutesItsResizeMoveAndClose) {
  controlkit::DControl* second = makeSecondFrame();
  ASSERT_NE(second, nullptr);
  second->window()->show();
  component.events.clear();
  second->window()->sizeTo(ISize(320, 240));
  QApplication::processEvents();
  second->window()->moveTo(IPoint(40, 30));
  QApplication::processEvents();
  static_cast<IFrameWindow*>(second->window())->close();
  QApplication::processEvents();
  auto has = [&](const char* event) {
    return std::find(component.events.begin(), component.events.end(), event) != component.events.end();
  };
  EXPECT_TRUE(has("EVENT Win2 RESIZE"));
  // RESIZE carries the new size and the window mode, as unsigned numbers only.
  ASSERT_GE(component.resizes.size(), 3u);
  const std::vector<std::string> last(component.resizes.end() - 3, component.resizes.end());
  EXPECT_EQ(last, (std::vector<std::string>{"NEWWIDTH=320", "NEWHEIGHT=240", "NEWMODE=3"}));
  EXPECT_TRUE(has("EVENT Win2 MOVED"));
  EXPECT_TRUE(has("EVENT Win2 CLOSE"));
  // The shut-down message and the notification area's clicks, by the button
  // named in the second parameter.
  component.events.clear();
  second->window()->sendEvent(2023, 0, 0);
  second->window()->sendEvent(IMessageId::button1Down, 0, IMessageId::button1Down);
  second->window()->sendEvent(IMessageId::button2Down, 0, IMessageId::button2Down);
  second->window()->sendEvent(IMessageId::button1Down, 0, 7);
  std::erase(component.events, std::string("EVENT Win2 MOUSEDOWN"));
  EXPECT_EQ(component.events,
            (std::vector<std::string>{"EVENT Win2 SHUTDOWN", "EVENT Win2 LCLICKTRAY", "EVENT Win2 RCLICKTRAY"}));
  // The first frame has no action links: its own resizes stay with it.
  frame->window()->sizeTo(ISize(330, 250));
  QApplication::processEvents();
  EXPECT_FALSE(has("EVENT Win1 RESIZE"));
}

// An action of RESIZE reads the frame's size as it was before the resize;
// afterwards the frame answers its new size.
TEST_F(PartWindow, AFramesSizeReadByItsResizeActionIsTheOneBeforeIt) {
  controlkit::DControl* second = makeSecondFrame();
  ASSERT_NE(second, nullptr);
  second->window()->show();
  QApplication::processEvents();
  const std::int32_t width = testing::number(*second, "WIDTH", controlkit::VUV_LONG);
  const std::int32_t height = testing::number(*second, "HEIGHT", controlkit::VUV_LONG);
  std::vector<std::int32_t> seen;
  component.whileRouted = [&](controlkit::DEvent& event) {
    if (std::string(event.queryEventName()) != "RESIZE") return;
    seen = {testing::number(*second, "WIDTH", controlkit::VUV_LONG),
            testing::number(*second, "HEIGHT", controlkit::VUV_LONG)};
  };
  second->window()->sizeTo(ISize(width + 40, 200));
  QApplication::processEvents();
  component.whileRouted = nullptr;
  EXPECT_EQ(seen, (std::vector<std::int32_t>{width, height}));
  EXPECT_EQ(testing::number(*second, "WIDTH", controlkit::VUV_LONG), width + 40);
  EXPECT_NE(testing::number(*second, "HEIGHT", controlkit::VUV_LONG), height);
  // The resize notification is handled when an action took RESIZE.
  for (std::int32_t taken : {1, 0}) {
    component.handles = taken;
    IEvent resize(second->window(), IMessageId::size, IEventData(300, 200), IEventData(320, 210));
    EXPECT_EQ(second->window()->dispatch(resize), taken == 1);
  }
  component.handles = 0;
}

// A close no action took ends the application (terminate on close) or closes
// the window part, as the component does it; an action that took it keeps
// the window open, and so does the component taking the close.
TEST_F(PartWindow, AFramesCloseGoesToItsActionThenToItsComponent) {
  std::string linked = testing::kFrameRecord;
  linked.replace(0, 9, "Win2 Win2");
  linked.replace(linked.size() - 1, 1, "1 CLOSE 0 WINCLOSE -1");
  struct Case {
    std::int32_t handled;
    std::uint32_t terminate;
    bool taken;
    std::vector<std::string> closes;
    bool visibleAfter;
  };
  const Case cases[] = {
      {1, 1, true, {}, true},
      {0, 1, true, {"END Win2"}, true},
      {0, 0, true, {"CLOSE Win2"}, true},
      {0, 0, false, {"CLOSE Win2"}, false},
  };
  for (const Case& c : cases) {
    controlkit::DControl* second = make("KAPESFrameWindow", linked.c_str(), nullptr);
    ASSERT_NE(second, nullptr);
    // The factory gives the frame its record's choice.
    static_cast<FrameWindowDControl*>(second)->setTerminateOnClose(static_cast<std::int32_t>(c.terminate));
    second->window()->show();
    QApplication::processEvents();
    component.handles = c.handled;
    component.takesClose = c.taken;
    component.closes.clear();
    static_cast<IFrameWindow*>(second->window())->close();
    QApplication::processEvents();
    EXPECT_EQ(component.closes, c.closes) << c.handled << c.terminate << c.taken;
    EXPECT_EQ(second->window()->isVisible(), c.visibleAfter) << c.handled << c.terminate << c.taken;
    component.handles = 0;
  }
}

// The frame's own attributes: TOP moves it, its pointer takes a shape or a
// loaded file, its icon comes from a file found; it has no colours.
TEST_F(PartWindow, AFrameMovesTakesPointersAndIconsAndHasNoColours) {
  using testing::number;
  using testing::setNumber;
  using testing::setText;
  controlkit::DControl& win = *frame;
  QWidget* widget = win.window()->impl().widget;
  ASSERT_EQ(setNumber(win, "TOP", 70, controlkit::VUV_LONG), 0);
  EXPECT_EQ(number(win, "TOP", controlkit::VUV_LONG), 70);
  EXPECT_EQ(number(win, "BOTTOM", controlkit::VUV_LONG), 70 + number(win, "HEIGHT", controlkit::VUV_LONG));
  for (const char* colour : {"BACKCOLOR", "FORECOLOR"}) {
    EXPECT_EQ(setNumber(win, colour, 1, controlkit::VUV_LONG), 2) << colour;
    std::int32_t value = 0;
    VUV_ATTR_TYPE type = controlkit::VUV_LONG;
    EXPECT_EQ(win.queryAttributeValue(colour, &type, &value), 2) << colour;
  }
  EXPECT_EQ(setText(win, "BACKMIX", "1 2 3"), 2);
  // CENTER takes the desktop's size; a frame larger than it goes to the corner.
  const IRectangle desktop = IWindow::desktopRect();
  ASSERT_EQ(setNumber(win, "CENTER", 1), 0);
  EXPECT_EQ(win.window()->position().x(), (desktop.width() - win.window()->size().width()) / 2);
  win.window()->sizeTo(ISize(desktop.width() + 50, 100));
  ASSERT_EQ(setNumber(win, "CENTER", 1), 0);
  EXPECT_EQ(win.window()->position().x(), 0);
  EXPECT_EQ(win.window()->position().y(), 0);
  EXPECT_EQ(setNumber(win, "CENTER", 2), 39);
  // Shapes 1 to 13 and 99; 99 without a loaded file is the default pointer.
  ASSERT_EQ(setNumber(win, "MOUSESHAPE", 2), 0);
  EXPECT_EQ(widget->cursor().shape(), Qt::WaitCursor);
  ASSERT_EQ(setNumber(win, "MOUSESHAPE", 99), 0);
  EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(setNumber(win, "MOUSESHAPE", 14), 39);
  EXPECT_EQ(setNumber(win, "MOUSESHAPE", 98), 39);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString picture = folder.filePath("hand.png");
  QPixmap pixels(16, 16);
  pixels.fill(Qt::red);
  ASSERT_TRUE(pixels.save(picture));
  ASSERT_EQ(setText(win, "MOUSEFILE", picture.toStdString()), 0);
  ASSERT_EQ(setNumber(win, "MOUSESHAPE", 99), 0);
  EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor);
  ASSERT_EQ(setNumber(win, "MOUSESHAPE", 0), 0);
  EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
  // A file not loaded forgets the last one.
  ASSERT_EQ(setText(win, "MOUSEFILE", folder.filePath("none.png").toStdString()), 0);
  ASSERT_EQ(setNumber(win, "MOUSESHAPE", 99), 0);
  EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
  // The icon: a missing file keeps none, a picture becomes the icon.
  EXPECT_EQ(number(win, "ICONHANDLE", controlkit::VUV_LONG), 0);
  ASSERT_EQ(setText(win, "FILENAME", folder.filePath("none.ico").toStdString()), 0);
  EXPECT_EQ(number(win, "ICONHANDLE", controlkit::VUV_LONG), 0);
  ASSERT_EQ(setText(win, "FILENAME", picture.toStdString()), 0);
  EXPECT_NE(number(win, "ICONHANDLE", controlkit::VUV_LONG), 0);
  EXPECT_FALSE(widget->windowIcon().isNull());
}

// A frame's stored rectangle holds its title bar: the window below the
// title, where its client area lies, is that much lower, and the frame's
// height is the rectangle's, read and set. A frame without a title bar
// takes the whole rectangle.
TEST_F(PartWindow, AFramesRectangleCountsItsTitleBarIn) {
  const long bar = IFrameWindow::titleBarHeight();
  ASSERT_GT(bar, 0);
  struct Case {
    const char* what;
    bool titleBar;
    long title;
  } cases[] = {{"a title bar", true, bar}, {"no title bar", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controlkit::DControl* framed = makeFrame("Win3 Win3", c.titleBar);
    ASSERT_NE(framed, nullptr);
    IWindow* window = framed->window();
    EXPECT_EQ(window->rect(), IRectangle(IPoint(0, c.title), ISize(400, 300 - c.title)));
    EXPECT_EQ(testing::number(*framed, "HEIGHT", controlkit::VUV_LONG), 300);
    EXPECT_EQ(testing::number(*framed, "BOTTOM", controlkit::VUV_LONG), 300);
    ASSERT_EQ(testing::setNumber(*framed, "HEIGHT", 250, controlkit::VUV_LONG), 0);
    EXPECT_EQ(long(window->size().height()), 250 - c.title);
    EXPECT_EQ(testing::number(*framed, "HEIGHT", controlkit::VUV_LONG), 250);
  }
}

// A frame's title goes through the component, from its record and when
// set, and shows "~" as the mnemonic mark; a frame without a title bar
// answers an empty title and keeps its window text.
TEST_F(PartWindow, AFramesTitleIsALabelOnlyWithATitleBar) {
  struct Case {
    const char* what;
    bool titleBar;
    const char* made;   // LABEL once made
    const char* shown;  // the window's text after LABEL "~Orders *MSG12"
  } cases[] = {{"a title bar", true, "resolved Customer entry", "resolved &Orders *MSG12"},
               {"no title bar", false, "", "Customer entry"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controlkit::DControl* framed = makeFrame("Win5 Win5", c.titleBar);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(queryText(framed, "LABEL"), c.made);
    ASSERT_EQ(testing::setText(*framed, "LABEL", "~Orders *MSG12"), 0);
    EXPECT_EQ(framed->window()->text(), c.shown);
    EXPECT_EQ(queryText(framed, "LABEL"), std::string(c.made).empty() ? "" : c.shown);
  }
}

// WINDOWMODE maximizes (1), minimizes (2) and restores (3) the frame and
// answers the mode it is in; other values are refused with 39.
TEST_F(PartWindow, AFramesWindowModeIsSetAndAnswered) {
  std::string record = testing::kFrameRecord;
  record.replace(0, 9, "Win4 Win4");
  controlkit::DControl* framed = make("KAPESFrameWindow", record.c_str(), nullptr);
  ASSERT_NE(framed, nullptr);
  framed->window()->show();
  QApplication::processEvents();
  EXPECT_EQ(testing::number(*framed, "WINDOWMODE", controlkit::VUV_ULONG), 3);
  for (std::int32_t mode : {2, 3, 1, 2, 3}) {
    ASSERT_EQ(testing::setNumber(*framed, "WINDOWMODE", mode, controlkit::VUV_ULONG), 0) << mode;
    QApplication::processEvents();
    EXPECT_EQ(testing::number(*framed, "WINDOWMODE", controlkit::VUV_ULONG), mode);
  }
  for (std::int32_t refused : {0, 4})
    EXPECT_EQ(testing::setNumber(*framed, "WINDOWMODE", refused, controlkit::VUV_ULONG), 39) << refused;
  EXPECT_EQ(testing::number(*framed, "WINDOWMODE", controlkit::VUV_ULONG), 3);
}

TEST_F(PartWindow, AttributesGoThroughAccessTypeAndValueChecks) {
  struct Case {
    controlkit::DControl** part;
    const char* attribute;
    VUV_ATTR_TYPE type;
    std::int32_t number;
    const char* text;
    std::int32_t code;
  };
  const Case cases[] = {
      {&name, "TEXT", controlkit::VUV_STRING, 0, "Smith", 0},
      {&name, "PARTNAME", controlkit::VUV_STRING, 0, "Other", 38},
      {&name, "VISIBLE", controlkit::VUV_ULONG, 2, nullptr, 39},
      {&name, "VISIBLE", controlkit::VUV_STRING, 0, "1", 28},
      {&name, "NOSUCH", controlkit::VUV_ULONG, 1, nullptr, 2},
      {&name, "ADDLINK", controlkit::VUV_STRING, 0, "no bar here", 39},
      {&button, "LABEL", controlkit::VUV_STRING, 0, "Save", 0},
      {&title, "LABEL", controlkit::VUV_STRING, 0, "Customer data", 0},
      {&frame, "LABEL", controlkit::VUV_STRING, 0, "Customers", 0},
      {&frame, "DATATYPE", controlkit::VUV_ULONG, 0, nullptr, 2},
      {&title, "DATATYPE", controlkit::VUV_ULONG, 1, nullptr, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string((*c.part)->partName()) + " " + c.attribute);
    IString text(c.text ? c.text : "");
    std::int32_t number = c.number;
    VUV_ATTR_TYPE type = c.type;
    void* value = c.text ? static_cast<void*>(&text) : static_cast<void*>(&number);
    EXPECT_EQ((*c.part)->setAttributeValue(c.attribute, &type, value), c.code);
  }
  EXPECT_EQ(queryText(name, "TEXT"), "Smith");
  EXPECT_EQ(queryText(button, "LABEL"), "resolved Save");
  EXPECT_EQ(queryText(title, "LABEL"), "resolved Customer data");
  EXPECT_EQ(queryText(frame, "LABEL"), "resolved Customers");
  EXPECT_EQ(queryText(name, "PARTTYPE"), "KAPESEntryField");
  EXPECT_EQ(queryText(name, "PARENTNAME"), "Win1");
  std::int32_t code = 0;
  std::int32_t handle = 0;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  EXPECT_EQ(queryText(name, "REMOVELINK", &code), "");
  EXPECT_EQ(code, 38);
  EXPECT_EQ(name->queryAttributeValue("PARTNAME", &type, &handle), 28);
  // The window handle reads as LONG and as ULONG.
  EXPECT_EQ(name->queryAttributeValue("HWND", &type, &handle), 0);
  type = controlkit::VUV_ULONG;
  EXPECT_EQ(name->queryAttributeValue("HWND", &type, &handle), 0);
  EXPECT_NE(handle, 0);
  // The hover text of the record reached the frame.
  auto* framePart = static_cast<FrameWindowDControl*>(frame);
  EXPECT_EQ(framePart->tipTextFor(button->window()->handle()), "Press me");
}

// A name that agrees with an attribute in its first 10 characters is that
// attribute: the checks find its row and the part answers and sets it.
TEST_F(PartWindow, ANameLongerThanTenCharactersIsTheAttributeOfItsFirstTen) {
  EXPECT_EQ(queryText(name, "PARENTNAMEX"), "Win1");
  // Only the first 10 count, and "PARTTYPEXY" is no attribute.
  std::int32_t code = 0;
  queryText(name, "PARTTYPEXYZ", &code);
  EXPECT_EQ(code, 2);
  std::int32_t number = 0;
  VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
  EXPECT_EQ(name->queryAttributeValue("DATALENGTHS", &type, &number), 0);
  EXPECT_EQ(number, 10);
  std::int32_t on = 1;
  EXPECT_EQ(name->setAttributeValue("AUTOSELECTED", &type, &on), 0);
  EXPECT_EQ(name->queryAttributeValue("AUTOSELECT", &type, &number), 0);
  EXPECT_EQ(number, 1);
  // A link taken away by its longer name is gone.
  IString link("Win1|City");
  type = controlkit::VUV_STRING;
  ASSERT_EQ(name->setAttributeValue("ADDLINK", &type, &link), 0);
  const std::uint32_t linked = name->linkCount();
  ASSERT_EQ(name->setAttributeValue("REMOVELINKS", &type, &link), 0);
  EXPECT_EQ(name->linkCount(), linked - 1);
}

// A click tells the button's linked parts, pressed or refused; the button
// offers its text and 0, takes a linked text, and shows a "*" reference
// as the component resolves it.
TEST_F(PartWindow, APushButtonTellsItsLinksAndTakesTexts) {
  using testing::number;
  using testing::setNumber;
  using testing::setText;
  using testing::textOf;
  IString spec("Win1|City");
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  ASSERT_EQ(button->setAttributeValue("ADDLINK", &type, &spec), 0);
  ASSERT_EQ(setNumber(*button, "ALLOWLINK", 1), 0);
  component.events.clear();
  static_cast<IPushButton*>(button->window())->click();
  // The linked entry field takes the button's text, which changes it.
  EXPECT_EQ(component.events,
            (std::vector<std::string>{"EVENT OkBtn PRESS", "EVENT City LINK", "EVENT City CHANGE"}));
  EXPECT_EQ(button->queryLinkAttributeType("STRING"), controlkit::VUV_STRING);
  EXPECT_EQ(button->queryLinkAttributeType("VALUE"), controlkit::VUV_LONG);
  std::int32_t linked = -1;
  VUV_ATTR_TYPE longType = controlkit::VUV_LONG;
  EXPECT_EQ(button->queryLinkAttributeValue("INDEX", &longType, &linked), 1);
  EXPECT_EQ(linked, 0);
  ASSERT_EQ(setText(*button, "LABEL", " *MSG12"), 0);
  EXPECT_EQ(textOf(*button, "LABEL"), "resolved  *MSG12");
  IString shown;
  EXPECT_EQ(button->queryLinkAttributeValue("STRING", &type, &shown), 1);
  EXPECT_EQ(shown.str(), "resolved  *MSG12");
  // A plain label goes through the component's text for it too.
  ASSERT_EQ(setText(*button, "LABEL", "Plain"), 0);
  EXPECT_EQ(textOf(*button, "LABEL"), "resolved Plain");
  component.marksTexts = false;
  // A linked text becomes the label.
  std::string record = testing::kButtonRecord;
  record.replace(0, 5, "GoBtn");
  record.replace(record.find("%&OK&%"), 6, "%&Go&%");
  controlkit::DControl* other = make("KAPESPushButton", record.c_str(), frame);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(textOf(*other, "LABEL"), "Go");
  const IEvent sent(button->window(), 2026, 0, IEventData(static_cast<void*>(other)));
  controlkit::VNullEvent link("LINK", sent);
  button->linkReceived(&link);
  EXPECT_EQ(textOf(*button, "LABEL"), "Go");
  // HELPENABLE reads back; TOP moves the button.
  ASSERT_EQ(setNumber(*button, "HELPENABLE", 1), 0);
  EXPECT_EQ(number(*button, "HELPENABLE"), 1);
  ASSERT_EQ(setNumber(*button, "TOP", 55, controlkit::VUV_LONG), 0);
  EXPECT_EQ(number(*button, "TOP", controlkit::VUV_LONG), 55);
  EXPECT_EQ(setNumber(*button, "REFRESH", 2), 0);
  // Its hover text is set through TIPTEXT; its border is drawn only for 1.
  auto* framePart = static_cast<FrameWindowDControl*>(frame);
  ASSERT_EQ(setText(*button, "TIPTEXT", "Saves the order"), 0);
  EXPECT_EQ(framePart->tipTextFor(button->window()->handle()), "Saves the order");
  // (The record keeps the border off.)
  EXPECT_EQ(number(*button, "BORDER"), 0);
  for (const std::int32_t border : {1, 0, 1}) {
    ASSERT_EQ(setNumber(*button, "BORDER", border), 0);
    EXPECT_EQ(number(*button, "BORDER"), border);
  }
  EXPECT_EQ(setNumber(*button, "BORDER", 2), 39);
  // The window handle answers under both its names; a program still links
  // the button and takes the link away.
  EXPECT_EQ(number(*button, "HANDLE"), static_cast<std::int32_t>(button->window()->handle().asUnsigned()));
  EXPECT_EQ(number(*button, "HWND"), number(*button, "HANDLE"));
  EXPECT_EQ(setText(*button, "REMOVELINK", "Win1|City"), 0);
  EXPECT_EQ(setText(*button, "ADDLINK", "no bar"), 39);
}

// A LINK event answers its name and, for any other name, what its sending
// part offers to linked parts; without a live sender it offers nothing.
TEST_F(PartWindow, ALinkEventAnswersItsSendersLinkAttributes) {
  std::string record = testing::kButtonRecord;
  record.replace(0, 5, "GoBtn");
  controlkit::DControl* gone = make("KAPESPushButton", record.c_str(), frame);
  ASSERT_NE(gone, nullptr);
  component.parts.erase("GoBtn");
  destroyDynamicControl(gone);
  destroyPersistentControl(parts.back()->persistent);
  parts.pop_back();
  struct Case {
    const char* what;
    controlkit::DControl* sender;
    const char* name;
    VUV_ATTR_TYPE type;
    const char* text;  // the STRING answer, or null when none is written
  };
  const Case cases[] = {
      {"name", button, "EVENTNAME", controlkit::VUV_STRING, "LINK"},
      {"sender's text", button, "STRING", controlkit::VUV_STRING, "resolved OK"},  // its label as shown
      {"sender's number", button, "INDEX", controlkit::VUV_LONG, nullptr},
      {"not offered", button, "NOSUCH", controlkit::VUV_NONE, nullptr},
      {"no sender", nullptr, "STRING", controlkit::VUV_NONE, nullptr},
      {"no sender, name", nullptr, "EVENTNAME", controlkit::VUV_STRING, "LINK"},
      {"destroyed sender", gone, "STRING", controlkit::VUV_NONE, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IEvent sent(city->window(), kLinkEvent, 0, IEventData(static_cast<void*>(c.sender)));
    VLinkEvent link("LINK", sent);
    EXPECT_EQ(link.queryAttributeType(c.name), c.type);
    IString text("untouched");
    EXPECT_EQ(link.queryAttributeValue(c.name, controlkit::VUV_STRING, &text), c.text ? 1 : 0);
    EXPECT_EQ(text.str(), c.text ? c.text : "untouched");
    std::int32_t number = -1;
    EXPECT_EQ(link.queryAttributeValue(c.name, controlkit::VUV_LONG, &number), c.type == controlkit::VUV_LONG ? 1 : 0);
    EXPECT_EQ(number, c.type == controlkit::VUV_LONG ? 0 : -1);
  }
}

// The static text reads back its alignment (1 left, 2 right, 3 centred),
// its field and drag settings, and offers its text to linked parts.
TEST_F(PartWindow, AStaticTextAnswersItsAlignmentFieldAndLinks) {
  using testing::number;
  using testing::setNumber;
  auto* label = qobject_cast<QLabel*>(title->window()->impl().widget.data());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(number(*title, "ALIGNMENT"), 1);
  ASSERT_EQ(setNumber(*title, "ALIGNMENT", 2), 0);
  EXPECT_EQ(number(*title, "ALIGNMENT"), 2);
  EXPECT_TRUE(label->alignment() & Qt::AlignRight);
  ASSERT_EQ(setNumber(*title, "ALIGNMENT", 3), 0);
  EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(number(*title, "DATATYPE"), 1);  // as the record gives them
  EXPECT_EQ(number(*title, "DATALENGTH"), 255);
  EXPECT_EQ(number(*title, "DRAGENABLE"), 0);
  ASSERT_EQ(setNumber(*title, "DRAGENABLE", 1), 0);
  EXPECT_EQ(number(*title, "DRAGENABLE"), 1);
  IString shown;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  ASSERT_EQ(title->queryLinkAttributeValue("STRING", &type, &shown), 1);
  EXPECT_EQ(shown.str(), "resolved Customer");
}

// The alignment is read from the text as it stands, whatever set it; in
// the top row left wraps the text and right or centred keep it to one
// line; the middle and bottom rows stay as they are.
TEST_F(PartWindow, AStaticTextsAlignmentIsTheTextsOwnAndKeepsItsRow) {
  using testing::number;
  using testing::setNumber;
  struct Case {
    const char* style;  // the record's first style word
    std::int32_t read;
    Qt::Alignment row;
  };
  const Case cases[] = {{"0", 1, Qt::AlignTop}, {"4", 2, Qt::AlignTop}, {"2", 3, Qt::AlignTop},
                        {"36", 2, Qt::AlignVCenter}, {"66", 3, Qt::AlignBottom}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    std::string record = testing::kTextRecord;
    record.replace(record.find(" 200 20 0 "), 10, std::string(" 200 20 ") + c.style + " ");
    controlkit::DControl* text = make("KAPESStaticText", record.c_str(), frame);
    ASSERT_NE(text, nullptr);
    auto* label = qobject_cast<QLabel*>(text->window()->impl().widget.data());
    EXPECT_EQ(number(*text, "ALIGNMENT"), c.read);
    for (const std::int32_t across : {1, 3, 2, 1}) {
      ASSERT_EQ(setNumber(*text, "ALIGNMENT", across), 0);
      EXPECT_EQ(number(*text, "ALIGNMENT"), across);
      EXPECT_EQ(label->alignment() & Qt::AlignVertical_Mask, c.row);
      EXPECT_EQ(label->wordWrap(), c.row == Qt::AlignTop && across == 1) << across;
    }
    EXPECT_EQ(setNumber(*text, "ALIGNMENT", 0), 39);
    EXPECT_EQ(setNumber(*text, "ALIGNMENT", 4), 39);
  }
}

// The pointer coming onto a static text with actions is its MOUSEENTER,
// leaving it for another part its MOUSEEXIT.
TEST_F(PartWindow, AStaticTextTellsThePointersComingAndGoing) {
  std::vector<controlkit::DControl*> texts;
  const char* const kEnterExit = " 2 MOUSEENTER 0 ENTERED -1 MOUSEEXIT 0 LEFT -1";
  for (const char* name : {"Left", "Right"}) {
    std::string record = testing::kTextRecord;
    record.replace(0, 12, std::string(name) + " Win1 " + (texts.empty() ? "7" : "8"));
    record.replace(record.size() - 2, 2, kEnterExit);
    texts.push_back(make("KAPESStaticText", record.c_str(), frame));
    ASSERT_NE(texts.back(), nullptr);
  }
  // An entry field hears the pointer come and go as well.
  std::string fieldRecord = testing::kFieldRecord;
  fieldRecord.replace(0, 11, "Note Win1 9");
  fieldRecord.replace(fieldRecord.find(" 1 CHANGE 0 NAMECHANGED -1"), 26, kEnterExit);
  texts.push_back(make("KAPESEntryField", fieldRecord.c_str(), frame));
  ASSERT_NE(texts.back(), nullptr);
  std::vector<std::string> entered;
  component.whileRouted = [&](controlkit::DEvent& event) {
    if (std::string(event.queryEventName()) != "MOUSEENTER") return;
    std::int32_t x = -1, y = -1;
    event.queryAttributeValue("MOUSEX", controlkit::VUV_LONG, &x);
    event.queryAttributeValue("MOUSEY", controlkit::VUV_LONG, &y);
    entered.push_back(std::to_string(x) + "," + std::to_string(y));
  };
  component.events.clear();
  auto moveOver = [](controlkit::DControl* part) {
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), QPointF(3, 4), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(part->window()->impl().widget.data(), &move);
    QApplication::sendEvent(part->window()->impl().widget.data(), &move);
  };
  for (controlkit::DControl* text : texts) moveOver(text);
  auto seen = [&] {
    std::vector<std::string> kept;
    for (const std::string& e : component.events)
      if (e.find("MOUSEMOVE") == std::string::npos) kept.push_back(e);
    component.events.clear();
    return kept;
  };
  EXPECT_EQ(seen(), (std::vector<std::string>{"EVENT Left MOUSEENTER", "EVENT Left MOUSEEXIT", "EVENT Right MOUSEENTER",
                                              "EVENT Right MOUSEEXIT", "EVENT Note MOUSEENTER"}));
  // The entering move's position goes with MOUSEENTER.
  EXPECT_EQ(entered, (std::vector<std::string>{"3,4", "3,4", "3,4"}));

  // The part last entered goes; one made in its place (often at the same
  // address) hears the pointer enter.
  component.parts.erase("Note");
  destroyDynamicControl(parts.back()->object.dcontrol);
  destroyPersistentControl(parts.back()->persistent);
  parts.pop_back();
  controlkit::DControl* again = make("KAPESEntryField", fieldRecord.c_str(), frame);
  ASSERT_NE(again, nullptr);
  moveOver(again);
  EXPECT_EQ(seen(), (std::vector<std::string>{"EVENT Note MOUSEENTER"}));
}

// The container, the slider and the combination box hear the pointer come
// and go; with actions the slider also hears its focus and the pop-up
// request.
TEST_F(PartWindow, AContainerASliderAndACombinationBoxTellThePointerFocusAndPopUp) {
  const std::string actions = " 2 MOUSEENTER 0 ENTERED -1 MOUSEEXIT 0 LEFT -1";
  controlkit::DControl* box = make("KAPESContainerControl",
                                   ("BOX Win1 7 0 393216 10 250 380 200 0 0 0 0 0 1 1 0 0 %&Parts&% 1 0 1 0 1 %&&% 0 0 "
                                    "9 0 0 0 0 0 0 5 2 0 0" + actions).c_str(),
                                   frame);
  controlkit::DControl* slider = make("KAPESSlider",
                                      ("LEVEL Win1 6 0 65536 220 160 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 "
                                       "120 1 1 0 100 11 5 0" + actions).c_str(),
                                      frame);
  controlkit::DControl* color =
      make("KAPESComboBox",
           ("Color Win1 11 600 393216 %&&% 10 330 150 100 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 0 2 "
            "%&Red;R&% %&Blue&% 1 %&;&% 0 0 1 12 1 %&,&%" + actions).c_str(),
           frame);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(color, nullptr);
  component.events.clear();
  auto moveOver = [](controlkit::DControl* part) {
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), QPointF(3, 4), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(part->window()->impl().widget.data(), &move);
    QApplication::sendEvent(part->window()->impl().widget.data(), &move);
  };
  for (controlkit::DControl* part : {box, slider, color, box}) moveOver(part);
  QWidget* level = slider->window()->impl().widget;
  QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
  QApplication::sendEvent(level, &in);
  QApplication::sendEvent(level, &out);
  QMouseEvent right(QEvent::MouseButtonRelease, QPointF(5, 6), QPointF(5, 6), Qt::RightButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(level, &right);
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 6), level->mapToGlobal(QPoint(5, 6)));
  QApplication::sendEvent(level, &request);
  std::vector<std::string> seen;
  for (const std::string& e : component.events)
    if (e.find("MOUSEMOVE") == std::string::npos) seen.push_back(e);
  EXPECT_EQ(seen, (std::vector<std::string>{"EVENT BOX MOUSEENTER", "EVENT BOX MOUSEEXIT", "EVENT LEVEL MOUSEENTER",
                                            "EVENT LEVEL MOUSEEXIT", "EVENT Color MOUSEENTER", "EVENT Color MOUSEEXIT",
                                            "EVENT BOX MOUSEENTER", "EVENT LEVEL GOTFOCUS",
                                            "EVENT LEVEL LOSTFOCUS", "EVENT LEVEL POPUP"}));
}

// The saved increment spacing is the least room each increment gets: a
// slider window too short for its ticks so spaced grows to what they need;
// a long enough one keeps its width, the ticks spread over it.
TEST_F(PartWindow, ASlidersIncrementSpacingGivesEachIncrementItsRoom) {
  struct Case {
    const char* spacing;
    int ownWidth;  // the window's own width when it is long enough, else 0
    int step;      // the pixels between two ticks when the spacing decides
  } cases[] = {{"0", 200, 0}, {"5", 200, 0}, {"30", 0, 30}};
  int id = 20;
  for (const Case& c : cases) {
    const std::string record = "LEVEL" + std::to_string(id) + " Win1 " + std::to_string(id) +
                               " 0 65536 220 160 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 120 1 1 0 100 11 " +
                               c.spacing + " 0 0";
    ++id;
    auto* slider = dynamic_cast<SliderDControl*>(make("KAPESSlider", record.c_str(), frame));
    ASSERT_NE(slider, nullptr) << c.spacing;
    EXPECT_EQ(slider->slider().incrementSpacing(), std::stoul(c.spacing));
    QWidget* w = slider->window()->impl().widget;
    if (c.ownWidth) {
      EXPECT_EQ(w->width(), c.ownWidth) << c.spacing;
      continue;
    }
    auto* qt = qobject_cast<QSlider*>(w);
    ASSERT_TRUE(qt);
    QStyleOptionSlider option;
    option.initFrom(qt);
    option.orientation = Qt::Horizontal;
    option.minimum = qt->minimum();
    option.maximum = qt->maximum();
    const int arm = qt->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, qt).width();
    EXPECT_EQ(w->width(), 10 * c.step + arm) << c.spacing;
    EXPECT_EQ(QStyle::sliderPositionFromValue(0, 10, 1, w->width() - arm), c.step) << c.spacing;
  }
}

// A focus change that an action handled (its answer true) is taken: the
// window's further handlers and its own processing do not see it; one
// that no action handled, or that has no router, goes on.
TEST_F(PartWindow, AFocusChangeAnActionHandledIsTaken) {
  controlkit::DControl* slider = make("KAPESSlider",
                                      "LEVEL Win1 6 0 65536 220 160 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 "
                                      "120 1 1 0 100 11 5 0 1 GOTFOCUS 0 GOT -1",
                                      frame);
  ASSERT_NE(slider, nullptr);
  controlkit::EventRouter* router = static_cast<DControlBase*>(slider)->router();
  const struct {
    bool routed;
    std::int32_t handles;
    bool taken;
  } cases[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}};
  for (const auto& c : cases) {
    PartEventHandler handler(c.routed ? router : nullptr, kFocusEvents);
    component.handles = c.handles;
    component.events.clear();
    for (unsigned long id : {IMessageId::setFocus, IMessageId::killFocus}) {
      IEvent focus(slider->window(), id, IEventData(), IEventData());
      EXPECT_EQ(handler.dispatchHandlerEvent(focus), c.taken) << c.routed << c.handles << id;
    }
    std::vector<std::string> fired;
    if (c.routed) fired = {"EVENT LEVEL GOTFOCUS", "EVENT LEVEL LOSTFOCUS"};
    EXPECT_EQ(component.events, fired) << c.routed << c.handles;
  }
  component.handles = 0;
}

// The static text takes the attributes of its table: enabled, its hover
// text, a link taken away, the repaint command and whether a dropped text
// is shown; a label goes through the component and must fit the field.
TEST_F(PartWindow, AStaticTextIsEnabledHoveredUnlinkedAndShowsDropsAsTold) {
  using testing::number;
  using testing::setNumber;
  using testing::setText;
  using testing::textOf;
  ASSERT_EQ(setNumber(*title, "ENABLED", 0), 0);
  EXPECT_EQ(number(*title, "ENABLED"), 0);
  EXPECT_FALSE(title->window()->isEnabled());
  EXPECT_EQ(setNumber(*title, "ENABLED", 2), 39);
  ASSERT_EQ(setNumber(*title, "ENABLED", 1), 0);
  EXPECT_TRUE(title->window()->isEnabled());
  auto* framePart = static_cast<FrameWindowDControl*>(frame);
  ASSERT_EQ(setText(*title, "TIPTEXT", "Who buys"), 0);
  EXPECT_EQ(framePart->tipTextFor(title->window()->handle()), "Who buys");
  ASSERT_EQ(setText(*title, "ADDLINK", "Win1|City"), 0);
  EXPECT_EQ(title->linkCount(), 1u);
  ASSERT_EQ(setText(*title, "REMOVELINK", "Win1|City"), 0);
  EXPECT_EQ(title->linkCount(), 0u);
  for (std::int32_t allow : {0, 1}) {
    ASSERT_EQ(setNumber(*title, "ALLOWLINK", allow), 0);
    EXPECT_EQ(number(*title, "ALLOWLINK"), allow);
  }
  IString linkText;
  VUV_ATTR_TYPE textType = controlkit::VUV_STRING;
  EXPECT_EQ(title->queryAttributeValue("ADDLINK", &textType, &linkText), 38);
  EXPECT_EQ(setNumber(*title, "REPAINT", 1), 0);
  EXPECT_EQ(setNumber(*title, "REPAINT", 0), 0);

  // A plain label goes through the component too (the double marks it).
  ASSERT_EQ(setText(*title, "LABEL", "ASKAGAIN"), 0);
  EXPECT_EQ(textOf(*title, "LABEL"), "resolved ASKAGAIN");
  // A label longer than the field (255) is refused and the text stays.
  EXPECT_EQ(setText(*title, "LABEL", std::string(256, 'x')), 39);
  EXPECT_EQ(textOf(*title, "LABEL"), "resolved ASKAGAIN");

  ASSERT_EQ(setNumber(*title, "DROPENABLE", 1), 0);
  EXPECT_EQ(number(*title, "DROPSHOW"), 1);
  const auto drop = [&](const char* text) {
    const IString dropped(text);
    title->window()->sendEvent(ITextDragDrop::textDropped, 0, IEventData(const_cast<IString*>(&dropped)));
  };
  drop("Oslo");
  EXPECT_EQ(textOf(*title, "LABEL"), "resolved Oslo");
  ASSERT_EQ(setNumber(*title, "DROPSHOW", 0), 0);
  EXPECT_EQ(number(*title, "DROPSHOW"), 0);
  drop("Bergen");
  EXPECT_EQ(textOf(*title, "LABEL"), "resolved Oslo");
}

TEST_F(PartWindow, LinksLeaveWithTheirTargetAndNotifyAsLinkEvents) {
  IString spec("Win1|City");
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  ASSERT_EQ(name->setAttributeValue("ADDLINK", &type, &spec), 0);
  EXPECT_EQ(name->linkCount(), 1u);
  component.events.clear();
  // The record does not allow links: nothing is sent until they are.
  name->notifyLinks(reinterpret_cast<std::uintptr_t>(name));
  EXPECT_TRUE(component.events.empty());
  std::int32_t allow = 1;
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
  ASSERT_EQ(name->setAttributeValue("ALLOWLINK", &ulong, &allow), 0);
  name->notifyLinks(reinterpret_cast<std::uintptr_t>(name));
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT City LINK"}));
  // The target goes: its window leaves the link list with it.
  destroyDynamicControl(city);
  for (auto& part : parts)
    if (part->object.dcontrol == city) part->object.dcontrol = nullptr;
  component.parts.erase("City");
  EXPECT_EQ(name->linkCount(), 0u);
  name->notifyLinks(0);
}

TEST_F(PartWindow, ACreatorThatThrowsLeavesNoPartBehind) {
  component.throwOnLink = true;
  std::string linked = testing::kButtonRecord;
  linked.replace(0, 12, "Cancel Win1 9");
  linked.replace(linked.find("%&&% 1 %&OK&%"), 4, "%&Win1|Name&%");
  PControl* persistent = nullptr;
  ASSERT_EQ(createPersistentControl("KAPESPushButton", &persistent), 0);
  persistent->restore(linked.c_str());
  PartDouble object;
  object.pcontrol = persistent;
  const std::size_t live = DControlBase::liveCount();
  controlkit::DControl* made = reinterpret_cast<controlkit::DControl*>(1);
  EXPECT_EQ(createDynamicControl("KAPESPushButton", &object, "Win1", frame, frame, &component, &made, nullptr), 1);
  EXPECT_EQ(made, nullptr);
  // The half-made button was destroyed on the way out.
  EXPECT_EQ(DControlBase::liveCount(), live);
  destroyPersistentControl(persistent);
}

// Check boxes, a radio button and a group box on the frame: "Agree" is an
// input/output field and links to "Copy".
TEST_F(PartWindow, CheckBoxesAndRadioButtonsKeepTheirStateAsNumberAndTextAndPassItOn) {
  controlkit::DControl* copy = make("KAPESCheckBox",
                                    "Copy Win1 8 600 393216 %&&% 150 200 120 20 0 0 0 0 1 1 1 0 1 0 %&&% 1 %&Copy&% 1 "
                                    "%&&% 0 0 9 0 0 0 0 0 0 0 0",
                                    frame);
  controlkit::DControl* agree = make("KAPESCheckBox",
                                     "Agree Win1 7 600 393216 %&&% 10 200 120 20 0 0 0 0 1 1 1 0 1 0 %&Win1|Copy&% 1 "
                                     "%&~Agree&% 1 %&&% 0 0 9 0 0 0 0 0 1 1 1 SELECT 0 AGREED -1",
                                     frame);
  controlkit::DControl* plan = make("KAPESRadioButton",
                                    "Plan Win1 9 600 393216 %&&% 10 230 120 20 0 0 0 0 1 1 1 0 1 0 %&&% 0 %&Plan A&% 1 "
                                    "%&&% 0 0 9 0 0 0 0 0 0 0 0",
                                    frame);
  controlkit::DControl* box = make("KAPESGroupBox",
                                   "Box Win1 10 600 393216 0 290 260 100 0 0 0 0 1 1 0 255 %&&% 0 %&Options&% 1 %&&% 0 "
                                   "0 9 0 0 0 0 0 0",
                                   frame);
  ASSERT_TRUE(copy && agree && plan && box);
  QApplication::processEvents();

  auto number = [](controlkit::DControl* part, const char* name, std::int32_t* code = nullptr) {
    std::int32_t value = -1;
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    std::int32_t rc = part->queryAttributeValue(name, &type, &value);
    if (code) *code = rc;
    return value;
  };
  auto setNumber = [](controlkit::DControl* part, const char* name, std::int32_t value) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return part->setAttributeValue(name, &type, &value);
  };
  auto setText = [](controlkit::DControl* part, const char* name, const char* text) {
    IString value(text);
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    return part->setAttributeValue(name, &type, &value);
  };

  // The record's state, the label resolved through the component with its
  // mnemonic mark, and the host field of one character.
  EXPECT_EQ(number(agree, "CHECKED"), 1);
  EXPECT_EQ(queryText(agree, "CHECKEDTXT"), "1");
  EXPECT_EQ(queryText(agree, "LABEL"), "resolved &Agree");
  EXPECT_EQ(number(agree, "DATATYPE"), 1);
  EXPECT_EQ(number(agree, "DATALENGTH"), 1);
  EXPECT_EQ(number(agree, "DECIMALS"), 0);
  // Linked at creation: the copy follows the state it was told.
  QApplication::processEvents();
  EXPECT_EQ(number(copy, "CHECKED"), 1);

  // The state as text: "1" checks, any other text unchecks.
  struct Case {
    const char* text;
    std::int32_t checked;
  };
  for (const Case& c : {Case{" 1 ", 1}, Case{"yes", 0}, Case{"1", 1}, Case{"", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(setText(agree, "CHECKEDTXT", c.text), 0);
    EXPECT_EQ(number(agree, "CHECKED"), c.checked);
  }
  // Values outside 0 and 1 are refused and change nothing; the host field
  // is read-only; a number is no text.
  EXPECT_EQ(setNumber(agree, "CHECKED", 2), 39);
  EXPECT_EQ(number(agree, "CHECKED"), 0);
  EXPECT_EQ(setNumber(agree, "DATATYPE", 1), 38);
  std::int32_t code = 0;
  queryText(agree, "CHECKED", &code);
  EXPECT_EQ(code, 28);

  // The user's click: the linked copy follows, then the application hears
  // "SELECT".
  component.events.clear();
  static_cast<ICheckBox*>(agree->window())->click();
  QApplication::processEvents();
  EXPECT_EQ(number(agree, "CHECKED"), 1);
  EXPECT_EQ(number(copy, "CHECKED"), 1);
  EXPECT_NE(std::find(component.events.begin(), component.events.end(), "EVENT Agree SELECT"),
            component.events.end());

  EXPECT_EQ(number(plan, "CHECKED"), 0);
  EXPECT_EQ(setNumber(plan, "CHECKED", 1), 0);
  EXPECT_TRUE(static_cast<IRadioButton*>(plan->window())->isSelected());
  EXPECT_EQ(queryText(plan, "CHECKEDTXT"), "1");
  // SELINDEX counts the radio buttons of the group; a radio button's
  // linked parts hear of a click after its SELECT.
  controlkit::DControl* planB = make("KAPESRadioButton",
                                     "PlanB Win1 11 600 393216 %&&% 10 250 120 20 0 0 0 0 1 1 1 0 1 0 %&&% 0 "
                                     "%&Plan B&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 1 SELECT 0 PLANB -1",
                                     frame);
  ASSERT_NE(planB, nullptr);
  EXPECT_EQ(number(plan, "SELINDEX"), 1);
  EXPECT_EQ(queryText(plan, "IOFIELD"), "");
  EXPECT_EQ(number(agree, "SELINDEX", &code), -1);
  EXPECT_EQ(code, 2);
  // A radio button takes its tip text where other parts take ADDLINK: its
  // links come from its record.
  EXPECT_EQ(setText(planB, "ADDLINK", "Win1|Copy"), 2);
  EXPECT_EQ(setText(planB, "TIPTEXT", "The second plan"), 0);
  planB->addLinkTarget(copy);
  ASSERT_EQ(setNumber(planB, "ALLOWLINK", 1), 0);
  ASSERT_EQ(setNumber(copy, "CHECKED", 0), 0);
  component.events.clear();
  static_cast<IRadioButton*>(planB->window())->click();
  QApplication::processEvents();
  EXPECT_EQ(number(plan, "SELINDEX"), 2);
  EXPECT_EQ(number(plan, "CHECKED"), 0);
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT PlanB SELECT"}));
  EXPECT_EQ(number(copy, "CHECKED"), 1);

  EXPECT_EQ(queryText(box, "LABEL"), "resolved Options");
  EXPECT_EQ(setText(box, "LABEL", "Choices"), 0);
  EXPECT_EQ(queryText(box, "LABEL"), "resolved Choices");
  EXPECT_EQ(box->window()->foregroundColor().blueMix(), 255);
  // The box has no link attributes of its own; a new target hears of its
  // label at once, and every later label too.
  EXPECT_EQ(setText(box, "ADDLINK", "Win1|Copy"), 2);
  box->setLinksEnabled(1);
  box->addLinkTarget(copy);
  QApplication::processEvents();
  EXPECT_EQ(queryText(copy, "LABEL"), "resolved resolved Choices");
  EXPECT_EQ(setText(box, "LABEL", "42"), 0);
  QApplication::processEvents();
  EXPECT_EQ(queryText(copy, "LABEL"), "resolved resolved 42");
  std::int32_t linkedValue = 0;
  VUV_ATTR_TYPE longType = controlkit::VUV_LONG;
  EXPECT_EQ(box->queryLinkAttributeValue("VALUE", &longType, &linkedValue), 0);  // "resolved 42" is no number
  // A radio button hears only a value: the box's text leaves it as it was.
  const std::string planBLabel = queryText(planB, "LABEL");
  const std::int32_t planBChecked = number(planB, "CHECKED");
  box->addLinkTarget(planB);
  QApplication::processEvents();
  EXPECT_EQ(queryText(planB, "LABEL"), planBLabel);
  EXPECT_EQ(number(planB, "CHECKED"), planBChecked);
  ASSERT_EQ(setText(box, "FONTNAME", "  Serif  "), 0);
  EXPECT_EQ(queryText(box, "FONTNAME"), "Serif");
}

// A combination box whose items carry hidden values after ";" and whose
// added texts hold several items separated by ",".
TEST_F(PartWindow, ComboBoxFillsSearchesSelectsAndRemovesItemsWithTheirHiddenValues) {
  controlkit::DControl* color =
      make("KAPESComboBox",
           "Color Win1 11 600 393216 %&&% 10 330 150 100 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 0 2 "
           "%&Red;R&% %&Blue&% 1 %&;&% 0 0 1 12 1 %&,&% 1 SELECT 0 PICKED -1",
           frame);
  ASSERT_TRUE(color);
  auto number = [&](const char* name, std::int32_t* code = nullptr) {
    std::int32_t value = -1;
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    std::int32_t rc = color->queryAttributeValue(name, &type, &value);
    if (code) *code = rc;
    return value;
  };
  auto setNumber = [&](const char* name, std::int32_t value) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return color->setAttributeValue(name, &type, &value);
  };
  auto setText = [&](const char* name, const char* text) {
    IString value(text);
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    return color->setAttributeValue(name, &type, &value);
  };
  auto items = [&] {
    std::string all;
    auto& box = static_cast<ComboBoxDControl*>(color)->box();
    for (unsigned long i = 0; i < box.count(); ++i) all += box.itemText(i).str() + "|";
    return all;
  };
  auto hiddenAt = [&](std::int32_t position) {
    setNumber("INDEX", position);
    return queryText(color, "ITEMDATA");
  };

  // The saved values, the first one selected and shown.
  EXPECT_EQ(items(), "Red|Blue|");
  EXPECT_EQ(number("FIRSTSEL"), 1);
  EXPECT_EQ(queryText(color, "TEXT"), "Red");
  EXPECT_EQ(number("DATALENGTH"), 12);
  EXPECT_EQ(queryText(color, "IOFIELD"), "TEXT");
  EXPECT_EQ(hiddenAt(1), "R");
  EXPECT_EQ(hiddenAt(2), "");

  // Empty pieces add nothing; add mode 3 keeps the items in their order at
  // the item position, which it leaves as it was.
  EXPECT_EQ(setText("ADDITEMEND", "Green;G,,Black,"), 0);
  EXPECT_EQ(setNumber("INDEX", 2), 0);
  EXPECT_EQ(setText("ADDITEM", "x,y,z"), 0);
  EXPECT_EQ(items(), "Red|x|y|z|Blue|Green|Black|");
  EXPECT_EQ(number("INDEX"), 2);
  EXPECT_EQ(hiddenAt(6), "G");

  // Removing takes the hidden value along; positions past the list are
  // refused with 39 and change nothing.
  EXPECT_EQ(setNumber("DELETEITEM", 2), 0);
  EXPECT_EQ(items(), "Red|y|z|Blue|Green|Black|");
  EXPECT_EQ(hiddenAt(5), "G");
  for (const char* refused : {"DELETEITEM", "SELECTITEM"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(setNumber(refused, 7), 39);
  }
  EXPECT_EQ(setNumber("SELECTITEM", 0), 39);
  EXPECT_EQ(number("COUNT"), 6);
  // No item at the position: after a search that found nothing, or past
  // the list.
  for (std::int32_t position : {0, 7}) {
    SCOPED_TRACE(position);
    if (position == 0) setText("SEARCH", "Nothing");
    else setNumber("INDEX", position);
    ASSERT_EQ(number("INDEX"), position);
    std::int32_t code = 0;
    queryText(color, "GETITEM", &code);
    EXPECT_EQ(code, 39);
    EXPECT_EQ(setText("SETITEM", "Gold"), 39);
  }
  EXPECT_EQ(items(), "Red|y|z|Blue|Green|Black|");

  // The search starts at the item position and leaves the found position
  // there, 0 when nothing matches.
  setNumber("INDEX", 1);
  EXPECT_EQ(setText("SEARCH", " gre "), 0);
  EXPECT_EQ(number("INDEX"), 5);
  EXPECT_EQ(setText("SEARCH", "Purple"), 0);
  EXPECT_EQ(number("INDEX"), 0);

  // The user's choice shows the item, routes "SELECT" and is what linked
  // parts read.
  component.events.clear();
  static_cast<ComboBoxDControl*>(color)->box().select(4);
  QApplication::processEvents();
  EXPECT_EQ(queryText(color, "TEXT"), "Green");
  EXPECT_NE(std::find(component.events.begin(), component.events.end(), "EVENT Color SELECT"),
            component.events.end());
  IString linked;
  VUV_ATTR_TYPE textType = controlkit::VUV_STRING;
  EXPECT_EQ(color->queryLinkAttributeValue("STRING", &textType, &linked), 1);
  EXPECT_EQ(linked, IString("Green"));
  std::int32_t index = 0;
  VUV_ATTR_TYPE numberType = controlkit::VUV_LONG;
  EXPECT_EQ(color->queryLinkAttributeValue("INDEX", &numberType, &index), 1);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(color->queryLinkAttributeValue("INDEX", &textType, &linked), 0);

  // Emptied, nothing is selected: no text to link, INDEX -1.
  EXPECT_EQ(setNumber("DELETEITEM", 0), 0);
  EXPECT_EQ(number("COUNT"), 0);
  EXPECT_EQ(number("FIRSTSEL"), 0);
  EXPECT_EQ(color->queryLinkAttributeValue("STRING", &textType, &linked), 0);
  EXPECT_EQ(color->queryLinkAttributeValue("INDEX", &numberType, &index), 1);
  EXPECT_EQ(index, -1);

  // A drop-down list (kind 3 in the window style word) takes no typing; its
  // Enter stands for a change too.
  controlkit::DControl* size =
      make("KAPESComboBox",
           "Size Win1 12 600 393216 %&&% 200 330 80 100 0 0 3 0 1 1 1 0 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 0 2 "
           "%&S&% %&M&% 0 %&&% 0 0 1 1 0 %&&% 1 ENTER 0 SIZED -1",
           frame);
  ASSERT_TRUE(size);
  auto& sizes = static_cast<ComboBoxDControl*>(size)->box();
  EXPECT_TRUE(sizes.isEntryReadOnly());
  component.events.clear();
  sizes.enter();
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT Size ENTER", "EVENT Size CHANGE"}));
  // The user's Enter reaches the list itself, which has no entry line.
  auto* list = qobject_cast<QComboBox*>(sizes.impl().widget.data());
  ASSERT_TRUE(list && !list->lineEdit());
  component.events.clear();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(list, &press);
  EXPECT_EQ(component.events,
            (std::vector<std::string>{"EVENT Size VKEYPRESS", "EVENT Size ENTER", "EVENT Size CHANGE"}));
}

// The window rows a combination box shares with the other input parts: a
// link removed is told no more, the tip reaches the frame, the focus reads
// as it stands, a repaint is taken.
TEST_F(PartWindow, AComboBoxAnswersTheCommonWindowRows) {
  auto [mirror, flag] = makeMirrorAndFlag("0");
  ASSERT_TRUE(mirror && flag);
  QApplication::processEvents();
  auto setText = [&, flag = flag](const char* name, const char* text) {
    IString value(text);
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    return flag->setAttributeValue(name, &type, &value);
  };
  auto setNumber = [&, flag = flag](const char* name, std::int32_t value) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return flag->setAttributeValue(name, &type, &value);
  };
  auto& box = static_cast<ComboBoxDControl*>(flag)->box();
  box.select(1);
  ASSERT_EQ(number(mirror, "CHECKED"), 1);
  EXPECT_EQ(setText("REMOVELINK", "Win1|Mirror"), 0);
  box.select(0);
  EXPECT_EQ(number(mirror, "CHECKED"), 1);  // no longer told
  EXPECT_EQ(setText("REMOVELINK", "Mirror"), 39);  // no window named

  EXPECT_EQ(setText("TIPTEXT", "Pick one"), 0);
  EXPECT_EQ(static_cast<FrameWindowDControl*>(frame)->tipTextFor(box.handle()), "Pick one");

  QWidget* top = frame->window()->impl().widget->window();
  top->show();
  QApplication::setActiveWindow(top);
  mirror->window()->impl().widget->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(number(flag, "FOCUS"), 0);
  box.impl().widget->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(number(flag, "FOCUS"), 1);

  for (std::int32_t repaint : {1, 2}) EXPECT_EQ(setNumber("REPAINT", repaint), 0) << repaint;
  // The rows keep their access: the tip and the repaint are not read.
  std::int32_t code = 0;
  queryText(flag, "TIPTEXT", &code);
  EXPECT_EQ(code, 38);
}

// A check box linked from a combination box follows the number of the
// chosen item; one linked from a part without link values keeps its state.
TEST_F(PartWindow, ACheckBoxTakesTheValueOfTheItemChosenInALinkedComboBox) {
  auto [mirror, flag] = makeMirrorAndFlag("0");
  ASSERT_TRUE(mirror && flag);
  auto checked = [&, mirror = mirror] { return number(mirror, "CHECKED"); };
  QApplication::processEvents();  // the first item, "0", told at the link
  EXPECT_EQ(checked(), 0);
  auto& box = static_cast<ComboBoxDControl*>(flag)->box();
  box.select(1);
  EXPECT_EQ(checked(), 1);
  // A text that is no number leaves the value as the receiver asked for it.
  box.select(2);
  EXPECT_EQ(checked(), 0);
}

// The program hears SELECT before the linked parts are told of the new
// item. Enter shows the selected item's text in the entry line, unless the
// user typed there since it was selected. A new font keeps the open list
// at whole items.
TEST_F(PartWindow, AComboBoxsSelectComesBeforeItsLinksAndEnterShowsTheSelectedItem) {
  auto [mirror, flag] = makeMirrorAndFlag("1 SELECT 0 PICKED -1");
  ASSERT_TRUE(mirror && flag);
  auto checked = [&, mirror = mirror] { return number(mirror, "CHECKED"); };
  QApplication::processEvents();
  std::vector<std::int32_t> atSelect;
  component.whileRouted = [&](controlkit::DEvent& event) {
    if (std::string(event.queryEventName()) == "SELECT") atSelect.push_back(checked());
  };
  auto& box = static_cast<ComboBoxDControl*>(flag)->box();
  box.select(1);
  component.whileRouted = nullptr;
  EXPECT_EQ(atSelect, std::vector<std::int32_t>{0});
  EXPECT_EQ(checked(), 1);

  auto* line = qobject_cast<QComboBox*>(box.impl().widget.data())->lineEdit();
  ASSERT_TRUE(line);
  auto key = [&](int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(line, &press);
  };
  IString typed("typed");
  VUV_ATTR_TYPE textType = controlkit::VUV_STRING;
  ASSERT_EQ(flag->setAttributeValue("TEXT", &textType, &typed), 0);
  key(Qt::Key_Return, "\r");
  EXPECT_EQ(queryText(flag, "TEXT"), "1");
  key(Qt::Key_X, "x");
  key(Qt::Key_Return, "\r");
  EXPECT_EQ(queryText(flag, "TEXT"), "1x");

  VUV_ATTR_TYPE numberType = controlkit::VUV_ULONG;
  std::int32_t on = 1, size = 40;
  ASSERT_EQ(flag->setAttributeValue("INTEGRALHT", &numberType, &on), 0);
  auto* combo = qobject_cast<QComboBox*>(box.impl().widget.data());
  const int before = combo->maxVisibleItems();
  ASSERT_EQ(flag->setAttributeValue("FONTSIZE", &numberType, &size), 0);
  EXPECT_LT(combo->maxVisibleItems(), before);
  EXPECT_EQ(combo->maxVisibleItems(), std::max(1, combo->height() / std::max(1, combo->view()->sizeHintForRow(0))));
}

// Linked parts read an entry field's text as "STRING" and, when it is all
// digits, as "VALUE"; a new target hears of it at once, and a field that
// receives a link takes the sender's text.
TEST_F(PartWindow, AnEntryFieldTellsLinkedPartsItsTextAndTakesALinkedText) {
  std::string copyRecord = testing::kFieldRecord;
  copyRecord.replace(0, 11, "Copy Win1 7");
  controlkit::DControl* copy = make("KAPESEntryField", copyRecord.c_str(), frame);
  controlkit::DControl* mirror = make("KAPESCheckBox",
                                      "Mirror Win1 13 600 393216 %&&% 10 380 120 20 0 0 0 0 1 1 1 0 1 0 %&&% 0 "
                                      "%&Mirror&% 1 %&&% 0 0 9 0 0 0 0 0 1 0 0",
                                      frame);
  ASSERT_TRUE(copy && mirror);
  const auto setText = [](controlkit::DControl& part, const char* name, const char* text) {
    IString value(text);
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    return part.setAttributeValue(name, &type, &value);
  };
  const auto text = [](controlkit::DControl& part, const char* name) {
    IString value;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(part.queryAttributeValue(name, &type, &value), 0) << name;
    return value.str();
  };
  const auto checked = [&] {
    std::int32_t value = -1;
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    mirror->queryAttributeValue("CHECKED", &type, &value);
    return value;
  };
  ASSERT_EQ(setText(*name, "TEXT", "Ann"), 0);
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
  std::int32_t on = 1;
  ASSERT_EQ(name->setAttributeValue("ALLOWLINK", &ulong, &on), 0);
  ASSERT_EQ(setText(*name, "ADDLINK", "Win1|Copy"), 0);
  QApplication::processEvents();
  EXPECT_EQ(text(*copy, "TEXT"), "Ann");
  ASSERT_EQ(setText(*name, "ADDLINK", "Win1|Mirror"), 0);
  ASSERT_EQ(setText(*name, "TEXT", "12"), 0);
  QApplication::processEvents();
  EXPECT_EQ(text(*copy, "TEXT"), "12");
  EXPECT_EQ(checked(), 1);
  // A text that is not all digits has no "VALUE": the box takes it as its
  // label (through the component, which the double marks "resolved").
  ASSERT_EQ(setText(*name, "TEXT", "12a"), 0);
  QApplication::processEvents();
  EXPECT_EQ(text(*mirror, "LABEL"), "resolved 12a");
}

// Linked parts hear of typed text once the field is left, and not again
// when it is left unchanged.
TEST_F(PartWindow, AnEntryFieldTellsItsLinksOfTypedTextWhenItIsLeft) {
  std::string copyRecord = testing::kFieldRecord;
  copyRecord.replace(0, 11, "Copy Win1 7");
  controlkit::DControl* copy = make("KAPESEntryField", copyRecord.c_str(), frame);
  ASSERT_NE(copy, nullptr);
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG, text = controlkit::VUV_STRING;
  std::int32_t on = 1;
  IString link("Win1|Copy");
  ASSERT_EQ(name->setAttributeValue("ALLOWLINK", &ulong, &on), 0);
  ASSERT_EQ(name->setAttributeValue("ADDLINK", &text, &link), 0);
  QApplication::processEvents();
  QWidget* top = frame->window()->impl().widget->window();
  top->show();
  QApplication::setActiveWindow(top);
  name->window()->impl().widget->setFocus();
  QApplication::processEvents();
  const std::string before = queryText(copy, "TEXT");
  typeInto(name, "Zoe");
  QApplication::processEvents();
  EXPECT_EQ(queryText(copy, "TEXT"), before);
  city->window()->impl().widget->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(queryText(copy, "TEXT"), queryText(name, "TEXT"));
  EXPECT_NE(queryText(copy, "TEXT"), before);
  // Left unchanged: the copy keeps what it was given meanwhile.
  IString other("Other");
  ASSERT_EQ(copy->setAttributeValue("TEXT", &text, &other), 0);
  name->window()->impl().widget->setFocus();
  QApplication::processEvents();
  city->window()->impl().widget->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(queryText(copy, "TEXT"), "Other");
}

// The selection from 1 (end inclusive), the alignment and the editing
// commands through the clipboard.
TEST_F(PartWindow, AnEntryFieldSelectsAlignsAndCutsCopiesDeletesAndPastes) {
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG, text = controlkit::VUV_STRING;
  auto set = [&](const char* attribute, std::int32_t number) {
    return name->setAttributeValue(attribute, &ulong, &number);
  };
  auto number = [&](const char* attribute) {
    std::int32_t value = -1;
    EXPECT_EQ(name->queryAttributeValue(attribute, &ulong, &value), 0) << attribute;
    return value;
  };
  IString word("abcdef");
  ASSERT_EQ(name->setAttributeValue("TEXT", &text, &word), 0);
  auto* edit = static_cast<IEntryField*>(name->window());
  edit->setCursorPosition(0);
  EXPECT_EQ(number("SELSTART"), 0);
  EXPECT_EQ(number("SELEND"), 0);
  // The start alone selects to the stored end (100,000), cut to the text.
  ASSERT_EQ(set("SELSTART", 3), 0);
  EXPECT_EQ(queryText(name, "SELTEXT"), "cdef");
  EXPECT_EQ(number("SELSTART"), 3);
  EXPECT_EQ(number("SELEND"), 6);
  ASSERT_EQ(set("SELEND", 4), 0);
  EXPECT_EQ(queryText(name, "SELTEXT"), "cd");
  // An end below the start selects nothing new.
  ASSERT_EQ(set("SELSTART", 5), 0);
  EXPECT_EQ(queryText(name, "SELTEXT"), "cd");
  EXPECT_EQ(number("TEXTLENGTH"), 6);

  struct Align {
    std::int32_t set, answer;
    IEntryField::Alignment shown;
  };
  const Align aligns[] = {{3, 3, IEntryField::right}, {2, 2, IEntryField::center}, {1, 1, IEntryField::left}};
  for (const Align& a : aligns) {
    ASSERT_EQ(set("ALIGNMENT", a.set), 0);
    EXPECT_EQ(number("ALIGNMENT"), a.answer);
    EXPECT_EQ(edit->alignment(), a.shown);
  }
  EXPECT_EQ(set("ALIGNMENT", 4), 39);
  EXPECT_EQ(number("ALIGNMENT"), 1);

  ASSERT_EQ(set("SELSTART", 2), 0);
  ASSERT_EQ(set("SELEND", 3), 0);
  QGuiApplication::clipboard()->setText("none");
  ASSERT_EQ(set("COPY", 1), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "bc");
  ASSERT_EQ(set("CUT", 0), 0);  // only 1 acts
  EXPECT_EQ(queryText(name, "TEXT"), "abcdef");
  ASSERT_EQ(set("CUT", 1), 0);
  EXPECT_EQ(queryText(name, "TEXT"), "adef");
  // Without a selection cut and delete do nothing; paste needs none.
  edit->setCursorPosition(1);
  ASSERT_EQ(set("DELETE", 1), 0);
  EXPECT_EQ(queryText(name, "TEXT"), "adef");
  ASSERT_EQ(set("PASTE", 1), 0);
  EXPECT_EQ(queryText(name, "TEXT"), "abcdef");
  ASSERT_EQ(set("SELSTART", 1), 0);
  ASSERT_EQ(set("SELEND", 2), 0);
  ASSERT_EQ(set("DELETE", 1), 0);
  EXPECT_EQ(queryText(name, "TEXT"), "cdef");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "bc");
  // A read-only field keeps its text.
  ASSERT_EQ(set("READONLY", 1), 0);
  ASSERT_EQ(set("SELSTART", 1), 0);
  ASSERT_EQ(set("CUT", 1), 0);
  ASSERT_EQ(set("PASTE", 1), 0);
  EXPECT_EQ(queryText(name, "TEXT"), "cdef");
}

TEST_F(PartWindow, ShowsTheWindow) {
  frame->window()->show();
  QWidget* widget = frame->window()->impl().widget;
  QApplication::processEvents();
  const QString dir = QString::fromLocal8Bit(qgetenv("PARTRUN_SHOT_DIR"));
  QPixmap shot = widget->grab();
  // The static text, the empty second field, the button's text; nothing
  // right of the parts or below them.
  QTemporaryDir saved;
  const QString file = saved.filePath("window.png");
  ASSERT_TRUE(shot.save(file));
  testsupport::expectLooks(file.toStdString(), {{10, 12, 60, 14, testsupport::Look::ink},
                                                {14, 80, 110, 14, testsupport::Look::noInk},
                                                {40, 120, 30, 12, testsupport::Look::ink},
                                                {140, 10, 250, 260, testsupport::Look::noInk},
                                                {10, 150, 120, 120, testsupport::Look::noInk}},
                           400, 286);
  if (!dir.isEmpty()) {
    EXPECT_TRUE(shot.save(QDir(dir).filePath("partrun-window.png")));
  }
}

}  // namespace
}  // namespace partrun
