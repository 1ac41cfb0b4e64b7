// The prompt windows: one DDS line shown as labelled column fields, the
// whole line and the ruler; OK writes the line back and moves on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "dds/ddsparser/fieldchecks.h"
#include "dds/ddsparser/parserstate.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

namespace ddsparser {

class PromptWindow;

// The overwrite switch of the text fields (true) or the character fields.
PLAT_TEST_EXPORT bool overwriteSwitch(bool textFields);

// What a column field does with its text: the form it takes in the line and
// the column check it must pass.
enum class FieldForm { Character, Name, Number, Length, Indicator, ConditionName, Functions, WholeLine };

struct FieldSpec {
  unsigned long id;
  int firstColumn;  // 1-based
  int width;
  FieldForm form;
  ColumnCheck check;  // null: always valid
};

// The state both field families share.
struct PromptFieldState {
  PromptWindow* window = nullptr;
  int sourceType = 0;
  int error = 0;
  unsigned long lastMessage = 0;
  unsigned long shownMessage = 0;
  int overwrite = 1;
  int checkEnabled = 0;
  // The text the field was last checked with: a character field that shows
  // another is checked again when it is entered.
  std::string checkedText;
};

// A group's heading or column-number text: the resource text without its
// trailing blanks, as wide as its text plus 5 and a character height plus 2.
class PromptLabel : public IStaticText {
public:
  PromptLabel(unsigned long id, IWindow* parent, const std::string& text);
};

// What both field families share: the columns they edit, their line form,
// their check and how they report a faulty value.
template <class Control>
class PLAT_TEST_EXPORT PromptField : public Control {
public:
  PromptField(PromptWindow* window, const FieldSpec& spec, IWindow* parent);
  const FieldSpec& spec() const { return spec_; }
  PromptFieldState& state() { return state_; }
  // The text in the form it takes in the line.
  virtual std::string lineText(const std::string& text) const;
  // The column check of the text: 0 or a DDS message number.
  virtual unsigned long check(const std::string& text) const;
  void validate(int what);
  // The check while typing: of the text in the form the line takes it.
  void validateTyped();
  void reformat(int what);
  // Shows the last message of the check, or clears it (see showFieldError).
  void showError(int what);
  // The colours of the field's family when no check marks it.
  void showNormalColours();
  // The family's normal colours from now on (the fields' style colours).
  static void setNormalColours(const IColor& text, const IColor& back);

private:
  void keepCheck(unsigned long message, const std::string& text, int what);
  FieldSpec spec_;
  PromptFieldState state_;
};

// A one-column field: the character or a pick from its vocabulary.
class PLAT_TEST_EXPORT PromptCharField : public PromptField<IComboBox> {
public:
  PromptCharField(PromptWindow* window, const FieldSpec& spec, IWindow* parent, const char* vocabulary);
};

class CheckedCharField : public PromptCharField {
public:
  using PromptCharField::PromptCharField;
  void setVocabulary(const char* vocabulary);
};

// A field of several columns.
class PLAT_TEST_EXPORT PromptTextField : public PromptField<IEntryField> {
public:
  PromptTextField(PromptWindow* window, const FieldSpec& spec, IWindow* parent);
};

class CheckedTextField : public PromptTextField {
public:
  using PromptTextField::PromptTextField;
};

class PLAT_TEST_EXPORT PromptWindow : public IFrameWindow {
public:
  PromptWindow(unsigned long windowId, DocumentState* state, int sourceType, const std::string& ruler);
  ~PromptWindow() override;
  // Builds the groups of the window's class; run once after construction.
  void buildGroups();
  void showForLine(QuilletCONTEXT* context, tele* element, int insert);
  void focusFirstField();
  // The editor's style "FONT.?" colours the fields (text before the slash,
  // background after it); without a usable style they keep their colours.
  void applyStyleColours(QuilletCONTEXT* context);
  virtual bool isValid() { return true; }
  void setStatementMode(bool on);
  void setOverwriteMark(bool on);
  void setColumnText(const std::string& text);
  void loadFieldsFromLine();
  void storeFieldInLine(IWindow* field);
  void lineFieldChanged();
  void setMessageText(const std::string& text);
  unsigned long showFieldError(PromptFieldState& field, IWindow* control, int force);
  bool okCommand();
  bool cancelCommand();

  // What a test or the harness reads.
  const std::string& shownText() const { return shown_; }
  std::string lineFieldText() const;
  bool statementMode() const { return statement_; }
  bool insertMode() const { return insert_; }
  tele* element() const { return element_; }
  std::string messageText() const;
  IWindow* field(unsigned long id) const { return windowWithId(id); }
  IHTMLHelpWindow* helpWindow() const { return helpWindow_.get(); }

protected:
  // The groups of this window's class, in their rows (grid, column).
  struct GroupPlace {
    unsigned long group;
    int row;
    int column;
  };
  virtual std::vector<GroupPlace> groups() const = 0;

private:
  void buildGroup(unsigned long group, IMultiCellCanvas* grid, int column);
  void addField(IWindow* control, const FieldSpec& spec);
  std::string columns(int first, int width) const;
  void placeWindow();

  struct Handlers;
  std::unique_ptr<Handlers> handlers_;
  std::unique_ptr<IMerrowHelpWindow> helpWindow_;
  DocumentState* doc_;
  int sourceType_;
  bool statement_ = true;
  std::string ruler_;
  bool insert_ = false;
  QuilletCONTEXT* context_ = nullptr;
  tele* element_ = nullptr;
  std::string shown_;
  bool loading_ = false;
  IMultiCellCanvas* main_ = nullptr;
  IMultiCellCanvas* rows_[3] = {};
  IEntryField* rulerField_ = nullptr;
  IEntryField* lineField_ = nullptr;
  IStaticText* message_ = nullptr;
  IStaticText* mark_ = nullptr;
  IStaticText* columnText_ = nullptr;
  std::vector<std::pair<IWindow*, FieldSpec>> fields_;
  std::vector<IWindow*> texts_;  // the texts of the column fields but the condition's
};

class LfPromptWindow : public PromptWindow {
public:
  using PromptWindow::PromptWindow;
protected:
  std::vector<GroupPlace> groups() const override;
};
class PfPromptWindow : public LfPromptWindow {
public:
  using LfPromptWindow::LfPromptWindow;
protected:
  std::vector<GroupPlace> groups() const override;
};
class IcfPromptWindow : public PfPromptWindow {
public:
  using PfPromptWindow::PfPromptWindow;
protected:
  std::vector<GroupPlace> groups() const override;
};
class DspfPromptWindow : public IcfPromptWindow {
public:
  using IcfPromptWindow::IcfPromptWindow;
protected:
  std::vector<GroupPlace> groups() const override;
};

}  // namespace ddsparser
