/*
 * Shows how a file or record uses its command keys and keeps that view in step with the node tree.
 * fill() gathers what the rest of the file does with each key; each CommandKeyRow then combines
 * those marks and counts with the node's own keyword, looked up again on each refresh().
 * refreshPage() builds the rows on a full refresh and passes later keyword notifications on to
 * them. Selection runs through selectKey(), which moves the current mark, the page message and the
 * editor together, while the updating and refreshing flags hold back the container's own selection
 * events.
 */
#include "forms/sheetpages/nodepages/keyusage.h"

#include <string>

#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/nodepages/commandkeys.h"
#include "forms/formmodel/typedtext.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/notebookutil.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "forms/sheetpages/props/pages.h"

namespace {

constexpr MNotifier::ChangeId kFullRefresh = 1025, kKeywordCreated = 1070, kKeywordDeleted = 1071,
                              kKeywordChanged = 1072;
// The key is taken where it clashes ("CA/CF" as its insert); the key is
// taken the other way round by a record of the file.
constexpr unsigned long kKeyUsed = 24276, kKeyUsedOtherWay = 24122;
// The key's response indicator is another keyword's of the node too.
constexpr unsigned long kIndicatorTaken = 24123;
constexpr unsigned long kKeyHeading = 10985;
constexpr int kKeys = 24;

// The first keyword of a token on a record; logically deleted ones too
// when asked (a switch of a page may bring them back).
ND_Keyword* keywordOf(void* owner, unsigned token, bool withDeleted) {
  for (void* k = QryFirst(owner, NT_KEYWORD); k; k = QryNxt(k)) {
    auto* keyword = static_cast<ND_Keyword*>(k);
    if (keyword->token == token && (withDeleted || !(keyword->nodeFlags & ND_DROPPED))) return keyword;
  }
  return nullptr;
}

std::string twoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

}  // namespace

// ---- rows -----------------------------------------------------------------

CommandKeyRow::CommandKeyRow(CommandKeyUsagePage* page, int keyIndex, int used)
    : IContainerObject(IString("F" + std::to_string(keyIndex + 1)), noKeyIcon),
      page(page),
      keyIndex(keyIndex),
      used(used) {}

// The token is found by offset, so the CA tokens and the CF tokens must each be numbered
// consecutively: index 4 looks for TK_CA01 + 4, then TK_CF01 + 4. CA is tried first and wins if
// the node carries both. Dropped keywords count as absent, and null means the node does not have
// the key.
ND_Keyword* CommandKeyRow::keyKeyword() const {
  void* owner = page->pageNode().pnode();
  if (ND_Keyword* ca = keywordOf(owner, TK_CA01 + static_cast<unsigned>(keyIndex), false)) return ca;
  return keywordOf(owner, TK_CF01 + static_cast<unsigned>(keyIndex), false);
}

// Recomputes what the row caches, then hands it on: the in-use mark to the list, a message to the
// page if the row is current, and the icon. The page's marks and counts must be up to date first,
// so the page runs fill() or adjusts its counts before it calls this.
void CommandKeyRow::refresh() {
  ND_Keyword* keyword = keyKeyword();
  const bool isCA = keyword && caKeywordIndex(keyword) == keyIndex;
  usedElsewhere = 0;
  // A clash is use as the opposite kind: a key held here as CA looks at the CF count, and the
  // reverse. On the file's page both counts stay zero, so this is never set there.
  if (keyword) usedElsewhere = (isCA ? page->cfCount(keyIndex) : page->caCount(keyIndex)) > 0;
  responseIndicator = 0;
  if (keyword)
    if (ND_Parm* indicator = KeywordNode(keyword).findParameterOfKind(PAR_RESPONSE_IND))
      responseIndicator = indicator->parmValue.num16;
  used = page->isKeyUsed(keyIndex);
  // A key taken where it would clash is marked in the list itself.
  page->keys().setInUse(this, used != 0);
  // The rows share one page message, so only the current row may write it. The tests run in order
  // of precedence: a key marked in use hides the other two cases, and a row with none of the three
  // clears what the previous row left.
  if (current) {
    if (used)
      showPageMessage(kKeyUsed, IString("CA/CF"));
    else if (usedElsewhere)
      showPageMessage(kKeyUsedOtherWay);
    else if (responseIndicator && indicatorUsedElsewhere(static_cast<ND_Keyword*>(QryFirst(page->pageNode().pnode(), NT_KEYWORD)),
                                                         keyword, responseIndicator))
      showPageMessage(kIndicatorTaken, IString(twoDigits(responseIndicator)));
    else
      clearPageMessage();
  }
  setIcon(!keyword ? noKeyIcon : isCA ? caIcon : cfIcon);
  if (page->keys().containsObject(this)) page->keys().refresh(this);
}

