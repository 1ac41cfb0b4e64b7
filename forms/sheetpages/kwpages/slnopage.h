// SLNO: the line a record starts on, a number or *VAR (the program sets it
// when it writes the record). A new line is written only when every shown
// field and every help area of the record still lies on the display (or in
// the record's window) from it.
#pragma once

#include <memory>

#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/win/exports.h"

class RangeSpinButton;

namespace kwpagemsg {
// A field or help area would lie outside lines 1 to the limit: %1 the line
// asked for, %2 and %3 the first and last line allowed.
constexpr unsigned long kStartLineOffDisplay = 24945;
}  // namespace kwpagemsg

class PLAT_TEST_EXPORT SLNO_KeywordPage : public KeywordInputPage {
 public:
  static constexpr unsigned long helpPanel = 28153;
  SLNO_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~SLNO_KeywordPage() override;
  void preparePage();
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IRadioButton& varButton() const { return *variable; }
  IRadioButton& numberButton() const { return *number; }
  ISpinButton& lineSpin() const;

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  void controlSelected(IWindow* control) override;

 private:
  // Writes the choice of the button: *VAR, or the spin button's line.
  void apply(IRadioButton* button);
  // 0 when every shown field of the record fits from line `line`; else the
  // message, with `limit` the last line it was measured against.
  unsigned long checkFields(int line, int& limit);
  unsigned long checkHelpAreas(int line, int& limit);
  // Writes each help specification's areas back, the second display size
  // kept apart where it differs.
  static void rewriteHelpAreas(ND_Record* r);
  void startRecordAt(int line);
  ND_Record* record() const;
  std::unique_ptr<IRadioButton> variable, number;
  std::unique_ptr<RangeSpinButton> spin;
  tokens varToken;
};
