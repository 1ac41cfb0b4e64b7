// The main window's commands that start the designer's tools and web
// pages, the plug-ins' commands and menu, the project's message and help
// texts, and the resolution grid's size.
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "comm/recordlink/recordlink.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/resolutiongrid.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/kapedesign/texts/projecttexts.h"
#include "gui/partcanvas/menumanager.h"
#include "gui/partcanvas/pluginhost.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/win/dirs.h"
#include "platform/win/install.h"
#include "platform/win/process.h"

namespace {

constexpr unsigned long kOrganizer = kapeid::mainMenu::kProjectOrganizer;
constexpr unsigned long kErrorLog = kapeid::mainMenu::kRecordAccessErrorLog;
constexpr unsigned long kProjectTexts = kapeid::mainMenu::kMessagesAndHelpTexts;
constexpr unsigned long kResolutionSubmenu = kapeid::mainMenu::kResolutionFrameMenu,
                        kFirstResolution = kapeid::mainMenu::kResolutionFrameNone,
                        kLastResolution = kapeid::mainMenu::kResolutionFrameN1280X1024;
constexpr unsigned long kAddPlugin = kapeid::mainMenu::kAddPlugIn, kPluginInfo = kapeid::mainMenu::kPlugInInformation,
                        kPluginInfoPanel = 16802;
constexpr unsigned long kFirstPluginEntry = 16820, kLastPluginEntry = 16919;
constexpr unsigned long kFirstFunctionKey = 14351, kLastFunctionKey = 14410;
constexpr unsigned long kFirstWebPage = kapeid::mainMenu::kProductHomePage,
                        kLastWebPage = kapeid::mainMenu::kSupportPage;
// Kinds of context a plug-in entry asks for.
constexpr int kPartContext = 2, kSelectionContext = 4;

// The product's web server and the pages of commands 15817 to 15820.
constexpr const char* kWebServer = "https://ostrin.example";
constexpr const char* kWebPages[] = {"/software/ad/plenvo", "/software/ad/plenvo/download/downwind.htm",
                                     "/software/ad/plenvo/support/wintips.html", "/software/ad/plenvo/support"};

// The desktop's opener of files and addresses.
constexpr const char* kDesktopOpener = "xdg-open";

// A program of the path, else of the tool set's programs; empty when
// neither has it.
std::string programPath(const std::string& name) {
  std::stringstream dirs(plat::getEnv("PATH").value_or(""));
  std::error_code error;
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && std::filesystem::is_regular_file(std::filesystem::path(dir) / name, error))
      return (std::filesystem::path(dir) / name).string();
  const std::filesystem::path staged = plat::installDir(plat::InstallDir::Bin) / name;
  return std::filesystem::is_regular_file(staged, error) ? staged.string() : "";
}

