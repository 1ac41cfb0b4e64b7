// The listing's description sections through the entry: the cross-reference
// attribute texts of dates, times and further attribute lines (*XREF), the
// expanded external descriptions of the files (*EXPDDS) and the table of
// /COPY members.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace desclist_test {
namespace {

using rpgtest::cols;
using rpgtest::lines;

struct listed_run {
  rpgtest::run_outcome outcome;
  std::vector<std::string> listing;
};

listed_run run_listed(const lines& source, const std::map<std::string, lines>& members, bool xref, bool expdds,
                      bool external = false) {
  rpgtest::fixture_dir folder;
  folder.write("main.rpgle", source);
  for (const auto& [name, text] : members) folder.write(name, text);
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  options.output_listing = 1;
  options.xref_listing = xref ? 1 : 0;
  options.list_dds = expdds ? 1 : 0;
  options.list_ext = external ? 1 : 0;
  options.listing_file[0] = '\0';
  std::strcpy(options.listing_dir, folder.path().string().c_str());
  listed_run run;
  run.outcome = folder.verify("main.rpgle", &options);
  std::istringstream in(testsupport::readFile(folder.path() / "main.LST"));
  for (std::string line; std::getline(in, line);) run.listing.push_back(line);
  return run;
}

// Columns are those of the listing's 132-character lines; each line of the
// file begins with one blank before column 1.
// The first listing line that has `text` at `column`, or -1.
int line_with(const std::vector<std::string>& listing, int column, const std::string& text, int from = 0) {
  for (int i = from; i < static_cast<int>(listing.size()); ++i) {
    const std::string& l = listing[static_cast<std::size_t>(i)];
    if (l.size() >= static_cast<std::size_t>(column) + text.size() &&
        l.compare(static_cast<std::size_t>(column), text.size(), text) == 0)
      return i;
  }
  return -1;
}

std::string at(const std::string& line, int column, int width) {
  if (line.size() <= static_cast<std::size_t>(column)) return {};
  return line.substr(static_cast<std::size_t>(column), static_cast<std::size_t>(width));
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A customer file's description: a renamed format with a key, a date, a
// time and a binary field; one field input only.
const lines kCustomerDescription = {
    "     A          R CUSTREC                   TEXT('Customer')",
    "     A            CNUM           7P 0",
    "     A            CNAME         40A",
    "     A            CSINCE          L",
    "     A            CCALL           T",
    "     A            CVISITS        4B 0",
    "     A            CBAL          11P 2I",
    "     A          K CNUM",
};

const std::string kCustomerFile = cols({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"},
                                        {44, "RENAME(CUSTREC:CUSTR)"}});

TEST(CrossReferenceListing, DateTimeAndFurtherAttributeLinesOfFields) {
  const lines source = {
      cols({{6, "D"}, {7, "Due"}, {24, "S"}, {40, "D"}, {44, "DATFMT(*USA/)"}}),
      cols({{6, "D"}, {7, "CallAt"}, {24, "S"}, {40, "T"}, {44, "TIMFMT(*HMS:)"}}),
      cols({{6, "D"}, {7, "Amount"}, {24, "S"}, {38, "7"}, {40, "P"}, {42, "2"}}),
      cols({{6, "D"}, {7, "Ptr"}, {24, "S"}, {40, "*"}}),
      cols({{6, "D"}, {7, "Buf"}, {24, "S"}, {38, "10"}, {40, "A"}, {44, "BASED(Ptr)"}}),
      cols({{6, "D"}, {7, "Note"}, {24, "S"}, {38, "20"}, {40, "A"}, {44, "VARYING"}}),
      cols({{6, "D"}, {7, "Months"}, {24, "S"}, {38, "10"}, {40, "A"}, {44, "DIM(12)"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "Amount = 1"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "Note = Buf"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "Due = %date()"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "CallAt = %time()"}}),
      rpgtest::kCalcLine,
  };
  const listed_run run = run_listed(source, {}, true, false);
  struct row {
    const char* name;
    const char* attributes;
    const char* further;  // the next attribute line, or none
  };
  const row rows[] = {
      {"DUE", "D(10*USA/)", nullptr},
      {"CALLAT", "T(8*HMS:)", nullptr},
      {"AMOUNT", "P(7,2)", nullptr},
      {"BUF", "A(10)", "BASED(PTR)"},
      {"NOTE", "A(20)", "VARYING"},
      {"MONTHS(12)", "A(10)", nullptr},
  };
  const int section = line_with(run.listing, 1, "C r o s s   R e f e r e n c e");
  ASSERT_GE(section, 0) << "no cross-reference section";
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const int i = line_with(run.listing, 10, std::string(r.name) + " ", section);
    ASSERT_GE(i, 0);
    EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(i)], 28, 18)), r.attributes);
    if (r.further != nullptr) {
      ASSERT_LT(static_cast<std::size_t>(i + 1), run.listing.size());
      EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(i + 1)], 28, 18)), r.further);
    }
  }
}

