// What the layout routines share among themselves: the file of a record,
// the sizes to visit, display lengths, keyword lookups and the message box.
// Internal to fieldlayout.
#pragma once

#include <initializer_list>
#include <string>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "platform/win/exports.h"

namespace fieldlayout {

// The open design the records belong to.
ND_File* fileOf(ND_Record* record);
DDS_TYPES kindOf(ND_Record* record);

inline bool dropped(const void* node) { return node && (static_cast<const anynode*>(node)->nodeFlags & ND_DROPPED); }
inline bool hidden(char usage) { return FldUsageOffScreen(usage) != 0; }
inline bool isText(const void* node) { return node && static_cast<const anynode*>(node)->nodeType == NT_TEXT; }
inline ND_Field* fieldOfText(ND_Text* piece) {
  if (!piece) return nullptr;
  return piece->field ? piece->field : piece->fldText ? piece->fldText->owner : nullptr;
}

// The display sizes to visit: `first` alone, or `first` and then the other
// ascending; sizes the file does not use are left out.
struct SizeOrder {
  unsigned short sizes[2];
  int count = 0;
};
SizeOrder sizesToVisit(ND_File* file, unsigned short first, bool all);

// The record places its fields by relative spacing (printer SPACE and SKIP
// keywords, or a first field without a line number).
bool usesRelativeSpacing(ND_Record* record);
// The printed page of a printer file: its own size, or 66 lines of 132
// positions where it gives none.
struct PageSize {
  int length, width;
};
PageSize printerPageSize(ND_File* file);
// The field's display length, refreshed from its edit keywords when it has
// none yet.
short QryDspLen(ND_File* file, ND_Field* field);
// The field's first live keyword of the token in its file's vocabulary.
ND_Keyword* fieldKeyword(ND_File* file, ND_Field* field, tokens displayToken);
// A number parameter's value.
PLAT_EXPORT int parmNumber(const ND_Parm* parm);
// The text of a parameter (empty for numbers and tokens).
std::string parmText(const ND_Parm* parm);
// The field's kind (FldTypes); a constant with MSGCON is a message constant.
unsigned fieldKindOf(ND_Field* field);
// The text without its enclosing apostrophes.
PLAT_EXPORT std::string unquoted(std::string text);
// The text of a constant field, without its apostrophes.
std::string constantText(ND_Field* field);
// The name a message gives a field: a constant's first ten characters in
// quotes, else its name.
std::string displayName(ND_Field* field);

std::string decimal(long value);
// Shows the message and gives the answer.
int message(unsigned long id, unsigned long style, std::initializer_list<std::string> texts);

// Makes the record's display order when it has none yet.
void displayChainOf(ND_File* file, ND_Record* rec);

// The paste answer that LinkFld took last (0 when no paste is running) and
// whether a paste table is active.
bool pasteActive();
uint32_t takePasteAnswer();
uint32_t currentPasteAnswer();

}  // namespace fieldlayout
