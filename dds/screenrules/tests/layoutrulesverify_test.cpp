// Where fields land, which indicators a file loses, and where double-byte
// data and the conversion prompt may stand, end to end: small display files
// through the real verifier, each fault beside the near-identical source the
// rules must leave alone.
#include <gtest/gtest.h>

#include <string>

#include "dds/screenrules/tests/ddssource.h"
#include "dds/screenrules/tests/ruletable.h"

namespace {

using namespace ddssource;
using ruletable::Case;
using ruletable::Clean;
using LayoutRulesVerify = ruletable::RuleTableRun;

// A field placed `offset` positions after the field before it ("+n").
std::string relative(const std::string& name, const std::string& lengthAndType, int offset) {
  return stmt({{19, name}, {30, lengthAndType}, {38, "O"}, {42, " +" + std::to_string(offset)}});
}
// A field without a location (usage H or P).
std::string hidden(const std::string& name, const std::string& lengthAndType, char usage = 'H') {
  return stmt({{19, name}, {30, lengthAndType}, {38, std::string(1, usage)}});
}
// The location of the field above for the display size `size` ("*DS4").
std::string secondLocation(const std::string& size, int line, int pos) {
  char location[8];
  std::snprintf(location, sizeof location, "%3d%3d", line, pos);
  return stmt({{9, size}, {39, location}});
}
// A single-choice selection field with `count` choices; the widest text,
// "Alpha choice", makes it 17 positions wide.
std::string choices(const std::string& name, int line, int pos, int count) {
  static const char* const kTexts[] = {"Alpha choice", "Beta", "Gamma", "Delta"};
  std::string source = fld(name, "    2Y 0", 'B', line, pos, "SNGCHCFLD");
  for (int i = 0; i < count; ++i)
    source += kw("CHOICE(" + std::to_string(i + 1) + " '" + kTexts[i] + "')");
  return source;
}
// A constant at a line and position.
std::string constantAt(int line, int pos, const std::string& text) {
  char location[8];
  std::snprintf(location, sizeof location, "%3d%3d", line, pos);
  return stmt({{39, location}, {45, text}});
}
// A keyword line conditioned by indicator 03.
std::string conditioned(const std::string& keywords) { return stmt({{9, "03"}, {45, keywords}}); }
// A help specification with its first keyword.
std::string hlp(const std::string& keyword) { return stmt({{17, "H"}, {45, keyword}}); }

TEST_F(LayoutRulesVerify, FieldsMustStartAndEndInsideTheirArea) {
  expectFindings({
      {"field at line 1 position 1", rec("R1") + fld("F1", "   10A", 'O', 1, 1), 7831, 2, 39, 'E'},
      {"field below the last line", rec("R1") + fld("F1", "   10A", 'O', 25, 2), 7830, 2, 39, 'E'},
      {"field right of the last position", rec("R1") + fld("F1", "    1A", 'O', 2, 81), 7840, 2, 39, 'E'},
      {"field running past the end of the screen", rec("R1") + fld("F1", "   10A", 'O', 24, 72), 7832, 2, 39, 'E'},
      {"relative field after a hidden field", rec("R1") + hidden("H1", "    5A") + relative("F2", "   10A", 2),
       7829, 3, 39, 'E'},
      {"relative field wrapping below the last line",
       rec("R1") + fld("F1", "    4A", 'O', 24, 75) + relative("F2", "   10A", 2), 7830, 3, 39, 'E'},
      {"window field on the message line", rec("W1", "WINDOW(2 2 10 40)") + fld("F1", "   10A", 'O', 10, 2), 7830,
       2, 39, 'E'},
      {"window field ending past the right edge", rec("W1", "WINDOW(2 2 10 40)") + fld("F1", "   10A", 'O', 2, 35),
       8186, 2, 39, 'E', "F1"},
      {"relative window field starting past the right edge",
       rec("W1", "WINDOW(2 2 10 40)") + fld("F1", "   10A", 'O', 2, 30) + relative("F2", "    5A", 3), 8185, 3, 39,
       'E', "F2"},
      {"choice field running past the right edge", rec("R1") + choices("SEL", 2, 70, 2), 5303, 2, 39, 'E', "SEL"},
      {"choice field running below the last line", rec("R1") + choices("SEL", 22, 10, 4), 5313, 2, 39, 'E', "*DS3"},
  });
  expectNone({
      {"line 1 position 1 on a record with SLNO", rec("R1", "SLNO(3)") + fld("F1", "   10A", 'O', 1, 1), {7831}},
      {"field ending on the last position", rec("R1") + fld("F1", "   10A", 'O', 24, 71), {7832, 7830, 7840}},
      {"relative field wrapping to the next line",
       rec("R1") + fld("F1", "    4A", 'O', 2, 75) + relative("F2", "   10A", 2), {7829, 7830, 7832, 7866}},
      {"relative window field ending inside the window",
       rec("W1", "WINDOW(2 2 10 40)") + fld("F1", "   10A", 'O', 2, 20) + relative("F2", "    5A", 3), {8185, 8186}},
      {"choice fields inside the screen", rec("R1") + choices("SEL", 2, 60, 2) + choices("SEL2", 20, 10, 4),
       {5303, 5313}},
      {"window field on the last line without a message line",
       rec("W1", "WINDOW(2 2 10 40 *NOMSGLIN)") + fld("F1", "   10A", 'O', 10, 2), {7830, 8186}},
  });
}

TEST_F(LayoutRulesVerify, SubfilePageCountsTheLineAboveAFieldInColumnOne) {
  // Fifteen one-line records from line 6 fit on 24 lines; when the record
  // starts in column 1 its attribute byte takes the line above as well, so
  // each record needs two lines and the page no longer fits.
  auto subfile = [](int optionColumn) {
    return rec("SFL1", "SFL") + fld("OPT", "    1A", 'B', 6, optionColumn) + fld("DESC", "   30A", 'O', 6, 4) +
           rec("CTL1", "SFLCTL(SFL1)") + kw("SFLSIZ(50)") + kw("SFLPAG(15)") + kw("SFLDSP") +
           stmt({{39, "  1  2"}, {45, "'List'"}});
  };
  expectFindings({{"records starting in column 1", subfile(1), 7817, 6, 45, 'E'}});
  expectNone({{"records starting in column 2", subfile(2), {7817}}});
  // In its control record's window the record's attribute byte stands in the
  // window's border: one line a record, and the line above stays the control
  // record's.
  const std::string windowed = rec("SFL1", "SFL") + fld("TEXT", "   72A", 'O', 3, 1) +
                               rec("CTL1", "SFLCTL(SFL1)") + kw("WINDOW(2 2 20 72 *NOMSGLIN)") +
                               kw("SFLSIZ(16)") + kw("SFLPAG(15)") + kw("SFLDSP") +
                               stmt({{39, "  2  1"}, {45, "'Column...:'"}});
  expectNone({{"records in column 1 of the control record's window", windowed, {7812, 7817}}});
}

TEST_F(LayoutRulesVerify, SubfilePageMustFitTheSecondDisplaySizeToo) {
  // One line a record from line 5: 21 records need line 25, which the 27-line
  // primary size has and the 24-line secondary size has not. The finding
  // names the control record, whose unconditioned SFLPAG stands for the
  // primary size only.
  auto subfile = [](int page) {
    return kw("DSPSIZ(27 132 *DS4 24 80 *DS3)") + rec("SFL1", "SFL") + fld("FLD1", "   10A", 'O', 5, 2) +
           rec("CTL1", "SFLCTL(SFL1)") + kw("SFLSIZ(30)") + kw("SFLPAG(" + std::to_string(page) + ")") +
           kw("SFLDSP") + kw("SFLDSPCTL") + stmt({{39, "  1  2"}, {45, "'List'"}});
  };
  expectFindings({{"21 records from line 5", subfile(21), 7817, 4, 19, 'E'}});
  expectNone({{"20 records from line 5", subfile(20), {7817}}});
}

TEST_F(LayoutRulesVerify, FieldsOnTheSecondDisplaySize) {
  expectFindings({
      {"fields in another order on the second size",
       kw("DSPSIZ(*DS3 *DS4)") + rec("R1") + fld("A", "   10A", 'O', 2, 2) + fld("B", "   10A", 'O', 2, 20) +
           secondLocation("*DS4", 1, 2),
       7858, 5, 39, 'E'},
      {"own second position below the second size",
       kw("DSPSIZ(*DS4 *DS3)") + rec("R1") + fld("F1", "   10A", 'O', 26, 2) + secondLocation("*DS3", 25, 2), 7830,
       4, 39, 'E'},
  });
  expectNone({
      {"field only the first size can hold", kw("DSPSIZ(*DS4 *DS3)") + rec("R1") + fld("F1", "   10A", 'O', 26, 2),
       {7830, 7832, 7840}},
      {"fields in the same order on both sizes",
       kw("DSPSIZ(*DS3 *DS4)") + rec("R1") + fld("A", "   10A", 'O', 2, 2) + fld("B", "   10A", 'O', 2, 20) +
           secondLocation("*DS4", 3, 2),
       {7858}},
  });
}

TEST_F(LayoutRulesVerify, ConditioningIndicatorsLeftWithoutKeywords) {
  const std::string field = rec("R1") + fld("F1", "   10A", 'B', 2, 2);
  expectFindings({
      {"every keyword of an indicator line in error", field + conditioned("DSPATR(ZZ) COLOR(QQQ)"), 7850, 3, 7, 'E'},
      {"the same with a separate indicator area", kw("INDARA") + field + conditioned("DSPATR(ZZ) COLOR(QQQ)"), 7892,
       4, 7, 'E'},
  });
  expectNone({
      {"one keyword of the indicator line valid", field + conditioned("DSPATR(HI) COLOR(QQQ)"), {7850, 7892}},
  });
}

TEST_F(LayoutRulesVerify, DoubleByteConversionPrompt) {
  // IGCCNV(CF04 22) keeps line 22 for the prompt; the file has a double-byte
  // input field so that the keyword has something to convert.
  auto withPrompt = [](const std::string& fields) {
    return kw("IGCCNV(CF04 22)") + rec("R1") + fld("NAME", "   10O", 'B', 3, 2) + fields;
  };
  expectFindings({
      {"field on the prompt line", withPrompt(fld("F2", "   10A", 'O', 22, 2)), 8011, 2, 19, 'E'},
      {"field running onto the prompt line", withPrompt(fld("F2", "   20A", 'O', 21, 70)), 8011, 2, 19, 'E'},
      {"field whose attribute byte ends the prompt line", withPrompt(fld("F2", "   10A", 'O', 23, 1)), 8011, 2, 19,
       'E'},
      {"IGCCNV without the 24 x 80 size",
       kw("DSPSIZ(*DS4)") + kw("IGCCNV(CF04 22)") + rec("R1") + fld("NAME", "   10O", 'B', 3, 2), 8013, 2, 45, 'E'},
      {"IGCCNV without double-byte input",
       kw("IGCCNV(CF04 22)") + rec("R1") + fld("NAME", "   10O", 'O', 3, 2), 8009, 1, 45, 'W'},
      {"command key of IGCCNV at file level", kw("CA04(04)") + withPrompt(""), 8012, 1, 45, 'E', "CA04"},
      {"command key of IGCCNV in a record",
       kw("IGCCNV(CF04 22)") + rec("R1", "CA04(04)") + fld("NAME", "   10O", 'B', 3, 2), 8012, 2, 45, 'E', "CA04"},
  });
  expectNone({
      {"field on the line after the prompt", withPrompt(fld("F2", "   10A", 'O', 23, 2)), {8011, 8009, 8013}},
  });

  // One conflict draws the message naming the key; each later one the short
  // duplicate message.
  verify(kw("CA04(04)") + withPrompt("") + rec("R2") + kw("CF04(05)") + fld("F3", "   10A", 'O', 2, 2));
  EXPECT_EQ(count(8012), 1) << events();
  EXPECT_EQ(count(7570), 1) << events();

  // At most one prompt-line finding per record.
  verify(withPrompt(fld("F2", "   10A", 'O', 22, 2) + fld("F3", "   10A", 'O', 22, 20)));
  EXPECT_EQ(count(8011), 1) << events();
}

TEST_F(LayoutRulesVerify, DoubleByteCharactersAtTheLineEnd) {
  expectFindings({
      {"double-byte field from an odd position past the edge", rec("R1") + fld("F1", "   10J", 'B', 2, 75), 8010, 2,
       39, 'E'},
      {"graphic field from an even position past the edge", rec("R1") + fld("F1", "    4G", 'B', 2, 76), 8010, 2,
       39, 'E'},
      {"double-byte field past the edge at its own second location",
       kw("DSPSIZ(*DS3 *DS4)") + rec("R1") + fld("F1", "   10J", 'B', 2, 2) + secondLocation("*DS4", 2, 125), 8010, 4,
       39, 'E'},
      {"constant whose double-byte character would start in the last column",
       rec("R1") + constantAt(2, 79, "'\x1EXX\x1F'"), 8010, 2, 45, 'E'},
      {"constant with single-byte text before the double-byte run", rec("R1") + constantAt(2, 75, "'ab\x1EXXYY\x1F'"),
       8010, 2, 45, 'E'},
  });
  expectNone({
      {"double-byte field from an even position", rec("R1") + fld("F1", "   10J", 'B', 2, 76), {8010}},
      {"double-byte field inside the edge at its own second location",
       kw("DSPSIZ(*DS3 *DS4)") + rec("R1") + fld("F1", "   10J", 'B', 2, 2) + secondLocation("*DS4", 2, 123),
       {8010}},
      {"constant whose double-byte character starts before the last column", rec("R1") + constantAt(2, 78, "'\x1EXX\x1F'"),
       {8010}},
      {"graphic field from an odd position", rec("R1") + fld("F1", "    4G", 'B', 2, 75), {8010}},
      {"hidden double-byte field", rec("R1") + hidden("F1", "   10J") + fld("F2", "   10A", 'O', 2, 2), {8010}},
  });
}

TEST_F(LayoutRulesVerify, HelpAreasNamingFieldsAndRecords) {
  const std::string selection = fld("SEL", "    2Y 0", 'B', 5, 2, "SNGCHCFLD") + kw("CHOICE(1 'One')") +
                                kw("CHOICE(2 'Two')");
  auto helped = [](const std::string& area, const std::string& fields) {
    return kw("HELP") + rec("R1") + hlp("HLPRCD(R1)") + kw(area) + fields;
  };
  expectFindings({
      {"record help area without a shown field", helped("HLPARA(*RCD)", hidden("H1", "    5A")), 8037, 4, 45, 'E'},
      {"help area naming a hidden field", helped("HLPARA(*FLD H1)", hidden("H1", "    5A") +
                                                                        fld("F1", "   10A", 'O', 2, 2)),
       7469, 4, 57, 'E', "H1"},
      {"help area naming a choice the field lacks", helped("HLPARA(*FLD SEL 3)", selection), 7471, 4, 61, 'E', "3"},
      {"help area naming no field", helped("HLPARA(*FLD NOSUCH)", fld("F1", "   10A", 'O', 2, 2)), 8002, 4, 57, 'E',
       "NOSUCH"},
  });
  expectNone({
      {"help area naming a choice the field has", helped("HLPARA(*FLD SEL 2)", selection), {7471, 8002, 7469}},
      {"record help area with a shown field", helped("HLPARA(*RCD)", fld("F1", "   10A", 'O', 2, 2)), {8037, 8038}},
  });
}

}  // namespace