TEST(CrossReferenceListing, QualifiedSubfieldsStandUnderTheirStructureByName) {
  const lines source = {
      cols({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
      cols({{6, "D"}, {7, "Cust"}, {24, "DS"}, {44, "QUALIFIED"}}),
      cols({{6, "D"}, {9, "zip"}, {38, "5"}, {40, "A"}}),
      cols({{6, "D"}, {9, "city"}, {37, "30"}, {40, "A"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "Cust.city = 'X'"}}),
      rpgtest::kCalcLine,
  };
  lines with_printer = source;
  with_printer.insert(with_printer.begin() + 1,
                      cols({{6, "F"}, {7, "REPORT"}, {17, "O"}, {22, "F"}, {24, "132"}, {36, "PRINTER"}}));
  const listed_run run = run_listed(with_printer, {{"custmast.pf", kCustomerDescription}}, true, false);
  const int section = line_with(run.listing, 1, "C r o s s   R e f e r e n c e");
  ASSERT_GE(section, 0);
  // The described file with its record format under it; the program-described
  // file with its device.
  const int file = line_with(run.listing, 10, "CUSTMAST", section);
  ASSERT_GE(file, 0);
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(file)], 28, 18)), "");
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(file + 1)], 12, 10)), "CUSTREC");
  const int printer = line_with(run.listing, 10, "REPORT", section);
  ASSERT_GE(printer, 0);
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(printer)], 28, 18)), "PRINTER");
  const int ds = line_with(run.listing, 10, "CUST ", section);
  ASSERT_GE(ds, 0);
  ASSERT_LT(static_cast<std::size_t>(ds + 2), run.listing.size());
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(ds + 1)], 10, 18)), "  CITY");
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(ds + 2)], 10, 18)), "  ZIP");
  EXPECT_LT(line_with(run.listing, 10, "CUST.", section), 0);
  // Special words the program does not use are not listed.
  EXPECT_LT(line_with(run.listing, 10, "UDATE", section), 0);
}

TEST(CrossReferenceListing, LocalNamesOfEachProcedureFollowTheGlobalOnes) {
  const lines source = {
      cols({{6, "H"}, {7, "DFTACTGRP(*NO)"}}),
      cols({{6, "D"}, {7, "Bump"}, {24, "PR"}, {38, "10"}, {40, "I"}, {42, "0"}}),
      cols({{6, "D"}, {9, "n"}, {38, "10"}, {40, "I"}, {42, "0"}, {44, "VALUE"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "*INLR = *ON"}}),
      cols({{6, "P"}, {7, "Bump"}, {24, "B"}}),
      cols({{6, "D"}, {7, "Bump"}, {24, "PI"}, {38, "10"}, {40, "I"}, {42, "0"}}),
      cols({{6, "D"}, {9, "n"}, {38, "10"}, {40, "I"}, {42, "0"}, {44, "VALUE"}}),
      cols({{6, "D"}, {7, "Step"}, {24, "S"}, {38, "10"}, {40, "I"}, {42, "0"}, {44, "INZ(1)"}}),
      cols({{6, "C"}, {26, "RETURN"}, {36, "n + Step"}}),
      cols({{6, "P"}, {7, "Bump"}, {24, "E"}}),
  };
  const listed_run run = run_listed(source, {}, true, false);
  EXPECT_EQ(run.outcome.brief(), rpgtest::briefs{});
  const int section = line_with(run.listing, 1, "C r o s s   R e f e r e n c e");
  ASSERT_GE(section, 0);
  const int global = line_with(run.listing, 10, "BUMP ", section);
  const int local = line_with(run.listing, 1, "Local field references of procedure BUMP", section);
  ASSERT_GE(global, 0);
  ASSERT_GT(local, global);
  const int step = line_with(run.listing, 10, "STEP ", section);
  EXPECT_GT(step, local);
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(step)], 28, 18)), "I(10,0)");
}

// The indicators stand in a section of their own: the array *IN on a line
// of its own, the names *INxx with their indicator; none of them among the
// global names. *IN has its 99 elements.
TEST(CrossReferenceListing, TheIndicatorArrayAndNamedIndicatorsStandWithTheIndicators) {
  const lines source = {
      rpgtest::standalone("Arr", "1", "A", "", "DIM(%ELEM(*IN))"),
      cols({{6, "C"}, {26, "EVAL"}, {36, "*IN(99) = *ON"}}),
      cols({{6, "C"}, {26, "IF"}, {36, "*IN03"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "Arr(1) = 'X'"}}),
      cols({{6, "C"}, {26, "ENDIF"}}),
      cols({{6, "C"}, {9, " 50"}, {26, "SETON"}, {71, "LR"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "*IN(100) = *ON"}}),
  };
  const listed_run run = run_listed(source, {}, true, false);
  EXPECT_EQ(run.outcome.brief(), (rpgtest::briefs{"RNF0530@7:40"}));  // beyond the 99 elements
  const int global = line_with(run.listing, 1, "Global field references");
  const int indicators = line_with(run.listing, 1, "Indicator references");
  ASSERT_GE(global, 0);
  ASSERT_GT(indicators, global);
  // Each title stands a line apart from its heading.
  EXPECT_EQ(trimmed(run.listing[static_cast<std::size_t>(global) + 1]), "");
  EXPECT_EQ(trimmed(run.listing[static_cast<std::size_t>(indicators) + 1]), "");
  const int arr = line_with(run.listing, 10, "ARR(99)", global);
  EXPECT_GT(arr, global);
  EXPECT_LT(arr, indicators);
  const int array = line_with(run.listing, 10, "*IN ", global);
  EXPECT_GT(array, indicators);
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(array)], 47, 16)), "     1       2M");
  const int three = line_with(run.listing, 10, "03 ", indicators);
  ASSERT_GT(three, indicators);
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(three)], 47, 8)), "     3");
  EXPECT_GT(line_with(run.listing, 10, "LR ", indicators), indicators);
}

