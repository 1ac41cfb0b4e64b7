#include "forms/sheetpages/kit/namesources.h"

#include <algorithm>
#include <string>

#include "forms/formmodel/changeids.h"
#include "platform/classlib/iexception.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/undostack.h"

namespace {

ND_Record* recordOf(anynode* node) {
  if (!node) return nullptr;
  AnyNode any(node);
  if (any.nodeType() == NT_RECORD) return reinterpret_cast<ND_Record*>(node);
  if (any.nodeType() == NT_FIELD) return reinterpret_cast<ND_Field*>(node)->fieldRecord;
  return nullptr;
}

// The undo entry of a field the list made in place of one it deleted:
// undoing deletes it again, before the deleted one comes back.
class MadeFieldUndo : public UndoObject {
 public:
  static constexpr UndoID kFieldMade = 4;  // a field's creation, as the design page records one
  MadeFieldUndo(ND_Field* field, ND_Record* record)
      : UndoObject(reinterpret_cast<anynode*>(field), kFieldMade, nullptr), record(record) {}
  void undo() override { FieldNode(reinterpret_cast<ND_Field*>(node())).logicallyDelete(record, 1); }
  // Expires with the entry, undone or made permanent.
  std::weak_ptr<const UndoObject> watch() { return alive; }

 private:
  ND_Record* record;
  std::shared_ptr<const UndoObject> alive{this, [](const UndoObject*) {}};
};

}  // namespace

void kwNameSource::createNamed(const IString& name) {
  const int n = defaultLength();
  createNode(name, n > 0 ? n : 10);
}

void kwNameSource::followName(const IString& placeholder, const IString& name, int length) {
  if (!name.length()) return;
  anynode* fitting = findNode(name, 0);
  if (placeholder.length())
    if (anynode* made = findNode(placeholder, 1)) {
      // Names compare as the record holds them, without their blanks.
      if (std::string(IString::strip(placeholder).c_str()) == IString::strip(name).c_str()) return;
      if (fitting) removeNode(placeholder);
      else renameNode(made, name);
      return;
    }
  if (!fitting) createNode(name, length > 0 ? length : 10);
}

// ---- records --------------------------------------------------------------

std::vector<IString>& kwRecordNameSource::fillNames() {
  names.clear();
  FileNode file;
  for (unsigned long i = 0; i < file.numberOfRecords(); ++i) {
    ND_Record* r = file.record(i);
    if (r && reinterpret_cast<anynode*>(r) != excluded) names.push_back(IString(r->recName));
  }
  return names;
}

anynode* kwRecordNameSource::findNode(const IString& name, int) {
  IString copy(name);
  return reinterpret_cast<anynode*>(FileNode().record(const_cast<char*>(copy.c_str())));
}

// ---- fields ---------------------------------------------------------------

kwRecordFieldList::kwRecordFieldList(anynode* node, FldTypes fieldType, const IString& usages, char dataType,
                                     int length)
    : record(recordOf(node)), fieldType(fieldType), usages(usages), dataType(dataType), length(length) {}

kwRecordFieldList::kwRecordFieldList(RecordNode* record, FldTypes fieldType, const IString& usages, char dataType,
                                     int length)
    : kwRecordFieldList(record ? record->pnode() : nullptr, fieldType, usages, dataType,
                        length) {}

kwRecordFieldList::kwRecordFieldList(anynode* node) : record(recordOf(node)), usages("IB"), anyType(1) {}

int kwRecordFieldList::fits(ND_Field* field) {
  if (!field || reinterpret_cast<anynode*>(field) == excluded) return 0;
  FieldNode node(field);
  if (!usages.includes(node.fieldUsage())) return 0;
  if (anyType) return 1;
  if (node.fieldType() != static_cast<unsigned>(fieldType)) return 0;
  return length == -1 || node.length() == static_cast<unsigned>(length) ? 1 : 0;
}

std::vector<IString>& kwRecordFieldList::fillNames() {
  if (!record) return names;
  names.clear();
  RecordNode r(record);
  for (unsigned i = 0; i < r.numberOfFields(); ++i) {
    ND_Field* f = r.namedField(i);
    if (fits(f)) names.push_back(r.namedFieldName(i));
  }
  return names;
}

