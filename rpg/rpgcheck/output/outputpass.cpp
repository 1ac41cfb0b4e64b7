// The output specification pass: reads the output statements in order,
// tells record, AND, OR and field lines apart, checks that they follow each
// other in an allowed order, hands each to its checks, numbers the records
// into their output groups and writes one descriptor per line. After the
// last line it generates the overflow records of printer files whose
// overflow indicator was assigned, and the records of written and updated
// record formats.
#include "rpg/rpgcheck/output/outputpass.h"

#include <cctype>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/source/reader.h"

namespace rpgcheck {

namespace {

// Indexed by record kind. Every remembered record has room for the largest layout, 96 bytes, but a
// record line writes just its first 64 and a condition line its first 48.
constexpr std::uint32_t kDescSizes[kPositionRecordKinds] = {kRecordDescSize, kConditionDescSize, kFieldDescSize};

// The output pass of one run (a part of the run context).
struct pass_storage {
  output_pass_state state;
  // One buffer per kind, reused for each new line. The record line's buffer stays filled while its
  // AND and OR lines are checked, and number_or_line depends on that.
  position_record records[kPositionRecordKinds] = {};
  std::vector<dict_entry*> handles;  // handle n is handles[n - 1]
  // The reverse of handles, so that an entry asked for twice gets the same handle.
  std::unordered_map<const dict_entry*, std::uint32_t> handle_of;
};

pass_storage& storage() { return current_run().part<pass_storage>(); }

// Who follows the pass: set by the process, kept from run to run.
output_pass_listener& listener() {
  static output_pass_listener l;
  return l;
}

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// above 127 can have.
char upper_at(int position) { return static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(position)))); }

// Columns (0-based) of the line kinds.
constexpr int kFileAt = 6, kFileWidth = 10;  // columns 7-16
constexpr int kTypeAt = 16;                  // column 17

// Gives 0 when the line may follow the previous one and 1 when it may not. A record line is
// allowed anywhere and also clears the counters of the record before it, so call this once per
// line and before previous_kind is updated.
int output_line_in_sequence(int kind) {
  output_pass_state& s = output_state();
  switch (kind) {
    case kOutputRecord:
      s.all_fields = 0;
      s.format_name_line_seen = 0;
      s.output_items = 0;
      return 0;
    case kOutputAnd:
    case kOutputOr:
      // The range tests rest on the enum order record, AND, OR, field. An AND line after a field
      // line (previous kind 4) is out of sequence, while a field line may follow any of the four.
      return s.previous_kind >= kOutputRecord && s.previous_kind <= kOutputOr ? 0 : 1;
    case kOutputField:
      return s.previous_kind >= kOutputRecord && s.previous_kind <= kOutputField ? 0 : 1;
    default:
      return 1;
  }
}

// The tests run from the surest mark to the weakest: a type letter, the words AND and OR, then
// which columns are filled. Column 17 also holds the N of AND and the R of OR, but neither is a
// type letter, so the first test does not take those lines.
int classify_output_line(bool& type_missing, bool generated) {
  output_pass_state& s = output_state();
  type_missing = false;
  const char type = upper_at(kTypeAt);
  const char* at = type != ' ' ? std::strchr("HDTE", type) : nullptr;
  // strchr also finds the terminating zero of its string, so a zero character in the line would
  // give a non-null pointer; testing *at rejects it.
  if (at && *at) {
    s.record_type = static_cast<std::int32_t>(at - "HDTE");
    return kOutputRecord;
  }
  // Of the two lines generated per file, the one without a type letter is blank after column 6 and
  // would fail the column tests below.
  if (generated) return kOutputField;
  if (upper_at(15) == 'A' && upper_at(16) == 'N' && upper_at(17) == 'D') return kOutputAnd;
  if (upper_at(15) == 'O' && upper_at(16) == 'R') return kOutputOr;
  // A field line leaves columns 7-20 blank and has something in columns 30-39, 47-51 or 53-80.
  if (columns_blank(6, 14) &&
      (!columns_blank(29, 10) || !columns_blank(46, 5) || !columns_blank(52, 28)))
    return kOutputField;
  // What is left may be a record line without its type. The first line of the pass is taken as
  // one; later lines are when columns 19-20 are blank, or columns 40-80 under an externally
  // described record.
  bool record = false;
  if (s.previous_kind == kOutputNone) record = true;
  else if (!s.externally_described) record = columns_blank(18, 2) != 0;
  else record = columns_blank(39, 41) != 0;
  if (record) {
    type_missing = true;
    s.record_type = kRecordD;
    return kOutputRecord;
  }
  // Listed here, before the message, because check_output_line does not list an unusable line
  // itself.
  list_current_line();
  output_report(rpgmsg::kUnusableLine, 5, 1);
  return kOutputUnusable;
}

