// File statements through the entry: names and the file pass, the fixed
// columns, the keywords, externally described files (their description
// member beside the source) and record-address files with their data files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace filespec_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

const std::string& kLr = rpgtest::kCalcLine;

// A file statement: name, type and designation (columns 17-18), format
// (column 22), record length right-adjusted to column 27, device and keywords.
std::string f(const std::string& name, const std::string& type, const std::string& format,
              const std::string& length, const std::string& device, const std::string& keywords = "") {
  return cols({{6, "F"}, {7, name}, {17, type}, {22, format}, {28 - static_cast<int>(length.size()), length},
               {36, device}, {44, keywords}});
}
// The same with the key length (right-adjusted to column 33), record address
// type (34) and organisation (35).
std::string fk(const std::string& name, const std::string& type, const std::string& length, const std::string& key,
               const std::string& ra_org, const std::string& device, const std::string& keywords = "") {
  return cols({{6, "F"}, {7, name}, {17, type}, {22, "F"}, {28 - static_cast<int>(length.size()), length},
               {34 - static_cast<int>(key.size()), key}, {34, ra_org}, {36, device}, {44, keywords}});
}
std::string keywords_line(const std::string& keywords) { return cols({{6, "F"}, {44, keywords}}); }

// A physical file with two record formats and a display file with a
// subfile, a control record and a separate indicator area.
const std::vector<std::string> kCustmast = {
    "     A          R CUSTREC                   TEXT('Customer')",
    "     A            CNUM           7P 0",
    "     A            CNAME         40A",
    "     A          R CUSTHIST",
    "     A            HNUM           7P 0",
    "     A            HDATE          8S 0",
    "     A          K CNUM"};
const std::vector<std::string> kScreen = {
    "     A                                      INDARA",
    "     A          R ORDSFL                    SFL",
    "     A            ORDNO          7S 0O  5  2",
    "     A          R ORDCTL                    SFLCTL(ORDSFL)",
    "     A            CUST           7S 0B  3 10"};
const std::map<std::string, std::vector<std::string>> kMembers = {
    {"custmast.pf", kCustmast},
    {"screen.dspf", kScreen},
    {"plain.dspf", {"     A          R PROMPT", "     A            CUST           7S 0B  3 10"}},
    {"window.dspf",
     {"     A          R WINREC                    SLNO(*VAR)", "     A            WCUST          7S 0B  3 10"}},
    {"empty.pf", {"     A* nothing yet"}}};

struct file_case {
  const char* name;
  lines source;
  briefs expected;
};

void run_cases(const std::vector<file_case>& cases) {
  for (const file_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source, kMembers).brief(), c.expected);
  }
}

TEST(FileStatements, ValidFilesAreSilent) {
  run_cases({
      {"keyed update file, printer, indexed program-described file",
       {f("CUSTMAST", "UF", "E", "", "DISK", "USROPN INFDS(CustInfo)"), f("QPRINT", "O", "F", "132", "PRINTER",
        "OFLIND(*INOF) FORMLEN(66) FORMOFL(60)"), fk("HIST", "IF", "100", "6", "AI", "DISK", "KEYLOC(1) BLOCK(*YES)"),
        cols({{6, "D"}, {7, "CustInfo"}, {24, "DS"}}), cols({{6, "D"}, {8, "FileName"}, {38, "10"}}),
        cols({{6, "C"}, {26, "OPEN"}, {36, "CUSTMAST"}}),
        kLr},
       {}},
      {"keywords continued on the next line, formats renamed and ignored",
       {f("CUSTMAST", "IF", "E", "", "DISK", "RENAME(CUSTREC:CUSTR)"), keywords_line("IGNORE(CUSTHIST) PREFIX(C_)"),
        kLr},
       {}},
      {"display file with a subfile and its record number field",
       {f("SCREEN", "CF", "E", "", "WORKSTN", "SFILE(ORDSFL:RRN) INDDS(Inds)"),
        cols({{6, "D"}, {7, "RRN"}, {24, "S"}, {39, "4"}, {40, "S"}, {42, "0"}}),
        cols({{6, "D"}, {7, "Inds"}, {24, "DS"}}),
        cols({{6, "D"}, {8, "Exit"}, {39, "1"}, {40, "N"}}), kLr},
       {}},
      {"a blank file line is only listed",
       {f("QPRINT", "O", "F", "132", "PRINTER", "OFLIND(*INOF)"), cols({{6, "F"}}), kLr},
       {}},
      {"a primary and a secondary file in ascending sequence",
       {cols({{6, "F"}, {7, "MASTER"}, {17, "IP"}, {21, "A"}, {22, "F"}, {26, "80"}, {36, "DISK"}}),
        cols({{6, "F"}, {7, "TRANS"}, {17, "IS"}, {21, "A"}, {22, "F"}, {26, "80"}, {36, "DISK"}}), kLr},
       {}},
  });
}

