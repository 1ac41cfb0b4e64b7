// Input specifications. A record line names a file and identifies a record
// type of it (sequence, number, option, record-identifying indicator and up
// to three identification entries, continued by AND/OR lines); for an
// externally described file it names a record format. The field lines below
// a record place its fields, with control levels, matching fields, a
// field-record-relation indicator and field indicators. Control levels and
// matching fields must agree across the records of the program.
#include "rpg/rpgcheck/input/inputspec.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "rpg/rpgcheck/builtin/builtinresult.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/lengthutils.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/listing/infoblocks.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/operandblocks.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// Rows are date, time and timestamp, in the order of kinds in class_conflict. The first number is
// for a field of that kind meeting a different earlier one, the second for the reverse.
constexpr std::uint32_t kLevelClassMessages[3][2] = {{1457, 1458}, {1459, 1460}, {1461, 1462}};
constexpr std::uint32_t kMatchClassMessages[3][2] = {{1449, 1451}, {1453, 1454}, {1455, 1456}};

// Stands in for a file without a record length and for a missing file, so that positions can still
// be checked against some limit.
constexpr std::uint32_t kSubstituteRecordLength = 32766;
// Limit for the lengths of the control levels added together, and separately for those of the
// matching fields added together.
constexpr std::uint32_t kMaxKeyLength = 256;
constexpr int kMaxRecordIndicators = 64;

// Indicator classes on input lines.
constexpr std::uint8_t kClassRecordId = 0x04;
// Allows an indicator in columns 67 and 68 even when the line also has a control level or matching
// field; kClassFrr alone does not.
constexpr std::uint8_t kClassFrrWithLevels = 0x08;
constexpr std::uint8_t kClassFrr = 0x10;
constexpr std::uint8_t kClassFieldIndicator = 0x20;

// Tells in which places of the input lines an indicator may stand. Numbers outside the table give
// 0, which callers treat as an indicator that is not allowed there.
std::uint8_t input_indicator_classes(int number) {
  if (number <= 0 || number >= kIndicatorRecords) return 0;
  switch (indicator_table()[number].indicator_class) {
    case kIndicatorNumbered:
      return kClassRecordId | kClassFrrWithLevels | kClassFrr | kClassFieldIndicator;
    case kIndicatorLevel:
      return kClassRecordId | kClassFrr;
    case kIndicatorLastRecord:
      return kClassRecordId;
    case kIndicatorHalt:
    case kIndicatorUser:
    case kIndicatorReturn:
      return kClassRecordId | kClassFrr | kClassFieldIndicator;
    case kIndicatorMatch:
      return kClassFrr;
    default:
      return 0;
  }
}

// What the input lines read of a file, or of the substitute that stands in
// for a file that is missing.
struct file_view {
  // Null marks the substitute, and marks_of must then not be used. The other defaults describe an
  // input primary file, so that a missing file does not bring further messages about type or
  // designation.
  dict_entry* entry = nullptr;
  std::uint32_t record_length = kSubstituteRecordLength;
  std::uint8_t type = kFileInput;
  std::uint8_t designation = kDesignationPrimary;
  bool external = false;
};

// An entry that is null or is not a file gives the substitute view. The fields are copied, so
// changes made to the file later are not seen until the file becomes current again.
file_view view_of(dict_entry* e) {
  file_view v;
  if (e == nullptr || e->type != FILE_NAME) return v;
  const file_member& f = file_of(e);
  v.entry = e;
  v.record_length = f.record_length ? f.record_length : kSubstituteRecordLength;
  v.type = f.type;
  v.designation = f.designation;
  v.external = f.external != 0;
  return v;
}

// The marks the input lines leave on a file.
struct file_marks {
  bool input_records = false;
  bool look_ahead = false;
  bool control_levels = false;
  bool matching_fields = false;
  bool sequence_table = false;
  std::uint8_t sequences[100][2] = {};  // number and option per sequence 01-99
};

struct id_entry {
  std::uint32_t position = 0;
  std::uint8_t character = 0;
  std::uint8_t flags = 0;  // 0x01 N, bits 1-2 part selector, 0x08 ignored
};

// The two marks tell whether a field line related to this indicator has already carried matching
// or level columns; check_input_field uses them to notice a return to a group that was left.
struct record_indicator {
  std::uint8_t number = 0;
  std::uint16_t match_seen = 0;
  std::uint16_t level_seen = 0;
};

struct level_state {
  bool given = false;          // in the current record (group)
  std::uint32_t length = 0;    // summed there
  bool given_outside = false;  // matching: given while no indicator group was open
};

struct input_state {
  bool open = false;
  // File group.
  file_view file;
  bool has_file = false;
  // Kept when the current file changes, which is how records of one file that are split by another
  // file are noticed.
  std::map<dict_entry*, file_marks> marks;
  // Record.
  bool record_external = false;
  // Bits 0-1 hold the number entry and bits 2-3 the option, 0x10 means identification entries are
  // present, 0x20 look-ahead and 0x40 a refused indicator.
  std::uint8_t record_flags = 0;
  int sequence = 0;
  int indicator = 0;
  id_entry ids[3];
  // Set when a record has no identification entries and therefore accepts any record; a further
  // record type of the file could then not be selected.
  bool catch_all = false;
  int highest_sequence = 0;
  bool numeric_sequence_used = false;
  std::uint32_t record_statement = 0;
  bool look_ahead_fields = false;
  record_indicator indicators[kMaxRecordIndicators];
  std::uint16_t indicator_count = 0;
  // Raised by report and written into the summary records, so each check has to set it at its
  // start and write its summary at its end.
  std::uint16_t error_mark = 0;
  // Externally described files: the record format of the current record.
  dict_entry* current_format = nullptr;
  // The columns of the last externally described field line that were
  // reported (63-64, 65-66, 69-70, 71-72, 73-74: bits 0-4).
  std::uint8_t external_faults = 0;
  // Control levels (1-9).
  level_state levels[10];
  // Class of the fields that carried the level in its first group; fields of later groups are
  // compared with it.
  int level_class[10] = {};
  std::uint32_t level_first_length[10] = {};
  bool level_first_ended[10] = {};
  // Sum of the accepted level fields whose level has not yet completed its first group. Later
  // groups repeat those lengths and are not added.
  std::uint32_t control_total = 0;
  bool levels_active = false;
  // The last field-record-relation indicator used on a line with a control level, or 0. Once it is
  // set, a level without an indicator is refused until the next record.
  int last_level_frr = 0;
  // Matching fields (1-9).
  level_state matches[10];
  // A length of 0 after the first group means that the program does not use this matching level.
  std::uint32_t match_first_length[10] = {};
  int match_class[10] = {};
  bool matching_defined = false;
  bool matching_active = false;
  int last_match_frr = 0;
};

input_state& g() { return current_run().part<input_state>(); }

// Creates empty marks for a file that has none yet; the queries at the end of the file use find
// instead, so that asking adds nothing.
file_marks& marks_of(dict_entry* file) { return g().marks[file]; }

// The cast matters because toupper is undefined for negative char values, which letters outside
// ASCII can have.
char upper_at(int position) { return static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(position)))); }

std::string upper_text(int start, int width) {
  std::string out;
  for (int i = 0; i < width; ++i) out += upper_at(start + i);
  return out;
}

bool blank(int start, int width) { return columns_blank(start, width) != 0; }

// Positions are zero-based here and in the checks below, so 62 means column 63 of the line.
void report(std::uint32_t message, int at, int width) {
  issue_message(message, static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(width), current_statement_number(),
                0, nullptr);
  g().error_mark = 1;
}

void report_blank(int at, int width) {
  if (!blank(at, width)) report(rpgmsg::kNotBlank, at, width);
}

// A positive whole number in the columns: 1, 2 for blank, 3 when it is no
// number or zero (the message is issued).
int parse_position_number(int start, int width, std::uint32_t message, long long& value) {
  // The value is 0 unless the result is 1, so a caller that goes on after a fault has to choose a
  // replacement itself. Message 0 keeps the routine quiet for callers that report the fault
  // themselves.
  value = 0;
  if (blank(start, width)) return 2;
  const int result = parse_column_number(start, width, 0, value);
  if (result != 1 || value <= 0) {
    if (message != 0) report(message, start, width);
    value = 0;
    return 3;
  }
  return 1;
}

// ---- Summary records ------------------------------------------------------

void put_u32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
// The copy needs no alignment of the target and stores the number in the byte order of the
// machine.
void put_u16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, 2); }

