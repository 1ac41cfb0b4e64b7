// The display sizes of a display file: adding one gives every field and
// record the values of the size the file already has; removing one takes
// away everything that stands for that size alone (keywords conditioned on
// it, fields' locations of their own on it). The DSPSIZ keyword, the names
// of size conditions and the fields' second locations follow the table.
#include <cstring>
#include <string>

#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/keywordnode.h"

namespace {

constexpr uint16_t kRows[2] = {24, 27}, kColumns[2] = {80, 132};
constexpr uint8_t kOwnSecondaryLocation = 0x01;  // ND_Field::fldFlags
// Parameter kinds of DSPSIZ: lines, positions and a size's name.
constexpr par_type kLinesKind = 48, kPositionsKind = 49, kNameKind = 11;

bool live(const void* node) { return node && !(static_cast<const anynode*>(node)->nodeFlags & ND_DROPPED); }

const char* defaultName(unsigned short dsz) { return dsz ? "*DS4" : "*DS3"; }

void setName(ND_DspSizEntry& entry, const char* name) {
  std::memset(entry.name, 0, sizeof entry.name);
  if (name) std::strncpy(entry.name, name, sizeof entry.name - 1);
}

// Deletes the keywords of a chain that apply only on the removed size and
// frees the ones that applied on every other size from their condition.
void dropSizeKeywords(ND_File* file, void* owner, unsigned short removed) {
  auto** head = reinterpret_cast<ND_Keyword**>(NodeChainHead(owner, NT_KEYWORD));
  if (!head) return;
  ND_Keyword* previous = nullptr;
  for (ND_Keyword* k = *head; k;) {
    if (k->condKind != COND_DSPSIZ) {
      previous = k;
      k = k->next;
      continue;
    }
    const bool negated = k->condSizeName && k->condSizeName->notFlag == 'N';
    const bool onRemoved = k->condition.dsz == removed;
    if (onRemoved != negated) {
      ND_Keyword* next = nullptr;
      DltKwd(file, owner, k, previous, &next);
      k = next;
      continue;
    }
    if (negated) {
      k->condKind = COND_NONE;
      k->condSizeName = nullptr;
    }
    previous = k;
    k = k->next;
  }
}

// Every owner of keywords of a display file: the file, its records, their
// help specifications and fields.
template <class Visit>
void forEachKeywordOwner(ND_File* file, Visit visit) {
  visit(file);
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    if (!live(r)) continue;
    visit(r);
    for (ND_Help* h = r->recHelps; h; h = h->next)
      if (live(h)) visit(h);
    for (ND_Field* f = r->recFields; f; f = f->next)
      if (live(f)) visit(f);
  }
}

template <class Visit>
void forEachField(ND_File* file, Visit visit) {
  for (ND_Record* r = file->firstRecord; r; r = r->next)
    if (live(r))
      for (ND_Field* f = r->recFields; f; f = f->next)
        if (live(f)) visit(f);
}

}  // namespace

