#include "dds/logicalscan/formextractlf.h"
#include "forms/formextract/logicalfields.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

LogicalFileExtraction builtIn;
LogicalFileExtraction* installed = &builtIn;

}  // namespace

EXTRC LogicalFileExtraction::format(ND_File*, ND_Record*, ND_Keyword*) { return EXTRC_LF_NOT_CHECKED; }

EXTRC LogicalFileExtraction::basedOnFile(ND_File*, ND_Record*, ND_Keyword*, char, ND_Parm*) {
  return EXTRC_LF_NOT_CHECKED;
}

LogicalFileExtraction* setLogicalFileExtraction(LogicalFileExtraction* extraction) {
  LogicalFileExtraction* before = installed == &builtIn ? nullptr : installed;
  installed = extraction ? extraction : &builtIn;
  return before;
}

extern "C" {

EXTRC ExtFormat(ND_File* file, ND_Record* record, ND_Keyword* format) {
  if (!file || !record || !format) return EXTRC_LF_FILE_NOT_FOUND;
  try {
    return installed->format(file, record, format);
  } catch (...) {
    return EXTRC_LF_FILE_NOT_FOUND;
  }
}

int ExtPJFile(ND_File* file, ND_Record* record, ND_Keyword* fileKeyword, char kind, int) {
  if (!file || !record || !fileKeyword || (kind != 'P' && kind != 'J')) return EXTRC_LF_UNRESOLVED;
  try {
    // A parameter list is finite; the bound only guards a damaged chain.
    int count = 0;
    for (ND_Parm* p = fileKeyword->firstParm; p && count < 32767; p = p->next, ++count)
      p->extractStatus = installed->basedOnFile(file, record, fileKeyword, kind, p);
  } catch (...) {
    return EXTRC_LF_UNRESOLVED;
  }
  return EXTRC_LF_OK;
}

}  // extern "C"

