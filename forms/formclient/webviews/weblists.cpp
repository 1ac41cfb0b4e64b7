// Web settings lists of a file, a record and a field.
#include "forms/formclient/webviews/weblists.h"

#include <algorithm>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/strings.h"

namespace {

// A failed load and an empty text end alike: the id itself is shown in parentheses, so 11163 gives
// "(11163)". A category therefore has visible text even when its resource can't be read.
IString resourceText(unsigned long id) {
  try {
    RString text(static_cast<unsigned int>(id));
    if (text.length()) return text;
  } catch (...) {
  }
  return IString("(") + IString(std::to_string(id).c_str()) + ")";
}

// A null node and a node with an empty name give the same fallback text, so the root item is not
// left blank.
IString nodeName(AnyNode* node) {
  const IString name = node ? node->name() : IString();
  return name.length() ? name : IString("Node name not found");
}

// The panel kind of each category item.
const std::map<unsigned long, char>& panelKinds() {
  // The kinds start at 1 because panelKindOf() uses 0 for "no panel". The root ids 1271 to 1273
  // are absent on purpose: selectionChanged() treats a root apart from the categories.
  static const std::map<unsigned long, char> kinds = {
      {1253, 1}, {1254, 2}, {1274, 3}, {1256, 4}, {1255, 5}, {1264, 6}, {1263, 7}, {1262, 8},
      {1265, 9}, {1266, 10}, {1267, 11}, {1268, 12}, {1269, 13}, {1270, 14}, {1275, 15}};
  return kinds;
}

}  // namespace

WebSettingsItem::WebSettingsItem(const IString& text, unsigned long id, unsigned long second)
    : IContainerObject(text), id_(id), second_(second) {}

// The text stays unset here; category() sets it right after making the item.
WebSettingsItem::WebSettingsItem(unsigned long id, unsigned long second) : id_(id), second_(second) {}

// The id is kept beside the call to the base class so that iconId() can tell which icon was set
// last.
void WebSettingsItem::setItemIcon(unsigned long icon) {
  icon_ = icon;
  setIcon(icon);
}

struct WebSettingsView::Handler : IContainerHandler {
  explicit Handler(WebSettingsView& l) : list(l) {}
  // An event without an object, or with one that is not a WebSettingsItem, fails the cast and is
  // ignored.
  bool selectedChanged(IContainerEvent& event) override {
    if (auto* item = dynamic_cast<WebSettingsItem*>(event.object())) list.selectionChanged(item);
    return true;
  }
  WebSettingsView& list;
};

WebSettingsView::WebSettingsView(unsigned long id, IWindow* parent, IWindow* owner)
    : IMultiCellCanvas(id, parent, owner), handler_(std::make_unique<Handler>(*this)) {
  // The categories on the left, the page of the chosen one on the right, a
  // bar between them that the user moves.
  auto* holder = owned_.make<IMultiCellCanvas>(1, this, this);
  // The windows nest from here on: holder in this view, the split canvas in holder, the tree and
  // pageHolder in the split, and layout_ in pageHolder. layout_ stays for the life of the view;
  // only the panel in its cell 1, 1 is exchanged.
  addToCell(holder, 1, 1).setColumnWidth(1, 1, true).setRowHeight(1, 1, true);
  auto* split = owned_.make<ISplitCanvas>(2, holder, holder);
  holder->addToCell(split, 1, 1).setColumnWidth(1, 1, true).setRowHeight(1, 1, true);
  container_ = owned_.make<IContainerControl>(3, split, split);
  container_->showTreeView();
  auto* pageHolder = owned_.make<IMultiCellCanvas>(4, split, split);
  pageHolder->setMinimumSize(ISize(0, 0));
  split->setSplitWindowPercentage(container_, 26).setSplitWindowPercentage(pageHolder, 74);
  layout_ = owned_.make<IMultiCellCanvas>(6, pageHolder, this);
  pageHolder->addToCell(layout_, 1, 1).setColumnWidth(1, 1, true).setRowHeight(1, 1, true);
  setMinimumSize(ISize(520, 240));
  // The handler was made before the tree existed and holds just a reference to the view. It is
  // attached last, when the members selectionChanged() uses are set.
  handler_->handleEventsFor(container_);
}

