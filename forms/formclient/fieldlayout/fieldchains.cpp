// The two chains of a record's fields: the node chain (source order) and the
// display order (screen position), and the walks over them.
#include "forms/formclient/fieldlayout/layoutcommon.h"

#include <unordered_set>

using namespace fieldlayout;

namespace {

bool inDisplayChain(const ND_Record* rec, const ND_Field* f) {
  return rec->recDisplayFirst == f || f->fieldPrevious || f->fieldDisplayNext;
}

ND_Field* lastInDisplayChain(ND_Record* rec) {
  ND_Field* f = rec->recDisplayFirst;
  while (f && f->fieldDisplayNext) f = f->fieldDisplayNext;
  return f;
}

void insertBefore(ND_Record* rec, ND_Field* fld, ND_Field* before) {
  ND_Field* after = before ? before->fieldPrevious : lastInDisplayChain(rec);
  fld->fieldDisplayNext = before;
  fld->fieldPrevious = after;
  if (before) before->fieldPrevious = fld;
  if (after)
    after->fieldDisplayNext = fld;
  else
    rec->recDisplayFirst = fld;
}

void chainOne(ND_File* file, ND_Record* rec, ND_Field* fld) {
  if (inDisplayChain(rec, fld)) DeChnFld(rec, fld);
  if (QryDDSType(file) != DDS_DSPF && usesRelativeSpacing(rec)) {
    // Without line numbers the display order is the source order.
    fld->fieldDisplayNext = fld->next;
    fld->fieldPrevious = fld->prev;
    if (fld->prev)
      fld->prev->fieldDisplayNext = fld;
    else
      rec->recDisplayFirst = fld;
    if (fld->next) fld->next->fieldPrevious = fld;
    if (!rec->recDisplayFirst) rec->recDisplayFirst = fld;
    return;
  }
  if (hidden(fld->fieldUse)) {
    // No place on the screen: last.
    insertBefore(rec, fld, nullptr);
    return;
  }
  const unsigned short size = QryFilDftDSZ(file, nullptr);
  const uint32_t key = FldDisplayKey(fld, size);
  ND_Field* before = rec->recDisplayFirst;
  while (before && FldDisplayKey(before, size) < key) before = before->fieldDisplayNext;
  insertBefore(rec, fld, before);
}

// A record read from source has no display order yet: it is made from the
// fields in source order the first time it is needed.
void ensureDisplayChain(ND_File* file, ND_Record* rec) {
  if (!rec || rec->recDisplayFirst || !rec->recFields) return;
  for (ND_Field* f = rec->recFields; f; f = f->next) {
    f->fieldPrevious = f->fieldDisplayNext = nullptr;
  }
  for (ND_Field* f = rec->recFields; f; f = f->next) chainOne(file, rec, f);
}

// The display chain may be copied into the node chain only when it holds
// every field of the node chain once and stands in order for the file's
// default display size; otherwise it is made again from the node chain, so
// that a copy loses no field.
bool displayChainFits(ND_File* file, ND_Record* rec) {
  if (QryDDSType(file) != DDS_DSPF && usesRelativeSpacing(rec)) return false;
  std::unordered_set<const ND_Field*> chained;
  const unsigned short size = QryFilDftDSZ(file, nullptr);
  bool offScreenSeen = false;
  uint32_t last = 0;
  for (const ND_Field* f = rec->recDisplayFirst; f; f = f->fieldDisplayNext) {
    if (!chained.insert(f).second) return false;
    if (hidden(f->fieldUse)) {
      offScreenSeen = true;
      continue;
    }
    const uint32_t key = FldDisplayKey(f, size);
    if (offScreenSeen || key < last) return false;
    last = key;
  }
  size_t nodes = 0;
  for (const ND_Field* f = rec->recFields; f; f = f->next, ++nodes)
    if (!chained.count(f)) return false;
  return nodes == chained.size();
}

void remakeDisplayChain(ND_File* file, ND_Record* rec) {
  if (!rec->recFields || displayChainFits(file, rec)) return;
  rec->recDisplayFirst = nullptr;
  ensureDisplayChain(file, rec);
}

}  // namespace

