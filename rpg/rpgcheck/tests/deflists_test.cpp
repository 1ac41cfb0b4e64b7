// Definition list helpers: subfields kept in start-position order, the
// look-up in the external-field list and the attributes taken from an
// external field description.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/deflists.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/def/filerecords.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace deflists_test {
namespace {

using namespace rpgcheck;

class DefinitionLists : public ::testing::Test {
protected:
  void SetUp() override {
    reset_dictionary();
    release_run_memory();
    set_external_field_list(nullptr);
  }
  void TearDown() override {
    set_external_field_list(nullptr);
    reset_dictionary();
    release_run_memory();
  }
  static dict_entry* subfield(const std::string& name, std::uint32_t start) {
    dict_entry* e = lookup_symbol(name.data(), static_cast<std::uint16_t>(name.size()), FIELD_NAME);
    info_of(e).start = start;
    return e;
  }
};

TEST_F(DefinitionLists, SubfieldsAreKeptInStartOrderLaterEqualStartsFirst) {
  dict_entry* ds = lookup_symbol("REC", 3, FIELD_NAME);
  dict_entry* a = subfield("A", 5);
  dict_entry* b = subfield("B", 1);
  dict_entry* c = subfield("C", 5);
  dict_entry* d = subfield("D", 9);
  for (dict_entry* s : {a, b, c, d}) insert_by_position(s, ds);
  std::vector<std::string> order;
  for (dict_entry* s = info_of(ds).first_sub; s; s = info_of(s).next_sub) {
    order.emplace_back(s->name, s->namelen);
    EXPECT_EQ(s->field().owner, ds);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "A", "D"}));
  EXPECT_EQ(info_of(ds).last_sub, d);
}

// The first field of a name decides: a field the description gives no
// place in the record, or one excluded from the program's view, is not
// found, even when a later field has the same name.
TEST_F(DefinitionLists, OnlyDefinedFieldsInsideTheViewAreFound) {
  format_field_node fields[5] = {};
  std::strcpy(fields[0].name, "CUSNO");
  fields[0].end_position = 7;
  std::strcpy(fields[1].name, "CUSNAM");
  fields[1].end_position = 27;
  fields[1].excluded = 1;
  std::strcpy(fields[2].name, "CUSBAL");
  std::strcpy(fields[3].name, "CUSNAM");
  fields[3].end_position = 40;
  std::strcpy(fields[4].name, "CUSBAL");
  fields[4].end_position = 50;
  for (int n = 0; n < 4; ++n) fields[n].next = &fields[n + 1];
  set_external_field_list(fields);
  EXPECT_EQ(find_defined_entry("CUSNO"), &fields[0]);
  EXPECT_EQ(find_defined_entry("CUSNAM"), nullptr);
  EXPECT_EQ(find_defined_entry("CUSBAL"), nullptr);
  EXPECT_EQ(find_defined_entry("CUSN"), nullptr);
  EXPECT_EQ(find_defined_entry("CUSNOX"), nullptr);
  EXPECT_EQ(find_defined_entry("CUSNO      X"), nullptr);
  EXPECT_EQ(find_defined_entry(nullptr), nullptr);
  set_external_field_list(nullptr);
  EXPECT_EQ(find_defined_entry("CUSNO"), nullptr);
}

TEST_F(DefinitionLists, AttributesOfATakenExternalField) {
  format_field_node packed = {};
  std::strcpy(packed.name, "AMOUNT");
  packed.data_class = CLASS_NUMERIC;
  packed.intfmt = packed.format_code = FMT_PACKED;
  packed.length = 11;
  packed.decimals = 2;
  packed.end_position = 15;
  external_reader_state* reader = external_reader_area();
  ASSERT_EQ(reader, external_reader_area());  // one area for the run
  reader->current = &packed;
  reader->complete = nullptr;
  dict_entry* e = lookup_symbol("AMOUNT", 6, FIELD_NAME);
  described_attributes attributes{};
  std::uint32_t start = 0;
  // Eleven packed digits take 6 bytes, ending at 15.
  EXPECT_EQ(external_field_attributes(e, reader, attributes, start), 6);
  EXPECT_EQ(start, 10u);
  EXPECT_EQ(attributes.data_class, CLASS_NUMERIC);
  EXPECT_EQ(attributes.format, FMT_PACKED);
  EXPECT_EQ(attributes.length, 11);
  EXPECT_EQ(attributes.decimals, 2);
  EXPECT_EQ(attributes.bytes, 6u);
  // Marked used and linked both ways.
  EXPECT_EQ(packed.used, 2);
  EXPECT_EQ(packed.subfield, e);
  EXPECT_EQ(info_of(e).external_field, &packed);

  // A date field that CVTOPT makes character is taken as character data of
  // its storage; the reader's completion result becomes the used mark and
  // what it completed is what the attributes come from.
  format_field_node date = {};
  std::strcpy(date.name, "OPENED");
  date.data_class = CLASS_DATE;
  date.field_flags = kFieldConverted;
  date.end_position = 25;
  reader->current = &date;
  reader->complete = [](format_field_node* f) {
    f->byte_length = 8;
    return 5;
  };
  EXPECT_EQ(external_field_attributes(e, reader, attributes, start), 8);
  EXPECT_EQ(start, 18u);
  EXPECT_EQ(attributes.data_class, CLASS_CHARACTER);
  EXPECT_EQ(attributes.format, FMT_ZONED);
  EXPECT_EQ(attributes.length, 8);
  EXPECT_EQ(attributes.separator, kNoSeparator);  // character data has no separator
  EXPECT_EQ(date.used, 5);

  // Nothing current: nothing taken.
  reader->current = nullptr;
  reader->complete = nullptr;
  EXPECT_EQ(external_field_attributes(e, reader, attributes, start), 0);
  EXPECT_EQ(start, 0u);
}

}  // namespace