// Fills bytes 0 to 19, the common head of the summaries. It reads the error mark at the moment of
// the call and so must come after the checks whose faults it should show.
void summary_prologue(std::uint8_t* p, std::uint16_t kind) {
  const run_state& st = state();
  put_u32(p + 0, current_statement_number());
  std::uint32_t statement = st.statement;
  // For an externally described file the line number is taken from the file's own statement rather
  // than from the current one.
  if (g().file.external && g().file.entry != nullptr)
    statement = line_map_record(file_of(g().file.entry).statement).line;
  put_u32(p + 4, statement);
  put_u32(p + 8, static_cast<std::uint16_t>(current_source_number()));
  put_u32(p + 12, specification_marker());
  put_u16(p + 16, kind);
  put_u16(p + 18, g().error_mark);
}

void put_entry(std::uint8_t* p, dict_entry* entry) { put_u32(p, entry_reference(entry)); }

// Takes 36 bytes, 12 per entry: position at 0, character at 4 and flags at 8 within it. The bytes
// between stay as the caller cleared them.
void put_ids(std::uint8_t* p, const id_entry* ids) {
  for (int i = 0; i < 3; ++i) {
    put_u32(p + 12 * i, ids[i].position);
    p[12 * i + 4] = ids[i].character;
    p[12 * i + 8] = ids[i].flags;
  }
}

void write_record_summary(dict_entry* entry) {
  std::uint8_t r[kInputRecordSummarySize] = {};
  summary_prologue(r, kInputRecordLine);
  put_entry(r + 20, entry);
  r[24] = g().record_flags;
  r[28] = static_cast<std::uint8_t>(g().indicator);
  r[29] = static_cast<std::uint8_t>(g().sequence);
  put_ids(r + 32, g().ids);
  emit_intermediate_record(r, sizeof r, kRecordInputSummary);
}

// ---- Record-identifying indicators ------------------------------------------

dict_entry* indicator_entry(int number) { return indicator_table()[number].entry; }

// An accepted indicator: defined at the columns when it has no position yet.
void accept_indicator(int number, int at, std::uint16_t usage) {
  // A field-record-relation indicator is read; the others are set by the record.
  if (usage == XREF_PLAIN) mark_indicator_used(number, current_statement_number());
  else mark_indicator_set(number);
  // Without a dictionary entry the indicator is still marked in the table, but there is nothing to
  // define or cross-reference.
  dict_entry* e = indicator_entry(number);
  if (e == nullptr) return;
  // The first accepted line becomes the place of definition; later lines leave it alone.
  if (e->def_stmt == 0) {
    e->def_stmt = current_statement_number();
    e->def_col = static_cast<std::uint16_t>(at);
    e->def_len = 2;
  }
  complete_definition(e);
  // Setting an indicator from a record or level does not count as a reference to it; reading it,
  // or changing it as a field indicator, does.
  if (usage != XREF_DEFINE) e->flags |= REFERENCED;
  if (xref_wanted()) add_indicator_xref(number, current_statement_number(), usage);
}

void record_indicator_of_record(int number, int at) {
  input_state& s = g();
  // Accepted before the search for duplicates, so a repeated indicator still gets its
  // cross-reference entry although the group holds it once.
  accept_indicator(number, at, XREF_DEFINE);
  for (int i = 0; i < s.indicator_count; ++i)
    if (s.indicators[i].number == number) return;
  if (s.indicator_count >= kMaxRecordIndicators) return;  // the rest of a long OR group is not kept
  s.indicators[s.indicator_count++] = record_indicator{static_cast<std::uint8_t>(number), 0, 0};
}

// Searches the indicators of the current record with its OR lines. The index is left untouched
// when nothing is found.
int find_frr_indicator(int number, int& index) {
  for (int i = 0; i < g().indicator_count; ++i) {
    if (g().indicators[i].number == number) {
      index = i;
      return 1;
    }
  }
  return 0;
}

// ---- Groups of control levels and matching fields ---------------------------

void end_level_group() {
  // Closes a group of control fields. Several fields of a group can carry the same level and their
  // lengths add up: L1 on fields of 3 and 2 characters gives 5. The first group fixes that length,
  // and a later group that sums to 6 is reported.
  input_state& s = g();
  if (s.levels_active) {
    for (int l = 1; l <= 9; ++l) {
      if (!s.levels[l].given) continue;
      if (s.level_first_ended[l]) {
        if (s.levels[l].length != s.level_first_length[l]) {
          const std::string name = "L" + std::to_string(l);
          const char* values[] = {name.c_str()};
          // The fault is known only when the group is over, so it is placed on the statement that
          // opened the record and has no columns.
          issue_message(rpgmsg::kLevelLengthDiffers, 0, 0, s.record_statement, 1, values);
        }
      } else {
        s.level_first_length[l] = s.levels[l].length;
        s.level_first_ended[l] = true;
      }
    }
  }
  s.levels_active = false;
  // The sums start again at zero for the next group; the first lengths and classes are kept for
  // the whole program.
  for (auto& l : s.levels) l = level_state{};
}

// Closes a group of matching fields. The first active group fixes which levels exist, and each
// later active group is checked for levels it left out. A group without matching fields is not
// active and passes without a check.
void end_match_group() {
  input_state& s = g();
  if (s.matching_active) {
    if (!s.matching_defined) {
      // The first group defines the program's matching fields: the listing
      // shows their lengths.
      s.matching_defined = true;
      // The block counts its nine levels from 0, so M1 goes to element 0. An unused level shows
      // length 0, and only date, time and timestamp classes get a letter.
      match_field shown[9] = {};
      for (int l = 1; l <= 9; ++l) {
        const int c = s.match_class[l];
        shown[l - 1].length = static_cast<int>(s.match_first_length[l]);
        shown[l - 1].data_class = c == CLASS_DATE ? 'D' : c == CLASS_TIME ? 'T' : c == CLASS_TIMESTAMP ? 'Z' : ' ';
      }
      list_match_fields_block(shown, top_source_id());
    } else {
      for (int l = 1; l <= 9; ++l) {
        // A level absent from the first group is not required of the later ones.
        if (s.match_first_length[l] == 0 || s.matches[l].given) continue;
        if (s.last_match_frr != 0 && s.matches[l].given_outside) continue;
        const std::string name = "M" + std::to_string(l);
        const char* values[] = {name.c_str()};
        issue_message(rpgmsg::kMatchMissing, 0, 0, s.record_statement, 1, values);
      }
    }
  }
  s.matching_active = false;
  for (auto& m : s.matches) m = level_state{};
}

void reset_input_file_state() { g().record_external = false; }

void reset_input_record_state() {
  input_state& s = g();
  // Must come first: closing the groups still needs the statement number and relation indicators
  // of the previous record, which the lines below replace.
  end_input_record();
  s.record_flags = 0;
  s.sequence = 0;
  s.indicator = 0;
  for (auto& e : s.ids) e = id_entry{};
  // Done for a record line but not for an AND or OR line, so the indicators of OR lines collect in
  // one group with the first.
  s.indicator_count = 0;
  s.last_level_frr = 0;
  s.last_match_frr = 0;
  s.look_ahead_fields = false;
  s.record_statement = current_statement_number();
}

// ---- Record identification entries ----------------------------------------

int check_record_id_entry(id_entry& entry, int at) {
  // Reads one entry of eight columns: five for the position, then N or blank, C, Z or D, and the
  // character to compare. Gives 1 when there is a usable position, else 0 with the entry left
  // empty.
  entry = id_entry{};
  long long position = 0;
  const int result = parse_position_number(at, 5, rpgmsg::kPositionInvalid, position);
  if (result == 1) {
    if (position > static_cast<long long>(g().file.record_length)) {
      report(rpgmsg::kPositionBeyond, at, 5);
      // Position 1 takes the place of one beyond the record, so the other columns are still
      // checked and the entry counts as present.
      position = 1;
    }
    entry.position = static_cast<std::uint32_t>(position);
    int index = 0;
    if (find_word_in_table(at + 5, 1, " N", 2, 1, 0, index) != 1)
      report(rpgmsg::kInputNotColumn, at + 5, 1);
    else if (index == 1)
      entry.flags |= 0x01;
    if (find_word_in_table(at + 6, 1, "CZD", 3, 1, 0, index) != 1)
      report(rpgmsg::kPartSelector, at + 6, 1);
    else
      entry.flags = static_cast<std::uint8_t>(entry.flags | (index << 1));
    // Taken from the line as written, without upper-casing, because the character is compared with
    // data. The flags by then hold N in bit 0 and the part in bits 1-2: N with D gives 1 plus 4,
    // that is 5.
    entry.character = static_cast<std::uint8_t>(line_char(at + 7));
    return 1;
  }
  // Without a position nothing else of the entry may be filled. A wrong position does not come
  // here, since it already has its message.
  if (result == 2) {
    if (!blank(at + 5, 1)) report(rpgmsg::kEntryColumn6, at + 5, 1);
    if (!blank(at + 6, 1)) report(rpgmsg::kEntryColumn7, at + 6, 1);
    if (!blank(at + 7, 1)) report(rpgmsg::kEntryColumn8, at + 7, 1);
  }
  return 0;
}

