// Where pasted fields land and whether the paste is allowed: the source and
// target file kinds, each field's kind and usage against the target, and
// each landing position.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formclient/fieldlayout/layoutcommon.h"
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"

using namespace fieldlayout;

namespace {

// Paste mode by source (row) and target (column) file kind: display,
// printer, physical, logical, communications; 0 refuses the paste.
constexpr uint8_t kPasteModes[5][5] = {
    {8, 5, 3, 0, 0}, {9, 6, 4, 0, 0}, {10, 7, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};

const char* const kFileKindNames[5] = {"DSPF", "PRTF", "PF", "LF", "ICF"};
const char* const kRecordKindNames[6] = {"RECORD", "SFL", "SFLCTL", "SFLMSG", "USRDFN", "MNUBAR"};

// Field kind 0-18 by target file kind.
constexpr uint8_t kKindByFile[5][19] = {
    {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1},
    {1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1}};

// Field kind by target record kind (RECORD, SFL, SFLCTL, SFLMSG, USRDFN, MNUBAR).
bool kindFitsRecord(unsigned kind, unsigned record) {
  static constexpr uint8_t kGroups[4][6] = {
      {1, 1, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 1}};
  int group;
  switch (kind) {
    case 2: case 3: group = 1; break;
    case 7: case 12: case 13: case 14: group = 2; break;
    case 8: case 9: case 10: case 11: case 18: group = 3; break;
    default: group = 0; break;
  }
  return record < 6 && kGroups[group][record];
}

// Usage by target file kind; a letter outside the list has no rule.
bool usageFitsFile(char usage, unsigned file) {
  struct Row {
    char usage;
    uint8_t allowed[5];
  };
  static constexpr Row kRows[] = {{'I', {1, 2, 2, 1, 0}}, {'O', {1, 1, 2, 0, 0}}, {'B', {1, 2, 1, 1, 1}},
                                  {'N', {0, 0, 0, 1, 0}}, {'M', {1, 0, 0, 0, 0}}, {'P', {1, 0, 0, 0, 0}},
                                  {'H', {1, 0, 0, 0, 0}}, {' ', {1, 1, 1, 1, 1}}};
  if (usage == '\0') usage = ' ';
  for (const Row& r : kRows)
    if (r.usage == usage) return file < 5 && r.allowed[file] != 0;
  return true;
}

// The names of the field kinds 0-18 in the paste messages, read once from
// the designer's texts, 31 characters at most each: kinds 10 and 11 share a
// name, so the kinds after them take the texts one below their own number.
constexpr unsigned kFieldKindTexts = 10400;
constexpr std::size_t kFieldKindNames = 19;

unsigned fieldKindTextId(std::size_t kind) {
  if (kind <= 10) return static_cast<unsigned>(kFieldKindTexts + kind);
  return static_cast<unsigned>(kFieldKindTexts + kind - 1);
}

const std::vector<std::string>& fieldKindNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> loaded(kFieldKindNames);
    for (std::size_t kind = 0; kind < kFieldKindNames; ++kind) {
      constexpr std::size_t kRoom = 31;
      try {
        loaded[kind] = RString(fieldKindTextId(kind)).str().substr(0, kRoom);
      } catch (...) {
        // No resource library: the number names the kind.
      }
      if (loaded[kind].empty()) loaded[kind] = decimal(static_cast<long>(kind));
    }
    return loaded;
  }();
  return names;
}

std::string kindName(unsigned kind) { return kind < kFieldKindNames ? fieldKindNames()[kind] : decimal(kind); }

// The paste answers, one per pasted field.
struct PasteAnswers {
  std::vector<uint32_t> answers;
  std::size_t next = 0;
  uint32_t current = 0;
};
PasteAnswers pasteAnswers;

ND_Field* fieldOf(ND_NodeList* item) { return item ? item->nlField : nullptr; }

