// Copy members fetched as host records: the host status codes and request
// options the look-ups share, and the stack of copy members whose records are
// held in memory (or streamed) and handed to the statement reader one by one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/win/exports.h"

namespace rpgcheck {

// Verifier statuses of the host look-ups.
constexpr int kHostOk = 0;
constexpr int kHostLinkMissing = 1;
constexpr int kHostNoStorage = 2;
constexpr int kHostNoMember = 5;
constexpr int kHostSelfCopy = 7;
constexpr int kHostEndOfData = 13;
constexpr int kHostNotSourceFile = 14;
constexpr int kHostNotDeviceFile = 21;
constexpr int kHostOther = 90;
// A member bigger than kCopyMemberLimit bytes is refused whole.
constexpr int kHostMemberTooLarge = 91;
// A library, file or member that is not a host name is never sent.
constexpr int kHostBadName = 92;

// Host return codes the readers act on.
constexpr int kHostRcEndOfData = 260;
constexpr int kHostRcRecordMore = 388;

// The verifier status of a host return code.
PLAT_TEST_EXPORT int host_status_code(int code);

// The options word of a host request: base, 0x10 when the cache is used,
// and 0x80 as well when it is also refreshed.
PLAT_TEST_EXPORT std::uint32_t host_options_word(std::uint32_t base, bool use_cache, bool refresh_cache);

// The run's host look-up flags, taken from its options when the run starts:
// host information comes from the local cache, and the cache is refreshed
// from the host as well (only together with the first).
void set_host_cache_flags(bool use_cache, bool refresh_cache);
bool host_cache_used();
// The options word of one of the run's requests: base plus the run's cache bits.
std::uint32_t host_request_options(std::uint32_t base);
constexpr std::uint32_t kCopyMemberOptions = 0xE0000408u;
constexpr std::uint32_t kCopyMemberEditorOption = 0x20u;

// True for a host name: 1 to 10 characters, a letter, $, # or @ first, then
// letters, digits, $, #, @, _ or '.'. Special values (*LIBL) are not names.
bool is_host_name(const std::string& name);

constexpr std::uint32_t kCopyBufferBytes = 64000;
constexpr std::uint64_t kCopyMemberLimit = 32u * 1024u * 1024u;

// The record source of a member: gives a host return code (0 or 388 with a
// record in out, 260 at the end, anything else an error).
using copy_record_source = std::function<int(std::string& out)>;

struct copy_member {
  std::string qualified_name;  // LIB/FILE(MEMBER)
  std::string member;
  bool skip_host_steps = false;
  int state = 0;  // 0 not open, 2 open, 1 all records delivered
  copy_record_source stream;  // a member read straight from its request
  std::uint32_t current_buffer = 0;
  std::uint64_t total_size = 0;  // bytes held, each record with its terminator
  std::uint32_t buffer_position = 0;
  std::vector<std::vector<char>> buffers;
  std::vector<std::uint32_t> buffer_fill;
  std::uint64_t delivered = 0;
  std::string change_stamp;  // YYYYMMDDhhmmss
  std::string refusal;       // why a member was refused, for the message
};

// The member record of the main source, made by the first host look-up of a
// run and kept to its end (hostlookup.cpp); the look-ups read its options.
PLAT_TEST_EXPORT copy_member& main_member_record();

// The change stamp of a member as 14 digits.
PLAT_TEST_EXPORT std::string format_change_stamp(int year, int month, int day, int hour, int minute, int second);

class PLAT_TEST_EXPORT copy_member_stack {
public:
  // Pushes a record for LIB/FILE(MEMBER); 0, or 92 when a name is not a host
  // name (the library may be *LIBL or *CURLIB).
  int push(const std::string& library, const std::string& file, const std::string& member, bool skip_host_steps);
  // Loads the top member from source: whole into buffers sized for what is
  // read (announced is the size the open reply gave, a hint only), or, when
  // streamed is set, left to be read record by record. Status 0, 5, 91 (too
  // large: nothing kept, refusal set) or the status of a failing read.
  int load(const copy_record_source& source, std::uint64_t announced, bool streamed);
  // The next record of the top member into buffer (at most length bytes);
  // length becomes the copied size. 0, 13 at the end, or 5.
  int read(char* buffer, std::uint32_t& length);
  int close();
  int free_top();
  copy_member* top();
  std::size_t depth() const { return nodes_.size(); }

private:
  struct node {
    bool ended = false;
    std::unique_ptr<copy_member> record;
  };
  std::vector<node> nodes_;  // bottom first
};

}  // namespace rpgcheck
