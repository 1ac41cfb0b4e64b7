// Help specifications and help areas.
#include "forms/formmodel/helpnode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/iexception.h"

namespace {

// A rectangle is kept as four parameters chained in the order top, left, bottom, right. Reading
// goes by position, and only the first parameter's kind is tested to recognise a rectangle.
constexpr par_type kTopKind = 50, kLeftKind = 51, kBottomKind = 52, kRightKind = 53, kAreaNumberKind = 87,
                   kHelpRecordKind = 5;
constexpr unsigned kHelpTitleText = 10388;
// Answers of a question and the position checks' codes.
constexpr int kYes = 6;
// Zero from a check means the position passed. kBodyWarning and kBeyondWindow lead to a question
// the user may accept; the other codes refuse the area outright.
enum PositionCode { kAboveStartLine = 1, kOutsideWindow = 2, kBeyondWindow = 3, kOutsideBody = 4, kBodyWarning = 5 };

// The index is 0 for the first display size and 1 for the second; no other value may be passed,
// since it indexes a two-element array.
bool fileHas(ND_File* file, int i) {
  int sizes[2] = {0, 0};
  QryFilDSZs(file, sizes);
  return sizes[i] != 0;
}

void setOneCell(RECTRC& r) { r = RECTRC{1, 1, 1, 1}; }

bool sameRect(const RECTRC& a, const RECTRC& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

ND_File* helpFile() { return AnyNode::designFile(); }

bool hasLiveKeyword(void* node, tokens token) { return node && QryKwdForEdit(node, token, 1, nullptr) != nullptr; }

// The title a panel group's help is given when the file has none: the
// design's name.
std::string helpTitleText(ND_File* file) {
  // Worked example: "lib/ddssrc(orders)" loses everything up to the slash, has no dot to cut at,
  // yields the member "orders" and comes back as 'ORDERS' with the quotes included. A null file or
  // an empty name gives 'HELP'.
  std::string name = file && file->sourceName ? file->sourceName : "";
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  // Without a closing parenthesis the count becomes huge, and substr then simply takes the rest of
  // the name.
  if (const size_t member = name.find('('); member != std::string::npos)
    name = name.substr(member + 1, name.find(')', member) - member - 1);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold for accented letters.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.empty()) name = "HELP";
  // The limit of 53 applies before the two quotes are added, so the literal is at most 55
  // characters long.
  return "'" + name.substr(0, 53) + "'";
}

// The file-level keywords the help of a specification needs: the Help key
// (HELP) unless the file or the record has it or the record returns on
// that key (RETKEY); panel-group help also a help title (HLPTITLE) unless
// the file or the record has one.
void setUpFileHelp(ND_File* file, ND_Help* help) {
  if (!file || !help) return;
  // The owner may be null: hasLiveKeyword answers false for a null node, so only the file's own
  // keywords then count.
  void* record = help->helpOwner;
  FileNode owner(file);
  if (!hasLiveKeyword(file, TK_HELP) && !hasLiveKeyword(record, TK_HELP) && !hasLiveKeyword(record, TK_RETKEY))
    owner.createKeyword(TK_HELP, 0, nullptr, 1);
  if (help->helpKind == HLP_HLPPNLGRP && !hasLiveKeyword(file, TK_HLPTITLE) && !hasLiveKeyword(record, TK_HLPTITLE)) {
    ND_Keyword* title = owner.createKeyword(TK_HLPTITLE, 0, nullptr, 1);
    KeywordNode(title).createParameter(static_cast<par_type>(PAR_CHAR_LITERAL), helpTitleText(file).c_str(), 0);
  }
}

std::string rowsAndColumns(ND_File* file, unsigned short i) {
  // A size entry with zero rows or columns falls back to 24 by 80 for the first size and 27 by 132
  // for the second. The result is one string such as "24 80", which callers split at the blank.
  const ND_DspSizEntry& e = file->dspSizes[i ? 1 : 0];
  const int rows = e.rows ? e.rows : (i ? 27 : 24), columns = e.columns ? e.columns : (i ? 132 : 80);
  return std::to_string(rows) + " " + std::to_string(columns);
}

}  // namespace

// ---- Help areas as keyword parameters ----------------------------------------------

void QryHlpAraRect(ND_Keyword* k, RECTRC* rect) {
  // Values are taken by position without looking at their kinds. A null keyword or a chain shorter
  // than four leaves zeros in the remaining edges.
  int16_t* values[] = {&rect->top, &rect->left, &rect->bottom, &rect->right};
  ND_Parm* p = k ? k->firstParm : nullptr;
  for (int16_t* v : values) {
    *v = p ? p->parmValue.num16 : 0;
    if (p) p = p->next;
  }
}

// Overwrites parameters that already exist and creates none, so a chain of two parameters takes
// only top and left.
void SetHlpAraRect(ND_Keyword* k, RECTRC* rect) {
  const int16_t values[] = {rect->top, rect->left, rect->bottom, rect->right};
  ND_Parm* p = k ? k->firstParm : nullptr;
  for (int16_t v : values) {
    if (!p) return;
    p->parmValue.num16 = v;
    p = p->next;
  }
}