// A name given as a definition keyword's parameter (LIKE, BASED, INZ) is
// referenced on the definition's line; one defined later gets the reference
// once it is defined.
TEST(CrossReferenceListing, NamesInDefinitionKeywordsAreReferenced) {
  const lines source = {
      rpgtest::standalone("Charf", "10", "A"),
      cols({{6, "D"}, {7, "Copyf"}, {24, "S"}, {44, "LIKE(Charf)"}}),
      cols({{6, "D"}, {7, "Ptr"}, {24, "S"}, {40, "*"}}),
      rpgtest::standalone("Basedf", "10", "A", "", "BASED(Ptr)"),
      cols({{6, "D"}, {7, "Cn"}, {24, "C"}, {44, "CONST('ABC')"}}),
      rpgtest::standalone("Inzf", "3", "A", "", "INZ(Cn)"),
      cols({{6, "D"}, {7, "Later"}, {24, "S"}, {44, "LIKE(Fwd)"}}),
      rpgtest::standalone("Fwd", "5", "A"),
      rpgtest::kCalcLine,
  };
  const listed_run run = run_listed(source, {}, true, false);
  const int global = line_with(run.listing, 1, "Global field references");
  ASSERT_GE(global, 0);
  const auto references = [&](const std::string& name) {
    const int line = line_with(run.listing, 10, name + " ", global);
    if (line < 0) return std::string("(not listed)");
    std::istringstream in(at(run.listing[static_cast<std::size_t>(line)], 46, 80));
    std::string joined, word;
    while (in >> word) joined += (joined.empty() ? "" : " ") + word;
    return joined;
  };
  EXPECT_EQ(references("CHARF"), "1D 2");
  EXPECT_EQ(references("PTR"), "3D 4");
  EXPECT_EQ(references("CN"), "5D 6");
  EXPECT_EQ(references("FWD"), "8D 7");
}

TEST(CrossReferenceListing, AbsentWithoutTheOption) {
  const listed_run run = run_listed({rpgtest::kCalcLine}, {}, false, false);
  EXPECT_LT(line_with(run.listing, 1, "C r o s s   R e f e r e n c e"), 0);
}

TEST(ExternalDescriptionListing, FormatsAndFieldsOfTheDescribedFiles) {
  const lines source = {kCustomerFile,
                        cols({{6, "F"}, {7, "NOFILE"}, {17, "IF"}, {22, "E"}, {36, "DISK"}}),
                        cols({{6, "F"}, {7, "REPORT"}, {17, "O"}, {22, "F"}, {24, "132"}, {36, "PRINTER"}}),
                        rpgtest::kCalcLine};
  const listed_run run = run_listed(source, {{"custmast.pf", kCustomerDescription}}, false, true);
  const int section = line_with(run.listing, 1, "E x t e r n a l   D e s c r i p t i o n s");
  ASSERT_GE(section, 0) << "no external description section";
  // The files by their number among all files; the printer file is not described.
  const int custmast = line_with(run.listing, 5, "  1  CUSTMAST", section);
  const int nofile = line_with(run.listing, 5, "  2  NOFILE", section);
  ASSERT_GE(custmast, 0);
  ASSERT_GE(nofile, 0);
  EXPECT_LT(line_with(run.listing, 10, "REPORT", section), 0);
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(nofile + 1)], 12, 60)),
            "The description of the file could not be read.");
  // The renamed format shows its external name.
  const int format = line_with(run.listing, 12, "CUSTR", custmast);
  ASSERT_GE(format, 0);
  EXPECT_NE(run.listing[static_cast<std::size_t>(format)].find("CUSTREC"), std::string::npos);
  struct row {
    const char* name;
    const char* columns;  // columns 49 to 82: type, length, usage, key
  };
  const row rows[] = {
      {"CNUM", "PACK      7,0 BOTH       KEY"},
      {"CNAME", "CHAR       40 BOTH"},
      {"CSINCE", "DATE *ISO  10 BOTH"},
      {"CCALL", "TIME *ISO   8 BOTH"},
      {"CVISITS", "BIN       4,0 BOTH"},
      {"CBAL", "PACK     11,2 INPUT"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const int i = line_with(run.listing, 25, std::string(r.name) + " ", format);
    ASSERT_GE(i, 0);
    ASSERT_LT(i, nofile);
    EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(i)], 49, 34)), r.columns);
  }
  EXPECT_GE(line_with(run.listing, 1, "* * * * *   E N D   O F   E X T E R N A L", nofile), 0);
  // A described file without *EXPDDS: no section.
  const listed_run plain = run_listed(source, {{"custmast.pf", kCustomerDescription}}, false, false);
  EXPECT_LT(line_with(plain.listing, 1, "E x t e r n a l   D e s c r i p t i o n s"), 0);
}

