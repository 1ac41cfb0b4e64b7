// The types file: named lists of item types, one section per kind of item.
#include <set>
#include <string>

#include "workbench/actionfile/actionfile.h"
#include "workbench/actionfile/internal.h"
#include "workbench/itemhelpers/safefile.h"

using namespace actionfile;

namespace {

// A keyword's position is also the index of its list in lists_: readIn() stores by it and
// typeLines() casts it to TypesList, so the keywords and that enumeration must keep the same
// order.
constexpr const char* kSectionKeywords[6] = {"LOCAL:", "MEMBER:", "CENDRIX:",
                                             "PLXPRJ:", "PLXGRP:", "PLXPRT:"};

bool isWordOf(const IString& text, const IString& word) {
  for (unsigned i = 1, n = text.numWords(); i <= n; ++i)
    if (text.word(i) == word) return true;
  return false;
}

// True when expanding `types` can reach a list that is already on `path`.
bool reachesCycle(LinkedListOfPtrsToStringKeys* list, const IString& types,
                  std::set<std::string>& path) {
  // `path` holds the lists being expanded from the start down to here. It comes back as it was
  // handed in, which lets flattenTypes() pass the same set on to expandOnce().
  for (unsigned i = 1, n = types.numWords(); i <= n; ++i) {
    const IString word = types.word(i);
    // Words and characters count from 1, so word[1] is the first character; a leading '<' marks a
    // reference to another list.
    if (word[1] != '<') continue;
    auto* found = static_cast<TypesListItem*>(list->find(word));
    if (!found) continue;
    if (path.count(word.str())) return true;
    path.insert(word.str());
    const bool cyclic = reachesCycle(list, found->getTypes(), path);
    // Leaving the name in would report a cycle for two lists that merely share a third: <A> naming
    // <B> and <C>, both naming <D>, is no cycle.
    path.erase(word.str());
    if (cyclic) return true;
  }
  return false;
}

// Every type reachable from `types`, references resolved depth first; a
// reference to a list already being expanded is dropped.
void expandOnce(LinkedListOfPtrsToStringKeys* list, const IString& types,
                std::set<std::string>& path, IString& out) {
  for (unsigned i = 1, n = types.numWords(); i <= n; ++i) {
    const IString word = types.word(i);
    if (word[1] != '<') {
      out += " " + word;
      continue;
    }
    auto* found = static_cast<TypesListItem*>(list->find(word));
    if (!found || path.count(word.str())) continue;
    path.insert(word.str());
    expandOnce(list, found->getTypes(), path, out);
    path.erase(word.str());
  }
}

}  // namespace

// ---------------------------------------------------------------------------

TypesListItem::TypesListItem(const IString& name, const IString& types, const int nested)
    : ByStringLinkedClass(name), types_(types), nested_(nested) {}

TypesListItem::~TypesListItem() = default;

// Merges rather than replaces: words of `other` not yet present are appended in their order, so
// "*CPP *H" changed with "*H *RC" becomes "*CPP *H *RC". Returns 0 only when key and types are
// both equal already.
int TypesListItem::change(TypesListItem other) {
  if (key == other.key && types_ == other.types_) return 0;
  key = other.key;
  IString merged = types_;
  for (unsigned i = 1, n = other.types_.numWords(); i <= n; ++i) {
    const IString word = other.types_.word(i);
    if (!isWordOf(merged, word)) merged += " " + word;
  }
  if (isWordOf(merged, "<ALL>")) merged = "<ALL>";
  types_ = merged;
  return 1;
}

// ---------------------------------------------------------------------------

TypesCollection::TypesCollection() = default;

TypesCollection::TypesCollection(const IString& fileName) : name_(fileName) {}

TypesCollection::~TypesCollection() = default;

TypesListItem* TypesCollection::first(TypesList list) {
  if (list > PlxPrtTypes) return nullptr;
  return static_cast<TypesListItem*>(lists_[list].first());
}

TypesListItem* TypesCollection::next(TypesList list) {
  if (list > PlxPrtTypes) return nullptr;
  return static_cast<TypesListItem*>(lists_[list].next());
}

int TypesCollection::readIn(const int flatten) {
  errorLine_ = 0;
  nbrTypes_ = 0;
  fileStatus_ = {};
  cyclicTypeList_ = IString();

  InFile in;
  in.setSkipDoubleSlashLines();
  if (name_.empty() || !in.open(name_)) {
    if (shippedCopyTried_ || name_.empty()) return kActionFileCannotOpen;
    // The shipped copy keeps its fixed name whatever the user's file is called.
    copyShipped(shippedPath(kTypesFile), name_);
    // Set before the retry, so a second failure to open returns kActionFileCannotOpen instead of
    // recursing again.
    shippedCopyTried_ = 1;
    return readIn(flatten);
  }
  IString line;
  int lineNumber = 0;
  if (!nextLine(in, line, lineNumber) || line.numWords() > 3 || line.word(1) != "TYPE:" ||
      line.word(2) != "MERROW_TYPES")
    return kActionFileBadHeader;
  version_ = line.word(3);
  // Cleared only once the header has been accepted, so a file that cannot be opened or has a bad
  // header leaves the earlier entries in the lists.
  for (auto& list : lists_) list.dltAll();
  bool nested[6] = {};
  int result = kActionFileOk;
  while (nextLine(in, line, lineNumber)) {
    const IString keyword = line.word(1);
    int section = -1;
    for (int i = 0; i < 6; ++i)
      if (keyword == kSectionKeywords[i]) section = i;
    // Reading stops at the first unknown keyword; the entries before it stay, but no file status
    // is taken and nothing is flattened.
    if (section < 0) {
      errorLine_ = lineNumber;
      result = kActionFileUnknownKey;
      break;
    }
    const IString types = line.numWords() >= 3 ? line.subString(line.indexOfWord(3)) : IString();
    // indexOf() gives a position from 1, or 0 when there is no '<': "*CPP <H>" yields 6. The item
    // keeps it as its nested mark.
    const int firstReference = int(types.indexOf('<'));
    lists_[section].add(new TypesListItem(line.word(2), types, firstReference));
    if (firstReference) nested[section] = true;
    ++nbrTypes_;
  }
  in.close();
  if (result == kActionFileOk) {
    takeStatus(name_, fileStatus_);
    if (flatten)
      for (int i = 0; i < 6; ++i)
        if (nested[i]) flattenTypes(&lists_[i]);
  }
  return result;
}

