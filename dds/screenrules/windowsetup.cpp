// The window set-up of a whole-file check: which records are pull-down
// records, and the window entries (one per display size) of every window
// record from its WINDOW keywords, from the records its WINDOW keywords name,
// from the other display size's entry, and for a subfile record from its
// control record.
#include <cstring>

#include "dds/screenrules/ruledriver.h"

using namespace screenrules;

namespace {

constexpr uint8_t kCopiedBits = WDW_POSITIONED | WDW_DEFAULT_POS | WDW_NO_MSG_LINE;
// The default window of a reference to a record that defines none.
constexpr int16_t kDefaultLines = 10;
constexpr int16_t kDefaultPositions = 50;
// Parameters of one WINDOW keyword that are looked at.
constexpr int kMaxWindowParms = 5;

void copyPlacement(_wdw_info_& to, const _wdw_info_& from) {
  to.startLine = from.startLine;
  to.startPos = from.startPos;
  to.wdwLines = from.wdwLines;
  to.wdwPositions = from.wdwPositions;
  to.wdwFlags = static_cast<uint8_t>((to.wdwFlags & ~WDW_NO_MSG_LINE) | (from.wdwFlags & WDW_NO_MSG_LINE));
}

// Fills the entries of a WINDOW(recordname) from the record that defines
// that window.
void takeReferencedWindow(ND_File* file, ND_Record* r, int i, const ND_Parm* p, const bool (&used)[2]) {
  _wdw_info_& entry = r->recWindow[i];
  std::strncpy(entry.refName, parmText(p), sizeof entry.refName - 1);
  entry.refName[sizeof entry.refName - 1] = 0;
  uint16_t found = 0;
  if (ND_Record* w = FindWdwRecord(file, entry.refName, static_cast<uint16_t>(i), &found); w && found < 2) {
    copyPlacement(entry, w->recWindow[found]);
  } else {
    entry.wdwFlags &= static_cast<uint8_t>(~WDW_NO_MSG_LINE);
    entry.startLine = 1;
    entry.startPos = 1;
    entry.wdwLines = kDefaultLines;
    entry.wdwPositions = kDefaultPositions;
  }
  const int other = 1 - i;
  _wdw_info_& second = r->recWindow[other];
  if ((second.wdwFlags & WDW_FROM_OWN_KEYWORD) || used[other]) return;
  if (ND_Record* w = FindWdwRecord(file, entry.refName, static_cast<uint16_t>(other), &found); w && found < 2) {
    std::memcpy(second.refName, entry.refName, sizeof second.refName);
    copyPlacement(second, w->recWindow[found]);
  }
}

// The parameters of one WINDOW keyword into entry i.
void takeWindowParms(ND_File* file, ND_Record* r, ND_Keyword* k, int i, int flag, const bool (&used)[2]) {
  _wdw_info_& entry = r->recWindow[i];
  int counted = 0;
  for (ND_Parm* p = k->firstParm; p; p = p->next) {
    if (!isUsableOrKept(p)) continue;
    const bool reference = p->parmType == PAR_REF_RECORD_NAME;
    if (flag ? reference : !reference) return;
    entry.wdwFlags |= WDW_FROM_OWN_KEYWORD;
    ++counted;
    const int16_t value = p->parmValue.num16;
    switch (p->parmType) {
      case PAR_SPECIAL_VALUE:
        if (p->parmValue.token == TK_STAR_DFT) {
          entry.wdwFlags |= WDW_POSITIONED | WDW_DEFAULT_POS;
          if (entry.startLine == 0) entry.startLine = 1;
          if (entry.startPos == 0) entry.startPos = 1;
        } else if (p->parmValue.token == TK_STAR_NOMSGLIN) {
          entry.wdwFlags |= WDW_NO_MSG_LINE;
        }
        break;
      case PAR_REF_RECORD_NAME:
        takeReferencedWindow(file, r, i, p, used);
        break;
      case PAR_WINDOW_LINE:
        entry.wdwFlags |= WDW_POSITIONED | WDW_START_LINE_GIVEN;
        entry.startLine = value;
        break;
      case PAR_WINDOW_POS:
        entry.wdwFlags |= WDW_START_POS_GIVEN;
        entry.startPos = value;
        break;
      case 68:  // a program-to-system field gives the start line or position
        entry.wdwFlags |= WDW_POSITIONED;
        if (counted == 1) {
          if (entry.startLine == 0) entry.startLine = 1;
        } else if (entry.startPos == 0) {
          entry.startPos = 1;
        }
        break;
      case PAR_WINDOW_LINES:
        entry.wdwLines = value;
        break;
      case PAR_WINDOW_POSITIONS:
        entry.wdwPositions = value;
        break;
      default:
        break;
    }
    if (!(entry.wdwFlags & WDW_POSITIONED) || counted >= kMaxWindowParms) return;
  }
}

void copyOneSize(_wdw_info_& to, const _wdw_info_& from) {
  std::memcpy(to.refName, from.refName, sizeof to.refName);
  to.wdwFlags = static_cast<uint8_t>((to.wdwFlags & ~kCopiedBits) | (from.wdwFlags & kCopiedBits));
  to.startLine = from.startLine;
  to.startPos = from.startPos;
  to.wdwLines = from.wdwLines;
  to.wdwPositions = from.wdwPositions;
}

}  // namespace