// Reads the entries at columns 23, 31 and 39. The result has one bit per entry present, so the
// first and third give 5.
int check_record_id_entries(id_entry* ids) {
  int present = 0;
  for (int i = 0; i < 3; ++i)
    if (check_record_id_entry(ids[i], 22 + 8 * i)) present |= 1 << i;
  return present;
}

// Starts a file group. The marks of the file are left as they are, but the record no longer counts
// as externally described.
void become_current_file(const file_view& v) {
  input_state& s = g();
  s.file = v;
  s.has_file = true;
  reset_input_file_state();
}

}  // namespace

void end_input_record() {
  end_level_group();
  end_match_group();
}

// ---- Record lines -----------------------------------------------------------

void check_input_record(dict_entry* file, int kind, std::uint16_t error_mark) {
  input_state& s = g();
  // The caller may hand over a mark for faults it has already found on this line; they then appear
  // in the summary too.
  s.error_mark = error_mark;
  // Two asterisks in place of the record-identifying indicator make this a look-ahead record.
  const bool look_ahead = line_char(20) == '*' && line_char(21) == '*';
  if (kind == 1 && (!s.has_file || s.file.entry != file)) {
    // The file had records before and another file came in between; the records of one file have
    // to stand together.
    if (marks_of(file).input_records) report(rpgmsg::kFileAgain, 6, 10);
    s.catch_all = false;
    become_current_file(view_of(file));
  } else if (s.catch_all && !look_ahead) {
    // The previous record of this file already accepts everything. A look-ahead record is exempt,
    // since it describes fields and does not select records.
    report(rpgmsg::kNeverSelected, 20, 2);
  }
  // Ends the previous record's groups before anything of the new record is stored.
  reset_input_record_state();
  s.catch_all = false;

  if (kind == 1) {
    if ((file->flags & DEFINED) == 0) {
      report(rpgmsg::kNotInputFile, 6, 10);
      // A name that no file statement defined is replaced by the substitute, so the rest of the
      // line is checked against neutral values.
      become_current_file(file_view{});
    } else {
      if (s.file.type != kFileInput && s.file.type != kFileUpdate && s.file.type != kFileCombined)
        report(rpgmsg::kFileType, 16, 1);
      if (s.file.designation < kDesignationPrimary || s.file.designation > kDesignationFullProcedural)
        report(rpgmsg::kDesignation, 17, 1);
      if (s.file.external) report(rpgmsg::kInputExternalFile, 6, 10);
    }
  } else if (kind == 2) {
    if (!s.has_file) {
      report(rpgmsg::kNoCurrentFile, 6, 10);
      become_current_file(file_view{});
    } else if (s.file.external) {
      report(rpgmsg::kNotInputFile, 6, 10);
    }
  } else {
    report(rpgmsg::kNotInputFile, 6, 10);
    if (!s.has_file) become_current_file(file_view{});
  }
  if (s.file.entry != nullptr) marks_of(s.file.entry).input_records = true;
  s.record_external = false;

  // Sequence (columns 17-18).
  const char a = upper_at(16), b = upper_at(17);
  bool numeric = false;
  if (std::isalpha(static_cast<unsigned char>(a)) && std::isalpha(static_cast<unsigned char>(b))) {
    // Alphabetic sequence entries have to come before numeric ones.
    if (s.numeric_sequence_used && !look_ahead) report(rpgmsg::kAlphaAfterNumeric, 16, 2);
  } else if (std::isdigit(static_cast<unsigned char>(a)) && std::isdigit(static_cast<unsigned char>(b)) &&
             !(a == '0' && b == '0')) {
    numeric = true;
    if (s.file.designation != kDesignationPrimary && s.file.designation != kDesignationSecondary)
      report(rpgmsg::kNumericDesignation, 16, 2);
    long long number = 0;
    if (parse_column_number(16, 2, 0, number) != 1) {
      report(rpgmsg::kSequenceOrder, 16, 2);
      // An unreadable number counts as 1, which keeps the index into the sequence table within 01
      // to 99.
      number = 1;
    } else if (number < s.highest_sequence) {
      // An equal number is accepted; only a step back is out of order. After 03, another 03 passes
      // and 02 is reported.
      report(rpgmsg::kSequenceOrder, 16, 2);
    }
    s.highest_sequence = std::max(s.highest_sequence, static_cast<int>(number));
    s.sequence = static_cast<int>(number);
    s.numeric_sequence_used = true;
    if (s.file.entry != nullptr) marks_of(s.file.entry).sequence_table = true;
  } else {
    report(rpgmsg::kSequenceInvalid, 16, 2);
  }

  // Number (column 19).
  int number = 0;
  const bool number_known = find_word_in_table(18, 1, " 1N", 3, 1, 0, number) == 1;
  // A numeric sequence needs 1 or N here and an alphabetic one needs a blank. A wrong entry is
  // replaced by N or blank to suit.
  if (!number_known || (numeric ? number == 0 : number != 0)) {
    report(rpgmsg::kNumberInvalid, 18, 1);
    number = numeric ? 2 : 0;
  }
  // Option (column 20).
  int option = 0;
  if (find_word_in_table(19, 1, " OUSI", 5, 1, 0, option) != 1) {
    report(numeric ? rpgmsg::kOptionInvalid : rpgmsg::kOptionNoSequence, 19, 1);
    // After a wrong letter a numeric sequence continues as optional and an alphabetic one without
    // an option.
    option = numeric ? 1 : 0;
  } else if (option >= 2) {
    report(rpgmsg::kOptionInvalid, 19, 1);
    option = 1;
  } else if (option == 1 && !numeric) {
    report(rpgmsg::kOptionNoSequence, 19, 1);
  }
  if (numeric) {
    // Number in the low two bits, option in the next two: N with O gives 2 plus 4, that is 6. The
    // assignment clears the other bits, so the flags from 0x10 up must be added afterwards.
    s.record_flags = static_cast<std::uint8_t>(number | (option << 2));
    if (s.file.entry != nullptr) {
      file_marks& m = marks_of(s.file.entry);
      m.sequences[s.sequence][0] = static_cast<std::uint8_t>(number);
      m.sequences[s.sequence][1] = static_cast<std::uint8_t>(option);
    }
  }

  // Record-identifying indicator (columns 21-22).
  if (look_ahead) {
    s.record_flags |= 0x20;
    if (s.file.designation != kDesignationPrimary && s.file.designation != kDesignationSecondary) {
      report(rpgmsg::kLookAheadDesignation, 20, 2);
    } else if (s.file.entry != nullptr) {
      file_marks& m = marks_of(s.file.entry);
      // A file may have one look-ahead record; the mark outlives the record, so a second one is
      // noticed even after other record types.
      if (m.look_ahead)
        report(rpgmsg::kSecondLookAhead, 20, 2);
      else
        m.look_ahead = true;
    }
  } else {
    int indicator = 0;
    const int result = parse_indicator_at(20, indicator);
    // Result 2 means blank columns, which are accepted without an indicator. An indicator that is
    // valid but of the wrong class falls to the same message as an unreadable one.
    if (result == 1 && (input_indicator_classes(indicator) & kClassRecordId) != 0) {
      s.indicator = indicator;
      record_indicator_of_record(indicator, 20);
    } else if (result != 2) {
      report(rpgmsg::kRecordIndicator, 20, 2);
      s.record_flags |= 0x40;
    }
  }

  if (check_record_id_entries(s.ids) != 0) s.record_flags |= 0x10;
  if (look_ahead && (s.record_flags & 0x10)) {
    report(rpgmsg::kLookAheadEntries, 22, 24);
    // The entries stay in the summary but are marked as ignored.
    for (auto& e : s.ids) e.flags |= 0x08;
  }
  report_blank(46, 34);
  if (look_ahead) {
    if (numeric) {
      report(rpgmsg::kLookAheadSequence, 16, 2);
      // The sequence was stored while it was checked as a numeric one, so it has to be taken back
      // for a look-ahead record.
      s.sequence = 0;
    }
    if ((s.record_flags & 0x0F) != 0) {
      report(rpgmsg::kLookAheadNumber, 18, 2);
      // Drops the number and option bits and keeps the look-ahead, indicator and entry flags.
      s.record_flags &= 0xF0;
    }
  }
  // A record without identification entries takes whatever reaches it. The next record line of the
  // same file, or an AND or OR line, is then reported.
  if (!(s.record_flags & 0x10) && !look_ahead) s.catch_all = true;
  write_record_summary(s.file.entry);
}

