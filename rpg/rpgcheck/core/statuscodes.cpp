/*
 * Gives every status code an index, the listed codes first and the three special words after them,
 * and marks codes in byte sets by that index. mark_status_codes splits the listed codes into
 * program and file codes at first_file_index, which init_first_file_index therefore has to set
 * beforehand.
 */
#include "rpg/rpgcheck/core/statuscodes.h"

#include <algorithm>
#include <iterator>

namespace rpgcheck {

namespace {

// The special words follow the listed codes in the table.
const std::int32_t kSpecials[] = {kStatusFile, kStatusProgram, kStatusAll};
constexpr int kFileSpecial = rpglang::kListedStatusCodeCount;
constexpr int kCount = kFileSpecial + static_cast<int>(std::size(kSpecials));
static_assert(kCount == 83, "83 status codes");

int first_file_index = 46;

}  // namespace

int status_code_count() { return kCount; }

int status_code_index(std::int32_t code) {
  const int listed = rpglang::listed_status_code_index(code);
  if (listed >= 0) return listed;
  const auto* special = std::find(std::begin(kSpecials), std::end(kSpecials), code);
  // With 80 listed codes, *FILE, *PROGRAM and *ALL get 80, 81 and 82.
  return special != std::end(kSpecials) ? kFileSpecial + static_cast<int>(special - std::begin(kSpecials)) : -1;
}

int is_status_code(std::int32_t code) { return status_code_index(code) >= 0 ? 1 : 0; }

void init_first_file_index() { first_file_index = status_code_index(1011); }

// Both sets need 83 bytes. With first_file_index at 46, *FILE marks its own index 80 and then 46
// to 79; an unknown code marks nothing.
void mark_status_codes(std::uint8_t* a, std::uint8_t* b, std::int32_t code) {
  auto mark = [&](int i) {
    a[i] = 1;
    b[i] = 1;
  };
  const int own = status_code_index(code);
  if (own >= 0) mark(own);
  if (code == kStatusFile)
    for (int i = first_file_index; i < kFileSpecial; ++i) mark(i);
  if (code == kStatusProgram)
    for (int i = 0; i < first_file_index; ++i) mark(i);
  if (code == kStatusAll)
    for (int i = 0; i < kCount; ++i) mark(i);
}

// A number names a listed code only: the special words have no number of their own.
bool is_valid_status_code(long value) {
  return value >= 0 && value < kStatusFile && is_status_code(static_cast<std::int32_t>(value)) != 0;
}

}  // namespace rpgcheck
