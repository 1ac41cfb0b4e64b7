// A field-text node made on request: the field's default display text in a
// node of its own that points back to the field. The caller links it where
// it needs it, or deletes it again with CH_Dlt.
#include <cstring>

#include "forms/formworkspace/formworkspace.h"

extern "C" ND_Fldtext* CrtFldText(ND_File* file, ND_Field* field) {
  if (!field) return nullptr;
  auto* text = static_cast<ND_Fldtext*>(ND_Add(file, nullptr, NT_FLDTEXT));
  if (!text) return nullptr;
  text->owner = field;
  text->text = CrtFldDspText(file, field);
  if (!text->text) {
    CH_Dlt(file, text, nullptr, 1);
    return nullptr;
  }
  const size_t length = std::strlen(text->text);
  text->length = static_cast<uint16_t>(length);
  text->allocLength = static_cast<uint16_t>(length + 1);
  return text;
}