TEST(FileStatements, NamesAndThePass) {
  run_cases({
      {"a secondary file alone becomes the primary file",
       {f("TRANS", "IS", "F", "80", "DISK"), kLr}, {"RNF2025@2:1"}},
      {"a second statement of the same file",
       {f("CUSTF", "IF", "F", "80", "DISK"), f("CUSTF", "IF", "F", "80", "DISK"), kLr}, {"RNF2026@2:7"}},
      {"a name that is not a name", {f("1CUST", "IF", "F", "80", "DISK"), kLr}, {"RNF2002@1:7"}},
      {"no name but columns", {f("", "IF", "F", "80", "DISK"), kLr}, {"RNF2292@1:7"}},
      {"a special word as the name", {f("UDATE", "IF", "F", "80", "DISK"), kLr}, {"RNF2299@1:7"}},
      {"a printer without an overflow indicator gets the first free one",
       {f("REPORT", "O", "F", "132", "PRINTER", "OFLIND(*INOA)"), f("QPRINT", "O", "F", "132", "PRINTER"), kLr},
       {"RNF2318@2:1"}},
  });
}

TEST(FileStatements, FixedColumnsAreRepairedWithOneMessageEach) {
  lines nine_printers;
  for (int i = 1; i <= 9; ++i)
    nine_printers.push_back(
        f("PRT" + std::to_string(i), "O", "F", "132", "PRINTER", "OFLIND(*IN0" + std::to_string(i) + ")"));
  nine_printers.push_back(kLr);
  run_cases({
      {"an output file with a designation", {f("QPRINT", "OP", "F", "132", "PRINTER", "OFLIND(*INOF)"), kLr},
       {"RNF2040@1:18"}},
      {"two primary files",
       {f("A", "IP", "F", "80", "DISK"), f("B", "IP", "F", "80", "DISK"), kLr}, {"RNF2048@2:18"}},
      {"a primary file in a module without a main procedure",
       {cols({{6, "H"}, {7, "NOMAIN"}}), f("A", "IP", "F", "80", "DISK")}, {"RNF2102@2:18"}},
      {"a program-described file without record length", {f("A", "IF", "F", "", "DISK"), kLr}, {"RNF2007@1:23"}},
      {"an externally described file with a record length", {f("CUSTMAST", "IF", "E", "80", "DISK"), kLr},
       {"RNF2007@1:23"}},
      {"a graphic key of odd length", {fk("A", "IF", "100", "5", "GI", "DISK"), kLr}, {"RNF2561@1:29"}},
      {"sequence A, then D",
       {cols({{6, "F"}, {7, "A"}, {17, "IP"}, {21, "A"}, {22, "F"}, {26, "80"}, {36, "DISK"}}),
        cols({{6, "F"}, {7, "B"}, {17, "IS"}, {21, "D"}, {22, "F"}, {26, "80"}, {36, "DISK"}}), kLr},
       {"RNF2049@2:21"}},
      {"no file type", {f("A", " F", "F", "80", "DISK"), kLr}, {"RNF2003@1:17"}},
      {"an unknown device", {f("A", "IF", "F", "80", "DISC"), kLr}, {"RNF2013@1:36"}},
      {"a printer that is not an output file", {f("A", "IF", "F", "80", "PRINTER", "OFLIND(*INOF)"), kLr},
       {"RNF2053@1:17", "RNF2040@1:18"}},
      {"a ninth printer file", nine_printers, {"RNF2055@9:36"}},
      {"an update file on a sequential device", {f("A", "UF", "F", "80", "SEQ"), kLr}, {"RNF2053@1:17"}},
      {"a keyed program-described file without an index",
       {fk("A", "IF", "80", "5", "K", "DISK"), kLr}, {"RNF2290@1:34", "RNF2301@1:29"}},
  });
}

