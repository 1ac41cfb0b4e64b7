// The print preview window and the screen scale adjustment.
#include "runtime/apprun/preview.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "platform/classlib/gui/igraphic.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/win/paths.h"
#include "runtime/apprun/partobject.h"

namespace apprun {

namespace {

// Only the printable-area outline carries this id in the figure list; paintFigures picks the
// dotted grey pen by it.
constexpr int kOutlineId = 1000;
// Limit in pixels for each side of the shown page, however large the percentage and the adjusted
// screen resolution get.
constexpr int kLargestShownSide = 30000;

bool stringAttribute(PartObject* part, const char* name, std::string& value) {
  return part->queryAttribute(name, VUV_STRING, &value) == 0;
}

// Any code but 0 gives the fallback, so a part without the attribute is still drawn, with a
// default.
std::uint32_t numberAttribute(PartObject* part, const char* name, std::uint32_t fallback) {
  std::uint32_t value = 0;
  return part->queryAttribute(name, VUV_ULONG, &value) == 0 ? value : fallback;
}

// Multiplies in double and rounds to the nearest, halves away from zero: scaled(5, 3, 2) is 8. A
// denominator of 0 gives 0, which keeps layOut from dividing by zero while no printer opens and
// its resolution reads 0.
int scaled(int value, int numerator, int denominator) {
  return denominator == 0 ? 0 : static_cast<int>(std::lround(double(value) * numerator / denominator));
}

QSize desktopSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableSize() : QSize(1024, 768);
}

}  // namespace

// Only shrinks; a size that fits already comes back unchanged. The width is fitted first, then the
// height that results: 400 x 300 into 200 x 100 becomes 200 x 150, then 133 x 100.
QSize fitInto(QSize size, QSize box) {
  // In 64 bits: a page of 30,000 pixels times another side overflows an int.
  long long w = size.width(), h = size.height();
  if (w > box.width()) {
    h = h * box.width() / w;
    w = box.width();
  }
  // Tests the height as the width step left it, so both limits hold at the end; the second step
  // can only make w smaller.
  if (h > box.height()) {
    w = w * box.height() / h;
    h = box.height();
  }
  return QSize(static_cast<int>(w), static_cast<int>(h));
}

// The page as shown: the figures on a white page.
class PrintPreviewWindow::Canvas : public QWidget {
public:
  // Keeps a plain pointer to the window whose figures it paints; the window owns the canvas
  // through the scroll area.
  explicit Canvas(PrintPreviewWindow* preview) : preview_(preview) {
    setObjectName("1000");
    // Qt fills the widget with the palette's Window colour before paintEvent, so the white set
    // below is the paper under the figures.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }

protected:
  // Paints the list as the last draw() left it and computes nothing, so a change shows only after
  // render(true) has rebuilt the figures.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintFigures(painter, preview_->figures_);
  }

public:
  // Static, so the same code paints the canvas and the printed page. Pen and brush are set again
  // for each figure; otherwise the outline's dotted pen would carry over to the figures after it.
  static void paintFigures(QPainter& painter, const std::vector<PreviewFigure>& figures) {
    for (const PreviewFigure& f : figures) {
      painter.setPen(Qt::black);
      painter.setBrush(Qt::NoBrush);
      switch (f.kind) {
        case PreviewFigure::Text:
          painter.setFont(f.font);
          // The rectangle is far wider than any usual text, so the text is not cut at its part's
          // right edge; its height is one line as measured on the device painted on.
          painter.drawText(QRect(f.at, QSize(100000, QFontMetrics(f.font, painter.device()).height())),
                           Qt::AlignLeft | Qt::AlignTop, f.text);
          break;
        case PreviewFigure::Box:
          if (f.id == kOutlineId) painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
          // A one-pixel pen draws a rectangle one pixel wider and higher than its size. With the
          // adjustment a box 10 wide at x 0 covers the pixels 0 to 9.
          painter.drawRect(f.box.adjusted(0, 0, -1, -1));
          break;
        case PreviewFigure::Line:
          painter.drawPolyline(f.points);
          break;
        case PreviewFigure::Image:
          painter.drawImage(f.box, f.picture);
          break;
      }
    }
  }

private:
  PrintPreviewWindow* preview_;
};

