// The frame window's styles, tips, help, status area and progress bar,
// made through the library's entries with a double of the run-time side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QWindow>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/live/framehelp.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/partstyle.h"
#include "runtime/partrun/tests/runtimedouble.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/resourcefile.h"
#include "platform/win/resourcescript.h"

namespace partrun {
namespace {

// A component whose help lists some panels and records the ones shown.
class HelpComponent : public testing::ComponentDouble {
public:
  bool isListedNumber(std::uint32_t number) override { return listed.count(number) != 0; }
  void showHelp(std::uint32_t panel) override { shown.push_back(panel); }
  IString helpPanelText(std::uint32_t panel) override {
    return listed.count(panel) ? IString(("<p>Panel " + std::to_string(panel) + "</p>").c_str()) : IString();
  }
  std::set<std::uint32_t> listed;
  std::vector<std::uint32_t> shown;
};

// A status bar of two panes (60 and 40 per cent) below the client area.
const char* const kStatusBarRecord = "STATUS Win1 9 0 393216 0 6000 4000 0 0 0 0";

constexpr std::uint32_t kDefaultFrame = IFrameWindow::titleBar | IFrameWindow::systemMenu |
                                        IFrameWindow::minimizeButton | IFrameWindow::maximizeButton |
                                        IFrameWindow::sizingBorder | IFrameWindow::visible;

TEST(PartStyle, PairFromTheStoredPiece) {
  struct Case {
    const char* what;
    std::uint32_t major, styles, styles2, styles3, styles4;
    std::uint32_t style, extended;
  };
  const Case cases[] = {
      {"old record: designer bits, default frame", 0, 0, 0, 7, 7, kDefaultFrame, kTaskListStyle},
      {"old record: off the task list, with icon", 0, kDesignNoTaskList | kDesignIcon, 0, 0, 0, kDefaultFrame,
       kIconStyle},
      {"old record: no title, no sizing border", 0, kDesignNoTitle | kDesignNoSizing, 0, 0, 0,
       (kDefaultFrame & ~(IFrameWindow::titleBar | IFrameWindow::sizingBorder)) | IFrameWindow::dialogBorder,
       kTaskListStyle},
      {"stored words both 0: converted alone", 3, kDesignNoMaximize, 0x40, 0, 0,
       kDefaultFrame & ~IFrameWindow::maximizeButton, kTaskListStyle | 0x40},
      {"a stored word taken as it is", 3, kDesignNoTitle, 0, 0x21, 0, 0x21, 0},
      {"the other stored word", 6, 0, 0, 0, kIconStyle, 0, kIconStyle},
  };
  for (const Case& k : cases) {
    StylePiece piece;
    piece.styles = k.styles;
    piece.styles2 = k.styles2;
    piece.styles3 = k.styles3;
    piece.styles4 = k.styles4;
    std::uint32_t style = 1, extended = 1;
    convertPartStyle(piece, k.major, IString("KAPESFrameWindow"), style, extended);
    EXPECT_EQ(style, k.style) << k.what;
    EXPECT_EQ(extended, k.extended) << k.what;
  }
  // Other types keep their words.
  StylePiece piece;
  piece.styles = 0x1234;
  std::uint32_t style = 0, extended = 0;
  convertPartStyle(piece, 0, IString("KAPESPushButton"), style, extended);
  EXPECT_EQ(style, 0x1234u);
  EXPECT_EQ(extended, 0u);
}

class FrameServicesTest : public ::testing::Test {
protected:
  controlkit::DControl* make(const char* type, const std::string& record, controlkit::DControl* parent) {
    auto part = std::make_unique<Part>();
    EXPECT_EQ(createPersistentControl(type, &part->persistent), 0);
    part->persistent->restore(record.c_str());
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
  // The frame record with its style words, its flags center, context help and focus help.
  static std::string frameRecord(const std::string& styles, const std::string& flags) {
    std::string r = testing::kFrameRecord;
    r.replace(r.find(" 0 0 0 0 1 1 1 "), 15, " " + styles + " 1 1 1 ");
    r.replace(r.rfind(" 0 0 0 0"), 8, " " + flags + " 0");
    return r;
  }
  FrameWindowDControl& makeFrame(const std::string& record = testing::kFrameRecord) {
    frame = make("KAPESFrameWindow", record, nullptr);
    return *static_cast<FrameWindowDControl*>(frame);
  }
  void TearDown() override {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      if ((*it)->object.dcontrol) destroyDynamicControl((*it)->object.dcontrol);
      destroyPersistentControl((*it)->persistent);
    }
  }
  std::int32_t set(const char* name, std::int32_t number) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return frame->setAttributeValue(name, &type, &number);
  }
  struct Part {
    PControl* persistent = nullptr;
    testing::PartDouble object;
  };
  HelpComponent component;
  std::vector<std::unique_ptr<Part>> parts;
  controlkit::DControl* frame = nullptr;
};

TEST_F(FrameServicesTest, FrameOffTheTaskListIsOwnedByAHiddenToolWindow) {
  // No task-list style; the icon style without an icon of the frame's id; context help.
  FrameWindowDControl& part = makeFrame(frameRecord("0 0 1 2", "0 1 0"));
  ASSERT_NE(part.taskListHider(), nullptr);
  EXPECT_FALSE(part.taskListHider()->isVisible());
  EXPECT_EQ(part.window()->owner(), part.taskListHider());
  EXPECT_EQ(part.extendedStyle() & (kToolWindowExtended | kIconStyle | kContextHelpExtended),
            kToolWindowExtended | kContextHelpExtended);
  EXPECT_NE(part.style() & IFrameWindow::contextHelpButton, 0u);
  EXPECT_TRUE(part.services().contextHelp());
  // The owner is a tool window and the frame its transient window, which
  // keeps the frame off the task list; the frame itself stays a window.
  QWidget* hider = part.taskListHider()->impl().widget;
  QWidget* unlisted = part.window()->impl().widget;
  EXPECT_EQ(hider->windowType(), Qt::Tool);
  EXPECT_EQ(unlisted->windowType(), Qt::Window);
  ASSERT_NE(unlisted->windowHandle(), nullptr);
  EXPECT_EQ(unlisted->windowHandle()->transientParent(), hider->windowHandle());
  part.window()->show();
  EXPECT_FALSE(hider->isVisible());

  // With the task-list style the frame has no hidden owner and is listed.
  FrameWindowDControl& listed = makeFrame(frameRecord("0 0 1 1", "0 0 0"));
  EXPECT_EQ(listed.taskListHider(), nullptr);
  EXPECT_FALSE(listed.services().contextHelp());
  QWidget* shown = listed.window()->impl().widget;
  listed.window()->show();
  EXPECT_EQ(shown->windowType(), Qt::Window);
  ASSERT_NE(shown->windowHandle(), nullptr);
  EXPECT_EQ(shown->windowHandle()->transientParent(), nullptr);
}

// The icon and the accelerator table of the frame's id come from the
// application's resources when the frame's style asks for them, and only
// then.
TEST_F(FrameServicesTest, TheIconAndAcceleratorsOfTheFramesIdAreLoadedWhenItsStyleAsks) {
  const testsupport::TempDir dir("frameres");
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString((dir.path() / "frame.ico").string()), "ICO"));
  const std::string library = (dir.path() / "FRAME.res").string();
  plat::writeResourceFile(library, plat::compileResourceScript("ICON 1 \"frame.ico\"\nACCELERATORS 1 {\n  \"Ctrl+K\" 11\n}\n",
                                                               "FRAME.rc", dir.path()));
  IApplication::current().setUserResourceLibrary(library.c_str());
  const struct {
    const char* what;
    const char* styles;
    bool icon, accelerators;
  } cases[] = {
      {"icon and accelerator styles", "0 0 1 7", true, true},
      {"icon style", "0 0 1 3", true, false},
      {"neither", "0 0 1 1", false, false},
  };
  for (const auto& c : cases) {
    FrameWindowDControl& part = makeFrame(frameRecord(c.styles, "0 0 0"));
    auto* frameWindow = static_cast<IFrameWindow*>(part.window());
    EXPECT_EQ(frameWindow->hasIcon(), c.icon) << c.what;
    EXPECT_EQ(!frameWindow->impl().widget->windowIcon().isNull(), c.icon) << c.what;
    ASSERT_EQ(part.accelerator() != nullptr, c.accelerators) << c.what;
    if (c.accelerators) {
      EXPECT_EQ(part.accelerator()->commandFor("Ctrl+K"), 11u) << c.what;
    }
  }
  IApplication::current().setUserResourceLibrary(nullptr);
}