void QryHlpAraKwd(ND_Help* help, unsigned short size, hlpara_typ* kind, RECTRC* rect, char* fieldName,
                  unsigned short* number, int* hasNumber) {
  // The outputs get their defaults first because several paths return early. The rectangle has no
  // default: it stays untouched when the keyword is absent, has no parameters or starts with
  // something unrecognised, so callers must set it beforehand if they read it regardless. The
  // field buffer must hold ND_NAME_LEN characters.
  fieldName[0] = '\0';
  *number = 1;
  *hasNumber = 0;
  ND_Keyword* k = help->helpAreaKwd[size ? 1 : 0];
  ND_Parm* p = k ? k->firstParm : nullptr;
  *kind = HLPARA_NONE;
  if (!p) return;
  // The value is a union-like field, so the token may be read only when the parameter is a special
  // value that is not held as text.
  if (p->parmType == PAR_SPECIAL_VALUE && !QryParmIsText(p)) {
    switch (p->parmValue.token) {
      case TK_STAR_NONE: *kind = HLPARA_NONE; break;
      case TK_STAR_RCD: *kind = HLPARA_RCD; break;
      case TK_STAR_FLD:
        *kind = HLPARA_FLD;
        std::snprintf(fieldName, ND_NAME_LEN, "%s", parameterText(p->next).c_str());
        // The number after the field name is optional. hasNumber tells a written 1 from the
        // default 1, so that writing the area back does not add a parameter that was not there.
        if (p->next && p->next->next) {
          *number = static_cast<unsigned short>(p->next->next->parmValue.num16);
          *hasNumber = 1;
        }
        break;
      case TK_STAR_CNST:
        *kind = HLPARA_CNST;
        // For a constant the number directly follows the special value, and hasNumber stays 0
        // because the writer puts this number out without asking for it.
        if (p->next) *number = static_cast<unsigned short>(p->next->parmValue.num16);
        break;
      default: return;
    }
    // Kinds without a rectangle of their own still get a valid single cell instead of leftover
    // values.
    setOneCell(*rect);
  } else if (p->parmType == kTopKind) {
    *kind = HLPARA_RECT;
    QryHlpAraRect(k, rect);
  }
}

// Slot 0 decides whether the specification has a usable area at all. Slot 1 is read on its own
// only when it holds a different keyword; otherwise its values are copied from size 0, so both
// halves of the area are filled for every caller.
void QryHlpAraKwds(ND_Help* help, HelpArea* area) {
  area->areaFlags = static_cast<uint8_t>(area->areaFlags & ~HelpArea::kOneArea);
  if (help->helpAreaKwd[0]) {
    area->areaFlags = static_cast<uint8_t>(area->areaFlags & ~(HelpArea::kStrayKeyword | HelpArea::kNoKeyword));
    for (unsigned short i = 0; i < 2; ++i) {
      ND_Keyword* slot = help->helpAreaKwd[i];
      // Copying relies on size 0 having been read in the previous pass, so the loop must run
      // upwards.
      if (i == 1 && (!slot || slot == help->helpAreaKwd[0])) {
        area->areaFlags |= HelpArea::kOneArea;
        area->areaKind[1] = area->areaKind[0];
        area->areaRect[1] = area->areaRect[0];
        std::memcpy(area->areaField[1], area->areaField[0], ND_NAME_LEN);
        area->areaNumber[1] = area->areaNumber[0];
        area->areaHasNumber[1] = area->areaHasNumber[0];
        continue;
      }
      hlpara_typ kind;
      unsigned short number;
      int hasNumber;
      QryHlpAraKwd(help, i, &kind, &area->areaRect[i], area->areaField[i], &number, &hasNumber);
      area->areaKind[i] = kind;
      area->areaNumber[i] = number;
      area->areaHasNumber[i] = hasNumber;
    }
    return;
  }
  // With no keyword in slot 0, a help-area keyword that is still in the chain is told apart from
  // there being none. Either way the area counts as one area of kind none.
  area->areaFlags |= QryKwdForEdit(help, TK_HLPARA, 0, nullptr) ? HelpArea::kStrayKeyword : HelpArea::kNoKeyword;
  area->areaFlags |= HelpArea::kOneArea;
  for (int i = 0; i < 2; ++i) {
    area->areaKind[i] = HLPARA_NONE;
    setOneCell(area->areaRect[i]);
  }
}

ND_Keyword* QryHlpTxtKwdPtr(ND_Help* help) {
  // The order is a precedence: the first of the three keywords found wins when more than one is
  // present.
  for (tokens token : {TK_HLPRCD, TK_HLPDOC, TK_HLPPNLGRP})
    if (ND_Keyword* keyword = QryKwdForEdit(help, token, 1, nullptr)) return keyword;
  return nullptr;
}

