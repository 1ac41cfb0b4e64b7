#include "forms/sheetpages/kwpages/choicefieldpages.h"

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/kwpages/optionpages.h"
#include "forms/sheetpages/paramguis/choicecomponents.h"
#include "forms/sheetpages/paramguis/keywordcomponents.h"
#include "forms/sheetpages/paramguis/messagekit.h"
#include "forms/sheetpages/paramguis/multiname.h"
#include "forms/sheetpages/paramguis/textorfield.h"

namespace {
constexpr unsigned long kAbsentText = 10024, kFirstText = 10023, kOtherText = 10024;
constexpr unsigned long kRestoreCursorText = 11024, kIndicatorsText = 11025, kAutoEnterText = 11026,
                        kAutoSelectText = 11029;
constexpr unsigned long kSingleHelp = 28191, kMultipleHelp = 28178, kButtonHelp = 28185, kSubfileSingleHelp = 28190,
                        kSubfileMultipleHelp = 28189, kCountFieldText = 11023, kMouseHelp = 28198,
                        kMenuBarHelp = 28181;
constexpr unsigned long kChoiceNumberText = 10723, kPulldownRecordText = 10638, kChoiceText = 11435,
                        kTextModeText = 10351, kFieldModeText = 11035, kMenuChoiceHelp = 28180,
                        kReturnFieldText = 10310;
constexpr unsigned long kMenuBarRecordText = 10593, kMenuChoiceFieldText = 10594, kPulldownFieldText = 10595;
constexpr unsigned long kEventText = 10451, kSecondEventText = 10452, kEventIdText = 10453, kQueueText = 11034;
// The field that receives the number of choices: hidden, zoned, 4 digits.
constexpr int kCountFieldLength = 4;

// The values that stand in parentheses with a number have tokens of their
// own in the keyword tables, the same for the three keywords; the value
// names of a keyword list only its plain values.
constexpr unsigned kNumColToken = 321, kNumRowToken = 322, kGutterToken = 323;

struct NumberOption {
  unsigned token;
  unsigned long textId;
  int lowest, highest, initial;
  // Columns and rows exclude one another; the gutter goes with either.
  bool grouped;
};
constexpr NumberOption kNumbers[3] = {{kNumColToken, 11030, 1, 132, 1, true},
                                      {kNumRowToken, 11031, 1, 27, 1, true},
                                      {kGutterToken, 11032, 2, 132, 3, false}};
}  // namespace

ChoiceFieldKeywordPage::ChoiceFieldKeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordWidgetPage(parent, keyword) {}

ChoiceFieldKeywordPage::~ChoiceFieldKeywordPage() = default;

tokens ChoiceFieldKeywordPage::token(const char* name) const {
  return kwpages::valueToken(keyword ? keyword->keywordId() : static_cast<tokens>(0), name);
}

void ChoiceFieldKeywordPage::addOption(const char* first, const char* second, unsigned long textId, uint32_t row) {
  auto* component = new ChoiceValueComponent(keyword, token(first), token(second));
  auto* box = new kw3StateCheckBox(kwResourceText(textId), this, 2, row);
  auto* state = new kwStaticText(kwResourceText(kFirstText), this, 4, row, 2, 1);
  auto* gui = new kw3StatesGui(component, box, state, kAbsentText, kFirstText, kOtherText);
  component->setGui(gui);
  addParameterGui(nullptr, component);
  options[optionCount++] = gui;
}

void ChoiceFieldKeywordPage::addTokenList(unsigned long textId, uint32_t row, const char* fallback,
                                          std::initializer_list<std::pair<unsigned long, const char*>> entries) {
  auto* selector = new kwComponentSelector(this, textId, 2, static_cast<int>(row), 1, 1, 0);
  auto* component = new kwTokenListComponent(keyword, {});
  auto* list = new kwComboBox(this, 4, row, 2, 1);
  for (const auto& [text, name] : entries) {
    list->addItem(text, static_cast<int>(token(name)), name);
    component->addToken(token(name));
  }
  auto* gui = new kwSelectionParameterGui(component, static_cast<long>(token(fallback)));
  gui->add(list);
  component->setGui(gui);
  addParameterGui(selector, component);
  listSelectors[listCount] = selector;
  lists[listCount++] = list;
}

