// The project window's filters: adding, changing and removing them, by
// themselves or through their dialogs.
#include "workbench/projectdesk/projectwindow.h"

#include "workbench/projectdesk/windowshared.h"

// ---------------------------------------------------------------------------
// Filters

int ProjectWindow::currentFilter() const {
  QTreeWidgetItem* item = w_->tree->currentItem();
  while (item && item->parent()) item = item->parent();
  return item ? w_->tree->indexOfTopLevelItem(item) : -1;
}

int ProjectWindow::selectedFilter() const {
  QTreeWidgetItem* item = w_->tree->currentItem();
  return item && !item->parent() ? w_->tree->indexOfTopLevelItem(item) : -1;
}

std::vector<IString> ProjectWindow::takenFilterTexts(int except) const {
  const QTreeWidgetItem* skipped = except >= 0 ? w_->tree->topLevelItem(except) : nullptr;
  std::vector<IString> taken;
  std::vector<const QTreeWidgetItem*> pending;
  for (int i = w_->tree->topLevelItemCount(); i-- > 0;) pending.push_back(w_->tree->topLevelItem(i));
  while (!pending.empty()) {
    const QTreeWidgetItem* item = pending.back();
    pending.pop_back();
    for (int i = item->childCount(); i-- > 0;) pending.push_back(item->child(i));
    if (item != skipped && !item->data(0, kRolePlaceholder).toBool()) taken.push_back(IString(itemText(item)));
  }
  return taken;
}

FilterCheck ProjectWindow::checkFilter(int except, const IString& text) const {
  return checkFilterText(takenFilterTexts(except), text);
}

bool ProjectWindow::hasFilterNamed(const IString& text, int except) const {
  return filterTextTaken(takenFilterTexts(except), text);
}

bool ProjectWindow::filterCommandOffered(unsigned long id, const QTreeWidgetItem* item) const {
  // A placeholder or an entry of the new parts is no item of these commands.
  if (item && (item->data(0, kRolePlaceholder).toBool() || FilterType(item->data(0, kRoleKind).toInt()) == kFilterNew))
    item = nullptr;
  switch (id) {
    case deskcmd::kChangeFilter:
    case deskcmd::kRemoveFilter:
      // A container listed under a filter is the host's, not the project's.
      return item && !item->parent();
    case deskcmd::kSelectListing:
    case deskcmd::kRemoveListing:
      return item && listingIndexOf(IString(itemText(item))) >= 0;
    default:
      return item != nullptr;
  }
}

int ProjectWindow::addFilter(const IString& given, FilterType kind, int after, bool listNow) {
  const IString text = expandEnvironment(given);
  const int count = int(filters_.items.size());
  const int index = after >= 0 && after < count ? after + 1 : count;
  filters_.items.insert(filters_.items.begin() + index, FilterItem{kind, text});
  if (filters_.newItem >= index) ++filters_.newItem;
  filters_.quiet = true;
  w_->tree->insertTopLevelItem(index, makeTreeItem(text, kind, ""));
  filters_.quiet = false;
  saveProject();
  // Added without listing, the new filter is only named.
  cursorNamesOnly_ = !listNow;
  w_->tree->setCurrentItem(w_->tree->topLevelItem(index));
  cursorNamesOnly_ = false;
  return index;
}

bool ProjectWindow::changeFilter(int index, const IString& given) {
  if (index < 0 || size_t(index) >= filters_.items.size()) return false;
  const IString text = expandEnvironment(given);
  FilterItem& item = filters_.items[size_t(index)];
  if (item.kind == kFilterRec || item.kind == kFilterNew) return false;
  takeOutListing(item.text);
  item.text = text;
  filters_.quiet = true;
  QTreeWidgetItem* shown = w_->tree->topLevelItem(index);
  const bool current = w_->tree->currentItem() == shown || (w_->tree->currentItem() && w_->tree->currentItem()->parent());
  delete w_->tree->takeTopLevelItem(index);
  w_->tree->insertTopLevelItem(index, makeTreeItem(text, item.kind, ""));
  // Taking the item out moved the cursor, which used up the quiet flag; the
  // cursor coming back must not list the changed filter either.
  filters_.quiet = true;
  if (current) w_->tree->setCurrentItem(w_->tree->topLevelItem(index));
  filters_.quiet = false;
  saveProject();
  // Listing every filter, the changed one is listed again.
  if (context_.options.SHOW == 3 && !guarded()) queueListing(index);
  return true;
}

