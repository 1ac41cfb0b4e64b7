/*
 * Builds keyword pages on a grid of cells, where a choice or number made in a widget reaches the
 * keyword through a GUI object and its component. The constructors follow one order: create
 * widgets, join them to a GUI, give the GUI to the component, add the component to the page, size
 * rows and columns, then place and refresh. Pages choosing between a value and tokens split this
 * work: the derived constructor sets the layout fields and makes the value button, and finish does
 * the rest.
 */
#include "forms/sheetpages/kwpages/optionpages.h"

#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/kwpages/inputpage.h"

using kwpages::valueToken;

// ---- the component -------------------------------------------------------------

int NumericKindComponent::store(pngGui* g) {
  // An existing parameter is left to the base class. Otherwise one is created at position 1 from
  // the GUI's value: 90 in the GUI becomes a parameter of this kind holding 90, and a GUI without
  // a value gives 0. The result is 1 on success and 0 when the keyword, the GUI or the new
  // parameter is missing.
  if (!keyword || !gui) return 0;
  if (findParameter(1)) return kwNumberComponent::store(g);
  ND_Parm* v = gui->value();
  return keyword->createParameter(static_cast<par_type>(kind), static_cast<short>(v ? v->parmValue.num16 : 0), 1)
             ? 1
             : 0;
}

// ---- the page -------------------------------------------------------------------

