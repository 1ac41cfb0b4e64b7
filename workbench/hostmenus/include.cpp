// The include command (I): a local file or a host member inserted into the
// current document below the cursor line through the editor's get command;
// the reload (\): the document opened again under another source type or
// sequence-number mode, or read again from its working file; and the load
// of a file into a local document (U).
#include <filesystem>

#include "comm/hostquery/hostquery.h"
#include "workbench/hostmenus/internal.h"

namespace hostmenus {

int includeFile(QuilletCONTEXT* ctx, const std::string& text) {
  const std::size_t blank = text.find(' ');
  std::string operand = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  CmdLineOption prefixFormat("PREFIXFORMAT", "PF", CmdLineOption::requiredParm);
  CmdLineOption lineBreak("LINEBREAK", "LB", CmdLineOption::requiredParm);
  CmdLine line(IString(operand.c_str()));
  line.registerOption(&prefixFormat);
  line.registerOption(&lineBreak);
  line.parse();
  const std::string name = firstFileOf(line);
  if (name.empty() || name == kNoFile) return kRefused;

  std::string system = "LOCAL";
  std::string rest = name;
  bool host = false, part = false;
  if (name[0] == '<' && name.find('>') != std::string::npos) {
    system = upper(name.substr(1, name.find('>') - 1));
    rest = name.substr(name.find('>') + 1);
    if (system.size() >= 4 && system.compare(system.size() - 4, 4, "/PLX") == 0) {
      system.erase(system.size() - 4);
      part = true;
    }
    host = system != "LOCAL";
    if (host) {
      const std::vector<std::string> systems = hostSystems();
      if (std::find(systems.begin(), systems.end(), system) == systems.end()) {
        if (hostMessage(system, kHostUnknownSystem) == 3) showCommandShell(ctx, "D");
        return 1;
      }
      if (NylHostBusy(system.c_str()) != 0) {
        if (hostMessage(system, kHostBusy) == 3) showCommandShell(ctx, "D");
        return 1;
      }
    }
  }

  // The inserted lines may be longer than the document's own text; a
  // document whose records hold only the prefix has no text limit to lift.
  const FileData* data = fileDataOf(ctx);
  std::string savedLimit;
  const int ownLength = !data ? 0
                        : (data->flags & kSequenced) && data->recordLength >= 12 ? data->recordLength - 12
                                                                                 : data->recordLength;
  if (ownLength != 0) {
    savedLimit = queryParameter(ctx, "TEXTLIMIT");
    invoke(ctx, "SET TEXTLIMIT", std::to_string(kLongestRecord));
  }
  std::string file = rest;
  if (host) {
    std::string member = upperCaseFileName(IString(rest.c_str())).str();
    if (part) {
      // The part is only read: the member that holds it is included.
      std::string type;
      bool readOnly = true;
      const std::string partName = member;
      if (const int rc = getPlxPart(system, partName, member, type, readOnly);
          rc != 0 && rc != QRERC_MECHKOUT) {
        if (hostMessage(partName, rc) == 3) showCommandShell(ctx, "D");
        if (!savedLimit.empty()) invoke(ctx, "SET TEXTLIMIT", savedLimit);
        return 1;
      }
    }
    MemberCheck check{system, name, member};
    check.stopOnAny = true;
    if (checkMember(check, false) != 0 || check.newMember) {
      if (check.answer == 3) showCommandShell(ctx, "D");
      if (!savedLimit.empty()) invoke(ctx, "SET TEXTLIMIT", savedLimit);
      return 1;
    }
    file = tmpFilename("GET");
    // The sequence numbers and dates come only when a prefix format reads them.
    const std::uint32_t mode =
        kFetchBase | (EditIsDBCSSystem() ? kDoubleByte : 0) | (prefixFormat.isSpecified() ? 0 : kWithoutSequence);
    const int rc = fetchThroughEditor(ctx, system, check.hostName, file, mode, nullptr);
    if (rc != 0) {
      if (hostMessage(check.hostName, rc) == 3) showCommandShell(ctx, "D");
      std::error_code ec;
      std::filesystem::remove(file, ec);
      if (!savedLimit.empty()) invoke(ctx, "SET TEXTLIMIT", savedLimit);
      return rc;
    }
  }
  std::string get = quotedName(file);
  if (prefixFormat.isSpecified()) get += " /PF " + prefixFormat.parm(1).str();
  if (lineBreak.isSpecified()) get += " /LB " + lineBreak.parm(1).str();
  get += host ? " /BIDI VISUAL" : " /BIDI LOGICAL";
  const int rc = invoke(ctx, "LXQUILLET GET", get);
  if (!savedLimit.empty()) invoke(ctx, "SET TEXTLIMIT", savedLimit);
  if (host) forgetWorkingFile(file);
  return rc;
}

namespace {

// Asks about the unsaved changes in a modal box with a help button and the
// message's number in its header; the box's answer.
int askAboutChanges(unsigned long id, unsigned long buttons) {
  MsgInfo question(MsgInfo::resourceLibrary, IString(kUtilityMessages), IString("ZOL"), id, 0, IString(__FILE__),
                   __LINE__,
                   MsgInfo::styleHelp | MsgInfo::headerId | MsgInfo::styleTrace | MsgInfo::styleDialog | buttons);
  question.show(nullptr, IString(), 0, IString(kErrorLogFile));
  return question.response();
}

}  // namespace

int reloadDocument(QuilletCONTEXT* ctx, const std::string& text) {
  FileData* data = fileDataOf(ctx);
  if (!data) return 0;
  if (std::string(data->localFile) == kNoFile) return 1;
  const std::string sourceType = data->sourceType;
  const bool sequenced = (data->flags & kSequenced) != 0;
  const bool browsing = (data->flags & kReadOnly) != 0;

  CmdLineOption typeOption("SRCTYPE", "ST", CmdLineOption::requiredParm);
  CmdLineOption seqOption("SEQNUM", "N", CmdLineOption::requiredParm);
  CmdLine line(IString(text.size() > 1 ? text.substr(1).c_str() : ""));
  line.registerOption(&typeOption);
  line.registerOption(&seqOption);
  line.parse();
  const std::string newType = typeOption.isSpecified() ? upper(typeOption.parm(1).str()) : sourceType;
  const bool newSequenced = seqOption.isSpecified() ? upper(seqOption.parm(1).str()) == "Y" : sequenced;
  const bool changed = std::atol(queryParameter(ctx, "CHANGES").c_str()) > 0;

  if (newType != sourceType || newSequenced != sequenced || browsing) {
    // Closed and opened again: the open sets the document up for the new type.
    if (changed) {
      const int answer = askAboutChanges(kMsgSaveBeforeReopen, MsgInfo::buttonsYesNoCancel);
      if (answer == MsgInfo::cancel) return 0;
      if (answer == MsgInfo::yes) {
        if (const int rc = saveDocument(ctx, "S"); rc != 0) return rc;
      }
    }
    const std::string name = documentDisplayName(*data, true);
    // The editor closes the document only once this command has returned:
    // its member lock and working copy are given up now, before the open
    // fetches and locks the member again.
    closeDocument(ctx);
    invoke(ctx, "MULT", ";QQUIT ;SSHOW");
    // The document's context goes with it; the open works on the editor's
    // current view.
    QuilletCONTEXT current{};
    const int rc = openCommand(&current, "L " + name + " /ST " + newType + " /N " + (newSequenced ? "Y" : "N"));
    invoke(&current, "SSHOW");
    return rc;
  }

  // Read again from the working file: the document is emptied and the file
  // included in its place.
  if (changed && askAboutChanges(kMsgReloadDiscards, MsgInfo::buttonsOkCancel) == MsgInfo::cancel) return 0;
  const std::string autocheck = queryParameter(ctx, "AUTOCHECK");
  invoke(ctx, "MULT",
         ";SET AUTOCHECK OFF ;CHECK ;BLOCK CLEAR ;TOP ;BLOCK SET ELEMENT ;BOTTOM ;BLOCK SET ELEMENT ;BLOCK DELETE");
  // An emptied document may keep one empty line, which goes after the include.
  const bool emptyLineLeft = queryParameter(ctx, "ELEMENTS") == "1" && queryParameter(ctx, "CONTENT").empty();
  std::string include = "I " + quotedName(data->localFile);
  if (sequenced) include += " /PF 999999XXXXXX";
  const int rc = includeFile(ctx, include);
  invoke(ctx, "MULT", std::string(emptyLineLeft ? ";DELETE " : "") + ";CHECK ;SET AUTOCHECK " + autocheck);
  return rc;
}

int loadIntoEditor(QuilletCONTEXT* ctx, const std::string& text) {
  const FileData* data = fileDataOf(ctx);
  if (!data || (data->flags & kHost)) return 0;
  const std::size_t blank = text.find(' ');
  return invoke(ctx, "LXQUILLET LOAD", blank == std::string::npos ? std::string() : stripWhiteSpace(text.substr(blank)));
}

}  // namespace hostmenus
