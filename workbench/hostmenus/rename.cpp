// The rename command (R): the document gets a new target (a local file, a
// host member or an IFS file) that its next save writes; member locks are
// taken and given back as the target changes.
#include <cstring>

#include "comm/hostquery/hostquery.h"
#include "workbench/hostmenus/internal.h"

namespace hostmenus {

namespace {

constexpr unsigned long kMsgReplaceTarget = 1080;

// Asks whether an existing target may be replaced by the next save.
bool replaceAllowed(const std::string& system, const std::string& name) {
  MsgInfo question(MsgInfo::resourceLibrary, IString(kUtilityMessages), IString("ZOL"), kMsgReplaceTarget, 0,
                   IString(__FILE__), __LINE__, MsgInfo::styleDialog | MsgInfo::buttonsYesNo,
                   IString(system.c_str()), IString(name.c_str()));
  question.show(nullptr, IString(), 0, IString(kErrorLogFile));
  return question.response() == MsgInfo::yes;
}

}  // namespace

int renameDocument(QuilletCONTEXT* ctx, const std::string& text) {
  FileData* data = fileDataOf(ctx);
  if (!data) return 0;
  const std::size_t blank = text.find(' ');
  const std::string given = blank == std::string::npos ? std::string() : stripWhiteSpace(text.substr(blank));
  if (given.empty()) return kRefused;
  std::string system = "LOCAL";
  std::string name = given;
  bool ifs = false;
  if (given[0] == '<' && given.find('>') != std::string::npos) {
    system = upper(given.substr(1, given.find('>') - 1));
    name = given.substr(given.find('>') + 1);
    auto ends = [&](const char* suffix) { return system.size() >= 4 && system.compare(system.size() - 4, 4, suffix) == 0; };
    if (ends("/PLX")) return kRefused;
    if (ends("/IFS")) {
      ifs = true;
      system.erase(system.size() - 4);
    }
    if (system != "LOCAL") {
      const std::vector<std::string> systems = hostSystems();
      if (std::find(systems.begin(), systems.end(), system) == systems.end()) {
        hostMessage(system, kHostUnknownSystem);
        return 1;
      }
      if (NylHostBusy(system.c_str()) != 0) {
        hostMessage(system, kHostBusy);
        return 1;
      }
    }
  }
  const bool local = system == "LOCAL";
  const bool member = !local && !ifs;
  bool exists = false;
  bool sequenced = data->flags & kSequenced;
  if (ifs) {
    const int check = checkRemoteIfsFile(ctx, system, name, false, false);
    if (check < 0) {
      hostMessage(name, kHostLocalName);
      return kRefused;
    }
    exists = check == 1;
  } else if (member) {
    name = upperCaseFileName(IString(name.c_str())).str();
    MemberCheck check{system, given, name};
    if (checkMember(check, true) != 0) return kRefused;
    name = check.hostName;
    exists = !check.newMember;
    // A file whose members carry no sequence numbers takes the text without them.
    if (!check.sequenced) sequenced = false;
  } else {
    const int check = checkLocalFileName(name, true);
    if (check < 0) {
      hostMessage(name, kHostLocalName);
      return kRefused;
    }
    exists = check == 1;
  }
  if (exists && !replaceAllowed(system, name)) return kRefused;

  // The automatic-name entry moves with the document.
  std::string autoname;
  try {
    std::string section, key;
    autonameKey(documentDisplayName(*data, false), section, key);
    MerrowProfile settings("Application settings");
    if (settings.containsKeyName(key.c_str(), section.c_str())) {
      autoname = settings.elementWithKey(key.c_str(), section.c_str()).str();
      settings.deleteElementWithKey(key.c_str(), section.c_str());
    }
  } catch (const IException&) {
  }
  if (std::string(data->localFile) == kNoFile) autoname = queryParameter(ctx, "AUTONAME");
  if (data->readOnlySet) {
    clearReadOnly(data->localFile);
    data->readOnlySet = 0;
  }
  const bool wasHost = data->flags & kHost;
  const bool wasMember = wasHost && !(data->flags & (kIfs | kPart));
  const bool browsing = data->flags & kReadOnly;

  if (member) {
    unsigned char stamp[16] = {};
    const int locked = NylLock(system.c_str(), name.c_str(), kTakeLock, stamp);
    if (locked == kHostMemberMissing) {
      std::memset(stamp, 0, sizeof stamp);
    } else if (locked != 0) {
      if (hostMessage(name, locked) == 3) invoke(ctx, "MERROW", "D");
      return 1;
    }
    char reply[261] = {};
    if (NylGetFileInfo(system.c_str(), name.c_str(), kInfoRecordLength, reply, 260) == 0 && std::atoi(reply) > 0) {
      data->recordLength = std::atoi(reply);
      invoke(ctx, "SET TEXTLIMIT", std::to_string(data->recordLength - 12));
    }
    if (wasMember && !browsing) NylLock(data->system, data->hostName, kReleaseLock, data->stamp);
    if (!wasHost) copyField(data->localFile, sizeof data->localFile, tmpFilename("LCL"));
    data->flags = static_cast<std::uint8_t>((data->flags | kHost) & ~(kPart | kIfs));
    if (!sequenced) data->flags &= static_cast<std::uint8_t>(~kSequenced);
    copyField(data->system, sizeof data->system, system);
    copyField(data->hostName, sizeof data->hostName, name);
    std::memcpy(data->stamp, stamp, sizeof stamp);
  } else if (ifs) {
    if (wasMember && !browsing) NylLock(data->system, data->hostName, kReleaseLock, data->stamp);
    if (!wasHost) copyField(data->localFile, sizeof data->localFile, tmpFilename("LCL"));
    data->flags = static_cast<std::uint8_t>((data->flags | kHost | kIfs) & ~kPart);
    copyField(data->system, sizeof data->system, system);
    copyField(data->hostName, sizeof data->hostName, name);
    std::memset(data->stamp, 0, sizeof data->stamp);
  } else {
    if (wasMember && !browsing) NylLock(data->system, data->hostName, kReleaseLock, data->stamp);
    if (wasHost) forgetWorkingFile(data->localFile);
    data->flags = static_cast<std::uint8_t>(data->flags & ~(kHost | kPart | kIfs));
    copyField(data->system, sizeof data->system, "LOCAL");
    copyField(data->localFile, sizeof data->localFile, name);
    data->hostName[0] = '\0';
    std::memset(data->stamp, 0, sizeof data->stamp);
  }
  if (browsing) {
    data->flags &= static_cast<std::uint8_t>(~kReadOnly);
    invoke(ctx, "SET BROWSE", "OFF");
    invoke(ctx, "SET READONLY", "OFF");
  }
  const std::string display = documentDisplayName(*data, false);
  const int rc = invoke(ctx, "LXQUILLET SET NAME", "\"" + display + "\"");
  if (!autoname.empty()) {
    try {
      std::string section, key;
      autonameKey(display, section, key);
      MerrowProfile settings("Application settings");
      settings.addOrReplaceElementWithKey(key.c_str(), IString(autoname.c_str()), section.c_str());
    } catch (const IException&) {
    }
  }
  return rc;
}

}  // namespace hostmenus
