// The host terminal's keystroke rules for an entry field or a multi-line
// edit: keys the field's data type does not allow are refused with a beep
// before the control sees them; a numeric field takes digits, one sign and
// one decimal separator only where they fit its digits and decimals; an
// edited value gives way to its plain form when the user starts changing it;
// letters may be forced to upper case; Enter may move to the next field.
#pragma once

#include "gui/controlkit/fields/fieldattrs.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IControl;

namespace controlkit {

// A range of character positions, from 0; the upper bound is inclusive.
struct IRange {
  long lower = 0;
  long upper = 0;
  bool includes(long position) const { return position >= lower && position <= upper; }
  friend bool operator==(const IRange&, const IRange&) = default;
};

class PLAT_EXPORT TarsinKeyboardHandler : public IKeyboardHandler {
public:
  enum CONTROLTYPES : unsigned char { ENTRYFIELD = 0, MULTILINEEDIT = 1 };
  // The refused key's tone.
  static constexpr unsigned long kBeepFrequency = 750;
  static constexpr unsigned long kBeepDuration = 100;

  // The caller attaches the handler to the control (handleEventsFor).
  TarsinKeyboardHandler(IControl* control, CONTROLTYPES controlType, FieldAttrs::DATATYPES dataType,
                        FieldAttrs::EDITTYPES editType, unsigned short length, unsigned short decimals,
                        int signsAllowed, int firstKey);
  ~TarsinKeyboardHandler() override;

  bool virtualKeyPress(IKeyboardEvent& event) override;
  bool characterKeyPress(IKeyboardEvent& event) override;

  int isFieldExitOn() const { return fieldExit_; }
  void setFieldExit(int on) { fieldExit_ = on; }
  int isConvertToUpperCase() const { return upperCase_; }
  void setConvertToUpperCase(int on) { upperCase_ = on; }
  void setFirstKey() { firstKey_ = 1; }
  void resetFirstKey() { firstKey_ = 0; }
  int isFirstKey() const { return firstKey_; }
  int hasChanged() const { return changed_; }
  void resetChangeStatus() { changed_ = 0; }
  // The plain form of the value displayed; a numeric one loses a last "+".
  void setRestoreValue(const IString& value);
  const IString& restoreValue() const { return restore_; }

  void setCursor(IRange range);
  IRange findCursor() const;
  int isReadOnlyField() const;
  // Numeric entry fields: the limit is the digits, one more with decimals,
  // one more again while the text carries a sign.
  void setFieldLimit();

  // The rules: true when the key is allowed.
  int isValidKeyPress(int noSelection, IRange selection, const IString& key, const IString& text, long length);
  int isValidKeyForNumeric(int noSelection, IRange selection, const IString& key, const IString& text, long length);
  int isValidSign(int noSelection, IRange selection, const IString& text, long length);
  int isValidNumeric(int noSelection, IRange selection, const IString& text, long length);
  int isValidDecimal(int noSelection, IRange selection, const IString& text, long length);
  int isValidDeleteForDecimal();
  int isValidBackSpaceForDecimal();
  static IString changedText(int noSelection, IRange selection, const IString& key, const IString& text, long length);

private:
  // The sign and decimal positions (from 1, 0 none) and the digit counts of
  // a numeric text.
  struct NumericShape {
    long signPos = 0;
    long decPos = 0;
    long digits = 0;
    long typedDecimals = 0;
  };
  NumericShape shapeOf(const IString& text, long length) const;
  int fitsLength(int noSelection, IRange selection, const IString& key, const IString& text, long length) const;
  int removesSeparatorFitting(IRange removed) const;
  bool refuse();
  void resend(char32_t character);
  IString controlText() const;
  void setControlText(const IString& text);
  void raiseLimit();
  long selectedLength() const;
  bool moveToNextField();

  AStringLengthValidation lengthCheck_;
  IControl* control_;
  CONTROLTYPES controlType_;
  FieldAttrs::DATATYPES dataType_;
  FieldAttrs::EDITTYPES editType_;
  unsigned short length_;
  unsigned short decimals_;
  char decimal_;
  int firstKey_;
  IString restore_;
  int changed_ = 0;
  int signsAllowed_;
  int upperCase_ = 0;
  int fieldExit_ = 0;
};

}  // namespace controlkit