TEST(FileStatements, KeywordsByDeviceAndTheirParameters) {
  run_cases({
      {"USROPN on a primary file", {f("A", "IP", "F", "80", "DISK", "USROPN"), kLr}, {"RNF2070@1:44"}},
      {"USROPN given twice", {f("A", "IF", "F", "80", "DISK", "USROPN USROPN"), kLr}, {"RNF2416@1:51", "RNF7062@1:1"}},
      {"an unknown keyword", {f("A", "IF", "F", "80", "DISK", "USEROPEN"), kLr}, {"RNF2023@1:44"}},
      // A keyword the device refuses counts as not given: no MAXDEV rule.
      {"a disk file with DEVID", {f("A", "IF", "F", "80", "DISK", "DEVID(Dev)"), kLr}, {"RNF2401@1:44"}},
      {"a disk file with SAVEIND", {f("A", "IF", "F", "80", "DISK", "SAVEIND(20)"), kLr}, {"RNF2401@1:44"}},
      {"RENAME on a program-described file", {f("A", "IF", "F", "80", "DISK", "RENAME(X:Y)"), kLr},
       {"RNF2406@1:44"}},
      {"IGNORE and INCLUDE together",
       {f("CUSTMAST", "IF", "E", "", "DISK", "IGNORE(CUSTHIST) INCLUDE(CUSTREC)"), kLr}, {"RNF2424@1:61"}},
      {"FORMOFL beyond FORMLEN",
       {f("QPRINT", "O", "F", "132", "PRINTER", "OFLIND(*INOF) FORMLEN(66) FORMOFL(70)"), kLr}, {"RNF2335@1:78"}},
      {"FORMLEN without FORMOFL", {f("QPRINT", "O", "F", "132", "PRINTER", "OFLIND(*INOF) FORMLEN(60)"), kLr},
       {"RNF2337@1:58"}},
      {"SAVEIND above 99 and no MAXDEV",
       {f("SCREEN", "CF", "F", "100", "WORKSTN", "SAVEIND(120)"), kLr}, {"RNF2314@1:52", "RNF2146@1:7"}},
      {"SAVEDS without MAXDEV(*FILE)", {f("TERM", "CF", "F", "100", "WORKSTN", "SAVEDS(Save)"), kLr},
       {"RNF2146@1:7", "RNF7101@1:44"}},
      {"a prefix of 14 characters", {f("CUSTMAST", "IF", "E", "", "DISK", "PREFIX(ABCDEFGHIJKLMN)"), kLr},
       {"RNF2356@1:51"}},
      {"BLOCK(*YES) on an update file", {f("A", "UF", "F", "80", "DISK", "BLOCK(*YES)"), kLr}, {"RNF2272@1:50"}},
      {"a special file without its program", {f("A", "IF", "F", "80", "SPECIAL"), kLr}, {"RNF2417@1:7"}},
      {"EXTMBR of the first member in lower case", {f("A", "IF", "F", "80", "DISK", "EXTMBR('*first')"), kLr}, {}},
      {"EXTMBR of a member word that does not exist", {f("A", "IF", "F", "80", "DISK", "EXTMBR('*LAST')"), kLr},
       {"RNF2072@1:51"}},
      {"EXTMBR of any other text of up to 10 characters", {f("A", "IF", "F", "80", "DISK", "EXTMBR('A.B')"), kLr}, {}},
      {"EXTMBR of 11 characters", {f("A", "IF", "F", "80", "DISK", "EXTMBR('ABCDEFGHIJK')"), kLr}, {"RNF2072@1:51"}},
      {"EXTMBR starting with a blank", {f("A", "IF", "F", "80", "DISK", "EXTMBR(' AB')"), kLr}, {"RNF2072@1:51"}},
      {"EXTMBR naming a numeric field defined later",
       {f("A", "IF", "F", "80", "DISK", "EXTMBR(Mbr)"),
        cols({{6, "D"}, {7, "Mbr"}, {24, "S"}, {39, "5"}, {40, "S"}, {42, "0"}}),
        kLr},
       {"RNF2072@1:51"}},
      {"EXTFILE naming a constant defined later",
       {f("A", "IF", "F", "80", "DISK", "EXTFILE(FileName)"),
        cols({{6, "D"}, {7, "FileName"}, {24, "C"}, {44, "'ORDLIB/ORDERS'"}}), kLr},
       {}},
      {"EXTFILE naming a library that is no host name",
       {f("A", "IF", "F", "80", "DISK", "EXTFILE('ORDER LIBRARY/X')"), kLr}, {"RNF0652@1:52"}},
      {"a second OFLIND", {f("QPRINT", "O", "F", "132", "PRINTER", "OFLIND(*INOF) OFLIND(*INOA)"), kLr},
       {"RNF2416@1:58"}},
      {"DATFMT and TIMFMT checked as the definitions check them",
       {f("A", "IF", "F", "80", "DISK", "DATFMT(*ISO/) TIMFMT(*HMS-)"), f("B", "IF", "F", "80", "DISK", "DATFMT(*MDY0)"),
        f("C", "IF", "F", "80", "DISK", "DATFMT(*YMD.) TIMFMT(*HMS:)"), kLr},
       {"RNF0613@1:51", "RNF0615@1:65", "RNF0619@2:51"}},
  });
}

