/*
 * Keeps the copy members being read on a stack and hands out their records one at a time, from
 * buffers filled in advance or straight from a stream. A member is pushed, loaded and then read
 * until kHostEndOfData; load, read and close work on the top member. The read after a nested
 * member's end drops it and goes on with the member below. Beside the stack stand helpers that
 * turn host codes into statuses, check names and build the options word from two cache flags
 * shared by all requests.
 */
#include "rpg/rpgcheck/host/copymember.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace rpgcheck {

// The table is searched in order: 291 gives 8, and a code that is not listed gives kHostOther.
int host_status_code(int code) {
  struct pair {
    int code, status;
  };
  static constexpr pair table[] = {{0, 0},     {260, 13}, {287, 10}, {288, 20}, {290, 17}, {291, 8},
                                   {292, 18},  {294, 15}, {295, 7},  {298, 16}, {454, 12}, {473, 11},
                                   {497, 22},  {498, 25}, {499, 23}, {500, 24}, {32752, 1}, {32753, 1}};
  for (const auto& p : table) {
    if (p.code == code) return p.status;
  }
  return kHostOther;
}

std::uint32_t host_options_word(std::uint32_t base, bool use_cache, bool refresh_cache) {
  // Without the cache the refresh flag has no effect. With both flags set, a base of 0x01 becomes
  // 0x91.
  if (!use_cache) return base;
  return base | 0x10u | (refresh_cache ? 0x80u : 0u);
}

namespace {
bool use_cache_flag = false;
bool refresh_cache_flag = false;
}  // namespace

void set_host_cache_flags(bool use_cache, bool refresh_cache) {
  use_cache_flag = use_cache;
  refresh_cache_flag = refresh_cache;
}

bool host_cache_used() { return use_cache_flag; }

std::uint32_t host_request_options(std::uint32_t base) {
  return host_options_word(base, use_cache_flag, refresh_cache_flag);
}

// Takes 1 to 10 characters; digits, the underscore and the period are refused in first place. An
// asterisk is never accepted, so push admits *LIBL and *CURLIB by themselves.
bool is_host_name(const std::string& name) {
  if (name.empty() || name.size() > 10) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(first) && first != '$' && first != '#' && first != '@') return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && c != '$' && c != '#' && c != '@' && c != '_' && c != '.') return false;
  }
  return true;
}

std::string format_change_stamp(int year, int month, int day, int hour, int minute, int second) {
  char text[32];
  std::snprintf(text, sizeof text, "%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d", year, month, day, hour, minute, second);
  // Each part is padded with zeros: 2024, 3, 5, 7, 8, 9 gives 20240305070809. The cut keeps the
  // stamp at 14 characters if a part is wider than its field.
  return std::string(text).substr(0, 14);
}

int copy_member_stack::push(const std::string& library, const std::string& file, const std::string& member,
                            bool skip_host_steps) {
  const bool library_ok = library == "*LIBL" || library == "*CURLIB" || is_host_name(library);
  // Names are checked before anything is added, so a refused push leaves the stack as it was.
  if (!library_ok || !is_host_name(file) || !is_host_name(member)) return kHostBadName;
  node n;
  n.record = std::make_unique<copy_member>();
  n.record->qualified_name = library + "/" + file + "(" + member + ")";
  n.record->member = member;
  n.record->skip_host_steps = skip_host_steps;
  nodes_.push_back(std::move(n));
  return kHostOk;
}

copy_member* copy_member_stack::top() { return nodes_.empty() ? nullptr : nodes_.back().record.get(); }

