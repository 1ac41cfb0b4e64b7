// The in-place editor of a design area: the text graphic typed over (a
// field's or constant's own, or a new constant's not yet in the model),
// the text as typed so far, and what the edited field accepts.
#pragma once

#include <string>

#include "forms/formclient/design/graphics.h"

class TextEditor {
 public:
  // The edit graphic and its text; none and empty while nothing is typed.
  TextGraphic* graphic = nullptr;
  std::string text;

  // Forgets the edit graphic, the text and the field's traits.
  void resetEditor();
  // Starts an edit over the graphic: its text, and the traits of its field.
  void prepareEditor(TextGraphic* over);
  // Reads from the edited graphic's field whether it is double-byte
  // graphic, its kind (0 for a constant), whether it keeps double-byte data
  // as typed, and the characters it accepts; 0 without a field.
  int readFieldTraits();
  // 1 when the field accepts the character (any, without a list).
  int allowsCharacter(char c) const;
  // Takes a new constant's edit graphic, which no model object owns, out
  // of the list, and forgets it.
  void destroyEditGraphic(DesignGraphicList& list);
  // Ends the edit: the edit graphic destroyed, the editor reset.
  void releaseEditor(DesignGraphicList& list);

  unsigned fieldKind = 0;
  bool graphicField = false;
  bool keepsDoubleByte = false;

  // A number with an edit code or word is typed over its digits only: the
  // work buffer marks each position typing may change (its digits and
  // blanks, the first "-" as its sign, and the position after its last
  // digit, where a typed digit makes the number longer); its commas,
  // decimal point and other edit characters are stepped over.
  static constexpr char kMarker = 0x01;
  bool edited = false;  // the edit flag: the field has edit keywords
  std::string markers;  // the work buffer (empty without the edit flag)
  size_t position = 0;  // where the next character goes
  int step = 0;         // how far the last advance moved
  int count = 0;        // characters typed at the end of the text
  // Builds the work buffer for a field with edit keywords; 0 for any
  // other text (which is typed over character for character).
  int prepareEditMarkers();
  // Puts the typing position at the offset into the text: 1 when it is at
  // the end of the text or on a marker (a character may go there).
  int positionAt(int offset);
  // After a character was typed at the position: the position moves to
  // the next marker (overwriting) or on by one (inserting, or at the end);
  // 0 when the character is refused there.
  int advance(bool insert);
  // The number typed: the characters at the digit markers, the decimal
  // point put back before the field's decimals and the sign after them.
  std::string typedNumber(unsigned decimals, char decimalSymbol) const;

 private:
  const char* allowed = nullptr;
  size_t sign = std::string::npos;  // the marker made from the first "-"
  size_t extra = std::string::npos;  // the marker after the last digit
  std::string before;                // the text before editing
};
