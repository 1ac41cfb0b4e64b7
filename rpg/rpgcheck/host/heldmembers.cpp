#include "rpg/rpgcheck/host/heldmembers.h"

#include <algorithm>
#include <cstring>

#include "comm/hostquery/hostquery.h"
#include "rpg/rpgcheck/host/requestlayer.h"
#include "editor/editorcore.h"
#include "rpg/rpgcheck/core/editorcalls.h"
#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

std::uint32_t copy_member_open_options() {
  std::uint32_t options = host_request_options(kCopyMemberOptions);
  if (current_editor_context()) options |= kCopyMemberEditorOption;
  return options;
}

bool editor_request(void* handle) { return host_editor_document(handle, nullptr) != nullptr; }

int read_request_record(void* handle, char* buffer, std::uint16_t size, std::uint16_t& length) {
  tele** current = nullptr;
  QuilletCONTEXT* document = host_editor_document(handle, &current);
  if (!document) return host_read(handle, buffer, size, &length);
  length = 0;
  tele* next = *current ? (*current)->next : (document->document ? document->document->head.next : nullptr);
  while (next && edit_is_show_line(next)) next = next->next;
  if (!next) return kHostRcEndOfData;
  *current = next;
  unsigned short got = 0;
  char* text = nullptr;
  // An element the editor cannot give is a failed read, never an empty line.
  if (edit_query_text(document, next, &got, &text) != 0 || (!text && got != 0)) return QRERC_SYS_ERR;
  length = std::min<std::uint16_t>(got, size);
  if (length) std::memcpy(buffer, text, length);
  return 0;
}

}  // namespace rpgcheck
