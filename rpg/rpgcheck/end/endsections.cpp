// The sections after the last statement of a member. Each section header
// decides which section comes next: file translation records (FTRANS),
// alternate collating sequence records (ALTSEQ) and compile-time data.
// The first two are checked here, compile-time data goes to its loader, and
// at the end every section the control specification asked for must have
// been present. Also the sort sequence that SRTSEQ and LANGID name.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/end/ctdata.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/host/hostservices.h"
#include "rpg/rpgcheck/listing/infoblocks.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/scan/scanclass.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/source/reader.h"

namespace rpgcheck {

namespace {

// Results of the host's sort sequence request.
constexpr int kRsstNoStorage = 13, kRsstUnusable = 481, kRsstUnknownServer = 32751, kRsstBusy = 32753;

constexpr int kPairColumn = 10;  // column 11
constexpr int kPairCount = 16;   // columns 11-74
constexpr int kPairArea = 64;
constexpr std::size_t kFileNameWidth = 10;

// next_section returns these values and read_end_sections dispatches on them; kNoSection ends its
// loop.
enum section_kind { kNoSection = 0, kFtransSection = 1, kAltseqSection = 2, kCtdataSection = 3 };

// map is indexed by the byte to translate and holds its replacement. It has meaning only while
// in_use is set, because number_table fills it with the identity at that moment; number 0 means
// not numbered yet.
struct translation_table {
  unsigned char map[256];
  bool in_use = false;
  int number = 0;
};

// Everything the sections share, including the sort sequence results. The "taken" flags are set by
// next_section when it hands a section out, the "seen" flags by the section's own routine, and
// check_end_sections tests the latter.
struct section_state {
  bool ftrans_taken = false, altseq_taken = false;
  bool ftrans_seen = false, altseq_seen = false;
  bool header_seen = false;
  // Decided by the first header: a plain "** " turns it off, and from then on headers of the other
  // form are refused.
  bool named_form = true;
  std::uint32_t consumed = 0;  // statement of the header last handled
  bool named_header = false;   // the section to begin is a named one
  int ordinal = 1;
  bool skipping = false;
  translation_table input, output;
  bool has_altseq = false;
  unsigned char altseq[256];
  std::map<dict_entry*, std::pair<int, int>> file_tables;  // input, output table numbers
  bool has_sort_table = false;
  unsigned char sort_table[256];
  bool unresolved = false;
  // The job's own sort sequence (blank when it could not be retrieved).
  std::string job_table, job_library;
};

section_state& ss() {
  static section_state s;
  return s;
}

void mark(std::uint32_t message, int column, int length) {
  issue_message(message, static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(length),
                current_statement_number(), 0, nullptr);
}

// The markers of the current record are listed before the next one replaces it. Clearing
// line_ready matters: read_end_sections calls the same reader with it still set, to take the
// record already in hand.
void next_record() {
  list_error_markers();
  state().line_ready = false;
  read_ctdata_record();
}

bool at_end() { return state().end_of_file; }
// False at the end of the file, so loops that look for a header must test at_end as well.
bool is_header() { return !at_end() && state().kind == kLineCtdataHeader; }
bool header_is(const char* word) { return std::strncmp(state().header, word, std::strlen(word)) == 0; }

// Columns count from 0 here, so first 10 is column 11. The record itself keeps its case.
std::string upper_columns(int first, int count) {
  std::string out;
  for (int i = first; i < first + count; ++i)
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(state().line[i])));
  return out;
}

bool blank_columns(int first, int count) {
  for (int i = first; i < first + count; ++i)
    if (state().line[i] != ' ') return false;
  return true;
}

void set_identity(unsigned char* table) {
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
}

// ---- Translation pairs ---------------------------------------------------

int hex_value(char c) {
  // Only upper-case letters count as digits; callers convert first, and -1 marks anything else.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 0 valid (upper-cased in place), 1 blank, 2 invalid.
int check_pair(char* pair, int column) {
  (void)column;
  // Only four blanks make a blank pair. "C1  " goes on to the digit test and is invalid.
  if (pair[0] == ' ' && pair[1] == ' ' && pair[2] == ' ' && pair[3] == ' ') return 1;
  for (int i = 0; i < 4; ++i) {
    pair[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(pair[i])));
    if (hex_value(pair[i]) < 0) return 2;
  }
  return 0;
}