void ChoiceFieldKeywordPage::addNumbers(uint32_t firstRow) {
  pngComponent* group = nullptr;
  for (int i = 0; i < 3; ++i) {
    const NumberOption& o = kNumbers[i];
    const uint32_t row = firstRow + 2u * static_cast<uint32_t>(i);
    auto* selector = new kwComponentSelector(this, o.textId, 2, static_cast<int>(row), 1, 1, 0);
    auto* component = new ChoiceNumberComponent(keyword, static_cast<tokens>(o.token));
    auto* spin = new kwSpinControl(this, o.lowest, o.highest, 4, row);
    auto* gui = new IntegerSpinGui(component, spin, new kwWidgetEventHandler(nullptr), o.initial);
    component->setGui(gui);
    if (o.grouped) {
      if (!group) group = new kwSelectorGroupComponent;
      addHeldComponent(group, selector, component);
    } else {
      addParameterGui(selector, component);
    }
    numberSelectors[i] = selector;
    spins[i] = spin;
  }
}

void ChoiceFieldKeywordPage::addLabel(unsigned long textId, uint32_t column, uint32_t row, IMultiCellCanvas* on) {
  IMultiCellCanvas* canvas = on ? on : this;
  labels.push_back(std::make_unique<IStaticText>(kwWidget::nextWindowId(), canvas, canvas, IRectangle(),
                                                 kwResourceText(textId)));
  canvas->addToCell(labels.back().get(), column, row);
}

namespace {
// A reference to a field of the keyword's record ("&NAME"): at its place,
// or the first of its kind when the place is 0.
class FieldReferenceComponent : public kwMultiNameComponent {
 public:
  FieldReferenceComponent(KeywordNode* keyword, unsigned char position, kwNameSource* names, unsigned short width)
      : kwMultiNameComponent(keyword, kwPosition{position}, names, width) {
    kind = PAR_PROGRAM_FIELD;
  }
};
}  // namespace

kwTextComboBox* ChoiceFieldKeywordPage::addFieldName(kwComponentSelector* selector, unsigned char position,
                                                     char dataType, int length, const char* fieldDefault,
                                                     uint32_t row, uint32_t column, IMultiCellCanvas* on) {
  // The component owns its source of field names; a name typed that the
  // record lacks becomes a new hidden numeric field of the record.
  auto* names = new kwRecordFieldList(keyword ? keyword->parentNode() : nullptr, FT_ZONED, "H", dataType, length);
  auto* component = new FieldReferenceComponent(keyword, position, names, static_cast<unsigned short>(length));
  kwMultiNameParameterGui::Parts parts;
  parts.fieldList = names;
  parts.edit = new kwTextComboBox(on ? on : this, column, row);
  parts.initialText = IString(fieldDefault);
  parts.alternateConverter = new kwAmpersandConverter;
  parts.alternateConverter->append(new kwUpperCaseConverter);
  component->setGui(new kwMultiFieldNameParameterGui(component, parts));
  if (selector)
    addParameterGui(selector, component);
  else
    addWidget(component);
  return parts.edit;
}

kwTextComboBox* ChoiceFieldKeywordPage::addRecordName(uint32_t column, uint32_t row, bool followRecord) {
  auto* entry = new kwTextComboBox(this, column, row);
  constexpr auto kind = static_cast<par_type>(PAR_REF_RECORD_NAME);
  if (followRecord) {
    auto* record = new RecordNameComponent(keyword, kind);
    record->setGui(new MNUBARDSP_RecordNameGui(record, record->names(), nullptr, entry));
    addWidget(record);
    return entry;
  }
  if (!recordNames) recordNames = std::make_unique<kwRecordNameSource>();
  auto* record = new kwStringComponent(keyword, kind);
  record->setGui(new MNUBARDSP_RecordNameGui(record, recordNames.get(), nullptr, entry));
  addWidget(record);
  return entry;
}

