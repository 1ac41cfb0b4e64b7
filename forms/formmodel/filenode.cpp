// The file node.
#include "forms/formmodel/filenode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"
#include "platform/win/filedata.h"

namespace {

// Wraps one design file and answers from its node chains, walked afresh with QryFirst and QryNxt
// on each call, so an ordinal holds only until its chain changes. Changes to records, groups and
// printer settings are announced to observers, and a deleted record is also announced through the
// groups that hold it. The printer setters write both the file and the shared Settings. The XML
// export builds a replacement file and commits it only when the whole tree has been written.
constexpr unsigned kNoSetText = 1342, kOwnSetText = 1343;
constexpr MNotifier::ChangeId kPageSizeChanged = 1033;

}  // namespace

FileNode::FileNode(ND_File* file, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithDescription(reinterpret_cast<anynode*>(file), observer, undo, autoDelete) {
  // Wrapping a file also makes it the current one; a node built on null leaves the current file as
  // it was.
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
  const char* text = QryFilDesc(f);
  // The length is bounded because a description that fills its field need not end in a zero byte.
  return IString(std::string(text, strnlen(text, ND_FILE_DESC_LEN)));
}

void FileNode::setDescription(IString& text, int) {
  SetFilDesc(file(), text.c_str(), text.length());
}

DDS_TYPES FileNode::ddsType() { return FileRecordKind(file()); }

IString FileNode::dateTime() {
  const uint32_t stamp = QryDateTime(file());
  // A zero stamp means no time is recorded and gives an empty text, not a date in 1970.
  if (!stamp) return IString();
  const std::time_t when = static_cast<std::time_t>(stamp);
  std::tm local{};
  char text[32] = "";
  if (!localtime_r(&when, &local) || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local)) return IString();
  return IString(text);
}

unsigned long FileNode::numberOfRecords() {
  unsigned long count = 0;
  for (void* r = QryFirst(file(), NT_RECORD); r; r = QryNxt(r)) ++count;
  return count;
}

int FileNode::isEmpty() { return QryFirst(file(), NT_RECORD) ? 0 : 1; }

// Counts from zero; a number at or past the end of the chain gives null. Each call walks from the
// first record, so a loop over all numbers takes quadratic time.
ND_Record* FileNode::record(unsigned long n) {
  void* r = QryFirst(file(), NT_RECORD);
  for (unsigned long i = 0; r && i < n; ++i) r = QryNxt(r);
  return static_cast<ND_Record*>(r);
}

// The name must match exactly, case included, and the first match in chain order is returned.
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
  // The next group is read from the current one after its observers have run, so an observer must
  // not free the group being notified.
  for (void* g = QryFirst(file(), NT_GROUP); g; g = QryNxt(g))
    GroupNode(static_cast<ND_Group*>(g)).notifyWithData(change, data, 0);
}

void FileNode::notifyGroups(MNotifier::ChangeId change, ND_Record* r) {
  for (void* g = QryFirst(file(), NT_GROUP); g; g = QryNxt(g)) {
    GroupNode group(static_cast<ND_Group*>(g));
    // Groups without the record hear nothing, so the record must still be findable in its groups
    // when this is called.
    if (group.findRecord(r, 1)) group.notifyWithData(change, r, 0);
  }
}

namespace {
// The host alias of a file: its own, else the workbench's default one, as
// the extraction library answers it (the file's own without the library).
std::string targetAlias(ND_File* f) {
  using GetTargetAliasFn = int (*)(ND_File*, char*, unsigned);
  GetTargetAliasFn entry = nullptr;
  try {
    // Both statics are set up once and the library stays loaded, which keeps the bound address
    // valid. If loading or the lookup throws, the static concerned stays uninitialised and the
    // next call tries again.
    static IDynamicLinkLibrary library("formextract");
    static const auto bound = reinterpret_cast<GetTargetAliasFn>(library.procAddress("GetTargetAlias"));
    entry = bound;
  } catch (const IException&) {
  }
  // One byte longer than the alias field, leaving room for the terminating zero.
  char alias[sizeof f->hostInfo.alias + 1] = {};
  if (!entry) return std::string(f->hostInfo.alias, strnlen(f->hostInfo.alias, sizeof f->hostInfo.alias));
  entry(f, alias, sizeof alias);
  return alias;
}
}  // namespace

IString FileNode::name() {
  ND_File* f = file();
  if (!f) return IString();
  std::string text;
  // With alias HOST1 and a PLX name, the source name gets the prefix <HOST1/PLX>; when fromSys is
  // 1 it stands alone.
  if (f->fromSys != 1) {
    text = std::string("<") + targetAlias(f);
    if (QryPLXName(f)) text += "/PLX";
    text += ">";
  }
  return IString(text + QrySrcName(f));
}

