// The canvas through the library's entries: what its record's versions
// carry to the live part, its place in the frame, the entry fields' input
// lock, its events, and the scrolling view made at its creation.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "gui/controlkit/media/acanvas.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/composite/canvaspart.h"
#include "runtime/partrun/composite/notebookpart.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/persistent/containertypes.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/resourcefile.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;
using testing::number;
using testing::setNumber;
using testing::setText;

// A version 5 canvas: tiled picture, scrolling on, a click action.
std::string canvasRecord(const char* name, const char* version, const char* rest) {
  // The version word holds the major version in its upper half: 327680 is 5 * 65536, 262144 is 4 *
  // 65536 and 65536 is major 1. What may follow in the rest depends on it.
  return std::string(name) + " Win1 2 0 " + version + " 0 0 400 300 1 0 255 " + rest;
}
// After the picture name come the tiling flag, the scrolling flag and the count of actions. This
// text therefore tiles, does not scroll and has one action, CLICK.
const char* const kTiledRest = "0 %&Courier&% 0 1 12 0 0 0 0 0 %&tile.bmp&% 1 0 1 CLICK 0 CLICKED -1";
// The same layout with the flags the other way round: no picture, no tiling, scrolling on and one
// action, SCROLL.
const char* const kScrollingRest = "1 %&&% 0 0 9 0 0 0 0 0 %&&% 0 1 1 SCROLL 0 SCROLLED -1";

// The parts are made through the library from textual records, below one frame. Tests then send
// window or Qt events and read back attributes, windows and the events that the component double
// recorded.
class CanvasPart : public ::testing::Test {
protected:
  controlkit::DControl* make(const char* type, const std::string& record, controlkit::DControl* parent) {
    return made_.make(type, record, parent);
  }
  void SetUp() override { frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr); }
  CanvasDControl* makeCanvas(const std::string& record) {
    auto* canvas = dynamic_cast<CanvasDControl*>(make("KAPESCanvas", record, frame));
    // EXPECT and not ASSERT, since a gtest ASSERT needs a function returning void. A failure
    // therefore still returns null, and callers check the pointer before they use it.
    EXPECT_TRUE(canvas);
    return canvas;
  }
  std::vector<std::string> eventsOf(const std::string& part) {
    std::vector<std::string> out;
    // The blank after the name belongs to the prefix, so events of a part "CV2" are not counted
    // for "CV".
    const std::string head = "EVENT " + part + " ";
    for (const std::string& e : component.events)
      if (e.rfind(head, 0) == 0) out.push_back(e.substr(head.size()));
    return out;
  }
  void settle() {
    // Handling one event can post another, so several rounds are run to let such chains finish.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  // made_ holds a reference to the component and so is declared after it, which also destroys it
  // first. frame only points to a part made through made_.
  ComponentDouble component;
  testing::MadeParts made_{component};
  controlkit::DControl* frame = nullptr;
};