// The previewed part and the printer are borrowed and must outlive the window. The first render
// reads the printer's measures, so the print dialog may already appear during construction if the
// printer cannot be opened.
PrintPreviewWindow::PrintPreviewWindow(QWidget* owner, PartObject* previewed, PrinterSelection& printer)
    : QDialog(owner), previewed_(previewed), printer_(printer) {
  setObjectName("1000");
  setWindowTitle("Print Preview.");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu("&File");
  // Each menu item only passes its id to command(), so the menu and a direct call take the same
  // path.
  auto add = [this](QMenu* menu, const QString& text, int id) {
    QAction* action = menu->addAction(text);
    connect(action, &QAction::triggered, this, [this, id] { command(id); });
    return action;
  };
  add(file, "&Print", 1003);
  add(file, "Print pre&view", 1004);
  add(file, "P&rint setup...", 1005);
  add(file, "Adjust scale...", 1006);
  QMenu* percentages = file->addMenu("Per&centages");
  percentages_ = new QActionGroup(this);
  for (int n = 1; n <= 20; ++n) {
    // Digits 1 to 9 are the access keys of 10% to 90%, and 0 that of 100%: n = 3 gives "&30%", n =
    // 10 "1&00%", n = 12 "120%" without a key.
    const QString text = n < 10 ? QString("&%1").arg(n) + "0%" : n == 10 ? QString("1&00%") : QString("%1").arg(n) + "0%";
    QAction* item = add(percentages, text, 1020 + n);
    item->setCheckable(true);
    item->setChecked(n == 10);
    // The id is kept in the action so that command() can find the item to check.
    item->setData(1020 + n);
    percentages_->addAction(item);
  }
  file->addSeparator();
  add(file, "E&xit", 1010);
  layout->setMenuBar(bar);
  viewPort_ = new QScrollArea(this);
  canvas_ = new Canvas(this);
  // The scroll area takes ownership of the canvas and leaves its size alone, so layOut decides the
  // size and the scroll bars follow it.
  viewPort_->setWidget(canvas_);
  layout->addWidget(viewPort_);
  // Has to come after the canvas exists, because layOut resizes it, and before its size is read
  // for the window below.
  render(true);
  const QSize desktop = desktopSize();
  const QSize wanted = canvas_->size() + QSize(viewPort_->frameWidth() * 2, viewPort_->frameWidth() * 2 + bar->sizeHint().height());
  // A page larger than the desktop makes the window smaller in proportion; the page keeps its size
  // and is scrolled.
  const QSize size = fitInto(wanted, desktop);
  resize(size);
  move((desktop.width() - size.width()) / 2, (desktop.height() - size.height()) / 2);
}

QWidget* PrintPreviewWindow::canvas() const { return canvas_; }

// False means an unknown id only; a cancelled dialog still answers true.
bool PrintPreviewWindow::command(int id) {
  if (id == 1003) {
    render(false);
  } else if (id == 1004) {
    render(true);
  } else if (id == 1005) {
    // Choosing a printer resets the stored measures, so this render lays the page out with those
    // read anew.
    if (printer_.selectWithDialog(this)) render(true);
  } else if (id == 1006) {
    // Starts from the resolution the preview assumes now; the new values are taken over only when
    // the dialog is accepted.
    ScaleAdjustWindow scale(this, printer_.screenPixelsPerInchX(), printer_.screenPixelsPerInchY());
    if (scale.exec() == QDialog::Accepted) {
      printer_.setScreenPixelsPerInch(scale.pixelsPerInchX(), scale.pixelsPerInchY());
      render(true);
    }
  } else if (id == 1010) {
    reject();
  } else if (id >= 1021 && id <= 1040) {
    // Maps the id to its percentage: 1021 gives 10, 1030 gives 100 and 1040 gives 200.
    scalePercent_ = 10 * id - 10200;
    // Sets the marks here as well, so they are right when command() is called without the menu.
    for (QAction* item : percentages_->actions()) item->setChecked(item->data().toInt() == id);
    render(true);
  } else {
    return false;
  }
  return true;
}

