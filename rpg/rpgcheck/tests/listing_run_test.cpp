// The listing of whole runs through the entry: the page headings and the
// prologue page, and the notes on lines that conditional directives exclude.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace listing_run_test {
namespace {

using rpgtest::cols;
using rpgtest::lines;

const std::string& kCalc = rpgtest::kCalcLine;
const std::string& kMark = rpgtest::kDefinitionLine;
const char* const kHeadingStart = "RPG source verification";

std::string dir(const std::string& text) { return cols({{7, text}}); }

std::vector<std::string> listing_lines(const lines& source,
                                       const std::map<std::string, lines>& members = {},
                                       const char* indent_mark = "") {
  rpgtest::fixture_dir folder;
  folder.write("main.rpgle", source);
  for (const auto& [name, text] : members) folder.write(name, text);
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  options.output_listing = 1;
  options.listing_file[0] = '\0';
  std::snprintf(options.indent_mark, sizeof options.indent_mark, "%s", indent_mark);
  std::strcpy(options.listing_dir, folder.path().string().c_str());
  folder.verify("main.rpgle", &options);
  std::istringstream in(testsupport::readFile(folder.path() / "main.LST"));
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool all_digits(const std::string& w) {
  for (char c : w)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !w.empty();
}

TEST(ListingPages, PrologueOpensPageOneAndEveryHeadingShowsItsPageNumberOnce) {
  const auto listing = listing_lines({kCalc});
  int page = 0;
  std::size_t first_heading = listing.size(), second_heading = listing.size(), prologue = listing.size();
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const std::string& line = listing[i];
    if (line.find("Source member") != std::string::npos && prologue == listing.size()) prologue = i;
    if (line.rfind(kHeadingStart, 0) != 0) continue;
    ++page;
    SCOPED_TRACE(line);
    if (page == 1) first_heading = i;
    if (page == 2) second_heading = i;
    // The page number stands in columns 126 to 130 and nowhere else.
    ASSERT_GE(line.size(), 130u);
    EXPECT_EQ(std::stoi(line.substr(125, 5)), page);
    int numbers = 0;
    for (const auto& w : words(line)) numbers += all_digits(w) ? 1 : 0;
    EXPECT_EQ(numbers, 1);
  }
  EXPECT_GE(page, 2);
  EXPECT_LT(first_heading, prologue);
  EXPECT_LT(prologue, second_heading);
  // The prologue page carries no column headings.
  for (std::size_t i = first_heading; i < second_heading; ++i)
    EXPECT_EQ(listing[i].find("Source Specifications"), std::string::npos) << listing[i];
}

// The listed source lines (statement numbers) and the exclusion notes, in order.
std::vector<std::string> source_and_notes(const std::vector<std::string>& listing) {
  std::vector<std::string> out;
  bool in_source = false;
  for (const auto& line : listing) {
    if (line.find("S o u r c e   L i s t i n g") != std::string::npos) in_source = true;
    if (line.find("A d d i t i o n a l") != std::string::npos) break;
    if (!in_source) continue;
    const auto w = words(line);
    if (w.size() >= 3 && w[0] == "LINES" && w[1] == "EXCLUDED:") out.push_back("x" + w[2]);
    else if (w.size() >= 2 && all_digits(w[0])) out.push_back(w[0]);
  }
  return out;
}

TEST(ListingExclusions, ClosingDirectivesAreListedAndOnlySkippedLinesAreCounted) {
  struct exclusion_case {
    const char* name;
    lines source;
    std::map<std::string, lines> members;
    std::vector<std::string> expected;
  };
  const exclusion_case cases[] = {
      {"false branch then else",
       {dir("/IF DEFINED(NOPE)"), kMark, kMark, dir("/ELSE"), kCalc, dir("/ENDIF")},
       {},
       {"1", "x2", "4", "5", "6"}},
      {"empty false branch",
       {dir("/IF DEFINED(NOPE)"), dir("/ENDIF"), kCalc},
       {},
       {"1", "x0", "2", "3"}},
      {"true branch, skipped else",
       {dir("/IF NOT DEFINED(NOPE)"), kCalc, dir("/ELSE"), kMark, dir("/ENDIF")},
       {},
       {"1", "2", "3", "x1", "5"}},
      {"nested if inside a skipped branch",
       {dir("/IF DEFINED(NOPE)"), dir("/IF DEFINED(OTHER)"), kMark, dir("/ENDIF"), dir("/ENDIF"), kCalc},
       {},
       {"1", "x3", "5", "6"}},
      {"member ended by /EOF",
       {dir("/COPY MBR"), kCalc},
       {{"MBR.rpgle", {dir("/EOF"), kMark}}},
       {"1", "x0", "3"}},  // the member's /EOF line is numbered 2 but not listed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = source_and_notes(listing_lines(c.source, c.members));
    EXPECT_EQ(got, c.expected);
  }
}

// The first calculation of a procedure is set apart from the definitions:
// by two blank lines, or with an indentation mark by the column headings
// written again. Later calculations follow one another directly.
TEST(ListingPages, FirstCalculationIsSetApartFromTheDefinitions) {
  const std::string second_calc = cols({{6, "C"}, {26, "SETOFF"}, {71, "50"}});
  const struct {
    const char* indent_mark;
    std::vector<std::string> between;  // starts of the lines between the definition and it
  } cases[] = {
      {"", {" ", " "}},
      {"| ", {" ", " ", " Line   <---", " Number ....1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.indent_mark);
    const auto listing = listing_lines({kMark, kCalc, second_calc}, {}, c.indent_mark);
    std::size_t def = listing.size(), first = listing.size(), second = listing.size();
    for (std::size_t i = 0; i < listing.size(); ++i) {
      if (listing[i].find("DName") != std::string::npos) def = i;
      if (listing[i].find("SETON") != std::string::npos) first = i;
      if (listing[i].find("SETOFF") != std::string::npos) second = i;
    }
    ASSERT_LT(first, listing.size());
    ASSERT_EQ(second, first + 1);
    ASSERT_EQ(first, def + 1 + c.between.size());
    for (std::size_t k = 0; k < c.between.size(); ++k) {
      const std::string& line = listing[def + 1 + k];
      EXPECT_EQ(line.rfind(c.between[k], 0), 0u) << line;
      if (c.between[k] == " ") { EXPECT_EQ(line.find_first_not_of(' '), std::string::npos) << line; }
    }
  }
}

// The first definition is set apart from what the listing shows before it,
// the file statement and its message or the page heading, by two empty lines.
TEST(ListingPages, FirstDefinitionIsSetApartFromWhatComesBefore) {
  const std::string printer = cols({{6, "F"}, {7, "QSYSPRT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}});
  const struct {
    const char* what;
    lines source;
  } cases[] = {
      {"after a file statement", {printer, kMark, kCalc}},
      {"opening the source", {kMark, kCalc}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto listing = listing_lines(c.source);
    std::size_t def = listing.size();
    for (std::size_t i = 0; i < listing.size(); ++i)
      if (listing[i].find("DName") != std::string::npos) def = i;
    ASSERT_LT(def, listing.size());
    ASSERT_GE(def, 2u);
    for (std::size_t k = def - 2; k < def; ++k)
      EXPECT_EQ(listing[k].find_first_not_of(' '), std::string::npos) << listing[k];
  }
}

// A structure still open when the definitions end gets its message under
// its own statement, before the statement that ended them.
TEST(ListingPages, AStructureOpenAtTheEndOfTheDefinitionsIsListedUnderItself) {
  const std::string structure = cols({{6, "D"}, {7, "LOCU"}, {24, "DS"}});
  const std::string prototype = cols({{6, "D"}, {7, "Proc"}, {24, "PR"}});
  const std::string begin = cols({{6, "P"}, {7, "Proc"}, {24, "B"}}), end = cols({{6, "P"}, {7, "Proc"}, {24, "E"}});
  const std::string nomain = cols({{6, "H"}, {7, "NOMAIN"}});
  const struct {
    const char* what;
    lines source;
    const char* next;  // the text of the statement after the structure
  } cases[] = {
      {"before a procedure", {nomain, prototype, structure, begin, end}, "PProc             B"},
      {"before the end of a procedure", {nomain, prototype, begin, structure, end}, "PProc             E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto listing = listing_lines(c.source);
    std::size_t ds = listing.size(), message = listing.size(), next = listing.size();
    for (std::size_t i = 0; i < listing.size(); ++i) {
      if (listing[i].find("DLOCU") != std::string::npos) ds = i;
      if (message == listing.size() && listing[i].find("*RNF3530") != std::string::npos) message = i;
      if (listing[i].find(c.next) != std::string::npos) next = i;
    }
    ASSERT_LT(next, listing.size());
    EXPECT_LT(ds, message);
    EXPECT_LT(message, next);
  }
}

// Without calculations nothing is added after the definitions.
TEST(ListingPages, SourceWithoutCalculationsGetsNoCalculationSpacing) {
  const auto listing = listing_lines({kMark});
  std::size_t def = listing.size();
  for (std::size_t i = 0; i < listing.size(); ++i)
    if (listing[i].find("DName") != std::string::npos) def = i;
  ASSERT_LT(def + 2, listing.size());
  EXPECT_NE(listing[def + 1] + listing[def + 2], "  ");
}

}  // namespace

}  // namespace listing_run_test

namespace listing_run_test {
namespace {

// A source of more records than a run takes: the listing still ends with
// the last statement's message and the one that ends the run.
TEST(ListingLimits, TooManyRecordsAreListedBeforeTheRunEnds) {
  lines source(999998, cols({{7, "* note"}}));
  source.push_back(cols({{6, "C"}, {26, "BADOP"}}));
  source.push_back(kCalc);  // the 1,000,000th record
  std::vector<std::string> ids;
  for (const std::string& line : listing_lines(source))
    if (line.find("*RNF") != std::string::npos) ids.push_back(words(line)[0]);
  EXPECT_EQ(ids, (std::vector<std::string>{"*RNF5014", "*RNF0297"}));
}

}  // namespace
}  // namespace listing_run_test