int copy_member_stack::load(const copy_record_source& source, std::uint64_t announced, bool streamed) {
  copy_member* m = top();
  if (!m) return kHostNoMember;
  if (m->skip_host_steps) return kHostOk;
  m->state = 2;
  // A streamed member keeps only the source; its records are fetched one by one in read.
  if (streamed) {
    m->stream = source;
    m->total_size = 0;
    return kHostOk;
  }
  m->buffers.clear();
  m->buffer_fill.clear();
  m->total_size = 0;
  // Buffers follow the announced size (64,000 bytes each, the last one the
  // remainder), but records are kept as they come: a member larger than
  // announced, or a record longer than a buffer, gets buffers of its own.
  std::string record;
  int rc = 0;
  for (;;) {
    record.clear();
    rc = source(record);
    if (rc != 0 && rc != kHostRcRecordMore) break;
    const std::uint64_t need = record.size() + 1;  // the record and its terminator
    // The terminator counts too, so a record of 80 bytes needs 81. Past the limit, what was read
    // so far is dropped and refusal holds the text to report.
    if (m->total_size + need > kCopyMemberLimit) {
      m->buffers.clear();
      m->buffer_fill.clear();
      m->total_size = 0;
      m->refusal = "copy member " + m->qualified_name + " holds more than " + std::to_string(kCopyMemberLimit) +
                   " bytes and is not read";
      return kHostMemberTooLarge;
    }
    // A record never splits: one that does not fit the current buffer starts
    // the next, and a record longer than a buffer gets a buffer of its own size.
    if (m->buffers.empty() || m->buffer_fill.back() + need > m->buffers.back().size()) {
      std::uint64_t size = kCopyBufferBytes;
      // With 100,000 bytes announced and the first 64,000 filled exactly, the second buffer gets
      // 36,000. Once the announced size is used up, or if it was 0, a full-size buffer is taken.
      if (announced > m->total_size) size = std::min<std::uint64_t>(announced - m->total_size, kCopyBufferBytes);
      size = std::max(size, need);
      m->buffers.emplace_back(static_cast<std::size_t>(size));
      m->buffer_fill.push_back(0);
    }
    char* at = m->buffers.back().data() + m->buffer_fill.back();
    std::memcpy(at, record.data(), record.size());
    at[record.size()] = '\0';
    // The fill, not the buffer's size, tells read where the records end, because the tail of a
    // buffer may be unused.
    m->buffer_fill.back() += static_cast<std::uint32_t>(need);
    m->total_size += need;
  }
  m->current_buffer = 0;
  m->buffer_position = 0;
  m->delivered = 0;
  // End of data is the normal way out; any other code becomes a status, and the records kept until
  // then stay.
  if (rc == kHostRcEndOfData) return kHostOk;
  return host_status_code(rc);
}

// On entry length is the room in buffer, on return the number of bytes copied; no terminator is
// written.
int copy_member_stack::read(char* buffer, std::uint32_t& length) {
  // An ended member goes only at the next read, so top still gives it until then. The last one on
  // the stack is kept, and reading it again gives kHostEndOfData each time.
  if (nodes_.size() > 1 && nodes_.back().ended) nodes_.pop_back();
  if (nodes_.empty() || !nodes_.back().record) return kHostNoMember;
  node& n = nodes_.back();
  copy_member& m = *n.record;
  auto finish = [&]() {
    n.ended = true;
    m.state = 1;
    length = 0;
    return kHostEndOfData;
  };
  // With host steps skipped there are no records: the member ends at once,
  // so a reader that reads until the end always gets there.
  if (m.skip_host_steps || m.state == 1) return finish();
  if (m.stream) {
    std::string record;
    const int rc = m.stream(record);
    if (rc == kHostRcEndOfData) return finish();
    if (rc != 0 && rc != kHostRcRecordMore) return host_status_code(rc);
    length = static_cast<std::uint32_t>(std::min<std::size_t>(record.size(), length));
    std::memcpy(buffer, record.data(), length);
    return kHostOk;
  }
  while (m.delivered < m.total_size && m.current_buffer < m.buffers.size()) {
    if (m.buffer_position >= m.buffer_fill[m.current_buffer]) {
      ++m.current_buffer;
      m.buffer_position = 0;
      continue;
    }
    const char* at = m.buffers[m.current_buffer].data() + m.buffer_position;
    const std::uint32_t full = static_cast<std::uint32_t>(std::strlen(at));
    length = std::min(full, length);
    std::memcpy(buffer, at, length);
    // Moves past the whole record even when less was copied: with room for 80, a record of 100
    // gives 80 bytes and the position moves by 101, so the rest does not appear as a record of its
    // own.
    m.buffer_position += full + 1;
    m.delivered += full + 1;
    return kHostOk;
  }
  return finish();
}

// Releases the records but leaves the member on the stack; free_top removes it.
int copy_member_stack::close() {
  copy_member* m = top();
  if (!m) return kHostNoMember;
  if (!m->skip_host_steps) {
    m->stream = nullptr;
    m->buffers.clear();
    m->buffer_fill.clear();
    m->delivered = 0;
  }
  m->state = 0;
  return kHostOk;
}

int copy_member_stack::free_top() {
  if (nodes_.empty()) return kHostNoMember;
  // The stack owns the member, so a pointer obtained from top is invalid after this.
  nodes_.pop_back();
  return kHostOk;
}

}  // namespace rpgcheck
