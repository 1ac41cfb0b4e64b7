// The dialog in which a page asks for one value: an entry field, OK and
// Cancel; with a data type and length the field takes the host terminal's
// keyboard rules of that type.
#pragma once

#include <memory>
#include <string>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "platform/win/exports.h"

namespace controlkit {
class TarsinKeyboardHandler;
}

namespace kapenb {

inline constexpr unsigned long kValueEntryOk = nbid::valueEntryDialog::kOKButton,
                               kValueEntryCancel = nbid::valueEntryDialog::kCancelButton;

class PLAT_TEST_EXPORT ValueEntryDialog : public PageModalDialog {
public:
  static constexpr unsigned long kField = nbid::valueEntryDialog::kValueField;
  // `value` is shown and, after OK, holds the typed text; Cancel leaves it.
  // A length of 0 gives the field no keyboard rules.
  ValueEntryDialog(CommonNotebook& notebook, unsigned long titleTextId, std::string& value, unsigned short length,
                   unsigned char dataType, unsigned short decimals);
  ~ValueEntryDialog() override;

  bool ok() override;
  bool hasKeyboardRules() const { return keys_ != nullptr; }

private:
  void okOnlyWithText() const;

  std::string& value_;
  std::unique_ptr<controlkit::TarsinKeyboardHandler> keys_;
  class Edits : public IEditHandler {
  public:
    explicit Edits(ValueEntryDialog& dialog) : dialog_(dialog) {}

  protected:
    bool edit(IControlEvent&) override {
      dialog_.okOnlyWithText();
      return true;
    }

  private:
    ValueEntryDialog& dialog_;
  };
  Edits edits_{*this};
  SelectOnFocus selectOnFocus_;
};

}  // namespace kapenb