// Where a pasted field lands in display sizes 0 and 1, by paste mode; a
// column past the end of the line goes on at the next row. `fromRelative`:
// the fields were copied from a relative printer record (their rows are
// marks, not rows); `lineMode`: they go onto a printer page's layout line.
void pastePositions(const ND_Field* f, unsigned mode, const short* dRow, const short* dCol, unsigned short srcSize,
                    int fromRelative, short lineMode, const ND_Field* anchor, int limitCol, _ROWCOL* position) {
  for (unsigned short i = 0; i < 2; ++i) {
    int row = f->row[i], col = f->col[i];
    switch (mode) {
      case 3: case 4: row = col = 0; break;
      case 5: row = f->row[srcSize] + dRow[i]; col = f->col[srcSize] + dCol[i]; break;
      case 6: case 9:
        if (fromRelative == 0 && f->row[0] >= 0)
          row = dRow[0] + f->row[0];
        else if (lineMode == 1)
          row = f->row[0] > 0 ? f->row[0] + dRow[0] : dRow[0];
        else
          row = anchor ? anchor->row[i] : 2;
        col = dCol[0] + f->col[0];
        break;
      case 7: case 10:
        if (lineMode == 0) {
          row = anchor ? anchor->row[i] : 2;
          col = anchor ? anchor->col[i] : 1;
        } else {
          row = dRow[i];
          col = dCol[i];
        }
        break;
      case 8:
        if (hidden(f->fieldUse)) {
          row = col = 0;
        } else {
          row = f->row[i] > 0 ? f->row[i] + dRow[i] : dRow[i] + f->row[srcSize];
          col = f->col[i] > 0 ? f->col[i] + dCol[i] : dCol[i] + f->col[srcSize];
        }
        break;
      default: break;
    }
    if (limitCol && col > limitCol) {
      ++row;
      col -= limitCol;
    }
    position[i] = {static_cast<uint16_t>(row), static_cast<uint16_t>(col)};
  }
}

}  // namespace

namespace fieldlayout {

bool pasteActive() { return !pasteAnswers.answers.empty(); }

uint32_t takePasteAnswer() {
  PasteAnswers& t = pasteAnswers;
  if (t.answers.empty()) return 0;
  t.current = t.answers[t.next];
  t.next = (t.next + 1) % t.answers.size();
  return t.current;
}

uint32_t currentPasteAnswer() { return pasteAnswers.current; }

}  // namespace fieldlayout