// A file's formats: INCLUDE lists the selected ones under "Selected
// formats", otherwise those in use stand under "All formats in use" (an
// ignored one left out); a field shows its varying type and its own date or
// time format.
TEST(ExternalDescriptionListing, SelectedFormatsAndTheFieldsOwnTypesAndFormats) {
  const lines description = {
      "     A          R ORDHDR",
      "     A            ONOTE         50A         VARLEN",
      "     A            ODUE            L         DATFMT(*MDY)",
      "     A            OTIME           T         TIMFMT(*HMS)",
      "     A            OGRPH         10G         VARLEN",
      "     A          R ORDLIN",
      "     A            LQTY           5P 0",
  };
  struct Case {
    const char* name;
    const char* keywords;
    const char* heading;
    bool header_listed, line_listed;
  };
  const Case cases[] = {
      {"every format", "", "All formats in use:", true, true},
      {"one format ignored", "IGNORE(ORDLIN)", "All formats in use:", true, false},
      {"one format included", "INCLUDE(ORDHDR)", "Selected formats:", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = cols({{6, "F"}, {7, "ORDERS"}, {17, "IF"}, {22, "E"}, {36, "DISK"}, {44, c.keywords}});
    const listed_run run = run_listed({file, rpgtest::kCalcLine}, {{"orders.pf", description}}, false, true);
    const int section = line_with(run.listing, 1, "E x t e r n a l   D e s c r i p t i o n s");
    ASSERT_GE(section, 0) << "no external description section";
    const int heading = line_with(run.listing, 12, c.heading, section);
    ASSERT_GE(heading, 0) << ::testing::PrintToString(run.listing);
    EXPECT_EQ(line_with(run.listing, 12, "ORDHDR", heading) >= 0, c.header_listed);
    EXPECT_EQ(line_with(run.listing, 12, "ORDLIN", heading) >= 0, c.line_listed);
  }
  const listed_run run = run_listed({cols({{6, "F"}, {7, "ORDERS"}, {17, "IF"}, {22, "E"}, {36, "DISK"}}),
                                     rpgtest::kCalcLine},
                                    {{"orders.pf", description}}, false, true);
  const struct {
    const char* name;
    const char* columns;  // columns 49 to 82: type, length, usage
  } rows[] = {
      {"ONOTE", "VCHR       50 BOTH"},
      {"ODUE", "DATE *MDY   8 BOTH"},
      {"OTIME", "TIME *HMS   8 BOTH"},
      {"OGRPH", "VGRP       10 BOTH"},
  };
  const int section = line_with(run.listing, 1, "E x t e r n a l   D e s c r i p t i o n s");
  ASSERT_GE(section, 0);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const int i = line_with(run.listing, 25, std::string(r.name) + " ", section);
    ASSERT_GE(i, 0);
    EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(i)], 49, 34)), r.columns);
  }
}

// The key fields are marked for a file the program accesses by its keys (K
// in column 34); a keyed description read in arrival order shows none.
TEST(ExternalDescriptionListing, KeyFieldsOfFilesAccessedByKey) {
  struct Case {
    const char* name;
    std::string file_line;
    std::string read;
    const char* key_columns;  // columns 49 to 82 of the key field's line
  };
  const Case cases[] = {
      {"keyed and read by key", cols({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
       rpgtest::calc("CHAIN", "1", "CUSTMAST"), "PACK      7,0 BOTH       KEY"},
      {"read in arrival order", cols({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {36, "DISK"}}),
       rpgtest::calc("READ", "", "CUSTMAST", "", "", "", "    99"), "PACK      7,0 BOTH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const listed_run run = run_listed({c.file_line, c.read, rpgtest::kCalcLine}, {{"custmast.pf", kCustomerDescription}},
                                      false, true);
    const int section = line_with(run.listing, 1, "E x t e r n a l   D e s c r i p t i o n s");
    ASSERT_GE(section, 0) << "no external description section";
    const int key = line_with(run.listing, 25, "CNUM ", section);
    ASSERT_GE(key, 0);
    EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(key)], 49, 34)), c.key_columns);
  }
}

TEST(CopyMemberTable, ListsEachIncludedMemberByName) {
  const lines source = {cols({{7, "/COPY QRPGLESRC,PROTOS"}}), rpgtest::kCalcLine};
  const lines protos = {cols({{6, "D"}, {7, "Total"}, {24, "S"}, {38, "10"}, {40, "A"}})};
  const listed_run run = run_listed(source, {{"protos.rpgle", protos}}, false, false);
  const int table = line_with(run.listing, 1, "C o p y   M e m b e r s");
  ASSERT_GE(table, 0);
  const int row = line_with(run.listing, 1, "     1    1 protos", table);
  ASSERT_GE(row, 0) << "no line for the member";
  // The member read from a local file is named as the statement names it.
  const std::string& line = run.listing[static_cast<std::size_t>(row)];
  EXPECT_EQ(trimmed(at(line, 35, 10)), "QRPGLESRC") << line;
  EXPECT_EQ(trimmed(at(line, 46, 10)), "PROTOS") << line;
  // Only the main source: no table.
  const listed_run single = run_listed({rpgtest::kCalcLine}, {}, false, false);
  EXPECT_LT(line_with(single.listing, 1, "C o p y   M e m b e r s"), 0);
}

}  // namespace

