#include "forms/sheetpages/kwpages/messagepages.h"

#include <algorithm>

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/choicecomponents.h"
#include "forms/sheetpages/paramguis/messagekit.h"
#include "forms/sheetpages/paramguis/multiname.h"
#include "forms/sheetpages/paramguis/textguis.h"
#include "forms/sheetpages/paramguis/textorfield.h"

namespace {
constexpr unsigned long kMsgChoiceNumberText = 10516, kMsgControlFieldText = 10517, kChoiceMessageIdText = 10519,
                        kMsgLibraryText = 10701, kMsgFileText = 10680, kMsgMessageText = 10694, kSubfileMessageText = 11045,
                        kSubfileMessageIdText = 10682,
                        kMsgidIdentifierText = 10705, kMsgPrefixText = 11018, kMsgNameModeText = 10088,
                        kMsgFieldModeText = 11035, kNameModeFlyOver = 10351, kFieldModeFlyOver = 10310;
constexpr unsigned long kChcctlHelp = 28194, kSflchcctlHelp = 28199, kMsgidHelp = 28196;
constexpr int kMessageFileKind = 33, kMsgNameLength = 10, kMsgIdentifierLength = 7;
constexpr tokens kMsgNoneToken = static_cast<tokens>(312);

// A row's mode button: the name as typed, or the program field that holds
// it; the pointer over it says which.
kwRadioButton* modeButton(IMultiCellCanvas* canvas, bool fieldMode, uint32_t column, uint32_t row) {
  auto* button = new kwRadioButton(kwResourceText(fieldMode ? kMsgFieldModeText : kMsgNameModeText), fieldMode ? 2 : 1,
                                   canvas, column, row);
  button->setFlyOverHelpId(fieldMode ? kFieldModeFlyOver : kNameModeFlyOver);
  return button;
}

// A name of the message file's row: written as typed, "@" when left empty;
// in its field mode (or typed with "&") the name of a program field that
// holds it, the field default standing for a field still to be named.
class MessageFileNameGui : public kwMultiFieldNameParameterGui {
 public:
  struct Row {
    kwWidget* labelOrSwitch = nullptr;
    kwRadioButton* nameButton = nullptr;
    kwRadioButton* fieldButton = nullptr;
    kwTextComboBox* edit = nullptr;
    kwNameSource* fields = nullptr;  // the component's
    const char* fieldDefault = "";
  };
  MessageFileNameGui(const Row& row, kwValidation* check, bool switchable)
      : kwMultiFieldNameParameterGui(nullptr, parts(row, check), switchable), switchable(switchable) {}
  // An empty name shown keeps "@" as the text a new parameter takes.
  void showValue(ND_Parm* value) override {
    if (!switchable && value && !IString::strip(IString(parameterText(value))).length()) {
      if (editWidget()) editWidget()->combo()->setText(IString());
      return;
    }
    kwMultiFieldNameParameterGui::showValue(value);
  }
  // Left empty the name reads as the mode's text, which passes.
  int validateWidget(kwWidget* widget) override {
    if (editWidget() && (!widget || widget == editWidget()) && !IString::strip(editWidget()->valueAsText()).length())
      return 0;
    return kwMultiFieldNameParameterGui::validateWidget(widget);
  }
  ND_Parm* value() override {
    if (isActive() && editWidget() && !IString::strip(editWidget()->valueAsText()).length()) return sourceValue();
    return kwMultiFieldNameParameterGui::value();
  }
  kwValidation* validation() override {
    return kwObjectNameParameterGui::checkFor(editWidget(), kwMultiFieldNameParameterGui::validation(), &fieldCheck);
  }
  int checkKey(char character, long position) override {
    return kwObjectNameParameterGui::checkKeyWith(validation(), character, position);
  }