// Answers 0 and leaves the caller's rectangle alone unless the area in that size is a rectangle.
// For a record in a window the result is in screen positions, otherwise in the record's own.
int QryHlpRectRC(ND_Help* help, unsigned short size, RECTRC* rect) {
  HelpArea area;
  QryHlpAraKwds(help, &area);
  const unsigned short i = size ? 1 : 0;
  if (area.areaKind[i] != HLPARA_RECT) return 0;
  *rect = area.areaRect[i];
  _wdw_info_ window;
  if (QryWdwInfo(static_cast<ND_Record*>(help->helpOwner), &window, i)) MapWdwRectRC(&window, rect, rect, 1);
  return 1;
}

int MapWdwRectRC(_wdw_info_* w, RECTRC* in, RECTRC* out, int toScreen) {
  // A window's help area counts its lines and positions as its fields do:
  // from the window's first cell, position 1 just inside the border.
  short firstRow = 0, firstCol = 0;
  QryWdwFstCell(w, &firstRow, &firstCol);
  const auto row = static_cast<unsigned short>(firstRow), col = static_cast<unsigned short>(firstCol);
  // The copy lets callers pass the same rectangle as input and output, as QryHlpRectRC and
  // MapWdwHlps do.
  const RECTRC from = *in;
  if (toScreen) {
    *out = RECTRC{MapRowWdwToScr(from.top, row), MapColWdwToScr(from.left, col), MapRowWdwToScr(from.bottom, row),
                  MapColWdwToScr(from.right, col)};
  } else {
    *out = RECTRC{MapRowScrToWdw(from.top, row), MapColScrToWdw(from.left, col), MapRowScrToWdw(from.bottom, row),
                  MapColScrToWdw(from.right, col)};
  }
  // The output is written even when an edge falls below 1; the answer 0 only reports it.
  return out->top < 1 || out->left < 1 || out->bottom < 1 || out->right < 1 ? 0 : 1;
}

// Converts the rectangles of the record's help specifications in place. The windows array must
// have an entry for each display size the file has, indexed like the areas. A rectangle that maps
// out of range makes the answer 0 but is still stored, and the walk goes on.
int MapWdwHlps(PMINFO* context, ND_Record* record, _wdw_info_* windows, int toScreen) {
  ND_File* file = context && context->file ? context->file : helpFile();
  int ok = 1;
  for (auto* h = static_cast<ND_Help*>(QryFirst(record, NT_HELP)); h; h = static_cast<ND_Help*>(QryNxt(h))) {
    HelpArea area;
    QryHlpAraKwds(h, &area);
    bool secondMapped = false;
    for (int i = 0; i < 2; ++i) {
      if (!fileHas(file, i) || area.areaKind[i] != HLPARA_RECT) continue;
      if (!MapWdwRectRC(&windows[i], &area.areaRect[i], &area.areaRect[i], toScreen)) ok = 0;
      if (i == 1) secondMapped = true;
    }
    // One area shared by both sizes can map to two different rectangles when the window lies
    // elsewhere in each size. Clearing the flag makes the rewrite below produce a keyword per
    // size; otherwise the second rectangle would be lost.
    if (secondMapped && (area.areaKind[0] != HLPARA_RECT || !sameRect(area.areaRect[0], area.areaRect[1])))
      area.areaFlags = static_cast<uint8_t>(area.areaFlags & ~HelpArea::kOneArea);
    area.sizeCount = static_cast<uint16_t>(QryFilDSZs(file, nullptr));
    area.setKeywords(h, 0);
  }
  return ok;
}

int VfyHlpSLNOPos(RECTRC* rect, short startLine) { return startLine > 0 && rect->top < startLine ? 1 : 0; }

int VfyHlpWdwErrPos(RECTRC* rect, _wdw_info_* w) {
  return w && (rect->top < 1 || rect->left < 1) ? kOutsideWindow : 0;
}

int VfyHlpBdyPos(RECTRC* rect, int oneArea, unsigned short size, unsigned short defaultSize, _wdw_info_*) {
  // Only sizes 0 and 1 have dimensions here, so a higher index passes unchecked.
  if (size > 1) return 0;
  struct Dims {
    int rows, columns;
  };
  constexpr Dims kSizes[2] = {{24, 80}, {27, 132}};
  const Dims own = kSizes[size];
  // One area for both sizes is measured against the default size when that
  // is the larger one; the smaller size then only warns.
  const Dims box = oneArea && defaultSize <= 1 && kSizes[defaultSize].rows > own.rows ? kSizes[defaultSize] : own;
  if (rect->top < 1 || rect->left < 1 || rect->top > rect->bottom || rect->left > rect->right ||
      rect->bottom > box.rows || rect->right > box.columns)
    return kOutsideBody;
  // Reached only when the box is larger than the size itself. For example, one area with the
  // second size as default is checked for size 0 against 27 by 132: a bottom of 26 is accepted
  // there but exceeds 24 rows, so it warns. As a separate area it would already have failed.
  if (rect->bottom > own.rows || rect->right > own.columns) return kBodyWarning;
  return 0;
}