namespace {

TEST(ExternalDescriptionListing, DataStructureBlockStandsBeforeItsGeneratedSubfields) {
  const lines source = {
      cols({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
      cols({{6, "D"}, {7, "CustData"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(CUSTMAST)"}}),
      rpgtest::kCalcLine,
  };
  const listed_run run = run_listed(source, {{"custmast.pf", kCustomerDescription}}, false, true);
  EXPECT_EQ(run.outcome.brief(), rpgtest::briefs{});
  const int title = line_with(run.listing, 1, "Data structure");
  ASSERT_GE(title, 0);
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(title)], 41, 20)), "CUSTDATA");
  ASSERT_LT(static_cast<std::size_t>(title + 4), run.listing.size());
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(title + 2)], 11, 50)), "External file . . . . . . . : CUSTMAST");
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(title + 3)], 11, 50)), "Record format . . . . . . . : CUSTREC");
  // The format's text, then the first generated subfield after the frame.
  EXPECT_EQ(at(run.listing[static_cast<std::size_t>(title + 4)], 41, 8), "CUSTOMER");
  EXPECT_NE(run.listing[static_cast<std::size_t>(title + 6)].find("CNUM"), std::string::npos);
  // Without *EXPDDS: no block.
  const listed_run plain = run_listed(source, {{"custmast.pf", kCustomerDescription}}, false, false);
  EXPECT_LT(line_with(plain.listing, 1, "Data structure"), 0);
}

}  // namespace

