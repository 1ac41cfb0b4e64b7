// The help filter: help requests for a design-time control or the sizing
// frame are taken before the control sees them; other events pass.
#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

#include "gui/partcanvas/helpfilter.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partmodel/parts/pwindow.h"

namespace {

// Counts the events a widget gets, behind the filters put on it before.
class Probe : public QObject {
public:
  int seen = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ToolTip || event->type() == QEvent::WhatsThis || event->type() == QEvent::Enter)
      ++seen;
    return false;
  }
};

TEST(HelpFilter, DesignTimeControlsAndTheFrameNeverSeeHelpRequests) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  for (int rebuilt = 0; rebuilt < 2; ++rebuilt) {
    SCOPED_TRACE(rebuilt ? "after a rebuild" : "as built");
    // A further window of a glass (an inner window of a control) too.
    auto* inner = new QWidget(f.glass("OKButton")->window());
    const std::vector<QWidget*> windows{f.glass("OKButton")->window(), editor.getDesWin(), editor.sizingFrame(),
                                        inner};
    for (QWidget* w : windows) {
      ASSERT_NE(w, nullptr);
      // The probe comes first; the filter put on again goes before it.
      Probe probe;
      w->installEventFilter(&probe);
      filterHelpOfGlasses(editor);
      QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(w, &tip);
      QHelpEvent what(QEvent::WhatsThis, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(w, &what);
      EXPECT_EQ(probe.seen, 0) << w->objectName().toStdString();
      QEvent enter(QEvent::Enter);
      QApplication::sendEvent(w, &enter);
      EXPECT_EQ(probe.seen, 1);
      w->removeEventFilter(&probe);
    }
    editor.rebuildGlasses();
  }
}

// A part's live window built anew (a change it cannot take in place) takes
// the filter too: its tip never shows.
TEST(HelpFilter, AWindowBuiltAnewSeesNoHelpRequestEither) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  PWindow* part = f.glass("OKButton")->part();
  const QPointer<QWidget> before = part->get_pIWindow(f.ev());
  part->destroyThenRecreateIWindow(f.ev(), false);
  QWidget* rebuilt = part->get_pIWindow(f.ev());
  ASSERT_NE(rebuilt, nullptr);
  ASSERT_TRUE(before.isNull()) << "the window before went";
  rebuilt->setToolTip("a tip");
  QToolTip::hideText();
  QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), rebuilt->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(rebuilt, &tip);
  EXPECT_TRUE(QToolTip::text().isEmpty()) << QToolTip::text().toStdString();
  // Without the filter the same request shows the tip.
  QWidget plain;
  plain.setToolTip("a tip");
  QHelpEvent shown(QEvent::ToolTip, QPoint(2, 2), QPoint(2, 2));
  QApplication::sendEvent(&plain, &shown);
  EXPECT_EQ(QToolTip::text().toStdString(), "a tip");
  QToolTip::hideText();
}

TEST(HelpFilter, TheHandlerTakesAHelpRequestForItsOwnWindowOnly) {
  HelpFilter filter;
  const HelpRequest mine{IWindowHandle()}, other{IWindowHandle(42)};
  struct Case {
    unsigned long message;
    const HelpRequest* request;
    bool taken;
  };
  const Case cases[] = {{kMsgHelpRequest, &mine, true},
                        {kMsgHelpRequest, &other, false},
                        {kMsgHelpRequest, nullptr, false},
                        {0x84, &mine, false}};
  for (const Case& c : cases) {
    IEvent event(nullptr, c.message, 0, static_cast<const void*>(c.request));
    EXPECT_EQ(filter.dispatchHandlerEvent(event), c.taken) << c.message;
  }
}

}  // namespace