// Returns 1 when a read was attempted, even a failed one, whose code goes to `rc`. A status that
// cannot be taken counts as unchanged, with `rc` 0.
int TypesCollection::readInIfChanged(long* rc, const int flatten) {
  if (rc) *rc = 0;
  struct stat now {};
  if (!takeStatus(name_, now) || sameStatus(now, fileStatus_)) return 0;
  const long result = readIn(flatten);
  if (rc) *rc = result;
  return 1;
}

// Writes the types as the items hold them: after a flattening readIn() the references are already
// replaced by what they stood for.
IString TypesCollection::typeLines() {
  IString out;
  for (int i = 0; i < 6; ++i)
    for (auto* item = first(TypesList(i)); item; item = next(TypesList(i)))
      out += IString(kSectionKeywords[i]) + " " + item->getName() + " " + item->getTypes() + "\n";
  return out;
}

int TypesCollection::writeTypesToFile(LinkedListOfPtrsToStringKeys* list, const IString keyword,
                                      ofstream* out) {
  for (auto* item = static_cast<TypesListItem*>(list->first()); item;
       item = static_cast<TypesListItem*>(list->next()))
    if (out) *out << (keyword + " " + item->getName() + " " + item->getTypes() + "\n").str();
  return 1;
}

int TypesCollection::writeOut() {
  if (name_.empty()) return kActionFileCannotOpen;
  const IString text = "//\n// Merrow Types File \n//\nTYPE: MERROW_TYPES " +
                       IString(kActionFileLevel) + "\n" + typeLines();
  wbfile::UpdateLock lock(name_.str());
  return wbfile::writeWhole(name_.str(), text.str()) ? kActionFileOk : kActionFileCannotOpen;
}

TypesListItem* TypesCollection::isInCollection(TypesListItem item, TypesList list) {
  if (list > PlxPrtTypes) return nullptr;
  return static_cast<TypesListItem*>(lists_[list].find(item.getName()));
}

// With `replace` set an existing entry is merged through change(); without it the entry stays
// untouched and the result is 0.
int TypesCollection::addType(TypesListItem item, int replace, TypesList list) {
  if (list > PlxPrtTypes) return 0;
  TypesListItem* found = isInCollection(item, list);
  if (found) return replace ? found->change(item) : 0;
  lists_[list].add(new TypesListItem(item.getName(), item.getTypes(), 0));
  return 1;
}

// Resolves one level per call and drops references to unknown names. "A <B>" with <B> holding "C
// <D>" becomes "A C <D>", and the nonzero return, the position of the remaining '<', asks for
// another round.
int TypesCollection::substituteNamedTypes(LinkedListOfPtrsToStringKeys* list, IString& types) {
  IString result;
  for (unsigned i = 1, n = types.numWords(); i <= n; ++i) {
    const IString word = types.word(i);
    if (word[1] == '<') {
      if (auto* found = static_cast<TypesListItem*>(list->find(word)))
        result += " " + found->getTypes();
    } else {
      result += " " + word;
    }
  }
  types = result;
  return int(types.indexOf('<'));
}

void TypesCollection::flattenTypes(LinkedListOfPtrsToStringKeys* list) {
  for (ByStringLinkedClass* node = list->first(); node; node = node->next) {
    auto* item = static_cast<TypesListItem*>(node);
    if (!item->hasNestedTypes()) continue;
    std::set<std::string> path{item->getName().str()};
    // Also true for a list that merely leads into a cycle. With <A> = "X <B>" and <B> = "Y <A>",
    // <A> becomes "X Y"; <B> then meets an <A> free of references and ends as "Y X Y".
    if (reachesCycle(list, item->getTypes(), path)) {
      // A list that reaches itself would never lose its last reference.
      if (cyclicTypeList_.empty()) cyclicTypeList_ = item->getName();
      IString expanded;
      expandOnce(list, item->getTypes(), path, expanded);
      item->setTypes(expanded);
      continue;
    }
    // getTypes() hands out the item's own string, which each pass rewrites in place until no '<'
    // is left.
    while (substituteNamedTypes(list, item->getTypes())) {
    }
  }
}
