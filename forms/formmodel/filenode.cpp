// The file node.
#include "forms/formmodel/filenode.h"

#include <cstring>

#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/groupnode.h"

FileNode::FileNode(ND_File* file, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithDescription(reinterpret_cast<anynode*>(file), observer, undo, autoDelete) {
  if (file) setCurrentFile(file);
}

ND_Comment* FileNode::cmtPtr() {
  ND_File* f = file();
  return f ? f->fileComments : nullptr;
}

void FileNode::setCmtPtr(ND_Comment* first) {
  if (ND_File* f = file()) f->fileComments = first;
}

IString FileNode::description() {
  ND_File* f = file();
  if (!f) return IString();
  return IString(std::string(f->fileDescription, strnlen(f->fileDescription, ND_FILE_DESC_LEN)));
}

void FileNode::setDescription(IString& text, int) {
  ND_File* f = file();
  if (!f) return;
  const unsigned length = text.length() < ND_FILE_DESC_LEN ? text.length() : ND_FILE_DESC_LEN;
  std::memcpy(f->fileDescription, text.c_str(), length);
  f->fileDescription[length] = '\0';
}

DDS_TYPES FileNode::ddsType() { return FileRecordKind(file()); }

unsigned long FileNode::numberOfRecords() {
  unsigned long count = 0;
  for (void* r = QryFirst(file(), NT_RECORD); r; r = QryNxt(r)) ++count;
  return count;
}

int FileNode::isEmpty() { return QryFirst(file(), NT_RECORD) ? 0 : 1; }

ND_Record* FileNode::record(unsigned long n) {
  void* r = QryFirst(file(), NT_RECORD);
  for (unsigned long i = 0; r && i < n; ++i) r = QryNxt(r);
  return static_cast<ND_Record*>(r);
}

ND_Record* FileNode::record(char* name) {
  if (!name) return nullptr;
  for (void* r = QryFirst(file(), NT_RECORD); r; r = QryNxt(r))
    if (std::strcmp(static_cast<ND_Record*>(r)->recName, name) == 0) return static_cast<ND_Record*>(r);
  return nullptr;
}

IString FileNode::recordName(unsigned long n) {
  ND_Record* r = record(n);
  return r ? IString(r->recName) : IString();
}

ND_Group* FileNode::group(unsigned long n) {
  void* g = QryFirst(file(), NT_GROUP);
  for (unsigned long i = 0; g && i < n; ++i) g = QryNxt(g);
  return static_cast<ND_Group*>(g);
}

IString FileNode::groupName(unsigned long n) {
  ND_Group* g = group(n);
  return g ? GroupNode(g).name() : IString();
}

ND_Group* FileNode::findGroup(char* name) {
  if (!name) return nullptr;
  for (void* g = QryFirst(file(), NT_GROUP); g; g = QryNxt(g))
    if (std::strcmp(static_cast<ND_Group*>(g)->grpName, name) == 0) return static_cast<ND_Group*>(g);
  return nullptr;
}

void FileNode::notifyGroups(MNotifier::ChangeId change, void* data) {
  for (void* g = QryFirst(file(), NT_GROUP); g; g = QryNxt(g))
    GroupNode(static_cast<ND_Group*>(g)).notifyWithData(change, data, 1);
}
