// GlassPane: the transparent layer over a designed window that takes the
// pointer for the editor's glasses and draws what the editor shows on top
// of the parts: the grid of the client area, the cursor and selection
// marks with their handles, the band, and the outline of a move or size.
#pragma once

#include <QColor>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/win/exports.h"

class IDesedit;
class IGlass;
class WindowSelectionFrame;

// The colour of the marks over a window: black on light backgrounds,
// white on dark ones.
PLAT_EXPORT QColor markColourOn(const QWidget* window);
// The grey a selection frame draws in over `lyingOn`: black or white by its
// background's brightness; in outline mode with default colours, a grey too
// close to the brightness of `other` (the part's parent, or the part, when
// its background differs) is moved halfway towards it.
PLAT_EXPORT QColor frameMarkColour(const QWidget* lyingOn, const QWidget* other, bool outlineDefault);
// The grey level of a selection band over a background of brightness
// `brightness` (0-255): half of a bright one, two thirds of a brighter one,
// black on a dark one and light on the darkest.
PLAT_EXPORT int bandGrey(int brightness);
// The band from `anchor` to `current`, at most `largest` each way; the
// anchor stays on the band's edges.
PLAT_EXPORT QRect bandRect(QPoint anchor, QPoint current, QSize largest);
inline constexpr QSize kLargestBand{30000, 30000};

class PLAT_TEST_EXPORT GlassPane : public QWidget {
public:
  GlassPane(IDesedit* editor, QWidget* designWindow);
  ~GlassPane() override;
  // Covers the designed window again and stands above every part.
  void cover();
  // The strip frames follow the selection: one for each selected glass
  // whose part gets no handles drawn in place, laid around its part.
  void syncFrames();
  // The strip frame of a glass; null when it has none.
  WindowSelectionFrame* frameOf(const IGlass* glass) const;
  // A glass that goes loses its frame at once.
  void forgetGlass(const IGlass* glass);

protected:
  void paintEvent(QPaintEvent* event) override;
  // A lost activation or grab ends the band or the handle drag under way.
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Tab and Backtab are the editor's keys, not the focus chain's.
  bool focusNextPrevChild(bool) override { return false; }
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  IDesedit* editor_;
  std::vector<std::unique_ptr<WindowSelectionFrame>> frames_;
};
