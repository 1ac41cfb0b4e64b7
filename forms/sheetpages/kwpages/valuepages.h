// RANGE: the lowest and the highest value a field takes, each written as
// typed when the user leaves its entry or presses Enter.
#pragma once

#include <memory>
#include <vector>

#include "forms/sheetpages/kit/hosting.h"

class kwTextControl;

class RANGE_KeywordPage : public KeywordWidgetPage {
 public:
  static constexpr unsigned long helpPanel = 28150;
  RANGE_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~RANGE_KeywordPage() override;
  kwTextControl& lowValue() { return *low; }
  kwTextControl& highValue() { return *high; }

 private:
  std::vector<std::unique_ptr<IWindow>> labels;
  kwTextControl* low = nullptr;
  kwTextControl* high = nullptr;
};

namespace kwpages {
PropertiesPage* makeRangePage(IWindow* parent, KeywordNode* keyword);
}
