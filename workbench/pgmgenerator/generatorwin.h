// The program generator's window: a system, a source and an option set
// (a named create command with its language and options), run on the host
// interactively or as a batch job, or on the workstation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "workbench/pgmgenerator/langtable.h"
#include "workbench/pgmgenerator/startrequest.h"
#include "workbench/pgmgenerator/generatorids.h"

class IFileTarsinDialog;

// Control and command ids of the window.
namespace pgid {
constexpr unsigned long kFrame = genid::mainWindow::kPage, kClient = 0x8008, kSystemLabel = 102, kSystem = 103,
                        kSourceLabel = 104, kSource = 105, kBrowse = 106, kGroup = 704, kGroupBox = 110,
                        kOptionSetLabel = 111, kOptionSet = 112, kCommandLabel = 113, kCommand = 114,
                        kLanguageLabel = 115, kLanguage = 116, kOptions = 117, kSetCanvas = 702, kAdd = 118,
                        kChange = 119, kDelete = 120, kRun = 121;
constexpr unsigned long kHelpIndex = genid::mainWindow::kHelpIndex, kHelpGeneral = genid::mainWindow::kHelpGeneral,
                        kHelpContents = genid::mainWindow::kHelpContents, kHelpKeys = genid::mainWindow::kHelpKeys,
                        kProductInfo = genid::mainWindow::kProductInfo,
                        kCommandWindow = genid::mainWindow::kCommandWindow,
                        kRunSettings = genid::mainWindow::kRunSettings, kServerMenu = 1062, kServerStart = 1063,
                        kServerStop = 1065, kOptionsMenu = genid::mainWindow::kOptionsMenu;
}  // namespace pgid

// The system list's names: the server aliases, "LOCAL" first.
std::vector<std::string> serverAliases();
// 1 host of the family, 2 the workstation, 3 anything else or a failed look-up.
int hostKindOf(const std::string& system);
std::string defaultSystemName();

// The option set a source calls for: the last one used for it, "BLDPART"
// for a part, else the language table's default for its source type.
// `forRequest`: the start request's rule (always the recorded "Compile";
// `requestType` names the source type when not empty).
std::string proposeOptionSet(const std::string& source, int kind, bool compileAndBindDefault, bool forRequest,
                             const std::string& requestType);
// The option set that the last proposal took from the language table.
std::string& lastDefault();

class ProgramGeneratorWin : public IFrameWindow,
                            public ICommandHandler,
                            public ISelectHandler,
                            public IEditHandler,
                            public IFocusHandler {
public:
  // Another instance runs: its frame and process.
  struct ProcessInfo {
    uint32_t window;
    uint32_t processId;
  };

  // Throws ProcessInfo when another instance runs. The request, when given,
  // is applied once the window runs.
  explicit ProgramGeneratorWin(const StartRequest* request);
  ~ProgramGeneratorWin() override;

  // Fills the window from a request and runs it when nothing is to be asked.
  void applyStartRequest(const StartRequest& request);
  // Checks, completes and starts the option set for the source.
  void runOptionSet(const std::string& system, const std::string& label, const std::string& source, bool check);
  // The option notebook of the option library of a language; 0 when the
  // language, the library or a write failed.
  int showCompileOptions(int kind, const std::string& language, const std::string& label, LanguageKindFlags flags);
  void refreshSystemList();
  void fillLanguageList(int kind);
  void updateButtonStates();
  void showRunSettings();

  // What the window holds, for its commands and their tests.
  IComboBox& systemList() { return *system_; }
  IEntryField& sourceField() { return *source_; }
  IComboBox& optionSetField() { return *optionSet_; }
  IEntryField& commandField() { return *command_; }
  IComboBox& languageList() { return *language_; }
  IPushButton& button(unsigned long id);
  IMenuBar& menuBar() { return *menuBar_; }
  myInfoArea& infoArea() { return *infoArea_; }
  std::string selectedSystem() const;
  bool interactive() const { return interactive_ != 0; }
  bool interactiveDefault() const { return interactiveDefault_ != 0; }
  bool compileAndBindDefault() const { return compileBindDefault_ != 0; }
  bool notify() const { return notify_ != 0; }
  const std::string& modules() const { return modules_; }
  bool ownOptionSet(unsigned long index) const { return index < ownSets_.size() && ownSets_[index]; }
  // Sets the source field as the user would and leaves it.
  void enterSource(const std::string& text);

protected:
  bool command(ICommandEvent& event) override;
  bool selected(IControlEvent& event) override;
  bool edit(IControlEvent& event) override;
  bool gotFocus(IControlEvent& event) override;
  bool lostFocus(IControlEvent& event) override;

private:
  class StartRequestHandler;
  void buildControls();
  void readDefaults();
  void place();
  // Keeps the frame's rectangle for the next start.
  void savePlacement();
  void systemSelected();
  void optionSetSelected();
  void optionSetEdited();
  void sourceFocusLost();
  void showOptionSet(const std::string& label);
  void selectLanguage(const std::string& description);
  unsigned long findOptionSet(const std::string& label) const;
  std::string optionSetText() const;
  void browse();
  void showHelp(unsigned long commandId);
  void optionsCommand(int kind);
  // Messages 6040 and 6041 when the command or the language is missing.
  bool commandAndLanguageGiven();
  void addCommand(int kind);
  void changeCommand(int kind);
  void deleteCommand(int kind);
  IString text(unsigned long id) const;

  InstanceBlock instance_;
  std::unique_ptr<StartRequestHandler> requestHandler_;
  std::unique_ptr<myInfoArea> infoArea_;
  std::unique_ptr<IMerrowHelpWindow> help_;
  std::unique_ptr<IMenuBar> menuBar_;
  std::unique_ptr<IMultiCellCanvas> client_, group_, setCanvas_;
  std::vector<std::unique_ptr<IWindow>> owned_;
  IComboBox* system_ = nullptr;
  IStaticText* sourceLabel_ = nullptr;
  IEntryField* source_ = nullptr;
  IComboBox* optionSet_ = nullptr;
  IEntryField* command_ = nullptr;
  IComboBox* language_ = nullptr;
  std::vector<bool> ownSets_;
  // The Browse dialogs, each made on first use with its settings.
  struct BrowseDialog;
  std::unique_ptr<BrowseDialog> localDialog_, objectDialog_;
  int interactiveDefault_ = 0, compileBindDefault_ = 0, notify_ = 1, interactive_ = 0;
  std::string lastActionKey_, modules_;
  bool sourceChanged_ = false;
  bool quiet_ = false;  // own changes of the fields are no user edits
  bool ending_ = false;  // an exit request came: nothing more is run
};
