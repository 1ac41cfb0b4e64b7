// Indicator conditions, named indicator sets and reference information as
// node classes.
#include "forms/formmodel/indicatornodes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "base/toolbase.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"

namespace {

enum EntryKind : char { kAnd = 1, kOr = 2, kAndNot = 3, kOrNot = 5 };
constexpr unsigned kGridSize = 9;
constexpr unsigned kOrWordText = 10299;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isOr(char kind) { return kind == kOr || kind == kOrNot; }
bool isNot(char kind) { return kind == kAndNot || kind == kOrNot; }

int indicatorNumber(const char* digits) {
  return isDigit(digits[0]) && isDigit(digits[1]) ? (digits[0] - '0') * 10 + (digits[1] - '0') : 0;
}

// Frees an indicator list: its entries, then the record.
void freeList(ND_File* file, ND_Ind* list) {
  if (!list || !file) return;
  if (list->indEntries) ND_Dlt(file, list->indEntries);
  ND_Rmv(file, list, nullptr);
}

IString orWord() {
  try {
    return RString(kOrWordText);
  } catch (const IException&) {
    return IString("OR");
  }
}

}  // namespace

// ---- IndicatorNode ---------------------------------------------------------

IndicatorNode::ConditionIndicator::ConditionIndicator(const char* digits, char negateChar) {
  negate = negateChar;
  number[0] = digits ? digits[0] : ' ';
  number[1] = digits && digits[0] ? digits[1] : ' ';
  if (negate == ' ' && number[0] == ' ' && number[1] == ' ') return;
  if (negate == ' ' && (number[0] == 'N' || number[0] == 'n') && isDigit(number[1])) {
    negate = 'N';
    number[0] = '0';
  }
  if (number[0] == ' ' && isDigit(number[1])) number[0] = '0';
  if (negate == 'n') negate = 'N';
  const bool valid = (negate == ' ' || negate == 'N') && isDigit(number[0]) && isDigit(number[1]) &&
                     !(number[0] == '0' && number[1] == '0');
  if (!valid) negate = number[0] = number[1] = ' ';
}

IndicatorNode::DisplaysizeIndicator::DisplaysizeIndicator(DisplaySize size) : value(size) {
  if (size != kPrimarySize) return;
  const bool second = QryFilDftDSZ(AnyNode::designFile(), nullptr) == 1;
  columns = second ? 132 : 80;
  rows = second ? 27 : 24;
}

IndicatorNode::IndicatorNode(anynode* node, anynode* parent, AnynodeObserver* observer, UndoStack* undo,
                             int autoDelete)
    : AnyNode(node, observer, undo, autoDelete), indNode(node), indParent(parent) {}

// ---- ConditionIndicatorNode ------------------------------------------------

ConditionIndicatorNode::ConditionIndicatorNode(ND_Ind* record, anynode* parent, AnynodeObserver* observer,
                                               UndoStack* undo, int autoDelete)
    : IndicatorNode(reinterpret_cast<anynode*>(record), parent, observer, undo, autoDelete) {
  std::memset(packed, ' ', sizeof packed);
}

ConditionIndicatorNode* ConditionIndicatorNode::createIndicatorNode(unsigned count, char* entries) {
  auto* record = static_cast<ND_Ind*>(ND_Add(AnyNode::designFile(), nullptr, NT_IND));
  if (!record) CommonView::throwOutOfMemory();
  record->indCount = static_cast<int16_t>(count);
  record->indEntries = entries;
  return new ConditionIndicatorNode(record, nullptr);
}

void ConditionIndicatorNode::expand() {
  expanded = 0;
  for (auto& row : grid)
    for (auto& cell : row) cell = ConditionIndicator();
  if (!indNode) {
    indNode = static_cast<anynode*>(ND_Add(AnyNode::designFile(), nullptr, NT_IND));
    if (!indNode) CommonView::throwOutOfMemory();
  }
  const auto* record = reinterpret_cast<ND_Ind*>(indNode);
  unsigned r = 0, c = 0;
  for (int i = 0; record->indEntries && i < record->indCount; ++i) {
    const char* e = record->indEntries + 3 * i;
    if (isOr(e[0]) && i > 0) {
      ++r;
      c = 0;
    }
    if (c >= kGridSize) throw "void _Export ConditionIndicatorNode::expand(void) -- too many indicators in condition";
    if (r >= kGridSize) throw "void _Export ConditionIndicatorNode::expand(void) -- too many conditions";
    ConditionIndicator& cell = grid[r][c++];
    cell.negate = isNot(e[0]) ? 'N' : ' ';
    cell.number[0] = e[1];
    cell.number[1] = e[2];
  }
  expanded = 1;
  compressed = 0;
}