 private:
  static Parts parts(const Row& row, kwValidation* check) {
    Parts p;
    p.fieldList = row.fields;
    p.label = row.labelOrSwitch;
    p.normalButton = row.nameButton;
    p.alternateButton = row.fieldButton;
    p.edit = row.edit;
    p.maxLength = kMsgNameLength;
    p.normalText = IString("@");
    p.validation = check;
    p.converter = new kwNameConverter;
    p.initialText = IString(row.fieldDefault);
    p.alternateValidation = new kwFieldNameValidation(0, nullptr);
    p.alternateConverter = new kwAmpersandConverter;
    p.alternateConverter->append(new kwUpperCaseConverter);
    return p;
  }
  bool switchable;
  kwAmpersandFieldNameValidation fieldCheck;
};

// The character fields of the keyword's record a message identifier
// (length 7) or a message file's part (10) may name.
kwRecordFieldList* recordFields(KeywordNode* keyword, const char* usages, int excludeOwner, int length) {
  anynode* owner = keyword ? keyword->parentNode() : nullptr;
  auto* fields = new kwRecordFieldList(owner, FT_CHARACTER, IString(usages), 'A', length);
  if (excludeOwner && owner && owner->nodeType == NT_FIELD) fields->setExcluded(owner);
  return fields;
}
}  // namespace

MessageFileKeywordPage::MessageFileKeywordPage(IWindow* parent, KeywordNode* keyword)
    : ChoiceFieldKeywordPage(parent, keyword) {}

MessageFileKeywordPage::~MessageFileKeywordPage() = default;

void MessageFileKeywordPage::addCanvas(uint32_t column, uint32_t row, uint32_t columnSpan) {
  canvas = std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this);
  addToCell(canvas.get(), column, row, columnSpan, 1);
}

// Every column up to the entry that holds nothing of a row is a spacer.
void MessageFileKeywordPage::sizeCanvas(std::initializer_list<uint32_t> alsoUsed) {
  for (uint32_t c = 1; c < columns.entry; ++c) {
    const bool used = c == columns.label || c == columns.nameButton || c == columns.fieldButton ||
                      std::find(alsoUsed.begin(), alsoUsed.end(), c) != alsoUsed.end();
    if (!used) canvas->setColumnWidth(c, 7);
  }
  canvas->setColumnWidth(columns.entry + 1, 1, true);
}

pngComponent* MessageFileKeywordPage::addIdentifier(unsigned char position, unsigned long labelId, uint32_t row) {
  auto* fields = recordFields(keyword, "P", 0, kMsgIdentifierLength);
  auto* component = new ChoiceTextFieldComponent(keyword, kwPosition{position}, fields);
  kwTextOrFieldNameParameterGui::Parts parts;
  parts.nameSource = fields;
  parts.label = new kwStaticText(kwResourceText(labelId), canvas.get(), columns.label, row);
  parts.textButton = nameMode = modeButton(canvas.get(), false, columns.nameButton, row);
  parts.fieldButton = fieldMode = modeButton(canvas.get(), true, columns.fieldButton, row);
  parts.edit = identifier = new kwTextComboBox(canvas.get(), columns.entry, row);
  parts.maxLength = kMsgNameLength;
  parts.textKind = 19;
  parts.textModeText = IString("MSG0001");
  parts.validation = new kwMessageIdValidation(0, 0);
  parts.converter = new kwUpperCaseConverter;
  component->setGui(new kwTextOrFieldNameParameterGui(component, parts));
  addParameterGui(selector, component);
  return component;
}