namespace {

using rpgtest::cols;
using namespace rpgcheck;

std::function<void()>& asked() {
  static std::function<void()> f;
  return f;
}

// Verifies the source (with the members beside it) and runs `ask` while
// its dictionary stands, when the output pass ends.
rpgtest::run_outcome verify_and_ask(const rpgtest::lines& source,
                                    const std::map<std::string, rpgtest::lines>& members, std::function<void()> ask) {
  asked() = std::move(ask);
  output_pass_listener listener;
  listener.finished = [](const output_pass_state&) {
    if (asked()) asked()();
  };
  set_output_pass_listener(listener);
  rpgtest::run_outcome out = rpgtest::verify_lines(source, members);
  set_output_pass_listener({});
  asked() = nullptr;
  return out;
}

// The structure's subfields as its list holds them: "NAME from-to".
std::vector<std::string> subfield_list(const std::string& name) {
  std::vector<std::string> out;
  dict_entry* ds = find_symbol(name.data(), static_cast<std::uint16_t>(name.size()), FIELD_NAME);
  if (ds == nullptr) return out;
  for (dict_entry* s = info_of(ds).first_sub; s != nullptr && out.size() < 20; s = info_of(s).next_sub)
    out.push_back(std::string(s->name, s->namelen) + " " + std::to_string(info_of(s).start) + "-" +
                  std::to_string(info_of(s).end));
  return out;
}

// A subfield line with from and to positions (right-adjusted to 32 and 39).
std::string positioned(const std::string& name, const std::string& from, const std::string& to,
                       const std::string& keywords = "") {
  return cols({{6, "D"}, {8, name}, {33 - static_cast<int>(from.size()), from},
               {40 - static_cast<int>(to.size()), to}, {40, "A"}, {44, keywords}});
}

const std::string kEnd = cols({{6, "C"}, {26, "SETON"}, {71, "LR"}});

TEST(DefinitionListsInARun, SubfieldsStatedOutOfOrderAreListedByStartPosition) {
  const rpgtest::lines source = {
      cols({{6, "D"}, {7, "Rec"}, {24, "DS"}}),
      positioned("Late", "11", "15"),
      positioned("Early", "1", "4"),
      positioned("Middle", "5", "10"),
      // Two with one start: the later statement comes first.
      positioned("Whole", "1", "15"),
      cols({{6, "D"}, {8, "Tail"}, {39, "3"}, {40, "A"}}),
      kEnd,
  };
  std::vector<std::string> order;
  const auto run = verify_and_ask(source, {}, [&] { order = subfield_list("REC"); });
  EXPECT_EQ(run.brief(), rpgtest::briefs{});
  EXPECT_EQ(order, (std::vector<std::string>{"WHOLE 1-15", "EARLY 1-4", "MIDDLE 5-10", "LATE 11-15", "TAIL 16-18"}));
}

// A display record's output-only field comes before an input-only one in
// the description, but the input buffer puts the latter at the start too:
// the structure takes them by position, each subfield linked with the
// described field it was made from.
TEST(DefinitionListsInARun, ExternalSubfieldsAreListedByPositionAndLinkedToTheirFields) {
  const std::map<std::string, rpgtest::lines> members{
      {"SCREEN.dspf",
       {"     A          R SCRREC", "     A            SHOWN         10A  O  2  2",
        "     A            ASKED          5A  I  3  2", "     A            BOTH           3A  B  4  2"}}};
  std::string ds = cols({{6, "D"}, {7, "Scr"}, {24, "DS"}, {44, "EXTNAME(SCREEN)"}});
  ds[21] = 'E';
  std::vector<std::string> order;
  std::vector<std::string> links;
  const auto run = verify_and_ask({ds, kEnd}, members, [&] {
    order = subfield_list("SCR");
    for (const char* name : {"SHOWN", "ASKED", "BOTH"}) {
      dict_entry* e = find_symbol(name, static_cast<std::uint16_t>(std::strlen(name)), FIELD_NAME);
      const format_field_node* f = e != nullptr ? info_of(e).external_field : nullptr;
      links.push_back(f == nullptr ? "none" : std::string(f->name) + (f->subfield == e ? " both" : " one"));
    }
  });
  EXPECT_EQ(run.brief(), rpgtest::briefs{});
  EXPECT_EQ(order, (std::vector<std::string>{"ASKED 1-5", "SHOWN 1-10", "BOTH 11-13"}));
  EXPECT_EQ(links, (std::vector<std::string>{"SHOWN both", "ASKED both", "BOTH both"}));
}

}  // namespace

}  // namespace deflists_test
