// The project window's menus, project state, programs it starts, the
// editing of the selection and the command dispatcher.
#include "workbench/projectdesk/projectwindow.h"

#include "workbench/projectdesk/windowshared.h"

// ---------------------------------------------------------------------------
// Menus, project state and the command dispatcher

class ProjectCommandHandler : public ICommandHandler {
public:
  explicit ProjectCommandHandler(ProjectWindow* window) : window_(window) {}

protected:
  bool command(ICommandEvent& event) override { return window_->command(event.commandId()); }

private:
  ProjectWindow* window_;
};

// Submenus about to show are brought up to date first.
class ProjectMenuHandler : public IMenuHandler {
public:
  explicit ProjectMenuHandler(ProjectWindow* window) : window_(window) {}

protected:
  bool menuShowing(IMenuEvent& event) override {
    window_->submenuShowing(event.menuItemId());
    return false;
  }

private:
  ProjectWindow* window_;
};

IMenu& ProjectWindow::menu() { return *menuBar_; }

void ProjectWindow::submenuShowing(unsigned long id) {
  if (id == deskcmd::kProjectActions) {
    // The project actions file changed since it was read: read again, checked.
    if (levels_->projectActionsChanged()) {
      fillProjectActions(false);
      fillProjectActions(projectOpen_);
    }
    return;
  }
  if (id != kFiltersMenu) return;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  enableCommand(deskcmd::kPasteFilter, data && data->hasFormat("WPJ_FILTER"));
  // The commands on the tree's current item are offered as its pop-up
  // menu offers them.
  const QTreeWidgetItem* item = w_->tree->currentItem();
  for (unsigned long cmd : kFilterItemCommands) enableCommand(cmd, projectOpen_ && filterCommandOffered(cmd, item));
}

void ProjectWindow::acceleratorsOn() {
  accelerators_.reset();
  try {
    accelerators_ = std::make_unique<IAccelerator>(IResourceId(kProjectMenu, programLibrary()), this);
  } catch (const IException&) {
    // Without the library the commands are reached through the menus only.
  }
}

void ProjectWindow::acceleratorsOff() { accelerators_.reset(); }

void ProjectWindow::buildMenus() {
  try {
    menuBar_ = std::make_unique<IMenuBar>(IResourceId(kProjectMenu, programLibrary()), this);
  } catch (const IException&) {
    menuBar_ = std::make_unique<IMenuBar>(this);  // without the library: an empty bar
  }
  // The part list filter and the debugger guide are not offered; the
  // change-managed filters only where change management is on.
  std::vector<unsigned long> unused = {deskcmd::kAddPartList, deskcmd::kHelpBookDebugger};
  if (ccGetCMTSetting() != 'A') unused.insert(unused.end(), {deskcmd::kAddPlxProject, deskcmd::kAddPlxGroup, deskcmd::kAddPlxParts});
  for (unsigned long id : unused)
    if (menuBar_->containsItem(id)) menuBar_->deleteItem(id);
  acceleratorsOn();
  commandHandler_ = std::make_unique<ProjectCommandHandler>(this);
  commandHandler_->handleEventsFor(this);
  menuHandler_ = std::make_unique<ProjectMenuHandler>(this);
  menuHandler_->handleEventsFor(this);
}

void ProjectWindow::postCommand(unsigned long id) {
  onWindowThread([this, id] { command(id); });
}

IString ProjectWindow::projectFileName() const { return IString(withProjectExtension(projectFile_.str())); }

IString ProjectWindow::projectName() const {
  return IString(std::filesystem::path(projectFile_.str()).stem().string());
}

