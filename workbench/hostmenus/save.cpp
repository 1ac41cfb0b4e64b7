// The save command: the editor writes the document's working file, then the
// text goes where the document came from (a host member through the put
// sub-command), and the file's settings and attributes are stored.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "comm/hostquery/hostquery.h"
#include "workbench/hostmenus/internal.h"

namespace hostmenus {

namespace {
constexpr uint16_t kTextAttribute = 0xFFFD;
}  // namespace

bool matches(const std::string& pattern, const std::string& text) {
  std::size_t p = 0, t = 0, star = std::string::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

void writeAttributes(const FileData& data, const std::string& target, bool withOrigin) {
  std::vector<const char*> names;
  std::vector<std::string> values;
  const std::string length = std::to_string(data.recordLength);
  const std::string stamp(reinterpret_cast<const char*>(data.stamp), sizeof data.stamp);
  if (data.flags & kSequenced) {
    names.push_back(".SEQNUM");
    values.push_back("400");
  } else {
    removeFileSetting(target, ".SEQNUM");
  }
  if (data.recordLength >= 1 && data.recordLength <= kLongestRecord) {
    names.push_back(".LRECL");
    values.push_back(length);
  } else {
    removeFileSetting(target, ".LRECL");
  }
  std::vector<uint16_t> lengths;
  for (const std::string& v : values) lengths.push_back(static_cast<uint16_t>(v.size() + 1));
  if (withOrigin && data.hostName[0]) {
    names.push_back(".WHEREFROM");
    values.push_back(data.hostName);
    lengths.push_back(static_cast<uint16_t>(std::strlen(data.hostName) + 1));
    names.push_back(".WHENFROM");
    values.push_back(stamp);
    lengths.push_back(static_cast<uint16_t>(stamp.size()));
  }
  if (names.empty()) return;
  std::vector<const void*> pointers;
  for (const std::string& v : values) pointers.push_back(v.data());
  names.push_back(nullptr);
  const std::vector<uint16_t> types(lengths.size(), kTextAttribute);
  PellixSetEAs(target.c_str(), names.data(), pointers.data(), lengths.data(), types.data());
}

namespace {
// The automatic-name entry of a document follows it to its full name.
void moveAutonameEntry(const std::string& from, const std::string& to, const std::string& autoname) {
  try {
    MerrowProfile settings("Application settings");
    std::string section, key;
    autonameKey(from, section, key);
    if (settings.containsKeyName(key.c_str(), section.c_str())) settings.deleteElementWithKey(key.c_str(), section.c_str());
    if (autoname.empty()) return;
    autonameKey(to, section, key);
    settings.addOrReplaceElementWithKey(key.c_str(), IString(autoname.c_str()), section.c_str());
  } catch (const IException&) {
    // An entry the store cannot move only skips a later takeover.
  }
}
}  // namespace

int saveDocument(QuilletCONTEXT* ctx, const std::string& text) {
  FileData* data = fileDataOf(ctx);
  if (!data) return 0;
  const std::size_t blank = text.find(' ');
  std::string operand = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  CmdLineOption setName("SETNAME", "SN", CmdLineOption::plainSwitch);
  CmdLine line(IString(operand.c_str()));
  line.registerOption(&setName);
  line.parse();
  std::string named = firstFileOf(line);
  if (named == kNoFile) named.clear();

  bool saveAsLocal = false;
  bool networkPath = false;
  std::string target = data->localFile;
  if (!named.empty()) {
    // A target in the form of a host member (LIB/FILE(MEMBER), or a path of
    // the host's library file system) is no local file. Local paths hold
    // slashes here, so only these two forms are refused.
    std::string library, file, member;
    const bool memberForm = matches("*/*(*)", named) && std::count(named.begin(), named.end(), '/') == 1 &&
                            splitMemberName(upper(named), library, file, member);
    if (memberForm || upper(named).rfind("/QSYS.LIB/", 0) == 0) return kStopped;
    target = named;
    saveAsLocal = true;
  } else if (!(data->flags & kHost)) {
    networkPath = target.find("\\\\") != std::string::npos;
  }
  const bool host = (data->flags & kHost) && !saveAsLocal;

  bool resequenced = false;
  if ((data->flags & kSequenced) && queryParameter(ctx, "GLOBAL.RESEQOPT_AUTO") == "1") {
    invoke(ctx, "MISC", "RESEQNOW");
    resequenced = true;
  }
  std::string options = quotedName(target) + " /O /NFL" + (host ? " /BIDI VISUAL" : " /BIDI LOGICAL");
  if (data->readOnlySet && !saveAsLocal) {
    clearReadOnly(data->localFile);
    data->readOnlySet = 0;
  }
  int rc = invoke(ctx, "LXQUILLET SAVE", options);

  if (rc == 0) {
    if (!(data->flags & kHost) && !saveAsLocal && upper(queryParameter(ctx, "GLOBAL.LOCKLOCALFILES")) == "ON")
      data->readOnlySet = setReadOnly(data->localFile);
    if (host) {
      if (data->flags & kIfs) {
        const int copied = invoke(ctx, "RUNJAVA QuilletIFSFileCommand COPYLOCALTOREMOTE",
                                  std::string(data->system) + ";" + data->hostName + ";" + data->localFile + ";");
        if (copied != 0) rc = kStopped;
      } else {
        rc = invoke(ctx, "SUBMIT WRITE SYNCH", "\"" + messageText(kMsgPutting) + "\" MERROW H");
        if (rc != 0) {
          // The text is in the working copy only: the document stays
          // modified and the user learns where the text is.
          showMessageById(ctx, kMsgPutFailedKept, {documentDisplayName(*data, false), data->localFile});
          return rc;
        }
      }
    }
  }
  if (rc != 0) {
    showMessageText(ctx, std::to_string(rc));
    return rc;
  }
  if (!saveAsLocal) {
    const std::string autoname = queryParameter(ctx, "AUTONAME");
    if (!autoname.empty()) {
      std::error_code ec;
      std::filesystem::remove(autoname, ec);
    }
    std::string settingsName = data->hostName;
    if (!(data->flags & kHost)) {
      char full[PATH_MAX];
      settingsName = ::realpath(data->localFile, full) ? std::string(full) : std::string(data->localFile);
      if (settingsName != data->localFile) {
        moveAutonameEntry(data->localFile, settingsName, autoname);
        copyField(data->localFile, sizeof data->localFile, settingsName);
        invoke(ctx, "LXQUILLET SET NAME", settingsName);
      }
    }
    if (((data->flags & kHost) && !(data->flags & (kPart | kIfs))) || (!(data->flags & kHost) && !networkPath))
      storeFileSettings(data->system, settingsName, data->flags & kHost, data->sourceType, data->description, false);
    // The text is where it belongs now.
    invoke(ctx, "SET MODIFIED", "OFF");
  }
  if ((!(data->flags & kHost) && !networkPath) || saveAsLocal) writeAttributes(*data, target, true);
  if (!saveAsLocal) {
    const std::string name = (data->flags & kPart) ? data->partName
                             : (data->flags & kHost) ? data->hostName : data->localFile;
    showMessageById(ctx, resequenced ? kMsgSavedResequenced : kMsgSaved, {name});
  }
  return 0;
}

}  // namespace hostmenus