TEST_F(CanvasPart, TheRecordsVersionsReachTheLivePart) {
  struct Case {
    const char* version;
    const char* rest;
    bool tiling, scrolling;
    const char* fileName;
  };
  // Major 1 has no picture, 4 the tiling but not the scrolling flag.
  const Case cases[] = {
      {"65536", "1 %&&% 0 0 9 0 0 0", false, false, ""},
      {"262144", "1 %&&% 0 0 9 0 0 0 0 0 %&back.bmp&% 1 0", true, false, "back.bmp"},
      {"327680", "1 %&&% 0 0 9 0 0 0 0 0 %&back.bmp&% 0 1 0", false, true, "back.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    PControl* persistent = nullptr;
    ASSERT_EQ(createPersistentControl("KAPESCanvas", &persistent), 0);
    persistent->restore(canvasRecord("CV", c.version, c.rest).c_str());
    // The attributes are a reference into the persistent part, so they are read before that part
    // is destroyed at the end of the round.
    const CanvasAttributes& a = static_cast<CanvasPControl*>(persistent)->attributes();
    EXPECT_EQ(a.tiling != 0, c.tiling);
    EXPECT_EQ(a.extraPaint != 0, c.scrolling);
    EXPECT_EQ(a.fileName, IString(c.fileName));
    destroyPersistentControl(persistent);
  }
}

TEST_F(CanvasPart, ItFillsTheFramesClientAreaWithItsPictureColourAndFont) {
  CanvasDControl* canvas = makeCanvas(canvasRecord("CV", "327680", kTiledRest));
  ASSERT_TRUE(canvas);
  auto* window = dynamic_cast<IFrameWindow*>(frame->window());
  // The canvas becomes the frame's client window, which is why its place and size are compared
  // with the client rectangle and not with the numbers of its record.
  EXPECT_EQ(window->client(), canvas->window());
  EXPECT_EQ(canvas->window()->position(), IPoint(0, 0));
  EXPECT_EQ(canvas->window()->size(), window->clientRect().size());
  // The frame is 400 by 300 and not shown yet: its client area is laid out.
  EXPECT_GT(canvas->window()->size().width(), 300u);
  // The bounds are loose because the frame's own borders and title take an unstated share of the
  // 400 by 300.
  EXPECT_GT(canvas->window()->size().height(), 200u);
  EXPECT_EQ(number(*canvas, "TILE"), 1);
  EXPECT_EQ(testing::textOf(*canvas, "FILENAME"), "tile.bmp");
  EXPECT_EQ(testing::textOf(*canvas, "FONTNAME"), "Courier");
  // The record's colour number 255 has its low byte set alone, which reads as red 0, green 0, blue
  // 255.
  EXPECT_EQ(testing::textOf(*canvas, "BACKMIX"), "0:0:255");
  // Tiling off leaves the scrolling flag off: no view at creation.
  canvas->window()->sendEvent(controlkit::kPartCreated, 0, 0);
  EXPECT_EQ(canvas->view(), nullptr);
}

TEST_F(CanvasPart, TheInputLockReachesTheEntryFieldsOnly) {
  CanvasDControl* canvas = makeCanvas(canvasRecord("CV", "327680", kTiledRest));
  ASSERT_TRUE(canvas);
  controlkit::DControl* first = make("KAPESEntryField", testing::kFieldRecord, canvas);
  std::string second = testing::kFieldRecord;
  // A record begins with the part's name; overwriting those four characters gives the second field
  // a name of its own.
  second.replace(0, 4, "Town");
  controlkit::DControl* other = make("KAPESEntryField", second, canvas);
  controlkit::DControl* button = make("KAPESPushButton", testing::kButtonRecord, canvas);
  ASSERT_TRUE(first && other && button);
  ASSERT_EQ(setNumber(*canvas, "INPUTLOCK", 1), 0);
  EXPECT_EQ(number(*first, "READONLY"), 1);
  EXPECT_EQ(number(*other, "READONLY"), 1);
  // The lock works through READONLY of the entry fields and does not disable the canvas's children
  // as a whole, so the button stays usable.
  EXPECT_TRUE(button->window()->isEnabled());
  // Any value but 1 unlocks; the lock is not answered.
  ASSERT_EQ(setNumber(*canvas, "INPUTLOCK", 7), 0);
  EXPECT_EQ(number(*first, "READONLY"), 0);
  // The 42 shows that the query, though it answers 0, writes nothing to the caller's variable.
  std::int32_t asked = 42;
  VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
  EXPECT_EQ(canvas->queryAttributeValue("INPUTLOCK", &type, &asked), 0);
  EXPECT_EQ(asked, 42);
}

TEST_F(CanvasPart, ItsGeometryIsReadOnlyAndAColourChangeKeepsTheFramesSize) {
  CanvasDControl* canvas = makeCanvas(canvasRecord("CV", "327680", kTiledRest));
  ASSERT_TRUE(canvas);
  // The window starts at 10 and is 100 high, so BOTTOM must be 110: it is a position measured from
  // the top, not a height.
  canvas->window()->moveSizeTo(IRectangle(IPoint(0, 10), ISize(200, 100)));
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  EXPECT_EQ(number(*canvas, "BOTTOM", type), 110);
  EXPECT_EQ(number(*canvas, "TOP", type), 10);
  for (const char* name : {"LEFT", "TOP", "BOTTOM", "WIDTH", "HEIGHT"})
    EXPECT_EQ(setNumber(*canvas, name, 5, controlkit::VUV_LONG), 38) << name;
  // The frame's size is taken before the colour changes, so the last check shows that repainting
  // the client does not lay the frame out again.
  const ISize before = frame->window()->size();
  EXPECT_EQ(setNumber(*canvas, "BACKCOLOR", 2, controlkit::VUV_LONG), 0);
  EXPECT_EQ(number(*canvas, "BACKCOLOR", type), 2);
  EXPECT_EQ(setText(*canvas, "BACKMIX", "1:2:3"), 0);
  EXPECT_EQ(testing::textOf(*canvas, "BACKMIX"), "1:2:3");
  EXPECT_EQ(frame->window()->size(), before);
}

TEST_F(CanvasPart, ClicksNeedTheRecordsActionsWhileMovesAndKeysAlwaysCome) {
  CanvasDControl* acting = makeCanvas(canvasRecord("CV", "327680", kTiledRest));
  ASSERT_TRUE(acting);
  // Sends a move, a press and release at one point, and a key directly to the part's Qt widget.
  // The press and release together are what can make a CLICK; settle() then delivers whatever the
  // handlers posted.
  auto drive = [&](IWindow& w) {
    QWidget* widget = w.impl().widget.data();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 6), QPointF(5, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(5, 6), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 6), QPointF(5, 6), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    for (QEvent* e : std::initializer_list<QEvent*>{&move, &press, &release, &key})
      QCoreApplication::sendEvent(widget, e);
    settle();
  };
  // Events from making the part are dropped, so that the list holds just what drive() causes.
  component.events.clear();
  drive(*acting->window());
  const auto acted = eventsOf("CV");
  for (const char* e : {"MOUSEMOVE", "MOUSEDOWN", "MOUSEUP", "CLICK", "VKEYPRESS"})
    EXPECT_NE(std::find(acted.begin(), acted.end(), e), acted.end()) << e;

  // The same part without the optional handlers: no clicks.
  PartDouble object;
  // This canvas is constructed directly and has no record with actions, but borrows the descriptor
  // of the first. Its part double is declared before it and so outlives it.
  CanvasDControl plain({acting->descriptor(), &object, "Win1", "PLAIN", 9, frame->window(), frame->window(), &component},
                       IRectangle(IPoint(0, 0), ISize(50, 50)), IString());
  object.dcontrol = &plain;
  plain.enableActions(1);
  plain.window()->show();
  // Showing the window may itself have caused events; they must not count as answers to the input.
  component.events.clear();
  drive(*plain.window());
  const auto quiet = eventsOf("PLAIN");
  EXPECT_NE(std::find(quiet.begin(), quiet.end(), "MOUSEMOVE"), quiet.end());
  EXPECT_NE(std::find(quiet.begin(), quiet.end(), "VKEYPRESS"), quiet.end());
  EXPECT_EQ(std::find(quiet.begin(), quiet.end(), "CLICK"), quiet.end());
}

