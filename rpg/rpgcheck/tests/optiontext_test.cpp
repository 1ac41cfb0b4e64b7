// The verify option text read into the options record, and the command-line
// driver that takes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "rpg/rpgcheck/rpgcheck.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace optiontext_test {
namespace {

using rpgcheck::verify_options;

// Defaults must be set before parsing, because items absent from the text leave their fields
// untouched. The indent mark and language come in as separate texts, not from the option text
// itself.
verify_options parsed(const char* text, const char* indent = "", const char* langid = "") {
  verify_options o;
  rpgcheck::set_default_options(o);
  o.output_listing = 1;  // the reset takes it back when OUTPUT is absent
  rpgcheck::parse_verify_option_text(text, o, indent, langid);
  return o;
}

TEST(OptionText, ListingItemsCountOnlyWithOutput) {
  // Without OUTPUT the listing items are ignored, so the page length stays at its default of 60
  // although LPPAGE asks for 75.
  const verify_options none = parsed("XREF(*YES) LPPAGE(75) PATH(/tmp/x) FNAME(a.lst)");
  EXPECT_EQ(none.output_listing, 0);
  EXPECT_EQ(none.xref_listing, 0);
  EXPECT_EQ(none.lines_per_page, 60);
  EXPECT_STREQ(none.listing_file, "VERIFY.LST");
  EXPECT_STREQ(none.listing_dir, "");
  // Keywords and special values match in either case. The page length is read as decimal despite
  // its leading zero: 075 gives 75, where octal would give 61.
  const verify_options with = parsed("output(*yes) xref(*yes) cpy(*no) lppage(075) path(/tmp/x) fname(a.lst) ucache(*yes)");
  EXPECT_EQ(with.output_listing, 1);
  EXPECT_EQ(with.xref_listing, 1);
  EXPECT_EQ(with.list_copy, 0);
  EXPECT_EQ(with.lines_per_page, 75);
  EXPECT_STREQ(with.listing_dir, "/tmp/x") << "paths keep their case";
  EXPECT_STREQ(with.listing_file, "a.lst");
  EXPECT_EQ(with.use_cache, 1);
}

TEST(OptionText, ValuesOfTheOtherItems) {
  const verify_options o = parsed("VARDBCS(*YES) DEFINE(A B C) ALWNULL(*USRCTL) SRTSEQ(MYLIB/MYTBL) LANGID(X)", "",
                                  "US English(ENU)");
  EXPECT_EQ(o.cvt_vardbcs, 1);
  EXPECT_EQ(o.cvt_dbcs, 0) << "DBCS( inside VARDBCS( does not count";
  EXPECT_EQ(o.define_given, 1);
  // Each name fills a slot of 50 characters padded with blanks: three names give a length of 150,
  // and the third starts at offset 100.
  EXPECT_EQ(o.define_count, 3);
  EXPECT_EQ(o.define_length, 150);
  EXPECT_EQ(std::string(o.define_names + 100, 2), "C ");
  EXPECT_EQ(o.allow_null, 2);
  EXPECT_STREQ(o.srtseq_library, "MYLIB");
  EXPECT_STREQ(o.srtseq_table, "MYTBL");
  EXPECT_EQ(o.srtseq_choice, 65535);
  // The language is what stands in parentheses in the separate text; the X in LANGID(X) is not
  // used.
  EXPECT_STREQ(o.langid, "ENU");
  // A table without a library gets *LIBL, and an unknown ALWNULL value gives 3.
  const verify_options hex = parsed("SRTSEQ(*HEX) ALWNULL(*WHAT)");
  EXPECT_STREQ(hex.srtseq_library, "*LIBL");
  EXPECT_STREQ(hex.srtseq_table, "*HEX");
  EXPECT_EQ(hex.allow_null, 3);
  // More names than the record holds are cut at 32.
  std::string many = "DEFINE(";
  for (int i = 0; i < 40; ++i) many += "N" + std::to_string(i) + " ";
  many += ")";
  EXPECT_EQ(parsed(many.c_str()).define_count, 32);
}

TEST(OptionText, IndentMarkFromTheRememberedText) {
  struct indent_case {
    const char* text;
    const char* mark;
  };
  // The outer quotes are removed and a doubled quote inside stands for one, so four quotes give a
  // single quote. Unquoted text is put in capitals.
  for (const indent_case c : {indent_case{"''''", "'"}, indent_case{"''", ""}, indent_case{"'|'", "|"},
                              indent_case{"'>>'", ">>"}, indent_case{"ab", "AB"}, indent_case{"''''''", ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(parsed("INDENT(X)", c.text).indent_mark, c.mark);
  }
}

TEST(OptionText, TheDriverTakesTheOptionText) {
  rpgtest::fixture_dir dir;
  // The definition after a calculation is out of order, but it is read only if FROMTEXT is
  // defined, so the single RNF0257 proves that DEFINE(fromtext) arrived.
  const auto source = dir.write("PGM.rpgle", {rpgtest::kCalcLine, rpgtest::cols({{7, "/IF DEFINED(FROMTEXT)"}}),
                                              rpgtest::kDefinitionLine, rpgtest::cols({{7, "/ENDIF"}})});
  const auto events = dir.path() / "PGM.EVT";
  // Single quotes keep the shell from interpreting the parentheses and blanks of the option text.
  const std::string command = std::string("'") + RPGVERIFY_PROGRAM + "' -o 'OUTPUT(*YES) PATH(" +
                              dir.path().string() + ") FNAME(Pgm.lst) DEFINE(fromtext)' -e '" +
                              events.string() + "' '" + source.string() + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  // The exit status has a meaning only if the driver ended normally.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), rpgcheck::kRunErrors);
  const auto messages = rpgtest::parse_events(testsupport::readFile(events));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, "RNF0257");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Pgm.lst"));
}

}  // namespace

}  // namespace optiontext_test