// Columns 7-16: gives 1 for a record format, the previous flag for blank
// columns, 0 otherwise.
int parse_output_file_name(dict_entry*& entry, int& operand_kind, int previous) {
  operand_desc op;
  parse_operand_at(kFileAt, kFileWidth, false, false, false, op);
  entry = op.kind == kOperandName ? resolve_alias_entry(op.entry) : nullptr;
  operand_kind = static_cast<int>(op.kind);
  // A record line without a name stays in the mode of the record before it, described or not.
  if (op.kind == kOperandBlank) return previous;
  if (entry && entry->type == FORMAT_NAME) return 1;
  return 0;
}

// Returns the head pointer by reference, because append_output_number moves the head to the new
// node. Exception output has one list per EXCEPT name, kept in that name's member.
output_number_node*& group_list(int group, dict_entry* except_name) {
  output_pass_state& s = output_state();
  static output_number_node* none = nullptr;
  switch (group) {
    case kGroupHeadingDetail: return s.heading_detail;
    case kGroupTotal: return s.total;
    case kGroupHeadingDetailOverflow: return s.heading_detail_overflow;
    case kGroupExceptionOverflow: return s.exception_overflow;
    case kGroupTotalOverflow: return s.total_overflow;
    default: break;
  }
  dict_entry* name = resolve_alias_entry(except_name);
  if (name && name->type == EXCEPT_NAME) return except_of(name).numbers;
  // A throwaway head, emptied at each use, so a number without a group list goes nowhere and does
  // not carry over to the next call.
  none = nullptr;
  return none;
}

void number_output_record(position_record& record) {
  output_pass_state& s = output_state();
  s.overflow_number_taken = 0;
  s.normal_number_taken = 0;
  // A record in error gets no number, and number_or_line then skips its OR lines too.
  if (record.get16(outdesc::kError) != 0) return;
  const int group = record.get16(outdesc::kGroup);
  const std::uint32_t number = ++s.output_number;
  record.put32(outdesc::kRecordNumber, number);
  dict_entry* name = output_entry_of(record.get32(outdesc::kExceptName));
  // Exception output without an EXCEPT name keeps the number in its descriptor but enters no list,
  // and it leaves normal_number_taken clear.
  if (group == kGroupException && (name == nullptr || resolve_alias_entry(name)->type != EXCEPT_NAME)) return;
  append_output_number(group_list(group, name), number);
  // Groups 0 to 2 are the normal ones, 3 to 5 their overflow counterparts.
  if (group <= kGroupException) s.normal_number_taken = 1;
  else s.overflow_number_taken = 1;
}

// A record gets at most one number in a normal group and one in an overflow group, however many OR
// lines it has. If a heading/detail record took number 7, an OR line in group 3 takes 8 for the
// overflow list, and further OR lines of either sort take none.
void number_or_line(position_record& condition, position_record& record) {
  output_pass_state& s = output_state();
  // Bit 0 marks an OR line; an AND line just narrows the condition before it and needs no number.
  if ((condition.get8(outdesc::kConditionBits) & 1) == 0) return;
  if (condition.get16(outdesc::kError) != 0 || record.get16(outdesc::kError) != 0) return;
  const int group = condition.get16(outdesc::kGroup);
  const bool overflow = group >= kGroupHeadingDetailOverflow;
  if (overflow ? s.overflow_number_taken : s.normal_number_taken) return;
  const std::uint32_t number = ++s.output_number;
  condition.put32(outdesc::kConditionNumber, number);
  dict_entry* name = output_entry_of(record.get32(outdesc::kExceptName));
  if (group != kGroupException || (name && resolve_alias_entry(name)->type == EXCEPT_NAME))
    append_output_number(group_list(group, name), number);
  if (overflow) s.overflow_number_taken = 1;
  else s.normal_number_taken = 1;
}

