// Keyword pages of values: RANGE's low and high values, VALUES's list,
// COMP's operator and value, and a name chosen from a list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/win/exports.h"

class kwRadioButton;
class kwTextControl;
class kwVALUES_Component;

// RANGE: each value written as typed when the user leaves its entry.
class PLAT_TEST_EXPORT RANGE_KeywordPage : public KeywordWidgetPage {
 public:
  static constexpr unsigned long helpPanel = 28150;
  RANGE_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~RANGE_KeywordPage() override;
  kwTextControl& lowValue() { return *low; }
  kwTextControl& highValue() { return *high; }

 private:
  std::vector<std::unique_ptr<IWindow>> labels;
  kwTextControl* low = nullptr;
  kwTextControl* high = nullptr;
};

// VALUES: the list of the values a field takes. A value picked in the list
// is edited in the entry; New adds the value typed (or a new one, picked
// for editing), Delete removes the picked one, Sort puts them in order
// (numbers by value). The list is written whole each time, and the field's
// value texts follow its values.
class PLAT_TEST_EXPORT VALUES_KeywordPage : public KeywordInputPage {
 public:
  static constexpr unsigned long helpPanel = 28193, addId = 10265, removeId = 10267, sortId = 11055;
  VALUES_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~VALUES_KeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IListBox& valueList() { return *list; }
  IEntryField& valueEntry() { return *entry; }
  IPushButton& button(unsigned long id) { return id == addId ? *add : id == removeId ? *remove : *sort; }
  // The value being edited in the entry; -1 for none.
  long pickedValue() const { return picked; }

 protected:
  void controlCommand(unsigned long command) override;
  void controlSelected(IWindow* control) override;
  void controlLeft(IWindow* control, Leave why) override;

 private:
  void write(const std::vector<std::string>& values, bool reordered = false);
  std::vector<std::string> shownValues() const;
  // The entry's text as a value: a text as a literal; empty for none and
  // for a value that does not fit the field (its message shown).
  std::string typedValue();
  // An edit of the picked value is written; 1 when the list changed.
  int takeEdit(std::vector<std::string>& values);
  void pick(long at);
  std::unique_ptr<IListBox> list;
  std::unique_ptr<IEntryField> entry;
  std::unique_ptr<IPushButton> add, remove, sort;
  // Writes the sorted values into the parameters by their places.
  std::unique_ptr<kwVALUES_Component> valueWriter;
  long picked = -1;
};

// COMP: a relational operator, one of eight radio buttons written by the
// kit's operator component, and the value a field is compared with, in the
// form the field's type wants, written when the user leaves its entry.
class PLAT_TEST_EXPORT COMP_KeywordPage : public KeywordInputPage {
 public:
  static constexpr unsigned long helpPanel = 28172;
  COMP_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~COMP_KeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The button of an operator by the model's code (0 EQ ... 7 GE).
  kwRadioButton& operatorButton(int code) { return *operators[static_cast<size_t>(code)]; }
  IEntryField& valueEntry();

 private:
  kwComponentRegistry parts;
  kwRadioButton* operators[8] = {};
  kwTextControl* value = nullptr;
};

namespace kwpages {
PropertiesPage* makeComparisonPage(IWindow* parent, KeywordNode* keyword);
PropertiesPage* makeRangePage(IWindow* parent, KeywordNode* keyword);
PropertiesPage* makeValuesPage(IWindow* parent, KeywordNode* keyword);
}
