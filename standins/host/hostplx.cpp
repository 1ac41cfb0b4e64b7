// The stand-in host's change-management product: its parts store, its list
// and its commands.
#include "standins/host/hostplx.h"
#include "standins/host/hostprograms.h"
#include "platform/win/filedata.h"

#include <algorithm>
#include <cctype>
#include <fnmatch.h>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace hostsim {
namespace {

// Stored group names are compared with this exactly, so the production group has to stand in the
// store in upper case.
constexpr const char* kProductionGroup = "PROD";

fs::path storeFile(const fs::path& root) { return root / ".plx" / "PARTS"; }

// KEYWORD(value) of a command or specification (upper-cased), "" when absent.
std::string keyword(const std::string& text, const std::string& name) {
  const std::string spec = upper(text);
  // A hit counts only at the start of the text or behind a blank, so a longer word that ends in
  // the name is passed over: in "XPRJ(A) PRJ(B)" the hit at 1 is skipped and the one at 8 gives
  // "B".
  for (std::size_t at = spec.find(name + "("); at != std::string::npos; at = spec.find(name + "(", at + 1)) {
    if (at != 0 && spec[at - 1] != ' ') continue;
    const std::size_t start = at + name.size() + 1, end = spec.find(')', start);
    // An unclosed parenthesis counts as an absent keyword; later occurrences are not tried.
    if (end == std::string::npos) return {};
    return trim(spec.substr(start, end - start));
  }
  return {};
}

// A quoted value of a command as it was written, "" when absent.
std::string quoted(const std::string& text, const std::string& name) {
  // The name is sought in the upper-cased copy but the value is cut from the original, which keeps
  // its case. This works because upper() changes characters one for one, so positions agree in
  // both.
  const std::string spec = upper(text);
  const std::size_t at = spec.find(name + "('");
  if (at == std::string::npos) return {};
  const std::size_t start = at + name.size() + 2, end = text.find('\'', start);
  return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

bool matches(const std::string& pattern, const std::string& value) {
  // An absent keyword arrives here as an empty pattern and so matches everything. Other patterns
  // are compared case-sensitively.
  return pattern.empty() || pattern == "*ALL" || ::fnmatch(pattern.c_str(), value.c_str(), 0) == 0;
}

std::string column(const std::string& text, std::size_t width) {
  // Cuts as well as pads: the outfile lines have fixed columns, and a value of another width would
  // shift all that follow.
  std::string c = text.substr(0, width);
  c.resize(width, ' ');
  return c;
}

}  // namespace

std::vector<PlxPart> readPlxParts(const fs::path& root) {
  std::vector<PlxPart> parts;
  std::ifstream in(storeFile(root));
  std::string line;
  // Without a store file the stream fails at once and the list stays empty.
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, '\t')) f.push_back(field);
    // getline gives no field after a trailing tab, so a part with an empty text splits into 7
    // fields only. Filling up to 8 keeps f[7] valid; fields beyond the eighth are dropped.
    f.resize(8);
    parts.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
  }
  return parts;
}

void writePlxParts(const fs::path& root, const std::vector<PlxPart>& parts) {
  fs::create_directories(storeFile(root).parent_path());
  // The order of the fields must stay that of f[0] to f[7] in readPlxParts. Values go out as they
  // are, so none may contain a tab or a newline.
  std::ostringstream out;
  for (const PlxPart& p : parts)
    out << p.project << '\t' << p.group << '\t' << p.type << '\t' << p.part << '\t' << p.library << '\t'
        << p.file << '\t' << p.checkedOutBy << '\t' << p.text << '\n';
  plat::replaceFile(storeFile(root), out.str());
}

void putPlxPart(const fs::path& root, const PlxPart& part) {
  std::vector<PlxPart> parts = readPlxParts(root);
  // Appended without a search for an equal part, so putting the same part twice leaves two lines.
  parts.push_back(part);
  writePlxParts(root, parts);
}

std::string plxField(const PlxPart& part, std::uint32_t bit) {
  switch (bit) {
    case kPlxProject: return part.project;
    case kPlxGroup: return part.group;
    case kPlxType: return part.type;
    case kPlxPartName: return part.part;
    case kPlxText: return part.text;
    case kPlxCheckedOut: return part.checkedOutBy;
    case kPlxLibrary: return part.library;
    case kPlxFile: return part.file;
    default: return {};
  }
}

std::string plxRecordField(const PlxPart& part, const PlxMemberFacts& member, std::uint32_t bit) {
  switch (bit) {
    // Must be decided before plxField is asked: there this bit carries the part's text, which the
    // record has at 0x00002000 instead.
    case kPlxText: return member.sourceType;
    case 0x00400000: return member.date;
    case 0x00200000: return member.time;
    case 0x00010000: return member.sourceType;
    case 0x00002000: return part.text;
    default: return plxField(part, bit);
  }
}

