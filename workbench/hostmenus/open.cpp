// The open command (L, X): a local file, a host member or an IFS file into
// the editor. A host document is checked on the host and edited in a local
// working copy, locked while it is open for editing; the document is then
// loaded with its settings and the workbench's entries.
#include <fnmatch.h>
#include <glob.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

#include "comm/hostquery/hostquery.h"
#include "workbench/hostmenus/internal.h"

namespace fs = std::filesystem;

namespace hostmenus {

namespace {


// The options of the open command.
struct OpenOptions {
  CmdLineOption srcType{"SRCTYPE", "ST", CmdLineOption::requiredParm, 10};
  CmdLineOption langProf{"LANGPROF", "L", CmdLineOption::requiredParm, 8};
  CmdLineOption docType{"DOCTYPE", "DT", CmdLineOption::requiredParm, 8};
  CmdLineOption prefixFormat{"PREFIXFORMAT", "PF", CmdLineOption::requiredParm};
  CmdLineOption prefixText{"PREFIXTEXT", "PT", CmdLineOption::requiredParm};
  CmdLineOption lineBreak{"LINEBREAK", "LB", CmdLineOption::requiredParm};
  CmdLineOption seqNum{"SEQNUM", "N", CmdLineOption::yesNoDefaultYes};
  CmdLineOption dbDelim{"DBDELIM", "B", CmdLineOption::yesNoDefaultYes};
  CmdLineOption memberLock{"MEMBERLOCK", "M", CmdLineOption::yesNoDefaultYes};
  CmdLineOption prompt{"PROMPT", "P", CmdLineOption::yesNoDefaultYes};
  CmdLineOption event{"EVENT", "E", CmdLineOption::plainSwitch};
  CmdLineOption focus{"FOCUS", "F", CmdLineOption::plainSwitch};
  CmdLineOption browse{"BROWSE", "V", CmdLineOption::plainSwitch};
  CmdLineOption desc{"DESC", "D", CmdLineOption::requiredParm | CmdLineOption::multipleParms, 50};
  CmdLineOption noFileList{"NOFILELIST", "NFL", CmdLineOption::plainSwitch};
  CmdLineOption noFullParse{"NOFULLPARSE", "NOFP", CmdLineOption::plainSwitch};

