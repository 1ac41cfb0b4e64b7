#include "forms/sheetpages/props/textguicanvas.h"

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {
constexpr unsigned long kDescriptionLabel = 10237;
constexpr int kDescriptionLength = 50;

// Shown without its quotes, written as a quoted literal with the shift
// characters of double-byte text.
kwValueConverter* descriptionConverter() {
  auto* head = new kwShiftCharConverter(kDescriptionLength);
  head->append(new kwQuoteConverter(1));
  return head;
}
}  // namespace

DescriptionGroup::DescriptionGroup(IWindow* page, AnyNodeWithDescription* node, int readOnly)
    : IMultiCellCanvas(kwWidget::nextWindowId(), page, page), component(new pngDescriptionComponent(node)) {
  build(readOnly);
}

DescriptionGroup::DescriptionGroup(IWindow* page, AnyNodeWithKeywords* node, tokens textKeyword)
    : IMultiCellCanvas(kwWidget::nextWindowId(), page, page),
      component(new pngKeywordTextComponent(node, textKeyword, PAR_CHAR_LITERAL)) {
  build(0);
}

void DescriptionGroup::build(int readOnly) {
  auto* label = new kwStaticText(kDescriptionLabel, this, 1, 1);
  auto* text = new kwTextControl(this, 3, 1, 1, 1, readOnly != 0);
  component->setGui(new pngTextGui(component, label, text, kDescriptionLength, new kwWidgetEventHandler(nullptr),
                                   nullptr, descriptionConverter()));
  setColumnWidth(2, 7);
  setColumnWidth(3, defaultCellWidth, true);
}

DescriptionGroup::~DescriptionGroup() { delete component; }

void DescriptionGroup::placeGuis() { component->place(); }

void DescriptionGroup::refresh() { component->load(nullptr); }

pngTextGui* DescriptionGroup::gui() const { return static_cast<pngTextGui*>(component->guis().front()); }