// The fields of a logical file design. The stand-in resolves them from the
// design alone: the based-on files are those the record's PFILE or JFILE
// names, and what a based-on field is like is the host's to answer through
// the extraction's field request.
namespace {

constexpr int kChainBound = 32767;  // a chain is finite; the bound only guards a damaged one
constexpr EXTRC kFieldNotFound = 9;
constexpr EXTRC kNoDecimalsForType = 33;

bool usable(const ND_Keyword* k) { return !(k->nodeFlags & (ND_IN_ERROR | ND_DROPPED)); }

const ND_Keyword* keywordOf(const ND_Keyword* chain, uint16_t token) {
  int count = 0;
  for (const ND_Keyword* k = chain; k && count < kChainBound; k = k->next, ++count)
    if (k->token == token && usable(k)) return k;
  return nullptr;
}

// The text of a name parameter, empty for a number.
std::string textOf(const ND_Parm* p) {
  if (!p || p->parmTextLength == 0 || !p->parmValue.text) return {};
  return std::string(p->parmValue.text, strnlen(p->parmValue.text, p->parmTextLength));
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void copyName(char* to, std::size_t size, const std::string& name) {
  const std::size_t n = std::min(name.size(), size - 1);
  std::memcpy(to, name.data(), n);
  std::memset(to + n, 0, size - n);
}

// A field of the record defined before `field`.
const ND_Field* earlierField(const ND_Record* record, const ND_Field* field, const std::string& name) {
  int count = 0;
  for (const ND_Field* f = record ? record->recFields : nullptr; f && f != field && count < kChainBound;
       f = f->next, ++count)
    if (upper(std::string(f->fieldName, strnlen(f->fieldName, ND_NAME_LEN))) == upper(name)) return f;
  return nullptr;
}

bool numericType(char letter) { return std::strchr("SPBF", letter) != nullptr && letter != '\0'; }
bool characterType(char letter) { return std::strchr("AH", letter) != nullptr && letter != '\0'; }
bool given(char mark) { return mark != ' ' && mark != '\0'; }

// The field's own length entry is kept; otherwise it takes `length`.
void takeLength(ND_Field* field, int32_t length) {
  if (given(field->lenMark[1]) || length <= 0) return;
  field->length = length;
  field->lenMark[0] = field->lenMark[1] = '=';
}

// The file named by a JREF: its number, or the place of the file it names
// in the JFILE list (from 1); 0 when it names none.
int joinNumberOf(const ND_Field* field, const ND_Keyword* jfile) {
  const ND_Keyword* jref = keywordOf(field->fieldKeywords, TK_LF_JREF);
  if (!jref || !jref->firstParm) return 0;
  const ND_Parm* p = jref->firstParm;
  if (p->parmTextLength == 0) return p->parmValue.num16;
  const std::string named = upper(textOf(p));
  int place = 1;
  for (const ND_Parm* f = jfile ? jfile->firstParm : nullptr; f && place < kChainBound; f = f->next, ++place) {
    const std::string file = upper(textOf(f));
    const std::size_t slash = file.find('/');
    if (file == named || (slash != std::string::npos && file.substr(slash + 1) == named)) return place;
  }
  return -1;
}

}  // namespace

extern "C" {

EXTRC PrepLFCctFld(ND_File*, ND_Record* record, ND_Field* field) {
  if (!record || !field) return kFieldNotFound;
  const ND_Keyword* concat = keywordOf(field->fieldKeywords, TK_LF_CONCAT);
  if (!concat || !concat->firstParm) return kFieldNotFound;
  // Known only when every part is a field of the record defined before.
  int32_t length = 0;
  bool allNumeric = true, allKnown = true;
  int count = 0;
  for (const ND_Parm* p = concat->firstParm; p && count < kChainBound; p = p->next, ++count) {
    const ND_Field* part = earlierField(record, field, textOf(p));
    if (!part || part->length <= 0) {
      allKnown = false;
      break;
    }
    length += part->length;
    allNumeric = allNumeric && numericType(part->fieldShiftChar) && part->fieldShiftChar != 'F';
  }
  if (!allKnown) return EXTRC_LF_OK;
  takeLength(field, length);
  if (!given(field->fieldShiftChar)) field->fieldShiftChar = allNumeric ? 'S' : 'A';
  return EXTRC_LF_OK;
}

EXTRC PrepLFSstFld(ND_File*, ND_Record* record, ND_Field* field) {
  if (!record || !field) return kFieldNotFound;
  const ND_Keyword* sst = keywordOf(field->fieldKeywords, TK_LF_SST);
  const ND_Parm* name = sst ? sst->firstParm : nullptr;
  const ND_Parm* start = name ? name->next : nullptr;
  if (!start) return kFieldNotFound;
  const ND_Parm* length = start->next;
  int32_t n = length ? length->parmValue.num16 : 0;
  if (!length) {
    // To the end of the field it is a part of, when the record knows it.
    const ND_Field* whole = earlierField(record, field, textOf(name));
    if (whole && whole->length > 0) n = whole->length - start->parmValue.num16 + 1;
    if (whole && whole->length > 0 && n <= 0) return kFieldNotFound;
  }
  takeLength(field, n);
  if (!given(field->fieldShiftChar)) field->fieldShiftChar = 'A';
  return EXTRC_LF_OK;
}

EXTRC PrepLFRnmFld(ND_File*, ND_Record*, ND_Field* field) {
  if (!field || !field->fieldRef) return kFieldNotFound;
  const ND_Keyword* rename = keywordOf(field->fieldKeywords, TK_LF_RENAME);
  const std::string name = rename ? textOf(rename->firstParm) : std::string();
  if (name.empty()) return kFieldNotFound;
  copyName(field->fieldRef->refFieldName, ND_NAME_LEN, upper(name));
  return EXTRC_LF_OK;
}

const void* QryLFFld(ND_File*, ND_Record* record, ND_Field* field, int candidate, const char*, int joinRef,
                     LFFLDOUT* out) {
  if (!out) return nullptr;
  std::memset(out, 0, sizeof *out);
  out->flags = LFF_NOT_FOUND;
  if (!record || !field || candidate < 0) return nullptr;
  const ND_Keyword* jfile = keywordOf(record->recKeywords, TK_LF_JFILE);
  const ND_Keyword* files = jfile ? jfile : keywordOf(record->recKeywords, TK_LF_PFILE);
  if (!files || !files->firstParm) {
    out->flags |= LFF_NO_BASED_ON;
    return nullptr;
  }
  // A join field with its JREF comes from that file only; any other is
  // looked for in the files in turn.
  int place = candidate + 1;
  bool badJoinRef = false;
  if (jfile) {
    const int named = joinRef > 0 ? joinRef : joinNumberOf(field, jfile);
    if (named != 0) {
      if (candidate > 0) return nullptr;
      place = named;
    }
  }
  const ND_Parm* file = place >= 1 ? files->firstParm : nullptr;
  for (int i = 1; file && i < place && i < kChainBound; ++i) file = file->next;
  if (!file && jfile && place != candidate + 1) {
    // The JREF names no file of the join: the first stands in, and the
    // answer says so.
    badJoinRef = true;
    file = files->firstParm;
    place = 1;
  }
  if (!file) return nullptr;
  out->flags = badJoinRef ? LFF_BAD_JOIN_REF : 0;
  out->joinRef = jfile ? static_cast<uint8_t>(place) : 0;
  copyName(out->basedOnFile, sizeof out->basedOnFile, upper(textOf(file)));
  return files;
}

EXTRC SetLFFldInfo(ND_File*, ND_Record*, ND_Field* field) {
  if (!field || !field->fieldRef) return kFieldNotFound;
  const char own = field->fieldShiftChar;
  EXTRC rc = EXTRC_LF_OK;
  if (characterType(own) || own == 'L' || own == 'T' || own == 'Z' || own == 'G' || own == 'O' || own == 'J' ||
      own == 'E') {
    if (given(field->decMark[1]) && field->decimals != 0) rc = kNoDecimalsForType;
    field->decimals = 0;
    field->decMark[0] = field->decMark[1] = ' ';
  }
  return rc;
}

}  // extern "C"
