// The sizing frame: where its help requests go, where a window stands on
// the desktop, and the colour of its border as it is active or not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/glass/sizingframe.h"
#include "gui/partcanvas/helpfilter.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partcanvas/tests/guiapplication.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/testsupport/testsupport.h"

namespace {

TEST(SizingFrameHelp, TheDesignersIdsShowItsPanelAndTheOthersAskThePluginsFirst) {
  const struct {
    unsigned long id;
    FrameHelpRoute route;
  } cases[] = {{16720, FrameHelpRoute::kPanel},
               {16799, FrameHelpRoute::kPanel},
               {16719, FrameHelpRoute::kPanelAfterPlugins},
               {16800, FrameHelpRoute::kPanelAfterPlugins},
               {kSizingFrameId, FrameHelpRoute::kPanelAfterPlugins}};
  canvastest::guiApplication();
  QWidget frame;
  for (const auto& c : cases) EXPECT_EQ(routeFrameHelp(c.id, &frame), c.route) << c.id;
  // The handler takes every help request and nothing else.
  FrameHelpHandler handler(&frame);
  IEvent help(nullptr, kMsgHelpRequest, 16720, 0);
  EXPECT_TRUE(handler.dispatchHandlerEvent(help));
  IEvent other(nullptr, 0x84, 16720, 0);
  EXPECT_FALSE(handler.dispatchHandlerEvent(other));
}

TEST(SizingFrame, ADesktopPositionIsTheWindowsOriginOrTheMarkForNone) {
  canvastest::guiApplication();
  EXPECT_EQ(desktopPosition(nullptr), QPoint(-99, 99));
  QWidget top;
  top.setGeometry(40, 30, 200, 100);
  QWidget inner(&top);
  inner.setGeometry(15, 25, 50, 20);
  top.show();
  EXPECT_EQ(desktopPosition(&inner), top.mapToGlobal(QPoint(15, 25)));
}

TEST(SizingFrame, ItsBorderIsBlueWhileActiveAndGreyOtherwise) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  QWidget* frame = f.editor().sizingFrame();
  ASSERT_NE(frame, nullptr);
  frame->show();
  frame->activateWindow();
  for (int i = 0; i < 20 && !frame->isActiveWindow(); ++i) QApplication::processEvents();
  ASSERT_TRUE(frame->isActiveWindow());
  // The border's colour between its outer and inner line; the lines black.
  const auto border = [frame] { return frame->grab().toImage().pixelColor(3, 40); };
  EXPECT_EQ(border(), QColor(0, 0, 255));
  EXPECT_EQ(frame->grab().toImage().pixelColor(0, 40), QColor(0, 0, 0));
  QWidget other;
  other.show();
  other.activateWindow();
  for (int i = 0; i < 20 && frame->isActiveWindow(); ++i) QApplication::processEvents();
  ASSERT_FALSE(frame->isActiveWindow());
  EXPECT_EQ(border(), sizingFrameColour(false));
  EXPECT_NE(sizingFrameColour(false), sizingFrameColour(true));
}

// While the designer has the frame disabled, neither the frame nor a
// window in it takes the focus or hears that it became active.
TEST(SizingFrame, ADisabledFrameSwallowsFocusAndActivation) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  QWidget* frame = editor.sizingFrame();
  QWidget* inner = f.glass("OKButton")->window();
  ASSERT_NE(inner, nullptr);
  struct Probe : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::FocusIn || event->type() == QEvent::WindowActivate) ++seen;
      return false;
    }
  };
  const auto delivered = [](QWidget* w, QEvent::Type type) {
    Probe probe;
    w->installEventFilter(&probe);
    if (type == QEvent::FocusIn) {
      QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
      QApplication::sendEvent(w, &focus);
    } else {
      QEvent activate(type);
      QApplication::sendEvent(w, &activate);
    }
    w->removeEventFilter(&probe);
    return probe.seen;
  };
  for (const int disabled : {1, 0}) {
    SCOPED_TRACE(disabled ? "disabled" : "enabled again");
    if (disabled)
      editor.disableFrame();
    else
      editor.enableFrame();
    EXPECT_EQ(frame->isEnabled(), !disabled);
    for (QWidget* w : {frame, inner}) {
      EXPECT_EQ(delivered(w, QEvent::FocusIn), 1 - disabled);
      EXPECT_EQ(delivered(w, QEvent::WindowActivate), 1 - disabled);
    }
  }
  // A window outside the frame is never touched.
  editor.disableFrame();
  QWidget outside;
  EXPECT_EQ(delivered(&outside, QEvent::FocusIn), 1);
  editor.enableFrame();
}

}  // namespace

