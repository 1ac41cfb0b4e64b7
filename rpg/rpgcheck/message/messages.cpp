// issue_message and its bookkeeping: value blocks, built-in texts, the pending
// table of the statement being listed, the run's worst level and count, and
// the message summary.
#include "rpg/rpgcheck/message/messages.h"

#include <algorithm>
#include <cstring>

#include "rpg/rpgcheck/message/eventsfile.h"
#include "rpg/rpgcheck/message/msgtexts.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/sourcestack.h"

namespace rpgcheck {

namespace {

// Column offsets subtracted from a message's column when it is queued, by phase.
constexpr std::uint16_t kPhaseColumnOffset[] = {0, 5, 5, 0, 0, 0, 0};

// Text buffer of a built-in message: 132 characters and a terminator.
constexpr std::size_t kBuiltinTextSize = 133;

// One row per built-in text. A placeholder &1 to &8 takes its length limit from max_length at
// digit minus 1, and carrier is the descriptor-table number under which the expanded text is then
// issued as a single value.
struct builtin_message {
  const char* text;
  std::uint32_t carrier;
  std::uint8_t value_count;
  std::uint8_t max_length[8];
};

constexpr builtin_message kBuiltinMessages[kBuiltinMessageCount] = {
    {"THIS IS A TEST OF GENERIC MESSAGES WHICH CAN HAVE REPLACEMENT &1 IF NECESSARY &2.",
     rpgmsg::kCarrier0203, 2, {14, 10}},
    {"/FREE IS NOT ALLOWED WITHIN A FREE-FORM BLOCK.", rpgmsg::kCarrier0202, 0, {}},
    {"/END-FREE IS NOT ALLOWED OUTSIDE A FREE-FORM BLOCK.", rpgmsg::kCarrier0202, 0, {}},
    {"CLEAR OR RESET IS APPLIED TO RECORD FORMAT &1 BUT FIELD &2 CANNOT BE MODIFIED. "
     "THE FIELD WILL NOT BE CHANGED.",
     rpgmsg::kCarrier0201, 2, {14, 14}},
    {"THE SECOND PARAMETER FOR %TLOOKUPXX MUST BE A SEQUENCED TABLE. ", rpgmsg::kCarrier0202, 0, {}},
};

// How issue_message reaches the listing: set by the listing set-up of a run.
struct listing_connection {
  bool listing_wanted = false;
  listing_hooks hooks{};
  // The order here is the order in which markers are handed out: 9 digits and the 17 letters A to
  // Q make the 26 of kPendingTableSize, plus the terminator. set_marker_characters may replace
  // them.
  char markers[kPendingTableSize + 1] = "123456789ABCDEFGHIJKLMNOPQ";
};

// One static object for the process, unlike message_run, which belongs to the run context.
// reset_message_state leaves it alone, so the listing switch, hooks and markers stay until they
// are set again.
listing_connection& connection() {
  static listing_connection c;
  return c;
}

// Gives pending message `index` the next error marker (and its bit in the
// mask, for the first 32); the caller sees that a marker is left.
void give_marker(pending_table& p, unsigned index) {
  p.entries[index].marker = connection().markers[p.next_marker++];
  // Shifting a 32-bit value by 32 or more is undefined, hence the test on index.
  if (index < 32) p.marker_mask |= 1u << index;
}

// Entries and blocks must be emptied together, because an entry's values pointer leads into
// p.blocks. cut_column needs its own assignment since its neutral value is -1, not zero.
void empty_pending_table(pending_table& p) {
  p.count = 0;
  p.blocks_used = 0;
  p.next_marker = 0;
  p.marker_mask = 0;
  p.cut_column = -1;
  std::memset(p.blocks, 0, sizeof p.blocks);
  std::memset(p.entries, 0, sizeof p.entries);
}

// Deletes the nodes that record_summary_message allocates, reading next before its node goes. Each
// bucket is reset to zero afterwards, so the destructor can run after reset_message_state without
// deleting a node twice.
void free_summary(summary_bucket (&buckets)[kSummaryBuckets]) {
  for (auto& bucket : buckets) {
    for (summary_node* node = bucket.first; node != nullptr;) {
      summary_node* next = node->next;
      delete node;
      node = next;
    }
    bucket = {};
  }
}

// The messages of one run: the pending table of the statement being listed
// and the summary buckets (a part of the run context).
struct message_run {
  pending_table pending{};
  std::uint32_t listed_line = 0;
  summary_bucket buckets[kSummaryBuckets]{};
  // The run's phase, worst level and ERROR records written.
  std::uint16_t phase = 0;
  std::int32_t worst_level = 0;
  std::uint16_t events_count = 0;
  int highest_severity = 0;
  int not_delivered = 0;

