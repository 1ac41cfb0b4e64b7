/*
 * Holds the state behind a design page and answers for it through static functions that work on
 * currentModel, the model constructed last. Without a current model, the queries for size, group
 * and current entry give 0 or null. The current record is kept as an entry node plus the record's
 * address, so that a stale entry can be noticed before it is read; checkCurrentRecord repairs it
 * when the group has changed. The printer model adds lookups over the layout lines, and
 * sampleinstances manages the text chains of repeated printed records.
 */
#include "forms/formclient/design/designmodel.h"

#include "forms/formclient/design/layoutlines.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formmodel/recordnode.h"

DesignModel* DesignModel::currentModel = nullptr;

DesignModel::DesignModel(GroupNode& group) : groupCopy(std::make_unique<GroupNode>(group)) {
  size = groupCopy->primaryDisplaySize() > 0 ? 1 : 0;
  if (groupCopy->isEmpty() == 0)
    if (ND_RecLst* first = groupCopy->firstRecord()) makeCurrent(first);
  currentModel = this;
  if (DDSModel::isPRTF()) pos.set(2, 1);
  else pos.set(1, 2);
}

DesignModel::~DesignModel() {
  freeLines(lineList);
  // An older model may go after a newer one took over, and must not clear the newer one's pointer.
  // Destroying the newer one does not bring the older one back.
  if (currentModel == this) currentModel = nullptr;
}

void DesignModel::takeLines(ND_Line* first) {
  // lineHead lets a caller change the list in place; handing that same list back here must not
  // free it.
  if (first == lineList) return;
  freeLines(lineList);
  lineList = first;
}

ND_Line* DesignModel::findLine(int number) const { return lineByNumber(lineList, number); }

namespace {
// The member pointer sets the direction: next walks forwards, prev backwards. The field passed in
// is tested first and can be the answer itself.
ND_Field* visibleFrom(ND_Field* field, ND_Field* ND_Field::*step) {
  const unsigned short size = DesignModel::displaySize();
  for (ND_Field* f = field; f; f = f->*step) {
    if (f->nodeFlags & ND_DROPPED) continue;
    ND_RecLst* entry = QryRlsFromRec(DesignModel::group(), f->fieldRecord);
    // A record without an entry in the group has no conditions to test, so its fields go on to the
    // column check.
    if (entry && !GroupRecordNode(entry).isFieldConditionedOn(f)) continue;
    if (FieldNode(f).column(size) > 0) return f;
  }
  return nullptr;
}
}  // namespace

ND_Field* DesignModel::firstVisibleField(ND_Field* field) { return visibleFrom(field, &ND_Field::next); }
ND_Field* DesignModel::lastVisibleField(ND_Field* field) { return visibleFrom(field, &ND_Field::prev); }

unsigned short DesignModel::displaySize() { return currentModel ? currentModel->size : 0; }

int DesignModel::setDisplaySize(unsigned short value) {
  if (value > 1 || !currentModel) return 0;
  currentModel->size = value;
  return 1;
}

int DesignModel::ignoreConditioning() { return currentModel ? currentModel->conditioning : 0; }

ND_Group* DesignModel::group() { return currentModel ? static_cast<ND_Group*>(*currentModel->groupCopy) : nullptr; }

ND_RecLst* DesignModel::pCurrentRls() { return currentModel ? currentModel->currentEntry() : nullptr; }

void DesignModel::setCurrentRecord(ND_Record* record) {
  if (currentModel) currentModel->makeCurrent(QryRlsFromRec(group(), record));
}

ND_RecLst* DesignModel::currentEntry() const {
  if (!current || !currentRec) return nullptr;
  // Only addresses are compared: an entry that left the group is not read.
  ND_RecLst* entry = groupCopy->findRecord(currentRec, 0);
  // A record that left the group and came back has a new entry. The addresses then differ and the
  // answer is null until checkCurrentRecord adopts the new entry.
  return entry && entry == static_cast<ND_RecLst*>(*current) ? entry : nullptr;
}

// Reads the record from the entry, so a non-null entry must still be alive here. A null entry
// leaves a node in current but no record, which currentEntry reports as none.
void DesignModel::makeCurrent(ND_RecLst* entry) {
  current = std::make_unique<GroupRecordNode>(entry);
  currentRec = entry ? entry->rlsRecord : nullptr;
}

void DesignModel::checkCurrentRecord() {
  ND_RecLst* first = groupCopy->isEmpty() ? nullptr : groupCopy->firstRecord();
  if (!first) {
    current.reset();
    currentRec = nullptr;
    return;
  }
  ND_RecLst* entry = currentRec ? groupCopy->findRecord(currentRec, 0) : nullptr;
  if (!entry) entry = first;
  // The node is rebuilt only when it stands for another entry, so a layout without changes keeps
  // it.
  if (!current || static_cast<ND_RecLst*>(*current) != entry) makeCurrent(entry);
}

int DesignModel::moveObject(anynode* object, short rows, short columns, short height, short width) {
  if (!object) return 0;
  if (object->nodeType == NT_HELP) {
    HelpNode(reinterpret_cast<ND_Help*>(object)).setHelp(0, rows, columns, width, height);
    return 1;
  }
  auto* record = reinterpret_cast<ND_Record*>(object);
  // The type is tested before QryIsWdwRec, so an object of another type is never examined as a
  // record.
  if (object->nodeType != NT_RECORD || !QryIsWdwRec(record)) return 0;
  const unsigned short size = Settings::moveInCurrentDisplaySizeOnly() ? displaySize() : 99;
  // A window that would leave the screen or cut what it holds stays.
  if (WdwMoveRefused(VfyWdwMove(record, size, rows, columns, height, width))) return 0;
  // Width goes before height here and in setHelp, the reverse of this method's parameters and of
  // VfyWdwMove.
  RecordNode(record).updateWindowDefinitionForDSZ(size, rows, columns, width, height);
  return 1;
}