namespace {

// The output of a described record format is listed as generated lines
// (with *EXPDDS): one per field, a field the record does not write as a
// comment "(NOTOUT)".
TEST(ExternalDescriptionListing, GeneratedLinesOfDescribedOutput) {
  const lines source = {
      cols({{6, "F"}, {7, "CUSTMAST"}, {17, "UF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
      cols({{6, "C"}, {12, "*LOVAL"}, {26, "SETLL"}, {36, "CUSTMAST"}}),
      cols({{6, "C"}, {26, "READ"}, {36, "CUSTREC"}, {75, "90"}}),
      cols({{6, "C"}, {26, "EXCEPT"}, {36, "NEWBAL"}}),
      rpgtest::kCalcLine,
      cols({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {30, "NEWBAL"}}),
      cols({{6, "O"}, {30, "CBAL"}}),
  };
  const listed_run run = run_listed(source, {{"custmast.pf", kCustomerDescription}}, false, true);
  EXPECT_EQ(run.outcome.brief(), rpgtest::briefs{});
  std::vector<std::string> generated;
  for (const std::string& line : run.listing) {
    // The input lines generated for the file's record format are listed too.
    if (at(line, 7, 1) == "=" && at(line, 8, 1) != "I")
      generated.push_back(trimmed(line.substr(9, 12)) + "|" + trimmed(at(line, 58, 20)));
  }
  EXPECT_EQ(generated, (std::vector<std::string>{"*CNUM|(NOTOUT)", "*CNAME|(NOTOUT)", "*CSINCE|(NOTOUT)",
                                                 "*CCALL|(NOTOUT)", "*CVISITS|(NOTOUT)", " CBAL|"}));
  const listed_run plain = run_listed(source, {{"custmast.pf", kCustomerDescription}}, false, false);
  for (const std::string& line : plain.listing) EXPECT_NE(at(line, 7, 1), "=") << line;
}

}  // namespace

namespace {

// *EXT: the programs and procedures the prototypes call, each with the
// statements that call it (calls from a subprocedure too, the prototype
// staying a prototype in the cross-reference), then the exported and the
// imported fields with the statement that defines them. A prototype of a
// procedure of this module, and one never called, are not listed.
TEST(ExternalReferenceListing, CalledProgramsProceduresAndExportedFields) {
  const listed_run run = run_listed(
      {"     H NOMAIN",
       "     D GetPrice        PR            11P 2 EXTPROC('PRICE_GET')",
       "     D  item                         15A   CONST",
       "     D Log             PR                  EXTPGM('LOGWRITER')",
       "     D  text                         80A   CONST",
       "     D Unused          PR                  EXTPGM('NEVER')",
       "     D Calc            PR            11P 2",
       "     D  amount                       11P 2 CONST",
       "     D Rate            S              5P 3 EXPORT INZ(0.05)",
       "     D Limit           S             11P 2 IMPORT",
       "     P Calc            B                   EXPORT",
       "     D Calc            PI            11P 2",
       "     D  amount                       11P 2 CONST",
       "      /FREE",
       "        Log('calc');",
       "        if amount > Limit;",
       "          return GetPrice('X') * Rate;",
       "        endif;",
       "        Log('done');",
       "        return amount;",
       "      /END-FREE",
       "     P Calc            E"},
      {}, true, false, true);
  EXPECT_TRUE(run.outcome.messages.empty());
  const std::vector<std::string>& listing = run.listing;
  const int getprice = line_with(listing, 10, "GETPRICE");
  ASSERT_GE(getprice, 0);
  // A prototype that returns a value shows the value, then its kind; one
  // without a return value its kind alone.
  EXPECT_EQ(trimmed(at(listing[static_cast<std::size_t>(getprice)], 28, 9)), "P(11,2)");
  EXPECT_EQ(trimmed(at(listing[static_cast<std::size_t>(getprice) + 1], 28, 9)), "PROTOTYPE");
  const int log = line_with(listing, 10, "LOG ");
  ASSERT_GE(log, 0);
  EXPECT_EQ(trimmed(at(listing[static_cast<std::size_t>(log)], 28, 9)), "PROTOTYPE");
  const int price = line_with(listing, 10, "PRICE_GET");
  const int logger = line_with(listing, 10, "LOGWRITER");
  ASSERT_GE(price, 0);
  ASSERT_GE(logger, 0);
  EXPECT_EQ(trimmed(at(listing[static_cast<std::size_t>(price)], 47, 40)), "    17");
  EXPECT_EQ(trimmed(at(listing[static_cast<std::size_t>(logger)], 47, 40)), "    15      19");
  EXPECT_EQ(line_with(listing, 10, "NEVER"), -1);
  EXPECT_EQ(line_with(listing, 10, "CALC", logger), -1);
  const int exported = line_with(listing, 1, "Exported fields");
  const int imported = line_with(listing, 1, "Imported fields");
  ASSERT_GE(exported, 0);
  ASSERT_GT(imported, exported);
  const int rate = line_with(listing, 10, "RATE", exported);
  const int limit = line_with(listing, 10, "LIMIT", imported);
  ASSERT_GT(rate, exported);
  ASSERT_LT(rate, imported);
  EXPECT_EQ(trimmed(at(listing[static_cast<std::size_t>(rate)], 28, 24)), "P(5,3)                 9");
  EXPECT_EQ(trimmed(at(listing[static_cast<std::size_t>(limit)], 28, 24)), "P(11,2)               10");
}

// A procedure CALLB names by a literal is an external reference of the
// statements that call it; a library before the name is dropped (with its
// warning).
TEST(ExternalReferenceListing, ProceduresCalledByCallb) {
  const std::string callb1 = rpgtest::calc("CALLB", "", "'LOGIT'");
  const std::string callb2 = rpgtest::calc("CALLB", "", "'MYLIB/LOGIT'");
  const std::string callb3 = rpgtest::calc("CALLB", "", "'AUDITLOG'");
  const listed_run run = run_listed({callb1, callb2, callb3, rpgtest::kCalcLine}, {}, true, false, true);
  const std::vector<std::string>& listing = run.listing;
  const int logit = line_with(listing, 10, "LOGIT");
  const int audit = line_with(listing, 10, "AUDITLOG");
  EXPECT_EQ(run.outcome.brief(), std::vector<std::string>{"RNF0647@2:36"});
  ASSERT_GE(logit, 0);
  ASSERT_GT(audit, logit);  // shortest name first
  EXPECT_EQ(trimmed(at(listing[static_cast<std::size_t>(logit)], 47, 40)), "     1       2");
  EXPECT_EQ(trimmed(at(listing[static_cast<std::size_t>(audit)], 47, 40)), "     3");
  EXPECT_EQ(line_with(listing, 10, "MYLIB"), -1);
}

// %PADDR of a literal names a bound procedure too; a blank name is refused.
TEST(ExternalReferenceListing, ProceduresNamedByPaddr) {
  const std::string pointer = rpgtest::cols({{6, "D"}, {7, "PPtr"}, {24, "S"}, {40, "*"}, {44, "PROCPTR"}});
  const std::string named = rpgtest::calc("EVAL", "", "PPtr = %PADDR('BNDPROC')");
  const std::string blank = rpgtest::calc("EVAL", "", "PPtr = %PADDR(' ')");
  const listed_run run = run_listed({pointer, named, blank, rpgtest::kCalcLine}, {}, true, false, true);
  EXPECT_EQ(run.outcome.brief(), std::vector<std::string>{"RNF0649@3:50"});
  const int bound = line_with(run.listing, 10, "BNDPROC");
  ASSERT_GE(bound, 0);
  EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(bound)], 47, 40)), "     2");
}

}  // namespace

