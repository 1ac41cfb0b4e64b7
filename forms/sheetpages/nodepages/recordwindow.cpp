#include "forms/sheetpages/nodepages/recordwindow.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/pagetexts.h"

namespace {
constexpr unsigned long kWindowHelp = 28047;
constexpr tokens kWindowKeyword = static_cast<tokens>(226);

// The names of a blank-separated list.
std::vector<std::string> namesOf(const IString& list) {
  std::istringstream in(list.c_str());
  std::vector<std::string> out;
  for (std::string name; in >> name;) out.push_back(name);
  return out;
}
}  // namespace

RecordWindowPage::RecordWindowPage(IWindow* parent, RecordNode* record)
    : PropertyPage(pageId, parent),
      record(record),
      definition(422, this, this, IRectangle(), kwResourceText(10251, "Window definition")),
      defaultPosition(435, this, this, IRectangle(), kwResourceText(10254, "Default position (*DFT)")),
      lineLabel(423, this, this, IRectangle(), kwResourceText(10252, "Line:")),
      columnLabel(425, this, this, IRectangle(), kwResourceText(10253, "Position:")),
      line(424, this, this),
      column(426, this, this),
      linesLabel(431, this, this, IRectangle(), kwResourceText(10255, "Lines:")),
      columnsLabel(433, this, this, IRectangle(), kwResourceText(10256, "Positions:")),
      lines(432, this, this),
      columns(434, this, this),
      reference(436, this, this, IRectangle(), kwResourceText(10257, "Window of record:")),
      referenced(437, this, this, IRectangle(), IComboBox::readOnlyDropDown),
      noMessageLine(438, this, this, IRectangle(), kwResourceText(10258, "*NOMSGLIN")),
      noRestoreCursor(439, this, this, IRectangle(), kwResourceText(10259, "*NORSTCSR")),
      sizes(441, this, this) {
  line.setRange(1, 80).spinTo(1);
  column.setRange(1, 132).spinTo(1);
  lines.setRange(1, 80).spinTo(10);
  columns.setRange(1, 132).spinTo(50);
  // The position as numbers; program-to-system fields are kept as read.
  addToCell(&definition, 2, 2, 7);
  addToCell(&defaultPosition, 3, 3, 6);
  addToCell(&lineLabel, 3, 4, 2);
  addToCell(&line, 5, 4);
  addToCell(&columnLabel, 3, 5, 2);
  addToCell(&column, 5, 5);
  addToCell(&linesLabel, 3, 7);
  addToCell(&lines, 5, 7);
  addToCell(&columnsLabel, 6, 7);
  addToCell(&columns, 8, 7);
  addToCell(&reference, 2, 9, 3);
  addToCell(&referenced, 5, 9, 4);
  addToCell(&noMessageLine, 2, 11, 3);
  addToCell(&noRestoreCursor, 6, 11, 3);
  addToCell(&sizes, 2, 13, 7);
  sizes.setMinimumSize(ISize(200, 50));
  for (unsigned long c : {1, 2, 4, 7, 9}) setColumnWidth(c, 7);
  setColumnWidth(8, defaultCellWidth, true);
  for (unsigned long r : {1, 6, 8, 10, 12, 14}) setRowHeight(r, 7);
  helpId_ = kWindowHelp;
  for (IWindow* w : std::initializer_list<IWindow*>{&definition, &reference, &defaultPosition, &noMessageLine,
                                                   &noRestoreCursor, &referenced})
    ISelectHandler::handleEventsFor(w);
  for (IWindow* w : std::initializer_list<IWindow*>{&line, &column, &lines, &columns}) IEditHandler::handleEventsFor(w);
}

RecordWindowPage::~RecordWindowPage() {
  for (IWindow* w : std::initializer_list<IWindow*>{&definition, &reference, &defaultPosition, &noMessageLine,
                                                   &noRestoreCursor, &referenced})
    ISelectHandler::stopHandlingEventsFor(w);
  for (IWindow* w : std::initializer_list<IWindow*>{&line, &column, &lines, &columns})
    IEditHandler::stopHandlingEventsFor(w);
}

