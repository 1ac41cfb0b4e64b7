// The checker's three operations under their own names: rpglinecheck
// exports them as its entries (exports.cpp); a library that checks a
// language built on this one links the object library rpglinecheckcore and
// calls them itself, with a text filter of its own.
#pragma once

#include "editor/editorcore.h"

// The result record (rpglinecheck.h); declared here alone, so that a library
// with entries of the same names can include this header.
struct check_result;

namespace rlc {

// Rewrites the blank-padded columns 1 to `count` of `line` of `document` in
// place before the checker reads them (the filter keeps every column where
// it stands; it may read the lines above through the editor).
using text_filter = void (*)(char* columns, int count, QuilletCONTEXT* document, tele* line);

void* open_checker(const char* system_name);
int check_document(check_result* result, void* handle, QuilletCONTEXT* document, tele* line,
                   unsigned char single_line_flag, const char* system_name);
void close_checker(void* handle);
// The filter of every later check (none at first).
void set_text_filter(text_filter filter);

}  // namespace rlc
