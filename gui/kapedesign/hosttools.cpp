// The host tools of the main window's commands: the tools that keep one
// window (the server list, the server logon tool, the host information
// notebook) are brought forward through the window handle they publish,
// the others are started as installed programs with argument lists, never
// through a shell or a name searched on the path.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "gui/kapedesign/base/modules.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/serverdefinitions.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/designsupport.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/iexception.h"
#include "platform/win/install.h"
#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"

namespace {

constexpr unsigned long kToolNotInstalled = kapetext::kProgramNotInstalled;
constexpr unsigned long kOrganizerNotAvailable = kapetext::kCommandNotAvailableNow;
constexpr unsigned long kHostInfoFailed = kapetext::kHostInformationCannotShown;
constexpr unsigned long kOrganizerFailed = kapetext::kProjectCannotOpenedProjectOrganizerCannot;
constexpr unsigned long kOpenInOrganizer = kapeid::mainMenu::kOpenInProjectOrganizer;
constexpr const char* kConsoleProgram = "hexlocons";
constexpr const char* kHelpProgram = "merrowhelp";

// The online books of the Help commands.
constexpr struct {
  unsigned long command;
  const char* book;
} kBooks[] = {{kapeid::mainMenu::kUsersGuide, "KAPEUSER.IDM"},
              {kapeid::mainMenu::kProgrammingGuide, "KAPEPROG.IDM"},
              {kapeid::mainMenu::kPartsReference, "KAPEPART.IDM"},
              {kapeid::mainMenu::kBuildingApplications, "KAPEBLD.IDM"},
              {kapeid::mainMenu::kRunTimeGuide, "KAPERUN.IDM"},
              {kapeid::mainMenu::kMessages, "KAPEMSGS.IDM"},
              {kapeid::mainMenu::kJavaGuide, "KAPEJAVA.IDM"},
              {kapeid::mainMenu::kHostGuide, "KAPEHOST.IDM"}};

}  // namespace

int MainWindow::bringToolForward(const std::string& key) {
  std::optional<plat::SharedMemory> block;
  try {
    block = plat::SharedMemory::open("SHAREMEM_" + key);
  } catch (const std::exception&) {
    return 0;
  }
  if (!block || block->size() < 4) return 0;
  std::uint32_t handle = 0;
  std::memcpy(&handle, block->data(), 4);
  // A handle read from the block is used only when it names a live window
  // on the message bus.
  const IWindowHandle window(handle);
  if (window.isValid() && window.isWindow()) window.postEvent(IMessageId::activate, 1, 0);
  return 1;
}

bool MainWindow::startInstalledTool(const std::string& program, const std::vector<std::string>& arguments) {
  const std::filesystem::path file = plat::installDir(plat::InstallDir::Bin) / program;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    messageBox->show(kToolNotInstalled, NylMessageBox::kErrorWithHelp, 1, program);
    return false;
  }
  try {
    plat::ProcessOptions options;
    options.newConsole = true;
    plat::Process::start(file.string(), arguments, options);  // not waited for
    return true;
  } catch (const std::exception& e) {
    messageBox->showWithString(e.what(), NylMessageBox::kErrorWithHelp, 1);
    return false;
  }
}

std::string MainWindow::hostInfoKey(const std::string& serverDefinitions) {
  // The path's FNV-1a hash: a block name of letters and digits, one per
  // server definitions file.
  std::uint32_t hash = 2166136261u;
  for (const unsigned char c : serverDefinitions) hash = (hash ^ c) * 16777619u;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(hash));
  return std::string("HOSTINFO") + digits;
}

void MainWindow::updateProjectMenuItem() { menuBar->enableItem(kOpenInOrganizer, !isTemporaryProject()); }

void MainWindow::runHelpProgram(const std::string& book) { startInstalledTool(kHelpProgram, {book}); }

bool MainWindow::hostToolsCommand(unsigned long id) {
  for (const auto& b : kBooks)
    if (b.command == id) {
      runHelpProgram(b.book);
      return true;
    }
  switch (id) {
    case kapeid::mainMenu::kServerList:
      // The server list tool: the running one comes forward, else the frame
      // is disabled while the tool runs.
      if (!bringToolForward("DEFINETCPSERVERS")) {
        disable();
        try {
          ModuleEntry<int (*)(void*)> tool("KAPCTCP", "TCPListEntryPoint");
          tool.entry(static_cast<IWindow*>(this));
        } catch (const IException&) {
          // A tool that cannot be loaded ends silently.
        }
        enable();
      }
      return true;
    case kapeid::mainMenu::kHostInformation: {
      // The host information notebook for the project's server definitions.
      const std::string definitions = kapedesign::serverDefinitionsFile(projectBase().str()).string();
      if (bringToolForward(hostInfoKey(definitions))) return true;
      disable();
      try {
        if (!hostInfoModule) hostInfoModule = std::make_unique<IDynamicLinkLibrary>((getModuleCode() + "400").c_str());
        ModuleEntry<IFrameWindow* (*)(IWindow*, const char*, const char*)> made(*hostInfoModule, "newHostInfoNB");
        hostInfoNotebook.reset();
        hostInfoNotebook.reset(made.entry(this, definitions.c_str(), hostInfoKey(definitions).c_str()));
      } catch (const IException& e) {
        enable();
        messageBox->show(kHostInfoFailed, NylMessageBox::kErrorWithHelp, 1, e.text());
        return true;
      }
      enable();
      return true;
    }
    case kapeid::mainMenu::kServerLogon:
      // The server logon tool.
      if (bringToolForward("DEFINESEVERLOGON")) return true;
      disable();
      try {
        if (!hostInfoModule) hostInfoModule = std::make_unique<IDynamicLinkLibrary>((getModuleCode() + "400").c_str());
        ModuleEntry<IFrameWindow* (*)(IWindow*, const char*)> made(*hostInfoModule, "newHostInfoBrowser");
        serverLogonTool.reset();
        serverLogonTool.reset(made.entry(this, kapedesign::serverDefinitionsFile(projectBase().str()).c_str()));
      } catch (const IException&) {
        // A tool that cannot be loaded ends silently.
      }
      enable();
      return true;
    case kapeid::mainMenu::kHostImportWizard: {
      // The host import wizard runs modally with the frame disabled.
      disable();
      try {
        HostImportWizard wizard(this);
      } catch (const IException&) {
      }
      enable();
      return true;
    }
    case kOpenInOrganizer:
      if (!menuBar->isItemEnabled(kOpenInOrganizer)) {
        messageBox->show(kOrganizerNotAvailable, NylMessageBox::kErrorWithHelp, 4);
      } else if (buildFlow && buildFlow->wkfOpenProject() != 0) {
        messageBox->show(kOrganizerFailed, NylMessageBox::kErrorWithHelp, 1,
                         buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectFile).str());
      }
      return true;
    case kapeid::mainMenu::kConnectionConsole:
      startInstalledTool(kConsoleProgram, {});
      return true;
    case kapeid::mainMenu::kDatabaseReferences:
      openDBRefDialog();
      return true;
    case 15804:
      tutorialRequested();
      return true;
    default:
      return false;
  }
}
