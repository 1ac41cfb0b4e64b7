// The window of a record node: its place and size per display size written
// into the WINDOW keywords, passed on to the records that refer to it, and
// the window created and removed.
#include <algorithm>
#include <cstring>
#include <string>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

constexpr MNotifier::ChangeId kWindowCreated = 1044, kWindowRemoved = 1045, kWindowResized = 1046;
// Rows and columns of the two display sizes; the largest window leaves room
// for its border.
constexpr int kSizeRows[2] = {24, 27}, kSizeColumns[2] = {80, 132};

// Every nonzero value maps to index 1, ND_ALL_DSZ included, so a caller that means both sizes must
// test for that value before it comes here, as updateWindowKeywordForDSZ does.
unsigned short sizeIndex(unsigned short dsz) { return dsz ? 1 : 0; }

bool fileHasSize(ND_File* file, int i) {
  int sizes[2] = {0, 0};
  QryFilDSZs(file, sizes);
  return sizes[i] != 0;
}

// Links `copy` right behind `k` in the owner's chain and its same-token chain.
void linkBehind(ND_Keyword* k, ND_Keyword* copy) {
  // The successor is reached through `k->nextSorted`, so that pointer is overwritten last; setting
  // it earlier would lose the rest of the same-token chain.
  NodeLink(copy, k, NT_KEYWORD);
  copy->kwdOwner = k->kwdOwner;
  copy->prevSorted = k;
  copy->nextSorted = k->nextSorted;
  if (k->nextSorted) k->nextSorted->prevSorted = copy;
  k->nextSorted = copy;
}

// Where the window of the size shows its fields from on the display: the
// display's row and column of the window's line 1, position 1. False for a
// window placed by *DFT or by program fields, whose fields have no place of
// their own on the display.
bool windowOrigin(const ND_Record* r, unsigned short i, short& row, short& col) {
  const _wdw_info_& w = r->recWindow[i];
  const uint8_t numbers = WDW_LINE_IS_NUMBER | WDW_POS_IS_NUMBER;
  // The place test applies to a window that holds its own definition: line and position must both
  // be numbers, and one program field among them is enough to refuse. A window that refers to
  // another record goes straight to the range test on its stored start.
  if ((w.wdwFlags & WDW_IS_DEFINITION) && ((w.wdwFlags & WDW_DEFAULT_POS) || (w.wdwFlags & numbers) != numbers))
    return false;
  if (w.startLine < 1 || w.startPos < 1) return false;
  QryWdwFstCell(&w, &row, &col);
  return true;
}

}  // namespace

// Besides the parameter, this makes sure the record has the field it names: a missing one is
// created with usage P, shift S, three digits and no decimals, which is the shape
// allWindowPositionFields looks for. For the name LIN the parameter reads &LIN. A null or empty
// name, or an owner that is no record, creates no field.
ND_Parm* KeywordNode::createPFieldParameter(const char* fieldName, unsigned short position) {
  const std::string name = fieldName ? fieldName : "";
  anynode* owner = parentNode();
  if (owner && owner->nodeType == NT_RECORD && !name.empty()) {
    auto* record = reinterpret_cast<ND_Record*>(owner);
    if (!QryFldPtr(record, name.c_str())) {
      FieldNode field(nullptr);
      ND_Field* f = field.createFieldNode(record, FT_ZONED, 'P', 'S', 3, 0);
      std::snprintf(f->fieldName, sizeof f->fieldName, "%s", name.c_str());
      f->fieldDataCode = 1;
    }
  }
  return createParameter(PAR_PROGRAM_FIELD, ("&" + name).c_str(), position);
}

RecordWindowInfo RecordNode::windowInfo() {
  RecordWindowInfo info;
  for (unsigned short i = 0; i < 2; ++i) {
    info.window[i] = record()->recWindow[i];
    info.window[i].wdwKeyword = windowKwdForDSZ(i);
  }
  // The two sizes also count as the same when neither has a WINDOW keyword, and when the lookup
  // offers one size's keyword to the other.
  info.sameWindow = info.window[0].wdwKeyword == info.window[1].wdwKeyword ? 1 : 0;
  return info;
}

