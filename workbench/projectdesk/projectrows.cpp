// The project window's rows (selection, search, copy, pop-up menus and the
// default action), the tree's pop-up menu, deleting, sorting, the
// settings flags and the command entry bar.
#include "workbench/projectdesk/projectwindow.h"

#include "workbench/projectdesk/windowshared.h"

// ---------------------------------------------------------------------------
// Rows: selection, search, copy, pop-up menus and the default action

std::vector<int> ProjectWindow::selectedRows() const {
  std::vector<int> out;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i)
    if (w_->details->topLevelItem(i)->isSelected()) out.push_back(i);
  return out;
}

std::vector<projDetailsObject*> ProjectWindow::selectedRowObjects() const {
  std::vector<projDetailsObject*> out;
  for (int i : selectedRows())
    if (size_t(i) < rows_.size()) out.push_back(rows_[size_t(i)].get());
  return out;
}

int ProjectWindow::selectAllRows() {
  const int count = w_->details->topLevelItemCount();
  for (int i = 0; i < count; ++i) w_->details->topLevelItem(i)->setSelected(true);
  // The text counts the items now selected: all of them.
  showStatusText(kTextSelected, IString(count));
  return count;
}

int ProjectWindow::invertRowSelection() {
  int selected = 0;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = w_->details->topLevelItem(i);
    item->setSelected(!item->isSelected());
    if (item->isSelected()) ++selected;
  }
  if (selected) showStatusText(kTextSelected, IString(selected));
  else w_->status->setText(QString());
  return selected;
}

int ProjectWindow::findInItemList(const IString& text) {
  std::vector<const projDetailsObject*> rows;
  for (const auto& row : rows_) rows.push_back(row.get());
  QTreeWidgetItem* cursored = w_->details->currentItem();
  const FindResult found = findRowText(rows, cursored ? w_->details->indexOfTopLevelItem(cursored) : -1, text);
  for (int i = 0; i < found.beeps; ++i) IApplication::beep(kWrapToneHz, kWrapToneMs);
  if (found.row >= 0) {
    w_->details->clearSelection();
    QTreeWidgetItem* item = w_->details->topLevelItem(found.row);
    w_->details->setCurrentItem(item);
    item->setSelected(true);
    w_->details->scrollToItem(item);
  }
  showUtilityStatusText(found.text, text);
  return found.row >= 0;
}

int ProjectWindow::copySelection() {
  std::vector<std::vector<std::string>> table;
  for (int i : selectedRows()) {
    std::vector<std::string> row;
    // The columns as the view shows them, left to right.
    const QHeaderView* header = w_->details->header();
    for (int at = 0; at < header->count(); ++at)
      if (const int c = header->logicalIndex(at); !header->isSectionHidden(c))
        row.push_back(w_->details->topLevelItem(i)->text(c).toLocal8Bit().toStdString());
    table.push_back(row);
  }
  const std::string text = rowsAsTable(table);
  if (!text.empty()) QApplication::clipboard()->setText(QString::fromLocal8Bit(text.c_str()));
  return int(table.size());
}

std::vector<std::pair<unsigned long, std::string>> ProjectWindow::popupItems(int row) {
  std::vector<std::pair<unsigned long, std::string>> items;
  popupActions_.clear();
  auto fixedItem = [&items](unsigned long menuId, unsigned long itemId) {
    items.emplace_back(itemId, menuItemText(menuId, itemId).str());
  };
  if (row >= 0) {
    if (size_t(row) >= rows_.size()) return items;
    QTreeWidgetItem* item = w_->details->topLevelItem(row);
    // The row joins the selection; the menu follows all the selected rows.
    item->setSelected(true);
    w_->details->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    const std::vector<projDetailsObject*> selected = selectedRowObjects();
    std::vector<const projDetailsObject*> constRows(selected.begin(), selected.end());
    int groups = 0;
    const uint64_t kinds = selectedKinds(constRows, groups);
    const bool onlyLocal = groups == 1 && kinds == kindBitOf(kFilterLoc);
    if (onlyLocal)
      for (unsigned long id : {1362ul, 1363ul, 1365ul, 1364ul}) fixedItem(kRowMenu, id);
    if (!(kinds & kindBitOf(kFilterFld))) fixedItem(kRowMenu, deskcmd::kRefreshRows);
    if (groups == 1 && kinds == kindBitOf(kFilterMbr)) fixedItem(kRowMenu, deskcmd::kEditMembers);
    // Every kind of row has its properties, change-managed ones included.
    fixedItem(kRowMenu, deskcmd::kItemProperties);
    if (groups == 1 && kinds != kindBitOf(kFilterFld)) {
      popupActions_ = levels_->actionsFor(selected);
      popupOnProject_ = false;
    }
  } else {
    if (!projectOpen_) return items;
    fixedItem(kEmptyAreaMenu, deskcmd::kClearList);
    fixedItem(kEmptyAreaMenu, deskcmd::kRefreshAll);
    popupActions_ = levels_->projectActionsForPopup();
    popupOnProject_ = true;
    fillProjectActions(true);
  }
  for (size_t i = 0; i < popupActions_.size(); ++i) {
    if (i == 0) items.emplace_back(0, std::string());
    items.emplace_back(i + 1, popupActions_[i]->getName().str());
  }
  return items;
}

