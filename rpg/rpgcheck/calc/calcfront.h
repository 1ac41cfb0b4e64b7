// The part of the calculation front end that reaches the expression builder:
// recognises, in the current statement (fixed form: columns 26-35; free
// form: the first word), an operation that takes an expression, or a
// free-form assignment without an operation code, and parses its expression.
#pragma once

#include <string>

#include "rpg/rpgcheck/scan/exprbuild.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// The operation word of a free-form statement from the scan position:
// letters and "-", "(", ")", "_", "@", "#", "$", ending after the first ")".
// Gives false when the statement has no such word; else the word's position
// and length (offsets in the scanned text).
PLAT_TEST_EXPORT bool read_operation_word(int& position, int& length);

// Whether a word (upper-case, without extenders) is an operation code that
// may stand in a free-form statement.
PLAT_TEST_EXPORT bool is_free_form_operation(const std::string& word);

// Checks the expression of the current calculation statement; gives true
// when the statement was one the builder parsed. The context gives the
// current procedure's return value for RETURN; without one RETURN is left
// to the procedure checks.
PLAT_TEST_EXPORT bool check_expression_statement(expression_context& context, bool return_value_known);

}  // namespace rpgcheck
