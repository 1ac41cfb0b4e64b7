// The calls a stand-in library received, one line each, kept in the process
// and answered by the library's entry "recordedCalls".
#pragma once

#include <string>

namespace standin {
void record(const std::string& line);
const char* recorded();
}  // namespace standin