kwSpinControl* ChoiceFieldKeywordPage::addChoiceNumber(uint32_t spinColumn) {
  addLabel(kChoiceNumberText, 2, 2);
  auto* choice = new kwNumberComponent(keyword, static_cast<par_type>(87));
  auto* spin = new kwSpinControl(this, 1, 99, spinColumn, 2);
  choice->setGui(new IntegerSpinGui(choice, spin, new kwWidgetEventHandler(nullptr), 1));
  addWidget(choice);
  return spin;
}

// The text is a literal between apostrophes or a program field's "&NAME";
// a field named that the record lacks is made a program field of it.
ChoiceFieldKeywordPage::ChoiceText ChoiceFieldKeywordPage::addChoiceText(unsigned char position, uint32_t row,
                                                                         uint32_t buttonColumn, int maxLength,
                                                                         unsigned long label) {
  addLabel(label ? label : kChoiceText, 2, row);
  anynode* owner = keyword ? keyword->parentNode() : nullptr;
  auto* fields = new kwRecordFieldList(owner, FT_CHARACTER, IString("P"), 'A', -1);
  auto* text = new ChoiceTextFieldComponent(keyword, kwPosition{position}, fields);
  ChoiceText made;
  kwTextOrFieldNameParameterGui::Parts parts;
  parts.nameSource = fields;
  parts.textButton = made.textButton = new kwRadioButton(kwResourceText(kTextModeText), 1, this, buttonColumn, row);
  parts.fieldButton = made.fieldButton =
      new kwRadioButton(kwResourceText(kFieldModeText), 2, this, buttonColumn + 1, row);
  parts.edit = made.edit = new kwTextComboBox(this, buttonColumn + 2, row);
  parts.maxLength = maxLength;
  parts.converter = new kwQuoteConverter(0);
  text->setGui(new kwTextOrFieldNameParameterGui(text, parts));
  addWidget(text);
  return made;
}

// Narrow spacer columns left of and beyond the controls, spacer rows above
// and below them.
void ChoiceFieldKeywordPage::layOut(uint32_t lastRow, unsigned long help) {
  setSizes({{1, 7}, {6, 7}}, {{1, 7}, {lastRow, 7}});
  setHelpId(help);
}

void ChoiceFieldKeywordPage::setSizes(Sizes columnWidths, Sizes rowHeights) {
  for (const auto& [column, width] : columnWidths) setColumnWidth(column, width);
  for (const auto& [row, height] : rowHeights) setRowHeight(row, height);
}

void ChoiceFieldKeywordPage::addCursorAndIndicators(uint32_t firstRow) {
  addOption("*RSTCSR", "*NORSTCSR", kRestoreCursorText, firstRow);
  addOption("*SLTIND", "*NOSLTIND", kIndicatorsText, firstRow + 2);
}

void ChoiceFieldKeywordPage::addAutoSelect(uint32_t row) {
  addTokenList(kAutoSelectText, row, "*AUTOSLT", {{10023, "*AUTOSLT"}, {10024, "*NOAUTOSLT"}, {11028, "*AUTOSLTENH"}});
}

SNGCHCFLD_KeywordPage::SNGCHCFLD_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceFieldKeywordPage(parent, keyword) {
  addCursorAndIndicators(2);
  addTokenList(kAutoEnterText, 6, "*NOAUTOENT", {{10024, "*NOAUTOENT"}, {11027, "*AUTOENT"}, {11028, "*AUTOENTNN"}});
  addAutoSelect(8);
  addNumbers(10);
  setColumnWidth(5, 0, true);
  layOut(15, kSingleHelp);
}

MLTCHCFLD_KeywordPage::MLTCHCFLD_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceFieldKeywordPage(parent, keyword) {
  addCursorAndIndicators(2);
  addNumbers(6);
  layOut(11, kMultipleHelp);
}

