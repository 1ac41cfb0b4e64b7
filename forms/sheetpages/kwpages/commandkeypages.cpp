/*
 * Keyword pages that pick a command key by number in a spin control, some with a second number
 * beside it. Two helper functions build a spin, its GUI with a range check and its component, and
 * hand the component back for the page to register. Key numbers also pass through an offset
 * converter that relates them to the key's token, while the other numbers have no such converter.
 * The constructors share one sequence: build and register the parameters, lay out the cells, then
 * call placeGuis() and finally refreshPage() to show the keyword's values.
 */
#include "forms/sheetpages/kwpages/commandkeypages.h"

#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/choicecomponents.h"

namespace {

constexpr int kLowestKey = 1, kHighestKey = 24;
// CA01 is token 14, CF01 token 38.
constexpr int kCaOffset = 13, kCfOffset = 37;
constexpr par_type kKeyKind = PAR_TOKEN;
constexpr par_type kIndicatorKind = 23, kConversionNumberKind = 12;
constexpr unsigned long kKeyGivenText = 11045, kIndicatorText = 10654, kConversionKeyText = 10449,
                        kConversionNumberText = 10450;

// A number in a spin with its range check; the label, when given, is the
// GUI's and is enabled with the spin.
kwNumberComponent* makeNumber(KeywordNode* keyword, par_type kind, IMultiCellCanvas* canvas, uint32_t column,
                              uint32_t row, int lowest, int highest, int initial, kwWidget* label,
                              kwSpinControl*& spin) {
  // The spin comes back through the reference parameter, so the page can reach it later, while the
  // component is the result. The caller still has to register that component with the page.
  auto* component = new kwNumberComponent(keyword, kind);
  spin = new kwSpinControl(canvas, lowest, highest, column, row);
  auto* gui = new IntegerSpinGui(component, spin, new kwWidgetEventHandler(nullptr), initial,
                                 new kwIntegerRangeValidation(lowest, highest));
  if (label) gui->add(label);
  component->setGui(gui);
  return component;
}

}  // namespace

// The offset ties the number shown to the token kept. With kCaOffset, key 12 is token 25; with
// kCfOffset, key 1 is token 38. The CA tokens end at 37, just before the CF tokens begin, so a
// wrong offset or range would name a key of the other family.
KeyNumberComponent* makeKeyNumber(const KeyNumber& k, kwWidget* label, kwSpinControl*& spin) {
  auto* component = new KeyNumberComponent(k.keyword, k.kind);
  spin = new kwSpinControl(k.canvas, k.lowest, k.highest, k.column, k.row);
  auto* gui = new IntegerSpinGui(component, spin, new kwWidgetEventHandler(nullptr), k.initial,
                                 new kwIntegerRangeValidation(k.lowest, k.highest), new kwOffsetConverter(k.offset));
  // The label is optional: a page whose selector box already carries the prefix passes null.
  if (label) gui->add(label);
  component->setGui(gui);
  return component;
}

// ---- one command key ----------------------------------------------------------------

