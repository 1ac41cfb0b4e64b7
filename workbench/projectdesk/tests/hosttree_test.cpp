// The tree's host containers without a host: the request an item's path
// gives, which items can be expanded, and the local folders under a local
// filter.
#include "workbench/projectdesk/hosttree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "comm/hostquery/tests/daemonserver.h"
#include "platform/testsupport/testsupport.h"

namespace {

// The code selects which part of the pattern replaces %1. For PAYLIB/QRPGSRC(*ALL), 287 gives the
// server, 288 the library before the slash and 291 the file between the slash and the parenthesis.
// 473 takes the value of RCDNAME, and 643, 647 and 648 take the first, second and third parts of a
// project path.
TEST(HostTree, AFailedListsTextNamesThePartOfThePatternItsCodeConcerns) {
  struct Case {
    int code;
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
    {287, "PAYLIB/QRPGSRC(*ALL)", "at SRV1"},
    {288, "PAYLIB/QRPGSRC(*ALL)", "at PAYLIB"},
    {288, "PAYLIB", "at PAYLIB"},
    {291, "PAYLIB/QRPGSRC(*ALL) MBRTYPE(RPG)", "at QRPGSRC"},
    {292, "PAYLIB/CUSTF RCDNAME(CUSTR) FLDNAME(*ALL)", "at CUSTF"},
    {473, "PAYLIB/CUSTF RCDNAME(CUSTR) FLDNAME(*ALL)", "at CUSTR"},
    {643, "PRJ1/GRP1/T/PART", "at PRJ1"},
    {647, "PRJ1/GRP1/T/PART", "at GRP1"},
    {648, "PRJ1/GRP1/T/PART", "at T"},
    // A code that names no part keeps its text as the host gave it.
    {999, "PAYLIB", "at %1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(withListErrorInsert(c.code, "at %1", c.pattern, "SRV1"), c.text);
  }
}

// In every row the pattern followed by the suffix gives back the whole path, so the split loses
// nothing. The pattern is what gets listed, and the suffix is what a child needs after its own
// name to be a filter again.
TEST(HostTree, AnItemsPathGivesItsListPatternChildSuffixCheckAndLevel) {
  struct Case {
    FilterType kind;
    const char* path;
    const char* pattern;
    const char* suffix;
    const char* check;
    int level;
  };
  // The level tells which part is listed: 2 the library, 3 the file, 5 the record format, 7 the
  // project, 8 the group. A generic library or *CURLIB stops the split at 2; a plain library moves
  // it on to the next part. The check name is set only if the library is generic and the object's
  // name is plain, and for object filters only if OBJTYPE is given as well. *CURLIB leaves it
  // empty.
  const Case cases[] = {
    {kFilterObj, "MY*/PAY* OBJTYPE(*PGM) OBJATTR(RPGLE)", "MY*", "/PAY* OBJTYPE(*PGM) OBJATTR(RPGLE)", "", 2},
    {kFilterObj, "MY*/PAYROLL OBJTYPE(*PGM)", "MY*", "/PAYROLL OBJTYPE(*PGM)", "PAYROLL", 2},
    {kFilterObj, "MY*/PAYROLL", "MY*", "/PAYROLL", "", 2},
    {kFilterObj, "*CURLIB/PAYROLL OBJTYPE(*PGM)", "*CURLIB", "/PAYROLL OBJTYPE(*PGM)", "", 2},
    {kFilterMbr, "MY*/QDDSSRC(*ALL) MBRTYPE(DSPF)", "MY*", "/QDDSSRC(*ALL) MBRTYPE(DSPF)", "QDDSSRC", 2},
    {kFilterMbr, "MY*/Q*(*ALL)", "MY*", "/Q*(*ALL)", "", 2},
    {kFilterMbr, "*CURLIB/QDDSSRC(*ALL)", "*CURLIB", "/QDDSSRC(*ALL)", "", 2},
    {kFilterMbr, "MYLIB/Q*SRC(CUST*) MBRTYPE(DSPF)", "MYLIB/Q*SRC", "(CUST*) MBRTYPE(DSPF)", "", 3},
    // A parenthesis inside quotes is not the member's.
    {kFilterMbr, "MYLIB/\"Q(X\"(*ALL)", "MYLIB/\"Q(X\"", "(*ALL)", "", 3},
    {kFilterFld, "MY*/ORDERS RCDNAME(*ALL) FLDNAME(*ALL)", "MY*", "/ORDERS RCDNAME(*ALL) FLDNAME(*ALL)", "ORDERS", 2},
    {kFilterFld, "*CURLIB/ORDERS RCDNAME(*ALL) FLDNAME(N*)", "*CURLIB", "/ORDERS RCDNAME(*ALL) FLDNAME(N*)", "", 2},
    {kFilterFld, "MYLIB/ORD* RCDNAME(*ALL) FLDNAME(*ALL)", "MYLIB/ORD*", " RCDNAME(*ALL) FLDNAME(*ALL)", "", 3},
    {kFilterFld, "MYLIB/ORDERS RCDNAME(O*) FLDNAME(N*)", "MYLIB/ORDERS RCDNAME(O*)", " FLDNAME(N*)", "", 5},
    {kFilterGrp, "PAY*/DEV", "PAY*", "/DEV", "", 7},
    {kFilterPrt, "PAY*/DEV/QRPGLESRC", "PAY*", "/DEV/QRPGLESRC", "", 7},
    {kFilterPrt, "PAYROLL/DEV/QRPGLESRC", "PAYROLL/DEV", "/QRPGLESRC", "", 8},
    {kFilterLib, "MY*", "", "MY*", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const TreeListRequest r = parseListRequest(c.path, c.kind);
    EXPECT_EQ(r.pattern, c.pattern);
    EXPECT_EQ(r.suffix, c.suffix);
    EXPECT_EQ(r.checkName, c.check);
    EXPECT_EQ(r.level, c.level);
  }
}

// A child's text is the prefix, its name and the suffix. With MYLIB/ORDERS RCDNAME(O*)
// FLDNAME(N*), a record format ORDREC becomes MYLIB/ORDERS RCDNAME(ORDREC) FLDNAME(N*), which is
// why that prefix ends with the opening parenthesis and the suffix begins with the closing one.
TEST(HostTree, TheLevelSetsTheListTextTheChildPrefixAndTheListType) {
  struct Case {
    FilterType kind;
    const char* path;
    bool cache;
    const char* text;
    const char* prefix;
    const char* suffix;
    uint32_t type;
    bool plx;
  };
  // Listing files inside a library adds OBJTYPE(*FILE) to the text, while listing libraries or
  // record formats does not. Using the cache adds the bits 0x90 to the list type and changes
  // nothing else. The plx flag is set for the group and part filters.
  const Case cases[] = {
    {kFilterMbr, "MY*/QDDSSRC(*ALL)", false, "MY*", "", "/QDDSSRC(*ALL)", 1545, false},
    {kFilterMbr, "MY*/QDDSSRC(*ALL)", true, "MY*", "", "/QDDSSRC(*ALL)", 1545 | 0x90, false},
    {kFilterMbr, "MYLIB/Q*(*ALL)", false, "MYLIB/Q* OBJTYPE(*FILE)", "MYLIB/", "(*ALL)", 1545, false},
    {kFilterFld, "MYLIB/ORD* RCDNAME(*ALL) FLDNAME(*ALL)", false, "MYLIB/ORD* OBJTYPE(*FILE)", "MYLIB/",
     " RCDNAME(*ALL) FLDNAME(*ALL)", 0x4000009, false},
    {kFilterFld, "MYLIB/ORDERS RCDNAME(O*) FLDNAME(N*)", false, "MYLIB/ORDERS RCDNAME(O*)",
     "MYLIB/ORDERS RCDNAME(", ") FLDNAME(N*)", 9, false},
    {kFilterGrp, "PAY*/DEV", false, "PAY*", "", "/DEV", 2057, true},
    {kFilterPrt, "PAYROLL/DEV/QRPGLESRC", false, "PAYROLL/DEV", "PAYROLL/", "/QRPGLESRC", 1033, true},
    // A local folder keeps its file pattern; the cache is never asked.
    {kFilterLoc, "/home/src\\*.rpgle", true, "/home/src/*", "/home/src\\", "\\*.rpgle", 1545, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const TreeListCall call = listCallOf(c.path, c.kind, c.cache && c.kind != kFilterLoc);
    EXPECT_EQ(call.listText, c.text);
    EXPECT_EQ(call.prefix, c.prefix);
    EXPECT_EQ(call.suffix, c.suffix);
    EXPECT_EQ(call.listType, c.type);
    EXPECT_EQ(call.plx, c.plx);
  }
}

// What counts is a generic name in a part that contains others, not in the last one:
// MYLIB/Q*(*ALL) has several files to open, but MYLIB/PAY* names only the objects themselves. A
// library filter is therefore never expandable here, generic or not. For kFilterNew the text
// itself must be among the names passed in.
TEST(HostTree, OnlyItemsWithAGenericContainerCanBeExpanded) {
  struct Case {
    FilterType kind;
    const char* text;
    bool expandable;
  };
  const Case cases[] = {
    {kFilterObj, "<S>MY*/PAYROLL OBJTYPE(*PGM)", true},
    {kFilterObj, "<S>MYLIB/PAY* OBJTYPE(*PGM)", false},
    {kFilterMbr, "<S>MYLIB/Q*(*ALL)", true},
    {kFilterMbr, "<S>MYLIB/QDDSSRC(*ALL) MBRTYPE(*)", false},
    {kFilterFld, "<S>MYLIB/ORDERS RCDNAME(O*) FLDNAME(*ALL)", true},
    {kFilterFld, "<S>MYLIB/ORDERS RCDNAME(ORDREC) FLDNAME(*ALL)", false},
    {kFilterGrp, "<S/PLX>PAY*/DEV", true},
    {kFilterPrt, "<S/PLX>PAYROLL/DEV/Q*", false},
    {kFilterPrt, "<S/PLX>PAYROLL/D*/QRPGLESRC", true},
    {kFilterLib, "<S>MY*", false},
    {kFilterNew, "New parts", true},
    {kFilterNew, "Libraries", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isExpandable(c.kind, c.text, {"New parts", "Host parts"}), c.expandable);
  }
  // A server passed in wins over the one in brackets. Otherwise the bracketed name is taken up to
  // its slash, so S/PLX gives S, and a text without brackets gives an empty name.
  EXPECT_EQ(treeServerOf("<S/PLX>PAY*/DEV", ""), "S");
  EXPECT_EQ(treeServerOf("<S>MYLIB", "OTHER"), "OTHER");
  EXPECT_EQ(treeServerOf("/home\\*", ""), "");
}

// An attribute outside the accepted ones is refused, and so is an empty one. PF-DTA passes but
// PF-SRC does not, so the PF prefix alone is not enough.
TEST(HostTree, FieldFiltersListOnlyFilesThatHoldFields) {
  for (const char* a : {"PF-DTA", "LF", "DSPF", "PRTF", "ICFF", "DDMF", "LF38"}) EXPECT_TRUE(isFieldFileAttribute(a)) << a;
  for (const char* a : {"PF-SRC", "SAVF", ""}) EXPECT_FALSE(isFieldFileAttribute(a)) << a;
}

TEST(HostTree, AnEntryStaysOnlyWhenItsObjectChecksAnswerReportsTheObject) {
  // The answer of a check that found the file: library and attribute given.
  CHKOUT found{};
  std::strcpy(found.names[0], "MYLIB");
  std::strcpy(found.names[3], "PF-SRC");
  CHKOUT noSecond = found;
  noSecond.names[3][0] = '\0';
  const CHKOUT empty{};
  struct Case {
    const char* what;
    int rc;
    // A reference, so the answers must outlive the table; they are locals declared ahead of it.
    const CHKOUT& answer;
    bool needsSecond, useCache, kept;
  };
  // A return code of 0 is not enough: names[0] must be filled, and names[3] too when a second
  // property is needed. Code 291 drops the entry even with a filled answer. When the server is
  // unknown or inactive nothing can be proved, so the entry stays only if the cache is in use.
  const Case cases[] = {
      {"found", 0, found, true, false, true},
      {"ran but reports nothing", 0, empty, false, false, false},
      {"no second property for a member lookup", 0, noSecond, true, false, false},
      {"no second property asked", 0, noSecond, false, false, true},
      {"not found", 291, found, false, false, false},
      {"server not reached, cache off", QRERC_UNKNOWN_SERVER, empty, false, false, false},
      {"server not reached, cache on", QRERC_UNKNOWN_SERVER, empty, true, true, true},
      {"server inactive, cache on", QRERC_INACT, empty, false, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(objectCheckKeeps(c.rc, c.answer, c.needsSecond, c.useCache), c.kept) << c.what;
}

TEST(HostTree, ALocalFilterListsItsSubfoldersInOrderWithItsPattern) {
  // The workstation's lists start the communication daemon in the test's
  // own folders; it ends with the test.
  testsupport::UserDirs user{"hosttree-user"};
  // Declared after the user folders and so destroyed before them: the daemon is stopped while its
  // folders still exist.
  hosttest::DaemonStop stopDaemon;
  testsupport::TempDir dir{"hosttree"};
  for (const char* sub : {"beta", "Alpha", "gamma", ".hidden"}) std::filesystem::create_directories(dir.path() / sub);
  // Matches the pattern but is a file, so it must not appear among the children.
  std::ofstream(dir.path() / "file.rpgle") << "x\n";
  const std::string text = dir.path().string() + "\\*.rpgle";
  EXPECT_TRUE(isExpandable(kFilterLoc, text, {}));
  const TreeChildListing listing = listTreeChildren(text, kFilterLoc, "LOCAL", false, nullptr);
  ASSERT_EQ(listing.rc, 0) << listing.errorText;
  std::vector<std::string> texts;
  for (const TreeChild& c : listing.children) texts.push_back(c.text);
  // The separator before a child's name is a backslash, although the folder's own path uses
  // slashes. The folders were created with beta first, so the expected order cannot come from
  // creation order.
  const std::string base = dir.path().string() + "\\";
  // Every subfolder is a child, one whose name begins with a dot too.
  EXPECT_EQ(texts, (std::vector<std::string>{base + ".hidden\\*.rpgle", base + "Alpha\\*.rpgle", base + "beta\\*.rpgle",
                                             base + "gamma\\*.rpgle"}));
  // A folder without subfolders has nothing to expand.
  EXPECT_FALSE(isExpandable(kFilterLoc, base + "Alpha\\*.rpgle", {}));
}

}  // namespace

// A nested change-management group shows its name indented by its level;
// the server and the path before the name stay as they are.
TEST(TreeLevels, NestedGroupsAreIndentedByTwoDashesALevel) {
  struct Case {
    const char* text;
    const char* level;
    const char* shown;
  };
  // Two dashes are added for each level above the first: level 3 gives (3 - 1) * 2 = 4. They go
  // before the second part of the path, so SUB in PRJ/GRP/SUB is untouched. Level 1, an empty
  // level and a path without a slash leave the text as it was.
  const Case cases[] = {
      {"<S>PRJ/GRP", "3", "<S>PRJ/----GRP"},
      {"PRJ/GRP", "2", "PRJ/--GRP"},
      {"<S/X>PRJ/GRP/SUB", "2", "<S/X>PRJ/--GRP/SUB"},
      {"<S>PRJ/GRP", "1", "<S>PRJ/GRP"},
      {"<S>PRJ", "4", "<S>PRJ"},
      {"<S>PRJ/GRP", "", "<S>PRJ/GRP"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(levelIndented(IString(c.text), c.level).str(), c.shown) << c.text << " " << c.level;
}