namespace {

// A reference field ("R" in column 29) with an optional length of its own,
// under a file-level REF that no host is there to look up.
std::string refField(const std::string& name, const std::string& length, int line, int pos) {
  char location[8];
  std::snprintf(location, sizeof location, "%3d%3d", line, pos);
  return stmt({{19, name}, {29, "R"}, {30, length}, {38, "O"}, {39, location}});
}
std::string referenced(const std::string& records) { return kw("REF(*LIBL/PERSON)") + records; }

TEST_F(LayoutRulesVerify, ReferenceFieldsWithoutAHostKeepOnlyTheLengthTheyWrite) {
  // A length written beside the R is the field's length and is checked.
  expectFindings({
      {"overlapping a referenced field of a written length",
       referenced(rec("REC1") + refField("F1", "   10", 7, 4) + fld("F2", "    5A", 'O', 7, 10)), 7866, 4, 39, 'E'},
      {"a field starting where a referenced field starts",
       referenced(rec("REC1") + refField("F1", "", 7, 4) + fld("F2", "    5A", 'O', 7, 4)), 7866, 4, 39, 'E'},
      {"referenced field of a written length past the window edge",
       referenced(rec("W1", "WINDOW(2 2 10 40)") + refField("F1", "   10", 2, 35)), 8186, 3, 39, 'E', "F1"},
  });
  // Without one the length is unknown: where the field ends is not checked,
  // where it starts is.
  const std::string subfile = referenced(rec("SFL1", "SFL") + fld("OPT", "    1A", 'B', 6, 2) +
                                         refField("DESC", "", 6, 60) + rec("CTL1", "SFLCTL(SFL1)") +
                                         kw("SFLSIZ(50)") + kw("SFLPAG(15)") + kw("SFLDSP") +
                                         stmt({{39, "  1  2"}, {45, "'List'"}}));
  expectNone({
      {"referenced fields side by side on one line",
       referenced(rec("REC1") + refField("F1", "", 7, 4) + refField("F2", "", 7, 20) + refField("F3", "", 7, 40)),
       {7866}},
      {"a field beside a referenced one", referenced(rec("REC1") + refField("F1", "", 7, 4) +
                                                     fld("F2", "    5A", 'O', 7, 10)),
       {7866}},
      {"relative length on a referenced field",
       referenced(rec("REC1") + refField("F1", "   +2", 7, 4) + refField("F2", "", 7, 20)), {7866}},
      {"subfile page with a referenced field near the line end", subfile, {7817, 7812}},
      {"referenced field near the window edge",
       referenced(rec("W1", "WINDOW(2 2 10 40)") + refField("F1", "", 2, 35)), {8186}},
  });
}

}  // namespace