namespace {

void external_record(dict_entry* format, dict_entry* file, int kind, std::uint16_t error_mark) {
  input_state& s = g();
  s.error_mark = error_mark;
  s.current_format = format;
  // Without a file the current one stays in place, so its view is still used for the fields that
  // follow.
  if (file != nullptr && (!s.has_file || s.file.entry != file)) become_current_file(view_of(file));
  reset_input_record_state();
  s.catch_all = false;
  // Set after the file change, which clears it. It is what input_record_external reports while the
  // field lines below the record are read.
  s.record_external = true;
  if (kind == 1 && file != nullptr) {
    const file_member& f = file_of(file);
    if (f.type != kFileInput && f.type != kFileUpdate && f.type != kFileCombined)
      report(rpgmsg::kNotInputFile, 6, 10);
    else if (f.designation < kDesignationPrimary || f.designation > kDesignationFullProcedural)
      report(rpgmsg::kDesignation, 6, 10);
    marks_of(file).input_records = true;
  } else {
    report(rpgmsg::kNotInputFile, 6, 10);
  }
  if (line_char(20) == '*' && line_char(21) == '*') {
    // An externally described record cannot be a look-ahead record, so the asterisks get a message
    // and no flag.
    report(rpgmsg::kExternalLookAhead, 20, 2);
  } else {
    int indicator = 0;
    const int result = parse_indicator_at(20, indicator);
    if (result == 1 && (input_indicator_classes(indicator) & kClassRecordId) != 0) {
      s.indicator = indicator;
      record_indicator_of_record(indicator, 20);
    } else if (result != 2) {
      report(rpgmsg::kRecordIndicator, 20, 2);
      s.record_flags |= 0x40;
    }
  }
  // Sequence, number and option, and everything after the indicator, come from the description or
  // do not apply, so those columns must be blank.
  report_blank(16, 4);
  report_blank(22, 58);
  write_record_summary(format);
}

}  // namespace

void check_input_external_record(dict_entry* format, int kind, std::uint16_t error_mark) {
  // A format without a file is passed on as kind 3, which leads to the message that this is not an
  // input file.
  dict_entry* file = format != nullptr && format->type == FORMAT_NAME ? format_of(format).file : nullptr;
  external_record(format, file, file != nullptr ? kind : 3, error_mark);
}

void check_input_and_or() {
  input_state& s = g();
  // An AND or OR line has its own summary record, so the faults of the record line above are not
  // carried into it.
  s.error_mark = 0;
  // The record so far accepts everything, so a further condition has no effect.
  if (s.catch_all) report(rpgmsg::kAfterCatchAll, 15, 3);
  // Any word but AND is handled as OR, and because OR has two letters column 18 must then be
  // blank.
  const std::string word = upper_text(15, 3);
  const bool is_and = word == "AND";
  if (!is_and && !blank(17, 1)) report(rpgmsg::kOrColumn18, 17, 1);
  std::uint8_t r[kInputAndOrSummarySize] = {};
  // 1 stands for AND and 2 for OR; 4 is added when identification entries are present, so an OR
  // line with entries gives 6.
  r[20] = is_and ? 1 : 2;
  int indicator = 0;
  const int result = parse_indicator_at(20, indicator);
  if (result == 3) {
    report(rpgmsg::kRecordIndicator, 20, 2);
  } else if (result == 1) {
    r[24] = static_cast<std::uint8_t>(indicator);
    s.indicator = indicator;
    // An AND line extends the condition above it and so cannot name an indicator of its own.
    if (is_and) {
      report(rpgmsg::kAndIndicator, 20, 2);
    } else if ((input_indicator_classes(indicator) & kClassRecordId) == 0) {
      report(rpgmsg::kRecordIndicator, 20, 2);
    } else {
      record_indicator_of_record(indicator, 20);
    }
  } else if (!is_and) {
    // An OR line without an indicator uses the one named last, on the record line or an earlier OR
    // line.
    r[24] = static_cast<std::uint8_t>(s.indicator);
  }
  id_entry ids[3];
  if (check_record_id_entries(ids) != 0)
    r[20] |= 0x04;
  else if (!is_and)
    s.catch_all = true;
  report_blank(6, 9);
  report_blank(18, 2);
  report_blank(46, 34);
  if (s.record_flags & 0x20) report(rpgmsg::kAndOrLookAhead, 15, 3);
  // The head is written last so that its error mark covers all checks above; bytes 20 and 24,
  // filled earlier, lie outside it.
  summary_prologue(r, kInputAndOrLine);
  put_ids(r + 28, ids);
  emit_intermediate_record(r, sizeof r, kRecordInputSummary);
}

// ---- Field lines ------------------------------------------------------------

namespace {

struct level_read {
  int level = 0;         // 1-9, 0 none
  bool columns = false;  // the columns are not blank
};

level_read read_level(int at, const char* table, std::uint32_t message) {
  // The table starts with a blank word, so the index found is the level itself: L3 gives 3 and
  // blank columns give 0. A wrong word also gives 0, but raises the error mark here because the
  // message does not go through report.
  level_read out;
  out.columns = !blank(at, 2);
  int index = 0;
  if (find_word_in_table(at, 2, table, 10, 2, message, index) == 1)
    out.level = index;
  else
    g().error_mark = 1;
  return out;
}

// Ten words of two characters. The blank pair at the front must stay, since it makes the index
// equal to the level.
constexpr char kLevelWords[] = "  L1L2L3L4L5L6L7L8L9";
constexpr char kMatchWords[] = "  M1M2M3M4M5M6M7M8M9";

// The classes of two level fields agree: numeric and character agree with
// each other; a date, time or timestamp only with its own kind, a graphic
// field only with a graphic one. 0 when they agree, else the message.
std::uint32_t class_conflict(int now, int earlier, const std::uint32_t (&messages)[3][2]) {
  // The order has to match the rows of the message tables. A date after a character field gives
  // 1457 from the level table, and a character field after a date gives 1458.
  const int kinds[3] = {CLASS_DATE, CLASS_TIME, CLASS_TIMESTAMP};
  for (int i = 0; i < 3; ++i) {
    if (now == kinds[i] && earlier != kinds[i]) return messages[i][0];
    if (earlier == kinds[i] && now != kinds[i]) return messages[i][1];
  }
  // Reached when neither side is a date, time or timestamp, or both are of the same kind.
  if ((now == CLASS_GRAPHIC) != (earlier == CLASS_GRAPHIC)) return rpgmsg::kGraphicMismatch;
  return 0;
}

// The length a field of the class and format has over that many positions
// (the widest length for a binary or integer width no such field has, and
// one digit for a one-position zoned field with its sign; a varying field's
// positions count whole).
std::int32_t field_length(int data_class, int format, std::int32_t bytes) {
  // Gives digits for numeric fields, characters for graphic and UCS-2 fields, and bytes for the
  // rest. Ten positions are thus 5 for a graphic field and 10 for a character field.
  switch (data_class) {
    case CLASS_NUMERIC:
      if (format == FMT_BINARY && bytes != 2 && bytes != 4) return 9;
      if ((format == FMT_INTEGER || format == FMT_UNSIGNED) && bytes != 1 && bytes != 2 && bytes != 4 && bytes != 8)
        return 20;
      if ((format == FMT_ZONED_LEADSIGN || format == FMT_ZONED_TRAILSIGN) && bytes <= 1) return 1;
      return static_cast<std::int32_t>(digits_from_bytes(static_cast<std::uint32_t>(bytes), data_class, format));
    case CLASS_GRAPHIC:
    case CLASS_UCS2:
      return bytes / 2;
    default:
      return bytes;
  }
}

}  // namespace