OptionKeywordPage::OptionKeywordPage(IWindow* parent, KeywordNode* keyword, pngComponent* component,
                                     long defaultValue, const std::vector<Choice>& choices, int asList,
                                     unsigned long labelId, unsigned long helpPanel)
    : GroupKeywordPage(parent, keyword, kwWidget::nextWindowId()),
      gui(new kwSelectionParameterGui(component, defaultValue)) {
  setHelpId(helpPanel);
  if (asList) {
    // The label is the page's: a static text of a GUI would show the value.
    label = new IStaticText(kwWidget::nextWindowId(), this, this, IRectangle(), kwResourceText(labelId));
    addToCell(label, 4, 5);
    auto* list = new kwComboBox(this, 6, 5);
    // The choice's value travels with the item, so the order of the list does not matter for what
    // is stored.
    for (const Choice& c : choices) list->addItem(kwResourceText(c.textId, c.fallback), static_cast<int>(c.value));
    gui->add(list);
    widgets.push_back(list);
  } else {
    uint32_t row = 5;
    for (const Choice& c : choices) {
      auto* button = new kwRadioButton(kwResourceText(c.textId, c.fallback), c.value, this, 4, row++);
      gui->add(button);
      widgets.push_back(button);
    }
  }
  // The constructor accepts any pngComponent, but only a kwValueComponent is given the GUI here.
  if (auto* value = dynamic_cast<kwValueComponent*>(component)) value->setGui(gui);
  addWidget(component);
  // The number of rows the choices take drives the layout. Four radio buttons stand in rows 5 to
  // 8, the box spans 9 rows from row 2 to row 10, row 11 is the margin below it and row 12 takes
  // the spare height. A list counts as one row.
  const auto rows = static_cast<unsigned long>(asList ? 1 : choices.size());
  addToCell(&firstGroupBox(), 2, 2, asList ? 7 : 5, rows + 5);
  for (unsigned long column : {1ul, 3ul, 5ul, 7ul}) setColumnWidth(column, 14);
  for (unsigned long row : {1ul, 4ul, rows + 5, rows + 7}) setRowHeight(row, 7);
  setColumnWidth(asList ? 10 : 8, 1, true);
  setRowHeight(rows + 8, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

// The label belongs to the page and not to the GUI; with radio buttons it is null, and deleting
// null does nothing.
OptionKeywordPage::~OptionKeywordPage() { delete label; }

void OptionKeywordPage::setColumnWidths(const ColumnWidths& widths) {
  for (const auto& [column, width] : widths) setColumnWidth(column, width);
}

// Only the box goes: the buttons keep their cells from row 5 in column 4, and the row and column
// sizes made for the box remain.
void OptionKeywordPage::withoutGroupBox() {
  removeFromCell(&firstGroupBox());
  firstGroupBox().hide();
}

// ---- a value or a token ----------------------------------------------------------

ValueOrTokenChoicePage::ValueOrTokenChoicePage(IWindow* parent, KeywordNode* keyword, unsigned long helpPanel)
    : GroupKeywordPage(parent, keyword, kwWidget::nextWindowId()) {
  setHelpId(helpPanel);
}

ValueOrTokenChoicePage::~ValueOrTokenChoicePage() = default;

// Gives 0 without a keyword, so the page can still be built, with buttons that carry no token.
tokens ValueOrTokenChoicePage::tokenNamed(const char* name) const {
  return keyword ? valueToken(keyword->keywordId(), name) : static_cast<tokens>(0);
}

// Has to run before finish, so that the value button becomes choice(0). It carries 0 as its value
// and is not added to the GUI here; the caller connects it with setValueChoice.
kwRadioButton* ValueOrTokenChoicePage::valueButton(const Choice& choice) {
  buttons.push_back(new kwRadioButton(kwResourceText(choice.textId, choice.name), 0, this, choiceColumn, choiceRow));
  return buttons.back();
}

void ValueOrTokenChoicePage::finish(kwTokenOrValueComponent* component, kwValueOrTokenGui* choiceGui,
                                    const std::vector<Choice>& tokenChoices) {
  gui = choiceGui;
  // Tokens go directly below the value button: with choiceRow 2, the three of CLRL take rows 3, 4
  // and 5.
  auto row = static_cast<uint32_t>(choiceRow + 1);
  for (const Choice& c : tokenChoices) {
    buttons.push_back(
        new kwRadioButton(kwResourceText(c.textId, c.name), tokenNamed(c.name), this, choiceColumn, row++));
    gui->add(buttons.back());
  }
  component->setGui(gui);
  addWidget(component);
  // Counts the value button too. For DRAWER that makes 2, so the box spans 7 rows from row 2 to
  // row 8, with row 9 as the margin and row 10 taking the spare height.
  const unsigned long rows = buttons.size();
  for (const auto& [column, width] : widths) setColumnWidth(column, width);
  if (boxed) {
    addToCell(&firstGroupBox(), 2, 2, 7, rows + 5);
    for (unsigned long r : {1ul, 4ul, rows + 5, rows + 7}) setRowHeight(r, 7);
    setColumnWidth(10, 1, true);
    setRowHeight(rows + 8, 1, true);
  } else {
    // The buttons from the page's top row, a margin above and below them.
    firstGroupBox().hide();
    // With choiceRow 2 and four buttons in rows 2 to 5, the margins are rows 1 and 6.
    for (unsigned long r : {1ul, choiceRow + rows}) setRowHeight(r, 7);
  }
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

NumberOrTokenChoicePage::NumberOrTokenChoicePage(IWindow* parent, KeywordNode* keyword, unsigned long helpPanel,
                                                 long lowest, long highest, uint32_t spinColumn, uint32_t spinRow)
    : ValueOrTokenChoicePage(parent, keyword, helpPanel),
      spin(new kwSpinControl(this, lowest, highest, spinColumn, spinRow)) {}

DRAWER_KeywordPage::DRAWER_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : NumberOrTokenChoicePage(parent, keyword, 28205, 1, 255) {
  // Set ahead of finish, which reads the widths while laying out the page.
  widths = {{1, 7}, {3, 7}, {5, 7}, {7, 7}, {9, 7}};
  auto* component = new kwDRAWER_Component(keyword);
  auto* drawer = new kwDRAWER_ParameterGui(component);
  drawer->setValueChoice(valueButton({10549, "Drawer"}), spin);
  finish(component, drawer, {{10550, "*E1"}});
}

CLRL_KeywordPage::CLRL_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : NumberOrTokenChoicePage(parent, keyword, 28171, 1, 27, 4, 2) {
  // The buttons stand on the page itself, from (2, 2); the spin beside the first.
  choiceColumn = 2;
  // Position and boxed must be settled before valueButton and finish use them; the spin's cell was
  // already fixed by the base arguments 4, 2.
  choiceRow = 2;
  boxed = false;
  widths = {{1, 7}, {5, 7}};
  auto* component = new CLRL_Component(keyword);
  auto* lines = new kwCLRL_ParameterGui(component, tokenNamed("*NO"));
  lines->setValueChoice(valueButton({10426, "Lines"}), spin);
  finish(component, lines, {{10425, "*END"}, {10424, "*NO"}, {10423, "*ALL"}});
}

// ---- DFNLIN -----------------------------------------------------------------------

DFNLIN_KeywordPage::DFNLIN_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordWidgetPage(parent, keyword), group(new IGroupBox(kwWidget::nextWindowId(), this, this)) {
  const tokens id = keyword ? keyword->keywordId() : TK_PRTF_DFNLIN;
  const tokens vertical = valueToken(id, "*VRT"), horizontal = valueToken(id, "*HRZ");
  auto* direction = new kwTokenListComponent(keyword, {vertical, horizontal});
  // Vertical is the default handed to the GUI and also the first button, which directionButton(0)
  // returns.
  auto* directionGui = new kwSelectionParameterGui(direction, vertical);
  directions[0] = new kwRadioButton(kwResourceText(10544, "Vertical"), vertical, this, 4, 5);
  directions[1] = new kwRadioButton(kwResourceText(10545, "Horizontal"), horizontal, this, 6, 5);
  directionGui->add(directions[0]);
  directionGui->add(directions[1]);
  direction->setGui(directionGui);
  addWidget(direction);
  struct Number {
    int kind;
    long highest;
    unsigned long label;
    const char* fallback;
  };
  // The order here fixes both the rows and the index in numberSpin: 0 is the start line, 1 the
  // start position, 2 the length. The lowest value is 1 for all three.
  const Number numbers[] = {{25, 255, 10546, "Start line"}, {26, 378, 10547, "Start position"}, {27, 255, 10548, "Length"}};
  uint32_t row = 9;
  for (const Number& n : numbers) {
    auto* label = new IStaticText(kwWidget::nextWindowId(), this, this, IRectangle(), kwResourceText(n.label, n.fallback));
    labels.push_back(label);
    addToCell(label, 4, row);
    auto* component = new NumericKindComponent(keyword, parameterKind(n.kind));
    auto* spin = new kwSpinControl(this, 1, n.highest, 6, row++);
    spins.push_back(spin);
    component->setGui(new kwIntegerParameterGui(component, spin, new kwWidgetEventHandler(nullptr), nullptr, nullptr));
    addWidget(component);
  }
  group->setText(kwResourceText(10543, "Line"));
  // The box encloses the direction buttons only, spanning rows 2 to 7 around row 5. The numbers
  // stand below it in rows 9 to 11, between the margin rows 8 and 12.
  addToCell(group, 2, 2, 7, 6);
  for (unsigned long column : {1ul, 3ul, 5ul, 7ul, 9ul}) setColumnWidth(column, 7);
  for (unsigned long r : {1ul, 6ul, 8ul, 12ul}) setRowHeight(r, 7);
  setRowHeight(4, 14);
  setColumnWidth(10, 1, true);
  setRowHeight(13, 1, true);
  setHelpId(helpPanel);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

// The labels and the box were created by this page and are deleted here; the radio buttons and
// spin controls are not.
DFNLIN_KeywordPage::~DFNLIN_KeywordPage() {
  for (IStaticText* label : labels) delete label;
  delete group;
}

namespace kwpages {

PropertiesPage* makeLineDefinitionPage(IWindow* parent, KeywordNode* keyword) {
  return new DFNLIN_KeywordPage(parent, keyword);
}

}  // namespace kwpages
