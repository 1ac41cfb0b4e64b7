/*
 * Builds a page of name fields for two forms, one locating the cursor by record and field and one
 * by row and column. The constructor does nearly all the work: it creates the form chooser, then
 * walks a table that yields a component, its list of field names and its controls for each name.
 * Names without a selector are added directly, while optional ones hang on a selector that may
 * itself be nested in the one before. Placement and the first refresh come after all components
 * are registered.
 */
#include "forms/sheetpages/kwpages/rtncsrlocpage.h"

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/rtncsrloc.h"

RTNCSRLOC_KeywordPage::RTNCSRLOC_KeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordWidgetPage(parent, keyword) {
  // The three group boxes must go in first, since they are addressed below as frames[0] to
  // frames[2]; the canvases follow them in the same list.
  for (int i = 0; i < 3; ++i) frames.push_back(std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this));
  auto* recordCanvas = new IMultiCellCanvas(kwWidget::nextWindowId(), this, this);
  auto* windowCanvas = new IMultiCellCanvas(kwWidget::nextWindowId(), this, this);
  frames.emplace_back(recordCanvas);
  frames.emplace_back(windowCanvas);

  // Component and gui refer to each other, so the component is made first, passed to the gui, and
  // told of it afterwards.
  auto* formComponent = new kwRTNCSRLOC_FormComponent(keyword);
  form = new kwRTNCSRLOC_FormGui(formComponent, this);
  formComponent->setGui(form);
  addWidget(formComponent);

  anynode* record = keyword ? keyword->parentNode() : nullptr;
  struct Name {
    unsigned char position;
    int formToken;
    FldTypes type;
    char data;
    int length;
    unsigned long label;
    const char* normalText;  // written until a name is typed
    int selector;  // 0 none, 1 a selector, 2 a selector under the one before
  };
  // The position is both the parameter's place and the grid row, and it starts at 2 again for the
  // second form. The order of the rows fixes the order of names(), and a row with selector 2 must
  // come directly after the row it nests under.
  const Name table[] = {
      {2, rtncsrloc::kRecordForm, FT_CHARACTER, 'A', 10, 10638, "$NEW$REC$", 0},
      {3, rtncsrloc::kRecordForm, FT_CHARACTER, 'A', 10, 10617, "$NEW$FLD$", 0},
      {4, rtncsrloc::kRecordForm, FT_ZONED, 'S', 4, 10618, "$NEW$POS$", 1},
      {2, rtncsrloc::kWindowForm, FT_ZONED, 'S', 3, 10619, "$NEW$ROW$", 0},
      {3, rtncsrloc::kWindowForm, FT_ZONED, 'S', 3, 10620, "$NEW$COL$", 0},
      {4, rtncsrloc::kWindowForm, FT_ZONED, 'S', 3, 10621, "$NEW$RROW$", 1},
      {5, rtncsrloc::kWindowForm, FT_ZONED, 'S', 3, 10622, "$NEW$RCOL$", 2},
  };
  kwComponentSelector* last = nullptr;
  for (const Name& n : table) {
    IMultiCellCanvas* canvas = n.formToken == rtncsrloc::kRecordForm ? recordCanvas : windowCanvas;
    const uint32_t row = n.position;
    // The component owns its source of field names.
    auto* names = new kwRecordFieldList(record, n.type, "H", n.data, n.length);
    auto* component = new kwRTNCSRLOC_NameParameterComponent(keyword, names, n.position, n.formToken,
                                                             static_cast<unsigned short>(n.length));
    kwMultiNameParameterGui::Parts parts;
    parts.fieldList = names;
    // Without mode buttons both modes name a field: the placeholder is
    // written as a field reference and its hidden field takes the name
    // typed later.
    parts.normalText = parts.initialText = IString(n.normalText);
    parts.converter = new kwAmpersandConverter;
    parts.converter->append(new kwUpperCaseConverter);
    // A name with a selector gets no label here, because the selector is given the label text
    // itself.
    if (!n.selector) parts.label = new kwStaticText(kwResourceText(n.label), canvas, 2, row);
    parts.edit = new kwTextComboBox(canvas, 4, row);
    parts.alternateConverter = new kwAmpersandConverter;
    parts.alternateConverter->append(new kwUpperCaseConverter);
    component->setGui(new kwMultiFieldNameParameterGui(component, parts));
    nameComponents.push_back(component);
    if (!n.selector) {
      // The form's names are there while it is in force.
      component->createWhenMissing = 1;
      addWidget(component);
      continue;
    }
    auto* selector = new kwRTNCSRLOC_ComponentSelector(canvas, n.label, 2, static_cast<int>(row), 1, 1, keyword,
                                                       n.formToken, n.selector == 2 ? 1 : 0);
    if (n.selector == 2 && last)
      addNestedSelector(last, selector, component);
    else
      addParameterGui(selector, component);
    // Remembers the possible parent for the next row. The window form's position 4 becomes last,
    // and position 5 is nested under it; the record form's selector is replaced before any nested
    // row comes.
    last = selector;
  }

  addToCell(frames[0].get(), 2, 5, 5, 5);
  addToCell(frames[1].get(), 8, 5, 7, 5);
  addToCell(frames[2].get(), 10, 1, 3, 6);
  addToCell(recordCanvas, 3, 8, 3, 1);
  addToCell(windowCanvas, 9, 8, 5, 1);
  for (IMultiCellCanvas* canvas : {recordCanvas, windowCanvas}) {
    canvas->setColumnWidth(1, 7);
    canvas->setColumnWidth(5, 7);
    canvas->setColumnWidth(3, 7, true);
    canvas->setRowHeight(1, 7);
  }
  // The margin row lies one past the last name: the record canvas uses rows 2 to 4, the window
  // canvas 2 to 5.
  recordCanvas->setRowHeight(5, 7);
  windowCanvas->setRowHeight(6, 7);
  for (unsigned long column : {1ul, 3ul, 9ul, 15ul}) setColumnWidth(column, 7);
  for (unsigned long column : {5ul, 13ul}) setColumnWidth(column, 0, true);
  for (unsigned long r : {1ul, 10ul}) setRowHeight(r, 7);
  setRowHeight(11, 1, true);
  // Runs after the loop, when the components and selectors of both forms have been added.
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

RTNCSRLOC_KeywordPage::~RTNCSRLOC_KeywordPage() = default;
