// The printer object: the installed printers of the profile, the choice by
// name, its measures, the documents a print writes, and the preview's
// fitting and scale rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <filesystem>
#include <string>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/igraphic.h"
#include "platform/classlib/iprofile.h"
#include "platform/testsupport/testsupport.h"
#include "runtime/apprun/preview.h"
#include "runtime/apprun/printer.h"

namespace fs = std::filesystem;

namespace {

class Printers : public ::testing::Test {
protected:
  void SetUp() override {
    IApplication::current().dispatchEventsFromQueue();  // the application object printers need
    fs::create_directories(dir_.path() / "out");
  }
  void install(const char* key, const std::string& value, const char* section) {
    IProfile("Printers").addOrReplaceElementWithKey(key, IString(value.c_str()), section);
  }

  testsupport::UserDirs dir_{"printers"};
};

// Counts the client's calls; each page gets a line of text.
class CountingClient : public apprun::PrintClient {
public:
  int beginPage(IGraphicContext&, int, void*) override { return ++begun; }
  int printPage(IGraphicContext& gc, int page, void*) override {
    gc.painter()->drawText(50, 50, QString("page %1").arg(page));
    return ++printed;
  }
  int endPage(int, void*) override { return ++ended; }
  int begun = 0, printed = 0, ended = 0;
};

// Answers each print dialog that opens while it lives: the printer of
// that name and "Print", or Cancel when the name is empty.
class DialogAnswer {
public:
  explicit DialogAnswer(std::string printer) : printer_(std::move(printer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      ++shown;
      auto* list = dialog->findChild<QComboBox*>("printer");
      const int at = list ? list->findText(QString::fromStdString(printer_)) : -1;
      if (printer_.empty() || at < 0) return dialog->reject();
      list->setCurrentIndex(at);
      dialog->accept();
    });
    timer_.start(10);
  }
  int shown = 0;

private:
  std::string printer_;
  QTimer timer_;
};

}  // namespace

TEST_F(Printers, DefaultAndNamedPrintersComeFromTheProfile) {
  auto printers = installedPrinters();
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].device, "PDF");
  EXPECT_EQ(printers[0].port, ".");

  install("device", "Office, PDFDRV, " + (dir_.path() / "out").string(), "windows");
  install("Cellar", "PDFDRV," + dir_.path().string(), "devices");
  install("Broken", "no port", "devices");
  printers = installedPrinters();
  ASSERT_EQ(printers.size(), 2u);
  EXPECT_EQ(printers[0].device, "Office");
  EXPECT_EQ(printers[0].driver, "PDFDRV");
  EXPECT_EQ(printers[1].device, "Cellar");

  apprun::PrinterSelection printer;
  std::string driver, device, port;
  ASSERT_TRUE(printer.queryPrinter(driver, device, port));
  EXPECT_EQ(device, "Office");  // nothing chosen: the default printer ...
  EXPECT_TRUE(printer.isEmpty());  // ... looked up, not kept
  printer.selectByName("  Cellar  ");
  EXPECT_EQ(printer.names().device, "Cellar");
  EXPECT_EQ(printer.names().displayName, "Cellar");
  printer.selectByName("");
  EXPECT_EQ(printer.names().displayName, "Cellar");  // an empty name keeps the shown one
  printer.selectDefault();
  EXPECT_TRUE(printer.isEmpty());
}

TEST_F(Printers, MeasuresAreThoseOfAnA4PageAt96Dots) {
  apprun::PrinterSelection printer;
  EXPECT_EQ(printer.printerPixelsPerInchX(), 96);
  EXPECT_EQ(printer.printerPixelsPerInchY(), 96);
  EXPECT_EQ(printer.physicalWidth(), 793);  // 210 by 297 mm at 96 dots
  EXPECT_EQ(printer.physicalHeight(), 1123);
  EXPECT_GE(printer.physicalOffsetX(), 0);
  EXPECT_LE(printer.paperWidthMm(), 210);
  EXPECT_GT(printer.paperWidthMm(), 150);
  EXPECT_EQ(printer.bitsPerPixel(), 24);
  printer.setScreenPixelsPerInch(120, 110);
  EXPECT_EQ(printer.screenPixelsPerInchX(), 120);
  EXPECT_EQ(printer.screenPixelsPerInchY(), 110);
}

