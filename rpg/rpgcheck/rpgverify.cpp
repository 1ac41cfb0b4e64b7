// rpgverify: verifies an ILE RPG source without the editor, through the
// verifier's call type 911, and exits with the run's result code.
//
//   rpgverify [options] source
//     -h, --help            this usage on standard output
//         --version         the program's name and version
//     -e, --events PATH     events file (default: NAME.EVT in the current folder, NAME the
//                           source's file name without its extension, or the member of
//                           a library/file(member) source)
//     -l, --listing         write the listing
//         --listing-file P  listing file (implies --listing)
//     -D, --define NAME     define a condition name for /IF DEFINED (repeatable)
//     -s, --system NAME     host system of a library/file(member) source (default LOCAL)
//     -o, --options TEXT    verify options as the options notebook writes them, e.g.
//                           "OUTPUT(*YES) XREF(*YES) LPPAGE(66) DEFINE(TEST TRACE) ALWNULL(*USRCTL)";
//                           read first, the other options then apply on top
//
// A run that verified prints its summary on standard output: the source,
// its messages and their highest severity, and the outputs written.
//
// Exit status: 0 no message, 9 informational or warning messages only, 1
// errors, 2 internal failure, missing source or events file not written, 5
// listing not written, 7 memory, 8 /COPY member or host description not
// delivered (not found, or the host not reached), 2 also for a bad command line. A
// failure is one line on standard error.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/programoptions.h"
#include "rpg/rpgcheck/rpgcheck.h"

