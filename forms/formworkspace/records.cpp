// Queries of records, fields and display sizes.
#include "forms/formworkspace/formworkspace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" const _ROWCOL RCSize[2] = {{24, 80}, {27, 132}};

namespace {

bool isWindowMarked(const ND_Record* record) { return (record->recFlagsC & RFC_WINDOW) != 0; }

void markWindow(ND_Record* record) {
  for (const _wdw_info_& w : record->recWindow) {
    if (w.wdwFlags & WDW_OWN_SIZE) {
      record->recFlagsC |= RFC_WINDOW;
      return;
    }
  }
}

void storeWindow(ND_Record* record, const _wdw_info_* info, unsigned short displaySize) {
  if (displaySize == ND_ALL_DSZ) {
    record->recWindow[0] = *info;
    record->recWindow[1] = *info;
  } else {
    record->recWindow[displaySize] = *info;
  }
  markWindow(record);
}

// Edit keywords count only on the kinds that can be edited: the date, time
// and page-number constants and the numeric fields.
bool isEditableKind(uint8_t kind) {
  switch (kind) {
    case FT_DATE_CONSTANT:
    case FT_TIME_CONSTANT:
    case FT_PAGNBR_CONSTANT:
    case FT_ZONED:
    case FT_FLOAT_SINGLE:
    case FT_FLOAT_DOUBLE:
    case FT_PACKED:
    case FT_BINARY:
      return true;
    default:
      return false;
  }
}

bool isDoubleByteShift(char shift) { return shift == 'J' || shift == 'O' || shift == 'E' || shift == 'G'; }

// First character of a parameter: an edit code is stored as one character,
// other kinds as text.
char firstCharOf(const ND_Parm* parm) {
  if (!parm) return ' ';
  if (parm->parmType == PAR_EDIT_CODE || parm->parmType == PAR_SINGLE_CHAR) return parm->parmValue.ch;
  const char* text = parm->parmValue.text;
  return text && text[0] ? text[0] : ' ';
}

size_t textLengthOf(const ND_Parm* parm) {
  if (!parm || !parm->parmValue.text) return 0;
  return parm->parmTextLength ? parm->parmTextLength : std::strlen(parm->parmValue.text);
}

bool isEditWord(uint16_t token) { return token == TK_EDTWRD || token == TK_PRTF_EDTWRD; }
bool isEditCode(uint16_t token) { return token == TK_EDTCDE || token == TK_PRTF_EDTCDE; }

// Whether an edit code may stand on a field of that length and decimals.
bool editCodeFits(char code, int32_t length, int16_t decimals) {
  if (decimals < 0 || decimals > length || length <= 0) return false;
  if (code == 'Y') return length >= 3 && length <= 8;
  if (code == 'W') return length >= 5 && length <= 8;
  return length < 32;
}

}  // namespace

extern "C" {

ND_Field* QryFldPtr(ND_Record* record, const char* name) {
  if (!record || !name) return nullptr;
  for (ND_Field* f = record->recFields; f; f = f->next) {
    if (f->nodeFlags & ND_DROPPED) continue;
    if (std::strncmp(f->fieldName, name, ND_NAME_LEN) == 0) return f;
  }
  return nullptr;
}

int QryWdwInfo(ND_Record* record, _wdw_info_* info, unsigned short displaySize) {
  if (!record || displaySize > 1) return 0;
  const _wdw_info_& w = record->recWindow[displaySize];
  if (info) *info = w;
  bool inUse = (w.wdwFlags & (WDW_OWN_SIZE | WDW_IS_DEFINITION)) != 0 || w.refName[0] != '\0';
  return isWindowMarked(record) && inUse ? 1 : 0;
}

void SetWdwInfo(ND_Record* record, _wdw_info_* info, unsigned short displaySize) {
  if (!record || !info || (displaySize > 1 && displaySize != ND_ALL_DSZ)) return;
  storeWindow(record, info, displaySize);
  // A subfile control record's window is its subfile's window too.
  if (record->recType == REC_SFLCTL && record->prev) storeWindow(record->prev, info, displaySize);
}

unsigned short QryEdtKwds(ND_Field* field, int, char* editCode, char* option, ND_Keyword** edtwrd,
                          ND_Keyword** edtcde) {
  if (editCode) *editCode = ' ';
  if (option) *option = ' ';
  if (edtwrd) *edtwrd = nullptr;
  if (edtcde) *edtcde = nullptr;
  if (!field) return 0;

  if (isEditableKind(field->fieldKind)) {
    for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
      if (k->nodeFlags & ND_DROPPED) continue;
      if (isEditWord(k->token)) {
        size_t length = textLengthOf(k->firstParm);
        if (length == 0 || field->length <= 0) break;
        if (edtwrd) *edtwrd = k;
        // The edit word is stored with its apostrophes.
        return static_cast<unsigned short>(length >= 2 ? length - 2 : 0);
      }
      if (isEditCode(k->token)) {
        char code = firstCharOf(k->firstParm);
        if (editCode) *editCode = code;
        if (option && k->firstParm && k->firstParm->next) *option = firstCharOf(k->firstParm->next);
        if (edtcde && editCodeFits(code, field->length, field->decimals)) *edtcde = k;
        break;
      }
    }
  }
  int32_t length = field->length > 0 ? field->length : 0;  // negative: not given
  if (field->fieldKind == FT_GRAPHIC || isDoubleByteShift(field->fieldShiftChar)) length *= 2;
  return static_cast<unsigned short>(length);
}

