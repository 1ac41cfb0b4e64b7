// The record node and the record kinds.
#include "forms/formmodel/recordnode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/sizedkeywords.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/structure.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/nodesettings.h"
#include "forms/formshell/settings.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// These are the parameter kinds of the number keywords. kSubfileLines serves twice, to create the
// SFLLIN value and to find the line in an SLNO keyword.
constexpr par_type kSubfileSize = 59, kSubfilePage = 58, kSubfileLines = 12, kMessageLine = 57,
                   kSpacingLines = 43, kSkipLine = 44;
// sortFieldChain sends the first once the chain is in order, and changeToSettings sends the second
// after all its keyword changes.
constexpr MNotifier::ChangeId kFieldsSorted = 1043, kPrinterSpacing = 1040;

// The printer record's spacing and skipping keywords in the order they are
// created and changed, with the settings' value of each.
struct Spacing {
  // A value of 0 means that the keyword is not wanted, so 0 is never written as a parameter from
  // this table.
  tokens token;
  par_type kind;
  unsigned value;
};
// The values are copied into the vector, so a loop over the result does not need the settings
// object to outlive the call.
std::vector<Spacing> spacingOf(const PRTFRecordSettings& s) {
  return {{TK_PRTF_SPACEB, kSpacingLines, s.SPACEB()},
          {TK_PRTF_SPACEA, kSpacingLines, s.SPACEA()},
          {TK_PRTF_SKIPB, kSkipLine, s.SKIPB()},
          {TK_PRTF_SKIPA, kSkipLine, s.SKIPA()}};
}

bool liveNode(const void* n) { return !(static_cast<const anynode*>(n)->nodeFlags & ND_DROPPED); }

// Needs an open design file, because both the new node and the search for its predecessor go
// through it.
ND_Record* createRecord(rec_type kind) {
  ND_File* file = AnyNode::designFile();
  auto* r = reinterpret_cast<ND_Record*>(AnyNode::createNode(reinterpret_cast<anynode*>(file), NT_RECORD, file));
  r->recType = static_cast<uint8_t>(kind);
  // A record is doubly linked: its prev is the record before it.
  r->prev = static_cast<ND_Record*>(QryPrv(r, file, NT_RECORD));
  // When the query finds no predecessor, the chain itself is walked. Each step overwrites prev, so
  // it ends on the record directly before the new one, or stays null when the new one is first.
  if (!r->prev) {
    for (ND_Record* p = file->firstRecord; p && p != r; p = p->next) r->prev = p;
  }
  return r;
}

// Builds a field that carries little more than its name and one mark, which tells a message key
// field from a program queue field. A name longer than ND_NAME_LEN - 1 characters is cut.
ND_Field* markedField(ND_Record* record, const IString& name, uint8_t mark) {
  ND_File* file = AnyNode::designFile();
  auto* f = reinterpret_cast<ND_Field*>(AnyNode::createNode(reinterpret_cast<anynode*>(record), NT_FIELD, file));
  std::snprintf(f->fieldName, ND_NAME_LEN, "%s", name.c_str());
  f->fieldRecord = record;
  // A name only, as the source writes such a field and as it is read back:
  // no length, data type, usage or place.
  constexpr int32_t kNoLength = -9998;
  f->fieldKind = FT_CHARACTER;
  f->fieldShiftChar = ' ';
  f->fieldUse = ' ';
  f->fldFlags2 |= FF2_USAGE_DEFAULT;
  f->compFlags |= FCF_DATA_TYPE_BLANK;
  f->length = kNoLength;
  f->lenMark[0] = f->lenMark[1] = ' ';
  f->decMark[0] = f->decMark[1] = ' ';
  f->row[0] = f->col[0] = -2;
  f->dspLength = 1;
  // The mark is added to the bits already there, so other marks in the same byte survive.
  f->fieldMarksC |= mark;
  ++record->recFieldCount;
  return f;
}

}  // namespace

ND_Field* SFLMSGKEYField(ND_Record* record, const IString& name) { return markedField(record, name, FMC_SFLMSGKEY); }
ND_Field* SFLPGMQField(ND_Record* record, const IString& name) { return markedField(record, name, FMC_SFLPGMQ); }

