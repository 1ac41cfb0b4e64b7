// The generic keyword pages: one or two texts, a number, a number with a
// text, a long default value or a grid of check boxes, each written into the
// keyword as soon as the user leaves its control or presses Enter. Every page
// holds one pending check result: an error keeps the keyword as it is (and
// leaving the control brings the stored value back), a warning is shown and
// the value is written.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/win/exports.h"

// Message ids of the generic pages' checks.
namespace kwpagemsg {
constexpr unsigned long kEmptyText = 24019, kInvalidText = 24041, kTooLong = 24940;
}

// A parameter kind by its number.
constexpr par_type parameterKind(int n) { return static_cast<par_type>(n); }

// A text and its quoted form as a DDS literal.
class QuotableText {
 public:
  QuotableText(const char* text, int stripBlanks);
  virtual ~QuotableText() = default;
  // The literal: the text between apostrophes.
  IString quoted() const;
  // The text without the apostrophes at its two ends.
  IString unquoted() const;
  const IString& value() const { return text; }

 private:
  IString text;
};

// The services of every keyword page that edits its keyword directly: the
// pending check result, the load and store operations of numbers and texts,
// and the relay of its controls' events.
class KeywordInputPage : public KeywordPage {
 public:
  KeywordInputPage(IWindow* parent, KeywordNode* keyword);
  KeywordInputPage(unsigned long pageId, IWindow* parent, KeywordNode* keyword);
  ~KeywordInputPage() override;

  virtual int hasValidationError() { return pendingMessageId != 0 && !pendingMessageIsWarning; }
  unsigned long pendingMessage() const { return pendingMessageId; }
  int pendingIsWarning() const { return pendingMessageIsWarning; }

  void storeNumberParameter(ISpinButton* spin, par_type kind, int notify);
  void createNumberParameter(ISpinButton* spin, par_type kind, int notify);
  void loadNumberParameter(ISpinButton* spin, par_type kind, int createIfMissing, long defaultValue);
  // The spacing and skipping keywords of printer files are linked from
  // their owner's record; a new value keeps that link.
  void linkSpacingKeyword();
  void loadTextParameter(IWindow* control, par_type kind, int quoted, int createIfMissing, int stripBlanks,
                         unsigned long defaultTextId);
  void loadTextParameterAt(IWindow* control, unsigned short position, int quoted, int createIfMissing,
                           int stripBlanks, par_type kind, unsigned long defaultTextId);
  // The text writers are the keyword page's (createTextParameterAt,
  // createTextParameter, replaceTextParameter, replaceTextParameterAt,
  // writeTextAt); a parameter as the page shows it:
  static IString shownText(ND_Parm* parameter, int quoted, int stripBlanks);

  // Shows the pending message with the text as first insert (or clears the
  // line) and marks the control while an error or warning is pending.
  void showPending(IWindow* control, const IString& text);

 protected:
  // Called by the relay inside a catch-all.
  virtual void controlLeft(IWindow*, Leave) {}
  virtual void controlEdited(IWindow*) {}
  virtual void controlSelected(IWindow*) {}
  virtual void controlCommand(unsigned long) {}
  // The text of a control that takes text: entry field or multi-line edit.
  static IString textOf(IWindow* control);
  static void setTextOf(IWindow* control, const IString& text);
  IStaticText* addLabel(unsigned long textId, unsigned long column, unsigned long row);
  template <class Control>
  Control* own(Control* control) {
    owned.emplace_back(control);
    return control;
  }
  void watch(IWindow* control) { relay.watch(control); }
  void consumeEnter(IWindow* control) { relay.consumeEnter(control); }
  // A name entry holds upper case: what is typed is raised as it comes.
  void raiseToUpperCase(IWindow* control);
  // Fixed widths of columns and heights of rows, as (number, pixels).
  using Sizes = std::initializer_list<std::pair<unsigned long, unsigned long>>;
  void setSizes(Sizes columnWidths, Sizes rowHeights);
  // A spin button of the page's digits and range, shown at its first value
  // and watched.
  std::unique_ptr<ISpinButton> createSpinControl(int digits, int lowest, int highest, int initial);
  // An optional response indicator (kind 23): a check box that says the
  // keyword has one (at the column given) and the spin button of its number
  // three columns right of it.
  struct OptionalIndicator {
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<ISpinButton> spin;
  };
  void createIndicator(OptionalIndicator& indicator, unsigned long textId, unsigned long column, unsigned long row);
  void showIndicator(OptionalIndicator& indicator);
  // 1 when the control was the indicator's (and the event is taken).
  int indicatorLeft(OptionalIndicator& indicator, IWindow* control, Leave why);
  int indicatorSelected(OptionalIndicator& indicator, IWindow* control);
  // A spin button left: a valid value is stored and announced.
  void spinLeft(ISpinButton* spin, par_type kind, Leave why, int valid, int createIfMissing);
  // The room the page has beyond what its cells need goes right of the
  // column and below the row given, so the controls keep their sizes.
  void fillBeyond(unsigned long column, unsigned long row) {
    setColumnWidth(column + 1, 1, true);
    setRowHeight(row + 1, 1, true);
  }

  unsigned long pendingMessageId = 0;
  int pendingMessageIsWarning = 0;
  int refreshing = 0;
  std::vector<std::unique_ptr<IWindow>> owned;

 private:
  void connect();
  ControlRelay relay;
};

// One text parameter in an entry field.
class PLAT_TEST_EXPORT TextKeywordPage : public KeywordInputPage {
 public:
  TextKeywordPage(IWindow* parent, KeywordNode* keyword);
  // Builds the controls; the configuring constructor calls it after its
  // settings, the notebook shows the page right after.
  virtual void preparePage();
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  virtual par_type parameterType() { return parmType; }
  // A page's own check of a typed text: sets the pending message.
  virtual void validateText(IString&) {}
  // The check of the first or the second text of a page.
  virtual void validatePart(IString& text, int second) {
    if (!second) validateText(text);
  }
  IWindow* textControl() const { return text; }
  IStaticText* labelControl() const { return label; }

