// Data-structure, storage, call, data-area and device operations checked
// once every name is defined, through the entry.
#include <gtest/gtest.h>

#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace opstorage_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

using rpgtest::short_calc::c;

const lines kFields = {
    "     DTbl              DS                  OCCURS(10)",
    "     D TblCode                        3",
    "     DCodes            S              3    DIM(5)",
    "     DSorted           S              3    DIM(5) ASCEND",
    "     DPtr              S               *",
    "     DNum              S              7  0",
    "     DMsg30            S             30",
    "     DResp22           S             22",
    "     DResp23           S             23",
    "     DId133            S            133",
    "     DLda             UDS                  DTAARA(*LDA)",
    "     D LdaText                 1     50",
    "     DToday            S               D",
};
const std::string& kLr = rpgtest::kCalcLine;

struct storage_case {
  const char* name;
  lines calcs;
  briefs expected;  // lines counted from the first calculation (line 14)
};

// A message longer than the line, shown without a response, is cut: a note
// naming it; with a response beside it the two do not fit: an error.
TEST(StorageOperations, ADisplayedMessageAloneIsCutToTheLine) {
  // Long has 60 characters, more than the 52 that a message and its response are shown to fill
  // elsewhere in these tests. The two DSPLY lines, 3 and 4, differ only in the response field.
  const lines source = {"     DLong             S             60", "     DAnswer           S              1",
                        cols({{6, "C"}, {12, "Long"}, {26, "DSPLY"}}),
                        cols({{6, "C"}, {12, "Long"}, {26, "DSPLY"}, {50, "Answer"}}), kLr};
  const rpgtest::run_outcome run = verify_lines(source);
  // This must stop the test on a mismatch, because the lines below index messages[0] and
  // messages[1]. Both messages carry the same ID, so the brief form cannot tell the note from the
  // error; the severities checked next do.
  ASSERT_EQ(run.brief(), (briefs{"RNF7016@3:1", "RNF7016@4:1"}));
  EXPECT_EQ(run.messages[0].severity, 0) << run.messages[0].text;
  // The source writes Long, but the message gives the name in capitals.
  EXPECT_NE(run.messages[0].text.find("LONG"), std::string::npos) << run.messages[0].text;
  EXPECT_EQ(run.messages[1].severity, 30);
}

TEST(StorageOperations, StructuresStorageDataAreasAndDisplays) {
  // Some cases sit on either side of a limit: ALLOC accepts 16776704 and refuses 16776705, and the
  // 30-character message fits with 22 characters of response (52) but not with 23 (53). The LOOKUP
  // indicators choose the search: "10" in the first pair asks for the nearest higher entry, which
  // needs a sequenced array, while "    10" in the third pair asks for an equal one, so the case
  // on Num can fail only because Num is no array.
  const storage_case cases[] = {
      {"valid occurrences, look-ups, storage and displays",
       {c("OCCUR", "Num", "Tbl"), c("LOOKUP", "'A'", "Sorted", "", "10"), c("ALLOC", "", "16776704", "Ptr"),
        c("DSPLY", "Msg30", "", "Resp22"), c("IN", "", "Lda"), c("DUMP(A)", "'ID'")},
       {}},
      {"an occurrence that is a character field", {c("OCCUR", "LdaText", "Tbl")}, {"RNF5162@14:12"}},
      {"a look-up for nearest values in an unsequenced array", {c("LOOKUP", "'A'", "Codes", "", "10")},
       {"RNF5058@14:71"}},
      {"a look-up in a field that is no array", {c("LOOKUP", "'A'", "Num", "", "    10")}, {"RNF5123@14:36"}},
      {"an allocation above the largest size", {c("ALLOC", "", "16776705", "Ptr")}, {"RNF5426@14:36"}},
      {"an allocation into a field that is no pointer", {c("ALLOC", "", "100", "Num")}, {"RNF7556@14:50"}},
      {"a message and response of 53 characters", {c("DSPLY", "Msg30", "", "Resp23")}, {"RNF7016@14:1"}},
      {"a dump identifier over 132 characters", {c("DUMP(A)", "Id133")}, {"RNF7035@14:12"}},
      {"the local data area read with a lock", {c("IN", "*LOCK", "Lda")}, {"RNF7090@14:12"}},
      {"a data area operation on a plain field", {c("OUT", "", "Num")}, {"RNF7064@14:36"}},
      {"a date field defined as a data area", {c("DEFINE", "*DTAARA", "", "Today")}, {"RNF7532@14:50"}},
      {"exception output the program does not have", {c("EXCEPT")}, {"RNF7026@14:36"}},
      {"CLEAR *ALL of a structure of one occurrence", {c("CLEAR", "", "*ALL", "Lda")}, {"RNF5393@14:36"}},
  };
  for (const storage_case& k : cases) {
    SCOPED_TRACE(k.name);
    lines source = kFields;
    source.insert(source.end(), k.calcs.begin(), k.calcs.end());
    // The closing line goes last, after the case's calculations, so it does not disturb the line
    // numbers they are expected at.
    source.push_back(kLr);
    EXPECT_EQ(verify_lines(source).brief(), k.expected);
  }
}

