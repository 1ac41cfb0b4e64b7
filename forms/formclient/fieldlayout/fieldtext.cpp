// The samples a field shows on the design page, kept in step with the
// field's definition.
//
// A field text holds the sample (`text`; bit 0 of its flags set when the
// user wrote it) and its edited form (`altText`).
#include <cstring>
#include <strings.h>

#include "forms/formclient/fieldlayout/layoutcommon.h"
#include "platform/win/library.h"

using namespace fieldlayout;

namespace {

// While this bit is set, UpdFldTextChain keeps the user's text as long as it still suits the
// field; regenerate clears the bit again.
constexpr uint8_t kUserSample = kFieldTextUserSample;

// Replaces the sample with one built from the field's present definition. The edited form goes
// too, since it was derived from the old sample, and altText stays null until something rebuilds
// it. When CrtFldDspText yields nothing, the length is 0.
void regenerate(ND_File* file, ND_Field* fld, ND_Fldtext* text) {
  if (text->text) ND_Dlt(file, text->text);
  if (text->altText) ND_Dlt(file, text->altText);
  text->altText = nullptr;
  text->text = CrtFldDspText(file, fld);
  text->length = static_cast<uint16_t>(text->text ? std::strlen(text->text) : 0);
  text->textFlags = static_cast<uint8_t>(text->textFlags & ~kUserSample);
}

// The double-byte conversions of the designer's globals library, bound on
// first use.
struct DoubleByteConversions {
  // Members are initialized in the order they are declared, so the library must stay above the two
  // pointers that are looked up in it.
  plat::Library globals{"formglobals"};
  void (*toDouble)(const char*, char*, int) = globals.proc<void (*)(const char*, char*, int)>("SB2DB");
  void (*toSingle)(const char*, char*) = globals.proc<void (*)(const char*, char*)>("DB2SB");
  bool complete() const { return toDouble && toSingle; }
};

// Null unless the library and both entry points were found, so callers need one test before using
// either pointer.
const DoubleByteConversions* conversions() {
  const DoubleByteConversions* c = plat::boundOnce<DoubleByteConversions>();
  return c && c->complete() ? c : nullptr;
}

// A shift-out character opens a run of double-byte text, so finding one is enough to tell the two
// forms apart.
bool holdsDoubleByte(const char* text) { return std::strchr(text, ND_SHIFT_OUT) != nullptr; }

}  // namespace

extern "C" {

// Brings the samples and dspLength in step after the definition has changed, and returns the
// display length. A field without samples just reports its present dspLength. Constants keep their
// text, and during a paste neither the samples nor the length change.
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
      // A generated sample is rebuilt every time. A user's sample is given up when the strnchr
      // test against the valid characters reports a hit, or when a floating-point field has no
      // text.
      if (!userSample || (t->text && valid && strnchr(t->text, valid)) || (floating && !t->text))
        regenerate(file, fld, t);
    }
    // Leaves before dspLength is stored, so the field keeps its former length although 1 is
    // returned.
    if (!t->text) return 1;
    if (pasting)
      length = fld->dspLength;
    else if (keepsText || (!edtcde && !edtwrd))
      length = static_cast<short>(std::strlen(t->text));
  }
  // With an edit code or edit word the width is that of the edited form, so EditField supplies it
  // instead of the length of the raw sample.
  if (!pasting && !keepsText && (edtcde || edtwrd)) length = EditField(file, fld);
  fld->dspLength = length;
  return static_cast<unsigned short>(length);
}

// Tops the chain up to count and returns how many samples it then has. A longer chain is not cut,
// and a failed creation ends the loop with a smaller result.
int FillFldTextChain(ND_File* file, ND_Field* fld, int count) {
  if (!fld) return 0;
  ND_Fldtext* last = nullptr;
  int present = 0;
  for (ND_Fldtext* t = fld->fieldText; t; t = t->next) {
    last = t;
    ++present;
  }
  for (; present < count; ++present) {
    ND_Fldtext* t = CrtFldText(file, fld);
    if (!t) break;
    t->prev = last;
    (last ? last->next : fld->fieldText) = t;
    last = t;
  }
  return present;
}

ND_Fldtext* CrtFldTextChain(ND_File* file, ND_Field* fld) {
  if (!fld) return nullptr;
  if (fld->fieldText) return fld->fieldText;
  if (!file) file = fileOf(fld->fieldRecord);
  // One sample for the record and one per sample set.
  const ND_Record* rec = fld->fieldRecord;
  FillFldTextChain(file, fld, 1 + (rec && rec->sampleSetCount > 0 ? rec->sampleSetCount : 0));
  if (fld->fieldText) EditField(file, fld);
  return fld->fieldText;
}

