// The source editor's entries the verifier calls, bound by name in the
// editor's library on the first call. Only a run from the editor calls
// them, and the editor has its library loaded by then; a command-line run
// never loads the editor or the window system it brings along.
#pragma once

#include "editor/editorcore.h"

namespace rpgcheck {

// Each answers as the editor entry of the same name would; when the
// editor's library cannot be bound, as for a failed call (no text, no
// line, kEditNotAvailable; no stop asked).
int edit_query_text(QuilletCONTEXT* context, tele* element, unsigned short* length, char** text);
int edit_is_show_line(tele* element);
long edit_query_line_number(QuilletCONTEXT* context, tele* element);
int edit_invoke_command(QuilletCONTEXT* context, tele* element, const char* command, const char* parameter);
void* edit_query_current_view(QuilletCONTEXT* context);
int edit_query_text_selection(QuilletCONTEXT* context, tele** first, unsigned short* first_column, tele** last,
                              unsigned short* last_column);
int edit_display_message(QuilletCONTEXT* context, const char* text);
long edit_init_query_stop(volatile long** slot);

}  // namespace rpgcheck
