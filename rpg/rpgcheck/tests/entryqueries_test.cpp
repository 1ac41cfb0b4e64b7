// The entry queries on the definitions of a real run: the program is
// verified through the entry, and the queries are asked when the output
// pass ends (every definition of the main source is complete then).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/entryqueries.h"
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

const lines kProgram = {
    cols({{6, "F"}, {7, "REPORT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}, {44, "PRTCTL(Ctl) OFLIND(*INOF)"}}),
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
    d("Ctl", "DS", ""),
    d("  spbefore", "", "3", "A"),
    d("  spafter", "", "3", "A"),
    d("  skbefore", "", "3", "A"),
    d("  skafter", "", "3", "A"),
    d("  curline", "", "3", "A"),
    rpgtest::kCalcLine,
};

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

}  // namespace

}  // namespace entryqueries_test