void CommandKeyRow::setCurrent(int on) {
  current = on;
  refresh();
}

IString CommandKeyRow::columnText(unsigned long dataIndex) const {
  if (dataIndex != keywordColumn) return IContainerObject::columnText(dataIndex);
  ND_Keyword* keyword = keyKeyword();
  if (!keyword) return IString();
  // The records' code page as its characters, a double-byte run's too; a
  // key without parameters as the source writes it, without parentheses.
  std::string shown = textForWindows(KeywordNode(keyword).asText().str(), true);
  // A keyword without parameters reads as "CA03()" and becomes "CA03"; the size test keeps the
  // unsigned offset from wrapping on very short text.
  if (!keyword->firstParm && shown.size() > 2 && shown.compare(shown.size() - 2, 2, "()") == 0)
    shown.resize(shown.size() - 2);
  return IString(shown);
}

// ---- container ------------------------------------------------------------

CommandKeyContainer::CommandKeyContainer(IWindow* parent, IWindow* owner)
    : IContainerControl(kwWidget::nextWindowId(), parent, owner), keywordColumn(CommandKeyRow::keywordColumn) {
  keyColumn.setHeadingText(pageText(kKeyHeading));
  addColumn(&keyColumn);
  addColumn(&keywordColumn);
  showDetailsView();
}

CommandKeyContainer::~CommandKeyContainer() {
  removeAllObjects();
  removeColumn(&keywordColumn);
  removeColumn(&keyColumn);
}

// ---- page -----------------------------------------------------------------

CommandKeyUsagePage::CommandKeyUsagePage(IWindow* parent, AnyNode& node)
    : PropertyPage(pageid::commandKeys, parent), node(node), container(this, this) {
  commandKeyGroup = std::make_unique<CommandKeyEditor>(this, dynamic_cast<AnyNodeWithKeywords*>(&node));
  container.setMinimumSize(ISize(260, 140));
  addToCell(&container, 2, 2);
  addToCell(commandKeyGroup.get(), 2, 4);
  setRowHeight(1, 7);
  setRowHeight(2, 140, true);
  setRowHeight(3, 7);
  setRowHeight(5, 7);
  setColumnWidth(1, 7);
  setColumnWidth(2, defaultCellWidth, true);
  setColumnWidth(3, 7);
  helpId_ = helpPanel;
  firstFocus_ = &container;
  IContainerHandler::handleEventsFor(this);
}

void CommandKeyUsagePage::connectFlyOverHelp() {
  PropertyPage::connectFlyOverHelp();
  // Each button's caption id is its short and long text alike.
  using Editor = CommandKeyEditor;
  const std::pair<unsigned long, unsigned long> buttons[] = {{Editor::noKeyButton, Editor::noKeyText},
                                                             {Editor::attentionButton, Editor::attentionText},
                                                             {Editor::functionButton, Editor::functionText}};
  for (const auto& [button, text] : buttons) setFlyOverHelpText(commandKeyGroup->keyButton(button), text);
}

// Members are destroyed in reverse order, so rows goes before container. Detaching the rows here
// keeps the container from holding pointers to deleted rows in between.
CommandKeyUsagePage::~CommandKeyUsagePage() {
  IContainerHandler::stopHandlingEventsFor(this);
  container.removeAllObjects();
}

CommandKeyRow* CommandKeyUsagePage::row(int index) {
  return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(index)].get() : nullptr;
}

void CommandKeyUsagePage::fill() {
  usedMarks.fill(0);
  for (int i = 0; i < kKeys; ++i) caCounts[i] = cfCounts[i] = 0;
  void* file = DDSModel::filePtr();
  if (node.nodeType() == NT_RECORD) {
    // A record's page: the keys the file defines clash with the record's;
    // the records' own uses are counted per kind.
    for (void* k = QryFirst(file, NT_KEYWORD); k; k = QryNxt(k)) {
      auto* keyword = static_cast<ND_Keyword*>(k);
      if (keyword->nodeFlags & ND_DROPPED) continue;
      if (caKeywordIndex(keyword) >= 0) usedMarks[static_cast<size_t>(caKeywordIndex(keyword))] = 1;
      if (cfKeywordIndex(keyword) >= 0) usedMarks[static_cast<size_t>(cfKeywordIndex(keyword))] = 1;
    }
    for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r)) {
      const ND_Keyword* first = static_cast<ND_Record*>(r)->recKeywords;
      for (int i = 0; i < kKeys; ++i) {
        caCounts[i] += countKeywords(first, static_cast<unsigned short>(TK_CA01 + i));
        cfCounts[i] += countKeywords(first, static_cast<unsigned short>(TK_CF01 + i));
      }
    }
  } else {
    // The file's page: a key any record uses clashes with a file-wide one.
    int open = kKeys;
    // open counts the keys not yet marked. isKeyUsed() skips marked ones, so each key lowers it at
    // most once, and the walk over the records ends early when all 24 are taken.
    for (void* r = QryFirst(file, NT_RECORD); r && open > 0; r = QryNxt(r))
      for (int i = 0; i < kKeys; ++i)
        if (!isKeyUsed(i) && (keywordOf(r, TK_CA01 + static_cast<unsigned>(i), true) ||
                              keywordOf(r, TK_CF01 + static_cast<unsigned>(i), true))) {
          usedMarks[static_cast<size_t>(i)] = 1;
          --open;
        }
  }
}

