// Runs small RPG sources through the verifier's entry (call type 911) in a
// temporary folder and reads back the events file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/rpgcheck.h"
#include "platform/testsupport/testsupport.h"

namespace rpgtest {

// One ERROR record of the events file.
struct event_message {
  int file = 0;
  long line = 0;
  long start_column = 0;
  long end_column = 0;
  std::string id;
  int severity = 0;
  std::string text;
};

// The notes of the end of a run (severity 0: names never used, record
// formats never named, files the program blocks or whose description asks
// for more, a program with nothing that ends it). A valid program may get
// them; most tables leave them out.
bool is_end_of_run_note(const event_message& m);
std::vector<event_message> without_end_notes(const std::vector<event_message>& messages);

struct run_outcome {
  int result = -1;
  std::vector<event_message> messages;      // without the end-of-run notes
  std::vector<event_message> all_messages;  // every message of the events file
  std::string events;  // the whole events file
  // Reads `events` into messages and all_messages.
  void read_events();
  // "ID@line:column" of each message, in order; file numbers other than 1
  // are written "ID@file/line:column". brief() leaves the end-of-run notes
  // out, brief_with_notes() keeps them.
  std::vector<std::string> brief() const;
  std::vector<std::string> brief_with_notes() const;
};

class fixture_dir {
public:
  fixture_dir();
  const std::filesystem::path& path() const { return dir_.path(); }
  // Writes a file of the folder from lines (each ended by a line feed).
  std::filesystem::path write(const std::string& name, const std::vector<std::string>& lines);
  // Verifies the named file of the folder.
  run_outcome verify(const std::string& name, rpgcheck::verify_options* options = nullptr,
                     const std::string& system = "LOCAL");
  // Verifies the named file with a listing in the folder (and with
  // *SHOWCPY when asked) and gives the listing's lines. Each line starts
  // with its form control, so column n of the listing is at index n.
  std::vector<std::string> listing(const std::string& name, bool show_copy = false,
                                   const std::string& system = "LOCAL");

private:
  testsupport::TempDir dir_;
};

// Verifies lines written as "main.rpgle" of a fresh folder, with members
// beside it (name -> lines).
run_outcome verify_lines(const std::vector<std::string>& lines,
                         const std::map<std::string, std::vector<std::string>>& members = {},
                         const std::vector<std::string>& defines = {});

std::vector<event_message> parse_events(const std::string& text);

// A fixed-form line built from texts placed at 1-based columns:
// cols({{6, "P"}, {7, "Proc1"}, {24, "B"}}).
std::string cols(std::initializer_list<std::pair<int, std::string>> parts);

// A /COPY directive line naming the member.
inline std::string copy_line(const std::string& operand) { return cols({{7, "/COPY " + operand}}); }

// A fixed-form calculation: factor 1, operation, factor 2, result, length
// and decimals (right-adjusted in columns 64-68 and 69-70) and resulting
// indicators (from column 71).
std::string calc(const std::string& op, const std::string& factor1 = "", const std::string& factor2 = "",
                 const std::string& result = "", const std::string& length = "", const std::string& decimals = "",
                 const std::string& indicators = "");
// A calculation without length and decimals: factor 1, operation, factor 2,
// result and resulting indicators (tests take it as `c`).
namespace short_calc {
inline std::string c(const std::string& op, const std::string& factor1 = "", const std::string& factor2 = "",
                     const std::string& result = "", const std::string& indicators = "") {
  return calc(op, factor1, factor2, result, "", "", indicators);
}
}  // namespace short_calc
// A stand-alone field: length right-adjusted to column 39, type in 40,
// decimals in 41-42, keywords from 44.
std::string standalone(const std::string& name, const std::string& length, const std::string& type = "",
                       const std::string& decimals = "", const std::string& keywords = "");
// Short names for tests that give every column: `c` a calculation with
// length and decimals, `d` a stand-alone field.
namespace full_calc {
inline std::string c(const std::string& op, const std::string& factor1 = "", const std::string& factor2 = "",
                     const std::string& result = "", const std::string& length = "", const std::string& decimals = "",
                     const std::string& indicators = "") {
  return calc(op, factor1, factor2, result, length, decimals, indicators);
}
inline std::string d(const std::string& name, const std::string& length, const std::string& type = "",
                     const std::string& decimals = "", const std::string& keywords = "") {
  return standalone(name, length, type, decimals, keywords);
}
}  // namespace full_calc

// A program-described file: name, type (columns 17-...), record length
// right-adjusted to column 27, device from 36, keywords from 44.
std::string program_file(const std::string& name, const std::string& type, const std::string& length,
                         const std::string& device, const std::string& keywords = "");

using lines = std::vector<std::string>;
// Messages as run_outcome::brief gives them.
using briefs = std::vector<std::string>;

// Lines the tables use: a calculation that ends the program, and a
// definition, which after a calculation reports RNF0257 wherever it is read.
inline const std::string kCalcLine = cols({{6, "C"}, {26, "SETON"}, {71, "LR"}});
inline const std::string kDefinitionLine = cols({{6, "D"}, {7, "Name"}, {24, "S"}, {38, "10"}, {40, "A"}});
// A display file ASKSCR of two records: ASKREC asks for one character,
// SHOWREC shows a message and takes a choice.
inline const lines kAskScreen = {
    "     A                                      DSPSIZ(24 80 *DS3)",
    "     A          R ASKREC",
    "     A            ANSWER         1A  I  5 20",
    "     A          R SHOWREC",
    "     A            MSGTXT        40A  O  2  2",
    "     A            CHOICE         1A  B  4  2",
};

}  // namespace rpgtest
