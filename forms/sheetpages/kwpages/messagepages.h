// The pages of the keywords that name a message of a message file: a
// selection field's choice control (CHCCTL: the choice, its control field
// and an optional message), a subfile selection list's control field
// (SFLCHCCTL: an optional message) and a field's message (MSGID: *NONE, or
// an identifier, optionally behind a prefix, and its file). The identifier
// is a name or a program field; the file may be qualified by its library.
#pragma once

#include <initializer_list>
#include <memory>

#include "forms/sheetpages/kwpages/choicefieldpages.h"
#include "platform/win/exports.h"

class IGroupBox;
class IMultiCellCanvas;
class kwCheckBox;
class kwComponentSelector;
class kwQualifiedNameComponent;
class kwRadioButton;
class kwTextComboBox;
class MSGID_FieldNameGui;

class PLAT_TEST_EXPORT MessageFileKeywordPage : public ChoiceFieldKeywordPage {
 public:
  // The message rows: identifier and its modes, library switch and name,
  // file name.
  kwTextComboBox* identifierEntry() const { return identifier; }
  kwRadioButton* nameModeButton() const { return nameMode; }
  kwRadioButton* fieldModeButton() const { return fieldMode; }
  kwCheckBox* libraryBox() const { return librarySwitch; }
  kwTextComboBox* libraryEntry() const { return library; }
  kwTextComboBox* fileEntry() const { return file; }
  // The mode buttons of the file's row.
  kwRadioButton* fileNameModeButton() const { return fileNameMode; }
  kwRadioButton* fileFieldModeButton() const { return fileFieldMode; }
  kwComponentSelector* messageSelector() const { return selector; }
  IMultiCellCanvas* messageCanvas() const { return canvas.get(); }

 protected:
  MessageFileKeywordPage(IWindow* parent, KeywordNode* keyword);
  ~MessageFileKeywordPage() override;
  // The canvas of the message rows in the page's cell given; identifierColumn
  // is the canvas column of the identifier's label.
  void addCanvas(uint32_t column, uint32_t row, uint32_t columnSpan);
  // The identifier as a literal of kind 19 or a field ("&NAME") at the
  // parameter's place, in the canvas row given.
  pngComponent* addIdentifier(unsigned char position, unsigned long labelId, uint32_t row);
  // The message file, library/file as one parameter of kind 33, in the
  // canvas rows from the one given; each part's field list of the usages
  // given, without the keyword's own field when excludeOwner.
  kwQualifiedNameComponent* addMessageFile(uint32_t row, const char* usages = "P", int excludeOwner = 0);
  // Columns the page's rows use beyond a row's own are given.
  void sizeCanvas(std::initializer_list<uint32_t> alsoUsed = {});

  // The canvas columns of a message row: its label or switch, the two mode
  // buttons, the entry.
  struct RowColumns {
    uint32_t label = 2, nameButton = 4, fieldButton = 5, entry = 7;
  };
  RowColumns columns;
  std::unique_ptr<IMultiCellCanvas> canvas;
  kwComponentSelector* selector = nullptr;
  kwTextComboBox* identifier = nullptr;
  kwRadioButton* nameMode = nullptr;
  kwRadioButton* fieldMode = nullptr;
  kwCheckBox* librarySwitch = nullptr;
  kwTextComboBox* library = nullptr;
  kwTextComboBox* file = nullptr;
  kwRadioButton* fileNameMode = nullptr;
  kwRadioButton* fileFieldMode = nullptr;
};

class PLAT_TEST_EXPORT CHCCTL_KeywordPage : public MessageFileKeywordPage {
 public:
  CHCCTL_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~CHCCTL_KeywordPage() override;
  kwSpinControl* choiceNumber() const { return number; }
  kwTextComboBox* controlFieldEntry() const { return control; }

 private:
  kwSpinControl* number = nullptr;
  kwTextComboBox* control = nullptr;
  std::unique_ptr<IGroupBox> box;
  std::unique_ptr<IMultiCellCanvas> choiceCanvas;
};

class PLAT_TEST_EXPORT SFLCHCCTL_KeywordPage : public MessageFileKeywordPage {
 public:
  SFLCHCCTL_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~SFLCHCCTL_KeywordPage() override;

 private:
  std::unique_ptr<IGroupBox> box;
};

class PLAT_TEST_EXPORT MSGID_KeywordPage : public MessageFileKeywordPage {
 public:
  MSGID_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~MSGID_KeywordPage() override;
  kwComponentSelector* noneSelector() const { return none; }
  MSGID_FieldNameGui* identifierGui() const { return identifierGui_; }

 private:
  std::unique_ptr<IGroupBox> box;
  kwComponentSelector* none = nullptr;
  MSGID_FieldNameGui* identifierGui_ = nullptr;
};
