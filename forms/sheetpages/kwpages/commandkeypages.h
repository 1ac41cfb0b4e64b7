// Keyword pages of one command key chosen by its number (CA01 to CA24 or
// CF01 to CF24): the key pages of MNUBARSW, ALTHELP, ALTPAGEUP and
// ALTPAGEDWN, the menu-cancel page (MNUCNL) with its optional indicator and
// the double-byte conversion page (IGCCNV) with its number.
#pragma once

#include <memory>

#include "forms/sheetpages/kit/hosting.h"
#include "platform/win/exports.h"

class IGroupBox;
class IMultiCellCanvas;
class ISpinButton;
class ICheckBox;
class kwComponentSelector;
class kwSpinControl;
class KeyNumberComponent;

class kwWidget;

// Where a key's spin goes, its range and initial number, and the offset
// that turns the number into the key's token.
struct KeyNumber {
  KeywordNode* keyword;
  par_type kind;
  IMultiCellCanvas* canvas;
  uint32_t column, row;
  int lowest, highest, initial, offset;
};
// Builds the key's spin, its GUI (range check, offset converter, the label
// when given) and its component for a keyword page.
KeyNumberComponent* makeKeyNumber(const KeyNumber& key, kwWidget* label, kwSpinControl*& spin);

// One key: a box with the key's prefix ("CA:" or "CF:") switches the key
// parameter, the spin beside it gives its number.
class PLAT_TEST_EXPORT CommandKeyKeywordPage : public KeywordWidgetPage {
 public:
  CommandKeyKeywordPage(IWindow* parent, KeywordNode* keyword, par_type kind, const char* prefix, int lowest,
                        int highest, int initial, int offset);
  ~CommandKeyKeywordPage() override;
  ISpinButton* spinControl() const;
  kwComponentSelector* keySelector() const { return selector; }

 private:
  IGroupBox* group;
  kwComponentSelector* selector = nullptr;
  kwSpinControl* spin = nullptr;
};

// MNUCNL: the menu-cancel key (CA01 to CA24, CA12 unless given) and an
// optional response indicator, given only together with the key.
class PLAT_TEST_EXPORT MNUCNL_KeywordPage : public KeywordWidgetPage {
 public:
  static constexpr unsigned long helpPanel = 28197;
  MNUCNL_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~MNUCNL_KeywordPage() override;
  ISpinButton* spinControl() const;
  ICheckBox& keyBox() const;
  ICheckBox& indicatorBox() const;
  ISpinButton& indicatorSpin() const;

 private:
  IGroupBox* group;
  std::unique_ptr<IMultiCellCanvas> canvas;
  kwComponentSelector *keySelector = nullptr, *indicatorSelector = nullptr;
  kwSpinControl *key = nullptr, *indicator = nullptr;
};

// IGCCNV: the command-function key that starts the conversion (CF01 to
// CF24) and its number (1 to 24); both are always given.
class PLAT_TEST_EXPORT IGCCNV_KeywordPage : public KeywordWidgetPage {
 public:
  IGCCNV_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ISpinButton* spinControl() const;
  ISpinButton& numberSpin() const;

 private:
  kwSpinControl *key = nullptr, *number = nullptr;
};
