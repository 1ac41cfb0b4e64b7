// The frame glass's caption: the designed window's title bar, drawn in the
// sizing frame above the window (the design-time window has no frame of its
// own), with the boxes its window style word gives. It answers the Windows hit codes of its areas; a click on the
// minimize, maximize or close box carries out that system command on the
// designed window, the system-menu box opens the window's system menu, and
// dragging the title moves the window, as one undo entry (never while it is
// maximized). While the palette waits for point-and-click creation the whole
// caption is the window's client area: a click goes to the designed window.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "platform/win/exports.h"

class IDesedit;
struct IDrawnElement;

// The hit codes of the designed window's frame areas.
enum FrameHitCode : int {
  kHitNowhere = 0,
  kHitCaption = 2,
  kHitSystemMenu = 3,
  kHitMinimize = 8,
  kHitMaximize = 9,
  kHitClose = 20,
};

class PLAT_EXPORT FrameCaption : public QWidget {
public:
  static constexpr int kHeight = 18;
  FrameCaption(IDesedit* editor, QWidget* frame, QWidget* designWindow);

  // The hit code of a point of the caption.
  int hitCode(QPoint point) const;
  // The frame glass's click: the system command of a box; true when taken.
  bool click(int hitCode);
  // Follows the designed window: above it, as wide as it.
  void follow();
  // The system menu under its box: Restore, Move, Size, Minimize (which
  // closes), Maximize and Close of the designed window, as they apply now.
  void showSystemMenu();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A double click on the title opens the window's settings.
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  // The boxes the designed window's style word gives.
  struct Boxes {
    bool systemMenu = false, pair = false, minimize = false, maximize = false;
  };
  Boxes boxes() const;
  // The designed window has an icon of its own (the frame part's icon file).
  bool hasOwnIcon() const;
  // Where the box of a hit code stands; empty when the window has none.
  QRect boxRect(int hitCode) const;
  // The boxes as the script player sees them: "box", "greyed box", or
  // "icon box" for a system-menu box that shows the window's icon.
  std::vector<IDrawnElement> drawnBoxes() const;

  // A press or release sent on to the designed window, at the nearest
  // point of its inside.
  void passToClient(QMouseEvent* event);

  IDesedit* editor_;
  QPointer<QWidget> window_;
  int pressedCode_ = kHitNowhere;
  bool passedToClient_ = false;
  QPoint pressAt_;
};