extern "C" {

int AddFilDSZ(ND_File* file, unsigned short dsz, const char* name, int primary) {
  if (!file || dsz > 1 || file->dspSizes[dsz].defined) return 0;
  const unsigned short other = static_cast<unsigned short>(1 - dsz);
  const bool otherUsed = file->dspSizes[other].defined != 0;
  ND_DspSizEntry& entry = file->dspSizes[dsz];
  setName(entry, name && *name ? name : defaultName(dsz));
  entry.defined = primary ? 1 : 2;
  entry.rows = kRows[dsz];
  entry.columns = kColumns[dsz];
  ++file->dspsizCount;
  if (primary) file->primaryDspsiz = static_cast<uint8_t>(dsz);
  if (!otherUsed) return 1;
  // The new size starts as a copy of the other one.
  if (file->msgloc[dsz] == 0) file->msgloc[dsz] = file->msgloc[other];
  for (ND_Record* r = file->firstRecord; r; r = r->next)
    if (live(r)) AddRecordInfo(r, dsz, other);
  return 1;
}

void AddRecordInfo(ND_Record* r, unsigned short to, unsigned short from) {
  if (!r || to > 1 || from > 1 || to == from) return;
  r->dszInfo[to] = r->dszInfo[from];
  r->dszInfo[2 + to] = r->dszInfo[2 + from];
  r->sflmsgrcd[to] = r->sflmsgrcd[from];
  r->sfllin[to] = r->sfllin[from];
  r->sflMsgLine[to] = r->sflMsgLine[from];
  r->recWindow[to] = r->recWindow[from];
  for (ND_Field* f = r->recFields; f; f = f->next) {
    if (!live(f)) continue;
    f->row[to] = f->row[from];
    f->col[to] = f->col[from];
    f->relColumn[to] = f->relColumn[from];
    f->posMarks[to] = f->posMarks[from];
  }
}

void RmvRecordInfo(ND_File* file, ND_Record* r, unsigned short dsz, int primary) {
  if (!r || dsz > 1) return;
  const unsigned short other = static_cast<unsigned short>(1 - dsz);
  // The size the record was laid out for goes: its values become the
  // remaining size's.
  if (primary == dsz) AddRecordInfo(r, other, dsz);
  r->dszInfo[dsz] = r->dszInfo[2 + dsz] = 0;
  r->sflmsgrcd[dsz] = r->sfllin[dsz] = r->sflMsgLine[dsz] = 0;
  r->recWindow[dsz] = _wdw_info_{};
  dropSizeKeywords(file, r, dsz);
  for (ND_Help* h = r->recHelps; h; h = h->next)
    if (live(h)) dropSizeKeywords(file, h, dsz);
  for (ND_Field* f = r->recFields; f; f = f->next) {
    if (!live(f)) continue;
    dropSizeKeywords(file, f, dsz);
    f->altLocation = nullptr;
    f->fldFlags = static_cast<uint8_t>(f->fldFlags & ~kOwnSecondaryLocation);
  }
}

void RemoveDSZ(ND_File* file, unsigned short dsz, int shown) {
  if (!file || dsz > 1 || !file->dspSizes[dsz].defined) return;
  const unsigned short other = static_cast<unsigned short>(1 - dsz);
  ND_DspSizEntry& entry = file->dspSizes[dsz];
  setName(entry, nullptr);
  entry.defined = 0;
  if (file->dspsizCount) --file->dspsizCount;
  // The size the design showed goes: the remaining one is shown.
  if (shown || file->primaryDspsiz == dsz) file->primaryDspsiz = static_cast<uint8_t>(other);
  file->msgloc[dsz] = 0;
  forEachKeywordOwner(file, [&](void* owner) { dropSizeKeywords(file, owner, dsz); });
  forEachField(file, [](ND_Field* f) {
    // A location of its own on the other size becomes the field's only one.
    f->altLocation = nullptr;
    f->fldFlags = static_cast<uint8_t>(f->fldFlags & ~kOwnSecondaryLocation);
  });
}

void UpdFilDSZ(ND_File* file) {
  if (!file) return;
  // Keywords conditioned on a size carry its name; a field's own location
  // on the second size is the one of the size that is second now.
  forEachKeywordOwner(file, [&](void* owner) {
    auto** head = reinterpret_cast<ND_Keyword**>(NodeChainHead(owner, NT_KEYWORD));
    for (ND_Keyword* k = head ? *head : nullptr; k; k = k->next)
      if (k->condKind == COND_DSPSIZ && k->condSizeName && k->condition.dsz < 2 &&
          file->dspSizes[k->condition.dsz].name[0])
        std::memcpy(k->condSizeName->condName, file->dspSizes[k->condition.dsz].name, sizeof k->condSizeName->condName);
  });
  const int secondary = file->primaryDspsiz == 1 ? 0 : 1;
  forEachField(file, [&](ND_Field* f) {
    if (!f->altLocation || !(f->fldFlags & kOwnSecondaryLocation)) return;
    f->altLocation->row = f->row[secondary];
    f->altLocation->column = f->col[secondary];
    f->altLocation->dspsizEntry = static_cast<uint8_t>(secondary);
  });
  ND_Keyword* keyword = file->fileKeywords;
  while (keyword && !(live(keyword) && keyword->token == TK_DSPSIZ)) keyword = keyword->next;
  if (!keyword) return;
  KeywordNode node(keyword);
  node.stripParameters();
  // Primary size first: its lines, positions and name.
  int order[2] = {0, 1};
  if (file->dspSizes[1].defined && (!file->dspSizes[0].defined || file->dspSizes[1].defined < file->dspSizes[0].defined))
    order[0] = 1, order[1] = 0;
  for (const int i : order) {
    const ND_DspSizEntry& e = file->dspSizes[i];
    if (!e.defined) continue;
    node.createParameter(kLinesKind, static_cast<short>(kRows[i]), 0);
    node.createParameter(kPositionsKind, static_cast<short>(kColumns[i]), 0);
    const std::string name(e.name, strnlen(e.name, sizeof e.name));
    node.createParameter(kNameKind, name.empty() ? defaultName(static_cast<unsigned short>(i)) : name.c_str(), 0);
  }
}

}  // extern "C"