void ConditionIndicatorNode::compress() {
  if (!expanded) expand();
  std::memset(packed, ' ', sizeof packed);
  entryCount = 0;
  for (unsigned r = 0; r < kGridSize; ++r) {
    bool firstOfRow = true;
    for (unsigned c = 0; c < kGridSize; ++c) {
      const ConditionIndicator& cell = grid[r][c];
      if (cell.isBlank()) continue;
      char kind = cell.negate == 'N' ? kAndNot : kAnd;
      if (r > 0 && firstOfRow) kind = cell.negate == 'N' ? kOrNot : kOr;
      firstOfRow = false;
      char* e = packed + 3 * entryCount++;
      e[0] = kind;
      e[1] = cell.number[0];
      e[2] = cell.number[1];
    }
  }
  compressed = 1;
}

IString ConditionIndicatorNode::asString() {
  const auto* record = reinterpret_cast<ND_Ind*>(indNode);
  if (!record) return IString();
  const char* entries = record->indEntries;
  int count = record->indCount;
  if (expanded) {
    if (!compressed) compress();
    entries = packed;
    count = static_cast<int>(entryCount);
  }
  std::string out;
  const std::string orText = orWord().str();
  int n = 0;
  for (int i = 0; entries && i < count; ++i) {
    const char* e = entries + 3 * i;
    switch (e[0]) {
      case kAnd: out += ' '; ++n; break;
      case kOr: out += " " + orText + " "; n = 0; break;
      case kAndNot:
        if (n == 0) out += ' ';
        out += 'N';
        ++n;
        break;
      case kOrNot: out += " " + orText + "N"; n = 0; break;
      default: break;
    }
    out.append(e + 1, 2);
    if (n % 3 == 0 && i + 1 < count) n = 0;
  }
  return IString(out);
}

int ConditionIndicatorNode::evaluate(ND_IndSet* set) {
  char on[100];
  const char base = set && (set->setFlags & IS_DEFAULT_ON) ? 1 : 0;
  std::memset(on, base, sizeof on);
  const ND_Ind* listed = set ? set->setIndicators : nullptr;
  for (int i = 0; listed && listed->indEntries && i < listed->indCount; ++i)
    if (int n = indicatorNumber(listed->indEntries + 3 * i + 1)) on[n] = static_cast<char>(!base);
  const auto* record = reinterpret_cast<ND_Ind*>(indNode);
  if (!record || record->indCount < 1 || !record->indEntries) return 1;
  int v = 1;
  for (int i = 0; i < record->indCount; ++i) {
    const char* e = record->indEntries + 3 * i;
    if (v == 1 && isOr(e[0])) break;
    // An indicator outside 01-99 counts as off.
    int state = on[indicatorNumber(e + 1)] && indicatorNumber(e + 1) ? 1 : 0;
    if (isNot(e[0])) state = !state;
    v = isOr(e[0]) ? (v || state) : (v && state);
  }
  return v;
}

IndicatorNode::ConditionIndicator ConditionIndicatorNode::conditionIndicator(unsigned row, unsigned cell) {
  if (!expanded) expand();
  return row < kGridSize && cell < kGridSize ? grid[row][cell] : ConditionIndicator();
}

int ConditionIndicatorNode::setConditionIndicator(unsigned row, unsigned cell, ConditionIndicator& indicator) {
  if (row >= kGridSize || cell >= kGridSize) return 0;
  if (!expanded) expand();
  grid[row][cell] = indicator;
  compressed = 0;
  return 1;
}

