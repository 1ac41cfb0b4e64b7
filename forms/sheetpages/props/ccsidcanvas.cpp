#include "forms/sheetpages/props/ccsidcanvas.h"

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/enabling.h"
#include "forms/sheetpages/paramguis/groups.h"
#include "forms/sheetpages/paramguis/textguis.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {
// CCSID's value as the scanner reads it: its digits.
constexpr par_type kCcsidKind = static_cast<par_type>(82);
constexpr unsigned long kCcsidText = 10987;
}  // namespace

CcsidGroup::CcsidGroup(IWindow* parent, AnyNodeWithKeywords& node)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      present(new kwCheckBox(pageText(kCcsidText), TK_PF_CCSID, this, 1, 1)),
      entry(new kwTextControl(this, 3, 1)),
      selector(new kwKeywordSelector(present)),
      node(node) {
  entry->setLength(5, 7);
  auto* group = new kwKeywordComponent(&node, TK_PF_CCSID);
  auto* component = new kwStringComponent(nullptr, kCcsidKind);
  // Kept as its digits (no 16-bit word to overflow), without leading zeros.
  component->setGui(new kwCcsidTextGui(component, entry, new kwWidgetEventHandler(nullptr), new kwLeadingZeroConverter));
  group->addComponent(component);
  selector->addComponent(group);
  setColumnWidth(2, 7);
}

CcsidGroup::~CcsidGroup() { delete selector; }

void CcsidGroup::placeGuis() { selector->place(); }

void CcsidGroup::refresh() { selector->refresh(nullptr, 0); }

void CcsidGroup::refreshForField() {
  if (node.findKeyword(TK_PF_CCSID)) {
    selector->setEnabled(1);
    refresh();
  } else {
    enableUnlessDateTime(node, *selector);
  }
}

ICheckBox& CcsidGroup::box() { return *present->box(); }

IEntryField& CcsidGroup::value() { return *entry->entry(); }
