#include "rpg/rpgcheck/hostservices.h"

#include <cstring>

#include "comm/hostquery/hostquery.h"
#include "rpg/rpgcheck/copymember.h"

namespace rpgcheck {

namespace {

constexpr std::uint32_t kAliasOptions = 0x100;
constexpr std::uint32_t kFormatListOptions = 0x08800008u;
constexpr std::uint32_t kFieldListOptions = 0xFFFF0000u;
constexpr int kHostRcListOpened = 328;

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
    rc = NylRead(handle, reply.data(), static_cast<std::uint16_t>(reply.size()), &length);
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
      NylClose(handle);
      return status;
    }
  }
  NylClose(handle);
  return rc == kHostRcEndOfData ? kHostOk : host_status_code(rc);
}

}  // namespace

int check_host_object(const std::string& server, std::string& library, const std::string& file,
                      const std::string& member, int kind, std::uint32_t& attributes) {
  attributes = 0;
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
  const int rc = NylCheckObject(server.c_str(), text.c_str(), &in, &out, host_options_word(0, false, false));
  if (rc != 0) return host_status_code(rc);
  attributes = out.bits;
  out.names[0][10] = '\0';
  found_library = out.names[0];
  while (!found_library.empty() && found_library.back() == ' ') found_library.pop_back();
  return kHostOk;
}

int device_file_info(const std::string& server, std::string& library, const std::string& file,
                     std::uint16_t& lowest_response_indicator, std::uint32_t& buffer_size) {
  std::uint32_t attributes = 0;
  const int status = check_host_object(server, library, file, "", 2, attributes);
  if (status != kHostOk) return status;
  if ((attributes & kAttrDeviceFile) == 0) return kHostNotDeviceFile;
  DFIIN in{};
  std::memcpy(in.library, padded(library).data(), 10);
  std::memcpy(in.name, padded(file).data(), 10);
  DFIOUT out{};
  const int rc = NylDeviceFileInfo(server.c_str(), &in, &out, host_options_word(0, false, false));
  if (rc != 0) return host_status_code(rc);
  lowest_response_indicator = out.lowestRespInd;
  buffer_size = out.bufferSize;
  return kHostOk;
}

int file_record_formats(const std::string& server, std::string& library, const std::string& file,
                        std::vector<record_format_node>& formats) {
  std::uint32_t attributes = 0;
  const int status = check_host_object(server, library, file, "", 2, attributes);
  if (status != kHostOk) return status;
  const bool device = (attributes & kAttrDeviceFile) != 0;
  const std::string text = library + "/" + file + (device ? " RCDNAME(**********)" : " RCDNAME(*)");
  void* handle = nullptr;
  const int rc = NylOpen(server.c_str(), kQreOpenList, host_options_word(kFormatListOptions, false, false),
                         text.c_str(), &handle);
  if (rc != 0 && rc != kHostRcListOpened) {
    if (handle) NylClose(handle);
    return host_status_code(rc);
  }
  return read_list(handle, kFormatReplySize, [&](const unsigned char* reply, std::size_t size, int) {
    record_format_node node;
    if (read_format_reply(reply, size, device, node)) formats.push_back(std::move(node));
    return 0;
  });
}

int format_fields(const std::string& server, std::string& library, const std::string& file,
                  const std::string& format, std::vector<field_node>& fields, std::vector<field_node>& keys,
                  std::uint32_t& attributes) {
  int status = check_host_object(server, library, file, "", 2, attributes);
  if (status != kHostOk) return status;
  if (!is_host_name(format)) return kHostBadName;
  const bool device = (attributes & kAttrDeviceFile) != 0;
  const std::string head = library + "/" + file + " RCDNAME(" + format;
  std::string text = head + (device ? ") FLDNAME(**********)" : ") FLDNAME(*)");
  void* handle = nullptr;
  int rc = NylOpen(server.c_str(), kQreOpenList, host_options_word(kFieldListOptions, false, false), text.c_str(),
                   &handle);
  if (rc != 0 && rc != kHostRcListOpened) {
    if (handle) NylClose(handle);
    return host_status_code(rc);
  }
  status = read_list(handle, kFieldReplySize, [&](const unsigned char* reply, std::size_t size, int read_rc) {
    if (read_rc == kHostRcRecordMore && field_reply_closes_list(reply, size)) return -1;
    field_node node;
    if (read_field_reply(reply, size, false, node)) append_field(fields, std::move(node));
    return 0;
  });
  if (status != kHostOk || (attributes & kAttrKeyed) == 0) return status;
  text = head + ") FLDNAME(*) FLDTYPE(*KEY)";
  handle = nullptr;
  rc = NylOpen(server.c_str(), kQreOpenList, host_options_word(kFieldListOptions, false, false), text.c_str(),
               &handle);
  if (rc != 0 && rc != kHostRcListOpened) {
    if (handle) NylClose(handle);
    return host_status_code(rc);
  }
  return read_list(handle, kKeyReplySize, [&](const unsigned char* reply, std::size_t size, int read_rc) {
    if (read_rc != 0) return -1;
    field_node node;
    if (read_field_reply(reply, size, true, node)) keys.push_back(std::move(node));
    return 0;
  });
}

bool resolve_default_server(std::string& server_name) {
  char reply[1024] = {};  // the reply is 96 bytes; the rest is room to spare
  if (NylAlias("", kAliasOptions, reply) == 0) return false;
  reply[96] = '\0';
  std::string first(reply);
  const auto blank = first.find(' ');
  if (blank != std::string::npos) first.resize(blank);
  if (first.empty()) return false;
  server_name = first;
  return true;
}

}  // namespace rpgcheck
