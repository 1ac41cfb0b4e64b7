// The in-place editor of a design area: the edit graphic, its own text
// graphic that shows the text as typed in place of the field's or
// constant's own (or of a new constant not yet in the model), and what the
// edited field accepts. The printer area's editor and the display area's
// differ in the edit graphic they make.
#pragma once

#include <memory>
#include <string>

#include "forms/formclient/design/graphics.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT TextEditor {
 public:
  explicit TextEditor(const void* creator) : owner(creator) {}
  virtual ~TextEditor();
  TextEditor(const TextEditor&) = delete;
  TextEditor& operator=(const TextEditor&) = delete;

  // Starts an edit over a field's or constant's graphic (or a new
  // constant's, which no list holds): the edit graphic made as its copy,
  // replacing any former one, the traits of its field read. The graphic
  // typed over, when the area's list holds it, is drawn by the edit
  // graphic while the edit lasts.
  virtual TextGraphic* createEditGraphic(TextGraphic& over, bool listed) = 0;

  // The edit graphic, the editor's own; none while nothing is typed.
  std::unique_ptr<TextGraphic> graphic;
  // The graphic of the area's list the edit graphic stands in for, or none.
  const TextGraphic* replaced = nullptr;
  // The edit graphic's text, empty without one.
  void editGraphicText(std::string& out) const;
  std::string editGraphicText() const;
  // Puts a typed text on the edit graphic (its length follows).
  void setEditGraphicText(const std::string& typed);
  // The length shown of an edited field's `length` typed characters: less
  // the edit characters among them (other items keep the length).
  int visibleLength(const void* item, int length) const;

  // Destroys the edit graphic and forgets the texts and the field's traits.
  void resetEditor();
  // Resets the editor for a new edit.
  void prepareEditor();
  // Reads from the edited graphic's field whether it is double-byte
  // graphic, its kind (0 for a constant), whether it keeps double-byte data
  // as typed, and the characters it accepts; 0 without a field.
  int readFieldTraits();
  // 1 when the field accepts the character (any, without a list).
  int allowsCharacter(char c) const;
  // Destroys the edit graphic and forgets it.
  void destroyEditGraphic();
  // Ends the edit: the edit graphic destroyed, the editor reset.
  void releaseEditor();

  // Where the edit started: the edited item's first row and column, to
  // which typing in a continued-entry field wraps back on the next row.
  int startRow = 0, startCol = 0;
  // Takes note that typing moved the caret to another row: the caret's
  // row and column, and -1 when that is the start row, else 0.
  void noteCaretRowChange(int row, int col, int onStart);
  int notedRow = 0, notedCol = 0, notedOnStartRow = 0;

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

 protected:
  // Starts the edit graphic as a copy of the one typed over.
  void adoptEditGraphic(std::unique_ptr<TextGraphic> made, const TextGraphic* over);

 private:
  const void* owner;
  const char* allowed = nullptr;
  size_t sign = std::string::npos;  // the marker made from the first "-"
  size_t extra = std::string::npos;  // the marker after the last digit
  std::string before;                // the text before editing
};

// The printer area's editor: a printed text (kind 11, state word 16).
class PrinterTextEditor : public TextEditor {
 public:
  using TextEditor::TextEditor;
  TextGraphic* createEditGraphic(TextGraphic& over, bool listed) override;
};

// The display area's editor: a screen text (kind 5, state word 16) drawn
// in its colours.
class DisplayTextEditor : public TextEditor {
 public:
  using TextEditor::TextEditor;
  TextGraphic* createEditGraphic(TextGraphic& over, bool listed) override;
};
