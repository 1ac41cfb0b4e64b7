// The display-file import dialog: the host tree of servers, libraries and
// display files, the record formats of the chosen display file, the new
// part's name, description, icon and catalog choice. Host requests and the
// import run on a worker thread while a status window shows; the worker
// never touches a window: it posts its result to the dialog (events 1374
// and 1376), whose handler shows it on the GUI thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gui/kapedesign/designsupport.h"
#include "gui/kapedesign/mainids.h"
#include "platform/win/exports.h"

class IEntryField;
class IPushButton;
class IRadioButton;
class IStaticText;
class IGroupBox;
class IconView;
class CatalogWindow;

namespace kapedesign {

// ---- the host lists and names -------------------------------------------

// A record format of the chosen display file.
struct RecordFormat {
  std::string name, kindName, kindCode, supported, nextName, nextKindCode;
};
PLAT_TEST_EXPORT std::string recordKindName(const std::string& code);
PLAT_TEST_EXPORT bool isImportableKind(const std::string& code);
// The part model's icon of a record kind by its name; 0 for a kind with
// none (the list shows the standard file icon).
PLAT_TEST_EXPORT unsigned long recordKindIcon(const std::string& kindName);
// The entries of a record-format list (11 characters each); fewer than one
// whole entry gives none.
PLAT_TEST_EXPORT std::vector<RecordFormat> recordFormatsOf(const std::string& reply);
// The 22-character record entry of the import.
PLAT_TEST_EXPORT std::string recordEntry(const RecordFormat& format);
// The qualified name QNYLLIBL gets for a library's display files: "LIB",
// "LIB/" and "LIB/PATTERN".
PLAT_TEST_EXPORT std::string displayFileSelection(const std::string& name);
// A list of 10-character names as the host tree takes it: "0/0 " and each
// name without blanks behind one blank; "" for none.
PLAT_TEST_EXPORT std::string childrenText(const std::string& list);
PLAT_TEST_EXPORT int validateHostName(int kind, const std::string& name);
PLAT_TEST_EXPORT int validateHostEntry(int kind, const std::string& name);
PLAT_TEST_EXPORT bool specialLibraryValue(std::string& name);
// The eight-character stem of a part name: its letters and digits, cut or
// filled with "0".
PLAT_TEST_EXPORT std::string partFileStem(const std::string& name);
// directory/CTRL/STEM.ODF, numbered over the stem's end while a file of
// that name is there; "" when every number is taken.
PLAT_TEST_EXPORT std::string makePartFilePath(const std::string& directory, const std::string& name);

// The message of a host or import code (return code in the low 16 bits,
// qualifier in the high 16): the message id (0: none), its severity and
// which stored string goes in.
struct HostErrorMessage {
  unsigned long id = 0;
  int severity = 1;
  enum Insert { none, server, library, file, record, fileAndLibrary, code } insert = none;
};
PLAT_TEST_EXPORT HostErrorMessage hostErrorMessage(unsigned long code);

// The parts catalog as the import uses it; the main window hands its
// catalog over when it has one.
struct ImportedPart {
  std::string description, name, iconFile, partFilePath;
  int kind = 2;
  bool allFrameWindows = false;
  int value = 1;
};
class ImportCatalog {
public:
  virtual ~ImportCatalog() = default;
  virtual bool containsPart(const std::string& name) const = 0;
  virtual void addEntry(const ImportedPart& part, bool alsoOnPalette) = 0;
};

// The parts catalog window as the import sees it: an imported part becomes
// an entry of the page its description names, labelled with its name; the
// catalog stays on the page it shows.
std::unique_ptr<ImportCatalog> importCatalogOf(CatalogWindow& catalog);

}  // namespace kapedesign

class FlyOverTexts;
class HelpKey;
class IStaticText;

class PLAT_EXPORT ImportDialog : public CommonHostTree {
public:
  static constexpr unsigned long kImportFinished = 1374, kRecordFormatsListed = 1376;
  // Told to the designer's main window around each host operation.
  static constexpr unsigned long kHostOperationStarted = 1319, kHostOperationEnded = 1320;
  static constexpr unsigned long kRecordListId = kapetext::kRecordFormatsDisplayFileMarkOnes,
                                 kPartNameId = kapetext::kNameNewPartCatalog,
                                 kDescriptionId = kapetext::kDescriptionNewPart,
                                 kCatalogOnlyId = kapetext::kEnterNewPartPartsCatalogOnly,
                                 kCatalogAndPaletteId = kapetext::kEnterNewPartPartsCatalogPalette,
                                 kImportId = kapetext::kImportMarkedRecordFormatsNewPart,
                                 kCloseId = kapetext::kCloseDialog, kHelpId = kapetext::kHelpImportingDisplayFile,
                                 kIconButtonId = kapetext::kIconPart, kIconViewId = kapetext::kIconNewPartShowsCatalog;
  ImportDialog(IWindow* owner, kapedesign::ImportCatalog* catalog);
  ~ImportDialog() override;

