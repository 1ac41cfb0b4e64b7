/*
 * Builds the input rows of the field pages and ties each control to a component that reads and
 * writes the FieldNode. The constructors create the controls and wire them to components, GUIs and
 * selectors; placing and refreshing are separate calls left to the caller. The open file in
 * DDSModel decides whether forFile adds an alias row and which keyword token stands for the
 * default value. Null values and the default depend on each other: keepNullDefault brings the
 * field's default in line with its ALWNULL keyword.
 */
#include "forms/sheetpages/props/fieldswitches.h"

#include <algorithm>

#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/enabling.h"
#include "forms/sheetpages/paramguis/fieldguis.h"
#include "forms/sheetpages/paramguis/groups.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "forms/sheetpages/props/fieldnamecomponent.h"
#include "forms/sheetpages/props/formatgroups.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "forms/sheetpages/props/mapvalues.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {

constexpr unsigned long kAliasLabel = 10672, kKeyText = 10961, kNullText = 10962, kDefaultText = 10492,
                        kTextKind = 10351, kHexKind = 10413, kNumberKind = 11595, kDateKind = 10414,
                        kTimeKind = 10415, kTimestampKind = 10416;
constexpr int kNameLength = 10, kAliasLength = 30;

// Asked anew on each call because the token depends on the kind of the open file:
// fieldKeywordToken knows display, printer, physical and logical files and gives TK_UNKNOWN for
// others.
tokens defaultToken() { return fieldKeywordToken(FieldKeyword::defaultValue, DDSModel::ddsType()); }

// The field's ALIAS: its one name as the source writes it. An empty name
// takes the keyword away.
class AliasComponent : public pngNodeComponent {
 public:
  AliasComponent(FieldNode* field, tokens keyword, par_type kind)
      : pngNodeComponent(field), field(field), keyword(keyword), kind(kind) {}
  void load(pngGui*) override {
    if (!gui) return;
    IString text;
    // A missing keyword, a keyword without parameters and a parameter without text all leave the
    // text empty, so the entry is then refreshed to blank instead of keeping an earlier value.
    if (ND_Keyword* k = field->findKeyword(keyword))
      if (ND_Parm* p = k->firstParm; p && p->parmValue.text) text = p->parmValue.text;
    gui->refreshText(&text, 0);
  }
  int store(pngGui*) override {
    if (!gui) return 0;
    const IString typed = *gui->textValue();
    ND_Keyword* k = field->findKeyword(keyword);
    // An empty entry counts as a change only if there was a keyword to delete; with none the
    // result is 0 and the node is untouched.
    if (!typed.length()) {
      if (!k) return 0;
      field->deleteKeywords(keyword);
      return 1;
    }
    // The keyword is created only once there is a name to put in it. One created here may have no
    // parameter yet, which is why both the replacing and the creating branch follow.
    if (!k) k = field->createKeyword(keyword, 0, 0, nullptr);
    if (!k) return 0;
    KeywordNode alias(k);
    if (ND_Parm* p = k->firstParm) {
      // The same name again returns before anything is replaced, so leaving the entry unchanged
      // neither rewrites the parameter nor sends the notification below.
      if (p->parmValue.text && typed == IString(p->parmValue.text)) return 0;
      alias.replaceParameter(p, typed.c_str(), 0);
    } else {
      alias.createParameter(kind, typed.c_str(), 0);
    }
    // Reached only after a parameter was replaced or created, so whoever is notified finds the new
    // alias already in the keyword.
    alias.notifyWithData(changeid::kKeywordChanged, k, 1);
    return 1;
  }
  MNotifier::ChangeId changeId() override { return kShowEveryValue; }

 private:
  FieldNode* field;
  tokens keyword;
  par_type kind;
};

}  // namespace

void useFixedFont(IWindow& control) {
  if (!CommonView::isDBCSDevice()) control.setFont(CommonView::defaultFixedFont());
}

// ---- name and alias ------------------------------------------------------------

FieldNameGroup::FieldNameGroup(IWindow* parent, FieldNode* field, unsigned long nameLabelId)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), name(new FieldNameComponent(field)) {
  auto* nameLabel = new kwStaticText(nameLabelId, this, 1, 1);
  auto* nameText = new kwTextControl(this, 3, 1);
  nameText->setLength(kNameLength, kNameLength);
  name->setGui(new pngTextGui(name, nameLabel, nameText, kNameLength, new kwWidgetEventHandler(nullptr),
                              new kwFieldNameValidation(0, field), new kwUpperCaseConverter));
  useFixedFont(*nameText->control());
  // Column 2 holds no control; it is the gap between the label in column 1 and the entry in column
  // 3.
  setColumnWidth(2, 7);
  setColumnWidth(4, 0, true);
}

