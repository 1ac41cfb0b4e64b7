// A host session's string searches: FNDSTRWBX over the members of a source
// file, FNDSTRPART over the parts of a change-management project. Both write
// their hits as an events file, member ZOLEVENT (or the one EVTMBR names) of
// file ZOLEVENT in the job's current library; a search without hits writes
// none.
#include "standins/host/hostplx.h"
#include "standins/host/hostsession.h"

#include <sstream>

namespace hostsim {

namespace {

// The members of a file whose names match the pattern, in name order.
std::vector<std::string> membersOf(const fs::path& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".MBR" && wildcard(pattern, it->path().stem().string()))
      names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string HostSession::State::currentLibrary() const {
  const std::string current = jobCurrentLibrary(library.root(), user);
  return current.empty() || current == "*CRTDFT" ? std::string("QGPL") : current;
}

void HostSession::State::findString(const std::string& verb, const std::string& text, const std::string& spec,
                                    std::vector<std::string>& messages, std::uint16_t& code) {
  auto fail = [&](const std::string& line) {
    messages.push_back(line);
    code = kCommandFailed;
  };
  std::string wanted;
  if (!writtenValue(text, "STRING", wanted)) return fail("CPD0013 A matching apostrophe not found.");
  if (wanted.empty()) return fail("CPD0071 Value for parameter STRING not valid.");

  std::vector<MemberName> searched;
  if (verb == "FNDSTRWBX") {
    // The library may be generic or name several libraries (*ALL, *ALLUSR,
    // *USRLIBL: every library here); the file is named as it stands.
    const std::string fileValue = keywordValue(spec, "FILE");
    const std::size_t slash = fileValue.find('/');
    std::string several = slash == std::string::npos ? std::string() : trim(fileValue.substr(0, slash));
    if (several == "*ALLUSR" || several == "*USRLIBL") several = "*ALL";
    if (several != "*ALL" && (several.size() < 2 || several.back() != '*')) several.clear();
    const std::optional<MemberName> where = parseMemberName(several.empty() ? fileValue : fileValue.substr(slash + 1));
    if (!where || !where->member.empty())
      return fail("CPD0078 Value '" + fileValue + "' for parameter FILE not valid.");
    std::string pattern = keywordValue(spec, "MBR");
    if (pattern.empty()) pattern = "*ALL";
    std::vector<std::string> libraries;
    if (!several.empty()) {
      for (const std::string& lib : libraryList())
        if (wildcard(several, lib)) libraries.push_back(lib);
    } else if (where->library.empty()) {
      libraries = libraryList();
    } else {
      libraries.push_back(where->library == "*CURLIB" ? currentLibrary() : where->library);
    }
    for (const std::string& lib : libraries) {
      const fs::path folder = library.root() / lib / where->file;
      if (!fs::is_directory(folder)) continue;
      for (const std::string& member : membersOf(folder, pattern)) searched.push_back({lib, where->file, member});
      // The library list searches the first library that has the file.
      if (several.empty() && where->library.empty()) break;
    }
    if (searched.empty()) return fail("CPF9812 File " + where->file + " or its members not found.");
  } else {
    const std::string project = keywordValue(spec, "PRJ"), group = keywordValue(spec, "GRP");
    // PART( ('NAME' 'TYPE') ... ): pairs of quoted words.
    std::vector<std::string> words;
    const std::string parts = spec.substr(std::min(spec.size(), spec.find(" PART(") + 1));
    for (std::size_t at = parts.find('\''); at != std::string::npos && words.size() < 2 * 256;) {
      const std::size_t end = parts.find('\'', at + 1);
      if (end == std::string::npos) break;
      words.push_back(parts.substr(at + 1, end - at - 1));
      at = parts.find('\'', end + 1);
      if (parts.find(") ", end) < at) break;  // the PART list has ended
    }
    for (const PlxPart& p : readPlxParts(library.root())) {
      if (upper(p.project) != project || upper(p.group) != group) continue;
      bool chosen = false;
      for (std::size_t i = 0; i + 1 < words.size() && !chosen; i += 2)
        chosen = wildcard(words[i], upper(p.part)) && wildcard(words[i + 1], upper(p.type));
      if (chosen && fs::exists(library.memberPath(p.library, p.file, p.part)))
        searched.push_back({upper(p.library), upper(p.file), upper(p.part)});
    }
    if (searched.empty()) return fail("PLY0021 No parts of project " + project + " group " + group + " found.");
  }

  // Columns: COL(first last) or COL(first *RCDLEN); exact case with CASE(*MATCH).
  std::size_t first = 1, last = std::string::npos;
  std::istringstream columns(keywordValue(spec, "COL"));
  std::string from, to;
  if (columns >> from >> to) {
    first = static_cast<std::size_t>(std::max(1L, std::atol(from.c_str())));
    if (to != "*RCDLEN") last = static_cast<std::size_t>(std::max(0L, std::atol(to.c_str())));
  }
  const bool matchCase = keywordValue(spec, "CASE") == "*MATCH";
  const std::string needle = matchCase ? wanted : upper(wanted);

  std::ostringstream events;
  events << "TIMESTAMP 0 00000000000000\nPROCESSOR 0 000 1\n";
  int id = 0;
  long hits = 0;
  for (const MemberName& m : searched) {
    const auto lines = library.readMember(m.library, m.file, m.member);
    if (!lines) continue;
    std::ostringstream records;
    long inMember = 0;
    for (std::size_t n = 0; n < lines->size(); ++n) {
      const std::string& line = (*lines)[n].text;
      const std::size_t offset = first - 1;
      std::string area = offset < line.size() ? line.substr(offset) : std::string();
      if (last != std::string::npos) area = last >= first ? area.substr(0, last - first + 1) : std::string();
      const std::size_t at = (matchCase ? area : upper(area)).find(needle);
      if (at == std::string::npos) continue;
      ++inMember;
      const std::size_t column = offset + at + 1;
      records << "ERROR " << (id + 1) << " " << (id + 1) << " 1 0 " << (n + 1) << " " << column << " " << (n + 1)
              << " " << (column + needle.size() - 1) << " FNDSTR I 0 0 " << line << "\n";
    }
    if (!inMember) continue;
    ++id;
    hits += inMember;
    const std::string name = m.library + "/" + m.file + "(" + m.member + ")";
    events << "FILEID 0 " << id << " 0 " << name.size() << " " << name << " 0\n" << records.str();
  }
  // The workbench may name a member of its own for the run's events.
  const std::string target = currentLibrary();
  std::string member = keywordValue(spec, "EVTMBR");
  if (!validName(member)) member = "ZOLEVENT";
  if (hits > 0) {
    std::string text = events.str();
    text.pop_back();
    library.putMemberText(target, "ZOLEVENT", member, "EVFEVENT", text);
  }
  messages.push_back("CPC9801 " + std::to_string(hits) + " records found in " + std::to_string(id) + " members" +
                     (hits > 0 ? "; events in " + target + "/ZOLEVENT(" + member + ")." : "."));
}

}  // namespace hostsim