void ProjectWindow::setProjectOpen(bool open) {
  projectOpen_ = open;
  if (open) {
    setText(projectName() + " - " + programText(kTextTitle));
  } else {
    setText(programText(kTextNoProject) + " - " + programText(kTextTitle));
    projectFile_ = IString();
  }
  for (unsigned long id : {1009ul, 1006ul, 1007ul, 1010ul, 1011ul, 1012ul, 1061ul, 1015ul, 1016ul, 1019ul, 1301ul})
    enableCommand(id, open);
  for (unsigned long id = 1311; id <= 1318; ++id) enableCommand(id, open);
  for (unsigned long id : {1017ul, 1027ul, 1028ul, 1029ul, 1031ul, 1020ul, 1021ul, 1022ul, 1023ul, 1024ul})
    enableCommand(id, false);
  // The buttons of the list, the tree and the run wait for what they act on.
  for (unsigned long id : {1084ul, 1085ul, 1086ul, 1087ul, 1088ul, 1091ul}) enableCommand(id, false);
  fillProjectActions(open);
  if (open) updateTreeStates();
}

void ProjectWindow::enableCommand(unsigned long id, bool on) {
  if (menuBar_ && menuBar_->containsItem(id)) menuBar_->enableItem(id, on);
  for (const auto& button : toolButtons_)
    if (button->id() == id) button->enable(on);
}

bool ProjectWindow::isCommandEnabled(unsigned long id) const {
  for (const auto& button : toolButtons_)
    if (button->id() == id) return button->isEnabled();
  return menuBar_ && menuBar_->containsItem(id) && menuBar_->isItemEnabled(id);
}

void ProjectWindow::updateTreeStates() {
  const QTreeWidgetItem* item = w_->tree->currentItem();
  const bool chosen = item && projectOpen_ && FilterType(item->data(0, kRoleKind).toInt()) != kFilterNew;
  enableCommand(deskcmd::kCutFilter, chosen);
  enableCommand(deskcmd::kCopyFilter, chosen);
  // Collapsing needs an expanded item, expanding a collapsed one; both an
  // item with children (a placeholder counts: it is listed on expansion).
  const bool children = item && projectOpen_ && item->childCount() > 0;
  enableCommand(deskcmd::kCollapseItem, children && item->isExpanded());
  enableCommand(1087, children && item->isExpanded());
  enableCommand(deskcmd::kExpandItem, children && !item->isExpanded());
  enableCommand(1088, children && !item->isExpanded());
  // Collapsing the whole tree has work while some item is expanded.
  bool expanded = false;
  for (int i = 0; projectOpen_ && !expanded && i < w_->tree->topLevelItemCount(); ++i)
    expanded = w_->tree->topLevelItem(i)->isExpanded();
  enableCommand(deskcmd::kCollapseAll, expanded);
}

void ProjectWindow::fillProjectActions(bool fill) {
  IMenu& bar = menu();
  if (!bar.containsItem(deskcmd::kProjectActions)) return;
  if (!projectActionTable_.empty()) {
    for (size_t i = 0; i < projectActionTable_.size(); ++i)
      if (bar.containsItem(i + 2)) bar.deleteItem(i + 2);
    projectActionTable_.clear();
  }
  const bool none = !fill || levels_->projectActions().empty();
  if (none) {
    if (!bar.containsItem(deskcmd::kNoProjectAction)) bar.addText(deskcmd::kNoProjectAction, " ", deskcmd::kProjectActions);
    bar.enableItem(deskcmd::kProjectActions, fill);
    return;
  }
  if (bar.containsItem(deskcmd::kNoProjectAction)) bar.deleteItem(deskcmd::kNoProjectAction);
  bar.enableItem(deskcmd::kProjectActions, true);
  projectActionTable_ = levels_->projectActions();
  for (size_t i = 0; i < projectActionTable_.size(); ++i)
    bar.addText(i + 2, projectActionTable_[i]->getName(), deskcmd::kProjectActions);
}

std::vector<std::pair<unsigned long, std::string>> ProjectWindow::projectActionItems() const {
  std::vector<std::pair<unsigned long, std::string>> items;
  for (size_t i = 0; i < projectActionTable_.size(); ++i)
    items.emplace_back(i + 2, projectActionTable_[i]->getName().str());
  return items;
}

