// The end-of-run part of the operations whose factor 2 is an expression:
// an expression that named an operand no definition had reached when its
// statement was read is judged now, once, with the whole source's
// definitions known. Expressions judged when read are not judged again.
#include <cstdint>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/calc/exprcheck.h"

namespace rpgcheck {

namespace {

// The status of the statement's waiting expression (-1 none waited); an
// error marks the expression so that no later check reports it again.
int check_expression() {
  calc_now& c = current_calc();
  const int status = analyse_deferred_expression(c.statement);
  if (status == 2) set_calc_error(calc_error::kExpression);
  return status;
}

}  // namespace

void check_eval_expression() {
  if (!calc_has_error(calc_error::kExpression)) check_expression();
}

void check_logical_expression() {
  if (!calc_has_error(calc_error::kExpression)) check_expression();
}

void check_callp() {
  if (!calc_has_error(calc_error::kExpression)) check_expression();
}

void check_on_error() {
  add_on_error_entry();
  if (!calc_has_error(calc_error::kExpression)) check_expression();
}

// RETURN: the value of a procedure that returns one.
int check_return_expression() {
  return calc_has_error(calc_error::kExpression) ? -1 : check_expression();
}

}  // namespace rpgcheck
