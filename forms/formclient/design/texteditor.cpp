#include "forms/formclient/design/texteditor.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/formworkspace.h"

void TextEditor::resetEditor() {
  graphic = nullptr;
  text.clear();
  fieldKind = 0;
  graphicField = keepsDoubleByte = false;
  allowed = nullptr;
  edited = false;
  markers.clear();
  position = 0;
  step = count = 0;
  sign = extra = std::string::npos;
  before.clear();
}

void TextEditor::prepareEditor(TextGraphic* over) {
  resetEditor();
  graphic = over;
  if (!over) return;
  text = over->text.str();
  readFieldTraits();
  prepareEditMarkers();
}

int TextEditor::prepareEditMarkers() {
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
  if (sign == std::string::npos) {
    extra = after;
    if (after < markers.size()) markers[after] = kMarker;
    else markers += kMarker;
  }
  before = text;
  return 1;
}

int TextEditor::positionAt(int offset) {
  if (!edited || offset < 0) return edited ? 0 : 1;
  position = std::min(static_cast<size_t>(offset), text.size());
  return position >= text.size() || (position < markers.size() && markers[position] == kMarker) ? 1 : 0;
}

int TextEditor::advance(bool insert) {
  if (!edited) {
    step = 1;
    return 1;
  }
  if (!insert && position < text.size()) {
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

std::string TextEditor::typedNumber(unsigned decimals, char decimalSymbol) const {
  std::string digits;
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
  if (decimals && digits.size() > decimals) digits.insert(digits.size() - decimals, 1, decimalSymbol);
  if (negative) digits += '-';
  return digits;
}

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

int TextEditor::allowsCharacter(char c) const { return !allowed || (c && std::strchr(allowed, c)) ? 1 : 0; }

void TextEditor::destroyEditGraphic(DesignGraphicList& list) {
  if (graphic && !graphic->item) list.take(graphic);
  graphic = nullptr;
}

void TextEditor::releaseEditor(DesignGraphicList& list) {
  destroyEditGraphic(list);
  resetEditor();
}