// The handler goes first, since a selection event during teardown would reach virtual methods
// whose derived part is already gone. The tree is emptied while its items still live: items_ is
// destroyed before owned_, so the tree would otherwise hold dangling pointers for a while.
WebSettingsView::~WebSettingsView() {
  handler_->stopHandlingEventsFor(container_);
  delete panel_;
  container_->removeAllObjects();
}

// For example 1264 gives 6, while the root id 1273 is not in the map and gives 0.
char WebSettingsView::panelKindOf(unsigned long itemId) {
  const auto it = panelKinds().find(itemId);
  return it == panelKinds().end() ? 0 : it->second;
}

// Looks up without making an entry, unlike category() and root(). The item stays owned by items_,
// also while it is not shown in the tree.
WebSettingsItem* WebSettingsView::item(unsigned long id) const {
  const auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second.get();
}

// The item is made once and reused by later fills, so selected_ stays valid across them. textId
// matters only on the first call for an id.
WebSettingsItem* WebSettingsView::category(unsigned long id, unsigned long textId) {
  std::unique_ptr<WebSettingsItem>& slot = items_[id];
  if (!slot) {
    slot = std::make_unique<WebSettingsItem>(id);
    slot->setIconText(resourceText(textId));
  }
  return slot.get();
}

// The name is read again on each call because the node may have been renamed since the last fill.
// listNode() also makes the node object if needed, so the fill methods can use node_ after this
// call.
WebSettingsItem* WebSettingsView::root(unsigned long id) {
  rootId_ = id;
  const IString name = nodeName(listNode());
  std::unique_ptr<WebSettingsItem>& slot = items_[id];
  if (slot) slot->setIconText(name);
  else slot = std::make_unique<WebSettingsItem>(name, id);
  return slot.get();
}

// Needs root() and category() to have made the items first, since item() gives null for an unknown
// id. Removing the objects doesn't destroy them; the same items are added again below the root.
// Refreshing is off meanwhile so that the tree isn't drawn half built.
void WebSettingsView::showItems(const std::vector<unsigned long>& categories) {
  container_->setRefreshOn(false);
  container_->removeAllObjects();
  WebSettingsItem* top = item(rootId_);
  container_->addObject(top);
  for (unsigned long id : categories) container_->addObject(item(id), top);
  container_->expand(top);
  container_->setRefreshOn(true);
}

// The walk over the settings stops at the first match, and a missing node counts as having no
// setting. A category that is made but not shown still gets its icon, so it is right when shown
// later; the refresh is limited to items in the tree.
void WebSettingsView::iconByTypes(unsigned long itemId, std::initializer_list<unsigned> types) {
  WebSettingsItem* it = item(itemId);
  if (!it) return;
  bool used = false;
  if (AnyNodeWithDescription* node = listNode())
    for (ND_WebSetting* s = node->getWebSettings(); s && !used; s = s->next)
      used = std::find(types.begin(), types.end(), s->wsType) != types.end();
  it->setItemIcon(used ? kUsedIcon : kUnusedIcon);
  if (container_->containsObject(it)) container_->refresh(it);
}

// Puts the selection back after showItems() emptied the tree. If the selected category is no
// longer shown, nothing happens. The event this causes carries the id already selected, so
// selectionChanged() commits edits and then returns without making a new panel.
void WebSettingsView::reselect(bool onlyWithPanel) {
  if (!selected_ || !container_->containsObject(selected_)) return;
  if (onlyWithPanel && !panel_) return;
  // The container tells its cursored object as the selected one.
  container_->setCursor(selected_);
  container_->setSelected(selected_);
}

std::vector<unsigned long> WebSettingsView::shownIds() const {
  std::vector<unsigned long> ids;
  for (IContainerObject* o : container_->allObjects())
    if (auto* it = dynamic_cast<WebSettingsItem*>(o)) ids.push_back(it->id());
  return ids;
}

// The view owns the panel from here on and deletes it in closePanel() or on destruction. An
// earlier panel must be closed first, because both would claim cell 1, 1 and the old pointer would
// be lost.
void WebSettingsView::showPanel(WebSettingsPanel* panel) {
  layout_->addToCell(panel, 1, 1).setColumnWidth(1, 0, true).setRowHeight(1, 0, true);
  panel_ = panel;
}

