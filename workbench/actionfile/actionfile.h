// actionfile: the actions files (one per action level), the types file that
// names lists of item types, and their refresh from the shipped copies of
// the installed release; with the name-keyed item lists they are kept in.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

using std::ofstream;

// ---------------------------------------------------------------------------
// Name-keyed item lists

// Base of every item kept in a list under a name.
class PLAT_EXPORT ByStringLinkedClass {
public:
  ByStringLinkedClass() = default;
  explicit ByStringLinkedClass(const IString& key) : key(key) {}
  ByStringLinkedClass(const ByStringLinkedClass& other) = default;
  ByStringLinkedClass& operator=(const ByStringLinkedClass& other) = default;
  virtual ~ByStringLinkedClass();

  ByStringLinkedClass* next = nullptr;
  ByStringLinkedClass* previous = nullptr;
  IString key;
};

// An ordered, owning, doubly linked list of name-keyed items with one
// walking position shared by every walker.
class PLAT_EXPORT LinkedListOfPtrsToStringKeys {
public:
  LinkedListOfPtrsToStringKeys() = default;
  LinkedListOfPtrsToStringKeys(const LinkedListOfPtrsToStringKeys&) = delete;
  LinkedListOfPtrsToStringKeys& operator=(const LinkedListOfPtrsToStringKeys&) = delete;
  ~LinkedListOfPtrsToStringKeys();

  void add(ByStringLinkedClass* item);
  // Unlinks and destroys the item.
  void dlt(ByStringLinkedClass* item);
  void dltAll();
  // The first item with exactly this key; does not move the position.
  ByStringLinkedClass* find(const IString& key) const;
  ByStringLinkedClass* first();
  ByStringLinkedClass* next();
  void setCurrent(ByStringLinkedClass* item) { current_ = item; }
  int count() const { return count_; }
  int wasChanged() const { return changed_; }
  void setChanged(const int flag) { changed_ = flag; }

private:
  ByStringLinkedClass* first_ = nullptr;
  ByStringLinkedClass* last_ = nullptr;
  ByStringLinkedClass* current_ = nullptr;
  int changed_ = 0;
  int count_ = 0;
};

// ---------------------------------------------------------------------------
// Result codes of the file readers and writers

constexpr int kActionFileOk = 0;
constexpr int kActionFileCannotOpen = 1151;  // cannot be opened or written
constexpr int kActionFileUnknownKey = 1156;  // a line with an unknown key
constexpr int kActionFileBadHeader = 1157;   // the header line is missing or wrong

// The release level the writers put in the header, and of the shipped files.
constexpr const char* kActionFileLevel = "V5R1M0";
// The older level whose user actions are kept unless they run the product's
// own commands.
constexpr const char* kActionFileLevelV3 = "V3R7M0";

// File names of the actions files and the types file.
constexpr const char* kProjectActionsFile = "ZOLACTPR.WAC";
constexpr const char* kLocalActionsFile = "ZOLACTFL.WAC";
// An older name of the local-files actions file, still read where the
// current one does not exist yet.
constexpr const char* kLocalActionsFileOldName = "actionfile.WAC";
constexpr const char* kMemberActionsFile = "ZOLACTFM.WAC";
constexpr const char* kObjectActionsFile = "ZOLACTFO.WAC";
constexpr const char* kPlxProjectActionsFile = "ZOLACTFJ.WAC";
constexpr const char* kPlxGroupActionsFile = "ZOLACTFG.WAC";
constexpr const char* kPlxPartActionsFile = "ZOLACTFP.WAC";
constexpr const char* kTypesFile = "ZOLTYPES.WAC";
// The log of a refresh, in the temporary directory.
constexpr const char* kUpdateLogFile = "UPDWPJA.LOG";

namespace wbfile {
class UpdateLock;
}

// Held by a tool across its read-change-write of an actions or types file
// (readIn, the changes, writeOut), so that another tool's write or refresh
// of the files of that directory waits for it. The readers, the writers and
// the refresh take it themselves; a holder may call them. An actions
// collection written without it still loses nothing: its writeOut merges
// what another tool wrote since the collection's read.
class PLAT_TEST_EXPORT ActionFileLock {
public:
  explicit ActionFileLock(const IString& fileName);
  ActionFileLock(const ActionFileLock&) = delete;
  ActionFileLock& operator=(const ActionFileLock&) = delete;
  ~ActionFileLock();

private:
  std::unique_ptr<wbfile::UpdateLock> lock_;
};

