// The kit parts of the field pages: the component that makes a database
// field a key field, the default value (DFT) of a field as a token, a
// text, hexadecimal digits, a number or a date, time or timestamp, and
// VARLEN's allocated length.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/tokenchoice.h"
#include "forms/sheetpages/paramguis/subcomponents.h"

class kwTextControl;
class kwToolbarButton;
class kwHexStringValidation;
class kwTextNumberValidation;
class kwMAPVAL_Validation;
class kwTextLengthValidation;
class kwHexLiteralConverter;
class kwShiftCharConverter;
class kwGraphicLiteralConverter;
class kwQuoteConverter;
class kwIntegerRangeValidation;
class kwSpinControl;

// Switched on, the field gets a key (a key dropped before is taken back,
// with its place and keywords); switched off, its key is dropped and kept.
class kwKeyFieldComponent : public pngComponent {
 public:
  explicit kwKeyFieldComponent(FieldNode* field);
  int store(pngGui*) override { return 0; }
  // Follows the field: active exactly when it has a live key.
  void load(pngGui* gui) override;
  MNotifier::ChangeId changeId() override { return changeid::kKeywordChanged; }
  void setActive(int on, int keepParameter) override;
  // The field's key record, a dropped one included.
  ND_Key* keyRecord(int includeDropped) const;
  // Told after the switch made or dropped the key (the field itself hears
  // nothing of it: the key is announced to its record).
  std::function<void()> changed;

 private:
  FieldNode* field;
};

// DFT's value: the kind buttons choose how it is written; the entry holds
// the text. Kinds: 2 the token *NULL, 6 a quoted text (also a date, time or
// timestamp), 24 hexadecimal digits, 15 a number.
class kwDFT_ParameterGui : public kwTextParameterGui {
 public:
  enum Button { tokenButton, textButton, hexButton, numberButton, dateButton, timeButton, timestampButton, buttonCount };
  using Buttons = std::array<kwToolbarButton*, buttonCount>;
  // buttons: null where the group offers no such kind.
  kwDFT_ParameterGui(pngComponent* owner, kwTextControl* entry, const Buttons& buttons);
  ~kwDFT_ParameterGui() override;
  kwValidation* validation() override;
  kwValueConverter* converter() override;
  void showValue(ND_Parm* value) override;
  ND_Parm* sourceValue() override;
  ND_Parm* value() override;
  void buttonPressed(kwWidget* button) override;
  int parameterKind() override;
  void updateParameterKind() override {}
  // The field whose default it is; found from the keyword's parent when
  // not given.
  void setField(FieldNode* f) { given = f; }
  FieldNode* fieldNode();
  // The pattern a date, time or timestamp default is checked against (the
  // page's; without one the field's sample text with "AM"/"PM").
  std::function<std::string(FieldNode&)> formatSource;
  // Of the offered buttons, those whose kind the field takes (null for
  // the others).
  static Buttons availableKinds(FieldNode& field, Buttons offered);
  kwToolbarButton* button(Button b) const { return buttons[b]; }
  // Takes the kind of the keyword's parameter (before it is shown).
  void followParameter(const ND_Parm* parameter);
  int kind() const { return parameterKind_; }

 private:
  // The template of the value entry's deletions (empty: none).
  void setEntryTemplate(const IString& shape);
  void setLimits();
  void latchOnly(kwToolbarButton* chosen);
  kwTextControl* entry;
  Buttons buttons;
  std::unique_ptr<kwHexStringValidation> hexValidation;
  std::unique_ptr<kwTextNumberValidation> numberValidation;
  std::unique_ptr<kwMAPVAL_Validation> specialValidation;
  std::unique_ptr<kwHexLiteralConverter> hexConverter;
  std::unique_ptr<kwShiftCharConverter> shiftConverter;
  std::unique_ptr<kwGraphicLiteralConverter> graphicConverter;
  ND_Parm* tokenRecord;
  std::unique_ptr<FieldNode> found;
  FieldNode* given = nullptr;
  int latching = 0;
};

// DFT's one parameter: of the GUI's kind; a token is written as one.
class kwDFT_Component : public kwTokenOrTextComponent {
 public:
  explicit kwDFT_Component(KeywordNode* keyword) : kwTokenOrTextComponent(keyword, kwPosition{1}) {}
  ND_Parm* createParameter() override;
  // The GUI takes the kind of the parameter there is, so that the value
  // shown is the one written (a kind chosen before is not forced on it).
  void load(pngGui* gui) override;
  void setActive(int on, int keepParameter) override;

 private:
  void followKeyword();
};

// VARLEN's allocated length in a spin control: 1 up to the length of the
// keyword's field (only 0 for a field of no length), kept by the spin
// control and its range check each time a value is shown.
class kwVARLEN_LengthGui : public kwIntegerParameterGui {
 public:
  kwVARLEN_LengthGui(pngComponent* owner, kwSpinControl* spin, kwHandler* handler);
  void showValue(ND_Parm* value) override;
  kwSpinControl* spinControl() const;

 private:
  kwIntegerRangeValidation* range;
};

class kwComboBox;

// REFSHIFT of a physical-file field: the keyboard shifts the field's type
// allows, in a list filled again only when the type changes (character: A
// D I M N W X; zoned, packed and binary: D I N S Y), a blank entry first
// for none. Other types have no shift: the list is off and keeps its
// entries. A new keyword gets N.
class kwREFSHIFT_ParameterGui : public kwTokenChoiceParameterGui {
 public:
  kwREFSHIFT_ParameterGui(pngComponent* owner, ND_Field* field, kwComboBox* shifts);
  void refresh(ND_Parm* value, int force) override;
  // The shift the keyword names; the blank entry without a keyword.
  void showValue(ND_Parm* value) override;
  kwComboBox* shiftList() const { return shifts; }

 private:
  ND_Field* field;
  kwComboBox* shifts;
  uint8_t lastFieldType = 0xFF;
};
