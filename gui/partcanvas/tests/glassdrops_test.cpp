// Drop targets of the glasses: each part's window and its further windows
// take drags with the glass's rules, scroll bars inside a part excepted;
// the windows of child parts belong to their own glasses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/glass/glassdrops.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "platform/classlib/gui/idragitem.h"

namespace {

bool holds(const std::vector<QWidget*>& windows, const QWidget* w) {
  return std::find(windows.begin(), windows.end(), w) != windows.end();
}

TEST(GlassDrops, PartWindowsTakeDragsButNotTheirScrollBarsNorTheirChildPartsWindows) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.setptargetGlass(f.glass("Client"));
  ASSERT_EQ(editor.createPartsAt("KAPESListBox", QPoint(200, 150), 1), 1);
  IGlass* list = f.glass("Client")->children().back();
  ASSERT_NE(list->window(), nullptr);

  // The list box: its window and inner windows, its scroll bars left out.
  const std::vector<QWidget*> inner = list->childWindows();
  const auto bars = list->window()->findChildren<QScrollBar*>();
  ASSERT_FALSE(bars.empty());
  EXPECT_TRUE(list->window()->acceptDrops());
  for (QScrollBar* bar : bars) {
    EXPECT_TRUE(holds(inner, bar));
    EXPECT_FALSE(bar->acceptDrops());
  }
  EXPECT_TRUE(isScrollBarWindow(bars.front()));
  EXPECT_FALSE(isScrollBarWindow(list->window()));
  for (QWidget* w : inner)
    EXPECT_EQ(w->acceptDrops(), !isScrollBarWindow(w)) << w->metaObject()->className();

  // The client area's further windows hold none of its parts' windows;
  // the designed window's own glass leaves its drags to the pane.
  const std::vector<QWidget*> client = f.glass("Client")->childWindows();
  EXPECT_FALSE(holds(client, f.glass("OKButton")->window()));
  EXPECT_FALSE(holds(client, list->window()));
  EXPECT_FALSE(editor.getDesWin()->acceptDrops());

  // A palette part dragged over OK is judged by OK's rules: its parent takes it.
  QWidget* ok = f.glass("OKButton")->window();
  auto* data = new QMimeData;
  const IDMItem item("KAPESPushButton", {rendering::kCreatePart});
  data->setData(IDMItem::kMimeType, QByteArray::fromStdString(item.toText()));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ok, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent over(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ok, &over);
  EXPECT_TRUE(over.isAccepted());
  const std::size_t before = f.childCount("Client");
  QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ok, &dropped);
  QApplication::processEvents();  // the drop is carried out by its posted message
  EXPECT_EQ(f.childCount("Client"), before + 1);
  delete data;

  // A glass that lets go of its windows leaves them no drop targets.
  IGlass* cancel = f.glass("CancelButton");
  ASSERT_TRUE(cancel->window()->acceptDrops());
  revokeGlassDropTargets(*cancel);
  EXPECT_FALSE(cancel->window()->acceptDrops());
}

}  // namespace