PSHBTNFLD_KeywordPage::PSHBTNFLD_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceFieldKeywordPage(parent, keyword) {
  addOption("*RSTCSR", "*NORSTCSR", kRestoreCursorText, 2);
  addNumbers(4);
  layOut(9, kButtonHelp);
}

SFLSNGCHC_KeywordPage::SFLSNGCHC_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceFieldKeywordPage(parent, keyword) {
  addCursorAndIndicators(2);
  addAutoSelect(6);
  setSizes({{1, 14}, {5, 14}}, {{1, 7}, {7, 7}});
  setHelpId(kSubfileSingleHelp);
}

SFLMLTCHC_KeywordPage::SFLMLTCHC_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceFieldKeywordPage(parent, keyword) {
  countSelector = new kwComponentSelector(this, kCountFieldText, 2, 2, 1, 1, 0);
  countEntry = addFieldName(countSelector, 0, 'Y', kCountFieldLength, "$NEW$", 2);
  addCursorAndIndicators(4);
  setSizes({{1, 7}, {5, 7}}, {{1, 7}, {7, 7}});
  setHelpId(kSubfileMultipleHelp);
}

MOUBTN_KeywordPage::MOUBTN_KeywordPage(IWindow* parent, KeywordNode* keyword) : ChoiceFieldKeywordPage(parent, keyword) {
  // A list's choice goes through a selection GUI to its code component.
  auto choose = [](kwCodeComponent* component, kwComboBox* list) {
    auto* gui = new kwSelectionParameterGui(component, 1);
    gui->add(list);
    component->setGui(gui);
    return component;
  };
  events[0] = new kwMouseEventList(this, 4, 2);
  addLabel(kEventText, 2, 2);
  addWidget(choose(new kwMOUBTN_EventComponent(keyword, 1), events[0]));
  secondSelector = new kwComponentSelector(this, kSecondEventText, 2, 3, 1, 1, 0);
  events[1] = new kwMouseEventList(this, 4, 3);
  addParameterGui(secondSelector, choose(new kwMOUBTN_EventComponent(keyword, 2), events[1]));
  keys = new kwEventKeyList(keyword ? static_cast<unsigned>(keyword->keywordId()) : 0u, this, 4, 4);
  addLabel(kEventIdText, 2, 4);
  addWidget(choose(new kwMOUBTN_CommandKeyComponent(keyword, kwPosition{0}), keys));
  addOption("*QUEUE", "*NOQUEUE", kQueueText, 6);
  setColumnWidth(4, 0, true);
  setSizes({{1, 7}, {3, 7}, {5, 7}}, {{1, 7}, {5, 7}, {8, 7}});
  setHelpId(kMouseHelp);
}

MNUBARDSP_KeywordPage::MNUBARDSP_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceFieldKeywordPage(parent, keyword) {
  anynode* owner = keyword ? keyword->parentNode() : nullptr;
  const bool menuBar =
      owner && owner->nodeType == NT_RECORD && RecordNode(reinterpret_cast<ND_Record*>(owner), nullptr, nullptr, 0).isMNUBAR();
  if (menuBar) {
    // In the menu bar's own record only the pull-down input field.
    pulldownSelector = new kwComponentSelector(this, kPulldownFieldText, 2, 2, 1, 1, 0);
    pulldownEntry = addFieldName(pulldownSelector, 1, 'S', 2, "$NEW$", 2);
    setSizes({{1, 21}, {5, 21}}, {{1, 14}, {3, 14}});
  } else {
    addLabel(kMenuBarRecordText, 2, 2);
    recordEntry = addRecordName(4, 2, true);
    addLabel(kMenuChoiceFieldText, 2, 4);
    choiceEntry = addFieldName(nullptr, 2, 'Y', 2, "$NEW$CFLD$", 4);
    pulldownSelector = new kwComponentSelector(this, kPulldownFieldText, 2, 6, 1, 1, 0);
    pulldownEntry = addFieldName(pulldownSelector, 3, 'S', 2, "$NEW$PFLD$", 6);
    setSizes({{1, 7}, {3, 7}, {5, 7}}, {{1, 7}, {7, 7}});
  }
  setHelpId(kMenuBarHelp);
}