namespace {

// The frame becomes active and hears it.
void activate(QWidget* frame) {
  frame->show();
  frame->activateWindow();
  for (int i = 0; i < 20 && !frame->isActiveWindow(); ++i) QApplication::processEvents();
}

}  // namespace

TEST(SizingFrame, OnceActiveItGivesItsClientTheInputAfterTheEvent) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  auto* frame = static_cast<SizingFrameWindow*>(f.editor().sizingFrame());
  ASSERT_NE(frame->clientWindow(), nullptr);
  EXPECT_EQ(frame->clientWindow(), f.editor().getDesWin());
  activate(frame);
  ASSERT_TRUE(frame->isActiveWindow());
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus == frame->clientWindow() || frame->clientWindow()->isAncestorOf(focus));
}

// While a palette part waits for point-and-click creation the frame's hit
// test takes the whole frame as client area and the frame shows the
// creation pointer; otherwise the hit test goes on and the pointer is the
// window's own.
TEST(SizingFrame, WhileAPartIsLoadedTheFrameIsClientAreaWithTheCreationPointer) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  auto* frame = static_cast<SizingFrameWindow*>(f.editor().sizingFrame());
  activate(frame);
  NylGlobal::str_StickyPartName = "KAPESPushButton";
  NylGlobal::b_IsPaletteStickyOn = 1;
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(frame, &enter);
  EXPECT_EQ(frame->cursor().shape(), Qt::CrossCursor);
  IEvent hit(nullptr, kMsgNonClientHitTest, 0, 0);
  EXPECT_TRUE(frame->dispatchFrameEvent(hit));
  EXPECT_EQ(hit.result().asUnsignedLong(), 1u);
  NylGlobal::str_StickyPartName.clear();
  NylGlobal::b_IsPaletteStickyOn = 0;
  QApplication::sendEvent(frame, &enter);
  EXPECT_EQ(frame->cursor().shape(), Qt::ArrowCursor);
  IEvent passed(nullptr, kMsgNonClientHitTest, 0, 0);
  EXPECT_FALSE(frame->dispatchFrameEvent(passed));
}

// A help request asked of the frame is taken by the frame's own help
// handler: an id of the designer's shows its panel 4010; the non-client
// activation and paint are taken with their results, and only they.
TEST(SizingFrame, ItsHandlersTakeHelpActivationAndPaint) {
  canvastest::guiApplication();
  testsupport::TempDir dir;
  const std::string library = canvastest::writeFrameHelpLibrary(dir.path());
  IHTMLHelpWindow help;
  help.addLibraries(library.c_str());
  NylGlobal::pNylHelp = &help;
  SizingFrameWindow frame(nullptr, 4);
  requestFrameHelp(&frame, 16730);
  EXPECT_EQ(help.shownPanel(), 4010u);
  help.hide();
  IEvent request(nullptr, kMsgHelpRequest, 16799, 0);
  EXPECT_TRUE(frame.dispatchFrameEvent(request));
  EXPECT_EQ(help.shownPanel(), 4010u);
  NylGlobal::pNylHelp = nullptr;

  const struct {
    unsigned long message;
    bool taken;
    unsigned long result;
  } cases[] = {{kMsgNonClientActivate, true, 1}, {kMsgNonClientPaint, true, 0}, {0x0F, false, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    IEvent event(nullptr, c.message, 1, 0);
    event.setResult(7);
    EXPECT_EQ(frame.dispatchFrameEvent(event), c.taken);
    EXPECT_EQ(event.result().asUnsignedLong(), c.result);
  }
}

// The designed window selected, its frame shows the selection mark in its
// border; deselected, the border is as before.
TEST(SizingFrame, TheSelectedWindowsFrameShowsItsMark) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  auto* frame = static_cast<SizingFrameWindow*>(editor.sizingFrame());
  activate(frame);
  const auto settle = [] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  editor.deselectAll();
  settle();
  ASSERT_EQ(frame->isSelected(), 0);
  const QImage plain = frame->grab().toImage();
  editor.selectGlass(editor.pdesignGlassAsGlass(), 1);
  settle();
  EXPECT_EQ(frame->isSelected(), 1);
  const QImage marked = frame->grab().toImage();
  EXPECT_NE(marked, plain);
  // The mark lies in the border: its left side.
  bool inBorder = false;
  for (int y = 0; y < marked.height(); ++y) inBorder = inBorder || marked.pixelColor(4, y) != plain.pixelColor(4, y);
  EXPECT_TRUE(inBorder);
  editor.deselectAll();
  settle();
  EXPECT_EQ(frame->isSelected(), 0);
  EXPECT_EQ(frame->grab().toImage(), plain);
}