int QryFilDSZs(ND_File* file, int* sizes) {
  int count = 0;
  for (int i = 0; i < 2; ++i) {
    int has = file && file->dspSizes[i].defined != 0;
    if (sizes) sizes[i] = has;
    count += has;
  }
  return count;
}

unsigned short QryFilDftDSZ(ND_File* file, _ROWCOL* rowcol) {
  // The size DSPSIZ names first (entry marked primary); without one, the
  // only size defined.
  unsigned short index = 0;
  if (file && file->dspSizes[1].defined == 1) index = 1;
  if (file && file->dspSizes[0].defined == 0 && file->dspSizes[1].defined != 0) index = 1;
  if (rowcol) {
    *rowcol = RCSize[index];
    if (file && file->dspSizes[index].rows && file->dspSizes[index].columns) {
      rowcol->row = file->dspSizes[index].rows;
      rowcol->col = file->dspSizes[index].columns;
    }
  }
  return index;
}

unsigned int FldDisplayKey(const ND_Field* field, unsigned short size) {
  return static_cast<unsigned int>(static_cast<uint16_t>(field->row[size])) << 16 |
         static_cast<uint16_t>(field->col[size]);
}

int FldUsageOffScreen(char usage) { return usage == 'H' || usage == 'P' || usage == 'M' ? 1 : 0; }

int SortFlds(ND_File* file, ND_Record* record) {
  const DDS_TYPES kind = FileRecordKind(file);
  if (!record || kind == DDS_PF || kind == DDS_LF || record->recType == REC_MNUBAR) return 0;
  std::vector<ND_Field*> fields;
  bool relative = false;
  for (ND_Field* f = record->recFields; f; f = f->next) {
    fields.push_back(f);
    relative = relative || f->row[0] < 1;
  }
  if (relative && kind == DDS_PRTF) return 0;
  const unsigned short size = QryFilDftDSZ(file, nullptr);
  std::vector<size_t> at(fields.size());
  for (size_t i = 0; i < at.size(); ++i) at[i] = i;
  // Fields without a place keep their chain order at the end; of two at one
  // place the later comes first.
  std::sort(at.begin(), at.end(), [&fields, size](size_t a, size_t b) {
    const int offA = FldUsageOffScreen(fields[a]->fieldUse), offB = FldUsageOffScreen(fields[b]->fieldUse);
    if (offA != offB) return offB != 0;
    if (offA) return a < b;
    const unsigned int keyA = FldDisplayKey(fields[a], size), keyB = FldDisplayKey(fields[b], size);
    return keyA != keyB ? keyA < keyB : a > b;
  });
  std::vector<ND_Field*> sorted;
  sorted.reserve(at.size());
  for (size_t i : at) sorted.push_back(fields[i]);
  fields.swap(sorted);
  ND_Field* previousField = nullptr;
  for (ND_Field* f : fields) {
    f->prev = previousField;
    f->next = nullptr;
    if (previousField)
      previousField->next = f;
    else
      record->recFields = f;
    previousField = f;
  }
  return 1;
}

short MapRowWdwToScr(short row, unsigned short windowRow) { return static_cast<short>(row + windowRow); }
short MapColWdwToScr(short column, unsigned short windowColumn) {
  return static_cast<short>(column + windowColumn);
}
short MapRowScrToWdw(short row, unsigned short windowRow) { return static_cast<short>(row - windowRow); }
short MapColScrToWdw(short column, unsigned short windowColumn) {
  return static_cast<short>(column - windowColumn);
}

}  // extern "C"
