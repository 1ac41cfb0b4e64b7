// The free-form calculation converter: turns the fixed-form calculations of
// a document into free-form statements, written with the unchanged lines to
// a new text file. The document itself is never changed. Internal to
// rpgcheck.
#pragma once

#include <functional>
#include <string>

struct QuilletCONTEXT;
struct tele;

namespace rpgcheck {

// Converts the document's lines (the selection, or the given line when
// nothing is selected, with selection_only; else the whole document) into
// the file at path. 0 when the conversion ran to its end, 1 when the user
// stopped it, 2 when the file could not be written.
int convert_calculations(const std::string& path, tele* element, QuilletCONTEXT* context, int selection_only);

// The conversion proper: read_line gives the next source line (false at the
// end), write_line takes each output line.
void convert_to_free_form(const std::function<bool(std::string&)>& read_line,
                          const std::function<void(const std::string&)>& write_line, int indent_step);

}  // namespace rpgcheck
