// What the structure operations of the node base share with the node
// classes: the undo entry of a logical deletion and the record neighbours
// that count a subfile record and its control record as one.
#pragma once

#include "forms/formworkspace/nodes.h"
#include "forms/formshell/undostack.h"

// The undo entry of a logical deletion (kind 1): undo brings the node back
// under the parent it was deleted from; made permanent, it destroys it.
class UndeleteObject : public UndoObject {
 public:
  UndeleteObject(anynode* node, void* parent);
  // Dropping the entry leaves the deleted node as it is: only
  // makeChangePermanent frees it.
  ~UndeleteObject() override;
  void undo() override;
  void makeChangePermanent() override;
};

// The live record after `record`; a following subfile record is passed
// together with its control record (the control record is given).
ND_Record* nextNonSFLRecord(ND_Record* record);
// The live record before `record`; before a control record, the record
// before its subfile record.
ND_Record* previousNonSFLRecord(ND_Record* record);