namespace {

// The Java methods a program calls are listed under their class, a
// constructor as *CONSTRUCTOR.
TEST(ExternalReferenceListing, JavaMethodsUnderTheirClass) {
  const listed_run run = run_listed(
      {"     H DFTACTGRP(*NO) THREAD(*SERIALIZE)",
       "     D newString       PR              O   EXTPROC(*JAVA:'java.lang.String':",
       "     D                                     *CONSTRUCTOR)",
       "     D                                     CLASS(*JAVA:'java.lang.String')",
       "     D  bytes                        30A   CONST VARYING",
       "     D getLength       PR            10I 0 EXTPROC(*JAVA:'java.lang.String':",
       "     D                                     'length')",
       "     D Str             S               O   CLASS(*JAVA:'java.lang.String')",
       "     D Len             S             10I 0",
       "      /FREE",
       "        Str = newString('abc');",
       "        Len = getLength(Str);",
       "        *inlr = *on;",
       "      /END-FREE"},
      {}, false, false, true);
  EXPECT_TRUE(run.outcome.messages.empty());
  const std::vector<std::string>& listing = run.listing;
  const int title = line_with(listing, 1, "Java class  java.lang.String");
  ASSERT_GE(title, 0);
  const int length = line_with(listing, 10, "length", title);
  const int constructor = line_with(listing, 10, "*CONSTRUCTOR", title);
  ASSERT_GT(length, title);
  ASSERT_GT(constructor, title);
  EXPECT_EQ(at(listing[static_cast<std::size_t>(length)], 47, 6), "    12");
  EXPECT_EQ(at(listing[static_cast<std::size_t>(constructor)], 47, 6), "    11");
}

// Each class is listed once, in the name order of its first called
// prototype, with its methods shortest first.
TEST(ExternalReferenceListing, EachClassOnceWithItsMethodsShortestFirst) {
  const listed_run run = run_listed(
      {"     H DFTACTGRP(*NO) THREAD(*SERIALIZE)",
       "     D aTrim           PR              O   EXTPROC(*JAVA:'java.lang.String':",
       "     D                                     'trim')",
       "     D                                     CLASS(*JAVA:'java.lang.String')",
       "     D bHash           PR            10I 0 EXTPROC(*JAVA:'java.lang.Object':",
       "     D                                     'hashCode')",
       "     D cLength         PR            10I 0 EXTPROC(*JAVA:'java.lang.String':",
       "     D                                     'length')",
       "     D Str             S               O   CLASS(*JAVA:'java.lang.String')",
       "     D Len             S             10I 0",
       "      /FREE",
       "        Len = cLength(Str);",
       "        Len = bHash(Str);",
       "        Str = aTrim(Str);",
       "        *inlr = *on;",
       "      /END-FREE"},
      {}, false, false, true);
  EXPECT_TRUE(run.outcome.messages.empty()) << run.outcome.events;
  const std::vector<std::string>& listing = run.listing;
  const int string_class = line_with(listing, 1, "Java class  java.lang.String");
  const int object_class = line_with(listing, 1, "Java class  java.lang.Object");
  ASSERT_GE(string_class, 0);
  ASSERT_GT(object_class, string_class);
  EXPECT_EQ(line_with(listing, 1, "Java class  java.lang.String", string_class + 1), -1);
  const int trim = line_with(listing, 10, "trim", string_class);
  const int length = line_with(listing, 10, "length", string_class);
  EXPECT_GT(trim, string_class);
  EXPECT_GT(length, trim);
  EXPECT_LT(length, object_class);
  EXPECT_GT(line_with(listing, 10, "hashCode", object_class), object_class);
}

}  // namespace

namespace {

// The input lines generated from a description (with *EXPDDS): positions in
// the input buffer, the type of each field, *VAR, date and time formats,
// decimals, and what CVTOPT and EXTBININT change.
const lines kItemDescription = {
    "     A          R ITEMREC",
    "     A            ITNO           7P 0",
    "     A            ITQTY          4B 0",
    "     A            ITCNT          9B 0",
    "     A            ITNAME        20A         VARLEN",
    "     A            ITDUE           L         DATFMT(*MDY) DATSEP('-')",
    "     A            ITAT            T         TIMFMT(*HMS)",
    "     A            ITSTAMP         Z",
    "     A            ITPRICE        9S 2",
    "     A            ITNOTE         5G         CCSID(13488)",
    "     A            ITMEMO         3G",
    "     A          K ITNO",
};

std::vector<std::string> generated_input_lines(const lines& source) {
  const listed_run run = run_listed(source, {{"items.pf", kItemDescription}}, false, true);
  EXPECT_EQ(run.outcome.brief(), rpgtest::briefs{});
  std::vector<std::string> out;
  // Source column c stands at listing column c + 2: columns 31-62.
  for (const std::string& line : run.listing)
    if (at(line, 7, 1) == "=" && at(line, 8, 1) == "I" && !trimmed(at(line, 51, 14)).empty())
      out.push_back(trimmed(at(line, 33, 32)));
  return out;
}

TEST(ExternalDescriptionListing, GeneratedInputLinesOfADescribedFile) {
  const std::string f = cols({{6, "F"}, {7, "ITEMS"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}});
  EXPECT_EQ(generated_input_lines({f, rpgtest::kCalcLine}),
            (std::vector<std::string>{
                "     P    1    4 0ITNO",
                "     B    5    6 0ITQTY",
                "     B    7   10 0ITCNT",
                "*VAR A   11   32  ITNAME",
                "*MDY-D   33   40  ITDUE",
                "*HMS:T   41   48  ITAT",
                "     Z   49   74  ITSTAMP",
                "     S   75   83 2ITPRICE",
                "     C   84   93  ITNOTE",
                "     G   94   99  ITMEMO",
            }));
  // Converted dates and varying fields are character; binary fields with no
  // decimals are integers.
  const std::string h = cols({{6, "H"}, {7, "CVTOPT(*DATETIME:*VARCHAR) EXTBININT(*YES)"}});
  EXPECT_EQ(generated_input_lines({h, f, rpgtest::kCalcLine}),
            (std::vector<std::string>{
                "     P    1    4 0ITNO",
                "     I    5    6 0ITQTY",
                "     I    7   10 0ITCNT",
                "     A   11   32  ITNAME",
                "     A   33   40  ITDUE",
                "     A   41   48  ITAT",
                "     A   49   74  ITSTAMP",
                "     S   75   83 2ITPRICE",
                "     C   84   93  ITNOTE",
                "     G   94   99  ITMEMO",
            }));
}

}  // namespace

