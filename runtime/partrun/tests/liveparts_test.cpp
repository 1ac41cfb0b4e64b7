// The live parts offscreen, made and driven through the library's entries
// with a double of the run-time side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/liveparts.h"
#include "runtime/partrun/partlibrary.h"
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

  ComponentDouble component;
  std::vector<std::unique_ptr<Part>> parts;
  controlkit::DControl* frame = nullptr;
  controlkit::DControl* name = nullptr;
  controlkit::DControl* city = nullptr;
  controlkit::DControl* button = nullptr;
  controlkit::DControl* title = nullptr;
};

TEST_F(PartWindow, RoutesPressChangeAndDestroy) {
  // "CREATE" is the run time's to announce: the parts route none of their own.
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
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT Title DESTROY"}));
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
  EXPECT_NE(std::find(component.characters.begin(), component.characters.end(), 'a'), component.characters.end());
  // The static text has no action links: nothing of it reaches the component.
  QApplication::sendEvent(title->window()->impl().widget, &down);
  EXPECT_FALSE(has("EVENT Title MOUSEDOWN"));
  // Text dropped on the field is its "DROP", with the text as "DATA".
  const controlkit::ZAZTargetDropEvent sent(IEvent(name->window(), 0), IEvent(name->window(), 0), "CUSTNO");
  name->window()->sendEvent(controlkit::kTargetDrop, 0, IEventData(const_cast<void*>(static_cast<const void*>(&sent))));
  EXPECT_TRUE(has("EVENT Name DROP"));
  EXPECT_EQ(component.dropped, std::vector<std::string>{"CUSTNO"});
}

// Setting "FOCUS" moves the focus only once the setting has returned to the loop.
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
  std::string linked = testing::kFrameRecord;
  linked.replace(0, 9, "Win2 Win2");
  linked.replace(linked.size() - 1, 1, "1 CLOSE 0 WINCLOSE -1");
  controlkit::DControl* second = make("KAPESFrameWindow", linked.c_str(), nullptr);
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
  EXPECT_TRUE(has("EVENT Win2 MOVED"));
  EXPECT_TRUE(has("EVENT Win2 CLOSE"));
  // The first frame has no action links: its own resizes stay with it.
  frame->window()->sizeTo(ISize(330, 250));
  QApplication::processEvents();
  EXPECT_FALSE(has("EVENT Win1 RESIZE"));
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
  EXPECT_EQ(queryText(button, "LABEL"), "Save");
  EXPECT_EQ(queryText(title, "LABEL"), "Customer data");
  EXPECT_EQ(queryText(frame, "LABEL"), "Customers");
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

TEST_F(PartWindow, ShowsTheWindow) {
  frame->window()->show();
  QWidget* widget = frame->window()->impl().widget;
  QApplication::processEvents();
  const QString dir = QString::fromLocal8Bit(qgetenv("PARTRUN_SHOT_DIR"));
  QPixmap shot = widget->grab();
  EXPECT_FALSE(shot.isNull());
  EXPECT_GE(shot.width(), 300);
  if (!dir.isEmpty()) {
    EXPECT_TRUE(shot.save(QDir(dir).filePath("partrun-window.png")));
  }
}

}  // namespace
}  // namespace partrun