extern "C" {

void Resetsfd(void) { pasteAnswers = PasteAnswers{}; }

unsigned short QryPasteMode(unsigned short sourceKind, unsigned short targetKind) {
  return sourceKind < 5 && targetKind < 5 ? kPasteModes[sourceKind][targetKind] : 0;
}

void ClrFldRows(ND_Field* fld) {
  if (!fld) return;
  for (int i = 0; i < 2; ++i) {
    fld->row[i] = -2;
    fld->posMarks[i].rowMark = ' ';
  }
}

void QryClpOrigin(unsigned short mode, ND_NodeList* first, unsigned short srcSize, _ROWCOL* origin) {
  if (!origin) return;
  for (unsigned short i = 0; i < 2; ++i) {
    if (mode == 7 || mode == 10) {
      origin[i] = {0, 0};
      continue;
    }
    if (mode != 5 && mode != 6 && mode != 8 && mode != 9) continue;
    const unsigned short size = mode == 5 ? srcSize : mode == 8 ? i : 0;
    int row = 999, col = 999;
    for (ND_NodeList* item = first; fieldOf(item); item = item->next) {
      const ND_Field* f = fieldOf(item);
      if (size > 1) break;
      if (f->row[size] > 0 && f->row[size] < row) row = f->row[size];
      if (f->col[size] > 0 && f->col[size] < col) col = f->col[size];
    }
    origin[i] = {static_cast<uint16_t>(row), static_cast<uint16_t>(col)};
  }
}

short VfyPasteFlds(ND_Record* rec, ND_NodeList* first, ND_Line* line, short* dRow, short* dCol, unsigned short count,
                   unsigned short dsz, short atCursor, ND_File* srcFile, unsigned short srcSize, ND_Field* anchor,
                   int rowMode) {
  if (!rec || !dRow || !dCol || dsz > 1) return 1;
  ND_File* file = fileOf(rec);
  const unsigned t = QryDDSType(file), s = QryDDSType(srcFile ? srcFile : file), r = rec->recType;
  _ROWCOL limit{};
  QryFilDSZLimits(file, dsz, &limit);
  if (srcSize > 1) srcSize = 0;

  const unsigned mode = QryPasteMode(static_cast<unsigned short>(s), static_cast<unsigned short>(t));
  if (mode == 0) {
    message(FLMSG_PASTE_FILE_KINDS, FL_STYLE_ERROR, {s < 5 ? kFileKindNames[s] : "", t < 5 ? kFileKindNames[t] : ""});
    Resetsfd();
    return 1;
  }
  if (t == DDS_LF && srcFile && ((file->fileKind[0] ^ srcFile->fileKind[0]) & FK0_JOIN_FILE)) {
    message(FLMSG_PASTE_JOIN, FL_STYLE_ERROR, {});
    Resetsfd();
    return 1;
  }

  Resetsfd();
  pasteAnswers.answers.assign(count, 0);

  short result = 0;
  bool hiddenAtCursor = false, skippedOnMenuBar = false, menuBarFirstSeen = false;
  unsigned n = 0;
  for (ND_NodeList* item = first; fieldOf(item) && !result; item = item->next, ++n) {
    ND_Field* f = fieldOf(item);
    _ROWCOL position[2];
    pastePositions(f, mode, dRow, dCol, srcSize, rowMode, atCursor, anchor, limit.col, position);

    const bool keepsText = QryKwdForEdit(f, TK_PRTF_IGCANKCNV, 0, nullptr) != nullptr;
    if (n < pasteAnswers.answers.size()) pasteAnswers.answers[n] = keepsText ? 1 : 0;
    if (!keepsText) f->dspLength = QryDspLen(srcFile ? srcFile : file, f);

    const unsigned kind = fieldKindOf(f);
    char name[ND_NAME_LEN + 64] = {};
    QryName(f, name);
    if (kind > 18 || t > 4 || !kKindByFile[t][kind]) {
      message(FLMSG_PASTE_KIND, FL_STYLE_ERROR, {kindName(kind), t < 5 ? kFileKindNames[t] : "", name});
      result = 1;
    } else if (!kindFitsRecord(kind, r)) {
      message(FLMSG_PASTE_RECORD, FL_STYLE_ERROR, {kindName(kind), r < 6 ? kRecordKindNames[r] : "", name});
      result = 1;
    } else if (QryNamedFld(f) && !usageFitsFile(f->fieldUse, t)) {
      message(FLMSG_PASTE_USAGE, FL_STYLE_ERROR, {std::string(1, f->fieldUse ? f->fieldUse : ' '), kFileKindNames[t], name});
      result = 1;
    }
    if (result) break;

    if (hidden(f->fieldUse)) {
      if (atCursor == 1) hiddenAtCursor = true;
      continue;
    }
    unsigned short length = static_cast<unsigned short>(f->dspLength > 0 ? f->dspLength : f->length), rows = 1;
    const int continued = QryFldDspVal(f, &length, &rows);
    if (r == REC_MNUBAR && !menuBarFirstSeen) {
      menuBarFirstSeen = true;
      skippedOnMenuBar = true;
      continue;
    }
    short v = 0;
    if (t == DDS_DSPF) {
      v = VfyFldPos(line, rec, nullptr, position, length, rows, continued, dsz, 1, static_cast<unsigned short>(atCursor));
    } else if (atCursor == 1 && line) {
      v = VfyFldLin(line, f, static_cast<short>(position[0].row));
      if (v == 0) v = VfyFldPos(line, rec, nullptr, position, length, rows, continued, dsz, 1, 1);
    }
    // Overlaps are allowed in a paste.
    if (v != 0 && v != VFP_OVERLAP) result = v;
  }

  if (result) {
    // A refused paste links nothing: no answers are left for it.
    Resetsfd();
    return result;
  }
  if (hiddenAtCursor) message(FLMSG_PASTE_HIDDEN_AT_CURSOR, 0, {});
  if (skippedOnMenuBar) message(FLMSG_PASTE_NO_LINE, 0, {});
  return 0;
}

}  // extern "C"