ND_Keyword* RecordNode::windowKwdForDSZ(unsigned short dsz) {
  return QryWdwForDSZ(designFile(), record(), record(), dsz, nullptr);
}

unsigned long RecordNode::windowWidth(unsigned short dsz) {
  // A negative stored width reads as 0; converted to unsigned directly it would become a huge
  // number.
  return static_cast<unsigned long>(std::max<int16_t>(record()->recWindow[sizeIndex(dsz)].wdwPositions, 0));
}
unsigned long RecordNode::windowHeight(unsigned short dsz) {
  return static_cast<unsigned long>(std::max<int16_t>(record()->recWindow[sizeIndex(dsz)].wdwLines, 0));
}
unsigned long RecordNode::maxWindowWidth(unsigned short dsz) {
  // At most 76 positions on the 80-column display and 128 on the 132-column one.
  return static_cast<unsigned long>(kSizeColumns[sizeIndex(dsz)] - 4);
}
unsigned long RecordNode::maxWindowHeight(unsigned short dsz) {
  // At most 22 lines of 24, or 25 of 27.
  return static_cast<unsigned long>(kSizeRows[sizeIndex(dsz)] - 2);
}

// The new width is passed on as a difference, so keyword, stored window and referring records all
// take the same step: from 50 to 40 positions the delta is -10. An unchanged width returns early
// and does not mark the record as changed.
void RecordNode::setWindowWidth(unsigned long width, unsigned short dsz) {
  const unsigned long now = windowWidth(dsz);
  if (width == now) return;
  updateWindowDefinitionForDSZ(dsz, 0, 0, static_cast<short>(static_cast<long>(width) - static_cast<long>(now)), 0);
  setChanged();
}

void RecordNode::setWindowHeight(unsigned long height, unsigned short dsz) {
  const unsigned long now = windowHeight(dsz);
  if (height == now) return;
  updateWindowDefinitionForDSZ(dsz, 0, 0, 0, static_cast<short>(static_cast<long>(height) - static_cast<long>(now)));
  setChanged();
}

// Walks the parameters in their written order: line, position, lines, positions. Height therefore
// comes before width, the reverse of the arguments. With dLine 1 and dWidth 4, 5 10 8 30 becomes 6
// 10 8 34. A line or position given by a program field is stepped over unchanged.
void RecordNode::applyDeltasToWindowParameters(ND_Keyword* k, short dLine, short dPos, short dWidth, short dHeight) {
  if (!k) return;
  ND_Parm* p = k->firstParm;
  if (p && p->parmType == PAR_WINDOW_LINE) p->parmValue.num16 = static_cast<int16_t>(p->parmValue.num16 + dLine);
  const bool placedByDefault = p && (p->parmType == PAR_SPECIAL_VALUE || p->parmValue.token == TK_STAR_DFT);
  // *DFT stands for line and position together, so with it the walk must not take the extra step,
  // or the height would be added to the width.
  if (p && !placedByDefault) {
    p = p->next;
    if (p && p->parmType == PAR_WINDOW_POS) p->parmValue.num16 = static_cast<int16_t>(p->parmValue.num16 + dPos);
  }
  if (p) p = p->next;
  if (p) p->parmValue.num16 = static_cast<int16_t>(p->parmValue.num16 + dHeight);
  if (p) p = p->next;
  if (p) p->parmValue.num16 = static_cast<int16_t>(p->parmValue.num16 + dWidth);
  KeywordNode node(k);
  node.notifyWithData(changeid::kKeywordChanged, k, 1);
  // A move is announced to the parent, a mere change of size as kWindowResized.
  if (dLine || dPos)
    node.notifyParent();
  else
    notifyWithData(kWindowResized, k, 1);
  setChanged();
}