// The window system sizing the frame (a user's drag of its border) sizes
// the designed window as the Size command does, one undo entry; the frame
// fits around it again. While the window is maximized it keeps its size.
TEST(SizingFrame, AWindowSystemSizingOfTheFrameSizesTheDesignedWindow) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  auto* frame = static_cast<SizingFrameWindow*>(editor.sizingFrame());
  activate(frame);
  PWindow* window = editor.getPWindow();
  const long width = window->_get_l_Width(f.ev()), height = window->_get_l_Height(f.ev());
  const QSize framed = frame->size();
  const auto sizeByWindowSystem = [frame](QSize size) {
    frame->windowHandle()->resize(size);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  sizeByWindowSystem(framed + QSize(40, 30));
  EXPECT_EQ(window->_get_l_Width(f.ev()), width + 40);
  EXPECT_EQ(window->_get_l_Height(f.ev()), height + 30);
  EXPECT_EQ(frame->size(), framed + QSize(40, 30));
  ASSERT_TRUE(editor.command(editcmd::kUndo));
  EXPECT_EQ(window->_get_l_Width(f.ev()), width);
  EXPECT_EQ(window->_get_l_Height(f.ev()), height);

  ASSERT_TRUE(editor.command(editcmd::kMaximize));
  ASSERT_EQ(editor.maximized(), 1);
  const long maxWidth = window->_get_l_Width(f.ev());
  const QSize maxFramed = frame->size();
  sizeByWindowSystem(maxFramed - QSize(50, 50));
  EXPECT_EQ(window->_get_l_Width(f.ev()), maxWidth);
  EXPECT_EQ(frame->size(), maxFramed) << "fitted around the window again";
}

namespace {

// An owner that keeps the rectangle it is told and the notices it hears.
struct RecordingOwner : FrameGeometryOwner {
  void frameRectangleChanged(const PartRect& r) override {
    rect = r;
    ++changes;
  }
  PartRect frameClientRectangle() const override { return rect; }
  void frameNotice(int operation) override { notices.push_back(operation); }
  void frameClientReleased(QWidget* client) override { released.push_back(client); }
  PartRect rect{10, 20, 300, 200};
  std::vector<QWidget*> released;
  int changes = 0;
  std::vector<int> notices;
};

}  // namespace

// The frame's geometry goes through its owner: a second maximize keeps the
// rectangle of the first, a restore gives it back once, and a restore of a
// window that was not maximized changes nothing; each operation tells the
// owner in its turn.
TEST(SizingFrame, TheGeometryGoesThroughTheOwnerAndMaximizeKeepsTheFirstRectangle) {
  canvastest::guiApplication();
  SizingFrameWindow frame(nullptr, 4);
  RecordingOwner owner;
  frame.setGeometryOwner(&owner);
  const PartRect first = owner.rect;
  EXPECT_EQ(frame.restoreFrame(), 0);
  EXPECT_EQ(owner.changes, 0);
  const auto desktop = IWindow::desktopRect();
  const PartRect whole{0, 0, static_cast<long>(desktop.width()), static_cast<long>(desktop.height())};
  EXPECT_EQ(frame.maximizeFrame(), 1);
  EXPECT_EQ(owner.rect, whole);
  EXPECT_EQ(frame.maximizeFrame(), 0);
  EXPECT_EQ(frame.restoreFrame(), 1);
  EXPECT_EQ(owner.rect, first);
  EXPECT_EQ(frame.restoreFrame(), 0);
  EXPECT_EQ(owner.changes, 2);

  frame.moveTo(50, 60);
  frame.setSize(120, 90);
  EXPECT_EQ(owner.rect, (PartRect{50, 60, 120, 90}));
  long x = 0, y = 0, w = 0, h = 0;
  frame.clientPosition(x, y);
  frame.clientSize(w, h);
  EXPECT_EQ((PartRect{x, y, w, h}), owner.rect);
  frame.restack();
  frame.windowRequest();
  frame.activateFrame();
  frame.showFrame();
  frame.hideFrame();
  EXPECT_EQ(owner.notices, (std::vector<int>{4, 5, 6, 7, 8}));
  EXPECT_TRUE(frame.isHidden());
}