// Needs digits that check_pair has accepted: "C1" gives 12 * 16 + 1 = 193.
unsigned char pair_byte(const char* digits) {
  return static_cast<unsigned char>(hex_value(digits[0]) * 16 + hex_value(digits[1]));
}

// Input runs from the first byte to the second: the pair C1C2 makes an incoming X'C1' read as
// X'C2'. Without an input table in use the pair has no effect here.
void set_input_pair(const char* pair) {
  translation_table& t = ss().input;
  if (t.in_use) t.map[pair_byte(pair)] = pair_byte(pair + 2);
}

// Output is the inverse of input, so the index and the value change places: C1C2 stores X'C1' at
// position X'C2'. A byte translated on reading thus returns to its old value on writing.
void set_output_pair(const char* pair) {
  translation_table& t = ss().output;
  if (t.in_use) t.map[pair_byte(pair + 2)] = pair_byte(pair);
}

void apply_pair(const char* pair) {
  set_input_pair(pair);
  set_output_pair(pair);
}

void set_altseq_pair(const char* pair) { ss().altseq[pair_byte(pair)] = pair_byte(pair + 2); }

// The pairs of the current record from column 11: 0 when at least one was
// applied, 1 when the first was blank, 2 when none could be.
int translation_pairs(void (*apply)(const char*)) {
  char* line = state().line;
  bool applied = false;
  for (int p = 0; p < kPairCount; ++p) {
    const int column = kPairColumn + 4 * p;
    const int result = check_pair(line + column, column);
    // A blank pair ends the record; whatever stands to its right is not looked at.
    if (result == 1) return applied ? 0 : 1;
    // One bad pair gives up the rest of the record, but the pairs before it stay applied, and the
    // record then still counts as good.
    if (result == 2) {
      mark(rpgmsg::kBadPair, column, 4);
      return applied ? 0 : 2;
    }
    apply(line + column);
    applied = true;
  }
  return applied ? 0 : 2;
}

// ---- Files and their tables -------------------------------------------------

void init_translation_tables() {
  for (translation_table* t : {&ss().input, &ss().output})
    if (t->in_use) set_identity(t->map);
}

// Whether input and output translation apply to a file.
void file_translation_use(dict_entry* file, bool& input, bool& output) {
  const file_member& f = file_of(file);
  // A file may need both tables: an update file gets input and output, an output file only output,
  // and an input file gets output too when records can be added to it.
  input = f.type != kFileOutput;
  output = f.type == kFileOutput || f.type == kFileUpdate || f.type == kFileCombined ||
           (f.type == kFileInput && (f.addition || (f.usage & kFileRecordsAdded)));
}

// Gives a table its number the first time a file needs it and leaves it alone afterwards. The two
// tables must not share a number: with ordinal 1, whichever is numbered first gets 1 and the
// other, seeing 1 taken, gets 2.
void number_table(translation_table& t, const translation_table& other) {
  if (!t.in_use) {
    t.in_use = true;
    set_identity(t.map);
  }
  if (t.number == 0) t.number = other.number == ss().ordinal ? ss().ordinal + 1 : ss().ordinal;
}

void assign_translation_tables(dict_entry* file) {
  section_state& s = ss();
  if (s.skipping) return;
  bool input = false, output = false;
  file_translation_use(file, input, output);
  // The lookup creates an entry with both numbers 0 when the file has none, which is why
  // file_has_tables tests the numbers and not just the entry.
  std::pair<int, int>& numbers = s.file_tables[file];
  if (input) {
    number_table(s.input, s.output);
    numbers.first = s.input.number;
  }
  if (output) {
    number_table(s.output, s.input);
    numbers.second = s.output.number;
  }
}

bool file_has_tables(dict_entry* file) {
  auto found = ss().file_tables.find(file);
  return found != ss().file_tables.end() && (found->second.first || found->second.second);
}