namespace fieldlayout {
void displayChainOf(ND_File* file, ND_Record* rec) { ensureDisplayChain(file, rec); }
}  // namespace fieldlayout

extern "C" {

void ChnFld(ND_File* file, ND_Record* rec, ND_Field* fld) {
  if (!rec || !fld) return;
  if (!file) file = fileOf(rec);
  ensureDisplayChain(file, rec);
  chainOne(file, rec, fld);
}

void DeChnFld(ND_Record* rec, ND_Field* fld) {
  if (!rec || !fld) return;
  if (fld->fieldPrevious)
    fld->fieldPrevious->fieldDisplayNext = fld->fieldDisplayNext;
  else if (rec->recDisplayFirst == fld)
    rec->recDisplayFirst = fld->fieldDisplayNext;
  if (fld->fieldDisplayNext) fld->fieldDisplayNext->fieldPrevious = fld->fieldPrevious;
  fld->fieldPrevious = fld->fieldDisplayNext = nullptr;
}

void LinkFld(ND_File* file, ND_Record* rec, ND_Field* fld, ND_Field* after) {
  if (!rec || !fld) return;
  if (!file) file = fileOf(rec);
  ensureDisplayChain(file, rec);
  fld->fieldRecord = rec;
  if (after) {
    fld->next = after->next;
    fld->prev = after;
    after->next = fld;
  } else {
    fld->next = rec->recFields;
    fld->prev = nullptr;
    rec->recFields = fld;
  }

  // One text per sample set of the record.
  FillFldTextChain(file, fld, 1 + (rec->sampleSetCount > 0 ? rec->sampleSetCount : 0));

  // Fields that keep their characters as typed (IGCANKCNV) get no edited samples.
  const bool keepsText = pasteActive() ? takePasteAnswer() != 0
                                       : QryKwdForEdit(fld, TK_PRTF_IGCANKCNV, 0, nullptr) != nullptr;
  if (!keepsText) EditField(file, fld);

  if (fld->next) fld->next->prev = fld;
  chainOne(file, rec, fld);
  SetRelColType(fld, after, 0, 1);
  SetRelColType(static_cast<ND_Field*>(QryNxt(fld)), fld, 0, 1);
}

void DeLinkFld(ND_Field* fld) {
  ND_Record* rec = fld ? fld->fieldRecord : nullptr;
  if (!rec) return;
  DeChnFld(rec, fld);
  // The follower's relative column is checked against its new predecessor,
  // found while the field is still in the chain.
  auto* before = static_cast<ND_Field*>(QryPrv(fld, rec, NT_FIELD));
  if (fld->prev)
    fld->prev->next = fld->next;
  else if (rec->recFields == fld)
    rec->recFields = fld->next;
  if (fld->next) {
    fld->next->prev = fld->prev;
    SetRelColType(static_cast<ND_Field*>(QryNxt(fld)), before, 0, 1);
  }
}

ND_Field* SrtFstfldDisplay(ND_Record* rec, int displayOrder, int copyOrder) {
  if (!rec) return nullptr;
  if (copyOrder)
    remakeDisplayChain(fileOf(rec), rec);
  else if (displayOrder)
    ensureDisplayChain(fileOf(rec), rec);
  if (copyOrder && rec->recDisplayFirst) rec->recFields = rec->recDisplayFirst;
  ND_Field* start = displayOrder ? rec->recDisplayFirst : rec->recFields;
  if (start && dropped(start)) return SrtNxtfldDisplay(start, displayOrder, copyOrder);
  return start;
}

ND_Field* SrtNxtfldDisplay(ND_Field* fld, int displayOrder, int copyOrder) {
  while (fld) {
    if (copyOrder) {
      fld->next = fld->fieldDisplayNext;
      fld->prev = fld->fieldPrevious;
    }
    fld = displayOrder ? fld->fieldDisplayNext : fld->next;
    if (fld && !dropped(fld)) return fld;
  }
  return nullptr;
}

}  // extern "C"
