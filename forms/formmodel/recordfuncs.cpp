// The small C functions over the node records: each reads or writes one
// field of one record, or walks one chain. None of them allocates, notifies
// or marks anything changed.
#include <cstring>

#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// The three ways a setter of one bit reads its argument.
uint8_t withBit(uint8_t byte, uint8_t bit, bool on) {
  // The operands are promoted to int, so ~bit has its high bits set too and the cast cuts the
  // result back to a byte. Other bits keep their values: 0x41 with bit 0x40 switched off gives
  // 0x01.
  return static_cast<uint8_t>(on ? (byte | bit) : (byte & ~bit));
}
// Under this reading 2 and -1 both mean off, while the low-bit reading takes 3 and -1 as on and 2
// as off. Moving a setter from one reading to the other changes what such arguments do.
bool exactlyOne(int value) { return value == 1; }
bool lowBit(int value) { return (value & 1) != 0; }

// Reads the flags through the head that the node records share, so the same test serves records
// and keywords.
bool dropped(const void* node) { return (static_cast<const anynode*>(node)->nodeFlags & ND_DROPPED) != 0; }

// A keyword that the sorted walks skip: deleted or ending a chain.
bool sortedSkip(const ND_Keyword* k) { return (k->nodeFlags & (ND_DROPPED | ND_CHAIN_END)) != 0; }

// Choice keywords: their first parameter is a choice number.
bool isChoiceKeyword(unsigned token) {
  // RnbrDupKwdList depends on this test before it writes a number into a first parameter.
  return token == TK_CHCACCEL || token == TK_CHCCTL || token == TK_CHOICE || token == TK_MNUBARCHC ||
         token == TK_PSHBTNCHC;
}

// The screen sizes a display file may have: 24 x 80 and 27 x 132.
constexpr const _ROWCOL* kScreenSizes = RCSize;

}  // namespace

