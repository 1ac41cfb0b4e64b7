#include "forms/formclient/design/texteditor.h"

#include <cstring>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/formworkspace.h"

void TextEditor::resetEditor() {
  graphic = nullptr;
  text.clear();
  fieldKind = 0;
  graphicField = keepsDoubleByte = false;
  allowed = nullptr;
}

void TextEditor::prepareEditor(TextGraphic* over) {
  resetEditor();
  graphic = over;
  if (!over) return;
  text = over->text.str();
  readFieldTraits();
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