MNUBARCHC_KeywordPage::MNUBARCHC_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceKeywordPage(parent, keyword, 5, 3, 4, 3, 20) {
  addLabel(kPulldownRecordText, 2, 3);
  recordEntry = addRecordName(5, 3);

  returnSelector = new kwComponentSelector(this, kReturnFieldText, 2, 5, 1, 1, 0);
  returnEntry = addFieldName(returnSelector, 4, 'Y', 2, "", 5, 5);
  setSizes({{1, 7}, {6, 7}}, {{1, 7}, {6, 7}});
  setHelpId(kMenuChoiceHelp);
}


// ---- one choice -------------------------------------------------------------------

namespace {
constexpr unsigned long kChoiceHelp = 28170, kPushButtonChoiceHelp = 28201, kCommandKeyText = 10453,
                        kAcceleratorText = 10724, kAcceleratorHelp = 28165;
}  // namespace

ChoiceKeywordPage::ChoiceKeywordPage(IWindow* parent, KeywordNode* keyword, uint32_t numberColumn,
                                     unsigned char textPosition, uint32_t textRow, uint32_t buttonColumn,
                                     int maxLength, unsigned long textLabel)
    : ChoiceFieldKeywordPage(parent, keyword) {
  number = addChoiceNumber(numberColumn);
  const ChoiceText text = addChoiceText(textPosition, textRow, buttonColumn, maxLength, textLabel);
  textEntry = text.edit;
  textMode = text.textButton;
  fieldMode = text.fieldButton;
}

void ChoiceKeywordPage::addSpaceBefore(uint32_t row) {
  spaceBefore = new kwComponentSelector(this, "*SPACEB", 2, static_cast<int>(row), 3, 1, 0);
  addParameterGui(spaceBefore, new kwKeywordTokenComponent(keyword, kwpages::valueToken(keyword->keywordId(), "*SPACEB")));
}

CHOICE_KeywordPage::CHOICE_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceKeywordPage(parent, keyword, 7, 2, 3, 4, 132) {
  if (keyword) addSpaceBefore(6);
  setSizes({{1, 7}, {3, 7}, {8, 7}}, {{1, 7}, {5, 7}, {7, 7}});
  setColumnWidth(6, 0, true);
  setHelpId(kChoiceHelp);
}

CHCACCEL_KeywordPage::CHCACCEL_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceKeywordPage(parent, keyword, 7, 2, 3, 4, 132, kAcceleratorText) {
  setSizes({{1, 7}, {3, 7}, {8, 7}}, {{1, 7}, {5, 7}});
  setColumnWidth(6, 0, true);
  setHelpId(kAcceleratorHelp);
}

PSHBTNCHC_KeywordPage::PSHBTNCHC_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceKeywordPage(parent, keyword, 6, 2, 3, 4, 40) {
  // The command key the button stands for (no mouse event ids).
  keySelector = new kwComponentSelector(this, kCommandKeyText, 2, 5, 1, 1, 0);
  keys = new kwEventKeyList(keyword ? static_cast<unsigned>(keyword->keywordId()) : 0u, this, 6, 5);
  auto* key = new kwPSHBTNCHC_CommandKeyComponent(keyword, kwPosition{3});
  auto* gui = new kwSelectionParameterGui(key, 1);
  gui->add(keys);
  key->setGui(gui);
  addParameterGui(keySelector, key);
  if (keyword) addSpaceBefore(6);
  setSizes({{1, 7}, {3, 7}, {7, 7}}, {{1, 7}, {7, 7}});
  setHelpId(kPushButtonChoiceHelp);
}
