// The option indicators: the grid and the page that edit a node's
// conditioning indicators.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "platform/win/exports.h"

// The option indicators of a node: up to nine conditions (lines) of up to
// nine indicators, each an optional "N" and a two-digit number. Apply (681)
// writes the grid into the node; Reset (682) brings back what the last
// refresh or apply showed.
// The grid of an indicator condition: nine lines (OR groups) of nine
// indicators each, every cell an "N" box and a two-digit number.
class IndicatorsGrid : public IMultiCellCanvas {
 public:
  static constexpr unsigned long windowId = 509;
  static constexpr unsigned size = 9;
  // The window ids of a cell's N field (511 to 591) and number (592 to 672).
  static constexpr unsigned long negationId(unsigned line, unsigned cell) { return 511 + size * line + cell; }
  static constexpr unsigned long numberId(unsigned line, unsigned cell) { return 592 + size * line + cell; }
  explicit IndicatorsGrid(IWindow* parent);
  // Shows the condition (blank cells without one) and keeps it for reset.
  void show(ConditionIndicatorNode* indicators);
  // Writes what the cells hold into the condition.
  void store(ConditionIndicatorNode& indicators);
  // Back to what was shown last.
  void reset();
  IEntryField& negation(unsigned line, unsigned cell) { return *cells[line][cell].negate; }
  IEntryField& number(unsigned line, unsigned cell) { return *cells[line][cell].number; }

 private:
  struct Cell {
    std::unique_ptr<IndicatorNotEntryField> negate;
    std::unique_ptr<IndicatorNumberEntryField> number;
    IString shownNegate, shownNumber;
  };
  Cell cells[size][size];
  static constexpr unsigned long kOrLabel = 10299;
  std::vector<std::unique_ptr<IStaticText>> orLabels;
};

class PLAT_TEST_EXPORT IndicatorsPage : public PropertyPage {
 public:
  static constexpr unsigned long applyId = 681, resetId = 682;
  // A page whose parent is the indicators dialog (876) holds the dialog's
  // buttons too: OK, Apply, Reset, Cancel and Help, in that order.
  static constexpr unsigned long dialogId = 876, okId = 874, cancelId = 875, helpButtonId = 28123;
  // `indicators` belongs to the caller's node object; null: none to edit.
  IndicatorsPage(IWindow* parent, anynode* node, IndicatorNode* indicators);
  ~IndicatorsPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  int apply();
  // The indicator entries typed are stored.
  bool applyChanges() override { return apply() != 0; }
  void reset();
  IndicatorsGrid& indicatorsGrid() { return cells; }
  // The page's button of that id; null when the page has none.
  IPushButton* button(unsigned long id) const;
  IEntryField& negation(unsigned line, unsigned cell) { return cells.negation(line, cell); }
  IEntryField& number(unsigned line, unsigned cell) { return cells.number(line, cell); }

 private:
  void show();
  anynode* node;
  ConditionIndicatorNode* indicators;
  IndicatorsGrid cells;
  IMultiCellCanvas buttonCanvas;
  std::vector<std::unique_ptr<IPushButton>> buttons;
};
