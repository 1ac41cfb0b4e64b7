#include "rpg/rpgcheck/host/hostservices.h"

#include <algorithm>
#include <cstring>

#include "comm/hostquery/hostquery.h"
#include "rpg/rpgcheck/host/requestlayer.h"
#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/host/heldmembers.h"
#include "rpg/rpgcheck/host/hostlookup.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

constexpr std::uint32_t kAliasOptions = 0x100;
constexpr std::uint32_t kFormatListOptions = 0x08800008u;
constexpr std::uint32_t kFieldListOptions = 0xFFFF0000u;
constexpr int kHostRcListOpened = 328;
// The host's answer for a sort sequence it cannot give; also given for a
// table or library name that is not fit to be sent.
constexpr int kHostRcSequenceUnusable = 481;
// The function character of an edited text (the other, "3", lists the job's
// edit descriptions).
constexpr char kEditTextFunction = '1';
// Encoding schemes of double-byte EBCDIC and of UCS-2 data.
constexpr std::uint32_t kSchemeDoubleByte = 0x1200;
constexpr std::uint32_t kSchemeUcs2 = 0x7200;
constexpr std::uint32_t kElementRoom = 32;

// The translation of the run's host, made on first use.
ServerXcb* translation = nullptr;
bool translation_asked = false;

int translate(std::uint16_t direction, const char* source, char* target, std::int16_t length) {
  const std::string& server = state().system_name;
  if (!translation_asked && server != "LOCAL" && !server.empty()) {
    translation = host_xcb(server.c_str());
    translation_asked = translation != nullptr;
  }
  const auto n = static_cast<std::size_t>(length > 0 ? length : 0);
  // Text from the local cache is already in the workstation's code page.
  if (host_cache_used()) {
    if (n) std::memmove(target, source, n);
    return 1;
  }
  if (translation == nullptr) {
    if (n) std::memmove(target, source, n);
    return 0;
  }
  std::uint16_t room = static_cast<std::uint16_t>(n);
  return host_xlate(direction, source, target, length, &room, translation) == 0 ? 1 : 0;
}

std::string padded(const std::string& name) {
  std::string out = name.substr(0, 10);
  out.resize(10, ' ');
  return out;
}

// Reads every reply of an open list; accept tells whether a reply is taken
// (false ends the list), each reply of `size` bytes at most.
template <typename Take>
int read_list(void* handle, std::size_t size, Take take) {
  std::vector<unsigned char> reply(size);
  int rc = 0;
  for (;;) {
    std::uint16_t length = 0;
    std::memset(reply.data(), 0, reply.size());
    rc = read_request_record(handle, reinterpret_cast<char*>(reply.data()), static_cast<std::uint16_t>(reply.size()),
                             length);
    if (rc != 0 && rc != kHostRcRecordMore) break;
    // A reply longer than its buffer cannot be; a shorter one is read as far
    // as it goes.
    const std::size_t got = length > reply.size() ? reply.size() : length;
    const int status = take(reply.data(), got, rc);
    if (status < 0) {
      rc = kHostRcEndOfData;
      break;
    }
    if (status > 0) {
      host_close(handle);
      return status;
    }
  }
  host_close(handle);
  return rc == kHostRcEndOfData ? kHostOk : host_status_code(rc);
}

}  // namespace

int check_host_object(const std::string& server, std::string& library, const std::string& file,
                      const std::string& member, int kind, std::uint32_t& attributes) {
  attributes = 0;
  if (host_steps_skipped()) return kHostOk;
  std::string text;
  if (const int status = host_object_text(kind, library, file, member, text); status != kHostOk) return status;
  std::string found;
  const int status = ask_object_check(server, text, 2, 1, attributes, found);
  if (status == kHostOk && !found.empty()) library = found;
  return status;
}

int ask_object_check(const std::string& server, const std::string& text, std::uint16_t check_kind,
                     std::uint16_t object_kind, std::uint32_t& attributes, std::string& found_library) {
  attributes = 0;
  found_library.clear();
  CHKIN in{1, 1, check_kind, object_kind};
  CHKOUT out{};
  const int rc = host_check_object(server.c_str(), text.c_str(), &in, &out, host_request_options(0));
  if (rc != 0) return host_status_code(rc);
  attributes = out.bits;
  out.names[0][10] = '\0';
  found_library = out.names[0];
  while (!found_library.empty() && found_library.back() == ' ') found_library.pop_back();
  return kHostOk;
}

