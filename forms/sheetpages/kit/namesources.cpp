/*
 * Collects the names a parameter may pick from and keeps fields in step with names that are typed.
 * A source fills its names vector by walking the file's records or one record's fields, and finds
 * a node by the same kind of name. The field source also creates fields and notes them in
 * createdNodes; removing and renaming by name go through that list, so the user's own fields are
 * left alone. followName ties these together after a name was written, choosing between renaming,
 * removing and creating.
 */
#include "forms/sheetpages/kit/namesources.h"

#include <algorithm>
#include <string>

#include "forms/formmodel/changeids.h"
#include "platform/classlib/iexception.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"

namespace {

// A node of another type gives null, and a field list without a record then finds and creates
// nothing.
ND_Record* recordOf(anynode* node) {
  if (!node) return nullptr;
  AnyNode any(node);
  if (any.nodeType() == NT_RECORD) return reinterpret_cast<ND_Record*>(node);
  if (any.nodeType() == NT_FIELD) return reinterpret_cast<ND_Field*>(node)->fieldRecord;
  return nullptr;
}

}  // namespace

// A source whose default length is -1 or 0 gets a node of length 10.
void kwNameSource::createNamed(const IString& name) {
  const int n = defaultLength();
  createNode(name, n > 0 ? n : 10);
}

// Say the placeholder FLD1 was created here and the user writes CUST. If no fitting CUST exists,
// FLD1 is renamed; if one does, FLD1 is removed. If FLD1 was not created here, a CUST is made only
// when none fits. An empty name changes nothing.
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
  // The vector is a member handed out by reference, so the next fill replaces what an earlier
  // caller still holds.
  names.clear();
  FileNode file;
  for (unsigned long i = 0; i < file.numberOfRecords(); ++i) {
    ND_Record* r = file.record(i);
    if (r && reinterpret_cast<anynode*>(r) != excluded) names.push_back(IString(r->recName));
  }
  return names;
}

// The second argument is ignored, since this source creates no records.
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

// With anyType set, fits checks the usage but neither field type nor length, and createNode
// returns at once.
kwRecordFieldList::kwRecordFieldList(anynode* node) : record(recordOf(node)), usages("IB"), anyType(1) {}

// The excluded field is turned down first, so it is neither listed nor found. A length of -1
// accepts every length; otherwise it must be equal.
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
    // The created test comes on top of fits: a field made here that no longer fits is not found
    // either.
    if (onlyCreated && std::find(createdNodes.begin(), createdNodes.end(), node) == createdNodes.end()) continue;
    if (std::string(IString::strip(r.namedFieldName(i)).c_str()) == IString::strip(name).c_str()) return node;
  }
  return nullptr;
}

void kwRecordFieldList::createNode(const IString& name, int n) {
  // A field of the name that does not fit stays as it is: it is the user's,
  // and a second field of one name would break the record.
  if (anyType || !record || RecordNode(record).field(IString::strip(name))) return;
  FieldNode node(nullptr);
  ND_Field* f = nullptr;
  try {
    // A new field takes one usage, the first letter of the accepted ones: for "IB" that is I, and
    // a blank when there are none.
    f = node.createFieldNode(record, fieldType, usages.length() ? usages.c_str()[0] : ' ', dataType,
                             static_cast<short>(n), 0);
  } catch (const IException&) {
    return;  // the record takes no field
  }
  if (!f) return;
  node.setName(name, 0);
  // Sent after setName, so whoever is notified finds the field already named.
  AnyNode(reinterpret_cast<anynode*>(record)).notifyWithData(changeid::kFieldBack, f, 1);
  createdNodes.push_back(reinterpret_cast<anynode*>(f));
}

void kwRecordFieldList::removeNode(const IString& name) {
  if (!name.length()) return;
  anynode* f = findNode(name, 1);
  if (!f) return;
  // The pointer leaves createdNodes before the field is destroyed, so the list keeps no dangling
  // entry. The search cannot miss, because findNode was asked for created nodes only.
  createdNodes.erase(std::find(createdNodes.begin(), createdNodes.end(), f));
  destroyField(f);
}

void kwRecordFieldList::destroyField(anynode* f) {
  // The notice goes out while the field still exists, as it carries the pointer; destroy must stay
  // last.
  AnyNode(reinterpret_cast<anynode*>(record)).notifyWithData(changeid::kFieldDeleted, f, 1);
  record->recFlags |= 0x01;
  AnyNode(f).destroy();
}

void kwRecordFieldList::renameNode(anynode* node, const IString& name) {
  if (!node) return;
  // Renamed, the placeholder would be a second field of a name the user's
  // own field has: the placeholder goes and the name stays the user's field's.
  ND_Field* other = record ? RecordNode(record).field(IString::strip(name)) : nullptr;
  if (other && reinterpret_cast<anynode*>(other) != node) {
    const auto made = std::find(createdNodes.begin(), createdNodes.end(), node);
    // A node this source did not create is neither destroyed nor renamed when the name is taken.
    if (made == createdNodes.end()) return;
    createdNodes.erase(made);
    destroyField(node);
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