FieldNameGroup::FieldNameGroup(IWindow* parent, tokens aliasKeyword, par_type aliasKind, FieldNode* field,
                               unsigned long nameLabelId)
    : FieldNameGroup(parent, field, nameLabelId) {
  // The delegated constructor has already built the name row in row 1, and alias is null until
  // this line. The alias row goes below it, in row 2, with the same columns.
  alias = new AliasComponent(field, aliasKeyword, aliasKind);
  auto* aliasLabel = new kwStaticText(kAliasLabel, this, 1, 2);
  auto* aliasText = new kwTextControl(this, 3, 2);
  aliasText->setLength(kAliasLength, 20);
  alias->setGui(new pngTextGui(alias, aliasLabel, aliasText, kAliasLength, new kwWidgetEventHandler(nullptr),
                               new ALIAS_Validation(field, 1), new kwUpperCaseConverter));
  useFixedFont(*aliasText->control());
}

std::unique_ptr<FieldNameGroup> FieldNameGroup::forFile(IWindow* parent, FieldNode* field,
                                                        unsigned long nameLabelId) {
  // The generic ALIAS token is mapped to the one of the open file. When there is no such keyword
  // the group gets the name row alone, and aliasField then returns null.
  const auto alias = static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_ALIAS));
  if (alias == TK_UNKNOWN) return std::make_unique<FieldNameGroup>(parent, field, nameLabelId);
  return std::make_unique<FieldNameGroup>(parent, alias, static_cast<par_type>(PAR_VALUE_LITERAL), field,
                                          nameLabelId);
}

FieldNameGroup::~FieldNameGroup() {
  // The group owns both components. In a group without the alias row the second delete acts on a
  // null pointer and does nothing.
  delete name;
  delete alias;
}

void FieldNameGroup::placeGuis() {
  name->place();
  if (alias) alias->place();
}

void FieldNameGroup::refresh() { refreshBoth(name, alias); }

kwTextControl* FieldNameGroup::nameField() const {
  // The cast relies on the constructor having given the component a pngTextGui as its GUI. Setting
  // another type of GUI there means changing this too; the same holds for aliasField.
  return static_cast<pngTextGui*>(name->guis().front())->textControl();
}

kwTextControl* FieldNameGroup::aliasField() const {
  if (!alias) return nullptr;
  return static_cast<pngTextGui*>(alias->guis().front())->textControl();
}

// ---- key and null values -------------------------------------------------------

FieldSwitches::FieldSwitches(IMultiCellCanvas* page, FieldNode* field, unsigned long column, unsigned long keyRow,
                             unsigned long nullRow)
    : keyed(new kwCheckBox(pageText(kKeyText), 0, page, static_cast<uint32_t>(column), static_cast<uint32_t>(keyRow))),
      nulls(new kwCheckBox(pageText(kNullText), TK_PF_ALWNULL, page, static_cast<uint32_t>(column),
                           static_cast<uint32_t>(nullRow))),
      key(new kwKeyFieldComponent(field)),
      keySelector(new kwKeywordSelector(keyed)),
      // ALWNULL brings DFT(*NULL) with it and takes it away: the page shows
      // the default anew.
      nullSelector(new kwPageRefreshSelector(nulls)) {
  // The key switch works through its own component and its box carries 0 in place of a keyword
  // token, whereas the null switch works on the ALWNULL keyword through a component group.
  keySelector->addComponent(key);
  nullSelector->addComponent(new kwKeywordComponentGroup(field, TK_PF_ALWNULL));
}

FieldSwitches::~FieldSwitches() {
  delete keySelector;
  delete nullSelector;
}

void FieldSwitches::place() {
  keySelector->place();
  nullSelector->place();
}

void FieldSwitches::refreshKey() { keySelector->refresh(nullptr, 0); }

void FieldSwitches::refreshNull() { nullSelector->refresh(nullptr, 0); }