namespace {

// A position read from source by program fields carries their names only
// in the keyword: they are taken from there, so that writing the window
// back keeps them.
void completeFieldPositions(_wdw_info_& w) {
  if (!w.wdwKeyword || !(w.wdwFlags & WDW_IS_DEFINITION) || (w.wdwFlags & WDW_DEFAULT_POS)) return;
  ND_Parm* first = w.wdwKeyword->firstParm;
  ND_Parm* second = first ? first->next : nullptr;
  auto take = [](ND_Parm* p, char* name, size_t size) {
    if (!p || p->parmType != PAR_PROGRAM_FIELD || name[0]) return false;
    std::string text = parameterText(p);
    if (!text.empty() && text[0] == '&') text.erase(0, 1);
    std::snprintf(name, size, "%s", text.c_str());
    return true;
  };
  if (take(first, w.lineField, sizeof w.lineField)) w.wdwFlags = static_cast<uint8_t>(w.wdwFlags & ~WDW_LINE_IS_NUMBER);
  if (take(second, w.posField, sizeof w.posField)) w.wdwFlags = static_cast<uint8_t>(w.wdwFlags & ~WDW_POS_IS_NUMBER);
}

}  // namespace

void RecordWindowPage::readInfo() {
  info = record->windowInfo();
  for (_wdw_info_& w : info.window) completeFieldPositions(w);
  sizes.removeAll();
  const unsigned short primary = record->primaryDisplaySize();
  for (unsigned short s : {primary, static_cast<unsigned short>(1 - primary)}) {
    if (s != primary && info.sameWindow) break;
    if (ND_Keyword* k = info.window[s].wdwKeyword) sizes.addAsLast(KeywordNode(k).asText());
  }
  if (sizes.count()) sizes.select(editedSize == primary || sizes.count() == 1 ? 0 : 1);
}

void RecordWindowPage::showSize() {
  const _wdw_info_& w = info.window[editedSize];
  referenced.removeAll();
  for (const std::string& name : namesOf(record->allWindowDefinitionRecords(editedSize)))
    if (name != record->name().c_str()) referenced.addAsLast(IString(name));
  const bool defined = (w.wdwFlags & WDW_IS_DEFINITION) != 0;
  definition.select(defined);
  reference.select(!defined);
  if (defined) {
    defaultPosition.select((w.wdwFlags & WDW_DEFAULT_POS) != 0);
    if (w.startLine > 0) line.spinTo(w.startLine);
    if (w.startPos > 0) column.spinTo(w.startPos);
    if (w.wdwLines > 0) lines.spinTo(w.wdwLines);
    if (w.wdwPositions > 0) columns.spinTo(w.wdwPositions);
    noMessageLine.select((w.wdwFlags & WDW_NO_MSG_LINE) != 0);
    noRestoreCursor.select((w.wdwFlags2 & WDW_NO_RESTORE_CURSOR) != 0);
  } else {
    const IString name(w.refName);
    unsigned long item = referenced.locateText(name);
    if (item == IBaseListControl::notFound && name.length()) item = referenced.addAsLast(name);
    if (item != IBaseListControl::notFound) referenced.select(item);
  }
  enableControls();
}

void RecordWindowPage::enableControls() {
  const bool defined = definition.isSelected();
  const bool positioned = defined && !defaultPosition.isSelected();
  defaultPosition.enable(defined);
  for (IWindow* w : std::initializer_list<IWindow*>{&line, &column}) w->enable(positioned);
  for (IWindow* w : std::initializer_list<IWindow*>{&lines, &columns, &noMessageLine, &noRestoreCursor})
    w->enable(defined);
  referenced.enable(!defined);
}

int RecordWindowPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (updating) return true;
  Guard guard(refreshing);
  if (editedSize == 99) editedSize = record->primaryDisplaySize() ? 1 : 0;
  const bool windowChanged = id == changeid::kKeywordChanged && data && data->data &&
                             static_cast<anynode*>(data->data)->nodeType == NT_KEYWORD &&
                             KeywordNode(static_cast<ND_Keyword*>(data->data)).keywordId() == kWindowKeyword;
  if (id == kShowEveryValue || windowChanged) {
    readInfo();
    showSize();
  }
  return true;
}

void RecordWindowPage::writeBack(IWindow* typed) {
  if (editedSize == 99) return;
  _wdw_info_ w = info.window[editedSize];
  if (!w.wdwKeyword) return;
  const bool defined = definition.isSelected();
  w.wdwFlags = static_cast<uint8_t>(defined ? (w.wdwFlags | WDW_IS_DEFINITION) : (w.wdwFlags & ~WDW_IS_DEFINITION));
  if (defined) {
    auto flag = [&w](uint8_t bit, bool on) { w.wdwFlags = static_cast<uint8_t>(on ? (w.wdwFlags | bit) : (w.wdwFlags & ~bit)); };
    flag(WDW_DEFAULT_POS, defaultPosition.isSelected());
    flag(WDW_NO_MSG_LINE, noMessageLine.isSelected());
    // A line or position typed as a number replaces its program field;
    // one given by a field stays so.
    if (!defaultPosition.isSelected() && typed == &line) flag(WDW_LINE_IS_NUMBER, true);
    if (!defaultPosition.isSelected() && typed == &column) flag(WDW_POS_IS_NUMBER, true);
    // A definition made from a reference or *DFT takes the numbers shown.
    if (!(w.wdwFlags & WDW_LINE_IS_NUMBER) && !w.lineField[0]) flag(WDW_LINE_IS_NUMBER, true);
    if (!(w.wdwFlags & WDW_POS_IS_NUMBER) && !w.posField[0]) flag(WDW_POS_IS_NUMBER, true);
    if (w.wdwFlags & WDW_LINE_IS_NUMBER) w.startLine = static_cast<int16_t>(line.value());
    if (w.wdwFlags & WDW_POS_IS_NUMBER) w.startPos = static_cast<int16_t>(column.value());
    w.wdwLines = static_cast<int16_t>(lines.value());
    w.wdwPositions = static_cast<int16_t>(columns.value());
    w.wdwFlags2 = static_cast<uint8_t>(noRestoreCursor.isSelected() ? (w.wdwFlags2 | WDW_NO_RESTORE_CURSOR)
                                                                    : (w.wdwFlags2 & ~WDW_NO_RESTORE_CURSOR));
  } else {
    const unsigned long item = referenced.selection();
    if (item == IBaseListControl::notFound) return;  // a reference needs a record
    std::snprintf(w.refName, sizeof w.refName, "%s", referenced.itemText(item).c_str());
  }
  Guard guard(updating);
  record->setWindowInfoForDSZ(editedSize, &w);
  info = record->windowInfo();
  for (_wdw_info_& each : info.window) completeFieldPositions(each);
  const unsigned long entry = sizes.selection();
  if (entry != IBaseListControl::notFound && info.window[editedSize].wdwKeyword)
    sizes.setItemText(entry, KeywordNode(info.window[editedSize].wdwKeyword).asText());
}

bool RecordWindowPage::selected(IControlEvent& event) {
  if (refreshing) return false;
  enableControls();
  IWindow* w = event.controlWindow();
  if (w == &reference && referenced.selection() == IBaseListControl::notFound && referenced.count())
    referenced.select(0);
  if ((w == &definition && definition.isSelected()) || (w == &reference && reference.isSelected()) ||
      w == &defaultPosition || w == &noMessageLine || w == &noRestoreCursor || w == &referenced)
    writeBack(nullptr);
  return true;
}

bool RecordWindowPage::edit(IControlEvent& event) {
  if (!refreshing) writeBack(event.controlWindow());
  return false;
}