// 1 found and free, 2 already translated, 0 not found.
int find_translation_file(int column, int length, const std::string& name) {
  for (dict_entry* f = first_file(); f; f = file_of(f).next_file) {
    if (std::string(f->name, f->namelen) != name) continue;
    // A file can be named only once across the records, so a repeated name is reported and yields
    // 2, which callers treat as not accepted.
    if (file_has_tables(f)) {
      mark(rpgmsg::kFileTranslated, column, length);
      return 2;
    }
    return 1;
  }
  mark(rpgmsg::kNoSuchFile, column, length);
  return 0;
}

// Gives the entry for a name that parse_translation_file has already answered with 1; that answer
// comes from the same chain of files, so the search succeeds there.
dict_entry* file_named(const std::string& name) {
  for (dict_entry* f = first_file(); f; f = file_of(f).next_file)
    if (std::string(f->name, f->namelen) == name) return f;
  return nullptr;
}

// Checks a file name of a translation record and finds the file.
int parse_translation_file(int column, int length, const std::string& name) {
  // The name must arrive upper-cased and without trailing blanks, as it is compared with the
  // dictionary name character by character. An empty name is reported as a bad one, not as an
  // unknown file.
  if (name.empty() || name.size() > kFileNameWidth || !is_valid_name(name.data(), name.size(), false)) {
    mark(rpgmsg::kBadFileName, column, length);
    return 0;
  }
  return find_translation_file(column, length, name);
}

// Pair text: starts with a digit, or hexadecimal digits up to a blank or
// the length.
bool is_pair_text(const char* text, int length) {
  if (text[0] >= '0' && text[0] <= '9') return true;
  // "C1C2" followed by a blank is pair text, while "CUSTMAST" fails at its U and is taken as a
  // file list. A wholly blank area also counts as pair text.
  for (int i = 0; i < length; ++i) {
    if (text[i] == ' ') return true;
    if (hex_value(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])))) < 0) return false;
  }
  return true;
}

// An equate list record: the files the pair records after it apply to.
// The number of files accepted.
int equate_list() {
  if (!blank_columns(7, 3)) {
    mark(rpgmsg::kEquateColumns, 7, 3);
    return 0;
  }
  const char* line = state().line;
  if (line[kPairColumn] == ' ') {
    mark(rpgmsg::kEquateBlank, kPairColumn, 1);
    return 0;
  }
  int accepted = 0;
  int column = kPairColumn;
  const int end = kPairColumn + kPairArea;
  // Names are separated by commas and the first blank ends the list. For "FILEA,FILEB" the first
  // pass stops at index 15, takes five characters and resumes at 16. A refused name is marked and
  // the scan goes on with the next one.
  while (column < end) {
    int stop = column;
    while (stop < end && line[stop] != ',' && line[stop] != ' ') ++stop;
    const int length = stop - column;
    if (length == 0) {
      // Only a comma with nothing before it is an error; a blank after the last comma simply ends
      // the list.
      if (line[stop] == ',') mark(rpgmsg::kEquateEmptyName, stop, 1);
    } else if (static_cast<std::size_t>(length) > kFileNameWidth) {
      mark(rpgmsg::kEquateLongName, column, length);
    } else {
      const std::string name = upper_columns(column, length);
      if (parse_translation_file(column, length, name) == 1) {
        assign_translation_tables(file_named(name));
        ++accepted;
      }
    }
    if (stop >= end || line[stop] != ',') break;
    column = stop + 1;
  }
  if (accepted == 0) mark(rpgmsg::kEquateNoFile, kPairColumn, kPairArea);
  return accepted;
}

// ---- Sections ------------------------------------------------------------------

