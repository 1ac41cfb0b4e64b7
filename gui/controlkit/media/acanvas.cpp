/*
 * Paints a window's background from a picture. The setters only store a name or a resource picture
 * and ask for a repaint. The paint event of the inner widget then calls back into its ACanvas,
 * which picks the picture, works out the tiles and draws them. When that yields no tiles, the
 * widget's ordinary painting runs instead.
 */
#include "gui/controlkit/media/acanvas.h"

#include <QPainter>
#include <QWidget>

#include "gui/controlkit/media/picturefile.h"

namespace controlkit {

std::vector<IRectangle> canvasTiles(const ISize& canvas, const ISize& picture, bool tiling) {
  if (picture.width() <= 0 || picture.height() <= 0) return {};
  if (!tiling) return {IRectangle(IPoint(), canvas)};
  // The added 1 covers the partly visible last column: a canvas 100 wide with a picture 30 wide
  // gives 4.33, so 4 columns at 0, 30, 60 and 90. On an exact fit, 90 over 30, the fourth column
  // starts at 90, just outside the canvas.
  const auto nx = static_cast<long>(double(canvas.width()) * 1.0 / double(picture.width()) + 1.0);
  const auto ny = static_cast<long>(double(canvas.height()) * 1.0 / double(picture.height()) + 1.0);
  std::vector<IRectangle> tiles;
  tiles.reserve(std::size_t(nx * ny));
  for (long r = 0; r < ny; ++r)
    for (long c = 0; c < nx; ++c)
      tiles.emplace_back(IPoint(c * picture.width(), r * picture.height()), picture);
  return tiles;
}

namespace {
class CanvasWidget : public QWidget {
public:
  explicit CanvasWidget(QWidget* parent) : QWidget(parent) {}
  void setOwner(ACanvas* owner) { owner_ = owner; }
protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    if (!owner_ || !owner_->paintPicture(&painter)) QWidget::paintEvent(event);
  }
private:
  ACanvas* owner_ = nullptr;
};
}  // namespace

ACanvas::ACanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect, const IString& fileName,
                 ICanvas::Style style)
    : IWindow(
          [](QWidget* container) { return new CanvasWidget(container); },
          id, parent, owner, rect),
      fileName_(fileName) {
  if (!(style & ICanvas::visible)) hide();
  // The widget learns its window once the window is complete.
  if (auto* w = static_cast<CanvasWidget*>(ownWidget())) w->setOwner(this);
  setFileName(fileName);
}

ACanvas& ACanvas::setFileName(const IString& name) {
  fileName_ = name;
  // A resource picture takes precedence when painting, so it must be dropped or the named file
  // would never show.
  resourcePicture_ = QImage();
  refresh();
  return *this;
}

ACanvas& ACanvas::setFileName(unsigned long id, const IString& name) {
  QImage picture = loadPictureResource(PictureResource::bitmap, id);
  if (picture.isNull()) picture = loadPictureResource(PictureResource::icon, id);
  // Falling back to the name also clears a resource picture set earlier.
  if (picture.isNull()) return setFileName(name);
  fileName_ = name;
  resourcePicture_ = picture;
  refresh();
  return *this;
}

ACanvas& ACanvas::enableTiling(int flag) {
  tiling_ = flag ? 1 : 0;
  refresh();
  return *this;
}

std::vector<IRectangle> paintCanvasPicture(QPainter& painter, const ISize& canvas, const IString& fileName,
                                           const QImage& resource, bool tiling) {
  QImage picture = resource;
  if (picture.isNull()) {
    const std::string name = std::string(IString::strip(fileName).c_str());
    // A name of blanks only ends here, before a path is looked up.
    if (name.empty()) return {};
    const std::string path = resolvePicturePath(name);
    picture = loadBitmapFile(path);
    if (picture.isNull()) picture = loadIconFile(path);
  }
  if (picture.isNull()) return {};
  std::vector<IRectangle> tiles = canvasTiles(canvas, ISize(picture.width(), picture.height()), tiling);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const IRectangle& t : tiles)
    painter.drawImage(QRect(int(t.minX()), int(t.minY()), int(t.width()), int(t.height())), picture);
  return tiles;
}

bool ACanvas::paintPicture(void* painterPointer) {
  tiles_ = paintCanvasPicture(*static_cast<QPainter*>(painterPointer), size(), fileName_, resourcePicture_,
                              tiling_ != 0);
  // An empty list tells the paint event to draw the plain widget.
  return !tiles_.empty();
}

}  // namespace controlkit
