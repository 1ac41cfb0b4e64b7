/*
 * Reads the printer list from a profile, finds a free PDF file name in a printer's port folder,
 * and runs the dialog that picks a printer. installedPrinters builds the list afresh from the
 * store on each call, and both installedPrinter and the dialog work from it, so a changed profile
 * shows at the next call. The list has at least one entry, the default printer, in front. Damaged
 * or missing entries are passed over rather than reported.
 */
#include "platform/classlib/gui/dialogs/iprintdlg.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/classlib/iprofile.h"

namespace {

constexpr const char* kProfile = "Printers";
constexpr int kMaxJobs = 9999;
constexpr int kMaxCopies = 99;

// Only spaces and tabs are cut, and only at the ends; text of nothing else becomes empty.
std::string withoutBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "A,B,C" into its comma-separated pieces, each without blanks around it.
std::vector<std::string> pieces(const std::string& text) {
  // Empty pieces are kept so that callers can check the count: "A,,C" gives three pieces with an
  // empty middle one, and an empty text gives one empty piece, never none.
  std::vector<std::string> out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = text.find(',', at);
    out.push_back(withoutBlanks(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
    if (comma == std::string::npos) return out;
    at = comma + 1;
  }
}

// A missing key and a failed read both come back as empty text, which fails the callers' checks on
// the number of pieces.
std::string profileText(const IProfile& profile, const char* key, const char* section) {
  try {
    if (profile.containsKeyName(key, section)) return static_cast<const char*>(profile.elementWithKey(key, section));
  } catch (const std::exception&) {
    // An unreadable store has no printers of its own.
  }
  return {};
}

// A document name as a file name of its port: no folders, no characters
// a file name should not carry.
std::string documentStem(const std::string& documentName) {
  // stem() drops the folders and the last extension only: "docs/report.v2.txt" becomes
  // "report.v2". The loop works on bytes, so a letter of two bytes in UTF-8 turns into two
  // underscores.
  std::string stem = std::filesystem::path(documentName).stem().string();
  for (char& c : stem) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain) c = '_';
  }
  // A name that is empty or all dots gets "document" in front, since such a stem could otherwise
  // name a folder or a hidden file.
  if (stem.find_first_not_of('.') == std::string::npos) stem = "document" + stem;
  return stem;
}

}  // namespace

std::vector<IPrinterInfo> installedPrinters() {
  std::vector<IPrinterInfo> printers;
  IProfile profile(kProfile);
  const std::vector<std::string> device = pieces(profileText(profile, "device", "windows"));
  // The stored order is name, driver, port, while IPrinterInfo starts with the driver, hence the
  // swapped indexes. "Office,PDF,/out" gives driver "PDF", device "Office" and port "/out".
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
        // The default printer usually stands in "devices" too and must not be listed twice.
        // front() is valid here because one of the branches above has added an entry. A port that
        // contains a comma makes three pieces, and the entry is left out.
        if (entry.size() == 2 && name != printers.front().device) printers.push_back({entry[0], name, entry[1], name});
      }
    }
  } catch (const std::exception&) {
    // The default printer alone.
  }
  return printers;
}

std::optional<IPrinterInfo> installedPrinter(const std::string& device) {
  for (const IPrinterInfo& printer : installedPrinters())
    if (printer.device == device) return printer;
  return std::nullopt;
}

// Only looks for a name and creates nothing. job is written only when a name is found, so on an
// empty result the caller's value is unchanged.
std::string printFileFor(const std::string& port, const std::string& documentName, int* job) {
  const std::string stem = documentStem(documentName);
  const std::filesystem::path folder = port.empty() ? std::filesystem::path(".") : std::filesystem::path(port);
  std::error_code ec;
  for (int n = 1; n <= kMaxJobs; ++n) {
    const std::filesystem::path file = folder / (n == 1 ? stem + ".pdf" : stem + "-" + std::to_string(n) + ".pdf");
    // The error_code overload of exists does not throw; a lookup that fails counts as "not there".
    // With report.pdf present and report-2.pdf.part being written, the result is report-3.pdf and
    // job 3.
    if (!std::filesystem::exists(file, ec) && !std::filesystem::exists(file.string() + ".part", ec)) {
      *job = n;
      return file.string();
    }
  }
  return {};
}

std::optional<IPrintDialog::Choice> IPrintDialog::ask(QWidget* owner, const std::string& current, bool askCopies) {
  // Widgets need a QApplication; with no application object, or a plain QCoreApplication, the cast
  // gives null and the caller gets the same empty result as on Cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;  // no dialog shows yet
  const std::vector<IPrinterInfo> printers = installedPrinters();
  QDialog dialog(owner);
  dialog.setWindowTitle("Print");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("Printer:", &dialog));
  auto* list = new QComboBox(&dialog);
  list->setObjectName(kPrinterList);
  // Rows are added in the order of the vector and the list is not sorted, so a row index is also
  // the index into printers when the choice is read.
  for (const IPrinterInfo& printer : printers) list->addItem(QString::fromStdString(printer.device));
  // An unknown current name gives -1 and leaves the first row chosen, which is the default
  // printer.
  const int at = list->findText(QString::fromStdString(current));
  if (at >= 0) list->setCurrentIndex(at);
  layout->addWidget(list);
  QSpinBox* copies = nullptr;
  if (askCopies) {
    layout->addWidget(new QLabel("Copies:", &dialog));
    copies = new QSpinBox(&dialog);
    copies->setObjectName(kCopies);
    copies->setRange(1, kMaxCopies);
    layout->addWidget(copies);
  }
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton("Print", QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  list->setFocus();
  if (dialog.exec() != QDialog::Accepted || list->currentIndex() < 0) return std::nullopt;
  // The controls belong to the dialog and die with it, so their values are read here while it
  // still exists. Without the copies field the count is 1.
  return Choice{printers[static_cast<std::size_t>(list->currentIndex())], copies ? copies->value() : 1};
}