void ProjectWindow::updateItemStates() {
  const bool selected = !selectedRows().empty();
  const bool rows = !rows_.empty();
  IMenu& bar = menu();
  auto enable = [&bar](unsigned long id, bool on) {
    if (bar.containsItem(id)) bar.enableItem(id, on);
  };
  enable(deskcmd::kCopyRows, selected);
  // Find and find next work from the selection; clearing, selecting and the
  // find button need only rows.
  const bool findable = selected && !findText_.isEmpty();
  enable(deskcmd::kFind, selected);
  enable(deskcmd::kFindNext, findable);
  for (unsigned long id : {deskcmd::kClearList, deskcmd::kSelectAll, deskcmd::kInvert, deskcmd::kRefreshAll})
    enable(id, rows);
  // The tool bar's copy, find and next buttons follow their menu items.
  enableCommand(1084, selected);
  enableCommand(1085, rows);
  enableCommand(1086, findable);
}

bool ProjectWindow::guarded() {
  if (!isBusy()) return false;
  IApplication::beep(kBusyToneHz, kBusyToneMs);
  return true;
}

void ProjectWindow::startProgram(const char* program, const IString& arguments) {
  // Started and left alone: the organizer neither waits for nor checks it.
  if (programStarter_) programStarter_(program, arguments.str());
  else UtilStartProcess(IString(program), arguments);
}

namespace {
// A host name as part of a workstation file name: what is not a name
// character becomes "_".
std::string fileNamePart(const std::string& name) {
  std::string out = IString::strip(IString(name));
  for (char& c : out)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '$' && c != '#' && c != '@' && c != '_') c = '_';
  return out;
}
// A start line word as the editor reads it: in double quotes when it holds
// a blank or a quote, quotes doubled.
std::string startLineWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string out = "\"";
  for (char c : word) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}
}  // namespace

int ProjectWindow::editSelection() {
  if (guarded()) return 0;
  int opened = 0;
  const std::filesystem::path temp = temporaryFolder();
  std::error_code ec;
  for (projDetailsObject* row : selectedRowObjects()) {
    if (row->kind() != kFilterMbr) continue;
    const std::string server = row->hostName.str();
    const std::string member = row->qualifiedName().str();
    const size_t slash = member.find('/');
    const std::string library = member.substr(0, slash);
    const std::string name = IString::strip(row->displayName()).str();
    std::string type = IString::strip(row->type).str();
    std::string extension = type.empty() ? "MBR" : type;
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The working copy: one file per server and member, replaced by each open.
    const std::filesystem::path copy =
        temp / (fileNamePart(server) + "_" + fileNamePart(member.substr(0, member.find('('))) + "_" +
                fileNamePart(name) + "." + fileNamePart(extension));
    std::string local = copy.string();
    char stamp[16] = {};
    const int16_t rc = NylGetFile(server.c_str(), member.c_str(), local.data(), kTransferOptions, stamp);
    if (rc != 0) {
      char message[251] = {};
      QreRcText(rc, message, sizeof message);
      std::string text = message;
      if (const size_t mark = text.find("%1"); mark != std::string::npos) text.replace(mark, 2, member);
      w_->status->setText(toQ(IString(text)));
      continue;
    }
    std::string arguments = (type.empty() ? std::string() : "/ST " + startLineWord(type) + " ") + startLineWord(copy.string());
    // The events file a compile of the member wrote on the host comes
    // beside the working copy, so that the editor needs no host of its own.
    const std::string events = library + "/EVFEVENT(" + name + ")";
    std::filesystem::path eventsCopy = copy;
    eventsCopy.replace_extension(".evt");
    std::string eventsLocal = eventsCopy.string();
    std::filesystem::remove(eventsCopy, ec);
    if (slash != std::string::npos &&
        NylGetFile(server.c_str(), events.c_str(), eventsLocal.data(), kTransferOptions, stamp) == 0)
      arguments += " /C LIST SHOWERR " + startLineWord(eventsLocal) + " LOCAL";
    startProgram("MERROWEDIT", IString(arguments));
    ++opened;
  }
  return opened;
}

