// The record pages' groups: spacing and skipping, command keys, and the
// record spacing page.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "platform/win/exports.h"

// The skipping and spacing keywords of a printer record or field: SKIPB,
// SPACEB, SPACEA and SKIPA (the skip pair, the space pair or both), each
// present or not, with its lines; a change is written at once.
class PLAT_TEST_EXPORT SpacingSkippingGroup : public IMultiCellCanvas {
 public:
  enum Pairs : unsigned { skips = 1, spaces = 2, both = 3 };
  SpacingSkippingGroup(IWindow* parent, AnyNodeWithKeywords& node, unsigned pairs = both);
  ~SpacingSkippingGroup() override;
  void show();
  // Shows the keywords again after a change of one of them.
  void refresh(MNotifier::ChangeId id, MNotifier::MNotificationData* data);
  ICheckBox& present(unsigned token);
  ISpinButton& lines(unsigned token);
  // The button that opens the keyword's option indicators, and the
  // indicators it has (read only).
  IPushButton& indicatorsButton(unsigned token);
  IEntryField& indicators(unsigned token);

 private:
  struct Row {
    unsigned token;
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<ISpinButton> spin;
    std::unique_ptr<IPushButton> button;
    std::unique_ptr<IEntryField> conditions;
  };
  Row& rowFor(unsigned token);
  void showIndicators(Row& row, ND_Keyword* keyword);
  Row* rowOf(IWindow* control);
  void write(Row& row);
  AnyNodeWithKeywords& node;
  std::vector<Row> rows;
  ControlRelay relay;
  int updating = 0;
};

// The CA or CF keyword of one command key on a node: which of the two, its
// response indicator and its text (quoted for the source, apostrophes
// doubled).
class PLAT_TEST_EXPORT CommandKeyGroup : public IMultiCellCanvas {
 public:
  CommandKeyGroup(IWindow* parent, AnyNode& node);
  ~CommandKeyGroup() override;
  // Shows key `index` (0 for CA01/CF01 ... 23).
  void showKey(int index);
  int key() const { return keyIndex; }
  // The key's keyword: its CA keyword, else its CF keyword, else null.
  ND_Keyword* keyKeyword();
  // The node gets keyword `keep` of the key, and loses `drop`; returns it.
  ND_Keyword* chooseKeyword(tokens keep, tokens drop);
  void writeIndicator();
  void writeText();
  IRadioButton& attention() { return caButton; }
  IRadioButton& function() { return cfButton; }
  ISpinButton& indicator() { return indicatorSpin; }
  ICheckBox& textAllowed() { return textCheck; }
  IEntryField& text() { return textEntry; }

 private:
  AnyNode& node;
  AnyNodeWithKeywords* owner;
  std::vector<std::unique_ptr<IWindow>> labels;
  IRadioButton caButton, cfButton;
  ISpinButton indicatorSpin;
  ICheckBox textCheck;
  IEntryField textEntry;
  std::unique_ptr<kwValueConverter> textConverter;
  ControlRelay relay;
  int keyIndex = 0;
  int updating = 0;
};

// The spacing and skipping of a printer record placed after the one before
// it: SKIPB, SPACEB, SPACEA and SKIPA, each present or not, with its lines.
class PLAT_TEST_EXPORT RecordSpacingPage : public PropertyPage {
 public:
  RecordSpacingPage(IWindow* parent, RecordNode& record);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ICheckBox& present(unsigned token) { return spacing->present(token); }
  ISpinButton& lines(unsigned token) { return spacing->lines(token); }
  SpacingSkippingGroup& group() { return *spacing; }

 private:
  std::unique_ptr<SpacingSkippingGroup> spacing;
};
