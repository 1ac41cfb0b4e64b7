/*
 * Answers small questions about the open design for the other layout routines: which file is open,
 * which display sizes to visit, how long a field shows, and what text a constant or parameter
 * holds. Lookups build on one another: a constant's text, for example, comes through the keyword
 * lookup, which needs the file. Messages leave through one shared handler pointer that is never
 * null, because clearing it puts the built-in handler back.
 */
#include "forms/formclient/fieldlayout/layoutcommon.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/designermessages.h"
#include "platform/win/exports.h"

namespace {

// The designer's message line: it shows the message and answers no.
int showOnMessageLine(unsigned long id, unsigned long, unsigned count, const char* const* texts) {
  // Unused slots stay null and texts after the fourth are dropped.
  const char* inserts[4] = {};
  for (unsigned i = 0; i < count && i < 4; ++i) inserts[i] = texts[i];
  showDesignerMessage(static_cast<unsigned>(id), {inserts[0], inserts[1], inserts[2], inserts[3]});
  return 0;
}

FldLayoutMessageBox messageBox = showOnMessageLine;

}  // namespace

extern "C" FldLayoutMessageBox SetFldLayoutMessageBox(FldLayoutMessageBox box) {
  // The built-in handler is reported as null, so a caller can hand the answer back later and
  // restore exactly what was set before.
  FldLayoutMessageBox before = messageBox == showOnMessageLine ? nullptr : messageBox;
  messageBox = box ? box : showOnMessageLine;
  return before;
}

namespace fieldlayout {

// The record is not looked at: the current file answers, then the current workspace's file, and
// null when there is neither.
ND_File* fileOf(ND_Record*) {
  if (ND_File* file = AnyNode::currentFile()) return file;
  ND_WrkSpc* space = QryCurWrkSpc();
  return space ? space->file : nullptr;
}

DDS_TYPES kindOf(ND_Record* record) { return QryDDSType(fileOf(record)); }

// With both sizes in use, first = 1 and `all` set, the order is 1, 0. If only size 0 is in use,
// the same call gives just 0, and without `all` it gives an empty order.
SizeOrder sizesToVisit(ND_File* file, unsigned short first, bool all) {
  SizeOrder order;
  int used[2] = {1, 0};
  if (file && QryDDSType(file) == DDS_DSPF && QryFilDSZs(file, used) == 0) used[0] = 1;
  // The table has two entries, so a larger number is exchanged for the file's default size before
  // it serves as an index.
  if (first > 1) first = QryFilDftDSZ(file, nullptr);
  if (used[first]) order.sizes[order.count++] = first;
  if (all)
    for (unsigned short i = 0; i < 2; ++i)
      if (i != first && used[i]) order.sizes[order.count++] = i;
  return order;
}

bool usesRelativeSpacing(ND_Record* record) { return RecSpacedRelatively(record) != 0; }

PageSize printerPageSize(ND_File* file) {
  constexpr int kDefaultPageLength = 66, kDefaultPageWidth = 132;
  PrtfProps props{};
  QryPrtfProps(file, &props);
  // Each measure falls back on its own: length 0 with width 198 gives 66 by 198.
  return {props.pageLength ? props.pageLength : kDefaultPageLength, props.pageWidth ? props.pageWidth : kDefaultPageWidth};
}

extern "C" PLAT_EXPORT int QryRecRel(ND_Record* rec) { return usesRelativeSpacing(rec) ? 1 : 0; }

short QryDspLen(ND_File* file, ND_Field* field) {
  if (!field) return 0;
  // Constants are not sent through editing; they go on to their stored length or their text.
  if (field->dspLength <= 0 && field->fieldKind != FT_TEXT_CONSTANT && field->fieldKind != FT_MESSAGE_CONSTANT)
    EditField(file, field);
  if (field->dspLength > 0) return field->dspLength;
  if (const char* text = QryFldConsPtr(field)) return static_cast<short>(std::strlen(text));
  return static_cast<short>(field->length > 0 ? field->length : 0);
}

ND_Keyword* fieldKeyword(ND_File* file, ND_Field* field, tokens displayToken) {
  if (!field) return nullptr;
  const unsigned short token = file ? MapKwdID(file, displayToken) : static_cast<unsigned short>(displayToken);
  return QryKwdForEdit(field, static_cast<tokens>(token), 0, nullptr);
}

int parmNumber(const ND_Parm* parm) {
  if (!parm) return 0;
  // Text that does not begin with a number counts as 0.
  if (QryParmIsText(parm)) return std::atoi(parm->parmValue.text);
  return parm->parmValue.num16;
}

std::string parmText(const ND_Parm* parm) {
  if (!QryParmIsText(parm)) return {};
  // The stored length bounds the read, so the text may lack a terminating null.
  return std::string(parm->parmValue.text, strnlen(parm->parmValue.text, parm->parmTextLength));
}

unsigned fieldKindOf(ND_Field* field) {
  if (!field) return 0;
  if (field->fieldKind == FT_TEXT_CONSTANT && fieldKeyword(fileOf(field->fieldRecord), field, TK_MSGCON))
    return FT_MESSAGE_CONSTANT;
  return field->fieldKind;
}

std::string unquoted(std::string text) {
  // A lone apostrophe is kept, and doubled ones inside the text stay doubled.
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') return text.substr(1, text.size() - 2);
  return text;
}

std::string constantText(ND_Field* field) {
  if (!field) return {};
  if (const char* text = QryFldConsPtr(field)) return unquoted(text);
  // Read from source, a constant keeps its text as its DFT value.
  ND_Keyword* dft = fieldKeyword(fileOf(field->fieldRecord), field, TK_DFT);
  return dft && dft->firstParm ? unquoted(parmText(dft->firstParm)) : std::string();
}

std::string displayName(ND_Field* field) {
  if (!field) return {};
  if (fieldKindOf(field) == FT_TEXT_CONSTANT) {
    // The second text names the constant only when the text's flags (bit 2
    // or bit 7) ask for it; otherwise the first text does.
    constexpr uint8_t kNamedBySecondText = 0x84;
    const ND_Fldtext* t = field->fieldText;
    const bool first = t && t->text && !((t->textFlags & kNamedBySecondText) && t->altText);
    // Apostrophes come off before the cut, so they don't use up the ten characters: 'Customer
    // name' becomes 'Customer n'.
    return "'" + (first ? unquoted(t->text) : constantText(field)).substr(0, 10) + "'";
  }
  char name[ND_NAME_LEN + 64] = {};
  QryName(field, name);
  return name;
}

std::string decimal(long value) { return std::to_string(value); }

int message(unsigned long id, unsigned long style, std::initializer_list<std::string> texts) {
  // The pointers borrow from `texts` and are good only during the call, so a handler must copy
  // what it wants to keep.
  std::vector<const char*> pointers;
  for (const std::string& t : texts) pointers.push_back(t.c_str());
  return messageBox(id, style, static_cast<unsigned>(pointers.size()), pointers.data());
}

}  // namespace fieldlayout