bool ProjectWindow::command(unsigned long id) {
  using namespace deskcmd;
  // Tool bar buttons repeat menu commands.
  static const std::pair<unsigned long, unsigned long> kButtons[] = {
      {1082, kNew}, {1083, kOpen}, {1084, kCopyRows}, {1085, kFind}, {1086, kFindNext}, {1087, kCollapseItem},
      {1088, kExpandItem}, {1089, kListFont}, {kHelpUsingButton, kHelpUsing}};
  for (const auto& [button, item] : kButtons)
    if (id == button) id = item;
  // The project actions of submenu 1061.
  if (id >= 2 && id <= 40) {
    if (id - 2 >= projectActionTable_.size()) return false;
    chosenAction_ = projectActionTable_[id - 2];
    postCommand(kRunProjectAction);
    return true;
  }
  switch (id) {
    case kNew:
    case kOpen:
    case kSaveAs: {
      if (guarded()) return true;
      w_->status->setText(" ");
      if (id == kSaveAs && !projectOpen_) return true;
      openNewDialog dialog(this, dialogFont(), id == kNew, id == kSaveAs, projectDirectory_, projectName());
      dialog.showModally();
      if (!dialog.pressedOK()) return true;
      if (id == kNew) {
        if (newProject(dialog.getName())) postCommand(kOptions);
      } else if (id == kOpen) {
        openProjectNamed(dialog.getName());
      } else {
        saveProjectAs(dialog.getName());
      }
      return true;
    }
    case kReload:
    case kClose:
    case kDelete:
      if (guarded()) return true;
      if (!projectOpen_) w_->status->setText(" ");  // nothing to act on
      else if (id == kReload) reloadProject();
      else if (id == kClose) closeProject();
      else deleteProject();
      return true;
    case kImport:
    case kExport: {
      if (id == kImport && guarded()) return true;
      if (id == kExport && !projectOpen_) {
        menu().disableItem(kExport);
        return true;
      }
      w_->status->setText(" ");
      IFileTarsinDialog::Settings settings;
      settings.listMembers("WPJ", 0).startName("*.WPJ").titleText(id == kImport ? 1207 : 1208, programLibrary());
      // The copy carries a description the user may change; the import has none.
      if (id == kExport) settings.withDescription();
      IFileTarsinDialog dialog(this, &settings, IFileTarsinDialog::DialogStyle(), nullptr);
      if (dialogFont()) dialog.setFont(*dialogFont());
      if (id == kExport) dialog.setDescription(programText(1209));
      dialog.showModally();
      if (!dialog.pressedOK()) {
        showStatusText(kTextCancelled);
        return true;
      }
      if (id == kImport) importProject(dialog.selection(0));
      else exportProject(dialog.selection(0), dialog.description());
      return true;
    }
    case kOptions: {
      if (guarded() || !projectOpen_) return true;
      const ProjectOptions before = context_.options;
      OptionsDialog dialog(this, dialogFont(), &context_.options, nullptr, nullptr);
      dialog.showModally();
      if (!dialog.pressedOK()) return true;
      if (context_.options.LOCALDIR != before.LOCALDIR) {
        context_.options.LOCALDIR = expandEnvironment(context_.options.LOCALDIR);
        runner_.localDirectory = context_.options.LOCALDIR;
      }
      unsigned long message = 0;
      projectServer(context_.options, ServerNames::current(), context_.projectServer, message);
      if (context_.options.SHOW != before.SHOW) {
        const uint8_t mode = context_.options.SHOW;
        context_.options.SHOW = before.SHOW;
        setShowMode(mode, false);
      }
      if (context_.options.SHOWCONTEXT != before.SHOWCONTEXT) showContextColumn(context_.options.SHOWCONTEXT != 0);
      if (context_.options.SHOWDATE != before.SHOWDATE) {
        // The rows shown are listed again, with their dates or without.
        showDateColumn(context_.options.SHOWDATE != 0);
        postCommand(kRefreshAll);
      }
      saveProject();
      return true;
    }
    case kExit:
      // The settings are written as the frame closes.
      close();
      return true;
    case kDialogFont:
    case kListFont:
    case kMonitorFont: {
      IFont font = id == kDialogFont ? (dialogFont_ ? *dialogFont_ : IFont()) : id == kListFont ? listFont_ : monitorFont();
      if (!chooseFont(font, id)) return true;
      if (id == kDialogFont) setDialogFont(font);
      else if (id == kListFont) setListFont(font);
      else setMonitorFont(font);
      return true;
    }
    case kToolBarShown: {
      const bool shown = menu().containsItem(id) && menu().isItemChecked(id);
      toolBar_->show(!shown);
      if (menu().containsItem(id)) menu().checkItem(id, !shown);
      return true;
    }
    case kFlyOver: {
      const bool on = menu().containsItem(id) && menu().isItemChecked(id);
      if (on) flyOver_->stopHandlingEventsFor(toolBar_.get());
      else flyOver_->handleEventsFor(toolBar_.get());
      if (menu().containsItem(id)) menu().checkItem(id, !on);
      return true;
    }
    case kViewPictureText:
    case kViewPicture:
    case kViewText:
      setButtonView(id);
      return true;
    case kHelpUsing:
      showHelpPanel(19001);
      return true;
    case kHelpKeys:
      showHelpPanel(19706);
      return true;
    case kClearSuppress:
      filters_.quiet = false;
      setSuppressShow(0);
      return true;
    case kHostCommandForDialog:
      runHostCommandForDialog();
      return true;
    case kItemProperties:
      itemOperation(showItemProperties);
      return true;
    case kSelectionToDialog:
      if (openActionsDialog_) addSelectionToDialog(openActionsDialog_->getSelectedContainer());
      return true;
    case kCopyFilter:
    case kCutFilter: {
      // The tree's current item itself: a filter or a container under one.
      const int current = currentFilter();
      const QTreeWidgetItem* item = w_->tree->currentItem();
      if (current < 0 || !item || (id == kCutFilter && guarded())) return true;
      const std::string text = itemText(item);
      const int kind = item->data(0, kRoleKind).toInt();
      if (text.empty() || kind == kFilterNew) return true;
      auto* data = new QMimeData;
      data->setText(toQ(IString(text)));
      data->setData("WPJ_FILTER", (std::to_string(kind) + " " + text).c_str());
      QApplication::clipboard()->setMimeData(data);
      // A container under a filter is copied; only a filter is cut.
      if (id == kCutFilter) removeSelectedFilter();
      return true;
    }
    case kPasteFilter: {
      const QMimeData* data = QApplication::clipboard()->mimeData();
      if (!data || !data->hasFormat("WPJ_FILTER")) {
        menu().disableItem(kPasteFilter);
        return true;
      }
      const std::string line = data->data("WPJ_FILTER").toStdString();
      const size_t blank = line.find(' ');
      if (blank == std::string::npos) return true;
      const int kind = std::atoi(line.substr(0, blank).c_str());
      const IString text(line.substr(blank + 1));
      if (kind < 0 || kind >= kFilterKinds) return true;
      // The pasted filter goes after the current item's filter; it is not
      // listed.
      setSuppressShow(1);
      const int after = currentFilter();
      if (!hasFilterNamed(text, -1)) {
        addFilter(text, FilterType(kind), after, false);
      } else {
        // The project has that filter: the change dialog offers to give the
        // pasted one another text, which must be new as well.
        DeskFilterCheckHandler handler(this, -1);
        std::unique_ptr<PLMDialogBase> dialog = filterDialog(FilterType(kind), text, 1, &handler);
        FilterType parsed = kFilterUnk;
        IString changed;
        if (dialog) {
          dialog->showModally();
          if (dialog->pressedOK()) changed = filterTextOf(*dialog, parsed);
        }
        if (parsed != kFilterUnk && !hasFilterNamed(changed, -1)) addFilter(changed, parsed, after, false);
        else showStatusText(kTextFilterTaken, text);
      }
      postCommand(kClearSuppress);
      return true;
    }
    case kCopyRows:
      copySelection();
      return true;
    case kFind: {
      if (guarded()) return true;
      FindDialog dialog(this, dialogFont(), findText_);
      dialog.showModally();
      if (dialog.pressedOK()) {
        findText_ = dialog.findString();
        findInItemList(findText_);
        updateItemStates();
      }
      return true;
    }
    case kFindNext:
      if (!guarded() && !findText_.isEmpty()) findInItemList(findText_);
      return true;
    case kClearList:
      if (!guarded()) clearDetails();
      return true;
    case kSelectAll:
      if (!guarded()) selectAllRows();
      return true;
    case kInvert:
      if (!guarded()) invertRowSelection();
      return true;
    case kRefreshAll:
      // Every open listing is read again, in its place.
      relistAll();
      return true;
    case kRefreshRows: {
      if (guarded()) return true;
      for (projDetailsObject* row : selectedRowObjects()) refreshRow(row);
      return true;
    }
    case kToggleWrap:
    case kToggleHelp2:
    case kToggleConfirm:
    case kToggleAutoOpen:
      setFlag(id, !menu().isItemChecked(id));
      return true;
    case kActionsEditor:
      startProgram("MERROWACTS", IString());
      return true;
    case kEditor:
      startProgram("MERROWEDIT", IString());
      return true;
    case kDebugger:
      startProgram("VESKAR", IString());
      return true;
    case kHostCommandWindow:
    case kHostCommandButton:
      QreCmdWindow(1);
      return true;
    case kProductInformation:
      QreLogo(1, handle().asUnsigned(), kProductLevel);
      return true;
    case kEditorErrors:
      startProgram("MERROWEDIT", IString("/E"));
      return true;
    case kEditorCode:
      startProgram("MERROWEDIT", IString("/c code e"));
      return true;
    case kHelpContents:
    case kHelpContentsButton:
      startProgram("merrowhelp", IString("help_top help.idm"));
      return true;
    case kHelpSearch:
    case kHelpSearchButton:
      startProgram("merrowhelp", IString("search_top help.idm"));
      return true;
    case kHelpBookStart:
      startProgram("merrowhelp", IString("zolstr40.idm"));
      return true;
    case kHelpBookFaq:
      startProgram("merrowhelp", IString("zolfaq.idm"));
      return true;
    case kHelpBookStarting:
      startProgram("merrowhelp", IString("zolgstarsin.idm"));
      return true;
    case kHelpBookCommands:
      startProgram("merrowhelp", IString("commands zolhlp40.hlp"));
      return true;
    case kHelpBookDebugger:
      startProgram("kelma", IString("zoldbgu.inf"));
      return true;
    case kStartServer:
      UtilStartProcess(SERVERCONSOLE);
      return true;
    case kStopServer:
      UtilStartProcess(MERROWSRV);
      return true;
    case kExpandItem:
    case kCollapseItem:
      if (QTreeWidgetItem* item = w_->tree->currentItem()) item->setExpanded(id == kExpandItem);
      return true;
    case kCollapseAll:
      if (menu().containsItem(kCollapseAll)) menu().disableItem(kCollapseAll);
      w_->tree->collapseAll();
      return true;
    case kListAdd:
    case kListReplace:
    case kListJoin: {
      // The current filter's items, whatever the list mode: the view's, in
      // place of them, or beside them. The suppress-show flag is cleared
      // afterwards in every case.
      postCommand(kClearSuppress);
      if (guarded()) return true;
      const int current = currentFilter();
      if (current < 0) return true;
      const uint8_t mode = context_.options.SHOW;
      if (id == kListAdd && mode == 3) {
        setSuppressShow(0);
        setShowMode(3, false);
        return true;
      }
      if (id == kListReplace) context_.options.SHOW = 1;
      if (id == kListJoin) context_.options.SHOW = 2;
      if (id == kListReplace) clearDetails();
      else if (listingIndexOf(filters_.items[size_t(current)].text) >= 0) removeListing(filters_.items[size_t(current)].text);
      openListing(current, 1);
      context_.options.SHOW = mode;
      return true;
    }
    case kListAgain: {
      const int current = currentFilter();
      if (current < 0 || guarded()) return true;
      const uint8_t mode = context_.options.SHOW;
      if (mode == 3) context_.options.SHOW = 2;
      openListing(current, 0);
      context_.options.SHOW = mode;
      return true;
    }
    case kGenerator:
      startProgram("MERROWGEN", IString());
      return true;
    case kFindString: {
      if (guarded()) return true;
      // The tree's current item itself: a filter or a container under one.
      const QTreeWidgetItem* item = w_->tree->currentItem();
      if (!item || item->data(0, kRolePlaceholder).toBool()) return true;
      const std::string text = itemText(item);
      const size_t close = text.find('>');
      startProgram("MERROWFSTR", IString("/i \"" + (close == std::string::npos ? text : text.substr(close + 1)) + "\""));
      return true;
    }
    case kShowDeferred:
      showDeferredMessage();
      return true;
    case kStop:
      listStop_ = true;
      stopRun();
      return true;
    case kCopyItems:
      itemOperation(copyLocalFileAction);
      return true;
    case kMoveItems:
      itemOperation(moveLocalFileAction);
      return true;
    case kRenameItems:
      itemOperation(renameLocalFileAction);
      return true;
    case kEditMembers:
      editSelection();
      return true;
    case kCmdColumnSettings:
      try {
        ColumnDialog dialog(this, [this](unsigned long id) { command(id); });
        if (dialogFont_) dialog.setFont(*dialogFont_);
        dialog.showModally();
      } catch (const ColumnDialog::ProcessInfo& open) {
        // The one column dialog is open elsewhere: it comes to the front.
        IWindowHandle(open.window).postEvent(kEventToFront);
      }
      return true;
    case kCmdColumnsHide:
      hideShownColumns();
      return true;
    case kCmdColumnsShow:
      showShownColumns();
      return true;
    case kAddLibrary:
    case kAddObject:
    case kAddMember:
    case kAddField:
    case kAddLocal:
    case kQuickAdd:
    case kAddPlxProject:
    case kAddPlxGroup:
    case kAddPlxParts:
    case kAddPartList:
      return addFilterWithDialog(id);
    case kRemoveFilter:
      if (!guarded()) removeSelectedFilter();
      return true;
    case kChangeFilter:
      if (!guarded()) changeSelectedFilter();
      return true;
    case kSelectListing: {
      if (guarded()) return true;
      const int current = currentFilter();
      if (current < 0) return true;
      const IString& name = filters_.items[size_t(current)].text;
      const int at = listingIndexOf(name);
      if (at < 0) {
        showStatusText(kTextNotListed, name);
        return true;
      }
      w_->details->clearSelection();
      int selected = 0;
      for (size_t i = 0; i < rows_.size(); ++i) {
        const detailsListObject* list = rows_[i]->list;
        if (list != listings_[size_t(at)].get() && (!list || list->parent != listings_[size_t(at)].get())) continue;
        w_->details->topLevelItem(int(i))->setSelected(true);
        ++selected;
      }
      showStatusText(kTextListingSelected, IString(selected), name);
      return true;
    }
    case kRemoveListing: {
      if (guarded()) return true;
      const int current = currentFilter();
      if (current < 0) return true;
      takeOutListing(filters_.items[size_t(current)].text);
      return true;
    }
    case kDeleteItems:
      deleteItems();
      return true;
    case kRunProjectAction:
      if (chosenAction_) runChosenAction(chosenAction_, true);
      return true;
    case kRunRowAction:
      if (chosenAction_) runChosenAction(chosenAction_, false);
      return true;
    case kEntryIdle:
      entryRunning_ = false;
      w_->entryServer->setEnabled(true);
      w_->entryCommand->setEnabled(true);
      w_->entryCommand->setEditText(QString());
      w_->entryRecall->setEnabled(w_->entryCommand->count() > 0);
      w_->entryRun->setEnabled(false);
      return true;
    default:
      return false;
  }
}
