// Framed information blocks of the listing (a /COPY member that was
// included, a data area, match fields, the alternate collating sequence, a
// pair of names, a one-line note) and the table of /COPY members. Each block
// first lists the messages pending under the current statement, and nothing
// is written without a listing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "platform/win/exports.h"

namespace rpgcheck {

// The /COPY member block (only with *SHOWCPY).
struct copy_member_info {
  std::string name_entry;  // the member's 10-character name entry
  std::string library, file, member;
  std::string changed;     // change date and time fields
  std::string text;        // the member's text, or blank
  int source_id = 0;
};
PLAT_TEST_EXPORT void list_copy_member_block(const copy_member_info& member);
// The change date and time fields of a change stamp YYYYMMDDhhmmss, as
// "YY/MM/DD  hh:mm:ss"; blank when the stamp is not 14 digits.
PLAT_TEST_EXPORT std::string change_fields(const std::string& stamp);
void list_data_area_block(const std::string& name, int source_id);

// The external description of a data structure (with *EXPDDS): the
// structure's name, then framed its file, record format and format text
// (the text line only when there is one). Pending messages are left
// pending: they belong to the generated lines that follow.
void list_external_ds_block(const std::string& ds_name, const std::string& file, const std::string& format,
                            const std::string& format_text, int source_id);

// The external description of a file or of one of its record formats (with
// *EXPDDS): the program's name of the file or of the record, the external
// file, its library, the record formats (each on a line of its own) and,
// for a record, the format's text below its name.
struct external_heading {
  bool record = false;
  std::string program_name;
  std::string file, library;
  std::vector<std::string> formats;
  std::string format_text;
};
void list_external_heading_block(const external_heading& heading, int source_id);

// Match fields M1-M9: length 0 when the level is not used; data_class 'D',
// 'T' or 'Z' for a date, time or timestamp, else blank.
struct match_field {
  int length;
  char data_class;
};
void list_match_fields_block(const match_field (&levels)[9], int source_id);

// The alternate collating sequence (256-byte table), with its title when asked.
PLAT_TEST_EXPORT void list_altseq_block(const unsigned char* table, bool with_title);
// The sort sequence and language the run uses: the SRTSEQ setting and its
// library, the language identifier, the job's sequence when the setting is
// *JOB, and the 5-character language value the host gave.
struct sort_sequence_listing {
  std::string setting, library, language;
  std::string job_table, job_library;
  std::string language_value;
};
void list_sort_sequence_block(const sort_sequence_listing& shown);
// Two names of an item (kind 2 selects the second pair of labels).
void list_name_pair_block(int kind, const std::string& first, const std::string& second);
// A one-line note (RNT2500, RNT2501 or RNT2514).
PLAT_TEST_EXPORT void list_note_block(std::uint32_t message);

// The table of /COPY members (when more than one source was opened).
PLAT_TEST_EXPORT void list_copy_member_table();

}  // namespace rpgcheck
