// What the database-group and message programs of the stand-in host know:
// field descriptions of database files, message files and coded character
// set identifiers. Internal to the host programs.
//
// A database file LIB/FILE is described by the DDS source member FILE of
// a source file in LIB (QDDSSRC first) whose type is PF or LF. A message
// file LIB/MSGF is the text file "<root>/LIB/MSGF.MSGF": one message a line,
// identifier, severity, first-level and second-level text, tab-separated.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "platform/win/exports.h"

namespace hostsim {

class HostLibrary;

// A validity check of a database field as the field query delivers it: the
// record kind (1-10 CHECK codes AB ME FE MF M10 M11 M10F M11F VN VNE, 11
// RANGE, 12 VALUES, 13 CHKMSGID, 14-21 COMP GT GE EQ NE LE LT NL NG, 22 DFT)
// and its values as written (quotes kept).
struct HostValidity {
  int kind = 0;
  std::vector<std::string> values;
};

struct HostField {
  std::string record, name;
  char type = 'A';     // data-type letter
  int length = 0, decimals = 0, allocated = 0, ccsid = 0;
  char shift = ' ', usage = 'B';
  std::string text, headings[3];
  char editCode = ' ', editModifier = ' ';
  std::string editWord;
  bool allowNull = false, varlen = false;
  std::string defaultValue;  // DFT's value as written (quotes kept)
  std::string alias;
  char precision = ' ';      // FLTPCN: 'D' double, 'E' single
  int formatCode = 0xFFFF;   // DATFMT or TIMFMT (the field query's codes)
  char separator = ' ';      // DATSEP or TIMSEP
  int dateTimeFlags = 0;     // the field query's date and time keyword flags
  std::vector<HostValidity> checks;
  // Of a logical file: the based-on file of its record (PFILE, "LIB/FILE" or
  // "FILE") and the based-on field it renames, if any.
  std::string basedOn, renames;
};

// The fields of the database file as its DDS source describes them, every
// record format in order; nullopt when no such source exists.
PLAT_TEST_EXPORT std::optional<std::vector<HostField>> parseDatabaseSource(const std::vector<std::string>& lines);

// The record formats of a DDS source: each with its kind ("RECORD", "SFL",
// "SFLCTL", "SFLMSG" or "USRDFN" by its record-level keywords), its text and
// its key fields in order; and whether the file keeps its indicators apart
// (INDARA at file level).
struct HostKeyField {
  std::string name;
  bool descend = false;
};
struct HostRecordFormat {
  std::string name, kind = "RECORD", text;
  std::vector<HostKeyField> keys;
  bool variableStart = false;  // SLNO(*VAR): the program gives the start line
};
struct HostFileDescription {
  std::vector<HostRecordFormat> formats;
  bool indicatorArea = false;
};
HostFileDescription parseFileDescription(const std::vector<std::string>& lines);

struct HostMessage {
  std::string id;
  unsigned severity = 0;
  std::string first, second;
};
// The message of a message file kept at `path`; nullopt when it has none.
std::optional<HostMessage> findMessage(const std::filesystem::path& path, const std::string& id);

// True for the coded character set identifiers the host knows.
bool knownCcsid(unsigned ccsid);

}  // namespace hostsim