// Starts a program that runs on by itself; answers why it could not start,
// empty when it started.
std::string startDetached(const std::string& name, const std::vector<std::string>& arguments) {
  const std::string program = programPath(name);
  if (program.empty()) return "the program " + name + " is not installed";
  try {
    plat::ProcessOptions options;
    options.hidden = true;
    plat::Process::start(program, arguments, options);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

bool MainWindow::runToolCommand(unsigned long id) {
  PluginManager* plugins = pluginManager.get();
  if (id >= kFirstPluginEntry && id <= kLastPluginEntry) {
    if (!plugins) return true;
    const int requester = MenuManager::lastRequesterType();
    int context = plugins->pluginContext(id);
    if (context == 0) context = 1;
    // The part a plug-in works on, by its names in the parts list.
    const auto qualified = [this](PWindow* part) {
      PartListItem* item = part ? partsList->itemOf(part) : nullptr;
      if (!item) return std::string();
      std::string name = ProjectPartsList::itemName(item).str();
      for (PartListItem* up = partsList->parentItem(item); up; up = partsList->parentItem(up))
        name = ProjectPartsList::itemName(up).str() + "." + name;
      return name;
    };
    std::string text;
    if (context == kPartContext) {
      text = qualified(requestingPart(requester));
    } else if (context == kSelectionContext) {
      std::vector<PWindow*> parts;
      selectedParts(parts, requester);
      for (PWindow* part : parts) text += (text.empty() ? "" : " ") + qualified(part);
    }
    IString result;
    plugins->processPlugin(id, text, result);
    return true;
  }
  if (id >= kFirstFunctionKey && id <= kLastFunctionKey) {
    if (const unsigned long command = plugins ? plugins->processPluginAccelerator(id) : 0)
      postEvent(IMessageId::command, command);
    return true;
  }
  if (id >= kFirstResolution && id <= kLastResolution) {
    const auto& size = ResolutionGrid::kSizes[id - kFirstResolution];
    if (resolutionGrid) resolutionGrid->show(size[0], size[1]);
    rebuildResolutionMenu();
    return true;
  }
  if (id >= kFirstWebPage && id <= kLastWebPage) {
    // The page in the program the desktop opens web pages with; a page that
    // cannot be shown is said so, with the address to open by hand.
    const std::string page = std::string(kWebServer) + kWebPages[id - kFirstWebPage];
    const std::string failure = startDetached(kDesktopOpener, {page});
    if (!failure.empty())
      messageBox->show(kapetext::kWebPageCannotOpened, NylMessageBox::kErrorWithHelp, 1, page + ": " + failure);
    return true;
  }
  switch (id) {
    case kOrganizer: {
      IString file;
      askForProjectFile(file);
      if (!file.empty()) startDetached("kapeporg", {file.str(), "/GUI"});
      return true;
    }
    case kErrorLog:
      // The record-access library's error log in the source editor, for viewing.
      startDetached("merrowedit", {"/MERROW", sharedFilePath("KAPCERRS.LOG"), "/v"});
      return true;
    case kProjectTexts:
      if (ProjectTextFiles* texts = textFiles()) texts->openEditor();
      return true;
    case kAddPlugin:
      if (plugins) {
        ModalBracket bracket(*this);
        plugins->addPlugin(ownWidget());
      }
      return true;
    case kPluginInfo:
      if (plugins) {
        ModalBracket bracket(*this);
        plugins->viewInfo(ownWidget(), kPluginInfoPanel, 1);
      }
      return true;
    default:
      return false;
  }
}

void MainWindow::rebuildResolutionMenu() {
  // The items as the resource gives them, less the sizes the desktop does
  // not exceed in width or height; "None" always stays.
  std::function<const plat::MenuItemTemplate*(const std::vector<plat::MenuItemTemplate>&)> find =
      [&find](const std::vector<plat::MenuItemTemplate>& items) -> const plat::MenuItemTemplate* {
    for (const plat::MenuItemTemplate& item : items) {
      if (item.id == kResolutionSubmenu) return &item;
      if (const plat::MenuItemTemplate* inner = find(item.items)) return inner;
    }
    return nullptr;
  };
  const plat::MenuTemplate menu = kapedesign::mainMenuTemplate();
  const plat::MenuItemTemplate* submenu = find(menu.items);
  if (!menuBar || !submenu || !menuBar->containsItem(kResolutionSubmenu)) return;
  menuBar->deleteAllItems(kResolutionSubmenu);
  const IRectangle desktop = IWindow::desktopRect();
  for (const plat::MenuItemTemplate& item : submenu->items) {
    if (item.id > kFirstResolution && item.id <= kLastResolution) {
      const auto& size = ResolutionGrid::kSizes[item.id - kFirstResolution];
      if (desktop.width() <= size[0] && desktop.height() <= size[1]) continue;
    }
    menuBar->addText(item.id, item.text.c_str(), kResolutionSubmenu);
  }
  checkResolutionMenuItem();
}

void MainWindow::checkResolutionMenuItem() {
  const int width = resolutionGrid ? resolutionGrid->width() : 0, height = resolutionGrid ? resolutionGrid->height() : 0;
  for (unsigned long id = kFirstResolution; id <= kLastResolution; ++id) {
    const auto& size = ResolutionGrid::kSizes[id - kFirstResolution];
    const bool none = id == kFirstResolution && (width == 0 || height == 0);
    if (menuBar->containsItem(id)) menuBar->checkItem(id, none || (size[0] == width && size[1] == height));
  }
}