bool ProjectWindow::popupCommand(unsigned long id) {
  if (id >= 1 && id <= popupActions_.size()) {
    chosenAction_ = popupActions_[id - 1];
    runChosenAction(chosenAction_, popupOnProject_);
    return true;
  }
  if (id == deskcmd::kDeleteItems) return deleteItems() > 0;
  return command(id);
}

bool ProjectWindow::openSelection() {
  const std::vector<projDetailsObject*> selected = selectedRowObjects();
  // Fields have no actions: opening one shows its properties.
  if (!selected.empty() && selected.front()->kind() == kFilterFld) {
    postCommand(deskcmd::kItemProperties);
    return true;
  }
  const std::vector<ActionsListItem*> actions = levels_->actionsFor(selected);
  if (actions.empty()) {
    showStatusText(kTextNoAction);
    return false;
  }
  chosenAction_ = actions.front();
  return command(deskcmd::kRunRowAction);
}

void ProjectWindow::runChosenAction(ActionsListItem* action, bool onProject) {
  if (guarded()) return;
  const RunAction run = RunAction::of(*action);
  // A typed command is run as it was typed, without a confirmation.
  const bool confirm = confirmActions_ && action != oneOffAction_.get();
  if (!onProject) {
    runActionOnSelection(run, confirm);
    return;
  }
  // The project's server as the configuration knows it now; a remote
  // action does not run without one.
  unsigned long message = 0;
  if (!projectServer(context_.options, ServerNames::current(), context_.projectServer, message) && run.remote) {
    if (message == kMessageNoServer) postDeferredMessage(kMessageNoServer, 0, kMessageStyleOk);
    else postDeferredMessage(kMessageUnknownServer, kMessageUnknownServer, kMessageStyleOk, context_.projectServer);
    return;
  }
  auto list = std::make_shared<std::vector<RunListItem>>();
  IString busy;
  const ActionRunner::Request request = runner_.requestProject(run, context_, *list, busy);
  reportRefusedRun(request, run.name, busy);
  if (request != ActionRunner::Request::queued) return;
  if (confirm && !confirmRunList(run, *list, true)) return;
  startRun(list, run);
}

bool ProjectWindow::confirmRunList(const RunAction& action, std::vector<RunListItem>& list, bool onProject) {
  LinkedListOfPtrsToStringKeys commands;
  std::vector<ByStringLinkedClass*> made;
  for (const RunListItem& entry : list) {
    made.push_back(new doActionItem(entry.command));
    commands.add(made.back());
  }
  WBXactionsDialog dialog(this, dialogFont(), onProject ? runProjectAction : runItemAction, action.command,
                          action.comment, &commands);
  openActionsDialog_ = &dialog;
  dialog.showModally();
  openActionsDialog_ = nullptr;
  if (!dialog.pressedOK()) {
    showStatusText(kTextCancelled);
    return false;
  }
  // The lines the user left, with the commands as the user left them.
  std::vector<RunListItem> kept;
  for (ByStringLinkedClass* entry = commands.first(); entry; entry = commands.next()) {
    const auto at = std::find(made.begin(), made.end(), entry);
    if (at == made.end()) continue;
    RunListItem item = list[size_t(at - made.begin())];
    item.command = entry->key;
    kept.push_back(item);
  }
  list = std::move(kept);
  return !list.empty();
}

// ---------------------------------------------------------------------------
// The tree's pop-up menu, deleting rows, sorting and the settings

