// The printers of this platform and the "Print" dialog that chooses one.
// Every printer writes PDF documents into its port, a folder; the printers
// are those of the profile "Printers" (docs/platform.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/exports.h"

class QWidget;

struct IPrinterInfo {
  std::string driver;
  std::string device;
  std::string port;
  std::string displayName;
};

// The default printer first (section "windows", key "device": "NAME,DRIVER,PORT"),
// then those of section "devices" (key NAME: "DRIVER,PORT"). Without a
// default entry the default printer is "PDF" into the current directory.
PLAT_EXPORT std::vector<IPrinterInfo> installedPrinters();
// The installed printer of that name, if there is one.
PLAT_EXPORT std::optional<IPrinterInfo> installedPrinter(const std::string& device);

// The file a printer writes a document into: PORT/NAME.pdf, or NAME-N.pdf
// with the first N from 2 that is free (nor taken by a document still
// being written); job is 1 or that N, and the result empty when none of
// 9999 is free. NAME is the document name's last piece without its
// extension, each character but letters, digits, ".", "_" and "-" made "_"
// ("document" when nothing is left).
PLAT_EXPORT std::string printFileFor(const std::string& port, const std::string& documentName, int* job);

class PLAT_EXPORT IPrintDialog {
public:
  struct Choice {
    IPrinterInfo printer;
    int copies = 1;
  };
  // The object names of its controls, for callers that answer it themselves.
  static constexpr const char* kPrinterList = "printer";
  static constexpr const char* kCopies = "copies";
  // Shows "Print" modally over the owner: the installed printers with
  // `current` chosen, and with askCopies the number of copies (1 to 99).
  // None when the user cancels, or before the application runs.
  static std::optional<Choice> ask(QWidget* owner, const std::string& current, bool askCopies);
};
