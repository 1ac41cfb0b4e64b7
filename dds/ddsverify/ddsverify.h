// ddsverify: the DDS compiler common library. Verifies DDS source of display,
// printer, physical and logical files: reads the source, runs the syntax
// scanner and the semantic checker of the file kind (bound by name), and
// reports numbered diagnostics in a listing and an events file.
//
// A caller fills a run record, calls one entry, reads the results back from
// the record, and calls closeDDSVerifier after lumoDDSVerifier (every other
// entry closes by itself). One run at a time per process.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "forms/formworkspace/nodes.h"
#include "forms/formworkspace/verifyrun.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class ddsSourceInfo;
class ddsDiagnostics;

// The source editor's document, opaque to the compiler.
struct QuilletCONTEXT;

// Level and action of a semantic check: level 0 file, 1 record, 2 field,
// 3 help, 5 key; action 0 full verify, 2 one keyword, 4 one record,
// 5 re-verify.
typedef uint8_t semchk_level;
typedef uint8_t semchk_action;

// Return codes of the entries (besides the return code of a node space that
// could not be created).
enum ddsVerifyResult {
  DDSV_OK = 0,
  DDSV_NO_SOURCE_OR_STOPPED = 1,
  DDSV_NO_LISTING = 3,
  DDSV_NO_EVENTS = 5,
  DDSV_BAD_FILE_KIND = 201,
  // A node space refused without a reason of its own.
  DDSV_NO_NODE_SPACE = 9999
};

// The running compile's source reader and diagnostics; null between runs.
PLAT_EXPORT extern ddsSourceInfo* ddsSource;
PLAT_EXPORT extern ddsDiagnostics* ddsDiags;

extern "C" {
PLAT_TEST_EXPORT int lumoKWDVerifier(ddsFileInfo* info, ND_File* file, ND_Keyword* keyword, anynode* parent);
PLAT_EXPORT int lumoDDSVerifier(ddsFileInfo* info, ND_File* file);
PLAT_EXPORT int closeDDSVerifier(void);
// After lumoDDSVerifier: attaches the special comments that followed the
// last record statement and, in a printer file, hands the sample texts to
// their fields (the run is still open); 0, or 1 without a run.
PLAT_EXPORT int lumoDDSLoadEnd(void);
PLAT_EXPORT int quilletDDSVerifier(ddsFileInfo* info, QuilletCONTEXT* context);
PLAT_EXPORT int quilletSEVVerifier(ddsFileInfo* info, QuilletCONTEXT* context);
PLAT_EXPORT int quilletDDSreVerifier(ddsFileInfo* info, QuilletCONTEXT* context);
// The syntax scanner and the semantic checker of the file's kind; each
// answers the highest severity afterwards (50 for a kind without one).
PLAT_TEST_EXPORT int scandds(ND_File* file);
PLAT_TEST_EXPORT int relcheck(ND_File* file, ND_Record* record, ND_Field* field, ND_Keyword* keyword,
                              ND_Help* help, ND_Join* join, ND_Key* key, ND_Sltomt* selectOmit,
                              semchk_level level, semchk_action action);
}

// Ids of the ExcInfo that end the command line's option reading: no source
// named, the help text shown.
constexpr unsigned long kDdsExcNoSource = 104;
constexpr unsigned long kDdsExcHelpShown = 121;

// Compiles the source that the arguments name (the command's arguments,
// without a program name). A missing source name and the help option
// leave as ExcInfo 104 and 121; no run takes place then.
// Exported under its decorated name.
PLAT_EXPORT int commandLineDDSVerifier(int argc, char** argv);
// What a command-line run put in place, and why it ended early.
struct ddsRunOutputs {
  bool listingWritten = false;  // the listing took its name's place
  bool eventsWritten = false;   // the events file took its name's place
  IString failure;              // the text of the message that ended the run, or empty
};
// The same run; afterwards `results` (when not null) holds the run record:
// the file names and the results (messages written, highest severity), and
// `outputs` (when not null) what was written.
PLAT_EXPORT int commandLineDDSVerifierResults(int argc, char** argv, ddsFileInfo* results,
                                              ddsRunOutputs* outputs = nullptr);

// Shows each message about the command line (a name too many, an option
// ignored for the file kind, an output with the other output's extension)
// also as one line "<program>: <text>" on `stream`; null stops it.
PLAT_EXPORT void setOptionMessageEcho(std::ostream* stream, const char* program);

// The run mode of the running compile (ddsFileInfo::runMode), as its run
// record gives it; `betweenRuns` when no compile is running.
PLAT_EXPORT int ddsRunMode(int betweenRuns = -1);

// Option identifiers of the compile options (see options.h).
typedef uint8_t optionid;
// The value options: 2 GENLEVEL, 6 LINECNT, 17 DEVTYPE, 19 page length,
// 20 page width, 21 UOM, 22 OVRFLOW, 24 MAINT.
PLAT_TEST_EXPORT int ckoptval(optionid id);