TEST(FileStatements, ExternalDescriptionsAndTheirRecordFormats) {
  run_cases({
      {"a format renamed twice",
       {f("CUSTMAST", "IF", "E", "", "DISK", "RENAME(CUSTREC:A) RENAME(CUSTREC:B)"), kLr}, {"RNF2068@1:69"}},
      {"a renamed format ignored",
       {f("CUSTMAST", "IF", "E", "", "DISK", "RENAME(CUSTREC:CR1)"), keywords_line("IGNORE(CUSTREC)"), kLr},
       {"RNF2019@2:51"}},
      {"every format ignored",
       {f("CUSTMAST", "IF", "E", "", "DISK", "IGNORE(CUSTREC:CUSTHIST)"), kLr}, {"RNF2109@1:7"}},
      {"a format the description does not have",
       {f("CUSTMAST", "IF", "E", "", "DISK", "RENAME(NOSUCH:X)"), kLr}, {"RNF2066@1:51"}},
      {"a description member without record formats", {f("EMPTY", "IF", "E", "", "DISK"), kLr}, {"RNF2058@1:7"}},
      {"a record format named like a file before it",
       {f("ORDSFL", "IF", "F", "80", "DISK"), f("SCREEN", "CF", "E", "", "WORKSTN"), kLr}, {"RNF2121@2:1"}},
      {"a file named like a record format before it",
       {f("SCREEN", "CF", "E", "", "WORKSTN"), f("ORDSFL", "IF", "F", "80", "DISK"), kLr}, {"RNF2293@2:7"}},
      {"a subfile of a format the file does not have",
       {f("SCREEN", "CF", "E", "", "WORKSTN", "SFILE(NOSUCH:RRN)"),
        cols({{6, "D"}, {7, "RRN"}, {24, "S"}, {39, "4"}, {40, "S"}, {42, "0"}}), kLr},
       {"RNF2061@1:50"}},
      {"an indicator data structure for a display file without a separate indicator area",
       {f("PLAIN", "CF", "E", "", "WORKSTN", "INDDS(Inds)"), kLr}, {"RNF2565@1:44"}},
      {"a start line field for formats with a variable start line",
       {f("WINDOW", "CF", "E", "", "WORKSTN", "SLN(Line)"), kLr}, {}},
      {"a start line field for formats with fixed lines",
       {f("PLAIN", "CF", "E", "", "WORKSTN", "SLN(Line)"), kLr}, {"RNF2029@1:48"}},
      {"a date key whose length does not fit the date format",
       {fk("HIST", "IF", "100", "8", "DI", "DISK"), kLr}, {"RNF2321@1:29"}},
  });
}

