// The project window's tree of host containers, listed as they are
// expanded, and the details' columns and rows.
#include "workbench/projectdesk/projectwindow.h"

#include "workbench/projectdesk/windowshared.h"

// ---------------------------------------------------------------------------
// The tree's host containers

QTreeWidgetItem* ProjectWindow::makeTreeItem(const IString& text, FilterType kind, const std::string& host) {
  auto* item = new QTreeWidgetItem({toQ(text)});
  item->setData(0, kRoleText, toQ(text));
  item->setData(0, kRoleKind, int(kind));
  item->setData(0, kRoleHost, QString::fromStdString(host));
  item->setData(0, kRoleSerial, QVariant::fromValue(++treeSerial_));
  showIcon(item, 0, kind == kFilterNew ? newItemIconId(text, programText) : kindIconId(kind));
  std::vector<std::string> expandable = {programText(kTextNewParts).str(), programText(kTextHostParts).str(),
                                         programText(kTextPlxParts).str()};
  if (isExpandable(kind, text.str(), expandable)) {
    addPlaceholder(item);
  }
  return item;
}

void ProjectWindow::fillNewParts(QTreeWidgetItem* item) {
  const std::string text = itemText(item);
  const bool changeManaged = ccGetCMTSetting() == 'A';
  for (const NewPartsLevel& level : kNewPartsTree) {
    if (programText(level.item).str() != text) continue;
    std::vector<QTreeWidgetItem*> children;
    for (unsigned long id : level.children) {
      if (id == 0 || ((id == kTextPlxParts || level.item == kTextPlxParts) && !changeManaged)) continue;
      const IString childText = programText(id);
      if (childText.isEmpty()) continue;
      children.push_back(makeTreeItem(childText, kFilterNew, ""));
    }
    if (children.empty()) return;
    qDeleteAll(item->takeChildren());
    for (QTreeWidgetItem* child : children) item->addChild(child);
    return;
  }
}

void ProjectWindow::expandItem(QTreeWidgetItem* item) {
  if (!item || !hasPlaceholder(item)) return;
  const FilterType kind = FilterType(item->data(0, kRoleKind).toInt());
  if (kind == kFilterNew) {
    fillNewParts(item);
    return;
  }
  const std::string text = itemText(item);
  const bool useCache = context_.options.USECACHE != 0;
  std::string server = "LOCAL";
  if (kind != kFilterLoc) {
    server = treeServerOf(text, item->data(0, kRoleHost).toString().toStdString());
    if (!listingServerOf(server, kind)) {
      item->setExpanded(false);
      return;
    }
  }
  if (guarded()) {
    item->setExpanded(false);
    return;
  }
  const unsigned long long serial = item->data(0, kRoleSerial).toULongLong();
  beginHostRequest(IString("<") + server + ">" + IString(listCallOf(treePathOf(text), kind, useCache).listText));
  background_.post([this, serial, text, kind, server, useCache] {
    auto listing = std::make_shared<TreeChildListing>(
        listTreeChildren(text, kind, server, useCache, &listStop_, [this] { hostRequestOpened(); }));
    finishJob([this, serial, listing, server] { fillTreeItem(serial, *listing, server); });
  });
}

void ProjectWindow::fillTreeItem(unsigned long long serial, const TreeChildListing& listing, const std::string& server) {
  // The item may have gone while its children were listed.
  QTreeWidgetItem* item = nullptr;
  std::vector<QTreeWidgetItem*> pending;
  for (int i = 0; i < w_->tree->topLevelItemCount(); ++i) pending.push_back(w_->tree->topLevelItem(i));
  while (!pending.empty() && !item) {
    QTreeWidgetItem* next = pending.back();
    pending.pop_back();
    if (next->data(0, kRoleSerial).toULongLong() == serial) item = next;
    for (int i = 0; i < next->childCount(); ++i) pending.push_back(next->child(i));
  }
  endHostRequest(IString(listing.requestText), int(listing.children.size()));
  if (!item || !hasPlaceholder(item)) return;
  const FilterType kind = FilterType(item->data(0, kRoleKind).toInt());
  if (listing.rc == QRERC_BUSY) postDeferredMessage(kMessageServerBusy, kMessageServerBusy, kMessageStyleOk, server);
  else if (listing.unknownServer) postDeferredMessage(kMessageUnknownServer, kMessageUnknownServer, kMessageStyleOk, server);
  if (listing.children.empty()) {
    if (!listing.errorText.empty() && !listing.stopped) w_->status->setText(toQ(IString(listing.errorText)));
    item->setExpanded(false);
    // A container the host answered as empty has nothing to expand; after a
    // failure or a stop the next expansion tries again.
    if (listing.rc == 0 && !listing.stopped) qDeleteAll(item->takeChildren());
    return;
  }
  filters_.quiet = true;
  qDeleteAll(item->takeChildren());
  for (const TreeChild& child : listing.children) {
    QTreeWidgetItem* added = makeTreeItem(IString(child.text), kind, kind == kFilterLoc ? std::string() : server);
    if (!child.levelText.empty()) {
      added->setData(0, kRoleLevel, QString::fromStdString(child.levelText));
      added->setText(0, toQ(levelIndented(IString(child.text), child.levelText)));
    }
    item->addChild(added);
  }
  filters_.quiet = false;
  updateTreeStates();
}

