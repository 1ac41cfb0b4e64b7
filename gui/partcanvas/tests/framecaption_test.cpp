// The frame glass's caption over the designed window: its areas' hit
// codes, the minimize, maximize and close boxes, and moving the window by
// its title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QVariant>
#include <QWindow>

#include <map>
#include <string>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/framecaption.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "platform/classlib/gui/ihandler.h"

namespace {

FrameCaption* captionOf(IDesedit& editor) {
  return editor.sizingFrame()->findChild<FrameCaption*>("designcaption");
}

// Counts the events of one id that reach a window.
class EventCounter : public IHandler {
public:
  explicit EventCounter(unsigned long id) : id_(id) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == id_) ++count;
    return false;
  }
  int count = 0;

private:
  unsigned long id_;
};

// The designed window's style word: title bar, system menu, minimize and
// maximize boxes, unless told otherwise.
constexpr unsigned long kAllBoxes = 0x10CB0000;
void giveStyleWord(IDesedit& editor, unsigned long word = kAllBoxes) {
  editor.getDesWin()->setProperty("partWindowStyle", QVariant::fromValue<qulonglong>(word));
}

void press(QWidget* w, QPoint at, QEvent::Type type) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(FrameCaption, EachAreaAnswersItsHitCode) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  FrameCaption* caption = captionOf(f.editor());
  ASSERT_NE(caption, nullptr);
  giveStyleWord(f.editor());
  // Above the 400 pixels wide window, as wide as it.
  EXPECT_EQ(caption->width(), f.editor().getDesWin()->width());
  EXPECT_EQ(caption->geometry().bottom() + 1, f.editor().getDesWin()->y());
  const int w = caption->width();
  const struct {
    QPoint at;
    int code;
  } cases[] = {{{5, 9}, kHitSystemMenu}, {{100, 9}, kHitCaption},  {{w - 40, 9}, kHitMinimize},
               {{w - 24, 9}, kHitMaximize}, {{w - 8, 9}, kHitClose}, {{w + 3, 9}, kHitNowhere},
               {{100, -1}, kHitNowhere}};
  for (const auto& c : cases) EXPECT_EQ(caption->hitCode(c.at), c.code) << c.at.x() << "," << c.at.y();
  // The boxes the style word gives: a greyed box counts as the title, and
  // without a system menu there are no boxes at all.
  const struct {
    unsigned long word;
    int system, minimize, maximize, close;
  } words[] = {{0x10CA0000, kHitSystemMenu, kHitMinimize, kHitCaption, kHitClose},
               {0x10C90000, kHitSystemMenu, kHitCaption, kHitMaximize, kHitClose},
               {0x10C80000, kHitSystemMenu, kHitCaption, kHitCaption, kHitClose},
               {0x10C30000, kHitCaption, kHitCaption, kHitCaption, kHitCaption}};
  for (const auto& c : words) {
    giveStyleWord(f.editor(), c.word);
    EXPECT_EQ(caption->hitCode({5, 9}), c.system) << std::hex << c.word;
    EXPECT_EQ(caption->hitCode({w - 40, 9}), c.minimize) << std::hex << c.word;
    EXPECT_EQ(caption->hitCode({w - 24, 9}), c.maximize) << std::hex << c.word;
    EXPECT_EQ(caption->hitCode({w - 8, 9}), c.close) << std::hex << c.word;
  }
}

// The minimize box closes the design window as the close box does (a
// design window is not kept minimized).
TEST(FrameCaption, TheMinimizeAndTheCloseBoxCloseTheWindow) {
  for (const int box : {kHitMinimize, kHitClose}) {
    SCOPED_TRACE(box);
    canvastest::EditorFixture f("ORDERS.ODF", "Orders");
    FrameCaption* caption = captionOf(f.editor());
    ASSERT_NE(caption, nullptr);
    giveStyleWord(f.editor());
    ASSERT_TRUE(caption->click(box));
    EXPECT_TRUE(f.editor().glasses().empty());
  }
}

// A double click on the title opens the window's settings notebook, in
// front of the design window.
TEST(FrameCaption, ADoubleClickOnTheTitleOpensTheWindowsSettings) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  FrameCaption* caption = captionOf(f.editor());
  ASSERT_NE(caption, nullptr);
  PWindow* window = f.editor().getPWindow();
  ASSERT_EQ(window->get_pSettings(f.ev()), nullptr);
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(100, 9), caption->mapToGlobal(QPointF(100, 9)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(caption, &twice);
  EXPECT_NE(window->get_pSettings(f.ev()), nullptr);
  // The notebook stands in front of the design window that opened it.
  QWindow* owner = f.editor().sizingFrame()->window()->windowHandle();
  ASSERT_NE(owner, nullptr);
  int owned = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() && top->windowHandle()->transientParent() == owner) ++owned;
  EXPECT_EQ(owned, 1);
}

