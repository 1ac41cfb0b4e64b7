// The working copy of a host member: its fetch into the transfer record (V),
// the put back to the host (H), the check before a save (S), the host
// question (W) and the clean-up when the document goes (C).
#include <cstring>
#include <filesystem>
#include <memory>

#include "comm/hostquery/hostquery.h"
#include "workbench/hostmenus/internal.h"

namespace hostmenus {

namespace {

bool stampIsZero(const unsigned char* stamp) {
  for (int i = 0; i < 16; ++i)
    if (stamp[i]) return false;
  return true;
}

// The held-by-another-job bit of the check's reply (byte 183).
constexpr unsigned char kHeldElsewhere = 0x40;

}  // namespace

int fetchIntoTransfer(QuilletCONTEXT*) {
  FileData* data = state().transfer;
  if (!data) return 0;
  std::memset(data->stamp, 0, sizeof data->stamp);
  int rc = 0;
  // The member is locked for update before it is read, so that the copy
  // and the lock belong to the same text; the lock's stamp is the member's.
  const bool lock = (data->fetchMode & kTakeLock) == kTakeLock;
  if (lock) rc = NylLock(data->system, data->hostName, kTakeLock, data->stamp);
  if (rc == 0) {
    rc = NylGetFile(data->system, data->hostName, data->localFile, data->fetchMode, data->stamp);
    if (rc != 0 && lock) {
      unsigned char stamp[16];
      std::memcpy(stamp, data->stamp, sizeof stamp);
      NylLock(data->system, data->hostName, kReleaseLock, stamp);
    }
  }
  data->fetchResult = rc;
  return 0;
}

int fetchThroughEditor(QuilletCONTEXT* ctx, const std::string& system, const std::string& hostName,
                       const std::string& localFile, std::uint32_t mode, unsigned char* stamp) {
  // One fetch at a time: the transfer record is the extension's only one.
  if (state().transfer) return kHostBusy;
  auto record = std::make_unique<FileData>();
  std::memset(record.get(), 0, sizeof(FileData));
  record->fetchMode = mode;
  record->flags = kHost;
  copyField(record->system, sizeof record->system, system);
  copyField(record->hostName, sizeof record->hostName, hostName);
  copyField(record->localFile, sizeof record->localFile, localFile);
  record->fetchResult = kHostBusy;  // stays so when the editor never ran V
  state().transfer = record.get();
  invoke(ctx, "SUBMIT NONE SYNCH", "\"" + messageText(kMsgFetching) + "\" MERROW V");
  state().transfer = nullptr;
  if (stamp) std::memcpy(stamp, record->stamp, sizeof record->stamp);
  return record->fetchResult;
}

int putWorkingCopy(QuilletCONTEXT* ctx) {
  FileData* data = fileDataOf(ctx);
  if (!data || !(data->flags & kHost) || (data->flags & kReadOnly)) return 0;
  const bool sequenced = data->flags & kSequenced;
  std::uint32_t mode = kPutBase;
  mode |= sequenced ? (EditIsDBCSSystem() ? kDoubleByte : 0) : kWithoutSequence;
  const bool neverFetched = stampIsZero(data->stamp);
  char hostName[sizeof data->hostName];
  std::memcpy(hostName, data->hostName, sizeof hostName);
  // The stamp of the fetch goes with the put: a member that changed on the
  // host since is refused, not overwritten. On success it holds the new one.
  int rc = NylPutFile(data->system, data->localFile, hostName, mode, data->stamp);
  // The library learns that its part changed; the member's stamp follows.
  if (rc == 0 && (data->flags & kPart))
    rc = static_cast<std::uint16_t>(NylLibChgPartInfo(data->system, "PLX", data->partName, data->hostName, data->stamp));
  data->fetchResult = rc;
  if (rc != 0) {
    // The working copy, the lock and the document's text stay as they are.
    if (hostMessage(data->hostName, rc) == 3) invoke(ctx, "MERROW", "D");
    return rc;
  }
  // A new member is locked from its first put on, as a fetched one is.
  if (neverFetched) NylLock(data->system, data->hostName, kTakeLock, data->stamp);
  return 0;
}

int checkAndSave(QuilletCONTEXT* ctx, const std::string& text) {
  FileData* data = fileDataOf(ctx);
  const bool alone = stripWhiteSpace(text).find(' ') == std::string::npos;
  if (data && (data->flags & kHost) && alone) {
    CHKIN in{2, 12, 3, 1};
    CHKOUT out{};
    int rc = NylCheckObject(data->system, data->hostName, &in, &out, 1);
    const auto* reply = reinterpret_cast<const unsigned char*>(&out);
    if (rc == 0 && (reply[183] & kHeldElsewhere)) rc = kHostMemberInUse;
    if (rc == kHostMemberInUse) {
      hostMessage(out.names[1], rc);
      return kStopped;
    }
    if (rc == kHostUnknownSystem || rc == kHostBusy) {
      hostMessage(data->system, rc);
      return kStopped;
    }
  }
  return saveDocument(ctx, text);
}

int isHostDocument(QuilletCONTEXT* ctx) {
  const FileData* data = fileDataOf(ctx);
  return data && (data->flags & kHost) ? 1 : 0;
}

int closeDocument(QuilletCONTEXT* ctx) {
  FileData* data = fileDataOf(ctx);
  if (!data) return 0;
  const bool host = data->flags & kHost;
  if (host && NylHostBusy(data->system) != 0) hostMessage(data->system, kHostBusy);
  // The editor's automatic backup of the document keeps no file settings.
  if (const std::string autoname = queryParameter(ctx, "AUTONAME"); !autoname.empty()) {
    forgetFileSettings(autoname);
  }
  if (host && !(data->flags & kIfs)) {
    // A put that failed last leaves the text it could not deliver in the
    // working copy: the copy and the lock stay, and the user is told where.
    if (!(data->flags & kReadOnly) && data->fetchResult != 0) {
      showMessageById(ctx, kMsgPutFailedKept, {documentDisplayName(*data, false), data->localFile});
    } else {
      if (!(data->flags & kReadOnly)) NylLock(data->system, data->hostName, kReleaseLock, data->stamp);
      forgetWorkingFile(data->localFile);
    }
  }
  if (data->readOnlySet) clearReadOnly(data->localFile);
  try {
    std::string section, key;
    autonameKey(documentDisplayName(*data, false), section, key);
    MerrowProfile settings("Application settings");
    if (settings.containsKeyName(key.c_str(), section.c_str())) settings.deleteElementWithKey(key.c_str(), section.c_str());
  } catch (const IException&) {
  }
  EditSetFileDataPtr(ctx, nullptr);
  delete data;
  return 0;
}

}  // namespace hostmenus
