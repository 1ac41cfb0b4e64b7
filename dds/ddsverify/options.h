// The compile options of the DDS compiler: a process-wide option store that
// the command line fills (option file "RAVEZUZI.CNF", arguments, prompts)
// and that every run reads, and the parser of the command text
//   <source>,<irep>,<object>,<listing>,<events> ;
// (printer and communications files have no object position) with options
// "-NAME[:value]" anywhere between the names. "/NAME[:value]" is an option
// only when NAME is one of the table and no "/" follows it; any other word,
// "/" included ("/src/pay.dds"), is part of a file name, and names keep their
// case. A name in double or single quotes is taken as it is (blanks, commas,
// semicolons and parentheses included; a doubled quote stands for one). An
// argument "--" ends the options: each later argument, whole, names the next
// file (an empty one takes the default), and the command ends with them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "dds/ddsverify/ddsverify.h"
#include "platform/win/exports.h"

// Option identifiers.
enum optionid_values : uint8_t {
  OPT_TARSIN = 1,
  OPT_GENLEVEL = 2,
  OPT_HELP = 3,
  OPT_LIST = 4,
  OPT_IGCDTA = 5,
  OPT_LINECNT = 6,
  OPT_SECLEVEL = 7,
  OPT_SOURCE = 8,
  OPT_TERMINAL = 9,
  OPT_TEST = 10,
  OPT_DBCS = 11,
  OPT_DSPF = 12,
  OPT_LVLCHK = 13,
  OPT_RSTDSP = 14,
  OPT_SHARE = 15,
  OPT_PRTF = 16,
  OPT_DEVTYPE = 17,
  OPT_PAGESIZE = 18,
  OPT_PAGELENGTH = 19,
  OPT_PAGEWIDTH = 20,
  OPT_UOM = 21,
  OPT_OVRFLOW = 22,
  OPT_PF = 23,
  OPT_MAINT = 24,
  OPT_LF = 25,
  OPT_ICF = 26
};

// The option store, one per process; never reset once the library is loaded.
struct ddsOptionStore {
  int32_t TARSIN = 0;
  int32_t IGCDTA = 0;
  int32_t LIST = 1;
  int32_t LVLCHK = 1;
  int32_t RSTDSP = 0;
  int32_t SECLEVEL = 0;
  int32_t SOURCE = 1;
  int32_t SHARE = 0;
  int32_t TERMINAL = 0;
  int32_t TEST = 0;
  int32_t DBCS = 0;
  uint8_t DEVTYPE = 0;  // 0 SCS, 1 IPDS, 2 AFPDS
  uint8_t MAINT = 0;    // 0 IMMED, 1 REBLD, 2 DLY
  int32_t GENLEVEL = 20;
  int32_t LINECNT = 60;
  int32_t OVRFLOW = 60;
  int32_t PAGESIZE[2] = {66, 132};  // length, width
  uint8_t UOM = 0;      // 0 ROWCOL, 1 INCH, 2 CM
};

// The process's option store.
PLAT_TEST_EXPORT ddsOptionStore& ddsOptions();

// The name of the option file, read from the current directory.
inline constexpr const char* kOptionFileName = "RAVEZUZI.CNF";

// The whole option reading: option file, arguments (without a program name),
// prompts for the names still open, the source check, and the run record.
// ExcInfo 104 (no source) and 121 (help shown) pass to the caller; an
// option that is not known is ignored with message 91. Prompts and the help's pauses happen only on a
// terminal (or the input that setOptionStreams gave).
PLAT_TEST_EXPORT void readCommandOptions(ddsFileInfo* info, int argc, char** argv);
void readOptionFile(ddsFileInfo* info);
// One piece of command text, rewritten in place ("-" made "/", words and
// options in upper case... except file names, which keep their case).
// 0 when a ";" ended the command, 1 when the text ran out (also for null).
int parseOptionText(ddsFileInfo* info, char* text);
void promptForNames(ddsFileInfo* info);
PLAT_TEST_EXPORT int ckoptbol(optionid id);
// The name the command gave for the listing or the events file when the
// output's name `output` was made from it by adding the extension and it
// names something there that is no regular file (a device such as
// /dev/full, a folder); empty otherwise. The run refuses such an output.
std::string nonFileNamingOutput(const std::string& output);

// Where the prompts and the help text read and write; the console unless a
// test redirects them (null restores the console).
PLAT_TEST_EXPORT void setOptionStreams(std::istream* input, std::ostream* output);
