// The transport server's debug log: the file "<server name>.LOG" in the
// workbench's temporary directory, written only while debugging is on.
#pragma once

#include <cstddef>

// Whether lines are written, and the server name that names the file.
void serverLogSetup(const bool* debug, const char* serverName);
// Appends the text as it is (printf-style) while debugging is on.
void serverLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A titled dump: offsets, bytes in hex and the printable characters.
void serverLogDump(const char* title, const unsigned char* bytes, std::size_t length);