// Only the far edges are compared, and a null window passes; the near edges belong to
// VfyHlpWdwErrPos.
int VfyHlpWdwWrnPos(RECTRC* rect, _wdw_info_* w) {
  return w && (rect->right > w->wdwPositions || rect->bottom > w->wdwLines) ? kBeyondWindow : 0;
}

// Deletes an area keyword and keeps the two slots consistent. When the slots differ, the keyword
// must be in one of them, because a keyword that is not in slot 1 is taken to be in slot 0. A
// keyword shared by both slots is reported as slot 1.
int DltHSpecKwd(ND_File* file, ND_Help* help, ND_Keyword* keyword) {
  ND_Keyword* previous = nullptr;
  // The predecessor and the slot facts are gathered before DltKwd, since afterwards the keyword
  // can no longer be looked up in the chain.
  QryPrvKwd(help, keyword, &previous);
  const bool separate = help->helpAreaKwd[0] != help->helpAreaKwd[1];
  const int slot = help->helpAreaKwd[1] == keyword ? 1 : 0;
  DltKwd(file, help, keyword, previous, nullptr);
  if (!separate) {
    if (help->helpAreaKwd[0] == keyword) help->helpAreaKwd[0] = nullptr;
    if (help->helpAreaKwd[1] == keyword) help->helpAreaKwd[1] = nullptr;
    return slot;
  }
  ND_Keyword* survivor = help->helpAreaKwd[1 - slot];
  help->helpAreaKwd[slot] = survivor;
  // The survivor now serves both sizes, so its condition must go or it would still be limited to
  // one of them.
  if (survivor) survivor->condKind = COND_NONE;
  return slot;
}

void VfyHlpAraDsz(ND_File* file, ND_Help* help) {
  // Equal slots mean one shared keyword or none at all, and neither depends on which sizes the
  // file has.
  if (help->helpAreaKwd[0] == help->helpAreaKwd[1]) return;
  if (fileHas(file, 0) && fileHas(file, 1)) return;
  // If the file has the first size, the missing one is the second, and the other way round.
  // Deleting that slot's keyword makes the other serve both slots.
  const int missing = fileHas(file, 0) ? 1 : 0;
  if (ND_Keyword* k = help->helpAreaKwd[missing]) DltHSpecKwd(file, help, k);
}

// Panel-group help cannot share a file with record or document help. The file's own keywords are
// tested first, then the specifications of each record.
int HlpTypeConflict(ND_File* file, hlp_typ kind, ND_Help* except) {
  auto fileHasKeyword = [file](tokens t) { return QryKwdForEdit(file, t, 0, nullptr) != nullptr; };
  if (kind == HLP_HLPPNLGRP ? fileHasKeyword(TK_HLPDOC) || fileHasKeyword(TK_HLPRCD) : fileHasKeyword(TK_HLPPNLGRP))
    return 1;
  for (auto* r = static_cast<ND_Record*>(QryFirst(file, NT_RECORD)); r; r = static_cast<ND_Record*>(QryNxt(r)))
    for (auto* h = static_cast<ND_Help*>(QryFirst(r, NT_HELP)); h; h = static_cast<ND_Help*>(QryNxt(h))) {
      // Lets a caller leave out the specification whose kind is being changed, which would
      // otherwise conflict with its own old kind.
      if (h == except) continue;
      const bool panel = h->helpKind == HLP_HLPPNLGRP;
      const bool recordOrDocument = h->helpKind == HLP_HLPRCD || h->helpKind == HLP_HLPDOC;
      if ((recordOrDocument && kind == HLP_HLPPNLGRP) || (panel && kind != HLP_HLPPNLGRP)) return 1;
    }
  return 0;
}

// ---- HelpArea -------------------------------------------------------------------------

HelpArea::HelpArea() {
  setOneCell(areaRect[0]);
  setOneCell(areaRect[1]);
}

// Both sizes start from the same rectangle.
HelpArea::HelpArea(const RECTRC& rect) {
  setType(HLPARA_RECT);
  areaRect[0] = areaRect[1] = rect;
}

int HelpArea::setKeywords(ND_Help* help, int create) { return HelpNode(help).SetHelpAreaKwds(this, create); }

// ---- HelpNode -------------------------------------------------------------------------


