// The pages of the keywords that make a field a selection field (the
// single-choice and multiple-choice fields and the push-button field), of
// the subfile selection lists and of a mouse button. Each shows the options (restore cursor, selection indicators, the
// automatic enter and select of a single choice) and the number of columns
// or rows and the gutter of its choices.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "forms/sheetpages/kit/hosting.h"
#include "platform/win/exports.h"

class kw3StatesGui;
class kwComboBox;
class kwComponentSelector;
class kwNameSource;
class kwRadioButton;
class kwSpinControl;
class kwTextComboBox;

class PLAT_TEST_EXPORT ChoiceFieldKeywordPage : public KeywordWidgetPage {
 public:
  // The three-state options in page order (restore cursor, then selection
  // indicators), the token lists and the number options (columns, rows,
  // gutter).
  kw3StatesGui* optionGui(int i) const { return i >= 0 && i < 2 ? options[i] : nullptr; }
  kwComboBox* tokenList(int i) const { return i >= 0 && i < 2 ? lists[i] : nullptr; }
  kwComponentSelector* listSelector(int i) const { return i >= 0 && i < 2 ? listSelectors[i] : nullptr; }
  kwComponentSelector* numberSelector(int i) const { return i >= 0 && i < 3 ? numberSelectors[i] : nullptr; }
  kwSpinControl* numberSpin(int i) const { return i >= 0 && i < 3 ? spins[i] : nullptr; }

 protected:
  ChoiceFieldKeywordPage(IWindow* parent, KeywordNode* keyword);
  ~ChoiceFieldKeywordPage() override;
  // A record of the file by its name, the keyword's parameter of kind 34.
  // followRecord: a new name renames the record named (MNUBARDSP).
  kwTextComboBox* addRecordName(uint32_t column, uint32_t row, bool followRecord = false);
  // A choice's number (kind 87), labelled at (2, 2), its spin in the column
  // given.
  kwSpinControl* addChoiceNumber(uint32_t spinColumn);
  // A choice's text at the parameter's place, labelled in column 2 of the
  // row: the two mode buttons from the column given, the entry after them.
  struct ChoiceText {
    kwRadioButton* textButton = nullptr;
    kwRadioButton* fieldButton = nullptr;
    kwTextComboBox* edit = nullptr;
  };
  // label 0: the choice text's own.
  ChoiceText addChoiceText(unsigned char position, uint32_t row, uint32_t buttonColumn, int maxLength,
                           unsigned long label = 0);
  void addOption(const char* first, const char* second, unsigned long textId, uint32_t row);
  void addTokenList(unsigned long textId, uint32_t row, const char* fallback,
                    std::initializer_list<std::pair<unsigned long, const char*>> entries);
  // Columns, rows and gutter from the row given, two rows apart.
  void addNumbers(uint32_t firstRow);
  void layOut(uint32_t lastRow, unsigned long help);
  // Fixed widths of columns and heights of rows, as (number, pixels).
  using Sizes = std::initializer_list<std::pair<unsigned long, unsigned long>>;
  void setSizes(Sizes columnWidths, Sizes rowHeights);
  // A label of the page's own (on the canvas given, else on the page): a
  // static text given to a GUI would show the GUI's value.
  void addLabel(unsigned long textId, uint32_t column, uint32_t row, IMultiCellCanvas* on = nullptr);
  // A hidden numeric field of the record named at the parameter's place
  // (0: the first field reference), its entry in the cell given; under the
  // selector when one is given. fieldDefault names the new field offered,
  // written when the entry is left empty.
  kwTextComboBox* addFieldName(kwComponentSelector* selector, unsigned char position, char dataType, int length,
                               const char* fieldDefault, uint32_t row, uint32_t column = 4,
                               IMultiCellCanvas* on = nullptr);
  // Restore cursor and selection indicators two rows apart; automatic
  // select in the row given.
  void addCursorAndIndicators(uint32_t firstRow);
  void addAutoSelect(uint32_t row);

 private:
  std::vector<std::unique_ptr<IWindow>> labels;
  std::unique_ptr<kwNameSource> recordNames;
  tokens token(const char* name) const;
  kw3StatesGui* options[2] = {nullptr, nullptr};
  kwComboBox* lists[2] = {nullptr, nullptr};
  kwComponentSelector* listSelectors[2] = {nullptr, nullptr};
  kwComponentSelector* numberSelectors[3] = {nullptr, nullptr, nullptr};
  kwSpinControl* spins[3] = {nullptr, nullptr, nullptr};
  int optionCount = 0, listCount = 0;
};