TEST_F(FrameServicesTest, TipsShowOverTheirWindowAndFollowShowTips) {
  makeFrame();
  controlkit::DControl* button = make("KAPESPushButton", testing::kButtonRecord, frame);
  FrameServices& services = static_cast<FrameWindowDControl*>(frame)->services();
  frame->window()->show();
  QWidget* widget = button->window()->impl().widget;
  auto enter = [&] {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
    QEvent in(QEvent::Enter);
    QApplication::sendEvent(widget, &in);
  };
  enter();
  IWindow& tip = services.tipTextWindow();
  EXPECT_EQ(tip.text(), "Press me");
  EXPECT_TRUE(tip.isVisible());
  // Below the button, inside the frame.
  EXPECT_GE(tip.rect().minY(), button->window()->rect().maxY());

  ASSERT_EQ(set("SHOWTIPS", 0), 0);
  EXPECT_FALSE(tip.isVisible());
  enter();
  EXPECT_FALSE(tip.isVisible());
  ASSERT_EQ(set("SHOWTIPS", 1), 0);
  enter();
  EXPECT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.text(), "Press me");

  // Unregistering keeps the text for later; an unknown or never-registered window is accepted.
  EXPECT_EQ(frame->window()->sendEvent(kTipRegisterEvent, button->window()->handle().asUnsigned(), 0)
                .asUnsignedLong(),
            1u);
  EXPECT_EQ(frame->window()->sendEvent(kTipRegisterEvent, 0xFFFFFF0u, 0).asUnsignedLong(), 1u);
  EXPECT_EQ(services.tipTextFor(button->window()->handle()), "Press me");
}

