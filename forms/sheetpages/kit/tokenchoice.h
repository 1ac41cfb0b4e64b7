// GUIs whose value is a token: one token chosen (radio buttons, a list,
// tool bar buttons of which one is down) or a set of tokens (latching tool
// bar buttons, check boxes), each with the token a new parameter gets.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/sheetpages/kit/gui.h"

// A token GUI: always valid; a new parameter gets the default token.
class kwTokenChoiceGui : public kwParameterGui {
 public:
  kwTokenChoiceGui(pngComponent* owner, int32_t defaultToken, kwValidation* validation = nullptr,
                   kwValueConverter* converter = nullptr);
  int validateWidget(kwWidget*) override { return 0; }
  ND_Parm* sourceValue() override;
  long defaultValue() const { return defaultToken; }

 protected:
  int32_t defaultToken;
};

// A GUI that stands for one token of its keyword: its value is the token
// kept at construction, and it has no widget of its own.
class kwTokenValueGui : public kwTokenChoiceGui {
 public:
  kwTokenValueGui(pngComponent* owner, uint16_t token);
  ND_Parm* value() override;
  ND_Parm* sourceValue() override { return value(); }
  uint16_t token() const { return static_cast<uint16_t>(defaultToken); }
};

// One token: the one chosen last (0 until one is), the default token for a
// new parameter while none is chosen.
class kwTokenChoiceParameterGui : public kwTokenChoiceGui {
 public:
  using kwTokenChoiceGui::kwTokenChoiceGui;
  ND_Parm* sourceValue() override;
  ND_Parm* value() override;
  void selected(long value) override;

 protected:
  int32_t chosenToken = 0;
};

// A set of tokens whose value is their bits together.
class kwTokenSetParameterGui : public kwTokenChoiceGui {
 public:
  kwTokenSetParameterGui(pngComponent* owner, int32_t defaultToken);
  ND_Parm* value() override;
  void selected(long value) override;
  void deselected(long value) override;
  const std::vector<int32_t>& chosenTokens() const { return tokens_; }

 protected:
  bool holds(int32_t token) const;
  void remove(int32_t token);
  std::vector<int32_t> tokens_;
};

// The token of the tool bar button pressed.
class kwToolbarTokenGui : public kwTokenChoiceParameterGui {
 public:
  kwToolbarTokenGui(pngComponent* owner, int32_t defaultToken);
  void buttonPressed(kwWidget* button) override;
};

// The tokens of the latched tool bar buttons: a press latches or releases
// one; a value shown latches the buttons it names.
class kwToolbarTokenSetGui : public kwTokenSetParameterGui {
 public:
  kwToolbarTokenSetGui(pngComponent* owner, int32_t defaultToken);
  void buttonPressed(kwWidget* button) override;
  void showValue(ND_Parm* value) override;
};
