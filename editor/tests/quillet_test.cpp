// The editor embedded in a window of the class library, as the designers
// use it: a view of a file in an editor window, commands and queries.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/iheadless.h"
#include "editor/editarea.h"
#include "editor/iquillet.h"
#include "editor/tests/editorfixture.h"

namespace {

void ensureApplication() {
  static int argc = 1;
  static char name[] = "editorquillet_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace

class QuilletTest : public EditorTest {
protected:
  void SetUp() override {
    ensureApplication();
    EditorTest::SetUp();
  }
};

TEST_F(QuilletTest, AViewInAnEditorWindowTakesCommandsAndQueries) {
  const auto file = dirs.path() / "ACTIONS.IRP";
  std::ofstream(file) << "  EVAL a = b\n  ERROR here\n  DSPLY a\n";
  IFrameWindow frame(IString("Designer"), 100);
  auto* window = new IQuilletWindow(101, &frame, &frame);
  frame.setClient(window);
  frame.sizeTo(ISize(640, 240));
  IQuilletView view(("\"" + file.string() + "\"").c_str(), window, "RPGLE400");
  ASSERT_EQ(view.lasterror(), kEditLoaded);
  ASSERT_NE(view.editorView(), nullptr);
  EXPECT_EQ(view.editorView()->doc->docType, "RPGLE400");
  EXPECT_EQ(IQuilletView::currentView(), &view);
  EXPECT_EQ(view.quilletWindow(), window);
  // Plug-ins find the view's window by the handle the editor answers.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(EditQueryCurrentView(nullptr)), window->handle().asUnsigned());

  IString value;
  EXPECT_EQ(std::string(view.query("NAME", value)), file.string());
  EXPECT_EQ(view.doit("FIND LINE 3").lasterror(), kEditOk);
  EXPECT_EQ(std::string(view.query("LINENUMBER", value)), "3");
  // A block a command marks is shown in the designer's editor window too.
  EXPECT_EQ(view.doit("BLOCK MARK ELEMENT").lasterror(), kEditOk);
  QApplication::processEvents();
  EXPECT_EQ(window->area()->textCursor().selectedText().toStdString(), "  DSPLY a");
  EXPECT_EQ(view.doit("CLEAR").lasterror(), kEditOk);
  EXPECT_EQ(view.doit("NOSUCH").lasterror(), kEditUnknownCommand);
  EXPECT_EQ(view.doit("INSERT", "  DSPLY b").lasterror(), kEditOk);
  EXPECT_EQ(IQuilletView::quilletDoit("SAVE"), kEditOk);
  EXPECT_EQ(testsupport::readFile(file), "  EVAL a = b\n  ERROR here\n  DSPLY a\n  DSPLY b\n");
  IQuilletView::quilletQuery("DOCNUM", value);
  EXPECT_EQ(std::string(value), "1");

  frame.show();
  QApplication::processEvents();
  const auto png = std::filesystem::path(TEST_OUTPUT_DIR) / "quilletwindow.png";
  EXPECT_TRUE(saveWindowAsPng(frame, IString(png.string().c_str())));
}

TEST_F(QuilletTest, AViewOfAFileThatCannotBeReadReportsIt) {
  IFrameWindow frame(IString("Designer"), 100);
  auto* window = new IQuilletWindow(101, &frame, &frame);
  IQuilletView view("", window);
  EXPECT_EQ(view.lasterror(), kEditBadOperand);
  EXPECT_EQ(view.doit("SSHOW").lasterror(), kEditNoDocument);
  IString value("unchanged");
  EXPECT_EQ(std::string(view.query("NAME", value)), "unchanged");
}

namespace {

// Counts the second button's presses and releases the window's handlers get.
class SecondClicks : public IMouseHandler {
 public:
  int downs = 0, ups = 0;
  IPoint last;

 protected:
  bool mouseClicked(IMouseClickEvent& event) override {
    if (event.mouseButton() != IMouseClickEvent::button2) return false;
    (event.mouseAction() == IMouseClickEvent::up ? ups : downs) += 1;
    last = event.mousePosition();
    return true;
  }
};

}  // namespace

// A right click in the text reaches the window's handlers, at its point in
// the text, and the text's own pop-up menu is not asked for.
TEST_F(QuilletTest, TheSecondButtonsClicksInTheTextReachTheWindowsHandlers) {
  IFrameWindow frame(IString("Designer"), 100);
  auto* window = new IQuilletWindow(101, &frame, &frame);
  frame.setClient(window);
  frame.sizeTo(ISize(640, 240));
  SecondClicks clicks;
  clicks.handleEventsFor(window);
  QWidget* text = window->area()->viewport();
  const QPointF at(30, 12);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent click(type, at, text->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(text, &click);
  }
  EXPECT_EQ(clicks.downs, 1);
  EXPECT_EQ(clicks.ups, 1);
  EXPECT_EQ(clicks.last, IPoint(30, 12));
  QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(30, 12), text->mapToGlobal(QPoint(30, 12)));
  EXPECT_TRUE(QApplication::sendEvent(text, &asked)) << "taken before the text's own menu";
  clicks.stopHandlingEventsFor(window);
}