void ftrans_section(int ordinal) {
  // Reads records until the next header or the end of the file and leaves that header current for
  // next_section. Records fall into three kinds of group, by *FILES, by *EQUATE or by a file name,
  // and each inner loop consumes the records of its own group. A *FILES group must stand alone, so
  // the two flags remember which kind has come before.
  section_state& s = ss();
  s.ftrans_seen = true;
  s.ordinal = ordinal;
  bool all_files_before = false, groups_with_pairs = false;
  next_record();
  while (!at_end() && !is_header()) {
    const std::string key = upper_columns(0, 10);
    if (key.compare(0, 6, "*FILES") == 0) {
      bool reported = false;
      if (groups_with_pairs) {
        mark(rpgmsg::kFilesAfterGroups, 0, 6);
        reported = true;
      } else if (all_files_before) {
        mark(rpgmsg::kAllFilesTwice, 0, 6);
        reported = true;
      }
      if (!reported)
        for (dict_entry* f = first_file(); f; f = file_of(f).next_file) assign_translation_tables(f);
      init_translation_tables();
      bool applied = false;
      // Records are consumed here even after the group has been reported, so that one misplaced
      // group gives one message for its position and not one per record.
      while (!at_end() && !is_header() && upper_columns(0, 6) == "*FILES") {
        if (!blank_columns(6, 4))
          mark(rpgmsg::kFilesColumns, 6, 4);
        else
          applied = translation_pairs(apply_pair) == 0 || applied;
        next_record();
      }
      // Missing pairs are reported only once some file has a table; if no file was accepted, there
      // is nothing the pairs would apply to.
      const bool in_use = s.input.in_use || s.output.in_use;
      if (in_use && !applied) mark(rpgmsg::kFilesNoPairs, 0, 0);
      // A program without files still counts the group as present, so that a later group is
      // reported as following it.
      if (applied || !first_file()) all_files_before = true;
    } else if (key.compare(0, 7, "*EQUATE") == 0) {
      if (all_files_before) mark(rpgmsg::kAfterAllFiles, 0, 7);
      int files = 0;
      bool pairs = false;
      while (!at_end() && !is_header() && upper_columns(0, 7) == "*EQUATE") {
        // Lists and pairs share the same key, so the text from column 11 decides. A list after
        // pairs opens a new group: for list, pairs, list, the second list closes a complete group
        // and sets groups_with_pairs.
        if (!is_pair_text(state().line + kPairColumn, kPairArea)) {
          if (pairs || files) {
            // A new list starts the next group.
            if (pairs && !files)
              mark(rpgmsg::kPairsNoFiles, 0, 0);
            else if (files && !pairs)
              mark(rpgmsg::kFilesNoPairs, 0, 0);
            else
              groups_with_pairs = true;
            // The new group begins without pairs; files is replaced by the count of the new list
            // just below.
            pairs = false;
          }
          files = equate_list();
        } else if (!blank_columns(7, 3)) {
          mark(rpgmsg::kEquateColumns, 7, 3);
        } else if (translation_pairs(apply_pair) == 0) {
          pairs = true;
        }
        next_record();
      }
      // The last group has no following list to close it, so the same three cases are settled once
      // more here.
      if (pairs && !files)
        mark(rpgmsg::kPairsNoFiles, 0, 0);
      else if (files && !pairs)
        mark(rpgmsg::kFilesNoPairs, 0, 0);
      else if (files && pairs)
        groups_with_pairs = true;
    } else {
      if (all_files_before) mark(rpgmsg::kAfterAllFiles, 0, 10);
      int length = 10;
      while (length > 0 && state().line[length - 1] == ' ') --length;
      // Kept as written, not upper-cased, because the loop below compares it with the raw columns.
      // The group ends when the first ten columns change in any way, case included.
      const std::string raw = std::string(state().line, 10);
      const std::string name = upper_columns(0, length);
      // A blank name has length 0; the maximum keeps at least one column marked.
      if (parse_translation_file(0, std::max(length, 1), name) == 1) assign_translation_tables(file_named(name));
      bool applied = false;
      while (!at_end() && !is_header() && std::string(state().line, 10) == raw) {
        // The call stands to the left of || so that it runs for each record. With applied first,
        // records after the first good one would be skipped.
        applied = translation_pairs(apply_pair) == 0 || applied;
        next_record();
      }
      if ((s.input.in_use || s.output.in_use) && !applied) mark(rpgmsg::kFilesNoPairs, 0, 0);
      if (applied) groups_with_pairs = true;
    }
  }
}

