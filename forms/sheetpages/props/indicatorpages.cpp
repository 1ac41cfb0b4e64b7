// The option indicators: the grid and the page that edit a node's
// conditioning indicators.
#include "forms/sheetpages/props/indicatorpages.h"

#include "forms/sheetpages/props/pageshared.h"
#include "platform/win/trace.h"

// ---- option indicators --------------------------------------------------------

IndicatorsGrid::IndicatorsGrid(IWindow* parent) : IMultiCellCanvas(windowId, parent, parent) {
  // Row r of the condition lies in canvas row 2 + 2r, the rows between
  // them a gap; rows after the first are ORed to it, as their labels say.
  // A cell c takes canvas column 4 + 4c for its N field and 6 + 4c for its
  // number, a gap after each cell.
  for (unsigned line = 0; line < size; ++line) {
    const unsigned long row = 2 + 2 * line;
    if (line > 0) {
      orLabels.push_back(std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                                       pageText(kOrLabel)));
      addToCell(orLabels.back().get(), 2, row);
    }
    for (unsigned cell = 0; cell < size; ++cell) {
      Cell& c = cells[line][cell];
      c.negate = std::make_unique<IndicatorNotEntryField>(negationId(line, cell), this);
      c.number = std::make_unique<IndicatorNumberEntryField>(numberId(line, cell), this);
      addToCell(c.negate.get(), 4 + 4 * cell, row);
      addToCell(c.number.get(), 6 + 4 * cell, row);
    }
    setRowHeight(row + 1, 7);
  }
  setRowHeight(1, 7);
  setColumnWidth(1, 1);
  setColumnWidth(3, 7);
  // A column with no size would take a default cell: the pair's is a pixel.
  for (unsigned cell = 0; cell < size; ++cell) {
    setColumnWidth(5 + 4 * cell, 1);
    setColumnWidth(7 + 4 * cell, 7);
  }
  // Room the grid is given beyond its cells stays right of them.
  setColumnWidth(4 + 4 * size, 1, true);
}

void IndicatorsGrid::show(ConditionIndicatorNode* indicators) {
  if (indicators) indicators->expand();
  for (unsigned line = 0; line < size; ++line)
    for (unsigned cell = 0; cell < size; ++cell) {
      Cell& c = cells[line][cell];
      IndicatorNode::ConditionIndicator shown;
      if (indicators) shown = indicators->conditionIndicator(line, cell);
      c.shownNegate = shown.isBlank() || shown.negate == ' ' ? IString() : IString("N");
      c.shownNumber = shown.isBlank() ? IString() : IString(std::string(shown.number, 2));
      c.negate->setText(c.shownNegate);
      c.number->setText(c.shownNumber);
    }
}

void IndicatorsGrid::store(ConditionIndicatorNode& indicators) {
  for (unsigned line = 0; line < size; ++line)
    for (unsigned cell = 0; cell < size; ++cell) {
      Cell& c = cells[line][cell];
      IString negate = c.negate->text(), digits = c.number->text();
      negate.strip();
      digits.strip();
      std::string number(digits.c_str(), digits.length());
      if (number.size() == 1) number = "0" + number;
      // "N" in the first control negates; a blank or unreadable number is
      // no indicator.
      IndicatorNode::ConditionIndicator entry(number.empty() ? nullptr : number.c_str(),
                                             negate.length() && (negate.c_str()[0] == 'N' || negate.c_str()[0] == 'n') ? 'N' : ' ');
      indicators.setConditionIndicator(line, cell, entry);
    }
}

void IndicatorsGrid::reset() {
  for (unsigned line = 0; line < size; ++line)
    for (unsigned cell = 0; cell < size; ++cell) {
      cells[line][cell].negate->setText(cells[line][cell].shownNegate);
      cells[line][cell].number->setText(cells[line][cell].shownNumber);
    }
}

IndicatorsPage::IndicatorsPage(IWindow* parent, anynode* node, IndicatorNode* given)
    : PropertyPage(pageid::optionIndicators, parent),
      node(node),
      indicators(given && given->indType() == 1 ? static_cast<ConditionIndicatorNode*>(given) : nullptr),
      cells(this),
      buttonCanvas(683, this, this) {
  addToCell(&cells, 2, 2);
  firstFocus_ = &cells.number(0, 0);
  // In the dialog the page holds all its buttons; the dialog takes OK,
  // Cancel and Help, which the page passes on.
  const bool inDialog = parent && parent->id() == dialogId;
  struct Button {
    unsigned long id, text;
    bool dialogOnly;
  };
  constexpr Button kinds[] = {{okId, 28052, true},       {applyId, 10300, false},      {resetId, 10301, false},
                              {cancelId, kCancelLabel, true}, {helpButtonId, kHelpLabel, true}};
  unsigned long column = 1;
  for (const Button& b : kinds) {
    if (b.dialogOnly && !inDialog) continue;
    buttons.push_back(std::make_unique<IPushButton>(b.id, &buttonCanvas, this, IRectangle(), pageText(b.text)));
    if (b.id == helpButtonId) buttons.back()->setHelpButton();
    if (b.id != cancelId && b.id != helpButtonId) buttons.back()->enable(indicators != nullptr);
    buttonCanvas.addToCell(buttons.back().get(), column, 1);
    buttonCanvas.setColumnWidth(column + 1, 4);
    column += 2;
  }
  buttonCanvas.setColumnWidth(column, 1, true);
  // The grid and the buttons between 7-pixel margins, 14 pixels apart.
  addToCell(&buttonCanvas, 2, 4);
  setColumnWidth(1, 7);
  setColumnWidth(3, 7);
  setRowHeight(3, 14);
  setRowHeight(5, 7);
  fillBeyond(3, 5);
  helpId_ = IndicatorsDialog::helpId;
  relay.onCommand = [this](unsigned long id) {
    if (id == applyId) return apply();
    if (id == resetId) {
      reset();
      return 1;
    }
    return 0;
  };
  show();
}

IndicatorsPage::~IndicatorsPage() { plat::traceFlow("IndicatorsPage::~IndicatorsPage()"); }

IPushButton* IndicatorsPage::button(unsigned long id) const {
  for (const auto& b : buttons)
    if (b->id() == id) return b.get();
  return nullptr;
}

void IndicatorsPage::show() { cells.show(indicators); }

int IndicatorsPage::apply() {
  if (!indicators) return 1;
  clearPageMessage();
  cells.store(*indicators);
  {
    UndoStep step;
    indicators->setIndicatorsToParent(node);
  }
  show();
  return 1;
}

void IndicatorsPage::reset() { cells.reset(); }

int IndicatorsPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  // Any change may touch the condition: it is shown again.
  show();
  return 1;
}
