// The record pages' groups: spacing and skipping, and the record spacing
// page.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "platform/win/exports.h"

class kwCheckBox;
class kwPushButton;
class kwTextControl;

// The skipping and spacing keywords of a printer record or field: SKIPB,
// SPACEB, SPACEA and SKIPA (the skip pair, the space pair or both), each
// present or not, with its lines; a change is written at once. A count
// typed beyond its limits is named and marked and not written.
class PLAT_TEST_EXPORT SpacingSkippingGroup : public IMultiCellCanvas {
 public:
  enum Pairs : unsigned { skips = 1, spaces = 2, both = 3 };
  SpacingSkippingGroup(IWindow* parent, AnyNodeWithKeywords& node, unsigned pairs = both);
  ~SpacingSkippingGroup() override;
  void show();
  // Shows the keywords again after a change of one of them.
  void refresh(MNotifier::ChangeId id, MNotifier::MNotificationData* data);
  // The controls of a keyword's row; null when the group does not show the
  // keyword.
  ICheckBox* present(unsigned token);
  ISpinButton* lines(unsigned token);
  // The button that opens the keyword's option indicators, and the
  // indicators it has (read only).
  IPushButton* indicatorsButton(unsigned token);
  IEntryField* indicators(unsigned token);

 private:
  struct Row {
    unsigned token;
    std::unique_ptr<kwCheckBox> box;
    std::unique_ptr<PageSpinButton> spin;
    std::unique_ptr<kwPushButton> button;
    std::unique_ptr<kwTextControl> conditions;
  };
  Row* rowFor(unsigned token);
  void showIndicators(Row& row, ND_Keyword* keyword);
  Row* rowOf(IWindow* control);
  void write(Row& row);
  AnyNodeWithKeywords& node;
  std::vector<Row> rows;
  ControlRelay relay;
  int updating = 0;
};

// The spacing and skipping of a printer record placed after the one before
// it: SKIPB, SPACEB, SPACEA and SKIPA, each present or not, with its lines.
class PLAT_TEST_EXPORT RecordSpacingPage : public PropertyPage {
 public:
  RecordSpacingPage(IWindow* parent, RecordNode& record);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ICheckBox* present(unsigned token) { return spacing->present(token); }
  ISpinButton* lines(unsigned token) { return spacing->lines(token); }
  SpacingSkippingGroup& group() { return *spacing; }

 private:
  std::unique_ptr<SpacingSkippingGroup> spacing;
};