// Only announces the record; nothing is linked into the file here.
int FileNode::addRecord(ND_Record* r) {
  notifyWithData(changeid::kRecordBack, r, 1);
  return 0;
}

int FileNode::deleteRecord(ND_Record* r) {
  if (!r) return 0;
  // The groups are told before the file's own observers.
  notifyGroups(changeid::kRecordDeleted, r);
  notifyWithData(changeid::kRecordDeleted, r, 1);
  return 1;
}

void FileNode::deleteGroup(ND_Group* g) {
  ND_File* f = file();
  if (!f || !g) return;
  // The successor and the first-group test are taken before CH_Dlt, which may change the links.
  // Deleting the only group leaves firstGroup null.
  ND_Group* following = g->next;
  const bool first = f->firstGroup == g;
  CH_Dlt(f, g, nullptr, 1);
  if (first) f->firstGroup = following;
  notifyWithData(changeid::kGroupDeleted, g, 1);
}

// Number 0 is no set, 1 the file's own, and 2 onwards the chained sets: for 4 the loop steps
// twice, to the third set in the chain.
ND_IndSet* FileNode::indicatorSet(unsigned long n) {
  ND_File* f = file();
  if (!f || n == 0) return nullptr;
  if (n == 1) return f->fileIndSet;
  void* s = QryFirst(f, NT_INDSET);
  for (unsigned long i = 2; s && i < n; ++i) s = QryNxt(s);
  return static_cast<ND_IndSet*>(s);
}

IString FileNode::indicatorSetName(unsigned long n) {
  if (n < 2) {
    try {
      return RString(n == 0 ? kNoSetText : kOwnSetText);
    } catch (const IException&) {
      // Fixed names stand in when the string resource cannot be loaded.
      return IString(n == 0 ? "*NONE" : "*FILE");
    }
  }
  ND_IndSet* s = indicatorSet(n);
  return s ? IString(s->indSetName) : IString();
}

ND_IndSet* FileNode::findIndicatorSet(const char* name, int anyCase) {
  auto trimmed = [](std::string text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
  };
  auto same = [anyCase](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (anyCase ? std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))
                  : a[i] != b[i])
        return false;
    return true;
  };
  const std::string wanted = trimmed(name ? name : "");
  if (wanted.empty()) return nullptr;
  if (same(wanted, trimmed(indicatorSetName(0).str())) || same(wanted, trimmed(indicatorSetName(1).str())))
    return indicatorSet(1);
  for (unsigned long i = 2;; ++i) {
    ND_IndSet* set = indicatorSet(i);
    if (!set) return nullptr;
    // Dropped and removed sets are passed over but keep their numbers, so indicatorSet can still
    // return them.
    if (!(set->nodeFlags & ND_DROPPED) && !(set->setFlags & IS_REMOVED) && same(trimmed(set->indSetName), wanted))
      return set;
  }
}

char FileNode::printerDevtype() { return file() ? file()->prtfProps.deviceType : 0; }
unsigned long FileNode::printerPageLength() { return file() ? file()->prtfProps.pageLength : 0; }
unsigned long FileNode::printerPageWidth() { return file() ? file()->prtfProps.pageWidth : 0; }

char FileNode::setPrinterDevtype(char type) {
  Settings::SetPRTFdevtype(type);
  if (file()) file()->prtfProps.deviceType = type;
  notify(MNotifier::DataChange);
  return type;
}

unsigned long FileNode::setPrinterPageLength(unsigned long length) {
  Settings::setPRTFpagelength(static_cast<int>(length));
  // The field holds 16 bits, so the length must stay below 65536.
  if (file()) file()->prtfProps.pageLength = static_cast<uint16_t>(length);
  notifyWithData(kPageSizeChanged, nullptr, 1);
  return length;
}

unsigned long FileNode::setPrinterPageWidth(unsigned long width) {
  Settings::setPRTFpagewidth(static_cast<int>(width));
  if (file()) file()->prtfProps.pageWidth = static_cast<uint16_t>(width);
  notifyWithData(kPageSizeChanged, nullptr, 1);
  return width;
}

int FileNode::saveAsXML(IString path) {
  if (!file()) return 1;
  const std::filesystem::path target(path.str());
  // With an error code, equivalent answers false instead of throwing when the target does not
  // exist yet, so a new output passes.
  std::error_code ec;
  // An output that is the design's own source is refused.
  if (file()->sourceName && std::filesystem::equivalent(target, std::filesystem::path(file()->sourceName), ec))
    return 1;
  // Replaced whole, with its mode, or left as it was.
  plat::ReplacingFile out(target);
  if (!out.isOpen()) return 1;
  std::FILE* stream = out.stream();
  std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dds>\n", stream);
  const int result = writeXML(stream);
  std::fputs("</dds>\n", stream);
  // After a failed write commit is not reached, and the target keeps its former content.
  if (result != 0 || !out.commit()) return 1;
  return 0;
}
