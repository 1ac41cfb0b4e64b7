#include "forms/sheetpages/kwpages/optionpages.h"

#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/kwpages/inputpage.h"

using kwpages::valueToken;

// ---- the component -------------------------------------------------------------

int NumericKindComponent::store(pngGui* g) {
  if (!keyword || !gui) return 0;
  if (findParameter(1)) return kwNumberComponent::store(g);
  ND_Parm* v = gui->value();
  return keyword->createParameter(static_cast<par_type>(kind), static_cast<short>(v ? v->parmValue.num16 : 0), 1)
             ? 1
             : 0;
}

// ---- the page -------------------------------------------------------------------

OptionKeywordPage::OptionKeywordPage(IWindow* parent, KeywordNode* keyword, pngComponent* component,
                                     kwSelectionParameterGui* choiceGui, const std::vector<Choice>& choices,
                                     int asList, unsigned long labelId)
    : KeywordWidgetPage(parent, keyword),
      gui(choiceGui),
      group(new IGroupBox(kwWidget::nextWindowId(), this, this)) {
  if (asList) {
    // The label is the page's: a static text of a GUI would show the value.
    label = new IStaticText(kwWidget::nextWindowId(), this, this, IRectangle(), kwResourceText(labelId));
    addToCell(label, 4, 5);
    auto* list = new kwComboBox(this, 6, 5);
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
  if (auto* value = dynamic_cast<kwValueComponent*>(component)) value->setGui(gui);
  addWidget(component);
  const auto rows = static_cast<unsigned long>(asList ? 1 : choices.size());
  addToCell(group, 2, 2, asList ? 7 : 5, rows + 5);
  for (unsigned long column : {1ul, 3ul, 5ul, 7ul}) setColumnWidth(column, 14);
  for (unsigned long row : {1ul, 4ul, rows + 5, rows + 7}) setRowHeight(row, 7);
  setColumnWidth(asList ? 10 : 8, 1, true);
  setRowHeight(rows + 8, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

OptionKeywordPage::~OptionKeywordPage() {
  delete label;
  delete group;
}

namespace {

constexpr par_type kRotation = parameterKind(39), kCharactersPerInch = parameterKind(45),
                   kLinesPerInch = parameterKind(40);

PropertiesPage* numericChoice(IWindow* parent, KeywordNode* keyword, par_type kind, long fallback,
                              const std::vector<OptionKeywordPage::Choice>& choices, int asList,
                              unsigned long labelId) {
  auto* component = new NumericKindComponent(keyword, kind);
  auto* gui = new kwSelectionParameterGui(component, fallback);
  return new OptionKeywordPage(parent, keyword, component, gui, choices, asList, labelId);
}

}  // namespace

// ---- a value or a token ----------------------------------------------------------

ValueOrTokenChoicePage::ValueOrTokenChoicePage(IWindow* parent, KeywordNode* keyword, unsigned long helpPanel)
    : KeywordWidgetPage(parent, keyword), group(new IGroupBox(kwWidget::nextWindowId(), this, this)),
      helpPanel(helpPanel) {}

ValueOrTokenChoicePage::~ValueOrTokenChoicePage() { delete group; }

tokens ValueOrTokenChoicePage::tokenNamed(const char* name) const {
  return keyword ? valueToken(keyword->keywordId(), name) : static_cast<tokens>(0);
}

kwRadioButton* ValueOrTokenChoicePage::valueButton(const Choice& choice) {
  buttons.push_back(new kwRadioButton(kwResourceText(choice.textId, choice.name), 0, this, 4, 5));
  return buttons.back();
}

void ValueOrTokenChoicePage::finish(kwTokenOrValueComponent* component, kwValueOrTokenGui* choiceGui,
                                    const std::vector<Choice>& tokenChoices) {
  gui = choiceGui;
  uint32_t row = 6;
  for (const Choice& c : tokenChoices) {
    buttons.push_back(new kwRadioButton(kwResourceText(c.textId, c.name), tokenNamed(c.name), this, 4, row++));
    gui->add(buttons.back());
  }
  component->setGui(gui);
  addWidget(component);
  const unsigned long rows = buttons.size();
  addToCell(group, 2, 2, 7, rows + 5);
  for (unsigned long column : {1ul, 3ul, 5ul, 7ul}) setColumnWidth(column, 14);
  for (unsigned long r : {1ul, 4ul, rows + 5, rows + 7}) setRowHeight(r, 7);
  setColumnWidth(10, 1, true);
  setRowHeight(rows + 8, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

NumberOrTokenChoicePage::NumberOrTokenChoicePage(IWindow* parent, KeywordNode* keyword, unsigned long helpPanel,
                                                 long lowest, long highest)
    : ValueOrTokenChoicePage(parent, keyword, helpPanel), spin(new kwSpinControl(this, lowest, highest, 6, 5)) {}

DRAWER_KeywordPage::DRAWER_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : NumberOrTokenChoicePage(parent, keyword, 28205, 1, 255) {
  auto* component = new DRAWER_Component(keyword);
  auto* drawer = new DRAWER_Gui(component);
  drawer->setValueChoice(valueButton({10549, "Drawer"}), spin);
  finish(component, drawer, {{10550, "*E1"}});
}

CLRL_KeywordPage::CLRL_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : NumberOrTokenChoicePage(parent, keyword, 28171, 1, 27) {
  auto* component = new CLRL_Component(keyword);
  auto* lines = new CLRL_Gui(component, tokenNamed("*NO"));
  lines->setValueChoice(valueButton({10426, "Lines"}), spin);
  finish(component, lines, {{10425, "*END"}, {10424, "*NO"}, {10423, "*ALL"}});
}

// ---- DFNLIN -----------------------------------------------------------------------

DFNLIN_KeywordPage::DFNLIN_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordWidgetPage(parent, keyword), group(new IGroupBox(kwWidget::nextWindowId(), this, this)) {
  const tokens id = keyword ? keyword->keywordId() : TK_PRTF_DFNLIN;
  const tokens vertical = valueToken(id, "*VRT"), horizontal = valueToken(id, "*HRZ");
  auto* direction = new kwTokenListComponent(keyword, {vertical, horizontal});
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
  addToCell(group, 2, 2, 7, 6);
  for (unsigned long column : {1ul, 3ul, 5ul, 7ul, 9ul}) setColumnWidth(column, 7);
  for (unsigned long r : {1ul, 6ul, 8ul, 12ul}) setRowHeight(r, 7);
  setRowHeight(4, 14);
  setColumnWidth(10, 1, true);
  setRowHeight(13, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

DFNLIN_KeywordPage::~DFNLIN_KeywordPage() {
  for (IStaticText* label : labels) delete label;
  delete group;
}

namespace kwpages {

PropertiesPage* makeLineDefinitionPage(IWindow* parent, KeywordNode* keyword) {
  return new DFNLIN_KeywordPage(parent, keyword);
}

PropertiesPage* makeRotationPage(IWindow* parent, KeywordNode* keyword) {
  return numericChoice(parent, keyword, kRotation, 0,
                       {{0, 10663, "0 degrees"}, {90, 10664, "90 degrees"}, {180, 10665, "180 degrees"},
                        {270, 10666, "270 degrees"}},
                       0, 0);
}

PropertiesPage* makeCharactersPerInchPage(IWindow* parent, KeywordNode* keyword) {
  return numericChoice(parent, keyword, kCharactersPerInch, 10,
                       {{10, 10697, "10 characters an inch"}, {15, 10698, "15 characters an inch"}}, 0, 0);
}

PropertiesPage* makeLinesPerInchPage(IWindow* parent, KeywordNode* keyword) {
  return numericChoice(parent, keyword, kLinesPerInch, 4,
                       {{4, 0, "4"}, {6, 0, "6"}, {8, 0, "8"}, {9, 0, "9"}, {12, 0, "12"}}, 1, 10696);
}

PropertiesPage* makePrinterDatePage(IWindow* parent, KeywordNode* keyword) {
  auto* component = new kwTokenListComponent(keyword, {TK_STAR_JOB, TK_STAR_SYS});
  auto* gui = new kwSelectionParameterGui(component, TK_STAR_JOB);
  return new OptionKeywordPage(parent, keyword, component, gui,
                               {{TK_STAR_JOB, 10352, "*JOB"}, {TK_STAR_SYS, 10353, "*SYS"}}, 0, 0);
}

PropertiesPage* makePrintQualityPage(IWindow* parent, KeywordNode* keyword) {
  const tokens id = keyword ? keyword->keywordId() : TK_PRTF_PRTQLTY;
  std::vector<OptionKeywordPage::Choice> choices;
  std::vector<tokens> accepted;
  for (const char* name : {"*STD", "*DRAFT", "*NLQ", "*FASTDRAFT"})
    if (const tokens t = valueToken(id, name)) {
      choices.push_back({t, 0, name});
      accepted.push_back(t);
    }
  auto* component = new kwTokenListComponent(keyword, accepted);
  auto* gui = new kwSelectionParameterGui(component, accepted.empty() ? 0 : accepted.front());
  return new OptionKeywordPage(parent, keyword, component, gui, choices, 1, 10695);
}

PropertiesPage* makePrecisionPage(IWindow* parent, KeywordNode* keyword) {
  const bool database = DDSModel::ddsType() == DDS_PF || DDSModel::ddsType() == DDS_LF;
  const tokens single = database ? TK_PF_STAR_SINGLE : TK_STAR_SINGLE;
  const tokens twice = database ? TK_PF_STAR_DOUBLE : TK_STAR_DOUBLE;
  auto* component = new kwTokenListComponent(keyword, {single, twice});
  auto* gui = new kwSelectionParameterGui(component, single);
  return new OptionKeywordPage(parent, keyword, component, gui,
                               {{single, 10324, "Single precision"}, {twice, 10325, "Double precision"}}, 0, 0);
}

}  // namespace kwpages
