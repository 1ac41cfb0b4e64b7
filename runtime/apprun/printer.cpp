// Printer selection and page printing into PDF documents.
#include "runtime/apprun/printer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/classlib/gui/iprintdc.h"
#include "platform/classlib/gui/iprintdlg.h"
#include "runtime/apprun/definitions.h"

namespace apprun {

namespace {

// All pixel measures are counted at this resolution; it also serves as the screen's when there is
// no primary screen.
constexpr int kPrinterDpi = 96;  // the print device context's resolution

}  // namespace

// Empties the three names isEmpty() tests; the display name stays.
void PrinterSelection::selectDefault() { names_.driver = names_.device = names_.port = std::string(); }

// Driver and port are cleared because they belonged to the former printer; openPrinter finds the
// port by the device name. A name of blanks only leaves the selection empty, which means the
// default printer again.
void PrinterSelection::selectByName(const std::string& name) {
  names_.device = trimBlanks(name);
  names_.driver.clear();
  names_.port.clear();
  if (!names_.device.empty()) names_.displayName = names_.device;
}

bool PrinterSelection::selectWithDialog(QWidget* owner) {
  const auto chosen = IPrintDialog::ask(owner, names_.device, false);
  // Cancelling leaves the former choice and its measures untouched.
  if (!chosen) return false;
  names_ = chosen->printer;
  // 0 marks a measure as not read, so the next query reads them for the new printer.
  std::fill(std::begin(measures_), std::end(measures_), 0);
  return true;
}

bool PrinterSelection::queryPrinter(std::string& driver, std::string& device, std::string& port) const {
  PrinterNames names = names_;
  // The first installed printer counts as the default. Only the local copy takes its names, so the
  // selection stays empty.
  if (isEmpty()) names = installedPrinters().front();
  driver = names.driver;
  device = names.device;
  port = names.port;
  return true;
}

// Tries the printer and asks with the dialog until one opens or the user cancels. A selection that
// was not empty keeps what the dialog chose.
std::optional<PrinterNames> PrinterSelection::openPrinter(QWidget* owner) {
  // Nothing chosen: the default printer, or the one the dialog gives, for
  // this document only; the choice is empty again afterwards.
  const bool wasEmpty = isEmpty();
  PrinterNames use = wasEmpty ? installedPrinters().front() : names_;
  std::optional<PrinterNames> opened;
  for (;;) {
    // A printer opens when it is installed; its port is where its documents go.
    if (const auto installed = installedPrinter(use.device)) {
      std::error_code ec;
      // An installed printer without a port writes into the current folder.
      const std::string port = installed->port.empty() ? "." : installed->port;
      // With the error code a path that is missing or unreadable counts as no folder instead of
      // throwing.
      if (std::filesystem::is_directory(port, ec)) {
        opened = use;
        opened->port = port;
        break;
      }
    }
    if (!selectWithDialog(owner)) break;
    // The dialog has stored its choice in names_, which the next round tries.
    use = names_;
  }
  if (wasEmpty) selectDefault();
  return opened;
}

// The opened printer serves only as a condition; the values come from an A4 PDF layout, whichever
// printer it is. The indexes must match those given to PRINTER_MEASURE below.
void PrinterSelection::readMeasures() {
  // The measures of the printer that opens; none opens (nor before the
  // application): they stay 0.
  if (!QCoreApplication::instance() || !openPrinter(nullptr)) return;
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(kPrinterDpi);
  printer.setPageSize(QPageSize(QPageSize::A4));
  const QPageLayout layout = printer.pageLayout();
  const QRect full = layout.fullRectPixels(kPrinterDpi);
  const QRect paint = layout.paintRectPixels(kPrinterDpi);
  const QRectF paintMm = layout.paintRect(QPageLayout::Millimeter);
  measures_[0] = measures_[1] = kPrinterDpi;
  // The printable area inside the margins, in whole millimetres with the fraction cut off.
  measures_[2] = static_cast<int>(paintMm.width());
  measures_[3] = static_cast<int>(paintMm.height());
  measures_[4] = 24;
  measures_[5] = full.width();
  measures_[6] = full.height();
  measures_[7] = paint.x();
  measures_[8] = paint.y();
}

// Reads all measures at the first query. While one is still 0, each query of it tries again, and
// may show the dialog when the printer cannot be opened.
#define PRINTER_MEASURE(name, index)        \
  int PrinterSelection::name() {            \
    if (measures_[index] == 0) readMeasures(); \
    return measures_[index];                \
  }
PRINTER_MEASURE(printerPixelsPerInchX, 0)
PRINTER_MEASURE(printerPixelsPerInchY, 1)
PRINTER_MEASURE(paperWidthMm, 2)
PRINTER_MEASURE(paperHeightMm, 3)
PRINTER_MEASURE(bitsPerPixel, 4)
PRINTER_MEASURE(physicalWidth, 5)
PRINTER_MEASURE(physicalHeight, 6)
PRINTER_MEASURE(physicalOffsetX, 7)
PRINTER_MEASURE(physicalOffsetY, 8)
#undef PRINTER_MEASURE

int PrinterSelection::actualScreenPixelsPerInchX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(screen->logicalDotsPerInchX()) : kPrinterDpi;
}

