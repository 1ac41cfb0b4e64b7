/*
 * Edits the 9 by 9 condition indicators of a node, on a page that stands alone or inside a modal
 * dialog. The grid loads its fields from the indicator object and remembers the texts shown, which
 * reset puts back. Apply runs in two steps: the grid writes its fields into the indicator object,
 * then the page commits that object to the node. The page handles Apply and Reset itself and
 * leaves OK and Cancel to the dialog.
 */
#include "forms/sheetpages/nodepages/indicators.h"

#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/pagetexts.h"

namespace {
constexpr unsigned long kOrText = 10299, kApplyText = 10300, kResetText = 10301, kCancelText = 10892,
                        kOkText = 28052, kHelpText = 28249, kIndicatorsHelp = 28123;
}  // namespace

// ---- IndicatorsGrid ---------------------------------------------------------

IndicatorsGrid::IndicatorsGrid(IWindow* page, IndicatorNode* indicators)
    : IMultiCellCanvas(509, page, page), indicators(indicators) {
  // The class library has no scrolled view: every cell is made at once.
  for (int r = 0; r < kSize; ++r) {
    // The first row has no "or" before it, so rowLabels[0] stays null.
    if (r > 0) {
      rowLabels[r] = std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kOrText));
      addToCell(rowLabels[r].get(), 2, static_cast<unsigned long>(2 + 2 * r));
    }
    for (int c = 0; c < kSize; ++c) {
      // The two id ranges adjoin without overlapping: N fields take 511 to 591, number fields 592
      // to 672. Row 1, cell 2 has 522 and 603.
      auto n = std::make_unique<IEntryField>(static_cast<unsigned long>(511 + 9 * r + c), this, this);
      auto number = std::make_unique<IEntryField>(static_cast<unsigned long>(592 + 9 * r + c), this, this);
      n->setLimit(1);
      number->setLimit(2);
      n->setMinimumSize(ISize(22, n->minimumSize().height()));
      number->setMinimumSize(ISize(30, number->minimumSize().height()));
      // A cell takes four columns: N field, gap, number, gap. Cell 0 uses columns 4 and 6, cell 8
      // uses 36 and 38; row 8 stands in canvas row 18.
      addToCell(n.get(), static_cast<unsigned long>(4 + 4 * c), static_cast<unsigned long>(2 + 2 * r));
      addToCell(number.get(), static_cast<unsigned long>(6 + 4 * c), static_cast<unsigned long>(2 + 2 * r));
      nFields[r][c] = std::move(n);
      numberFields[r][c] = std::move(number);
    }
  }
  setRowHeight(1, 7);
  for (int r = 0; r < kSize; ++r) setRowHeight(static_cast<unsigned long>(3 + 2 * r), 7);
  for (int c = 0; c < kSize; ++c) {
    // The gap between an N field and its number is 0, so the pair reads as one; the gap after the
    // number parts it from the next pair.
    setColumnWidth(static_cast<unsigned long>(5 + 4 * c), 0);
    setColumnWidth(static_cast<unsigned long>(7 + 4 * c), 7);
  }
  setColumnWidth(3, 7);
  load();
}

// Without a condition indicator object both fields are shown empty. The texts are remembered as
// well as shown, as reset depends on it.
void IndicatorsGrid::show(int r, int c) {
  IString n, digits;
  if (ConditionIndicatorNode* set = condition()) {
    const IndicatorNode::ConditionIndicator shown = set->conditionIndicator(static_cast<unsigned>(r), static_cast<unsigned>(c));
    if (shown.negate == 'N') n = "N";
    // The length is given because exactly two characters of the number are taken; a blank
    // indicator shows an empty field rather than two spaces.
    if (!shown.isBlank()) digits = IString(std::string(shown.number, 2));
  }
  nFields[r][c]->setText(n);
  numberFields[r][c]->setText(digits);
  lastN[r][c] = n;
  lastNumber[r][c] = digits;
}

void IndicatorsGrid::load() {
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) show(r, c);
}

void IndicatorsGrid::apply() {
  ConditionIndicatorNode* set = condition();
  if (!set) return;
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      const IString n = nFields[r][c]->text(), digits = numberFields[r][c]->text();
      // Upper or lower case N negates; an empty field or another character counts as not negated.
      const char negate = n.length() && (n.c_str()[0] == 'N' || n.c_str()[0] == 'n') ? 'N' : ' ';
      IndicatorNode::ConditionIndicator indicator(digits.c_str(), negate);
      set->setConditionIndicator(static_cast<unsigned>(r), static_cast<unsigned>(c), indicator);
      // The applied texts become the new base for reset, which from now on returns to them and not
      // to the texts loaded earlier.
      lastN[r][c] = n;
      lastNumber[r][c] = digits;
    }
}

