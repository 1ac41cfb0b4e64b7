/*
 * Runs one in-place edit of a text: createEditGraphic clears the former edit, copies the graphic
 * typed over, then reads the field's traits and builds the marker buffer from them. While typing,
 * setEditGraphicText replaces the text, and positionAt and advance move the typing position over
 * that buffer. The text, markers, before, sign and extra share the same offsets, so an insertion
 * has to shift them together. At the end typedNumber picks the digits out by their markers.
 */
#include "forms/formclient/design/texteditor.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/formworkspace.h"

TextEditor::~TextEditor() { releaseEditor(); }

// Puts every per-edit value back to its start, because readFieldTraits and prepareEditMarkers
// return early for a constant and then leave these values standing. sign and extra go to npos
// since 0 is a real offset.
void TextEditor::resetEditor() {
  destroyEditGraphic();
  fieldKind = 0;
  graphicField = keepsDoubleByte = false;
  allowed = nullptr;
  edited = false;
  markers.clear();
  position = 0;
  step = count = 0;
  startRow = startCol = 0;
  notedRow = notedCol = notedOnStartRow = 0;
  sign = extra = std::string::npos;
  before.clear();
}

void TextEditor::prepareEditor() { resetEditor(); }

void TextEditor::noteCaretRowChange(int row, int col, int onStart) {
  notedRow = row;
  notedCol = col;
  notedOnStartRow = onStart;
}

// The order matters: both calls at the end read the item through graphic, so it is moved in first,
// and prepareEditMarkers tests the fieldKind that readFieldTraits sets.
void TextEditor::adoptEditGraphic(std::unique_ptr<TextGraphic> made, const TextGraphic* over) {
  made->state = 16;
  made->conditionedOff = false;
  startRow = made->row;
  startCol = made->col;
  graphic = std::move(made);
  replaced = over;
  readFieldTraits();
  prepareEditMarkers();
}

namespace {
// A copy of the graphic typed over as the editor's class (it is of that
// class when the area made it, as the area's list holds its own texts).
template <class T>
std::unique_ptr<T> copyOf(const TextGraphic& over) {
  std::unique_ptr<DesignGraphic> copy = over.clone();
  // The cast pointer takes over ownership from copy; without the release both would delete the
  // same object.
  if (auto* same = dynamic_cast<T*>(copy.get())) {
    copy.release();
    return std::unique_ptr<T>(same);
  }
  // A graphic of another class is rebuilt as T, with the text and its wrapping carried over by
  // hand and no link to an owner or related graphic.
  auto made = std::make_unique<T>(over);
  made->owner = nullptr;
  made->related = nullptr;
  made->text = over.text;
  made->wrapAt = over.wrapAt;
  made->lineLength = over.lineLength;
  return made;
}
}  // namespace

TextGraphic* PrinterTextEditor::createEditGraphic(TextGraphic& over, bool listed) {
  // This destroys the former edit graphic before the copy is made, so over must not be the
  // editor's own graphic. The pointer returned below stays owned by the editor and is good until
  // the next reset.
  prepareEditor();
  std::unique_ptr<PrinterTextGraphic> made = copyOf<PrinterTextGraphic>(over);
  made->kind = DesignGraphic::printedText;
  made->setAttributeWord(over.attributes);
  adoptEditGraphic(std::move(made), listed ? &over : nullptr);
  return graphic.get();
}

TextGraphic* DisplayTextEditor::createEditGraphic(TextGraphic& over, bool listed) {
  prepareEditor();
  std::unique_ptr<DisplayTextGraphic> made = copyOf<DisplayTextGraphic>(over);
  made->kind = DesignGraphic::field;
  // Kept because made is empty after the move, and graphic holds the object only as its base
  // class.
  DisplayTextGraphic* shown = made.get();
  adoptEditGraphic(std::move(made), listed ? &over : nullptr);
  shown->setStateWord(16);
  return graphic.get();
}

void TextEditor::editGraphicText(std::string& out) const { out = graphic ? graphic->text.str() : std::string(); }

std::string TextEditor::editGraphicText() const {
  std::string out;
  editGraphicText(out);
  return out;
}

// Changes the text alone; the markers follow through advance. The length is in bytes.
void TextEditor::setEditGraphicText(const std::string& typed) {
  if (!graphic) return;
  graphic->text = IString(typed);
  graphic->length = static_cast<int>(typed.size());
}

// For "1,234.50" with length 8 the comma and the point are not markers, which gives 6.
int TextEditor::visibleLength(const void* item, int length) const {
  auto* field = static_cast<const ND_Field*>(item);
  if (!field || field->nodeType != NT_FIELD || !edited) return length;
  int shown = length;
  for (int i = 0; i < length && i < static_cast<int>(markers.size()); ++i)
    if (markers[size_t(i)] != kMarker) --shown;
  return shown;
}

