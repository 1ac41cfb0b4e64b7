#include "runtime/partrun/live/windowprint.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/classlib/gui/iprintdc.h"
#include "platform/classlib/gui/iprintdlg.h"
#include "platform/classlib/gui/windowimpl.h"

namespace partrun {

namespace {

constexpr long kMargin = 5;

}  // namespace

IRectangle printDestination(const ISize& page, const ISize& picture, bool scaled) {
  if (!scaled || picture.width() <= 0 || picture.height() <= 0) return IRectangle(IPoint(0, 0), page);
  const long across = (page.width() - 2 * kMargin) / picture.width();
  const long down = (page.height() - 2 * kMargin) / picture.height();
  long factor = across < down ? across : down;
  if (factor < 0) factor = 0;
  return IRectangle(IPoint(kMargin, kMargin), ISize(factor * picture.width(), factor * picture.height()));
}

IString printWindowPicture(const IString& documentName, IWindow& owner, IWindow& captured, long width, long height,
                           bool scaled) {
  QWidget* widget = captured.impl().widget.data();
  if (!widget || width <= 0 || height <= 0) return IString();
  // The print dialog over the owner: a cancel ends the print at once.
  const std::optional<IPrintDialog::Choice> choice = IPrintDialog::ask(owner.impl().widget.data(), std::string(), true);
  if (!choice) return IString();
  // The hourglass shows while the window is taken and the document written.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct CursorBack {
    ~CursorBack() { QApplication::restoreOverrideCursor(); }
  } cursorBack;
  owner.refresh(IWindow::immediate);
  const QImage picture = widget->grab(QRect(0, 0, static_cast<int>(width), static_cast<int>(height))).toImage();
  if (picture.isNull()) return IString();
  // The printer's port is the folder its documents go into.
  const std::string port = choice->printer.port.empty() ? std::string(".") : choice->printer.port;
  std::error_code ec;
  if (!std::filesystem::is_directory(port, ec)) return IString();
  int job = 0;
  const std::string file = printFileFor(port, documentName.str(), &job);
  if (file.empty()) return IString();
  IPrintDeviceContext printer;
  if (!printer.startDoc(IString(file), documentName)) return IString();
  const IRectangle to = printDestination(printer.pageSize(), ISize(picture.width(), picture.height()), scaled);
  // One page for each copy the dialog asked for.
  for (int copy = 0; copy < choice->copies; ++copy) {
    // A document not ended leaves no file.
    if (copy > 0 && !printer.newPage()) return IString();
    if (QPainter* painter = printer.graphicContext().painter())
      painter->drawImage(QRect(static_cast<int>(to.minX()), static_cast<int>(to.minY()),
                               static_cast<int>(to.width()), static_cast<int>(to.height())),
                         picture);
  }
  return printer.endDoc() ? IString(file) : IString();
}

}  // namespace partrun
