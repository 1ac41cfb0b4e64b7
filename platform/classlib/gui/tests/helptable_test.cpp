// Help tables: the help window finds the panel of a window by its id.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWhatsThis>

#include <filesystem>
#include <fstream>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/resourcefile.h"
#include "platform/win/resourcescript.h"

namespace {

constexpr unsigned long kFrame = 199, kCanvas = 201, kEntry = 200, kLabel = 202, kHelp = 209, kBox = 210;

class HelpTables : public ::testing::Test {
protected:
  void SetUp() override {
    // The label has no entry of its own: it gets the canvas's panel.
    plat::writeResourceFile(dir_ / "HELPTEST.res",
                            plat::compileResourceScript("HELPTABLE 900 {\n"
                                                        "  199 9000\n"
                                                        "  201 9001\n"
                                                        "  200 9002\n"
                                                        "}\n",
                                                        "HELPTEST.rc", dir_));
    std::ofstream(dir_ / "test.hlp") << ".panel 9000 Frame\n<p>the frame</p>\n"
                                        ".panel 9001 Canvas\n<p>the canvas</p>\n"
                                        ".panel 9002 Entry\n<p>the entry field</p>\n";
  }
  testsupport::TempDir tempDir_{"classgui_helptable"};
  const std::filesystem::path& dir_ = tempDir_.path();
  IResourceLibrary lib_{(dir_ / "HELPTEST.res").c_str()};
};

TEST_F(HelpTables, PanelOfAWindowIsItsOwnOrItsNearestParents) {
  IFrameWindow frame(IString("dialog"), kFrame);
  ICanvas canvas(kCanvas, &frame, &frame);
  IEntryField entry(kEntry, &canvas, &frame);
  IStaticText label(kLabel, &canvas, &frame);
  IWindow stray(77, nullptr);
  IHTMLHelpWindow help(IResourceId(900, lib_), &frame);

  EXPECT_EQ(help.helpPanelFor(frame), 9000u);
  EXPECT_EQ(help.helpPanelFor(entry), 9002u);
  EXPECT_EQ(help.helpPanelFor(label), 9001u);
  EXPECT_EQ(help.helpPanelFor(stray), 0u);
  EXPECT_THROW(help.showHelpFor(stray), IInvalidParameter);
  // A window's own panel goes before the table's, for it and inside it.
  canvas.setHelpId(9002);
  EXPECT_EQ(help.helpPanelFor(label), 9002u);
  EXPECT_EQ(help.helpPanelFor(entry), 9002u);
  entry.setHelpId(9000);
  EXPECT_EQ(help.helpPanelFor(entry), 9000u);
  canvas.setHelpId(0);
  EXPECT_EQ(help.helpPanelFor(label), 9001u);

  help.addLibraries((dir_ / "test.hlp").string().c_str());
  help.showHelpFor(label);
  EXPECT_EQ(help.shownPanel(), 9001u);
  EXPECT_TRUE(help.isVisible());
}

TEST_F(HelpTables, HelpButtonShowsThePanelOfTheFocusWindow) {
  IFrameWindow frame(IString("dialog"), kFrame);
  ICanvas canvas(kCanvas, &frame, &frame);
  frame.setClient(&canvas);
  IEntryField entry(kEntry, &canvas, &frame);
  IPushButton helpButton(kHelp, &canvas, &frame);
  helpButton.setHelpButton();
  EXPECT_TRUE(helpButton.isHelpButton());
  IHTMLHelpWindow help(IResourceId(900, lib_), &frame);
  help.addLibraries((dir_ / "test.hlp").string().c_str());
  frame.show();

  // Nothing has the focus yet: help for the frame.
  help.showActiveHelp();
  EXPECT_EQ(help.shownPanel(), 9000u);

  entry.setFocus();
  helpButton.click();  // takes no focus, so the entry field keeps it
  EXPECT_EQ(help.shownPanel(), 9002u);
  EXPECT_TRUE(help.isVisible());

  // A help-enabled check box shows it once clicked, not for a state the
  // program gives; a box without help shows none.
  ICheckBox box(kBox, &canvas, &frame);
  for (const bool enabled : {false, true}) {
    box.enableHelp(enabled);
    EXPECT_EQ(box.isHelpEnabled(), enabled);
    help.hide();
    box.select(!box.isSelected());
    EXPECT_FALSE(help.isVisible()) << enabled;
    box.click();
    EXPECT_EQ(help.isVisible(), enabled);
  }
  EXPECT_EQ(help.shownPanel(), 9002u);
}

// The context-help button's "what's this" mode: a window clicked shows its
// own panel or its nearest parent's and the mode ends; a window whose frame
// has no help leaves the mode on.
TEST_F(HelpTables, AWindowClickedInWhatsThisModeShowsItsPanel) {
  IFrameWindow frame(kFrame, nullptr, nullptr, IRectangle(0, 0, 300, 200),
                     IFrameWindow::defaultStyle() | IFrameWindow::contextHelpButton, IString("dialog"));
  ICanvas canvas(kCanvas, &frame, &frame);
  frame.setClient(&canvas);
  IEntryField entry(kEntry, &canvas, &frame);
  IStaticText label(kLabel, &canvas, &frame);
  IHTMLHelpWindow help(IResourceId(900, lib_), &frame);
  help.addLibraries((dir_ / "test.hlp").string().c_str());
  frame.show();
  auto click = [](IWindow& window) {
    QWhatsThis::enterWhatsThisMode();
    QWidget* widget = window.impl().widget;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  };
  struct Case {
    IWindow* window;
    unsigned long panel;
  } cases[] = {{&entry, 9002}, {&label, 9001}, {&frame, 9000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    click(*c.window);
    EXPECT_EQ(help.shownPanel(), c.panel);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
  }
  IFrameWindow bare(IString("bare"), 302);
  IEntryField lone(kEntry, &bare, &bare);
  bare.show();
  click(lone);
  EXPECT_EQ(help.shownPanel(), 9000u);
  EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
  QWhatsThis::leaveWhatsThisMode();
  help.hide();
}

// A further window served by a frame's help window: its help button looks
// at the focus in that window, the frame keeps its help window, and the
// further window's part goes with it. Where no window on the way has a
// panel the subitem-not-found panel shows.
TEST_F(HelpTables, AFurtherWindowIsServedAndTakesItsPartWithIt) {
  IFrameWindow frame(IString("main"), kFrame);
  IHTMLHelpWindow help(IResourceId(900, lib_), &frame);
  help.addLibraries((dir_ / "test.hlp").string().c_str());
  {
    IFrameWindow other(IString("notebook"), 300);
    ICanvas canvas(kCanvas, &other, &other);
    other.setClient(&canvas);
    IEntryField entry(kEntry, &canvas, &other);
    IPushButton helpButton(kHelp, &canvas, &other);
    helpButton.setHelpButton();
    help.addAssociatedWindow(&other);
    other.show();
    entry.setFocus();
    helpButton.click();
    EXPECT_EQ(help.shownPanel(), 9002u) << "the entry field of the further window";
    ASSERT_NE(IHTMLHelpWindow::helpWindow(&other), nullptr);
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&frame)->helpPanelFor(frame), 9000u) << "the frame keeps it";

    IFrameWindow bare(IString("bare"), 302);
    help.addAssociatedWindow(&bare);
    EXPECT_THROW(IHTMLHelpWindow::helpWindow(&bare)->showActiveHelp(), IInvalidParameter) << "no panel";
    help.setSubitemNotFoundPanel(9001);
    IHTMLHelpWindow::helpWindow(&bare)->showActiveHelp();
    EXPECT_EQ(help.shownPanel(), 9001u);
  }
  IFrameWindow later(IString("later"), 301);
  EXPECT_EQ(IHTMLHelpWindow::helpWindow(&later), nullptr);
  EXPECT_NE(IHTMLHelpWindow::helpWindow(&frame), nullptr) << "the further window took only its own part";
  help.hide();
}

TEST_F(HelpTables, MissingOrDamagedHelpTableIsAnAccessError) {
  IFrameWindow frame(IString("dialog"), kFrame);
  EXPECT_THROW(IHTMLHelpWindow(IResourceId(901, lib_), &frame), IAccessError);
  plat::writeResourceFile(dir_ / "BROKEN.res",
                          {{{plat::ResourceType::HelpTable, 900}, std::string("\1\0\0\0\5\0\0\0", 8)}});
  IResourceLibrary broken((dir_ / "BROKEN.res").c_str());
  EXPECT_THROW(IHTMLHelpWindow(IResourceId(900, broken), &frame), IAccessError);
}

}  // namespace
