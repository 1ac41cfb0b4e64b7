// Where pasted fields land and whether the paste is allowed: the source and
// target file kinds, each field's kind and usage against the target, and
// each landing position.
#include <string>
#include <vector>

#include "forms/formclient/fieldlayout/layoutcommon.h"
#include "forms/formshell/strings.h"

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

std::string kindName(unsigned kind) {
  try {
    const std::string name = RString(10400 + kind).str();
    if (!name.empty()) return name.substr(0, 31);
  } catch (...) {
    // No resource library: the number names the kind.
  }
  return decimal(kind);
}

// The paste answers, one per pasted field.
struct PasteAnswers {
  std::vector<uint32_t> answers;
  std::size_t next = 0;
  uint32_t current = 0;
};
PasteAnswers pasteAnswers;

ND_Field* fieldOf(ND_NodeList* item) { return item ? item->nlField : nullptr; }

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
    for (unsigned short i = 0; i < 2; ++i) {
      int row = f->row[i], col = f->col[i];
      switch (mode) {
        case 3: case 4: row = col = 0; break;
        case 5: row = f->row[srcSize] + dRow[i]; col = f->col[srcSize] + dCol[i]; break;
        case 6: case 9:
          if (rowMode == 0 && f->row[0] >= 0)
            row = dRow[0] + f->row[0];
          else if (atCursor == 1)
            row = f->row[0] > 0 ? f->row[0] + dRow[0] : dRow[0];
          else
            row = anchor ? anchor->row[i] : 2;
          col = dCol[0] + f->col[0];
          break;
        case 7: case 10:
          if (atCursor == 0) {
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
      // A column past the end of the line goes on at the next row.
      if (limit.col && col > limit.col) {
        ++row;
        col -= limit.col;
      }
      position[i] = {static_cast<uint16_t>(row), static_cast<uint16_t>(col)};
    }

    const bool keepsText = QryKwdForEdit(f, TK_PRTF_IGCANKCNV, 0, nullptr) != nullptr;
    if (n < pasteAnswers.answers.size()) pasteAnswers.answers[n] = keepsText ? 1 : 0;
    if (!keepsText) f->dspLength = displayLength(srcFile ? srcFile : file, f);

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