void ProjectWindow::collapseItem(QTreeWidgetItem* item) {
  // A collapsed host container forgets its children: the next expansion
  // lists them again.
  if (!item || hasPlaceholder(item) || item->childCount() == 0) return;
  if (FilterType(item->data(0, kRoleKind).toInt()) == kFilterNew) return;
  QTreeWidgetItem* current = w_->tree->currentItem();
  for (QTreeWidgetItem* up = current; up; up = up->parent())
    if (up->parent() == item) {
      filters_.quiet = true;
      w_->tree->setCurrentItem(item);
      filters_.quiet = false;
      break;
    }
  qDeleteAll(item->takeChildren());
  addPlaceholder(item);
}

QTreeWidgetItem* ProjectWindow::treeItemAt(const std::vector<int>& path) const {
  if (path.empty()) return nullptr;
  QTreeWidgetItem* item = w_->tree->topLevelItem(path[0]);
  for (size_t i = 1; item && i < path.size(); ++i) item = item->child(path[i]);
  return item;
}

bool ProjectWindow::expandTreeItem(const std::vector<int>& path) {
  QTreeWidgetItem* item = treeItemAt(path);
  if (!item || !hasPlaceholder(item)) return false;
  item->setExpanded(true);
  return true;
}

void ProjectWindow::collapseTreeItem(const std::vector<int>& path) {
  if (QTreeWidgetItem* item = treeItemAt(path)) item->setExpanded(false);
}

std::vector<std::string> ProjectWindow::treeChildTexts(const std::vector<int>& path) const {
  std::vector<std::string> out;
  if (QTreeWidgetItem* item = treeItemAt(path))
    for (int i = 0; i < item->childCount(); ++i)
      if (!item->child(i)->data(0, kRolePlaceholder).toBool()) out.push_back(item->child(i)->text(0).toStdString());
  return out;
}

void ProjectWindow::chooseTreeItem(const std::vector<int>& path) {
  if (QTreeWidgetItem* item = treeItemAt(path)) w_->tree->setCurrentItem(item);
}

std::vector<int> ProjectWindow::shownColumnList() const {
  std::vector<int> shown = ColumnSettings::columnsOf(ColumnSettings().showing());
  // The name stays first whatever the list says.
  shown.erase(std::remove(shown.begin(), shown.end(), int(detailcol::kName)), shown.end());
  shown.insert(shown.begin(), detailcol::kName);
  return shown;
}

bool ProjectWindow::datesWanted() const {
  const std::vector<int> shown = shownColumnList();
  return context_.options.SHOWDATE != 0 &&
         std::find(shown.begin(), shown.end(), int(detailcol::kDate)) != shown.end();
}

void ProjectWindow::applyColumnView() {
  QHeaderView* header = w_->details->header();
  const std::vector<int> shown = shownColumnList();
  const std::vector<int> order = columns_.viewOrder(shown);
  for (int c = 0; c < kColumnCount; ++c)
    header->setSectionHidden(c, std::find(order.begin(), order.end(), c) == order.end());
  // Each column goes right after the column in the view that the shown list
  // puts before it.
  for (int c : order) {
    const int before = columns_.columnBefore(c, shown);
    const int from = header->visualIndex(c);
    const int to = before < 0 ? 0 : header->visualIndex(before) + 1;
    if (from != to) header->moveSection(from, from < to ? to - 1 : to);
  }
}

void ProjectWindow::showShownColumns() {
  // The settings just written decide: the location and date columns come
  // into the view when the shown list has them, whatever the project's
  // switches; the other groups stay as the listings left them.
  const std::vector<int> shown = shownColumnList();
  auto listed = [&shown](int column) { return std::find(shown.begin(), shown.end(), column) != shown.end(); };
  columns_.setContext(listed(detailcol::kLocation));
  columns_.setDate(listed(detailcol::kDate));
  applyColumnView();
}

void ProjectWindow::showContextColumn(bool on) {
  columns_.setContext(on);
  applyColumnView();
}

void ProjectWindow::showDateColumn(bool on) {
  // Rows listed without their dates show the column once they are listed
  // again.
  columns_.setDate(on && datesWanted());
  applyColumnView();
}

std::vector<std::string> ProjectWindow::shownColumnHeadings() const {
  std::vector<std::string> out;
  QHeaderView* header = w_->details->header();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (!header->isSectionHidden(logical)) out.push_back(w_->details->headerItem()->text(logical).toStdString());
  }
  return out;
}

std::vector<std::vector<std::string>> ProjectWindow::detailRows() const {
  std::vector<std::vector<std::string>> out;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i) {
    std::vector<std::string> row;
    for (int c : {detailcol::kName, detailcol::kType, detailcol::kDescription, detailcol::kDate})
      row.push_back(w_->details->topLevelItem(i)->text(c).toStdString());
    out.push_back(row);
  }
  return out;
}

unsigned long ProjectWindow::treeIconId(const std::vector<int>& path) const {
  return shownIcon(treeItemAt(path), 0);
}

std::vector<unsigned long> ProjectWindow::rowIconIds() const {
  std::vector<unsigned long> out;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i)
    out.push_back(shownIcon(w_->details->topLevelItem(i), detailcol::kName));
  return out;
}

std::vector<std::vector<std::string>> ProjectWindow::viewRows() const {
  std::vector<std::vector<std::string>> out;
  QHeaderView* header = w_->details->header();
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i) {
    std::vector<std::string> row;
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (!header->isSectionHidden(logical)) row.push_back(w_->details->topLevelItem(i)->text(logical).toStdString());
    }
    out.push_back(row);
  }
  return out;
}

std::string ProjectWindow::monitorText() const { return w_->monitor->toPlainText().toStdString(); }

std::string ProjectWindow::statusText() const { return w_->status->text().toStdString(); }
