// The verifier's look-ups on the host: objects, device files, record formats
// and fields of externally described files, and the default server. Each
// gives a verifier status (host_status_code); the lists belong to the caller.
// When the run skips host steps (host_steps_skipped) each look-up asks
// nothing and gives 0 with empty answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rpg/rpgcheck/host/hostreplies.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// Sends the object check of text ("LIB/FILE(MBR)" and the like) with the
// given kind words; on success the object's attribute word and the library
// the host found it in (blanks dropped).
int ask_object_check(const std::string& server, const std::string& text, std::uint16_t check_kind,
                     std::uint16_t object_kind, std::uint32_t& attributes, std::string& found_library);

// Kind 1 a library, 2 a file, 3 a member; the library becomes the one the
// host found the object in.
PLAT_TEST_EXPORT int check_host_object(const std::string& server, std::string& library, const std::string& file,
                                       const std::string& member, int kind, std::uint32_t& attributes);
PLAT_TEST_EXPORT int device_file_info(const std::string& server, std::string& library, const std::string& file,
                                      std::uint16_t& lowest_response_indicator, std::uint32_t& buffer_size);
PLAT_TEST_EXPORT int file_record_formats(const std::string& server, std::string& library, const std::string& file,
                                         std::vector<record_format_node>& formats);
PLAT_TEST_EXPORT int format_fields(const std::string& server, std::string& library, const std::string& file,
                                   const std::string& format, std::vector<field_node>& fields, std::vector<field_node>& keys,
                                   std::uint32_t& attributes);
// Replaces server_name by the first default server; true when it did.
bool resolve_default_server(std::string& server_name);

// The length of a field of `length` digits and `decimals` decimal positions
// edited with the user-defined edit code ('5' to '9') or the edit word, as
// the host edits it. Status 0 with edited_length set; 1 no host; 24 the
// host has no such edit description; another status for other failures.
PLAT_TEST_EXPORT int host_edit_length(const std::string& server, char edit_code, int length, int decimals,
                                      const std::string& edit_word, int& edited_length);

// Text translation with the host of the run (the run's system name): 1 when
// translated (or copied unchanged when the cache serves the run), 0 when
// only copied because the run has no host translation. The handle is made
// on first use and given back by free_translation_handle at the end of a
// run.
int host_to_pc_text(const char* source, char* target, std::int16_t length, std::uint16_t ccsid);
int pc_to_host_text(const char* source, char* target, std::int16_t length, std::uint16_t ccsid);
void free_translation_handle();
// Whether the host's encoding scheme of the CCSID does not suit data of the
// type letter ('G' graphic, 'X' UCS-2): 1 does not suit (or the host cannot
// tell), 0 suits. 65535 suits graphic data without asking.
int host_ccsid_type_mismatch(const std::string& server, std::int32_t ccsid, char type_letter);

// A sort sequence table of the host (SRTSEQ, its library, LANGID): the host
// request's own return code; 0 with the 256 weights and the table's name,
// library and language as the host resolved them. A table or library that
// is neither a special value nor a host name is not sent (481, as for a
// table the host cannot give).
struct sort_sequence_answer {
  unsigned char weights[256] = {};
  std::string table, library, language;
  std::string language_value;  // the 5 characters from the language on
};
int ask_sort_sequence(const std::string& server, const std::string& table, const std::string& library,
                      const std::string& language, sort_sequence_answer& out);

// The driver's hooks at the start (1: go on) and end of a run.
int run_start_hook();
void run_end_hook();

}  // namespace rpgcheck