TEST_F(CanvasPart, PartsBeyondItsEdgeGiveItAScrollingViewOnceAtItsCreation) {
  // A canvas whose button reaches 2 beyond its right edge gets no view.
  CanvasDControl* quiet = makeCanvas(canvasRecord("CV2", "327680", kScrollingRest));
  ASSERT_TRUE(quiet);
  const std::string place = "10 140 80 24";
  std::string near = testing::kButtonRecord;
  // With a left edge at width - 78 and a width of 80 the button ends at width + 2; on a canvas 390
  // wide that is 312 + 80 = 392. If the shared button record no longer held this place, find()
  // would give npos and replace() would throw.
  near.replace(near.find(place), place.size(), std::to_string(quiet->window()->size().width() - 78) + " 30 80 24");
  ASSERT_TRUE(make("KAPESPushButton", near, quiet));
  quiet->window()->sendEvent(controlkit::kPartCreated, 0, 0);
  EXPECT_EQ(quiet->view(), nullptr);

  CanvasDControl* canvas = makeCanvas(canvasRecord("CV", "327680", kScrollingRest));
  ASSERT_TRUE(canvas);
  std::string far = testing::kButtonRecord;
  // The button's right edge is 600 + 80 = 680, far beyond the canvas. The size expected below is
  // 680 by 500: the height is the record's second number as it stands, without the 24 added.
  far.replace(far.find(place), place.size(), "600 500 80 24");
  far.replace(0, 5, "FarBt");
  ASSERT_TRUE(make("KAPESPushButton", far, canvas));
  // The button has to exist before this notice, because the canvas compares its children with its
  // own edge when the notice arrives.
  canvas->window()->sendEvent(controlkit::kPartCreated, 0, 0);
  ASSERT_NE(canvas->view(), nullptr);
  auto* window = dynamic_cast<IFrameWindow*>(frame->window());
  EXPECT_EQ(window->client(), canvas->view());
  // The view has moved in between: it is now the frame's client, and the canvas has become its
  // child.
  EXPECT_EQ(canvas->window()->parent(), canvas->view());
  EXPECT_EQ(canvas->window()->size(), ISize(680, 500));
  IViewPort* view = canvas->view();
  // A repeated notice must keep the existing view and not wrap the canvas a second time.
  canvas->window()->sendEvent(controlkit::kPartCreated, 0, 0);
  EXPECT_EQ(canvas->view(), view);

  // Its scroll bars' steps are SCROLL events of the part.
  window->show();
  settle();
  component.events.clear();
  // Events and positions are collected in separate lists, so both are emptied before the scroll.
  component.positions.clear();
  // Only y changes, so one bar moves and exactly one SCROLL with the position 40 is expected.
  view->scrollViewTo(IPoint(0, 40));
  settle();
  EXPECT_EQ(eventsOf("CV"), std::vector<std::string>{"SCROLL"});
  // Its POSITION is the place of the bar that moved.
  EXPECT_EQ(component.positions, std::vector<std::int32_t>{40});
}

}  // namespace
}  // namespace partrun