  std::vector<const CmdLineOption*> all() const {
    return {&srcType, &langProf, &docType, &prefixFormat, &prefixText, &lineBreak, &seqNum, &dbDelim,
            &memberLock, &prompt, &event, &focus, &browse, &desc, &noFileList, &noFullParse};
  }
  void registerWith(CmdLine& line) {
    for (const CmdLineOption* o : all()) line.registerOption(const_cast<CmdLineOption*>(o));
  }
  static std::string value(const CmdLineOption& o) { return o.parm(1).str(); }
  std::string description() const {
    std::string text;
    for (int i = 1; i <= desc.numberOfParms(); ++i) text += (i > 1 ? " " : "") + desc.parm(i).str();
    return text.substr(0, 50);
  }
};

// What the open learns of the document on its way.
struct Target {
  std::string name;        // the name as given, after the network-path forms
  std::string system = "LOCAL";
  std::string hostName;    // member or IFS path
  std::string partName;
  std::string localFile;
  std::string key;         // the document's key in the editor
  std::string sourceType;
  std::string description;
  std::string unknownOptions;
  int recordLength = 0;
  unsigned char stamp[16] = {};
  bool host = false, part = false, ifs = false, sequenced = false, readOnly = false, noFile = false,
       networkPath = false, lockedElsewhere = false, newMember = false;
  std::uint32_t fetchMode = 0;
};

std::string attributeOf(const std::string& file, const char* name) {
  char value[35] = {};
  uint16_t length = sizeof value - 1;
  if (PellixGetEA(file.c_str(), name, nullptr, value, &length) != 0) return {};
  return value;
}

// The 16-byte stamp of the fetch a local file came from; zero when the file
// has none (or one of another length).
void originStampOf(const std::string& file, unsigned char (&stamp)[16]) {
  char value[sizeof stamp + 1] = {};
  uint16_t length = sizeof value;
  if (PellixGetEA(file.c_str(), ".WHENFROM", nullptr, value, &length) == 0 && length == sizeof value)
    std::memcpy(stamp, value, sizeof stamp);
  else
    std::memset(stamp, 0, sizeof stamp);
}

std::string fileInfoText(const std::string& system, const std::string& name, uint32_t request, std::size_t size) {
  std::vector<char> reply(size + 1, '\0');
  if (NylGetFileInfo(system.c_str(), name.c_str(), request, reply.data(), static_cast<uint16_t>(size)) != 0) return {};
  return stripWhiteSpace(std::string(reply.data(), strnlen(reply.data(), size)));
}

std::string todayYYMMDD() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[40];
  std::snprintf(text, sizeof text, "%02d%02d%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday);
  return text;
}

bool wildcardMatch(const std::string& pattern, const std::string& text) {
  return ::fnmatch(upper(pattern).c_str(), upper(text).c_str(), 0) == 0;
}

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

// A member reached through the host's file server or its IFS
// (\\QSYS1\QSYS.LIB\QGPL.LIB\QRPGSRC.FILE\PAY.MBR) becomes <SYS1>QGPL/QRPGSRC(PAY)
// when that system is defined; otherwise the name stays a local one.
bool networkPathForm(std::string& name) {
  std::vector<std::string> parts;
  std::string system;
  if (name.find("\\\\") != std::string::npos && wildcardMatch("*.LIB\\\\*.FILE\\\\*.MBR", name)) {
    parts = splitAt(name, '\\');
    while (!parts.empty() && parts.front().empty()) parts.erase(parts.begin());
    if (parts.empty()) return false;
    system = parts.front();
    system = system.size() > 1 && upper(system.substr(0, 1)) == "Q" ? system.substr(1) : std::string();
  } else if (!name.empty() && name[0] == '<' && upper(name).find("/IFS>") != std::string::npos &&
             wildcardMatch("*.LIB/*.FILE/*.MBR", name)) {
    const std::size_t close = name.find('>');
    system = name.substr(1, upper(name).find("/IFS>") - 1);
    parts = splitAt(name.substr(close + 1), '/');
  } else {
    return false;
  }
  std::string library, file, member;
  for (const std::string& p : parts) {
    const std::string u = upper(p);
    auto strip = [&](const char* suffix) {
      const std::size_t n = std::strlen(suffix);
      return u.size() > n && u.compare(u.size() - n, n, suffix) == 0 ? u.substr(0, u.size() - n) : std::string();
    };
    if (!strip(".LIB").empty()) library = strip(".LIB");
    if (!strip(".FILE").empty()) file = strip(".FILE");
    if (!strip(".MBR").empty()) member = strip(".MBR");
  }
  if (library.empty() || file.empty() || member.empty()) return false;
  const std::vector<std::string> systems = hostSystems();
  if (system.empty() && !systems.empty()) system = systems.front();
  for (const std::string& s : systems)
    if (s == upper(system)) {
      name = "<" + s + ">" + library + "/" + file + "(" + member + ")";
      return true;
    }
  return false;
}

// The working copy of a member, fetched through the editor's synchronous
// SUBMIT so that it shows its progress; -6 after a message.
int fetchMember(QuilletCONTEXT* ctx, Target& t) {
  const std::string length = fileInfoText(t.system, t.hostName, kInfoRecordLength, 260);
  t.recordLength = std::atoi(length.c_str());
  if (t.recordLength > kLongestRecord) {
    MsgInfo message(MsgInfo::resourceLibrary, IString(kUtilityMessages), IString("ZOL"), kMsgRecordTooLong, 0,
                    IString(__FILE__), __LINE__, MsgInfo::styleDialog | MsgInfo::styleLogFile | MsgInfo::buttonOk,
                    IString(std::to_string(kLongestRecord).c_str()));
    message.show(nullptr, IString(), 0, IString(kErrorLogFile));
    return kStopped;
  }
  t.localFile = tmpFilename("400");
  // A text without sequence numbers is fetched without them, as the put
  // sends it back, so neither adds nor drops a prefix.
  t.fetchMode = kFetchBase | (t.sequenced ? 0 : kWithoutSequence) | (EditIsDBCSSystem() ? kDoubleByte : 0) |
                (t.readOnly ? 0 : kTakeLock);
  if (t.newMember) return 0;
  const int rc = fetchThroughEditor(ctx, t.system, t.hostName, t.localFile, t.fetchMode, t.stamp);
  if (rc != 0) {
    const std::string libraryFile = t.hostName.substr(0, t.hostName.find('('));
    hostMessage(t.lockedElsewhere ? libraryFile : t.hostName, t.lockedElsewhere ? kHostMemberInUse : rc);
    std::error_code ec;
    fs::remove(t.localFile, ec);
    return kStopped;
  }
  return 0;
}

// A copy the editor saved automatically while the document was edited
// before (and never saved) replaces the loaded text; the copy goes either
// way. Then the editor's current automatic-save name is kept for the
// document. True when the copy was taken over.
bool takeOverSavedCopy(QuilletCONTEXT* ctx, const FileData& data, const std::string& display) {
  std::string section, key;
  autonameKey(display, section, key);
  std::string saved;
  try {
    MerrowProfile settings("Application settings");
    if (settings.containsKeyName(key.c_str(), section.c_str()))
      saved = settings.elementWithKey(key.c_str(), section.c_str()).str();
  } catch (const IException&) {
    return false;  // an unreadable entry only skips the takeover
  }
  bool takenOver = false;
  std::error_code ec;
  // Only a copy of its own: never the document's file or working copy.
  const bool ownCopy = !saved.empty() && std::filesystem::is_regular_file(saved, ec) &&
                       !std::filesystem::equivalent(saved, data.localFile, ec);
  if (ownCopy) {
    const std::string autocheck = queryParameter(ctx, "AUTOCHECK");
    const std::string parser = queryParameter(ctx, "PARSER");
    invoke(ctx, "MULT ;SET AUTOCHECK OFF ; SET PARSER  ;CHECK ;BLOCK CLEAR ;TOP ;BLOCK SET ELEMENT ;BOTTOM ;BLOCK SET ELEMENT");
    const bool sequenced = (data.flags & kHost) ? (data.flags & kSequenced) != 0 : attributeOf(saved, ".SEQNUM") == "400";
    std::string get = quotedName(saved);
    if (sequenced) get += " /PF 999999XXXXXX";
    // The old text goes only when the saved one came in.
    const bool got = invoke(ctx, "LXQUILLET GET", get) >= 0;
    invoke(ctx, "MULT", std::string(got ? ";BLOCK DELETE " : ";BLOCK CLEAR ") + ";CHECK ;SET AUTOCHECK " + autocheck);
    invoke(ctx, "SET PARSER", parser);
    takenOver = got;
  }
  if (!saved.empty()) {
    if (ownCopy) forgetWorkingFile(saved);
    try {
      MerrowProfile settings("Application settings");
      settings.deleteElementWithKey(key.c_str(), section.c_str());
    } catch (const IException&) {
    }
  }
  if (std::string(data.localFile) != kNoFile) {
    const std::string current = queryParameter(ctx, "AUTONAME");
    try {
      MerrowProfile settings("Application settings");
      if (!current.empty())
        settings.addOrReplaceElementWithKey(key.c_str(), IString(current.c_str()), section.c_str());
      else if (settings.containsKeyName(key.c_str(), section.c_str()))
        settings.deleteElementWithKey(key.c_str(), section.c_str());
    } catch (const IException&) {
    }
  }
  return takenOver;
}

// The document into the editor with its record, settings and entries.
int loadDocument(QuilletCONTEXT* ctx, Target& t, OpenOptions& o) {
  std::string load = t.noFile ? kNoFile : quotedName(t.localFile);
  std::string extra;
  if (!t.unknownOptions.empty()) {
    load += " " + t.unknownOptions;
    extra = " " + t.unknownOptions;  // apart from the name in the recent-file command
  }
  load += t.host ? " /NFL /BIDI VISUAL" : " /BIDI LOGICAL";
  std::string profile;
  if (o.docType.isSpecified()) {
    profile = upper(OpenOptions::value(o.docType));
    extra += " /DT " + profile;
  } else if (o.langProf.isSpecified()) {
    profile = upper(OpenOptions::value(o.langProf));
    extra += " /L " + profile;
  } else if (!t.sourceType.empty()) {
    try {
      MerrowProfile settings("Application settings");
      profile = upper(settings.getLangProfileForSourceType(IString(t.sourceType.c_str())).str());
    } catch (const IException&) {
    }
  }
  if (!profile.empty()) load += " /DT " + profile;
  if (o.browse.isSpecified()) extra += " /V";
  if (t.sequenced) {
    load += " /PF 999999XXXXXX /PT " + todayYYMMDD();
    if (EditIsDBCSSystem()) load += " /SOSI MAINTAIN";
  }
  if (o.lineBreak.isSpecified()) {
    extra += " /LB " + OpenOptions::value(o.lineBreak);
    load += " /LB " + OpenOptions::value(o.lineBreak);
  }
  if (o.noFileList.isSpecified()) load += " /NFL";
  const int loaded = invoke(ctx, "LXQUILLET LX", load);
  if (loaded < 0 || loaded == 3) return loaded;

  if (t.host) {
    invoke(ctx, "LXQUILLET SET NAME", quotedName(t.key));  // one word even with blanks
  } else if (!t.noFile) {
    t.localFile = t.key = queryParameter(ctx, "NAME");
    if (upper(queryParameter(ctx, "BROWSE")) == "ON") t.readOnly = true;
  }

  auto data = std::make_unique<FileData>();
  std::memset(data.get(), 0, sizeof(FileData));
  data->recordLength = t.recordLength;
  data->flags = (t.host ? kHost : 0) | (t.part ? kPart : 0) | (t.sequenced ? kSequenced : 0) |
                (t.readOnly ? kReadOnly : 0) | (t.ifs ? kIfs : 0);
  data->fetchMode = t.fetchMode;
  std::memcpy(data->stamp, t.stamp, sizeof t.stamp);
  copyField(data->system, sizeof data->system, t.system);
  copyField(data->localFile, sizeof data->localFile, t.localFile);
  copyField(data->hostName, sizeof data->hostName, t.hostName);
  copyField(data->partName, sizeof data->partName, t.partName);
  copyField(data->sourceType, sizeof data->sourceType, t.sourceType);
  if (!t.host && !t.readOnly && !t.noFile && upper(queryParameter(ctx, "GLOBAL.LOCKLOCALFILES")) == "ON")
    data->readOnlySet = setReadOnly(t.localFile);
  std::string description = t.description;
  if (description.empty() && !t.noFile && !t.networkPath && !t.ifs)
    description = fileInfoText(t.host ? t.system : "LOCAL", t.host ? t.hostName : t.localFile, kInfoDescription, 1024);
  copyField(data->description, sizeof data->description, description);
  EditSetFileDataPtr(ctx, data.release());

  if (!t.noFile && !o.noFileList.isSpecified())
    invoke(ctx, "SET RECENTFILECMD", "MERROW L " + quotedName(t.key) + extra);
  if (t.readOnly) {
    invoke(ctx, "SET BROWSE", "ON");
    invoke(ctx, "SET READONLY", "ON");
  }
  const int prefixWidth = t.sequenced ? 12 : 0;
  invoke(ctx, "SET PREFIXDISPLAYFORMAT", t.sequenced ? "999999 XX/XX/XX" : "99999");
  if (!t.readOnly && t.recordLength > prefixWidth)
    invoke(ctx, "SET TEXTLIMIT", std::to_string(t.recordLength - prefixWidth));
  invoke(ctx, "SET DOCVAR.MERROWSOURCETYPE", t.sourceType);
  try {
    MerrowProfile settings;
    applyEditorSetting(ctx, settings, "AUTOCOUNT");
    applyEditorSetting(ctx, settings, "AUTOTIME");
  } catch (const IException&) {
  }
  const bool fullParse =
      !o.noFullParse.isSpecified() && upper(queryParameter(ctx, "DOCVAR.MERROWTRIGGERFULLPARSE")) == "ON";
  bool takenOver = false;
  if (const FileData* attached = fileDataOf(ctx); attached && !t.readOnly && !t.networkPath)
    takenOver = takeOverSavedCopy(ctx, *attached, documentDisplayName(*attached, false));
  if (fullParse) invoke(ctx, "TRIGGER", "FULLPARSE");
  if (takenOver) showMessageById(ctx, kMsgSavedCopyTakenOver, {documentDisplayName(*fileDataOf(ctx), false)});
  installOpenMenus(ctx);
  invoke(ctx, "SSHOW");
  return loaded;
}

// A second, read-only document of a host member that is open for editing:
// a copy of its working file, named after it with ": Original".
int openOriginalCopy(QuilletCONTEXT* ctx, const FileData& open) {
  auto copy = std::make_unique<FileData>(open);
  const std::string file = tmpFilename("BRW");
  std::error_code ec;
  fs::copy_file(open.localFile, file, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    fs::remove(file, ec);
    hostMessage(open.localFile, kHostLocalName);
    return kStopped;
  }
  copyField(copy->localFile, sizeof copy->localFile, file);
  copy->flags |= kReadOnly;
  copy->readOnlySet = 0;
  const bool sequenced = copy->flags & kSequenced;
  std::string load = quotedName(file);
  if (sequenced) {
    load += " /PF 999999XXXXXX /PT " + todayYYMMDD();
    if (EditIsDBCSSystem()) load += " /SOSI MAINTAIN";
  }
  load += " /NFL";
  load += (copy->flags & kHost) ? " /BIDI VISUAL" : " /BIDI LOGICAL";
  if (copy->sourceType[0]) {
    try {
      MerrowProfile settings("Application settings");
      const std::string profile = upper(settings.getLangProfileForSourceType(IString(copy->sourceType)).str());
      if (!profile.empty()) load += " /DT " + profile;
    } catch (const IException&) {
    }
  }
  const int loaded = invoke(ctx, "LXQUILLET LX", load);
  if (loaded < 0) {
    fs::remove(file, ec);
    return loaded;
  }
  const std::string name = documentDisplayName(*copy, false) + ": Original";
  EditSetFileDataPtr(ctx, copy.release());
  invoke(ctx, "LXQUILLET SET NAME", "\"" + name + "\"");
  invoke(ctx, "SET BROWSE", "ON");
  invoke(ctx, "SET READONLY", "ON");
  invoke(ctx, "SET PREFIXDISPLAYFORMAT", sequenced ? "999999 XX/XX/XX" : "99999");
  return loaded;
}

// Every file that matches a local pattern, opened with the same options.
int openPattern(QuilletCONTEXT* ctx, const std::string& pattern, OpenOptions& o) {
  glob_t found{};
  if (::glob(pattern.c_str(), 0, nullptr, &found) != 0) {
    ::globfree(&found);
    return kStopped;
  }
  std::string options;
  if (o.browse.isSpecified()) options += " /V";
  if (o.srcType.isSpecified()) options += " /ST " + OpenOptions::value(o.srcType);
  if (o.prompt.isSpecified()) options += " /P " + OpenOptions::value(o.prompt);
  if (o.seqNum.isSpecified()) options += " /N " + OpenOptions::value(o.seqNum);
  if (o.lineBreak.isSpecified()) options += " /LB " + OpenOptions::value(o.lineBreak);
  if (o.noFileList.isSpecified()) options += " /NFL";
  std::vector<std::string> files;
  for (std::size_t i = 0; i < found.gl_pathc; ++i) {
    const fs::path p(found.gl_pathv[i]);
    std::error_code ec;
    if (fs::is_regular_file(p, ec) && p.filename().string()[0] != '.') files.push_back(p.string());
  }
  ::globfree(&found);
  for (const std::string& f : files) openCommand(ctx, "L " + quotedName(f) + options);
  return files.empty() ? kStopped : 0;
}

}  // namespace

int openCommand(QuilletCONTEXT* ctx, const std::string& text) {
  const std::size_t blank = text.find(' ');
  std::string operand = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  OpenOptions o;
  CmdLine line(IString(operand.c_str()));
  o.registerWith(line);
  if (line.isHelpRequested()) {
    const char* topic = "EDITOR";
    line.parse();
    if (o.browse.isSpecified()) topic = "BROWSE";
    else if (o.event.isSpecified() || o.focus.isSpecified()) topic = "EVENT";
    UtilStartProcess(IString("MERROWHELP"), IString((std::string(topic) + " ZOLGS400.IDM").c_str()));
    return 0;
  }
  line.parse();
  Target t;
  t.unknownOptions = stripWhiteSpace(line.invalidOptions().str());
  t.name = firstFileOf(line);
  if (t.name.empty()) t.name = kNoFile;
  t.readOnly = o.browse.isSpecified();
  const bool editing = !t.readOnly;
  t.networkPath = networkPathForm(t.name);
  if (t.name.find("\\\\") != std::string::npos) t.networkPath = true;

  // Host names: <system>member, <system/PLX>part, <system/IFS>path, <LOCAL>file.
  std::string local = t.name;
  if (t.name[0] == '<' && t.name.find('>') != std::string::npos) {
    const std::size_t close = t.name.find('>');
    std::string system = upper(t.name.substr(1, close - 1));
    const std::string rest = t.name.substr(close + 1);
    if (system == "LOCAL") {
      local = rest;
    } else {
      t.host = true;
      auto suffix = [&](const char* s) {
        const std::size_t n = std::strlen(s);
        if (system.size() < n || system.compare(system.size() - n, n, s) != 0) return false;
        system.erase(system.size() - n);
        return true;
      };
      if (suffix("/IFS")) {
        t.ifs = true;
        t.hostName = rest;
      } else if (suffix("/PLX")) {
        t.part = true;
        t.partName = upperCaseFileName(IString(rest.c_str())).str();
        t.sequenced = true;
      } else {
        t.hostName = upperCaseFileName(IString(rest.c_str())).str();
        t.sequenced = true;
      }
      const std::vector<std::string> systems = hostSystems();
      if (system.empty() && !systems.empty()) system = systems.front();
      if (std::find(systems.begin(), systems.end(), system) == systems.end()) {
        hostMessage(system, kHostUnknownSystem);
        return kStopped;
      }
      if (NylHostBusy(system.c_str()) != 0) {
        hostMessage(system, kHostBusy);
        return kStopped;
      }
      t.system = system;
    }
  }

  if (t.host && !t.ifs && !t.part) {
    MemberCheck check{t.system, t.name, t.hostName};
    check.readOnly = t.readOnly;
    if (const int rc = checkMember(check, editing)) return rc;
    t.hostName = check.hostName;
    t.readOnly = check.readOnly;
    t.lockedElsewhere = check.lockedElsewhere;
    t.newMember = check.newMember;
    t.sequenced = check.sequenced;
  }
  if (t.host) {
    t.key = t.ifs ? "<" + t.system + "/IFS>" + t.hostName
                  : t.part ? "<" + t.system + "/PLX>" + t.partName : "<" + t.system + ">" + t.hostName;
  } else {
    if (local.find_first_of("*?") != std::string::npos) return openPattern(ctx, local, o);
    t.noFile = local == kNoFile;
    const int check = checkLocalFileName(local, false);
    if (check < 0 || (check == 0 && t.readOnly && !t.noFile)) {
      if (t.noFile) return check;
      hostMessage(local, kHostLocalName);
      return kStopped;
    }
    t.localFile = local;
    std::error_code ec;
    const fs::path full = t.noFile ? fs::path(local) : fs::absolute(local, ec);
    t.key = ec ? local : full.lexically_normal().string();
  }

  // An events file goes to the error list; nothing is opened.
  if (o.event.isSpecified() || o.focus.isSpecified()) {
    std::string list = o.event.isSpecified() ? "SHOWERR " : "SHOWERRWITHFOCUS ";
    if (!t.noFile) {
      std::string name = t.host ? t.hostName : t.key;
      if (t.host) {
        std::string doubled;
        for (char c : name) doubled += c == '"' ? std::string("\"\"") : std::string(1, c);
        name = "\"" + doubled + "\"";
      } else {
        name = quotedName(name);
      }
      list += name + " " + t.system;
    }
    return invoke(ctx, "LIST", list);
  }

  // A document that is open already is shown again.
  if (!t.noFile) {
    const int found = invoke(ctx, "GODOC FIND", t.key);
    if (found < 0 && found != kEditNotFound) return found;
    if (found == 0 || found == 3) {
      const FileData* open = fileDataOf(ctx);
      if (o.browse.isSpecified() && open && (open->flags & kHost) && !(open->flags & kReadOnly))
        return openOriginalCopy(ctx, *open);
      return found;
    }
  }

  std::string partType;
  if (t.part) {
    const int rc = getPlxPart(t.system, t.partName, t.hostName, partType, t.readOnly);
    if (rc != 0 && rc != QRERC_CHECKEDOUT && rc != QRERC_MECHKOUT) {
      if (hostMessage(t.partName, rc) == 3) showCommandShell(ctx, "D");
      return kStopped;
    }
  }
  if (t.ifs && checkRemoteIfsFile(ctx, t.system, t.hostName, true, false) < 0) {
    hostMessage(t.hostName, kHostLocalName);
    return kStopped;
  }

  std::string workingCopy;
  try {
    if (t.ifs) {
      t.localFile = workingCopy = tmpFilename("400");
      // Any failure of the copy stops the open: an empty working copy
      // saved back would replace the remote file.
      const int copied = invoke(ctx, "RUNJAVA QuilletIFSFileCommand COPYREMOTETOLOCAL",
                                t.system + ";" + t.hostName + ";" + t.localFile + ";");
      if (copied < 0 || copied > 10) {
        std::error_code ec;
        fs::remove(workingCopy, ec);
        return kStopped;
      }
    } else if (t.host) {
      if (const int rc = fetchMember(ctx, t)) return rc;
      workingCopy = t.localFile;
    } else if (!t.noFile && !t.networkPath) {
      if (o.seqNum.isSpecified())
        t.sequenced = upper(OpenOptions::value(o.seqNum)) != "N";
      else
        t.sequenced = attributeOf(t.localFile, ".SEQNUM") == "400";
      t.hostName = attributeOf(t.localFile, ".WHEREFROM");
      originStampOf(t.localFile, t.stamp);
      t.recordLength = std::atoi(attributeOf(t.localFile, ".LRECL").c_str());
    }
    if (o.srcType.isSpecified()) {
      t.sourceType = upper(OpenOptions::value(o.srcType));
    } else if (!t.noFile && !t.ifs && !t.part && !t.networkPath) {
      t.sourceType = upper(fileInfoText(t.system, t.host ? t.hostName : t.localFile, kInfoSourceType, 1024));
    } else if (t.part) {
      t.sourceType = upper(partType);
    }
    if (t.sourceType.empty() && !t.noFile) {
      MerrowProfile settings("Application settings");
      t.sourceType = upper(settings.getSourceTypeForFilePattern(IString((t.host ? t.hostName : t.localFile).c_str())).str());
    }
    if (t.host && t.sourceType.empty()) t.sourceType = "*NONE";
    if (o.desc.isSpecified()) t.description = o.description();
    if (o.prompt.isSpecified() && upper(OpenOptions::value(o.prompt)) != "N") {
      // The options dialog: the source type, and for a local file whether
      // its text carries sequence numbers.
      std::string type = t.sourceType;
      bool sequenced = t.sequenced;
      if (!openOptionsDialog(ctx, t.key, !t.noFile, t.host, type, sequenced)) {
        if (t.host && !t.ifs && !t.readOnly && !t.newMember) NylLock(t.system.c_str(), t.hostName.c_str(), kReleaseLock, t.stamp);
        // The working copy this open made goes again.
        if (!workingCopy.empty()) forgetWorkingFile(workingCopy);
        return 0;
      }
      t.sourceType = type;
      if (!t.host) {
        t.sequenced = sequenced;
        if (sequenced) t.recordLength = 92;
      }
    }
    const int loaded = loadDocument(ctx, t, o);
    // A load the editor refused leaves no document that would release the
    // lock or remove the copy: both go now.
    if (loaded < 0 && !workingCopy.empty()) {
      if (t.host && !t.ifs && !t.readOnly && !t.newMember)
        NylLock(t.system.c_str(), t.hostName.c_str(), kReleaseLock, t.stamp);
      forgetWorkingFile(workingCopy);
    }
    return loaded;
  } catch (const IException& e) {
    // A working copy the open made goes again, and with it the lock.
    if (!workingCopy.empty()) {
      if (!t.readOnly && !t.newMember) NylLock(t.system.c_str(), t.hostName.c_str(), kReleaseLock, t.stamp);
      std::error_code ec;
      fs::remove(workingCopy, ec);
    }
    showMessageText(ctx, e.text());
    return kStopped;
  }
}

// The member check on the host; -6 after a message, 0 to go on.
int checkMember(MemberCheck& t, bool editing) {
  const auto say = [&](const std::string& insert, int number) { t.answer = hostMessage(insert, number); };
  std::string library, file, member;
  if (!splitMemberName(t.hostName, library, file, member)) {
    say(t.name, kHostInvalidMember);
    return kStopped;
  }
  const std::string object = (library == "*LIBL" ? "*ALLLIBL" : library) + "/" + file + "(" + member + ")";
  CHKIN in{2, static_cast<uint16_t>(editing ? 12 : 2), 3, 1};
  CHKOUT out{};
  int rc = NylCheckObject(t.system.c_str(), object.c_str(), &in, &out, 1);
  if (editing && (rc == kHostLibrary || rc == kHostFileLocked)) {
    in.second = 2;
    out = CHKOUT{};
    if ((rc = NylCheckObject(t.system.c_str(), object.c_str(), &in, &out, 1)) == 0) t.readOnly = true;
  }
  std::string insert;
  switch (rc) {
    case 0: break;
    case kHostSystem: case kHostUnknownSystem: insert = t.system; break;
    case kHostLibrary: insert = library; break;
    case kHostFile: case kHostFileLocked: insert = file; break;
    case kHostObject: insert = object; break;
    // The open goes on (read-only when the member is in use elsewhere).
    case kHostMemberInUse:
      say(file, rc);
      if (t.stopOnAny) return kStopped;
      rc = 0;
      break;
    case kHostMemberMissing:
      if (!editing || t.readOnly) {
        say(file, rc);
        return kStopped;
      }
      // A missing member or a missing file? A new member is made on save.
      in.first = 5;
      out = CHKOUT{};
      rc = NylCheckObject(t.system.c_str(), object.c_str(), &in, &out, 1);
      if (rc == kHostMemberMissing) {
        t.newMember = true;
        rc = 0;
        break;
      }
      if (rc != 0) {
        say(library, rc);
        return kStopped;
      }
      break;
    default:
      if (!t.stopOnAny) rc = 0;
      break;
  }
  if (rc != 0) {
    say(insert, rc);
    return kStopped;
  }
  const auto* reply = reinterpret_cast<const unsigned char*>(&out);
  const auto replyName = [&](int i, const std::string& given) {
    const std::string name(out.names[i], strnlen(out.names[i], 11));
    return name.empty() ? given : name;
  };
  // The names the host resolved (a member found through the library list)
  // replace the given ones.
  if ((reply[183] & 0x08) && out.names[0][0]) {
    library = replyName(0, library);
    t.hostName = library + "/" + replyName(1, file) + "(" + replyName(2, member) + ")";
  } else if (library == "*LIBL" && out.names[0][0] && !t.newMember) {
    t.hostName = std::string(out.names[0], strnlen(out.names[0], 11)) + "/" + file + "(" + member + ")";
  } else {
    t.hostName = library + "/" + file + "(" + member + ")";
  }
  if (reply[183] & 0x40) {
    t.readOnly = true;
    t.lockedElsewhere = true;
  }
  // A file that is no source file with sequence numbers: its text has none.
  if (!t.newMember && !(reply[3] & 0x40)) t.sequenced = false;
  return 0;
}

}  // namespace hostmenus