void ConditionIndicatorNode::setIndicatorsToParent(anynode* parent) {
  if (!parent) parent = indParent;
  if (!parent) return;
  compress();
  ND_File* file = AnyNode::designFile();
  char* block = nullptr;
  if (entryCount) {
    block = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(entryCount * 3)));
    if (!block) return;
    if (!indNode) {
      indNode = static_cast<anynode*>(ND_Add(file, nullptr, NT_IND));
      if (!indNode) {
        ND_Dlt(file, block);
        return;
      }
    }
  }
  auto* record = reinterpret_cast<ND_Ind*>(indNode);
  if (record && record->indEntries) ND_Dlt(file, record->indEntries);
  if (entryCount) {
    record->indEntries = block;
    record->indCount = static_cast<int16_t>(entryCount);
    record->indFlags |= 0x01;
    std::memcpy(block, packed, entryCount * 3);
  } else if (record) {
    record->indEntries = nullptr;
    ND_Rmv(file, record, nullptr);
    indNode = nullptr;
  }
  expanded = compressed = 0;
  if (parent->nodeType == NT_FIELD) setIndicatorsToField(reinterpret_cast<ND_Field*>(parent));
  if (parent->nodeType == NT_KEYWORD) setIndicatorsToKeyword(reinterpret_cast<ND_Keyword*>(parent));
}

void ConditionIndicatorNode::setIndicatorsToField(ND_Field* field) {
  field->fieldIndicators = reinterpret_cast<ND_Ind*>(indNode);
  AnyNode node(reinterpret_cast<anynode*>(field));
  node.setChanged();
  node.notifyWithData(changeid::kConditionChanged, field, 1);
}

void ConditionIndicatorNode::setIndicatorsToKeyword(ND_Keyword* keyword) {
  keyword->condKind = indNode ? COND_INDICATORS : COND_NONE;
  keyword->condition.ind = reinterpret_cast<ND_Ind*>(indNode);
  AnyNode node(reinterpret_cast<anynode*>(keyword));
  node.notifyWithData(changeid::kConditionChanged, keyword, 1);
  node.setChanged();
  KeywordNode(keyword).notifyParent();
}

// ---- KwdDSZIndicatorNode ---------------------------------------------------

KwdDSZIndicatorNode::KwdDSZIndicatorNode(unsigned displaySize, anynode* parent, AnynodeObserver* observer,
                                         UndoStack* undo, int autoDelete)
    : IndicatorNode(nullptr, parent, observer, undo, autoDelete), size(displaySize) {}

IString KwdDSZIndicatorNode::asString() {
  if (size == 0) return IString("*DS3");
  if (size == 1) return IString("*DS4");
  return IString();
}

void KwdDSZIndicatorNode::setIndicatorsToKeyword(ND_Keyword* keyword) {
  keyword->condKind = COND_DSPSIZ;
  keyword->condition.dsz = static_cast<uint16_t>(size);
  AnyNode node(reinterpret_cast<anynode*>(keyword));
  node.notifyWithData(changeid::kConditionChanged, keyword, 1);
  node.setChanged();
}

// ---- The design page's state ----------------------------------------------

constexpr const char* kErrorLog = "ZOLERROR.LOG";

const DesignPageState& designPage() {
  static DesignPageState state;
  static bool bound = false;
  if (bound) return state;
  bound = true;
  // Kept loaded for the process; a failed load or entry is written to the
  // error log, and the page then has no current entry or group.
  static DynamicLinkLibrary library("layoutdraw", MsgInfo::styleLogFile, nullptr, IString(), 0, kErrorLog);
  if (!library.isOK()) return state;
  const auto bind = [](const char* name, auto& entry) {
    void (*address)() = nullptr;
    if (library.LoadProc(name, address, MsgInfo::styleLogFile, nullptr, IString(), 0, kErrorLog))
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
  };
  bind("ignoreConditioning__11DesignModelFv", state.ignoreConditioning);
  bind("displaySize__11DesignModelFv", state.displaySize);
  bind("group__11DesignModelFv", state.group);
  bind("pCurrentRls__11DesignModelFv", state.currentRls);
  return state;
}

// ---- IndicatorSetNode ------------------------------------------------------

