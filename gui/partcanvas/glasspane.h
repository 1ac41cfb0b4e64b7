// GlassPane: the transparent layer over a designed window that takes the
// pointer for the editor's glasses and draws what the editor shows on top
// of the parts: the grid of the client area, the cursor and selection
// marks with their handles, the band, and the outline of a move or size.
#pragma once

#include <QWidget>

#include "platform/win/exports.h"

class IDesedit;

class PLAT_TEST_EXPORT GlassPane : public QWidget {
public:
  GlassPane(IDesedit* editor, QWidget* designWindow);
  // Covers the designed window again and stands above every part.
  void cover();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  IDesedit* editor_;
};