// The preview shows a picture as the printer renders it: on white paper,
// in the printer's 24 bits; with no printer that opens there is none.
TEST_F(Printers, APictureGoesThroughThePrintersFormatOrIsNone) {
  QImage picture(3, 2, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  picture.setPixel(0, 0, qRgba(10, 200, 30, 255));
  picture.setPixel(1, 0, qRgba(255, 0, 0, 128));
  apprun::PrinterSelection printer;
  const QImage shown = printer.printerRoundTrip(picture, nullptr);
  ASSERT_EQ(shown.size(), QSize(3, 2));
  struct Case {
    int x, y;
    QRgb rgb;
  };
  for (const Case& k : {Case{0, 0, qRgb(10, 200, 30)}, Case{2, 1, qRgb(255, 255, 255)}})
    EXPECT_EQ(shown.pixel(k.x, k.y), k.rgb) << k.x << "," << k.y;
  EXPECT_EQ(qRed(shown.pixel(1, 0)), 255);
  EXPECT_NEAR(qGreen(shown.pixel(1, 0)), 127, 1);  // half red over white

  install("device", "Office,PDFDRV," + (dir_.path() / "gone").string(), "windows");
  apprun::PrinterSelection none;
  DialogAnswer cancel("");
  EXPECT_TRUE(none.printerRoundTrip(picture, nullptr).isNull());
  EXPECT_EQ(cancel.shown, 1);
}

TEST_F(Printers, EachPrintIsANewDocumentOfItsPages) {
  const fs::path out = dir_.path() / "out";
  install("device", "Office,PDFDRV," + out.string(), "windows");
  apprun::PrinterSelection printer;
  CountingClient client;
  EXPECT_EQ(printer.printPages(client, nullptr, "Screen.doc", 3, nullptr), "1 Office");
  EXPECT_EQ(client.begun, 3);
  EXPECT_EQ(client.printed, 3);
  EXPECT_EQ(client.ended, 3);
  EXPECT_EQ(printer.printPages(client, nullptr, "Screen.doc", 1, nullptr), "2 Office");
  const std::string first = testsupport::readFile(out / "Screen.pdf");
  EXPECT_EQ(first.rfind("%PDF", 0), 0u);
  EXPECT_NE(first.find("/Count 3"), std::string::npos);
  EXPECT_NE(testsupport::readFile(out / "Screen-2.pdf").find("/Count 1"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(out))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();

  int job = 0;
  EXPECT_EQ(printFileFor(out.string(), "Screen.doc", &job), (out / "Screen-3.pdf").string());
  EXPECT_EQ(job, 3);
  EXPECT_EQ(printFileFor(out.string(), "", &job), (out / "document.pdf").string());
  EXPECT_EQ(job, 1);
}

// A printer that does not open (its port no folder) asks with the dialog.
// With nothing chosen the printer the dialog gives serves that document
// alone: the choice is empty again, the default printer is named again.
// A cancelled dialog prints nothing and leaves the measures 0.
TEST_F(Printers, ThePrinterTheDialogGivesForNoChoiceServesOneDocument) {
  const fs::path cellar = dir_.path() / "cellar";
  fs::create_directories(cellar);
  install("device", "Office,PDFDRV," + (dir_.path() / "gone").string(), "windows");
  install("Cellar", "PDFDRV," + cellar.string(), "devices");
  struct Case {
    const char* what;
    const char* chosen;  // "" when nothing is chosen before
    const char* answer;  // the dialog's choice, "" cancels
    const char* printed;
    const char* deviceAfter;
  };
  const Case cases[] = {
      {"nothing chosen, the dialog gives Cellar", "", "Cellar", "1 Cellar", "Office"},
      {"a printer not installed, the dialog gives Cellar", "Nowhere", "Cellar", "2 Cellar", "Cellar"},
      {"nothing chosen, the dialog cancelled", "", "", "", "Office"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    apprun::PrinterSelection printer;
    if (*k.chosen) printer.selectByName(k.chosen);
    CountingClient client;
    DialogAnswer answer(k.answer);
    EXPECT_EQ(printer.printPages(client, nullptr, "Screen.doc", 1, nullptr), k.printed);
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(client.printed, *k.printed ? 1 : 0);
    EXPECT_EQ(printer.isEmpty(), *k.chosen == 0);
    std::string driver, device, port;
    printer.queryPrinter(driver, device, port);
    EXPECT_EQ(device, k.deviceAfter);
  }
  EXPECT_TRUE(fs::exists(cellar / "Screen.pdf"));
  EXPECT_TRUE(fs::exists(cellar / "Screen-2.pdf"));

  apprun::PrinterSelection none;
  DialogAnswer cancel("");
  EXPECT_EQ(none.printerPixelsPerInchX(), 0);
  EXPECT_EQ(none.physicalWidth(), 0);
  EXPECT_EQ(none.paperHeightMm(), 0);
  EXPECT_EQ(cancel.shown, 3);  // each read tries to open the printer again
  EXPECT_TRUE(none.isEmpty());
}

TEST(PrintPreviewRules, SizesFitKeepingTheirProportions) {
  struct Case {
    QSize size, box, fitted;
  };
  const Case cases[] = {
      {{100, 50}, {200, 200}, {100, 50}},        // fits already
      {{400, 100}, {200, 200}, {200, 50}},       // too wide
      {{100, 400}, {200, 200}, {50, 200}},       // too high
      {{60000, 84852}, {30000, 30000}, {21213, 30000}},  // 200% of a large page
      {{0, 0}, {30000, 30000}, {0, 0}},          // no printer: no page
  };
  for (const auto& k : cases) EXPECT_EQ(apprun::fitInto(k.size, k.box), k.fitted) << k.size.width();
}

TEST(PrintPreviewRules, ScaleValuesStayAtLeastTenAndZeroTakesTheScreen) {
  IApplication::current().dispatchEventsFromQueue();  // the application object windows need
  apprun::ScaleAdjustWindow scale(nullptr, 15, 0);
  EXPECT_EQ(scale.pixelsPerInchX(), 15);
  EXPECT_EQ(scale.pixelsPerInchY(), apprun::PrinterSelection::actualScreenPixelsPerInchY());
  scale.adjust(-10, 0);
  EXPECT_EQ(scale.pixelsPerInchX(), 10);
  scale.adjust(-10, 0);
  EXPECT_EQ(scale.pixelsPerInchX(), apprun::PrinterSelection::actualScreenPixelsPerInchX());
  scale.adjust(-95, 0);
  EXPECT_EQ(scale.pixelsPerInchX(), 10);
}