// The panel leaves the cell before it is deleted, so layout_ keeps no pointer to a dead window.
// The null pointer makes a second call, and the delete in the destructor, do nothing.
void WebSettingsView::closePanel() {
  if (!panel_) return;
  layout_->removeFromCell(panel_);
  delete panel_;
  panel_ = nullptr;
  container_->setRefreshOn(true);
}

void WebSettingsView::refresh() {
  container_->setRefreshOn(true);
  // The panel reads the node again before the layout is drawn, so the drawing shows the node's
  // present settings.
  if (panel_) panel_->load();
  layout_->refresh();
  IWindow::refresh();
}

// The editing commands go to the open panel. Without one they do nothing, and the two queries
// below answer 0.
void WebSettingsView::cut() { if (panel_) panel_->cut(); }
void WebSettingsView::copy() { if (panel_) panel_->copy(); }
void WebSettingsView::paste() { if (panel_) panel_->paste(); }
void WebSettingsView::clearSelection() { if (panel_) panel_->clearSelection(); }
void WebSettingsView::selectAll(int select) { if (panel_) panel_->selectAll(select); }
int WebSettingsView::isEditable() { return panel_ ? panel_->isEditable() : 0; }
int WebSettingsView::hasSelection() { return panel_ ? panel_->hasSelection() : 0; }

// Commits the old panel's edits, brings the icons up to date, then exchanges the panel. The commit
// comes before the test for an unchanged selection, so choosing the same item again still stores
// what was typed. The icons follow the commit because it can add or remove a setting.
void WebSettingsView::selectionChanged(WebSettingsItem* chosen) {
  if (!chosen) return;
  const unsigned long id = chosen->id();
  // A value typed but not stored reaches the node first.
  if (panel_) panel_->commitEdits();
  if (selected_ && selected_->id() == id) return;
  updateItemIcons();
  if (const char kind = panelKindOf(id)) {
    selected_ = chosen;
    if (panel_ && panel_->kind() == kind) return;
    closePanel();
    // Ownership passes to the raw pointer that showPanel() keeps. panelMade() runs before
    // refresh() loads the panel, so a callback it installs is in place by then.
    WebSettingsPanel* panel = WebSettingsPanel::make(layout_, listNode(), kind).release();
    panelMade(panel);
    showPanel(panel);
    refresh();
  } else if (id == rootId_) {
    // A root has no panel kind. With no panel open the page stays empty; with one open, a plain
    // panel of kind 0 takes its place.
    selected_ = chosen;
    if (!panel_) return;
    closePanel();
    showPanel(new WebSettingsPanel(layout_, listNode(), 0));
    refresh();
  }
}

// ---- file ------------------------------------------------------------------------------

FileWebSettingsView::FileWebSettingsView(IWindow* parent, IWindow* owner, ND_File* file)
    : WebSettingsView(42, parent, owner), file_(file) {}

// The node object is made on first use and then kept. Without a file the result is null, which
// gives the fallback name and the unused icon.
AnyNodeWithDescription* FileWebSettingsView::listNode() {
  if (!node_ && file_) node_ = std::make_unique<FileNode>(file_);
  return node_.get();
}

void FileWebSettingsView::fill(int) {
  // root() comes first because it makes node_, which the switch below reads. The items must exist
  // before showItems(), and the tree must be filled before reselect() can find the selected one.
  WebSettingsItem* top = root(1273);
  switch (node_ ? node_->ddsType() : (file_ ? NodeFileKind(file_) : DDS_DSPF)) {
    case DDS_PRTF: top->setItemIcon(281); break;
    case DDS_PF: top->setItemIcon(283); break;
    case DDS_LF: top->setItemIcon(285); break;
    default: top->setItemIcon(279); break;
  }
  category(1253, 11163);
  showItems({1253});
  updateItemIcons();
  reselect(true);
  refresh();
}

void FileWebSettingsView::updateItemIcons() { iconByTypes(1253, {9}); }

// ---- record ----------------------------------------------------------------------------

RecordWebSettingsView::RecordWebSettingsView(IWindow* parent, IWindow* owner, ND_Record* record)
    : WebSettingsView(41, parent, owner), record_(record) {}

// Made on first use over the record's data and kept; null when there is no record.
AnyNodeWithDescription* RecordWebSettingsView::listNode() {
  if (!node_ && record_) node_ = std::make_unique<RecordNode>(record_);
  return node_.get();
}

