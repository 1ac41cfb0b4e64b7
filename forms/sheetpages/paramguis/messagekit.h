// Kit parts of the pages that name a message: a choice's text or message
// identifier that is either a literal or a program field ("&NAME"), and
// MSGID's identifier with its optional three-character prefix, shown in
// one entry as "PFX+0001" and written as two parameters.
#pragma once

#include <memory>

#include "forms/sheetpages/paramguis/multiname.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "platform/win/exports.h"

class kwCheckBox;
class kwMSGID_MessageIdValidation;
class kwMessageIdPrefixValidation;
class kwNameSource;
class kwRadioButton;
class kwTextControl;

// A literal or a field name at the component's place; a field named that
// the record lacks is made by the field list (owned).
class ChoiceTextFieldComponent : public ChoiceTextComponent {
 public:
  ChoiceTextFieldComponent(KeywordNode* keyword, kwPosition at, kwNameSource* fields);
  ~ChoiceTextFieldComponent() override;
  int store(pngGui* gui) override;
  kwNameSource* fields() const { return fieldList.get(); }

 private:
  std::unique_ptr<kwNameSource> fieldList;
};

// The identifier of MSGID: kind 19, 21 behind a prefix (kind 20, written
// in front of it) or 68 for a field. Its GUI's value is "PFX+ID" or "ID".
class PLAT_TEST_EXPORT MSGID_NameComponent : public kwMultiNameComponent {
 public:
  static constexpr int kIdentifier = 19, kPrefix = 20, kPrefixedIdentifier = 21, kField = 68;
  MSGID_NameComponent(KeywordNode* keyword, kwNameSource* fields);
  ~MSGID_NameComponent() override;
  int parameterKind() override;
  ND_Parm* findParameter(int exact) override;
  void load(pngGui* gui) override;
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  void setActive(int on, int keepParameter) override;
  // Splits "PFX+ID" into its prefix (empty without "+") and identifier.
  static void split(const IString& text, IString& prefix, IString& identifier);

 private:
  // Writes identifier and prefix; 1 when the keyword changed.
  int write(const IString& text);
  ND_Parm* shown;  // the composed value handed to the GUI
};

// The identifier entry with its name and field modes, the prefix box and
// the prefix entry.
class PLAT_TEST_EXPORT MSGID_FieldNameGui : public kwMultiFieldNameParameterGui {
 public:
  static constexpr long kPrefixBoxValue = 11018;
  struct Widgets {
    kwNameSource* fields = nullptr;  // not owned
    kwWidget* label = nullptr;
    kwCheckBox* prefixBox = nullptr;
    kwTextControl* prefixEntry = nullptr;
    kwRadioButton* nameButton = nullptr;
    kwRadioButton* fieldButton = nullptr;
    kwTextComboBox* edit = nullptr;
  };
  MSGID_FieldNameGui(pngComponent* owner, const Widgets& widgets);
  ~MSGID_FieldNameGui() override;

  kwValidation* validation() override;
  int validateWidget(kwWidget* widget) override;
  void showValue(ND_Parm* value) override;
  ND_Parm* value() override;
  ND_Parm* sourceValue() override;
  void selected(long value) override;
  void deselected(long value) override;
  void showValidationError(unsigned long code) override;
  void buttonPressed(kwWidget* button) override;

  int prefixOn() const;
  IString prefixText() const;
  kwCheckBox* prefixCheckBox() const { return prefixBox; }
  kwTextControl* prefixField() const { return prefixEntry; }

 private:
  MSGID_FieldNameGui(pngComponent* owner, const Widgets& widgets, kwMSGID_MessageIdValidation* check);
  // "PFX+" in front of the identifier while the prefix is on.
  ND_Parm* withPrefix(ND_Parm* identifier);
  void prefixSwitched(int on);
  // The identifier entry's room: a field name, four digits behind a
  // prefix, or a whole identifier.
  void applyLimit();
  kwCheckBox* prefixBox;
  kwTextControl* prefixEntry;
  kwMSGID_MessageIdValidation* identifierCheck;  // owned by the base
  std::unique_ptr<kwMSGID_MessageIdValidation> prefixKeys;
  std::unique_ptr<kwMessageIdPrefixValidation> prefixCheck;
  int prefixFailed = 0;
};
