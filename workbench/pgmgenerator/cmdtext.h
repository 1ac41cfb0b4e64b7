// Command texts of the program generator: the variables of option texts and
// command templates, the batch record and its submit command, the rewrite
// of a compile that asks for a debug view and an events file, and the
// editor's start line. Pure text work, shared by the window and its runs.
#pragma once

#include <array>
#include <string>
#include <vector>

// System kinds of hostKindOf.
enum SystemKind : int { kHostSystem = 1, kLocalSystem = 2, kOtherSystem = 3 };

// The parts of a source name that the variables stand for.
struct SourceParts {
  std::string library;  // L
  std::string file;     // F
  std::string member;   // M
  std::string type;     // T
  std::string group;    // G
  std::string project;  // P
};

// Splits a source by the first form it matches: LIB/FILE(MBR), an integrated
// file system path "/...", PRJ/GRP/TYPE/PART, LIB/OBJ, else a local file.
// The source type of a member is not filled here.
SourceParts splitSource(const std::string& source);
bool isMemberForm(const std::string& source);  // "*/*(*)"
bool isPartForm(const std::string& source);    // "*/*/*/*", not a path from "/"

// Replaces the variables of `templ` (&S &I &A &C &O &P &T, and on a host
// &L &F &G &M, elsewhere &N; && is one "&"); nothing inside double quotes.
// A value inserted between apostrophes has its apostrophes doubled, so it
// stays one quoted value.
std::string substituteVariables(int kind, const std::string& system, const std::string& source,
                                const SourceParts& parts, const std::string& first,
                                const std::string& second, const std::string& third,
                                const std::string& templ);

// Upper case except between apostrophes and between double quotes, as the
// host reads them: a quote of the other kind inside quotes is text.
std::string upperCaseOutsideQuotes(const std::string& command);
// One of the SQL ILE precompile commands at the start, or right behind
// "SBMMERROWJOB CMD(" at the start.
bool isSqlIleCommand(const std::string& command);
// A host object name of at most 10 characters from a file name.
std::string objectNameFromFileName(const std::string& name);

// A host name: a letter, "@", "#" or "$" first, then letters, digits, "@",
// "#", "$", "_" or "."; the length is not tested.
bool isValidHostName(const std::string& name);
// A name that may stand for a part of a source in a host command: a host
// name of at most 10 characters, or a special value such as *LIBL.
bool isCheckedHostPart(const std::string& name);
// A source whose every part can go into a command of this system kind
// without changing what the command does.
bool isSafeSource(int kind, const std::string& source);

// Upper case; blanks and tabs removed at both ends.
std::string upperText(std::string text);
std::string trimBlanks(const std::string& text);

bool isBindCommand(const std::string& cmd);    // CRTPGM, CRTSRVPGM
bool isUpdateCommand(const std::string& cmd);  // UPDPGM, UPDSRVPGM

// The batch record: four names of 11 bytes and the additional parameters
// of 280 bytes, each NUL-terminated; kept as a 324-character text.
constexpr std::size_t kBatchRecordSize = 324;
struct BatchRecord {
  std::string jobDescription, jobDescriptionLibrary, jobQueue, jobQueueLibrary, additional;
};
BatchRecord defaultBatchRecord();
std::string batchRecordText(const BatchRecord& record);
// Nothing when the text is not exactly 324 characters long.
bool parseBatchRecord(const std::string& text, BatchRecord& record);
// "SBMMERROWJOB CMD(&O)" with JOBD, JOBQ, NOTIFY and ADDPARMS.
std::string makeSubmitCommand(const BatchRecord& record, bool notify);

// The commands one compile becomes: a source debug view together with an
// events file gives two (events without debug view, then the object without
// events); an events file without a debug view gets DBGVIEW(*NONE); any
// other command goes as it is, upper-cased outside quotes.
std::vector<std::string> eventsFileCommands(const std::string& command);

// The program of the source editor, and its arguments on the events file of
// a host compile: "<SYSTEM>name" as one argument (a double quote in the
// name written twice, as the argument splitter reads it) and /E.
constexpr const char* kEditorProgram = "MERROWEDIT";
std::string editorArgumentText(const std::string& system, const std::string& name);
