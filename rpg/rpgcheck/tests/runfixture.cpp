/*
 * Builds fixed-form RPG lines, runs them through the checker's call entry in a temporary folder
 * and turns the events file into values a test can compare. The path starts in verify_lines, which
 * writes the source and its members, fills the options and hands over to verify; that makes the
 * call, reads the events text back and lets read_events parse and filter it. The listing method
 * takes the same road with listing options set, then reads the .LST file instead. The line
 * builders at the end all rest on cols, which places texts by column.
 */
#include "rpg/rpgcheck/tests/runfixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rpgtest {

namespace {

std::vector<std::string> briefs_of(const std::vector<event_message>& messages) {
  std::vector<std::string> out;
  for (const auto& m : messages) {
    std::string s = m.id + "@";
    if (m.file != 1) s += std::to_string(m.file) + "/";
    s += std::to_string(m.line) + ":" + std::to_string(m.start_column);
    out.push_back(s);
  }
  return out;
}

}  // namespace

bool is_end_of_run_note(const event_message& m) {
  static const char* const kNotes[] = {"RNF7031", "RNF7083", "RNF7086", "RNF7023", "RNF7066", "RNF7089", "RNF7430"};
  // The id alone is not enough: a listed id with another severity counts as a real message and
  // stays in the filtered list.
  if (m.severity != 0) return false;
  for (const char* id : kNotes)
    if (m.id == id) return true;
  return false;
}

std::vector<event_message> without_end_notes(const std::vector<event_message>& messages) {
  std::vector<event_message> out;
  for (const auto& m : messages)
    if (!is_end_of_run_note(m)) out.push_back(m);
  return out;
}

void run_outcome::read_events() {
  all_messages = parse_events(events);
  // Filtered from all_messages, so the parse has to come first.
  messages = without_end_notes(all_messages);
}

std::vector<std::string> run_outcome::brief() const { return briefs_of(messages); }
std::vector<std::string> run_outcome::brief_with_notes() const { return briefs_of(all_messages); }

fixture_dir::fixture_dir() : dir_("rpgfront") {}

std::filesystem::path fixture_dir::write(const std::string& name, const std::vector<std::string>& lines) {
  const auto file = dir_.path() / name;
  // A name may carry folders of its own, and an output stream does not create them.
  std::filesystem::create_directories(file.parent_path());
  // Binary mode keeps each line end a single line feed on platforms that would otherwise expand
  // it.
  std::ofstream out(file, std::ios::binary);
  for (const auto& line : lines) out << line << '\n';
  return file;
}

run_outcome fixture_dir::verify(const std::string& name, rpgcheck::verify_options* options,
                                const std::string& system) {
  // Declared outside the branch because options may point at it until the call has returned.
  rpgcheck::verify_options defaults;
  if (!options) {
    rpgcheck::set_default_options(defaults);
    options = &defaults;
  }
  // The call block holds only the c_str() pointers, so these strings need names that outlive the
  // call.
  const std::string source = (dir_.path() / name).string();
  const std::string events = (dir_.path() / "run.EVT").string();
  // A folder can be verified more than once; without this, a run that writes no events file would
  // show the events of the run before.
  std::filesystem::remove(events);
  rpgcheck::verify_call_block block{system.c_str(), source.c_str(), events.c_str(), options};
  run_outcome outcome;
  outcome.result = LScompCall(nullptr, rpgcheck::kCallRunWithoutEditor, nullptr, nullptr,
                              reinterpret_cast<void**>(&block));
  outcome.events = testsupport::readFile(events);
  outcome.read_events();
  return outcome;
}