bool ProjectWindow::removeFilter(int index) {
  if (index < 0 || size_t(index) >= filters_.items.size()) return false;
  const FilterItem item = filters_.items[size_t(index)];
  takeOutListing(item.text);
  filters_.items.erase(filters_.items.begin() + index);
  if (filters_.newItem == index) filters_.newItem = -1;
  else if (filters_.newItem > index) --filters_.newItem;
  filters_.quiet = true;
  delete w_->tree->takeTopLevelItem(index);
  filters_.quiet = false;
  saveProject();
  return true;
}

void ProjectWindow::removeSelectedFilter() { removeFilter(selectedFilter()); }

std::unique_ptr<PLMDialogBase> ProjectWindow::filterDialog(FilterType kind, const IString& text, int mode,
                                                         ProjDialogHandler* handler) {
  IFont* font = dialogFont();
  switch (kind) {
    case kFilterLib: return std::make_unique<AddLibraryDialog>(this, font, text, mode, handler);
    case kFilterObj: return std::make_unique<AddObjectDialog>(this, font, text, mode, handler);
    case kFilterMbr: return std::make_unique<AddMemberDialog>(this, font, text, mode, handler);
    case kFilterFld: return std::make_unique<AddFieldDialog>(this, font, text, mode, handler);
    case kFilterLoc: return std::make_unique<AddLocalDialog>(this, font, text, mode, handler);
    case kFilterPrj: return std::make_unique<AddProjectDialog>(this, font, text, mode, handler);
    case kFilterGrp: return std::make_unique<AddGroupDialog>(this, font, text, mode, handler);
    case kFilterPrt: return std::make_unique<AddPartDialog>(this, font, text, mode, handler);
    case kFilterPrl: return std::make_unique<AddPartListDialog>(this, font, text, mode, handler);
    case kFilterUnk: return std::make_unique<AddQuickDialog>(this, font, text, mode, handler);
    default: return nullptr;
  }
}

IString ProjectWindow::filterTextOf(PLMDialogBase& dialog, FilterType& kind) {
  return keptFilterText(dialog.filter(), kind);
}

bool ProjectWindow::addFilterWithDialog(unsigned long id) {
  if (!projectOpen_) return true;
  static const std::pair<unsigned long, FilterType> kinds[] = {
      {deskcmd::kAddLibrary, kFilterLib}, {deskcmd::kAddObject, kFilterObj}, {deskcmd::kAddMember, kFilterMbr},
      {deskcmd::kAddField, kFilterFld},   {deskcmd::kAddLocal, kFilterLoc},  {deskcmd::kQuickAdd, kFilterUnk},
      {deskcmd::kAddPlxProject, kFilterPrj}, {deskcmd::kAddPlxGroup, kFilterGrp}, {deskcmd::kAddPlxParts, kFilterPrt},
      {deskcmd::kAddPartList, kFilterPrl}};
  FilterType kind = kFilterUnk;
  for (const auto& [command, k] : kinds)
    if (command == id) kind = k;
  const int current = currentFilter();
  IString initial;
  // The top-level filter's text when the tree's current item (the filter
  // or a container under it) is of the kind the dialog adds.
  const QTreeWidgetItem* item = w_->tree->currentItem();
  if (current >= 0 && item && (id == deskcmd::kQuickAdd || FilterType(item->data(0, kRoleKind).toInt()) == kind))
    initial = filters_.items[size_t(current)].text;
  if (id == deskcmd::kAddLocal && initial.isEmpty())
    initial = IString(plat::joinPath(context_.options.LOCALDIR.str(), "*"));
  if (autoOpen_ && guarded()) return true;
  DeskFilterCheckHandler handler(this, -1);
  std::unique_ptr<PLMDialogBase> dialog = filterDialog(kind, initial, 0, &handler);
  w_->status->setText(" ");
  dialog->showModally();
  if (!dialog->pressedOK()) return true;
  FilterType parsed = kFilterUnk;
  const IString text = filterTextOf(*dialog, parsed);
  if (parsed != kFilterUnk) addFilter(text, parsed, current, true);
  return true;
}

void ProjectWindow::changeSelectedFilter() {
  const int selected = selectedFilter();
  if (selected < 0) return;
  w_->status->setText(QString());
  const FilterItem item = filters_.items[size_t(selected)];
  DeskFilterCheckHandler handler(this, selected);
  // Record formats and the new parts have no dialog to change them in.
  std::unique_ptr<PLMDialogBase> dialog = filterDialog(item.kind, item.text, 1, &handler);
  if (!dialog) return;
  dialog->showModally();
  if (!dialog->pressedOK()) return;
  FilterType parsed = kFilterUnk;
  const IString text = filterTextOf(*dialog, parsed);
  if (parsed != kFilterUnk) changeFilter(selected, text);
}
