#include "runtime/partrun/live/windowprint.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <string>

#include "platform/classlib/gui/iprintdc.h"
#include "platform/classlib/gui/windowimpl.h"

namespace partrun {

namespace {

constexpr long kMargin = 5;
constexpr int kMaxNumbered = 9999;

}  // namespace

IRectangle printDestination(const ISize& page, const ISize& picture, bool scaled) {
  if (!scaled || picture.width() <= 0 || picture.height() <= 0) return IRectangle(IPoint(0, 0), page);
  const long across = (page.width() - 2 * kMargin) / picture.width();
  const long down = (page.height() - 2 * kMargin) / picture.height();
  long factor = across < down ? across : down;
  if (factor < 0) factor = 0;
  return IRectangle(IPoint(kMargin, kMargin), ISize(factor * picture.width(), factor * picture.height()));
}

IString printFileFor(const IString& folder, const IString& documentName) {
  std::string base = documentName.str();
  for (char& c : base) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain) c = '_';
  }
  // No name of dots only, which would name a folder.
  if (base.empty() || base.find_first_not_of('.') == std::string::npos) base = "document" + base;
  const std::filesystem::path dir(folder.str());
  std::filesystem::path file = dir / (base + ".pdf");
  for (int n = 1; std::filesystem::exists(file) && n <= kMaxNumbered; ++n)
    file = dir / (base + "." + std::to_string(n) + ".pdf");
  if (std::filesystem::exists(file)) return IString();
  return IString(file.string());
}

IString printWindowPicture(const IString& documentName, IWindow& owner, IWindow& captured, long width, long height,
                           bool scaled) {
  owner.refresh(IWindow::immediate);
  QWidget* widget = captured.impl().widget.data();
  if (!widget || width <= 0 || height <= 0) return IString();
  const QImage picture = widget->grab(QRect(0, 0, static_cast<int>(width), static_cast<int>(height))).toImage();
  if (picture.isNull()) return IString();
  // The hourglass shows while the document is written.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct CursorBack {
    ~CursorBack() { QApplication::restoreOverrideCursor(); }
  } cursorBack;
  const IString file = printFileFor(IString(std::filesystem::current_path().string()), documentName);
  if (file.empty()) return IString();
  IPrintDeviceContext printer;
  if (!printer.startDoc(file, documentName)) return IString();
  const IRectangle to = printDestination(printer.pageSize(), ISize(picture.width(), picture.height()), scaled);
  if (QPainter* painter = printer.graphicContext().painter())
    painter->drawImage(QRect(static_cast<int>(to.minX()), static_cast<int>(to.minY()), static_cast<int>(to.width()),
                             static_cast<int>(to.height())),
                       picture);
  return printer.endDoc() ? file : IString();
}

}  // namespace partrun
