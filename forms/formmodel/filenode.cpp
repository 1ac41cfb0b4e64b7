// The file node.
#include "forms/formmodel/filenode.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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

int FileNode::saveAsXML(IString path) {
  if (!file()) return 1;
  const std::filesystem::path target(path.str());
  std::error_code ec;
  // An output that is the design's own source is refused.
  if (file()->sourceName && std::filesystem::equivalent(target, std::filesystem::path(file()->sourceName), ec))
    return 1;
  const std::filesystem::path temporary = target.string() + ".tmp";
  FILE* stream = std::fopen(temporary.c_str(), "wb");
  if (!stream) return 1;
  std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<design>\n", stream);
  const int result = writeXML(stream);
  std::fputs("</design>\n", stream);
  const bool written = std::ferror(stream) == 0;
  if (std::fclose(stream) != 0 || !written || result != 0) {
    std::filesystem::remove(temporary, ec);
    return 1;
  }
  // The output keeps the mode of the file it replaces.
  const auto status = std::filesystem::status(target, ec);
  if (!ec && std::filesystem::exists(status))
    std::filesystem::permissions(temporary, status.permissions(), std::filesystem::perm_options::replace, ec);
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return 1;
  }
  return 0;
}