void CommandKeyUsagePage::selectKey(int index) {
  CommandKeyRow* chosen = row(index);
  if (!chosen) return;
  // The container calls below can raise selection events; with updating set, selectedChanged()
  // ignores them instead of coming back in here.
  Guard guard(updating);
  // The old row loses its current state first, so that the last word on the page message comes
  // from the new row.
  if (CommandKeyRow* before = row(currentKey); before && before != chosen) before->setCurrent(0);
  currentKey = index;
  container.deselectAll();
  container.setCursor(chosen);
  container.setSelected(chosen);
  chosen->setCurrent(1);
  commandKeyGroup->showKey(index);
}

bool CommandKeyUsagePage::selectedChanged(IContainerEvent& event) {
  if (updating || refreshing || event.container() != &container) return false;
  auto* chosen = dynamic_cast<CommandKeyRow*>(event.object());
  if (!chosen || chosen->key() == currentKey) return false;
  selectKey(chosen->key());
  return true;
}

void CommandKeyUsagePage::keywordChanged(ND_Keyword* keyword, int delta) {
  // The CA index is tried first, then the CF index. A null keyword, or one that is neither, ends
  // up negative and the method leaves without a change.
  const int index = keyword ? caKeywordIndex(keyword) >= 0 ? caKeywordIndex(keyword) : cfKeywordIndex(keyword) : -1;
  if (index < 0) return;
  if (delta && node.nodeType() == NT_RECORD) {
    (caKeywordIndex(keyword) >= 0 ? caCounts : cfCounts)[index] += delta;
    if ((caKeywordIndex(keyword) >= 0 ? caCounts : cfCounts)[index] < 0)
      (caKeywordIndex(keyword) >= 0 ? caCounts : cfCounts)[index] = 0;
  }
  if (CommandKeyRow* changed = row(index)) changed->refresh();
  if (index == currentKey) commandKeyGroup->showKey(index);
}

int CommandKeyUsagePage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  auto* keyword = data && data->data ? static_cast<ND_Keyword*>(data->data) : nullptr;
  // The data may point to another kind of node, so the type is checked before the pointer is used
  // as a keyword; a node of another type counts as none.
  if (keyword && reinterpret_cast<anynode*>(keyword)->nodeType != NT_KEYWORD) keyword = nullptr;
  if (id == kFullRefresh) {
    if (container.objectCount() > 0) return 1;
    Guard guard(refreshing);
    fill();
    // The container holds plain pointers to the rows, so it is emptied before the rows are
    // deleted.
    container.removeAllObjects();
    rows.clear();
    for (int i = 0; i < kKeys; ++i) {
      rows.push_back(std::make_unique<CommandKeyRow>(this, i, isKeyUsed(i)));
      container.addObject(rows.back().get());
      rows.back()->refresh();
    }
    // Any earlier rows are gone, so the old choice is dropped and the first key without a clash is
    // chosen: with F1 and F2 marked, that is index 2 (F3). If all are marked, nothing is chosen
    // and currentKey stays -1.
    currentKey = -1;
    for (int i = 0; i < kKeys; ++i)
      if (!isKeyUsed(i)) {
        selectKey(i);
        break;
      }
    container.setRefreshOn(true);
  } else if (id == kKeywordCreated || id == kKeywordChanged) {
    keywordChanged(keyword, id == kKeywordCreated ? 1 : 0);
  } else if (id == kKeywordDeleted) {
    // The deleted keyword's record may be gone by now: the keys are
    // counted again and every row read anew.
    fill();
    for (auto& each : rows) each->refresh();
    if (currentKey >= 0) commandKeyGroup->showKey(currentKey);
  }
  return 1;
}