void altseq_section() {
  section_state& s = ss();
  s.altseq_seen = true;
  s.has_altseq = true;
  // Starting from the identity means a byte that no pair names keeps its own place in the
  // sequence.
  set_identity(s.altseq);
  bool records = false;
  next_record();
  while (!at_end() && !is_header()) {
    if (upper_columns(0, 6) != "ALTSEQ") {
      mark(rpgmsg::kNotAltseqRecord, 0, 6);
    } else {
      // Set before the columns are checked: a faulty ALTSEQ record gets its own message, and the
      // section is not reported as empty as well.
      records = true;
      if (!blank_columns(6, 4))
        mark(rpgmsg::kAltseqColumns, 6, 4);
      else if (blank_columns(kPairColumn, 4))
        mark(rpgmsg::kNoPairs, kPairColumn, 4);
      else
        translation_pairs(set_altseq_pair);
    }
    next_record();
  }
  if (!records) mark(rpgmsg::kAltseqMissing, 0, 0);
  // Pending markers go out before the table, so they stay with the last record and do not land
  // beneath the block.
  list_error_markers();
  if (state().listing) list_altseq_block(s.altseq, true);
}

void check_end_sections() {
  section_state& s = ss();
  const control_options& c = compile_options();
  // These compare what the control specification asked for with what was actually read, so they
  // can run only after the last section.
  if (c.ftrans && !s.ftrans_seen) mark(rpgmsg::kFtransMissing, 0, 0);
  if (c.altseq_src && !s.altseq_seen) mark(rpgmsg::kAltseqMissing, 0, 0);
  std::vector<ct_list_item>& list = ctdata_list();
  for (auto it = list.begin(); it != list.end();) {
    // Entries of any other kind are dropped; those of kind 2 stay in the list after the run of
    // checks, loaded or not.
    if (it->kind != 2) {
      it = list.erase(it);
      continue;
    }
    if (!it->loaded) {
      // The heading is listed first, so that the message for an unloaded array follows the array
      // it concerns. The message points at the array's definition when there is an entry for it,
      // else at the current statement.
      list_error_markers();
      list_ctdata_heading(it->array, it->has_alternating ? &it->alternating : nullptr);
      issue_message(rpgmsg::kCtdataMissing, 0, 0,
                    it->array.entry ? it->array.entry->def_stmt : current_statement_number(), 0, nullptr);
    }
    ++it;
  }
  // Reached with records left only when a "** " header finds no section to begin. One message
  // covers them all, and the rest is read through to the end of the file.
  if (!at_end()) {
    mark(rpgmsg::kNoArrayLeft, 0, 0);
    while (!at_end()) next_record();
  }
  list_error_markers();
}

// The next section: 0 none, 1 FTRANS, 2 ALTSEQ, 3 compile-time data.
int next_section() {
  // Finds the next header that begins a section; headers that are refused are marked and passed
  // over inside the loop. When the records run out, or a plain header has nothing left to begin,
  // the closing checks run and 0 is returned.
  section_state& s = ss();
  const control_options& c = compile_options();
  if (!ctdata_list().empty()) prepare_ctdata_images();
  for (;;) {
    // The statement number tells a header already handled from a new one. A section routine stops
    // on the next header, whose number differs, so it is kept; a refused header has the same
    // number and is stepped past. Without this test each continue below would meet the same header
    // forever.
    if (is_header() && current_statement_number() == s.consumed) next_record();
    while (!at_end() && !is_header()) next_record();
    if (at_end()) break;
    s.consumed = current_statement_number();
    const bool first = !s.header_seen;
    s.header_seen = true;
    if (header_is("** ")) {
      if (first) s.named_form = false;
      if (s.named_form) {
        mark(rpgmsg::kMixedForms, 0, 3);
        continue;
      }
      s.named_header = false;
      // Plain headers carry no name, so their order decides. With both translations asked for, the
      // first "** " is FTRANS, the second ALTSEQ and later ones compile-time data; a section not
      // asked for is left out of the order.
      if (c.ftrans && !s.ftrans_taken) {
        s.ftrans_taken = true;
        return kFtransSection;
      }
      if (c.altseq_src && !s.altseq_taken) {
        s.altseq_taken = true;
        return kAltseqSection;
      }
      if (!ctdata_list().empty()) return kCtdataSection;
      break;
    }
    if (!s.named_form) {
      mark(rpgmsg::kMixedForms, 0, 3);
      continue;
    }
    s.named_header = true;
    // The blank at the end of the literal makes the whole word match, not just its beginning. If
    // the section was not asked for, control falls through to the kNotAsked message.
    if (header_is("**FTRANS ") && c.ftrans) {
      if (!s.ftrans_taken) {
        s.ftrans_taken = true;
        return kFtransSection;
      }
      mark(rpgmsg::kSecondSection, 0, 9);
      continue;
    }
    if (header_is("**ALTSEQ ") && c.altseq_src) {
      if (!s.altseq_taken) {
        s.altseq_taken = true;
        return kAltseqSection;
      }
      mark(rpgmsg::kSecondSection, 0, 9);
      continue;
    }
    if (header_is("**CTDATA ") && !ctdata_list().empty()) return kCtdataSection;
    mark(rpgmsg::kNotAsked, 0, 19);
  }
  check_end_sections();
  return kNoSection;
}

}  // namespace

