/*
 * Checks the host name rules, the rewriting of qualified names and the numbered message texts, all
 * through one shared constant checker. The plain rules are run from a table that pairs each name
 * with the member function to call. Qualified names go through a string variable instead, because
 * their checks write the normalised form back into it. The tests change nothing in the checker, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include "gui/kapedesign/dialogs/hostnames.h"
#include "gui/kapedesign/mainids.h"

namespace {

const HostNameChecker checker(nullptr);

}  // namespace

TEST(HostNames, NameRules) {
  struct Case {
    const char* name;
    // Only checks that take the name by value and are const fit this pointer; those that write the
    // name back have other signatures.
    bool (HostNameChecker::*check)(std::string) const;
    bool passes;
  };
  // The near misses mark the limits: eleven characters fail as a simple name, and quotes count
  // towards the length. An empty name fails as a simple name but passes between quotes or as free
  // text. In a path, the ten-letter folder and the four-letter extension are refused.
  const Case cases[] = {
      {"A", &HostNameChecker::isSimpleName, true},
      {"$A1", &HostNameChecker::isSimpleName, true},
      {"@", &HostNameChecker::isSimpleName, true},
      {"LIB_1.X", &HostNameChecker::isSimpleName, true},
      {"qgpl", &HostNameChecker::isValidServerAlias, true},  // case-blind
      {"1LIB", &HostNameChecker::isSimpleName, false},
      {"_A", &HostNameChecker::isSimpleName, false},
      {"A B", &HostNameChecker::isSimpleName, false},
      {" QSYS1", &HostNameChecker::isValidServerAlias, false},
      {"ABCDEFGHIJK", &HostNameChecker::isSimpleName, false},
      {"", &HostNameChecker::isSimpleName, false},
      {"\"\"", &HostNameChecker::isQuotedName, true},
      {"\"a.b/c\"", &HostNameChecker::isQuotedName, true},
      {"\"a b\"", &HostNameChecker::isQuotedName, false},
      {"\"a*\"", &HostNameChecker::isQuotedName, false},
      {"\"abcdefghi\"", &HostNameChecker::isQuotedName, false},  // 11 with the quotes
      {"NET.LU1", &HostNameChecker::isDottedName, true},
      {"net.LU1", &HostNameChecker::isDottedName, false},
      {"NET", &HostNameChecker::isShortOrDottedName, true},
      {"@NET", &HostNameChecker::isShortName, false},
      {"A(B", &HostNameChecker::isShortName, false},
      {"", &HostNameChecker::isFreeText, true},
      {"a plain text", &HostNameChecker::isFreeText, true},
      {"a:b", &HostNameChecker::isFreeText, false},
      {"C:\\DIR\\FILE.EXT", &HostNameChecker::isWorkstationPath, true},
      {"\\TOOLONGDIR\\F", &HostNameChecker::isWorkstationPath, false},
      {"FILE.LONG", &HostNameChecker::isWorkstationPath, false},
  };
  // The brackets around the member access are needed, since a call binds tighter than the
  // pointer-to-member operator.
  for (const Case& c : cases) EXPECT_EQ((checker.*c.check)(c.name), c.passes) << c.name;
}

TEST(HostNames, QualifiedNamesAreWrittenBackNormalised) {
  struct Case {
    const char* name;
    // Whether *CURLIB may stand as the library of an object name: the same *curlib/obj is refused
    // with false and becomes *CURLIB/OBJ with true.
    bool currentLibrary;
    bool passes;
    const char* normalised;
  };
  // Unquoted parts are put in capitals and quoted ones kept as typed; a slash inside quotes does
  // not end the library name.
  const Case objects[] = {
      {"lib/obj", false, true, "LIB/OBJ"},
      {"\"My/Lib\"/obj", false, true, "\"My/Lib\"/OBJ"},
      {"*libl/obj", false, true, "*LIBL/OBJ"},
      {"*curlib/obj", false, false, "*curlib/obj"},
      {"*curlib/obj", true, true, "*CURLIB/OBJ"},
      {"obj", false, true, "OBJ"},
      {"lib/1obj", false, false, "lib/1obj"},
  };
  for (const Case& c : objects) {
    // A fresh copy for each row, as the check overwrites it; c.name keeps the typed form for the
    // failure text.
    std::string name = c.name;
    EXPECT_EQ(checker.isQualifiedObjectName(name, c.currentLibrary), c.passes) << c.name;
    if (c.passes) {
      EXPECT_EQ(name, c.normalised);
    }
  }
  // Library and member may each be left out, but not the file. Brackets inside a quoted member
  // name belong to the name.
  const Case members[] = {
      {"qgpl/qddssrc(cust)", true, true, "QGPL/QDDSSRC(CUST)"},
      {"qddssrc(*first)", true, true, "QDDSSRC(*FIRST)"},
      {"qddssrc(\"a(b)\")", true, true, "QDDSSRC(\"a(b)\")"},
      {"qddssrc", true, true, "QDDSSRC"},
      {"", true, false, ""},
      {"qddssrc(1x)", true, false, ""},
  };
  for (const Case& c : members) {
    std::string name = c.name;
    EXPECT_EQ(checker.isQualifiedFileAndMember(name), c.passes) << c.name;
    if (c.passes) {
      EXPECT_EQ(name, c.normalised);
    }
  }
}

TEST(HostNames, MessageTextsCarryTheirNumbers) {
  EXPECT_NE(checker.messageText(kapetext::kServerAliasNotValidHostName, kapeid::preferencesDialog::kPage)
                .find(" (6231-16950)"),
            std::string::npos);
  // A detail goes between the message and its number, after a dash; the search leaves the wording
  // before it open.
  const std::string detail =
      checker.messageText(kapetext::kServerAliasNotValidHostName, kapeid::preferencesDialog::kPage, "the detail");
  EXPECT_NE(detail.find(" - the detail (6231-16950)"), std::string::npos) << detail;
}