void RecordWebSettingsView::fill(int) {
  WebSettingsItem* top = root(1272);
  // The kind is that of the current file, not something asked of the record. Without a current
  // file the record is treated as one of a display file.
  const DDS_TYPES kind = AnyNode::currentFile() ? NodeFileKind(AnyNode::currentFile()) : DDS_DSPF;
  unsigned long icon = 217;
  if (RecordNode* r = node_.get()) {
    switch (r->recordType()) {
      case REC_RECORD:
        // In a display file a plain record gets 271, a windowed one 269 and a windowed pulldown
        // 287. isPulldown() is asked only for windowed records.
        if (kind == DDS_DSPF) icon = !r->isWindowed() ? 271 : r->isPulldown() ? 287 : 269;
        else if (kind == DDS_PRTF) icon = QryRecRel(record_) ? 273 : 299;
        else if (kind == DDS_PF || kind == DDS_LF) icon = 275;
        break;
      case REC_SFL: icon = 267; break;
      case REC_SFLCTL: icon = !r->isWindowed() ? 295 : r->isPulldown() ? 287 : 265; break;
      case REC_SFLMSG: icon = 263; break;
      case REC_USRDFN: icon = 259; break;
      case REC_MNUBAR: icon = 257; break;
      default: break;
    }
  }
  top->setItemIcon(icon);
  category(1254, 11160);
  category(1255, 11161);
  category(1274, 11208);
  // Made even when the file lacks the second size, so updateItemIcons() finds an item to mark.
  // Whether it appears is decided by the list handed to showItems().
  category(1256, 11162);
  std::vector<unsigned long> shown = {1254, 1255, 1274};
  // The second display size's category only where the file has both sizes.
  const ND_File* file = AnyNode::currentFile();
  if (file && file->dspSizes[0].defined && file->dspSizes[1].defined) shown.push_back(1256);
  showItems(shown);
  updateItemIcons();
  reselect(true);
  refresh();
}

void RecordWebSettingsView::updateItemIcons() {
  iconByTypes(1254, {9});
  iconByTypes(1256, {10});
  iconByTypes(1255, {11});
  iconByTypes(1274, {18});
}

// ---- field -----------------------------------------------------------------------------

FieldWebSettingsView::FieldWebSettingsView(IWindow* parent, IWindow* owner, FieldNode* field)
    : WebSettingsView(40, parent, owner), field_(field), lastUsage_(field ? field->fieldUsage() : ' ') {}

FieldWebSettingsView::~FieldWebSettingsView() {
  // The panel's editors hold the field: they go before it does.
  delete panel_;
  // field_ is destroyed after this body but before the base destructor runs. The null pointer
  // keeps that destructor from deleting the panel a second time.
  panel_ = nullptr;
  container_->removeAllObjects();
}

bool FieldWebSettingsView::hasType(unsigned type) {
  if (!field_) return false;
  for (ND_WebSetting* s = field_->getWebSettings(); s; s = s->next)
    if (s->wsType == type) return true;
  return false;
}

void FieldWebSettingsView::fill(int) {
  // Comes first because a changed usage can delete or restore settings and close the panel, and
  // the arrangement and icons below depend on the result.
  if (field_) usageChanged();
  WebSettingsItem* top = root(1271);
  unsigned long icon = 255;
  if (field_) {
    switch (field_->fieldType()) {
      case 0: case 1: icon = 293; break;
      case 2: icon = 291; break;
      case 3: icon = 243; break;
      case 4: icon = 241; break;
      case 5: icon = 239; break;
      case 6: icon = 289; break;
      case 7: icon = 237; break;
      case 15: icon = 247; break;
      case 16: icon = 245; break;
      case 17: icon = 307; break;
      default:
        // The order matters for a field that fits more than one test: continued wins over a
        // database reference, which wins over a source reference.
        icon = field_->isContinuedField() ? 253 : field_->isDBReferenceField() ? 251 : field_->isSourceReferenceField() ? 249 : 255;
        break;
    }
  }
  top->setItemIcon(icon);
  static const std::pair<unsigned long, unsigned long> categories[] = {
      {1264, 11158}, {1263, 11155}, {1262, 11154}, {1265, 11156}, {1266, 11157},
      {1267, 11151}, {1268, 11150}, {1269, 11159}, {1270, 11178}, {1275, 11211}};
  // Every category is made, whatever the usage, so a later change of usage or of a hiding switch
  // only has to choose among existing items.
  for (const auto& [id, text] : categories) category(id, text);
  arrangeItems();
  updateItemIcons();
  reselect(false);
  refresh();
}