namespace {
constexpr unsigned long kTreeMenu = 1300;
constexpr unsigned long kTextItemsDeleted = 1147;

constexpr unsigned long kAddSubmenu = 1301;

// The menu's items with its separators, submenus and mnemonics.
std::vector<ProjectWindow::MenuItem> menuItems(const std::vector<plat::MenuItemTemplate>& items) {
  std::vector<ProjectWindow::MenuItem> out;
  for (const plat::MenuItemTemplate& item : items) {
    if (item.flags & plat::MenuItemTemplate::separator) {
      out.push_back({0, std::string(), true, {}});
      continue;
    }
    out.push_back({item.id, menuItemShownText(IString(item.text)).str(), true,
                   (item.flags & plat::MenuItemTemplate::submenu) ? menuItems(item.items)
                                                                  : std::vector<ProjectWindow::MenuItem>()});
  }
  return out;
}

// Keeps the items, submenus' items too, that `keep` keeps (it may also
// change them); separators stay.
void keepItems(std::vector<ProjectWindow::MenuItem>& items, const std::function<bool(ProjectWindow::MenuItem&)>& keep) {
  std::vector<ProjectWindow::MenuItem> kept;
  for (ProjectWindow::MenuItem& m : items) {
    keepItems(m.items, keep);
    if (m.id == 0 || keep(m)) kept.push_back(std::move(m));
  }
  items = std::move(kept);
}
}  // namespace

std::vector<ProjectWindow::MenuItem> ProjectWindow::treePopupItems(int index) {
  return treePopupItems(index < 0 ? std::vector<int>() : std::vector<int>{index});
}

std::vector<ProjectWindow::MenuItem> ProjectWindow::treePopupItems(const std::vector<int>& path) {
  std::vector<MenuItem> items;
  const QTreeWidgetItem* item = treeItemAt(path);
  if (item && (item->data(0, kRolePlaceholder).toBool() || FilterType(item->data(0, kRoleKind).toInt()) == kFilterNew))
    item = nullptr;
  if (!item && !projectOpen_) return items;
  try {
    items = menuItems(plat::decodeMenu(programLibrary().resource(plat::ResourceType::Menu, kTreeMenu)).items);
  } catch (...) {
    return items;
  }
  const FilterType kind = item ? FilterType(item->data(0, kRoleKind).toInt()) : kFilterUnk;
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  const bool canPaste = clip && clip->hasFormat("WPJ_FILTER");
  // Change-managed filters are offered only where change management is on.
  const bool changeManaged = ccGetCMTSetting() == 'A';
  if (!changeManaged) {
    // The change-managed entries go with the separator before them.
    for (MenuItem& add : items) {
      if (add.id != kAddSubmenu) continue;
      const auto first = std::find_if(add.items.begin(), add.items.end(),
                                      [](const MenuItem& m) { return m.id == deskcmd::kAddPlxProject; });
      if (first != add.items.begin() && first != add.items.end() && std::prev(first)->id == 0)
        add.items.erase(std::prev(first));
    }
  }
  keepItems(items, [&](MenuItem& m) {
    const unsigned long id = m.id;
    if (id == deskcmd::kFindString && kind != kFilterLoc) return false;
    if (id == deskcmd::kAddPartList) return false;
    if (!changeManaged && (id == deskcmd::kAddPlxProject || id == deskcmd::kAddPlxGroup || id == deskcmd::kAddPlxParts))
      return false;
    if (std::find(std::begin(kFilterItemCommands), std::end(kFilterItemCommands), id) != std::end(kFilterItemCommands))
      m.enabled = filterCommandOffered(id, item);
    if (id == deskcmd::kPasteFilter) m.enabled = canPaste;
    if (id == deskcmd::kOptions) m.enabled = projectOpen_;
    return true;
  });
  return items;
}

void ProjectWindow::treePopupCommand(int index, unsigned long id) {
  treePopupCommand(index < 0 ? std::vector<int>() : std::vector<int>{index}, id);
}

void ProjectWindow::treePopupCommand(const std::vector<int>& path, unsigned long id) {
  QTreeWidgetItem* item = treeItemAt(path);
  if (item) {
    // The cursor goes to the menu's item without listing it; no listing
    // opens until the command is done (1077).
    setSuppressShow(1);
    filters_.quiet = true;
    w_->tree->setCurrentItem(item);
    filters_.quiet = false;
  }
  postCommand(id);
  if (item && (id < deskcmd::kListAdd || id > deskcmd::kListJoin)) postCommand(deskcmd::kClearSuppress);
}