// An attached client stands in the frame, which fits around it; the next
// one sends it back to the parent it had.
TEST(SizingFrame, AnAttachedClientGoesBackToItsParentWhenAnotherComes) {
  canvastest::guiApplication();
  QWidget home;
  auto* first = new QWidget(&home);
  first->resize(100, 50);
  auto* second = new QWidget(&home);
  second->resize(80, 40);
  SizingFrameWindow frame(nullptr, 4);
  frame.attachClient(first, QPoint(4, 20));
  EXPECT_EQ(first->parentWidget(), &frame);
  EXPECT_EQ(frame.size(), QSize(108, 74));
  frame.attachClient(second, QPoint(4, 20));
  EXPECT_EQ(first->parentWidget(), &home);
  EXPECT_EQ(second->parentWidget(), &frame);
  EXPECT_EQ(frame.clientWindow(), second);
  EXPECT_EQ(frame.size(), QSize(88, 64));
  frame.attachClient(nullptr, QPoint());
  EXPECT_EQ(second->parentWidget(), &home);
  EXPECT_EQ(frame.clientWindow(), nullptr);
}

// Each client given back is told to the owner first, the last one by the
// frame as it goes.
TEST(SizingFrame, TheOwnerHearsOfEachClientGivenBack) {
  canvastest::guiApplication();
  QWidget home;
  auto* first = new QWidget(&home);
  auto* second = new QWidget(&home);
  RecordingOwner owner;
  {
    SizingFrameWindow frame(nullptr, 4);
    frame.setGeometryOwner(&owner);
    frame.attachClient(first, QPoint(4, 20));
    frame.attachClient(first, QPoint(4, 20));
    EXPECT_TRUE(owner.released.empty()) << "the same client again stays";
    frame.attachClient(second, QPoint(4, 20));
    EXPECT_EQ(owner.released, std::vector<QWidget*>{first});
  }
  EXPECT_EQ(owner.released, (std::vector<QWidget*>{first, second}));
  EXPECT_EQ(second->parentWidget(), &home);
}

// Without an owner the rectangle is the client's own: set, the client
// stands there on the desktop (its bottom counted up) and the frame
// around it; read back, it is the same.
TEST(SizingFrame, WithoutAnOwnerTheRectangleIsTheClientsOnTheDesktop) {
  canvastest::guiApplication();
  SizingFrameWindow frame(nullptr, 4);
  auto* client = new QWidget;
  client->resize(60, 40);
  frame.attachClient(client, QPoint(4, 20));
  frame.show();
  const long desktopHeight = static_cast<long>(IWindow::desktopRect().height());
  const PartRect wanted{100, 200, 150, 80};
  frame.setRectangle(wanted);
  EXPECT_EQ(client->size(), QSize(150, 80));
  EXPECT_EQ(frame.geometry(), QRect(96, static_cast<int>(desktopHeight - 280 - 20), 158, 104));
  EXPECT_EQ(frame.rectangle(), wanted);
  frame.moveTo(120, 210);
  EXPECT_EQ(frame.rectangle(), (PartRect{120, 210, 150, 80}));
}

TEST(SizingFrame, AClientWithoutAParentOutlivesTheFrameOnTheDesktop) {
  canvastest::guiApplication();
  const QPointer<QWidget> client = new QWidget;
  client->resize(100, 50);
  {
    SizingFrameWindow frame(nullptr, 4);
    frame.attachClient(client, QPoint(4, 20));
    ASSERT_EQ(client->parentWidget(), &frame);
  }
  ASSERT_FALSE(client.isNull()) << "the frame deleted its part's window";
  EXPECT_EQ(client->parentWidget(), nullptr);
  delete client.data();
}
