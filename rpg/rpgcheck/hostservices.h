// The verifier's look-ups on the host: objects, device files, record formats
// and fields of externally described files, and the default server. Each
// gives a verifier status (host_status_code); the lists belong to the caller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rpg/rpgcheck/hostreplies.h"

namespace rpgcheck {

// Sends the object check of text ("LIB/FILE(MBR)" and the like) with the
// given kind words; on success the object's attribute word and the library
// the host found it in (blanks dropped).
int ask_object_check(const std::string& server, const std::string& text, std::uint16_t check_kind,
                     std::uint16_t object_kind, std::uint32_t& attributes, std::string& found_library);

// Kind 1 a library, 2 a file, 3 a member; the library becomes the one the
// host found the object in.
int check_host_object(const std::string& server, std::string& library, const std::string& file,
                      const std::string& member, int kind, std::uint32_t& attributes);
int device_file_info(const std::string& server, std::string& library, const std::string& file,
                     std::uint16_t& lowest_response_indicator, std::uint32_t& buffer_size);
int file_record_formats(const std::string& server, std::string& library, const std::string& file,
                        std::vector<record_format_node>& formats);
int format_fields(const std::string& server, std::string& library, const std::string& file,
                  const std::string& format, std::vector<field_node>& fields, std::vector<field_node>& keys,
                  std::uint32_t& attributes);
// Replaces server_name by the first default server; true when it did.
bool resolve_default_server(std::string& server_name);

}  // namespace rpgcheck