CommandKeyKeywordPage::CommandKeyKeywordPage(IWindow* parent, KeywordNode* keyword, par_type kind,
                                             const char* prefix, int lowest, int highest, int initial, int offset)
    : KeywordWidgetPage(parent, keyword), group(new IGroupBox(kwWidget::nextWindowId(), this, this)) {
  selector = new kwComponentSelector(this, prefix, 4, 5, 1, 1, 0);
  // The box stands in column 4 and the spin in column 6 of the same row, with column 5 as the gap.
  // No label is passed because the selector shows the prefix.
  KeyNumberComponent* component = makeKeyNumber({keyword, kind, this, 6, 5, lowest, highest, initial, offset}, nullptr, spin);
  addParameterGui(selector, component);
  // The frame covers columns 2 to 8 and rows 2 to 7, so columns 1 and 9 and rows 1 and 8 sized
  // below are the margins around it.
  addToCell(group, 2, 2, 7, 6);
  for (const auto& [column, width] : {std::pair{1ul, 21ul}, {3ul, 14ul}, {5ul, 7ul}, {7ul, 14ul}, {9ul, 21ul}})
    setColumnWidth(column, width);
  for (const auto& [row, height] : {std::pair{1ul, 14ul}, {4ul, 7ul}, {6ul, 7ul}, {8ul, 14ul}}) setRowHeight(row, height);
  // The room beyond goes right of and below the box.
  setColumnWidth(10, 1, true);
  setRowHeight(9, 1, true);
  // Both calls come last, since they work on the parameters and cells set up above; a parameter
  // added after them would miss this first placing and showing.
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

CommandKeyKeywordPage::~CommandKeyKeywordPage() { delete group; }

ISpinButton* CommandKeyKeywordPage::spinControl() const { return spin->spin(); }

// ---- MNUCNL ---------------------------------------------------------------------------

MNUCNL_KeywordPage::MNUCNL_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordWidgetPage(parent, keyword),
      group(new IGroupBox(kwWidget::nextWindowId(), this, this)),
      canvas(std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this)) {
  setHelpId(helpPanel);
  keySelector = new kwComponentSelector(this, kKeyGivenText, 3, 2, 1, 1, 0);
  // The initial number is 12, which the CA offset makes token 25. The static text carries the
  // prefix here, as the selector's box has a text of its own.
  KeyNumberComponent* keyComponent =
      makeKeyNumber({keyword, kKeyKind, canvas.get(), 4, 2, kLowestKey, kHighestKey, 12, kCaOffset},
                    new kwStaticText(IString("CA:"), canvas.get(), 2, 2), key);
  addParameterGui(keySelector, keyComponent);
  // The indicator is switched under the key: it goes when the key goes.
  indicatorSelector = new kwComponentSelector(canvas.get(), kIndicatorText, 2, 3, 1, 1, 0);
  // The key's selector must exist and be registered by now, as it is the parent of this one. The
  // indicator runs from 1 to 99 without an offset.
  addNestedSelector(keySelector, indicatorSelector,
                    makeNumber(keyword, kIndicatorKind, canvas.get(), 4, 3, 1, 99, 1, nullptr, indicator));
  addToCell(group, 2, 2, 4, 4);
  addToCell(canvas.get(), 3, 4, 2, 1);
  // The wide first column indents the key's label and the indicator's box, so that they read as
  // belonging to the key box above them.
  for (const auto& [column, width] : {std::pair{1ul, 21ul}, {3ul, 7ul}, {5ul, 7ul}}) canvas->setColumnWidth(column, width);
  for (unsigned long row : {1ul, 4ul}) canvas->setRowHeight(row, 7);
  for (unsigned long column : {1ul, 6ul}) setColumnWidth(column, 14);
  // Column 4 lies inside the frame, which spans columns 2 to 5, so extra width widens the frame
  // instead of collecting to its right.
  setColumnWidth(4, 0, true);
  for (unsigned long row : {1ul, 6ul}) setRowHeight(row, 14);
  setRowHeight(7, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

MNUCNL_KeywordPage::~MNUCNL_KeywordPage() { delete group; }

ISpinButton* MNUCNL_KeywordPage::spinControl() const { return key->spin(); }
// The cast holds as long as the selector's inner control is a check box; a selector built with
// another kind of control would break it.
ICheckBox& MNUCNL_KeywordPage::keyBox() const {
  return *static_cast<ICheckBox*>(keySelector->control()->control());
}
ICheckBox& MNUCNL_KeywordPage::indicatorBox() const {
  return *static_cast<ICheckBox*>(indicatorSelector->control()->control());
}
ISpinButton& MNUCNL_KeywordPage::indicatorSpin() const { return *indicator->spin(); }

// ---- IGCCNV ---------------------------------------------------------------------------

IGCCNV_KeywordPage::IGCCNV_KeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordWidgetPage(parent, keyword) {
  KeyNumberComponent* keyComponent =
      makeKeyNumber({keyword, kKeyKind, this, 4, 2, kLowestKey, kHighestKey, 1, kCfOffset},
                    new kwStaticText(kwResourceText(kConversionKeyText, "CF:"), this, 2, 2), key);
  // This page has no box to switch the key on, so a missing parameter is to be created. The flag
  // is set before the component is registered and the page refreshed.
  keyComponent->createWhenMissing = 1;
  addWidget(keyComponent);
  // Same range as the key but no offset: a 5 here stays 5, whereas a 5 in the key's spin means
  // token 42.
  kwNumberComponent* numberComponent =
      makeNumber(keyword, kConversionNumberKind, this, 4, 4, kLowestKey, kHighestKey, 1,
                 new kwStaticText(kwResourceText(kConversionNumberText, "Number"), this, 2, 4), number);
  numberComponent->createWhenMissing = 1;
  addWidget(numberComponent);
  setColumnWidth(1, 21);
  setColumnWidth(3, 7);
  setColumnWidth(5, 21);
  for (unsigned long row : {1ul, 5ul}) setRowHeight(row, 14);
  setColumnWidth(6, 1, true);
  setRowHeight(6, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

// Gives the key's spin; the conversion number has its own accessor, so the two must not be mixed
// up.
ISpinButton* IGCCNV_KeywordPage::spinControl() const { return key->spin(); }
ISpinButton& IGCCNV_KeywordPage::numberSpin() const { return *number->spin(); }
