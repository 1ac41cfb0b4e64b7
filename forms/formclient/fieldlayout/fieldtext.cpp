// The samples a field shows on the design page, kept in step with the
// field's definition.
//
// A field text holds the sample (`text`; bit 0 of its flags set when the
// user wrote it) and its edited form (`altText`).
#include <cstring>

#include "forms/formclient/fieldlayout/layoutcommon.h"

using namespace fieldlayout;

namespace {

constexpr uint8_t kUserSample = 0x01;

void regenerate(ND_File* file, ND_Field* fld, ND_Fldtext* text) {
  if (text->text) ND_Dlt(file, text->text);
  if (text->altText) ND_Dlt(file, text->altText);
  text->altText = nullptr;
  text->text = CrtFldDspText(file, fld);
  text->length = static_cast<uint16_t>(text->text ? std::strlen(text->text) : 0);
  text->textFlags = static_cast<uint8_t>(text->textFlags & ~kUserSample);
}

}  // namespace

extern "C" {

unsigned short UpdFldTextChain(ND_File* file, ND_Field* fld) {
  if (!fld) return 0;
  if (!file) file = fileOf(fld->fieldRecord);
  char code = ' ', modifier = ' ';
  ND_Keyword* edtwrd = nullptr;
  ND_Keyword* edtcde = nullptr;
  QryEdtKwds(fld, 0, &code, &modifier, &edtwrd, &edtcde);
  if (!fld->fieldText) return static_cast<unsigned short>(fld->dspLength);
  const char* valid = QryValidInpChrs(fld);
  const bool constant = fld->fieldKind == FT_TEXT_CONSTANT || fld->fieldKind == FT_MESSAGE_CONSTANT;
  const bool pasting = currentPasteAnswer() != 0;
  const bool floating = fld->fieldKind == FT_FLOAT_SINGLE || fld->fieldKind == FT_FLOAT_DOUBLE;
  const bool keepsText = QryKwdForEdit(fld, TK_PRTF_IGCANKCNV, 0, nullptr) != nullptr;
  short length = fld->dspLength;
  for (ND_Fldtext* t = fld->fieldText; t; t = t->next) {
    if (!constant && !pasting) {
      const bool userSample = (t->textFlags & kUserSample) != 0;
      if (!userSample || (t->text && valid && strnchr(t->text, valid)) || (floating && !t->text))
        regenerate(file, fld, t);
    }
    if (!t->text) return 1;
    if (pasting)
      length = fld->dspLength;
    else if (keepsText || (!edtcde && !edtwrd))
      length = static_cast<short>(std::strlen(t->text));
  }
  if (!pasting && !keepsText && (edtcde || edtwrd)) length = EditField(file, fld);
  fld->dspLength = length;
  return static_cast<unsigned short>(length);
}

int ChgTxtData(ND_Fldtext* text, const char* data) {
  if (!text || !data) return 0;
  ND_File* file = fileOf(text->owner ? text->owner->fieldRecord : nullptr);
  const std::size_t length = std::strlen(data);
  if (length + 1 > 0xFFFF) return 0;
  auto* block = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(length + 1)));
  if (!block) return 0;
  std::memcpy(block, data, length + 1);
  if (text->text) ND_Dlt(file, text->text);
  text->text = block;
  text->length = static_cast<uint16_t>(length);
  return 1;
}

ND_Text* SetStxFldTxt(ND_Text* piece, ND_Field* fld) {
  if (!piece) return nullptr;
  while (piece->prev) piece = piece->prev;
  ND_Text* p = piece;
  for (ND_Fldtext* t = fld ? fld->fieldText : nullptr; t && p; t = t->next, p = p->next) {
    t->owner = fld;
    p->fldText = t;
  }
  return piece;
}

}  // extern "C"
