// The node class of a record group: a named set of records that one design
// page shows together, with description lines of its own.
#pragma once

#include "forms/formmodel/anynode.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/win/exports.h"

class PLAT_EXPORT GroupNode : public AnyNodeWithComments {
 public:
  // Over a null group: a new group in the current file, named with the
  // first free name of the group-name prefix (change 1035 from the file).
  explicit GroupNode(ND_Group* group, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                     int autoDelete = 0);

  // Over the same group as another group node.
  GroupNode(GroupNode& other, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr, int autoDelete = 0);

  operator ND_Group*() const { return group(); }
  short nodeType() override { return NT_GROUP; }
  IString name() override;
  anynode* parentNode() override { return reinterpret_cast<anynode*>(currentFile()); }
  // A group's description lines are shorter than other comment lines.
  unsigned commentLength() override { return kGroupCommentLength; }
  ND_Comment* cmtPtr() override;
  void setCmtPtr(ND_Comment* first) override;

  // 1 when no entry has a record that is not logically deleted.
  int isEmpty();
  // The group's entry for the record, or null; with `rawChain` the plain
  // chain (deleted entries included), otherwise the live entries.
  ND_RecLst* findRecord(ND_Record* record, int rawChain);
  // The record of the n-th entry (0-based) whose record is live, or null.
  ND_Record* record(unsigned long n);
  // The first such record of exactly that name, or null.
  ND_Record* record(char* name);
  IString recordName(unsigned long n);

  ND_RecLst* firstRecord();
  ND_Record* lastRecord();
  // The record after (before) the record's entry; past the end the first
  // (last) one when `wrap` is 1, else null.
  ND_Record* nextRecord(ND_Record* record, int wrap);
  ND_Record* previousRecord(ND_Record* record, int wrap);
  // The same for the record of that name in the group.
  ND_Record* nextRecord(char* name, int wrap);
  ND_Record* previousRecord(char* name, int wrap);
  // The same on the group's entries.
  ND_RecLst* nextGroupRecord(ND_RecLst* entry, int wrap);
  ND_RecLst* previousGroupRecord(ND_RecLst* entry, int wrap);
  // The names of the file's records outside the group (no message
  // subfiles), each followed by a blank.
  IString otherNames();

  // Adds the record (a subfile pair together); message subfiles are
  // refused. 1 when adding the record itself failed, else 0.
  int addRecord(ND_Record* record, int undoFlag);
  // Removes the record (and its partner); 1 when it was in the group.
  int removeRecord(ND_Record* record, int undoFlag);
  // Removes the n-th record (0-based, as `record(n)`), undoable.
  int removeRecord(unsigned long n);

  // Walks the group's records in list order (type 0), or the file's records
  // outside the group without message subfiles (any other type).
  enum recordsCursorType : uint8_t { groupRecords = 0, otherRecords = 1 };
  class recordsCursor {
   public:
    recordsCursor(GroupNode* group, recordsCursorType type) : group_(group), type_(type) {}
    int isValid() const { return current_ ? 1 : 0; }
    // A new type also clears the position.
    void setType(recordsCursorType type);
    void setToFirst();
    void setToNext();
    IString recordName() const;
    IString recordDescription() const;
    ND_Record* current() const { return current_; }

   private:
    // The first record from `r` on that is outside the group.
    ND_Record* otherFrom(void* r) const;
    ND_Record* current_ = nullptr;
    GroupNode* group_;
    recordsCursorType type_;
  };

  static constexpr unsigned kGroupCommentLength = ND_GROUP_CMT_LEN;

 private:
  ND_Group* group() const { return reinterpret_cast<ND_Group*>(pnode()); }
};
