// Windows of display records: the WINDOW keyword that applies to each display
// size resolved into the record's window information, references to other
// records' windows, and how a changed definition reaches its references.
#include <cstring>
#include <string>

#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"

namespace {

constexpr par_type kStartLineKind = PAR_WINDOW_LINE, kStartPosKind = PAR_WINDOW_POS,
                   kLinesKind = PAR_WINDOW_LINES, kPositionsKind = PAR_WINDOW_POSITIONS,
                   kRecordNameKind = PAR_REF_RECORD_NAME;
// What QryNxtRef reports in `sizes` when it finds no further reference; otherwise it reports 0, 1
// or ND_ALL_DSZ.
constexpr unsigned short kNoSizes = 98;
// The window an unresolvable reference stands for.
constexpr int16_t kLoneLine = 1, kLonePos = 1, kLoneLines = 10, kLonePositions = 50;

// Change codes of one display size (QryWdwChanges).
enum WindowChange : unsigned short {
  // Codes 1 to 8 tell what the previous record was, 16 to 128 what the record is now, and a size
  // can carry one of both. A definition that became a reference gives 2 + 64 = 66.
  kDefinitionGone = 1,        // previous defined a window; the record is no window now
  kDefinitionKept = 2,        // ... and the record is a window now
  kReferenceGone = 4,
  kReferenceKept = 8,
  kNowDefinitionWasWindow = 16,
  kNowDefinition = 32,
  kNowReferenceWasWindow = 64,
  kNowReference = 128
};
// Decision bits.
enum WindowDecision : unsigned short { kGoOn = 1, kRefused = 2, kConvertReferences = 4, kLooseReferences = 8 };

// A program-to-system field named in a parameter, without its "&".
std::string fieldNameOf(const ND_Parm* p) {
  std::string name = parameterText(p);
  // "&LIN" becomes "LIN"; a name without the "&" passes unchanged.
  if (!name.empty() && name[0] == '&') name.erase(0, 1);
  return name;
}

void copyName(char* out, size_t size, const std::string& text) {
  // Cuts the text to leave room for the terminator: a buffer of 11 takes 10 characters. `size`
  // must be at least 1, or the subtraction wraps round.
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

bool hasSize(ND_File* file, int i) {
  int sizes[2] = {0, 0};
  QryFilDSZs(file, sizes);
  return sizes[i] != 0;
}

// `dsz` is 0 or 1 for one display size, or ND_ALL_DSZ for both.
bool sizeMatches(unsigned short dsz, int i) { return dsz == ND_ALL_DSZ || dsz == i; }

ND_Keyword* keywordChain(void* node) {
  auto* n = static_cast<anynode*>(node);
  if (!n) return nullptr;
  // A node that is not a record is taken to be a keyword that already starts the chain, so a field
  // must not be passed here.
  return n->nodeType == NT_RECORD ? static_cast<ND_Record*>(node)->recKeywords : static_cast<ND_Keyword*>(node);
}

ND_File* contextFile(PMINFO* context) { return context && context->file ? context->file : AnyNode::designFile(); }

// The window a referring record shows for the size of a definer that is
// missing, itself, no window, or defines none there.
void setLoneWindow(_wdw_info_& w) {
  w.startLine = kLoneLine;
  w.startPos = kLonePos;
  w.wdwLines = kLoneLines;
  w.wdwPositions = kLonePositions;
}

void windowOf(ND_Record* record, unsigned short i, _wdw_info_* out) {
  // Cleared first so that the callers, which ignore the result of QryWdwInfo, do not work on stale
  // stack contents.
  std::memset(out, 0, sizeof *out);
  QryWdwInfo(record, out, i);
}

}  // namespace

extern "C" {

const char* QryFilDSZName(ND_File* file, unsigned short dsz) {
  const unsigned short i = dsz ? 1 : 0;
  // A size the file does not name falls back on the standard condition name; this also serves a
  // null file.
  if (file && file->dspSizes[i].name[0]) return file->dspSizes[i].name;
  return i ? "*DS4" : "*DS3";
}

KwdDspsizCond* SetKwdDSZCond(ND_File* file, ND_Keyword* keyword, unsigned short dsz) {
  if (!keyword) return nullptr;
  KwdDspsizCond* name = keyword->condSizeName;
  // A name node already on the keyword is reused. A new one is attached only once it has been
  // allocated, so on failure the keyword keeps its old condition.
  if (!name) {
    name = static_cast<KwdDspsizCond*>(ND_Crt(file, sizeof(KwdDspsizCond)));
    if (!name) return nullptr;
    name->nodeType = NT_POSITION;
    std::memcpy(name->linenum, keyword->linenum, ND_LINENUM_LEN);
    keyword->condSizeName = name;
  }
  copyName(name->condName, sizeof name->condName, QryFilDSZName(file, dsz));
  name->notFlag = ' ';
  keyword->condKind = COND_DSPSIZ;
  keyword->condition.dsz = dsz ? 1 : 0;
  return name;
}

// Finds the WINDOW keyword for one size and, with `out`, resolves it. `out` is also input: its
// start line and position survive where the keyword gives no number for them, so the caller must
// have set them.
ND_Keyword* QryWdwForDSZ(ND_File* file, ND_Record* record, void* node, unsigned short dsz, _wdw_info_* out) {
  ND_Keyword *own = nullptr, *unconditioned = nullptr, *other = nullptr;
  for (ND_Keyword* k = QryKwdErr(keywordChain(node), TK_WINDOW, nullptr); k; k = QryKwdErr(k->next, TK_WINDOW, nullptr)) {
    if (k->condKind == COND_DSPSIZ) {
      if (k->condition.dsz == dsz) {
        // The first keyword of its sort wins; later duplicates are passed over.
        if (!own) own = k;
      } else if (!other) {
        other = k;
      }
    } else if (!unconditioned) {
      unconditioned = k;
    }
  }
  // A keyword conditioned for this size goes before one without a size condition, and that before
  // one for the other size. The last is a stand-by and does not get WDW_OWN_SIZE below.
  ND_Keyword* found = own ? own : unconditioned ? unconditioned : other;
  if (!out) return found;
  const int16_t keptLine = out->startLine, keptPos = out->startPos;
  std::memset(out, 0, sizeof *out);
  if (!found) return nullptr;
  out->wdwKeyword = found;
  // A keyword without a size condition belongs to the file's default size; for the other size it
  // is merely borrowed. CvtRefToDef rewrites keywords only where this flag is set.
  if (own || (unconditioned && dsz == QryFilDftDSZ(file, nullptr))) out->wdwFlags |= WDW_OWN_SIZE;
  ND_Parm* p = found->firstParm;
  if (p && p->parmType != kRecordNameKind) {
    out->wdwFlags |= WDW_IS_DEFINITION;
    // One special value takes the place of both start parameters, as in WINDOW(*DFT 10 50), so a
    // single step leads to the line count.
    if (p->parmType == PAR_SPECIAL_VALUE && !QryParmIsText(p)) {
      out->wdwFlags |= WDW_DEFAULT_POS;
      out->startLine = keptLine;
      out->startPos = keptPos;
      p = p->next;
    } else {
      // WINDOW(&LIN 5 10 50) keeps the caller's start line, stores "LIN" as the line field, and
      // then takes position 5, 10 lines and 50 positions.
      if (p->parmType == kStartLineKind) {
        out->wdwFlags |= WDW_LINE_IS_NUMBER;
        out->startLine = p->parmValue.num16;
      } else {
        out->startLine = keptLine;
        copyName(out->lineField, sizeof out->lineField, fieldNameOf(p));
      }
      p = p->next;
      if (p && p->parmType == kStartPosKind) {
        out->wdwFlags |= WDW_POS_IS_NUMBER;
        out->startPos = p->parmValue.num16;
      } else {
        out->startPos = keptPos;
        if (p) copyName(out->posField, sizeof out->posField, fieldNameOf(p));
      }
      if (p) p = p->next;
    }
    if (p) {
      out->wdwLines = p->parmValue.num16;
      p = p->next;
    }
    if (p) {
      out->wdwPositions = p->parmValue.num16;
      p = p->next;
    }
    // Either special value may be absent, since the step forward is taken only on a match. They
    // are looked for in this order.
    if (p && p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == TK_STAR_NOMSGLIN) {
      out->wdwFlags |= WDW_NO_MSG_LINE;
      p = p->next;
    }
    if (p && p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == TK_STAR_NORSTCSR)
      out->wdwFlags2 |= WDW_NO_RESTORE_CURSOR;
  } else if (p) {
    copyName(out->refName, sizeof out->refName, parameterText(p));
    ND_Record* definer = QryRcdPtr(file, out->refName);
    // The definer's stored window is used, so it has to be up to date before its references are
    // resolved. A record that names itself gets the lone window.
    if (definer && definer != record && QryIsWdwRec(definer) && QryIsWdwDef(file, definer, dsz)) {
      const _wdw_info_& d = definer->recWindow[dsz ? 1 : 0];
      out->startLine = d.startLine;
      out->startPos = d.startPos;
      out->wdwLines = d.wdwLines;
      out->wdwPositions = d.wdwPositions;
      // Of the definer's flags only this one carries over. WDW_IS_DEFINITION must stay clear, as
      // it is what tells a definition from a reference.
      out->wdwFlags |= d.wdwFlags & WDW_NO_MSG_LINE;
    } else {
      setLoneWindow(*out);
    }
  }
  return found;
}

// With ND_ALL_DSZ one fitting size is enough, so a record that defines a window in one size and
// refers in the other counts as both.
static int windowKindFor(ND_File* file, ND_Record* record, unsigned short dsz, bool definition) {
  if (!QryWdwRecord(record)) return 0;
  for (int i = 0; i < 2; ++i)
    if (sizeMatches(dsz, i) && hasSize(file, i) &&
        ((record->recWindow[i].wdwFlags & WDW_IS_DEFINITION) != 0) == definition)
      return 1;
  return 0;
}

int QryIsWdwDef(ND_File* file, ND_Record* record, unsigned short dsz) { return windowKindFor(file, record, dsz, true); }
int QryIsWdwRef(ND_File* file, ND_Record* record, unsigned short dsz) { return windowKindFor(file, record, dsz, false); }

int QryRecRefRec(ND_File* file, ND_Record* definer, ND_Record* referrer, unsigned short dsz) {
  if (QryDDSType(file) != DDS_DSPF || !QryIsWdwRec(definer) || !QryWdwRecord(referrer)) return 0;
  for (unsigned short i = 0; i < 2; ++i) {
    if (!sizeMatches(dsz, i)) continue;
    _wdw_info_ d, r;
    // Both records are compared within the same size: a definition in size 0 does not answer a
    // reference held in size 1.
    if (!QryWdwInfo(definer, &d, i) || !(d.wdwFlags & WDW_IS_DEFINITION)) continue;
    if (!QryWdwInfo(referrer, &r, i) || (r.wdwFlags & WDW_IS_DEFINITION)) continue;
    if (std::strncmp(r.refName, definer->recName, ND_NAME_LEN) == 0) return 1;
  }
  return 0;
}

ND_Record* QryNxtRef(ND_File* file, ND_Record* definer, unsigned short dsz, ND_Record* after, unsigned short* sizes) {
  if (sizes) *sizes = kNoSizes;
  if (!definer) return nullptr;
  // The search resumes behind `after`, so a caller may convert the record it was just given and
  // still go on from it.
  auto* r = static_cast<ND_Record*>(after ? QryNxt(after) : QryFirst(file, NT_RECORD));
  for (; r; r = static_cast<ND_Record*>(QryNxt(r))) {
    if (r == definer || !QryIsWdwRec(r)) continue;
    int found = -1;
    bool both = false;
    for (int i = 0; i < 2; ++i) {
      if (!sizeMatches(dsz, i)) continue;
      const _wdw_info_& w = r->recWindow[i];
      if ((w.wdwFlags & WDW_IS_DEFINITION) || std::strncmp(w.refName, definer->recName, ND_NAME_LEN) != 0) continue;
      // The definer must be marked as a definition in the size concerned. ApplyWdwChanges sets
      // that mark for the length of its walk for this reason.
      if (!(definer->recWindow[i].wdwFlags & WDW_IS_DEFINITION)) continue;
      if (found < 0)
        found = i;
      else
        both = true;
    }
    if (found >= 0) {
      if (sizes) *sizes = both ? ND_ALL_DSZ : static_cast<unsigned short>(found);
      return r;
    }
  }
  return nullptr;
}

// The differences are `to` minus `from`: from 1, 1, 10, 50 to 3, 5, 12, 50 gives 2, 4, 2, 0 and
// returns 1. Equal windows return 0, with all four outputs set to 0.
int QryWdwDelta(_wdw_info_* from, _wdw_info_* to, short* dLine, short* dPos, short* dLines, short* dPositions) {
  *dLine = static_cast<short>(to->startLine - from->startLine);
  *dPos = static_cast<short>(to->startPos - from->startPos);
  *dLines = static_cast<short>(to->wdwLines - from->wdwLines);
  *dPositions = static_cast<short>(to->wdwPositions - from->wdwPositions);
  return *dLine || *dPos || *dLines || *dPositions ? 1 : 0;
}

// Field and help positions of a window record are kept relative to the
// window, so they need no mapping when the window moves.
void ApplyWdwDelta(ND_File*, ND_Record* record, unsigned short dsz, short dLine, short dPos, short dLines,
                   short dPositions) {
  if (!record) return;
  for (unsigned short i = 0; i < 2; ++i) {
    if (!sizeMatches(dsz, i)) continue;
    _wdw_info_ w;
    // Works on a copy and hands it back through SetWdwInfo, so the flags and names of the window
    // stay with the changed numbers.
    windowOf(record, i, &w);
    w.startLine = static_cast<int16_t>(w.startLine + dLine);
    w.startPos = static_cast<int16_t>(w.startPos + dPos);
    w.wdwLines = static_cast<int16_t>(w.wdwLines + dLines);
    w.wdwPositions = static_cast<int16_t>(w.wdwPositions + dPositions);
    SetWdwInfo(record, &w, i);
  }
}

void QryWdwRectRC(void* node, unsigned short dsz, RECTRC* out) {
  auto* n = static_cast<anynode*>(node);
  if (!n || !out) return;
  // A node that is not a record is read as a record-list entry, which has a single window, so
  // `dsz` plays no part there.
  const _wdw_info_& w = n->nodeType == NT_RECORD ? static_cast<ND_Record*>(node)->recWindow[dsz ? 1 : 0]
                                                 : static_cast<ND_RecLst*>(node)->rlsWindow;
  out->top = w.startLine;
  out->left = w.startPos;
  // A window of 10 lines by 50 positions starting at 2, 4 gives top 2, left 4, bottom 2 + 10 + 1 =
  // 13 and right 4 + 50 + 3 = 57.
  out->bottom = static_cast<int16_t>(w.startLine + w.wdwLines + 1);
  out->right = static_cast<int16_t>(w.startPos + w.wdwPositions + 3);
}

// Turns the reference of one size into a definition with the numbers the record shows now. `dsz`
// must be 0 or 1; ND_ALL_DSZ is not taken apart here.
void CvtRefToDef(PMINFO* context, ND_Record* record, unsigned short dsz) {
  if (!record || dsz > 1) return;
  ND_File* file = contextFile(context);
  _wdw_info_& w = record->recWindow[dsz];
  // Where the size merely borrows a keyword, the keyword is left alone, as rewriting it would
  // change the other size too.
  if (w.wdwFlags & WDW_OWN_SIZE) {
    for (ND_Keyword* k = QryKwdErr(record->recKeywords, TK_WINDOW, nullptr); k; k = QryKwdErr(k->next, TK_WINDOW, nullptr)) {
      // An unconditioned keyword qualifies by naming the record this window refers to, a
      // conditioned one by its size. The first that fits is rewritten and ends the search.
      const bool reference = k->condKind != COND_DSPSIZ && k->firstParm && k->firstParm->parmType == kRecordNameKind &&
                             parameterText(k->firstParm) == w.refName;
      if (!reference && !(k->condKind == COND_DSPSIZ && k->condition.dsz == dsz)) continue;
      DltKwdPrms(file, k);
      // The order is the one in which QryWdwForDSZ reads the parameters back: a window at 3, 5 of
      // 10 by 50 becomes WINDOW(3 5 10 50).
      const struct {
        par_type kind;
        int16_t value;
      } values[] = {{kStartLineKind, w.startLine}, {kStartPosKind, w.startPos}, {kLinesKind, w.wdwLines},
                    {kPositionsKind, w.wdwPositions}};
      for (const auto& v : values) {
        parminfo info{};
        info.value.num16 = v.value;
        info.form = 3;
        CrtKwdParm(context, k, v.kind, info, 0, 0);
      }
      break;
    }
  }
  _wdw_info_ info;
  windowOf(record, dsz, &info);
  info.wdwFlags |= WDW_IS_DEFINITION;
  // With the flag set and the name gone, QryNxtRef no longer finds this record as a reference in
  // this size.
  info.refName[0] = '\0';
  SetWdwInfo(record, &info, dsz);
}

// Works out the change codes and asks the designer, but alters no window, so a refusal needs
// nothing undone. ApplyWdwChanges carries out the decision.
unsigned short QryWdwChanges(PMINFO* context, void*, ND_Record* record, ND_Record* previous, int previousIsWindow,
                             _wdw_info_* previousInfo, int ask, unsigned short dsz, unsigned short* sizeChanges) {
  ND_File* file = contextFile(context);
  unsigned short all = 0;
  for (unsigned short i = 0; i < 2; ++i) {
    unsigned short code = 0;
    if (sizeMatches(dsz, i) && hasSize(file, i)) {
      _wdw_info_ now;
      const bool isWindow = QryWdwInfo(record, &now, i) != 0;
      if (previousIsWindow && previousInfo) {
        if (previousInfo[i].wdwFlags & WDW_IS_DEFINITION)
          code |= isWindow ? kDefinitionKept : kDefinitionGone;
        else
          code |= isWindow ? kReferenceKept : kReferenceGone;
      }
      if (isWindow) {
        if (now.wdwFlags & WDW_IS_DEFINITION)
          code |= previousIsWindow ? kNowDefinitionWasWindow : kNowDefinition;
        else
          code |= previousIsWindow ? kNowReferenceWasWindow : kNowReference;
      }
      // A window that stays of the same sort keeps just its "kept" code: a definition that remains
      // one ends as 2, not 2 + 16, and so raises no question about references. A reference turned
      // definition keeps both, 8 + 16 = 24.
      if (code & kDefinitionKept) code &= static_cast<unsigned short>(~kNowDefinitionWasWindow);
      if (code & kReferenceKept) code &= static_cast<unsigned short>(~kNowReferenceWasWindow);
    }
    if (sizeChanges) sizeChanges[i] = code;
    all |= code;
  }
  unsigned short decision = 0;
  if (all & (kReferenceGone | kReferenceKept)) {
    decision = kGoOn;
    for (unsigned short i = 0; ask && previousInfo && i < 2; ++i) {
      // A caller that passes no `sizeChanges` has the codes of both sizes taken together here.
      const unsigned short code = sizeChanges ? sizeChanges[i] : all;
      if (!(code & (kReferenceGone | kReferenceKept))) continue;
      ND_Record* named = QryRcdPtr(file, previousInfo[i].refName);
      // The window referred to still exists as a definition in another record, so nothing is lost
      // and no question is needed.
      if (named && QryWdwRecord(named) && named != previous && QryIsWdwDef(file, named, ND_ALL_DSZ)) continue;
      // Asked once at most, even if both sizes lost their definer. The answer 6 goes on; another
      // one refuses the whole change.
      decision = askDesignerQuestion(msgid::kReferredWindowGone, {previous ? previous->recName : ""}) == 6 ? kGoOn
                                                                                                         : kRefused;
      break;
    }
  }
  if (!(decision & kRefused) && (all & (kNowDefinitionWasWindow | kNowDefinition))) {
    unsigned short sizes = 0;
    const bool referred = QryNxtRef(file, record, ND_ALL_DSZ, nullptr, &sizes) != nullptr;
    const bool convert =
        referred && ask && askDesignerQuestion(msgid::kWindowReferredTo, {record ? record->recName : ""}) == 6;
    // Also the outcome when nothing refers to the record or when `ask` is 0: conversion takes
    // place only on an explicit yes.
    decision |= convert ? kConvertReferences : kLooseReferences;
  }
  return decision;
}

void ApplyWdwChanges(PMINFO* context, void*, ND_Record* record, ND_Record* previous, _wdw_info_* previousInfo,
                     unsigned short* sizeChanges, unsigned short decision) {
  ND_File* file = contextFile(context);
  for (unsigned short i = 0; i < 2; ++i) {
    const unsigned short code = sizeChanges[i];
    if ((code & (kReferenceGone | kReferenceKept)) && previous && previousInfo) {
      ND_Record* definer = QryRcdPtr(file, previousInfo[i].refName);
      if (definer && QryWdwRecord(definer) && definer != previous && (definer->recWindow[i].wdwFlags & WDW_IS_DEFINITION)) {
        short dl, dp, dn, dw;
        // Brings the previous record to its definer's present window. The difference is taken from
        // the window saved in `previousInfo`, then added to what the record holds.
        if (QryWdwDelta(&previousInfo[i], &definer->recWindow[i], &dl, &dp, &dn, &dw))
          ApplyWdwDelta(file, previous, i, dl, dp, dn, dw);
      }
    }
    if ((code & (kDefinitionGone | kDefinitionKept)) && previous) RecordNode(previous).updateWindowReferenceForDSZ(i);
    if ((code & (kNowDefinitionWasWindow | kNowDefinition)) && record) {
      const uint8_t saved = record->recWindow[i].wdwFlags;
      // QryNxtRef passes over a definer without this mark, and the record may not carry it yet.
      // The saved flags go back after the walk.
      record->recWindow[i].wdwFlags |= WDW_IS_DEFINITION;
      unsigned short sizes = 0;
      for (ND_Record* r = QryNxtRef(file, record, i, nullptr, &sizes); r; r = QryNxtRef(file, record, i, r, &sizes)) {
        if (decision & kConvertReferences) {
          // Converting comes before the update, which should already find the record as a
          // definition of its own.
          CvtRefToDef(context, r, i);
          RecordNode(r).updateWindowReferenceForDSZ(i);
        } else {
          _wdw_info_ lone = r->recWindow[i];
          // The reference falls back to the lone window by way of a difference: one at 3, 5 of 12
          // by 40 gets -2, -4, -2 and +10, which yields 1, 1, 10 by 50.
          setLoneWindow(lone);
          short dl, dp, dn, dw;
          if (QryWdwDelta(&r->recWindow[i], &lone, &dl, &dp, &dn, &dw)) ApplyWdwDelta(file, r, i, dl, dp, dn, dw);
        }
      }
      record->recWindow[i].wdwFlags = saved;
    }
  }
}

int Chk4WdwChanges(PMINFO* context, void* owner, ND_Record* record, ND_Record* previous, int ask, int) {
  ND_File* file = contextFile(context);
  // Taken before anything is changed, because ApplyWdwChanges later measures from these values.
  // Sizes the file lacks stay zero.
  _wdw_info_ previousInfo[2] = {};
  int previousIsWindow = 0;
  if (previous)
    for (unsigned short i = 0; i < 2; ++i)
      if (hasSize(file, i) && QryWdwInfo(previous, &previousInfo[i], i)) previousIsWindow = 1;
  unsigned short sizeChanges[2] = {0, 0};
  const unsigned short decision =
      QryWdwChanges(context, owner, record, previous, previousIsWindow, previousInfo, ask, ND_ALL_DSZ, sizeChanges);
  // Returns 0 with no window touched; the caller has to drop its change then.
  if (decision & kRefused) return 0;
  ApplyWdwChanges(context, owner, record, previous, previousInfo, sizeChanges, decision);
  return 1;
}

// `target` must already bear its new name, as that is what gets written. `oldName` is read again
// after parameter texts have been freed, so it must not point into one of them.
void RnmKwdForRec(PMINFO* context, ND_Record* target, const char* oldName, unsigned short token, ND_Record* rec) {
  if (!target || !oldName || !rec) return;
  ND_Keyword* chain = nullptr;
  switch (token) {
    case TK_MNUBARCHC:
      if (rec->recType == REC_MNUBAR) {
        // The menu-bar choices are keywords of a field, and only the first live field is searched;
        // the other two keywords stand on the record itself.
        auto* first = static_cast<ND_Field*>(QryFirst(rec, NT_FIELD));
        chain = first ? first->fieldKeywords : nullptr;
      }
      break;
    case TK_MNUBARDSP: chain = rec->recKeywords; break;
    case TK_WINDOW: chain = QryWdwRecord(rec) ? rec->recKeywords : nullptr; break;
    default: return;
  }
  ND_File* file = contextFile(context);
  int changed = 0;
  for (ND_Keyword* k = QryKwdErr(chain, static_cast<tokens>(token), nullptr); k;
       k = QryKwdErr(k->next, static_cast<tokens>(token), nullptr)) {
    for (ND_Parm* p = k->firstParm; p; p = p->next) {
      if (p->parmType != kRecordNameKind || parameterText(p) != oldName) continue;
      const size_t n = std::strlen(target->recName);
      // The new text is allocated before the old one is freed, so a failed allocation leaves the
      // parameter with its old, valid name.
      auto* text = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(n + 1)));
      if (!text) break;
      std::memcpy(text, target->recName, n + 1);
      ND_Dlt(file, p->parmValue.text);
      p->parmValue.text = text;
      p->parmTextLength = static_cast<uint16_t>(n);
      changed = 1;
      break;
    }
  }
  // The window information holds its own copy of the name. QryNxtRef and QryRecRefRec compare
  // window names, so without this step they would miss the renamed record's references.
  if (changed && token == TK_WINDOW)
    for (_wdw_info_& w : rec->recWindow)
      if (!(w.wdwFlags & WDW_IS_DEFINITION) && std::strncmp(w.refName, oldName, sizeof w.refName) == 0)
        copyName(w.refName, sizeof w.refName, target->recName);
}

void RnmKwdRecs(PMINFO* context, ND_Record* target, const char* oldName, unsigned short token) {
  ND_File* file = contextFile(context);
  for (auto* r = static_cast<ND_Record*>(QryFirst(file, NT_RECORD)); r; r = static_cast<ND_Record*>(QryNxt(r))) {
    RnmKwdForRec(context, target, oldName, token, r);
    // The record behind `recShadow` is treated like the record itself, so both name the target
    // alike. Dropped records are skipped along with theirs.
    if (r->recShadow) RnmKwdForRec(context, target, oldName, token, r->recShadow);
  }
}

}  // extern "C"
