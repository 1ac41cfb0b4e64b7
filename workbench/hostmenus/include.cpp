// The include command (I): a local file or a host member inserted into the
// current document below the cursor line through the editor's get command;
// and the load of a file into a local document (U).
#include <filesystem>

#include "comm/hostquery/hostquery.h"
#include "workbench/hostmenus/internal.h"

namespace hostmenus {

int includeFile(QuilletCONTEXT* ctx, const std::string& text) {
  const std::size_t blank = text.find(' ');
  std::string operand = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  CmdLineOption prefixFormat("PREFIXFORMAT", "PF", CmdLineOption::requiredParm);
  CmdLineOption lineBreak("LINEBREAK", "LB", CmdLineOption::requiredParm);
  std::string name = takeLeadingFileName(operand, {&prefixFormat, &lineBreak});
  CmdLine line(IString(operand.c_str()));
  line.registerOption(&prefixFormat);
  line.registerOption(&lineBreak);
  line.parse();
  if (name.empty() || name == kNoFile) name = stripWhiteSpace(line.file(1).str());
  if (name.empty()) return kRefused;

  std::string system = "LOCAL";
  std::string rest = name;
  bool host = false;
  if (name[0] == '<' && name.find('>') != std::string::npos) {
    system = upper(name.substr(1, name.find('>') - 1));
    rest = name.substr(name.find('>') + 1);
    if (system.size() >= 4 && system.compare(system.size() - 4, 4, "/PLX") == 0) {
      // Change-managed parts are not offered by this host.
      hostMessage(rest, kHostObject);
      return 1;
    }
    host = system != "LOCAL";
    if (host) {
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

  // The inserted lines may be longer than the document's own.
  const FileData* data = fileDataOf(ctx);
  std::string savedLimit;
  if (data && data->recordLength != 0) {
    savedLimit = queryParameter(ctx, "TEXTLIMIT");
    invoke(ctx, "SET TEXTLIMIT", std::to_string(kLongestRecord));
  }
  std::string file = rest;
  if (host) {
    MemberCheck check{system, name, upperCaseFileName(IString(rest.c_str())).str()};
    if (checkMember(check, false) != 0 || check.newMember) {
      if (!savedLimit.empty()) invoke(ctx, "SET TEXTLIMIT", savedLimit);
      return 1;
    }
    file = tmpFilename("GET");
    const int rc = fetchThroughEditor(ctx, system, check.hostName, file, kFetchBase | (EditIsDBCSSystem() ? kDoubleByte : 0),
                                      nullptr);
    if (rc != 0) {
      hostMessage(check.hostName, rc);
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

int loadIntoEditor(QuilletCONTEXT* ctx, const std::string& text) {
  const FileData* data = fileDataOf(ctx);
  if (!data || (data->flags & kHost)) return 0;
  const std::size_t blank = text.find(' ');
  return invoke(ctx, "LXQUILLET LOAD", blank == std::string::npos ? std::string() : stripWhiteSpace(text.substr(blank)));
}

}  // namespace hostmenus