namespace partrun {
namespace {

// A calendar on a canvas takes the canvas's font over the font its record
// gives its first area (the calendar window's); on the frame it keeps it.
TEST_F(CanvasPart, ACalendarOnItTakesItsFont) {
  CanvasDControl* canvas = makeCanvas(canvasRecord("CV", "327680", kTiledRest));
  ASSERT_TRUE(canvas);
  // The record lists two colours and then one font entry: flags 1, 12 points, "Serif". The same
  // text is used under both parents, so a difference in font can come from the parent alone.
  const std::string calendar =
      "CAL1 Win1 50 0 65536 10 200 210 180 2 1 255 0 65280 1 1 12 %&Serif&% 4294967295 0 0 0 24576 %&MMMM yyyy&% 0";
  controlkit::DControl* onCanvas = make("KAPESCalendar", calendar, canvas);
  ASSERT_TRUE(onCanvas);
  EXPECT_EQ(onCanvas->window()->font().name(), IString("Courier"));
  controlkit::DControl* onFrame = make("KAPESCalendar", calendar, frame);
  ASSERT_TRUE(onFrame);
  EXPECT_EQ(onFrame->window()->font().name(), IString("Serif"));
}

}  // namespace
}  // namespace partrun

namespace partrun {
namespace {

// A scrolling canvas on a notebook page: the view takes the canvas's place
// as the page's window.
TEST_F(CanvasPart, OnANotebookPageTheScrollingViewIsThePage) {
  auto* book = dynamic_cast<NotebookDControl*>(
      make("KAPESNotebook", "BOOK Win1 2 0 393216 10 290 380 260 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 9 0 0 0 0 0 0", frame));
  ASSERT_TRUE(book);
  controlkit::DControl* page =
      make("KAPESNotebookPage", "PAGE1 BOOK 3 0 393216 0 0 380 200 %&Name&% %&&% 64 0", book);
  ASSERT_TRUE(page);
  auto* canvas = dynamic_cast<CanvasDControl*>(make("KAPESCanvas", canvasRecord("CV", "327680", kScrollingRest), page));
  ASSERT_TRUE(canvas);
  // Before the creation notice the canvas itself is the page's window. Checking this first shows
  // that the later change is the view's doing.
  EXPECT_EQ(book->notebook().pageWindow(0), canvas->window());
  std::string far = testing::kButtonRecord;
  const std::string place = "10 140 80 24";
  // The button's right edge lies at 900 + 80 = 980, well beyond the page's width of 380, so the
  // canvas needs a view.
  far.replace(far.find(place), place.size(), "900 500 80 24");
  ASSERT_TRUE(make("KAPESPushButton", far, canvas));
  canvas->window()->sendEvent(controlkit::kPartCreated, 0, 0);
  ASSERT_NE(canvas->view(), nullptr);
  EXPECT_EQ(book->notebook().pageWindow(0), canvas->view());
  EXPECT_EQ(canvas->window()->parent(), canvas->view());
}


// A bitmap (else icon) resource of the user resource library numbered like
// the canvas window is its picture, before the file the record names.
TEST_F(CanvasPart, APictureResourceNumberedLikeItsWindowComesBeforeTheFile) {
  const testsupport::TempDir dir("canvasres");
  // Encodes a plain green picture in memory in the given format. The buffer must be open before
  // saving, and toStdString keeps the zero bytes that such data contains.
  const auto picture = [](int width, int height, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::green);
    image.save(&buffer, format);
    return bytes.toStdString();
  };
  const std::string library = (dir.path() / "CANVAS.res").string();
  // The file named by the record is 5 by 5. Each possible source has a size of its own, so the
  // size of the picture shown tells which source was used.
  ASSERT_TRUE(QImage(5, 5, QImage::Format_RGB32).save(QString::fromStdString((dir.path() / "tile.bmp").string()), "BMP"));
  const std::string record =
      canvasRecord("CV", "327680", ("0 %&Courier&% 0 1 12 0 0 0 0 0 %&" + (dir.path() / "tile.bmp").string() +
                                    "&% 1 0 1 CLICK 0 CLICKED -1").c_str());
  const struct {
    const char* name;
    std::vector<std::pair<plat::ResourceType, ISize>> resources;  // numbered like the window
    ISize shown;
  } cases[] = {
      {"bitmap", {{plat::ResourceType::Bitmap, ISize(8, 6)}, {plat::ResourceType::Icon, ISize(16, 16)}}, ISize(8, 6)},
      {"icon", {{plat::ResourceType::Icon, ISize(16, 16)}}, ISize(16, 16)},
      {"none", {}, ISize(5, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The window's number is the one the record gives the part.
    CanvasDControl* probe = makeCanvas(record);
    ASSERT_TRUE(probe);
    // The probe is made while no resource library is set, just to learn the number; the canvas
    // under test comes from the same record and gets the same one.
    const unsigned long id = probe->window()->id();
    plat::ResourceSet resources;
    for (const auto& [type, size] : c.resources)
      resources.emplace(plat::ResourceKey{type, static_cast<std::uint32_t>(id)}, picture(int(size.width()), int(size.height()),
                                                type == plat::ResourceType::Bitmap ? "BMP" : "ICO"));
    // A 3 by 3 bitmap with the next number is present in each case. In the case "none" it is the
    // sole resource, and the file must still be chosen over it.
    resources.emplace(plat::ResourceKey{plat::ResourceType::Bitmap, static_cast<std::uint32_t>(id + 1)}, picture(3, 3, "BMP"));
    plat::writeResourceFile(library, resources);
    IApplication::current().setUserResourceLibrary(library.c_str());
    CanvasDControl* canvas = makeCanvas(record);
    // The library is taken away before painting, so a resource picture can appear only if the
    // canvas fetched it while it was made. It also keeps the next round's probe free of resources.
    IApplication::current().setUserResourceLibrary(nullptr);
    ASSERT_TRUE(canvas);
    auto* live = dynamic_cast<controlkit::ACanvas*>(canvas->window());
    ASSERT_NE(live, nullptr);
    QImage target(40, 30, QImage::Format_RGB32);
    QPainter painter(&target);
    ASSERT_TRUE(live->paintPicture(&painter));
    // With tiling on, a tile has the picture's own size: 8 by 6 means the bitmap, 16 by 16 the
    // icon and 5 by 5 the file.
    EXPECT_EQ(live->tiles().front().size(), c.shown);
  }
}

}  // namespace
}  // namespace partrun
