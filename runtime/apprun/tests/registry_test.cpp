// The part registry and its registration table with includes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "runtime/apprun/asciifile.h"
#include "runtime/apprun/registry.h"

using apprun::DuvExBadRegTable;
using apprun::PartRegistry;

namespace {

// Gives each test a directory of its own for table files, so a test that writes none runs with no
// table at all.
class Tables : public ::testing::Test {
protected:
  void write(const std::string& name, const std::string& content) {
    std::ofstream(dir_.path() / name, std::ios::binary) << content;
  }
  // Each call builds a new registry with nothing read or cached yet, so tables must be written
  // before the first look-up that needs them.
  PartRegistry registry() { return PartRegistry("kapnctrl.tbl", {dir_.path()}); }
  testsupport::TempDir dir_{"tbl"};
};

std::string orNull(const char* s) { return s ? s : "(null)"; }

}  // namespace

TEST_F(Tables, BuiltinClassesNeedNoTable) {
  auto r = registry();
  EXPECT_EQ(orNull(r.queryLibraryName("KAPESEntryField")), "partrun");
  EXPECT_EQ(orNull(r.queryKind("KAPESEntryField")), "CPP");
  EXPECT_THROW(r.queryLibraryName("kapesEntryField"), DuvExBadRegTable);  // small letters: not built in
}

TEST_F(Tables, EntriesIncludesAndCommentsAnswerLookUps) {
  // Only a small-letter "#include" is followed: other.tbl does not exist, so following "#INCLUDE"
  // would throw before Knob is reached through more2.tbl.
  write("kapnctrl.tbl",
        "# the first table\r\n"
        "Gauge gaugelib CPP x\n"
        "#include \"more.tbl\"\n"
        "#INCLUDE other.tbl\n"
        "  # a blank first: an entry line\n"
        "Gauge otherlib CPP x\n"
        "Thing KAPESlib CPP x\n"
        "#include more2.tbl\n");
  write("more.tbl", "Dial diallib QPX x extra ignored\nPlain plainlib QPX x\n");
  write("more2.tbl", "Knob knoblib CPP x\n");
  auto r = registry();
  EXPECT_EQ(orNull(r.queryLibraryName("Gauge")), "gaugelib");
  EXPECT_EQ(orNull(r.queryLibraryName("Dial")), "diallib");
  EXPECT_EQ(orNull(r.queryLibraryName("Gauge")), "gaugelib");  // the first entry, also from the cache
  // The fifth word is the extra parameter and the sixth is dropped; Plain has four words and
  // answers empty, not null.
  EXPECT_EQ(orNull(r.queryExtraParameter("Dial")), "extra");
  EXPECT_EQ(orNull(r.queryExtraParameter("Plain")), "");
  EXPECT_EQ(orNull(r.queryKind("Plain")), "QPX");
  EXPECT_EQ(orNull(r.queryLibraryName("Knob")), "knoblib");
  // The indented line reads as class "#" in library "a"; had the first line counted as an entry,
  // the answer would be "the".
  EXPECT_EQ(orNull(r.queryLibraryName("#")), "a");
  EXPECT_EQ(orNull(r.queryLibraryName("Thing")), "(null)");  // "KAPES" anywhere drops the line
  EXPECT_EQ(orNull(r.queryLibraryName("gauge")), "(null)");
}

TEST_F(Tables, BadTablesFailOnceAndKeepWhatWasRead) {
  struct Case {
    const char* what;
    std::string table;
  };
  // Gauge stands before the bad line and Knob after it, so looking up Knob has to read across the
  // fault. The overlong line has four words, leaving its length as the only fault.
  const Case cases[] = {
      {"three words", "Gauge gaugelib CPP x\nDial diallib CPP\nKnob knoblib CPP x\n"},
      {"empty line", "Gauge gaugelib CPP x\n\nKnob knoblib CPP x\n"},
      {"include of one word", "Gauge gaugelib CPP x\n#include\nKnob knoblib CPP x\n"},
      {"include of three words", "Gauge gaugelib CPP x\n#include a b\nKnob knoblib CPP x\n"},
      {"include of a missing file", "Gauge gaugelib CPP x\n#include none.tbl\nKnob knoblib CPP x\n"},
      {"include cycle", "Gauge gaugelib CPP x\n#include kapnctrl.tbl\nKnob knoblib CPP x\n"},
      {"line too long", "Gauge gaugelib CPP x\n" + std::string(2048, 'z') + " a b c\nKnob knoblib CPP x\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("kapnctrl.tbl", c.table);
    auto r = registry();
    EXPECT_THROW(r.queryLibraryName("Knob"), DuvExBadRegTable);
    // The entry read before the fault still answers after the throw.
    EXPECT_EQ(orNull(r.queryLibraryName("Gauge")), "gaugelib");
    EXPECT_EQ(orNull(r.queryLibraryName("Knob")), "(null)");  // never read again
  }
}

TEST_F(Tables, MissingTableIsBad) {
  auto r = registry();
  // Gauge is not built in, so this look-up needs the table file.
  EXPECT_THROW(r.queryKind("Gauge"), DuvExBadRegTable);
}
