#include "forms/sheetpages/kwpages/valuepages.h"

#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"

namespace {
constexpr unsigned long kLowLabel = 10684, kHighLabel = 10685;
}

RANGE_KeywordPage::RANGE_KeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordWidgetPage(parent, keyword) {
  const unsigned long texts[] = {kLowLabel, kHighLabel};
  kwTextControl* entries[2] = {nullptr, nullptr};
  for (unsigned char i = 0; i < 2; ++i) {
    auto* label = new IStaticText(kwWidget::nextWindowId(), this, this, IRectangle(),
                                  kwResourceText(texts[i], i ? "High value" : "Low value"));
    labels.emplace_back(label);
    addToCell(label, 2, i + 2u);
    // Each value by its place: the low one first, the high one second.
    auto* component = new kwStringComponent(keyword, kwPosition{static_cast<unsigned char>(i + 1)});
    entries[i] = new kwTextControl(this, 4, i + 2u);
    entries[i]->setLength(30, 12);
    component->setGui(
        new kwTextParameterGui(component, entries[i], new kwWidgetEventHandler(nullptr), nullptr, nullptr));
    addParameterGui(nullptr, component);
  }
  low = entries[0];
  high = entries[1];
  setColumnWidth(1, 14);
  setColumnWidth(3, 7);
  setColumnWidth(5, 14);
  setRowHeight(1, 14);
  setRowHeight(4, 14);
  setColumnWidth(6, 1, true);
  setRowHeight(5, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

RANGE_KeywordPage::~RANGE_KeywordPage() = default;

namespace kwpages {
PropertiesPage* makeRangePage(IWindow* parent, KeywordNode* keyword) { return new RANGE_KeywordPage(parent, keyword); }
}  // namespace kwpages