// Works on zoned fields with an edit word or code. "1,234.50" gets markers at offsets 0, 2 to 4, 6
// and 7, plus an extra one at 8, one past the text.
int TextEditor::prepareEditMarkers() {
  const std::string text = editGraphicText();
  auto* field = graphic ? static_cast<ND_Field*>(graphic->item) : nullptr;
  if (!field || field->nodeType != NT_FIELD || fieldKind != FT_ZONED) return 0;
  ND_Keyword* word = nullptr;
  ND_Keyword* code = nullptr;
  QryEdtKwds(field, 0, nullptr, nullptr, &word, &code);
  if (!word && !code) return 0;
  edited = true;
  const char fill = QryPadSampleChr(field)[0];
  markers = text;
  size_t last = std::string::npos;
  for (size_t i = 0; i < markers.size(); ++i) {
    const char c = markers[i];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || (fill && c == fill)) {
      markers[i] = kMarker;
      last = i;
    }
  }
  sign = markers.find('-');
  if (sign != std::string::npos) markers[sign] = kMarker;
  // The position after the last digit (the text's end when nothing follows
  // it) takes one more digit.
  const size_t after = last == std::string::npos ? 0 : last + 1;
  // With a "-" in the text no extra position is made. Otherwise it may fall on an edit character:
  // in "12%" the "%" itself is marked, and before tells later whether it was typed over.
  if (sign == std::string::npos) {
    extra = after;
    if (after < markers.size()) markers[after] = kMarker;
    else markers += kMarker;
  }
  before = text;
  return 1;
}

// The position moves even when the answer is 0: offset 1 of "1,234.50" lands on the comma and is
// refused. Without edit keywords the answer is 1 and the position is left alone.
int TextEditor::positionAt(int offset) {
  const size_t length = graphic ? graphic->text.str().size() : 0;
  if (!edited || offset < 0) return edited ? 0 : 1;
  position = std::min(static_cast<size_t>(offset), length);
  return position >= length || (position < markers.size() && markers[position] == kMarker) ? 1 : 0;
}

int TextEditor::advance(bool insert) {
  if (!edited) {
    step = 1;
    return 1;
  }
  if (!insert && position < editGraphicText().size()) {
    // Overwriting skips edit characters: from offset 0 of "1,234.50" the next marker is 2, so step
    // becomes 2.
    size_t next = position + 1;
    while (next < markers.size() && markers[next] != kMarker) ++next;
    if (next < markers.size()) {
      step = static_cast<int>(next - position);
      position = next;
      return 1;
    }
    if (position >= markers.size() || markers[position] != kMarker) return 0;
    step = 1;
    position += 1;
    return 1;
  }
  // Inserting, or at the end: the buffer grows with a marker of its own.
  if (position > 0 && position < markers.size() && markers[position] != kMarker) return 0;
  const size_t at = std::min(position, markers.size());
  if (insert) {
    // What follows moves on by one, its markers with it.
    markers.insert(at, 1, kMarker);
    // The NUL keeps before aligned with the text. Inserting "3" at offset 2 of "12%" makes it
    // "12", NUL, "%" and moves extra from 2 to 3, so the "%" still compares as untouched.
    if (at < before.size()) before.insert(at, 1, '\0');
    if (sign != std::string::npos && at <= sign) ++sign;
    if (extra != std::string::npos && at <= extra) ++extra;
  } else if (at >= markers.size()) {
    markers += kMarker;
  }
  ++count;
  step = 1;
  ++position;
  return 1;
}

// "1,234.50-" with two decimals gives "123450", then "1234.50", then "1234.50-".
std::string TextEditor::typedNumber(unsigned decimals, char decimalSymbol) const {
  const std::string text = editGraphicText();
  std::string digits;
  // As many digits as the text shows beside its edit characters.
  digits.reserve(size_t(std::max(0, visibleLength(graphic ? graphic->item : nullptr, int(text.size())))));
  bool negative = false;
  for (size_t i = 0; i < text.size() && i < markers.size(); ++i) {
    if (markers[i] != kMarker) continue;
    if (i == sign) {
      negative = text[i] == '-';
      continue;
    }
    // The position after the digits counts once something was typed there.
    if (i == extra && i < before.size() && text[i] == before[i]) continue;
    digits += text[i];
  }
  while (!digits.empty() && digits.back() == ' ') digits.pop_back();
  // The point is counted from the right, so trailing blanks have to be gone by now or they would
  // count as decimals.
  if (decimals && digits.size() > decimals) digits.insert(digits.size() - decimals, 1, decimalSymbol);
  if (negative) digits += '-';
  return digits;
}

// A constant returns 0 and keeps the values resetEditor gave, with no list of accepted characters.
int TextEditor::readFieldTraits() {
  auto* field = graphic ? static_cast<ND_Field*>(graphic->item) : nullptr;
  if (!field || field->nodeType != NT_FIELD) return 0;
  FieldNode node(field);
  fieldKind = node.fieldType();
  graphicField = node.isGraphicField() != 0;
  keepsDoubleByte = QryKwdForEdit(field, TK_PRTF_IGCANKCNV, 0, nullptr) != nullptr;
  allowed = QryValidInpChrs(field);
  return 1;
}

// The test of c is needed because strchr also finds the list's terminating NUL.
int TextEditor::allowsCharacter(char c) const { return !allowed || (c && std::strchr(allowed, c)) ? 1 : 0; }

void TextEditor::destroyEditGraphic() {
  graphic.reset();
  replaced = nullptr;
}

void TextEditor::releaseEditor() { resetEditor(); }
