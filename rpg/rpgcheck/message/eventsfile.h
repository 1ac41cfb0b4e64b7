// The verifier's events file: the diagnostics of a run by source file and
// line, read by the source editor's error list. One record a line, fields
// separated by one blank, each line ending in CR LF, the file ending in 0x1A:
//   TIMESTAMP 0 YYYYMMDDhhmmss
//   PROCESSOR 0 0 1
//   FILEID 0 <file> <line> <name length> <name> YYYYMMDDhhmmss
//   ERROR 0 <file> 1 <line> <line> <start col> <line> <end col> <id> <letter> <severity> <length> <text>
//   FILEEND 0 <file> 0
// File numbers count from 1 (the main source).
#pragma once

#include <string>
#include "platform/win/exports.h"
#include "rpg/rpgcheck/core/reports.h"

namespace rpgcheck {

// Creates the file (written under a temporary name; it takes the path's
// place when closed), writes TIMESTAMP and PROCESSOR. A file that cannot be
// created sets worst_message_level to 50 and the run writes no record.
PLAT_TEST_EXPORT void open_events_file(const std::string& path, bool local_source, const std::string& source_name,
                                       const std::string& host_system, bool managed);

// write_fileid_record, the record of a source that opens, is declared in
// core/reports.h.

// A /COPY member ends.
PLAT_TEST_EXPORT void write_fileend_record(int file_number, long);

void write_error_record(int file_number, long statement_line, long start_line, long start_column,
                        long end_line, long end_column, const std::string& id, char severity_letter,
                        int severity, const std::string& text);

// Writes the end byte, closes the file and puts it in place.
PLAT_TEST_EXPORT void close_events_file();
// Drops what was written: the earlier file stays as it was.
void discard_events_file();

// True from a successful open until a failed write or the close.
PLAT_TEST_EXPORT bool events_file_open();
// Whether the run's events file was put in its place whole.
bool events_file_written();

// Writes one formatted record as it is.
void write_events_line(const std::string& text);

}  // namespace rpgcheck
