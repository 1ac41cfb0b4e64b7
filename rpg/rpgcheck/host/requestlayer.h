// The host request layer's entries the verifier calls, bound by name on the
// first question for a host: a local run loads neither the request layer
// nor the window system it brings along. Internal to the host room.
#pragma once

#include "comm/hostquery/hostquery.h"

namespace rpgcheck {

// Each answers as the request of the same name would; when the request
// layer cannot be loaded, as a request that failed (QRERC_SYS_ERR, no
// server, no translation, no document).
int host_is_server(const char* server);
std::int16_t host_alias(const char* name, std::uint32_t flags, char* list);
std::int16_t host_open(const char* server, unsigned char kind, std::uint32_t flags, const char* object,
                       void** handle);
std::int16_t host_open_get(const char* server, const char* member, const char* options, std::uint32_t flags,
                           char* info, std::uint16_t info_size, char* lock_info, void** handle);
QuilletCONTEXT* host_editor_document(void* handle, tele*** current);
std::int16_t host_read(void* handle, void* buffer, std::uint16_t size, std::uint16_t* length);
std::int16_t host_close(void* handle);
std::int16_t host_sort_sequence(const char* server, std::uint32_t flags, RSSTPARM* record);
std::int16_t host_edit_word(const char* server, EDIN* in, EDOUT* out, std::uint32_t options);
std::int16_t host_check_object(const char* server, const char* object_name, CHKIN* in, CHKOUT* out,
                               std::uint32_t options);
std::int16_t host_device_file_info(const char* server, DFIIN* in, DFIOUT* out, std::uint32_t options);
std::int16_t host_connect_xcb(const char* server);
std::int16_t host_scheme_elements(const char* server, std::uint32_t first, std::uint32_t second,
                                  std::uint32_t* count, std::uint32_t* fourth, void* list, std::uint32_t flags);
ServerXcb* host_xcb(const char* server);
void host_free_xcb(ServerXcb* block);
std::int16_t host_xlate(std::uint16_t options, const char* source, char* target, std::int16_t length,
                        std::uint16_t* target_length, const ServerXcb* connection);

}  // namespace rpgcheck
