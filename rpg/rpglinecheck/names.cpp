// Name rules: which characters start and continue a name, and the name check
// of fixed columns and of directive condition names.
#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/linemessages.h"

namespace rlc {

// The scanner's class table: bit 0x1 starts a name, bit 0x2 continues one
// (the period, also a name character there, is handled by the callers).
bool is_name_start(char c) { return (state.char_classes[static_cast<unsigned char>(c)] & 0x1) != 0; }

bool is_name_char(char c) {
  return c != '.' && (state.char_classes[static_cast<unsigned char>(c)] & 0x2) != 0;
}

int check_name(const char* text, int length, bool ten_limit, bool qualified, const source_pos* where) {
  int i = 0;
  while (i < length && text[i] == ' ') ++i;
  if (i == length) return 1;
  if (i > 0 && where)
    record_message(linemsg::kNameNotLeftAdjusted, where->start, where->length, where->line, where->index, 0,
                   nullptr);
  const int first = i;
  if (!is_name_start(text[i])) return 2;
  for (++i; i < length && text[i] != ' '; ++i) {
    if (text[i] == '.') {
      // One inner period separates a qualified name.
      if (!qualified || i + 1 >= length || text[i + 1] == ' ') return 2;
      qualified = false;
      continue;
    }
    if (!is_name_char(text[i])) return 2;
  }
  if (ten_limit && i - first > 10) return 2;
  for (; i < length; ++i)
    if (text[i] != ' ') return 2;
  return 0;
}

bool is_directive_name(const char* text, int length) {
  if (length <= 0 || length > 50) return false;
  if (text[0] == '*' && length > 1) {
    ++text;
    --length;
  }
  return check_name(text, length, false, false, nullptr) == 0;
}

}  // namespace rlc
