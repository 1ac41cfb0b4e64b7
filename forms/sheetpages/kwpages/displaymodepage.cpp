/*
 * Shows and stores a keyword's display size as a choice from a read-only drop-down filled with the
 * sizes the current file defines. The page builds the list, wraps it in a parameter GUI and ties
 * that to a component for the keyword. The list then moves the chosen name to and from the
 * parameter.
 */
#include "forms/sheetpages/kwpages/displaymodepage.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"

namespace {

constexpr par_type kSizeNameKind = 11;
constexpr unsigned long kSizeLabel = 10674;

// The file's display sizes by name with their place among its two (0 the
// primary, 1 the secondary), primary first; a size without a condition
// name goes by its standard one.
std::vector<std::pair<int, std::string>> sizeNames() {
  // Without a file the result is empty; with just the secondary size defined it is one pair with
  // place 1.
  std::vector<std::pair<int, std::string>> names;
  if (ND_File* f = DDSModel::filePtr())
    for (int i = 0; i < 2; ++i)
      if (f->dspSizes[i].defined) names.emplace_back(i, QryFilDSZName(f, static_cast<unsigned short>(i)));
  return names;
}

}  // namespace

kwDisplaySizeList::kwDisplaySizeList(IMultiCellCanvas* canvas, uint32_t column, uint32_t row)
    : kwComboBox(new IComboBox(nextWindowId(), canvas, canvas, IRectangle(), IComboBox::readOnlyDropDown), column, row,
                 1, 1) {
  for (const auto& [place, name] : sizeNames()) addItem(IString(name), place);
  // As wide as eight characters, whatever the names.
  widestText = 8;
}

IComboBox* kwDisplaySizeList::combo() const { return static_cast<IComboBox*>(control_); }

// A stored name that is not in the list leaves the choice as it was. The converter is not used, as
// names are compared as they stand.
void kwDisplaySizeList::showParameter(ND_Parm* value, kwValueConverter*) {
  if (!value) return;
  const unsigned long item = list()->locateText(IString(parameterText(value)));
  if (item != IBaseListControl::notFound) list()->select(item);
}

void kwDisplaySizeList::storeParameter(ND_Parm* value, kwValueConverter*) {
  if (value) setParameterValueText(value, valueAsText());
}

IString kwDisplaySizeList::valueAsText() { return combo()->text(); }

// The first name becomes the default: the primary size when it is defined, else the secondary one.
// Without names no default is set here.
DSPMOD_Gui::DSPMOD_Gui(pngComponent* owner, kwWidget* label, kwDisplaySizeList* sizes)
    : kwTextParameterGui(owner, sizes, new kwWidgetEventHandler(nullptr), nullptr, nullptr) {
  add(label);
  const auto names = sizeNames();
  if (!names.empty()) setDefaultValue(IString(names.front().second));
}

// The cast holds because the constructor passes a kwDisplaySizeList as the widget.
kwDisplaySizeList& DSPMOD_Gui::sizeList() const { return *static_cast<kwDisplaySizeList*>(widget_); }

DSPMOD_KeywordPage::DSPMOD_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordWidgetPage(parent, keyword), group(new IGroupBox(kwWidget::nextWindowId(), this, this)) {
  setHelpId(helpPanel);
  auto* component = new kwStringComponent(keyword, kSizeNameKind);
  gui = new DSPMOD_Gui(component, new kwStaticText(kwResourceText(kSizeLabel, "Display size"), this, 4, 5),
                       new kwDisplaySizeList(this, 6, 5));
  // The component gets its GUI before the page places the GUIs and refreshes them.
  component->setGui(gui);
  addWidget(component);
  addToCell(group, 2, 2, 7, 6);
  for (unsigned long column : {1ul, 3ul, 5ul, 7ul, 9ul}) setColumnWidth(column, 7);
  for (unsigned long row : {1ul, 4ul, 6ul, 8ul}) setRowHeight(row, 14);
  setColumnWidth(10, 1, true);
  setRowHeight(9, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

DSPMOD_KeywordPage::~DSPMOD_KeywordPage() { delete group; }
