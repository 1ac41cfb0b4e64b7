// The pages of the printer keywords FONT (the font named by an identifier,
// a name or *VECTOR, with an optional point size) and CHRSIZ (width and
// height factors), built from kit parts only.
#pragma once

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "platform/win/exports.h"

class kwRadioButton;
class kwTextControl;

class FONT_TextComponent : public ChoiceTextComponent {
 public:
  // *VECTOR as the printer vocabulary numbers it (the verifier reads it so).
  static constexpr tokens kVector = static_cast<tokens>(590);
  explicit FONT_TextComponent(KeywordNode* keyword) : ChoiceTextComponent(keyword, kwPosition{1}) {}
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
};

// The point size (kind 80); an empty text removes it.
class FONT_StringComponent : public kwStringComponent {
 public:
  explicit FONT_StringComponent(KeywordNode* keyword) : kwStringComponent(keyword, static_cast<par_type>(80)) {}
  int store(pngGui* gui) override;
};

// The identifier's kind chosen by three buttons (41 identifier, 42 name,
// 2 *VECTOR), its text in one of two fields.
class FontTextGui : public kwTextParameterGui {
 public:
  FontTextGui(pngComponent* owner, kwRadioButton* radio41, kwRadioButton* radio42,
                       kwRadioButton* radioVector, kwTextControl* identifierControl, kwTextControl* nameControl);
  void showValue(ND_Parm* value) override;
  ND_Parm* value() override;
  ND_Parm* sourceValue() override { return value(); }
  void selected(long value) override;
  int validateWidget(kwWidget*) override { return 0; }
  void updateParameterKind() override {}
  void applyKind();
  void setPointSizeComponent(pngComponent* c) { pointSize = c; }

 private:
  kwRadioButton* radios[3];
  kwTextControl* identifierControl;
  kwTextControl* nameControl;
  pngComponent* pointSize = nullptr;
};

class PLAT_TEST_EXPORT FONT_KeywordPage : public KeywordWidgetPage {
 public:
  FONT_KeywordPage(IWindow* parent, KeywordNode* keyword);
  // The page's help panel.
  static constexpr unsigned long kFontHelp = 28206;
  FontTextGui* identifierGui() const { return identifier; }
  kwTextControl* pointSizeControl() const { return pointSizeField; }

 private:
  FontTextGui* identifier = nullptr;
  kwTextControl* pointSizeField = nullptr;
};

class PLAT_TEST_EXPORT CHRSIZ_KeywordPage : public KeywordWidgetPage {
 public:
  CHRSIZ_KeywordPage(IWindow* parent, KeywordNode* keyword);
  static constexpr unsigned long kCharacterSizeHelp = 28203;
  kwTextControl* factorControl(int i) const { return factors[i]; }

 private:
  kwTextControl* factors[2] = {nullptr, nullptr};
};