void BuildWdwInfo(ND_File* file, int flag) {
  if (!file) return;
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    if (!isUsableOrKept(r)) continue;
    r->recFlagsC &= static_cast<uint8_t>(~RFC_WINDOW);
    if (r->recType == REC_SFL || r->recType == REC_SFLMSG || r->recType == REC_MNUBAR ||
        r->recType == REC_USRDFN || isPulldown(r))
      continue;
    if (QueryKeywd(r->recKeywords, TK_PULLDOWN)) {
      r->recFlagsC |= RFC_PULLDOWN;
      if (r->recType == REC_SFLCTL && r->prev &&
          (r->prev->recType == REC_SFL || r->prev->recType == REC_SFLMSG))
        r->prev->recFlagsC |= RFC_PULLDOWN;
      continue;
    }
    bool used[2] = {false, false};
    int counted = 0;
    for (ND_Keyword* k = QueryKeywd(r->recKeywords, TK_WINDOW); k && counted < 2;
         k = QueryKeywd(k->next, TK_WINDOW)) {
      const int i = keywordSizeIndex(file, k);
      ++counted;
      r->recFlagsC |= RFC_WINDOW;
      _wdw_info_& entry = r->recWindow[i];
      if ((entry.wdwFlags & WDW_FROM_OWN_KEYWORD) || used[i]) continue;
      used[i] = true;
      entry.wdwFlags |= WDW_DEFINED;
      entry.wdwFlags &= static_cast<uint8_t>(~(WDW_DEFAULT_POS | WDW_NO_MSG_LINE));
      takeWindowParms(file, r, k, i, flag, used);
    }
    if (flag || !(r->recFlagsC & RFC_WINDOW)) continue;
    // A window given for one display size stands for the other as well.
    if (r->recWindow[0].startLine == 0)
      copyOneSize(r->recWindow[0], r->recWindow[1]);
    else if (r->recWindow[1].startLine == 0)
      copyOneSize(r->recWindow[1], r->recWindow[0]);
    // A subfile shows in its control record's window.
    if (r->recType == REC_SFLCTL && r->prev && QueryKwd(r->prev->recKeywords, TK_SFL)) {
      for (int d = 0; d < 2; ++d) {
        r->prev->recWindow[d] = r->recWindow[d];
        r->prev->recWindow[d].wdwFlags &= static_cast<uint8_t>(~WDW_DEFINED);
      }
    }
  }
}