// ---- Placing pasted fields ---------------------------------------------------

namespace {

// The token of the keyword of the same name in the target file's kind; 0
// when that kind has none. The kinds' whole vocabularies count, the
// keywords the designer edits as properties (TEXT, REFFLD, ...) too.
tokens mappedToken(unsigned token, ND_File* target) {
  const char* name = keywordName(static_cast<tokens>(token));
  if (!name || !*name) return static_cast<tokens>(0);
  // MapKwdID answers the kind's UNKNOWN keyword for a name it lacks.
  const unsigned short mapped = MapKwdID(target, static_cast<tokens>(token));
  const char* to = keywordName(static_cast<tokens>(mapped));
  return static_cast<tokens>(to && std::strcmp(to, name) == 0 ? mapped : 0);
}

// The node flag of a keyword the field inherited from its reference (the
// extraction's mark; walks of the field's own keywords pass it by).
constexpr uint8_t kInheritedMark = ND_CHAIN_END;

bool named(const ND_Keyword* k, std::initializer_list<const char*> names) {
  const char* name = keywordName(static_cast<tokens>(k->token));
  for (const char* n : names)
    if (name && std::strcmp(name, n) == 0) return true;
  return false;
}

// A data type the paste converts is written as given: a blank left for
// the default would mean another type in the target kind (packed in a
// physical file).
void givenShift(ND_Field* f, char letter) {
  f->fieldShiftChar = letter;
  f->shiftMarks = static_cast<uint8_t>(f->shiftMarks & ~(FMS_SHIFT_DEFAULT | FMS_SHIFT_KEPT));
  f->compFlags = static_cast<uint16_t>(f->compFlags & ~FCF_DATA_TYPE_BLANK);
  f->miscMarks |= FMM_CHANGED;
}

// Usage kept (1), replaced by the target kind's default (2) or refused (0).
int usageRule(char usage, unsigned target) {
  static constexpr char kLetters[] = "IOBNMPH";
  static constexpr uint8_t kRules[8][5] = {{1, 2, 2, 1, 0}, {1, 1, 2, 0, 0}, {1, 2, 1, 1, 1}, {0, 0, 0, 1, 0},
                                           {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 1, 1, 1}};
  const char* at = usage ? std::strchr(kLetters, usage) : nullptr;
  const size_t row = at ? static_cast<size_t>(at - kLetters) : 7;
  return target < 5 ? kRules[row][target] : 0;
}

}  // namespace

