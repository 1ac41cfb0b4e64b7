// The host look-ups the reader needs: the main source read from a local
// file, and /COPY members. With a local run a member is looked for as a file
// beside the sources; with a host system it is checked, opened and read on
// the host (or, in a run from the editor, from the editor's document when the
// editor holds the member open); without a system name a member cannot be had.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "rpg/rpgcheck/core/rpgstate.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// Status values of open_copy_member.
constexpr int kCopyOpened = 0;
constexpr int kCopyHostUnreachable = 1;
constexpr int kCopyNotFound = 7;
constexpr int kCopyOpenedWithNote = 14;

// Opens the local file at path for the reader; false when it cannot be read.
// A member file (a /COPY member, a description) must be a regular file of at
// most kMaxMemberBytes, and reading it stops there: a pipe, a folder or a
// device is no member, and none of them can hold the run.
constexpr std::uint64_t kMaxMemberBytes = std::uint64_t{64} << 20;
bool open_local_source(const std::string& path, open_source& source, bool member_file = false);
// Opens the member file `leaf` of `folder` as open_local_source does, for a
// look-up that tries many spellings: a folder is listed once a run, and a
// name it does not hold (or a folder that is not there) is not tried.
bool open_listed_source(const std::filesystem::path& folder, const std::string& leaf, open_source& source);
// Reads the next physical line into out (at most max bytes kept, the rest of
// a longer line dropped); false at the end or after an error.
bool read_local_line(open_source& source, std::string& out, std::size_t max);
void close_local_source(open_source& source);

// The next record of a member opened from the host (kind kInputMember), as
// read_local_line; close_member_source frees its records, drop_host_members
// those of every member still open.
PLAT_TEST_EXPORT bool read_member_line(open_source& source, std::string& out, std::size_t max);
PLAT_TEST_EXPORT void close_member_source(open_source& source);
PLAT_TEST_EXPORT void drop_host_members();
// Whether the run skips host steps, as the main source's member record
// (main_member_record, copymember.h) says.
PLAT_TEST_EXPORT bool host_steps_skipped();

// A local member file (opened into source) that is the run's listing or
// events file would be replaced by it: the source is closed and the run ends
// (with the result of that output refused) with neither output written.
void refuse_outputs_over_member(const std::string& path, open_source& source);

// Looks for a /COPY member and opens it into source (kind, path, names).
PLAT_TEST_EXPORT int open_copy_member(const std::string& library, const std::string& file,
                                      const std::string& member, open_source& source);

}  // namespace rpgcheck