TEST_F(FrameServicesTest, StatusAreaAndProgressBar) {
  makeFrame();
  FrameServices& services = static_cast<FrameWindowDControl*>(frame)->services();
  IString text("Ready");
  VUV_ATTR_TYPE stringType = controlkit::VUV_STRING;
  // The text set before the area exists is shown in it.
  ASSERT_EQ(frame->setAttributeValue("PANETEXT", &stringType, &text), 0);
  EXPECT_EQ(services.statusWindow(), nullptr);
  ASSERT_EQ(set("STATUSBAR", 1), 0);
  ASSERT_NE(services.statusWindow(), nullptr);
  EXPECT_EQ(services.statusWindow()->paneText(0), "Ready");
  EXPECT_TRUE(services.statusWindow()->hasSizeGrip());  // below the client of a sizable frame
  text = IString(" *MSG0001");
  ASSERT_EQ(frame->setAttributeValue("PANETEXT", &stringType, &text), 0);
  EXPECT_EQ(services.statusWindow()->paneText(0), "resolved  *MSG0001");

  // SBSTYLE 1 while sunken changes nothing; 3 (no border) makes the area again.
  IStatusBar* first = services.statusWindow();
  ASSERT_EQ(set("SBSTYLE", 1), 0);
  EXPECT_EQ(services.statusWindow(), first);
  ASSERT_EQ(set("SBSTYLE", 3), 0);
  EXPECT_NE(services.statusWindow(), nullptr);
  EXPECT_EQ(services.statusWindow()->paneText(0), "resolved  *MSG0001");

  // The progress bar goes above the client area while the status area is below it.
  // No bar yet: a step and a step size do nothing; the new bar steps by 10.
  ASSERT_EQ(set("PBSTEP", 1), 0);
  ASSERT_EQ(set("PBSTEPSIZE", 3), 0);
  ASSERT_EQ(set("PROGRESBAR", 1), 0);
  ASSERT_NE(services.progressWindow(), nullptr);
  // As high as a vertical scroll bar's arrow.
  EXPECT_EQ(services.progressWindow()->rect().height(),
            QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  ASSERT_EQ(set("PBSTEP", 1), 0);
  EXPECT_EQ(services.progressWindow()->value(), 10u);
  ASSERT_EQ(set("PBRANGE", 70000), 0);
  EXPECT_EQ(services.progressWindow()->maximum(), 4464u);
  ASSERT_EQ(set("PBSTEPSIZE", 1000), 0);
  ASSERT_EQ(set("PBSTEP", 1), 0);
  ASSERT_EQ(set("PBSTEP", 1), 0);
  EXPECT_EQ(services.progressWindow()->value(), 2010u);
  ASSERT_EQ(set("PBPOSITION", 30), 0);
  EXPECT_EQ(services.progressWindow()->value(), 30u);

  // SBPOSITION moves the area above; a query answers 1. Made again above
  // the client, or below it beside the progress bar, it has no grip.
  ASSERT_EQ(set("SBPOSITION", 1), 0);
  EXPECT_FALSE(services.statusAtBottom());
  std::int32_t position = 0;
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
  ASSERT_EQ(frame->queryAttributeValue("SBPOSITION", &ulong, &position), 0);
  EXPECT_EQ(position, 1);
  EXPECT_FALSE(services.statusWindow()->hasSizeGrip());
  ASSERT_EQ(set("SBPOSITION", 2), 0);
  EXPECT_TRUE(services.statusAtBottom());
  EXPECT_FALSE(services.statusWindow()->hasSizeGrip());
  ASSERT_EQ(set("SBPOSITION", 1), 0);

  // The descriptor's value checks.
  struct Refused {
    const char* name;
    std::int32_t value;
  };
  for (const Refused& r : {Refused{"STATUSBAR", 2}, Refused{"SBSTYLE", 4}, Refused{"SBSTYLE", 0},
                           Refused{"SBPOSITION", 3}, Refused{"PROGRESBAR", 2}, Refused{"PBSTEP", 2}})
    EXPECT_EQ(set(r.name, r.value), 39) << r.name << " " << r.value;
  EXPECT_EQ(frame->queryAttributeValue("PANETEXT", &stringType, &text), 38);

  ASSERT_EQ(set("STATUSBAR", 0), 0);
  ASSERT_EQ(set("PROGRESBAR", 0), 0);
  EXPECT_EQ(services.statusWindow(), nullptr);
  EXPECT_EQ(services.progressWindow(), nullptr);
  // A bar made again starts from its own step, not the last one's.
  ASSERT_EQ(set("PROGRESBAR", 1), 0);
  ASSERT_EQ(set("PBSTEP", 1), 0);
  EXPECT_EQ(services.progressWindow()->value(), 10u);
}

// The frame's own status area of a frame the user cannot size has no grip.
TEST_F(FrameServicesTest, AFixedFramesStatusAreaHasNoSizeGrip) {
  makeFrame(frameRecord("16 0 0 0", "0 0 0"));
  ASSERT_EQ(static_cast<FrameWindowDControl*>(frame)->style() & IFrameWindow::sizingBorder, 0u);
  ASSERT_EQ(set("STATUSBAR", 1), 0);
  FrameServices& services = static_cast<FrameWindowDControl*>(frame)->services();
  ASSERT_NE(services.statusWindow(), nullptr);
  EXPECT_TRUE(services.statusAtBottom());
  EXPECT_FALSE(services.statusWindow()->hasSizeGrip());
}

// A status bar part lends its bar to the frame: the frame's status text goes
// into its first pane, and the frame and the part show and hide it alike.
TEST_F(FrameServicesTest, AStatusBarPartIsTheFramesStatusArea) {
  makeFrame();
  FrameServices& services = static_cast<FrameWindowDControl*>(frame)->services();
  controlkit::DControl* bar = make("KAPESStatusBar", kStatusBarRecord, frame);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(services.statusWindow(), bar->window());
  EXPECT_TRUE(services.isStatusExtension());
  IString text("Saved");
  VUV_ATTR_TYPE stringType = controlkit::VUV_STRING;
  ASSERT_EQ(frame->setAttributeValue("PANETEXT", &stringType, &text), 0);
  EXPECT_EQ(static_cast<IStatusBar*>(bar->window())->paneText(0), "Saved");
  // A text that looks like markup shows as written, tags and all.
  const char* const marked = "<h1>Big</h1>";
  IString markedText(marked);
  ASSERT_EQ(frame->setAttributeValue("PANETEXT", &stringType, &markedText), 0);
  const auto panes = bar->window()->impl().widget->findChildren<QLabel*>();
  ASSERT_FALSE(panes.empty());
  EXPECT_GE(panes.front()->sizeHint().width(), panes.front()->fontMetrics().horizontalAdvance(marked));
  auto barVisible = [&] {
    std::int32_t shown = -1;
    VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
    EXPECT_EQ(bar->queryAttributeValue("VISIBLE", &ulong, &shown), 0);
    return shown;
  };
  std::int32_t off = 0, on = 1;
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
  ASSERT_EQ(bar->setAttributeValue("VISIBLE", &ulong, &off), 0);
  EXPECT_FALSE(services.isStatusExtension());
  ASSERT_EQ(bar->setAttributeValue("VISIBLE", &ulong, &on), 0);
  EXPECT_TRUE(services.isStatusExtension());
  // STATUSBAR 0 takes the lent bar out; the part keeps it and shows it again itself.
  ASSERT_EQ(set("STATUSBAR", 0), 0);
  EXPECT_EQ(services.statusWindow(), nullptr);
  EXPECT_EQ(barVisible(), 0);
  ASSERT_EQ(bar->setAttributeValue("VISIBLE", &ulong, &on), 0);
  EXPECT_EQ(barVisible(), 1);
  // The frame's own area again, while the part lives on.
  ASSERT_EQ(set("STATUSBAR", 1), 0);
  EXPECT_NE(services.statusWindow(), bar->window());
}

// A part's saved strike-out and underscore reach its font, and the
// attributes read and set them.
TEST_F(FrameServicesTest, FontUnderscoreAndStrikeoutOfAPart) {
  makeFrame();
  std::string record = testing::kButtonRecord;
  record.replace(record.find(" 1 %&&% 0 0 9 0 0 0 0 0 "), 24, " 0 %&Sans&% 0 0 9 1 0 0 0 0 ");
  controlkit::DControl* button = make("KAPESPushButton", record, frame);
  auto query = [&](const char* name) {
    std::int32_t v = -1;
    VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
    EXPECT_EQ(button->queryAttributeValue(name, &ulong, &v), 0) << name;
    return v;
  };
  EXPECT_EQ(query("FONTSTRIKE"), 1);
  EXPECT_EQ(query("FONTUNDER"), 0);
  std::int32_t on = 1, off = 0;
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
  ASSERT_EQ(button->setAttributeValue("FONTUNDER", &ulong, &on), 0);
  ASSERT_EQ(button->setAttributeValue("FONTSTRIKE", &ulong, &off), 0);
  EXPECT_EQ(query("FONTUNDER"), 1);
  EXPECT_EQ(query("FONTSTRIKE"), 0);
  EXPECT_TRUE(button->window()->font().isUnderscore());
}

// F1 on a drawn part, where the focus is, shows the part's panel; the
// pointer moving from one drawn part to another is MOUSEEXIT of the one and
// MOUSEENTER of the other.
TEST_F(FrameServicesTest, DrawnPartsTakeTheHelpKeyAndTellThePointersComingAndGoing) {
  makeFrame();
  const char* const linked = " 2 MOUSEENTER 0 ENTERED -1 MOUSEEXIT 0 LEFT -1";
  const std::pair<const char*, std::string> drawn[] = {
      {"KAPESCalendar", std::string("CAL1 Win1 50 0 0 10 200 210 180 0 0 0 0 %&&%") + linked},
      {"KAPESGraph", std::string("GR1 Win1 51 0 0 230 200 150 150 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
                                 "256 %&Sales&% %&Month&% %&Units&%") + linked},
      {"KAPESGraphicPushButton", std::string("GPB Win1 52 0 0 10 260 64 48 0 1 1 %&&% 0 0 0 %&&% 0") + linked},
      {"KAPESImage", std::string("IMG Win1 53 0 0 100 260 64 48 0 1 1 1 0 %&&% 0 %&&% 0 0") + linked},
  };
  std::vector<controlkit::DControl*> parts;
  for (const auto& [type, record] : drawn) {
    parts.push_back(make(type, record.c_str(), frame));
    ASSERT_TRUE(parts.back()) << type;
  }
  frame->window()->show();
  QApplication::setActiveWindow(frame->window()->impl().widget->window());
  component.listed = {50, 51, 52, 53};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    controlkit::DControl* part = parts[i];
    SCOPED_TRACE(part->partName());
    part->window()->setFocus();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : part->window()->impl().widget.data();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    ASSERT_FALSE(component.shown.empty());
    EXPECT_EQ(component.shown.back(), static_cast<std::uint32_t>(50 + i)) << (target ? target->metaObject()->className() : "");
  }
  component.events.clear();
  for (controlkit::DControl* part : parts) {
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(part->window()->impl().widget.data(), &move);
    QApplication::sendEvent(part->window()->impl().widget.data(), &move);
  }
  std::vector<std::string> seen;
  for (const std::string& e : component.events)
    if (e.find("MOUSEENTER") != std::string::npos || e.find("MOUSEEXIT") != std::string::npos) seen.push_back(e);
  EXPECT_EQ(seen, (std::vector<std::string>{"EVENT CAL1 MOUSEENTER", "EVENT CAL1 MOUSEEXIT", "EVENT GR1 MOUSEENTER",
                                            "EVENT GR1 MOUSEEXIT", "EVENT GPB MOUSEENTER", "EVENT GPB MOUSEEXIT",
                                            "EVENT IMG MOUSEENTER"}));
}

