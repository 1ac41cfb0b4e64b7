// The held-back listing of a definition.
#include "rpg/rpgcheck/listing/heldlist.h"

#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

constexpr char kMarkers[] = "123456789ABCDEFGHIJKLMNOPQ";
constexpr unsigned kHeldMessagesPerLine = 5;

struct held_record {
  source_record record;
  std::string line;
};

struct held_state {
  bool holding = false;
  bool look_ahead = false;  // held by a reader looking ahead
  std::vector<held_record> chain;
};

held_state& held() { return current_run().part<held_state>(); }

// Moves a pending message into the (emptied) pending table, with a marker
// of its own when it has columns.
void requeue(pending_table& p, pending_message e, const message_values* values, unsigned& markers, bool mark) {
  if (p.count >= kPendingTableSize) return;
  e.values = nullptr;
  if (values != nullptr && p.blocks_used < kPendingTableSize) {
    p.blocks[p.blocks_used] = *values;
    e.values = &p.blocks[p.blocks_used++];
  }
  e.marker = ' ';
  if (mark && e.length != 0 && markers < kPendingTableSize) {
    e.marker = kMarkers[markers++];
    p.marker_mask |= 1u << p.count;
  }
  p.entries[p.count++] = e;
}

// The pending messages with their value blocks, copied out of the table.
struct pending_copy {
  explicit pending_copy(const pending_table& p)
      : entries(p.entries, p.entries + p.count), blocks(p.count), has_values(p.count, false) {
    for (unsigned i = 0; i < p.count; ++i) {
      if (entries[i].values != nullptr) {
        blocks[i] = *entries[i].values;
        has_values[i] = true;
      }
    }
  }
  const message_values* values(unsigned i) const { return has_values[i] ? &blocks[i] : nullptr; }
  std::vector<pending_message> entries;
  std::vector<message_values> blocks;
  std::vector<bool> has_values;
};

}  // namespace


void hold_back_listing() {
  if (!listing_wanted()) return;
  held_state& s = held();
  if (s.holding) release_held_listing();
  s.holding = true;
  s.look_ahead = false;
  s.chain.clear();
}

void hold_look_ahead() {
  if (!listing_wanted()) return;
  hold_back_listing();
  held().look_ahead = true;
}

void stop_look_ahead() {
  held_state& s = held();
  if (!s.look_ahead) return;
  s.look_ahead = false;
  if (s.chain.empty()) s.holding = false;
  else release_held_listing();
}

void end_look_ahead() {
  held_state& s = held();
  if (s.look_ahead && s.chain.empty()) {
    s.holding = false;
    s.look_ahead = false;
  }
}

bool listing_held() { return held().holding; }

bool hold_source_record(const source_record& record, const char* line) {
  held_state& s = held();
  if (!s.holding) return false;
  // Kept at the full width of a line buffer: the listing reads every column,
  // and the columns after the text read as blanks.
  held_record h{record, std::string(line, strnlen(line, kLineWidth))};
  h.line.resize(kLineWidth, '\0');
  s.chain.push_back(std::move(h));
  return true;
}

bool release_held_listing() {
  held_state& s = held();
  if (!s.holding) return false;
  // Nothing held yet: a look-ahead goes on holding.
  if (s.chain.empty()) {
    if (!s.look_ahead) s.holding = false;
    return false;
  }
  s.holding = false;
  s.look_ahead = false;
  pending_table& p = pending_messages();
  // The messages raised meanwhile, with their value blocks.
  const unsigned count = p.count;
  const pending_copy copy(p);
  const std::vector<pending_message>& entries = copy.entries;
  std::vector<bool> done(count, false);
  std::vector<held_record> chain = std::move(s.chain);
  s.chain.clear();
  // A held line keeps at most five messages, in the order they came; any
  // further one is listed at once, ahead of the held lines.
  clear_pending_messages();
  bool ahead = false;
  unsigned no_markers = 0;
  // The messages of statements listed before the held lines stand under
  // them, ahead of the held lines.
  unsigned earlier_markers = 0;
  const std::uint32_t first_held = chain.empty() ? 0 : chain.front().record.statement;
  for (unsigned i = 0; i < count; ++i) {
    if (entries[i].line == 0 || entries[i].line >= first_held) continue;
    requeue(p, entries[i], copy.values(i), earlier_markers, entries[i].marker != ' ');
    done[i] = true;
    ahead = true;
  }
  for (const held_record& h : chain) {
    unsigned kept = 0;
    for (unsigned i = 0; i < count; ++i) {
      if (done[i] || entries[i].line != h.record.statement || ++kept <= kHeldMessagesPerLine) continue;
      requeue(p, entries[i], copy.values(i), no_markers, false);
      done[i] = true;
      ahead = true;
    }
  }
  if (ahead) list_error_markers();
  for (held_record& h : chain) {
    clear_pending_messages();
    write_source_record(h.record, h.line.c_str());
    unsigned markers = 0;
    for (unsigned i = 0; i < count; ++i) {
      if (done[i] || entries[i].line != h.record.statement) continue;
      requeue(p, entries[i], copy.values(i), markers, true);
      done[i] = true;
    }
    list_error_markers();
  }
  // Messages of other statements stay pending.
  clear_pending_messages();
  unsigned markers = 0;
  for (unsigned i = 0; i < count; ++i) {
    if (done[i]) continue;
    requeue(p, entries[i], copy.values(i), markers, entries[i].marker != ' ');
  }
  return true;
}

void list_messages_outside(std::uint32_t first, std::uint32_t last) {
  if (!listing_wanted() || held().holding) return;
  pending_table& p = pending_messages();
  const unsigned count = p.count;
  const pending_copy copy(p);
  const std::vector<pending_message>& entries = copy.entries;
  const auto inside = [&](unsigned i) { return entries[i].line >= first && entries[i].line <= last; };
  clear_pending_messages();
  unsigned markers = 0;
  bool any = false;
  for (unsigned i = 0; i < count; ++i) {
    if (inside(i)) continue;
    // Marked only under the line they are about.
    requeue(p, entries[i], copy.values(i), markers, entries[i].line == listed_line());
    any = true;
  }
  if (any) list_error_markers();
  clear_pending_messages();
  markers = 0;
  for (unsigned i = 0; i < count; ++i) {
    if (inside(i)) requeue(p, entries[i], copy.values(i), markers, false);
  }
}

}  // namespace rpgcheck