// Recomputes the page geometry from the printer, the assumed screen resolution and the percentage,
// and starts a new figure list. It must run before drawPart, which uses printerPpi_ and origin_
// and appends to that list.
void PrintPreviewWindow::layOut() {
  printerPpi_ = QSize(printer_.printerPixelsPerInchX(), printer_.printerPixelsPerInchY());
  pageSize_ = QSize(printer_.physicalWidth(), printer_.physicalHeight());
  // Takes one inch off each dimension, half an inch for each margin: 800 x 1100 at 96 per inch
  // leaves 704 x 1004. The lower bound of 0 covers a page smaller than an inch.
  printableSize_ = QSize(std::max(0, pageSize_.width() - printerPpi_.width()),
                         std::max(0, pageSize_.height() - printerPpi_.height()));
  const QSize onScreen(scaled(pageSize_.width(), printer_.screenPixelsPerInchX(), printerPpi_.width()),
                       scaled(pageSize_.height(), printer_.screenPixelsPerInchY(), printerPpi_.height()));
  shownPage_ = fitInto(QSize(onScreen.width() * scalePercent_ / 100, onScreen.height() * scalePercent_ / 100),
                       QSize(kLargestShownSide, kLargestShownSide));
  canvas_->resize(shownPage_);
  // The page width is 0 while no printer opens, and the division must not run then. Otherwise, 704
  // printable of 800 pixels, on a page shown 400 wide, gives 352.
  const int shownPrintableWidth =
      pageSize_.width() == 0 ? 0 : printableSize_.width() * shownPage_.width() / pageSize_.width();
  const int shownPrintableHeight =
      pageSize_.width() == 0 ? 0 : printableSize_.height() * shownPage_.width() / pageSize_.width();
  // The printable area is centred on the shown page: 352 of 400 pixels gives x = 24. drawPart
  // shifts every corner by this point.
  origin_ = QPoint(static_cast<int>((shownPage_.width() - shownPrintableWidth) * 0.5),
                   static_cast<int>((shownPage_.height() - shownPrintableHeight) * 0.5));
  PreviewFigure outline;
  outline.kind = PreviewFigure::Box;
  outline.id = kOutlineId;
  outline.box = QRect(origin_, QSize(shownPrintableWidth, shownPrintableHeight));
  figures_.clear();
  figures_.push_back(outline);
}

// For the screen the list is rebuilt without a painter, and update() lets the canvas paint it
// later. For the printer, printPages calls back into printPage with the page's painter.
void PrintPreviewWindow::render(bool toScreen) {
  if (toScreen) {
    draw(nullptr, true);
    canvas_->update();
    return;
  }
  printer_.printPages(*this, this, "Screen.doc", 1, nullptr);
}

int PrintPreviewWindow::printPage(IGraphicContext& gc, int, void*) {
  draw(gc.painter(), false);
  return 0;
}

void PrintPreviewWindow::draw(QPainter* painter, bool toScreen) {
  layOut();
  // Cleared only after layOut, which is needed here too for the resolution and the origin.
  if (!toScreen) figures_.clear();  // the printable outline is the preview's own
  // Direct children only, in the order they were added, so a later part is painted over an earlier
  // one.
  const auto& children = previewed_->children();
  for (const auto& child : children) drawPart(child.get(), painter, toScreen);
  if (painter) Canvas::paintFigures(*painter, figures_);
}

