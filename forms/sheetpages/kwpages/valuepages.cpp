#include "forms/sheetpages/kwpages/valuepages.h"

#include <algorithm>

#include <cstring>

#include "forms/formmodel/fieldnode.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/paramguis/valuechoice.h"
#include "forms/sheetpages/paramguis/valuelists.h"

namespace {
constexpr unsigned long kLowLabel = 10684, kHighLabel = 10685;
}  // namespace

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
    // The field's type gives the kind, the check and the literal form of
    // the value; a character value is written between apostrophes.
    component->setGui(new kwRANGE_ParameterGui(component, entries[i], new kwWidgetEventHandler(nullptr),
                                               new kwQuoteConverter(1)));
    addParameterGui(nullptr, component);
  }
  low = entries[0];
  high = entries[1];
  setColumnWidth(1, 14);
  setColumnWidth(3, 7);
  setColumnWidth(5, 14);
  setRowHeight(1, 14);
  setRowHeight(4, 14);
  setHelpId(helpPanel);
  setColumnWidth(6, 1, true);
  setRowHeight(5, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

RANGE_KeywordPage::~RANGE_KeywordPage() = default;

// ---- VALUES -------------------------------------------------------------------------

namespace {
constexpr unsigned long kValuesLabel = 10657;
// Values are numbers for a numeric field, literals for any other.
par_type valueKind(KeywordNode* keyword) {
  return kwVALUES_ParameterGui::holdsNumbers(keyword) ? kwValueListParameterGui::kNumber
                                                      : kwValueListParameterGui::kCharacter;
}

// A button's text without the mark of its mnemonic.
IString buttonText(unsigned long id, const char* fallback) {
  std::string text = kwResourceText(id, fallback).str();
  text.erase(std::remove(text.begin(), text.end(), '~'), text.end());
  return IString(text);
}
}  // namespace

VALUES_KeywordPage::VALUES_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordInputPage(parent, keyword), valueWriter(std::make_unique<kwVALUES_Component>(nullptr, valueKind(keyword))) {
  setHelpId(helpPanel);
  addLabel(kValuesLabel, 2, 2)->setText(kwResourceText(kValuesLabel, "Values"));
  list = std::make_unique<IListBox>(kwWidget::nextWindowId(), this, this, IRectangle(0, 0, 150, 150));
  list->setMinimumSize(ISize(150, 150));
  entry = std::make_unique<IEntryField>(kwWidget::nextWindowId(), this, this);
  entry->setMinimumSize(ISize(150, entry->font().maxCharHeight() + 10));
  add = std::make_unique<IPushButton>(addId, this, this, IRectangle(), buttonText(addId, "New"));
  remove = std::make_unique<IPushButton>(removeId, this, this, IRectangle(), buttonText(removeId, "Delete"));
  sort = std::make_unique<IPushButton>(sortId, this, this, IRectangle(), buttonText(sortId, "Sort"));
  watch(list.get());
  watch(entry.get());
  addToCell(list.get(), 2, 3, 1, 7);
  addToCell(entry.get(), 2, 11);
  addToCell(add.get(), 4, 4);
  addToCell(remove.get(), 4, 6);
  addToCell(sort.get(), 4, 8);
  setSizes({{1, 7}, {2, 150}, {3, 7}, {5, 7}}, {{1, 7}, {3, 21}, {5, 14}, {7, 14}, {9, 21}, {10, 7}, {12, 7}});
  fillBeyond(5, 12);
  refreshPage(kShowEveryValue, nullptr);
}

VALUES_KeywordPage::~VALUES_KeywordPage() = default;

int VALUES_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword) return 1;
  refreshing = 1;
  list->removeAll();
  for (ND_Parm* p = static_cast<ND_Keyword*>(*keyword)->firstParm; p; p = p->next)
    list->addAsLast(IString(kwVALUES_ParameterGui::valueOf(keyword, p).c_str()));
  // The value being edited stays picked while the list still has it.
  if (picked >= static_cast<long>(list->count())) picked = -1;
  if (picked >= 0) list->select(static_cast<unsigned long>(picked));
  refreshing = 0;
  return 1;
}