void RecordNode::updateWindowKeywordForDSZ(unsigned short dsz, short dLine, short dPos, short dWidth, short dHeight) {
  ND_File* file = designFile();
  ND_Record* r = record();
  if (dsz == ND_ALL_DSZ) {
    ND_Keyword* first = QryWdwForDSZ(file, r, r, 0, nullptr);
    applyDeltasToWindowParameters(first, dLine, dPos, dWidth, dHeight);
    ND_Keyword* second = QryWdwForDSZ(file, r, r, 1, nullptr);
    // A keyword that serves both sizes must get the deltas once; without this test it would move
    // twice.
    if (second != first) applyDeltasToWindowParameters(second, dLine, dPos, dWidth, dHeight);
    return;
  }
  const unsigned short i = sizeIndex(dsz);
  ND_Keyword* own = QryWdwForDSZ(file, r, r, i, nullptr);
  ND_Keyword* other = QryWdwForDSZ(file, r, r, static_cast<unsigned short>(1 - i), nullptr);
  // A keyword written for one size is that size's alone, though the lookup
  // offers it to the other size that has none.
  if (own != other || QryFilDSZs(file, nullptr) < 2 || (own && own->condKind == COND_DSPSIZ)) {
    applyDeltasToWindowParameters(own, dLine, dPos, dWidth, dHeight);
    return;
  }
  // One keyword serves both sizes: it splits into one per size, and only
  // this size's moves.
  auto* copy = own ? static_cast<ND_Keyword*>(CH_Cpy(file, own)) : nullptr;
  if (!copy) return;
  linkBehind(own, copy);
  SetKwdDSZCond(file, own, i);
  SetKwdDSZCond(file, copy, static_cast<unsigned short>(1 - i));
  r->recWindow[i].wdwFlags |= WDW_OWN_SIZE;
  // The other size takes over this size's stored window as it stands before
  // updateWindowDefinitionForDSZ applies the deltas to it.
  _wdw_info_ info = r->recWindow[i];
  SetWdwInfo(r, &info, static_cast<unsigned short>(1 - i));
  applyDeltasToWindowParameters(own, dLine, dPos, dWidth, dHeight);
}

// Referring records are brought in line by comparison: the difference between their stored window
// and this record's is worked out and applied. This record's window must therefore be up to date
// before the call.
void RecordNode::updateWindowReferenceForDSZ(unsigned short dsz) {
  ND_File* file = designFile();
  ND_Record* r = record();
  unsigned short sizes = 0;
  for (ND_Record* ref = QryNxtRef(file, r, dsz, nullptr, &sizes); ref; ref = QryNxtRef(file, r, dsz, ref, &sizes)) {
    for (unsigned short i = 0; i < 2; ++i) {
      // `sizes` tells which size the found reference covers; ND_ALL_DSZ lets both through.
      if (sizes != ND_ALL_DSZ && sizes != i) continue;
      short dl, dp, dn, dw;
      if (QryWdwDelta(&ref->recWindow[i], &r->recWindow[i], &dl, &dp, &dn, &dw))
        ApplyWdwDelta(file, ref, i, dl, dp, dn, dw);
    }
  }
}

void RecordNode::updateWindowDefinitionForDSZ(unsigned short dsz, short dLine, short dPos, short dWidth,
                                              short dHeight) {
  // The order matters: splitting a shared keyword copies the stored window while it has its old
  // numbers, then the stored window changes, and the references are compared with the result.
  updateWindowKeywordForDSZ(dsz, dLine, dPos, dWidth, dHeight);
  // ApplyWdwDelta takes height before width, unlike the methods of this class.
  ApplyWdwDelta(designFile(), record(), dsz, dLine, dPos, dHeight, dWidth);
  updateWindowReferenceForDSZ(dsz);
}