void read_end_sections(run_context& run) {
  reset_ctdata_state();
  reset_ds_images();
  section_state& s = ss();
  // The reset must come before the sort sequence is retrieved, because its results are kept in the
  // same state and would be wiped.
  s = section_state{};
  // The alternate collating sequence taken from the sort sequence.
  if (compile_options().altseq_ext) retrieve_sort_sequence();
  // The header that ended the statements is the current record.
  if (run.state().line_ready) read_ctdata_record();
  int ordinal = 1;
  // Each section routine must finish before the next call, since next_section goes on from
  // whatever record the routine left current.
  for (int section = next_section(); section != kNoSection; section = next_section()) {
    switch (section) {
      case kFtransSection:
        ftrans_section(ordinal++);
        break;
      case kAltseqSection:
        altseq_section();
        break;
      default:
        begin_ctdata_section(s.named_header);
        break;
    }
  }
}

// Null when no table was obtained. The pointer refers to the shared state, so its contents change
// when read_end_sections starts again.
const unsigned char* sort_sequence_table() { return ss().has_sort_table ? ss().sort_table : nullptr; }
bool sort_sequence_unresolved() { return ss().unresolved; }
const unsigned char* altseq_table() { return ss().has_altseq ? ss().altseq : nullptr; }

// Settles the sequence in order of cost: values known only at run time, then *HEX, which needs no
// host, then the host's answer. Each path lists the block, and only success sets has_sort_table.
// The caller may find altseq_ext turned off afterwards.
void retrieve_sort_sequence() {
  section_state& s = ss();
  s.has_sort_table = false;
  s.unresolved = false;
  s.job_table.clear();
  s.job_library.clear();
  const run_options& o = state().opts;
  std::string langid = o.langid;
  // For an all-blank value find_last_not_of gives npos, and adding 1 wraps to 0, so the whole
  // string is erased.
  langid.erase(langid.find_last_not_of(' ') + 1);
  const std::string srtseq = o.srtseq_table;
  const bool seq_job = srtseq == "*JOB", seq_jobrun = srtseq == "*JOBRUN";
  const bool lang_job = langid == "*JOB", lang_jobrun = langid == "*JOBRUN";
  // Matches by prefix, so any name that begins with *LANGID depends on the language.
  const auto language_dependent = [](const std::string& name) { return name.compare(0, 7, "*LANGID") == 0; };
  sort_sequence_listing shown{srtseq, o.srtseq_library, langid, {}, {}, {}};
  // Known only when the program runs, whatever the host would say.
  if (seq_jobrun || (lang_jobrun && language_dependent(srtseq))) {
    s.unresolved = true;
    list_sort_sequence_block(shown);
    mark(rpgmsg::kSortSequenceAtRunTime, 0, 0);
    return;
  }
  if (srtseq == "*HEX") {
    // The hexadecimal sequence is every byte's own value.
    set_identity(s.sort_table);
    s.has_sort_table = true;
    list_sort_sequence_block(shown);
    list_altseq_block(s.sort_table, false);
    return;
  }
  // Any other table lives on the host: a local run has no link to it.
  const std::string& server = state().system_name;
  // The starting value stands when no request is made, so a local run ends with the same message
  // as a table the host could not use.
  int rc = kRsstUnusable;
  sort_sequence_answer answer;
  if (server != "LOCAL" && !server.empty()) {
    std::string library = o.srtseq_library;
    // A name that is not a special value is looked for in the library list when no library was
    // given.
    if (library.empty() && srtseq[0] != '*') library = "*LIBL";
    rc = ask_sort_sequence(server, srtseq, library, o.langid, answer);
  }
  // The request failed, but the job's own values are still fetched so that the listing can show
  // what *JOB stands for.
  if (rc != 0 && (seq_job || lang_job)) retrieve_job_sort_sequence();
  // The sequence *JOB stands for: the one the host resolved, else the job's.
  std::string job_sequence = s.job_table;
  if (rc == 0 && seq_job) {
    job_sequence = answer.table;
    s.job_table = answer.table;
    s.job_library = answer.library;
  }
  // *JOB may itself stand for a language-dependent sequence. With the language left to *JOBRUN the
  // weights are then not fixed yet, so a table the host returned is not used.
  s.unresolved = lang_jobrun && seq_job && language_dependent(job_sequence);
  if (seq_job) {
    shown.job_table = s.job_table;
    shown.job_library = s.job_library;
  }
  if (rc == 0) shown.language_value = answer.language_value;
  list_sort_sequence_block(shown);
  if (s.unresolved) {
    mark(rpgmsg::kSortSequenceAtRunTime, 0, 0);
    return;
  }
  if (rc == 0) {
    std::memcpy(s.sort_table, answer.weights, sizeof s.sort_table);
    s.has_sort_table = true;
    list_altseq_block(s.sort_table, false);
    return;
  }
  // From here on the option reads as not asked for, since there is no table to go with it.
  compile_options().altseq_ext = false;
  if (rc == kRsstUnusable || (rc >= kRsstUnknownServer && rc <= kRsstBusy)) {
    mark(rpgmsg::kSequenceNotFound, 0, 0);
  } else if (rc == kRsstNoStorage) {
    mark(rpgmsg::kOutOfMemory, 0, 0);
    // The markers are listed before leave_run, so that the reason is in the listing when the run
    // is left.
    list_error_markers();
    leave_run(kFatalExhausted);
  } else {
    const char* value[] = {"DATA-01"};
    issue_message(rpgmsg::kInternalError, 0, 0, current_statement_number(), 1, value);
    list_error_markers();
    leave_run(kFatalInternal);
  }
}