// ---- RecordNode ------------------------------------------------------------

RecordNode::RecordNode(ND_Record* r, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithDescription(reinterpret_cast<anynode*>(r), observer, undo, autoDelete) {}

// The base class starts with a null node, because the record is only created in the body. setPnode
// must come first, since the name and display size are written through record().
RecordNode::RecordNode(rec_type kind, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithDescription(nullptr, observer, undo, autoDelete) {
  setPnode(reinterpret_cast<anynode*>(createRecord(kind)));
  setDefaultName();
  record()->recDisplaySize = QryFilDftDSZ(designFile(), nullptr);
  // Notifications are handled only for a node that was given an observer.
  if (observer) handleNotifications();
}

ND_Comment* RecordNode::cmtPtr() { return record() ? record()->recComments : nullptr; }

void RecordNode::setCmtPtr(ND_Comment* first) {
  if (record()) record()->recComments = first;
}

// Stores a copy of its own with room for the terminator, so the caller may change the text
// afterwards. A new description is announced under the same change id as a new name.
void RecordNode::setDescription(IString& text, int notify) {
  ND_Record* r = record();
  if (!r) return;
  char* copy = static_cast<char*>(allocMem(text.length() + 1));
  std::memcpy(copy, text.c_str(), text.length() + 1);
  r->textKwd = copy;
  setChanged();
  if (notify) notifyWithData(changeid::kNameChanged, r, 1);
}

void RecordNode::setName(const IString& newName, int notify) {
  ND_Record* r = record();
  if (!r) return;
  // Copied before the base class overwrites recName, since the old name is needed to find the
  // references to it.
  const std::string oldName = r->recName;
  // The base class is told not to announce the change, so observers hear of it only after the
  // other records have been brought into line.
  AnyNode::setName(newName, 0);
  // The name is compared as it was stored, not as it was requested. A first name or an unchanged
  // one has no references to rename, and the method then ends without a notification.
  if (oldName.empty() || oldName == r->recName) return;
  auto* context = static_cast<PMINFO*>(pmInfo());
  for (tokens t : {TK_WINDOW, TK_MNUBARCHC, TK_MNUBARDSP}) RnmKwdRecs(context, r, oldName.c_str(), t);
  // A control record names its subfile record in SFLCTL; its keyword change
  // is announced, as no caller announces for the other record.
  for (auto* c = static_cast<ND_Record*>(QryFirst(designFile(), NT_RECORD)); c; c = static_cast<ND_Record*>(QryNxt(c))) {
    // Only other control records are looked at, so a renamed control record leaves its own SFLCTL
    // keyword alone.
    if (c == r || c->recType != REC_SFLCTL) continue;
    SFLCTLRecord control(c);
    ND_Keyword* k = control.findKeyword(TK_SFLCTL);
    ND_Parm* p = k ? KeywordNode(k).findParameterOfKind(PAR_RECORD_NAME) : nullptr;
    // A control record follows only if its parameter still holds the old name; one that belongs to
    // another subfile is left as it is.
    if (p && parameterText(p) == oldName) control.updateSFLCTLKwd(r->recName, 1);
  }
  if (notify) notifyWithData(changeid::kNameChanged, r, 1);
}

void RecordNode::afterChangeKeyword(ND_Keyword* keyword) {
  // The record's notes of its subfile values follow their keywords.
  sizedkw::refreshCachedValues(*this, static_cast<tokens>(keyword->token));
  setChanged();
}

// Runs while the deleted keyword can still be read, since the token and the wrapped node are used
// here. What the record derived from the keyword is undone: the starting line goes back to 0 and
// the direct spacing pointer to null.
void RecordNode::afterDeleteKeyword(ND_Keyword* keyword) {
  const unsigned t = keyword->token;
  sizedkw::refreshCachedValues(*this, static_cast<tokens>(t));
  if (t == TK_SLNO) KeywordNode(keyword).applySLNO(0);
  // A reference that goes takes its names with it.
  if (t == TK_REF || t == TK_PF_REF || t == TK_PRTF_REF)
    KeywordNode(keyword).changeREFParameter(IString(), IString(), 1);
  // The range test stands for the four spacing and skipping tokens, so it depends on their order
  // in the enumeration, with SKIPA lowest and SPACEB highest.
  if (t >= TK_PRTF_SKIPA && t <= TK_PRTF_SPACEB) updateSKIPSPACEFastpath(nullptr, static_cast<tokens>(t));
  setChanged();
}

// Mirrors afterDeleteKeyword: what is set here from a new keyword is cleared there, so a keyword
// added to one usually needs its counterpart in the other.
void RecordNode::afterCreateKeyword(ND_Keyword* keyword) {
  const unsigned t = keyword->token;
  if (t == TK_SLNO) {
    KeywordNode node(keyword);
    // An SLNO keyword that has no line parameter yet leaves the starting line alone.
    if (ND_Parm* line = node.findParameterOfKind(kSubfileLines)) node.applySLNO(line->parmValue.num16);
  }
  if (t >= TK_PRTF_SKIPA && t <= TK_PRTF_SPACEB) updateSKIPSPACEFastpath(keyword, static_cast<tokens>(t));
  sizedkw::refreshCachedValues(*this, static_cast<tokens>(t));
  setChanged();
}

// Tells the file first, then every group in which the record is found. The record goes along as
// the data, so an observer of the parent can see which one changed.
void RecordNode::notifyParent(MNotifier::ChangeId change) {
  ND_Record* r = record();
  FileNode file;
  file.notifyWithData(change, r, 0);
  for (void* g = QryFirst(designFile(), NT_GROUP); g; g = QryNxt(g)) {
    GroupNode group(static_cast<ND_Group*>(g));
    if (group.findRecord(r, 0)) group.notifyWithData(change, r, 1);
  }
}

// Counts by walking the chain on each call, so it is worth keeping the result outside a loop.
unsigned long RecordNode::numberOfFields() {
  unsigned long n = 0;
  for (void* f = QryFirst(record(), NT_FIELD); f; f = QryNxt(f)) ++n;
  return n;
}

unsigned RecordNode::recordType() { return record() ? record()->recType : 0; }

unsigned RecordNode::rcdType() {
  ND_Record* r = record();
  // A message subfile's control record is stored as REC_SFLCTL and is recognized only by the
  // message subfile record directly before it. recordType() keeps giving the stored kind.
  if (r && r->recType == REC_SFLCTL && r->prev && r->prev->recType == REC_SFLMSG) return REC_SFLMSGCTL;
  return recordType();
}

int RecordNode::isWindow() { return record() && (record()->recFlagsC & RFC_WINDOW) ? 1 : 0; }
int RecordNode::isPulldown() { return record() && (record()->recFlagsC & RFC_PULLDOWN) ? 1 : 0; }

// The record must exist already, as there is no null test here.
void RecordNode::setDefaultName() {
  ND_Record* r = record();
  r->recName[0] = '\0';  // the record itself never blocks a name
  std::snprintf(r->recName, ND_NAME_LEN, "%s",
                defaultName(reinterpret_cast<anynode*>(designFile()), Settings::defaultRecordNamePrefix(), NT_RECORD));
}

// Both lookups simply take the neighbouring record and do not check its kind. They depend on a
// control record standing right behind its subfile record, so ask only from the matching side of
// such a pair.
ND_Record* RecordNode::relatedSFL() { return static_cast<ND_Record*>(QryPrv(record(), designFile(), NT_RECORD)); }
ND_Record* RecordNode::relatedSFLCTL() { return static_cast<ND_Record*>(QryNxt(record())); }

// Counts from 0 and gives null when n is past the end of the chain.
ND_Help* RecordNode::helpSpecification(unsigned n) {
  ND_Help* h = record() ? record()->recHelps : nullptr;
  for (unsigned i = 0; h && i < n; ++i) h = h->next;
  return h;
}

IString RecordNode::helpSpecificationName(unsigned n) {
  ND_Help* h = helpSpecification(n);
  return h ? HelpNode(h).name() : IString();
}

int RecordNode::isRelativePRTF() { return record() ? QryRecRel(record()) : 0; }

IString RecordNode::date() {
  // The stamp's text starts at column 8; its date stands in columns 18-25.
  constexpr size_t kDateAt = 18 - 8, kDateDigits = 8;
  const ND_Record* r = record();
  if (!r || !r->timeStamp) return IString();
  const std::string text = r->timeStamp->commentText;
  // The date takes up positions 10 to 17 of the text, so 18 characters are needed; with fewer,
  // substr would return a short piece or throw.
  if (text.size() < kDateAt + kDateDigits) return IString();
  const std::string digits = text.substr(kDateAt, kDateDigits);
  // A single character that is not a digit makes the whole date empty. The digits are not checked
  // for being a real month or day.
  if (digits.find_first_not_of("0123456789") != std::string::npos) return IString();
  return IString(digits.c_str());
}

int RecordNode::canHaveFields() {
  switch (DDSModel::ddsType()) {
    case DDS_DSPF: return recordType() != REC_SFLMSG ? 1 : 0;
    // A physical file's record with a FORMAT keyword takes no fields of its own.
    case DDS_PF: return findKeyword(TK_PF_FORMAT) ? 0 : 1;
    default: return 1;
  }
}

ND_Field* RecordNode::field(unsigned n) {
  void* f = QryFirst(record(), NT_FIELD);
  for (unsigned i = 0; f && i < n; ++i) f = QryNxt(f);
  return static_cast<ND_Field*>(f);
}

ND_Field* RecordNode::field(const IString& name) { return QryFldPtr(record(), name.c_str()); }

IString RecordNode::fieldName(unsigned n) {
  ND_Field* f = field(n);
  return f ? IString(f->fieldName) : IString();
}

// The decrement stands behind the && and so runs for named fields only, which makes n count those
// alone. For the fields constant, A, constant, B and n = 1, A lowers n to 0 and B is returned.
ND_Field* RecordNode::namedField(unsigned n) {
  for (void* f = QryFirst(record(), NT_FIELD); f; f = QryNxt(f))
    if (QryNamedFld(static_cast<ND_Field*>(f)) && n-- == 0) return static_cast<ND_Field*>(f);
  return nullptr;
}

IString RecordNode::namedFieldName(unsigned n) {
  ND_Field* f = namedField(n);
  return f ? IString(f->fieldName) : IString();
}

// Files whose field order has to stay as it is are turned away first: physical and logical files,
// menu bars and relative printer records. They get no notification either.
void RecordNode::sortFieldChain() {
  ND_Record* r = record();
  // A relative printer record prints its fields in chain order.
  if (!r || DDSModel::isPForLF() || r->recType == REC_MNUBAR || (DDSModel::isPRTF() && QryRecRel(r))) return;
  // The walk with copying rewrites the node chain into display order.
  for (ND_Field* f = SrtFstfldDisplay(r, 0, 1); f; f = SrtNxtfldDisplay(f, 0, 1)) {
  }
  notifyWithData(kFieldsSorted, nullptr, 1);
}

// Fits the record to the display sizes of the target file. The size information is added or
// removed first, then the fields are sorted for that file, and the window data is refreshed
// afterwards.
void RecordNode::reset(ND_File* from, ND_File* to, DDS_TYPES kind) {
  ND_Record* r = record();
  if (!r || !from || !to || kind != DDS_DSPF) return;
  int sourceSizes[2] = {0, 0}, targetSizes[2] = {0, 0};
  const int sourceCount = QryFilDSZs(from, sourceSizes), targetCount = QryFilDSZs(to, targetSizes);
  const unsigned short sourcePrimary = QryFilDftDSZ(from, nullptr), targetPrimary = QryFilDftDSZ(to, nullptr);
  for (unsigned short size : {0, 1}) {
    // A size that only the target has is filled from the other slot: for size 1 the call passes 1
    // and 0. The arrays are tested as present or not, so a size in both files is left alone here.
    if (targetSizes[size] && !sourceSizes[size]) AddRecordInfo(r, size, static_cast<unsigned short>(1 - size));
    else if (sourceSizes[size] && !targetSizes[size]) RmvRecordInfo(to, r, size, sourcePrimary);
  }
  SortFlds(to, r);
  if (QryIsWdwRec(r)) {
    // The window is worked out against the target file and stored again for both sizes, whether or
    // not the file defines them.
    for (unsigned short size : {0, 1}) {
      _wdw_info_ window{};
      QryWdwForDSZ(to, r, r, size, &window);
      SetWdwInfo(r, &window, size);
    }
  }
  // The target's primary size serves as the direction: 1 moves values into the second slots, 0
  // into the first. Slots that are already filled are not overwritten.
  if (sourceCount == 2 && targetCount == 2) ChgRecordInfo(r, targetPrimary);
}

// Dropped keys are skipped, so a deleted key does not hide a live one of the same name. The
// comparison is case sensitive.
ND_Key* RecordNode::key(const IString& fieldName) {
  for (ND_Key* k = record() ? record()->recKeyFields : nullptr; k; k = k->next)
    if (liveNode(k) && std::strcmp(k->keyName, fieldName.c_str()) == 0) return k;
  return nullptr;
}

// Numbers the keys in the order of the fields, not of the key chain. With fields A, B, C and keys
// C, A, key 0 is A and key 1 is C. A key whose name fits no field is not reached.
ND_Key* RecordNode::key(unsigned n) {
  for (void* f = QryFirst(record(), NT_FIELD); f; f = QryNxt(f))
    if (ND_Key* k = key(IString(static_cast<ND_Field*>(f)->fieldName)); k && n-- == 0) return k;
  return nullptr;
}

IString RecordNode::keyedFieldName(unsigned n) {
  ND_Key* k = key(n);
  return k ? IString(k->keyName) : IString();
}

// Counterpart of key(n): n goes down only at fields without a live key. With fields A, B, C and a
// key on B, number 1 is C.
IString RecordNode::unkeyedFieldName(unsigned n) {
  for (void* f = QryFirst(record(), NT_FIELD); f; f = QryNxt(f))
    if (!key(IString(static_cast<ND_Field*>(f)->fieldName)) && n-- == 0) return IString(static_cast<ND_Field*>(f)->fieldName);
  return IString();
}

// The leading :: is needed, because inside the class the plain name would find this member and not
// the free function.
ND_Record* RecordNode::nextNonSFLRecord() { return ::nextNonSFLRecord(record()); }
ND_Record* RecordNode::previousNonSFLRecord() { return ::previousNonSFLRecord(record()); }

// The keyword is created first and then gets its parameter, and neither step is announced by these
// calls. The keyword is returned so that the caller can announce it, as changeToSettings does. The
// value is stored as a short.
ND_Keyword* RecordNode::createNumberKeyword(tokens token, par_type kind, unsigned value) {
  ND_Keyword* k = createKeyword(token, 0, nullptr, 0);
  KeywordNode(k).createParameter(kind, static_cast<short>(value), 0);
  return k;
}

// ---- Record kinds ----------------------------------------------------------

DSPFRecord::DSPFRecord(AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : RecordNode(REC_RECORD, observer, undo, autoDelete) {
  // Comes last, so that the parents hear of a record that already has its name and display size.
  notifyParent(changeid::kRecordBack);
}

PFRecord::PFRecord(AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : RecordNode(REC_RECORD, observer, undo, autoDelete) {
  notifyParent(changeid::kRecordBack);
}

USRDFNRecord::USRDFNRecord(AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : RecordNode(REC_USRDFN, observer, undo, autoDelete) {
  // The keyword is there before the file and the groups are told of the record.
  createKeyword(TK_USRDFN, 0, nullptr, 0);
  notifyParent(changeid::kRecordBack);
}

abstractSFLCTLRecord::abstractSFLCTLRecord(AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : RecordNode(REC_SFLCTL, observer, undo, autoDelete) {
  ND_Record* r = record();
  ND_Record* subfile = r->prev;
  // With no record in front there is nothing to control: the default name stays and no SFLCTL
  // keyword is created.
  if (!subfile) return;
  // The subfile record's name with "CTL" (at most 7 characters) or "C"
  // (8 or 9), when no other record has that name.
  const size_t n = std::strlen(subfile->recName);
  // Starts empty, so that a name of 10 characters or more leaves it empty and the default name
  // stands. ORDERS becomes ORDERSCTL and ORDERLST becomes ORDERLSTC.
  char name[ND_NAME_LEN + 4] = "";
  if (n <= 7)
    std::snprintf(name, sizeof name, "%sCTL", subfile->recName);
  else if (n <= 9)
    std::snprintf(name, sizeof name, "%sC", subfile->recName);
  if (name[0] && isNameUnique(designFile()->firstRecord, IString(name), r)) std::snprintf(r->recName, ND_NAME_LEN, "%s", name);
  ND_Keyword* sflctl = createKeyword(TK_SFLCTL, 0, nullptr, 0);
  KeywordNode(sflctl).createParameter(PAR_RECORD_NAME, subfile->recName, 0);
}

// Called by the constructors of the concrete kinds and not by this class's own, because each kind
// brings its own settings.
void abstractSFLCTLRecord::createKeywords(abstractSFLCTLRecordSettings& s) {
  ND_Record* r = record();
  createNumberKeyword(TK_SFLSIZ, kSubfileSize, s.SFLSIZ());
  // The number is noted for both display sizes beside the keyword. Slots 2 and 3 hold the subfile
  // size and slots 0 and 1 the page, the pairs that ChgRecordInfo moves.
  r->dszInfo[2] = r->dszInfo[3] = static_cast<uint16_t>(s.SFLSIZ());
  createNumberKeyword(TK_SFLPAG, kSubfilePage, s.SFLPAG());
  r->dszInfo[0] = r->dszInfo[1] = static_cast<uint16_t>(s.SFLPAG());
  if (s.SFLDSP()) createKeyword(TK_SFLDSP, 0, nullptr, 0);
  if (s.SFLDSPCTL()) createKeyword(TK_SFLDSPCTL, 0, nullptr, 0);
}

SFLCTLRecord::SFLCTLRecord(AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : abstractSFLCTLRecord(observer, undo, autoDelete) {
  SFLCTLRecordSettings settings{IString(NodeSettings::creationDefault)};
  createKeywords(settings);
  notifyParent(changeid::kRecordBack);
}

void SFLCTLRecord::createKeywords(SFLCTLRecordSettings& s) {
  // The common keywords come first. SFLLIN follows only when its value is not 0.
  abstractSFLCTLRecord::createKeywords(s);
  if (s.SFLLIN()) createNumberKeyword(TK_SFLLIN, kSubfileLines, s.SFLLIN());
}

void SFLCTLRecord::updateSFLCTLKwd(const char* name, int notify) {
  if (ND_Keyword* k = findKeyword(TK_SFLCTL)) {
    KeywordNode node(k);
    // A keyword without a record name parameter is left as it is; none is added.
    // RecordNode::setName calls this when the subfile record gets a new name.
    if (!node.findParameterOfKind(PAR_RECORD_NAME)) return;
    node.replaceParameter(name, PAR_RECORD_NAME, notify);
  }
}

messageSFLCTLRecord::messageSFLCTLRecord(AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : abstractSFLCTLRecord(observer, undo, autoDelete) {
  // This flag is what QryRecSflMsgCtl reads, as the stored record type is the same as for an
  // ordinary control record.
  record()->recFlagsA |= RFA_SFLMSGCTL;
  SFLMSG_CTLRecordSettings settings{IString(NodeSettings::creationDefault)};
  createKeywords(settings);
  notifyParent(changeid::kRecordBack);
}

void messageSFLCTLRecord::createKeywords(SFLMSG_CTLRecordSettings& s) {
  abstractSFLCTLRecord::createKeywords(s);
  if (s.singleOutput()) {
    createKeyword(TK_SFLINZ, 0, nullptr, 0);
    // The message queue field is added only together with SFLINZ, when the settings ask for single
    // output.
    SFLPGMQField(record(), s.pgmQueueField());
  }
}

SFLRecord::SFLRecord(AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : RecordNode(REC_SFL, observer, undo, autoDelete) {
  createKeyword(TK_SFL, 0, nullptr, 0);
  notifyParent(changeid::kRecordBack);
  // Created for what its constructor does: it adds the control record to the file. It must come
  // after the subfile record is complete, because it takes its name and its SFLCTL parameter from
  // the record before it.
  SFLCTLRecord control;
}

SFLMSGRecord::SFLMSGRecord(AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : RecordNode(REC_SFLMSG, observer, undo, autoDelete) {
  createKeyword(TK_SFL, 0, nullptr, 0);
  SFLMSGRecordSettings settings{IString(NodeSettings::creationDefault)};
  createNumberKeyword(TK_SFLMSGRCD, kMessageLine, settings.msgLine());
  // The message line is noted for both display sizes, matching the one value in the keyword.
  record()->sflMsgLine[0] = record()->sflMsgLine[1] = static_cast<uint16_t>(settings.msgLine());
  SFLMSGKEYField(record(), settings.msgKeyField());
  SFLPGMQField(record(), settings.pgmQueueField());
  notifyParent(changeid::kRecordBack);
  // As with an ordinary subfile, constructing the control node adds the control record, here of
  // the message kind, right behind this one.
  messageSFLCTLRecord control;
}

PRTFRecord::PRTFRecord(int withDefaults, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : RecordNode(REC_RECORD, observer, undo, autoDelete) {
  if (withDefaults) {
    // Keywords whose default is 0 are left out, so the record starts with only the spacing that
    // has an effect.
    for (const Spacing& k : spacingOf(PRTFRecordSettings(IString(NodeSettings::creationDefault))))
      if (k.value) createNumberKeyword(k.token, k.kind, k.value);  // the record's direct pointer follows
  }
  notifyParent(changeid::kRecordBack);
  setChanged();
}

PRTFRecordSettings PRTFRecord::currentSettings() {
  // A missing keyword and one without a parameter both read as 0, which is also how the settings
  // express that a keyword is absent.
  auto value = [this](tokens token) -> unsigned {
    ND_Keyword* k = findKeyword(token);
    return k && k->firstParm ? static_cast<unsigned>(k->firstParm->parmValue.num16) : 0;
  };
  // The constructor takes the values in the order space after, space before, skip after, skip
  // before, which is not the order in spacingOf. All four have the same type, so the compiler
  // would not notice a swap.
  return PRTFRecordSettings(value(TK_PRTF_SPACEA), value(TK_PRTF_SPACEB), value(TK_PRTF_SKIPA), value(TK_PRTF_SKIPB));
}

// Compares each keyword with its wanted value: present and wanted is changed, present with 0 is
// deleted, absent but wanted is created, absent with 0 is left. Going from SPACEB 1 to SPACEA 2
// alone deletes SPACEB and creates SPACEA.
void PRTFRecord::changeToSettings(const PRTFRecordSettings& s) {
  for (const Spacing& k : spacingOf(s)) {
    ND_Keyword* present = findKeyword(k.token);
    if (present && k.value) {
      KeywordNode node(present);
      // The old parameters go first, so that the new value does not end up behind the old one. The
      // keyword itself stays, and pointers to it remain valid.
      node.stripParameters();
      node.createParameter(k.kind, static_cast<short>(k.value), 0);
      node.notifyParent();
    } else if (present) {
      deleteKeyword(present, nullptr);  // clears the direct pointer and sends 1071
    } else if (k.value) {
      ND_Keyword* created = createNumberKeyword(k.token, k.kind, k.value);
      // Creating the keyword announced nothing, so observers are told here.
      notifyWithData(changeid::kKeywordBack, created, 1);
    }
  }
  // Sent once after all four keywords, so the parents see the finished spacing, and sent even when
  // no value differed.
  notifyParent(kPrinterSpacing);
  setChanged();
}