// Needs a field; arrangeItems() calls it only for usages that a missing field can't have. Usage
// 'O' with type 0 gives 1267 and 1268, but with type 3 it goes on to the VALUES test, as 'I' and
// 'B' do. That test gives 1270 if the keyword is present, else nothing.
std::vector<unsigned long> FieldWebSettingsView::tailItems() {
  const char usage = field_->fieldUsage();
  const unsigned type = field_->fieldType();
  if (usage != 'I' && usage != 'B' && (type < 2 || type > 6)) return {1267, 1268};
  KeywordSequence values;
  field_->keywordsOfType(TK_VALUES, values);
  if (values.numberOfElements() > 0) return {1270};
  return {};
}

// Usage 'H' shows 1275 alone, and 'P', 'M', 'N' or no field just the root. Otherwise settings of
// type 4, 16 and 17 each cut the list at a later point: with 16 alone it is 1262, 1263, 1265, and
// with 17 alone 1266 follows. With none of them, 1264, 1269 and the tail items are added.
void FieldWebSettingsView::arrangeItems() {
  std::vector<unsigned long> shown;
  const char usage = field_ ? field_->fieldUsage() : 'P';
  if (usage == 'H') {
    shown = {1275};
  } else if (usage != 'P' && usage != 'M' && usage != 'N') {
    const bool s4 = hasType(4), s16 = hasType(16), s17 = hasType(17);
    shown = {1262};
    if (!s4) shown.insert(shown.end(), {1263, 1265});
    if (!s4 && !s16) shown.push_back(1266);
    if (!s4 && !s16 && !s17) {
      shown.insert(shown.end(), {1264, 1269});
      for (unsigned long id : tailItems()) shown.push_back(id);
    }
  }
  showItems(shown);
}

void FieldWebSettingsView::arrangeFieldItems() {
  if (!selected_ || !field_) return;
  const unsigned long id = selected_->id();
  // These categories carry the settings of type 4, 16 and 17 that arrangeItems() tests, so a
  // switch elsewhere can't change the list.
  if (id != 1262 && id != 1265 && id != 1266) return;
  // The categories a hiding switch leaves shown follow the same rules as a fill.
  arrangeItems();
  reselect(false);
}

// A category is marked used when one of its types is present. 1264, for example, lights up for
// type 1, 3 or 5.
void FieldWebSettingsView::updateItemIcons() {
  iconByTypes(1264, {1, 3, 5});
  iconByTypes(1263, {2, 15});
  iconByTypes(1262, {4});
  iconByTypes(1265, {16});
  iconByTypes(1266, {17});
  iconByTypes(1267, {13});
  iconByTypes(1268, {12});
  iconByTypes(1269, {6, 7, 8});
  iconByTypes(1270, {14});
  iconByTypes(1275, {19});
}

namespace {
// A table entry for a setting: its type, a blank and its value.
IString tableEntry(const ND_WebSetting* s) {
  // A null value still leaves the type and the blank, as in "4 ". Such an entry differs from an
  // empty one, which means that nothing was saved.
  return IString(std::to_string(s->wsType).c_str()) + " " + IString(s->wsValue ? s->wsValue : "");
}
}  // namespace

// Called with the old usage while the field still holds its settings. The table is indexed by type
// and emptied first, so settings removed since the last save don't return. Under 'I' a type 14
// setting of value "x" is stored as "14 x" in entry 14; under 'O' it is left out. If a type occurs
// twice, the later setting wins.
void FieldWebSettingsView::saveSettingsForUsage(char usage) {
  WebSettingsTable* table = saved_.forUsage(usage);
  if (!table) return;
  for (IString& entry : *table) entry = IString();
  const bool visible = usage == 'I' || usage == 'B' || usage == 'O';
  for (ND_WebSetting* s = field_->getWebSettings(); s; s = s->next) {
    const unsigned type = s->wsType;
    bool keep = false;
    if ((type >= 1 && type <= 4) || (type >= 6 && type <= 8) || (type >= 15 && type <= 17)) keep = visible;
    else if (type == 5 || type == 12 || type == 13) keep = usage == 'O';
    else if (type == 14) keep = usage == 'I' || usage == 'B';
    else if (type == 19) keep = usage == 'H';
    if (keep && type < table->size()) (*table)[type] = tableEntry(s);
  }
}