// The settings directory (MERROWINIDIR) and the folder of the shipped files
// in it, without a trailing separator.
PLAT_EXPORT IString actionFileSettingsDir();
IString shippedFilesDir();

// ---------------------------------------------------------------------------
// Actions

class PLAT_EXPORT ActionsListItem : public ByStringLinkedClass {
public:
  explicit ActionsListItem(const IString& name);
  ActionsListItem(const ActionsListItem& other) = default;
  ~ActionsListItem() override;

  IString& getName() { return key; }
  void setName(const IString& v) { key = v; }
  IString& getCommand() { return command_; }
  void setCommand(const IString& v) { command_ = v; }
  IString& getComment() { return comment_; }
  void setComment(const IString& v) { comment_ = v; }
  IString& getTypes() { return types_; }
  void setTypes(const IString& v) { types_ = v; }
  int getPrompt() const { return prompt_; }
  void setPrompt(const int v) { prompt_ = v; }
  int getRefresh() const { return refresh_; }
  void setRefresh(const int v) { refresh_ = v; }
  int getRemote() const { return remote_; }
  void setRemote(const int v) { remote_ = v; }
  int getAllTypes() const { return allTypes_; }
  void setAllTypes(const int v) { allTypes_ = v; }
  int inPopup() const { return inPopup_; }
  void setInPopup(const int v) { inPopup_ = v; }
  void clearInPopup() { inPopup_ = 0; }
  int getVantrelShipped() const { return vantrelShipped_; }
  void setVantrelShipped(const int v) { vantrelShipped_ = v; }
  int getChanged() const { return changed_; }
  void setChanged(const int v) { changed_ = v; }
  int getCollect() const { return collect_; }
  void setCollect(const int v) { collect_ = v; }

  // Takes name, command, comment, types and the prompt, refresh, remote and
  // collect flags of `other`; 1 (and the changed flag set) when any differed.
  int change(ActionsListItem other);

private:
  IString command_;
  IString comment_;
  IString types_;
  int prompt_ = 0;
  int refresh_ = 0;
  int remote_ = 0;
  int allTypes_ = 0;
  int inPopup_ = 0;
  int vantrelShipped_ = 0;
  int changed_ = 0;
  int collect_ = 0;
};

class PLAT_EXPORT ActionsCollection {
public:
  ActionsCollection();
  explicit ActionsCollection(const IString& fileName);
  ActionsCollection(const ActionsCollection&) = delete;
  ActionsCollection& operator=(const ActionsCollection&) = delete;
  ~ActionsCollection();

  IString& getName() { return name_; }
  void setName(const IString& name) { name_ = name; }
  IString getVersion() const { return version_; }
  LinkedListOfPtrsToStringKeys* getActions() { return &actions_; }
  int getNbrActions() const { return nbrActions_; }
  int getErrorLine() const { return errorLine_; }
  int isPopulated() const { return populated_; }
  void setUpdateLog(ofstream* log) { updateLog_ = log; }

  ActionsListItem* first() { return static_cast<ActionsListItem*>(actions_.first()); }
  ActionsListItem* next() { return static_cast<ActionsListItem*>(actions_.next()); }

  int readIn();
  int readInIfChanged(long* rc);
  int writeOut();
  int writeActionsToFile(LinkedListOfPtrsToStringKeys* list, ofstream* out);
  int addAction(ActionsListItem item, int replace);
  ActionsListItem* isInCollection(ActionsListItem item);

  // Refresh from the shipped copy of the installed release.
  int updateActionFile();
  int updateAction(ActionsListItem action, IString version);

private:
  // The action lines of a list, as the file's level writes them.
  IString actionLines(LinkedListOfPtrsToStringKeys* list);
  IString actionLines(ActionsListItem* item);
  // Each action's lines by name, first of a name only.
  std::map<std::string, std::string> linesByName();
  // Reads the file as it now is into current and applies to it this
  // collection's own changes since its last read or write; false when the
  // file cannot be read.
  bool mergeOwnChangesInto(ActionsCollection& current);
  void log(const IString& line);