int PrinterSelection::actualScreenPixelsPerInchY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(screen->logicalDotsPerInchY()) : kPrinterDpi;
}

// Fixed at the first use; setting 0 makes the next call take the actual value again.
int PrinterSelection::screenPixelsPerInchX() {
  if (screenX_ == 0) screenX_ = actualScreenPixelsPerInchX();
  return screenX_;
}

int PrinterSelection::screenPixelsPerInchY() {
  if (screenY_ == 0) screenY_ = actualScreenPixelsPerInchY();
  return screenY_;
}

void PrinterSelection::setScreenPixelsPerInch(int x, int y) {
  screenX_ = x;
  screenY_ = y;
}

QImage PrinterSelection::printerRoundTrip(const QImage& picture, QWidget* owner) {
  // Opening comes first, so a cancelled dialog gives the null image that drawPart leaves out.
  if (picture.isNull() || !openPrinter(owner)) return QImage();
  QImage paper(picture.size(), QImage::Format_RGB32);
  paper.fill(Qt::white);
  // The temporary painter ends with this statement, so the paper is complete before it is
  // converted.
  QPainter(&paper).drawImage(0, 0, picture);
  QImage::Format device = QImage::Format_RGB888;
  switch (bitsPerPixel()) {
    case 1: device = QImage::Format_Mono; break;
    case 8: device = QImage::Format_Grayscale8; break;
    case 16: device = QImage::Format_RGB16; break;
    default: break;
  }
  // Colours the device format cannot hold are lost in the first conversion, and the second keeps
  // that loss visible on screen.
  return paper.convertToFormat(device).convertToFormat(QImage::Format_RGB32);
}

// The printer is opened once for the whole document. Each failure before or after the pages
// answers an empty string.
std::string PrinterSelection::printPages(PrintClient& client, QWidget* owner, const std::string& documentName,
                                         int pageCount, void* data) {
  const std::optional<PrinterNames> printer = openPrinter(owner);
  if (!printer) return {};
  int job = 0;
  const std::string file = ::printFileFor(printer->port, documentName, &job);
  if (file.empty()) return {};
  IPrintDeviceContext dc;
  if (!dc.startDoc(file.c_str(), documentName.c_str())) return {};
  for (int page = 1; page <= pageCount; ++page) {
    // Called only between pages, so a document of one page never calls it.
    if (page > 1) dc.newPage();
    // The client's answers are not looked at, so a page cannot stop the document.
    client.beginPage(dc.graphicContext(), page, data);
    client.printPage(dc.graphicContext(), page, data);
    client.endPage(page, data);
  }
  if (!dc.endDoc()) return {};
  // Job 3 on a printer displayed as "Office" gives "3 Office".
  return std::to_string(job) + " " + printer->displayName;
}

}  // namespace apprun