// Only two of the four combinations change anything: nullable without a default, and not nullable
// with one. A nullable field keeps whatever default it has, and a field with neither keyword stays
// as it is.
void FieldSwitches::keepNullDefault(FieldNode& field) {
  const bool nullable = field.findKeyword(TK_PF_ALWNULL) != nullptr;
  ND_Keyword* dft = field.findKeyword(TK_PF_DFT);
  if (nullable && !dft) {
    field.undelete_DFT_NULL();
  } else if (!nullable && dft) {
    ND_Parm* p = dft->firstParm;
    // The type is checked before the token is read, so a default that holds a text or a number is
    // kept when ALWNULL goes. Only the special value *NULL is taken away.
    if (p && p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == TK_PF_STAR_NULL) field.deleteKeywords(TK_PF_DFT);
  }
}

// ---- the default value ---------------------------------------------------------

namespace {
// The value's column: the next free one of row 1 after the offered buttons.
uint32_t valueColumn(const DefaultValueGroup::Kinds& offered) {
  // Buttons start in column 3. With the first four kinds offered they fill columns 3 to 6 and the
  // value goes to 3 + 4 = 7; with all seven it goes to 10. The count comes from the offered kinds
  // because the entry is created before the buttons.
  return 3 + static_cast<uint32_t>(std::count(offered.begin(), offered.end(), true));
}
}  // namespace

DefaultValueGroup::DefaultValueGroup(IWindow* page, FieldNode* field, const Kinds& offered)
    : IMultiCellCanvas(kwWidget::nextWindowId(), page, page),
      present(new kwCheckBox(pageText(kDefaultText), defaultToken(), this, 1, 1, 1, 1)),
      entry(new kwTextControl(this, valueColumn(offered), 1, 1, 1)),
      selector(new kwKeywordSelector(present)),
      field(field) {
  struct Kind {
    kwDFT_ParameterGui::Button button;
    unsigned long text;
    const char* literal;
    unsigned long flyOver;
  };
  // The order of this table is the order of the buttons on the row. The *NULL button takes its
  // caption from the literal, the others take theirs from the page texts.
  static constexpr Kind kinds[] = {{kwDFT_ParameterGui::tokenButton, 0, "*NULL", 10986},
                                   {kwDFT_ParameterGui::textButton, kTextKind, nullptr, 10351},
                                   {kwDFT_ParameterGui::hexButton, kHexKind, nullptr, 10042},
                                   {kwDFT_ParameterGui::numberButton, kNumberKind, nullptr, 10409},
                                   {kwDFT_ParameterGui::dateButton, kDateKind, nullptr, 10414},
                                   {kwDFT_ParameterGui::timeButton, kTimeKind, nullptr, 10415},
                                   {kwDFT_ParameterGui::timestampButton, kTimestampKind, nullptr, 10416}};
  kwDFT_ParameterGui::Buttons buttons{};
  uint32_t column = 3;
  for (const Kind& k : kinds) {
    // A kind that is not offered keeps a null button and uses up no column, so the buttons stay
    // adjacent. This must agree with the count in valueColumn, or the entry would share a cell
    // with a button or leave a gap.
    if (!offered[static_cast<size_t>(k.button)]) continue;
    buttons[k.button] = new kwToolbarChoiceButton(k.literal ? IString(k.literal) : pageText(k.text), k.button, this,
                                                  column++, 1);
    buttons[k.button]->setFlyOverHelpId(k.flyOver);
  }
  entry->setLength(256, 30);
  useFixedFont(*entry->control());
  auto* group = new kwKeywordComponentGroup(field, defaultToken());
  // The component is created without a GUI because the GUI needs it in its constructor; setGui
  // closes the circle. The check box then reaches the value through selector, keyword group,
  // component and GUI.
  auto* component = new kwDFT_Component(nullptr);
  valueGui = new kwDFT_ParameterGui(component, entry, buttons);
  valueGui->setField(field);
  valueGui->formatSource = mappedValueFormat;
  component->setGui(valueGui);
  group->addComponent(component);
  selector->addComponent(group);
  setColumnWidth(2, 7);
  setColumnWidth(valueColumn(offered), IMultiCellCanvas::defaultCellWidth, true);
}

DefaultValueGroup::~DefaultValueGroup() { delete selector; }

void DefaultValueGroup::placeGuis() { selector->place(); }

void DefaultValueGroup::refresh() {
  // A default the field has stays editable, and removable; a new one only
  // while the field may take it (no float, VARLEN with its length).
  if (!field || field->findKeyword(defaultToken())) {
    // A group without a field also comes this way, since the other branch dereferences the field.
    selector->setEnabled(1);
    selector->refresh(nullptr, 0);
  } else {
    enableUnlessVarlen(*field, *selector);
  }
}
