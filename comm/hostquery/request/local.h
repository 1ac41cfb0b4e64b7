// The local operations behind the pseudo-server "LOCAL". Internal.
#pragma once

#include "comm/hostquery/hostquery.h"

#include <cstdint>

namespace hq {

// The editor's command interface that runs a command of the workstation.
constexpr const char* kLocalCommandProgram = "merrowedit";

// A list of the files (flag 0x200: directories) a path pattern matches; the
// byte 01 and a type behind the pattern keep only files of that type. With
// flag 0x200 a pattern of one character or a letter and a colon lists drives.
int16_t openLocalList(const char* pattern, uint32_t flags, QRECB* block);
constexpr char kLocalTypeMark = 0x01;
// A file opened for reading records (lines ended by CR LF; 1A ends the data).
// The options "SEQLN=n SEQST=m" name a sequence field of the lines: records
// then carry the sequence number first and the text behind it. Flag 2: the
// file's bytes as they are (whole blocks), or, with a sequence field, as
// many converted records with CR LF as fit a call.
int16_t openLocalInput(const char* name, const char* options, uint32_t flags, void* stamp, QRECB* block);
// A file created or replaced; flag 0x8000 first checks its stamp. Options and
// flag 2 as for the input: records are written back into their lines.
int16_t openLocalFile(const char* name, const char* options, uint32_t flags, const void* expectedStamp,
                      QRECB* block);
int16_t readLocalRecords(QRECB* block, char* buffer, uint16_t size, uint16_t* count);
int16_t writeLocalFile(QRECB* block, const void* data, uint16_t length, uint16_t* written);
// Closes the file (an output file ends with the byte 1A).
int16_t closeLocalRequest(QRECB* block);
int16_t closeLocalOutput(QRECB* block, void* stamp);
// No lock is taken: the file's stamp comes back.
int16_t lockLocalFile(const char* name, void* stamp);
int16_t getLocalFileInfo(const char* name, uint32_t flags, void* buffer, uint16_t size);
// Type (flag 0x08000000) and then subject (0x02000000) from `values`, kept
// as the file's emulated attributes.
int16_t setLocalFileInfo(const char* name, const char* values, uint32_t flags);
// For each name of the list (NUL-terminated, ended by an empty one): code
// 0 and the stamp, or 259. Always 0.
int16_t getLocalDateTimes(const char* names, void* entries);
// The last-write time of each file: the given date and time (local time),
// or now when its year is 0. A file that cannot be opened keeps its code.
int16_t setLocalDateTimes(const char* names, uint32_t options, HostDateTime dateTime, int16_t* codes);
// Starts the editor's command interface with the command, without a shell.
int16_t runLocalCommand(const char* command);

}  // namespace hq