void FieldWebSettingsView::deleteSettingsOfTypes(std::initializer_list<unsigned> types) {
  for (ND_WebSetting* s = field_->getWebSettings(); s;) {
    // The next setting is taken before the deletion, since the current one can't be relied on
    // afterwards.
    ND_WebSetting* next = s->next;
    if (std::find(types.begin(), types.end(), s->wsType) != types.end()) {
      auto* wrapper = new WebSettingsNode(s);
      deleteWSNode(field_.get(), wrapper, getChangeID(wrapper));
    }
    s = next;
  }
}

// The selection is cleared along with the panel. Otherwise choosing the same category again would
// count as unchanged and open no panel.
void FieldWebSettingsView::deleteAll() {
  deleteAllWebSettings(field_.get());
  if (panel_) {
    closePanel();
    selected_ = nullptr;
  }
}

// Used after settings were deleted, so that no panel stays open for a category the new usage
// doesn't offer. Kinds 11 and 12 belong to items 1267 and 1268, kind 14 to 1270.
void FieldWebSettingsView::closePanelOfKinds(std::initializer_list<char> kinds) {
  if (panel_ && std::find(kinds.begin(), kinds.end(), panel_->kind()) != kinds.end()) {
    closePanel();
    selected_ = nullptr;
  }
}

void FieldWebSettingsView::restore(char usage) {
  WebSettingsTable* saved = saved_.forUsage(usage);
  if (!saved) return;
  // The field is rebuilt from the usage's saved table; a type the field
  // kept through the change keeps its value (it is updated in place with
  // it, not brought back a second time). The saved table stays as it is.
  WebSettingsTables tables;
  // A separate set of tables is filled for this usage alone, so the merge below leaves saved_
  // untouched. If the saved entry 4 is "4 a" and the field still has type 4 with value "b", the
  // field is rebuilt with "4 b".
  WebSettingsTable& table = *tables.forUsage(usage);
  table = *saved;
  for (const ND_WebSetting* s = field_->getWebSettings(); s; s = s->next)
    if (s->wsType >= 1 && s->wsType < table.size()) table[s->wsType] = tableEntry(s);
  rebuildWebSettings(field_.get(), usage, tables);
}

// The order is fixed: save under the old usage, delete what the new one doesn't allow, then
// restore. From 'O' to 'I', types 5, 12 and 13 are saved and deleted, their panels closed, and the
// table of 'I' merged in. Between 'I' and 'B' nothing is deleted.
void FieldWebSettingsView::usageChanged() {
  const char now = field_->fieldUsage(), before = lastUsage_;
  if (now == before) return;
  const auto anySaved = [&](char usage) {
    WebSettingsTable* table = saved_.forUsage(usage);
    // Entry 0 is skipped because settings are stored at their type, which starts at 1.
    return table && std::any_of(table->begin() + 1, table->end(), [](const IString& e) { return e.length() > 0; });
  };
  switch (now) {
    case 'B':
    case 'I':
      saveSettingsForUsage(before);
      if (before == 'O') {
        deleteSettingsOfTypes({5, 12, 13});
        closePanelOfKinds({11, 12});
      } else if (before == 'H') {
        deleteAll();
      }
      if (anySaved(now)) restore(now);
      break;
    case 'H':
      saveSettingsForUsage(before);
      deleteAll();
      // deleteAll() has just emptied the field, so the saved table alone decides what it gets.
      restore(now);
      break;
    case 'O':
      saveSettingsForUsage(before);
      if (before == 'I' || before == 'B') {
        deleteSettingsOfTypes({14});
        closePanelOfKinds({14});
      } else if (before == 'H') {
        deleteAll();
      }
      if (anySaved(now)) restore(now);
      break;
    case 'M':
    case 'P':
      // A change between 'M' and 'P' touches no settings. Coming from another usage, they are
      // saved first so that a later return can bring them back.
      if (before != 'M' && before != 'P') {
        saveSettingsForUsage(before);
        deleteAll();
      }
      break;
    default:
      break;
  }
  // Recorded for every change, also for usages the switch passes over, so the next call compares
  // with the usage seen last.
  lastUsage_ = now;
  // An open panel lets go of the settings that went.
  if (panel_) panel_->load();
}