int device_file_info(const std::string& server, std::string& library, const std::string& file,
                     std::uint16_t& lowest_response_indicator, std::uint32_t& buffer_size) {
  if (host_steps_skipped()) return kHostOk;
  std::uint32_t attributes = 0;
  const int status = check_host_object(server, library, file, "", 2, attributes);
  if (status != kHostOk) return status;
  if ((attributes & kAttrDeviceFile) == 0) return kHostNotDeviceFile;
  DFIIN in{};
  std::memcpy(in.library, padded(library).data(), 10);
  std::memcpy(in.name, padded(file).data(), 10);
  DFIOUT out{};
  const int rc = host_device_file_info(server.c_str(), &in, &out, host_request_options(0));
  if (rc != 0) return host_status_code(rc);
  lowest_response_indicator = out.lowestRespInd;
  buffer_size = out.bufferSize;
  return kHostOk;
}

int file_record_formats(const std::string& server, std::string& library, const std::string& file,
                        std::vector<record_format_node>& formats) {
  if (host_steps_skipped()) return kHostOk;
  std::uint32_t attributes = 0;
  const int status = check_host_object(server, library, file, "", 2, attributes);
  if (status != kHostOk) return status;
  const bool device = (attributes & kAttrDeviceFile) != 0;
  const std::string text = library + "/" + file + (device ? " RCDNAME(**********)" : " RCDNAME(*)");
  void* handle = nullptr;
  const int rc = host_open(server.c_str(), kQreOpenList, host_request_options(kFormatListOptions),
                         text.c_str(), &handle);
  if (rc != 0 && rc != kHostRcListOpened) {
    if (handle) host_close(handle);
    return host_status_code(rc);
  }
  return read_list(handle, kFormatReplySize, [&](const unsigned char* reply, std::size_t size, int) {
    record_format_node node;
    if (read_format_reply(reply, size, device, node)) formats.push_back(std::move(node));
    return 0;
  });
}

namespace {

// Opens a field list; a list the host answers as empty (a format of
// constants alone has no fields) leaves `handle` null with status 0.
int open_field_list(const std::string& server, const std::string& text, void*& handle) {
  handle = nullptr;
  const int rc =
      host_open(server.c_str(), kQreOpenList, host_request_options(kFieldListOptions), text.c_str(), &handle);
  if (rc == 0 || rc == kHostRcListOpened) return kHostOk;
  if (handle) host_close(handle);
  handle = nullptr;
  return rc == QRERC_NULL_LIST ? kHostOk : host_status_code(rc);
}

}  // namespace

int format_fields(const std::string& server, std::string& library, const std::string& file,
                  const std::string& format, std::vector<field_node>& fields, std::vector<field_node>& keys,
                  std::uint32_t& attributes) {
  attributes = 0;
  if (host_steps_skipped()) return kHostOk;
  int status = check_host_object(server, library, file, "", 2, attributes);
  if (status != kHostOk) return status;
  if (!is_host_name(format)) return kHostBadName;
  const bool device = (attributes & kAttrDeviceFile) != 0;
  const std::string head = library + "/" + file + " RCDNAME(" + format;
  std::string text = head + (device ? ") FLDNAME(**********)" : ") FLDNAME(*)");
  void* handle = nullptr;
  status = open_field_list(server, text, handle);
  if (status != kHostOk || handle == nullptr) return status;
  status = read_list(handle, kFieldReplySize, [&](const unsigned char* reply, std::size_t size, int read_rc) {
    if (read_rc == kHostRcRecordMore && field_reply_closes_list(reply, size)) return -1;
    field_node node;
    if (read_field_reply(reply, size, false, node)) append_field(fields, std::move(node));
    return 0;
  });
  if (status != kHostOk || (attributes & kAttrKeyed) == 0) return status;
  text = head + ") FLDNAME(*) FLDTYPE(*KEY)";
  handle = nullptr;
  status = open_field_list(server, text, handle);
  if (status != kHostOk || handle == nullptr) return status;
  return read_list(handle, kKeyReplySize, [&](const unsigned char* reply, std::size_t size, int read_rc) {
    if (read_rc != 0) return -1;
    field_node node;
    if (read_field_reply(reply, size, true, node)) keys.push_back(std::move(node));
    return 0;
  });
}