void reset_output_pass_state() {
  output_pass_state& s = output_state();
  // The counter outlives the reset, so numbers already given out in this run are not given again.
  // reset_output_run is what starts it from zero.
  const std::uint32_t number = s.output_number;
  s = output_pass_state{};
  s.output_number = number;
  const control_options& c = compile_options();
  s.date_format = c.date_format;
  s.date_separator = c.date_separator;
  s.time_format = c.time_format;
  s.time_separator = c.time_separator;
}

bool check_output_line(bool generated);

// Builds source lines in the reader's own line buffer and sends them through check_output_line, so
// generated records take the same path as written ones. All reader state touched here is saved
// first and put back at the end.
void generate_overflow_records() {
  run_state& st = state();
  char saved_line[sizeof st.line];
  std::memcpy(saved_line, st.line, sizeof st.line);
  const std::uint32_t saved_statement = st.statement;
  const bool saved_end = st.end_of_statements;
  const bool saved_ready = st.line_ready;
  const line_kind saved_kind = st.kind;
  const bool saved_free = st.free_form;
  const source_record saved_record = st.record;
  // For statement 0 stamp_position_record looks up no source line and leaves source and line at 0.
  st.statement = 0;
  st.record = source_record{};
  st.free_form = false;
  for (dict_entry* e = first_file(); e; e = file_of(e).next_file) {
    // Only printer files that are referenced, free of errors and had their overflow indicator
    // assigned get a record.
    file_member& f = file_of(e);
    if ((e->flags & REFERENCED) == 0 || (e->flags & IN_ERROR) != 0 || f.device != kDevicePrinter ||
        !f.overflow_assigned)
      continue;
    const indicator_record& ind = indicator_table()[f.overflow];
    // Two lines per file: pass 0 is a detail record line with the file name and the overflow
    // indicator in columns 22-23, pass 1 a field line with nothing but the O in column 6.
    for (int pass = 0; pass < 2; ++pass) {
      std::memset(st.line, ' ', kLineColumns);
      st.line[kLineColumns] = '\0';
      st.line[5] = 'O';
      if (pass == 0) {
        std::memcpy(st.line + kFileAt, e->name, std::min<std::size_t>(e->namelen, kFileWidth));
        st.line[kTypeAt] = 'D';
        st.line[21] = ind.name[0];
        st.line[22] = ind.name[1];
        st.line[50] = '1';
      }
      st.kind = kLineO;
      // Set again for each line, because line_done clears it for generated lines and
      // check_output_line refuses a line that is not ready.
      st.line_ready = true;
      st.end_of_statements = false;
      check_output_line(true);
    }
  }
  // The statement that ended the pass is still waiting in the reader and must be there for
  // whatever reads on from here.
  std::memcpy(st.line, saved_line, sizeof st.line);
  st.statement = saved_statement;
  st.end_of_statements = saved_end;
  st.line_ready = saved_ready;
  st.kind = saved_kind;
  st.free_form = saved_free;
  st.record = saved_record;
}

void finish_output_pass() {
  output_pass_state& s = output_state();
  // A described record is normally completed when the next record line arrives; the last one has
  // no successor, so it is completed here.
  if (s.externally_described && s.current_format) generate_format_output(s.current_format, false, false);
  generate_format_outputs();
  // Closing comes last, since append_output_number needs circular lists. Each list may be closed
  // just once: a second call would take the second node for the first and lose the real one.
  close_output_number_list(s.heading_detail);
  close_output_number_list(s.total);
  for (dict_entry* e = s.except_first; e; e = except_of(e).chain_next) close_output_number_list(except_of(e).numbers);
  close_output_number_list(s.heading_detail_overflow);
  close_output_number_list(s.total_overflow);
  close_output_number_list(s.exception_overflow);
}

// The line is done: list it and its messages, and read the next statement.
void line_done(bool generated) {
  if (!generated) take_statement();
  else state().line_ready = false;
}