void check_frr_group() {
  // Closes a level or matching group when the line moves to another relation indicator. It
  // compares with the indicators stored by check_input_field, so it has to run before that check
  // of the same line, which stores the new one.
  input_state& s = g();
  int indicator = 0;
  if (parse_indicator_at(66, indicator) != 1) return;
  const std::uint8_t classes = input_indicator_classes(indicator);
  // Lines whose indicator check_input_field will refuse leave the groups open, as here and in the
  // two tests below; a faulty line should not split a group.
  if ((classes & (kClassFrr | kClassFrrWithLevels)) == 0) return;
  const bool level_columns = !blank(62, 2);
  const bool match_columns = !blank(64, 2);
  if ((level_columns || match_columns) && (classes & kClassFrrWithLevels) == 0) return;
  int index = 0;
  if (!find_frr_indicator(indicator, index)) return;
  // The two kinds of group end separately: a line with just matching columns leaves the control
  // level group open.
  if (match_columns && indicator != s.last_match_frr) end_match_group();
  if (level_columns && indicator != s.last_level_frr) end_level_group();
}

void check_input_field(int internal_length, const external_input_field* external, int kind) {
  input_state& s = g();
  // Kept to the end, where it is put back, so a fault on this field line does not mark the field
  // lines after it.
  const std::uint16_t record_mark = s.error_mark;
  std::uint8_t r[kInputFieldSummarySize] = {};
  const std::uint32_t record_length = s.file.record_length;
  const bool look_ahead = (s.record_flags & 0x20) != 0;
  // Stops the length checks further down, which would otherwise report a second fault about
  // positions that are already known to be wrong.
  bool location_wrong = false;
  bool to_reported = false;

  // Location.
  long long from = 0, to = 0;
  int result = parse_position_number(36, 5, 0, from);
  if (result == 1 && from > static_cast<long long>(record_length)) {
    report(rpgmsg::kFromBeyond, 36, 5);
    location_wrong = true;
  } else if (result != 1) {
    // The number was parsed without a message so that this text can be used. Position 1 then
    // serves for the checks that follow.
    report(rpgmsg::kFromInvalid, 36, 5);
    from = 1;
  }
  result = parse_position_number(41, 5, 0, to);
  if (result == 1 && to < from) {
    report(rpgmsg::kInputToBelowFrom, 41, 5);
    // A wrong end makes the field one position long, which keeps the difference of the two from
    // being negative.
    to = from;
    location_wrong = true;
  } else if (result == 1 && to > static_cast<long long>(record_length)) {
    report(rpgmsg::kToBeyond, 41, 5);
    to = from;
    // The second flag prevents the test of the end position after the format checks from giving
    // the same message twice.
    location_wrong = to_reported = true;
  } else if (result != 1) {
    report(rpgmsg::kToInvalid, 41, 5);
    to = from;
  }
  long long decimals = 0;
  const bool decimals_given = parse_column_number(46, 2, rpgmsg::kDecimalsInvalid, decimals) == 1;
  // Byte 44 is shared: the low four bits are for the matching level, 0x10 says decimals were
  // written and 0x20 that an internal length was passed. The decimals bit stays even if the value
  // is reset to 0 below.
  if (decimals_given) r[44] |= 0x10;
  if (internal_length >= 0) r[44] |= 0x20;

  // Data format.
  int data_class = 0, format = 0;
  const char letter = upper_at(35);
  if (data_type_letter_class(letter, &data_class, &format) != 1) {
    report(rpgmsg::kFormatInvalid, 35, 1);
    // A wrong letter continues as a character field, so the remaining columns can still be
    // checked.
    data_class = CLASS_CHARACTER;
    format = FMT_ZONED;
  } else if (letter == 'N' && look_ahead) {
    report(rpgmsg::kFormatInvalid, 35, 1);
    data_class = CLASS_CHARACTER;
    format = FMT_ZONED;
  }
  // With a blank letter the decimal positions decide: any entry, even 0, makes the field numeric,
  // and blanks make it character.
  if (data_class == 0) data_class = decimals_given ? CLASS_NUMERIC : CLASS_CHARACTER;
  if (decimals_given) {
    if (data_class == CLASS_NUMERIC && (format == FMT_INTEGER || format == FMT_UNSIGNED) && decimals > 0) {
      report(rpgmsg::kInputIntegerDecimals, 46, 2);
      decimals = 0;
    } else if (data_class == CLASS_NUMERIC && format == FMT_FLOAT) {
      report(rpgmsg::kFloatDecimals, 46, 2);
      decimals = 0;
    } else if (data_class != CLASS_NUMERIC) {
      report(rpgmsg::kDecimalsNotNumeric, 46, 2);
      decimals = 0;
    }
  }
  std::int32_t ccsid = 0;
  if ((data_class == CLASS_GRAPHIC || data_class == CLASS_UCS2) && !location_wrong) {
    if ((to - from + 1) % 2 != 0) {
      report(data_class == CLASS_GRAPHIC ? rpgmsg::kGraphicOdd : rpgmsg::kUcs2Odd, 36, 10);
      // These characters take two bytes each. An odd stretch loses its last position, so 10 to 14
      // becomes 10 to 13; a single position is widened instead, 10 to 10 becoming 10 to 11.
      to = to == from ? to + 1 : to - 1;
    }
    ccsid = data_class == CLASS_GRAPHIC ? default_graphic_ccsid() : default_ucs2_ccsid();
  }
  // The CCSID of the description outranks the default chosen above.
  if ((data_class == CLASS_GRAPHIC || data_class == CLASS_UCS2) && external != nullptr && external->ccsid != 0)
    ccsid = external->ccsid;

  // Date and time formats (columns 31-35), or the attributes of the rest.
  int separator = 0;
  if (data_class == CLASS_DATE || data_class == CLASS_TIME) {
    const bool date = data_class == CLASS_DATE;
    int fmt = 0;
    unsigned char sep = 0;
    // With no format on the line the file's own format is used, and failing that the compile
    // option. The separator comes from the same source as the format, since the two belong
    // together.
    if (blank(30, 4)) {
      const file_member* f = s.file.entry ? &file_of(s.file.entry) : nullptr;
      if (date) {
        fmt = f && f->datfmt ? f->datfmt : compile_options().date_format;
        sep = f && f->datfmt ? f->datsep : compile_options().date_separator;
      } else {
        fmt = f && f->timfmt ? f->timfmt : compile_options().time_format;
        sep = f && f->timfmt ? f->timsep : compile_options().time_separator;
      }
      // A separator alone, without a format before it, is not accepted.
      if (!blank(34, 1)) report(date ? rpgmsg::kInputDateFormat : rpgmsg::kInputTimeFormat, 30, 5);
    } else {
      const std::string text = upper_text(30, 5);
      const source_position word_at{current_statement_number(), 30, 4};
      const int word =
          date ? parse_date_format_field(text.c_str(), 4, date ? rpgmsg::kInputDateFormat : rpgmsg::kInputTimeFormat, word_at,
                                         compile_options().date_format, compile_options().date_separator, &fmt, &sep)
               : parse_time_format_field(text.c_str(), 4, rpgmsg::kInputTimeFormat, word_at, compile_options().time_format,
                                         compile_options().time_separator, &fmt, &sep);
      // The parser issues its message itself, so the mark has to be raised here. The separator is
      // examined only when the format was accepted, because it is checked against that format.
      if (word == 3) s.error_mark = 1;
      if (word == 1 && !blank(34, 1)) {
        const source_position sep_at{current_statement_number(), 34, 1};
        const int checked =
            date ? check_date_separator(fmt, static_cast<unsigned char>(text[4]), rpgmsg::kInputDateSeparator, sep_at, &sep)
                 : check_time_separator(fmt, static_cast<unsigned char>(text[4]), rpgmsg::kInputTimeSeparator, sep_at, &sep);
        if (checked != 1) s.error_mark = 1;
      }
    }
    const int length = date ? date_length(fmt, sep) : time_length(fmt, sep);
    // Whole multiples of the length pass: a date of length 10 may cover 30 positions, but not 25.
    // The test for a positive length also guards the division.
    if (length > 0 && !location_wrong && (to - from + 1) % length != 0) {
      const std::string length_text = std::to_string(length);
      const std::string format_text = date_format_text(fmt, sep);
      const char* values[] = {length_text.c_str(), format_text.c_str()};
      issue_message(date ? rpgmsg::kInputDateLength : rpgmsg::kInputTimeLength, 36, 10, current_statement_number(), 2, values);
      s.error_mark = 1;
      // The field continues with exactly one value: from 5 with length 10 it ends at 14.
      to = from + length - 1;
    }
    format = fmt;
    separator = sep;
  } else if (data_class == CLASS_NUMERIC || data_class == CLASS_TIMESTAMP || letter == 'N' || decimals_given) {
    // Columns 31 to 35 have no meaning for these types.
    if (!blank(30, 5)) report(rpgmsg::kAttributesNotBlank, 30, 5);
    if (data_class == CLASS_TIMESTAMP && !location_wrong) {
      const int length = timestamp_length(FMT_ISO, 0);
      if ((to - from + 1) % length != 0) {
        report(rpgmsg::kInputTimestampLength, 36, 10);
        to = from + length - 1;
      }
    }
  } else {
    const std::string attributes = upper_text(30, 5);
    // All five columns are compared, so *VAR followed by another character is refused.
    if (attributes == "*VAR ")
      format = FMT_VARYING;
    else if (!blank(30, 5))
      report(rpgmsg::kVarInvalid, 30, 5);
  }
  // The corrections above may have moved the end past the record, for instance by widening a
  // graphic field in the last position, so it is tested again.
  if (to > static_cast<long long>(record_length) && !to_reported) {
    report(rpgmsg::kToBeyond, 41, 5);
    to = record_length;
  }

  // Field name.
  std::uint8_t refused = 0;
  dict_entry* entry = nullptr;
  dict_entry* index_entry = nullptr;
  colon_record colon;
  indexed_operand items[2];
  parse_indexed_operands(48, 14, PLACEHOLDER_NAME, 1, colon, items, nullptr, false);
  // Result 7 of next_generated_input_line: the prefix replaced the whole external name, so the
  // field gets no usable name.
  if (kind == 7) {
    report(rpgmsg::kExternalFieldUnusable, 48, 14);
    refused |= 0x01;
  } else if (items[0].kind == kOperandName && items[0].entry != nullptr) {
    // The checks look at the entry behind an alias. Names not yet defined are let through here, as
    // an input field may be defined by its input line.
    entry = resolve_alias_entry(items[0].entry);
    const int type = entry->type;
    const bool known = (entry->flags & (DEFINED | SIZE_PENDING)) != 0;
    bool error = false;
    if (type == CONSTANT_NAME || (type >= CHAR_LITERAL && type <= FIGURATIVE_CONSTANT)) {
      report(rpgmsg::kLiteralName, 48, 14);
      error = true;
    } else if (known && type != FIELD_NAME) {
      report(rpgmsg::kInputNotField, 48, 14);
      error = true;
    } else if (type == FIELD_NAME && entry->field().shape == SHAPE_TABLE) {
      report(rpgmsg::kTableField, 48, 14);
      error = true;
    }
    const bool has_index = items[1].kind == kOperandName;
    if (!error && type == FIELD_NAME) {
      const field_member& f = entry->field();
      if ((f.item_flags & 0x48) != 0) {
        report(rpgmsg::kFieldNotAllowed, 48, 14);
        // An external field holds one value, so an array can receive it only through an index.
        error = true;
      } else if (external != nullptr && f.shape == SHAPE_ARRAY && !has_index) {
        report(rpgmsg::kArrayNoIndex, 48, 14);
        error = true;
      } else if (look_ahead && (f.item_flags & (ITEM_NAMED_INDICATOR | ITEM_SPECIAL_WORD)) != 0) {
        report(rpgmsg::kLookAheadName, 48, 14);
        error = true;
      }
    }
    // Relies on the mark set further down when the first look-ahead line of the field was
    // accepted.
    if (!error && look_ahead && is_look_ahead_field(entry)) {
      report(rpgmsg::kLookAheadTwice, 48, 14);
      error = true;
    }
    const bool undefined = !(entry->type == FIELD_NAME && (entry->flags & DEFINED) != 0);
    if (!error && external != nullptr && undefined) {
      // A field of an external description takes the description's attributes
      // at once: checks of the calculations (null-capable fields) read them.
      std::int32_t length = internal_length;
      // A passed internal length wins. Otherwise a date or time takes the length of its format,
      // and other fields the length their positions give.
      if (length < 0 && data_class == CLASS_DATE)
        length = date_length(format, static_cast<unsigned char>(separator));
      else if (length < 0 && data_class == CLASS_TIME)
        length = time_length(format, static_cast<unsigned char>(separator));
      else if (length < 0)
        length = field_length(data_class, format, static_cast<std::int32_t>(to - from + 1));
      int define_format = format;
      // A plain character field is defined with the default format; the varying format and the N
      // letter keep theirs.
      if (data_class == CLASS_CHARACTER && letter != 'N' && format != FMT_VARYING) define_format = FMT_DEFAULT;
      if (data_class == CLASS_NUMERIC && letter == ' ') define_format = FMT_ZONED;
      // Points messages at the name itself; if the parser gave no length, the whole name field of
      // 14 columns is used.
      const source_position name_at{current_statement_number(), 48,
                                    static_cast<std::uint16_t>(items[0].length ? items[0].length : 14)};
      if (apply_def_attributes(entry, name_at, data_class, define_format, separator, length,
                               static_cast<int>(decimals), 0) != 0) {
        complete_definition(entry);
      } else {
        error = true;
        s.error_mark = 1;
      }
    }
    if (!error) {
      // A field that no statement has defined yet is defined after the last
      // statement from the first input line that names it (define_input_fields);
      // every other line is then checked against that definition.
      // A field of a description that allows the null value.
      if (external != nullptr && external->null_capable) note_null_capable(entry);
      if (look_ahead) mark_look_ahead_field(entry);
      if (xref_wanted()) add_xref_reference(entry, current_statement_number(), XREF_CHANGE);
    }
    if (error) {
      refused |= 0x01;
    }
    if (has_index) {
      index_entry = items[1].entry;
      dict_entry* value = resolve_alias_entry(index_entry);
      long double number = 0;
      // A literal index must be a whole number above zero: 0 and 1.5 are refused, and an index
      // that is a variable is not judged here.
      if (value != nullptr && value->type == NUMERIC_LITERAL &&
          (!literal_number_value(value, number) || number <= 0 || number != static_cast<long long>(number))) {
        report(rpgmsg::kInputIndexInvalid, items[1].position, items[1].length);
        // The literal 1 stands in for the bad index, so the summary still refers to a valid entry.
        index_entry = lookup_symbol("1", 1, NUMERIC_LITERAL);
        // An indexed *IN changes an indicator, so the index is noted with the indicator array as a
        // changing reference.
        refused |= 0x02;
      } else if (entry != nullptr && entry->namelen == 3 && std::memcmp(entry->name, "*IN", 3) == 0) {
        ind_arr_add_ref(index_entry, current_statement_number(), XREF_CHANGE);
      }
    }
  } else {
    if (items[0].kind != kOperandError) report(rpgmsg::kInputNameMissing, 48, 14);
    refused |= 0x01;
  }
  // A refused name must not reach the summary as a reference; the reason remains in the flags at
  // byte 67.
  if (refused & 0x01) entry = nullptr;
  if (look_ahead) s.look_ahead_fields = true;

  std::int32_t bytes_length = static_cast<std::int32_t>(to - from + 1);
  // Levels and matching fields are measured in digits or characters rather than bytes. This is
  // computed after all corrections of the positions, so the sums use the final range.
  const std::int32_t length = field_length(data_class, format, bytes_length);
  int frr = 0;
  level_read level, match;
  if (look_ahead) {
    // A look-ahead field can have no level, match, relation or field indicator, so columns 63 to
    // 80 are checked in one go and the parts below are skipped.
    if (!blank(62, 18)) report(rpgmsg::kLookAheadLevels, 62, 18);
  } else {
    // Field-record-relation indicator (columns 67-68).
    const bool level_columns = !blank(62, 2);
    const bool match_columns = !blank(64, 2);
    bool frr_refused = false;
    const int frr_result = parse_indicator_at(66, frr);
    if (frr_result == 3) {
      report(rpgmsg::kFrrInvalid, 66, 2);
      frr_refused = true;
    } else if (frr_result == 1) {
      // An indicator must first be of a class allowed here, then allowed together with levels if
      // those columns are filled, and then belong to the record.
      const std::uint8_t classes = input_indicator_classes(frr);
      int index = 0;
      if ((classes & (kClassFrr | kClassFrrWithLevels)) == 0) {
        report(rpgmsg::kFrrInvalid, 66, 2);
        frr_refused = true;
      } else if ((level_columns || match_columns) && (classes & kClassFrrWithLevels) == 0) {
        report(rpgmsg::kFrrWithLevels, 66, 2);
        frr_refused = true;
      } else if (find_frr_indicator(frr, index)) {
        record_indicator& ri = s.indicators[index];
        if (match_columns) {
          // The lines of one relation indicator must stand together. Matching lines with 01, then
          // 02, then 01 again are reported, since 01 was seen and is no longer the last.
          if (frr != s.last_match_frr && ri.match_seen) {
            report(rpgmsg::kFrrGroupAgain, 66, 2);
            frr_refused = true;
          }
          s.last_match_frr = frr;
          ri.match_seen = 1;
        }
        if (level_columns) {
          if (frr != s.last_level_frr && ri.level_seen) {
            report(rpgmsg::kFrrGroupAgain, 66, 2);
            frr_refused = true;
          }
          s.last_level_frr = frr;
          ri.level_seen = 1;
        }
      } else if (level_columns || match_columns) {
        // An indicator that does not identify this record is accepted on a plain field, but not
        // together with a level or matching entry.
        report(rpgmsg::kFrrNotRecord, 66, 2);
        frr_refused = true;
      }
      if (!frr_refused) accept_indicator(frr, 66, XREF_PLAIN);
    }
    if (frr_refused) {
      r[67] |= 0x08;
      // A refused indicator counts as none from here on, for the summary and for the level and
      // matching checks.
      frr = 0;
    }
    r[68] = static_cast<std::uint8_t>(frr);

    // Binary, float, integer, unsigned, varying and UCS-2 fields cannot serve as control or
    // matching fields.
    const bool level_format_bad = (data_class == CLASS_NUMERIC && (format == FMT_BINARY || format == FMT_FLOAT ||
                                                                   format == FMT_INTEGER || format == FMT_UNSIGNED)) ||
                                  format == FMT_VARYING || data_class == CLASS_UCS2;
    // Levels and matching fields apply to primary and secondary files, so other designations are
    // refused below.
    const bool cycle_file = s.file.designation == kDesignationPrimary || s.file.designation == kDesignationSecondary;
    // Control level (columns 63-64).
    level = read_level(62, kLevelWords, rpgmsg::kLevelWord);
    if (level.level > 0) {
      const int l = level.level;
      int number = 0;
      const char name[2] = {'L', static_cast<char>('0' + l)};
      // The lower levels are reached by counting back from this number, which relies on
      // consecutive numbers for L1 to L9: for L3 the two numbers before it are marked as set.
      if (define_indicator_entry(name, number, 62) == 1) accept_indicator(number, 62, XREF_DEFINE);
      // A control break at a level sets the lower levels too.
      for (int lower = 1; lower < l; ++lower) mark_indicator_set(number - l + lower);
      bool error = false;
      if (!cycle_file) {
        report(rpgmsg::kLevelDesignation, 62, 2);
        error = true;
      }
      if (level_format_bad) {
        report(rpgmsg::kLevelFormat, 62, 2);
        error = true;
      }
      // Once a level in this record was tied to a relation indicator, those without one may not
      // follow.
      if (s.last_level_frr != 0 && frr == 0) {
        report(rpgmsg::kLevelAfterFrr, 62, 2);
        error = true;
      }
      // After the first group the class must agree with the stored one. Until then the field adds
      // to the key: 200 already counted and 60 more make 260, which passes the limit of 256.
      if (s.level_first_ended[l]) {
        if (const std::uint32_t m = class_conflict(data_class, s.level_class[l], kLevelClassMessages)) {
          report(m, 62, 2);
          error = true;
        }
      } else if (!error) {
        s.control_total += static_cast<std::uint32_t>(length);
        if (s.control_total > kMaxKeyLength) {
          report(rpgmsg::kKeyTooLong, 62, 2);
          error = true;
        }
        s.level_class[l] = data_class;
      }
      if (!error) {
        s.levels[l].given = true;
        // Added rather than assigned, as a level may be split over several fields; end_level_group
        // compares the sum.
        s.levels[l].length += static_cast<std::uint32_t>(length);
        s.levels_active = true;
        if (s.file.entry != nullptr) marks_of(s.file.entry).control_levels = true;
        r[65] = static_cast<std::uint8_t>(l);
      } else {
        r[67] |= 0x04;
      }
    }
    // Matching fields (columns 65-66).
    match = read_level(64, kMatchWords, rpgmsg::kMatchWord);
    if (match.level > 0) {
      const int l = match.level;
      bool error = false;
      if (!cycle_file) {
        report(rpgmsg::kLevelDesignation, 64, 2);
        error = true;
      }
      if (level_format_bad) {
        report(rpgmsg::kLevelFormat, 64, 2);
        error = true;
      }
      if (s.last_match_frr != 0 && frr == 0) {
        report(rpgmsg::kMatchAfterFrr, 64, 2);
        error = true;
      }
      // Unlike a control level, a matching level cannot be split over several fields of one group.
      if (s.matches[l].given) {
        report(rpgmsg::kMatchTwice, 64, 2);
        error = true;
      }
      // Later groups must repeat the first one exactly: the same levels, agreeing classes and
      // equal lengths. A level whose first length is 0 was not part of it.
      if (s.matching_defined) {
        if (s.match_first_length[l] == 0) {
          report(rpgmsg::kMatchNotFirst, 64, 2);
          error = true;
        } else if (const std::uint32_t m = class_conflict(data_class, s.match_class[l], kMatchClassMessages)) {
          report(m, 64, 2);
          error = true;
        } else if (s.match_first_length[l] != static_cast<std::uint32_t>(length)) {
          report(rpgmsg::kMatchLength, 64, 2);
          error = true;
        }
      } else {
        // Still in the first group, so the stored lengths of all levels plus this field make up
        // the whole key. Levels not yet given add 0.
        std::uint32_t total = static_cast<std::uint32_t>(length);
        for (int m = 1; m <= 9; ++m) total += s.match_first_length[m];
        if (total > kMaxKeyLength) {
          report(rpgmsg::kKeyTooLong, 64, 2);
          error = true;
        }
      }
      if (!error) {
        s.matches[l].given = true;
        if (s.last_match_frr == 0) s.matches[l].given_outside = true;
        // A level up to 9 fits in the low four bits and leaves the flags 0x10 and 0x20 of this
        // byte alone.
        r[44] = static_cast<std::uint8_t>(r[44] | l);
        s.matching_active = true;
        if (s.file.entry != nullptr) marks_of(s.file.entry).matching_fields = true;
        // While the first group is open each accepted field records its length and class;
        // end_match_group then makes them binding.
        if (!s.matching_defined) {
          s.match_first_length[l] = static_cast<std::uint32_t>(length);
          s.match_class[l] = data_class;
        }
      }
    }
    // Field indicators (columns 69-74).
    if (data_class == CLASS_DATE || data_class == CLASS_TIME || data_class == CLASS_TIMESTAMP) {
      // Date, time and timestamp fields cannot set field indicators, so columns 69 to 74 must be
      // blank.
      if (!blank(68, 6)) report(rpgmsg::kDateIndicators, 68, 6);
    } else {
      for (int i = 0; i < 3; ++i) {
        int number = 0;
        // The three indicators start in columns 69, 71 and 73. Each has its own byte in the
        // summary, and its own flag, 0x10, 0x20 or 0x40, when it is refused.
        const int at = 68 + 2 * i;
        const int found = parse_indicator_at(at, number);
        if (found == 2) continue;
        if (found == 1 && (input_indicator_classes(number) & kClassFieldIndicator) != 0) {
          accept_indicator(number, at, XREF_CHANGE);
          r[69 + i] = static_cast<std::uint8_t>(number);
        } else {
          report(rpgmsg::kFieldIndicator, at, 2);
          r[67] |= static_cast<std::uint8_t>(0x10 << i);
        }
      }
    }
    report_blank(74, 6);
  }
  // Generated lines of external files may carry the null note and a CCSID in these columns, so
  // blanks are required for program-described files alone.
  if (!s.file.external) report_blank(6, 24);

  summary_prologue(r, kInputFieldLine);
  // Overwrites the mark from the common head with this field's faults joined to those of the
  // record.
  put_u16(r + 18, static_cast<std::uint16_t>(s.error_mark | record_mark));
  put_entry(r + 20, entry);
  put_entry(r + 24, index_entry);
  put_u32(r + 36, static_cast<std::uint32_t>(from));
  put_u32(r + 40, static_cast<std::uint32_t>(to));
  if (external != nullptr) {
    put_u32(r + 48, external->value);
    // The null mark is passed on only when the null option is '3', the same condition under which
    // the generated line shows it.
    if (external->null_capable && state().opts.null_values == '3') put_u16(r + 52, 1);
  }
  put_u32(r + 56, static_cast<std::uint32_t>(ccsid));
  // A negative length means none was given and is written as 0; flag 0x20 in byte 44 tells the two
  // cases apart.
  put_u16(r + 60, static_cast<std::uint16_t>(internal_length < 0 ? 0 : internal_length));
  // The record's data class as written: 0 for a blank format letter.
  r[62] = static_cast<std::uint8_t>(letter == ' ' ? 0 : data_class);
  r[63] = static_cast<std::uint8_t>(format);
  r[64] = static_cast<std::uint8_t>(separator);
  r[66] = static_cast<std::uint8_t>(decimals);
  // Joined with the flags already set for level, relation and field indicators; the name uses 0x01
  // and the index 0x02.
  r[67] |= refused;
  emit_intermediate_record(r, sizeof r, kRecordInputSummary);
  s.error_mark = record_mark;
}