anynode* DesignModel::placeObject(anynode* object, short rows, short columns) {
  if (!object || object->nodeType != NT_HELP) return nullptr;
  anynode* copy = HelpNode(reinterpret_cast<ND_Help*>(object)).duplicate(1, nullptr);
  // Only the copy is shifted. The two zeros are the changes in width and height, so it keeps its
  // size.
  if (copy) HelpNode(reinterpret_cast<ND_Help*>(copy)).setHelp(1, rows, columns, 0, 0);
  return copy;
}

void DesignModel::updateCurrentNamedIndicator(unsigned long n) {
  ND_RecLst* entry = pCurrentRls();
  if (!entry) return;
  FileNode file;
  ND_IndSet* set = file.indicatorSet(n);
  // A null set is a valid choice for 0 and 1, but for a higher number it means there is no such
  // named set, and the current one stays.
  if (n > 1 && !set) return;
  if (entry->rlsIndSet == set) return;
  IndicatorSetNode(set).setCurrent(set);
}

DesignModelDSPF::DesignModelDSPF(GroupNode& group) : DesignModel(group) {}
// The mask keeps the index at 0 or 1, the two screen sizes.
int DesignModelDSPF::rows() { return RCSize[displaySize() & 1].row; }
int DesignModelDSPF::columns() { return RCSize[displaySize() & 1].col; }

DesignModelPRTF::DesignModelPRTF(GroupNode& group) : DesignModel(group) {}
int DesignModelPRTF::rows() {
  ND_File* file = DDSModel::filePtr();
  return file && file->prtfProps.pageLength ? file->prtfProps.pageLength : 66;
}
int DesignModelPRTF::visibleRows() {
  const ND_Line* last = lineList;
  while (last && last->next) last = last->next;
  const int laidOut = last ? last->lineNumber : 0;
  // The last node is taken as the lowest line, so the list must be in line order. A last line of
  // 40 gives 41; an empty list on a 66-line page gives 67.
  return laidOut > 1 ? laidOut + 1 : rows() + 1;
}

int DesignModelPRTF::pageRowOf(ND_Record* record) const {
  auto printsOn = [record](ND_Line* line) {
    const ND_LineRec* item = findRecordItem(line, record);
    return item && item->firstText;
  };
  if (!record) return 0;
  // The caret's line serves while the record prints on it or spaces over it.
  if (ND_Line* at = findLine(pos.row()); at && findRecordItem(at, record)) return at->lineNumber;
  // Away from the caret only lines with text count, so a record that merely spaces over other
  // lines gives 0.
  for (ND_Line* line = lineList; line; line = line->next)
    if (printsOn(line)) return line->lineNumber;
  return 0;
}

ND_Record* DesignModelPRTF::recordAtCurrentLine() {
  ND_Line* line = findLine(pos.row());
  // A current record that prints or spaces on this line keeps its claim to it, so no other record
  // is offered.
  if (!line || !line->firstRecordItem || !line->firstRecordItem->record || findRecordItem(line, currentRecord()))
    return nullptr;
  // The first record that prints text there, else the first that spaces
  // over the line.
  for (ND_LineRec* item = line->firstRecordItem; item; item = item->next)
    if (item->firstText) return item->record;
  return line->firstRecordItem->record;
}
int DesignModelPRTF::columns() {
  ND_File* file = DDSModel::filePtr();
  return file && file->prtfProps.pageWidth ? file->prtfProps.pageWidth : 132;
}

// ---- sample instances ----------------------------------------------------------------------

namespace sampleinstances {

// sampleSetCount holds the instances beyond the first: 0 means one instance, and setCount stores
// 98 for 99.
int countOf(const ND_Record* record) { return record ? 1 + record->sampleSetCount : 1; }

// The position in the chain is the instance number, so instance 2 is the third text.
const char* textOf(const ND_Field* field, int instance) {
  const ND_Fldtext* t = field ? field->fieldText : nullptr;
  for (int i = 0; t && i < instance; ++i) t = t->next;
  return t ? QryTxtDataPtr(const_cast<ND_Fldtext*>(t)) : nullptr;
}

int setCount(ND_Record* record, int count) {
  if (!record || count < 1 || count > maximum) return 0;
  ND_File* file = DDSModel::filePtr();
  if (!file) return 0;
  for (ND_Field* f = record->recFields; f; f = f->next) {
    // A field that keeps its characters as typed gets its new samples in
    // single-byte form first and all of them converted back afterwards.
    const bool doubleByte = QryKwdForEdit(f, TK_PRTF_IGCANKCNV, 0, nullptr) != nullptr;
    if (doubleByte) ChgIGCText(file, f, 0);
    // Surplus samples go from the end, missing ones are added there.
    ND_Fldtext* last = f->fieldText;
    // Stops on the last text to keep. With count 3, a chain of five stops at the third and loses
    // two; a chain of two runs out to null, so nothing is cut and FillFldTextChain adds the third.
    for (int kept = 1; last && kept < count; ++kept) last = last->next;
    if (last && last->next) {
      LL_Dlt(file, last->next, f);
      // Cleared only after LL_Dlt, which is given the surplus part through this same pointer.
      last->next = nullptr;
    }
    FillFldTextChain(file, f, count);
    if (doubleByte) ChgIGCText(file, f, 1);
  }
  // Stored once every field has its texts, so the count matches the chains when setChanged marks
  // the record.
  record->sampleSetCount = static_cast<uint16_t>(count - 1);
  RecordNode(record).setChanged();
  return 1;
}

}  // namespace sampleinstances
