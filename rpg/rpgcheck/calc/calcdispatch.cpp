// Checks of single operations that no module gives yet: each does nothing,
// so that the analysis runs whole while the modules of the operation checks
// are built; a module that defines one replaces the default.
#include "rpg/rpgcheck/calc/calcanalysis.h"

namespace rpgcheck {

// The weak attribute is a GCC and Clang extension: when another object file defines the same
// function without it, the linker takes that one and reports no duplicate. The parameter types are
// part of the C++ symbol, so a replacement must sit in namespace rpgcheck with exactly this
// signature. With other parameters it becomes a separate overload, and the empty body stays in use
// without a word from the linker.
__attribute__((weak)) void reset_scope_checks() {}
__attribute__((weak)) void check_arith_operands() {}
__attribute__((weak)) void check_arith_float() {}
__attribute__((weak)) void remember_div() {}
__attribute__((weak)) void check_mvr() {}
__attribute__((weak)) void check_zadd() {}
__attribute__((weak)) void check_sqrt_xfoot() {}
// The one default that gives a result: 0, whatever entries and number come in. The parameters have
// no names because the body reads none of them, so null entries make no difference here.
__attribute__((weak)) int check_half_adjust(dict_entry*, dict_entry*, dict_entry*, int) { return 0; }
__attribute__((weak)) void check_movea() {}
__attribute__((weak)) void check_mhhzo() {}
__attribute__((weak)) void check_mhlzo() {}
__attribute__((weak)) void check_mlhzo() {}
__attribute__((weak)) void check_mllzo() {}
__attribute__((weak)) void check_bit_operation() {}
__attribute__((weak)) void check_testn_testz() {}
__attribute__((weak)) void check_adddur() {}
__attribute__((weak)) void check_subdur() {}
__attribute__((weak)) void check_extrct() {}
__attribute__((weak)) void check_test() {}
__attribute__((weak)) void check_time() {}
__attribute__((weak)) void check_move() {}
__attribute__((weak)) void check_cat() {}
__attribute__((weak)) void check_check() {}
__attribute__((weak)) void check_scan() {}
__attribute__((weak)) void check_subst() {}
__attribute__((weak)) void check_xlate() {}
// The int belongs to the symbol, here as in check_cab and check_cas: a replacement written without
// it does not displace this body.
__attribute__((weak)) void check_compare_operands(int) {}
__attribute__((weak)) void check_float_all_literal() {}
__attribute__((weak)) void check_cab(int) {}
__attribute__((weak)) void check_cas(int) {}
__attribute__((weak)) void push_group() {}
__attribute__((weak)) void inherit_group_error() {}
__attribute__((weak)) void check_end() {}
__attribute__((weak)) void check_do() {}
__attribute__((weak)) void begin_subroutine() {}
__attribute__((weak)) void check_endsr() {}
__attribute__((weak)) void check_exsr() {}
__attribute__((weak)) void check_goto() {}
__attribute__((weak)) void check_eval_expression() {}
__attribute__((weak)) void check_logical_expression() {}
__attribute__((weak)) void check_callp() {}
__attribute__((weak)) void check_return() {}
__attribute__((weak)) void check_on_error() {}
__attribute__((weak)) void check_clear() {}
__attribute__((weak)) void check_reset() {}
__attribute__((weak)) void check_occur() {}
__attribute__((weak)) void check_lookup() {}
__attribute__((weak)) void check_sorta() {}
__attribute__((weak)) void check_alloc() {}
__attribute__((weak)) void check_dealloc() {}
__attribute__((weak)) void check_call() {}
__attribute__((weak)) void check_callb() {}
__attribute__((weak)) void check_define() {}
__attribute__((weak)) void check_debug() {}
__attribute__((weak)) void check_dsply() {}
__attribute__((weak)) void check_dump() {}
__attribute__((weak)) void check_except() {}
__attribute__((weak)) void check_data_area_op() {}
__attribute__((weak)) void check_unlock() {}
__attribute__((weak)) void check_commit() {}
__attribute__((weak)) void check_post() {}
__attribute__((weak)) void check_device_operand() {}
// A replacement kept in a static library needs something else to pull its object file in: a
// reference already met by a weak definition does not make the linker search an archive.
__attribute__((weak)) void check_file_operation_operands(dict_entry*, dict_entry*) {}

}  // namespace rpgcheck