extern "C" {

/* Keywords. */

ND_Keyword* QryNxtSrtKwd(ND_Keyword* keyword) {
  // The step comes before the test, so the starting keyword may itself be dropped or end a chain.
  // The result is a keyword that passes the skip test, or null.
  ND_Keyword* k = keyword ? keyword->nextSorted : nullptr;
  while (k && sortedSkip(k)) k = k->nextSorted;
  return k;
}

ND_Keyword* QryPrvSrtKwd(ND_Keyword* keyword) {
  ND_Keyword* k = keyword ? keyword->prevSorted : nullptr;
  while (k && sortedSkip(k)) k = k->prevSorted;
  return k;
}

// A keyword matches by its token or by its name, so two tokens that share a name find each other.
// The test on wanted[0] keeps a token with an empty name from matching other nameless tokens.
ND_Keyword* QryKwdErr(ND_Keyword* first, tokens token, ND_Keyword** previous) {
  const char* wanted = keywordName(token);
  ND_Keyword* before = nullptr;
  ND_Keyword* found = nullptr;
  for (ND_Keyword* k = first; k; before = k, k = k->next) {
    // The continue still runs the loop's step, so a dropped keyword can become the reported
    // predecessor. It is the physical neighbour, the one whose next points at the match.
    if (k->nodeFlags & ND_DROPPED) continue;
    if (k->token == token || (wanted[0] && std::strcmp(keywordName(static_cast<tokens>(k->token)), wanted) == 0)) {
      found = k;
      break;
    }
  }
  // Without a match in a chain that has keywords, this reports the last one. A match at the head
  // and an empty chain both report null, the latter because found and first are then both null.
  if (previous) *previous = found == first ? nullptr : before;
  return found;
}

// Links a keyword into two lists at once, the chain through next and the sorted list through
// prevSorted and nextSorted. Nothing is unlinked first, so the keyword must not still stand in
// either list.
void ResetKwdPtr(ND_Keyword** head, ND_Keyword* keyword, ND_Keyword* after, ND_Keyword* previousSame,
                 ND_Keyword* nextSame) {
  if (!keyword) return;
  // A given predecessor wins over the head, which then stays untouched. Without one the keyword
  // goes to the front.
  if (after) {
    keyword->next = after->next;
    after->next = keyword;
  } else if (head) {
    keyword->next = *head;
    *head = keyword;
  }
  keyword->prevSorted = previousSame;
  keyword->nextSorted = nextSame;
  if (previousSame) previousSame->nextSorted = keyword;
  if (nextSame) nextSame->prevSorted = keyword;
}

// The keyword is found by its address, so another keyword with the same token does not count. Null
// means that it belongs to none of the record's joins.
ND_Join* QryJoinFromKwd(ND_Record* record, ND_Keyword* keyword) {
  if (!record || !keyword) return nullptr;
  for (ND_Join* j = record->recJoins; j; j = j->next)
    for (ND_Keyword* k = j->joinKeywords; k; k = k->next)
      if (k == keyword) return j;
  return nullptr;
}

int QryParmIsText(const ND_Parm* p) {
  // Values read from source keep their text only when it has characters;
  // tokens and numbers (whatever their syntax class) have none.
  return p && p->parmTextLength > 0 && p->parmValue.text ? 1 : 0;
}

/* Select lists. */

ND_Select* QryNxtSlt(ND_Select* entry) { return entry ? entry->next : nullptr; }
ND_Keyword* QrySltObj(ND_Select* entry) { return entry ? entry->selObject : nullptr; }
ND_Parm* QrySltParm(ND_Select* entry) { return entry ? entry->selParm : nullptr; }

// Writes the new number into the selected keywords themselves. Entries with no object, with
// another kind of keyword or with no parameter are passed over.
void RnbrDupKwdList(ND_Select* list, unsigned short number) {
  for (ND_Select* s = list; s; s = s->next) {
    ND_Keyword* k = s->selObject;
    if (k && isChoiceKeyword(k->token) && k->firstParm) k->firstParm->parmValue.num16 = static_cast<int16_t>(number);
  }
}

/* Fields and field texts. */

ND_Record* QryRecFromFld(ND_Field* field) { return field ? field->fieldRecord : nullptr; }
unsigned char QryFldType(ND_Field* field) { return field ? field->fieldKind : 0; }
// The answer is 0 only for kinds from FT_DATE_CONSTANT to FT_PAGNBR_CONSTANT, so the order of
// those enumerators matters. A null field answers 1.
int ValidToModify(ND_Field* field) {
  return field && field->fieldKind >= FT_DATE_CONSTANT && field->fieldKind <= FT_PAGNBR_CONSTANT ? 0 : 1;
}
// An empty name and a name that starts with an asterisk both count as unnamed.
int QryNamedFld(ND_Field* field) { return field && field->fieldName[0] && field->fieldName[0] != '*' ? 1 : 0; }

int QryIsFldDspAbl(ND_Field* field) {
  if (!field) return 0;
  return field->fieldUse == 'H' || field->fieldUse == 'P' || field->fieldUse == 'M' ? 0 : 1;
}

// A reference marked REF_FROM_SOURCE does not count, so a field can have a fieldRef and still
// answer 0.
int QryDBReffld(ND_Field* field) {
  return field && field->fieldRef && !(field->fieldRef->refFlags & REF_FROM_SOURCE) ? 1 : 0;
}

// Only the pointer is tested, so an alternative text that is empty still hides the main text.
char* QryTxtDataPtr(ND_Fldtext* text) {
  if (!text) return nullptr;
  return text->altText ? text->altText : text->text;
}

char* QryFldConsPtr(ND_Field* field) { return field && field->fieldText ? QryTxtDataPtr(field->fieldText) : nullptr; }

void ClrOvrlpSw(ND_File*, ND_Record*, ND_Field* field) {
  // Both bits go together, so no overlap stays marked as reported after the overlap itself is
  // cleared.
  if (field) field->compFlags = static_cast<uint16_t>(field->compFlags & ~(FCF_OVERLAP | FCF_OVERLAP_REPORTED));
}

/* Records. */

void SetRecChanged(ND_Record* record, int changed) {
  if (record) record->recChanged = exactlyOne(changed) ? 1 : 0;
}

ND_Record* QryFstDelRec(ND_File* file) {
  for (ND_Record* r = file ? file->firstRecord : nullptr; r; r = r->next)
    if (dropped(r)) return r;
  return nullptr;
}

// Continues the walk that QryFstDelRec starts. The search begins behind the current record, which
// must therefore still be linked, and the cursor becomes null at the end.
void QryNxtDelRec(ND_Record** cursor) {
  if (!cursor || !*cursor) return;
  ND_Record* r = (*cursor)->next;
  while (r && !dropped(r)) r = r->next;
  *cursor = r;
}

int QryRecBrandNew(ND_Record* r) { return r && (r->recFlagsB & RFB_BRAND_NEW) ? 1 : 0; }
void SetRecBrandNew(ND_Record* r, int on) {
  if (r) r->recFlagsB = withBit(r->recFlagsB, RFB_BRAND_NEW, exactlyOne(on));
}
int QryOmitALL(ND_Record* r) { return r && (r->recFlagsB & RFB_OMIT_ALL) ? 1 : 0; }
void SetOmitALL(ND_Record* r, int on) {
  if (r) r->recFlagsB = withBit(r->recFlagsB, RFB_OMIT_ALL, exactlyOne(on));
}
int QrySelectALL(ND_Record* r) { return r && (r->recFlagsB & RFB_SELECT_ALL) ? 1 : 0; }
void SetSelectALL(ND_Record* r, int on) {
  if (r) r->recFlagsB = withBit(r->recFlagsB, RFB_SELECT_ALL, exactlyOne(on));
}
int QryRecSflMsgCtl(ND_Record* r) { return r && (r->recFlagsA & RFA_SFLMSGCTL) ? 1 : 0; }

// Returns the argument and not the stored state: a call with 2 clears the bit, since its low bit
// is 0, and returns 2.
int SetRecTitlePending(ND_Record* r, int on) {
  if (r) r->recFlagsA = withBit(r->recFlagsA, RFA_TITLE_PENDING, lowBit(on));
  return on;
}

// Asking uses up the mark: the first call after it was set returns 1 and clears it, and the next
// returns 0. Call it once and keep the answer if it is needed twice.
int QryRecTitlePending(ND_Record* r) {
  if (!r) return 0;
  const int pending = (r->recFlagsA & RFA_TITLE_PENDING) ? 1 : 0;
  r->recFlagsA = withBit(r->recFlagsA, RFA_TITLE_PENDING, false);
  return pending;
}

// The pulldown flag overrides the window flag, so a record with both is no window here.
// RecordNode::isWindow tests the window flag alone and would answer 1.
int QryWdwRecord(ND_Record* r) { return r && (r->recFlagsC & RFC_WINDOW) && !(r->recFlagsC & RFC_PULLDOWN) ? 1 : 0; }
int QryIsWdwRec(ND_Record* r) { return QryWdwRecord(r) && r->recType != REC_SFL && r->recType != REC_SFLMSG ? 1 : 0; }
int QryPullDownRecord(ND_Record* r) { return r && (r->recFlagsC & RFC_PULLDOWN) ? 1 : 0; }
int QryPulldownInfo(ND_Record* r, int* noSelectionIndicator) {
  // Cleared before the early return, so the caller gets a defined value for a null or other record
  // too. A null pointer skips the keyword scan altogether.
  if (noSelectionIndicator) *noSelectionIndicator = 0;
  if (!QryPullDownRecord(r)) return 0;
  // A selected choice shows its own look only where the menu marks no
  // selection indicator: PULLDOWN(*NOSLTIND).
  for (const ND_Keyword* k = r->recKeywords; k && noSelectionIndicator; k = k->next)
    if (!dropped(k) && k->token == TK_PULLDOWN && k->firstParm &&
        (k->firstParm->parmType == PAR_SPECIAL_VALUE || k->firstParm->parmType == PAR_TOKEN)) {
      // The parameter holds a token, so it is turned into its name before the comparison. The
      // first live PULLDOWN keyword with such a parameter decides.
      const char* name = keywordValueName(TK_PULLDOWN, k->firstParm->parmValue.token);
      *noSelectionIndicator = name && std::strcmp(name, "*NOSLTIND") == 0 ? 1 : 0;
      break;
    }
  return 1;
}
int QryIsPullDownRec(ND_Record* r) {
  return QryPullDownRecord(r) && r->recType != REC_SFL && r->recType != REC_SFLMSG ? 1 : 0;
}
int QryAFPRec(ND_Record* r) { return r && (r->recFlagsC & RFC_AFP) ? 1 : 0; }
unsigned short QrySLNO(ND_Record* r) { return r ? r->slno : 0; }
unsigned short QrySLNOOffset(ND_Record* r) { return r && r->slno > 1 ? static_cast<unsigned short>(r->slno - 1) : 0; }
unsigned short QryHSListIdx(ND_Record* r) { return r ? r->hsListIdx : 0; }
// The index is stored in one byte, so callers must keep it within 0 to 255. QryRecInUse reads a
// nonzero index as a use of the record.
void SetHSListIdx(ND_Record* r, unsigned short i) {
  if (r) r->hsListIdx = static_cast<uint8_t>(i);
}
unsigned short QryMnuWinIdx(ND_Record* r) { return r ? r->mnuWinIdx : 0; }
void SetMnuWinIdx(ND_Record* r, unsigned short i) {
  if (r) r->mnuWinIdx = static_cast<uint8_t>(i);
}
unsigned short QryFldlstIdx(ND_Record* r) { return r ? r->fldlstIdx : 0; }
void SetFldlstIdx(ND_Record* r, unsigned short i) {
  if (r) r->fldlstIdx = static_cast<uint8_t>(i);
}
unsigned short QryUsage(ND_Record* r) { return r ? r->recUsage : 0; }

void SetUsage(ND_Record* r, int up) {
  if (!r) return;
  // The count stays at zero rather than wrapping to 255.
  if (up)
    r->recUsage = static_cast<uint8_t>(r->recUsage + 1);
  else if (r->recUsage)
    r->recUsage = static_cast<uint8_t>(r->recUsage - 1);
}

// One nonzero mark is enough: the flag, either reference, either index or the usage count that
// SetUsage keeps. Each must be back at zero before the record counts as free.
int QryRecInUse(ND_Record* r) {
  if (!r) return 0;
  return (r->recFlagsA & RFA_IN_USE) || r->recRefA || r->hsListIdx || r->recRefB || r->mnuWinIdx || r->recUsage ? 1
                                                                                                               : 0;
}

// Moves values between the two slots of each pair, 0 with 1 and 2 with 3. Direction 1 moves from
// the first slot to the second, and every other value moves back. With direction 1, {10, 0, 50, 0}
// becomes {0, 10, 0, 50}.
void ChgRecordInfo(ND_Record* r, unsigned short direction) {
  if (!r) return;
  for (int pair = 0; pair < 2; ++pair) {
    uint16_t& first = r->dszInfo[2 * pair];
    uint16_t& second = r->dszInfo[2 * pair + 1];
    uint16_t& from = direction == 1 ? first : second;
    uint16_t& to = direction == 1 ? second : first;
    // A slot that already holds a value is kept, and so is its partner; {10, 12} stays as it is in
    // either direction.
    if (to == 0) {
      to = from;
      from = 0;
    }
  }
}

/* Record-list entries and groups. */

ND_Record* QryRlsRec(ND_RecLst* e) { return e ? e->rlsRecord : nullptr; }
ND_Record* QryRecFromRls(ND_RecLst* e) { return QryRlsRec(e); }
// Compares record addresses and returns the first entry that fits, or null when the group does not
// list the record.
ND_RecLst* QryRlsFromRec(ND_Group* group, ND_Record* record) {
  if (!group || !record) return nullptr;
  for (void* e = QryFirst(group, NT_RECLST); e; e = QryNxt(e))
    if (static_cast<ND_RecLst*>(e)->rlsRecord == record) return static_cast<ND_RecLst*>(e);
  return nullptr;
}
void SetRlsRec(ND_RecLst* e, ND_Record* r) {
  if (e) e->rlsRecord = r;
}
ND_Group* QryGrpFromRls(ND_RecLst* e) { return e ? e->rlsGroup : nullptr; }
ND_IndSet* QryRlsIns(ND_RecLst* e) { return e ? e->rlsIndSet : nullptr; }
// Hands the set back even when the entry is null, so the result does not show whether anything was
// stored.
ND_IndSet* SetRlsIns(ND_RecLst* e, ND_IndSet* set) {
  if (e) e->rlsIndSet = set;
  return set;
}
ND_Group* QryGrpBack(ND_Group* g) { return g ? g->grpBack : nullptr; }
void SetGrpBack(ND_Group* g, ND_Group* back) {
  if (g) g->grpBack = back;
}
void* QryGrpHndl(ND_Group* g) { return g ? g->grpHandle : nullptr; }
void SetGrpHndl(ND_Group* g, void* handle) {
  if (g) g->grpHandle = handle;
}
unsigned short QryGrpIdx(ND_Group* g) { return g ? g->grpIndex : 0; }
void SetGrpIdx(ND_Group* g, unsigned short i) {
  if (g) g->grpIndex = static_cast<uint8_t>(i);
}

/* Help specifications. */

int ResetHLPARAPtrs(ND_Help* help, ND_Keyword* keyword, short index, unsigned short remove) {
  if (!help) return 0;
  if (remove) {
    // The surviving help area serves both display sizes.
    if (help->helpAreaKwd[0] == keyword) {
      help->helpAreaKwd[0] = help->helpAreaKwd[1];
      if (help->helpAreaKwd[0]) help->helpAreaKwd[0]->condKind = COND_NONE;
      return 0;
    }
    // A keyword that is not in slot 0 is taken to be the one in slot 1, without a check. Both
    // slots then share the survivor, which loses its size condition because it applies to both.
    help->helpAreaKwd[1] = help->helpAreaKwd[0];
    if (help->helpAreaKwd[1]) help->helpAreaKwd[1]->condKind = COND_NONE;
    return 1;
  }
  // Any nonzero index means the second slot.
  const int slot = index ? 1 : 0;
  help->helpAreaKwd[slot] = keyword;
  if (keyword) keyword->condKind = COND_DSPSIZ;
  // After a removal both slots hold the same keyword. Filling one of them makes the other size
  // specific again, so it must get its condition back.
  if (ND_Keyword* other = help->helpAreaKwd[1 - slot]) other->condKind = COND_DSPSIZ;
  return 0;
}

/* The file node. */

int QryWorkfileBit(ND_File* f) { return f && (f->fileFlagsA & FFA_WORKFILE) ? 1 : 0; }
// Here every nonzero argument means on, unlike the setters that accept only 1 or look at the low
// bit.
void SetWorkfileBit(ND_File* f, int on) {
  if (f) f->fileFlagsA = withBit(f->fileFlagsA, FFA_WORKFILE, on != 0);
}
int QryFileLocked(ND_File* f) { return f && (f->lockFlags & 0x01) ? 1 : 0; }
void SetFileLocked(ND_File* f, unsigned short on) {
  if (f) f->lockFlags = withBit(f->lockFlags, 0x01, lowBit(on));
}
void SetFuzzyLock(ND_File* f, int on) {
  if (f) f->lockFlags = withBit(f->lockFlags, 0x40, lowBit(on));
}
void SetFuzzyAuth(ND_File* f, int on) {
  if (f) f->lockFlags = withBit(f->lockFlags, 0x20, lowBit(on));
}
void* QryFileHandle(ND_File* f) { return f ? f->fileHandle : nullptr; }
void SetFileHandle(ND_File* f, void* handle) {
  if (f) f->fileHandle = handle;
}
unsigned short QryLastAPIError(ND_File* f) { return f ? f->lastAPIError : 0; }
char* QryLoadErrorName(ND_File* f) { return f ? f->loadErrorName : nullptr; }
// Bit 0x01 suppresses what bit 0x02 reports: a value of 2 answers 1, while 3 answers 0.
int QryEdtCdeWarning(ND_File* f) { return f && !(f->edtCdeFlags & 0x01) && (f->edtCdeFlags & 0x02) ? 1 : 0; }
uint32_t QryDateTime(ND_File* f) { return f ? f->dateTime : 0; }

// Rows and columns are maximized separately, so 27 x 80 with 24 x 132 would give 27 x 132, a size
// that neither entry has. The returned index belongs to the entry with the most columns. Other
// files give their page size and index 0, and a null file gives 0 x 0.
unsigned short QryFilMaxDSZ(ND_File* f, _ROWCOL* size) {
  _ROWCOL result{0, 0};
  unsigned short index = 0;
  if (f && NodeFileKind(f) == DDS_DSPF) {
    int widest = -1;
    for (unsigned short i = 0; i < 2; ++i) {
      const ND_DspSizEntry& e = f->dspSizes[i];
      if (!e.defined) continue;
      if (e.rows > result.row) result.row = e.rows;
      if (e.columns > result.col) result.col = e.columns;
      // The strict comparison keeps the first entry when both are equally wide.
      if (static_cast<int>(e.columns) > widest) {
        widest = e.columns;
        index = i;
      }
    }
    // Reached with zero when no entry is defined or the defined ones hold zeros. The result then
    // falls back to 24 x 80 and index 0.
    if (!result.row) result.row = 24;
    if (!result.col) {
      result.col = 80;
      index = 0;
    }
  } else if (f) {
    result = {f->prtfProps.pageLength, f->prtfProps.pageWidth};
  }
  if (size) *size = result;
  return index;
}

void QryFilDSZLimits(ND_File* f, unsigned short index, _ROWCOL* size) {
  // With a null file the size is left untouched, whereas QryFilMaxDSZ writes 0 x 0.
  if (!size || !f) return;
  if (NodeFileKind(f) == DDS_DSPF)
    *size = kScreenSizes[index ? 1 : 0];
  else
    *size = {f->prtfProps.pageLength, f->prtfProps.pageWidth};
}

ND_HostInfo* QryHostInfo(ND_File* f) { return f ? &f->hostInfo : nullptr; }
char* QryPLXName(ND_File* f) { return f ? f->plxName : nullptr; }
char* QryCompileLst(ND_File* f) { return f ? f->compileLst : nullptr; }

void* QryWhereFrom(ND_File* f, void** extra) {
  if (!f) return nullptr;
  // A null file returns before this, so the caller's extra pointer then keeps its former value.
  if (extra) *extra = f->whereFrom[1];
  return f->whereFrom[0];
}

const char* QryTmpPath(ND_File* f) { return f ? f->tmpPath : "C:\\"; }

const char* QrySrcName(ND_File* f) {
  if (!f) return "";
  // An empty plxName counts as missing and falls through to the source name. The result is not
  // null in any case.
  if (f->plxName && f->plxName[0]) return f->plxName;
  return f->sourceName ? f->sourceName : "";
}

int PrintFunctions(ND_File*, void*, void*, void*, void*) { return 0; }
int PasteEnable(unsigned long, unsigned short, unsigned short, void*) { return 0; }
int VfyEDTMSK(ND_Field*, char*, unsigned short, ND_Keyword**) { return 0; }
void RmvPrvClpbrd(unsigned long, ND_File*) {}

void copyWithoutFirstChar(char* destination, const char* source) {
  if (!destination) return;
  if (!source || !source[0]) {
    destination[0] = '\0';
    return;
  }
  // Moving strlen(source) bytes from the second character on takes the terminator along: for
  // "*ABC" these are 4 bytes, "ABC" and the zero. The move also works when destination and source
  // are the same buffer.
  std::memmove(destination, source + 1, std::strlen(source));
}

}  // extern "C"
