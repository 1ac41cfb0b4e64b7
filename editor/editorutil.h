// The editor's utility library: token files (".LSX") and the look-up of a
// word in a loaded token table.
//
// A token file holds named sections of named items, each item a run of
// bytes. It is compiled from a readable script by `lsxcomp` (the script
// form and the binary layout are described in lsxfile.h). Plug-ins read
// the items they know with LSX_QueryData and build the token table record
// below from the "Tokens" and "Help" sections.
#pragma once

#define EDITUTIL_API extern "C" __attribute__((visibility("default")))

// A token file handle: 0 is never a handle.
typedef unsigned int LSXHANDLE;

// The in-memory token table that LSX_QueryTokenTable reads, as the plug-ins
// load it: hashTable[v] points at the 16-byte token entry of token value v
// (null when none); an entry's first pointer-sized bytes point at its text
// (NUL-terminated, null when it has none) and bytes 10-11 hold its help
// index; help entries are 12 bytes with the panel id in bytes 8-9.
struct LSXTOKENTABLE {
  unsigned char** hashTable;
  unsigned int hashSize;
  char* text;
  unsigned char* tokens;
  unsigned short* labelHashVals;
  unsigned char* help;
  unsigned short helpCount;
  int caseSensitive;
};

// Opens a token file: a name with a path as given, else found without case
// among the tool set's data files (res/, then beside the program). 0 when
// it cannot be opened or is damaged (the reason goes to the trace).
EDITUTIL_API LSXHANDLE LSX_Open(void* view, const char* fileName);
EDITUTIL_API int LSX_Close(LSXHANDLE handle);
// Copies at most `size` bytes of the item into the buffer: non-zero when the
// item exists (the number of bytes copied, or 1 for an empty item), 0 when
// it does not or the handle is not open.
EDITUTIL_API int LSX_QueryData(LSXHANDLE handle, const char* section, const char* item, void* buffer,
                               unsigned int size);
// The token value of a word (trailing blanks and NULs within `length` are not
// part of it), or -1 when it is no token. Case matters only when the table
// says so.
EDITUTIL_API long LSX_QueryTokenTable(const LSXTOKENTABLE* table, const char* word, int length);