namespace {

// The attributes program fields take from a description, as the
// cross-reference shows them: the description's date format, varying
// fields, and what CVTOPT(*DATETIME:*VARCHAR) makes of them in a record
// format (character of their storage length) and in a data structure
// (the varying field stays varying).
TEST(CrossReferenceListing, AttributesOfDescribedFields) {
  struct row {
    const char* name;
    const char* attributes;
    const char* further;  // the next attribute line, or none
  };
  struct run_case {
    const char* name;
    lines source;
    std::vector<row> rows;
  };
  const std::string h = cols({{6, "H"}, {7, "CVTOPT(*DATETIME:*VARCHAR)"}});
  const std::string f = cols({{6, "F"}, {7, "ITEMS"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}});
  const std::string ds = cols({{6, "D"}, {7, "Item"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(ITEMS)"}});
  const run_case cases[] = {
      {"fields of a file", {f, rpgtest::kCalcLine}, {{"ITDUE", "D(8*MDY-)", nullptr}, {"ITNAME", "A(20)", "VARYING"}}},
      {"fields of a file under CVTOPT", {h, f, rpgtest::kCalcLine},
       {{"ITDUE", "A(8)", nullptr}, {"ITNAME", "A(22)", nullptr}}},
      {"subfields of a data structure under CVTOPT", {h, ds, rpgtest::kCalcLine},
       {{"ITNAME", "A(20)", "VARYING"}}},
  };
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.name);
    const listed_run run = run_listed(c.source, {{"items.pf", kItemDescription}}, true, false);
    const int section = line_with(run.listing, 1, "C r o s s   R e f e r e n c e");
    ASSERT_GE(section, 0) << "no cross-reference section";
    for (const row& r : c.rows) {
      SCOPED_TRACE(r.name);
      const int i = line_with(run.listing, 10, std::string(r.name) + " ", section);
      ASSERT_GE(i, 0);
      EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(i)], 28, 18)), r.attributes);
      if (r.further != nullptr) {
        ASSERT_LT(static_cast<std::size_t>(i + 1), run.listing.size());
        EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(i + 1)], 28, 18)), r.further);
      }
    }
  }
}

}  // namespace

namespace {

// The input specifications begin with a blank line in the listing, as the
// file specifications do.
TEST(ExternalDescriptionListing, InputSpecificationsStartApart) {
  const lines source = {
      cols({{6, "F"}, {7, "TRANS"}, {17, "IP"}, {22, "F"}, {26, "80"}, {36, "DISK"}}),
      cols({{6, "I"}, {7, "TRANS"}, {17, "AA"}, {21, "01"}}),
      cols({{6, "I"}, {41, "1"}, {46, "6"}, {49, "CODE"}}),
      rpgtest::kCalcLine,
  };
  const listed_run run = run_listed(source, {}, false, false);
  EXPECT_EQ(run.outcome.brief(), rpgtest::briefs{});
  int record = -1;
  for (int i = 0; i < static_cast<int>(run.listing.size()); ++i)
    if (run.listing[static_cast<std::size_t>(i)].find("ITRANS") != std::string::npos) record = i;
  ASSERT_GT(record, 0);
  EXPECT_EQ(trimmed(run.listing[static_cast<std::size_t>(record - 1)]), "");
}

}  // namespace

namespace {

// Fields that only input lines define take the attributes their positions and
// format imply: a date the program's date format, a varying field its length
// without the length prefix, a packed field twice its positions less one.
TEST(CrossReferenceListing, AttributesOfFieldsInputLinesDefine) {
  const lines source = {
      cols({{6, "H"}, {7, "DATFMT(*ISO)"}}),
      cols({{6, "F"}, {7, "TRANS"}, {17, "IP"}, {22, "F"}, {26, "80"}, {36, "DISK"}}),
      cols({{6, "I"}, {7, "TRANS"}, {17, "AA"}, {21, "01"}}),
      cols({{6, "I"}, {31, "*MDY"}, {36, "D"}, {41, "1"}, {46, "8"}, {49, "DUE"}}),
      cols({{6, "I"}, {31, "*VAR"}, {36, "A"}, {41, "9"}, {45, "30"}, {49, "NOTE"}}),
      cols({{6, "I"}, {36, "P"}, {40, "31"}, {45, "33"}, {48, "2"}, {49, "AMOUNT"}}),
      rpgtest::kCalcLine,
  };
  const listed_run run = run_listed(source, {}, true, false);
  EXPECT_EQ(run.outcome.brief(), rpgtest::briefs{});
  struct row {
    const char* name;
    const char* attributes;
  };
  const row rows[] = {{"DUE", "D(10*ISO-)"}, {"NOTE", "A(20)"}, {"AMOUNT", "P(5,2)"}};
  const int section = line_with(run.listing, 1, "C r o s s   R e f e r e n c e");
  ASSERT_GE(section, 0) << "no cross-reference section";
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const int i = line_with(run.listing, 10, std::string(r.name) + " ", section);
    ASSERT_GE(i, 0);
    EXPECT_EQ(trimmed(at(run.listing[static_cast<std::size_t>(i)], 28, 18)), r.attributes);
  }
}

}  // namespace

}  // namespace desclist_test
