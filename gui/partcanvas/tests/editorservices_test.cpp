// The editor's small services: the information text, the nesting wait
// pointer, the pop-up font's name and the window's menu part.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editorservices.h"
#include "gui/partcanvas/menumanager.h"
#include "gui/partcanvas/resources.h"
#include "gui/partcanvas/tests/editorfixture.h"

namespace {

// The wait pointer shows over the application.
bool waiting() {
  const QCursor* now = QApplication::overrideCursor();
  return now && now->shape() == Qt::WaitCursor;
}

TEST(EditorServices, InfoTextNamesTheCursoredPartOrTheWindow) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  const std::string label = resourceText(resid::kPartLabelText);
  f.editor().setcursoredGlass(f.glass("OKButton"), 1);
  EXPECT_EQ(partNameInfoText(&f.editor()), label + "OKButton");
  f.editor().setcursoredGlass(f.editor().pdesignGlassAsGlass(), 1);
  QLabel line;
  VInfoArea area(&line);
  showPartNameInInfoArea(&f.editor(), &area);
  EXPECT_EQ(area.text(), label + "Orders");
  EXPECT_EQ(partNameInfoText(nullptr), "");
}

// A message shown for a while on the information line gives the line's
// text back after it, unless another text took its place meanwhile.
TEST(EditorServices, AMessageShownForAWhileGivesTheLineBack) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  QLabel line;
  VInfoArea area(&line);
  const auto wait = [](int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
  };
  area.showText("Ready");
  const std::string message = NylMessageBox::messageText(resid::kPartLabelText);
  area.setTextFor(resid::kPartLabelText, 10);
  EXPECT_EQ(area.text(), message);
  EXPECT_EQ(line.text().toStdString(), message);
  wait(50);
  EXPECT_EQ(area.text(), "Ready");
  area.setTextFor(resid::kPartLabelText, 10);
  area.showText("Other");
  wait(50);
  EXPECT_EQ(area.text(), "Other");
}

TEST(EditorServices, NestedWaitPointerStaysUntilTheOuterUseEnds) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  int outer = -1, inner = -1;
  setWaitPointer(outer);
  setWaitPointer(inner);
  EXPECT_EQ(outer, 0);
  EXPECT_EQ(inner, 1);
  setArrowPointer(inner);
  EXPECT_TRUE(waiting());
  setArrowPointer(outer);
  EXPECT_FALSE(waiting());
}

// The pair and the editor's wait pointer manager are one: either nested in
// the other keeps the wait pointer until the outer use ends.
TEST(EditorServices, WaitPointerPairNestsWithTheManager) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  int flag = -1;
  {
    const DWaitPointerManager outer;
    setWaitPointer(flag);
    EXPECT_EQ(flag, 1) << "the manager's wait pointer shows already";
    setArrowPointer(flag);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(DWaitPointerManager::depth(), 1);
  }
  EXPECT_FALSE(waiting());
  setWaitPointer(flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(DWaitPointerManager::depth(), 1) << "the pair holds a manager";
  { const DWaitPointerManager inner; }
  EXPECT_TRUE(waiting()) << "an inner manager ending leaves the pair's wait pointer";
  setArrowPointer(flag);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(DWaitPointerManager::depth(), 0);
}

TEST(EditorServices, PopupFontNameAndMenuPart) {
  QFont font("Helvetica");
  font.setPointSize(9);
  EXPECT_EQ(getPopupFontName(font), "9." + font.family().toStdString());

  canvastest::EditorFixture rules("RULES.ODF", "Rules");
  EXPECT_EQ(pfindAMenu(rules.editor()), rules.glass("Menus"));
  canvastest::EditorFixture orders("ORDERS.ODF", "Orders");
  EXPECT_EQ(pfindAMenu(orders.editor()), nullptr);

  IDesedit::SetActiveDesignEditor(&orders.editor(), 1);
  orders.editor().setcursoredGlass(orders.glass("CancelButton"), 1);
  EXPECT_EQ(PCursoredPart(), orders.glass("CancelButton")->part());
  IDesedit::SetActiveDesignEditor(nullptr, 1);
  EXPECT_EQ(PCursoredPart(), nullptr);
}

// A window with a pop-up menu and no menu bar: the pop-up menu is its menu
// part, which the step into the menu region reaches. The editor names its
// own pop-up font, which its parts' pop-up menus take.
TEST(EditorServices, APopUpMenuIsTheMenuPartOfAWindowWithoutMenuBar) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.setptargetGlass(editor.pdesignGlassAsGlass());
  ASSERT_EQ(editor.createPartsAt("KAPESPopUpMenu", QPoint(200, 150), 1), 1);
  editor.setptargetGlass(nullptr);
  IGlass* popup = nullptr;
  for (IGlass* child : editor.pdesignGlassAsGlass()->children())
    if (child->isPopUpMenuPart()) popup = child;
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(pfindAMenu(editor), popup);
  EXPECT_EQ(editor.getPopupFontName(), getPopupFontName(QFont()));
  EXPECT_EQ(editor.popupFont(), QFont());
  QMenu* shown = MenuManager::showPartMenu(editor, popup, QPoint(10, 10));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->font(), editor.popupFont());
  EXPECT_EQ(getPopupFontName(shown->font()), editor.getPopupFontName()) << "the menu takes the font the editor names";
  shown->close();
}

}  // namespace
