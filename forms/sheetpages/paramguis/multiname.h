// Parameters written either as a plain name or constant (the normal mode)
// or as a reference such as an "&" field name (the alternate mode): the
// GUI switches between the modes with two radio buttons, keeps what was
// typed in each, checks and converts by the mode, and may be switched off
// as a whole by a list; the multi-value components write the value and
// report the name they stored.
#pragma once

#include <memory>
#include <string>

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"

class kwNameSource;
class kwRadioButton;
class kwSelectionWidget;
class kwTextComboBox;

class kwMultiNameParameterGui : public kwTextParameterGui {
  KW_ISA(kwMultiNameParameterGui, kwTextParameterGui)
 public:
  struct Parts {
    kwNameSource* fieldList = nullptr;         // not owned
    kwWidget* label = nullptr;                 // or the switch list
    kwRadioButton* normalButton = nullptr;     // both or neither
    kwRadioButton* alternateButton = nullptr;
    kwTextComboBox* edit = nullptr;
    int maxLength = 10;
    IString initialText;                       // the alternate mode's first text
    kwValidation* alternateValidation = nullptr;  // owned
    kwValueConverter* alternateConverter = nullptr;  // owned
    IString normalText;                        // the normal mode's first text
    kwValidation* validation = nullptr;        // the normal mode's, owned
    kwValueConverter* converter = nullptr;     // the normal mode's, owned
  };
  // switchList: the label is a list whose selection switches the
  // parameter on and off; the GUI starts inactive.
  kwMultiNameParameterGui(pngComponent* owner, const Parts& parts, bool switchList = false);
  ~kwMultiNameParameterGui() override;

  kwValidation* validation() override;
  kwValueConverter* converter() override;
  void showValue(ND_Parm* value) override;
  ND_Parm* sourceValue() override;
  ND_Parm* value() override;
  void selected(long value) override;
  void deselected(long value) override;
  void buttonPressed(kwWidget* button) override;
  // The selected mode's button clicked again checks and commits the name.
  void radioClickedAgain(kwWidget* button) override { buttonPressed(button); }
  virtual int isFieldModeText(const IString& text);
  // The component was switched on or off.
  void componentActiveChanged(int on);
  // In field mode, creates the field the entry names (create) when the
  // record has no fitting one, or removes it when the field list made it;
  // the pick list follows.
  void applyField(int create);
  // Fills the edit box's pick list with the field list's names and the
  // field default (field mode only); the entry keeps its text.
  // removeDefault in name mode first removes the field the list made for
  // the field default.
  void refreshList(int removeDefault = 0);
  void rememberText();

  // The field mode's first text (the placeholder of a new field).
  const IString& fieldDefault() const { return initialText; }
  int isAlternateMode() const { return alternate; }
  int isActive() const { return active; }
  kwTextComboBox* editWidget() const { return edit; }

 protected:
  // Takes the parts: the field list, the items in their order (label, mode
  // buttons, entry), the entry's length, the two modes' default texts,
  // checks and converters. Field mode off (on without mode buttons),
  // active.
  void setUp(const Parts& parts);
  kwRadioButton* normalButton() const { return normalButton_; }
  kwRadioButton* alternateButton() const { return alternateButton_; }

 private:
  void applyActive();
  // The pick list refilled: the field list's names, then the field default.
  void fillList();
  kwNameSource* fieldList = nullptr;
  IString spareText, initialText, alternateText, normalText;
  std::unique_ptr<kwValidation> alternateValidation;
  std::unique_ptr<kwValueConverter> alternateConverter;
  kwRadioButton* normalButton_ = nullptr;
  kwRadioButton* alternateButton_ = nullptr;
  kwTextComboBox* edit = nullptr;
  kwSelectionWidget* switchList = nullptr;
  int alternate = 0;
  int active = 1;
};

// The alternate mode is a field reference: a text that begins with "&".
class kwMultiFieldNameParameterGui : public kwMultiNameParameterGui {
 public:
  using kwMultiNameParameterGui::kwMultiNameParameterGui;
  int isFieldModeText(const IString& text) override;
};

// A record name: no mode buttons, checked as a record name, upper case.
class MNUBARDSP_RecordNameGui : public kwMultiNameParameterGui {
 public:
  MNUBARDSP_RecordNameGui(pngComponent* owner, kwNameSource* names, kwWidget* labelOrList,
                                kwTextComboBox* edit, bool switchList = false);
};

// A new field's name: no mode buttons, checked as a field name, upper
// case; "$NEW$" until a name is typed when asked.
class kwMultiNewFieldNameParameterGui : public kwMultiNameParameterGui {
 public:
  kwMultiNewFieldNameParameterGui(pngComponent* owner, kwNameSource* names, kwWidget* labelOrList,
                                  kwTextComboBox* edit, int newName, bool switchList = false);
};

// A field's bare name from the record's fields of a list: checked as a
// field name (a character no name takes is refused as it is typed), upper
// case, no mode buttons, no default.
class FieldNameListGui : public kwMultiNewFieldNameParameterGui {
 public:
  FieldNameListGui(pngComponent* owner, kwNameSource* names, kwWidget* label, kwTextComboBox* edit)
      : kwMultiNewFieldNameParameterGui(owner, names, label, edit, 0) {}
  int checkKey(char character, long position) override;
};

// Writes a name and reports it (without its "&") to followName, which acts
// on what the name designates through the name source (owned).
class kwMultiValueComponent : public kwStringComponent {
 public:
  kwMultiValueComponent(KeywordNode* keyword, kwPosition at, kwNameSource* names)
      : kwStringComponent(keyword, at), nameSource(names) {}
  kwMultiValueComponent(KeywordNode* keyword, par_type kind, kwNameSource* names)
      : kwStringComponent(keyword, kind), nameSource(names) {}
  ~kwMultiValueComponent() override;
  int store(pngGui* gui) override;
  // Switched on, the GUI is in force before the parameter is made, so the
  // parameter gets the GUI's value (its placeholder when nothing is typed).
  void setActive(int on, int keepParameter) override;
  void activeChanged(int on, int keepParameter) override;
  virtual void followName(const IString& name, pngGui* gui) = 0;
  kwNameSource* names() const { return nameSource; }

 protected:
  void reportName(ND_Parm* stored, pngGui* gui);
  kwNameSource* nameSource;
};

// The same for a name whose field gets a length of its own (width).
class kwMultiNameComponent : public kwMultiValueComponent {
 public:
  kwMultiNameComponent(KeywordNode* keyword, kwPosition at, kwNameSource* names, unsigned short width)
      : kwMultiValueComponent(keyword, at, names), width(width) {}
  kwMultiNameComponent(KeywordNode* keyword, par_type kind, kwNameSource* names, unsigned short width)
      : kwMultiValueComponent(keyword, kind, names), width(width) {}
  ND_Parm* createParameter() override;
  // A name without its field yet gets one from the name source.
  void followName(const IString& name, pngGui* gui) override;
  unsigned short width;
};

// A record's name (the menu bar a record shows): a new name typed for the
// record named takes the record with it, so the keyword and its record stay
// in step. The record keeps its name when a record of the new name stands
// already or another keyword of the file names it too, so that no name is
// left without its record.
class RecordNameComponent : public kwMultiValueComponent {
 public:
  RecordNameComponent(KeywordNode* keyword, par_type kind);
  int store(pngGui* gui) override;
  void followName(const IString&, pngGui*) override {}

 private:
  // 1 when a keyword of the file other than this one names the record.
  int namedElsewhere(const std::string& record) const;
};