TEST(FrameCaption, TheBoxesMinimizeMaximizeAndCloseTheWindow) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  FrameCaption* caption = captionOf(editor);
  ASSERT_NE(caption, nullptr);
  giveStyleWord(editor);
  EXPECT_FALSE(caption->click(kHitCaption));
  // The system-menu box opens the window's system menu, with the items
  // that apply now.
  const auto systemMenu = [caption] {
    std::map<std::string, bool> items;
    EXPECT_TRUE(caption->click(kHitSystemMenu));
    QMenu* menu = caption->findChild<QMenu*>("designsystemmenu");
    if (!menu) return items;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) items[a->text().toStdString()] = a->isEnabled();
    delete menu;
    return items;
  };
  using Items = std::map<std::string, bool>;
  EXPECT_EQ(systemMenu(),
            (Items{{"Restore", false}, {"Move", true}, {"Size", true}, {"Minimize", true}, {"Maximize", true}, {"Close", true}}));
  ASSERT_TRUE(editor.command(editcmd::kMaximize));
  EXPECT_EQ(systemMenu(),
            (Items{{"Restore", true}, {"Move", false}, {"Size", false}, {"Minimize", true}, {"Maximize", false}, {"Close", true}}));
  ASSERT_TRUE(editor.command(editcmd::kRestore));
  // Without the maximize button its item is greyed.
  giveStyleWord(editor, kAllBoxes & ~0x10000UL);
  EXPECT_EQ(systemMenu(),
            (Items{{"Restore", false}, {"Move", true}, {"Size", true}, {"Minimize", true}, {"Maximize", false}, {"Close", true}}));
  giveStyleWord(editor);

  ASSERT_TRUE(caption->click(kHitMaximize));
  EXPECT_EQ(editor.maximized(), 1);
  EXPECT_EQ(caption->width(), editor.getDesWin()->width());
  ASSERT_TRUE(caption->click(kHitMaximize));
  EXPECT_EQ(editor.maximized(), 0);


  // In sticky creation the boxes are the window's.
  NylGlobal::b_IsPaletteStickyOn = 1;
  EXPECT_FALSE(caption->click(kHitClose));
  NylGlobal::b_IsPaletteStickyOn = 0;
  ASSERT_TRUE(caption->click(kHitClose));
  EXPECT_TRUE(editor.glasses().empty());
}

TEST(FrameCaption, DraggingTheTitleMovesTheWindowUnlessItIsMaximized) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  PWindow* window = editor.getPWindow();
  FrameCaption* caption = captionOf(editor);
  ASSERT_NE(caption, nullptr);
  const long left = window->_get_l_Left(f.ev()), bottom = window->_get_l_Bottom(f.ev());
  press(caption, {100, 9}, QEvent::MouseButtonPress);
  press(caption, {130, 29}, QEvent::MouseButtonRelease);
  EXPECT_EQ(window->_get_l_Left(f.ev()), left + 30);
  EXPECT_EQ(window->_get_l_Bottom(f.ev()), bottom - 20);
  EXPECT_TRUE(editor.selection().contains(editor.pdesignGlassAsGlass()));
  ASSERT_EQ(editor.undo(), 1);
  EXPECT_EQ(window->_get_l_Left(f.ev()), left);
  // A palette part loaded for creation: the title is no handle.
  NylGlobal::b_IsPaletteStickyOn = 1;
  press(caption, {100, 9}, QEvent::MouseButtonPress);
  press(caption, {130, 29}, QEvent::MouseButtonRelease);
  NylGlobal::b_IsPaletteStickyOn = 0;
  EXPECT_EQ(window->_get_l_Left(f.ev()), left);

  ASSERT_TRUE(editor.command(editcmd::kMaximize));
  const long maxLeft = window->_get_l_Left(f.ev());
  press(caption, {100, 9}, QEvent::MouseButtonPress);
  press(caption, {130, 29}, QEvent::MouseButtonRelease);
  EXPECT_EQ(window->_get_l_Left(f.ev()), maxLeft);
  // A box pressed and let go elsewhere does nothing.
  press(caption, {caption->width() - 8, 9}, QEvent::MouseButtonPress);
  press(caption, {100, 9}, QEvent::MouseButtonRelease);
  EXPECT_FALSE(editor.glasses().empty());
}