  ofstream* updateLog_ = nullptr;
  IString version_;
  IString name_;
  LinkedListOfPtrsToStringKeys actions_;
  int errorLine_ = 0;
  int nbrActions_ = 0;
  int populated_ = 0;
  struct stat fileStatus_ {};
  int shippedCopyTried_ = 0;
  // The actions as last read or written and the file's status then, so that
  // a write after another process rewrote the file keeps that process's
  // changes (writeOut merges them).
  std::map<std::string, std::string> base_;
  IString basePath_;
  struct stat baseStatus_ {};
};

// ---------------------------------------------------------------------------
// Types

enum TypesList : unsigned char {
  LocalTypes = 0,
  MemberTypes = 1,
  ObjectTypes = 2,
  PlxPrjTypes = 3,
  PlxGrpTypes = 4,
  PlxPrtTypes = 5
};

class PLAT_EXPORT TypesListItem : public ByStringLinkedClass {
public:
  TypesListItem() = default;
  TypesListItem(const IString& name, const IString& types, const int nested);
  TypesListItem(const TypesListItem& other) = default;
  ~TypesListItem() override;

  IString& getName() { return key; }
  void setName(const IString& v) { key = v; }
  IString& getTypes() { return types_; }
  void setTypes(const IString& v) { types_ = v; }
  int hasNestedTypes() const { return nested_; }

  // Adds the types of `other` that this list lacks; 1 when anything changed.
  int change(TypesListItem other);

private:
  IString types_;
  int nested_ = 0;
};

class PLAT_EXPORT TypesCollection {
public:
  TypesCollection();
  explicit TypesCollection(const IString& fileName);
  TypesCollection(const TypesCollection&) = delete;
  TypesCollection& operator=(const TypesCollection&) = delete;
  ~TypesCollection();

  IString& getName() { return name_; }
  void setName(const IString& name) { name_ = name; }
  IString getVersion() const { return version_; }
  int getNbrTypes() const { return nbrTypes_; }
  int getErrorLine() const { return errorLine_; }
  void setUpdateLog(ofstream* log) { updateLog_ = log; }

  LinkedListOfPtrsToStringKeys* getLocalTypes() { return &lists_[LocalTypes]; }
  LinkedListOfPtrsToStringKeys* getMemberTypes() { return &lists_[MemberTypes]; }
  LinkedListOfPtrsToStringKeys* getObjectTypes() { return &lists_[ObjectTypes]; }
  LinkedListOfPtrsToStringKeys* getPlxPrjTypes() { return &lists_[PlxPrjTypes]; }
  LinkedListOfPtrsToStringKeys* getPlxGrpTypes() { return &lists_[PlxGrpTypes]; }
  LinkedListOfPtrsToStringKeys* getPlxPrtTypes() { return &lists_[PlxPrtTypes]; }

  TypesListItem* first(TypesList list);
  TypesListItem* next(TypesList list);

  int readIn(const int flatten);
  int readInIfChanged(long* rc, const int flatten);
  int writeOut();
  int writeTypesToFile(LinkedListOfPtrsToStringKeys* list, const IString keyword, ofstream* out);
  TypesListItem* isInCollection(TypesListItem item, TypesList list);
  int addType(TypesListItem item, int replace, TypesList list);
  int substituteNamedTypes(LinkedListOfPtrsToStringKeys* list, IString& types);
  void flattenTypes(LinkedListOfPtrsToStringKeys* list);

  // The name of the first type list of the last expansion that refers to
  // itself, directly or through other lists; empty when there was none.
  // Such a list keeps every type it reaches and loses the references that
  // close the cycle.
  IString getCyclicTypeList() const { return cyclicTypeList_; }

  int updateTypeFile();
  int updateType(TypesListItem type, IString version);

private:
  IString typeLines();
  void log(const IString& line);

  IString version_;
  ofstream* updateLog_ = nullptr;
  IString name_;
  LinkedListOfPtrsToStringKeys lists_[6];
  int errorLine_ = 0;
  int nbrTypes_ = 0;
  struct stat fileStatus_ {};
  int shippedCopyTried_ = 0;
  IString cyclicTypeList_;
};
