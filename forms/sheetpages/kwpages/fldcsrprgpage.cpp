#include "forms/sheetpages/kwpages/fldcsrprgpage.h"

#include <utility>

#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/multiname.h"

namespace {
constexpr unsigned long kNextFieldText = 10706, kNotAnInputField = 24946;
constexpr par_type kFieldNameKind = 34;
constexpr unsigned short kNameWidth = 10;

// The cursor can only go on to a field it can enter: a name typed that is
// none of the listed fields is refused with its message.
class NextFieldGui : public FieldNameListGui {
 public:
  NextFieldGui(pngComponent* owner, kwNameSource* names, kwWidget* label, kwTextComboBox* edit)
      : FieldNameListGui(owner, names, label, edit), names(names), edit(edit) {}
  int validateWidget(kwWidget* widget) override {
    if (const int code = FieldNameListGui::validateWidget(widget)) return code;
    if (widget && widget != edit) return 0;
    IString typed = edit->valueAsText();
    typed.strip();
    typed.upperCase();
    if (!typed.length()) return 0;
    for (const IString& listed : names->fillNames())
      if (listed == typed) return 0;
    return static_cast<int>(kNotAnInputField);
  }

 private:
  kwNameSource* names;
  kwTextComboBox* edit;
};
}  // namespace

FLDCSRPRG_KeywordPage::FLDCSRPRG_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordWidgetPage(parent, keyword), group(new IGroupBox(kwWidget::nextWindowId(), this, this)) {
  setHelpId(helpPanel);
  // The record's input and both-way fields, but the keyword's own one: the
  // cursor moves on from it.
  auto* names = new kwRecordFieldList(keyword ? keyword->parentNode() : nullptr);
  names->setExcluded(keyword ? keyword->parentNode() : nullptr);
  auto* component = new kwMultiNameComponent(keyword, kFieldNameKind, names, kNameWidth);
  entry = new kwTextComboBox(this, 6, 5);
  component->setGui(
      new NextFieldGui(component, names, new kwStaticText(kwResourceText(kNextFieldText), this, 4, 5), entry));
  addWidget(component);
  addToCell(group, 2, 2, 7, 6);
  for (unsigned long column : {1ul, 3ul, 5ul, 7ul, 9ul}) setColumnWidth(column, 7);
  for (const auto& [row, height] : {std::pair{1ul, 14ul}, {4ul, 10ul}, {6ul, 7ul}, {8ul, 14ul}})
    setRowHeight(row, height);
  // The room beyond goes right of and below the box.
  setColumnWidth(10, 1, true);
  setRowHeight(9, 1, true);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

FLDCSRPRG_KeywordPage::~FLDCSRPRG_KeywordPage() { delete group; }