std::vector<std::string> VALUES_KeywordPage::shownValues() const {
  std::vector<std::string> out;
  for (unsigned long i = 0; i < list->count(); ++i) out.push_back(list->itemText(i).str());
  return out;
}

std::string VALUES_KeywordPage::typedValue() {
  std::string typed = IString::strip(entry->text()).str();
  pendingMessageId = 0;
  const bool numeric = kwVALUES_ParameterGui::holdsNumbers(keyword) != 0;
  const bool literal = typed.size() >= 2 && typed.front() == '\'' && typed.back() == '\'';
  if (!typed.empty()) {
    // A literal typed for a character field is checked as the value it
    // stands for: without its apostrophes, a doubled one single. A number is
    // checked as typed; an apostrophe that opens no whole literal is refused.
    std::string shown = typed;
    if (!numeric && literal) {
      shown = QuotableText(shown.c_str(), 0).unquoted().str();
      for (size_t at = shown.find("''"); at != std::string::npos; at = shown.find("''", at + 1)) shown.erase(at, 1);
    }
    if (!numeric && !literal && typed.front() == '\'')
      pendingMessageId = kwpagemsg::kInvalidText;
    else
      pendingMessageId = kwVALUES_ParameterGui::checkValue(keyword, IString(shown.c_str()));
  }
  showPending(entry.get(), IString(typed.c_str()));
  // A value that does not fit the field is not written.
  if (typed.empty() || pendingMessageId) return std::string();
  // A character field's value is written as a literal.
  if (!numeric && !literal) typed = QuotableText(typed.c_str(), 0).quoted().str();
  return typed;
}

// The values replace the keyword's parameters, in the list's order; the
// field's value texts follow. The same values in another order (sorted) go
// into the parameters there are, each taking the value of its place.
void VALUES_KeywordPage::write(const std::vector<std::string>& values, bool reordered) {
  if (reordered) {
    valueWriter->setKeyword(keyword);
    for (size_t n = 0; n < values.size(); ++n)
      valueWriter->replaceParameterTextAt(static_cast<unsigned short>(n + 1), values[n].c_str(), 0);
  } else {
    keyword->stripParameters();
    const par_type kind = valueKind(keyword);
    for (const std::string& v : values) keyword->createParameter(kind, v.c_str(), 0);
  }
  kwVALUES_ParameterGui::followValueTexts(keyword);
  notifyKeywordChange();
  refreshPage(kShowEveryValue, nullptr);
}

void VALUES_KeywordPage::pick(long at) {
  picked = at;
  refreshing = 1;
  entry->setText(at >= 0 ? list->itemText(static_cast<unsigned long>(at)) : IString());
  refreshing = 0;
}

int VALUES_KeywordPage::takeEdit(std::vector<std::string>& values) {
  if (picked < 0 || picked >= static_cast<long>(values.size())) return 0;
  const std::string typed = typedValue();
  // An emptied entry keeps the value: Delete takes a value away.
  if (typed.empty() || typed == values[static_cast<size_t>(picked)]) return 0;
  values[static_cast<size_t>(picked)] = typed;
  return 1;
}

void VALUES_KeywordPage::controlSelected(IWindow* control) {
  if (control != list.get() || refreshing || !keyword) return;
  // A value clicked in the list is taken into the entry to be edited.
  const unsigned long at = list->selection();
  if (at < list->count()) pick(static_cast<long>(at));
}

void VALUES_KeywordPage::controlLeft(IWindow* control, Leave) {
  if (control != entry.get() || !keyword) return;
  std::vector<std::string> values = shownValues();
  if (takeEdit(values)) write(values);
}

