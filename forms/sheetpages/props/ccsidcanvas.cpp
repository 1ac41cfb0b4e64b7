/*
 * Builds the controls of a CCSID keyword and ties them to the node's keyword. The constructor
 * chains them: each widget gets a GUI, the GUI a component, the components a group for the
 * keyword, and the group hangs on the selector behind the check box. From then on placing,
 * refreshing and enabling go through that selector. The constructor itself neither places nor
 * loads the controls, so a page calls placeGuis() and refresh() or refreshForField(). The node is
 * held by reference and must outlive the group.
 */
#include "forms/sheetpages/props/ccsidcanvas.h"

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/enabling.h"
#include "forms/sheetpages/paramguis/groups.h"
#include "forms/sheetpages/paramguis/textguis.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {
// CCSID's value as the scanner reads it: its digits; its second value a
// number of its own kind.
constexpr par_type kCcsidKind = static_cast<par_type>(82), kSecondKind = static_cast<par_type>(37);
constexpr unsigned long kCcsidText = 10987, kValueText = 10705, kSecondText = 10970;
constexpr long kSecondLowest = 1, kSecondHighest = 3564;
}  // namespace

CcsidGroup::CcsidGroup(IWindow* parent, AnyNodeWithKeywords& node, bool full)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      inner(full ? std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this) : nullptr),
      // The box before the check box, which lies on its top edge.
      frame_(full ? std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this) : nullptr),
      present(new kwCheckBox(pageText(kCcsidText), TK_PF_CCSID, this, 2, 1)),
      entry(new kwTextControl(full ? inner.get() : this, full ? 3 : 4, 1)),
      selector(new kwKeywordSelector(present)),
      node(node) {
  // In the full form label and entry lie on the inner canvas and start one column further left,
  // because the check box is on the outer one.
  IMultiCellCanvas* values = full ? inner.get() : this;
  auto* label = new kwStaticText(kValueText, values, full ? 2 : 3, 1);
  entry->setLength(5, 5, 0);
  auto* group = new kwKeywordComponentGroup(&node, TK_PF_CCSID);
  auto* component = new kwStringComponent(nullptr, kCcsidKind);
  // Kept as its digits (no 16-bit word to overflow), without leading zeros.
  auto* gui = new kwCcsidTextGui(component, entry, new kwWidgetEventHandler(nullptr), new kwLeadingZeroConverter);
  gui->add(label);
  component->setGui(gui);
  group->addComponent(component);
  if (full) {
    // The second value hangs on a selector of its own within the group, so it can be switched
    // while the first one stays.
    second = new kwComponentSelector(inner.get(), kSecondText, 5, 1, 1, 1, 0);
    auto* number = new kwNumberComponent(nullptr, kSecondKind);
    secondSpin = new kwSpinControl(inner.get(), kSecondLowest, kSecondHighest, 1, 6, 1, 1, 1, nullptr);
    number->setGui(new kwIntegerParameterGui(number, secondSpin, new kwWidgetEventHandler(nullptr), nullptr, nullptr));
    group->addSelectorComponent(second, number);
  }
  selector->addComponent(group);
  if (full) {
    // The entries' canvas, made before the box, is raised above it to take clicks.
    inner->bringToFront();
    addToCell(frame_.get(), 1, 1, 4, 6);
    addToCell(inner.get(), 2, 3, 2, 1);
    setColumnWidth(1, 14);
    setColumnWidth(3, 0, true);
    setColumnWidth(4, 7);
    inner->setColumnWidth(1, 0, true);
    inner->setColumnWidth(4, 7, true);
    inner->setColumnWidth(7, 0, true);
  } else {
    setColumnWidth(2, 21);
    setColumnWidth(5, 0, true);
  }
}

// Runs before the members are destroyed, so the selector is gone before the inner canvas and the
// box.
CcsidGroup::~CcsidGroup() { delete selector; }

void CcsidGroup::placeGuis() { selector->place(); }

void CcsidGroup::refresh() { selector->refresh(nullptr, 0); }

void CcsidGroup::refreshForField() {
  // A keyword that exists is enabled whatever the field's type; the type decides just while there
  // is none.
  if (node.findKeyword(TK_PF_CCSID)) {
    selector->setEnabled(1);
    refresh();
  } else {
    enableUnlessDateTime(node, *selector);
  }
}

ICheckBox& CcsidGroup::box() { return *present->box(); }

IEntryField& CcsidGroup::value() { return *entry->entry(); }
