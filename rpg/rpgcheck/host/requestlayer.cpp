// The host request layer's entries, bound once by name.
#include "rpg/rpgcheck/host/requestlayer.h"

#include "platform/win/library.h"
#include "rpg/rpgcheck/core/room.h"

namespace rpgcheck {

namespace {

// What a request answers when the request layer cannot be loaded.
constexpr std::int16_t kRequestFailed = QRERC_SYS_ERR;

struct request_layer {
  plat::Library library{"hostquery"};
  decltype(&IsNylServer) is_server = library.proc<decltype(&IsNylServer)>("IsNylServer");
  decltype(&NylAlias) alias = library.proc<decltype(&NylAlias)>("NylAlias");
  decltype(&NylOpen) open = library.proc<decltype(&NylOpen)>("NylOpen");
  decltype(&NylOpenGet) open_get = library.proc<decltype(&NylOpenGet)>("NylOpenGet");
  decltype(&NylEditorDocument) editor_document = library.proc<decltype(&NylEditorDocument)>("NylEditorDocument");
  decltype(&NylRead) read = library.proc<decltype(&NylRead)>("NylRead");
  decltype(&NylClose) close = library.proc<decltype(&NylClose)>("NylClose");
  decltype(&NYLRSST) sort_sequence = library.proc<decltype(&NYLRSST)>("NYLRSST");
  decltype(&NylEditWord) edit_word = library.proc<decltype(&NylEditWord)>("NylEditWord");
  decltype(&NylCheckObject) check_object = library.proc<decltype(&NylCheckObject)>("NylCheckObject");
  decltype(&NylDeviceFileInfo) device_file_info = library.proc<decltype(&NylDeviceFileInfo)>("NylDeviceFileInfo");
  decltype(&NylConnectXCB) connect_xcb = library.proc<decltype(&NylConnectXCB)>("NylConnectXCB");
  decltype(&NylGetESCSEPElements) scheme_elements = library.proc<decltype(&NylGetESCSEPElements)>("NylGetESCSEPElements");
  decltype(&NYLXCB) xcb = library.proc<decltype(&NYLXCB)>("NYLXCB");
  decltype(&NylFreeXCB) free_xcb = library.proc<decltype(&NylFreeXCB)>("NylFreeXCB");
  decltype(&NylXlate) xlate = library.proc<decltype(&NylXlate)>("NylXlate");
};

// Null when the request layer or one of its entries cannot be found.
const request_layer* layer() { return plat::boundOnce<request_layer>(); }

}  // namespace

int host_is_server(const char* server) {
  const request_layer* l = layer();
  return l ? l->is_server(server) : 0;
}

std::int16_t host_alias(const char* name, std::uint32_t flags, char* list) {
  const request_layer* l = layer();
  return l ? l->alias(name, flags, list) : 0;
}

std::int16_t host_open(const char* server, unsigned char kind, std::uint32_t flags, const char* object, void** handle) {
  const request_layer* l = layer();
  return l ? l->open(server, kind, flags, object, handle) : kRequestFailed;
}

std::int16_t host_open_get(const char* server, const char* member, const char* options, std::uint32_t flags, char* info, std::uint16_t info_size, char* lock_info, void** handle) {
  const request_layer* l = layer();
  return l ? l->open_get(server, member, options, flags, info, info_size, lock_info, handle) : kRequestFailed;
}

QuilletCONTEXT* host_editor_document(void* handle, tele*** current) {
  const request_layer* l = layer();
  return l ? l->editor_document(handle, current) : nullptr;
}

std::int16_t host_read(void* handle, void* buffer, std::uint16_t size, std::uint16_t* length) {
  const request_layer* l = layer();
  return l ? l->read(handle, buffer, size, length) : kRequestFailed;
}

std::int16_t host_close(void* handle) {
  const request_layer* l = layer();
  return l ? l->close(handle) : kRequestFailed;
}

std::int16_t host_sort_sequence(const char* server, std::uint32_t flags, RSSTPARM* record) {
  const request_layer* l = layer();
  return l ? l->sort_sequence(server, flags, record) : kRequestFailed;
}

std::int16_t host_edit_word(const char* server, EDIN* in, EDOUT* out, std::uint32_t options) {
  const request_layer* l = layer();
  return l ? l->edit_word(server, in, out, options) : kRequestFailed;
}

std::int16_t host_check_object(const char* server, const char* object_name, CHKIN* in, CHKOUT* out, std::uint32_t options) {
  const request_layer* l = layer();
  return l ? l->check_object(server, object_name, in, out, options) : kRequestFailed;
}

std::int16_t host_device_file_info(const char* server, DFIIN* in, DFIOUT* out, std::uint32_t options) {
  const request_layer* l = layer();
  return l ? l->device_file_info(server, in, out, options) : kRequestFailed;
}

std::int16_t host_connect_xcb(const char* server) {
  const request_layer* l = layer();
  return l ? l->connect_xcb(server) : kRequestFailed;
}

std::int16_t host_scheme_elements(const char* server, std::uint32_t first, std::uint32_t second, std::uint32_t* count, std::uint32_t* fourth, void* list, std::uint32_t flags) {
  const request_layer* l = layer();
  return l ? l->scheme_elements(server, first, second, count, fourth, list, flags) : kRequestFailed;
}

ServerXcb* host_xcb(const char* server) {
  const request_layer* l = layer();
  return l ? l->xcb(server) : nullptr;
}

void host_free_xcb(ServerXcb* block) {
  const request_layer* l = layer();
  if (l) l->free_xcb(block);
}

std::int16_t host_xlate(std::uint16_t options, const char* source, char* target, std::int16_t length, std::uint16_t* target_length, const ServerXcb* connection) {
  const request_layer* l = layer();
  return l ? l->xlate(options, source, target, length, target_length, connection) : kRequestFailed;
}

}  // namespace rpgcheck
