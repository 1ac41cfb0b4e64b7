// Records of the verifier's host requests. A member the source editor holds
// open is not fetched from the host: its open gives a request of the editor
// kind, whose records are the elements of the editor's document (unsaved
// changes included); every other request gives the host's records.
#pragma once

#include <cstdint>

namespace rpgcheck {

// The options word of a /COPY member's open: with the run's editor, 0x20
// more, so that a member the editor holds open is read from the editor.
std::uint32_t copy_member_open_options();

// True for a request whose records are the elements of an editor document.
bool editor_request(void* handle);

// The next record of an open request into buffer (at most size bytes, the
// rest of a longer one dropped): the host return code, 0 or 388 with a
// record, 260 at the end, any other a failure. An editor document gives its
// next element after the request's current one (the editor's show lines
// passed over) and moves the current element on.
int read_request_record(void* handle, char* buffer, std::uint16_t size, std::uint16_t& length);

}  // namespace rpgcheck
