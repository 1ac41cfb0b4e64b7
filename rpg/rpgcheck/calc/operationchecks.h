// What the calculation front end calls of the checks of single operations,
// which stand above the calculations (op/opchecks.cpp defines it).
// Internal to rpgcheck.
#pragma once

namespace rpgcheck {

struct calc_operand_state;

// The checks of the statement just read. previous is the operation of the
// statement before it; open_group the operation that opened the innermost
// group still open (0 none; a CAS group counts while it is open).
void check_statement_operation(calc_operand_state& s, int previous, int open_group);

}  // namespace rpgcheck
