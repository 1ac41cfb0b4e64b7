// Operation codes whose factor 2 is an extended factor 2 (a free-form
// expression that may continue on the lines below).
#include <algorithm>
#include <cstring>

#include "rpg/rpglinecheck/checkstate.h"

namespace rlc {

int opcode_takes_expression(const char* text, int length) {
  static const char* const kExpressionOpcodes[] = {"CALLP", "DOU",  "DOW",      "ELSEIF", "EVAL",
                                                   "EVALR", "FOR",  "IF",       "ON-ERROR", "RETURN",
                                                   "WHEN"};
  if (length <= 0 || length > 11) return 0;
  char name[12];
  for (int i = 0; i < length; ++i) name[i] = upper_char(text[i]);
  name[length] = 0;
  return std::any_of(std::begin(kExpressionOpcodes), std::end(kExpressionOpcodes),
                     [&](const char* op) { return std::strcmp(op, name) == 0; })
             ? 1
             : 0;
}

}  // namespace rlc
