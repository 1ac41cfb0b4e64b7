// The print preview of a window part: its direct child parts drawn as
// simple figures (texts, entry boxes, images, outlines, group boxes, check
// boxes and radio buttons) on a page of the printer's size at a chosen
// percentage, and printed as the one-page document "Screen.doc".
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <vector>

#include "platform/win/exports.h"
#include "runtime/apprun/printer.h"

class QActionGroup;
class QPainter;
class QScrollArea;

namespace apprun {

class PartObject;

// One figure of the graphic list.
struct PreviewFigure {
  enum Kind { Text, Box, Line, Image } kind = Text;
  QRect box;         // Box: the rectangle; Image: where the picture goes
  QPoint at;         // Text: the reference point (the top left of the text)
  QString text;
  QFont font;
  QPolygon points;   // Line
  QImage picture;
  int id = 0;        // 1000: the printable-area outline
};

// Fits (w, h) into (maxW, maxH) keeping its proportions (truncating).
PLAT_TEST_EXPORT QSize fitInto(QSize size, QSize box);

class PLAT_TEST_EXPORT PrintPreviewWindow : public QDialog, public PrintClient {
public:
  // Draws the preview once and sizes the window on the desktop; the caller
  // runs it modally (exec) and deletes it.
  PrintPreviewWindow(QWidget* owner, PartObject* previewed, PrinterSelection& printer);

  // The menu's commands: 1003 print, 1004 redraw, 1005 printer setup, 1006
  // scale adjustment, 1010 close, 1021 to 1040 the percentages 10 to 200.
  bool command(int id);
  int scalePercent() const { return scalePercent_; }
  const std::vector<PreviewFigure>& figures() const { return figures_; }
  QSize shownPageSize() const { return shownPage_; }
  QWidget* canvas() const;

  int beginPage(IGraphicContext&, int, void*) override { return 0; }
  int printPage(IGraphicContext& gc, int page, void* data) override;
  int endPage(int, void*) override { return 0; }

private:
  class Canvas;
  void render(bool toScreen);
  void layOut();
  // Rebuilds the figures of the previewed part's children; onto the painter when given.
  void draw(QPainter* painter, bool toScreen);
  void drawPart(PartObject* child, QPainter* painter, bool toScreen);

  PartObject* previewed_;
  PrinterSelection& printer_;
  QScrollArea* viewPort_ = nullptr;
  Canvas* canvas_ = nullptr;
  QActionGroup* percentages_ = nullptr;
  std::vector<PreviewFigure> figures_;
  int scalePercent_ = 100;
  QSize printerPpi_, pageSize_, printableSize_, shownPage_;
  QPoint origin_;
};

// The screen's pixels per inch as the user corrects them: a grid of inch
// squares; the arrow keys change the values (by 10 with Ctrl), Enter or
// Space accept, Escape cancels.
class PLAT_TEST_EXPORT ScaleAdjustWindow : public QDialog {
public:
  ScaleAdjustWindow(QWidget* owner, int pixelsPerInchX, int pixelsPerInchY);
  int pixelsPerInchX() const { return x_; }
  int pixelsPerInchY() const { return y_; }
  // A value of 0 takes the screen's actual one; each is at least 10.
  void adjust(int dx, int dy);

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  int x_, y_;
};

}  // namespace apprun
