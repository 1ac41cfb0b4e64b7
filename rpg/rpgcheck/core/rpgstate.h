// The verifier's run state: the driver's, the reader's and the directives'
// part of the run context (core/runcontext.h), which the driver makes anew
// at the start of every run. Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/rpgcheck.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "platform/win/exports.h"

struct QuilletCONTEXT;
struct tele;

namespace rpgcheck {

// Line kinds of the source reader.
enum line_kind : std::int16_t {
  kLineH = 0, kLineF, kLineD, kLineI, kLineC, kLineO, kLineP,
  kLineBlank = 7, kLineComment = 8, kLineDirective = 9, kLineCtdataHeader = 10, kLineCtdataRecord = 11,
  kLineNone = -1,
};

enum input_kind : int { kInputEditor = 0, kInputMember = 1, kInputLocal = 2 };

constexpr int kLineWidth = 104;          // columns 1 to 103 and a terminator
constexpr int kLineColumns = 103;
constexpr int kColumnSpec = 5;           // the specification letter: column 6, counted from 0
constexpr int kCopyNestingDefault = 32;

// One source being read: the main source or an included member.
struct open_source {
  int number = 0;             // source number; the main source is 0
  input_kind kind = kInputLocal;
  std::string path;           // local path, or the host form
  std::string library, file, member;
  std::FILE* stream = nullptr;
  bool at_end = false;
  bool read_error = false;
  bool first_line = true;     // a byte-order mark may open the file
  tele* cursor = nullptr;     // editor document
  std::uint32_t line = 0;     // lines read from this source
  std::uint32_t included_at = 0;  // statement of the /COPY that brought it in
  bool eof_directive = false;     // /EOF seen in this source
  std::uint64_t bytes_left = 0;   // what more may be read of a member file; 0: no bound
  std::string changed;           // last change as YYYYMMDDhhmmss, empty when unknown
  std::int32_t ccsid = 0;        // the CCSID the text is read in; 0: unknown
};

// An open /IF.
struct if_entry {
  std::uint32_t statement = 0;
  int source = 0;
  bool active = false;
  bool taken = false;
  bool excluded_context = false;
  bool else_seen = false;
};

// The run's option characters ('1' on, '0' off) and values, from the options
// record and the control specifications.
struct run_options {
  char listing = '0', xref = '0', generation = '0', second_level = '0', show_copy = '0', expand_dds = '0',
       external = '0', events = '1', show_skipped = '0', source_statements = '0', indent = '0',
       datetime = '0', varchar = '0', graphic = '0', vargraphic = '0', null_values = '0';
  std::string indent_mark;
  int lines_per_page = 60;
  int generation_level = 0;
  std::vector<std::string> condition_names;
  std::string srtseq_table = "*HEX", srtseq_library;
  std::string langid = "*JOBRUN";
  // Set: every host step (copy members, look-ups) is skipped and succeeds.
  // The options record has no field for it, so a run leaves it 0.
  std::uint16_t skip_host_steps = 0;
  // The call option ('1': CALL and CALLB take no equal indicator) and the
  // code of the target release ('3': the current releases, whose KFLD takes
  // a null indicator in factor 2). The options record has no field for
  // either: a run keeps these values.
  char call_option = '0';
  char target_release_code = '3';
  // RESET coverage ('1': a RESET of a record format marks each field it
  // restores). The options record has no field for it: a run keeps '0'.
  char reset_coverage = '0';
};

// The option flags the passes test, set from the characters.
struct option_flags {
  bool listing = false, xref = false, generation = false, second_level = false, show_copy = false,
       datetime = false, varchar = false, graphic = false, vargraphic = false;
  std::string indent_mark;
};

// A folder as the local /COPY look-up saw it: missing, listed with its
// names, or there but not listable (every spelling is then tried by name).
struct copy_folder {
  bool missing = false;
  bool listed = false;
  std::unordered_set<std::string> names;
};

struct run_state {
  // Driver.
  QuilletCONTEXT* editor = nullptr;
  int phase = 1;
  std::int16_t pass = 0;
  std::string system_name, source_name, library, file, member, member_display;
  bool change_managed = false;
  bool local = true;
  verify_options* options = nullptr;
  std::string events_path;
  std::string listing_path;
  std::FILE* listing = nullptr;
  int fatal_result = 0;        // 8 after a failed conversion to the host character set
  bool outputs_refused = false;  // an output is a file the run reads: neither is written

  run_options opts;
  option_flags flags;
  std::string date_text, time_text;   // of the run, for the page headings
  std::string page_heading;           // 131 characters

  // Message results (raised by the message issuer).
  int worst_level = 0;
  int message_count = 0;

  // Reader.
  char line[kLineWidth + 1] = {};
  char header[20] = {};
  std::vector<open_source> sources;   // stack of open sources, innermost last
  std::uint32_t statement = 0;        // statement number of the current line
  std::uint32_t statements_numbered = 0;
  source_record record;                // the record of the current line
  bool line_ready = false;
  line_kind kind = kLineNone;
  bool end_of_statements = false;
  bool end_of_file = false;
  std::string spec_order = "HFDICOP";
  std::size_t spec_position = 0;
  bool in_procedures = false;
  int procedure_state = 0;             // 0 between procedures, 1 definitions, 2 calculations
  bool first_statement_seen = false;
  std::uint32_t lines_read = 0, statements_read = 0, comment_lines = 0, directive_lines = 0;
  bool directives_recognised = false;
  // A character literal goes on on the next line: in free form a line that
  // begins with "/" and no directive's name continues it.
  bool literal_continues = false;
  // The listing was put in its place whole.
  bool listing_written = false;

  // Directives.
  std::vector<std::string> condition_names;   // sorted
  std::vector<if_entry> if_stack;             // innermost last
  bool free_form = false;
  bool free_sql = false;  // inside a free-form EXEC SQL statement (up to its ";")
  int copy_depth = 0;
  int copy_limit = kCopyNestingDefault;
  // Each folder a local /COPY member was looked for in, listed once a run.
  std::unordered_map<std::string, copy_folder> copy_folders;
  std::string target_release = "V7R5M0";
};

namespace run_detail {
// The run state of the current context once one is made; null before the
// first use (runcontext.cpp keeps it with the context).
extern PLAT_TEST_EXPORT run_state* active_state;
PLAT_TEST_EXPORT run_state& first_state();
}  // namespace run_detail

// The run state of the current run context (inline: asked for many times a
// statement).
inline run_state& state() {
  return run_detail::active_state != nullptr ? *run_detail::active_state : run_detail::first_state();
}

// The editor of the current run (none for a run without one), and the stop
// check: ends the run when the editor asks for it to stop (editorcalls.cpp).
inline QuilletCONTEXT* current_editor_context() { return state().editor; }
void stop_check();

// The current statement as the reader left it: its specification letter
// ('C' for a free-form one), whether it is free-form, and its number.
char spec_type_letter();
inline bool is_free_form_statement() { return state().free_form; }
inline std::uint32_t current_statement_number() { return state().statement; }
// The verifier-wide specification marker: the specification the reader has
// reached in the order H F D I C O P (0 to 6). The records the passes leave
// in the intermediate output (input summaries, operand blocks, position
// records) carry it at offset 12.
inline std::uint32_t specification_marker() { return static_cast<std::uint32_t>(state().spec_position); }
// The number of the source that holds the current line, and the source and
// line of a statement (sourcestack.cpp).
int current_source_number();
std::uint32_t statement_line(std::uint32_t statement, int* source_number);

// Message numbers this part issues.
namespace msg {
}  // namespace msg

}  // namespace rpgcheck