  message_run() { empty_pending_table(pending); }
  ~message_run() { free_summary(buckets); }
  // A copy would share the summary nodes and delete them twice, and its pending entries would
  // still point at the value blocks of the source object.
  message_run(const message_run&) = delete;
  message_run& operator=(const message_run&) = delete;
};

message_run& msg_run() { return current_run().part<message_run>(); }

}  // namespace

std::uint16_t& verifier_phase() { return msg_run().phase; }
// Handed out by reference because it has several writers: raise_worst_level here and the events
// file's failure path, which stores 50.
std::int32_t& worst_message_level() { return msg_run().worst_level; }
std::uint16_t& events_message_count() { return msg_run().events_count; }
int highest_message_severity() { return msg_run().highest_severity; }
int not_delivered_message_count() { return msg_run().not_delivered; }

namespace {

// The severity letter of the ERROR record: every severity above 10 is an error.
char severity_letter(int severity) {
  switch (severity) {
    case 0: return 'I';
    case 10: return 'W';
    default: return 'E';
  }
}

// A severity on the scale 0, 10 to 50 can only raise the level: 20 gives level 2, which replaces 1
// but leaves 3, or the 50 of a failed events file, as it is.
void raise_worst_level(int severity) {
  const int level = severity_level(severity);
  const bool known = severity >= 0 && severity <= 50 && severity % 10 == 0;
  if (!known) {
    worst_message_level() = 5;
  } else if (level > worst_message_level()) {
    worst_message_level() = level;
  }
}

// Writes one ERROR record for message `message` (the number the caller gave)
// with its text asked for `text_number` and the values.
void write_message_event(std::uint32_t message, std::uint32_t text_number, std::uint16_t column,
                         std::uint16_t length, std::uint32_t line, int value_count,
                         const char* const* values) {
  message_text text;
  if (value_count > 0) {
    message_values block;
    // The values pass through a block first so that the record shows them cut to the same
    // descriptor lengths as the listing does.
    build_message_values(block, text_number, value_count, values);
    const char* parts[8];
    const int n = static_cast<int>(std::min<std::uint32_t>(block.count, 8));
    std::string_view views[8];
    for (int i = 0; i < n; ++i) {
      // Each view starts at a zero-terminated string inside block, so its data pointer can serve
      // as a C string while block lives. A value that found no room gives a null pointer, which
      // request_message_text turns into "".
      views[i] = value_at(block, static_cast<unsigned>(i));
      parts[i] = views[i].data();
    }
    text = request_message_text(text_number, n, parts);
  } else {
    // Without values the message's own row supplies the text, because text_number may name the RNS
    // row, whose text expects replacements.
    text = request_message_text(message, 0, nullptr);
  }
  // Level and counters are updated before the record is written. A failing write then sets the
  // level to 50 last, and the counters include the record that failed.
  raise_worst_level(text.severity);
  ++events_message_count();
  message_run& run = msg_run();
  run.highest_severity = std::max(run.highest_severity, text.severity);
  const std::string id = message_id(message);
  // A /COPY member, a described file or its fields not delivered, or the
  // host not reached.
  static const char* const kNotDelivered[] = {"RNF0273", "RNF2120", "RNF3523", "RNF0400"};
  for (const char* missing : kNotDelivered)
    if (id == missing) ++run.not_delivered;
  const line_map_entry where = line_map_record(line);
  const long source_line = where.line == 0 ? 1 : static_cast<long>(where.line);
  // column counts from 0, while the record counts from 1 with an inclusive end: column 5 and
  // length 3 give 6 to 8. Length 0 would give 6 to 5, so a message without a span is written as 1
  // to 0.
  long start_column = column + 1;
  long end_column = column + length;
  if (start_column > end_column) {
    start_column = 1;
    end_column = 0;
  }
  // source_number counts from 0 and the file numbers of the records from 1. The same line is
  // passed three times because a message's span lies within one line.
  write_error_record(where.source_number + 1, source_line, source_line, start_column, source_line,
                     end_column, id, severity_letter(text.severity),
                     text.severity, text.text);
}

}  // namespace

message_text request_message_text(std::uint32_t message, int value_count, const char* const* values) {
  // The text buffer of one message line.
  char buffer[592];
  message_request request{};
  const int count = std::clamp(value_count, 0, 8);
  // A null value becomes an empty string. The request only borrows these pointers, so the caller's
  // strings must last until fetch_message returns.
  for (int i = 0; i < count; ++i) request.values[i] = values[i] != nullptr ? values[i] : "";
  request.value_count = static_cast<std::uint16_t>(count);
  request.message = message;
  request.line_width = 0;
  request.buffer = buffer;
  request.buffer_size = sizeof buffer;
  fetch_message(kMessageFileName, request);
  message_text result;
  result.severity = request.severity;
  // A negative length counts as 0 and a long one is held to the buffer. The strnlen below then
  // ends the text at the first zero byte, so the buffer need not be terminated.
  const std::size_t len = std::min<std::size_t>(request.text_length < 0 ? 0 : static_cast<std::size_t>(request.text_length),
                                                sizeof buffer);
  result.text.assign(buffer, strnlen(buffer, len));
  return result;
}

int message_severity_of(std::uint32_t message) { return message_severity(kMessageFileName, message); }

int severity_level(int severity) {
  switch (severity) {
    case 0: return 0;
    case 10: return 1;
    case 20: return 2;
    case 30: return 3;
    case 40: return 4;
    // Takes 50 and also whatever is off the ten-step scale, such as 25, 60 or a negative severity.
    default: return 5;
  }
}

void set_listing_wanted(bool wanted) { connection().listing_wanted = wanted; }
bool listing_wanted() { return connection().listing_wanted; }

pending_table& pending_messages() { return msg_run().pending; }

void clear_pending_messages() { empty_pending_table(msg_run().pending); }

// Clears what belongs to the listing. Phase, worst level, record count, highest severity and the
// not-delivered count keep their values.
void reset_message_state() {
  message_run& run = msg_run();
  empty_pending_table(run.pending);
  free_summary(run.buckets);
  run.listed_line = 0;
}

void set_listed_line(std::uint32_t line) {
  message_run& run = msg_run();
  run.listed_line = line;
  // Messages about the line that came before it was listed (a statement
  // checked as it is read, a free-form one) take their markers now.
  pending_table& p = run.pending;
  for (unsigned i = 0; i < p.count && p.next_marker < kPendingTableSize; ++i) {
    const pending_message& e = p.entries[i];
    // The counterpart of the marker test at the end of issue_message, which serves messages
    // arriving after their line is listed. The blank test keeps an entry from taking a second
    // marker, and an entry of length 0 has no column to mark.
    if (line != 0 && e.line == line && e.length != 0 && e.marker == ' ') give_marker(p, i);
  }
}
std::uint32_t listed_line() { return msg_run().listed_line; }

void set_listing_hooks(const listing_hooks& hooks) { connection().hooks = hooks; }

void list_pending_messages() {
  if (connection().hooks.list_error_markers != nullptr) connection().hooks.list_error_markers();
}

void set_marker_characters(std::string_view markers) {
  // Only printable characters other than the blank can mark a column.
  if (markers.size() < kPendingTableSize) return;
  for (unsigned i = 0; i < kPendingTableSize; ++i) {
    // The cast keeps bytes from 0x80 up from comparing as negative and being refused. A blank must
    // be refused since it stands for "no marker" in an entry. All 26 are checked before the copy,
    // so a refused set leaves the current one whole.
    if (static_cast<unsigned char>(markers[i]) <= ' ') return;
  }
  std::memcpy(connection().markers, markers.data(), kPendingTableSize);
}

const summary_bucket& summary_bucket_at(unsigned bucket) {
  return msg_run().buckets[bucket < kSummaryBuckets ? bucket : kSummaryBuckets - 1];
}

// Walks over index terminators to reach the value: with "AB", zero, "C", zero, index 1 moves pos
// from 0 to 3 and gives "C". The view points into block and must not outlive it.
std::string_view value_at(const message_values& block, unsigned index) {
  if (index >= block.count || index >= 8) return {};
  std::size_t pos = 0;
  for (unsigned i = 0; i < index; ++i) {
    const void* end = std::memchr(block.text + pos, 0, kValueTextSize - pos);
    if (end == nullptr) return {};
    pos = static_cast<std::size_t>(static_cast<const char*>(end) - block.text) + 1;
    if (pos >= kValueTextSize) return {};
  }
  const void* end = std::memchr(block.text + pos, 0, kValueTextSize - pos);
  const std::size_t len = end == nullptr ? kValueTextSize - pos
                                         : static_cast<std::size_t>(static_cast<const char*>(end) - (block.text + pos));
  return {block.text + pos, len};
}

void build_message_values(message_values& block, std::uint32_t number, int value_count,
                          const char* const* values) {
  // The zero fill supplies the terminators, as the loop below copies characters only. Values that
  // find no room also read back as empty, although count includes them.
  std::memset(&block, 0, sizeof block);
  if (value_count <= 0 || values == nullptr) return;
  const int count = std::min(value_count, 8);
  block.count = static_cast<std::uint32_t>(count);
  const msg_descriptor& d = message_descriptor(number);
  std::size_t pos = 0;
  // The last value's terminator must stay within the 263 text bytes.
  for (int i = 0; i < count && pos < kValueTextSize - 2; ++i) {
    const char* value = values[i] != nullptr ? values[i] : "";
    std::size_t len = std::strlen(value);
    len = std::min<std::size_t>(len, d.max_length[i]);
    // Keeps byte 262 zero. At pos 250 at most 12 bytes are copied, into 250 to 261; pos then
    // becomes 263 and the loop ends.
    len = std::min<std::size_t>(len, kValueTextSize - 1 - pos);
    std::memcpy(block.text + pos, value, len);
    // Must follow both cuts, since a cut is what can split a double-byte section. The repair stays
    // within len bytes and leaves the terminator alone.
    mend_double_byte_cut(block.text + pos, len);
    pos += len + 1;
  }
}

void mend_double_byte_cut(char* text, std::size_t length) {
  if (length == 0) return;
  auto* t = reinterpret_cast<unsigned char*>(text);
  const std::size_t last = length - 1;
  // Gives the first wanted byte in the rest of the text, and the first fallback byte only if no
  // wanted one is there, even when the fallback stands earlier. Gives -1 for neither.
  auto find_from = [&](std::size_t from, unsigned char wanted, unsigned char fallback) -> long {
    for (std::size_t i = from; i <= last; ++i) {
      if (t[i] == wanted) return static_cast<long>(i);
    }
    for (std::size_t i = from; i <= last; ++i) {
      if (t[i] == fallback) return static_cast<long>(i);
    }
    return -1;
  };
  std::size_t pos = 0;
  while (pos <= last) {
    const long so = find_from(pos, 0x1E, 0x0E);
    if (so < 0) return;
    const auto shift_out = static_cast<std::size_t>(so);
    // A section needs four bytes: shift-out, one pair and shift-in. In 8 bytes a shift-out at 4
    // still fits, while one at 5 has bytes 5 to 7 blanked.
    if (shift_out + 3 > last) {
      // A shift-out in one of the last three positions starts no usable section.
      std::memset(t + shift_out, ' ', length - shift_out);
      return;
    }
    std::size_t look = shift_out + 1;
    bool whole = false;
    while (look <= last) {
      const long si = find_from(look, 0x1F, 0x0F);
      if (si < 0) break;
      const auto shift_in = static_cast<std::size_t>(si);
      // An odd distance means whole pairs in between: shift-out at 0 and shift-in at 5 enclose
      // four bytes. At distance 4 they would enclose three, so that byte is taken as data and the
      // search goes on.
      if ((shift_in - shift_out) % 2 == 1) {
        pos = shift_in + 1;
        whole = true;
        break;
      }
      look = shift_in + 1;  // at an even distance it is a data byte
    }
    if (!whole) {
      // The section is closed by force, overwriting its end. From shift-out 0 with last 7, byte 7
      // becomes the shift-in after six data bytes; with last 6, byte 5 does, after four, and byte
      // 6 is blanked to keep the length.
      if ((last - shift_out) % 2 == 1) {
        t[last] = 0x1F;
      } else {
        t[last - 1] = 0x1F;
        t[last] = ' ';
      }
      return;
    }
  }
}

std::uint32_t expand_builtin_message(std::uint32_t index, int value_count, const char* const* values,
                                     char* out, std::size_t size) {
  if (size == 0) return rpgmsg::kFatalInternalError;
  out[0] = 0;
  if (index >= kBuiltinMessageCount) return rpgmsg::kFatalInternalError;
  const builtin_message& m = kBuiltinMessages[index];
  const std::size_t limit = std::min<std::size_t>(size - 1, kBuiltinTextSize - 1);
  // A placeholder beyond the values given, or beyond those the text takes, is copied as it stands,
  // so "&2" stays visible when one value is passed.
  const int usable = std::min(value_count < 0 ? 0 : value_count, static_cast<int>(m.value_count));
  std::size_t n = 0;
  for (const char* p = m.text; *p != 0 && n < limit; ++p) {
    // Reading p[1] is within bounds even for a final '&', where it is the terminator.
    const int digit = p[0] == '&' && p[1] >= '1' && p[1] <= '9' ? p[1] - '0' : 0;
    if (digit >= 1 && digit <= usable && values != nullptr) {
      const char* value = values[digit - 1] != nullptr ? values[digit - 1] : "";
      std::size_t len = std::min<std::size_t>(std::strlen(value), m.max_length[digit - 1]);
      len = std::min(len, limit - n);
      std::memcpy(out + n, value, len);
      n += len;
      ++p;
      continue;
    }
    out[n++] = *p;
  }
  out[n] = 0;
  return m.carrier;
}

void record_summary_message(std::uint32_t message, int severity, std::uint32_t line) {
  // Severity 30 goes to bucket 3; a negative one goes to bucket 0 and one above 50 to the last.
  const unsigned index = severity < 0 ? 0 : std::min<unsigned>(static_cast<unsigned>(severity) / 10, kSummaryBuckets - 1);
  summary_bucket& bucket = msg_run().buckets[index];
  // link points at the pointer to change, so inserting at the head, in the middle or at the end is
  // the same step. The list stays in ascending message order, and a repeated message only raises
  // its node's count, keeping the line and severity of its first occurrence.
  summary_node** link = &bucket.first;
  while (*link != nullptr && (*link)->message < message) link = &(*link)->next;
  if (*link != nullptr && (*link)->message == message) {
    ++(*link)->count;
  } else {
    *link = new summary_node{1, message, severity, line, *link};
  }
  // Counts occurrences, not nodes: one message issued three times adds 3 here.
  ++bucket.count;
}

bool report_unreferenced_entry(const char* name, int kind, entry_position position) {
  if (kind == 10 || (kind >= 13 && kind <= 20)) return false;
  const char* value = name != nullptr ? name : "";
  // The record is written directly and the message goes straight to the summary, bypassing the
  // pending table, so it takes no marker. Without a listing the result is false even though the
  // record was written.
  if (events_file_open()) {
    write_message_event(rpgmsg::kNotReferenced, values_text_number(rpgmsg::kNotReferenced), position.column, position.length,
                        position.line, 1, &value);
  }
  if (!listing_wanted()) return false;
  record_summary_message(rpgmsg::kNotReferenced, message_severity_of(rpgmsg::kNotReferenced), position.line);
  return true;
}

// Normalises number, values and span first, then serves two independent outputs: the events file
// at once, and the listing through the pending table or, in phase 2, through the hook.
void issue_message(std::uint32_t message, std::uint16_t column, std::uint16_t length, std::uint32_t line,
                   int value_count, const char* const* values) {
  char builtin_text[kBuiltinTextSize];
  const char* builtin_value = builtin_text;
  const bool builtin = message >= kBuiltinMessageBase;
  if (builtin) {
    // From here a built-in message is an ordinary one: its number is the carrier's and its only
    // value the expanded text. That text lives in this call's buffer, so whatever outlasts the
    // call must copy it, as build_message_values does.
    message = expand_builtin_message(message - kBuiltinMessageBase, value_count, values, builtin_text,
                                     sizeof builtin_text);
    value_count = 1;
    values = &builtin_value;
  }
  // Has to come after the built-in step, whose numbers lie above the table. It catches numbers
  // from 2493 up to 19999.
  if (message >= kMessageTableSize) message = rpgmsg::kFatalInternalError;
  if (value_count < 0 || values == nullptr) value_count = 0;
  // Values go into the text of the message's own RNS row; a message that has
  // none is issued with its own text rather than the next message's.
  const std::uint32_t values_text = values_text_number(message);
  if (value_count > 0 && !builtin && values_text == message) value_count = 0;
  value_count = std::min(value_count, 8);
  // The span must lie within 80 columns counted from 0: column 75 with length 5 is kept, with
  // length 6 both become 0 and the message is issued without a marker.
  if (column > 79 || column + length > 80) {
    column = 0;
    length = 0;
  }
  if (events_file_open()) {
    write_message_event(message, values_text, column, length, line, value_count, values);
  }
  const listing_connection& s = connection();
  if (!s.listing_wanted) return;

  message_run& run = msg_run();
  pending_table& p = run.pending;
  // The offset applies to the listing only; the events record above has the unshifted column. In
  // phases 1 and 2 column 12 is queued as 7, and a column below 5 as 0. The minimum keeps the
  // index inside the array.
  const std::uint16_t offset = kPhaseColumnOffset[std::min<std::uint16_t>(verifier_phase(), 6)];
  const std::uint16_t queued_column = column >= offset ? static_cast<std::uint16_t>(column - offset) : 0;
  if (message == rpgmsg::kJoinedSpan && p.count > 0) {
    pending_message& last = p.entries[p.count - 1];
    // A span that begins where the last entry ends extends it: column 10 length 4 followed by
    // column 14 length 2 becomes column 10 length 6, using no new entry or marker.
    if (last.message == rpgmsg::kJoinedSpan && last.column + last.length == queued_column) {
      last.length = static_cast<std::uint16_t>(last.length + length);
      return;
    }
  }
  if (verifier_phase() == 2) {
    message_values block;
    build_message_values(block, values_text, value_count, values);
    // The block is local to this call, so the hook must not keep the pointer.
    if (s.hooks.list_message != nullptr) s.hooks.list_message(message, value_count > 0 ? &block : nullptr, line);
    return;
  }
  if (p.count >= kPendingTableSize) {
    if (s.hooks.relist_current_line != nullptr) {
      s.hooks.relist_current_line();
    } else if (s.hooks.list_error_markers != nullptr) {
      s.hooks.list_error_markers();
    }
    // Empties the table whatever the hooks did, or with none installed, so that the entry taken
    // next lies within the array.
    clear_pending_messages();
  }
  pending_message& entry = p.entries[p.count];
  entry.line = line;
  entry.message = message;
  entry.length = length;
  entry.column = queued_column;
  entry.values = nullptr;
  if (value_count > 0 && p.blocks_used < kPendingTableSize) {
    // An entry takes at most one block and there are as many blocks as entries. The pointer stored
    // below stays good until the table is emptied.
    message_values& block = p.blocks[p.blocks_used++];
    build_message_values(block, values_text, value_count, values);
    entry.values = &block;
  }
  entry.marker = ' ';
  // The blank must be stored before this, as give_marker overwrites it, and count is raised
  // afterwards because it is still this entry's index. A message whose line is not yet listed
  // keeps the blank until set_listed_line reaches that line.
  if (length != 0 && line == run.listed_line && p.next_marker < kPendingTableSize) give_marker(p, p.count);
  ++p.count;
}

}  // namespace rpgcheck