extern "C" ND_NodeList* PasteFlds(ND_Line* line, ND_Record* rec, ND_ClipBoard* clipboard, unsigned short row,
                                  unsigned short col, unsigned short dsz, ND_Field* after) {
  if (!rec || !clipboard || dsz > 1) return nullptr;
  ND_File* file = fileOf(rec);
  unsigned short count = 0;
  for (ND_NodeList* e = clipboard->cbFirst; fieldOf(e); e = e->next) ++count;
  if (!count) return nullptr;
  const unsigned short primary = clipboard->cbDszIndex & 1;
  const bool fromRelative = clipboard->cbFromRelativeRecord != 0;
  const auto target = static_cast<DDS_TYPES>(QryDDSType(file));
  // The source file as the check reads it: its kind and file flags.
  const auto sourceKind = static_cast<DDS_TYPES>(clipboard->cbSourceType);
  ND_File source{};
  source.fileKind[0] = clipboard->cbFileFlags;
  switch (sourceKind) {
    case DDS_DSPF: source.fileKind[1] |= FK1_DISPLAY; break;
    case DDS_PRTF: source.fileKind[0] |= FK0_PRINTER; break;
    case DDS_PF: source.fileKind[0] |= FK0_PHYSICAL; break;
    case DDS_LF: source.fileKind[0] |= FK0_LOGICAL; break;
    case DDS_ICF: source.fileKind[1] |= FK1_ICF; break;
    default: break;
  }
  const unsigned mode = QryPasteMode(static_cast<unsigned short>(sourceKind), static_cast<unsigned short>(target));
  _ROWCOL limit{};
  QryFilDSZLimits(file, dsz, &limit);
  const bool atPosition = row && col;
  const bool sameDesign =
      std::strncmp(clipboard->cbSourceName, file->sourceName ? file->sourceName : "", ND_CB_NAME_LEN - 1) == 0;
  const bool lineMode = line != nullptr;

  short dRow[2] = {0, 0}, dCol[2] = {0, 0};
  if (atPosition) {
    _ROWCOL origin[2] = {{999, 999}, {999, 999}};
    QryClpOrigin(static_cast<unsigned short>(mode), clipboard->cbFirst, primary, origin);
    for (int i = 0; i < 2; ++i) {
      // 999: no field has a positive row (column); an origin of 0 (fields
      // of a physical file) moves them by the whole target position.
      dRow[i] = origin[i].row != 999 ? static_cast<short>(row - origin[i].row) : static_cast<short>(fromRelative ? row : 0);
      dCol[i] = origin[i].col != 999 ? static_cast<short>(col - origin[i].col) : 0;
    }
  }
  // The check takes the line mode as its at-cursor flag and the relative
  // source as its row mode.
  if (VfyPasteFlds(rec, clipboard->cbFirst, line, dRow, dCol, count, dsz, lineMode ? 1 : 0, &source, primary, after,
                   fromRelative ? 1 : 0)) {
    Resetsfd();
    makeSound(warningSound);
    return nullptr;
  }

  ND_NodeList* result = nullptr;
  ND_NodeList* resultEnd = nullptr;
  for (ND_NodeList* e = clipboard->cbFirst; fieldOf(e); e = e->next) {
    ND_Field* f = fieldOf(e);
    if (target == DDS_DSPF && rec->recType == REC_MNUBAR && !hidden(f->fieldUse)) {
      fieldlayout::takePasteAnswer();  // LinkFld takes the answer of each field it links
      continue;
    }
    _ROWCOL position[2];
    pastePositions(f, mode, dRow, dCol, primary, fromRelative ? 1 : 0, lineMode ? 1 : 0, after,
                   target == DDS_DSPF ? limit.col : 0, position);

    auto* copy = static_cast<ND_Field*>(CH_Cpy(file, f));
    if (!copy) {
      message(FLMSG_PASTE_NO_MEMORY, FL_STYLE_ERROR, {});
      makeSound(warningSound);
      break;
    }
    copy->fieldRecord = rec;
    // The overlap found where it was copied from says nothing here.
    ClrOvrlpSw(file, rec, copy);
    if (QryNamedFld(copy) && !AnyNode::isNameUnique(rec->recFields, IString(copy->fieldName), copy)) {
      // A field that refers by its name still refers to the field it did.
      SetRefFldName(copy, copy->fieldName);
      std::snprintf(copy->fieldName, ND_NAME_LEN, "%s", NamedField::uniqueName(rec, copy->fieldName, nullptr));
    }

    // Data types the target kind writes otherwise.
    const bool toDatabaseOrPrinter = mode == 3 || mode == 5;
    if (toDatabaseOrPrinter && copy->fieldKind == FT_CHARACTER && !std::strchr("JEO", copy->fieldShiftChar))
      givenShift(copy, 'A');
    else if (toDatabaseOrPrinter && copy->fieldKind == FT_ZONED)
      givenShift(copy, 'S');
    else if ((mode == 9 || mode == 10) && copy->fieldShiftChar == 'S' &&
             QryEdtKwds(copy, 0, nullptr, nullptr, nullptr, nullptr))
      givenShift(copy, 'Y');

    // A reference to a field of the source design does not travel to
    // another design: what the field inherited through it becomes its own.
    bool referenceDropped = false;
    if (copy->fieldRef && (copy->fieldRef->refFlags & REF_FROM_SOURCE) && !sameDesign) {
      message(FLMSG_PASTE_REFERENCE, 0, {copy->fieldName});
      for (ND_Keyword* k = copy->fieldKeywords; k; k = k->next) k->nodeFlags &= static_cast<uint8_t>(~kInheritedMark);
      CH_Dlt(file, copy->fieldRef, nullptr, 1);
      copy->fieldRef = nullptr;
      copy->reference = ' ';
      referenceDropped = true;
    }
    if (QryNamedFld(copy) && usageRule(copy->fieldUse, target) == 2) copy->fieldUse = "BOB  "[target];
    // A double-byte workstation prints the only and either shifts as open.
    if (target == DDS_PRTF && CommonView::isDBCSDevice() && (copy->fieldShiftChar == 'J' || copy->fieldShiftChar == 'E'))
      copy->fieldShiftChar = 'O';
    // Keywords the field's new type and usage cannot hold.
    StripOldKwds(copy, copy->fieldUse, copy->fieldKind, copy->fieldShiftChar, 0);

    // Keywords the target cannot hold go; the others take the target's tokens.
    const bool menuOrSubfile = rec->recType == REC_MNUBAR || rec->recType == REC_SFL || rec->recType == REC_SFLMSG;
    // Accelerators belong to pull-down menus; the selected choice's look to
    // those that show no selection indicator.
    int noSelectionIndicator = 0;
    const bool pulldown = QryPulldownInfo(rec, &noSelectionIndicator) != 0;
    ND_Keyword* previous = nullptr;
    for (ND_Keyword* k = copy->fieldKeywords; k;) {
      ND_Keyword* next = k->next;
      const tokens mapped = mappedToken(k->token, file);
      const bool drop =
          !mapped || (referenceDropped && named(k, {"REFFLD", "DLTCHK", "DLTEDT"})) ||
          (target == DDS_PRTF && fromRelative && !QryRecRel(rec) && named(k, {"SKIPA", "SKIPB", "SPACEA", "SPACEB"})) ||
          (target == DDS_DSPF && menuOrSubfile && named(k, {"SNGCHCFLD", "MLTCHCFLD", "CHOICE", "PSHBTNFLD", "PSHBTNCHC", "CHCACCEL", "CHCSLT"})) ||
          (target == DDS_DSPF && rec->recType != REC_MNUBAR && named(k, {"MNUBARCHC"})) ||
          (target == DDS_DSPF && !pulldown && named(k, {"CHCACCEL"})) ||
          (target == DDS_DSPF && !noSelectionIndicator && named(k, {"CHCSLT"}));
      if (drop) {
        if (k == copy->skipA) copy->skipA = nullptr;
        if (k == copy->skipB) copy->skipB = nullptr;
        if (k == copy->spaceA) copy->spaceA = nullptr;
        if (k == copy->spaceB) copy->spaceB = nullptr;
        DltKwd(file, copy, k, previous, nullptr);
      } else {
        k->token = static_cast<uint16_t>(mapped);
        k->kwdOwner = copy;
        previous = k;
      }
      k = next;
    }

    ND_Field* last = static_cast<ND_Field*>(CH_End(rec->recFields));
    copy->fieldPrevious = copy->fieldDisplayNext = nullptr;
    LinkFld(file, rec, copy, last);
    UpdFldTextChain(file, copy);
    if (!lineMode && after) {
      MovObj(rec, copy, after);
      after = copy;
    }
    if (mode == 1 || mode == 3 || mode == 4) {
      for (int i = 0; i < 2; ++i) {
        copy->row[i] = copy->col[i] = 0;
        copy->posMarks[i].rowMark = copy->posMarks[i].colMark = ' ';
      }
    } else {
      SetFldRC(file, rec, copy, copy->prev, position, 99, '=');
    }
    // A record spaced relatively prints from its initial row: the field's
    // own rows are the relative mark.
    if (target == DDS_PRTF && QryRecRel(rec)) {
      copy->relRowStart = static_cast<int16_t>(lineMode ? position[0].row : 1);
      ClrFldRows(copy);
      for (int i = 0; i < 2; ++i) copy->posMarks[i].colMark = ' ';
    }
    auto* entry = static_cast<ND_NodeList*>(ND_Add(file, resultEnd, NT_NODELIST));
    if (entry) {
      entry->nlField = copy;
      if (!result) result = entry;
      resultEnd = entry;
    }
    AnyNode(reinterpret_cast<anynode*>(rec)).notifyWithData(changeid::kFieldBack, copy, 1);
  }
  Resetsfd();
  return result;
}