anynode* kwRecordFieldList::findNode(const IString& name, int onlyCreated) {
  if (!record) return nullptr;
  RecordNode r(record);
  for (unsigned i = 0; i < r.numberOfFields(); ++i) {
    ND_Field* f = r.namedField(i);
    auto* node = reinterpret_cast<anynode*>(f);
    if (!fits(f)) continue;
    if (onlyCreated && std::find(createdNodes.begin(), createdNodes.end(), node) == createdNodes.end()) continue;
    if (std::string(IString::strip(r.namedFieldName(i)).c_str()) == IString::strip(name).c_str()) return node;
  }
  return nullptr;
}

void kwRecordFieldList::createNode(const IString& name, int n) {
  if (anyType || !record) return;
  // A field of the name that does not fit gives way to a fitting one. It is
  // deleted as a user's delete is, and one Undo takes the new field away and
  // brings it back: the record never holds two fields of one name.
  ND_Field* other = RecordNode(record).field(IString::strip(name));
  UndoStack& undo = CommonView::undoStack;
  if (other) {
    undo.beginChain(1);
    FieldNode(other).logicallyDelete(record, 1);
    // (The count of steps tells nothing: a full stack drops its oldest.)
    if (!(other->nodeFlags & ND_DROPPED)) {  // it could not be deleted
      undo.endChain();
      return;
    }
  }
  ND_Field* f = makeField(name, n);
  if (!other) return;
  if (f) {
    auto* step = new MadeFieldUndo(f, record);
    undo.addUndo(step);
    replaced.emplace_back(reinterpret_cast<anynode*>(f), step->watch());
  }
  undo.endChain();
  // No fitting field came: the deleted one is back at once.
  if (!f) undo.undo();
}

ND_Field* kwRecordFieldList::makeField(const IString& name, int n) {
  FieldNode node(nullptr);
  ND_Field* f = nullptr;
  try {
    f = node.createFieldNode(record, fieldType, usages.length() ? usages.c_str()[0] : ' ', dataType,
                             static_cast<short>(n), 0);
  } catch (const IException&) {
    return nullptr;  // the record takes no field
  }
  if (!f) return nullptr;
  node.setName(name, 0);
  AnyNode(reinterpret_cast<anynode*>(record)).notifyWithData(changeid::kFieldBack, f, 1);
  createdNodes.push_back(reinterpret_cast<anynode*>(f));
  return f;
}

void kwRecordFieldList::removeNode(const IString& name) {
  if (!name.length()) return;
  anynode* f = findNode(name, 1);
  if (!f) return;
  takeBack(f);
}

void kwRecordFieldList::takeBack(anynode* f) {
  const auto made = std::find(createdNodes.begin(), createdNodes.end(), f);
  if (made != createdNodes.end()) createdNodes.erase(made);
  const auto in = std::find_if(replaced.begin(), replaced.end(), [f](const auto& r) { return r.first == f; });
  if (in == replaced.end()) {
    destroyField(f);
    return;
  }
  // A field made in place of another is named by undo steps, so it is never
  // destroyed here. While its step is the newest, undoing that step takes it
  // away and brings the other field back; else it is deleted as a user's
  // delete is.
  const std::shared_ptr<const UndoObject> step = in->second.lock();
  replaced.erase(in);
  UndoStack& undo = CommonView::undoStack;
  if (step && undo.topObject() == step.get()) undo.undo();
  else FieldNode(reinterpret_cast<ND_Field*>(f)).logicallyDelete(record, 1);
}

void kwRecordFieldList::destroyField(anynode* f) {
  AnyNode(reinterpret_cast<anynode*>(record)).notifyWithData(changeid::kFieldDeleted, f, 1);
  record->recFlags |= 0x01;
  AnyNode(f).destroy();
}

void kwRecordFieldList::renameNode(anynode* node, const IString& name) {
  if (!node) return;
  // Renamed, the placeholder would be a second field of a name another field
  // has: it goes, and a fitting field takes the other one's place.
  ND_Field* other = record ? RecordNode(record).field(IString::strip(name)) : nullptr;
  if (other && reinterpret_cast<anynode*>(other) != node) {
    takeBack(node);
    createNode(name, length > 0 ? length : 10);
    return;
  }
  FieldNode(reinterpret_cast<ND_Field*>(node)).setName(name, 1);
}

// ---- text helpers ---------------------------------------------------------

IString strippedCopy(const IString& text, char c) {
  IString copy(text);
  copy.strip(c);
  return copy;
}

void unquotedCopy(IString& text, IString& out) {
  text.strip('\'');
  out = text;
}