  unsigned long labelId = 0;
  par_type parmType = static_cast<par_type>(0);
  unsigned short textLimit = 32;
  int parmRequired = 1, quoted = 0, stripBlanks = 1;
  unsigned long emptyMessageId = kwpagemsg::kEmptyText, invalidMessageId = kwpagemsg::kInvalidText;

 protected:
  virtual IWindow* createTextControl();
  void loadText();
  void storeText();
  // The check while typing of one text; the length test only when limit > 0.
  void checkText(IWindow* control, int required, unsigned long emptyId, unsigned long limit, int second);
  void controlLeft(IWindow* control, Leave why) override;
  void controlEdited(IWindow* control) override;
  IEntryField* entry() const { return dynamic_cast<IEntryField*>(text); }
  IStaticText* label = nullptr;
  IWindow* text = nullptr;
};

// One long text (a default value) in a multi-line field; Enter stores it.
class DefaultValueKeywordPage : public TextKeywordPage {
 public:
  using TextKeywordPage::TextKeywordPage;
  void preparePage() override;

 protected:
  IWindow* createTextControl() override;
};

// Two text parameters. When both parts have the same kind they are told
// apart by position; a text whose kind changes is written again.
class TwoTextKeywordPage : public TextKeywordPage {
 public:
  TwoTextKeywordPage(IWindow* parent, KeywordNode* keyword);
  void preparePage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  virtual par_type parameterType(int index) { return index == 1 ? parmType : secondParmType; }
  virtual par_type parameterTypeFor(const IString&, int index) { return parameterType(index); }
  virtual void validateSecondText(IString&) {}
  void validatePart(IString& text, int second) override {
    if (second)
      validateSecondText(text);
    else
      validateText(text);
  }
  IEntryField* secondTextControl() const { return second.get(); }

  unsigned long secondLabelId = 0;
  par_type secondParmType = static_cast<par_type>(0);
  unsigned short secondTextLimit = 32;
  int secondParmRequired = 1, secondQuoted = 0, secondStripBlanks = 1;
  unsigned long secondEmptyMessageId = kwpagemsg::kEmptyText, secondInvalidMessageId = kwpagemsg::kInvalidText;

 protected:
  // The entry of the second text, made when the page is prepared.
  virtual std::unique_ptr<IEntryField> createSecondTextControl();
  void storeText(IWindow* control);
  void controlLeft(IWindow* control, Leave why) override;
  void controlEdited(IWindow* control) override;
  IStaticText* secondLabel = nullptr;
  std::unique_ptr<IEntryField> second;
};

// One number in a spin button.
class PLAT_TEST_EXPORT SpinKeywordPage : public KeywordInputPage {
 public:
  SpinKeywordPage(IWindow* parent, KeywordNode* keyword, int digits, int lowerLimit, int upperLimit,
                  int initialValue);
  virtual void preparePage();
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // Also an error while the spin button shows a value outside its range.
  int hasValidationError() override;
  ISpinButton* spinControl() const { return spin.get(); }

  unsigned long labelId = 0;
  par_type parmType = static_cast<par_type>(0);
  int parmRequired = 1;
  int digits, lowerLimit, upperLimit, initialValue;

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  std::unique_ptr<ISpinButton> spin;
  IStaticText* label = nullptr;
};

// A number (mostly a response indicator) and a text; with
// parametersRequired 0 a check box switches both on and off together.
class PLAT_TEST_EXPORT SpinTextKeywordPage : public TextKeywordPage {
 public:
  SpinTextKeywordPage(IWindow* parent, KeywordNode* keyword, int digits, int lowerLimit, int upperLimit,
                      int initialValue);
  void preparePage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ISpinButton* spinControl() const { return spin.get(); }
  ICheckBox* parametersCheckBox() const { return box.get(); }

  unsigned long spinLabelId = 0;
  par_type spinParmType = static_cast<par_type>(0);
  int numberRequired = 1, parametersRequired = 1;
  int digits, lowerLimit, upperLimit, initialValue;

 protected:
  int spinValid() const;
  void enableParameters(bool on);
  void loadNumber();
  void controlLeft(IWindow* control, Leave why) override;
  void controlSelected(IWindow* control) override;
  std::unique_ptr<ISpinButton> spin;
  std::unique_ptr<ICheckBox> box;
  std::unique_ptr<IGroupBox> groupBox;
  IStaticText* spinLabel = nullptr;
};

// A text and an optional number switched by the check box.
class PLAT_TEST_EXPORT TextNumberKeywordPage : public SpinTextKeywordPage {
 public:
  TextNumberKeywordPage(IWindow* parent, KeywordNode* keyword, int digits, int lowerLimit, int upperLimit,
                        int initialValue);
  void preparePage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

 protected:
  void controlSelected(IWindow* control) override;
};

// A grid of check boxes, filled a column at a time; the subclass gives
// them their meaning.
class CheckBoxKeywordPage : public KeywordInputPage {
 public:
  CheckBoxKeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordInputPage(parent, keyword) {}
  virtual void preparePage();
  int refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) override { return 1; }
  ICheckBox* box(int i) const { return i >= 0 && i < static_cast<int>(boxes.size()) ? boxes[static_cast<size_t>(i)].get() : nullptr; }
  int boxCount = 0, columns = 1;
  std::vector<unsigned long> boxTextIds;

 protected:
  std::vector<std::unique_ptr<ICheckBox>> boxes;
};
