// The name rules shared by every dialog and the project file reader.
#include <gtest/gtest.h>

#include <string>

#include "workbench/listdialogs/listdialogs.h"

namespace {

// One row shape serves several checks. kind is a plain int because each test casts it to a
// different enumeration; checks that take no kind put 0 there.
struct Case {
  const char* typed;
  int kind;
  int accepted;
  const char* after;  // the argument after the call
};

TEST(NameValidation, HostNames) {
  // Accepted names come back upper-cased without trailing blanks, while a leading blank is
  // refused. Quotes are dropped when the name is valid without them, so "ABC" loses them and "abc"
  // keeps them. The limit of ten characters doesn't count the quotes for an object, yet the same
  // quoted name is refused as objectLibrary. Refused names come back as typed, except that blanks
  // alone become empty.
  const Case cases[] = {
      {"lib1  ", library, 1, "LIB1"},
      {"  lib1", library, 0, "  lib1"},
      {"*libl", library, 1, "*LIBL"},
      {"*LIBL", object, 1, "*LIBL"},
      {"*LIBL", objectLibrary, 0, "*LIBL"},
      {"*srclib", objectLibrary, 1, "*SRCLIB"},
      {"\"ABC\"", object, 1, "ABC"},
      {"\"abc\"", object, 1, "\"abc\""},
      {"\"a c\"", object, 0, "\"a c\""},
      {"\"a'c\"", object, 0, "\"a'c\""},
      {"ABCDEFGHIJK", object, 0, "ABCDEFGHIJK"},
      {"\"ABCDEFGHIJ\"", object, 1, "ABCDEFGHIJ"},
      {"\"ABCDEFGHIJ\"", objectLibrary, 0, "\"ABCDEFGHIJ\""},
      {"AB*", object, 1, "AB*"},
      {"A*B*", object, 1, "A*B*"},
      {"*A*B", object, 0, "*A*B"},
      {"A**", object, 0, "A**"},
      {"**ALL", object, 1, "**ALL"},
      {"AB*", objectLibrary, 0, "AB*"},
      {"PF-SRC", objectAttribute, 1, "PF-SRC"},
      {"PF-SRC", object, 0, "PF-SRC"},
      {"*blank", memberType, 1, "*BLANK"},
      {"", member, 0, ""},
      {"   ", member, 0, ""},
      {"x)y", object, 0, "x)y"},
      {"A\"B", object, 0, "A\"B"},
      {"qgpl", jobDescriptionLibrary, 1, "QGPL"},
      {"*usrprf", jobDescription, 1, "*USRPRF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " as kind " + std::to_string(c.kind));
    // The check rewrites its argument in place, so each case works on a fresh copy and compares it
    // afterwards.
    IString name(c.typed);
    EXPECT_EQ(isValidName(name, NameType(c.kind)), c.accepted);
    EXPECT_EQ(name, c.after);
  }
}

TEST(NameValidation, RecordFieldAndObjectTypes) {
  // Unlike the host names above, a refused name is folded too: cust.no comes back as CUST.NO.
  const Case dds[] = {
      {"*first", recordFormat, 1, "*FIRST"},
      {"*first", field, 1, "*FIRST"},  // an asterisk first is a generic name
      {"cust.no", field, 0, "CUST.NO"},
      {"custno  ", field, 1, "CUSTNO"},
      {"ABCDEFGHIJK", field, 0, "ABCDEFGHIJK"},
  };
  for (const Case& c : dds) {
    SCOPED_TRACE(c.typed);
    IString name(c.typed);
    EXPECT_EQ(isValidDDSName(name, DDSType(c.kind)), c.accepted);
    EXPECT_EQ(name, c.after);
  }
  // An asterisk has to come first and may stand alone; a digit after it is refused.
  const Case types[] = {
      {"*pgm", 0, 1, "*PGM"}, {"*", 0, 1, "*"}, {"*PGM1", 0, 0, "*PGM1"}, {"PGM", 0, 0, "PGM"},
  };
  for (const Case& c : types) {
    SCOPED_TRACE(c.typed);
    IString type(c.typed);
    EXPECT_EQ(isValidObjtype(type), c.accepted);
    EXPECT_EQ(type, c.after);
  }
}

TEST(NameValidation, ChangeManagementNames) {
  // The two strings sit on either side of the limit of 32 characters for a project. They have to
  // outlive the table, which keeps just their c_str() pointers.
  const std::string p32(32, 'P');
  const std::string p33(33, 'P');
  // A part is limited to ten characters, so the eleven of abcdefghijk are refused. A lone asterisk
  // passes as a group, but the generic dev* doesn't; both refused names still come back
  // upper-cased.
  const Case cases[] = {
      {"*", group, 1, "*"},
      {"dev*", group, 0, "DEV*"},
      {p32.c_str(), project, 1, p32.c_str()},
      {p33.c_str(), project, 0, p33.c_str()},
      {"*dft", searchPath, 1, "*DFT"},
      {"*none", partList, 1, "*NONE"},
      {"part.1", part, 1, "PART.1"},
      {"abcdefghijk", part, 0, "ABCDEFGHIJK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    IString name(c.typed);
    EXPECT_EQ(isValidPLXName(name, PLXType(c.kind)), c.accepted);
    EXPECT_EQ(name, c.after);
  }
}

TEST(NameValidation, BatchJobsServersAndLocalNames) {
  const Case jobs[] = {
      {"qgpl/qbatch", 0, 1, "QGPL/QBATCH"}, {"mylib/*usrprf", 0, 1, "*USRPRF"},
      {"/*USRPRF", 0, 1, "*USRPRF"},        {"qbatch", 0, 0, "qbatch"},
      {"*LIBL/QBATCH", 0, 1, "*LIBL/QBATCH"}, {"/qbatch", 0, 0, "/qbatch"},
  };
  for (const Case& c : jobs) {
    SCOPED_TRACE(c.typed);
    IString job(c.typed);
    EXPECT_EQ(isValidBatchJob(job), c.accepted);
    EXPECT_EQ(job, c.after);
  }
  // Accepted servers come back in angle brackets, added if missing, and an empty one becomes "<>".
  // The nine characters of NINECHARS are one too many, since eight is the host's limit for a
  // system name.
  const Case servers[] = {
      {"", 0, 1, "<>"},          {"sys1", 0, 1, "<SYS1>"},     {"<sys1>", 0, 1, "<SYS1>"},
      {"<local>", 0, 0, "<local>"}, {"<REMOTE>", 0, 0, "<REMOTE>"}, {"NINECHARS", 0, 0, "NINECHARS"},
  };
  for (const Case& c : servers) {
    SCOPED_TRACE(c.typed);
    IString server(c.typed);
    EXPECT_EQ(isValidProjectServer(server), c.accepted);
    EXPECT_EQ(server, c.after);
  }
  // The last column is a filler here and in the directory table: neither loop compares the name
  // after the call.
  const Case filters[] = {
      {"*.RPG", 0, 1, ""}, {"a:b", 0, 0, ""}, {"a\tb", 0, 0, ""}, {"   ", 0, 0, ""},
  };
  for (const Case& c : filters) {
    SCOPED_TRACE(c.typed);
    IString filter(c.typed);
    EXPECT_EQ(isValidFileFilter(filter), c.accepted);
  }
  // The longest accepted directory has 260 characters; one more is refused.
  const std::string long260(260, 'd');
  const std::string long261(261, 'd');
  const Case dirs[] = {
      {"*", 0, 0, ""}, {"a:b", 0, 0, ""}, {"a\\b", 0, 0, ""},
      {long261.c_str(), 0, 0, ""}, {long260.c_str(), 0, 1, ""}, {"src", 0, 1, ""},
  };
  for (const Case& c : dirs) {
    SCOPED_TRACE(c.typed);
    IString dir(c.typed);
    EXPECT_EQ(isValidDirectory(dir), c.accepted);
  }
}

TEST(NameValidation, SearchesSkipQuotedText) {
  // Positions count from 1. The slash at 3 lies within quotes and is passed over, so the one at 6
  // is found.
  EXPECT_EQ(hostIndexOf("\"A/B\"/C", "/", 1), 6u);
  // The start position is 3, past the slash at 2, and 0 means not found. An empty search string
  // and a lone quote give 0 as well.
  EXPECT_EQ(hostIndexOf("A/B", "/", 3), 0u);
  EXPECT_EQ(hostIndexOf("A/B", "", 1), 0u);
  EXPECT_EQ(hostIndexOf("A\"B", "\"", 1), 0u);
  // Overlapping matches count: AA is found at 1 and again at 2.
  EXPECT_EQ(hostOccurrencesOf("AAA", "AA", 1), 2u);
  // The slashes at 2, 8 and 10 count; the one at 5 is inside the quotes.
  EXPECT_EQ(hostOccurrencesOf("P/\"G/X\"/T/P", "/", 1), 3u);
}

}  // namespace
