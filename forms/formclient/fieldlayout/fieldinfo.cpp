// The field information record a design page edits a field through, and the
// room a field takes: continued-entry fields, selection fields, valid
// lengths by data type.
#include <algorithm>
#include <cstring>
#include <string>

#include "forms/formclient/fieldlayout/layoutcommon.h"

using namespace fieldlayout;

namespace {

// Copies at most size - 1 characters and a terminator.
template <std::size_t N>
void copyText(char (&to)[N], const std::string& from) {
  const std::size_t n = std::min(from.size(), N - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// One row of the valid-length table.
struct LengthRule {
  char type;
  uint8_t kind;
  // Limits on the length as entered; for graphic fields `GetVldFldLen` doubles the maximum and
  // minimum.
  uint16_t maximum, minimum, standard;
};
// The search goes by kind and takes the first match, so the order of rows counts: kind 8 is
// answered by the 'A' row, not by the 'O', 'J' or 'E' rows after it.
constexpr LengthRule kLengthRules[] = {
    {'B', 13, 9, 1, 9},        {'F', 11, 17, 1, 17},      {'S', 9, 31, 1, 31},       {'P', 12, 31, 1, 31},
    {'A', 8, 32767, 1, 31},    {'G', 18, 32766, 1, 31},   {'O', 8, 32767, 4, 4},     {'F', 10, 9, 1, 9},
    {'J', 8, 32766, 4, 4},     {'E', 8, 32766, 4, 4},     {'H', 14, 32767, 1, 31},   {'L', 15, 0, 0, 10},
    {'T', 16, 0, 0, 8},        {'Z', 17, 0, 0, 26},       {'0', 2, 6, 6, 6},         {'0', 3, 6, 6, 6},
    {'0', 4, 10, 10, 10},      {'0', 5, 8, 8, 8},         {'0', 7, 4, 4, 4},         {'0', 6, 132, 1, 30}};

bool isChoiceToken(unsigned token) {
  return token == TK_SNGCHCFLD || token == TK_MLTCHCFLD || token == TK_PSHBTNFLD;
}

ND_Keyword* choiceKeyword(ND_Keyword* chain) {
  for (ND_Keyword* k = chain; k; k = k->next)
    if (!dropped(k) && isChoiceToken(k->token)) return k;
  return nullptr;
}

// The special value's name of a selection-field parameter ("*NUMCOL").
std::string valueName(const ND_Keyword* keyword, const ND_Parm* parm) {
  // Parameters of other types have no token to look up, so their own text is the name; a token
  // without a known name falls back to its text as well.
  if (parm->parmType != PAR_SPECIAL_VALUE && parm->parmType != PAR_TOKEN) return parmText(parm);
  const char* name = keywordValueName(static_cast<tokens>(keyword->token), parm->parmValue.token);
  return name ? name : parmText(parm);
}

bool marked(const void* node) {
  const auto* n = static_cast<const anynode*>(node);
  if (!n) return false;
  // Fields carry their mark in the layout flags, other nodes in the general node flags, so the
  // node type has to be read first.
  if (n->nodeType == NT_FIELD) return (static_cast<const ND_Field*>(node)->layoutFlags & FLF_VFY_SKIP) != 0;
  return (n->nodeFlags & ND_IN_ERROR) != 0;
}

// Width of a choice or accelerator text: a quoted text less its quotes (and,
// for a choice, its mnemonic markers and trailing blanks), or the length of
// the field named "&name"; -1 when the choice is to be left out.
int textWidth(ND_Record* record, const ND_Parm* parm, bool choice, bool skipMarked) {
  const std::string text = parmText(parm);
  if (!text.empty() && text.front() == '\'') {
    if (!choice) return static_cast<int>(text.size()) - 2;
    int width = ChcTxtStrGetLen(text.c_str());
    // Starts just inside the closing quote. For '>Save  ' with its quotes the length is 9; one
    // marker and two quotes leave 6, and the two trailing blanks leave 4.
    for (std::size_t i = text.size() >= 2 ? text.size() - 2 : 0; i > 0 && text[i] == ' '; --i) --width;
    return width;
  }
  const std::string name = !text.empty() && text.front() == '&' ? text.substr(1) : text;
  ND_Field* f = record ? QryFldPtr(record, name.c_str()) : nullptr;
  // An unknown field leaves the choice out when marked nodes are skipped, and otherwise counts as
  // one character wide so that the layout still has room for it.
  if (!f || (skipMarked && marked(f))) return skipMarked ? -1 : 1;
  return static_cast<int>(f->length);
}

// The text a choice shows: a quoted text without its quotes, its mnemonic
// markers (the character after a marker is shown, so ">>" shows one) and the
// blanks before its closing quote; a field named by "&" as its name, cut to
// `width`.
std::string shownChoiceText(const ND_Parm* parm, int width) {
  const std::string text = parmText(parm);
  if (!text.empty() && text.front() == '\'') {
    std::string shown;
    // The closing quote is left out only if it is there, so an unfinished text keeps its last
    // character.
    const std::size_t last = text.size() >= 2 && text.back() == '\'' ? text.size() - 1 : text.size();
    for (std::size_t i = 1; i < last; ++i) {
      // Steps over the marker and takes the next character as it is: 'A>>B' shows A>B. A marker
      // with nothing after it ends the text.
      if (text[i] == '>' && ++i >= last) break;
      shown += text[i];
    }
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
  }
  // At least one character is kept, even for a width of zero or less.
  const auto room = static_cast<std::size_t>(std::max(1, width));
  return text.size() > room ? text.substr(0, room) : text;
}

// A copy of the live keywords of a chain, each with its parameters.
ND_Keyword* copyKeywords(ND_File* file, ND_Keyword* chain) {
  ND_Keyword* head = nullptr;
  ND_Keyword* last = nullptr;
  for (ND_Keyword* k = chain; k; k = k->next) {
    if (dropped(k)) continue;
    auto* copy = static_cast<ND_Keyword*>(CH_Cpy(file, k));
    // A failed copy ends the loop, and the copies made so far are returned as a shorter chain.
    if (!copy) break;
    // The links are set anew so that the copies join each other and not the field's own chain.
    copy->next = nullptr;
    copy->prev = last;
    (last ? last->next : head) = copy;
    last = copy;
  }
  return head;
}

}  // namespace

extern "C" {

// Prepares the record for `QryFldInfo`: everything is zeroed before the caller's pointers are
// stored, so this must run first and would wipe earlier results if run again. With a null `pm` the
// file stays null, and `QryFldInfo` then finds it from the field's record.
void IntFldInfo(ND_Field* fld, _FIELDDATA* fd, PMINFO* pm, struct DBFLDINFO* db, void* user1, void* user2,
                ND_Record* rec, ND_Line* line, unsigned short* sizeOut, char* sample) {
  if (!fd) return;
  std::memset(fd, 0, sizeof *fd);
  // The database reference record (cleared by its owner) travels along.
  fd->dbInfo = db;
  fd->context = pm;
  fd->field = fld;
  fd->user1 = user1;
  fd->user2 = user2;
  fd->record = rec;
  fd->line = line;
  fd->sizeOut = sizeOut;
  fd->sample = sample;
  if (pm) {
    fd->file = pm->file;
    fd->context2 = pm->globals;
    fd->messages = pm->messages;
  }
  // Stays set through `QryFldInfo`, where it lets a text or message constant be named by its text.
  fd->flags1 = FDF1_CONSTANT_NAME;
}

// Refills the record from the field and may be called repeatedly: the results that depend on the
// field's kind or keywords are reset first, then the kind decides which keywords are read. The
// pointers stored by `IntFldInfo` for file, sample and context are kept.
void QryFldInfo(ND_Field* fld, _FIELDDATA* fd) {
  if (!fld || !fd) return;
  ND_File* file = fd->file ? fd->file : fileOf(fld->fieldRecord);
  fd->field = fld;
  fd->record = QryRecFromFld(fld);
  fd->previous = static_cast<ND_Field*>(QryPrv(fld, fd->record, NT_FIELD));
  const unsigned kind = fieldKindOf(fld);
  fd->kind = static_cast<char>(kind);
  fd->constant = nullptr;
  fd->length = static_cast<short>(fld->length);
  fd->width = 0;
  fd->editWord[0] = fd->editMask[0] = '\0';
  fd->editCode = fd->editModifier = '\0';
  fd->choiceKeywords = nullptr;
  fd->replaceList = nullptr;
  // Clears just the flags worked out again below; others, such as the one for naming constants,
  // keep their state.
  fd->flags1 = static_cast<uint8_t>(fd->flags1 & ~(FDF1_HAS_EDIT_CODE | FDF1_HAS_REFERENCE | FDF1_SOURCE_REFERENCE));

  switch (kind) {
    case FT_DATE_CONSTANT:
    case FT_TIME_CONSTANT:
    case FT_PAGNBR_CONSTANT:
    case FT_ZONED: {
      char code = ' ', modifier = ' ';
      ND_Keyword* edtwrd = nullptr;
      ND_Keyword* edtcde = nullptr;
      QryEdtKwds(fld, 0, &code, &modifier, &edtwrd, &edtcde);
      // An edit word with a parameter takes precedence, and the edit code is then left blank.
      if (edtwrd && edtwrd->firstParm) {
        copyText(fd->editWord, unquoted(parmText(edtwrd->firstParm)));
      } else if (edtcde) {
        fd->editCode = code;
        fd->editModifier = modifier;
        fd->flags1 |= FDF1_HAS_EDIT_CODE;
      }
      if (ND_Keyword* mask = fieldKeyword(file, fld, TK_EDTMSK); mask && mask->firstParm)
        copyText(fd->editMask, unquoted(parmText(mask->firstParm)));
      break;
    }
    case FT_MESSAGE_CONSTANT: {
      fd->constant = QryFldConsPtr(fld);
      ND_Keyword* msgcon = fieldKeyword(file, fld, TK_MSGCON);
      const ND_Parm* p = msgcon ? msgcon->firstParm : nullptr;
      // The parameters are read in order as length, message id and message file; each step allows
      // for the list ending early.
      if (p) {
        fd->length = static_cast<short>(parmNumber(p));
        p = p->next;
      }
      if (p) {
        copyText(fd->msgId, parmText(p));
        p = p->next;
      }
      std::string qualified = p ? parmText(p) : std::string();
      // A qualified file name can stand one level down, in which case the parameter's own text is
      // empty.
      if (p && qualified.empty() && p->subParms) qualified = parmText(p->subParms);
      // QGPL/MSGS gives library QGPL and file MSGS; MSGS alone gives library *LIBL, the job's
      // library list.
      const std::size_t slash = qualified.find('/');
      if (slash == std::string::npos) {
        copyText(fd->msgLibrary, "*LIBL");
        copyText(fd->msgFile, qualified);
      } else {
        copyText(fd->msgLibrary, qualified.substr(0, slash));
        copyText(fd->msgFile, qualified.substr(slash + 1));
      }
      break;
    }
    case FT_CHARACTER:
    case FT_GRAPHIC:
      if (ND_Keyword* cnt = fieldKeyword(file, fld, TK_CNTFLD); cnt && cnt->firstParm)
        fd->width = static_cast<short>(parmNumber(cnt->firstParm));
      break;
    default:
      break;
  }

  fd->usage = fld->fieldUse;
  fd->decimals = fld->decimals;
  fd->dataType = fld->fieldShiftChar;
  char name[ND_NAME_LEN + 64] = {};
  QryName(fld, name);
  copyText(fd->name, name);
  QryDesc(fld, fd->description);
  const bool relative = usesRelativeSpacing(fd->record);
  for (int i = 0; i < 2; ++i) {
    // Without line numbers the row is -2, which reads back as 65534 from this unsigned field.
    fd->position[i].row = static_cast<uint16_t>(relative ? -2 : fld->row[i]);
    fd->position[i].col = static_cast<uint16_t>(fld->col[i]);
  }

  if (fd->sample) {
    // Emptied first, so that a field without text does not leave an earlier field's sample in the
    // buffer.
    fd->sample[0] = '\0';
    if (fld->fieldText)
      if (const char* text = QryTxtDataPtr(fld->fieldText)) std::strcpy(fd->sample, text);
  }
  if ((kind == FT_TEXT_CONSTANT || kind == FT_MESSAGE_CONSTANT) &&
      (fd->flags1 & FDF1_CONSTANT_NAME)) {
    // Comes after `QryName` because it replaces that name with at most the first ten characters of
    // the constant.
    copyText(fd->name, constantText(fld).substr(0, 10));
  }

  if (fld->fieldRef) {
    fd->flags1 |= FDF1_HAS_REFERENCE;
    if (fld->fieldRef->refFlags & REF_FROM_SOURCE) fd->flags1 |= FDF1_SOURCE_REFERENCE;
  }
  ND_Keyword* choice = choiceKeyword(fld->fieldKeywords);
  // Must be set before `QryChcDtlPrms`, which uses it to find the keyword to read.
  fd->choiceKind = static_cast<short>(choice ? choice->token : 0);
  if (choice) {
    // The page edits a copy of the keywords; the copy belongs to the page.
    fd->choiceKeywords = copyKeywords(file, fld->fieldKeywords);
    QryChcDtlPrms(fd, fld);
  }
}

void QryChcDtlPrms(_FIELDDATA* fd, ND_Field* fld) {
  if (!fd) return;
  // One flag outlives the call; the option bits and counts start from zero, so a field without a
  // choice keyword shows none from an earlier one.
  fd->choiceFlags = static_cast<uint16_t>(fd->choiceFlags & FDC_DATE_FLAG);
  fd->numCol = fd->numRow = fd->gutter = 0;
  if (!fld || !isChoiceToken(static_cast<unsigned>(fd->choiceKind))) return;
  ND_Keyword* k = QryKwdForEdit(fld, static_cast<tokens>(fd->choiceKind), 0, nullptr);
  if (!k) return;
  struct Option {
    const char* name;
    uint16_t bit;
  };
  static constexpr Option kOptions[] = {
      {"*RSTCSR", FDC_RSTCSR},   {"*NORSTCSR", FDC_NORSTCSR}, {"*SLTIND", FDC_SLTIND},
      {"*NOSLTIND", FDC_NOSLTIND}, {"*AUTOSLT", FDC_AUTOSLT},   {"*NOAUTOSLT", FDC_NOAUTOSLT},
      {"*AUTOSLTENH", FDC_AUTOSLTENH}, {"*AUTOENT", FDC_AUTOENT}, {"*NOAUTOENT", FDC_NOAUTOENT},
      {"*AUTOENTNN", FDC_AUTOENTNN}};
  for (const ND_Parm* p = k->firstParm; p; p = p->next) {
    const std::string name = valueName(k, p);
    for (const Option& o : kOptions)
      if (name == o.name) fd->choiceFlags |= o.bit;
    // The number sits below its name: (*NUMCOL 3) has 3 as its first subparameter, and a name
    // without one counts as 0.
    const int value = p->subParms ? parmNumber(p->subParms) : 0;
    if (name == "*NUMCOL") fd->numCol = static_cast<short>(value);
    if (name == "*NUMROW") fd->numRow = static_cast<short>(value);
    if (name == "*GUTTER") fd->gutter = static_cast<short>(value);
  }
}

// Answers 1 for a continued-entry field and turns the length in `len` into its width on the
// screen. A length of 0 on entry stands for the field's own. Length 100 with CNTFLD(30) gives 4
// rows and a length of 30. Otherwise the answer is 0, with one row and `len` unchanged; a null
// `len` also leads there.
int QryFldDspVal(ND_Field* fld, unsigned short* len, unsigned short* rows) {
  ND_Keyword* cnt = fld ? fieldKeyword(fileOf(fld->fieldRecord), fld, TK_CNTFLD) : nullptr;
  const int width = cnt && cnt->firstParm ? parmNumber(cnt->firstParm) : 0;
  if (width > 0 && len) {
    short r = 1, w = 0;
    CalcCntFldDim(*len ? *len : static_cast<unsigned short>(fld->length), static_cast<unsigned short>(width), &r, &w);
    if (rows) *rows = static_cast<unsigned short>(r);
    *len = static_cast<unsigned short>(w);
    return 1;
  }
  if (rows) *rows = 1;
  return 0;
}

short CalcCntFldDim(unsigned short len, unsigned short width, short* rows, short* outWidth) {
  short r = 1;
  // Rounds up, so 60 by 30 is 2 rows and 61 is 3. A width of 0 skips the division and leaves one
  // row.
  if (width > 0) r = static_cast<short>(len / width + (len % width ? 1 : 0));
  if (rows) *rows = r;
  if (outWidth) *outWidth = static_cast<short>(width);
  return r;
}

// Expects the text with both its quotes, which are taken off at the end together with the markers.
// '>>Go' with quotes has 6 characters and one marker, giving 3 for >Go.
short ChcTxtStrGetLen(const char* text) {
  if (!text) return 0;
  const std::size_t length = std::strlen(text);
  int markers = 0;
  for (std::size_t i = 1; i < length;) {
    const char* found = static_cast<const char*>(std::memchr(text + i, '>', length - i));
    if (!found) break;
    ++markers;
    // Skips the marker and the character it applies to, so the second of two adjacent markers is
    // counted as text.
    i = static_cast<std::size_t>(found - text) + 2;
  }
  return static_cast<short>(static_cast<int>(length) - markers - 2);
}

void CalcChcFldDim(ND_Record* rec, ND_Keyword* kwds, int skipMarked, short* rows, short* width) {
  const ChoiceFieldLayout layout = choiceFieldLayout(rec, kwds, skipMarked);
  // Gutters stand between columns, one fewer than the columns: three cells of 10 with a gutter of
  // 3 take 36.
  const int w = layout.columns > 1 ? layout.cellWidth * layout.columns + layout.gutter * (layout.columns - 1)
                                   : layout.cellWidth;
  // A field without choices still takes one row.
  if (rows) *rows = static_cast<short>(layout.choices.empty() ? 1 : layout.rows);
  if (width) *width = static_cast<short>(w);
}

// Fits a wanted length to the field's type. On a double-byte system the length is first checked
// for being even and large enough, and the user is asked before it is changed; otherwise it is
// held within the limits of the table row for the kind.
unsigned short GetVldFldLen(FldTypes kind, unsigned short len, PMINFO* pm, ND_Field* fld) {
  const char type = fld ? fld->fieldShiftChar : ' ';
  const bool graphic = type == 'G' || kind == FT_GRAPHIC;
  const bool dbcsSystem =
      pm && pm->globals && (static_cast<const uint8_t*>(pm->globals)[PMINFO_FLAGS] & PMINFO_DBCS_BIT);
  if (dbcsSystem && (graphic || type == 'J' || type == 'E' || type == 'O')) {
    const bool needsEven = graphic || type == 'J' || type == 'E';
    // These types need at least this much, and type O may have an odd length from 4 up.
    const unsigned least = graphic ? 2 : 4;
    if ((needsEven && len % 2) || len < least) {
      const unsigned short current = fld ? static_cast<unsigned short>(fld->length) : len;
      // Any answer but yes goes back to the field's present length, doubled for graphic fields as
      // the limits below are.
      if (message(FLMSG_DBCS_LENGTH, FL_STYLE_QUESTION, {}) != FL_ANSWER_YES)
        return graphic ? static_cast<unsigned short>(current * 2) : current;
      if (len < least) return static_cast<unsigned short>(least);
      // An odd length moves the way the user was going: with a type J field now 10 long, 13
      // becomes 14 and 7 becomes 6.
      return static_cast<unsigned short>(len > current ? len + 1 : len - 1);
    }
  }
  const LengthRule* rule = nullptr;
  for (const LengthRule& r : kLengthRules)
    if (r.kind == kind) {
      rule = &r;
      break;
    }
  // A kind without a row has no limits here, so the length stays as given.
  if (!rule) return len;
  unsigned maximum = rule->maximum, minimum = rule->minimum;
  if (graphic) {
    // A table maximum of 32766 becomes 65532, which still fits the unsigned short returned.
    maximum *= 2;
    minimum *= 2;
  }
  const ND_File* file = pm ? pm->file : nullptr;
  if (file && QryDDSType(const_cast<ND_File*>(file)) == DDS_DSPF) {
    // Display files have lower ceilings, set after the doubling so that they are not doubled
    // themselves.
    if (graphic) maximum = 32762;
    if (rule->type == 'A') maximum = 32763;
  }
  // For the 'S' row, 40 comes back as 31 and 0 as 1. Rows with a maximum of 0 give 0 for any
  // length.
  if (len > maximum) return static_cast<unsigned short>(maximum);
  if (len < minimum) return static_cast<unsigned short>(minimum);
  return len;
}

}  // extern "C"

// Works in three passes: the choice keyword gives the counts and gutter, the live choices are
// measured and given line numbers, and the lines are then dealt out into rows and columns.
// `CalcChcFldDim` takes its size from the same result, so size and cells agree.
ChoiceFieldLayout choiceFieldLayout(ND_Record* rec, ND_Keyword* kwds, int skipMarked) {
  ChoiceFieldLayout layout;
  const bool skip = skipMarked != 0;
  ND_Keyword* choice = choiceKeyword(kwds);
  int numCol = 0, numRow = 0, gutter = 3;
  bool gaps = false;
  if (choice) {
    layout.kind = choice->token;
    for (const ND_Parm* p = choice->firstParm; p; p = p->next) {
      const std::string name = valueName(choice, p);
      const int value = p->subParms ? parmNumber(p->subParms) : 0;
      // The first count that is not zero decides the direction, and a later *NUMCOL or *NUMROW is
      // ignored; for the gutter the last one given holds.
      if (name == "*NUMCOL" && !numCol && !numRow) numCol = value;
      if (name == "*NUMROW" && !numCol && !numRow) numRow = value;
      if (name == "*GUTTER") gutter = value;
    }
    // With no count, push buttons stand side by side in one row, while other choices go in one
    // column where missing numbers show as gaps.
    if (!numCol && !numRow) {
      if (choice->token == TK_PSHBTNFLD) {
        numRow = 1;
      } else {
        numCol = 1;
        gaps = true;
      }
    }
  } else {
    numCol = 1;
  }
  // A count given down the rows fills each column before the next.
  const bool byColumn = numRow != 0;

  const unsigned choiceToken = choice && choice->token == TK_PSHBTNFLD ? TK_PSHBTNCHC : TK_CHOICE;
  int lines = 0, widest = 0, widestAccel = 0, largest = 0, previous = -1;
  std::vector<int> lineOf;
  for (ND_Keyword* k = QryKwdForEdit(kwds, static_cast<tokens>(choiceToken), 0, nullptr); k; k = QryNxtSrtKwd(k)) {
    if (dropped(k) || (skip && marked(k))) continue;
    const ND_Parm* number = k->firstParm;
    const ND_Parm* text = number ? number->next : nullptr;
    if (!number || !text) continue;
    const int n = parmNumber(number);
    const int w = textWidth(rec, text, true, skip);
    // A choice left out here takes no line and does not become `previous`, so it can open a gap
    // like a missing number.
    if (w < 0) continue;
    for (ND_Keyword* a = QryKwdForEdit(kwds, TK_CHCACCEL, 0, nullptr); a; a = QryNxtSrtKwd(a)) {
      // Accelerators belong to a choice by number, not by their place in the chain.
      if (dropped(a) || (skip && marked(a)) || !a->firstParm || parmNumber(a->firstParm) != n) continue;
      const int aw = a->firstParm->next ? textWidth(rec, a->firstParm->next, false, skip) : 0;
      if (aw > 0) {
        widestAccel = std::max(widestAccel, aw);
        break;
      }
    }
    widest = std::max(widest, w);
    largest = std::max(largest, n);
    bool spaced = false;
    for (const ND_Parm* p = text->next; p; p = p->next)
      if (valueName(k, p) == "*SPACEB") spaced = true;
    // A spaced choice, or one after a gap in the numbers, has a blank line before it.
    const int taken = spaced || (gaps && previous >= 0 && n > previous + 1) ? 2 : 1;
    lines += taken;
    lineOf.push_back(lines - 1);
    layout.choices.push_back({n, 0, 0, shownChoiceText(text, w)});
    previous = n;
  }

  // Fills in the count that was not given, rounding up: 5 lines in 2 columns need 3 rows. The
  // direction was fixed earlier because `numRow` is no longer zero after this. A given count
  // larger than the number of lines shrinks to it.
  if (!numRow) {
    numRow = (lines + numCol - 1) / numCol;
    if (lines < numCol) numCol = lines;
  } else {
    numCol = (lines + numRow - 1) / numRow;
    if (lines < numRow) numRow = lines;
  }
  for (std::size_t i = 0; i < layout.choices.size(); ++i) {
    const int line = lineOf[i];
    ChoiceCell& cell = layout.choices[i];
    cell.row = byColumn ? line % std::max(1, numRow) : line / std::max(1, numCol);
    cell.column = byColumn ? line / std::max(1, numRow) : line % std::max(1, numCol);
  }
  int w = layout.choices.empty() ? 1 : widest + 2;
  layout.digits = largest > 9 ? 2 : 1;
  // Single-choice cells also hold the accelerator and number space: a widest text of 8 and
  // accelerator of 4 with one-digit numbers give 10 + 7 + 3 = 20. The widest values are used so
  // that all cells are equal.
  if (choice && choice->token == TK_SNGCHCFLD) {
    if (widestAccel) w += widestAccel + 3;
    w += 2 * layout.digits + 1;
  }
  layout.columns = numCol;
  layout.rows = numRow;
  layout.gutter = gutter;
  layout.cellWidth = w;
  layout.lines = lines;
  return layout;
}