// Stores the window for one size and writes the keyword's parameters anew from it. Without a
// keyword in `info` only the stored window changes.
void RecordNode::setWindowInfoForDSZ(unsigned short dsz, _wdw_info_* info) {
  if (!info) return;
  const unsigned short i = sizeIndex(dsz);
  record()->recWindow[i] = *info;
  ND_Keyword* k = info->wdwKeyword;
  if (!k) {
    setChanged();
    return;
  }
  KeywordNode node(k);
  node.stripParameters();
  if (info->wdwFlags & WDW_IS_DEFINITION) {
    // *DFT takes the place of both line and position. Otherwise each is a number or a program
    // field independently of the other, such as 5 &COL 8 30.
    if (info->wdwFlags & WDW_DEFAULT_POS) {
      node.createParameter(TK_STAR_DFT, 0, 0);
    } else {
      if (info->wdwFlags & WDW_LINE_IS_NUMBER)
        node.createParameter(PAR_WINDOW_LINE, static_cast<short>(info->startLine), 0);
      else
        node.createPFieldParameter(info->lineField, 0);
      if (info->wdwFlags & WDW_POS_IS_NUMBER)
        node.createParameter(PAR_WINDOW_POS, static_cast<short>(info->startPos), 0);
      else
        node.createPFieldParameter(info->posField, 0);
    }
    // Lines precede positions, the order applyDeltasToWindowParameters relies on.
    node.createParameter(PAR_WINDOW_LINES, static_cast<short>(info->wdwLines), 0);
    node.createParameter(PAR_WINDOW_POSITIONS, static_cast<short>(info->wdwPositions), 0);
    if (info->wdwFlags & WDW_NO_MSG_LINE) node.createParameter(TK_STAR_NOMSGLIN, 0, 0);
    if (info->wdwFlags2 & WDW_NO_RESTORE_CURSOR) node.createParameter(TK_STAR_NORSTCSR, 0, 0);
  } else {
    parminfo name{};
    name.value.text = info->refName;
    name.isText = 1;
    name.form = 16;
    node.createParameter(PAR_REF_RECORD_NAME, name, 0);
  }
  node.notifyWithData(changeid::kKeywordChanged, k, 1);
  node.notifyParent();
  setChanged();
}

// `info` is both input and result. The primary size's keyword is the one kept: it either loses its
// condition and serves both sizes, or is tied to the primary size while the secondary gets a copy.
void RecordNode::setWindowSameDSZ(RecordWindowInfo* info) {
  if (!info) return;
  ND_File* file = designFile();
  ND_Record* r = record();
  const unsigned short primary = QryFilDftDSZ(file, nullptr);
  const auto secondary = static_cast<unsigned short>(1 - primary);
  ND_Keyword* k = info->window[primary].wdwKeyword;
  if (!k) return;
  if (info->sameWindow) {
    k->condKind = COND_NONE;
    k->condition.ind = nullptr;
    for (ND_Keyword* w = QryKwdErr(r->recKeywords, TK_WINDOW, nullptr); w; w = QryKwdErr(w->next, TK_WINDOW, nullptr)) {
      if (w == k || w->condKind != COND_DSPSIZ || w->condition.dsz != secondary) continue;
      // The keyword is marked as dropped and stays in the chain.
      w->nodeFlags |= ND_DROPPED;
      notifyWithData(changeid::kKeywordDeleted, w, 1);
      break;
    }
  } else {
    SetKwdDSZCond(file, k, primary);
    info->window[secondary] = info->window[primary];
    ND_Keyword* copy = nullptr;
    if (QryWdwForDSZ(file, r, r, 1, nullptr) == QryWdwForDSZ(file, r, r, 0, nullptr)) {
      // The other WINDOW keywords are dropped before the copy is linked, because this loop would
      // otherwise drop the copy too.
      for (ND_Keyword* w = QryKwdErr(r->recKeywords, TK_WINDOW, nullptr); w; w = QryKwdErr(w->next, TK_WINDOW, nullptr))
        if (w != k) w->nodeFlags |= ND_DROPPED;
      copy = static_cast<ND_Keyword*>(CH_Cpy(file, k));
      if (copy) {
        linkBehind(k, copy);
        SetKwdDSZCond(file, copy, secondary);
        notifyWithData(changeid::kKeywordBack, copy, 1);
      }
    }
    info->window[secondary] = info->window[primary];
    info->window[secondary].wdwKeyword = copy;
  }
  setChanged();
}