// Gives false, with the line left untouched, when it is not a fixed-form output line; that is how
// the pass finds its end. True means the line was consumed, even if it was in error.
bool check_output_line(bool generated) {
  run_state& st = state();
  output_pass_state& s = output_state();
  if (!st.line_ready || st.kind != kLineO || st.free_form) return false;
  if (!generated && columns_blank(6, 74)) {
    line_done(generated);
    return true;
  }
  s.overflow_conditioned = 0;
  bool type_missing = false;
  const int kind = classify_output_line(type_missing, generated);
  const bool in_sequence = output_line_in_sequence(kind) == 0;
  const std::uint32_t statement = current_statement_number();
  switch (kind) {
    case kOutputRecord: {
      // The previous described record must be completed before its format and mode are replaced by
      // those of the new line.
      if (s.externally_described && s.current_format) {
        dict_entry* file = format_of(s.current_format).file;
        if (file == nullptr || (file->flags & IN_ERROR) == 0) generate_format_output(s.current_format, false, false);
      }
      if (!generated) list_current_line();
      if (type_missing) output_report(rpgmsg::kTypeMissing, kTypeAt, 1);
      // With NOMAIN only exception records are accepted; another type is reported and then checked
      // as E. Generated detail records are exempt.
      if (!generated && compile_options().nomain && s.record_type != kRecordE) {
        output_report(rpgmsg::kNomainType, kTypeAt, 1);
        s.record_type = kRecordE;
      }
      s.record_statement = statement;
      position_record& record = stamp_position_record(statement, 0);
      record.put16(outdesc::kGenerated, 0);
      dict_entry* entry = nullptr;
      int operand_kind = kOperandBlank;
      s.externally_described =
          static_cast<std::int16_t>(parse_output_file_name(entry, operand_kind, s.externally_described));
      if (s.externally_described) check_ext_record_line(entry, operand_kind, generated);
      else check_record_line(entry, operand_kind, generated);
      // Reads the error, group and EXCEPT name from the descriptor, so it has to follow the
      // checks, and it stores the number there, so it has to precede the emit.
      number_output_record(record);
      emit_position_record(0);
      line_done(generated);
      break;
    }
    case kOutputAnd:
    case kOutputOr: {
      if (!generated) list_current_line();
      position_record& condition = stamp_position_record(statement, 1);
      if (!in_sequence) {
        output_report(rpgmsg::kAndOrSequence, 15, kind == kOutputAnd ? 3 : 2);
        // The error mark keeps number_or_line from numbering the line; its descriptor is still
        // written.
        condition.put16(outdesc::kError, 1);
      }
      check_and_or_line(kind, generated);
      number_or_line(condition, position_record_of(0));
      emit_position_record(1);
      line_done(generated);
      break;
    }
    case kOutputField: {
      if (!generated) list_current_line();
      // For a described record no field descriptor is stamped or emitted at this point; the line
      // is handed over whole.
      if (s.externally_described) {
        check_ext_field_line(generated);
      } else {
        position_record& field = stamp_position_record(statement, 2);
        field.put8(outdesc::kFieldBits2, static_cast<std::uint8_t>(field.get8(outdesc::kFieldBits2) & ~0x08));
        if (generated) {
          // With the output bit clear, note_output_position passes over the generated field line,
          // so it does not show up in the positions table.
          field.put8(outdesc::kFieldBits, static_cast<std::uint8_t>(field.get8(outdesc::kFieldBits) & ~0x01));
        } else {
          field.put8(outdesc::kFieldBits, static_cast<std::uint8_t>(field.get8(outdesc::kFieldBits) | 0x01));
          if (!in_sequence) {
            output_report(rpgmsg::kFieldSequence, 5, 1);
            field.put16(outdesc::kError, 1);
          }
          check_field_line(generated);
        }
        emit_position_record(2);
      }
      // A field check that read ahead leaves the next statement ready.
      if (current_statement_number() == statement || generated) line_done(generated);
      else list_error_markers();
      break;
    }
    default:
      line_done(generated);
      break;
  }
  // A misplaced line leaves no trace in the sequence: after a field line and a rejected AND line,
  // the next field line still counts as following a field.
  if (in_sequence) s.previous_kind = static_cast<std::int16_t>(kind);
  return true;
}

}  // namespace

// ---- descriptors ----------------------------------------------------------

