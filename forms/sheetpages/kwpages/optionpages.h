// Keyword pages of one choice among a few values: radio buttons or a list
// in a group box, written at once when the user chooses.
#pragma once

#include <utility>
#include <vector>

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/grouppages.h"
#include "forms/sheetpages/paramguis/valuechoice.h"
#include "platform/win/exports.h"

class IGroupBox;

// One number of a fixed kind; a missing one is created as the keyword's
// first parameter when the user first chooses.
class NumericKindComponent : public kwNumberComponent {
 public:
  NumericKindComponent(KeywordNode* keyword, par_type kind) : kwNumberComponent(keyword, kind) {}
  int store(pngGui* gui) override;
};

// A keyword widget page whose choices stand in its group box; the value of
// the choice made is written by the component.
class PLAT_TEST_EXPORT OptionKeywordPage : public GroupKeywordPage {
 public:
  struct Choice {
    long value;
    unsigned long textId;
    const char* fallback;
  };
  // Radio buttons of the choices, in rows from 5 in column 4, or a list
  // labelled labelId; defaultValue is shown while the keyword has none.
  OptionKeywordPage(IWindow* parent, KeywordNode* keyword, pngComponent* component, long defaultValue,
                    const std::vector<Choice>& choices, int asList, unsigned long labelId, unsigned long helpPanel);
  ~OptionKeywordPage() override;
  kwSelectionParameterGui& choiceGui() { return *gui; }
  using ColumnWidths = std::vector<std::pair<unsigned long, unsigned long>>;
  // The page's own column widths (the columns not named keep 14).
  void setColumnWidths(const ColumnWidths& widths);
  // The choices stand on the page, without the group box around them.
  void withoutGroupBox();
  const std::vector<kwSelectionWidget*>& choiceWidgets() const { return widgets; }

 private:
  kwSelectionParameterGui* gui;
  IStaticText* label = nullptr;
  std::vector<kwSelectionWidget*> widgets;
};

// A group box of radio buttons: the first chooses the value in the widget
// beside it, each other one its token; the keyword's GUI and component
// write the choice.
class PLAT_TEST_EXPORT ValueOrTokenChoicePage : public GroupKeywordPage {
 public:
  struct Choice {
    unsigned long textId;
    const char* name;  // the token's name; the value button's text without a resource
  };
  ~ValueOrTokenChoicePage() override;
  kwRadioButton& choice(int i) { return *buttons[static_cast<size_t>(i)]; }
  using ColumnWidths = std::vector<std::pair<unsigned long, unsigned long>>;
  kwValueOrTokenGui& choiceGui() { return *gui; }

 protected:
  ValueOrTokenChoicePage(IWindow* parent, KeywordNode* keyword, unsigned long helpPanel);
  // The value button at (choiceColumn, choiceRow), its widget beside it.
  kwRadioButton* valueButton(const Choice& choice);
  // The token buttons below it, then the page placed and shown.
  void finish(kwTokenOrValueComponent* component, kwValueOrTokenGui* choiceGui, const std::vector<Choice>& tokens);
  tokens tokenNamed(const char* name) const;
  // Where the buttons stand, whether a group box holds them, and the
  // page's column widths.
  unsigned long choiceColumn = 4, choiceRow = 5;
  bool boxed = true;
  ColumnWidths widths{{1, 14}, {3, 14}, {5, 14}, {7, 14}};

 private:
  kwValueOrTokenGui* gui = nullptr;
  std::vector<kwRadioButton*> buttons;
};

// The value is a number from a spin button.
class PLAT_TEST_EXPORT NumberOrTokenChoicePage : public ValueOrTokenChoicePage {
 public:
  kwSpinControl& numberSpin() { return *spin; }

 protected:
  // The spin button at (spinColumn, spinRow).
  NumberOrTokenChoicePage(IWindow* parent, KeywordNode* keyword, unsigned long helpPanel, long lowest, long highest,
                          uint32_t spinColumn = 6, uint32_t spinRow = 5);
  kwSpinControl* spin;
};

// DRAWER: a drawer number (1 to 255) or *E1.
class PLAT_TEST_EXPORT DRAWER_KeywordPage : public NumberOrTokenChoicePage {
 public:
  DRAWER_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// CLRL: the number of lines to clear (1 to 27), *END, *NO or *ALL.
class PLAT_TEST_EXPORT CLRL_KeywordPage : public NumberOrTokenChoicePage {
 public:
  CLRL_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// DFNLIN: a vertical or horizontal line from a start line and position, of
// a length.
class PLAT_TEST_EXPORT DFNLIN_KeywordPage : public KeywordWidgetPage {
 public:
  static constexpr unsigned long helpPanel = 28212;
  DFNLIN_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~DFNLIN_KeywordPage() override;
  kwRadioButton& directionButton(int horizontal) { return *directions[horizontal ? 1 : 0]; }
  kwSpinControl& numberSpin(int i) { return *spins[static_cast<size_t>(i)]; }

 private:
  IGroupBox* group;
  std::vector<IStaticText*> labels;
  kwRadioButton* directions[2] = {nullptr, nullptr};
  std::vector<kwSpinControl*> spins;
};

namespace kwpages {
PropertiesPage* makeLineDefinitionPage(IWindow* parent, KeywordNode* keyword);
}  // namespace kwpages