int host_edit_length(const std::string& server, char edit_code, int length, int decimals,
                     const std::string& edit_word, int& edited_length) {
  edited_length = length;
  if (host_steps_skipped()) return kHostOk;
  EDIN in{};
  in.value = 0;
  in.first = static_cast<std::int16_t>(length);
  in.second = static_cast<std::int16_t>(decimals);
  in.function = kEditTextFunction;
  in.editCode = edit_code;
  // A blank, then the edit word when one is given.
  const std::string rest = " " + edit_word.substr(0, sizeof in.text - 2);
  std::memcpy(in.text, rest.c_str(), rest.size() + 1);
  EDOUT out{};
  const int rc = host_edit_word(server.c_str(), &in, &out, host_request_options(0));
  if (rc != 0) return host_status_code(rc);
  // The answer is the edited text; its length is what the caller needs.
  if (out.length < 0 || out.length > 256) return kHostOther;
  edited_length = out.length;
  return kHostOk;
}

int host_to_pc_text(const char* source, char* target, std::int16_t length, std::uint16_t) {
  return translate(1, source, target, length);
}

int pc_to_host_text(const char* source, char* target, std::int16_t length, std::uint16_t) {
  return translate(0, source, target, length);
}

void free_translation_handle() {
  if (translation != nullptr) host_free_xcb(translation);
  translation = nullptr;
  translation_asked = false;
}

int host_ccsid_type_mismatch(const std::string& server, std::int32_t ccsid, char type_letter) {
  if (ccsid == 65535 && type_letter == 'G') return 0;
  // The query needs the server's connection, which the run may not have
  // made yet.
  if (host_is_server(server.c_str()) && host_connect_xcb(server.c_str()) != 0) return 1;
  std::uint32_t count = kElementRoom, scheme = 0;
  std::uint32_t elements[kElementRoom] = {};
  if (host_scheme_elements(server.c_str(), static_cast<std::uint32_t>(ccsid), kElementRoom, &count, &scheme, elements,
                           0) != 0)
    return 1;
  if (type_letter == 'G') return scheme == kSchemeDoubleByte ? 0 : 1;
  if (type_letter == 'X') return scheme == kSchemeUcs2 ? 0 : 1;
  return 0;
}

int ask_sort_sequence(const std::string& server, const std::string& table, const std::string& library,
                      const std::string& language, sort_sequence_answer& out) {
  const bool special_table = !table.empty() && table[0] == '*' && table.size() <= 10;
  const bool plain_library = library.empty() || library == "*LIBL" || library == "*CURLIB";
  if ((!special_table && !is_host_name(table)) || (!plain_library && !is_host_name(library)) ||
      language.size() > 10)
    return kHostRcSequenceUnusable;
  // The receiver: four numbers, then the host's data: 22 bytes, the table
  // name, library and language (10, 10 and 3 characters), 2 bytes, and the
  // 256 weights.
  constexpr std::size_t kReceiverSize = 320, kTableAt = 38, kLibraryAt = 48, kLanguageAt = 58, kWeightsAt = 63;
  unsigned char receiver[kReceiverSize] = {};
  const std::uint32_t size = kReceiverSize;
  std::memcpy(receiver, &size, sizeof size);
  RSSTPARM record{};
  record.receiver = receiver;
  record.receiverLength = kReceiverSize;
  record.ccsid = 65535;
  auto put = [](char* field, std::size_t width, const std::string& text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(text.size(), width));
  };
  put(record.table, sizeof record.table, table);
  put(record.library, sizeof record.library, special_table ? std::string() : library);
  put(record.language, sizeof record.language, language);
  put(record.format, sizeof record.format, "RSST0100");
  const int rc = host_sort_sequence(server.c_str(), host_request_options(0), &record);
  if (rc != 0) return rc;
  std::memcpy(out.weights, receiver + kWeightsAt, sizeof out.weights);
  auto field = [&](std::size_t at, std::size_t width) {
    std::string t(reinterpret_cast<const char*>(receiver + at), width);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  };
  out.table = field(kTableAt, 10);
  out.library = field(kLibraryAt, 10);
  out.language = field(kLanguageAt, 3);
  out.language_value = field(kLanguageAt, 5);
  return 0;
}

int run_start_hook() { return 1; }
void run_end_hook() {}

bool resolve_default_server(std::string& server_name) {
  char reply[1024] = {};  // the reply is 96 bytes; the rest is room to spare
  if (host_alias("", kAliasOptions, reply) == 0) return false;
  reply[96] = '\0';
  std::string first(reply);
  const auto blank = first.find(' ');
  if (blank != std::string::npos) first.resize(blank);
  if (first.empty()) return false;
  server_name = first;
  return true;
}

}  // namespace rpgcheck