std::vector<std::string> fixture_dir::listing(const std::string& name, bool show_copy, const std::string& system) {
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  options.output_listing = 1;
  options.list_copy = show_copy ? 1 : 0;
  // The file name is left empty and only the folder is given; the listing is then read under the
  // source's stem, so main.rpgle gives main.LST.
  options.listing_file[0] = '\0';
  std::snprintf(options.listing_dir, sizeof options.listing_dir, "%s", dir_.path().string().c_str());
  verify(name, &options, system);
  const std::filesystem::path file = dir_.path() / (std::filesystem::path(name).stem().string() + ".LST");
  std::istringstream in(testsupport::readFile(file));
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

std::vector<event_message> parse_events(const std::string& text) {
  std::vector<event_message> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Other record kinds are skipped; the blank in the prefix keeps longer words that begin with
    // ERROR out.
    if (line.rfind("ERROR ", 0) != 0) continue;
    std::istringstream fields(line);
    std::string word, letter;
    int revision = 0, annotation = 0, length = 0;
    long stmt = 0, start_line = 0, end_line = 0;
    event_message m;
    fields >> word >> revision >> m.file >> annotation >> stmt >> start_line >> m.start_column >> end_line >>
        m.end_column >> m.id >> letter >> m.severity >> length;
    // The line reported is the statement field, not the start line that follows it.
    m.line = stmt;
    std::getline(fields, m.text);
    // Extraction stops in front of the blank after the length; only that one goes, so further
    // leading blanks stay part of the text.
    if (!m.text.empty() && m.text[0] == ' ') m.text.erase(0, 1);
    while (!m.text.empty() && (m.text.back() == '\r' || m.text.back() == '\n')) m.text.pop_back();
    out.push_back(m);
  }
  return out;
}

run_outcome verify_lines(const std::vector<std::string>& lines,
                         const std::map<std::string, std::vector<std::string>>& members,
                         const std::vector<std::string>& defines) {
  fixture_dir dir;
  dir.write("main.rpgle", lines);
  for (const auto& [name, text] : members) dir.write(name, text);
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  for (std::size_t i = 0; i < defines.size(); ++i) {
    // Names lie in slots of equal size, blank-padded and without a terminating null; the blanks
    // must go in before the name is copied over them.
    char* slot = options.define_names + i * rpgcheck::kConditionNameSlot;
    std::memset(slot, ' ', rpgcheck::kConditionNameSlot);
    std::memcpy(slot, defines[i].data(), defines[i].size());
  }
  options.define_count = static_cast<std::uint16_t>(defines.size());
  options.define_given = defines.empty() ? 0 : 1;
  return dir.verify("main.rpgle", &options);
}

// Columns start at 1. Parts may come in any order, and a later part overwrites an earlier one
// where they meet. {6, "C"} and {26, "SETON"} give a 30-character line, with blanks between index
// 5 and index 25.
std::string cols(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string calc(const std::string& op, const std::string& factor1, const std::string& factor2,
                 const std::string& result, const std::string& length, const std::string& decimals,
                 const std::string& indicators) {
  // Subtracting the size right-adjusts: length "10" starts at 67 and ends at 68, decimals "2"
  // lands in 70. An empty text writes nothing, and the blanks it may add at the end are trimmed by
  // cols.
  return cols({{6, "C"}, {12, factor1}, {26, op}, {36, factor2}, {50, result},
               {69 - static_cast<int>(length.size()), length}, {71 - static_cast<int>(decimals.size()), decimals},
               {71, indicators}});
}

std::string program_file(const std::string& name, const std::string& type, const std::string& length,
                         const std::string& device, const std::string& keywords) {
  // A length of "132" starts at 28 - 3 = 25 and so fills columns 25 to 27.
  return cols({{6, "F"}, {7, name}, {17, type}, {22, "F"}, {28 - static_cast<int>(length.size()), length},
               {36, device}, {44, keywords}});
}

std::string standalone(const std::string& name, const std::string& length, const std::string& type,
                       const std::string& decimals, const std::string& keywords) {
  // Length "10" fills columns 38 and 39, and decimals "0" goes to column 42.
  return cols({{6, "D"}, {7, name}, {24, "S"}, {40 - static_cast<int>(length.size()), length}, {40, type},
               {43 - static_cast<int>(decimals.size()), decimals}, {44, keywords}});
}

}  // namespace rpgtest
