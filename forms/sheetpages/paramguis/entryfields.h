// Entry fields of the property pages that check what is typed into them:
// one family refuses characters as they are typed (names, display-size
// names), the other checks the whole text after every change and when the
// field is left (quoted texts, edit masks, message identifiers, indicators,
// validated values, values of a list). A fault is shown in the properties
// window's information area; the field keeps the text and the design model
// is left alone: the page that owns the field decides what it writes.
#pragma once

#include <functional>
#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class AnyNode;
class kwValidation;

namespace entrymsg {
constexpr unsigned long kCharacterRefused = 24943;
constexpr unsigned long kNotQuoted = 24201;         // no inserts
constexpr unsigned long kEditMaskCharacter = 24202;  // no inserts
constexpr unsigned long kMessageIdLength = 24046;    // text
constexpr unsigned long kMessageIdPrefix = 24047;    // text
constexpr unsigned long kMessageIdNumber = 24048;    // text
constexpr unsigned long kNegationCharacter = 24081;  // text
constexpr unsigned long kIndicatorCharacter = 24082; // text
constexpr unsigned long kIndicatorZero = 24083;      // no inserts
constexpr unsigned long kNotInList = 24403;          // text, selected item
}  // namespace entrymsg

// An entry field that asks its character check for every typed character;
// a refused character does not get in and 24943 is shown (the field may
// name another message for a place).
class CharFilterEntryField : public IEntryField, public IKeyboardHandler {
 public:
  // refused: the characters the base check refuses; limit 0 leaves the
  // field's limit alone.
  CharFilterEntryField(unsigned long id, IWindow* parent, IWindow* owner, unsigned long limit,
                       const IString& refused = IString());
  ~CharFilterEntryField() override;
  CharFilterEntryField(const CharFilterEntryField&) = delete;
  CharFilterEntryField& operator=(const CharFilterEntryField&) = delete;

 protected:
  // 1 when the character may stand at the position (from 0).
  virtual int acceptsCharacter(char character, long position);
  // The message a refused character at the position shows.
  virtual unsigned long refusalMessage(long position) const;
  bool characterKeyPress(IKeyboardEvent& event) override;

 private:
  IString refused;
};

// A host object name of up to 10 characters: only the characters a name may
// have at their place get in.
class NameEntryField : public CharFilterEntryField {
 public:
  NameEntryField(unsigned long id, IWindow* parent);

 protected:
  int acceptsCharacter(char character, long position) override;
};

class CheckingEntryField;

// Runs its field's check after every change of the field's text.
class CheckingEntryEditHandler : public IEditHandler {
 public:
  explicit CheckingEntryEditHandler(CheckingEntryField& field);
  ~CheckingEntryEditHandler() override;
  CheckingEntryEditHandler(const CheckingEntryEditHandler&) = delete;
  CheckingEntryEditHandler& operator=(const CheckingEntryEditHandler&) = delete;

 protected:
  bool edit(IControlEvent& event) override;

 private:
  CheckingEntryField& field;
};

// The check a field runs when it loses the focus. It answers that it handled
// the event when it reported a fault.
class CheckingEntryFocusHandler : public IFocusHandler {
 public:
  explicit CheckingEntryFocusHandler(CheckingEntryField& field);
  ~CheckingEntryFocusHandler() override;
  CheckingEntryFocusHandler(const CheckingEntryFocusHandler&) = delete;
  CheckingEntryFocusHandler& operator=(const CheckingEntryFocusHandler&) = delete;

 protected:
  bool lostFocus(IControlEvent& event) override;
  // Checks the field's text; true when a fault was reported.
  virtual bool checkLeftText() = 0;
  CheckingEntryField& field;
};

// Leaving with a text that is empty or not in apostrophes shows 24201; a
// good text is written back stripped.
class QuotedEntryFocusHandler : public CheckingEntryFocusHandler {
 public:
  using CheckingEntryFocusHandler::CheckingEntryFocusHandler;

 protected:
  bool checkLeftText() override;
};

// Leaving with a text that is no message identifier shows 24046-24048; a
// good one is written back trimmed and upper-cased.
class MessageIdFocusHandler : public CheckingEntryFocusHandler {
 public:
  using CheckingEntryFocusHandler::CheckingEntryFocusHandler;

 protected:
  bool checkLeftText() override;
};

// Leaving pads an indicator to two digits ("5" becomes "05"); "00" shows
// 24083. An empty field is left alone.
class IndicatorNumberFocusHandler : public CheckingEntryFocusHandler {
 public:
  using CheckingEntryFocusHandler::CheckingEntryFocusHandler;

 protected:
  bool checkLeftText() override;
};