TEST_F(FrameServicesTest, HelpRequestsShowTheirPanels) {
  makeFrame();
  controlkit::DControl* field = make("KAPESEntryField", testing::kFieldRecord, frame);
  FrameServices& services = static_cast<FrameWindowDControl*>(frame)->services();
  frame->window()->show();
  auto pressF1 = [](IWindow* window) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(window->impl().widget, &press);
  };
  component.listed = {1, 5, 42};
  // F1 on the field: the field's panel (its id 5) through the component's help.
  pressF1(field->window());
  EXPECT_EQ(component.shown, (std::vector<std::uint32_t>{5}));
  EXPECT_EQ(services.lastHelp().command, 0u);
  // A menu's help for its item 42.
  frame->window()->sendEvent(IMessageId::help, 42, 1);
  EXPECT_EQ(component.shown.back(), 42u);
  // An id without a panel falls back to the frame's own (id 1); with neither nothing shows.
  frame->window()->sendEvent(kHelpRequestEvent, 77, 0);
  EXPECT_EQ(component.shown.back(), 1u);
  component.listed = {5};
  const std::size_t before = component.shown.size();
  frame->window()->sendEvent(kHelpRequestEvent, 77, 0);
  EXPECT_EQ(component.shown.size(), before);

  // Context help: the focused control's own help (12) in a pop-up below the
  // control, else the frame's context help (8) in a pop-up in the middle of
  // the frame; the help window shows neither. A key takes the pop-up away.
  services.enableContextHelp();
  QApplication::setActiveWindow(frame->window()->impl().widget->window());
  field->window()->setFocus();
  ASSERT_EQ(IWindow::focusWindow(), field->window());
  const std::size_t shownBefore = component.shown.size();
  auto popUpText = [&services] { return services.helpPopUpText().toStdString(); };
  frame->window()->sendEvent(kHelpRequestEvent, 5, 0);
  EXPECT_EQ(services.lastHelp().command, 12u);
  EXPECT_EQ(services.lastHelp().owner, field->window()->handle());
  EXPECT_EQ(popUpText(), "<p>Panel 5</p>");
  QWidget* fieldWidget = field->window()->impl().widget;
  EXPECT_LE((services.helpPopUp()->pos() - fieldWidget->mapToGlobal(QPoint(0, fieldWidget->height() + 2)))
                .manhattanLength(),
            4);
  component.listed = {5, 6};
  frame->window()->sendEvent(kHelpRequestEvent, 6, 0);
  EXPECT_EQ(services.lastHelp().command, 8u);
  EXPECT_EQ(services.lastHelp().owner, frame->window()->handle());
  EXPECT_EQ(popUpText(), "<p>Panel 6</p>");
  QWidget* frameWidget = frame->window()->impl().widget;
  EXPECT_LE((services.helpPopUp()->geometry().center() - frameWidget->mapToGlobal(frameWidget->rect().center()))
                .manhattanLength(),
            2);
  EXPECT_EQ(component.shown.size(), shownBefore);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(fieldWidget, &key);
  EXPECT_EQ(popUpText(), "");
}

// The frame's own help request (F1 reaching the frame) shows the frame's
// panel, or with focus help the panel of the window that has the focus.
TEST_F(FrameServicesTest, TheFramesOwnRequestFollowsFocusHelp) {
  struct Case {
    const char* flags;  // center, context help, focus help
    std::uint32_t panel;
  };
  for (const Case& k : {Case{"0 0 0", 1}, Case{"0 0 1", 5}}) {
    FrameWindowDControl& part = makeFrame(frameRecord("0 0 0 0", k.flags));
    controlkit::DControl* field = make("KAPESEntryField", testing::kFieldRecord, frame);
    component.listed = {1, 5};
    component.shown.clear();
    part.window()->show();
    QApplication::setActiveWindow(part.window()->impl().widget->window());
    field->window()->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(part.window()->impl().widget, &press);
    EXPECT_EQ(component.shown, (std::vector<std::uint32_t>{k.panel})) << k.flags;
    part.window()->hide();
  }
}

}  // namespace
}  // namespace partrun
