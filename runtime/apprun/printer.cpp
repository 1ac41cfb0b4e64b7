// Printer selection and page printing into PDF documents.
#include "runtime/apprun/printer.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/classlib/gui/iprintdc.h"
#include "platform/classlib/iprofile.h"
#include "runtime/apprun/definitions.h"

namespace apprun {

namespace {

constexpr const char* kProfile = "Printers";
constexpr int kPrinterDpi = 96;  // the print device context's resolution
constexpr int kMaxJobs = 9999;

// "A,B,C" into its comma-separated pieces, each without blanks around it.
std::vector<std::string> pieces(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = text.find(',', at);
    out.push_back(trimBlanks(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
    if (comma == std::string::npos) return out;
    at = comma + 1;
  }
}

std::string profileText(const IProfile& profile, const char* key, const char* section) {
  try {
    if (profile.containsKeyName(key, section)) return static_cast<const char*>(profile.elementWithKey(key, section));
  } catch (const std::exception&) {
    // An unreadable store has no printers of its own.
  }
  return {};
}

std::optional<PrinterNames> installedPrinter(const std::string& name) {
  for (const PrinterNames& printer : installedPrinters())
    if (printer.device == name) return printer;
  return std::nullopt;
}

// The print dialog of this platform: the installed printers in a list.
std::optional<PrinterNames> askForPrinter(QWidget* owner, const std::string& current) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;  // no dialog shows yet
  const std::vector<PrinterNames> printers = installedPrinters();
  QDialog dialog(owner);
  dialog.setWindowTitle("Print");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("Printer:", &dialog));
  auto* list = new QComboBox(&dialog);
  list->setObjectName("printer");
  for (const PrinterNames& printer : printers) list->addItem(QString::fromStdString(printer.device));
  const int at = list->findText(QString::fromStdString(current));
  if (at >= 0) list->setCurrentIndex(at);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton("Print", QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  list->setFocus();
  if (dialog.exec() != QDialog::Accepted || list->currentIndex() < 0) return std::nullopt;
  return printers[static_cast<std::size_t>(list->currentIndex())];
}

}  // namespace

std::vector<PrinterNames> installedPrinters() {
  std::vector<PrinterNames> printers;
  IProfile profile(kProfile);
  const std::vector<std::string> device = pieces(profileText(profile, "device", "windows"));
  if (device.size() == 3 && !device[0].empty())
    printers.push_back({device[1], device[0], device[2], device[0]});
  else
    printers.push_back({"PDF", "PDF", ".", "PDF"});
  try {
    if (profile.containsApplication("devices")) {
      IProfile::Cursor cursor(profile, "devices");
      for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        const std::string name = static_cast<const char*>(profile.applicationOrKeyAt(cursor));
        const std::vector<std::string> entry = pieces(profileText(profile, name.c_str(), "devices"));
        if (entry.size() == 2 && name != printers.front().device) printers.push_back({entry[0], name, entry[1], name});
      }
    }
  } catch (const std::exception&) {
    // The default printer alone.
  }
  return printers;
}

std::string printFileFor(const std::string& port, const std::string& documentName, int* job) {
  std::string stem = std::filesystem::path(documentName).stem().string();
  if (stem.empty()) stem = "document";
  const std::filesystem::path folder = port.empty() ? std::filesystem::path(".") : std::filesystem::path(port);
  std::error_code ec;
  for (int n = 1; n <= kMaxJobs; ++n) {
    const std::filesystem::path file = folder / (n == 1 ? stem + ".pdf" : stem + "-" + std::to_string(n) + ".pdf");
    if (!std::filesystem::exists(file, ec) && !std::filesystem::exists(file.string() + ".part", ec)) {
      *job = n;
      return file.string();
    }
  }
  return {};
}

void PrinterSelection::selectDefault() { names_.driver = names_.device = names_.port = std::string(); }

void PrinterSelection::selectByName(const std::string& name) {
  names_.device = trimBlanks(name);
  names_.driver.clear();
  names_.port.clear();
  if (!names_.device.empty()) names_.displayName = names_.device;
}

bool PrinterSelection::selectWithDialog(QWidget* owner) {
  const auto chosen = askForPrinter(owner, names_.device);
  if (!chosen) return false;
  names_ = *chosen;
  std::fill(std::begin(measures_), std::end(measures_), 0);
  return true;
}

bool PrinterSelection::queryPrinter(std::string& driver, std::string& device, std::string& port) const {
  PrinterNames names = names_;
  if (isEmpty()) names = installedPrinters().front();
  driver = names.driver;
  device = names.device;
  port = names.port;
  return true;
}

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
      const std::string port = installed->port.empty() ? "." : installed->port;
      if (std::filesystem::is_directory(port, ec)) {
        opened = use;
        opened->port = port;
        break;
      }
    }
    if (!selectWithDialog(owner)) break;
    use = names_;
  }
  if (wasEmpty) selectDefault();
  return opened;
}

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
  measures_[2] = static_cast<int>(paintMm.width());
  measures_[3] = static_cast<int>(paintMm.height());
  measures_[4] = 24;
  measures_[5] = full.width();
  measures_[6] = full.height();
  measures_[7] = paint.x();
  measures_[8] = paint.y();
}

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
  if (picture.isNull() || !openPrinter(owner)) return QImage();
  QImage paper(picture.size(), QImage::Format_RGB32);
  paper.fill(Qt::white);
  QPainter(&paper).drawImage(0, 0, picture);
  QImage::Format device = QImage::Format_RGB888;
  switch (bitsPerPixel()) {
    case 1: device = QImage::Format_Mono; break;
    case 8: device = QImage::Format_Grayscale8; break;
    case 16: device = QImage::Format_RGB16; break;
    default: break;
  }
  return paper.convertToFormat(device).convertToFormat(QImage::Format_RGB32);
}

std::string PrinterSelection::printPages(PrintClient& client, QWidget* owner, const std::string& documentName,
                                         int pageCount, void* data) {
  const std::optional<PrinterNames> printer = openPrinter(owner);
  if (!printer) return {};
  int job = 0;
  const std::string file = printFileFor(printer->port, documentName, &job);
  if (file.empty()) return {};
  IPrintDeviceContext dc;
  if (!dc.startDoc(file.c_str(), documentName.c_str())) return {};
  for (int page = 1; page <= pageCount; ++page) {
    if (page > 1) dc.newPage();
    client.beginPage(dc.graphicContext(), page, data);
    client.printPage(dc.graphicContext(), page, data);
    client.endPage(page, data);
  }
  if (!dc.endDoc()) return {};
  return std::to_string(job) + " " + printer->displayName;
}

}  // namespace apprun
