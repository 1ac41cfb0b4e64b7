// The source reader's and the directives' entry points: opening the main
// source, reading lines and compile-time data records, the statement a pass
// takes, /COPY members, and the directives that decide which lines are
// read. The scanner below reaches the two it needs through the statement
// reader it is handed (scan/tokens.h). Internal to rpgcheck.
#pragma once

#include <string>

#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

int open_main_source(QuilletCONTEXT* editor, const char* source_name);
// Reads up to the next statement a pass takes (lines of other kinds are
// listed and handled on the way).
void read_next_statement();
// Lists the current line (once) with its kind.
void list_current_line();
void read_source_line();
int read_ctdata_record();
void close_current_input();
void close_all_inputs();
// The statement has been taken by its pass.
void take_statement();
// Registers the main source (source 0) for the listing and the events file.
void register_main_source();
// Makes a member found for /COPY the innermost source.
void push_source(open_source source);

// Directives.
void init_directives();
bool is_directive_line(int* column);
void process_directive(int column);
bool line_is_active();
// Whether the lines at this point are read (no /EOF in force, and no /IF or
// the innermost one's branch is taken); unlike line_is_active it looks at
// the state only.
bool lines_active();
void pop_source_conditions(int source, bool report);
bool condition_is_defined(const std::string& name);

}  // namespace rpgcheck