namespace {

const char kUsage[] =
      "usage: rpgverify [-e events] [-l | --listing-file path] [-D name]... [-s system] [-o options] [--] source\n"
      "Verifies an ILE RPG source and writes its events file and, when asked, its listing.\n"
      "  -e, --events PATH     events file (default: NAME.EVT in the current folder)\n"
      "  -l, --listing         write the listing (MEMBER.LST in the current folder)\n"
      "      --listing-file P  write the listing to P\n"
      "  -D, --define NAME     define a condition name for /IF DEFINED (repeatable)\n"
      "  -s, --system NAME     host system of a library/file(member) source (default LOCAL)\n"
      "  -o, --options TEXT    verify options as the options notebook writes them, e.g.\n"
      "                        \"OUTPUT(*YES) XREF(*YES) LPPAGE(66) DEFINE(A B) ALWNULL(*USRCTL)\";\n"
      "                        read first (its listing is VERIFY.LST unless PATH and FNAME\n"
      "                        say otherwise), the other options then apply on top\n"
      "  -h, --help            show this text\n"
      "      --version         show the program's name and version\n"
      "Exit status: 0 no message, 9 informational or warning messages only, 1 errors,\n"
      "2 internal failure, source not read or events file not written, 5 listing not\n"
      "written, 7 memory, 8 /COPY member or host description not delivered,\n"
      "2 also for a bad command line.\n";
const plat::ProgramUsage kProgram{"rpgverify", kUsage};

[[noreturn]] void command_line_error(const std::string& what) {
  std::exit(plat::badCommandLine(kProgram, what));
}

// One line on standard error for a run that failed; nothing more for a run
// that verified the source, whatever it found in it.
void report_failure(int result, const std::string& source, const std::string& system) {
  std::string what = rpgcheck::run_failure_text();
  if (what.empty()) {
    switch (result) {
      case rpgcheck::kRunInternal: what = "internal failure while verifying " + source; break;
      case rpgcheck::kRunNoListing: what = "listing of " + source + " not written"; break;
      case rpgcheck::kRunExhausted: what = "out of memory or nested too deeply while verifying " + source; break;
      case rpgcheck::kRunHostMissing:
        what = "a /COPY member or host description of " + source + " not delivered by system " + system;
        break;
      case rpgcheck::kRunStopped: what = "verification of " + source + " stopped"; break;
      default: return;
    }
  }
  std::fprintf(stderr, "rpgverify: %s\n", what.c_str());
}

constexpr int kTerminalSeverity = 50;

bool run_verified(int result) {
  return result == rpgcheck::kRunClean || result == rpgcheck::kRunWarnings || result == rpgcheck::kRunErrors;
}

// The summary of a run: what was verified, how it went, and which outputs
// it wrote.
void print_summary(int result, const std::string& source, const std::string& events) {
  const rpgcheck::run_summary s = rpgcheck::last_run_summary();
  std::string text = source + ": ";
  // The messages are counted as the events file takes them: without it the
  // count says nothing.
  if (s.reached_end && !s.events_written) text += "the verify reached its end, but its events file could not be written";
  else if (!run_verified(result) && s.messages == 0) text += "the verify did not reach its end";
  else text += std::to_string(s.messages) + (s.messages == 1 ? " message" : " messages") +
               ", highest severity " + std::to_string(s.highest_severity);
  if (s.highest_severity >= kTerminalSeverity) text += " (ended by a terminal error)";
  if (s.listing_written) text += "\n  listing: " + s.listing_path;
  if (s.events_written) text += "\n  events:  " + events;
  if (!s.listing_written && !s.events_written) text += "\n  nothing was written";
  std::printf("%s\n", text.c_str());
}

// A run that verified the source without a /COPY member or a host
// description it names ends with the status of what was not delivered.
int exit_status(int result) {
  return run_verified(result) && rpgcheck::last_run_summary().not_delivered > 0 ? rpgcheck::kRunHostMissing : result;
}

bool copy_text(char* field, std::size_t size, const std::string& text) {
  if (text.size() >= size) return false;
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

// The events file of a run without -e: in the current folder, as the
// listing MEMBER.LST is, named after the source's file name without its
// extension, or after the member of a library/file(member) source.
std::string default_events_name(const std::string& source) {
  const std::size_t open = source.rfind('(');
  if (!source.empty() && source.back() == ')' && open != std::string::npos && open + 2 < source.size()) {
    std::string member = source.substr(open + 1, source.size() - open - 2);
    // A quoted member name ("Pgm4") is the name within the quotes.
    if (member.size() > 2 && member.front() == '"' && member.back() == '"') member = member.substr(1, member.size() - 2);
    return member + ".EVT";
  }
  return std::filesystem::path(source).filename().replace_extension(".EVT").string();
}

std::string upper_text(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The value of an item of the option text as written, leading blanks
// removed: from the first "KEYWORD(" (in any case) to its closing
// parenthesis, nested parentheses and quoted texts kept whole, so that
// "LANGID(US English(ENU))" gives "US English(ENU)" and "INDENT(')')" gives
// "')'". Empty when the item is not there.
std::string item_value(const std::string& text, const char* keyword) {
  const std::string key = std::string(keyword) + "(";
  const std::size_t at = upper_text(text).find(key);
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size();
  std::size_t end = from;
  int depth = 1;
  bool quoted = false;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == '\'') quoted = !quoted;
    else if (!quoted && c == '(') ++depth;
    else if (!quoted && c == ')' && --depth == 0) break;
  }
  std::string value = text.substr(from, end - from);
  value.erase(0, std::min(value.find_first_not_of(' '), value.size()));
  return value;
}

// What the notebook's INDENT and LANGID controls remember of their texts,
// taken from the items of an option text given on the command line: the
// INDENT text ("*NONE" standing for no mark), and the LANGID text as a
// language name with its identifier in parentheses, a bare identifier
// (LANGID(ENU)) standing for itself.
struct remembered_texts {
  std::string indent, langid;
};

remembered_texts remembered_from(const std::string& option_text) {
  remembered_texts r;
  r.indent = item_value(option_text, "INDENT");
  if (upper_text(r.indent).compare(0, 5, "*NONE") == 0) r.indent.clear();
  const std::string language = upper_text(item_value(option_text, "LANGID"));
  if (!language.empty() && language[0] != '*')
    r.langid = language.find('(', 1) == std::string::npos ? language + "(" + language + ")" : language;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  std::string events, listing_file, system = "LOCAL", source, option_text;
  bool listing = false, options_ended = false;
  std::vector<std::string> defines;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) command_line_error(std::string(what) + " needs a value");
      return argv[++i];
    };
    if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
      if (!source.empty()) command_line_error("more than one source named: " + source + ", " + arg);
      source = arg;
    } else if (arg == "--") options_ended = true;
    else if (arg == "-e" || arg == "--events") events = value("--events");
    else if (arg == "-l" || arg == "--listing") listing = true;
    else if (arg == "--listing-file") { listing_file = value("--listing-file"); listing = true; }
    else if (arg == "-D" || arg == "--define") defines.push_back(value("--define"));
    else if (arg == "-s" || arg == "--system") system = value("--system");
    else if (arg == "-o" || arg == "--options") option_text = value("--options");
    else command_line_error("unknown option " + arg);
  }
  if (source.empty()) command_line_error("no source named");
  if (events.empty()) events = default_events_name(source);

  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  if (!option_text.empty()) {
    const remembered_texts remembered = remembered_from(option_text);
    rpgcheck::parse_verify_option_text(option_text.c_str(), options, remembered.indent.c_str(),
                                       remembered.langid.c_str());
  }
  if (listing) {
    options.output_listing = 1;
    if (!listing_file.empty()) {
      const std::filesystem::path p(listing_file);
      if (!copy_text(options.listing_dir, sizeof options.listing_dir, p.parent_path().string()) ||
          !copy_text(options.listing_file, sizeof options.listing_file, p.filename().string())) {
        command_line_error("listing path too long: " + listing_file);
      }
    } else {
      options.listing_dir[0] = '\0';
      options.listing_file[0] = '\0';
    }
  }
  // Names of -D follow those of the option text.
  const std::size_t slots = sizeof options.define_names / rpgcheck::kConditionNameSlot;
  const std::size_t base = options.define_given ? options.define_count : 0;
  if (base + defines.size() > slots) {
    command_line_error("at most " + std::to_string(slots) + " condition names");
  }
  for (std::size_t i = 0; i < defines.size(); ++i) {
    if (defines[i].empty() || defines[i].size() > rpgcheck::kConditionNameSlot) {
      command_line_error("a condition name has 1 to 50 characters: " + defines[i]);
    }
    char* slot = options.define_names + (base + i) * rpgcheck::kConditionNameSlot;
    std::memset(slot, ' ', rpgcheck::kConditionNameSlot);
    std::memcpy(slot, defines[i].data(), defines[i].size());
  }
  if (!defines.empty()) {
    options.define_given = 1;
    options.define_count = static_cast<std::uint16_t>(base + defines.size());
    options.define_length = static_cast<std::int32_t>(options.define_count * rpgcheck::kConditionNameSlot);
  }

  rpgcheck::verify_call_block block{system.c_str(), source.c_str(), events.c_str(), &options};
  const int result = LScompCall(nullptr, rpgcheck::kCallRunWithoutEditor, nullptr, nullptr,
                                reinterpret_cast<void**>(&block));
  const int status = exit_status(result);
  print_summary(result, source, events);
  report_failure(status, source, system);
  return status;
}
