// Key fields, host file names, group entries and node lists.
#include "forms/formmodel/keynode.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/indicatornodes.h"

// Each node class here is a thin view: it casts the generic node pointer to one record type and
// reads or writes that record in place, so it holds no copy that could go stale. A key made from a
// field is hung on the field's record and finds its field again by name. A group entry tests
// conditions against its own indicator set. The name parser stands apart, as it works on text and
// touches no node.
KeyNode::KeyNode(ND_Key* key, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithKeywords(reinterpret_cast<anynode*>(key), observer, undo, autoDelete) {
  namedNode = 1;
}

// The base gets no node because the key does not exist yet, so setPnode has to run before
// handleNotifications. The record is marked and told last, when the key already carries its record
// and name.
KeyNode::KeyNode(ND_Field* f, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithKeywords(nullptr, observer, undo, autoDelete) {
  namedNode = 1;
  auto* key = reinterpret_cast<ND_Key*>(createNode(reinterpret_cast<anynode*>(f->fieldRecord), NT_KEY, designFile()));
  setPnode(reinterpret_cast<anynode*>(key));
  key->keyRecord = f->fieldRecord;
  std::snprintf(key->keyName, ND_NAME_LEN, "%s", f->fieldName);
  if (observer) handleNotifications();
  SetRecChanged(f->fieldRecord, 1);
  AnyNode(reinterpret_cast<anynode*>(f->fieldRecord)).notifyWithData(changeid::kKeyBack, key, 1);
}

anynode* KeyNode::parentNode() {
  ND_Key* k = *this;
  return k ? reinterpret_cast<anynode*>(k->keyRecord) : nullptr;
}

ND_Comment* KeyNode::cmtPtr() {
  ND_Key* k = *this;
  return k ? k->keyComments : nullptr;
}

void KeyNode::setCmtPtr(ND_Comment* first) {
  if (ND_Key* k = *this) k->keyComments = first;
}

int KeyNode::isDEC() { return firstKeyword() && findKeyword(TK_PF_DESCEND) ? 1 : 0; }

// The key stores a name, not a field pointer, so the answer depends on that name still matching a
// field of the record.
ND_Field* KeyNode::field() {
  ND_Key* k = *this;
  return k ? QryFldPtr(k->keyRecord, k->keyName) : nullptr;
}

void DBName::parse(IString& alias, IString& part1, IString& part2, IString& part3, IString& part4) {
  IString* parts[] = {&part1, &part2, &part3, &part4};
  alias = IString();
  for (IString* p : parts) *p = IString();
  const std::string& text = text_;
  const size_t open = text.find('<');
  const size_t close = text.find('>');
  // A ">" before "<", or a "<" without ">", is no name.
  if (open != std::string::npos && (close == std::string::npos || close < open)) return;
  // "<A>LIB/FILE" gives alias A, then LIB and FILE. A ">" alone still starts the parts behind it
  // and leaves the alias empty.
  size_t from = 0;
  if (close != std::string::npos) {
    if (open != std::string::npos) alias = IString(text.substr(open + 1, close - open - 1));
    from = close + 1;
  }
  for (IString* p : parts) {
    if (from > text.size()) break;
    const size_t slash = text.find('/', from);
    *p = IString(text.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (slash == std::string::npos) break;
    // With "A/B/C/D/E" the fourth part is D and E is dropped.
    from = slash + 1;
  }
}

void GroupRecordNode::setIndicatorSet(unsigned n) { entry()->rlsIndSet = FileNode().indicatorSet(n); }

int GroupRecordNode::isConditionedOn(ND_Ind* condition) {
  ND_IndSet* set = entry()->rlsIndSet;
  if (!condition || !set || !set->setIndicators || set->setIndicators->indCount < 1) return 1;
  return ConditionIndicatorNode(condition, nullptr).evaluate(set);
}

// Only an indicator condition may be read through condition.ind, so the kind is checked first;
// other kinds count as holding.
int GroupRecordNode::isKeywordConditionedOn(ND_Keyword* keyword) {
  return keyword->condKind == COND_INDICATORS ? isConditionedOn(keyword->condition.ind) : 1;
}

void GroupAnythingNode::linkNode(anynode* node) {
  ND_NodeList* l = list();
  if (!node || !l) return;
  switch (node->nodeType) {
    case NT_RECORD: l->nlRecord = reinterpret_cast<ND_Record*>(node); break;
    case NT_FIELD: l->nlField = reinterpret_cast<ND_Field*>(node); break;
    case NT_KEYWORD: l->nlKeyword = reinterpret_cast<ND_Keyword*>(node); break;
    case NT_HELP: l->nlHelp = reinterpret_cast<ND_Help*>(node); break;
    case NT_KEY: l->nlKey = reinterpret_cast<ND_Key*>(node); break;
    case NT_GROUP: l->nlGroup = reinterpret_cast<ND_Group*>(node); break;
    default: break;
  }
}

// Clears the node slots but leaves nlParent, which parentNode reads.
void GroupAnythingNode::initialize(anynode* node) {
  ND_NodeList* l = list();
  if (!l) return;
  l->nlRecord = nullptr;
  l->nlField = nullptr;
  l->nlKeyword = nullptr;
  l->nlHelp = nullptr;
  l->nlGroup = nullptr;
  l->nlKey = nullptr;
  if (node) linkNode(node);
}