// Checks a programmer's field line for an externally described record. It writes no summary, and
// gives 0 when the name cannot be used; faults in other columns leave the result at 1.
int check_input_external_field() {
  input_state& s = g();
  const std::uint16_t record_mark = s.error_mark;
  int usable = 1;
  colon_record colon;
  indexed_operand items[2];
  // Blank columns 21 to 30 mean a line that adds entries to a field under its present name;
  // otherwise the line renames an external field and the name must pass stricter tests.
  if (blank(20, 10)) {
    if (blank(48, 14)) {
      report(rpgmsg::kInputNameMissing, 48, 14);
      usable = 0;
    } else {
      parse_indexed_operands(48, 14, PLACEHOLDER_NAME, 1, colon, items, nullptr, false);
      if (items[0].kind != kOperandName) usable = 0;
      if (items[1].kind == kOperandName) {
        dict_entry* value = resolve_alias_entry(items[1].entry);
        long double number = 0;
        // A bad literal index gets its message but does not make the line unusable.
        if (value != nullptr && value->type == NUMERIC_LITERAL &&
            (!literal_number_value(value, number) || number <= 0 || number != static_cast<long long>(number)))
          report(rpgmsg::kInputIndexInvalid, items[1].position, items[1].length);
      }
    }
  } else {
    if (line_char(20) == ' ') {
      int lead = 0;
      while (lead < 10 && line_char(20 + lead) == ' ') ++lead;
      // The message covers just the leading blanks, so a name starting in column 23 is reported
      // with a length of 2. The name columns are known not to be blank, so the count stops before
      // 10.
      report(rpgmsg::kNotLeftAdjusted, 20, lead);
    }
    if (blank(48, 14)) {
      report(rpgmsg::kInputNameMissing, 48, 14);
      usable = 0;
    } else {
      parse_indexed_operands(48, 14, PLACEHOLDER_NAME, 1, colon, items, nullptr, false);
      dict_entry* e = items[0].kind == kOperandName ? resolve_alias_entry(items[0].entry) : nullptr;
      if (e == nullptr) {
        if (items[0].kind != kOperandError) report(rpgmsg::kInputNameMissing, 48, 14);
        usable = 0;
      } else if (e->type == CONSTANT_NAME || (e->type >= CHAR_LITERAL && e->type <= FIGURATIVE_CONSTANT)) {
        report(rpgmsg::kLiteralName, 48, 14);
        usable = 0;
      } else if (e->type > PLACEHOLDER_NAME) {
        report(rpgmsg::kInputNotField, 48, 14);
        usable = 0;
      } else if (e->type == FIELD_NAME && (e->field().item_flags & 0x48) != 0) {
        report(rpgmsg::kFieldNotAllowed, 48, 14);
        usable = 0;
      } else if (e->type == FIELD_NAME && e->field().shape == SHAPE_ARRAY && items[1].kind != kOperandName) {
        report(rpgmsg::kArrayNoIndex, 48, 14);
        usable = 0;
      }
    }
  }
  int index = 0;
  // Cleared for every line, since record_input_field_line reads the bits afterwards and would
  // otherwise blank columns because of an earlier line.
  s.external_faults = 0;
  if (find_word_in_table(62, 2, kLevelWords, 10, 2, rpgmsg::kLevelWord, index) == 3) s.external_faults |= 0x01;
  if (find_word_in_table(64, 2, kMatchWords, 10, 2, rpgmsg::kMatchWord, index) == 3) s.external_faults |= 0x02;
  for (int i = 0; i < 3; ++i) {
    int number = 0;
    const int at = 68 + 2 * i;
    const int found = parse_indicator_at(at, number);
    if (found == 2) continue;
    if (found == 1 && (input_indicator_classes(number) & kClassFieldIndicator) != 0) {
      // The indicator is defined and cross-referenced at the programmer's own line, where it was
      // written.
      accept_indicator(number, at, XREF_CHANGE);
    } else {
      report(rpgmsg::kFieldIndicator, at, 2);
      // Bits 2 to 4 stand for the three indicators: a fault in columns 71 and 72 sets 0x08, and
      // those columns are then blanked in the recorded copy.
      s.external_faults = static_cast<std::uint8_t>(s.external_faults | (0x04 << i));
    }
  }
  report_blank(6, 14);
  report_blank(30, 18);
  // A relation indicator is not accepted on these lines, which fits the merge, where columns 67
  // and 68 are not copied.
  report_blank(66, 2);
  report_blank(74, 6);
  // Faults of this line have their messages and must not mark the record or the field lines that
  // follow.
  s.error_mark = record_mark;
  return usable;
}