HelpNode::HelpNode(ND_Help* h, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithKeywords(reinterpret_cast<anynode*>(h), observer, undo, autoDelete), help(h) {}

HelpNode::HelpNode(ND_Record* record, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithKeywords(nullptr, observer, undo, autoDelete), help(nullptr) {
  HelpArea area;
  create(record, area);
}

HelpNode::HelpNode(RECTRC rect, ND_Record* record, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithKeywords(nullptr, observer, undo, autoDelete), help(nullptr) {
  HelpArea area(rect);
  create(record, area);
}

HelpNode::HelpNode(ND_Field* field, ND_Record* record, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithKeywords(nullptr, observer, undo, autoDelete), help(nullptr) {
  // With a null field the area keeps the defaults of its constructor, and the help is still
  // created.
  HelpArea area;
  if (field && field->fieldKind == FT_TEXT_CONSTANT) {
    // A constant is known by the number of its HLPID keyword.
    area.setType(HLPARA_CNST);
    ND_Keyword* id = QryKwdForEdit(field, TK_HLPID, 0, nullptr);
    const uint16_t number = id && id->firstParm ? static_cast<uint16_t>(id->firstParm->parmValue.num16) : 1;
    area.areaNumber[0] = area.areaNumber[1] = number;
  } else if (field) {
    area.setType(HLPARA_FLD);
    // The name is stored for both sizes because the writer reads the entry of whichever size it is
    // writing.
    for (auto& name : area.areaField) std::snprintf(name, ND_NAME_LEN, "%s", field->fieldName);
  }
  create(record, area);
}

// The keyword wrapper is made on demand by indicators() and owned here; it may still be null.
HelpNode::~HelpNode() { delete helpKeyword; }

void HelpNode::checkMayHaveHelp(ND_File* file, const ND_Record* record) {
  // Refusal is by exception, and create() calls this before making anything, so a refused request
  // leaves the design unchanged. The file kind is judged before the record, and a null record is
  // judged by the file alone.
  const DDS_TYPES kind = FileRecordKind(file);
  unsigned message = 0;
  if (kind == DDS_PRTF)
    message = msgid::kNoHelpInPrinter;
  else if (kind == DDS_PF)
    message = msgid::kNoHelpInPhysical;
  else if (record && record->recType == REC_SFL)
    message = msgid::kNotInSubfile;
  else if (record && (record->recType == REC_SFLMSG || (record->recFlagsA & RFA_SFLMSGCTL) ||
                      (record->recType == REC_SFLCTL && record->prev && record->prev->recType == REC_SFLMSG)))
    message = msgid::kNotInMessageSubfile;
  if (message) {
    IString title;
    try {
      // A title that cannot be loaded only leaves the message without it; the refusal itself must
      // still be thrown.
      title = RString(kHelpTitleText);
    } catch (const IException&) {
    }
    throw IInvalidRequest(designerMessageText(message, {title.c_str()}).c_str(), message);
  }
}

void HelpNode::create(ND_Record* record, HelpArea& area) {
  checkMayHaveHelp(designFile(), record);
  help = reinterpret_cast<ND_Help*>(createNode(reinterpret_cast<anynode*>(record)));
  // The owner has to be set before setUpFileHelp runs, which reads it to look for the record's own
  // keywords.
  help->helpOwner = record;
  // Help from a help record, named as the designer names a new one.
  ND_Keyword* k = createKeyword(TK_HLPRCD, 0, nullptr, 0);
  parminfo name{};
  name.value.text = const_cast<char*>("RECORD1");
  name.isText = 1;
  name.form = 16;
  if (!CrtKwdParm(static_cast<PMINFO*>(pmInfo()), k, kHelpRecordKind, name, 0, 0)) CommonView::throwOutOfMemory();
  // The kind must match the keyword just made, because indicators() picks the keyword to look up
  // by this field.
  help->helpKind = HLP_HLPRCD;
  // Asks for fresh area keywords, as a new specification has none to reuse.
  area.setKeywords(help, 1);
  if (observer) handleNotifications();
  setUpFileHelp(designFile(), help);
  setChanged();
  notifyParent(changeid::kHelpBack);
}

IString HelpNode::name() {
  if (!help) return IString();
  for (tokens t : {TK_HLPRCD, TK_HLPPNLGRP, TK_HLPDOC})
    if (ND_Keyword* k = QryKwdForEdit(help, t, 0, nullptr)) return IString(parameterText(k->firstParm));
  return IString();
}

// Rewrites the area keywords to match the given area and reports 0 as soon as a keyword or
// parameter cannot be created. Changes made up to that point stay in place.
int HelpNode::SetHelpAreaKwds(HelpArea* area, int create) {
  ND_File* file = designFile();
  PMINFO* context = static_cast<PMINFO*>(pmInfo());
  // Stray HLPARA keywords in error go; one in a slot is a broken chain.
  for (ND_Keyword* k = help->helpKeywords; k;) {
    // The successor is taken first because the current keyword may be deleted in this pass.
    ND_Keyword* following = k->next;
    const bool inSlot = k == help->helpAreaKwd[0] || k == help->helpAreaKwd[1];
    if (k->token == TK_HLPARA && (k->nodeFlags & ND_IN_ERROR) && inSlot) CH_IntErr(file, k);
    if (k->token == TK_HLPARA && (k->nodeFlags & ND_IN_ERROR) && !inSlot) {
      ND_Keyword* previous = nullptr;
      QryPrvKwd(help, k, &previous);
      DltKwd(file, help, k, previous, nullptr);
    }
    k = following;
  }
  // Two keywords only for two separate areas in a file of two display
  // sizes; a single keyword serves both slots.
  const int sizes = file ? QryFilDSZs(file, nullptr) : area->sizeCount;
  const int needed = (area->areaFlags & HelpArea::kOneArea) || sizes < 2 ? 1 : 2;
  const bool one = needed == 1;
  auto makeKeyword = [&]() { return CrtKwd(context, help, TK_HLPARA, nullptr, 0, nullptr); };
  if (create) {
    // The slots are cleared without deleting what they held, so creation is meant only for a
    // specification without area keywords.
    help->helpAreaKwd[0] = help->helpAreaKwd[1] = nullptr;
    for (int i = 0; i < needed && i < 2; ++i)
      if (!(help->helpAreaKwd[i] = makeKeyword())) return 0;
  } else {
    for (int i = 0; i < 2; ++i) {
      ND_Keyword*& slot = help->helpAreaKwd[i];
      // A second slot that shares the first one's keyword counts as empty. Going from one area to
      // two therefore makes a second keyword instead of clearing the parameters just prepared for
      // the first.
      const bool empty = !slot || (i == 1 && slot == help->helpAreaKwd[0]);
      if (i < needed) {
        if (empty) {
          if (!(slot = makeKeyword())) return 0;
        } else {
          // The keyword itself is reused and only its parameters are dropped, ready to be written
          // again below.
          DltKwdPrms(file, slot);
        }
      } else if (!empty) {
        // At least one keyword is needed, so only the second slot gets here. DltHSpecKwd puts the
        // survivor into the slot; it is emptied again and then filled by the sharing step after
        // the loop.
        DltHSpecKwd(file, help, slot);
        slot = nullptr;
      }
    }
  }
  if (one) help->helpAreaKwd[1] = help->helpAreaKwd[0];
  // Each slot's keyword gets its size's parameters; a keyword serving both
  // sizes is handed both and takes those of the file's default size, which
  // may be the second one.
  ND_Keyword* last = nullptr;
  for (unsigned short i = 0; i < 2; ++i) {
    ND_Keyword* k = help->helpAreaKwd[i];
    if (!k) continue;
    if (!SetHelpAreaKwdParameters(k, i, area)) return 0;
    last = k;
  }
  setChanged();
  if (last) {
    KeywordNode node(last);
    node.notifyWithData(changeid::kKeywordChanged, last, 1);
    node.notifyParent();
  }
  return 1;
}

int HelpNode::SetHelpAreaKwdParameters(ND_Keyword* k, unsigned short size, HelpArea* area) {
  ND_File* file = designFile();
  const unsigned short primary = QryFilDftDSZ(file, nullptr);
  const bool separate = QryFilDSZs(file, nullptr) > 1 && !(area->areaFlags & HelpArea::kOneArea);
  setChanged();
  // Returning 1 here means nothing to write, not a failure. With one area and the second size as
  // default, the call for size 0 stops here and the call for size 1 writes the parameters; without
  // this test the shared keyword would get them twice.
  if (size != primary && !separate) return 1;
  PMINFO* context = static_cast<PMINFO*>(pmInfo());
  const unsigned short i = size ? 1 : 0;
  auto number = [&](par_type kind, int16_t value) {
    parminfo v{};
    v.value.num16 = value;
    v.form = 3;
    return CrtKwdParm(context, k, kind, v, 0, 0) != nullptr;
  };
  auto token = [&](tokens t) {
    parminfo v{};
    v.value.token = static_cast<uint16_t>(t);
    v.form = 16;
    return CrtKwdParm(context, k, PAR_SPECIAL_VALUE, v, 0, 0) != nullptr;
  };
  bool ok = true;
  switch (area->areaKind[i]) {
    case HLPARA_RECT: {
      const RECTRC& r = area->areaRect[i];
      // The edges must be created in this order, since QryHlpAraRect reads them by position. The
      // first failure stops the rest.
      ok = number(kTopKind, r.top) && number(kLeftKind, r.left) && number(kBottomKind, r.bottom) &&
           number(kRightKind, r.right);
      break;
    }
    case HLPARA_RCD: ok = token(TK_STAR_RCD); break;
    case HLPARA_NONE: ok = token(TK_STAR_NONE); break;
    case HLPARA_FLD: {
      parminfo v{};
      v.value.text = area->areaField[i];
      v.isText = 1;
      v.form = 16;
      ok = token(TK_STAR_FLD) && CrtKwdParm(context, k, PAR_FIELD_NAME, v, 0, 0);
      if (ok && area->areaNumber[i] && area->areaHasNumber[i])
        ok = number(kAreaNumberKind, static_cast<int16_t>(area->areaNumber[i]));
      break;
    }
    case HLPARA_CNST:
      ok = token(TK_STAR_CNST) && number(kAreaNumberKind, static_cast<int16_t>(area->areaNumber[i]));
      break;
    default: return 1;
  }
  if (!ok) return 0;
  // Only the keyword of the non-default size is conditioned on its display size; the default
  // size's keyword stays without such a condition.
  if (size != primary && separate) SetKwdDSZCond(file, k, i);
  return 1;
}

namespace {
// The display size the design page shows (0 without a page) and whether it
// draws with no regard to conditioning.
unsigned short shownSize() {
  const DesignPageState& page = designPage();
  // Masking to one bit keeps the result usable as an index into the two area slots.
  return page.displaySize ? static_cast<unsigned short>(page.displaySize() & 1) : 0;
}
int ignoringConditioning() {
  const DesignPageState& page = designPage();
  return page.ignoreConditioning ? page.ignoreConditioning() : 0;
}
}  // namespace

void HelpNode::setHelp(int same, short rows, short columns, short width, short height) {
  ND_File* file = designFile();
  HelpArea area;
  QryHlpAraKwds(help, &area);
  const unsigned short shown = shownSize();
  // The rectangle of the shown size is copied to both sizes before moving, and both become
  // rectangles whatever kind they were.
  if (same) {
    area.areaFlags |= HelpArea::kOneArea;
    for (int i = 0; i < 2; ++i) {
      area.areaKind[i] = HLPARA_RECT;
      area.areaRect[i] = area.areaRect[shown];
    }
  }
  const bool currentOnly = Settings::moveInCurrentDisplaySizeOnly() != 0;
  for (int i = 0; i < 2; ++i) {
    if (!fileHas(file, i) || area.areaKind[i] != HLPARA_RECT) continue;
    // With the setting on, the size that is not shown keeps its old rectangle.
    if (currentOnly && i != shown) continue;
    RECTRC& r = area.areaRect[i];
    r.top = static_cast<int16_t>(r.top + rows);
    r.left = static_cast<int16_t>(r.left + columns);
    r.bottom = static_cast<int16_t>(r.bottom + rows + height);
    r.right = static_cast<int16_t>(r.right + columns + width);
  }
  area.sizeCount = static_cast<uint16_t>(QryFilDSZs(file, nullptr));
  // A shared area of which only the shown size was changed must split into two keywords, or the
  // change would also apply to the other size or be dropped. A call that changes nothing keeps it
  // shared.
  if (area.sizeCount == 2 && (area.areaFlags & HelpArea::kOneArea) && currentOnly && (rows || columns || width || height))
    area.areaFlags = static_cast<uint8_t>(area.areaFlags & ~HelpArea::kOneArea);
  area.setKeywords(help, 0);
}

void HelpNode::setHeight(long height, unsigned short size) {
  RECTRC r{};
  if (!QryHlpRectRC(help, size, &r)) return;
  const long now = r.bottom - r.top + 1;
  // setHelp takes a difference, not a size: an area of 3 lines set to 5 passes 2. The size
  // argument only chooses which rectangle is measured; which sizes then change is decided by
  // setHelp and its setting.
  if (now > 0) setHelp(0, 0, 0, 0, static_cast<short>(height - now));
}

void HelpNode::setWidth(long width, unsigned short size) {
  RECTRC r{};
  if (!QryHlpRectRC(help, size, &r)) return;
  const long now = r.right - r.left + 1;
  // The left edge stays where it is and the right edge moves by the difference, so 10 positions
  // set to 8 passes -2.
  if (now > 0) setHelp(0, 0, 0, static_cast<short>(width - now), 0);
}

namespace {
// The rectangle of a help area in a display size, or none.
bool areaRect(ND_Help* help, unsigned short size, RECTRC& rect) {
  if (!help) return false;
  hlpara_typ kind = HLPARA_NONE;
  char field[ND_NAME_LEN];
  unsigned short number = 0;
  int hasNumber = 0;
  // Zeroed because QryHlpAraKwd can return without touching the rectangle.
  rect = RECTRC{};
  QryHlpAraKwd(help, size, &kind, &rect, field, &number, &hasNumber);
  return kind == HLPARA_RECT;
}
}  // namespace

long HelpNode::height(unsigned short size) {
  RECTRC r;
  return areaRect(help, size, r) ? long(r.bottom) - r.top + 1 : 0;
}

long HelpNode::width(unsigned short size) {
  RECTRC r;
  return areaRect(help, size, r) ? long(r.right) - r.left + 1 : 0;
}

IndicatorNode* HelpNode::indicators() {
  tokens token = TK_INVALID;
  switch (help->helpKind) {
    case HLP_HLPRCD: token = TK_HLPRCD; break;
    case HLP_HLPDOC: token = TK_HLPDOC; break;
    case HLP_HLPPNLGRP: token = TK_HLPPNLGRP; break;
    default: return nullptr;
  }
  ND_Keyword* k = QryKwdForEdit(help, token, 0, nullptr);
  if (!k) return nullptr;
  // The wrapper is kept between calls and replaced only when the help keyword has become a
  // different node, for instance after the kind of help changed.
  if (!helpKeyword || static_cast<ND_Keyword*>(*helpKeyword) != k) {
    delete helpKeyword;
    helpKeyword = new KeywordNode(k);
  }
  return helpKeyword->indicators();
}

int HelpNode::isConditionedOn(ND_IndSet* set) {
  // Without an indicator set, or when the page ignores conditioning, the help counts as selected.
  // So does help whose keyword has no condition, as the cast below then gives null.
  if (ignoringConditioning() || !set) return 1;
  auto* condition = dynamic_cast<ConditionIndicatorNode*>(indicators());
  return condition ? condition->evaluate(set) : 1;
}

int HelpNode::isVisible(ND_IndSet* set) {
  if (help->nodeFlags & ND_DROPPED) return 0;
  // The slot of the shown size must hold a keyword; a specification without a help area there is
  // not drawn.
  if (!help->helpAreaKwd[shownSize()]) return 0;
  return isConditionedOn(set);
}

const char* HelpNode::helpTypeName(hlp_typ kind) {
  switch (kind) {
    case HLP_HLPRCD: return "HLPRCD";
    case HLP_HLPDOC: return "HLPDOC";
    case HLP_HLPPNLGRP: return "HLPPNLGRP";
    default: return "NONE";
  }
}

// The start line, window, display body and window-size checks of every
// rectangular area; errors end the check, warnings are asked.
int HelpNode::positionsAcceptable(HelpArea& area) {
  ND_File* file = designFile();
  auto* record = static_cast<ND_Record*>(help->helpOwner);
  const unsigned short primary = QryFilDftDSZ(file, nullptr);
  std::vector<std::pair<int, unsigned short>> warnings;
  for (unsigned short n = 0; n < 2; ++n) {
    // The default size is checked first and the other one second, so with default 1 the order is
    // 1, 0.
    const auto i = static_cast<unsigned short>(n == 0 ? primary : 1 - primary);
    if (!fileHas(file, i) || area.areaKind[i] != HLPARA_RECT) continue;
    // The area's rows are the record's own; on the display the start line
    // moves them down.
    RECTRC r = area.areaRect[i];
    const auto below = static_cast<int16_t>(QrySLNOOffset(record));
    r.top = static_cast<int16_t>(r.top + below);
    r.bottom = static_cast<int16_t>(r.bottom + below);
    _wdw_info_ window;
    // A null window makes both window checks pass, which is how records outside windows skip them.
    _wdw_info_* w = record && QryWdwInfo(record, &window, i) ? &window : nullptr;
    const std::string size = rowsAndColumns(file, i);
    const std::string rows = size.substr(0, size.find(' ')), columns = size.substr(size.find(' ') + 1);
    if (VfyHlpSLNOPos(&r, static_cast<short>(record ? record->slno : 0))) {
      const std::string line = std::to_string(record->slno);
      showDesignerMessage(msgid::kHelpAboveStartLine, {line.c_str(), rows.c_str(), columns.c_str()});
      return 0;
    }
    if (VfyHlpWdwErrPos(&r, w)) {
      showDesignerMessage(msgid::kHelpAreaOutsideWindow, {rows.c_str(), columns.c_str()});
      return 0;
    }
    const int body = VfyHlpBdyPos(&r, area.areaFlags & HelpArea::kOneArea, i, primary, w);
    if (body == kOutsideBody) {
      showDesignerMessage(msgid::kHelpAreaOutsideBody, {rows.c_str(), columns.c_str()});
      return 0;
    }
    // Warnings are collected rather than asked at once, so the user is not questioned about an
    // area that an error in the other size would refuse anyway.
    if (body) warnings.emplace_back(body, i);
    if (VfyHlpWdwWrnPos(&r, w)) warnings.emplace_back(kBeyondWindow, i);
  }
  for (const auto& [code, i] : warnings) {
    const std::string size = rowsAndColumns(file, i);
    const std::string rows = size.substr(0, size.find(' ')), columns = size.substr(size.find(' ') + 1);
    const int answer = code == kBeyondWindow
                           ? askDesignerQuestion(msgid::kHelpAreaBeyondWindow, {rows.c_str(), columns.c_str()})
                           : askDesignerQuestion(msgid::kHelpAreaBeyondSmallerSize);
    // Any answer other than yes refuses the position, and the remaining questions are not asked.
    if (answer != kYes) return 0;
  }
  return 1;
}

int HelpNode::verifyPaste(ND_File* file) {
  // Keywords for a display size this file lacks go first, so that the area read next already
  // describes the target file.
  VfyHlpAraDsz(file, help);
  HelpArea area;
  QryHlpAraKwds(help, &area);
  if (!positionsAcceptable(area)) return 0;
  // A conflict does not refuse the paste: the user is told, the node is marked ND_KEPT and the
  // answer is still 1. No exception needs to be passed, since a specification never conflicts with
  // its own kind.
  if (HlpTypeConflict(file, static_cast<hlp_typ>(help->helpKind), nullptr)) {
    showDesignerMessage(msgid::kHelpKindConflict, {helpTypeName(static_cast<hlp_typ>(help->helpKind))});
    help->nodeFlags |= ND_KEPT;
  }
  setUpFileHelp(file, help);
  return 1;
}
