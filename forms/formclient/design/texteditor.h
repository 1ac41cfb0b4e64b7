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

 private:
  const char* allowed = nullptr;
};
