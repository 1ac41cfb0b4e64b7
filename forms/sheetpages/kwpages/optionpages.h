// Keyword pages of one choice among a few values: radio buttons or a list
// in a group box, written at once when the user chooses.
#pragma once

#include <vector>

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kit/widgets.h"

class IGroupBox;

// The value of the selected radio button or list item; the default while
// none is selected.
class kwSelectionParameterGui : public kwParameterGui {
 public:
  kwSelectionParameterGui(pngComponent* owner, long defaultValue);
  void showValue(ND_Parm* value) override;
  int validateWidget(kwWidget*) override { return 0; }
  ND_Parm* value() override;
  ND_Parm* sourceValue() override { return value(); }
  void selected(long) override { changed(nullptr, 0); }
  long defaultValue() const { return fallback; }

 private:
  long fallback;
};

// One number of a fixed kind; a missing one is created as the keyword's
// first parameter when the user first chooses.
class NumericKindComponent : public kwNumberComponent {
 public:
  NumericKindComponent(KeywordNode* keyword, par_type kind) : kwNumberComponent(keyword, kind) {}
  int store(pngGui* gui) override;
};

// A keyword widget page whose choices stand in one group box.
class OptionKeywordPage : public KeywordWidgetPage {
 public:
  struct Choice {
    long value;
    unsigned long textId;
    const char* fallback;
  };
  // Radio buttons of the choices, in rows from 5 in column 4.
  OptionKeywordPage(IWindow* parent, KeywordNode* keyword, pngComponent* component,
                    kwSelectionParameterGui* gui, const std::vector<Choice>& choices, int asList,
                    unsigned long labelId);
  ~OptionKeywordPage() override;
  kwSelectionParameterGui& choiceGui() { return *gui; }
  const std::vector<kwSelectionWidget*>& choiceWidgets() const { return widgets; }
  unsigned long helpId() const { return helpPanel; }

 private:
  kwSelectionParameterGui* gui;
  IGroupBox* group;
  IStaticText* label = nullptr;
  std::vector<kwSelectionWidget*> widgets;
  unsigned long helpPanel = 0;
};

// DFNLIN: a vertical or horizontal line from a start line and position, of
// a length.
class DFNLIN_KeywordPage : public KeywordWidgetPage {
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
// TXTRTT and PAGRTT: 0, 90, 180 or 270 degrees.
PropertiesPage* makeRotationPage(IWindow* parent, KeywordNode* keyword);
// CPI: 10 or 15 characters an inch.
PropertiesPage* makeCharactersPerInchPage(IWindow* parent, KeywordNode* keyword);
// LPI: 4, 6, 8, 9 or 12 lines an inch, from a list.
PropertiesPage* makeLinesPerInchPage(IWindow* parent, KeywordNode* keyword);
// Printer DATE: the job's date or the system's.
PropertiesPage* makePrinterDatePage(IWindow* parent, KeywordNode* keyword);
// PRTQLTY: standard, draft, near-letter or fast-draft quality, from a list.
PropertiesPage* makePrintQualityPage(IWindow* parent, KeywordNode* keyword);
// FLTPCN: single or double precision.
PropertiesPage* makePrecisionPage(IWindow* parent, KeywordNode* keyword);
}  // namespace kwpages