TEST(FrameCaption, PopUpMenusFollowTheWindowAndComeBackWithTheUndo) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.setptargetGlass(editor.pdesignGlassAsGlass());
  ASSERT_EQ(editor.createPartsAt("KAPESPopUpMenu", QPoint(200, 150), 1), 1);
  PWindow* menu = nullptr;
  for (IGlass* child : editor.pdesignGlassAsGlass()->children())
    if (child->isPopUpMenuPart()) menu = child->part();
  ASSERT_NE(menu, nullptr);
  const long left = menu->_get_l_Left(f.ev()), bottom = menu->_get_l_Bottom(f.ev());
  FrameCaption* caption = captionOf(editor);
  ASSERT_NE(caption, nullptr);
  press(caption, {100, 9}, QEvent::MouseButtonPress);
  press(caption, {130, 29}, QEvent::MouseButtonRelease);
  // 30 to the right and 20 down on the desktop: the stored bottom counts up.
  EXPECT_EQ(menu->_get_l_Left(f.ev()), left + 30);
  EXPECT_EQ(menu->_get_l_Bottom(f.ev()), bottom - 20);
  ASSERT_EQ(editor.undo(), 1);
  EXPECT_EQ(menu->_get_l_Left(f.ev()), left);
  EXPECT_EQ(menu->_get_l_Bottom(f.ev()), bottom);
  // Sizing the window by its right and bottom edges keeps its top left
  // corner: the menu stays.
  PWindow* window = editor.getPWindow();
  auto op = std::make_unique<MoveOperation>(
      &editor, window->_get_ul_ID(f.ev()),
      PartRect{window->_get_l_Left(f.ev()), window->_get_l_Bottom(f.ev()), window->_get_l_Width(f.ev()),
               window->_get_l_Height(f.ev())},
      PartRect{window->_get_l_Left(f.ev()), window->_get_l_Bottom(f.ev()) - 40, window->_get_l_Width(f.ev()) + 50,
               window->_get_l_Height(f.ev()) + 40});
  ASSERT_EQ(op->redo(), 1);
  EXPECT_EQ(menu->_get_l_Left(f.ev()), left);
  EXPECT_EQ(menu->_get_l_Bottom(f.ev()), bottom);
}

TEST(FrameCaption, EachNewRectangleOfTheWindowIsToldToTheNoticeWindow) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  IWindow notice(1, nullptr);
  EventCounter counter(editcmd::kFrameResized);
  counter.handleEventsFor(&notice);
  editor.setNotifyWindow(&notice);
  FrameCaption* caption = captionOf(editor);
  ASSERT_NE(caption, nullptr);
  press(caption, {100, 9}, QEvent::MouseButtonPress);
  press(caption, {130, 29}, QEvent::MouseButtonRelease);
  EXPECT_EQ(counter.count, 1);
  ASSERT_EQ(editor.undo(), 1);
  EXPECT_EQ(counter.count, 2);
  // A part of the window moved leaves the window where it is: no notice.
  editor.moveParts({{f.glass("OKButton"), f.glass("OKButton")->rectInDesign().translated(5, 5)}});
  EXPECT_EQ(counter.count, 2);
  ASSERT_TRUE(editor.command(editcmd::kMaximize));
  EXPECT_EQ(counter.count, 3);
  // Without a notice window nothing is sent.
  editor.setNotifyWindow(nullptr);
  ASSERT_TRUE(editor.command(editcmd::kRestore));
  EXPECT_EQ(counter.count, 3);
  counter.stopHandlingEventsFor(&notice);
}

}  // namespace

// The designer minimized hides the windows of every editor's pop-up menu
// parts; restored, it shows them again.
TEST(FrameCaption, PopUpMenusHideWhileTheDesignerIsMinimized) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.setptargetGlass(editor.pdesignGlassAsGlass());
  ASSERT_EQ(editor.createPartsAt("KAPESPopUpMenu", QPoint(200, 150), 1), 1);
  editor.setptargetGlass(nullptr);
  QWidget* window = nullptr;
  for (IGlass* child : editor.pdesignGlassAsGlass()->children())
    if (child->isPopUpMenuPart()) window = child->ownWindow();
  ASSERT_NE(window, nullptr);
  window->show();
  SaveableWindow::Minimizing();
  EXPECT_FALSE(window->isVisible());
  SaveableWindow::Restoring();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(SaveableWindow::NumberOfWindows(), 1u);
  EXPECT_EQ(SaveableWindow::ActiveWindow(), &editor);
  editor.selectGlass(f.glass("OKButton"), 1);
  SaveableWindow::DeactivateAllWindows();
  EXPECT_EQ(SaveableWindow::ActiveWindow(), nullptr);
  EXPECT_TRUE(editor.selection().empty());
}