void position_record::put16(int offset, std::int32_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  bytes[offset] = static_cast<std::uint8_t>(u & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(u >> 8);
}

void position_record::put32(int offset, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Stores the run-wide handle, as a pointer would not fit the 32-bit slot of a 64-bit build.
void position_record::put_entry(int offset, dict_entry* e) { put32(offset, output_entry_handle(e)); }

std::int16_t position_record::get16(int offset) const {
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t position_record::get32(int offset) const {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[offset + i];
  return v;
}

std::uint32_t output_entry_handle(dict_entry* e) {
  if (e == nullptr) return 0;
  pass_storage& s = storage();
  const auto found = s.handle_of.find(e);
  if (found != s.handle_of.end()) return found->second;
  // The handle is the size after the push, so the first entry gets 1 and 0 stays free for null.
  s.handles.push_back(e);
  const auto handle = static_cast<std::uint32_t>(s.handles.size());
  s.handle_of.emplace(e, handle);
  return handle;
}

// Handle 0 and handles not yet given out both yield null, so callers have to test the result.
dict_entry* output_entry_of(std::uint32_t handle) {
  const auto& handles = storage().handles;
  return handle == 0 || handle > handles.size() ? nullptr : handles[handle - 1];
}

// The common head takes bytes 0 to 17: statement, source, line, marker and kind. The rest starts
// at zero, including the error mark at 18. The reference is to the shared buffer, and the next
// stamp of the same kind overwrites it.
position_record& stamp_position_record(std::uint32_t statement, int kind) {
  position_record& r = storage().records[kind];
  std::memset(r.bytes, 0, sizeof r.bytes);
  int source = 0;
  const std::uint32_t line = statement ? statement_line(statement, &source) : 0;
  r.put32(0, statement);
  r.put32(4, static_cast<std::uint32_t>(source));
  r.put32(8, line);
  r.put32(12, specification_marker());
  r.put16(16, kind);
  return r;
}

position_record& position_record_of(int kind) { return storage().records[kind]; }

void emit_position_record(int kind) {
  emit_intermediate_record(storage().records[kind].bytes, kDescSizes[kind], kRecordPositions);
  note_output_position(kind, storage().records[kind]);
  if (listener().descriptor) listener().descriptor(kind, storage().records[kind]);
}

// Unlike emit_position_record it does not call note_output_position, so a rewritten field is not
// placed a second time.
void emit_position_copy(const position_record& record) {
  emit_intermediate_record(record.bytes, kFieldDescSize, kRecordPositions);
  if (listener().descriptor) listener().descriptor(2, record);
}

void set_output_pass_listener(const output_pass_listener& wanted) { listener() = wanted; }

// ---- output-group lists ------------------------------------------------------

void append_output_number(output_number_node*& list, std::uint32_t number) {
  auto* node = static_cast<output_number_node*>(verifier_alloc(sizeof(output_number_node), 1));
  node->number = number;
  if (list == nullptr) {
    node->next = node;
  } else {
    node->next = list->next;
    list->next = node;
  }
  list = node;
}

// Cuts the ring behind the last node and moves the head to the first: the ring with head 3 becomes
// 1, 2, 3, null. An empty list stays null.
void close_output_number_list(output_number_node*& list) {
  if (list == nullptr) return;
  output_number_node* first = list->next;
  list->next = nullptr;
  list = first;
}

// ---- the pass ---------------------------------------------------------------

output_pass_state& output_state() { return storage().state; }

// Dropping the storage also voids every handle given out so far; the listener is kept elsewhere
// and stays set.
void reset_output_run() {
  reset_output_positions();
  storage() = pass_storage{};
}

bool output_pass_done() { return output_state().done; }

void output_report(std::uint32_t message, int column, int length) {
  issue_message(message, static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(length),
                current_statement_number(), 0, nullptr);
}

void output_spec_pass(run_context& run) {
  run_state& st = run.state();
  if (output_state().done) return;
  reset_output_pass_state();
  // Must follow the reset, which would clear it again. It makes a second call in the same run
  // return at once.
  output_state().done = true;
  assign_overflow_indicators();
  if (st.listing) {
    list_error_markers();
    if (current_listing_options().indent) {
      select_listing_headings(0);
      relist_column_headings();
    } else if (heading_line_count() != 1 && !st.end_of_statements) {
      list_blank_line(2);
    }
  }
  for (int guard = 0; guard < 10000000; ++guard) {
    // The end of the source stops the loop only once no line is still waiting to be checked.
    if (st.end_of_statements && !st.line_ready) break;
    read_next_statement();
    if (!check_output_line(false)) break;
    ++output_state().lines;
  }
  // Runs before finish_output_pass because its records still append to the open group lists.
  generate_overflow_records();
  finish_output_pass();
  if (listener().finished) listener().finished(output_state());
}

}  // namespace rpgcheck