// ---- The statement and the end of the input specifications ------------------

bool input_specs_open() { return g().open; }

void open_input_specs() { g().open = true; }

bool input_record_external() { return g().record_external; }

// Valid for the last line that check_input_external_field examined; the next call of that check
// replaces it.
std::uint8_t external_field_faults() { return g().external_faults; }

bool file_has_match_fields(dict_entry* file) {
  // Searches without adding an entry, so a file with no input lines stays unknown here and gives
  // false.
  const auto it = g().marks.find(file);
  return it != g().marks.end() && it->second.matching_fields;
}

void input_record_of_unknown_name(const std::string& name) {
  g().open = true;
  // The result may be null. It is passed on with kind 3, and check_input_record does not read the
  // file entry in that case.
  dict_entry* e = find_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), FILE_NAME);
  // A record format of an externally described file whose description
  // was not delivered cannot be told from a wrong name: it is taken as a
  // format of that file.
  if (dict_entry* undescribed = input_file_without_description()) {
    // Kind 1 with a file but no format: the file becomes current and is marked as having input
    // records, so no message about an unknown name appears.
    external_record(nullptr, undescribed, 1, 0);
  } else if (blank(16, 4) && blank(22, 58)) {
    // A line laid out as a record format's (nothing but the name and the
    // indicator) is one of an unknown format.
    external_record(nullptr, nullptr, 3, 0);
  } else {
    check_input_record(e, 3, 0);
  }
}

// Walks the chain of files and gives the first externally described one that lacks its
// description. Output files are passed over, since they have no input records.
dict_entry* input_file_without_description() {
  for (dict_entry* f = first_file(); f != nullptr; f = file_of(f).next_file)
    if (file_of(f).external && file_of(f).description_missing && file_of(f).type != kFileOutput) return f;
  return nullptr;
}

void finish_input_specs() {
  input_state& s = g();
  // A second call finds the flag cleared and does nothing, so the closing messages appear once.
  if (!s.open) return;
  // The rest of the externally described records come first: their field
  // lines belong to the groups that end here.
  end_input_section();
  end_level_group();
  end_match_group();
  if ((s.record_flags & 0x20) && !s.look_ahead_fields)
    issue_message(rpgmsg::kLookAheadNoField, 0, 0, current_statement_number(), 0, nullptr);
  // Cleared last, because the steps above still work on the open record.
  s.open = false;
}

bool file_has_input_records(dict_entry* file) {
  // A file without marks gives false, and asking does not create marks for it.
  const auto found = g().marks.find(file);
  return found != g().marks.end() && found->second.input_records;
}

}  // namespace rpgcheck