IndicatorSetNode::IndicatorSetNode(ND_IndSet* set, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNode(reinterpret_cast<anynode*>(set), observer, undo, autoDelete), indSet(set) {
  namedNode = 1;
}

IString IndicatorSetNode::name() { return indSet ? IString(indSet->indSetName) : IString(); }

ND_IndSet* IndicatorSetNode::createIndicatorSetNode(IString setName, IndicatorSet set, int staged) {
  ND_File* file = AnyNode::designFile();
  auto* record = reinterpret_cast<ND_IndSet*>(createNode(reinterpret_cast<anynode*>(file), NT_INDSET, file));
  record->setFlags = static_cast<uint8_t>(record->setFlags & ~(IS_STAGED | IS_REMOVED | IS_STAGED_DEFAULT_ON));
  record->setFlags = static_cast<uint8_t>((record->setFlags & ~IS_NEW) | ((staged & 1) ? IS_NEW : 0));
  record->setPendingIndicators = nullptr;
  record->setPendingName[0] = '\0';
  IndicatorSetNode node(record);
  node.setName(setName, 1);
  node.setInds(set, staged);
  return record;
}

IndicatorSetNode::IndicatorSet IndicatorSetNode::getInds(int staged) {
  const ND_Ind* list = indSet ? indSet->setIndicators : nullptr;
  int bit = indSet && (indSet->setFlags & IS_DEFAULT_ON) ? 1 : 0;
  if (staged == 1 && indSet && indSet->setPendingIndicators) {
    list = indSet->setPendingIndicators;
    bit = (indSet->setFlags & IS_STAGED_DEFAULT_ON) ? 1 : 0;
  }
  indicators.defaultOn = bit;
  std::memset(indicators.states, bit, sizeof indicators.states);
  for (int i = 0; list && list->indEntries && i < list->indCount; ++i)
    if (int n = indicatorNumber(list->indEntries + 3 * i + 1)) indicators.states[n - 1] = bit ? 0 : 1;
  return indicators;
}

int IndicatorSetNode::setInds(IndicatorSet& set, int staged) {
  ND_File* file = AnyNode::designFile();
  auto* list = static_cast<ND_Ind*>(ND_Add(file, nullptr, NT_IND));
  auto* entries = static_cast<char*>(ND_Crt(file, 297));
  if (!list || !entries) {
    if (list) ND_Rmv(file, list, nullptr);
    if (entries) ND_Dlt(file, entries);
    showDesignerMessage(msgid::kOutOfMemory);
    return 0;
  }
  list->indEntries = entries;
  for (int i = 1; i <= 99; ++i) {
    if (set.states[i - 1] != 1) continue;
    char* e = entries + 3 * list->indCount++;
    e[0] = kAnd;
    e[1] = static_cast<char>('0' + i / 10);
    e[2] = static_cast<char>('0' + i % 10);
  }
  if (staged == 1) {
    indSet->setFlags = static_cast<uint8_t>((indSet->setFlags & ~IS_STAGED_DEFAULT_ON) | (set.defaultOn ? IS_STAGED_DEFAULT_ON : 0));
    freeList(file, indSet->setPendingIndicators);
    indSet->setPendingIndicators = list;
    indSet->setFlags |= IS_STAGED;
  } else {
    indSet->setFlags = static_cast<uint8_t>((indSet->setFlags & ~IS_DEFAULT_ON) | (set.defaultOn ? IS_DEFAULT_ON : 0));
    freeList(file, indSet->setIndicators);
    indSet->setIndicators = list;
  }
  getInds(staged);
  return 1;
}

ConditionIndicatorNode* IndicatorSetNode::getFirstIndicator() {
  ND_IndSet* set = current();
  if (!set || !set->setIndicators) return nullptr;
  const ND_Ind* list = set->setIndicators;
  char first[3] = {kAnd, '0', '0'};
  if (set->setFlags & IS_DEFAULT_ON) {
    // The listed ones are off: the first number not listed is on.
    int n = 1;
    for (int i = 0; list->indEntries && i < list->indCount && indicatorNumber(list->indEntries + 3 * i + 1) == n; ++i) ++n;
    if (n > 99) return nullptr;
    first[1] = static_cast<char>('0' + n / 10);
    first[2] = static_cast<char>('0' + n % 10);
  } else {
    if (list->indCount < 1 || !list->indEntries) return ConditionIndicatorNode::createIndicatorNode(0, nullptr);
    std::memcpy(first, list->indEntries, 3);
  }
  auto* block = static_cast<char*>(ND_Crt(AnyNode::designFile(), 3));
  if (!block) CommonView::throwOutOfMemory();
  std::memcpy(block, first, 3);
  block[0] = kAnd;
  return ConditionIndicatorNode::createIndicatorNode(1, block);
}

ND_IndSet* IndicatorSetNode::current() {
  const DesignPageState& page = designPage();
  ND_RecLst* entry = page.currentRls ? page.currentRls() : nullptr;
  return entry ? entry->rlsIndSet : nullptr;
}

int IndicatorSetNode::setCurrent(ND_IndSet* set) {
  const DesignPageState& page = designPage();
  ND_RecLst* entry = page.currentRls ? page.currentRls() : nullptr;
  if (!entry) return 0;
  entry->rlsIndSet = set;
  notifyWithData(changeid::kCurrentIndSet, set, 0);
  return 1;
}

int IndicatorSetNode::isCurrent() { return indSet && current() == indSet ? 1 : 0; }

int IndicatorSetNode::isUsed() {
  FileNode file;
  for (unsigned long i = 0;; ++i) {
    ND_Group* g = file.group(i);
    if (!g) return 0;
    GroupNode group(g);
    for (unsigned long j = 0;; ++j) {
      ND_Record* r = group.record(j);
      if (!r) break;
      ND_RecLst* entry = group.findRecord(r, 0);
      if (entry && entry->rlsIndSet == indSet) return 1;
    }
  }
}

void IndicatorSetNode::markRemoved() {
  if (indSet) indSet->setFlags |= IS_REMOVED;
}

int IndicatorSetNode::processAllInds(int discard) {
  ND_File* file = AnyNode::designFile();
  void** head = file ? QryHdrPtr(file, NT_INDSET) : nullptr;
  ND_IndSet* set = head ? static_cast<ND_IndSet*>(*head) : nullptr;
  constexpr uint8_t kStagingBits = IS_STAGED | IS_NEW | IS_REMOVED | IS_STAGED_DEFAULT_ON;
  while (set) {
    ND_IndSet* following = set->next;
    const bool goes = discard == 1 ? (set->setFlags & IS_NEW) != 0 : (set->setFlags & IS_REMOVED) != 0;
    if (goes) {
      set->nodeFlags |= ND_DROPPED;
      freeList(file, set->setPendingIndicators);
      set->setPendingIndicators = nullptr;
      IndicatorSetNode(set).destroy(file);
    } else {
      if (discard != 1 && (set->setFlags & (IS_STAGED | IS_NEW))) {
        if (set->setPendingIndicators) {
          freeList(file, set->setIndicators);
          set->setIndicators = set->setPendingIndicators;
          set->setPendingIndicators = nullptr;
          set->setFlags = static_cast<uint8_t>((set->setFlags & ~IS_DEFAULT_ON) |
                                               ((set->setFlags & IS_STAGED_DEFAULT_ON) ? IS_DEFAULT_ON : 0));
        }
        if (set->setPendingName[0]) std::memcpy(set->indSetName, set->setPendingName, ND_NAME_LEN);
      }
      freeList(file, set->setPendingIndicators);
      set->setPendingIndicators = nullptr;
      set->setFlags = static_cast<uint8_t>(set->setFlags & ~kStagingBits);
      set->setPendingName[0] = '\0';
    }
    set = following;
  }
  return 1;
}

void IndicatorSetNode::notifyWithData(MNotifier::ChangeId change, void* data, int notifyMyself) {
  FileNode file;
  switch (change) {
    case changeid::kIndSetBack:
    case changeid::kIndSetDeleted:
      file.notifyGroups(change, data);
      file.notifyWithData(change, data, 0);
      return;
    case changeid::kIndSetChanged:
    case changeid::kIndSetRenamed: file.notifyGroups(change, data); return;
    case changeid::kCurrentIndSet: {
      const DesignPageState& page = designPage();
      if (ND_Group* g = page.group ? page.group() : nullptr) GroupNode(g).notifyWithData(change, indSet, 0);
      return;
    }
    // Announced on the set for its other observers; the announcing node
    // itself does not hear it, whatever the caller asked.
    default: AnyNode::notifyWithData(change, data, 0);
  }
}

// ---- ReferenceNode ---------------------------------------------------------

ReferenceNode::ReferenceNode(ND_Ref* r, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNode(reinterpret_cast<anynode*>(r), observer, undo, autoDelete), ref(r) {}

IString ReferenceNode::field() const { return ref ? IString(ref->refFieldName) : IString(); }
IString ReferenceNode::record() const { return ref ? IString(ref->refRecordName) : IString(); }
IString ReferenceNode::file() const { return ref ? IString(ref->refFileName) : IString(); }
IString ReferenceNode::library() const { return ref ? IString(ref->refLibrary) : IString(); }

IString ReferenceNode::asString() {
  if (!ref) return IString();
  return library() + IString("/") + file() + IString(" ") + record() + IString(" ") + field();
}
