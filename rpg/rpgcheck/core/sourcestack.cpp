/*
 * Tracks where source records come from while nested sources are read. Opening a source pushes an
 * entry and, except for generated lines, registers it in the source table and writes its FILEID
 * record; closing pops it and lets the source beneath go on. new_source_record charges a record to
 * the top source, and map_source_record files that position under the record's statement number,
 * where statement_line finds it later. Everything shares one static state, so init_source_records
 * must run before the first open, and source_record.source points straight into the stack.
 */
#include "rpg/rpgcheck/core/sourcestack.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/core/reports.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpglang/rpgmessages.h"

namespace rpgcheck {
namespace {

constexpr int kPushBackSlots = 2;
// Listing marks of the source kinds.
constexpr char kMarkCopy = '+';
constexpr char kMarkGenerated = '=';
constexpr char kMarkLocalFile = '&';

struct pushed_record {
  source_record record;
  char line[kSourceLineBuffer];
};

struct source_stack_state {
  std::vector<source_entry> stack;  // capacity: nesting limit + 3
  int top = -1;
  int open_count[kSourceKinds] = {};
  int maximum[kSourceKinds] = {};
  char* line_buffer = nullptr;
  pushed_record pushed[kPushBackSlots] = {};
  int push_depth = -1;
  // Source ids come from this count. Closing a source leaves it alone, so no id is given twice in
  // a run.
  std::uint32_t opened = 0;
  std::uint32_t counted = 0;
  std::unique_ptr<line_map_entry[]> map_pages[kLineMapPages];
  std::unique_ptr<source_table_entry[]> table_pages[kSourceTablePages];
  int table_count = 0;
};

source_stack_state& st() {
  static source_stack_state s;
  return s;
}

line_map_entry* map_slot(std::uint32_t statement) {
  const std::uint32_t page = statement / kLineMapPageSize;
  if (page >= kLineMapPages) return nullptr;
  auto& p = st().map_pages[page];
  if (!p) p = std::make_unique<line_map_entry[]>(kLineMapPageSize);
  return &p[statement % kLineMapPageSize];
}

source_table_entry* table_slot(int number) {
  if (number < 0) return nullptr;
  const auto page = static_cast<std::uint32_t>(number) / kSourceTablePageSize;
  if (page >= kSourceTablePages) return nullptr;
  auto& p = st().table_pages[page];
  if (!p) p = std::make_unique<source_table_entry[]>(kSourceTablePageSize);
  return &p[static_cast<std::uint32_t>(number) % kSourceTablePageSize];
}

// Copies a name into a fixed field, cut to fit and without trailing blanks.
void copy_name(char* field, std::size_t size, const std::string& name) {
  // Cutting comes before trimming, so blanks that end up last after the cut go too. An 11-byte
  // field takes at most 10 characters and the zero.
  std::size_t len = std::min(name.size(), size - 1);
  while (len > 0 && name[len - 1] == ' ') --len;
  std::memcpy(field, name.data(), len);
  field[len] = 0;
}

// The table entry's name field: blank-padded, cut to fit, zero-ended.
void set_entry_name(source_table_entry* t, const std::string& name) {
  std::memset(t->name, ' ', sizeof t->name - 1);
  std::memcpy(t->name, name.data(), std::min(name.size(), sizeof t->name - 1));
  t->name[sizeof t->name - 1] = 0;
}

// The library, file and member the entry's source was asked for.
void set_member_names(source_table_entry* t, const std::string& library, const std::string& source_file,
                      const std::string& member) {
  copy_name(t->library, sizeof t->library, library);
  copy_name(t->file, sizeof t->file, source_file);
  copy_name(t->member, sizeof t->member, member);
}

[[noreturn]] void limit_exceeded(std::uint32_t message) {
  issue_message(message, 0, 0, 0, 0, nullptr);
  leave_run(kFatalExhausted);
}

// Too many records: the message and the ones still pending for the last
// statements go into the listing before the run ends.
void check_record_limit() {
  if (st().counted < kMaxSourceRecords) return;
  issue_message(rpgmsg::kTooManyRecords, 0, 0, 0, 0, nullptr);
  list_pending_messages();
  leave_run(kFatalExhausted);
}

source_entry& push_entry(source_kind kind, char mark, void* file, int record_length) {
  source_stack_state& s = st();
  if (s.opened > kMaxSourcesOpened) limit_exceeded(rpgmsg::kTooManySources);
  // A full stack or a full kind ends the run here as an internal error, so a caller that wants to
  // report the limit itself has to ask source_kind_full before opening.
  if (s.top + 1 >= static_cast<int>(s.stack.size()) || s.open_count[kind] >= s.maximum[kind]) {
    leave_run(kFatalInternal);
  }
  source_entry& e = s.stack[static_cast<std::size_t>(++s.top)];
  // The slot may hold a source closed earlier; clearing it restarts line_count at 0 and next_line
  // at 1.
  e = source_entry{};
  e.file = file;
  e.line_buffer = s.line_buffer;
  e.record_length = std::clamp(record_length, 0, kSourceLineLength);
  e.source_id = static_cast<std::uint16_t>(s.opened++);
  e.kind = kind;
  e.listing_mark = static_cast<std::uint16_t>(mark);
  ++s.open_count[kind];
  return e;
}

int close_top(source_kind kind) {
  source_stack_state& s = st();
  if (s.top < 0 || s.stack[static_cast<std::size_t>(s.top)].kind != kind) return 0;
  source_entry& e = s.stack[static_cast<std::size_t>(s.top)];
  // A generated source has no table entry and its source_number stays 0, which is the number of
  // the first registered source; recording its count would overwrite that one's.
  if (kind != kSourceGenerated) record_source_line_count(e.source_number, static_cast<std::uint32_t>(e.line_count));
  --s.open_count[kind];
  --s.top;
  if (s.top >= 0) {
    source_entry& under = s.stack[static_cast<std::size_t>(s.top)];
    under.next_line = under.line_count + 1;
  }
  return 1;
}

}  // namespace

void init_source_records(char* line_buffer, int copy_nesting_limit) {
  // Freeing first clears what an earlier run left, so source ids, table numbers and the record
  // count start again at 0.
  free_source_records();
  source_stack_state& s = st();
  s.line_buffer = line_buffer;
  const int limit = std::max(copy_nesting_limit, 0);
  // Room for every kind at its maximum: with a limit of 32 that is 33 members (the main source and
  // 32 nested), one generated source and one local file, 35 entries. A push does not grow the
  // vector, which keeps pointers to its entries valid.
  s.stack.assign(static_cast<std::size_t>(limit + 3), source_entry{});
  s.maximum[kSourceMember] = limit + 1;
  s.maximum[kSourceGenerated] = 1;
  s.maximum[kSourceLocalFile] = 1;
  *map_slot(0) = line_map_entry{};
  table_slot(0);
}

void free_source_records() {
  source_stack_state& s = st();
  for (auto& p : s.map_pages) p.reset();
  for (auto& p : s.table_pages) p.reset();
  s.stack.clear();
  s.top = -1;
  std::fill(std::begin(s.open_count), std::end(s.open_count), 0);
  s.push_depth = -1;
  s.opened = 0;
  s.counted = 0;
  s.table_count = 0;
}

// Moves the open entries into a stack sized for the new limit, cutting off those that no longer
// fit. The old storage is released on return, so a source_entry pointer taken earlier, also one
// inside a source_record, must not be used afterwards.
void resize_source_stack(int copy_nesting_limit) {
  source_stack_state& s = st();
  const int limit = std::max(copy_nesting_limit, 0);
  std::vector<source_entry> bigger(static_cast<std::size_t>(limit + 3));
  const std::size_t keep = std::min(bigger.size(), s.stack.size());
  std::copy_n(s.stack.begin(), keep, bigger.begin());
  s.stack.swap(bigger);
  s.top = std::min(s.top, static_cast<int>(s.stack.size()) - 1);
  s.maximum[kSourceMember] = limit + 1;
}

source_entry* open_member_source(const std::string& name, void* file, int record_length, std::uint32_t statement,
                                 const std::string& library, const std::string& source_file,
                                 const std::string& member) {
  source_entry& e = push_entry(kSourceMember, ' ', file, record_length);
  e.source_number = static_cast<std::uint16_t>(register_member_source(statement, e.source_id, name, nullptr));
  if (source_table_entry* t = table_slot(e.source_number)) set_member_names(t, library, source_file, member);
  // The entry is already on the stack, so top is 0 for the main source and above 0 for a nested
  // one.
  if (st().top > 0) e.listing_mark = kMarkCopy;
  write_fileid_record(e.source_number + 1, static_cast<long>(statement), library, source_file,
                      library.empty() ? name : member, false);
  return &e;
}

void name_local_member(int source_number, const std::string& name_entry, const std::string& library,
                       const std::string& source_file, const std::string& member) {
  source_table_entry* t = table_slot(source_number);
  if (t == nullptr) return;
  set_entry_name(t, name_entry);
  set_member_names(t, library, source_file, member);
}

source_entry* open_local_file_source(const std::string& name, std::uint32_t statement) {
  source_entry& e = push_entry(kSourceLocalFile, kMarkLocalFile, nullptr, kSourceLineLength);
  e.source_number = static_cast<std::uint16_t>(register_member_source(statement, e.source_id, name, nullptr));
  if (source_table_entry* t = table_slot(e.source_number)) t->kind = kSourceLocalFile;
  write_fileid_record(e.source_number + 1, static_cast<long>(statement), {}, {}, name, true);
  return &e;
}

source_entry* open_generated_source() {
  return &push_entry(kSourceGenerated, kMarkGenerated, nullptr, kSourceLineLength);
}

int close_member_source() { return close_top(kSourceMember); }
int close_local_file_source() { return close_top(kSourceLocalFile); }
int close_generated_source() { return close_top(kSourceGenerated); }

void new_source_record(source_record& record) {
  check_record_limit();
  source_stack_state& s = st();
  record.source = top_source();
  ++s.counted;
  record.statement = 0;
  if (record.source != nullptr) {
    ++record.source->line_count;
    if (record.source->line_buffer != nullptr) record.source->line_buffer[kSourceLineLength] = 0;
  }
  record.counted = 0;
  record.flag2 = 0;
}

int push_back_record(source_record& record) {
  source_stack_state& s = st();
  // Refuses when nothing has been counted, which keeps the subtraction below from wrapping, or
  // when both slots are taken.
  if (s.counted == 0 || s.push_depth + 1 >= kPushBackSlots) return 0;
  // A record still new was counted when it was read, so it comes off the run's and the source's
  // counts, and popping adds it again. One with counted set leaves both counts as they are.
  if (record.counted == 0) {
    --s.counted;
    if (record.source != nullptr) --record.source->line_count;
  }
  pushed_record& slot = s.pushed[++s.push_depth];
  slot.record = record;
  if (s.line_buffer != nullptr) std::memcpy(slot.line, s.line_buffer, kSourceLineBuffer);
  return 1;
}

int pop_pushed_record(source_record& record) {
  check_record_limit();
  source_stack_state& s = st();
  if (s.push_depth < 0) leave_run(kFatalInternal);
  // Last in, first out: of two records pushed back, the later one returns first.
  pushed_record& slot = s.pushed[s.push_depth--];
  record = slot.record;
  if (record.counted == 0) {
    ++s.counted;
    if (record.source != nullptr) ++record.source->line_count;
    record.statement = 0;
  }
  if (s.line_buffer != nullptr) std::memcpy(s.line_buffer, slot.line, kSourceLineBuffer);
  return 1;
}

line_map_entry line_map_record(std::uint32_t statement) {
  const line_map_entry* e = map_slot(statement);
  if (e == nullptr) e = map_slot(0);
  return e != nullptr ? *e : line_map_entry{};
}

void map_source_record(const source_record& record) {
  line_map_entry* e = map_slot(record.statement);
  if (e == nullptr || record.source == nullptr) return;
  const auto count = static_cast<std::uint32_t>(record.source->line_count);
  e->line = count;
  e->source_number = record.source->source_number;
  e->source_id = record.source->source_id;
  // The last six digits of the line number, zero-padded (once a record).
  std::uint32_t rest = count % 1000000u;
  for (int i = 5; i >= 0; --i, rest /= 10) e->sequence[i] = static_cast<char>('0' + rest % 10);
  std::memcpy(e->change_date, record.change_date, sizeof e->change_date);
}

void map_statement_as(std::uint32_t statement, std::uint32_t origin) {
  line_map_entry* e = map_slot(statement);
  if (e != nullptr) *e = line_map_record(origin);
}

source_entry* top_source() {
  source_stack_state& s = st();
  return s.top >= 0 ? &s.stack[static_cast<std::size_t>(s.top)] : nullptr;
}
void* top_source_file() {
  source_entry* e = top_source();
  return e != nullptr ? e->file : nullptr;
}
// 0 is also the id of the run's first source, so the result alone does not tell whether a source
// is open; source_depth gives -1 when none is.
int top_source_id() {
  source_entry* e = top_source();
  return e != nullptr ? e->source_id : 0;
}
int top_source_number() {
  source_entry* e = top_source();
  return e != nullptr ? e->source_number : 0;
}
int source_depth() { return st().top; }
int open_source_count(int kind) { return kind >= 0 && kind < kSourceKinds ? st().open_count[kind] : 0; }
int source_kind_full(int kind) {
  return kind >= 0 && kind < kSourceKinds && st().open_count[kind] >= st().maximum[kind] ? 1 : 0;
}
int nested_source_open() { return st().top > 0 ? 1 : 0; }
std::uint32_t source_records_counted() { return st().counted; }
void uncount_source_record() {
  if (st().counted > 0) --st().counted;
}
std::uint32_t sources_opened() { return st().opened; }

void record_source_line_count(int source_number, std::uint32_t count) {
  if (source_table_entry* e = table_slot(source_number)) e->final_line_count = count;
}

void record_source_origin(int source_number, const std::string& changed, std::int32_t ccsid) {
  if (source_table_entry* e = table_slot(source_number)) {
    e->changed = changed;
    e->ccsid = ccsid;
  }
}

int register_member_source(std::uint32_t statement, int source_id, const std::string& name, const char* description) {
  source_stack_state& s = st();
  // table_count is the next free number. The table holds 2,304 entries (9 pages of 256), and
  // asking for one more ends the run.
  source_table_entry* e = table_slot(s.table_count);
  if (e == nullptr) limit_exceeded(rpgmsg::kTooManySources);
  *e = source_table_entry{};
  std::memset(e->description, ' ', sizeof e->description);
  e->statement = statement;
  e->source_id = static_cast<std::uint16_t>(source_id);
  // Copies all 54 bytes, so the caller's description must be at least that long; a shorter one
  // would be read past its end.
  if (description != nullptr) std::memcpy(e->description, description, sizeof e->description);
  set_entry_name(e, name);
  e->path = name;
  return s.table_count++;
}

const source_table_entry* source_table_at(int source_number) {
  // The range is tested here because table_slot would make a page and hand out a blank entry for a
  // number not yet registered.
  return source_number >= 0 && source_number < st().table_count ? table_slot(source_number) : nullptr;
}
int source_table_count() { return st().table_count; }

int current_source_number() {
  const source_entry* top = top_source();
  return top ? top->source_number : 0;
}

std::uint32_t statement_line(std::uint32_t statement, int* source_number) {
  const line_map_entry where = line_map_record(statement);
  if (source_number) *source_number = where.source_number;
  return where.line;
}

char spec_type_letter() {
  // Within this function st is the run state and hides the function st() of the source stack.
  const run_state& st = state();
  if (st.free_form) return 'C';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(st.line[kColumnSpec])));
}

}  // namespace rpgcheck
