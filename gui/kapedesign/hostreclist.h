// hostreclist: the record-list library of the display-file import. Its
// call goes to the server that the host API library's SetServer chose last
// for the calling thread.
#pragma once

#include <string>

#include "platform/win/exports.h"

extern "C" {

// The record formats of a display file (file and library, 10 characters
// each) into `list`: 11 characters each, the name blank-padded to 10 and a
// kind letter. 0, or the call's code.
PLAT_EXPORT int KAPCLIST(const char* file, const char* library, std::string* list);

}  // extern "C"