void retrieve_job_sort_sequence() {
  section_state& s = ss();
  // Cleared first, so that a local run or a failed request leaves both names blank and not those
  // of an earlier call.
  s.job_table.clear();
  s.job_library.clear();
  const std::string& server = state().system_name;
  if (server == "LOCAL" || server.empty()) return;
  sort_sequence_answer answer;
  if (ask_sort_sequence(server, "*HEX", "", "*JOB", answer) != 0) return;
  s.job_table = answer.table;
  s.job_library = answer.library;
}

const std::string& job_sort_sequence_table() { return ss().job_table; }
const std::string& job_sort_sequence_library() { return ss().job_library; }

void fill_repeated(unsigned char* target, std::size_t length, const unsigned char* pattern,
                   std::size_t pattern_length) {
  // With either length 0 the target is left untouched.
  if (length == 0 || pattern_length == 0) return;
  // A pattern longer than the target is cut off at the target's length.
  if (length <= pattern_length) {
    std::memcpy(target, pattern, length);
    return;
  }
  if (pattern_length == 1 || (pattern_length == 2 && pattern[0] == pattern[1])) {
    std::memset(target, pattern[0], length);
    return;
  }
  std::memcpy(target, pattern, pattern_length);
  std::size_t filled = pattern_length;
  // Copies what is already filled, doubling it each time: for length 10 and a pattern of 3, filled
  // goes 3, 6, 10, the last step copying only 4. n never exceeds filled, so source and destination
  // do not overlap, and filled is a multiple of the pattern until the last step, which keeps the
  // repetition in phase.
  while (filled < length) {
    const std::size_t n = std::min(filled, length - filled);
    std::memcpy(target + filled, target, n);
    filled += n;
  }
}

}  // namespace rpgcheck
