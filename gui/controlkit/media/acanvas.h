// The Canvas part's control: a container window whose background is a
// picture from a file, stretched to the canvas or repeated as tiles from the
// top-left corner. The picture is read again at every paint.
#pragma once

#include <QImage>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/exports.h"

class QPainter;

namespace controlkit {

// Where the copies of a picture go: one rectangle the canvas's size when
// stretching; else columns and rows one more than fit wholly (truncate of
// size / picture + 1), row by row from the origin.
PLAT_EXPORT std::vector<IRectangle> canvasTiles(const ISize& canvas, const ISize& picture, bool tiling);

// Draws a canvas's picture over a canvas of that size, stretched or tiled:
// the picture resource when given, else the file (a bitmap, else the first
// icon of the file; the name found in any letter case). The tiles drawn;
// none when there is no name or nothing loaded.
PLAT_EXPORT std::vector<IRectangle> paintCanvasPicture(QPainter& painter, const ISize& canvas,
                                                       const IString& fileName, const QImage& resource, bool tiling);

class PLAT_EXPORT ACanvas : public IWindow {
public:
  // Made without the canvas style's `visible` it starts hidden.
  ACanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect, const IString& fileName,
          ICanvas::Style style = ICanvas::defaultStyle());
  // Stores the name and repaints; the picture is loaded when painting.
  ACanvas& setFileName(const IString& name);
  // The bitmap resource `id` of the user resource library, else its icon
  // resource `id`, else the file `name`.
  ACanvas& setFileName(unsigned long id, const IString& name);
  ACanvas& enableTiling(int flag);
  IString fileName() const { return fileName_; }
  int isTiling() const { return tiling_; }
  // Loads the picture (a bitmap, else the first icon of the file) and draws
  // it; false when there is no name or nothing loaded (the plain canvas
  // shows). Tiles of the last paint stay for inspection.
  bool paintPicture(void* painter);
  const std::vector<IRectangle>& tiles() const { return tiles_; }
private:
  std::vector<IRectangle> tiles_;
  IString fileName_;
  QImage resourcePicture_;  // a picture resource shown in place of the file
  int tiling_ = 0;
};

}  // namespace controlkit