// DEBUG writes to one output file of 80 characters or more; *DTAARA needs
// data areas in the program.
TEST(StorageOperations, DebugFilesAndAllDataAreas) {
  const lines files = {
      "     H DEBUG(*YES)",
      cols({{6, "F"}, {7, "REPORT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "DISK"}}),
      cols({{6, "F"}, {7, "NARROW"}, {17, "O"}, {22, "F"}, {26, "40"}, {36, "DISK"}}),
      cols({{6, "F"}, {7, "LISTING"}, {17, "O"}, {22, "F"}, {26, "80"}, {36, "DISK"}}),
      cols({{6, "F"}, {7, "CARDS"}, {17, "I"}, {18, "F"}, {22, "F"}, {26, "80"}, {36, "DISK"}}),
      "     DArea             S             10",
  };
  // Each refusal isolates one condition under the same ID: NARROW is an output file but too
  // narrow, CARDS is wide enough but input, and LISTING is refused only because REPORT on the line
  // before is already the DEBUG file. Repeating REPORT in the first case is accepted. The last
  // case has no DEFINE, so *DTAARA finds no data area.
  const storage_case cases[] = {
      {"every DEBUG to the same wide output file, data areas read and written",
       {c("DEBUG", "'STEP1'", "REPORT"), c("DEBUG", "", "REPORT"), c("DEFINE", "*DTAARA", "AREA1", "Area"),
        c("IN", "", "*DTAARA"), c("OUT", "", "*DTAARA")},
       {}},
      {"DEBUG to a file narrower than 80", {c("DEBUG", "", "NARROW")}, {"RNF5020@7:36"}},
      {"DEBUG to an input file", {c("DEBUG", "", "CARDS")}, {"RNF5020@7:36"}},
      {"DEBUG to a second output file", {c("DEBUG", "", "REPORT"), c("DEBUG", "", "LISTING")}, {"RNF5020@8:36"}},
      {"*DTAARA in a program without data areas", {c("IN", "", "*DTAARA")}, {"RNF7085@7:1"}},
  };
  for (const storage_case& k : cases) {
    SCOPED_TRACE(k.name);
    lines source = files;
    source.insert(source.end(), k.calcs.begin(), k.calcs.end());
    source.push_back(kLr);
    EXPECT_EQ(verify_lines(source).brief(), k.expected);
  }
}

// CLEAR and RESET of the record formats of a display file: without *ALL
// only the fields the program writes are touched.
TEST(StorageOperations, RecordFormatsClearedAndReset) {
  const lines& screen = rpgtest::kAskScreen;
  // The E in column 22 makes the file externally described, so its record formats come from the
  // screen source and not from this program. CF opens it for both input and output; the O variant
  // below allows output only.
  const std::string file = cols({{6, "F"}, {7, "ASKSCR"}, {17, "CF"}, {22, "E"}, {36, "WORKSTN"}});
  const std::string output_file = cols({{6, "F"}, {7, "ASKSCR"}, {17, "O"}, {22, "E"}, {36, "WORKSTN"}});
  struct format_case {
    const char* name;
    lines definitions;
    lines calcs;
    briefs expected;  // the file is line 1
    // Cases that leave this member out of their braces get the default, the combined file.
    bool output_only = false;  // the file is only written
  };
  const format_case cases[] = {
      {"records cleared and reset as users write them",
       {},
       {c("CLEAR", "", "", "SHOWREC"), c("RESET", "", "", "SHOWREC"), c("CLEAR", "", "*ALL", "ASKREC"),
        c("RESET", "", "*ALL", "SHOWREC"), c("EXFMT", "", "SHOWREC")},
       {}},
      {"an input-only record cleared without *ALL", {}, {c("CLEAR", "", "", "ASKREC")}, {"RNF7114@2:50"}},
      {"an input-only record reset without *ALL", {}, {c("RESET", "", "", "ASKREC")}, {"RNF7114@2:50"}},
      {"a field of the record made a named constant",
       {cols({{6, "D"}, {7, "MSGTXT"}, {24, "C"}, {44, "'Ready'"}})},
       {c("CLEAR", "", "", "SHOWREC"), c("RESET", "", "*ALL", "SHOWREC")},
       {"RNF5278@3:50", "RNF5278@4:50"}},
      {"every field of records read and written cleared with *ALL",
       {},
       {c("CLEAR", "", "*ALL", "ASKREC"), c("RESET", "", "*ALL", "SHOWREC"), c("EXFMT", "", "SHOWREC"),
        c("CLEAR", "", "*ALL", "SHOWREC")},
       {}},
      {"an input field of a file the program only writes, once a record",
       {},
       {c("CLEAR", "", "*ALL", "ASKREC"), c("RESET", "", "*ALL", "ASKREC"), c("CLEAR", "", "*ALL", "SHOWREC"),
        c("WRITE", "", "SHOWREC")},
       {"RNF7115@2:50"},
       true},
  };
  for (const format_case& k : cases) {
    SCOPED_TRACE(k.name);
    lines source = {k.output_only ? output_file : file};
    // Definitions go between the file and the calculations, the order RPG requires of its
    // specifications.
    source.insert(source.end(), k.definitions.begin(), k.definitions.end());
    source.insert(source.end(), k.calcs.begin(), k.calcs.end());
    source.push_back(kLr);
    // The member name must match the file name on the F line, ASKSCR, for the record formats to be
    // found.
    const auto run = verify_lines(source, {{"ASKSCR.dspf", screen}});
    EXPECT_EQ(run.brief(), k.expected) << run.events;
  }
}

// RESET of subfields that overlay one another, and data areas read with a
// lock, written and unlocked, as users write them: no message.
TEST(StorageOperations, OverlaidSubfieldsResetAndDataAreasLocked) {
  // The overlays form a chain: Digit lies on Prefix, Prefix on Area, Area on Full. RESET is tried
  // at the innermost field, in the middle and on the whole structure. Ctl is the only data area,
  // so *DTAARA stands for it alone. OUT with *LOCK writes the area and keeps it locked, which
  // leaves the UNLOCK after it something to release.
  const lines source = {
      "     DPhone            DS",
      "     D  Full                         10A",
      "     D  Area                          3A   OVERLAY(Full)",
      "     D  Prefix                        1A   OVERLAY(Area)",
      "     D  Digit                         1A   OVERLAY(Prefix)",
      "     DCtl              DS                  DTAARA(CTLAREA)",
      "     D NextNo                         7  0",
      c("RESET", "", "", "Digit"),
      c("RESET", "", "", "Area"),
      c("RESET", "", "", "Phone"),
      c("IN", "*LOCK", "*DTAARA"),
      c("OUT", "", "*DTAARA"),
      c("UNLOCK", "", "*DTAARA"),
      c("IN", "*LOCK", "Ctl"),
      c("ADD", "", "1", "NextNo"),
      c("OUT", "*LOCK", "Ctl"),
      c("UNLOCK", "", "Ctl"),
      kLr,
  };
  const auto run = verify_lines(source);
  EXPECT_EQ(run.brief(), briefs{}) << run.events;
}

// A data area structure is the local data area only without a name or with
// DTAARA(*LDA): a named one, with or without a data area name, is a data area
// of its own that may be locked and unlocked.
TEST(StorageOperations, OnlyTheLocalDataAreaCannotBeLocked) {
  const struct {
    const char* name;
    std::string structure;
    briefs expected;
  } cases[] = {
      {"a named structure with a data area name", "     DwArea           UDS                  DTAARA(BBS400DTA)", {}},
      {"a named structure without a data area name", "     DwArea           UDS", {}},
      {"the local data area by name", "     DwArea           UDS                  DTAARA(*LDA)",
       {"RNF7090@3:12", "RNF7091@4:36"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const lines source = {k.structure, cols({{6, "D"}, {8, "wText"}, {38, "10A"}}),
                          c("IN", "*LOCK", "wArea"), c("UNLOCK", "", "wArea"), c("DSPLY", "wText"), kLr};
    const auto run = verify_lines(source);
    EXPECT_EQ(run.brief(), k.expected) << run.events;
  }
}

// A field or structure whose definition names the local data area or the
// program's parameters is that area for the operations, as one DEFINE makes
// it is.
TEST(StorageOperations, ADefinitionsDataAreaIsTheAreaItNames) {
  const struct {
    const char* name;
    lines source;
    briefs expected;
  } cases[] = {
      {"a field of the local data area, locked and unlocked",
       {rpgtest::standalone("Fx", "100", "A", "", "DTAARA(*LDA)"), c("IN", "*LOCK", "Fx"), c("UNLOCK", "", "Fx")},
       {"RNF7090@2:12", "RNF7091@3:36"}},
      {"the same field by DEFINE",
       {rpgtest::standalone("Fy", "100", "A"), c("DEFINE", "*DTAARA", "*LDA", "Fy"), c("IN", "*LOCK", "Fy")},
       {"RNF7090@3:12"}},
      {"a structure of the program's parameters written",
       {"     DPd              UDS                  DTAARA(*PDA)", cols({{6, "D"}, {8, "PdText"}, {38, "10A"}}),
        c("OUT", "", "Pd")},
       {"RNF7094@3:36"}},
      {"a field of a named data area locked", {rpgtest::standalone("Fz", "10", "A", "", "DTAARA(MYAREA)"),
                                               c("IN", "*LOCK", "Fz"), c("UNLOCK", "", "Fz")},
       {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    lines source = k.source;
    source.push_back(kLr);
    const auto run = verify_lines(source);
    EXPECT_EQ(run.brief(), k.expected) << run.events;
  }
}

// Calls and their parameter lists, a DEFINE that fails, and exception
// output written from a subprocedure.
TEST(StorageOperations, CallListsFailedDataAreasAndSubprocedureOutput) {
  // The list passes *OMIT as its only parameter. The PLIST itself draws no message; whether it is
  // allowed depends on the call that uses it, so CALL is refused at its list in column 50 while
  // CALLB passes.
  const lines omitted = {c("PLIST", "Parms"), c("PARM", "", "", "*OMIT")};
  const std::string report = cols({{6, "F"}, {7, "REPORT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "DISK"},
                                   {44, "INFSR(*PSSR)"}});
  // The E in column 17 makes this an exception record named LINE1, written when an EXCEPT names
  // it. The second line gives it one constant ending at position 1.
  const lines output = {cols({{6, "O"}, {7, "REPORT"}, {17, "E"}, {30, "LINE1"}}),
                        cols({{6, "O"}, {51, "1"}, {53, "'X'"}})};
  // These lines must come after the output specifications, since a subprocedure follows the whole
  // main source section.
  const lines subprocedure = {cols({{6, "P"}, {7, "Show"}, {24, "B"}}), cols({{6, "D"}, {7, "Show"}, {24, "PI"}}),
                              c("EXCEPT", "", "LINE1"), cols({{6, "P"}, {7, "Show"}, {24, "E"}})};
  const struct {
    const char* name;
    lines source;
    briefs expected;
  } cases[] = {
      {"a dynamic call cannot leave a parameter out", {omitted[0], omitted[1], c("CALL", "", "'PGM'", "Parms"), kLr},
       {"RNF7608@3:50"}},
      {"a bound call can", {omitted[0], omitted[1], c("CALLB", "", "'PROC'", "Parms"), kLr}, {}},
      {"a program in the library list, named in host characters",
       {cols({{6, "D"}, {7, "PgmName"}, {24, "C"}, {44, "X'5CD3C9C2D361D7C7D4'"}}), c("CALL", "", "PgmName"), kLr}, {}},
      {"a library word the host does not know",
       {cols({{6, "D"}, {7, "PgmName"}, {24, "C"}, {44, "X'5CC3E4D9D3C9C261D7C7D4'"}}), c("CALL", "", "PgmName"), kLr},
       {"RNF0643@2:36"}},
      {"a field that fails as a data area is none",
       {rpgtest::standalone("Today", "", "D"), c("DEFINE", "*DTAARA", "", "Today"), c("IN", "", "*DTAARA"), kLr},
       {"RNF7532@2:50", "RNF7085@3:1"}},
      {"exception output to a file with an error subroutine, in the main procedure",
       {report, c("EXCEPT", "", "LINE1"), kLr, c("BEGSR", "*PSSR"), c("ENDSR"), output[0], output[1]}, {}},
      {"exception output whose only record was refused",
       {report, c("EXCEPT", "", "LINE1"), kLr, c("BEGSR", "*PSSR"), c("ENDSR"),
        cols({{6, "O"}, {7, "NOFILE"}, {17, "E"}, {30, "LINE1"}}), output[1]},
       {"RNF6001@6:7", "RNF7025@2:36"}},
      {"and in a subprocedure",
       {report, cols({{6, "D"}, {7, "Show"}, {24, "PR"}}), kLr, c("BEGSR", "*PSSR"), c("ENDSR"), output[0], output[1],
        subprocedure[0], subprocedure[1], subprocedure[2], subprocedure[3]},
       {"RNF5416@10:36"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const auto run = verify_lines(k.source);
    // The event text is printed on failure, since the brief form shows only IDs and positions.
    EXPECT_EQ(run.brief(), k.expected) << run.events;
  }
}

}  // namespace

}  // namespace opstorage_test
