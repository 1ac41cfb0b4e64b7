// The dialog that adds or changes one item of a DDE client's item list: the
// item's name and the pair of part names it goes to ("first|second").
#pragma once

#include <string>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "platform/win/exports.h"

namespace kapenb {

inline constexpr unsigned long kDdeItemOk = nbid::ddeItemDialog::kOKButton,
                               kDdeItemCancel = nbid::ddeItemDialog::kCancelButton;

// OK refuses a first name (18212) or second name (18072) that breaks the
// part-name rule, an item that is not one word (18067), and an entry the
// list text already holds (18104), in this order, the first refusal only.
class PLAT_TEST_EXPORT DdeItemDialog : public PageModalDialog {
public:
  static constexpr unsigned long kItem = nbid::ddeItemDialog::kItemField, kFirst = nbid::ddeItemDialog::kFirstNameField,
                                 kSecond = nbid::ddeItemDialog::kSecondNameField;

  DdeItemDialog(CommonNotebook& notebook, unsigned long titleTextId, std::string item, const std::string& namePair,
                std::string listText);
  ~DdeItemDialog() override;

  bool ok() override;
  // After OK: the item without blanks, and "first|second" without the
  // blanks around it.
  std::string item() const;
  std::string namePair() const;

private:
  std::string item_, first_, second_, list_;
  // Each field selects its whole text when it gets the focus.
  SelectOnFocus selectOnFocus_;
};

}  // namespace kapenb