class PLAT_TEST_EXPORT SNGCHCFLD_KeywordPage : public ChoiceFieldKeywordPage {
 public:
  SNGCHCFLD_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class PLAT_TEST_EXPORT MLTCHCFLD_KeywordPage : public ChoiceFieldKeywordPage {
 public:
  MLTCHCFLD_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class PLAT_TEST_EXPORT PSHBTNFLD_KeywordPage : public ChoiceFieldKeywordPage {
 public:
  PSHBTNFLD_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// The options of a subfile's multiple-choice selection list and the
// hidden field that receives the number of choices made.
class PLAT_TEST_EXPORT SFLMLTCHC_KeywordPage : public ChoiceFieldKeywordPage {
 public:
  SFLMLTCHC_KeywordPage(IWindow* parent, KeywordNode* keyword);
  kwComponentSelector* fieldSelector() const { return countSelector; }
  kwTextComboBox* fieldEntry() const { return countEntry; }

 private:
  kwComponentSelector* countSelector = nullptr;
  kwTextComboBox* countEntry = nullptr;
};

// Where a menu bar is shown: the menu-bar record with the fields of its
// choice and of the pull-down's input; in the menu bar's own record only
// the pull-down field.
class PLAT_TEST_EXPORT MNUBARDSP_KeywordPage : public ChoiceFieldKeywordPage {
 public:
  MNUBARDSP_KeywordPage(IWindow* parent, KeywordNode* keyword);
  kwTextComboBox* recordNameEntry() const { return recordEntry; }
  kwTextComboBox* choiceFieldEntry() const { return choiceEntry; }
  kwTextComboBox* pulldownFieldEntry() const { return pulldownEntry; }
  kwComponentSelector* pulldownFieldSelector() const { return pulldownSelector; }

 private:
  kwTextComboBox* recordEntry = nullptr;
  kwTextComboBox* choiceEntry = nullptr;
  kwTextComboBox* pulldownEntry = nullptr;
  kwComponentSelector* pulldownSelector = nullptr;
};

// A mouse button's event or pair of events, the event id it stands for and
// whether the events are queued.
class PLAT_TEST_EXPORT MOUBTN_KeywordPage : public ChoiceFieldKeywordPage {
 public:
  MOUBTN_KeywordPage(IWindow* parent, KeywordNode* keyword);
  kwComboBox* eventList(int i) const { return i >= 0 && i < 2 ? events[i] : nullptr; }
  kwComponentSelector* secondEventSelector() const { return secondSelector; }
  kwComboBox* eventKeyList() const { return keys; }

 private:
  kwComboBox* events[2] = {nullptr, nullptr};
  kwComboBox* keys = nullptr;
  kwComponentSelector* secondSelector = nullptr;
};

// One choice of a selection field: its number, its text (a literal or a
// program field's "&NAME") and, for a push button, the command key it
// stands for; a choice may start a new line (*SPACEB).
class PLAT_TEST_EXPORT ChoiceKeywordPage : public ChoiceFieldKeywordPage {
 public:
  kwSpinControl* choiceNumber() const { return number; }
  kwTextComboBox* choiceTextEntry() const { return textEntry; }
  kwRadioButton* textModeButton() const { return textMode; }
  kwRadioButton* fieldModeButton() const { return fieldMode; }
  kwComponentSelector* spaceBeforeSelector() const { return spaceBefore; }

 protected:
  // The number's spin in the column given; the text at the parameter's
  // place in the row given, its mode buttons from the column given.
  ChoiceKeywordPage(IWindow* parent, KeywordNode* keyword, uint32_t numberColumn, unsigned char textPosition,
                    uint32_t textRow, uint32_t buttonColumn, int maxLength, unsigned long textLabel = 0);
  void addSpaceBefore(uint32_t row);

 private:
  kwSpinControl* number = nullptr;
  kwTextComboBox* textEntry = nullptr;
  kwRadioButton* textMode = nullptr;
  kwRadioButton* fieldMode = nullptr;
  kwComponentSelector* spaceBefore = nullptr;
};

// One choice of a menu bar: its number, the pull-down record it opens, its
// text (or the field that holds it) and the optional field that returns
// the choice made in the pull-down.
class PLAT_TEST_EXPORT MNUBARCHC_KeywordPage : public ChoiceKeywordPage {
 public:
  MNUBARCHC_KeywordPage(IWindow* parent, KeywordNode* keyword);
  kwTextComboBox* recordNameEntry() const { return recordEntry; }
  kwTextComboBox* returnFieldEntry() const { return returnEntry; }
  kwComponentSelector* returnFieldSelector() const { return returnSelector; }

 private:
  kwTextComboBox* recordEntry = nullptr;
  kwTextComboBox* returnEntry = nullptr;
  kwComponentSelector* returnSelector = nullptr;
};

class PLAT_TEST_EXPORT CHOICE_KeywordPage : public ChoiceKeywordPage {
 public:
  CHOICE_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// A choice's accelerator key text (shown beside the choice).
class PLAT_TEST_EXPORT CHCACCEL_KeywordPage : public ChoiceKeywordPage {
 public:
  CHCACCEL_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class PLAT_TEST_EXPORT PSHBTNCHC_KeywordPage : public ChoiceKeywordPage {
 public:
  PSHBTNCHC_KeywordPage(IWindow* parent, KeywordNode* keyword);
  kwComponentSelector* commandKeySelector() const { return keySelector; }
  kwComboBox* commandKeyList() const { return keys; }

 private:
  kwComponentSelector* keySelector = nullptr;
  kwComboBox* keys = nullptr;
};

// The options of a subfile's single-choice selection list.
class PLAT_TEST_EXPORT SFLSNGCHC_KeywordPage : public ChoiceFieldKeywordPage {
 public:
  SFLSNGCHC_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
