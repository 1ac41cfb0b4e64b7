/*
 * Prints A4 pages into a PDF by running a QPainter on a QPrinter and lending the painter out
 * through a graphic context. startDoc builds the three objects, drawing goes through
 * graphicContext with newPage between pages, and endDoc or abortDoc takes them down again. A
 * non-null painter marks a started document: without one, endDoc returns false and abortDoc does
 * nothing.
 */
#include "platform/classlib/gui/drawing/iprintdc.h"

#include <QFile>
#include <filesystem>
#include <system_error>
#include <QPainter>
#include <QPrinter>

#include "platform/classlib/gui/windows/guithread.h"
#include "platform/classlib/gui/windows/windowimpl.h"
#include "platform/classlib/iexception.h"

namespace {
constexpr int kPrinterDpi = 96;
}

// Declared in order of dependence: gc points to painter and painter draws on printer, so resets
// and destruction go the other way round.
struct IPrintDeviceContext::Impl {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<IGraphicContext> gc;
  QString file, partial;
};

IPrintDeviceContext::IPrintDeviceContext() : impl_(std::make_unique<Impl>()) {}

IPrintDeviceContext::~IPrintDeviceContext() { abortDoc(); }

bool IPrintDeviceContext::startDoc(const IString& pdfFile, const IString& title) {
  // Must run before file and partial change, as it removes the partial file of a document still in
  // progress.
  abortDoc();
  ensureApplication();
  impl_->file = toQ(pdfFile);
  // Printed beside its final name and renamed at the end, so a failed print
  // never leaves a part of a document, nor replaces an earlier one.
  impl_->partial = impl_->file + ".part";
  impl_->printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  impl_->printer->setOutputFormat(QPrinter::PdfFormat);
  impl_->printer->setResolution(kPrinterDpi);
  impl_->printer->setPageSize(QPageSize(QPageSize::A4));
  impl_->printer->setDocName(toQ(title));
  impl_->printer->setOutputFileName(impl_->partial);
  impl_->painter = std::make_unique<QPainter>();
  if (!impl_->painter->begin(impl_->printer.get())) {
    impl_->painter.reset();
    impl_->printer.reset();
    QFile::remove(impl_->partial);
    return false;
  }
  impl_->gc = std::make_unique<IGraphicContext>(*impl_->painter);
  return true;
}

bool IPrintDeviceContext::newPage() {
  return impl_->printer && impl_->printer->newPage();
}

IGraphicContext& IPrintDeviceContext::graphicContext() {
  if (!impl_->gc) ITHROW(IInvalidRequest("the print document is not started"));
  return *impl_->gc;
}

// A4 is 210 mm wide, about 794 pixels at 96 per inch, less any page margins; before startDoc the
// size is a default ISize.
ISize IPrintDeviceContext::pageSize() const {
  if (!impl_->printer) return ISize();
  const QRect r = impl_->printer->pageLayout().paintRectPixels(kPrinterDpi);
  return ISize(r.width(), r.height());
}

bool IPrintDeviceContext::endDoc() {
  if (!impl_->painter) return false;
  impl_->gc.reset();
  // The painter ends while the printer still exists and before the rename, since ending it
  // completes the PDF.
  const bool ended = impl_->painter->end();
  impl_->painter.reset();
  impl_->printer.reset();
  if (!ended) {
    QFile::remove(impl_->partial);
    return false;
  }
  // The finished document takes the name in one step.
  std::error_code ec;
  std::filesystem::rename(impl_->partial.toStdString(), impl_->file.toStdString(), ec);
  if (ec) {
    QFile::remove(impl_->partial);
    return false;
  }
  return true;
}

void IPrintDeviceContext::abortDoc() {
  if (!impl_->painter) return;
  impl_->gc.reset();
  impl_->painter->end();
  impl_->painter.reset();
  impl_->printer.reset();
  QFile::remove(impl_->partial);
}
