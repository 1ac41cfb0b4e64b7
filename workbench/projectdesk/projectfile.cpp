// Writing the project file and checking filter texts.
#include "workbench/projectdesk/projectfile.h"
#include "workbench/projectdesk/listing.h"

#include <algorithm>
#include <filesystem>

#include "base/toolbase.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "workbench/itemhelpers/itemhost.h"
#include "workbench/projectapi/projectapi.h"

namespace {
// The text in upper case outside double quotes; the quotes stay, and behind
// a quote that never closes the text keeps its case.
IString upperOutsideQuotes(const IString& text) {
  const std::string& s = text;
  std::string out;
  bool inside = false;
  size_t start = 0;
  for (size_t at = 0; at <= s.size(); ++at) {
    if (at < s.size() && s[at] != '"') continue;
    const std::string piece = s.substr(start, at - start);
    out += inside ? piece : IString::upperCase(IString(piece)).str();
    if (at < s.size()) out += '"';
    inside = !inside;
    start = at + 1;
  }
  return IString(out);
}

char flag(int value) { return value ? 'Y' : 'N'; }

const char* showWord(uint8_t mode) { return mode == 3 ? "ALL" : mode == 2 ? "CUMULATIVE" : "CURRENT"; }

const char* scopeWord(uint8_t scope) {
  static const char* const words[] = {"NORMAL", "LIMITED", "EXTENDED", "DIRECT"};
  return scope < 4 ? words[scope] : words[0];
}

// The type and subject the writer gave the file built beside the project go
// to the project itself.
void takeOverAttributes(const std::string& built, const std::string& project) {
  ItemHost& host = ItemHost::current();
  // The block: the stamp, then the type and the subject, each with its zero.
  constexpr std::size_t kStamp = 8;
  std::string info(kStamp + 2 * 1024, '\0');
  if (host.getFileInfo("LOCAL", built.c_str(), kInfoTypeText | kInfoSubjectText, info.data(), info.size()) != 0)
    return;
  const std::string type(info.c_str() + kStamp);
  const std::string subject(info.c_str() + kStamp + type.size() + 1);
  if (type.empty() && subject.empty()) return;
  const std::string values = type + '\0' + subject + '\0';
  host.setFileInfo("LOCAL", project.c_str(), values.data(), kInfoTypeText | kInfoSubjectText);
}

// Removes the file built beside the project and the attributes kept for it;
// attributes an earlier save left for that name go as well, file or not.
void dropBuilt(const std::string& built) {
  // Named with its folder resolved, as the settings named it while it was there.
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(built, ec);
  ItemHost::current().deleteFile("LOCAL", (ec ? built : resolved.string()).c_str(), 0, nullptr);
  std::filesystem::remove(built, ec);
}

}  // namespace

bool saveProjectFile(const IString& path, const ProjectOptions& options, const ProjectFilters& tree,
                     std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target(projectPath(path.str()));
  // The file is built beside the project under a name of its own and
  // replaces the project only when it is complete.
  const fs::path building = target.parent_path() / ("." + target.stem().string() + ".saving.WPJ");
  dropBuilt(building.string());
  int rc = CreateProject(building.c_str(), flag(options.USECACHE), showWord(options.SHOW),
                         flag(options.BATCHCOMP), flag(options.BATCHRUN), flag(options.REPLACE),
                         options.LOCALDIR.c_str(), options.OBJECTLIB.c_str(), options.BATCHJOB.c_str(),
                         options.SERVER.c_str(), scopeWord(options.BUILDSCOPE),
                         options.SEARCHPATH.c_str(), flag(options.REFRESHLIST));
  for (size_t i = 0; rc == kProjectOk && i < tree.items.size(); ++i) {
    rc = AddGenFilter(building.c_str(), tree.items[i].kind, tree.items[i].text.c_str());
    if (rc == kProjectFilterExists) rc = kProjectOk;
  }
  if (rc == kProjectOk) {
    // Put in the project's place by the one writer: the project keeps its
    // access rights, a link to it stays a link.
    try {
      plat::replaceFile(target, plat::readFileBytes(building));
      takeOverAttributes(building.string(), target.string());
      dropBuilt(building.string());
      return true;
    } catch (const plat::Error& e) {
      error = e.what();
    }
  } else {
    error = target.string() + ": the project file cannot be written (" + std::to_string(rc) + ")";
  }
  dropBuilt(building.string());
  return false;
}

IString keptFilterText(const IString& entered, FilterType& kind) {
  IString server;
  IString text;
  kind = parseQuickFilter(entered, server, text);
  return kind == kFilterLoc ? text : "<" + server + ">" + text;
}

bool filterTextTaken(const std::vector<IString>& taken, const IString& text) {
  FilterType kind = kFilterUnk;
  const IString kept = keptFilterText(text, kind);
  if (kind == kFilterLoc) return std::find(taken.begin(), taken.end(), kept) != taken.end();
  const IString upper = upperOutsideQuotes(kind == kFilterUnk ? text : kept);
  return std::any_of(taken.begin(), taken.end(), [&upper](const IString& other) { return upperOutsideQuotes(other) == upper; });
}

FilterCheck checkFilterText(const std::vector<IString>& taken, const IString& text) {
  FilterCheck check;
  FilterType kind = kFilterUnk;
  const IString kept = keptFilterText(text, kind);
  if (filterTextTaken(taken, text)) {
    check.outcome = FilterCheck::duplicate;
    check.shown = kind == kFilterLoc ? kept : upperOutsideQuotes(text);
    return check;
  }
  if (kind == kFilterUnk || kind == kFilterPrl) {
    check.outcome = FilterCheck::refused;
    check.shown = text;
  }
  return check;
}
