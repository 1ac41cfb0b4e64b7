#include "rpg/rpgcheck/core/statuscodes.h"

#include <iterator>

namespace rpgcheck {

namespace {

const std::int32_t kCodes[] = {
    100,  101,  102,  103,  104,  112,  113,  114,  115,  121,  122,  123,  202,  211,  222,  231,  232,
    233,  299,  301,  302,  303,  304,  305,  306,  333,  401,  402,  411,  412,  413,  414,  415,  421,
    425,  426,  431,  432,  450,  451,  802,  803,  804,  805,  907,  970,  1011, 1021, 1022, 1023, 1024,
    1051, 1121, 1122, 1123, 1124, 1125, 1126, 1201, 1211, 1215, 1216, 1217, 1218, 1221, 1222, 1231, 1235,
    1251, 1255, 1261, 1271, 1281, 1282, 1284, 1285, 1286, 1287, 1299, 1331, kStatusFile, kStatusProgram,
    kStatusAll};
constexpr int kCount = static_cast<int>(std::size(kCodes));
static_assert(kCount == 83, "83 status codes");
constexpr int kFileSpecial = 80;

int first_file_index = 46;

}  // namespace

int status_code_count() { return kCount; }

int status_code_index(std::int32_t code) {
  for (int i = 0; i < kCount; ++i) {
    if (kCodes[i] == code) return i;
    if (kCodes[i] > code) return -1;
  }
  return -1;
}

int is_status_code(std::int32_t code) { return status_code_index(code) >= 0 ? 1 : 0; }

void init_first_file_index() { first_file_index = status_code_index(1011); }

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

bool is_valid_status_code(long value) { return value >= 0 && value <= kLastStatusCode; }

}  // namespace rpgcheck
