// The entry queries on the definitions of a real run: the program is
// verified through the entry, and the queries are asked when the output
// pass ends (every definition of the main source is complete then).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/entryqueries.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/def/filerecords.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace entryqueries_test {
namespace {

using rpgtest::cols;
using rpgtest::lines;
using namespace rpgcheck;

std::function<void()>& asked() {
  static std::function<void()> f;
  return f;
}

// Verifies the source and runs `ask` while its dictionary stands.
rpgtest::run_outcome verify_and_ask(const lines& source, std::function<void()> ask) {
  asked() = std::move(ask);
  output_pass_listener listener;
  listener.finished = [](const output_pass_state&) {
    if (asked()) asked()();
  };
  set_output_pass_listener(listener);
  rpgtest::run_outcome out = rpgtest::verify_lines(source);
  set_output_pass_listener({});
  asked() = nullptr;
  return out;
}

dict_entry* named(const std::string& name) {
  return find_symbol(name.data(), static_cast<std::uint16_t>(name.size()), FIELD_NAME);
}

std::string d(const std::string& name, const std::string& type, const std::string& length,
              const std::string& data = "", const std::string& decimals = "", const std::string& keywords = "") {
  return cols({{6, "D"}, {7, name}, {24, type}, {40 - static_cast<int>(length.size()), length}, {40, data},
               {43 - static_cast<int>(decimals.size()), decimals}, {44, keywords}});
}

// The printer-control structure Ctl with its five subfields.
lines printer_control() {
  lines out = {d("Ctl", "DS", "")};
  for (const char* sub : {"  spbefore", "  spafter", "  skbefore", "  skafter", "  curline"})
    out.push_back(d(sub, "", "3", "A"));
  return out;
}

// A source made of pieces in order.
lines joined(std::initializer_list<lines> pieces) {
  lines out;
  for (const lines& p : pieces) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const lines kProgram = joined({
    {
        cols({{6, "F"}, {7, "REPORT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"},
              {44, "PRTCTL(Ctl) OFLIND(*INOF)"}}),
        d("Base", "DS", "", "", "", "QUALIFIED"),
        d("  code", "", "5", "A"),
        d("  qty", "", "7", "P", "0"),
        d("Copy1", "DS", "", "", "", "LIKEDS(Base)"),
        d("Copy2", "DS", "", "", "", "LIKEDS(Copy1)"),
        d("Totals", "DS", "", "", "", "OCCURS(5)"),
        d("  amt", "", "7", "P", "2"),
        d("  cnt", "", "5", "P", "0"),
        d("Months", "S", "10", "A", "", "DIM(12)"),
        d("Single", "S", "9", "P", "2"),
    },
    printer_control(),
    {rpgtest::kCalcLine},
});

TEST(EntryQueries, CountsLengthsAndSizesOfArraysAndStructures) {
  struct row {
    const char* name;
    std::uint32_t elements, occurrences, length, total, size, storage;
  };
  // storage: array_storage_size with 0 for entries that are no arrays.
  const row rows[] = {
      {"MONTHS", 12, 1, 10, 12, 10, 120},
      {"SINGLE", 1, 1, 5, 1, 5, 0},
      {"TOTALS", 1, 5, 7, 5, 7, 0},
      {"AMT", 1, 5, 4, 5, 4, 0},
      {"SPBEFORE", 1, 1, 3, 1, 3, 0},  // a subfield of a plain structure
  };
  bool asked_once = false;
  const auto out = verify_and_ask(kProgram, [&] {
    asked_once = true;
    for (const row& r : rows) {
      SCOPED_TRACE(r.name);
      dict_entry* e = named(r.name);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(array_element_count(e), r.elements);
      EXPECT_EQ(occurrence_count(e), r.occurrences);
      EXPECT_EQ(element_length(e), r.length);
      EXPECT_EQ(total_elements(e), r.total);
      EXPECT_EQ(element_size(e), r.size);
      EXPECT_EQ(array_storage_size(e, 0), r.storage);
    }
    EXPECT_EQ(outermost_array_base(named("AMT")), named("AMT"));
  });
  EXPECT_TRUE(asked_once);
  EXPECT_EQ(out.brief(), rpgtest::briefs{});
}

// Integer and unsigned answers, converted lengths and the result format of
// an arithmetic, for fields and for literals by their analysis.
TEST(EntryQueries, IntegerKindsConvertedLengthsAndResultFormats) {
  const lines source = {d("I3", "S", "3", "I", "0"), d("U5", "S", "5", "U", "0"), d("F8", "S", "8", "F"),
                        d("F4", "S", "4", "F"),      d("G5", "S", "5", "G"),      d("P7", "S", "7", "P", "2"),
                        rpgtest::kCalcLine};
  struct row {
    const char* name;
    int type;
    bool is_integer, is_unsigned;
    std::uint32_t converted;
  };
  const row rows[] = {
      {"I3", FIELD_NAME, true, false, 3},
      {"U5", FIELD_NAME, false, true, 5},
      {"F8", FIELD_NAME, false, false, 23},
      {"F4", FIELD_NAME, false, false, 14},
      {"G5", FIELD_NAME, false, false, 10},
      {"P7", FIELD_NAME, false, false, 7},
      {"255", NUMERIC_LITERAL, true, true, 3},
      {"-1", NUMERIC_LITERAL, true, false, 1},
      {"1.0", NUMERIC_LITERAL, false, false, 2},
      {"18446744073709551615", NUMERIC_LITERAL, false, true, 20},
      {"X'0102'", HEX_LITERAL, false, false, 2},
  };
  bool asked_once = false;
  const auto out = verify_and_ask(source, [&] {
    asked_once = true;
    const auto entry = [](const char* name, int type) {
      return lookup_symbol(name, static_cast<std::uint16_t>(std::string(name).size()), type);
    };
    for (const row& r : rows) {
      SCOPED_TRACE(r.name);
      dict_entry* e = entry(r.name, r.type);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(entry_is_integer(e), r.is_integer);
      EXPECT_EQ(entry_is_unsigned(e), r.is_unsigned);
      EXPECT_EQ(entry_converted_length(e), r.converted);
    }
    struct format_case {
      const char *a, *b, *c;
      int format;
    };
    const format_case formats[] = {
        {"I3", "U5", nullptr, FMT_INTEGER},  {"U5", "U5", nullptr, FMT_UNSIGNED}, {"U5", "255", nullptr, FMT_UNSIGNED},
        {"U5", "-1", nullptr, FMT_INTEGER},  {"I3", "1.0", nullptr, FMT_PACKED},  {"I3", "P7", nullptr, FMT_PACKED},
        {"I3", "F8", nullptr, FMT_FLOAT},    {"255", "255", nullptr, FMT_PACKED}, {"U5", nullptr, nullptr, FMT_UNSIGNED},
        {"I3", "U5", "P7", FMT_PACKED},
    };
    const auto operand = [&](const char* name) -> dict_entry* {
      if (name == nullptr) return nullptr;
      for (const row& r : rows)
        if (std::string(r.name) == name) return entry(name, r.type);
      return nullptr;
    };
    for (const auto& f : formats) {
      SCOPED_TRACE(std::string(f.a) + " " + (f.b ? f.b : "-") + " " + (f.c ? f.c : "-"));
      EXPECT_EQ(integer_result_format(operand(f.a), operand(f.b), operand(f.c)), f.format);
    }
  });
  EXPECT_TRUE(asked_once);
  EXPECT_EQ(out.brief(), rpgtest::briefs{});
}

TEST(EntryQueries, LikedsChainsAndFileRoles) {
  bool asked_once = false;
  verify_and_ask(kProgram, [&] {
    asked_once = true;
    dict_entry* base = named("BASE");
    EXPECT_EQ(likeds_root(named("COPY2")), base);
    EXPECT_EQ(likeds_root(named("COPY1")), base);
    EXPECT_EQ(likeds_root(base), nullptr);  // not defined by LIKEDS
    EXPECT_EQ(qualified_root(named("COPY2")), base);
    EXPECT_EQ(qualified_root(base), base);
    EXPECT_EQ(qualified_root(named("SINGLE")), nullptr);  // no data structure
    EXPECT_EQ(file_ds_role(named("CTL")), kPrinterControlDs);
    EXPECT_EQ(file_ds_role(base), kNoFileRole);
  });
  EXPECT_TRUE(asked_once);
}

// The files name one structure in each role; a defined structure answers
// from the mark its statement set, in the order information structure,
// PRTCTL, SAVEDS, INDDS, and so does the search over the files for one
// that is not defined.
TEST(EntryQueries, TheRoleOfAStructureFollowsItsMarksThenTheFiles) {
  const lines program = joined({
      {
          cols({{6, "F"}, {7, "REPORT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"},
                {44, "PRTCTL(Ctl) INFDS(PrtInfo)"}}),
          cols({{6, "F"}, {7, "SCREEN"}, {17, "C"}, {18, "F"}, {22, "F"}, {26, "80"}, {36, "WORKSTN"},
                {44, "SAVEDS(Saved) INDDS(Inds)"}}),
          d("PrtInfo", "DS", ""),
          d("  pi1", "", "10", "A"),
      },
      printer_control(),
      {
          d("Saved", "DS", ""),
          d("  sv1", "", "10", "A"),
          d("Inds", "DS", ""),
          d("Plain", "DS", ""),
          d("  pl1", "", "10", "A"),
          rpgtest::kCalcLine,
      },
  });
  bool asked_once = false;
  verify_and_ask(program, [&] {
    asked_once = true;
    const struct {
      const char* name;
      int role;
    } named_rows[] = {
        {"PRTINFO", kFileInformationDs}, {"CTL", kPrinterControlDs}, {"SAVED", kSaveDs},
        {"INDS", kIndicatorDs},          {"PLAIN", kNoFileRole},
    };
    for (const auto& r : named_rows) {
      SCOPED_TRACE(r.name);
      ASSERT_NE(named(r.name), nullptr);
      EXPECT_EQ(file_ds_role(named(r.name)), r.role);
    }

    // Marks of a defined structure in two roles: the first in the order wins.
    dict_entry* plain = named("PLAIN");
    def_info& info = info_of(plain);
    const std::uint32_t kept = info.ds_marks;
    const struct {
      std::uint32_t marks;
      int role;
    } mark_rows[] = {
        {DS_INDICATOR | DS_FILE_INFO, kFileInformationDs}, {DS_FILE_INFO | DS_PRTCTL, kFileInformationDs},
        {DS_PRTCTL | DS_SAVEDS, kPrinterControlDs},        {DS_SAVEDS | DS_INDICATOR, kSaveDs},
        {DS_INDICATOR, kIndicatorDs},
    };
    for (const auto& r : mark_rows) {
      SCOPED_TRACE(r.marks);
      info.ds_marks = kept | r.marks;
      EXPECT_EQ(file_ds_role(plain), r.role);
    }
    info.ds_marks = kept;

    // A name one file gives two roles, not defined: the same order.
    dict_entry* report = find_symbol("REPORT", 6, FILE_NAME);
    dict_entry* screen = find_symbol("SCREEN", 6, FILE_NAME);
    ASSERT_NE(report, nullptr);
    ASSERT_NE(screen, nullptr);
    dict_entry* later = lookup_symbol("LATER", 5, FIELD_NAME);
    file_details& printer = *file_of(report).details;
    file_details& workstation = *file_of(screen).details;
    const file_details printer_kept = printer, workstation_kept = workstation;
    dict_entry* const prtctl_kept = file_of(report).prtctl;
    file_of(report).prtctl = later;
    printer.infds = later;
    EXPECT_EQ(file_ds_role(later), kFileInformationDs);
    printer.infds = nullptr;
    EXPECT_EQ(file_ds_role(later), kPrinterControlDs);
    file_of(report).prtctl = prtctl_kept;
    workstation.indds = later;
    workstation.saveds = later;
    EXPECT_EQ(file_ds_role(later), kSaveDs);
    printer = printer_kept;
    workstation = workstation_kept;
  });
  EXPECT_TRUE(asked_once);
}

// Taking a data area back: its node leaves the list of the definitions'
// data areas, the others stay, and the entry loses its data-area marks.
TEST(EntryQueries, AnUnrecordedDataAreaLeavesTheListAndLosesItsMarks) {
  const lines program = {
      d("Counter", "S", "7", "P", "0", "DTAARA(CNTAREA)"),
      d("LocalArea", "DS", "", "", "", "DTAARA(*LDA)"),
      d("  ld1", "", "10", "A"),
      rpgtest::kCalcLine,
  };
  bool asked_once = false;
  verify_and_ask(program, [&] {
    asked_once = true;
    dict_entry* counter = named("COUNTER");
    dict_entry* local = named("LOCALAREA");
    const auto listed = [] {
      std::vector<std::string> names;
      for (const definition_data_area& a : definition_data_areas()) names.push_back(a.name);
      return names;
    };
    ASSERT_EQ(listed(), (std::vector<std::string>{"CNTAREA", "*LDA"}));
    ASSERT_NE(counter->field().item_flags & ITEM_DATA_AREA, 0);
    ASSERT_NE(info_of(local).ds_marks & DS_DATA_AREA, 0u);

    unrecord_data_area(named("LD1"));  // not a data area: nothing changes
    EXPECT_EQ(listed(), (std::vector<std::string>{"CNTAREA", "*LDA"}));
    unrecord_data_area(counter);
    EXPECT_EQ(listed(), (std::vector<std::string>{"*LDA"}));
    EXPECT_EQ(counter->field().item_flags & ITEM_DATA_AREA, 0);
    unrecord_data_area(local);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(info_of(local).ds_marks & (DS_DATA_AREA | DS_LOCAL_DATA_AREA), 0u);
  });
  EXPECT_TRUE(asked_once);
}

// The intermediate output lives as long as its run: afterwards nothing of it
// can be read or rewritten.
TEST(EntryQueries, TheIntermediateOutputEndsWithItsRun) {
  const lines program = {
      rpgtest::program_file("QPRINT", "O", "132", "PRINTER", "OFLIND(*INOF)"),
      cols({{6, "C"}, {26, "EXCEPT"}}),
      rpgtest::kCalcLine,
      cols({{6, "O"}, {7, "QPRINT"}, {17, "E"}}),
      cols({{6, "O"}, {51, "5"}, {53, "'Done'"}}),
  };
  bool records_seen = false;
  verify_and_ask(program, [&] {
    seek_intermediate_kind(kRecordPositions);
    records_seen = next_intermediate_record(nullptr) != 0;
  });
  EXPECT_TRUE(records_seen) << "the output lines leave position records while the run stands";
  for (int kind = kRecordProcedureBegin; kind < kRecordNone; ++kind) {
    SCOPED_TRACE(kind);
    seek_intermediate_kind(kind);
    EXPECT_EQ(next_intermediate_record(nullptr), 0);
    EXPECT_EQ(rewrite_intermediate_record("x"), 1);
  }
}

}  // namespace

}  // namespace entryqueries_test