std::vector<PlxPart> selectPlxParts(const fs::path& root, const std::string& specification) {
  std::vector<PlxPart> selected;
  std::string project = keyword(specification, "PRJ"), group = keyword(specification, "GRP"),
              type = keyword(specification, "TYPE"), part = keyword(specification, "PART");
  // Without keywords the first word is a path: project, group, type, part.
  if (project.empty() && group.empty() && type.empty() && part.empty()) {
    std::string path = upper(trim(specification));
    path = path.substr(0, path.find(' '));
    std::string* levels[] = {&project, &group, &type, &part};
    // Levels the path does not reach stay empty and match everything: "a/b" selects project A and
    // group B with any type and part. Anything behind a fourth slash is ignored.
    for (std::string* level : levels) {
      const std::size_t slash = path.find('/');
      *level = path.substr(0, slash);
      if (slash == std::string::npos) break;
      path.erase(0, slash + 1);
    }
  }
  const std::vector<PlxPart> parts = readPlxParts(root);
  // The group is left out here because a part can qualify by it in two ways, tested in the loop
  // below.
  auto wanted = [&](const PlxPart& p) { return matches(project, p.project) && matches(type, p.type) && matches(part, p.part); };
  // A named group sees its own parts and those of the production group
  // above it that it has no copy of.
  const bool named = !group.empty() && group.find_first_of("*?") == std::string::npos;
  // With GRP(DEV), a part held in both DEV and PROD is listed once, from DEV; one held in PROD
  // alone is listed from PROD. "*ALL" contains a "*", so it is not a named group and lists both
  // copies.
  for (const PlxPart& p : parts) {
    if (!wanted(p)) continue;
    if (matches(group, p.group)) {
      selected.push_back(p);
    } else if (named && p.group == kProductionGroup &&
               std::none_of(parts.begin(), parts.end(), [&](const PlxPart& q) {
                 return q.group == group && q.project == p.project && q.type == p.type && q.part == p.part;
               })) {
      selected.push_back(p);
    }
  }
  return selected;
}

std::optional<std::uint16_t> runPlxCommand(const fs::path& root, const std::string& command, const std::string& user,
                                           std::vector<std::string>& messages, PlxOutfileWriter& outfiles) {
  // Verb and keywords are read from the upper-cased copy; the original is still needed for the
  // quoted text and the call log.
  const std::string spec = upper(trim(command));
  const std::string verb = spec.substr(0, spec.find(' '));
  auto fail = [&](const std::string& line) {
    messages.push_back(line);
    return std::optional<std::uint16_t>(kCommandFailed);
  };
  if (verb == "CALL") {
    const std::string rest = trim(spec.substr(4));
    // The name ends at a blank or a parenthesis; a CALL of another program is left to the caller
    // as not handled.
    const std::string program = rest.substr(0, rest.find_first_of(" ("));
    if (program != "ZOLCCOEN" && program != "ZOLCCOEX") return std::nullopt;
    fs::create_directories(root / ".plx");
    std::ofstream(root / ".plx" / "CALLS", std::ios::app) << trim(command) << '\n';
    return std::uint16_t{0};
  }
  if (verb == "CHKOUTPART" || verb == "CHGPARTINF") {
    const std::string project = keyword(spec, "PRJ"), group = keyword(spec, "GRP"), type = keyword(spec, "TYPE"),
                      name = keyword(spec, "PART");
    std::vector<PlxPart> parts = readPlxParts(root);
    const bool checkOut = verb == "CHKOUTPART";
    // A check-out takes the first stored match in whatever group, since the part may have to move;
    // a change of information must name the part's own group. Names are compared whole here, not
    // as patterns.
    auto found = std::find_if(parts.begin(), parts.end(), [&](const PlxPart& p) {
      return p.project == project && p.type == type && p.part == name && (checkOut || p.group == group);
    });
    if (found == parts.end()) return fail("PLX1605 Part " + name + " not found in project " + project + ".");
    if (!checkOut) {
      // Read from the command as typed to keep the text's case. An absent or empty TEXT leaves the
      // old one, and the command still succeeds.
      if (const std::string text = quoted(command, "TEXT"); !text.empty()) found->text = text;
      writePlxParts(root, parts);
      messages.push_back("PLX1700 Part " + name + " information changed.");
      return std::uint16_t{0};
    }
    if (!found->checkedOutBy.empty() && found->checkedOutBy != user)
      return fail("PLX1620 Part " + name + " is checked out by " + found->checkedOutBy + ".");
    // Has to be noted before the next line overwrites the group. The entry itself moves, so no
    // copy stays behind in its old group.
    const bool there = found->group == group;
    found->group = group;
    found->checkedOutBy = user;
    // Stored before the answer is chosen: a part already in the group is checked out to the user
    // even though 576 is returned.
    writePlxParts(root, parts);
    // A part that is in the group already: reported as an error that is none.
    if (there) return fail("PLX1664 Part " + name + " is in group " + group + " already.");
    messages.push_back("PLX1672 Part " + name + " checked out to group " + group + ".");
    return std::uint16_t{0};
  }
  if (verb == "QRYPRJ" || verb == "PRTPRJ") {
    const std::vector<PlxPart> parts = readPlxParts(root);
    std::vector<std::string> lines;
    // Gives one line for each project or group, in the order of their first part in the store.
    std::set<std::string> seen;
    if (verb == "QRYPRJ") {
      for (const PlxPart& p : parts)
        if (seen.insert(p.project).second)
          lines.push_back(column(p.project, 32) + "0001" + "10" + column("Project " + p.project, 80) + "1");
      // Written even when there are no parts; PRTPRJ fails instead and writes no outfile.
      outfiles.write("QTEMP", "QQRYPRJ", "QQRYPRJ", lines);
    } else {
      const std::string project = keyword(spec, "PRJ");
      // Each line is 301 characters long, and readers of the outfile depend on the position of
      // each column.
      for (const PlxPart& p : parts)
        if (p.project == project && seen.insert(p.group).second)
          lines.push_back(column(p.project, 32) + "    " + "01" + std::string(80, ' ') + "DV" + column(p.group, 32) +
                          "0002" + " " + column(p.project, 32) + column("Group " + p.group, 80) +
                          std::string(15, ' ') + column("QPLX", 10) + "      " + "Y");
      if (lines.empty()) return fail("PLX1001 Project " + project + " not found.");
      outfiles.write("QTEMP", "QPRTPRJ", "QPRTPRJ", lines);
    }
    return std::uint16_t{0};
  }
  // No value means "not one of these commands", which the caller can tell from a failed one (576).
  return std::nullopt;
}

}  // namespace hostsim