int ChgTxtData(ND_Fldtext* text, const char* data) {
  if (!text || !data) return 0;
  ND_File* file = fileOf(text->owner ? text->owner->fieldRecord : nullptr);
  const std::size_t length = std::strlen(data);
  // The block size is passed as an unsigned short, so 65534 characters plus the NUL is the most
  // that fits.
  if (length + 1 > 0xFFFF) return 0;
  auto* block = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(length + 1)));
  if (!block) return 0;
  // The copy is made before the old sample is deleted, so data may point into that sample, and a
  // failed allocation leaves it untouched.
  std::memcpy(block, data, length + 1);
  if (text->text) ND_Dlt(file, text->text);
  text->text = block;
  text->length = static_cast<uint16_t>(length);
  return 1;
}

// Expects the new text to be in place already and accepts it as the user's. On a 0 return the
// flags, the length and the edited form are as before.
int ModifyUserSample(ND_File* file, ND_Field* fld, ND_Fldtext* text) {
  if (!fld || !text || !text->text) return 0;
  if (const char* valid = QryValidInpChrs(fld); valid && strnchr(text->text, valid)) return 0;
  if (text->altText) {
    ND_Dlt(file ? file : fileOf(fld->fieldRecord), text->altText);
    text->altText = nullptr;
  }
  text->owner = fld;
  text->length = static_cast<uint16_t>(std::strlen(text->text));
  text->textFlags = static_cast<uint8_t>(text->textFlags | kUserSample);
  fld->miscMarks |= FMM_CHANGED;
  return 1;
}

void QryUserSam(ND_File* file, ND_Field* fld) {
  if (!fld) return;
  const char* pad = QryPadSampleChr(fld);
  if (!pad || pad[0] == ' ') return;
  if (!file) file = fileOf(fld->fieldRecord);
  char* own = CrtFldDspText(file, fld);
  if (!own) return;
  // A text other than the field's own sample (in any case) is the user's.
  for (ND_Fldtext* t = fld->fieldText; t; t = t->next) {
    const bool differs = t->text && strcasecmp(t->text, own) != 0;
    t->textFlags = static_cast<uint8_t>(differs ? t->textFlags | kUserSample : t->textFlags & ~kUserSample);
  }
  ND_Dlt(file, own);
}

const char* QryPadSampleChr(ND_Field* fld) {
  if (!fld) return "X";
  switch (fld->fieldKind) {
    case FT_HEXADECIMAL: return "0";
    case FT_ZONED:
    case FT_PACKED:
    case FT_BINARY:
    case FT_FLOAT_SINGLE:
    case FT_FLOAT_DOUBLE: return "9";
    default: return "X";
  }
}

ND_Text* SetStxFldTxt(ND_Text* piece, ND_Field* fld) {
  if (!piece) return nullptr;
  while (piece->prevPart) piece = piece->prevPart;
  ND_Text* p = piece;
  // Pairs samples and pieces by position and stops at the shorter chain; surplus pieces keep the
  // fldText they had.
  for (ND_Fldtext* t = fld ? fld->fieldText : nullptr; t && p; t = t->next, p = p->nextPart) {
    t->owner = fld;
    p->fldText = t;
  }
  return piece;
}

void ChgIGCText(ND_File* file, ND_Field* fld, int toDouble) {
  if (!file || !fld) return;
  const DoubleByteConversions* convert = conversions();
  if (!convert) return;
  for (ND_Fldtext* t = fld->fieldText; t; t = t->next) {
    char* sample = t->text;
    if (!sample) continue;
    const std::size_t length = std::strlen(sample);
    char* converted = nullptr;
    if (toDouble == 1 && !holdsDoubleByte(sample)) {
      // Two bytes for each character, a shift at either end and the NUL: a sample of 2 characters
      // needs 2 * 2 + 3 = 7 bytes.
      converted = static_cast<char*>(CrtMemBlock(file, static_cast<unsigned short>(2 * length + 3)));
      if (converted) convert->toDouble(sample, converted, 1);
    } else if (toDouble == 0 && holdsDoubleByte(sample)) {
      converted = static_cast<char*>(CrtMemBlock(file, static_cast<unsigned short>(length / 2 + 2)));
      if (converted) convert->toSingle(sample, converted);
    }
    if (!converted) continue;
    t->text = converted;
    t->length = static_cast<uint16_t>(std::strlen(converted));
    // Freed last, because the conversion reads from it and a failed allocation must leave it in
    // use.
    FreeMemBlock(file, sample);
  }
  // The display length follows the first sample: each double-byte
  // character takes two columns, each shift one.
  if (fld->fieldText && fld->fieldText->text) fld->dspLength = static_cast<int16_t>(std::strlen(fld->fieldText->text));
}

void DBTextToSB(const char* text, char* output) {
  if (!output) return;
  const DoubleByteConversions* convert = conversions();
  if (convert && text) convert->toSingle(text, output);
  else std::strcpy(output, text ? text : "");
}

}  // extern "C"
