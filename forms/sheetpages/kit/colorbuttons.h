// The colour button bar of the outside validation library: a row of
// latching colour buttons in the order of their codes (1 BLU, 2 RED, 3 PNK,
// 4 GRN, 5 TRQ, 6 YLW, 7 WHT), with a "none" button of code 0 first when
// it is given a text. At most one is latched.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/win/exports.h"

class PLAT_EXPORT VColorButtons : public IMultiCellCanvas {
 public:
  // noneText empty: no "none" button.
  VColorButtons(unsigned long id, IWindow* parent, IWindow* owner, const IString& noneText = IString());
  ~VColorButtons() override;
  // Latches the button of the code; a code no button has: none.
  void refreshButtons(short code);
  // The code of the latched button (0: none latched, or the "none" button).
  short getLatchedButton() const;
  int hasLatchedButton() const;
  void unlatchAll();
  // On: each button names its colour as its tool tip; off: none.
  void enableTooltips(int on);
  IRadioButton* button(short code);

 protected:
  // A button latched by the user.
  virtual void buttonLatched(short code) {}

 private:
  class Handler;
  std::vector<std::pair<short, std::unique_ptr<IRadioButton>>> buttons;
  std::unique_ptr<Handler> handler;
  std::unique_ptr<IFlyOverHelpHandler> tooltips;
};
