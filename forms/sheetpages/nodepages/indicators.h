// The option indicators of a node: a grid of up to 9 or-ed rows of up to 9
// and-ed indicators, each an N field and a two-digit number, applied to
// the node or reset to what was shown last; in the notebook, and in the
// modal dialog that the indicator buttons of the pages open.
#pragma once

#include <array>
#include <memory>

#include "forms/formmodel/indicatornodes.h"
#include "forms/formshell/basicdialog.h"
#include "forms/sheetpages/nodepages/nodepage.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"

class IndicatorsGrid : public IMultiCellCanvas {
 public:
  static constexpr int kSize = 9;
  IndicatorsGrid(IWindow* page, IndicatorNode* indicators);
  void load();
  void apply();
  void reset();
  IEntryField* negation(int row, int cell) const { return nFields[row][cell].get(); }
  IEntryField* number(int row, int cell) const { return numberFields[row][cell].get(); }

 private:
  void show(int row, int cell);
  ConditionIndicatorNode* condition() const { return dynamic_cast<ConditionIndicatorNode*>(indicators); }
  IndicatorNode* indicators;
  std::array<std::array<std::unique_ptr<IEntryField>, kSize>, kSize> nFields, numberFields;
  std::array<std::array<IString, kSize>, kSize> lastN, lastNumber;
  std::array<std::unique_ptr<IStaticText>, kSize> rowLabels;
};

class IndicatorsPage : public NodePage, public ICommandHandler {
 public:
  static constexpr unsigned long pageId = 508, buttonCanvasId = 683, okId = 874, applyId = 681, resetId = 682,
                                 cancelId = 875, helpButtonId = 28123, dialogId = 876;
  IndicatorsPage(IWindow* parent, anynode* node, IndicatorNode* indicators);
  ~IndicatorsPage() override;
  bool refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // Writes the grid into the indicator object and commits it to the node.
  int apply();
  void reset();
  IndicatorsGrid& grid() { return grid_; }
  IPushButton* button(unsigned long id) const;

 protected:
  bool command(ICommandEvent& event) override;

 private:
  IndicatorsGrid grid_;
  ICanvas buttons;
  std::vector<std::unique_ptr<IPushButton>> pushButtons;
  anynode* node;
  IndicatorNode* indicators;
};

class IndicatorsDialog : public BasicDialog {
 public:
  IndicatorsDialog(IWindow* parent, anynode* node, IndicatorNode* indicators);
  ~IndicatorsDialog() override;
  IndicatorsPage& page() { return *page_; }

 protected:
  bool command(ICommandEvent& event) override;

 private:
  std::unique_ptr<IndicatorsPage> page_;
};