void VALUES_KeywordPage::controlCommand(unsigned long command) {
  if (!keyword || (command != addId && command != removeId && command != sortId)) return;
  std::vector<std::string> values = shownValues();
  pendingMessageId = 0;
  // A button pressed while a value is being edited only ends the edit,
  // which keeps what was typed.
  if (takeEdit(values)) {
    makeSound(informationSound);
    write(values);
    pick(-1);
    return;
  }
  // An edit refused stays in the entry to be put right.
  if (pendingMessageId) return;
  if (command == addId) {
    if (values.size() >= kwVALUES_ParameterGui::maxValues) {
      makeSound(informationSound);
      kwVALUES_ParameterGui::followValueTexts(keyword);
      return;
    }
    // The value typed for no value picked; else a new one, picked to be
    // edited.
    const std::string typed = picked < 0 ? typedValue() : std::string();
    if (pendingMessageId) return;
    const bool numbers = kwVALUES_ParameterGui::holdsNumbers(keyword) != 0;
    values.push_back(typed.empty() ? std::string(numbers ? "0" : "'?'") : typed);
    write(values);
    if (typed.empty()) {
      pick(static_cast<long>(values.size()) - 1);
      list->select(static_cast<unsigned long>(picked));
    } else {
      pick(-1);
    }
    return;
  }
  if (command == removeId) {
    const unsigned long at = picked >= 0 ? static_cast<unsigned long>(picked) : list->selection();
    if (at < values.size()) values.erase(values.begin() + static_cast<long>(at));
    pick(-1);
  } else {
    kwVALUES_ParameterGui::sortValues(values, kwVALUES_ParameterGui::holdsNumbers(keyword));
    pick(-1);
    write(values, true);
    return;
  }
  write(values);
}

// ---- COMP ---------------------------------------------------------------------------

namespace {
// The value stands behind the operator; read from source it may carry no
// kind of its own, so it is found by its place.
constexpr unsigned char kComparedPlace = 2;
class PlacedValueComponent : public kwStringComponent {
 public:
  using kwStringComponent::kwStringComponent;
  ND_Parm* findParameter(int) override { return kwStringComponent::findParameter(0); }
};
}  // namespace

COMP_KeywordPage::COMP_KeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordInputPage(parent, keyword) {
  setHelpId(helpPanel);
  auto* relation = new kwRelOperComponent(keyword);
  auto* relationGui = new kwSelectionParameterGui(relation, 0);
  // EQ NE LT NL down the first column, GT NG LE GE down the second.
  for (const kwRelationalOperator& o : kwRelationalOperators) {
    const auto code = static_cast<uint32_t>(o.code);
    operators[code] = new kwRadioButton(kwResourceText(o.textId, o.name), o.code, this, 2 + 2 * (code / 4), 2 + code % 4);
    relationGui->add(operators[code]);
  }
  relation->setGui(relationGui);
  parts.addComponent(relation);
  addLabel(10435, 2, 7)->setText(kwResourceText(10435, "Value"));
  // The value behind the operator, by its place: a number for a numeric
  // field, a literal of the field's length for a character one.
  auto* compared = new PlacedValueComponent(keyword, kwPosition{kComparedPlace});
  value = new kwTextControl(this, 4, 7);
  value->setLength(30, 12);
  value->entry()->setMinimumSize(ISize(200, value->entry()->font().maxCharHeight() + 10));
  compared->setGui(
      new kwCOMP_ParameterGui(compared, value, new kwWidgetEventHandler(nullptr), new kwQuoteConverter(1)));
  parts.addComponent(compared);
  setSizes({{1, 7}, {3, 7}, {5, 7}}, {{1, 7}, {6, 7}, {8, 7}});
  fillBeyond(6, 9);
  parts.placeAll();
  refreshPage(kShowEveryValue, nullptr);
}

COMP_KeywordPage::~COMP_KeywordPage() = default;

IEntryField& COMP_KeywordPage::valueEntry() { return *value->entry(); }

int COMP_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword) return 1;
  refreshing = 1;
  parts.reloadAll();
  refreshing = 0;
  return 1;
}

namespace kwpages {
PropertiesPage* makeComparisonPage(IWindow* parent, KeywordNode* keyword) {
  return new COMP_KeywordPage(parent, keyword);
}

PropertiesPage* makeValuesPage(IWindow* parent, KeywordNode* keyword) { return new VALUES_KeywordPage(parent, keyword); }

PropertiesPage* makeRangePage(IWindow* parent, KeywordNode* keyword) { return new RANGE_KeywordPage(parent, keyword); }
}  // namespace kwpages
