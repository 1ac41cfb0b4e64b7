// The smaller node classes beside the record: key fields, qualified host
// file names, a record's entry in a group, and a list that remembers one
// node of each kind.
#pragma once

#include "forms/formmodel/anynode.h"
#include "platform/win/exports.h"

class PLAT_EXPORT KeyNode : public AnyNodeWithKeywords {
 public:
  explicit KeyNode(ND_Key* key, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);
  // A new key for the field, in the field's record (change 1078).
  explicit KeyNode(ND_Field* field, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                   int autoDelete = 0);
  operator ND_Key*() const { return reinterpret_cast<ND_Key*>(pnode()); }
  short nodeType() override { return NT_KEY; }
  anynode* parentNode() override;
  ND_Comment* cmtPtr() override;
  void setCmtPtr(ND_Comment* first) override;
  virtual int isASC() { return isDEC() ? 0 : 1; }
  virtual int isDEC();
  // The key's field in its record, or null.
  virtual ND_Field* field();
};

// A host file name in the designer's text form "<alias>LIB/FILE/MBR".
class PLAT_EXPORT DBName {
 public:
  DBName() = default;
  explicit DBName(const IString& text) : text_(text) {}
  virtual ~DBName() = default;
  virtual void parse(IString& alias, IString& part1, IString& part2, IString& part3, IString& part4);

 private:
  IString text_;
};

// A qualified field name, parsed as a database name.
class DBFieldName : public DBName {
 public:
  using DBName::DBName;
};

class PLAT_EXPORT GroupRecordNode : public AnyNode {
 public:
  explicit GroupRecordNode(ND_RecLst* entry, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                           int autoDelete = 0)
      : AnyNode(reinterpret_cast<anynode*>(entry), observer, undo, autoDelete) {}
  operator ND_RecLst*() const { return entry(); }
  short nodeType() override { return NT_RECLST; }
  anynode* parentNode() override { return reinterpret_cast<anynode*>(entry()->rlsGroup); }
  ND_Record* record() const { return entry()->rlsRecord; }
  ND_IndSet* indicatorSet() const { return entry()->rlsIndSet; }
  _wdw_info_* windowInfo() const { return &entry()->rlsWindow; }
  void setIndicatorSet(unsigned n);
  // 1 unless the entry's set has listed indicators under which the
  // condition does not hold.
  int isConditionedOn(ND_Ind* condition);
  int isFieldConditionedOn(ND_Field* field) { return isConditionedOn(field->fieldIndicators); }
  int isKeywordConditionedOn(ND_Keyword* keyword);

 private:
  ND_RecLst* entry() const { return reinterpret_cast<ND_RecLst*>(pnode()); }
};

class PLAT_EXPORT GroupAnythingNode : public AnyNode {
 public:
  explicit GroupAnythingNode(ND_NodeList* list, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                             int autoDelete = 0)
      : AnyNode(reinterpret_cast<anynode*>(list), observer, undo, autoDelete) {}
  operator ND_NodeList*() const { return list(); }
  anynode* parentNode() override { return static_cast<anynode*>(list()->nlParent); }
  ND_Record* record() const { return list()->nlRecord; }
  ND_Field* field() const { return list()->nlField; }
  ND_Keyword* keyword() const { return list()->nlKeyword; }
  ND_Help* helpSpec() const { return list()->nlHelp; }
  ND_Group* group() const { return list()->nlGroup; }
  ND_Key* key() const { return list()->nlKey; }
  virtual void linkNode(anynode* node);
  virtual void initialize(anynode* node);

 private:
  ND_NodeList* list() const { return reinterpret_cast<ND_NodeList*>(pnode()); }
};