// The base of the fields that check their whole text. After every change
// the text (trailing blanks removed) goes to checkText; a fault is reported
// with a sound and marks the field (error colours while it is enabled), a
// good text clears the information area and the mark.
class PLAT_TEST_EXPORT CheckingEntryField : public IEntryField {
 public:
  // A read-only field shows the read-only background; the page alone sets
  // its text, so it is not checked.
  enum Style { editable, readOnly };
  CheckingEntryField(unsigned long id, IWindow* parent, IWindow* owner, unsigned long limit, int value = 1,
                     Style style = editable);
  ~CheckingEntryField() override;
  CheckingEntryField(const CheckingEntryField&) = delete;
  CheckingEntryField& operator=(const CheckingEntryField&) = delete;

  // The message id of a fault of the text, 0 when it is acceptable.
  virtual unsigned long checkText(const IString& text);
  // Shows the message with the text as its first insert.
  virtual void reportCheckFailure(unsigned long messageId, const IString& text);
  int isValid() const { return valid; }
  int constructionValue() const { return value; }
  // Runs the check as a change of the text does.
  void checkNow();

 protected:
  // The field's own colours, put back when its error look goes; the base
  // has the window's defaults.
  virtual void showOwnColours() {}
  // The text with the blanks at its end removed.
  IString trimmedText() const;
  // Installs the check run when the field loses the focus (owned).
  void checkOnLeaving(std::unique_ptr<CheckingEntryFocusHandler> handler);

 private:
  std::unique_ptr<CheckingEntryEditHandler> editHandler;
  std::unique_ptr<CheckingEntryFocusHandler> focusHandler;
  int value;
  int valid = 1;
};

// A text between apostrophes: leaving the field with a text that is empty
// or not in apostrophes shows 24201; a good text is written back stripped.
class QuotedEntryField : public CheckingEntryField {
 public:
  QuotedEntryField(unsigned long id, IWindow* parent, IWindow* owner, int value = 1);
};

// An edit mask: ampersands, apostrophes and blanks only (24202 while typing),
// in apostrophes when the field is left.
class EditMaskEntryField : public QuotedEntryField {
 public:
  EditMaskEntryField(unsigned long id, IWindow* parent);
  unsigned long checkText(const IString& text) override;
};

// A host message identifier: a prefix of three characters and four
// hexadecimal digits (24046-24048 when the field is left, which writes a
// good one back upper-cased).
class MessageIdEntryField : public CheckingEntryField {
 public:
  MessageIdEntryField(unsigned long id, IWindow* parent, IWindow* owner = nullptr);
  // The fault of an identifier, 0 when it is one.
  static unsigned long messageIdFault(const IString& text);
};

// A text that a validation object accepts (upper-cased for the check).
class ValidatedEntryField : public CheckingEntryField {
 public:
  ValidatedEntryField(unsigned long id, IWindow* parent, kwValidation* validation);
  // Checked as a name of the node (AnyNode::isNameValid).
  ValidatedEntryField(unsigned long id, IWindow* parent, IWindow* owner, AnyNode* node);
  ~ValidatedEntryField() override;
  unsigned long checkText(const IString& text) override;

 private:
  std::unique_ptr<kwValidation> ownCheck;
  kwValidation* validation;  // not owned, or ownCheck
};

// An option indicator 01-99: digits only while typing; left, it is padded
// to two digits ("5" becomes "05"), and "00" shows 24083.
class IndicatorNumberEntryField : public CheckingEntryField {
 public:
  IndicatorNumberEntryField(unsigned long id, IWindow* parent);
  unsigned long checkText(const IString& text) override;
};

// The negation of an option indicator: "N", "n" or blank, in a text colour
// of its own beside the indicator numbers.
class IndicatorNotEntryField : public CheckingEntryField {
 public:
  IndicatorNotEntryField(unsigned long id, IWindow* parent);
  unsigned long checkText(const IString& text) override;
  static IColor negationColour();

 protected:
  void showOwnColours() override;
};

// A value that must be an item of a list. A typed item (in any letter case)
// is selected in the list without the owner reacting to it: `quiet` runs the
// selection while the owner's handling of the list is off.
class ListBoundEntryField : public CheckingEntryField {
 public:
  using QuietSelection = std::function<void(const std::function<void()>& select)>;
  ListBoundEntryField(unsigned long id, IWindow* parent, IBaseListControl* list, QuietSelection quiet);
  // The list the values come from, for a field made before its list.
  void bindList(IBaseListControl* values) { list = values; }
  unsigned long checkText(const IString& text) override;
  void reportCheckFailure(unsigned long messageId, const IString& text) override;

 private:
  IBaseListControl* list;  // not owned
  QuietSelection quiet;
};