kwQualifiedNameComponent* MessageFileKeywordPage::addMessageFile(uint32_t row, const char* usages, int excludeOwner) {
  // The row's own pair of mode buttons, apart from the other rows' pairs.
  auto modeButtons = [&](MessageFileNameGui::Row& r, uint32_t at) {
    r.nameButton = modeButton(canvas.get(), false, columns.nameButton, at);
    r.fieldButton = modeButton(canvas.get(), true, columns.fieldButton, at);
    r.nameButton->button()->setGroup(at);
    r.fieldButton->button()->setGroup(at);
  };
  // Library and file may each be a program field of ten characters.
  kwRecordFieldList* libraryFields = recordFields(keyword, usages, excludeOwner, kMsgNameLength);
  kwRecordFieldList* fileFields = recordFields(keyword, usages, excludeOwner, kMsgNameLength);
  MessageFileNameGui::Row libraryRow;
  libraryRow.labelOrSwitch = librarySwitch = new kwCheckBox(kwResourceText(kMsgLibraryText),
                                                            static_cast<long>(kMsgLibraryText), canvas.get(),
                                                            columns.label, row);
  // Made before the row's mode buttons, so that Tab takes the user from
  // the switch (or label) to the entry it stands for.
  libraryRow.edit = library = new kwTextComboBox(canvas.get(), columns.entry, row);
  modeButtons(libraryRow, row);
  libraryRow.fields = libraryFields;
  libraryRow.fieldDefault = "$NEW$LIB$";
  auto* libraryGui = new MessageFileNameGui(libraryRow, new kwLibraryNameValidation(0), true);
  MessageFileNameGui::Row fileRow;
  fileRow.labelOrSwitch = new kwStaticText(kwResourceText(kMsgFileText), canvas.get(), columns.label, row + 1);
  fileRow.edit = file = new kwTextComboBox(canvas.get(), columns.entry, row + 1);
  modeButtons(fileRow, row + 1);
  fileNameMode = fileRow.nameButton;
  fileFieldMode = fileRow.fieldButton;
  fileRow.fields = fileFields;
  fileRow.fieldDefault = "$NEW$FILE$";
  auto* fileGui = new MessageFileNameGui(fileRow, new kwFileNameValidation(0), false);
  auto* component =
      new kwQualifiedNameComponent(keyword, static_cast<par_type>(kMessageFileKind), libraryFields, fileFields);
  component->addGuis(libraryGui, fileGui);
  return component;
}

// CHCCTL(choice &control [identifier [library/]file]): choice and control
// field above the frame of the message's rows, its selector on the frame.
CHCCTL_KeywordPage::CHCCTL_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : MessageFileKeywordPage(parent, keyword),
      box(std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this)),
      choiceCanvas(std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this)) {
  addToCell(choiceCanvas.get(), 2, 2, 4, 1);
  IMultiCellCanvas* choiceRows = choiceCanvas.get();
  addLabel(kMsgChoiceNumberText, 2, 1, choiceRows);
  auto* choice = new kwNumberComponent(keyword, static_cast<par_type>(87));
  number = new kwSpinControl(choiceRows, 1, 99, 4, 1);
  choice->setGui(new IntegerSpinGui(choice, number, new kwWidgetEventHandler(nullptr), 1));
  addWidget(choice);
  // The control field: a hidden one-digit field of the record.
  addLabel(kMsgControlFieldText, 2, 2, choiceRows);
  control = addFieldName(nullptr, 2, 'Y', 1, "$NEW$FLD$", 2, 4, choiceRows);
  choiceRows->setColumnWidth(5, 0, true);

  addToCell(box.get(), 2, 4, 4, 4);
  columns = {2, 4, 5, 6};
  selector = new kwComponentSelector(this, kMsgMessageText, 3, 4, 1, 1, 0);
  addCanvas(3, 6, 2);
  addIdentifier(3, kChoiceMessageIdText, 1);
  addParameterGui(selector, addMessageFile(2));
  sizeCanvas();
  canvas->setColumnWidth(1, 14);
  setSizes({{1, 7}, {2, 7}, {5, 7}, {6, 7}}, {{1, 7}, {3, 7}, {5, 7}, {7, 7}, {8, 7}});
  setColumnWidth(4, 7, true);
  setHelpId(kChcctlHelp);
}

CHCCTL_KeywordPage::~CHCCTL_KeywordPage() = default;

