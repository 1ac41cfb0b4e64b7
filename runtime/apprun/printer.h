// The printer a component prints on: nothing chosen (the default printer,
// looked up at each use), a printer by name, or one chosen in the print
// dialog. Every printer here writes PDF documents into its port, a folder;
// the printers are those of the profile "Printers" (docs/platform.md), as
// the class library lists them (installedPrinters).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/gui/iprintdlg.h"
#include "platform/win/exports.h"

class IGraphicContext;
class QImage;
class QWidget;

namespace apprun {

using PrinterNames = IPrinterInfo;

// A caller of printPages draws each page through these, in this order.
class PrintClient {
public:
  virtual ~PrintClient() = default;
  virtual int beginPage(IGraphicContext& gc, int page, void* data) = 0;
  virtual int printPage(IGraphicContext& gc, int page, void* data) = 0;
  virtual int endPage(int page, void* data) = 0;
};

class PLAT_TEST_EXPORT PrinterSelection {
public:
  void selectDefault();
  // The name without surrounding blanks; no test that such a printer exists.
  void selectByName(const std::string& name);
  // The print dialog: true when a printer was chosen.
  bool selectWithDialog(QWidget* owner);
  // The chosen printer's names, or the default printer's (false when there is none).
  bool queryPrinter(std::string& driver, std::string& device, std::string& port) const;
  const PrinterNames& names() const { return names_; }
  bool isEmpty() const { return names_.driver.empty() && names_.device.empty() && names_.port.empty(); }

  // Measures of the chosen printer (all 0 while none can be opened).
  int printerPixelsPerInchX();
  int printerPixelsPerInchY();
  int paperWidthMm();
  int paperHeightMm();
  int bitsPerPixel();
  int physicalWidth();
  int physicalHeight();
  int physicalOffsetX();
  int physicalOffsetY();
  // The screen's pixels per inch the preview assumes; the actual ones until set.
  int screenPixelsPerInchX();
  int screenPixelsPerInchY();
  void setScreenPixelsPerInch(int x, int y);
  static int actualScreenPixelsPerInchX();
  static int actualScreenPixelsPerInchY();

  // Prints pageCount pages through the client as one document: "JOB DISPLAYNAME"
  // (the job the number of the document in the port), or "" when no printer
  // could be opened or the document not written.
  std::string printPages(PrintClient& client, QWidget* owner, const std::string& documentName, int pageCount,
                         void* data);

  // The picture as the chosen printer's device renders it (on white paper,
  // in its colour bits per pixel), back in the screen's format; a null
  // image when no printer opens.
  QImage printerRoundTrip(const QImage& picture, QWidget* owner);

private:
  // Opens the printer, asking with the dialog while it cannot be: the
  // printer used, its port the folder its documents go into; none when the
  // dialog was cancelled.
  std::optional<PrinterNames> openPrinter(QWidget* owner);
  void readMeasures();

  PrinterNames names_;
  int screenX_ = 0, screenY_ = 0;
  int measures_[9] = {};  // 0: not read
};

}  // namespace apprun
