// Field-description records of lists in field-data form.
#include "comm/hostquery/request/requestitems.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Converts `size` bytes at `at` in place, as far as the record reaches.
void fixedText(unsigned char* record, std::size_t length, std::size_t at, std::size_t size,
               const ServerXcb* connection) {
  if (at >= length) return;
  size = std::min(size, length - at);
  const std::string text =
      fromHostText(std::string_view(reinterpret_cast<const char*>(record + at), size), connection);
  std::memcpy(record + at, text.data(), std::min(size, text.size()));
}

// A NUL-terminated text of at most `room` bytes; false when it has no
// terminator within its room (or within the record).
bool terminatedText(unsigned char* record, std::size_t length, std::size_t at, std::size_t room,
                    const ServerXcb* connection) {
  if (at >= length) return false;
  room = std::min(room, length - at);
  const auto* end = static_cast<const unsigned char*>(std::memchr(record + at, 0, room));
  fixedText(record, length, at, end ? std::size_t(end - (record + at)) : room, connection);
  return end != nullptr;
}

void numbers(unsigned char* record, std::size_t length, std::size_t at, int count) {
  for (int i = 0; i < count && at + 2 * i + 2 <= length; ++i) {
    const uint16_t v = getU2BigEndian(record + at + 2 * i);
    std::memcpy(record + at + 2 * i, &v, 2);
  }
}

}  // namespace

int16_t QreConvertFieldRecord(uint32_t mask, unsigned char* record, std::size_t length,
                              const ServerXcb* connection) {
  namespace f = fieldrecord;
  if (!record) return QRERC_PROG_ERR;
  bool converted = true;
  fixedText(record, length, f::kName, 11, connection);
  fixedText(record, length, f::kRecord, 11, connection);
  fixedText(record, length, f::kType, 1, connection);
  converted = terminatedText(record, length, f::kText, f::kTextRoom, connection) && converted;
  numbers(record, length, f::kNumbers, 5);
  if (mask & f::kExtended) {
    std::size_t grows = 0;
    if ((mask & f::kTailGrows) && f::kMoreNumbers + 4 <= length)
      grows = std::size_t(getU2BigEndian(record + f::kMoreNumbers + 2)) + getU2BigEndian(record + f::kMoreNumbers);
    numbers(record, length, f::kMoreNumbers, 9);
    fixedText(record, length, f::kCode, 4, connection);
    converted = terminatedText(record, length, f::kMoreText, f::kMoreTextRoom, connection) && converted;
    fixedText(record, length, f::kTail, f::kTailBase + grows, connection);
  }
  return converted ? int16_t{0} : int16_t{QRERC_SOFT_XLATE_ERR};
}