TEST(FileStatements, RecordAddressFilesAndTheirDataFiles) {
  const std::string limits_data = cols({{6, "F"}, {7, "DATA"}, {17, "IF"}, {22, "F"}, {26, "80"}, {28, "L"},
                                        {33, "5"}, {34, "A"}, {35, "I"}, {36, "DISK"}});
  auto raf = [](const std::string& key, const std::string& ra, const std::string& data) {
    return cols({{6, "F"}, {7, "LIMITS"}, {17, "IR"}, {22, "F"}, {26, "20"}, {34 - static_cast<int>(key.size()), key},
                 {34, ra}, {36, "DISK"}, {44, "RAFDATA(" + data + ")"}});
  };
  run_cases({
      {"a limits file for its data file", {limits_data, raf("5", "A", "DATA"), kLr}, {}},
      {"a limits file before its data file", {raf("5", "A", "DATA"), limits_data, kLr}, {}},
      {"a limits file for a printer file",
       {f("QPRINT", "O", "F", "132", "PRINTER", "OFLIND(*INOF)"), raf("5", "A", "QPRINT"), kLr}, {"RNF2342@2:52"}},
      {"a data file without limits processing",
       {fk("DATA", "IF", "80", "5", "AI", "DISK"), raf("5", "A", "DATA"), kLr}, {"RNF2349@2:52"}},
      {"limits keys of another length",
       {limits_data, raf("6", "A", "DATA"), kLr}, {"RNF2355@2:7", "RNF7042@1:1"}},
      {"limits in date form for a character key",
       {limits_data, raf("10", "D", "DATA"), kLr}, {"RNF2352@2:7", "RNF7042@1:1"}},
      {"a record-address file without RAFDATA",
       {cols({{6, "F"}, {7, "LIMITS"}, {17, "IR"}, {22, "F"}, {26, "20"}, {33, "5"}, {34, "A"}, {36, "DISK"}}), kLr},
       {"RNF2559@1:7"}},
      {"a second record-address file, in error, without RAFDATA",
       {cols({{6, "F"}, {7, "LIMITS"}, {17, "IR"}, {22, "F"}, {26, "20"}, {33, "5"}, {34, "A"}, {36, "DISK"}}),
        cols({{6, "F"}, {7, "LIMITS2"}, {17, "IR"}, {22, "F"}, {26, "20"}, {33, "5"}, {34, "A"}, {36, "DISK"}}), kLr},
       {"RNF2559@1:7", "RNF2034@2:18", "RNF2559@2:7"}},
      // Its RAFDATA in error leaves it without a data file.
      {"a record-address file naming itself", {raf("5", "A", "LIMITS"), kLr}, {"RNF2341@1:52", "RNF2559@1:7"}},
      {"a limits file before a data file without limits processing",
       {raf("5", "A", "DATA"), fk("DATA", "IF", "80", "5", "AI", "DISK"), kLr}, {"RNF2349@1:52"}},
      {"a relative-record-number file for an indexed data file",
       {fk("DATA", "IF", "80", "5", "AI", "DISK"),
        cols({{6, "F"}, {7, "RRNS"}, {17, "IR"}, {22, "F"}, {27, "3"}, {33, "3"}, {35, "T"}, {36, "DISK"},
              {44, "RAFDATA(DATA)"}}),
        kLr},
       {"RNF2348@2:52"}},
  });
}

// Record-address files: the designation checks go on after the one for a
// module without a main procedure, and every organisation-T check sees the
// values the checks before it repaired.
TEST(FileStatements, RecordAddressColumns) {
  const std::string data = f("DATA", "IF", "F", "80", "DISK");
  const std::string nomain = cols({{6, "H"}, {7, "NOMAIN"}});
  // A relative-record-number file: type and designation, record length
  // (right-adjusted to column 27), key length (to column 33) and device.
  auto rrn = [](const std::string& type, const std::string& length, const std::string& key,
                const std::string& device = "DISK") {
    return cols({{6, "F"}, {7, "RRNS"}, {17, type}, {22, "F"}, {28 - static_cast<int>(length.size()), length},
                 {34 - static_cast<int>(key.size()), key}, {35, "T"}, {36, device}, {44, "RAFDATA(DATA)"}});
  };
  run_cases({
      {"a valid file of 3-byte numbers", {data, rrn("IR", "3", "3"), kLr}, {}},
      {"an update record-address file without a main procedure",
       // RNF7534: the data file, never closed in a module without a main procedure.
       {nomain, data, rrn("UR", "4", "4")}, {"RNF2102@3:18", "RNF2320@3:17", "RNF7534@2:1"}},
      {"a special record-address file without a main procedure",
       {nomain, cols({{6, "F"}, {7, "RRNS"}, {17, "IR"}, {22, "F"}, {26, "20"}, {36, "SPECIAL"}, {44, "PGMNAME('RD')"}})},
       {"RNF2102@2:18", "RNF2047@2:18"}},
      {"a key length other than 0, 3 or 4", {data, rrn("IR", "4", "5"), kLr}, {"RNF2094@2:29"}},
      {"key length 3 in a longer record", {data, rrn("IR", "5", "3"), kLr}, {"RNF2340@2:23"}},
      {"neither key nor record length", {data, rrn("IR", "", ""), kLr}, {"RNF2167@2:29"}},
      {"no key length in a record of 2 bytes", {data, rrn("IR", "2", ""), kLr}, {"RNF2082@2:29", "RNF2419@2:23"}},
      {"no key length in a record of 8 bytes", {data, rrn("IR", "8", ""), kLr}, {"RNF2082@2:29"}},
      {"a key length without a record length", {data, rrn("IR", "", "4"), kLr}, {"RNF2007@2:23"}},
      {"a record shorter than its key", {data, rrn("IR", "2", "4"), kLr}, {"RNF2419@2:23"}},
  });
}

}  // namespace

}  // namespace filespec_test
