// Procedure specifications: begin and end lines of subprocedures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// Forgets the procedures of the previous run.
void reset_procedure_state();
// Handles the procedure specification that is the current statement: its
// columns, B or E, the name on an end line and the EXPORT keyword; opens and
// closes the procedure and its dictionary scope.
void handle_procedure_statement();
// At the end of the source: a procedure still open is reported at its begin
// line and closed.
void finish_procedures();
bool inside_subprocedure();
// Writes a procedure record to the intermediate output: kind 0 when the
// records of a procedure begin, kind 4 when they end.
PLAT_TEST_EXPORT void emit_procedure_record(int kind, int flag, dict_entry* prototype);
// The record of the open subprocedure, or of the main procedure when none
// is open; a begin record is flagged when the procedure has a name.
void emit_open_procedure_record(int kind);
// Whether the open subprocedure has a return value (the main procedure has none).
bool procedure_returns_value();
// The field that describes the open subprocedure's return value, or none.
dict_entry* procedure_return_value();
// The return value that the interface of an open subprocedure without a
// prototype describes (the interface stands for the prototype).
void note_interface_return_value(dict_entry* value);
// Adds a deepest MONITOR nesting to the monitor total of the current
// procedure (the open subprocedure's entry, else the main procedure's).
void add_to_monitor_total(std::uint32_t depth);
// The monitor total of a subprocedure (its prototype entry), or of the main
// procedure (none); the main procedure's stays readable after the run.
PLAT_TEST_EXPORT std::uint32_t monitor_total(dict_entry* procedure);
// Whether a procedure of that prototype begins in this module (its begin
// and end lines are not calls).
bool procedure_in_module(const dict_entry* prototype);
// The external names of the procedures the module exports, in source order.
std::vector<std::string> exported_procedure_names();

// Whether the procedure's calculations gave a return value (a part of the run
// context): the calculations set it at a RETURN with a value.
struct return_value_run {
  // Survives the end of the calculations: the procedure's end line asks it.
  bool given = false;
};
return_value_run& return_value_run_part();
// Whether a RETURN with a value was met since the last clear (the
// procedure checks clear it when a procedure begins).
bool return_value_given();
void clear_return_value_given();

}  // namespace rpgcheck