// Turns one child into figures, chosen by a piece of its type name; other types add nothing. A
// child whose dynamic part or widget does not exist is skipped, as its position comes from the
// widget.
void PrintPreviewWindow::drawPart(PartObject* part, QPainter* painter, bool toScreen) {
  controlkit::DControl* dynamic = part->queryDControl();
  IWindow* window = dynamic ? dynamic->window() : nullptr;
  if (!window || !window->impl().widget) return;
  const std::string className = plat::toLower(dynamic->typeName());
  const auto has = [&className](const char* text) { return className.find(text) != std::string::npos; };

  // The box in the parent window, in the target's units.
  QRect box = window->impl().widget->geometry();
  // Built from width and height because QRect's own bottomRight lies one pixel inside: x 10 and
  // width 50 give 60 here, not 59. The max values below are therefore exclusive.
  QPoint topLeft = box.topLeft(), bottomRight = box.topLeft() + QPoint(box.width(), box.height());
  // The actual resolution, not the adjusted one, since widget geometry is in real screen pixels.
  // At 120 per inch on screen and 96 on the printer, x = 100 prints at 80 before the origin is
  // added.
  const int screenX = PrinterSelection::actualScreenPixelsPerInchX();
  const int screenY = PrinterSelection::actualScreenPixelsPerInchY();
  for (QPoint* corner : {&topLeft, &bottomRight}) {
    if (toScreen)
      *corner = QPoint(corner->x() * scalePercent_ / 100, corner->y() * scalePercent_ / 100);
    else
      *corner = QPoint(corner->x() * printerPpi_.width() / screenX, corner->y() * printerPpi_.height() / screenY);
    *corner += origin_;
  }
  const int minX = topLeft.x(), minY = topLeft.y(), maxX = bottomRight.x(), maxY = bottomRight.y();

  std::string text;
  // "LABEL" is asked only when "TEXT" fails; a "TEXT" that is empty but answered is kept.
  if (!stringAttribute(part, "TEXT", text) && !stringAttribute(part, "LABEL", text)) text.clear();
  // Drops the access key marks, which would otherwise show as characters: "Save &as" becomes "Save
  // as".
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  const QString shown = QString::fromStdString(text);

  // Without a "FONTNAME" the canvas font is used and the size and style attributes are not read.
  QFont font = canvas_->font();
  std::string fontName;
  if (stringAttribute(part, "FONTNAME", fontName) && !fontName.empty()) {
    font = QFont(QString::fromStdString(fontName));
    font.setPointSize(static_cast<int>(numberAttribute(part, "FONTSIZE", static_cast<std::uint32_t>(canvas_->font().pointSize()))));
    font.setBold(numberAttribute(part, "FONTBOLD", 0) != 0);
    font.setItalic(numberAttribute(part, "FONTITALIC", 0) != 0);
    font.setUnderline(numberAttribute(part, "FONTUNDER", 0) != 0);
    font.setStrikeOut(numberAttribute(part, "FONTSTRIKE", 0) != 0);
  }
  // A font sized in pixels reports -1 as its point size, and setPointSize needs a value above 0,
  // hence both lower bounds. A size of 5 at 10% comes to 0 and is raised to 1.
  const int size = std::max(1, font.pointSize());
  font.setPointSize(std::max(1, toScreen ? size * scalePercent_ / 100 : scaled(size, printerPpi_.width(), screenX)));
  // Measured on the device that will be painted on, because the text height and width below place
  // the figures.
  const QFontMetrics metrics(font, painter ? painter->device() : canvas_);
  const int h = metrics.height();
  const int textWidth = metrics.horizontalAdvance(shown);

  auto addText = [&](int x, int y) {
    PreviewFigure f;
    f.kind = PreviewFigure::Text;
    f.at = QPoint(x, y);
    f.text = shown;
    f.font = font;
    figures_.push_back(f);
  };
  auto addBox = [&](const QRect& r) {
    PreviewFigure f;
    f.kind = PreviewFigure::Box;
    f.box = r;
    figures_.push_back(f);
  };

  if (has("statictext")) {
    // The two low bits choose the alignment: 3 centres, 2 aligns right, the rest left. With 200
    // pixels of box and 80 of text, x moves by 60 or 120.
    const std::uint32_t alignment = numberAttribute(part, "ALIGNMENT", 1) & 3;
    int x = minX;
    if (alignment == 3) x += ((maxX - minX) - textWidth) / 2;
    else if (alignment == 2) x += (maxX - minX) - textWidth;
    addText(x, minY);
  } else if (has("kapesentryfield")) {
    // Centres the line vertically: a box from 0 to 30 with a line height of 16 puts the text at 7.
    addText(minX, maxY - (maxY - minY + h) / 2);
    addBox(QRect(QPoint(minX, minY), QPoint(maxX - 1, maxY - 1)));
  } else if (has("kapesimage")) {
    std::string file;
    if (stringAttribute(part, "FILENAME", file) && !file.empty()) {
      QImage picture(QString::fromStdString(file));
      if (!picture.isNull()) {
        int w = picture.width(), ph = picture.height();
        const int boxWidth = maxX - minX, boxHeight = maxY - minY;
        // The new height is computed before w is overwritten, since the ratio needs the old width.
        if (boxWidth < w && w > 0) {
          ph = ph * boxWidth / w;
          w = boxWidth;
        }
        if (boxHeight < ph && ph > 0) {
          w = w * boxHeight / ph;
          ph = boxHeight;
        }
        PreviewFigure f;
        f.kind = PreviewFigure::Image;
        // The preview shows the picture as the printer renders it; without a
        // printer it is left out.
        f.picture = toScreen ? printer_.printerRoundTrip(picture, this) : picture;
        if (f.picture.isNull()) return;
        f.box = toScreen ? QRect(minX + 1, minY + 1, w * scalePercent_ / 100, ph * scalePercent_ / 100)
                         : QRect(minX + 1, minY + 1, scaled(w, printerPpi_.width(), screenX),
                                 scaled(ph, printerPpi_.height(), screenY));
        figures_.push_back(f);
      }
    }
  } else if (has("kapesoutline")) {
    addBox(QRect(QPoint(minX, minY), QPoint(maxX - 1, maxY - 1)));
  } else if (has("kapesgroupbox")) {
    // The frame's top edge runs half a line below the part's top, through the middle of the title.
    const int g = h / 2;
    const int y = minY + g;
    PreviewFigure f;
    f.kind = PreviewFigure::Line;
    // The gap ends where the title ends, but no further than g before the right corner. From 0 to
    // 200 with g = 8, a title 60 wide ends it at 68, one 300 wide at 192.
    const int gapEnd = minX + g + textWidth < maxX - g ? minX + g + textWidth : maxX - g;
    // An open line from the left of the title round the box to its right, so nothing is drawn
    // through the title.
    f.points << QPoint(minX + g, y) << QPoint(minX, y) << QPoint(minX, maxY) << QPoint(maxX, maxY) << QPoint(maxX, y)
             << QPoint(gapEnd, y);
    figures_.push_back(f);
    addText(minX + g, minY);
  } else if (has("kapescheckbox") || has("kapesradiobutton")) {
    // A square with the line height as its side, at the part's bottom left. With h = 16 and minX =
    // 10 it covers 10 to 25, and the text starts at 34.
    addBox(QRect(QPoint(minX, maxY - h), QPoint(minX + h - 1, maxY - 1)));
    addText(minX + h * 3 / 2, maxY - h);
    // The mark is a second box two pixels inside the first, h - 4 wide, so it needs h above 4.
    if (numberAttribute(part, "CHECKED", 0) != 0 && h > 4)
      addBox(QRect(QPoint(minX + 2, maxY - h + 2), QPoint(minX + h - 3, maxY - 3)));
  }
}