  // The hooks of the host tree.
  int validateName(int kind, const std::string& name) override;
  int validateEntry(int kind, const std::string& name) override;
  void updateSelectionPath() override;
  void clearRecordFormats() override;
  void retrieveRecordFormats(HostTreeNode* node) override;
  std::string queryChildren(int level, const std::string& server, const std::string& path,
                            unsigned long& code) override;
  int showHostError(unsigned long code) override;
  void showNameError(int code, int kind, const std::string& name) override;
  bool isSpecialLibraryValue(std::string& name) override;
  void hostOperationStarted() override;
  void hostOperationEnded() override;

  // Worker bodies.
  void listRecordFormats(const std::string& server, const std::string& library, const std::string& file);
  void importRecordFormats(const std::string& server, const std::string& library, const std::string& file,
                           const std::string& records);
  void importFinished(unsigned long code);
  void recordFormatsListed(unsigned long code);
  // The Import command.
  void importSelected();
  // The icon button: the file-open dialog for an icon file, which the icon
  // view then shows.
  void chooseIconFile();
  IconView& iconView() const { return *iconView_; }
  // Enabled while the designer's help library lies in a folder of "HELP"
  // or in the tool set's help folder.
  bool helpEnabled() const;
  void showHelp();
  static constexpr unsigned long kHelpPanel = kapetext::kImportDisplayFile;
  const std::string& partFilePath() const { return partFilePath_; }
  IContainerControl& recordList() const { return *recordList_; }

  // Set while the designer runs a long operation, while the other extract
  // dialog extracts, and while this one does; it is enabled only when none is.
  bool disabledFromBuilder = false, disabledFromOtherExtract = false, disabledFromOwnExtract = false;

  // The profile keys of its place and size and of the path field's text.
  static constexpr const char* kPlaceKey = "ImportDialog";
  static constexpr const char* kPathKey = "ImportFieldName";

protected:
  bool command(ICommandEvent& event) override;
  bool selectedChanged(IContainerEvent& event) override;
  // Enter or a double click on a record format does nothing.
  bool enter(IContainerEvent& event) override;
  // Keeps the place and the path for the next dialog, then closes.
  void closeWindow() override;

private:
  class Events;
  class FormatObject;
  void keepPlace();
  void showMessage(unsigned long id, const std::string& insert, int severity, bool error = true);
  void runOperation(std::function<void()> body, unsigned long textId);
  std::string text(unsigned long id) const;

  IWindow* owner_;
  kapedesign::ImportCatalog* catalog_;
  std::unique_ptr<Events> events_;
  std::unique_ptr<IContainerControl> recordList_;
  std::unique_ptr<IStaticText> nameLabel_, descriptionLabel_, listLabel_;
  std::unique_ptr<IEntryField> partName_, description_;
  std::unique_ptr<IGroupBox> choiceGroup_;
  std::unique_ptr<IRadioButton> catalogOnly_, catalogAndPalette_;
  std::unique_ptr<IGroupBox> iconGroup_;
  std::unique_ptr<IPushButton> iconButton_;
  std::unique_ptr<IconView> iconView_;
  std::unique_ptr<IPushButton> import_, close_, help_;
  std::unique_ptr<IStaticText> infoArea_;
  std::unique_ptr<FlyOverTexts> flyOver_;
  // Help on the host tree or the record list: the container's own panel.
  std::unique_ptr<HelpKey> containerHelp_;
  std::unique_ptr<XXStatusDialog> status_;
  std::thread worker_;
  std::mutex listed_;
  std::vector<kapedesign::RecordFormat> listedFormats_;
  std::vector<std::unique_ptr<FormatObject>> formats_;
  bool clearing_ = false;
  bool busy_ = false;
  std::string server_, library_, file_, listedFile_, records_, partFilePath_;
};
