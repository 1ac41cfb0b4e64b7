// Operation codes whose factor 2 is an extended factor 2 (a free-form
// expression that may continue on the lines below), by the text of the code.
#include "rpg/rpglinecheck/calcspec.h"

namespace rlc {

int opcode_takes_expression(const char* text, int length) {
  return opcode_takes_expression_number(find_opcode(text, length));
}

}  // namespace rlc