int ProjectWindow::deleteItems() {
  if (guarded()) return 0;
  const std::vector<projDetailsObject*> selected = selectedRowObjects();
  if (selected.empty()) return 0;
  std::vector<projDetailsObject*> chosen = selected;
  if (confirmActions_) {
    WBXactionsDialog dialog(this, dialogFont(), removeItems, IString(), IString(), nullptr);
    openActionsDialog_ = &dialog;
    // The dialog asks this window (command 1361) for the selected rows.
    dialog.addListItems();
    dialog.showModally();
    openActionsDialog_ = nullptr;
    if (!dialog.pressedOK()) {
      showStatusText(kTextCancelled);
      return 0;
    }
    chosen.clear();
    for (selectedObject* object : dialog.getSelectedContainer()->objects())
      if (object->getObjectPtr()) chosen.push_back(object->getObjectPtr());
  }
  int deleted = 0;
  for (projDetailsObject* row : chosen) {
    // Only workstation files are deleted; a row that is not one, or whose
    // file cannot be deleted, stays and is reported.
    const bool gone = row->kind() == kFilterLoc && deleteLocalFile(row->qualifiedName()) == 0;
    if (!gone) {
      postDeferredMessage(kMessageNotDeleted, kMessageNotDeleted, kMessageStyleOk, row->qualifiedName());
      continue;
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].get() != row) continue;
      delete w_->details->takeTopLevelItem(int(i));
      rows_.erase(rows_.begin() + long(i));
      break;
    }
    ++deleted;
  }
  if (deleted) showStatusText(kTextItemsDeleted, IString(deleted));
  else if (w_->status->text() != toQ(programText(kTextCancelled))) w_->status->setText(QString());
  updateItemStates();
  return deleted;
}

void ProjectWindow::clearSortOrder() {
  sort_ = SortOrder{};
  w_->details->header()->setSortIndicatorShown(false);
}