IString RecordNode::allWindowDefinitionRecords(unsigned short dsz) {
  ND_File* file = designFile();
  std::string names;
  for (auto* r = static_cast<ND_Record*>(QryFirst(file, NT_RECORD)); r; r = static_cast<ND_Record*>(QryNxt(r)))
    if (r != record() && QryIsWdwDef(file, r, dsz)) names += std::string(r->recName) + " ";
  return IString(names);
}

IString RecordNode::allWindowPositionFields() {
  std::string names;
  for (auto* f = static_cast<ND_Field*>(QryFirst(record(), NT_FIELD)); f; f = static_cast<ND_Field*>(QryNxt(f))) {
    // Matches the fields createPFieldParameter makes: length 3 without decimals qualifies, length
    // 4 does not.
    const bool numberField = f->fieldShiftChar == 'S' && f->fieldUse == 'P' && f->length <= 3 &&
                             (f->decMark[1] == ' ' || f->decMark[1] == 0 || f->decimals == 0);
    if (numberField) names += std::string(f->fieldName) + " ";
  }
  return IString(names);
}

// Takes one of two ways: a WINDOW keyword kept from an earlier deleteWindow is brought back with
// its border and title, otherwise a new window is calculated from the fields.
int RecordNode::createWindow() {
  ND_File* file = designFile();
  ND_Record* r = record();
  const bool kept = QryKwdForEdit(r, TK_WINDOW, 4, nullptr) != nullptr;
  _wdw_info_ info{};
  info.wdwFlags = WDW_LINE_IS_NUMBER | WDW_POS_IS_NUMBER | WDW_IS_DEFINITION | WDW_OWN_SIZE;
  const unsigned short primary = QryFilDftDSZ(file, nullptr);
  // Fields that cannot move into a window together keep their places and
  // the record stays as it was; the check said why.
  if (!kept && VfyMinWdwSiz(file, r, &info, primary) != 0) return 0;
  // Placed after the refusal above, so that return needs no counterpart; a return added below must
  // call handleNotifications first.
  stopHandlingNotifications();
  if (kept) {
    for (tokens t : {TK_WINDOW, TK_WDWBORDER, TK_WDWTITLE}) undeleteKeywords(t);
    // The fields that the window gave back to the display go into it again.
    short row = 0, col = 0;
    // The reverse of the move in deleteWindow: with an origin of row 5, column 10, a field at 7,
    // 13 on the display returns to 2, 3 in the window.
    if (windowOrigin(r, primary, row, col)) MovWdwFlds(r, primary, static_cast<short>(-row), static_cast<short>(-col));
  } else {
    info.wdwKeyword = createKeyword(TK_WINDOW, 0, nullptr, 1);
    CalcNewWdw(file, r, &info, primary);
    setWindowInfoForDSZ(primary, &info);
    const auto secondary = static_cast<unsigned short>(1 - primary);
    // Both calls get the same `info` and so the same keyword: the second writes its parameters
    // again with equal values, and one WINDOW serves both sizes.
    if (fileHasSize(file, secondary)) setWindowInfoForDSZ(secondary, &info);
  }
  r->recFlagsC |= RFC_WINDOW;
  notifyWithData(kWindowCreated, r, 1);
  setChanged();
  handleNotifications();
  return 1;
}

void RecordNode::deleteWindow() {
  // The fields stay where the window showed them on the display.
  short row = 0, col = 0;
  const unsigned short primary = QryFilDftDSZ(designFile(), nullptr);
  // The fields move while the record still counts as a window; after the keywords are deleted and
  // the flag is cleared, the test could no longer be relied on.
  if (isWindow() && windowOrigin(record(), primary, row, col)) MovWdwFlds(record(), primary, row, col);
  // createWindow brings back these same three kinds, so both lists must stay alike.
  for (tokens t : {TK_WINDOW, TK_WDWBORDER, TK_WDWTITLE}) deleteKeywords(t);
  record()->recFlagsC = static_cast<uint8_t>(record()->recFlagsC & ~RFC_WINDOW);
  setChanged();
  notifyWithData(kWindowRemoved, record(), 1);
}