ScaleAdjustWindow::ScaleAdjustWindow(QWidget* owner, int pixelsPerInchX, int pixelsPerInchY)
    : QDialog(owner), x_(pixelsPerInchX), y_(pixelsPerInchY) {
  setWindowTitle("Adjust scale");
  // A change of nothing only applies the limits, so the size below is computed from valid values.
  adjust(0, 0);
  // Five squares in each direction and a margin of 50 on every side, matching paintEvent.
  resize(5 * x_ + 100, 5 * y_ + 100);
}

// The test for 0 and below comes before the minimum. From 10, a step of -1 gives 9 and is raised
// to 10, while a step of -10 gives 0 and returns to the actual resolution.
void ScaleAdjustWindow::adjust(int dx, int dy) {
  x_ += dx;
  y_ += dy;
  if (x_ <= 0) x_ = PrinterSelection::actualScreenPixelsPerInchX();
  if (y_ <= 0) y_ = PrinterSelection::actualScreenPixelsPerInchY();
  x_ = std::max(x_, 10);
  y_ = std::max(y_, 10);
  update();
}

void ScaleAdjustWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.drawRect(50, 50, x_, y_);
  // The baseline is chosen so that the line of text ends right at the grid's top edge.
  painter.drawText(50, 50 - painter.fontMetrics().height() + painter.fontMetrics().ascent(),
                   QString("%1 pixels per inch wide X %2 pixels per inch high").arg(x_).arg(y_));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) painter.drawRect(50 + i * x_, 50 + j * y_, x_, y_);
}

void ScaleAdjustWindow::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ControlModifier ? 10 : 1;
  switch (event->key()) {
    case Qt::Key_Left: adjust(-step, 0); break;
    case Qt::Key_Right: adjust(step, 0); break;
    case Qt::Key_Up: adjust(0, -step); break;
    case Qt::Key_Down: adjust(0, step); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: accept(); break;
    // The values changed so far are dropped, as command() reads them only after an accept.
    case Qt::Key_Escape: reject(); break;
    default: QDialog::keyPressEvent(event);
  }
}

}  // namespace apprun