// Touches the fields alone; the indicator object is not read or written.
void IndicatorsGrid::reset() {
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      nFields[r][c]->setText(lastN[r][c]);
      numberFields[r][c]->setText(lastNumber[r][c]);
    }
}

// ---- IndicatorsPage ---------------------------------------------------------

IndicatorsPage::IndicatorsPage(IWindow* parent, anynode* node, IndicatorNode* indicators)
    : NodePage(pageId, parent),
      grid_(this, indicators),
      buttons(buttonCanvasId, this, this),
      node(node),
      indicators(indicators) {
  addToCell(&grid_, 2, 2);
  firstFocus_ = grid_.number(0, 0);
  addToCell(&buttons, 2, 4);
  struct Button {
    unsigned long id, text;
    const char* fallback;
  };
  std::vector<Button> wanted;
  // The parent's id decides the buttons: five in the dialog, otherwise just Apply and Reset, as
  // there is nothing to dismiss.
  if (parent && parent->id() == dialogId)
    wanted = {{okId, kOkText, "OK"}, {applyId, kApplyText, "Apply"}, {resetId, kResetText, "Reset"},
              {cancelId, kCancelText, "Cancel"}, {helpButtonId, kHelpText, "Help"}};
  else
    wanted = {{applyId, kApplyText, "Apply"}, {resetId, kResetText, "Reset"}};
  long x = 0, height = 0;
  for (const Button& b : wanted) {
    auto button = std::make_unique<IPushButton>(b.id, &buttons, this, IRectangle(), kwResourceText(b.text, b.fallback));
    if (b.id == helpButtonId) button->setHelpButton();
    const ISize size = button->minimumSize();
    // The canvas does not arrange its children, so each button is placed by hand 7 after the one
    // before; widths of 50 and 60 put the third button at 124.
    button->moveSizeTo(IRectangle(IPoint(x, 0), size));
    x += size.width() + 7;
    height = std::max(height, size.height());
    pushButtons.push_back(std::move(button));
  }
  // Uses the sums of the loop, so it must follow it; x includes the 7 after the last button.
  buttons.setMinimumSize(ISize(x, height));
  setColumnWidth(1, 7);
  setColumnWidth(2, defaultCellWidth, true);
  setColumnWidth(3, 7);
  setRowHeight(3, 14);
  setRowHeight(5, 7);
  helpId_ = kIndicatorsHelp;
  ICommandHandler::handleEventsFor(this);
}

IndicatorsPage::~IndicatorsPage() { ICommandHandler::stopHandlingEventsFor(this); }

// Gives null for a button this page was made without, such as okId outside the dialog. The page
// keeps ownership.
IPushButton* IndicatorsPage::button(unsigned long id) const {
  for (const auto& b : pushButtons)
    if (b->id() == id) return b.get();
  return nullptr;
}

bool IndicatorsPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  Guard guard(refreshing);
  if (indicators) grid_.load();
  return true;
}

int IndicatorsPage::apply() {
  if (!indicators) return 1;  // nothing to write to
  Guard guard(updating);
  grid_.apply();
  // Must follow the grid's apply, otherwise the node would get the indicators as they were before
  // the edit.
  indicators->setIndicatorsToParent(node);
  return 1;
}

void IndicatorsPage::reset() { grid_.reset(); }

bool IndicatorsPage::command(ICommandEvent& event) {
  if (event.commandId() == applyId) {
    apply();
    return true;
  }
  if (event.commandId() == resetId) {
    reset();
    return true;
  }
  return false;
}

// ---- IndicatorsDialog -------------------------------------------------------

IndicatorsDialog::IndicatorsDialog(IWindow* parent, anynode* node, IndicatorNode* indicators)
    : BasicDialog(IndicatorsPage::dialogId, parent, 1339, kIndicatorsHelp) {
  // The id must be set before the page is made, because the page's constructor compares it to
  // choose the dialog's buttons.
  setId(IndicatorsPage::dialogId);
  page_ = std::make_unique<IndicatorsPage>(this, node, indicators);
  setClient(page_.get());
  sizeTo(page_->minimumSize());
  // The main frame is blocked while this object exists, not just while it is shown; the destructor
  // enables it again.
  if (CommonView::frame()) CommonView::frame()->disable();
}

IndicatorsDialog::~IndicatorsDialog() {
  if (CommonView::frame()) CommonView::frame()->enable();
  // Detaches the page while it still exists: page_ is destroyed after this body, and the base
  // dialog after that.
  setClient(nullptr);
}

bool IndicatorsDialog::command(ICommandEvent& event) {
  if (event.commandId() == IndicatorsPage::okId) {
    // OK commits before closing; Cancel closes without writing what was typed since the last
    // Apply.
    page_->apply();
    dismiss(IndicatorsPage::okId);
    return true;
  }
  if (event.commandId() == IndicatorsPage::cancelId) {
    dismiss(IndicatorsPage::cancelId);
    return true;
  }
  return false;
}