void ProjectWindow::sortByColumn(int position) {
  sort_.toggle(columns_.columnAtPosition(position, shownColumnList()));
  const int direction = sort_.direction[sort_.column];
  std::vector<size_t> order(rows_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return compareRows(*rows_[a], *rows_[b], sort_) < 0; });
  std::vector<std::unique_ptr<projDetailsObject>> sorted;
  std::vector<bool> selected;
  for (size_t i : order) {
    sorted.push_back(std::move(rows_[i]));
    selected.push_back(w_->details->topLevelItem(int(i))->isSelected());
  }
  rows_ = std::move(sorted);
  w_->details->clear();
  for (size_t i = 0; i < rows_.size(); ++i) {
    addRowItem(*rows_[i]);
    w_->details->topLevelItem(int(i))->setSelected(selected[i]);
  }
  w_->details->header()->setSortIndicatorShown(true);
  w_->details->header()->setSortIndicator(sort_.column, direction < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ProjectWindow::setFlag(unsigned long item, bool on) {
  if (menu().containsItem(item)) menu().checkItem(item, on);
  if (item == deskcmd::kToggleWrap) w_->monitor->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  else if (item == deskcmd::kToggleHelp2) runner_.helpOption = on;
  else if (item == deskcmd::kToggleConfirm) confirmActions_ = on;
  else if (item == deskcmd::kToggleAutoOpen) autoOpen_ = on;
}

// ---------------------------------------------------------------------------
// The command entry bar

namespace {
constexpr unsigned long kRunPicture = 24, kRecallPicture = 23;
}

void ProjectWindow::buildEntryBar() {
  w_->entryRun->setText(toQ(programText(1582)));
  w_->entryRecall->setText(toQ(programText(1583)));
  // Their pictures, beside their texts.
  w_->entryRun->setIcon(programIcon(kRunPicture));
  w_->entryRecall->setIcon(programIcon(kRecallPicture));
  w_->entryRun->setEnabled(false);
  w_->entryRecall->setEnabled(false);
  fillServerBox();
  // The servers of the configuration as it is when the list opens.
  if (auto* box = dynamic_cast<ServerBox*>(w_->entryServer.data())) box->opening = [this] { fillServerBox(); };
  QObject::connect(w_->entryCommand, &QComboBox::editTextChanged, w_->entryCommand, [this](const QString& text) {
    w_->entryRun->setEnabled(!text.isEmpty() && !entryRunning_);
  });
  // An entry picked from the history puts its server and command in place.
  QObject::connect(w_->entryCommand, QOverload<int>::of(&QComboBox::activated), w_->entryCommand, [this](int at) {
    if (at >= 0) applyHistoryEntry(IString(w_->entryCommand->itemText(at).toLocal8Bit().toStdString()));
  });
  // While the command box has the focus its keys are its own, not the
  // window's accelerators; they come back as soon as the focus goes.
  QObject::connect(qApp, &QApplication::focusChanged, w_->entryCommand,
                   [this, alive = w_->alive](QWidget*, QWidget* now) {
    if (!alive->load()) return;  // the window is going: its widgets lose the focus
    const bool inBox = now && (now == w_->entryCommand || w_->entryCommand->isAncestorOf(now));
    if (inBox && accelerators_) acceleratorsOff();
    else if (!inBox && !accelerators_) acceleratorsOn();
  });
  QObject::connect(w_->entryRun, &QPushButton::clicked, w_->entryRun, [this] { runEntry(); });
  QObject::connect(w_->entryRecall, &QPushButton::clicked, w_->entryRecall, [this] { recallEntry(); });
}

void ProjectWindow::fillServerBox() {
  const QString chosen = w_->entryServer->currentText();
  w_->entryServer->clear();
  w_->entryServer->addItem("<LOCAL>");
  for (const std::string& name : ServerNames::current().names)
    if (name != "LOCAL") w_->entryServer->addItem(QString::fromStdString("<" + name + ">"));
  if (const int at = w_->entryServer->findText(chosen); at >= 0) w_->entryServer->setCurrentIndex(at);
}

bool ProjectWindow::applyHistoryEntry(const IString& entry) {
  const std::string text = entry;
  const size_t close = text.find('>');
  if (close == std::string::npos) return true;
  const std::string server = text.substr(0, close + 1);
  fillServerBox();
  w_->entryCommand->setEditText(toQ(IString(text.substr(close + 1))));
  int at = w_->entryServer->findText(QString::fromStdString(server));
  if (at < 0 && server == "<>") at = w_->entryServer->findText("<LOCAL>");
  if (at < 0) {
    // A server the configuration no longer lists: the project's own.
    IString project;
    unsigned long message = 0;
    if (!projectServer(context_.options, ServerNames::current(), project, message)) return false;
    at = w_->entryServer->findText(toQ("<" + project + ">"));
    if (at < 0) return false;
  }
  w_->entryServer->setCurrentIndex(at);
  return true;
}

void ProjectWindow::enterCommand(const IString& text, const IString& serverEntry) {
  if (!serverEntry.isEmpty()) {
    int at = w_->entryServer->findText(toQ(serverEntry));
    if (at < 0) {
      w_->entryServer->addItem(toQ(serverEntry));
      at = w_->entryServer->count() - 1;
    }
    w_->entryServer->setCurrentIndex(at);
  }
  w_->entryCommand->setEditText(toQ(text));
}

bool ProjectWindow::runEntry() {
  if (entryRunning_) return false;
  IString server;
  IString typed;
  splitCommandText(IString(w_->entryCommand->currentText().toLocal8Bit().toStdString()), server, typed);
  if (typed.isEmpty()) return false;
  if (server.isEmpty()) {
    const std::string chosen = w_->entryServer->currentText().toStdString();
    server = IString(chosen.size() > 2 ? chosen.substr(1, chosen.size() - 2) : "LOCAL");
  }
  if (server.isEmpty()) server = "LOCAL";
  if (!accelerators_) acceleratorsOn();
  holdEntryBar();
  oneOffAction_ = std::make_unique<ActionsListItem>(IString());
  oneOffAction_->setCommand(typed);
  oneOffAction_->setRemote(server != "LOCAL");
  oneOffAction_->setRefresh(1);
  chosenAction_ = oneOffAction_.get();
  if (runCommand(typed, server) != ActionRunner::Request::queued) {
    command(deskcmd::kEntryIdle);
    return false;
  }
  return true;
}

void ProjectWindow::holdEntryBar() {
  entryRunning_ = true;
  w_->entryServer->setEnabled(false);
  w_->entryCommand->setEnabled(false);
  w_->entryRun->setEnabled(false);
  w_->entryRecall->setEnabled(false);
}

void ProjectWindow::startRun(std::shared_ptr<std::vector<RunListItem>> list, const RunAction& action) {
  holdEntryBar();
  background_.post([this, list, action] {
    runner_.runActionList(*list, action);
    finishJob([this, remote = action.remote] {
      // A host run leaves the window in front of the user.
      if (remote) setFocus();
      command(deskcmd::kEntryIdle);
    });
  });
}

bool ProjectWindow::recallEntry() {
  if (history_.entries().empty()) return false;
  if (!applyHistoryEntry(IString(history_.entries().front()))) return false;
  return runEntry();
}
