// rpgparser / guirpgparser: the source editor's language plug-ins for RPG
// source. The editor loads the plug-in of a document's source type by name
// and calls LScompCall for every open, close, changed line and command; the
// other exports are the switches, queries and line movers that the editor's
// macros and the plug-in itself use.
#pragma once

#include <cstdint>

#include "editor/editorcore.h"
#include "editor/editorutil.h"

#define RPGPARSER_API __attribute__((visibility("default")))

struct FileStruct;

// The token table of the process, loaded from the token file at the first
// open. `table` is what the editor's look-up (LSX_QueryTokenTable) reads.
struct TokenControlBlock {
  LSXHANDLE handle;  // 0: no usable token table in this process
  LSXTOKENTABLE table;
  unsigned short labelCount;  // entries of table.labelHashVals
  char* sourceType;
  char* fileName;
  char sqlInformationFile[20];
};

extern "C" {
// Call type 1 opens a document, 3 closes it, any other value carries a
// command text whose first character selects the command. 0 done, 1 failed
// or stopped, -1 an unknown command letter.
RPGPARSER_API int LScompCall(QuilletCONTEXT* context, unsigned short callType, tele* element, char* command,
                             void** instanceSlot);
// The next text line after the element (show lines skipped), null after the last.
RPGPARSER_API tele* GOTONextLine(QuilletCONTEXT* context, tele* element);

// Per-process state, shared by every document the editor has open.
RPGPARSER_API extern std::int32_t bRulersLoaded;
RPGPARSER_API extern std::int32_t bDBCSVer;
RPGPARSER_API extern unsigned char uchDBCSChar[256];
RPGPARSER_API extern std::int16_t resourcesLoaded;
RPGPARSER_API extern char chBuffer[2500];
RPGPARSER_API extern void* sc;
RPGPARSER_API extern TokenControlBlock Lscb;
RPGPARSER_API extern std::int32_t fLscb_Inuse;
RPGPARSER_API extern std::uint16_t usEditInst;
RPGPARSER_API extern void* SCrsrc;
RPGPARSER_API extern std::uint32_t lastrow;
RPGPARSER_API extern std::int32_t untouched;
}

// Switches of the document: each flips its switch, its menu check mark and
// its editor variable; the result is that of storing the variable.
RPGPARSER_API int ToggleTokenHighlight(QuilletCONTEXT* context, FileStruct* file);
RPGPARSER_API int ToggleSyntaxCheck(QuilletCONTEXT* context, FileStruct* file);
RPGPARSER_API int ToggleUpperCase(QuilletCONTEXT* context, FileStruct* file);
RPGPARSER_API int ToggleRulerRefresh(QuilletCONTEXT* context, FileStruct* file);

// An editor variable read as a decimal integer (0 when unset or empty), and
// as a switch (true exactly for 1).
RPGPARSER_API int QueryIntegerGlobalVar(QuilletCONTEXT* context, char* name);
RPGPARSER_API bool QueryBooleanGlobalVar(QuilletCONTEXT* context, char* name);

// Line movers over the document's text lines (show lines skipped); null
// when no line is left.
RPGPARSER_API tele* GOTOPreviousLine(QuilletCONTEXT* context, tele* element);
RPGPARSER_API tele* GOTOTopLine(QuilletCONTEXT* context);
RPGPARSER_API tele* GOTOBottomLine(QuilletCONTEXT* context);

// The host system of the document ("<SYS>name" or "<SYS/PLX...>name"), or
// "LOCAL"; the buffer holds kHostAliasSize characters with the terminator.
constexpr int kHostAliasSize = 20;
RPGPARSER_API void getHostAlias(QuilletCONTEXT* context, char* buffer);
