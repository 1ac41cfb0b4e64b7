// Replies of the external-description look-ups read into format and field
// lists, checked against their size, and the object texts sent to the host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/host/hostlookup.h"
#include "rpg/rpgcheck/host/hostreplies.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "platform/testsupport/testsupport.h"
#include "rpg/rpgcheck/host/hostservices.h"

namespace hostreplies_test {
namespace {

using namespace rpgcheck;

std::vector<unsigned char> format_reply(const std::string& name, const std::string& kind, const std::string& text) {
  std::vector<unsigned char> r(kFormatReplySize, 0);
  std::size_t at = 0;
  std::memcpy(r.data(), name.data(), name.size());
  at = name.size() + 1;
  std::memcpy(r.data() + at, kind.data(), kind.size());
  at += kind.size() + 1;
  r[at] = 1;
  r[at + 1] = 0;
  r[at + 2] = 7;
  std::string padded = text;
  padded.resize(50, ' ');
  std::memcpy(r.data() + at + 10, padded.data(), 50);
  return r;
}

struct field_spec {
  std::string name;
  char letter;
  std::uint16_t length, digits, host_type;
  std::uint8_t attributes;
  std::string text;
};

std::vector<unsigned char> field_reply(const field_spec& f, std::size_t size = kFieldReplySize) {
  std::vector<unsigned char> r(size, 0);
  std::string name = f.name;
  name.resize(10, ' ');
  std::memcpy(r.data(), name.data(), 10);
  r[22] = static_cast<unsigned char>(f.letter);
  std::memcpy(r.data() + 23, f.text.data(), f.text.size());
  std::memcpy(r.data() + 74, &f.length, 2);
  std::memcpy(r.data() + 76, &f.digits, 2);
  std::memcpy(r.data() + 78, &f.host_type, 2);
  const std::uint16_t one = 1, none = 0xFFFF, ccsid = 37;
  std::memcpy(r.data() + 80, &one, 2);
  std::memcpy(r.data() + 82, &none, 2);
  std::memcpy(r.data() + 84, &one, 2);
  std::memcpy(r.data() + 94, &ccsid, 2);
  r[99] = f.attributes;
  return r;
}

TEST(HostReplies, FormatKindsFollowTheKindWordOfDeviceFilesOnly) {
  const std::pair<const char*, int> kinds[] = {
      {"RECORD", 0}, {"SFL", 1}, {"SFLCTL", 3}, {"SFLMSG", 2}, {"USRDFN", 4}, {"WINDOW", 5}};
  for (const auto& [word, kind] : kinds) {
    SCOPED_TRACE(word);
    const auto reply = format_reply("ORDHDR", word, "Order header   ");
    record_format_node device, plain;
    ASSERT_TRUE(read_format_reply(reply.data(), reply.size(), true, device));
    ASSERT_TRUE(read_format_reply(reply.data(), reply.size(), false, plain));
    EXPECT_EQ(device.format_kind, kind);
    EXPECT_EQ(plain.format_kind, 0);
    EXPECT_EQ(device.name, "ORDHDR");
    EXPECT_EQ(device.text, "Order header");
    EXPECT_EQ(device.flag_a, 1);
    EXPECT_EQ(device.value_c, 7);
  }
  const auto reply = format_reply("ORDHDR", "RECORD", "x");
  record_format_node out;
  // The request layer delivers the record as far as it is filled; a record
  // cut inside its description is not read.
  const std::size_t filled = std::strlen("ORDHDR") + 1 + std::strlen("RECORD") + 1 + 60;
  EXPECT_TRUE(read_format_reply(reply.data(), filled, true, out));
  EXPECT_FALSE(read_format_reply(reply.data(), filled - 1, true, out)) << "a short reply is not read";
  // A kind word that runs to the end of the record leaves no room for the rest.
  std::vector<unsigned char> unterminated(kFormatReplySize, 'A');
  EXPECT_FALSE(read_format_reply(unterminated.data(), unterminated.size(), true, out));
}

TEST(HostReplies, FieldLengthsKindsAndMerging) {
  struct field_case {
    const char* name;
    field_spec spec;
    std::uint16_t length, kind;
    bool fixed;
  };
  const field_case cases[] = {
      {"VARCHAR of 50", {"NOTE", 'A', 50, 0, 0x8004, 0x02, "Note text"}, 52, 5, false},
      {"varying graphic keeps its length", {"GNOTE", 'G', 40, 0, 0x8005, 0x02, ""}, 40, 11, false},
      {"packed", {"AMOUNT", 'P', 5, 9, 3, 0, "Amount"}, 5, 4, true},
      {"double float", {"RATE", 'D', 8, 0, 1, 0, ""}, 8, 1, true},
      {"single float", {"RATE4", 'F', 4, 0, 1, 0, ""}, 4, 2, true},
      {"date", {"SHIPPED", 'L', 10, 0, 11, 0, ""}, 10, 8, true},
      {"unknown type", {"ODD", '?', 3, 0, 77, 0, ""}, 3, 12, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reply = field_reply(c.spec);
    field_node f;
    ASSERT_TRUE(read_field_reply(reply.data(), reply.size(), false, f));
    EXPECT_EQ(f.name, c.spec.name);
    EXPECT_EQ(f.length, c.length);
    EXPECT_EQ(f.data_kind, c.kind);
    EXPECT_EQ(f.fixed_length, c.fixed);
    EXPECT_EQ(f.text, c.spec.text);
    EXPECT_EQ(f.buffer_position_2, 1);
    EXPECT_EQ(f.buffer_position_1, -1);
    EXPECT_EQ(f.ccsid, 37);
  }
  // Two records of one name make one field of their summed length.
  std::vector<field_node> list;
  for (const char* name : {"PART", "PART", "NEXT"}) {
    field_node f;
    const auto reply = field_reply({name, 'A', 10, 0, 4, 0, ""});
    ASSERT_TRUE(read_field_reply(reply.data(), reply.size(), false, f));
    append_field(list, f);
  }
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].length, 20);
  // Short replies are not read; a key reply is shorter than a field reply.
  const auto key = field_reply({"KEY1", 'A', 6, 0, 4, 0, ""}, kKeyReplySize);
  field_node f;
  EXPECT_FALSE(read_field_reply(key.data(), key.size(), false, f));
  ASSERT_TRUE(read_field_reply(key.data(), key.size(), true, f));
  EXPECT_TRUE(f.is_key);
  EXPECT_EQ(f.key_values[0], 1);
  EXPECT_EQ(f.text, "");
  EXPECT_FALSE(field_reply_closes_list(key.data(), 80));
}

TEST(HostReplies, ObjectTextsCarryOnlyHostNames) {
  struct text_case {
    int kind;
    const char *library, *file, *member;
    int status;
    const char* text;
  };
  const text_case cases[] = {
      {1, "MYLIB", "", "", kHostOk, "MYLIB"},
      {2, "*LIBL", "ORDERS", "", kHostOk, "*LIBL/ORDERS(*)"},
      {3, "MYLIB", "QRPGLESRC", "PROTOS", kHostOk, "MYLIB/QRPGLESRC(PROTOS)"},
      {4, "MYLIB", "ORDERS", "", kHostOther, ""},
      {2, "MYLIB", "ORD ERS) X", "", kHostBadName, ""},
      {3, "MYLIB", "QRPGLESRC", "ABCDEFGHIJK", kHostBadName, ""},
      {1, "MY/LIB", "", "", kHostBadName, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text;
    EXPECT_EQ(host_object_text(c.kind, c.library, c.file, c.member, text), c.status);
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace

namespace {

// Sets an environment variable for a scope.
class scoped_env {
public:
  scoped_env(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~scoped_env() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

// Without a host link every look-up fails with a status and leaves the
// lists empty; a bad kind or name is refused before any request.
TEST(HostLookups, WithoutAHostLinkNothingIsFound) {
  using namespace rpgcheck;
  // No daemon program can be found, so none is started for the look-ups.
  testsupport::TempDir empty("rpghostnolink");
  const scoped_env home("OSTRIN_HOME", empty.path().string());
  const scoped_env path("PATH", empty.path().string());
  std::string library = "MYLIB";
  std::uint32_t attributes = 7;
  EXPECT_EQ(check_host_object("NOSUCH", library, "ORDERS", "", 4, attributes), kHostOther);
  EXPECT_EQ(check_host_object("NOSUCH", library, "BAD NAME", "", 2, attributes), kHostBadName);
  EXPECT_NE(check_host_object("NOSUCH", library, "ORDERS", "", 2, attributes), kHostOk);
  EXPECT_EQ(attributes, 0u);
  EXPECT_EQ(library, "MYLIB");
  std::vector<record_format_node> formats;
  EXPECT_NE(file_record_formats("NOSUCH", library, "ORDERS", formats), kHostOk);
  EXPECT_TRUE(formats.empty());
  std::vector<field_node> fields, keys;
  EXPECT_NE(format_fields("NOSUCH", library, "ORDERS", "ORDREC", fields, keys, attributes), kHostOk);
  EXPECT_TRUE(fields.empty());
  EXPECT_TRUE(keys.empty());
  std::uint16_t indicator = 0;
  std::uint32_t buffer = 0;
  EXPECT_NE(device_file_info("NOSUCH", library, "ORDERS", indicator, buffer), kHostOk);
}

// A run that skips host steps asks the host nothing: every look-up succeeds
// with empty answers, whatever the server. The run's options are read once,
// into the main source's member record, when the first look-up is made.
TEST(HostLookups, ARunThatSkipsHostStepsAsksNothing) {
  using namespace rpgcheck;
  testsupport::TempDir empty("rpghostskip");
  const scoped_env home("OSTRIN_HOME", empty.path().string());
  const scoped_env path("PATH", empty.path().string());
  drop_host_members();
  state().opts.skip_host_steps = 1;
  state().library = "MYLIB";
  state().file = "QRPGLESRC";
  state().member = "MAIN";
  std::string library = "MYLIB";
  std::uint32_t attributes = 7;
  EXPECT_EQ(check_host_object("NOSUCH", library, "ORDERS", "", 2, attributes), kHostOk);
  EXPECT_EQ(attributes, 0u);
  EXPECT_EQ(library, "MYLIB");
  std::vector<record_format_node> formats;
  EXPECT_EQ(file_record_formats("NOSUCH", library, "ORDERS", formats), kHostOk);
  EXPECT_TRUE(formats.empty());
  std::vector<field_node> fields, keys;
  EXPECT_EQ(format_fields("NOSUCH", library, "ORDERS", "ORDREC", fields, keys, attributes), kHostOk);
  EXPECT_TRUE(fields.empty() && keys.empty());
  std::uint16_t indicator = 0;
  std::uint32_t buffer = 0;
  EXPECT_EQ(device_file_info("NOSUCH", library, "ORDERS", indicator, buffer), kHostOk);
  int edited = 0;
  EXPECT_EQ(host_edit_length("NOSUCH", '5', 7, 2, "", edited), kHostOk);
  EXPECT_EQ(edited, 7);
  EXPECT_EQ(main_member_record().qualified_name, "MYLIB/QRPGLESRC(MAIN)");
  // A /COPY member opens without the host and ends at once.
  state().system_name = "NOSUCH";
  open_source member;
  EXPECT_EQ(open_copy_member("*LIBL", "QRPGLESRC", "PROTOS", member), kCopyOpened);
  EXPECT_EQ(member.kind, kInputMember);
  EXPECT_EQ(member.path, "*LIBL/QRPGLESRC(PROTOS)");
  std::string line;
  EXPECT_FALSE(read_member_line(member, line, 100));
  EXPECT_TRUE(member.at_end);
  EXPECT_FALSE(member.read_error);
  close_member_source(member);
  state().system_name.clear();

  // The record lives for the run: a new run reads its own options again.
  state().opts.skip_host_steps = 0;
  EXPECT_TRUE(host_steps_skipped());
  drop_host_members();
  EXPECT_FALSE(host_steps_skipped());
  EXPECT_NE(file_record_formats("NOSUCH", library, "ORDERS", formats), kHostOk);
  drop_host_members();
}

}  // namespace

}  // namespace hostreplies_test
