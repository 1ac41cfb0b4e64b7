// The node class of a design's file: its records, groups and description.
#pragma once

#include "forms/formmodel/anynode.h"
#include "platform/win/exports.h"

class PLAT_EXPORT FileNode : public AnyNodeWithDescription {
 public:
  // Over a null record the node stands for the current file (the design of
  // the open or loading document); over a file, that file becomes current.
  explicit FileNode(ND_File* file = nullptr, AnynodeObserver* observer = nullptr,
                    UndoStack* undo = nullptr, int autoDelete = 0);

  operator ND_File*() const { return file(); }
  anynode* pnode() const override { return reinterpret_cast<anynode*>(file()); }
  short nodeType() override { return NT_FILE; }
  anynode* parentNode() override { return pnode(); }
  ND_Comment* cmtPtr() override;
  void setCmtPtr(ND_Comment* first) override;

  // The description, at most 50 characters; empty when there is none.
  IString description() override;
  void setDescription(IString& text, int notify) override;

  DDS_TYPES ddsType();
  // When the source was last changed, "YYYY-MM-DD HH:MM:SS" in local time;
  // empty when the design does not know.
  IString dateTime();
  unsigned long numberOfRecords();
  int isEmpty();
  // Records and groups by place (0-based, live ones only) or by exact name.
  ND_Record* record(unsigned long n);
  ND_Record* record(char* name);
  IString recordName(unsigned long n);
  ND_Group* group(unsigned long n);
  IString groupName(unsigned long n);
  ND_Group* findGroup(char* name);
  // Writes the design's XML form to `path` (a temporary file beside it,
  // then renamed over it); 0 on success, 1 when it could not be written.
  int saveAsXML(IString path);
  // Announces the change to every group of the file.
  void notifyGroups(MNotifier::ChangeId change, void* data);
  // Announces the change to the groups that hold the record.
  void notifyGroups(MNotifier::ChangeId change, ND_Record* record);

  // "<alias>" (with "/PLX" before ">" for a change-managed member) and the
  // source name; the source name alone for a file of the workstation.
  IString name() override;
  int addRecord(ND_Record* record);
  // Announces the record's deletion (the record is not changed); 0 for null.
  int deleteRecord(ND_Record* record);
  int deleteRecord(unsigned long n) { return deleteRecord(record(n)); }
  void deleteGroup(ND_Group* group);
  // 0 none, 1 the file's own set, from 2 the named sets.
  ND_IndSet* indicatorSet(unsigned long n);
  IString indicatorSetName(unsigned long n);
  // The named set of the name (leading and trailing blanks not counted;
  // with `anyCase` in any case), the file's own set for the names of the
  // entries 0 and 1; null when none has it (removed sets have none).
  ND_IndSet* findIndicatorSet(const char* name, int anyCase);
  char printerDevtype();
  unsigned long printerPageLength();
  unsigned long printerPageWidth();
  char setPrinterDevtype(char type);
  unsigned long setPrinterPageLength(unsigned long length);
  unsigned long setPrinterPageWidth(unsigned long width);

 private:
  ND_File* file() const { return currentFile(); }
};
