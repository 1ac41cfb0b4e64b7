// Definition list helpers: subfields kept in start-position order, the
// look-up in the external-field list and the attributes taken from an
// external field description.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/deflists.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"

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

TEST_F(DefinitionLists, OnlyDefinedFieldsOutsideTheViewAreFound) {
  external_field_record records[3] = {};
  std::strcpy(records[0].name, "CUSNO");
  records[0].defined = 1;
  std::strcpy(records[1].name, "CUSNAM");
  records[1].defined = 1;
  records[1].excluded = 1;
  std::strcpy(records[2].name, "CUSBAL");
  records[0].next = &records[1];
  records[1].next = &records[2];
  set_external_field_list(records);
  EXPECT_EQ(find_defined_entry("CUSNO"), &records[0]);
  EXPECT_EQ(find_defined_entry("CUSNAM"), nullptr);
  EXPECT_EQ(find_defined_entry("CUSBAL"), nullptr);
  EXPECT_EQ(find_defined_entry("CUSN"), nullptr);
  EXPECT_EQ(find_defined_entry("CUSNOX"), nullptr);
}

TEST_F(DefinitionLists, AttributesOfATakenExternalField) {
  external_field_record packed = {};
  std::strcpy(packed.name, "AMOUNT");
  packed.data_class = 1;
  packed.intfmt = 1;
  packed.decimals = 2;
  packed.start = 10;
  packed.end = 15;
  packed.defined = 1;
  external_reader_state* reader = external_reader_area();
  ASSERT_EQ(reader, external_reader_area());  // one area for the run
  reader->current = &packed;
  reader->complete = nullptr;
  dict_entry* e = lookup_symbol("AMOUNT", 6, FIELD_NAME);
  external_attributes attributes{};
  std::uint32_t start = 0;
  EXPECT_EQ(external_field_attributes(e, reader, attributes, start), 6);
  EXPECT_EQ(start, 10u);
  EXPECT_EQ(attributes.data_class, 1);
  EXPECT_EQ(attributes.numeric, 1);
  EXPECT_EQ(attributes.decimals, 2);
  EXPECT_EQ(attributes.intfmt, 1);
  EXPECT_EQ(attributes.defined, 1);
  EXPECT_EQ(attributes.end, 15u);
  EXPECT_EQ(packed.used, 2);
  EXPECT_EQ(packed.entry, e);

  // A description taken as character whatever its type; the reader's
  // completion result becomes the used mark.
  external_field_record date = packed;
  date.data_class = 5;
  date.character_only = 1;
  date.start = 1;
  date.end = 10;
  reader->current = &date;
  reader->complete = [](external_field_record*) { return 5; };
  EXPECT_EQ(external_field_attributes(e, reader, attributes, start), 10);
  EXPECT_EQ(attributes.data_class, 2);
  EXPECT_EQ(attributes.intfmt, 0);
  EXPECT_EQ(attributes.separator, 255);
  EXPECT_EQ(date.used, 5);
  reader->current = nullptr;
  reader->complete = nullptr;
}

}  // namespace

}  // namespace deflists_test