// SFLCHCCTL([identifier [library/]file]): the selector on the frame of the
// message's rows.
SFLCHCCTL_KeywordPage::SFLCHCCTL_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : MessageFileKeywordPage(parent, keyword), box(std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this)) {
  columns = {1, 3, 4, 5};
  addToCell(box.get(), 2, 2, 4, 4);
  selector = new kwComponentSelector(this, kSubfileMessageText, 3, 2, 1, 1, 0);
  addCanvas(3, 4, 2);
  addIdentifier(1, kSubfileMessageIdText, 1);
  addParameterGui(selector, addMessageFile(2));
  sizeCanvas();
  setSizes({{1, 7}, {2, 7}, {5, 7}, {6, 7}}, {{1, 7}, {5, 7}, {6, 7}});
  setColumnWidth(4, 0, true);
  setHelpId(kSflchcctlHelp);
}

SFLCHCCTL_KeywordPage::~SFLCHCCTL_KeywordPage() = default;

// MSGID(*NONE) or MSGID([prefix] identifier [library/]file).
MSGID_KeywordPage::MSGID_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : MessageFileKeywordPage(parent, keyword), box(std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this)) {
  // The identifier's row holds the prefix's switch and entry between its
  // label and its mode buttons.
  columns = {2, 6, 7, 8};
  constexpr uint32_t kPrefixBoxColumn = 3, kPrefixEntryColumn = 4;
  // A new keyword reads as MSGID(*NONE) before anything is shown.
  if (keyword && !keyword->findParameter(static_cast<unsigned short>(1)))
    keyword->createParameter(kMsgNoneToken, 0, 0);

  auto* group = new kwSelectorGroupComponent;
  auto* noneSelector = new kwMSGID_ComponentSelector(this, "*NONE", 4, 2, keyword);
  noneSelector->setBoxFollowsEnabled(0);
  none = noneSelector;
  addHeldComponent(group, none, new kwKeywordTokenComponent(keyword, kMsgNoneToken));

  selector = new kwMSGID_ComponentSelector(this, kMsgMessageText, 4, 4, keyword);
  addCanvas(4, 7, 2);
  // Neither the identifier nor the file may be the field the keyword is on.
  auto* fields = recordFields(keyword, "HPBO", 1, kMsgIdentifierLength);
  auto* component = new MSGID_NameComponent(keyword, fields);
  MSGID_FieldNameGui::Widgets w;
  w.fields = fields;
  w.label = new kwStaticText(kwResourceText(kMsgidIdentifierText), canvas.get(), columns.label, 1);
  w.prefixBox = new kwCheckBox(kwResourceText(kMsgPrefixText), MSGID_FieldNameGui::kPrefixBoxValue, canvas.get(),
                              kPrefixBoxColumn, 1);
  w.prefixEntry = new kwTextControl(canvas.get(), kPrefixEntryColumn, 1);
  w.nameButton = nameMode = modeButton(canvas.get(), false, columns.nameButton, 1);
  w.fieldButton = fieldMode = modeButton(canvas.get(), true, columns.fieldButton, 1);
  w.edit = identifier = new kwTextComboBox(canvas.get(), columns.entry, 1);
  identifierGui_ = new MSGID_FieldNameGui(component, w);
  component->setGui(identifierGui_);
  addHeldComponent(group, selector, component);
  kwQualifiedNameComponent* messageFile = addMessageFile(2, "HPBO", 1);
  addHeldComponent(group, selector, messageFile);
  sizeCanvas({kPrefixBoxColumn, kPrefixEntryColumn});
  // The message's box holds its selector on its top edge and the canvas.
  addToCell(box.get(), 2, 4, 6, 6);
  setSizes({{1, 7}, {3, 7}, {6, 7}, {8, 7}}, {{1, 7}, {3, 7}, {6, 7}, {8, 7}, {10, 7}});
  setColumnWidth(5, 0, true);
  setRowHeight(11, 1, true);  // the room below goes under the box
  setHelpId(kMsgidHelp);
}

MSGID_KeywordPage::~MSGID_KeywordPage() = default;
